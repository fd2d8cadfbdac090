// The persons of a unit: members with their leader, captives, free and
// hidden persons. The person's own side (status, flags) is his record's.
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"

namespace {
// Keeps the person lists of a unit and settles who leads it. The leader stands at the head of
// m_members and carries kFlagUnitLeader; SetLeader sets both together. AddMember tries SetLeader
// for a person with a claim to lead and otherwise lists him as an ordinary member, while
// ChooseLeader picks among those already listed and also ends in SetLeader. The remove methods
// take a person off a list and nothing more: his unit link and leader flag stay as they were.
bool IsRulerOrCommander(const CPersonData* person)
{
    return person->GetStatus() == kPersonRuler || person->GetStatus() == kPersonCommander;
}

// Holds a part of the key to 0..255, so that it cannot spill into the byte above it and outweigh a
// higher criterion.
int ByteOf(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// Leader precedence, compared as one number: ruler 2 / commander 1; the
// title's troop limit in thousands (10 without title); 77 less the title
// index for titles above 10,000 troops; the current leadership.
DWORD TitleKey(const CPersonData* person)
{
    // An officer whose title allows 12,000 troops, title index 40, leadership 85, gives 0, 12, 37,
    // 85, or 0x000C2555. A title of exactly 10,000 troops gives 10 and 0, the same as no title, so
    // leadership decides between them.
    const int rank = person->IsRuler() ? 2 : (person->GetStatus() == kPersonCommander ? 1 : 0);
    const CShakuiData* title = person->GetShakuiData();
    const int limit = title ? static_cast<int>(title->GetMaxTroops() / 1000) : 10;
    const int high = title && title->GetMaxTroops() > 10000 ? 77 - title->GetIndex() : 0;
    return (static_cast<DWORD>(ByteOf(rank)) << 24) | (static_cast<DWORD>(ByteOf(limit)) << 16)
        | (static_cast<DWORD>(ByteOf(high)) << 8) | static_cast<DWORD>(ByteOf(person->GetAbility(kAbilityLeadership)));
}

void SetLeaderFlag(CPersonData* person, bool on)
{
    person->SetFlags(CPersonData::kFlagUnitLeader, on);
}
} // namespace

// Returns 1 once the person leads, 0 if refused. Both refusals come before any change, so a
// refused call leaves the list, flags and statuses as they were. A sitting ruler yields to nobody,
// a sitting commander only to a ruler.
int CUnitData::SetLeader(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return 0;
    CPersonData* current = GetLeader();
    if (current && current != person) {
        if (current->IsRuler())
            return 0;
        if (current->GetStatus() == kPersonCommander) {
            if (!person->IsRuler())
                return 0;
            // The displaced commander stays in the unit as an officer.
            current->SetStatus(kPersonOfficer, nullptr);
        }
        SetLeaderFlag(current, false);
    }
    // Taken out first, so that someone already a member moves to the head instead of being listed
    // twice.
    m_members.Remove(person);
    SetLeaderFlag(person, true);
    m_members.AddHead(person);
    person->SetUnit(this);
    return 1;
}

void CUnitData::AddMember(CPersonData* person, bool asLeader)
{
    if (!IsGameObjectValid(person))
        return;
    // A ruler or commander claims the lead even when the caller did not ask for it.
    if (asLeader || IsRulerOrCommander(person))
        SetLeaderFlag(person, true);
    // The flag may also have been set before this call, and then counts as a claim too.
    if (person->TestFlags(CPersonData::kFlagUnitLeader)) {
        if (SetLeader(person))
            return;
        // A commander who was refused the lead loses that status before he joins as an ordinary
        // member.
        if (person->GetStatus() == kPersonCommander)
            person->SetStatus(kPersonOfficer, nullptr);
    }
    m_members.Remove(person);
    SetLeaderFlag(person, false);
    m_members.Add(person);
    person->SetUnit(this);
}

void CUnitData::AddMembers(const CGameDataList& list)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person)
            continue;
        // Clears a flag left from earlier, which AddMember would take as a claim to lead; rulers
        // and commanders get it back there.
        SetLeaderFlag(person, false);
        AddMember(person, false);
    }
}

void CUnitData::RemoveMember(CPersonData* person)
{
    if (IsGameObjectValid(person))
        m_members.Remove(person);
}

bool CUnitData::HasMember(const CPersonData* person) const
{
    return person && m_members.Contains(person);
}

CPersonData* CUnitData::GetFirstMember() const
{
    return m_members.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_members.GetHead());
}

// Fits the flags to the list order: the head entry is flagged, the others cleared. The order
// itself is not changed.
void CUnitData::ResetLeaderFlag()
{
    bool first = true;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            SetLeaderFlag(person, first);
        first = false;
    }
}

void CUnitData::ChooseLeader()
{
    CPersonData* candidate = nullptr;
    bool settled = false;
    DWORD bestKey = 0;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person)
            continue;
        if (IsRulerOrCommander(person)) {
            candidate = person;
            // A ruler or commander ends the comparison of keys, but the loop runs on to clear the
            // flags of the remaining ordinary members.
            settled = true;
            continue;
        }
        SetLeaderFlag(person, false);
        if (settled)
            continue;
        const DWORD key = TitleKey(person);
        // On equal keys the earlier member stays the candidate.
        if (!candidate || key > bestKey) {
            candidate = person;
            bestKey = key;
        }
    }
    if (candidate)
        SetLeader(candidate);
}

void CUnitData::RemoveCaptive(CPersonData* person)
{
    if (IsGameObjectValid(person))
        m_captives.Remove(person);
}

int CUnitData::GetCaptives(CGameDataList& list) const
{
    // Replaces whatever the caller's list held.
    list.CopyFrom(m_captives);
    return list.GetCount();
}

void CUnitData::AddCaptives(const CGameDataList& list)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        AddCaptive(DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)));
}

void CUnitData::AddFreePerson(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return;
    if (!m_free.Contains(person))
        m_free.Add(person);
    // Set even when the person was already listed, so the link is renewed.
    person->SetUnit(this);
}

void CUnitData::RemoveFreePerson(CPersonData* person)
{
    if (IsGameObjectValid(person))
        m_free.Remove(person);
}

void CUnitData::AddHiddenPerson(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return;
    if (!m_hidden.Contains(person))
        m_hidden.Add(person);
    person->SetUnit(this);
}

void CUnitData::RemoveHiddenPerson(CPersonData* person)
{
    if (IsGameObjectValid(person))
        m_hidden.Remove(person);
}

int CUnitData::GetHiddenPersons(CGameDataList& list) const
{
    list.CopyFrom(m_hidden);
    return list.GetCount();
}

// An agent has no troops; a garrison, or a unit without a leader, gets the general cap instead of
// a leader's limit.
int CUnitData::GetMaxTroops()
{
    if (IsAgent())
        return 0;
    CPersonData* leader = IsGarrison() ? nullptr : GetLeader();
    return leader ? leader->GetMaxTroops() : kMaxTroops;
}

bool CUnitData::RemoveFromCorps()
{
    if (!m_corps)
        return false;
    m_corps->RemoveUnit(this);
    return true;
}

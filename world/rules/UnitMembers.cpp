// The persons of a unit: members with their leader, captives, free and
// hidden persons. The person's own side (status, flags) is his record's.
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {
bool IsRulerOrCommander(const CPersonData* person)
{
    return person->GetStatus() == kPersonRuler || person->GetStatus() == kPersonCommander;
}

void SetLeaderFlag(CPersonData* person, bool on)
{
    person->SetFlags(CPersonData::kFlagUnitLeader, on);
}
} // namespace

int CUnitData::SetLeader(CPersonData* person)
{
    if (!IsGameObjectValid(person))
        return 0;
    // One already first (the usual case when the leaders are chosen again)
    // displaces no one, flagged or not.
    if (m_members.GetHead() != person) {
        CPersonData* current = GetLeader();
        if (current) {
            if (current->IsRuler())
                return 0;
            if (current->GetStatus() == kPersonCommander) {
                if (!person->IsRuler())
                    return 0;
                current->SetStatus(kPersonOfficer, nullptr);
            }
            SetLeaderFlag(current, false);
        }
        // The leader stands first in the list.
        m_members.Remove(person);
        m_members.AddHead(person);
    }
    SetLeaderFlag(person, true);
    person->SetUnit(this);
    return 1;
}

void CUnitData::AddMember(CPersonData* person, bool asLeader)
{
    if (!IsGameObjectValid(person))
        return;
    if (asLeader || IsRulerOrCommander(person))
        SetLeaderFlag(person, true);
    if (person->TestFlags(CPersonData::kFlagUnitLeader)) {
        if (SetLeader(person))
            return;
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

void CUnitData::ResetLeaderFlag()
{
    bool first = true;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            SetLeaderFlag(person, first);
        first = false;
    }
}

void CUnitData::ChooseLeader(bool report)
{
    // Only a player's unit that is not an agent reports; the leader before
    // is needed only for that report.
    const bool reports = report && IsPlayerCorps() && !IsAgent();
    CPersonData* previous = reports ? GetLeader() : nullptr;
    CPersonData* candidate = nullptr;
    bool settled = false;
    // Most units have one member: the title keys are worked out only when
    // a second member contests the candidate (a key depends on neither the
    // leader flag nor the other members).
    bool keyKnown = false;
    DWORD bestKey = 0;
    for (CGameDataList::Position pos = m_members.GetHeadPosition(); pos;) {
        CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person)
            continue;
        if (IsRulerOrCommander(person)) {
            candidate = person;
            settled = true;
            continue;
        }
        SetLeaderFlag(person, false);
        if (settled)
            continue;
        if (!candidate) {
            candidate = person;
            continue;
        }
        if (!keyKnown) {
            bestKey = candidate->GetTitleKey();
            keyKnown = true;
        }
        const DWORD key = person->GetTitleKey();
        if (key > bestKey) {
            candidate = person;
            bestKey = key;
        }
    }
    if (!candidate)
        return;
    SetLeader(candidate);
    if (!reports || candidate == previous)
        return;
    IDisplayRequests& display = GetDisplayRequests();
    if (IsGarrison())
        display.ShowLogOrNarration(DisplayText(7444, {candidate, this}), DisplayText(10066, {candidate, this}), 1,
            GetSquare(), GetForce(), 170, 27);
    else
        display.ShowLogOrNarration(
            DisplayText(7508, {candidate}), DisplayText(10140, {candidate}), 1, GetSquare(), GetForce(), 170, 27);
}

void CUnitData::RemoveCaptive(CPersonData* person)
{
    if (IsGameObjectValid(person))
        m_captives.Remove(person);
}

int CUnitData::GetCaptives(CGameDataList& list) const
{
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

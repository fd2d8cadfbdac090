/*
 * Runs one command as a task that advances by one state per Step and gives control back to its
 * parent when done. Start asks CanRun first; Step then follows the path of the execution kind and
 * calls the virtual operations that concrete commands override. The persons are held in the
 * executor's own list and in a program-wide one that the constructors keep in step, and the
 * getters derive force, corps, city and base from the head of the own list. The remaining
 * functions form units and work through lists of persons.
 */
#include "commands/CommandExec.h"

#include "game/turn/ValueReports.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/MapGeometry.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

CPersonList& GetExecutingPersons()
{
    static CPersonList persons;
    return persons;
}

void CCommandExec::SetChosenOfficers(const CPersonList& chosen)
{
    if (!m_chosenOfficers)
        m_chosenOfficers = std::make_unique<CPersonList>();
    m_chosenOfficers->CopyFrom(chosen);
}

const CPersonList& CCommandExec::GetChosenOfficers() const
{
    static const CPersonList none;
    return m_chosenOfficers ? *m_chosenOfficers : none;
}

void CCommandExec::ApplyEffectForEachChosen()
{
    // The choice is moved to a local list and emptied before any effect runs, so a second call
    // finds none and applies the effect once, to the executor's own persons.
    CPersonList chosen;
    if (m_chosenOfficers) {
        chosen.CopyFrom(*m_chosenOfficers);
        m_chosenOfficers->RemoveAll();
    }
    // An invalid executing person reads as null here, so it does not match a chosen head and the
    // single ApplyEffect is taken.
    if (chosen.GetCount() < 2 || chosen.GetHead() != GetExecutingPerson()) {
        ApplyEffect();
        return;
    }
    bool first = true;
    for (auto pos = chosen.GetHeadPosition(); pos;) {
        CGameData* officer = CGameDataList::GetNext(pos);
        // The own list and the program-wide list are both narrowed to this officer, so code
        // reading either sees the same person. After the loop both still hold the last officer,
        // not the original persons.
        m_persons.RemoveAll();
        m_persons.Add(officer);
        GetExecutingPersons().CopyFrom(m_persons);
        // The first officer was checked when the executor started.
        if (first || CanRun())
            ApplyEffect();
        first = false;
    }
}

CCommandExec::CCommandExec(CTask* parent, int command, const CPersonList& persons, int kind)
    : CProcess(parent)
    , m_command(command)
    , m_kind(kind)
{
    m_persons.CopyFrom(persons);
    GetExecutingPersons().CopyFrom(persons);
}

CCommandExec::CCommandExec(CTask* parent, int command, CPersonData* person, int kind)
    : CProcess(parent)
    , m_command(command)
    , m_kind(kind)
{
    if (person) {
        m_persons.Add(person);
        // The head is known to be a person: its class need not be asked.
        m_headSeen = person;
        m_headPerson = person;
    }
    // Estimates build one executor after another for the same person; the
    // list is rewritten only when it changes.
    CPersonList& executing = GetExecutingPersons();
    // With person A, a shared list of just A is left alone, while A and B, or B alone, is
    // replaced. A null person leaves the own list empty, so a shared list that still holds someone
    // is emptied.
    if (person ? executing.GetCount() != 1 || executing.GetHead() != person : !executing.IsEmpty())
        executing.CopyFrom(m_persons);
}

CCommandExec::CCommandExec(CTask* parent, int command, CUnitData* unit, int kind)
    : CProcess(parent)
    , m_command(command)
    , m_kind(kind)
{
    // An invalid unit is still kept as the acting object but gives no members, so the base CanRun
    // refuses for lack of persons. Kind 3 has no persons either, so a command using it needs its
    // own CanRun to get past Start.
    if (kind != kExecWait) {
        m_actingObject = unit;
        if (IsGameObjectValid(unit))
            unit->GetMembers(m_persons);
    }
    GetExecutingPersons().CopyFrom(m_persons);
}

int CCommandExec::Start()
{
    if (CanRun())
        return 1;
    OnRefused();
    return 0;
}

// A state without a case of its own falls through to the switch on the kind. For kind 2 that sets
// 1001, and the following steps go 1002, 1003, 1004 and then 2, whose step finishes. A failed
// Check jumps from 1001 straight to 2, skipping Prepare, Show, Run and Perform.
void CCommandExec::Step()
{
    switch (m_state) {
    case kStateCheck:
        if (Check()) {
            Prepare();
            m_state = kStateShow;
        } else {
            m_state = 2;
        }
        return;
    case kStateShow:
        // The state moves on before the scene is queued, so when control returns here the next
        // step is Run and Show is not asked twice.
        m_state = kStateRun;
        if (CTask* scene = Show())
            SetNext(scene, TRUE);
        return;
    case kStateRun:
        Run();
        m_state = kStatePerform;
        return;
    case kStatePerform:
        Perform();
        m_state = 2;
        return;
    case kStateWait:
        if (WaitDone())
            m_state = 2;
        return;
    case 0:
    case 1:
    case 2:
        Finish();
        return;
    default:
        break;
    }
    switch (m_kind) {
    case kExecApplyEffect:
        ApplyEffectForEachChosen();
        Finish();
        return;
    case kExecAlternative:
        ApplyAlternative();
        Finish();
        return;
    case kExecSequence:
        m_state = kStateCheck;
        return;
    case kExecWait:
        // WaitDone is first asked on the step after a successful Check, and finishing takes one
        // more step after it answers true.
        if (Check())
            m_state = kStateWait;
        else
            Finish();
        return;
    default:
        Finish();
        return;
    }
}

int CCommandExec::Forecast(bool)
{
    return -1;
}

// Keeps two failures apart: -2 means the executor cannot run, while -1 can still come from
// GetSuccessChance itself as no estimate.
int CCommandExec::GetSuccessChanceChecked()
{
    return CheckCanRun() ? GetSuccessChance() : -2;
}

int CCommandExec::GetForecastSeedChecked()
{
    return CheckCanRun() ? GetForecastSeed() : -2;
}

int CCommandExec::GetForecast()
{
    if (!CheckCanRun() || !GetExecutingStrategist())
        return -1;
    return Forecast(false);
}

void CCommandExec::ShowForecast()
{
    if (CheckCanRun() && GetExecutingStrategist())
        Forecast(true);
}

// Unlike GetForecast this needs no strategist, only a valid executing person, so a force without
// one still gets an outcome.
int CCommandExec::PreviewOutcome()
{
    return CheckCanRun() && GetExecutingPerson() ? Forecast(false) : -1;
}

void CCommandExec::LookAtHead() const
{
    // The head is noted even when it is not a person, so the cast is not repeated for it. An empty
    // list needs no look at all: its null head equals the initial m_headSeen, and m_headPerson is
    // already null.
    CGameData* head = m_persons.GetHead();
    m_headSeen = head;
    m_headPerson = head ? DynamicDowncast<CPersonData>(head) : nullptr;
}

// Validity is tested at each link, so callers may chain on the result after a null test alone. The
// getters below follow the same pattern.
CForceData* CCommandExec::GetExecutingForce() const
{
    const CPersonData* person = GetExecutingPerson();
    CForceData* force = person ? person->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force : nullptr;
}

CForceData* CCommandExec::GetExecutingCorps() const
{
    const CPersonData* person = GetExecutingPerson();
    CForceData* corps = person ? person->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps : nullptr;
}

CPersonData* CCommandExec::GetExecutingRuler() const
{
    const CForceData* force = GetExecutingForce();
    CPersonData* ruler = force ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? ruler : nullptr;
}

CPersonData* CCommandExec::GetExecutingCorpsLeader() const
{
    const CForceData* corps = GetExecutingCorps();
    CPersonData* leader = corps ? corps->GetLeader() : nullptr;
    return IsGameObjectValid(leader) ? leader : nullptr;
}

CCityData* CCommandExec::GetExecutingCity() const
{
    const CPersonData* person = GetExecutingPerson();
    CCityData* city = person ? person->GetCity() : nullptr;
    return IsGameObjectValid(city) ? city : nullptr;
}

CChiikiBuildingData* CCommandExec::GetExecutingBase() const
{
    const CPersonData* person = GetExecutingPerson();
    CChiikiBuildingData* base = person ? person->GetBase() : nullptr;
    return IsGameObjectValid(base) ? base : nullptr;
}

CPersonData* CCommandExec::GetExecutingStrategist() const
{
    const CForceData* force = GetExecutingForce();
    CPersonData* strategist = force ? force->GetMainForce()->GetStrategist() : nullptr;
    return IsGameObjectValid(strategist) ? strategist : nullptr;
}

int CCommandExec::GetForecastAccuracy() const
{
    const CPersonData* strategist = GetExecutingStrategist();
    return strategist ? AbilitySuccessPercent(strategist) : 0;
}

void MarkPersonsActed(const CGameDataList& persons)
{
    for (auto pos = persons.GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->SetFlags(CPersonData::kFlagActed, true);
    }
}

void ClearPersonsLink(const CGameDataList& persons)
{
    for (auto pos = persons.GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->SetSpareWord(0);
    }
}

void CCommandExec::SetTravelDays(CUnitData* unit, CMapObjectData* target) const
{
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(target))
        return;
    // Code 33 counts arrival days, for example, while 37 counts plain travel days.
    const bool arrival = m_command == 23 || (m_command >= 33 && m_command <= 36);
    const POINT from = unit->GetMapPosition();
    const POINT to = target->GetMapPosition();
    unit->SetTravelDays(arrival ? GetArrivalDays(from, to) : GetTravelDays(from, to));
}

void CCommandExec::UpdateMainForceRecords() const
{
    const CForceData* force = GetExecutingForce();
    if (!force)
        return;
    // The main force is read once ahead of the loop, so each record is compared with the same
    // force whatever CheckSurvival changes.
    const CForceData* main = force->GetMainForce();
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* record = GetForceByIndex(i);
        if (IsGameObjectValid(record) && record->GetMainForce() == main)
            record->CheckSurvival(false, nullptr, nullptr);
    }
}

bool UnitHasTacticHolder(CUnitData* unit, int tactic)
{
    // The range test comes first so that an index such as -1 can never match a member whose own
    // index is negative.
    if (!IsGameObjectValid(unit) || tactic < 0 || tactic >= CPersonData::kTacticCount)
        return false;
    for (auto pos = unit->GetMemberList().GetHeadPosition(); pos;) {
        const auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (person && person->GetAssignedTacticIndex() == tactic)
            return true;
    }
    return false;
}

CUnitData* CCommandExec::FormAgentUnit()
{
    return FormAgentUnitFor(m_persons);
}

CUnitData* CCommandExec::FormAgentUnitFor(const CGameDataList& persons)
{
    // The first person alone decides base and corps, though all the persons given go into the
    // unit. Null is returned not only when no unit record is free but also when the first entry is
    // no person or its base or corps is invalid.
    auto* first = persons.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(persons.GetHead());
    CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
    CForceData* corps = first ? first->GetCorps() : nullptr;
    CUnitData* unit = FindFreeUnitSlot();
    if (!unit || !IsGameObjectValid(base) || !IsGameObjectValid(corps))
        return nullptr;
    unit->FormAgent(corps, base, persons, base->GetSquare(), 0);
    return unit;
}

// The corps comes from the base, not from the executing persons. Form must run before the garrison
// is reduced, because the amount is read back from the unit: if 5000 are asked for and the unit
// ends up with 3000, the base loses 3000.
CUnitData* CCommandExec::FormFieldUnit(CUnitData* unit, CChiikiBuildingData* base, const CGameDataList& members,
    CSquareData* square, int formation, int troops, bool flagA, bool flagB)
{
    if (!unit)
        unit = FindFreeUnitSlot();
    CForceData* corps = IsGameObjectValid(base) ? base->GetCorps() : nullptr;
    if (!unit || !IsGameObjectValid(corps))
        return nullptr;
    unit->Form(corps, base, members, square, formation, troops);
    // The garrison gives what the unit took: a unit holds no more than its
    // leader may lead, and the rest stays at the base.
    base->SubTroops(unit->GetTroops());
    if (flagA)
        unit->SetFlags(TRUE, CUnitData::kFlagSentOutA);
    if (flagB)
        unit->SetFlags(TRUE, CUnitData::kFlagSentOutB);
    // Pictures are touched only for a player's corps. An agent unit gets none of its own, but the
    // base is refreshed all the same, since its garrison has changed.
    if (corps->IsPlayerCorps()) {
        if (!unit->IsAgent())
            AddUnitPictures(unit);
        RefreshObject(base);
    }
    return unit;
}

// Entries that are not persons are skipped, so the result can be shorter than the list and
// positions need not match. The pointers are not owned, and validity is left to the caller.
std::vector<CPersonData*> PersonsOf(const CGameDataList& list)
{
    std::vector<CPersonData*> persons;
    for (auto pos = list.GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            persons.push_back(person);
    }
    return persons;
}

void ResetMembersValue(CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return;
    // The unit's own member list is walked, not the executing persons, so members who took no part
    // in the command are reset too.
    for (auto pos = unit->GetMemberList().GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            person->SetTacticCooldown(0);
    }
}

/*
 * Keeps the plan of a sortie, construction or transport and turns it into a unit on the map. A
 * command's CanRun tests the plan against the officers, the base and the corps; Perform then forms
 * the unit through FormPlanUnit, gives it a standing order and march policies, and closes with
 * FinishSending. Positions and tactics are arrays that run parallel to the officer list, so the
 * list's order carries meaning until FormPlanUnit has written both to the persons. Sortie and
 * construction charge the corps once the unit exists, so a unit that can't be formed costs
 * nothing.
 */
#include "commands/DeployExec.h"

#include <algorithm>
#include <vector>

#include "commands/UnitCommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/EnumTexts.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

bool AnyHasLearned(const CGameDataList& officers, int tactic)
{
    for (CPersonData* person : PersonsOf(officers)) {
        if (person->HasLearnedHeihou(tactic))
            return true;
    }
    return false;
}

int IndexOfFormation(const CJinkeiData* formation)
{
    // An invalid formation becomes -1, since index 0 could be a real record.
    return IsGameObjectValid(formation) ? formation->GetIndex() : -1;
}

} // namespace

// --- the plan ---------------------------------------------------------------------

void CHoushinKetteiData::Reset(bool full)
{
    unit = nullptr;
    formation = nullptr;
    secondFormation = nullptr;
    troops = 0;
    buildingKind = -1;
    officers.RemoveAll();
    std::fill(std::begin(positions), std::end(positions), kNoPosition);
    std::fill(std::begin(tactics), std::end(tactics), nullptr);
    if (!full)
        return;
    target = nullptr;
    site = nullptr;
    attackOnApproach = retreatAllowed = pursuitAllowed = fieldOrderKind = FALSE;
    departureDelay = 0;
    relay = nullptr;
}

int CHoushinKetteiData::IndexOfOfficer(const CPersonData* person) const
{
    int index = 0;
    for (auto pos = officers.GetHeadPosition(); pos; ++index) {
        if (CGameDataList::GetNext(pos) == person)
            return index;
    }
    return index;
}

int CHoushinKetteiData::SetOfficerPosition(const CPersonData* person, int value)
{
    const int index = IndexOfOfficer(person);
    // An absent officer gets the list's count as his index. With three officers that is 3, which
    // would pass the test for five slots, so the count has to be tested as well.
    if (index >= kPlacedOfficers || index >= officers.GetCount())
        return -1;
    // The mask keeps the low five bits, a range of 0 to 31: kNoPosition (9) passes unchanged,
    // while -1 would be stored as 31.
    positions[index] = value & 0x1F;
    return index;
}

int CHoushinKetteiData::SetOfficerTactic(const CPersonData* person, CHeihouData* tactic)
{
    const int index = IndexOfOfficer(person);
    if (index >= kPlacedOfficers || index >= officers.GetCount())
        return -1;
    tactics[index] = tactic;
    return index;
}

bool CHoushinKetteiData::HasTactic(const CHeihouData* tactic) const
{
    // Empty slots are null, so without the first test a null tactic would be found in any plan
    // with a free slot.
    return tactic && std::find(std::begin(tactics), std::end(tactics), tactic) != std::end(tactics);
}

int CHoushinKetteiData::CountTacticsOfGroup(int value) const
{
    return static_cast<int>(std::count_if(std::begin(tactics), std::end(tactics),
        [value](const CHeihouData* t) { return IsGameObjectValid(t) && t->GetGroup() == value; }));
}

int CHoushinKetteiData::GetMarchCode() const
{
    if (officers.IsEmpty())
        return -1;
    auto* first = DowncastGameObject<CPersonData>(officers.GetHead());
    CForceData* force = first ? first->GetForce() : nullptr;
    // The code falls back to 38 when the plan has no target or the first officer has no force, as
    // well as for a target of another force.
    return target && force && target->GetForce() == force ? 39 : 38;
}

void CHoushinKetteiData::CopyMain(const CHoushinKetteiData& other)
{
    if (this == &other)
        return;
    unit = other.unit;
    formation = other.formation;
    secondFormation = other.secondFormation;
    troops = other.troops;
    buildingKind = other.buildingKind;
    officers.CopyFrom(other.officers);
    std::copy(std::begin(other.positions), std::end(other.positions), positions);
    std::copy(std::begin(other.tactics), std::end(other.tactics), tactics);
}

// The copy constructor and the assignment both come through here, so a field added to the plan has
// to be added here or in CopyMain; otherwise copies silently keep its default or old value. Reset
// needs the same care.
void CHoushinKetteiData::CopyAll(const CHoushinKetteiData& other)
{
    if (this == &other)
        return;
    CopyMain(other);
    target = other.target;
    site = other.site;
    attackOnApproach = other.attackOnApproach;
    retreatAllowed = other.retreatAllowed;
    pursuitAllowed = other.pursuitAllowed;
    fieldOrderKind = other.fieldOrderKind;
    departureDelay = other.departureDelay;
    relay = other.relay;
}

CString CHoushinKetteiData::GetConstructionName() const
{
    // Kinds 6 to 16 map to commands 40 to 50; kind 6, for example, takes the name of command 40.
    return buildingKind >= 6 && buildingKind <= 16 ? CString(GetCommandName(34 + buildingKind)) : CString();
}

CChiikiBuildingData* CHoushinKetteiData::GetSiteFacility() const
{
    return site ? site->GetChiikiBuilding() : nullptr;
}

CString CHoushinKetteiData::GetTargetText() const
{
    if (auto* unit = DowncastGameObject<CUnitData>(target))
        return unit->GetName();
    if (auto* facility = DowncastGameObject<CChiikiBuildingData>(target))
        return facility->GetFullName();
    return CString();
}

int GetConstructionCost(const CGameDataList& officers, int kind)
{
    CFixedBuildingData* record = GetFixedBuildingByIndex(kind);
    const int cost = record ? record->GetRequiredLevel() : 0;
    int learned = 0;
    for (CPersonData* person : PersonsOf(officers))
        learned += person->HasLearnedHeihou(19) ? 1 : 0;
    // Two officers with tactic 19 halve the cost. With a cost of 300, none gives 600 / 2 = 300,
    // one gives 600 / 3 = 200 and two give 600 / 4 = 150. A kind without a record costs 0.
    return 2 * cost / (learned + 2);
}

// --- the common start -----------------------------------------------------------------

CChiikiBuildingData* CPlanDeployExec::PlanBase() const
{
    auto* first = m_plan.officers.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_plan.officers.GetHead());
    return first ? first->GetBase() : nullptr;
}

CUnitData* CPlanDeployExec::FormPlanUnit(int formation, int secondFormation, bool tactics, bool flagA, bool flagB)
{
    std::vector<CPersonData*> persons = PersonsOf(m_plan.officers);
    // This has to run before the sort below, while index i still matches the plan's arrays.
    // Officers past the fifth have no slot and keep the values they had; without the tactics flag,
    // the assigned tactics are left alone for everybody.
    for (size_t i = 0; i < persons.size() && i < CHoushinKetteiData::kPlacedOfficers; ++i) {
        if (tactics)
            persons[i]->SetAssignedTacticIndex(m_plan.tactics[i] ? m_plan.tactics[i]->GetIndex() : -1);
        persons[i]->SetFormationPosition(m_plan.positions[i]);
    }
    // Highest rank comes first, and officers of equal rank keep the plan's order. The front
    // officer after this sort supplies the base the unit starts from.
    std::stable_sort(persons.begin(), persons.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetRankKey() > b->GetRankKey(); });
    if (persons.empty())
        return nullptr;
    CChiikiBuildingData* base = persons.front()->GetBase();
    if (!IsGameObjectValid(base))
        return nullptr;
    CPersonList members;
    for (CPersonData* person : persons)
        members.Add(person);
    CSquareData* start = GetSquareAtPoint(base->GetSquarePosition());
    CUnitData* unit = FormFieldUnit(nullptr, base, members, start, formation, m_plan.troops, flagA, flagB);
    // FormFieldUnit takes a single formation, so the one for water is set once the unit exists.
    if (unit)
        unit->SetWaterFormationIndex(secondFormation);
    return unit;
}

void CPlanDeployExec::FinishSending(CUnitData* unit, const DisplayText& text)
{
    // The unit must not be null; each Perform returns earlier when none was formed. The garrison
    // has just lost the officers who marched out, perhaps its leader among them, so it chooses
    // anew.
    unit->SetFlag(CUnitData::kFlagShown70, TRUE);
    if (CChiikiBuildingData* base = unit->GetBase())
        base->GetGarrison().ChooseLeader(true);
    CPersonData* leader = unit->GetLeader();
    if (leader && unit->IsPlayerCorps())
        GetDisplayRequests().ShowOfficerMessage(text, leader, 19, 0, 0);
}

// --- 9 出征 ------------------------------------------------------------------------------

int CShutsujinExec::CanRun()
{
    if (!CDeployExec::CanRun())
        return 0;
    // One officer who has not acted yet is enough. An empty officer list leaves the flag false and
    // so fails the test.
    bool fresh = false;
    for (CPersonData* person : PersonsOf(m_plan.officers))
        fresh = fresh || !person->TestFlags(CPersonData::kFlagActed);
    return fresh && IsGameObjectValid(m_plan.formation) && IsGameObjectValid(m_plan.secondFormation)
            && m_plan.troops > 0 && IsGameObjectValid(m_plan.target)
        ? 1
        : 0;
}

void CShutsujinExec::Perform()
{
    CUnitData* unit = FormPlanUnit(
        IndexOfFormation(m_plan.formation), IndexOfFormation(m_plan.secondFormation), true, false, false);
    if (!unit)
        return;
    CMapObjectData* target = m_plan.target;
    auto* facility = target && target->IsFacility() ? DynamicDowncast<CChiikiBuildingData>(target) : nullptr;
    // A facility of the executing corps that is not a city's own gets the march order; other
    // targets get the attack order. The same flag picks the leader's message at the end, so the
    // words match the order.
    const bool advance = facility && !facility->IsCityFacility() && facility->GetCorps() == GetExecutingCorps();
    if (advance)
        unit->SetOrderRecord(CShingunOrderRecord(facility));
    else
        unit->SetOrderRecord(CKougekiOrderRecord(target));
    unit->SetFlag(CUnitData::kFlagExecutorMark, FALSE);
    MarchPolicies {m_plan.relay, m_plan.attackOnApproach, m_plan.retreatAllowed, m_plan.pursuitAllowed,
        m_plan.fieldOrderKind}
        .ApplyTo(unit);
    unit->SetFieldDays(m_plan.departureDelay);
    // The charge is the value of both formations together, the one for land and the one for water.
    if (CForceData* corps = GetExecutingCorps())
        corps->SubFunds(SumJinkeiValues(m_plan.formation, m_plan.secondFormation));
    CPersonData* leader = unit->GetLeader();
    FinishSending(unit,
        advance ? DisplayText(5770, {leader, GetExecutingPerson(), target})
                : DisplayText(5576, {leader, GetExecutingPerson()}));
}

// --- 10 建設 ------------------------------------------------------------------------------

int CKensetsuExec::CanRun()
{
    if (!CDeployExec::CanRun() || m_plan.officers.IsEmpty())
        return 0;
    CChiikiBuildingData* base = PlanBase();
    if (!base || base->HasGarrisonState(CUnitData::kStateConfused))
        return 0;
    const int kind = m_plan.buildingKind;
    CChiikiBuildingData* region = m_plan.GetSiteFacility();
    CForceData* corps = GetExecutingCorps();
    if (kind < 6 || kind > 16 || !region || !region->IsVacant() || m_plan.troops <= 0 || !corps
        || corps->IsForceMarked())
        return 0;
    // Perform works out the same cost again from the same officers and kind, so this test holds
    // for the later charge as long as the plan is unchanged between the two.
    if (corps->GetFunds() < GetConstructionCost(m_plan.officers, kind))
        return 0;
    // Kind 16 also needs an officer who has learned tactic 20; the other kinds pass at this point.
    return kind != 16 || AnyHasLearned(m_plan.officers, 20) ? 1 : 0;
}

void CKensetsuExec::Perform()
{
    // Works use fixed formations, so those in the plan are ignored, and the officers' assigned
    // tactics are not touched.
    CUnitData* unit = FormPlanUnit(13, 24, false, true, false);
    if (!unit)
        return;
    // The command is 34 plus the building kind, so the order itself tells the unit what to build
    // at the site.
    unit->SetOrderRecord(CShuuiOrderRecord(GetCommand(), m_plan.site));
    unit->SetFlag(CUnitData::kFlagExecutorMark, FALSE);
    MarchPolicies {m_plan.relay, m_plan.attackOnApproach, m_plan.retreatAllowed, m_plan.pursuitAllowed,
        m_plan.fieldOrderKind}
        .ApplyTo(unit);
    if (CForceData* corps = GetExecutingCorps())
        corps->SubFunds(GetConstructionCost(m_plan.officers, m_plan.buildingKind));
    CChiikiBuildingData* region = m_plan.GetSiteFacility();
    FinishSending(unit, DisplayText(5582, {unit->GetLeader(), GetExecutingPerson(), region}));
}

// --- 11 輸送 ------------------------------------------------------------------------------

int CYusouExec::CanRun()
{
    if (!CDeployExec::CanRun() || m_plan.officers.IsEmpty())
        return 0;
    CChiikiBuildingData* base = PlanBase();
    CForceData* corps = GetExecutingCorps();
    return base && !base->HasGarrisonState(CUnitData::kStateConfused) && m_plan.troops > 0
            && IsGameObjectValid(m_plan.target) && corps && !corps->IsForceMarked()
        ? 1
        : 0;
}

void CYusouExec::Perform()
{
    // A transport also has its own fixed formations; it sets the last flag, where construction
    // sets the one before it. No funds are charged for sending it.
    CUnitData* unit = FormPlanUnit(14, 25, false, false, true);
    if (!unit)
        return;
    auto* destination = m_plan.target && m_plan.target->IsFacility()
        ? DynamicDowncast<CChiikiBuildingData>(m_plan.target)
        : nullptr;
    unit->SetOrderRecord(CYusouOrderRecord(destination));
    // A transport fights only to get away: no attack, no pursuit.
    MarchPolicies {m_plan.relay, FALSE, m_plan.retreatAllowed, FALSE, FALSE}.ApplyTo(unit);
    FinishSending(unit, DisplayText(5792, {unit->GetLeader(), GetExecutingPerson(), m_plan.target}));
}

/*
 * Turns field units of the acting corps back towards one of its own cities or gates. Start lists
 * the places to look at, PrepareTry takes them one by one until a place yields units to recall,
 * and CreateExecutor removes a unit from the lists at each call and orders it to that place. The
 * place, its unit lists and the troop tallies are members that last from call to call, so the next
 * place is assessed only when the current lists are empty. A marked force skips the threat
 * assessment and picks units by the state of their targets.
 */
#include "ai/ButaiPlanner.h"

#include <algorithm>

#include "ai/DeployPlanner.h"
#include "ai/PlannerExecutors.h"
#include "commands/UnitCommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kTypeCity = 0;
constexpr int kTypeGate = 2;
constexpr int kOrderAttack = 38;
// Both limits are tested strictly and meet without a gap: a unit 9 days away still counts as near,
// one 10 days away as a far chaser.
constexpr int kNearDays = 10;
constexpr int kFarDays = 9; // a chaser further than this is called back
constexpr int kAssaultDays = 5;
constexpr int kWeakCityTroops = 9999;

CUnitData* Unit(CGameData* record)
{
    return static_cast<CUnitData*>(record);
}

bool IsCityOrGate(const CChiikiBuildingData* facility)
{
    const int type = facility->GetFacilityType();
    return type == kTypeCity || type == kTypeGate;
}

// The facility the unit's order names: its second one when valid, else
// its object one.
CChiikiBuildingData* OrderFacility(const CUnitData* unit)
{
    CChiikiBuildingData* second = unit->GetOrderSecondFacility();
    return IsGameObjectValid(second) ? second : unit->GetOrderObjectFacility();
}

CMapObjectData* OrderUnit(const CUnitData* unit)
{
    CMapObjectData* second = unit->GetOrderSecondUnit();
    return IsGameObjectValid(second) ? second : unit->GetOrderObjectUnit();
}

// Integer division rounds the wounded down: 3,000 troops with 801 wounded count as 3,400.
int TroopsWithHalfWounded(CUnitData* unit)
{
    return unit->GetTroops() + unit->GetWounded() / 2;
}

} // namespace

bool IsSquarePathOpen(
    CMapObjectData* from, CSquareData* to, const CForceData* side, const CChiikiBuildingData* except, int* length)
{
    CSquareList path;
    SearchSquarePath(path, from, to);
    // Set before the walk, so the caller gets the length of a blocked path too.
    if (length)
        *length = path.GetCount();
    for (CGameDataList::Position at = path.GetHeadPosition(); at;) {
        // The exception lifts only the hostility test; a city facility on the path closes it
        // whichever one is excepted. An empty path counts as open.
        CChiikiBuildingData* building = static_cast<CSquareData*>(CGameDataList::GetNext(at))->GetBuildingAt();
        if (building && (building->IsCityFacility() || (building != except && IsHostileFacility(side, building))))
            return false;
    }
    return true;
}

// --- the decision -------------------------------------------------------------------------

void CUnitOrderDecision::AddActor(CGameData* actor)
{
    unit = DowncastGameObject<CUnitData>(actor);
}

void CUnitOrderDecision::SetTarget(CGameData* object)
{
    target = DowncastGameObject<CMapObjectData>(object);
}

MarchPolicies CUnitOrderDecision::GetPolicies() const
{
    MarchPolicies policies;
    policies.attackOnApproach = attackOnApproach;
    policies.retreatAllowed = retreatAllowed;
    policies.pursuitAllowed = pursuitAllowed;
    policies.fieldOrderKind = fieldOrderKind;
    return policies;
}

// --- the planner --------------------------------------------------------------------------

CButaiPlanner::CButaiPlanner(CTask* parent, CForceData* actor)
    : CPlanner(parent, kCommandType, actor)
{
}

// Both lists are rebuilt from nothing. Others are judged against the main force, so a corps does
// not count its sister corps as another side, while places must belong to the acting corps itself.
int CButaiPlanner::Start()
{
    if (!CPlanner::CanRun())
        return 0;
    CForceData* actor = GetActor();
    CForceData* force = actor->GetMainForce();
    m_others.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->GetForce() != force
            && !(unit->GetFlagWord() & (CUnitData::kFlagGarrison | CUnitData::kFlagAgent)))
            m_others.Add(unit);
    }
    m_places.RemoveAll();
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!IsGameObjectValid(facility))
            continue;
        // Vacant sites and those under construction give no reason to run the planner.
        if (!facility->IsOwnedByForce(force) && !facility->IsVacant() && !facility->IsUnderConstruction())
            m_others.Add(facility);
        if (facility->GetCorps() == actor && IsCityOrGate(facility))
            m_places.Add(facility);
    }
    return !m_others.IsEmpty() && !m_places.IsEmpty() ? 1 : 0;
}

bool CButaiPlanner::HasTriesLeft()
{
    // The unit lists count as work as well, because the last place has already left m_places while
    // its units are still being called back.
    const bool work = !m_places.IsEmpty() || !m_home.IsEmpty() || !m_near.IsEmpty() || !m_far.IsEmpty();
    return CPlanner::HasTriesLeft() && work && !m_others.IsEmpty();
}

int CButaiPlanner::ListOwnFieldUnits(CGameDataList& out) const
{
    out.RemoveAll();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // Masking three flags and comparing with one of them demands that the field flag is set
        // and the other two are clear.
        if (IsGameObjectValid(unit) && unit->GetCorps() == GetActor() && unit->GetState() == CUnitData::kStateNormal
            && (unit->GetFlagWord() & (CUnitData::kFlagOnField | CUnitData::kFlagGarrison | CUnitData::kFlagAgent))
                == CUnitData::kFlagOnField)
            out.Add(unit);
    }
    return out.GetCount();
}

bool CButaiPlanner::PrepareTry()
{
    // While units remain, the place and tallies must stay as they are, since CreateExecutor
    // continues from them.
    if (!m_home.IsEmpty() || !m_near.IsEmpty() || !m_far.IsEmpty())
        return true;
    m_place = nullptr;
    m_needed = 0;
    m_assault = 0;
    const bool marked = GetActor()->IsForceMarked();
    while (!m_places.IsEmpty()) {
        // A place leaves the list even when it yields nothing, so each is looked at once per
        // Start.
        auto* place = static_cast<CChiikiBuildingData*>(m_places.RemoveHead());
        if (!IsGameObjectValid(place))
            continue;
        if (marked) {
            if (SelectRecallsForMarkedForce(place) > 0) {
                m_place = place;
                return true;
            }
        } else if (AssessThreat(place) > 0) {
            m_place = place;
            // The units already heading back are not counted again: the
            // place's own troops are where both tallies start.
            m_homeTally = place->GetTroops();
            m_nearTally = place->GetTroops();
            return true;
        }
    }
    return false;
}

// Three counted units give 3 * 4,000 + 6,000 = 18,000; from the fifth on the result stays at
// 26,000. With an empty list, as when units are ordered here but none attacks yet, it is 6,000.
int CButaiPlanner::GetRequiredTroops(CChiikiBuildingData* place, const CGameDataList& assaulting)
{
    int n = 0;
    for (CGameDataList::Position pos = assaulting.GetHeadPosition(); pos;) {
        CUnitData* unit = Unit(CGameDataList::GetNext(pos));
        if (unit->GetTravelTimeTo(place) < kAssaultDays
            && IsSquarePathOpen(place, unit->GetSquare(), unit->GetForce(), place))
            ++n;
    }
    return std::min(20000, 4000 * n) + 6000;
}

int CButaiPlanner::AssessThreat(CChiikiBuildingData* place)
{
    m_home.RemoveAll();
    m_near.RemoveAll();
    m_far.RemoveAll();
    CUnitList attackers;
    CUnitList direct;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit))
            continue;
        // Units already attacking are kept apart from those merely under orders to do so: only the
        // former raise the required troops and the assault total.
        if (IsAttackingFacility(unit, place))
            attackers.Add(unit);
        else if ((unit->GetFlagWord() & (CUnitData::kFlagOnField | CUnitData::kFlagAgent)) == CUnitData::kFlagOnField
            && unit->GetOrderCode() == kOrderAttack && unit->GetOrderObjectId() == place->GetTypedId())
            direct.Add(unit);
    }
    const bool assaulted = !attackers.IsEmpty() || !direct.IsEmpty();
    if (assaulted) {
        m_needed = GetRequiredTroops(place, attackers);
        m_assault = 0;
        for (CGameDataList::Position pos = attackers.GetHeadPosition(); pos;)
            m_assault += Unit(CGameDataList::GetNext(pos))->GetTroops();
        // From here on direct holds both groups, so that own units fighting either of them can be
        // left to it below.
        direct.AddFrom(attackers);
    }
    CUnitList own;
    ListOwnFieldUnits(own);
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CUnitData* unit = Unit(CGameDataList::GetNext(pos));
        CChiikiBuildingData* facility = OrderFacility(unit);
        auto* quarry = DowncastGameObject<CUnitData>(unit->GetOrderObjectUnit());
        const bool basedHere = unit->GetBase() == place;
        // Far chasers are collected even when nobody assaults the place; the near and home lists
        // fill only under assault.
        if (!unit->IsEngaged() && basedHere && quarry && !quarry->IsGarrison()
            && unit->GetTravelTimeTo(place) > kFarDays)
            m_far.Add(unit);
        if (!assaulted)
            continue;
        const int days = unit->GetTravelTimeTo(place);
        // The days are stored in the unit as the key for the two sorts after the loop.
        unit->SetWorkValue(days);
        // Near units need not be based here. If 18,000 are needed and 15,000 stand in the place,
        // one 9 days away qualifies; with 18,000 present none does, and only units based here can
        // still be taken, as home units.
        if (facility != place && days < kNearDays && place->GetTroops() < m_needed)
            m_near.Add(unit);
        else if (basedHere && facility != place && !direct.Contains(OrderUnit(unit)))
            m_home.Add(unit);
    }
    m_near.SortByKey(KeyWorkValue, 1);
    m_home.SortByKey(KeyWorkValue, 1);
    return m_home.GetCount() + m_near.GetCount() + m_far.GetCount();
}

// The place has no influence on the choice, so the first valid one PrepareTry takes becomes the
// destination of all units found. They go into the near list, the only one CreateExecutor reads
// for a marked force.
int CButaiPlanner::SelectRecallsForMarkedForce(CChiikiBuildingData*)
{
    m_near.RemoveAll();
    CUnitList own;
    ListOwnFieldUnits(own);
    for (CGameDataList::Position pos = own.GetHeadPosition(); pos;) {
        CUnitData* unit = Unit(CGameDataList::GetNext(pos));
        if (unit->GetOrderCode() != kOrderAttack)
            continue;
        CChiikiBuildingData* facility = OrderFacility(unit);
        if (IsGameObjectValid(facility)) {
            CForceData* owner = facility->GetForce();
            if (facility->GetFacilityType() == kTypeCity && IsGameObjectValid(owner) && !owner->IsPlayerForce()
                && facility->GetTroops() <= kWeakCityTroops)
                m_near.Add(unit);
        } else {
            // Reached only when the order names no valid facility.
            CMapObjectData* quarry = OrderUnit(unit);
            if (!IsGameObjectValid(quarry) || quarry->GetTroops() <= 0)
                m_near.Add(unit);
        }
    }
    return m_near.GetCount();
}

// The tally is compared before the unit is added, so the last one may overshoot: at 15,000 of
// 18,000 a unit of 5,000 is still taken, and the next call empties the list. That emptying is what
// lets PrepareTry move on.
CUnitData* CButaiPlanner::TakeTallied(CUnitList& list, int& tally, int limit)
{
    if (list.IsEmpty())
        return nullptr;
    if (tally >= limit) {
        list.RemoveAll();
        tally = 0;
        return nullptr;
    }
    CUnitData* unit = Unit(list.RemoveHead());
    tally += TroopsWithHalfWounded(unit);
    return unit;
}

CTask* CButaiPlanner::CreateExecutor()
{
    const bool marked = GetActor()->IsForceMarked();
    CUnitData* unit = nullptr;
    if (marked) {
        unit = m_near.IsEmpty() ? nullptr : Unit(m_near.RemoveHead());
    } else {
        // Near units come first, up to the required troops, then every far chaser without a limit,
        // then home units up to half the assaulting troops. The home tally starts afresh from the
        // place's troops: against 16,000 assaulting, a place holding 8,000 calls none.
        unit = TakeTallied(m_near, m_nearTally, m_needed);
        if (!unit && !m_far.IsEmpty())
            unit = Unit(m_far.RemoveHead());
        if (!unit)
            unit = TakeTallied(m_home, m_homeTally, m_assault / 2);
    }
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(m_place))
        return nullptr;
    unit->SetFlag(CUnitData::kFlagTurnedBack, TRUE);
    DetachUnitFromTarget(unit);
    if (!marked)
        TransferOrderValueToPartner(unit);
    unit->CancelOrder();
    CUnitOrderDecision decision;
    // A marked force marches to attack and pursue without retreating, any other the reverse.
    decision.attackOnApproach = marked;
    decision.retreatAllowed = !marked;
    decision.pursuitAllowed = marked;
    decision.fieldOrderKind = TRUE;
    decision.AddActor(unit);
    decision.SetTarget(m_place);
    decision.order = CShingunOrderRecord(m_place).GetCode();
    if (!decision.unit || !decision.target)
        return nullptr;
    return CreateUnitOrderExecutor(decision);
}

CTask* CButaiPlanner::CreateUnitOrderExecutor(const CUnitOrderDecision& decision)
{
    return GetPlannerExecutors().CreateUnitOrderExecutor(
        this, decision.order, decision.unit, decision.target, decision.GetPolicies());
}

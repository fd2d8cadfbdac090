/*
 * Pairs weakened own units with officers whose base can give up troops. The inherited Start calls
 * FillTargets and then GetActorCities, which here adds troop limits to the reach test.
 * CreateExecutor draws pairs from both lists until a base holds its reserve plus kSpare; the
 * reserve is worked out at that moment from the units then attacking the base.
 */
#include "ai/KyuuenPlanner.h"

#include <algorithm>

#include "ai/DeployPlanner.h"
#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kOrderAttack = 38;
constexpr int kOrderTransport = 51;
constexpr int kFrontierReserve = 10000;
constexpr int kBaseReserve = 8000;
constexpr int kPerAttacker = 4000;
constexpr int kMostAttackerReserve = 20000;
constexpr int kFarDays = 4;

// The values follow the order of Rule's fields. With kAnyUnit a city stays in for a unit of
// whatever force; whether a pair fits is settled later by nearTarget and the estimate.
constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityLeadership, 20, CKeiryakuPlanner::Reach::kAnyUnit, CKeiryakuPlanner::Order::kFound, true};

bool IsFrontierCityOrGate(const CForceData* force, CChiikiBuildingData* facility)
{
    const int type = facility->GetFacilityType();
    return (type == kFacilityCity || type == kFacilityPass) && IsFrontierFacilityOf2(force, facility);
}

// Nobody passes a city facility; a facility on the way stops a unit when it
// is hostile to it, or when the unit is too far off to count as coming.
bool IsWayOpen(CChiikiBuildingData* facility, CUnitData* unit)
{
    CSquareList path;
    SearchSquarePath(path, facility, unit->GetSquare());
    // A unit exactly four days away still counts as near. Beyond that, another building on the
    // path closes the way even when it is not hostile.
    const bool far = unit->GetTravelTimeTo(facility) > kFarDays;
    for (CGameDataList::Position pos = path.GetHeadPosition(); pos;) {
        CChiikiBuildingData* building = static_cast<CSquareData*>(CGameDataList::GetNext(pos))->GetBuildingAt();
        if (!building)
            continue;
        if (building->IsCityFacility())
            return false;
        if (building != facility && (far || IsHostileFacility(unit->GetForce(), building)))
            return false;
    }
    return true;
}

} // namespace

CKyuuenPlanner::CKyuuenPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CKyuuenPlanner::IsReliefTarget(CUnitData* unit)
{
    if (!IsGameObjectValid(unit) || !(unit->GetFlagWord() & CUnitData::kFlagOnField))
        return false;
    // A unit with a maximum of 10,000 and 7,000 troops has exactly 3,000 of room and passes; with
    // 7,500 it has 2,500 and does not.
    if (limsub(unit->GetMaxTroops(), unit->GetTroops()) < kLeastRoom || unit->GetMorale() < kLeastMorale)
        return false;
    const int code = unit->GetOrderCode();
    if (code == kOrderTransport)
        return false;
    // Code 51 was refused above, so 39 to 50 and 52 form one group that must be engaged. An attack
    // order, 38, lies outside it and needs no fighting.
    if ((code >= 39 && code <= 50) || code == 52)
        return unit->IsEngaged();
    return true;
}

bool CKyuuenPlanner::FillTargets()
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // IsReliefTarget holds the validity check, so it must come before the ownership question.
        if (IsReliefTarget(unit) && GetActor()->IsOwnerOf(unit))
            m_targets.Add(unit);
    }
    SortByWorkValue(
        m_targets, [](CGameData* u) { return static_cast<CUnitData*>(u)->GetTroops(); }, 1);
    return !m_targets.IsEmpty();
}

int CKyuuenPlanner::GetActorCities(CGameDataList& out)
{
    CKeiryakuPlanner::GetActorCities(out);
    for (CGameDataList::Position pos = out.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        auto* city = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        const int troops = city->GetTroops();
        // A city with 9,000 troops stays in when it lies in the interior and is dropped on the
        // frontier, where 13,000 is the least.
        if (troops < kLeastSourceTroops || (troops < kFrontierSourceTroops && IsFrontierCityOrGate(GetActor(), city)))
            out.RemoveAt(at);
    }
    return out.GetCount();
}

int CKyuuenPlanner::CountAttackers(CChiikiBuildingData* facility)
{
    int n = 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // The cheap tests on flags and orders come first, so that the path search in IsWayOpen
        // runs only for units that really aim at this facility.
        if (!IsGameObjectValid(unit) || !(unit->GetFlagWord() & CUnitData::kFlagOnField) || unit->IsAgent()
            || unit->GetOrderCode() != kOrderAttack || GetRegionalBuildingByTypedId(GetOrderTargetId(unit)) != facility)
            continue;
        if (IsWayOpen(facility, unit))
            ++n;
    }
    return n;
}

int CKyuuenPlanner::GetReserve(CChiikiBuildingData* facility) const
{
    const int frontier = IsFrontierCityOrGate(GetActor(), facility) ? kFrontierReserve : 0;
    const int attackers = CountAttackers(facility);
    // The cap applies to the attackers' part before the base is added. Without attackers an
    // interior place keeps 8,000 and a frontier one 10,000; three attackers make 20,000, and five
    // or more stay at 28,000. From one attacker on, 12,000 already exceeds the frontier figure.
    return std::max(frontier, std::min(kMostAttackerReserve, attackers * kPerAttacker) + kBaseReserve);
}

CTask* CKyuuenPlanner::CreateExecutor()
{
    for (;;) {
        CPersonChoice pair;
        if (!TryAssignActorsToAny(pair, m_targets, m_actors, 0, 1) || !pair.person)
            return nullptr;
        // Both leave their lists before the base is tested, so a refused pair uses up its target
        // as well. Each round shortens the lists, which is what ends the loop.
        m_actors.Remove(pair.person);
        m_targets.Remove(pair.target);
        CChiikiBuildingData* base = pair.person->GetBase();
        // An interior base under no attack needs 8,000 + 3,000 = 11,000 troops, a quiet frontier
        // one 13,000. A city let in by GetActorCities with 6,000 can therefore still fail here.
        if (IsGameObjectValid(base) && base->GetTroops() >= GetReserve(base) + kSpare) {
            CPersonList persons;
            persons.Add(pair.person);
            return GetPlannerExecutors().CreateExecutor(this, kCommandType, persons, pair.target);
        }
        // The place cannot spare troops: none of its officers is asked again.
        for (CGameDataList::Position pos = m_actors.GetHeadPosition(); pos;) {
            CGameDataList::Position at = pos;
            if (static_cast<CPersonData*>(CGameDataList::GetNext(pos))->GetBase() == base)
                m_actors.RemoveAt(at);
        }
    }
}

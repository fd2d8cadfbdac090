/*
 * Prepares the target and officer lists for planners that pair an officer with a target, and holds
 * the reach and order tests such planners share. Start takes the targets first, then the own
 * cities that pass ReachesAny, then the available officers of those cities, narrowed to a window
 * of one ability; it answers 0 when a step leaves nothing. MayAct and Estimate then judge single
 * pairs by the same rule.
 */
#include "ai/KeiryakuPlanner.h"

#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

CKeiryakuPlanner::CKeiryakuPlanner(CTask* parent, int commandType, CForceData* actor, const Rule& rule)
    : CPairPlanner(parent, commandType, actor, rule.lowestEstimate)
    , m_rule(rule)
{
}

int CKeiryakuPlanner::Start()
{
    if (!CanRun() || (IsRestrainedForce(GetActor()) && Chance(50)))
        return 0;
    if (!FillTargets() || GetTargets().IsEmpty())
        return 0;
    CCityList cities;
    if (GetActorCities(cities) == 0)
        return 0;
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, m_rule.ability, kLowestAbility, kHighestAbility);
    const int ability = m_rule.ability;
    // With kFound the officers keep the order in which they were gathered. In this sort a last
    // argument of 0 puts the highest ability first and 1 the lowest.
    if (m_rule.order != Order::kFound)
        SortByWorkValue(
            m_actors, [ability](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(ability); },
            m_rule.order == Order::kHighestFirst ? 0 : 1);
    return m_actors.IsEmpty() ? 0 : 1;
}

int CKeiryakuPlanner::GetActorCities(CGameDataList& out)
{
    GetOwnCities(out);
    // GetNext moves pos on before the removal, so the entry at the saved position can go without
    // breaking the walk.
    for (CGameDataList::Position pos = out.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        if (!ReachesAny(static_cast<CCityData*>(CGameDataList::GetNext(pos))))
            out.RemoveAt(at);
    }
    return out.GetCount();
}

bool CKeiryakuPlanner::ReachesAny(CCityData* city) const
{
    const POINT from = city->GetSquarePosition();
    const int reach = GetReachDays();
    auto within = [&](const CMapObjectData* object) {
        const int days = GetTravelDays(from, object->GetSquarePosition());
        // A negative day count must be refused on its own, or it would pass as nearer than
        // everything.
        return days >= 0 && days <= reach;
    };
    switch (m_rule.reach) {
    case Reach::kAnyFacility:
    case Reach::kNothing:
        // A city lies within its own reach.
        return true;
    case Reach::kAnyUnit:
        // The unit's owner is not asked: a unit of whatever force keeps the city in, as long as it
        // is valid, not a garrison and within reach.
        for (int i = 0; i < kUnitCount; ++i)
            if (const CUnitData* unit = GetUnitByIndex(i);
                IsGameObjectValid(unit) && !unit->IsGarrison() && within(unit))
                return true;
        return false;
    case Reach::kAnyForce:
        return IsAnyRulerWithinReach(city, reach);
    }
    return false;
}

bool IsAnyRulerWithinReach(CCityData* city, int reachDays)
{
    const POINT from = city->GetSquarePosition();
    // The force that owns the city is not left out, so its own ruler counts too. A ruler without a
    // unit is skipped, as there is no position to measure to.
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        const CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
        const CMapObjectData* unit = IsGameObjectValid(ruler) ? ruler->GetUnit() : nullptr;
        if (!unit)
            continue;
        const int days = GetTravelDays(from, unit->GetSquarePosition());
        if (days >= 0 && days <= reachDays)
            return true;
    }
    return false;
}

CCityData* CKeiryakuPlanner::GetTargetCity(CGameData* target)
{
    if (auto* facility = DowncastGameObject<CChiikiBuildingData>(target))
        return facility->GetOwningCity();
    if (auto* unit = DowncastGameObject<CUnitData>(target))
        return unit->GetCity();
    // A target that is neither facility nor unit has no city here; MayAct passes that null on to
    // IsPersonNearCity when the rule asks for nearness.
    return nullptr;
}

bool CKeiryakuPlanner::MayAct(CPersonData* actor, CGameData* target)
{
    return !m_rule.nearTarget || IsPersonNearCity(actor, GetTargetCity(target));
}

int CKeiryakuPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    return EstimateByExecutor(actor, target, key);
}

CForceData* CKeiryakuPlanner::ChooseTargetForce() const
{
    CForceData* target = GetPolicyTargetForce();
    // Null stands both for no policy target and for a shielded one given up by the roll, so a
    // caller cannot tell the two apart.
    if (!target || (IsShieldedForce(target) && Chance(75)))
        return nullptr;
    return target;
}

bool IsOrderAimedAt(const CUnitData* unit, const CForceData* reference,
    bool (*placeTest)(const CChiikiBuildingData*, const CForceData*),
    bool (*unitTest)(const CUnitData*, const CForceData*))
{
    const DWORD id = GetOrderTargetId(unit);
    // The upper 16 bits of the id hold the record kind, the lower 16 the index: 0x00020007 is kind
    // 2, index 7.
    switch (static_cast<int>(id >> 16)) {
    case kGameDataCity:
    case kGameDataBuilding: {
        const CChiikiBuildingData* facility = GetRegionalBuildingByTypedId(id);
        // The validity test has to come first, so that placeTest is not handed a record that is
        // gone.
        return !IsGameObjectValid(facility) || placeTest(facility, reference);
    }
    case kGameDataUnit: {
        const CUnitData* target = GetUnitByIndex(static_cast<int>(id & 0xFFFF));
        return !IsGameObjectValid(target) || unitTest(target, reference);
    }
    default:
        return false;
    }
}

int ListOrdinaryFacilitiesOf(CGameDataList& out, const CForceData* force)
{
    // The list is replaced, not extended, so the count answered is that of this force alone.
    out.RemoveAll();
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (IsOrdinaryFacility(facility) && facility->IsOwnedByForce(force))
            out.Add(facility);
    }
    return out.GetCount();
}

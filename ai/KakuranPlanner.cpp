/*
 * Chooses the enemy units to be confused, leaving the choice of officers to the stratagem planner
 * it derives from, which gets its settings through kRule.
 */
#include "ai/KakuranPlanner.h"

#include "ai/GihouPlanner.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityIntelligence, 15, CKeiryakuPlanner::Reach::kAnyUnit, CKeiryakuPlanner::Order::kFound, true};

bool IsPlaceOf(const CChiikiBuildingData* facility, const CForceData* force)
{
    return facility->IsOwnedByForce(force);
}

bool IsUnitOf(const CUnitData* unit, const CForceData* force)
{
    return unit->IsSameForceAs(force);
}

// One of the force's field units (agents aside) already goes for the unit.
bool IsEngagedByForce(CUnitData* unit, const CForceData* force)
{
    // The order target id holds the record kind in its upper 16 bits and the index in the lower
    // 16. The kind is compared first, so a place with index 42 is not mistaken for unit 42.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* own = GetUnitByIndex(i);
        if (!IsGameObjectValid(own) || own->IsAgent() || own->IsGarrison() || !own->IsSameForceAs(force))
            continue;
        const DWORD id = GetOrderTargetId(own);
        if (static_cast<int>(id >> 16) == kGameDataUnit && GetUnitByIndex(static_cast<int>(id & 0xFFFF)) == unit)
            return true;
    }
    return false;
}

} // namespace

CKakuranPlanner::CKakuranPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CKakuranPlanner::FillTargets()
{
    // Both order tests use the main force, while the stratagem test uses the actor itself.
    CForceData* force = GetActorMainForce();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // The engagement test comes last because it scans all units again for each candidate.
        if (CGihouPlanner::IsStratagemTarget(GetActor(), unit) && IsOrderAimedAt(unit, force, IsPlaceOf, IsUnitOf)
            && IsEngagedByForce(unit, force))
            m_targets.Add(unit);
    }
    SortByWorkValue(
        m_targets, [](CGameData* u) { return GetMaxMemberLeadership(static_cast<CUnitData*>(u)); }, 1);
    return !m_targets.IsEmpty();
}

/*
 * Collects the enemy units that a false report is worth sending to. FillTargets walks the unit
 * slots and keeps a unit that passes IsStratagemTarget, has an order aimed at the corps' places or
 * units, and is not already covered according to IsDealtWith. The two small predicates tell
 * IsOrderAimedAt what belongs to the corps. The list is then sorted by the highest intelligence
 * among each unit's members, lowest first.
 */
#include "ai/GihouPlanner.h"

#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kLeastTroops = 5000;
constexpr int kStateDeceived = 4;
constexpr int kStateDisarrayed = 5;
constexpr int kStateRouted = 7;
constexpr int kStateElated = 8;

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityIntelligence, 15, CKeiryakuPlanner::Reach::kAnyUnit, CKeiryakuPlanner::Order::kFound, true};

bool IsPlaceOfCorps(const CChiikiBuildingData* facility, const CForceData* corps)
{
    return facility->BelongsToCorps(corps);
}

bool IsUnitOfCorps(const CUnitData* unit, const CForceData* corps)
{
    return unit->BelongsToCorps(corps);
}

// One of the corps' own units (agents aside) already goes for the unit, or
// for a unit that is gone.
bool IsDealtWith(CUnitData* unit, const CForceData* corps)
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* own = GetUnitByIndex(i);
        if (!IsGameObjectValid(own) || own->IsAgent() || !own->BelongsToCorps(corps))
            continue;
        // The target id holds the kind of record in its high 16 bits and the index in the low 16,
        // so the kind must be checked before the index is read as a unit's.
        const DWORD id = GetOrderTargetId(own);
        if (static_cast<int>(id >> 16) != kGameDataUnit)
            continue;
        CUnitData* named = GetUnitByIndex(static_cast<int>(id & 0xFFFF));
        // An order naming a vanished unit counts against whichever unit is asked about, so one
        // such order leaves FillTargets without targets.
        if (named == unit || !IsGameObjectValid(named))
            return true;
    }
    return false;
}

} // namespace

CGihouPlanner::CGihouPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CGihouPlanner::IsStratagemTarget(const CForceData* actor, CUnitData* unit)
{
    // Exactly 5,000 troops pass and 4,999 do not.
    if (!IsGameObjectValid(unit) || unit->IsSameForceAs(actor) || unit->GetTroops() < kLeastTroops)
        return false;
    const int state = unit->GetState();
    return state != kStateDeceived && state != kStateDisarrayed && state != kStateRouted && state != kStateElated;
}

bool CGihouPlanner::FillTargets()
{
    CForceData* corps = GetActor();
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsStratagemTarget(corps, unit) && IsOrderAimedAt(unit, corps, IsPlaceOfCorps, IsUnitOfCorps)
            && !IsDealtWith(unit, corps))
            m_targets.Add(unit);
    }
    SortByWorkValue(
        m_targets, [](CGameData* u) { return GetMaxMemberIntelligence(static_cast<CUnitData*>(u)); }, 1);
    return !m_targets.IsEmpty();
}

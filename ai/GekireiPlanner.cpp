/*
 * Gathers the actor's own engaged field units whose morale is low enough, orders them by morale
 * and leaves them in the target list for the base planner, which is set up with this file's rule.
 */
#include "ai/GekireiPlanner.h"

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kStateElated = 8;

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityIntelligence, 20, CKeiryakuPlanner::Reach::kAnyUnit, CKeiryakuPlanner::Order::kFound, true};

} // namespace

CGekireiPlanner::CGekireiPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CGekireiPlanner::FillTargets()
{
    // The validity test comes first, so the later tests read only valid units. Morale equal to
    // kMostMorale still qualifies; a unit already in kStateElated does not, however low its
    // morale.
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && (unit->GetFlagWord() & CUnitData::kFlagOnField) && GetActor()->IsOwnerOf(unit)
            && unit->GetState() != kStateElated && unit->GetMorale() <= kMostMorale && unit->IsEngaged())
            m_targets.Add(unit);
    }
    SortByWorkValue(
        m_targets, [](CGameData* u) { return static_cast<CUnitData*>(u)->GetMorale(); }, 1);
    return !m_targets.IsEmpty();
}

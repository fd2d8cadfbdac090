/*
 * Gives the shared scheme planner its rule and its targets: subordinates of the chosen force, less
 * those that fail the loyalty or intelligence limit.
 */
#include "ai/RikanPlanner.h"

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityIntelligence, 20, CKeiryakuPlanner::Reach::kNothing, CKeiryakuPlanner::Order::kLowestFirst, false};

} // namespace

CRikanPlanner::CRikanPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CRikanPlanner::FillTargets()
{
    CForceData* target = ChooseTargetForce();
    if (!target)
        return false;
    m_targets.FillSubordinatesOf(target, nullptr, nullptr, false);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        // Kept before GetNext moves on, so the entry can be removed without losing the walk.
        CGameDataList::Position at = pos;
        const auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        // The limits themselves pass: loyalty 70 and intelligence 90 stay, 69 or 91 goes.
        if (person->GetLoyalty() < kLeastLoyalty || person->GetAbility(kAbilityIntelligence) > kMostIntelligence)
            m_targets.RemoveAt(at);
    }
    return !m_targets.IsEmpty();
}

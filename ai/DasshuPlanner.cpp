/*
 * Narrows the facilities of one chosen force to those whose commander can be beaten and offers
 * them, sorted, through GetTargets.
 */
#include "ai/DasshuPlanner.h"

#include "ai/YakiuchiPlanner.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityWar, 20, CKeiryakuPlanner::Reach::kAnyFacility, CKeiryakuPlanner::Order::kFound, true};

} // namespace

CDasshuPlanner::CDasshuPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CDasshuPlanner::FillTargets()
{
    CForceData* target = ChooseTargetForce();
    // With no target force, a marked one or one without funds, the answer is false before the list
    // is filled.
    if (!target || target->IsForceMarked() || target->GetFunds() <= 0)
        return false;
    ListOrdinaryFacilitiesOf(m_targets, target);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        // GetNext has already moved pos on when this entry is removed, so the walk stays valid.
        CGameDataList::Position at = pos;
        if (!HasBeatableCommander(static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos))))
            m_targets.RemoveAt(at);
    }
    SortByWorkValue(
        m_targets, [](CGameData* f) { return GetGarrisonLeadershipKey(static_cast<CChiikiBuildingData*>(f)); }, 1);
    return !m_targets.IsEmpty();
}

/*
 * Prepares surrender demands by filling two lists, the neighbours worth urging and the envoys fit
 * to go, for the pair planner it derives from. Start builds both and gives up if either ends
 * empty. Estimate scores one envoy against one target, and MakeExecutor turns a pair into the
 * order.
 */
#include "ai/KankokuPlanner.h"

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "game/turn/SupplyAmounts.h"
#include "world/lists/MapLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kWindowLowest = 33;
constexpr int kWindowHighest = 100;
constexpr int kLowestPolitics = 45;
constexpr int kHighestAbility = 115;

} // namespace

CKankokuPlanner::CKankokuPlanner(CTask* parent, CForceData* actor)
    : CPairPlanner(parent, kCommandType, actor, kWindowLowest, kWindowHighest)
{
}

int CKankokuPlanner::Start()
{
    CForceData* actor = GetActor();
    if (!CanRun() || IsRestrainedForce(actor))
        return 0;
    const int points = GetForceRankPoints(actor);
    ListAdjacentForces(m_targets, actor);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        const auto* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        // A neighbour of equal strength is dropped too: at 50 points, one with 50 goes and one
        // with 49 stays.
        if (GetFriendshipGrade(other) > 1 || GetForceRankPoints(other) >= points)
            m_targets.RemoveAt(at);
    }
    if (m_targets.IsEmpty())
        return 0;
    SortByWorkValue(
        m_targets, [](CGameData* f) { return GetForceRankPoints(static_cast<CForceData*>(f)); }, 1);
    CCityList cities;
    GetOwnCities(cities);
    GetAvailableOfficersIn(m_actors, cities);
    // Filtering comes before the sort, so an envoy with politics 44 is gone before the best are
    // put first.
    KeepAbilityWithin(m_actors, kAbilityPolitics, kLowestPolitics, kHighestAbility);
    SortByWorkValue(
        m_actors, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityPolitics); }, 0);
    return m_actors.IsEmpty() ? 0 : 1;
}

int CKankokuPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    // Cleared first so that the score has a defined key even if the preview leaves it untouched.
    key = 0;
    const int outcome
        = PreviewDiplomacy(kCommandType, actor, static_cast<CForceData*>(target), nullptr, CSupplyAmounts(), &key);
    return ScoreForecast(outcome, key);
}

CTask* CKankokuPlanner::MakeExecutor(CPersonData* actor, CGameData* target)
{
    // Passes the same empty third party and supplies as the preview in Estimate; change both
    // together, or the forecast no longer describes the order sent.
    return GetPlannerExecutors().CreateDiplomacyExecutor(
        this, kCommandType, actor, static_cast<CForceData*>(target), nullptr, CSupplyAmounts());
}

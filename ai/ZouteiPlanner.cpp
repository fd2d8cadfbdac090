/*
 * Plans gifts of funds or provisions from one force to its stronger neighbours. Start copies the
 * force's stock into m_budget, makes sure something can be spared, then fills the sorted target
 * list and the pool of envoys. Estimate scores one officer against one target, and CreateExecutor
 * turns the target at the head into a single gift. Targets, envoys and budget are used up as
 * executors are made, so Start has to run first.
 */
#include "ai/ZouteiPlanner.h"

#include <algorithm>

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "commands/GaikouExec.h"
#include "world/lists/MapLists.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kWindowLowest = 33;
constexpr int kWindowHighest = 100;
constexpr int kKeptFunds = 2000;
constexpr int kKeptProvisions = 10000;
constexpr int kLeastFunds = 1000;
constexpr int kLeastProvisions = 10000;
constexpr int kForecastLikely = 2;

} // namespace

CZouteiPlanner::CZouteiPlanner(CTask* parent, CForceData* actor)
    : CPairPlanner(parent, kCommandType, actor, kWindowLowest, kWindowHighest)
{
}

bool CZouteiPlanner::ComputeGift(const CForceData* force, CSupplyAmounts& budget, CSupplyAmounts& gift, bool take)
{
    // With 12,000 funds and 2,000 of pay due, (12,000 - 2,000 - 2,000) / 2 = 4,000 can go. A force
    // short of its needs gets a negative figure, which the least amounts below turn away.
    const long long spareFunds
        = (static_cast<long long>(budget.GetFunds()) - force->GetCorpsSalaryUntilSeasonEnd() - kKeptFunds) / 2;
    const long long spareProvisions
        = (static_cast<long long>(budget.GetProvisions())
              - static_cast<long long>(force->GetCorpsProvisionsUntilSummerEnd()) * 3 / 2 - kKeptProvisions)
        / 2;
    const int funds = static_cast<int>(std::min<long long>(spareFunds, kMostGift));
    const int provisions = static_cast<int>(std::min<long long>(spareProvisions, kMostGift));
    if (funds < kLeastFunds && provisions < kLeastProvisions)
        return false;
    CSupplyAmounts amounts;
    // Provisions are already capped at 10,000, so a tenth is at most 1,000 and funds of 1,000 or
    // more win. With 900 funds and 10,000 provisions, 900 < 1,000 sends the provisions.
    if (funds < provisions / 10)
        amounts.Set(0, provisions, 0, nullptr);
    else
        amounts.Set(funds, 0, 0, nullptr);
    gift.Add(amounts);
    if (take)
        budget.Subtract(amounts);
    return !budget.IsEmpty();
}

int CZouteiPlanner::Start()
{
    CForceData* actor = GetActor();
    if (!CanRun() || actor->IsForceMarked() || actor->IsCoalitionTarget())
        return 0;
    m_budget.SetFromForce(actor);
    CSupplyAmounts budget = m_budget;
    CSupplyAmounts gift;
    if (!ComputeGift(actor, budget, gift, false))
        return 0;
    const int points = GetForceRankPoints(actor);
    ListAdjacentForces(m_targets, actor);
    for (CGameDataList::Position pos = m_targets.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the entry may be removed, so RemoveAt never takes away the
        // position the loop continues from.
        CGameDataList::Position at = pos;
        const auto* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        const int grade = GetFriendshipGrade(other);
        const bool keep = !other->IsForceMarked() && !other->IsCoalitionTarget() && GetForceRankPoints(other) > points
            && ((actor->IsCoalitionMember() && other->IsCoalitionLeader()) || grade == 1 || grade == 2);
        if (!keep)
            m_targets.RemoveAt(at);
    }
    if (m_targets.IsEmpty())
        return 0;
    // CreateExecutor serves targets from the head, so this order decides who is offered a gift
    // while the budget is fullest.
    SortByWorkValue(
        m_targets, [](CGameData* f) { return GetForceRankPoints(static_cast<CForceData*>(f)); }, 0);
    CCityList cities;
    GetOwnCities(cities);
    GetAvailableOfficersIn(m_actors, cities);
    return m_actors.IsEmpty() ? 0 : 1;
}

int CZouteiPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    auto* force = static_cast<CForceData*>(target);
    const CSupplyAmounts nothing;
    key = GetZouteiChance(actor, force, nothing);
    // The visit is previewed empty-handed. When that tells nothing (the
    // executor sends no envoy without a gift, or the outcome is open), the
    // gift the target itself could afford shows how a gift would be taken.
    const int outcome = PreviewDiplomacy(kCommandType, actor, force, nullptr, nothing);
    if (outcome == kForecastLikely)
        return 50;
    CSupplyAmounts budget;
    budget.SetFromForce(force);
    CSupplyAmounts gift;
    // The result can be ignored: without enough to spare, gift stays empty and the chance is that
    // of an empty-handed visit.
    ComputeGift(force, budget, gift, false);
    return ScoreForecast(outcome, GetZouteiChance(actor, force, gift));
}

CTask* CZouteiPlanner::CreateExecutor()
{
    // The target leaves the list even when no executor comes of it, so a failed try is not
    // repeated. Each gift is worked out from what earlier ones left: with 2,000 of pay due, 12,000
    // funds give 4,000, then 2,000, then 1,000.
    auto* target = static_cast<CForceData*>(m_targets.RemoveHead());
    CSupplyAmounts gift;
    if (!target || !ComputeGift(GetActor(), m_budget, gift, true))
        return nullptr;
    CPersonChoice envoy;
    if (!TryAssignActors(envoy, m_actors, target, 0, 1) || !envoy.person)
        return nullptr;
    m_actors.Remove(envoy.person);
    return GetPlannerExecutors().CreateDiplomacyExecutor(this, kCommandType, envoy.person, target, nullptr, gift);
}

bool CZouteiPlanner::HasTriesLeft()
{
    return CPairPlanner::HasTriesLeft() && !m_budget.IsEmpty();
}

/*
 * Pairs officers held abroad with envoys who could ask for them back. Start fills the captives and
 * then the envoys from the force's own cities, Estimate rates one pairing, and MakeExecutor builds
 * the diplomacy task for it. Both of the latter find the other side through GetCaptor, so the
 * request that was rated is the one that is made.
 */
#include "ai/HenkanPlanner.h"

#include <algorithm>

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "commands/GaikouExec.h"
#include "game/turn/SupplyAmounts.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kWindowLowest = 20;
constexpr int kLowestPolitics = 45;
constexpr int kHighestAbility = 115;
constexpr int kForecastOpen = 0;
constexpr int kForecastSuccess = 1;
constexpr int kForecastLikely = 2;
constexpr int kForecastFailure = 3;

} // namespace

CHenkanPlanner::CHenkanPlanner(CTask* parent, CForceData* actor)
    : CPairPlanner(parent, kCommandType, actor, kWindowLowest)
{
}

CForceData* CHenkanPlanner::GetCaptor(const CPersonData* captive)
{
    // The captor is looked up as the main force, not the corps that owns the place. The result is
    // null when the place or its force is not valid.
    const CChiikiBuildingData* base = captive->GetBase();
    CForceData* captor = IsGameObjectValid(base) ? base->GetForce() : nullptr;
    return IsGameObjectValid(captor) ? captor->GetMainForce() : nullptr;
}

int CHenkanPlanner::Start()
{
    if (!CanRun())
        return 0;
    m_targets.FillCaptivesAbroad(GetActor());
    // Without captives there is nothing to ask for, so the officers are not gathered at all.
    if (m_targets.IsEmpty())
        return 0;
    SortByWorkValue(
        m_targets, [](CGameData* p) { return GetAbilityRankKey(static_cast<CPersonData*>(p)); }, 0);
    CCityList cities;
    GetOwnCities(cities);
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, kAbilityPolitics, kLowestPolitics, kHighestAbility);
    return m_actors.IsEmpty() ? 0 : 1;
}

int CHenkanPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    auto* captive = static_cast<CPersonData*>(target);
    key = GetPoliticsAptitudeKey(actor);
    CForceData* captor = GetCaptor(captive);
    switch (PreviewDiplomacy(kCommandType, actor, captor, captive, CSupplyAmounts())) {
    case kForecastOpen:
        // The captive's ability sets the width of the roll: a key of 70 gives rnd(90), a key of
        // 100 gives rnd(120), where the cap of 100 comes into play.
        return std::min(rnd(GetHighestAbilityKey(captive) + 20), 100);
    case kForecastSuccess:
        return 100;
    case kForecastLikely:
        return 50;
    case kForecastFailure:
        return 0;
    default:
        return IsHenkanAcceptable(actor, captor, captive) ? 100 : 0;
    }
}

CTask* CHenkanPlanner::MakeExecutor(CPersonData* actor, CGameData* target)
{
    auto* captive = static_cast<CPersonData*>(target);
    return GetPlannerExecutors().CreateDiplomacyExecutor(
        this, kCommandType, actor, GetCaptor(captive), captive, CSupplyAmounts());
}

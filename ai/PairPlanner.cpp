/*
 * Pairs one officer with one target for each try. TryAssignActorsToAny works with the planner's
 * target and actor lists, and SelectActors filters and sorts the actors for a target. The filter
 * calls a static test, which reaches the planner and the target through its argument block and
 * leaves the sort key in the person's work value. That value is scratch space, overwritten for
 * each target, so it means something only until the next test.
 */
#include "ai/PairPlanner.h"

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kForecastSuccess = 1;
constexpr int kForecastFailure = 3;

// The argument block of the actor test: the planner and the target.
struct CActorTest : CListBlock {
    CPairPlanner* planner = nullptr;
    CGameData* target = nullptr;
};

} // namespace

void CPersonChoice::AddActor(CGameData* actor)
{
    // Later actors are ignored: the list comes best first, so the first one given is the one to
    // keep.
    if (!person)
        person = DowncastGameObject<CPersonData>(actor);
}

CPairPlanner::CPairPlanner(CTask* parent, int commandType, CForceData* actor, int lowest, int highest)
    : CPlanner(parent, commandType, actor)
    , m_lowest(lowest)
    , m_highest(highest)
{
}

bool CPairPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_actors.IsEmpty() && !GetTargets().IsEmpty();
}

CTask* CPairPlanner::CreateExecutor()
{
    CPersonChoice choice;
    if (!TryAssignActorsToAny(choice, GetTargets(), m_actors, 0, 1) || !choice.person)
        return nullptr;
    // Both leave before the executor is built, so a pair whose executor is refused is not tried
    // again.
    m_actors.Remove(choice.person);
    GetTargets().Remove(choice.target);
    return MakeExecutor(choice.person, choice.target);
}

int CPairPlanner::IsSuitableActor(CListBlock* block)
{
    auto* test = static_cast<CActorTest*>(block);
    CPersonData* person = GetListElement<CPersonData>(block);
    CPairPlanner* planner = test->planner;
    if (!person || !planner->MayAct(person, test->target))
        return 0;
    int key = 0;
    const int estimate = planner->Estimate(person, test->target, key);
    // Both ends of the window count as inside: with 60 to 100, an estimate of 60 passes and 59
    // fails.
    if (estimate < planner->m_lowest || estimate > planner->m_highest)
        return 0;
    // The sort reads the key back as the person's work value.
    person->SetWorkValue(key);
    return 1;
}

bool CPairPlanner::SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD)
{
    CActorTest test;
    test.planner = this;
    test.target = target;
    out.FilterSortedFromWithArgs(candidates, IsSuitableActor, KeyWorkValue, &test, 0);
    return !out.IsEmpty();
}

CTask* CPairPlanner::MakeExecutor(CPersonData* actor, CGameData* target)
{
    CPersonList persons;
    persons.Add(actor);
    return GetPlannerExecutors().CreateExecutor(this, GetCommandType(), persons, target);
}

int CPairPlanner::EstimateByPreview(CPersonData* actor, CGameData* target, int chance) const
{
    return ScoreForecast(PreviewCommand(GetCommandType(), actor, target), chance);
}

int ScoreForecast(int outcome, int chance)
{
    return outcome == kForecastSuccess ? 100 : outcome == kForecastFailure ? 0 : chance;
}

int CPairPlanner::EstimateByExecutor(CPersonData* actor, CGameData* target, int& key) const
{
    // Cleared first, so that a preview which writes no chance scores 0 rather than whatever the
    // caller left there.
    key = 0;
    const int outcome = PreviewCommand(GetCommandType(), actor, target, &key);
    return ScoreForecast(outcome, key);
}

void KeepAbilityWithin(CGameDataList& persons, int ability, int lowest, int highest)
{
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;) {
        // The position is kept before GetNext moves on, so removing the entry does not disturb the
        // walk.
        CGameDataList::Position at = pos;
        const CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // A record that is no person counts as -1 and drops out whenever the lowest bound is 0 or
        // more.
        const int value = person ? person->GetAbility(ability) : -1;
        if (value < lowest || value > highest)
            persons.RemoveAt(at);
    }
}

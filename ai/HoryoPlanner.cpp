/*
 * Sorts captives into those to execute and those to release, then turns the lists into commands
 * one at a time. Start fills both lists, CreateExecutor takes captives from their heads, and
 * HasTriesLeft ends the planner once both are empty. A captive leaves his list before his roll, so
 * a failed roll is not repeated.
 */
#include "ai/HoryoPlanner.h"

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "commands/TansakuExec.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kShodan = 18;
constexpr int kTsuihou = 19;
constexpr int kKeptForRecruiting = 10;
constexpr int kFreedFrom = 60;
constexpr int kNeutralFrom = 40;
constexpr int kTooAble = 90;
constexpr int kTooClose = 40;
constexpr int kDislikeScale = 40;

CPersonData* AsPerson(CGameData* record)
{
    return static_cast<CPersonData*>(record);
}

bool IsTooAble(const CPersonData* person)
{
    for (int i = 0; i < 4; ++i)
        if (person->GetAbility(i) >= kTooAble)
            return true;
    return false;
}

} // namespace

int CHoryoPlanner::FriendshipToward(const CPersonData* captive) const
{
    const CForceData* own = captive->GetHomeForce();
    return IsGameObjectValid(own) ? GetActor()->GetFriendship(own) : 100;
}

int CHoryoPlanner::Start()
{
    if (!CanRun())
        return 0;
    CPersonData* ruler = GetActorRuler();
    CPersonList captives;
    captives.FillCaptivesInForce(GetActor(), nullptr, false);
    for (CGameDataList::Position pos = captives.GetHeadPosition(); pos;) {
        CPersonData* captive = AsPerson(CGameDataList::GetNext(pos));
        const int f = FriendshipToward(captive);
        // A captive who can be recruited is listed only below friendship 10, so at 15 he is on
        // neither list. One who cannot be recruited is exiled at 60, left alone at 45, and at 15
        // listed for execution unless ability or closeness spares him. Without a ruler,
        // recruitment and closeness are not considered.
        if (ruler && GetRecruitChance(ruler, captive) >= 1) {
            if (f < kKeptForRecruiting)
                m_execution.Add(captive);
        } else if (f >= kFreedFrom) {
            m_exile.Add(captive);
        } else if (f < kNeutralFrom && !IsTooAble(captive)
            && !(ruler && captive->GetCompatibilityDistance(ruler) <= kTooClose)) {
            m_execution.Add(captive);
        }
    }
    const auto key = [](CGameData* p) { return AsPerson(p)->GetAbilitySum(); };
    SortByWorkValue(m_execution, key, 1);
    SortByWorkValue(m_exile, key, 1);
    return m_execution.IsEmpty() && m_exile.IsEmpty() ? 0 : 1;
}

CTask* CHoryoPlanner::CreateExecutor()
{
    int command = -1;
    CPersonData* captive = nullptr;
    while (command < 0 && !m_execution.IsEmpty()) {
        captive = AsPerson(m_execution.RemoveHead());
        const CForceData* own = captive->GetHomeForce();
        const int dislike = limsub(kDislikeScale, FriendshipToward(captive));
        const bool player = IsGameObjectValid(own) && own->IsPlayerForce();
        // At friendship 5 the dislike is 35: a player's officer faces a chance of 35, another's 35
        // / 10 = 3. From friendship 31 the division gives 0 for the latter.
        if (Chance(player ? dislike : dislike / 10))
            command = kShodan;
    }
    while (command < 0 && !m_exile.IsEmpty()) {
        captive = AsPerson(m_exile.RemoveHead());
        if (Chance(50))
            command = kTsuihou;
    }
    // After failed rolls captive still points to the last one tried, so command decides whether
    // anything is to be done.
    if (command < 0)
        return nullptr;
    CPersonList leader;
    leader.Add(GetActorLeader());
    return GetPlannerExecutors().CreateExecutor(this, command, leader, captive);
}

bool CHoryoPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !(m_execution.IsEmpty() && m_exile.IsEmpty());
}

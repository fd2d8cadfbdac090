/*
 * Picks two friendly forces and sends one person with a rumour to part them. FillTargets fixes the
 * pair once; CreateExecutor tries it one way and then perhaps the other, with m_against telling
 * Estimate which force stands opposite the target.
 */
#include "ai/RyuugenPlanner.h"

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

constexpr CKeiryakuPlanner::Rule kRule {
    kAbilityIntelligence, 20, CKeiryakuPlanner::Reach::kAnyForce, CKeiryakuPlanner::Order::kHighestFirst, false};

} // namespace

CRyuugenPlanner::CRyuugenPlanner(CTask* parent, CForceData* actor)
    : CKeiryakuPlanner(parent, kCommandType, actor, kRule)
{
}

bool CRyuugenPlanner::FillTargets()
{
    CForceData* first = GetPolicyTargetForce();
    // The chance is drawn only for a shielded force.
    if (!first || (IsShieldedForce(first) && Chance(75)) || first->CountOfficers() < kLeastOfficers)
        return false;
    CForceList neighbours;
    ListAdjacentForces(neighbours, first);
    for (CGameDataList::Position pos = neighbours.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        if (static_cast<CForceData*>(CGameDataList::GetNext(pos))->IsSameMainForce(GetActorMainForce()))
            neighbours.RemoveAt(at);
    }
    SortByWorkValue(
        neighbours, [first](CGameData* f) { return static_cast<CForceData*>(f)->GetFriendship(first); }, 1);
    for (CGameDataList::Position pos = neighbours.GetHeadPosition(); pos;) {
        auto* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        // Neighbours at zero or below have no friendship to spoil; the first positive one in
        // sorted order ends the search.
        if (first->GetFriendship(other) > 0) {
            m_first = first;
            m_second = other;
            m_forces.Add(first);
            m_forces.Add(other);
            return true;
        }
    }
    return false;
}

bool CRyuugenPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_actors.IsEmpty() && IsGameObjectValid(m_first) && IsGameObjectValid(m_second);
}

int CRyuugenPlanner::Estimate(CPersonData* actor, CGameData* target, int& key)
{
    // Remains zero when the preview finds no executor to ask.
    key = 0;
    const int outcome = PreviewRumour(actor, static_cast<CForceData*>(target), m_against, &key);
    return ScoreForecast(outcome, key);
}

CTask* CRyuugenPlanner::CreateExecutor()
{
    CPersonChoice envoy;
    CForceData* first = m_first;
    CForceData* second = m_second;
    // Must be set before actors are weighed, because Estimate reads it.
    m_against = second;
    bool found = TryAssignActors(envoy, m_actors, first, 0, 1);
    if (!found && IsHostileForce(GetActor(), m_second) && m_second->CountOfficers() >= kLeastOfficers) {
        // Only the local pointers change places; the members keep the pair's order for the next
        // try.
        std::swap(first, second);
        m_against = second;
        found = TryAssignActors(envoy, m_actors, first, 0, 1);
    }
    m_against = nullptr;
    if (!found || !envoy.person)
        return nullptr;
    // The person is used up but the pair stays, so a later try can send someone else.
    m_actors.Remove(envoy.person);
    return GetPlannerExecutors().CreateRumourExecutor(this, envoy.person, first, second);
}

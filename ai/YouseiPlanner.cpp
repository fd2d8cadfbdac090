/*
 * Asks a third force to attack a facility of the policy's target force. Start builds three lists:
 * forces to ask, facilities to attack and envoys. CreateExecutor has the base planner match a
 * force with a facility, for which SelectActors filters the facilities by forecast, and only then
 * chooses the envoy. What a request uses is taken off its list, so HasTriesLeft ends the run when
 * one of the three is empty.
 */
#include "ai/YouseiPlanner.h"

#include <climits>

#include "ai/KeiryakuPlanner.h"
#include "ai/PairPlanner.h"
#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "game/turn/SupplyAmounts.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/search/ForceFrontier.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kWindowLowest = 20;
constexpr int kLowestIntelligence = 50;
constexpr int kHighestAbility = 115;
constexpr int kLongestLink = 3;
constexpr int kForecastOpen = 0;
constexpr int kForecastLikely = 2;

// Which facilities a request is best aimed at, by type: cities, then passes,
// then the rest; types left out are never asked for.
int TypePriority(int type)
{
    switch (type) {
    case 0:
        return 7;
    case 2:
        return 6;
    case 6:
        return 5;
    case 10:
        return 4;
    case 4:
        return 3;
    case 5:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

// The facility takes the actor's place and the asked force the target's, so that the planner's
// matching of actors to a target can pair them. The envoy is not part of this choice.
class CRequest : public CPlannerChoice {
public:
    void AddActor(CGameData* actor) override
    {
        // Only the first facility is kept; later ones are ignored.
        if (!facility)
            facility = DowncastGameObject<CChiikiBuildingData>(actor);
    }
    void SetTarget(CGameData* target) override { force = DowncastGameObject<CForceData>(target); }

    CChiikiBuildingData* facility = nullptr;
    CForceData* force = nullptr;
};

// An unknown travel time, from a person without a unit or a negative day count, becomes INT_MAX
// and so sorts behind every known one.
int TravelDays(const CPersonData* person, const CChiikiBuildingData* facility)
{
    const CMapObjectData* unit = person->GetUnit();
    if (!unit)
        return INT_MAX;
    const int days = GetTravelDays(unit->GetSquarePosition(), facility->GetSquarePosition());
    return days < 0 ? INT_MAX : days;
}

} // namespace

int CYouseiPlanner::Start()
{
    CForceData* actor = GetActor();
    if (!CanRun() || (IsRestrainedForce(actor) && Chance(50)))
        return 0;
    CForceData* target = GetPolicyTargetForce();
    if (!target)
        return 0;
    ListAdjacentForces(m_forces, target->GetMainForce());
    for (CGameDataList::Position pos = m_forces.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        const auto* other = static_cast<CForceData*>(CGameDataList::GetNext(pos));
        const CForceData* link = other->GetLinkedForce();
        // A force passes if it belongs to neither side, is not linked with the actor and is
        // hostile to the target. A valid link to somebody else is accepted when its term is 3 or
        // less, so 4 fails; without a valid link the term is not looked at.
        const bool keep = !other->IsSameMainForce(actor) && !other->IsSameMainForce(target)
            && !actor->IsLinkedWith(other) && (!IsGameObjectValid(link) || other->GetLinkTerm() <= kLongestLink)
            && other->GetProvisions() >= kLeastProvisions && GetFriendshipGrade(other) >= 2
            && IsHostileForce(other, target);
        if (!keep)
            m_forces.RemoveAt(at);
    }
    if (m_forces.IsEmpty())
        return 0;
    // Ranks by how much better a force likes the actor than the target: friendship 70 against 20
    // gives 50 and comes before 80 against 60, which gives 20.
    SortByWorkValue(
        m_forces,
        [actor, target](CGameData* f) {
            const auto* other = static_cast<CForceData*>(f);
            return other->GetFriendship(actor) - other->GetFriendship(target);
        },
        0);
    for (MapObjectId id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // The type test also keeps out the types TypePriority gives 0, so the sort below ranks
        // values from 1 to 7.
        if (IsGameObjectValid(facility) && facility->IsOwnedByForce(target) && facility->GetTroops() >= kLeastTroops
            && TypePriority(facility->GetFacilityType()) > 0 && IsFrontierFacilityOf(target, facility))
            m_facilities.Add(facility);
    }
    if (m_facilities.IsEmpty())
        return 0;
    SortByWorkValue(
        m_facilities,
        [](CGameData* f) { return TypePriority(static_cast<CChiikiBuildingData*>(f)->GetFacilityType()); }, 0);
    CCityList cities;
    GetOwnCities(cities);
    // Cities out of reach of every ruler go first, because the envoys are then gathered only from
    // the cities that remain.
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CGameDataList::Position at = pos;
        if (!IsAnyRulerWithinReach(static_cast<CCityData*>(CGameDataList::GetNext(pos)), GetReachDays()))
            cities.RemoveAt(at);
    }
    GetAvailableOfficersIn(m_actors, cities);
    KeepAbilityWithin(m_actors, kAbilityIntelligence, kLowestIntelligence, kHighestAbility);
    SortByWorkValue(
        m_actors, [](CGameData* p) { return static_cast<CPersonData*>(p)->GetAbility(kAbilityPolitics); }, 0);
    return m_actors.IsEmpty() ? 0 : 1;
}

bool CYouseiPlanner::SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD)
{
    out.RemoveAll();
    auto* force = DowncastGameObject<CForceData>(target);
    // The forecast is made for whoever heads m_actors now. CreateExecutor sorts that list again by
    // travel time, so another officer may be the one who goes.
    auto* requester = DowncastGameObject<CPersonData>(m_actors.GetHead());
    if (!force || !requester)
        return false;
    CForceFrontier frontier;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        auto* facility = static_cast<CChiikiBuildingData*>(CGameDataList::GetNext(pos));
        if (!frontier.HasFrontierMark(force, facility))
            continue;
        int chance = 0;
        const int outcome = PreviewDiplomacy(kCommandType, requester, force, facility, CSupplyAmounts(), &chance);
        // An open or likely outcome scores a flat 50 and passes the window of 20 whatever the
        // chance; other outcomes are left to ScoreForecast.
        const int estimate
            = outcome == kForecastOpen || outcome == kForecastLikely ? 50 : ScoreForecast(outcome, chance);
        if (estimate >= kWindowLowest) {
            // The raw chance, not the estimate, is the sort key, so facilities that all scored 50
            // are still told apart.
            facility->SetWorkValue(chance);
            out.Add(facility);
        }
    }
    out.SortByKey(KeyWorkValue, 0);
    return !out.IsEmpty();
}

CTask* CYouseiPlanner::CreateExecutor()
{
    CRequest request;
    if (!TryAssignActorsToAny(request, m_forces, m_facilities, 0, 1) || !request.facility || !request.force)
        return nullptr;
    // Both leave before the task is made, so neither can be picked again in this run.
    m_forces.Remove(request.force);
    m_facilities.Remove(request.facility);
    CChiikiBuildingData* facility = request.facility;
    // Sorted in ascending order, so the head is the officer with the shortest journey to the
    // chosen facility.
    SortByWorkValue(
        m_actors, [facility](CGameData* p) { return TravelDays(static_cast<CPersonData*>(p), facility); }, 1);
    auto* envoy = static_cast<CPersonData*>(m_actors.RemoveHead());
    return GetPlannerExecutors().CreateDiplomacyExecutor(
        this, kCommandType, envoy, request.force, facility, CSupplyAmounts());
}

bool CYouseiPlanner::HasTriesLeft()
{
    return CPlanner::HasTriesLeft() && !m_actors.IsEmpty() && !m_forces.IsEmpty() && !m_facilities.IsEmpty();
}

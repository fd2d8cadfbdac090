// The base of the computer player's planners: one per command type, each a
// child task of the computer force task. A planner decides whether its
// command may be used this turn (the command-type table's gate), fills its
// candidate lists in Start, and then makes tries: each try picks a target
// and actors and builds the command's executor, which runs as the planner's
// child exactly as the player's own orders do. A planner never changes the
// world itself.
//
// Also the helpers the planners share: chance rolls, hostility, the marks
// the force assessment leaves, person sort keys and actor assignment.
#pragma once

#include "game/turn/CommandBase.h"
#include "world/lists/GameDataList.h"

class CChiikiBuildingData;
class CCityData;
class CForceData;
class CGameData;
class CGameDataList;
class CPersonData;
class CUnitData;

// What a planner fills while it assigns actors to one target.
class CPlannerChoice {
public:
    virtual ~CPlannerChoice() = default;
    virtual void AddActor(CGameData* actor) = 0;
    virtual void SetTarget(CGameData* target) = 0;
};

class CPlanner : public CCommandBase {
public:
    // The tries of the turn come from the command row: fewer for a
    // restrained force and on beginner difficulty.
    CPlanner(CTask* parent, int commandType, CForceData* actor);

    // Tries until one starts an executor, runs it, and goes on trying after
    // it while tries are left.
    void Step() override;
    // The command-type table's gate: a usable actor that the player does not
    // control, the command's start day and period reached (staggered by the
    // actor's index), and the marked-force and corps flags.
    int CanRun() override;

    // Before every try; false ends the planner.
    virtual bool PrepareTry() { return true; }
    // The acting persons for one target, from the candidates into out.
    virtual bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra);

    int GetPlannerState() const { return m_plannerState; }
    int GetReachDays() const;

    // True with the given chance in percent (random kind 11).
    static bool Chance(int percent);

    // Gives the first n persons that SelectActors chooses for the target to
    // the choice, and the target; false when nothing fits.
    bool TryAssignActors(CPlannerChoice& choice, CGameDataList& candidates, CGameData* target, DWORD extra, int n);
    // The same for each target in order until one fits.
    bool TryAssignActorsToAny(
        CPlannerChoice& choice, CGameDataList& targets, CGameDataList& candidates, DWORD extra, int n);

    // The actor corps' cities / cities and buildings (those of the list
    // when one is given) whose garrison is stationed.
    int GetOwnCities(CGameDataList& out, const CGameDataList* within = nullptr) const;
    int GetOwnFacilities(CGameDataList& out, const CGameDataList* within = nullptr) const;

    // The force the actor's policy aims at (a target force, else the force of
    // a target facility) when it is hostile; null otherwise.
    CForceData* GetPolicyTargetForce() const;
    // The other force's friendship toward the actor (50 when it is not
    // usable) and its grade 0..5 (2 when it is not usable).
    int GetFriendship(const CForceData* other) const;
    int GetFriendshipGrade(const CForceData* other) const;
    // IsFrontierFacilityOf / IsFrontierFacilityOf2 for the actor.
    bool IsFrontierFacility(const CChiikiBuildingData* facility) const;
    bool IsFrontierFacility2(const CChiikiBuildingData* facility) const;

private:
    int m_plannerState = kTaskStateFirst;
};

// A planner of one command type.
template <int Type> class CTypedPlanner : public CPlanner {
public:
    static constexpr int kCommandType = Type;
    CTypedPlanner(CTask* parent, CForceData* actor)
        : CPlanner(parent, Type, actor)
    {
    }
};

// The tries a planner gets for a tries byte b: b x f / 3 rounded, within 1..b,
// with f = 3, one less when restrained, one less on beginner difficulty.
int ComputePlannerTries(int b, bool restrained, bool beginner);

// Sorts the list by key(record), highest first (mode 0) or lowest first
// (mode 1), equal keys in list order; each key stays as the record's work
// value.
template <class Key> void SortByWorkValue(CGameDataList& list, Key key, int mode)
{
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        record->SetWorkValue(key(record));
    }
    list.SortByKey(KeyWorkValue, mode);
}

// value x 100 / total; 100 when total is 0 or less.
int PercentOf(int value, int total);

// --- the force assessment's marks, read from the force's main force
bool IsShieldedForce(const CForceData* force);
bool IsRestrainedForce(const CForceData* force);
int GetForceRankPoints(const CForceData* force);

// Whether b is an enemy worth acting against for a: both usable, not one
// main force, b not marked; in a coalition, b its target (and never a
// fellow member); not linked; a's friendship grade toward b below 3.
bool IsHostileForce(const CForceData* a, const CForceData* b);

// Usable, not vacant, not under construction and not a city facility.
bool IsOrdinaryFacility(const CChiikiBuildingData* facility);

// What the unit's order names: a city, a building or a unit; null for
// anything else and for an unusable unit.
CGameData* GetUnitOrderFacility(const CUnitData* unit);

// An ordinary facility of a force hostile to the force.
bool IsHostileFacility(const CForceData* force, const CChiikiBuildingData* facility);
// An ordinary facility that the force owns and that borders another side.
bool IsFrontierFacilityOf(const CForceData* force, const CChiikiBuildingData* facility);
// An ordinary facility that the force's frontier marks as next to one it owns.
bool IsFrontierFacilityOf2(const CForceData* force, const CChiikiBuildingData* facility);
// One of the city's facility slots is a border facility of the force.
bool HasFrontierFacilityInCity(const CForceData* force, CCityData* city);

// The neighbours of a facility (by map id), a city, a force or a corps from
// the map's adjacency tables; empty for an unusable object.
int ListAdjacentFacilities(CGameDataList& out, const CChiikiBuildingData* facility);
int ListAdjacentCities(CGameDataList& out, const CCityData* city);
int ListAdjacentForces(CGameDataList& out, const CForceData* force);
int ListAdjacentCorps(CGameDataList& out, const CForceData* force);
// The person's city is the city or one of its neighbours; false when
// either has none.
bool IsPersonNearCity(const CPersonData* person, const CCityData* city);

// --- what units are doing (the order's target: its second id when set,
// else its object id)
// The typed id of the order's target.
DWORD GetOrderTargetId(const CUnitData* unit);
// On the field, not an agent, attacking (order 38) that facility.
bool IsAttackingFacility(CUnitData* unit, const CChiikiBuildingData* facility);
// Not a garrison, advancing (order 39) to that facility of its own force.
bool IsMarchingToOwnFacility(CUnitData* unit, const CChiikiBuildingData* facility);
// Not a garrison, not the reference, and its order aims at the reference
// or at a unit that is no longer usable.
bool IsTargetingUnit(CUnitData* unit, const CUnitData* reference);
// One of the facility's neighbours is ordinary and belongs to the force's
// main force.
bool IsNextToForce(const CChiikiBuildingData* facility, const CForceData* force);
// The largest current leadership / intelligence among the unit's members.
int GetMaxMemberLeadership(CUnitData* unit);
int GetMaxMemberIntelligence(CUnitData* unit);
// The leadership of an ordinary facility's garrison leader; 0 otherwise.
int GetGarrisonLeadershipKey(CChiikiBuildingData* facility);

// Officers (status 0..3) who have not acted this turn.
int FilterAvailableOfficers(CGameDataList& out, const CGameDataList& persons);
// The same from the persons of every city of the list, or of one facility
// (count: how many persons are there before the filter).
int GetAvailableOfficersIn(CGameDataList& out, const CGameDataList& cities);
int GetAvailableOfficersAt(CGameDataList& out, int& count, CChiikiBuildingData* facility);
// The facilities of the force's corps that its frontier marks as next to
// one it owns.
int ListFacilitiesNearOwn(CGameDataList& out, const CForceData* force);

// --- person sort keys (current abilities)
int GetHighestAbilityKey(const CPersonData* person);
int GetAbilityRankKey(const CPersonData* person);
// The ability less up to 10 for a person strong in everything, so that the
// one best suited to a task is not always the one best at everything; the
// four keys are this for leadership, war, intelligence and politics.
int GetAptitudeKey(const CPersonData* person, int ability);
int GetLeadershipAptitudeKey(const CPersonData* person);
int GetWarAptitudeKey(const CPersonData* person);
int GetIntelligenceAptitudeKey(const CPersonData* person);
int GetPoliticsAptitudeKey(const CPersonData* person);
// Intelligence plus the years of service (the year he joined counts as 1),
// at most 10 of them: a long-serving adviser wins a close call.
int GetIntelligenceServiceKey(const CPersonData* person);
// Whether a linked companion tool lets the computer plan the command against
// the target (always while no tool is linked): it may forbid discord and
// burning, and discord is aimed only at an officer who stands out in war,
// intelligence, politics or leadership. Agents (search, recruitment,
// discord, burning, seizure) go nowhere that a threat of ten or more looms.
bool IsLinkedToolTargetAllowed(int commandType, const CGameData* target);
// Current war 60, intelligence 65, politics 60 or leadership 65 or more.
bool StandsOutInSomething(const CPersonData* person);
// Whether a linked companion tool lets the corps transport or send relief
// (always while no tool is linked): a corps whose main force is the
// player's is kept from it under the tool's option, and without it serves
// only while it is still listed in this turn's order. Every other corps may.
bool MayDelegatedCorpsServe(const CForceData* corps);

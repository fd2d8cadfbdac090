// The computer's interception 迎擊 (58), its defence against armies on the
// map. At its start it marks, for every hostile unit on the move, the first
// facility its route runs into, and gathers the force's facilities that
// such units threaten. Each try then sends a unit out of a threatened
// facility to meet one of its attackers, or out of a strong quiet facility
// against an enemy doing field works nearby, or reinforces an overrun
// facility from another one of the same city's region.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ai/DeployPlanner.h"
#include "world/lists/UnitList.h"

// Drops the routes the interception marks keep; the force assessment does so
// at the start of every command phase, since units march between phases.
void ForgetInterceptionRoutes();

class CGeigekiPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 58;
    static constexpr int kUnits = 850;

    CGeigekiPlanner(CTask* parent, CForceData* actor);
    // Puts back the second ids that this planner's route marks wrote, and
    // only those: an id that an order set stays.
    ~CGeigekiPlanner() override;

    // The route marks, then the threats; true when any list is filled.
    int Start() override;
    // Interception from a threatened facility, else from a quiet one, else
    // a reinforcement.
    bool PrepareTry() override;
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;

    // Every hostile unit on the move names the first facility on its way
    // as its order's second id.
    void MarkRoutes();
    // Fills the threatened, idle and overrun lists; their total.
    int CollectThreats();
    bool TryInterceptFromThreatened();
    bool TryInterceptFromIdle();
    bool TryReinforce();
    // The candidate to meet from the source: hostile, in view, arriving
    // within the command's reach by an open way; one nobody pursues yet by
    // priority, else the nearest.
    CUnitData* ChooseInterceptTarget(CChiikiBuildingData* source, const CGameDataList& candidates);
    // The nearest enemy doing field works around the source whose troops
    // exceed those already sent after it.
    CUnitData* FindWorkingEnemy(CChiikiBuildingData* source);
    // The way from the source to the unit meets no city facility and no
    // hostile facility but the one the unit stands at; notes water on it.
    bool IsPathClear(CChiikiBuildingData* source, CUnitData* unit);
    // Troops, field units there, and own units advancing to it.
    static int GetDefenceTotal(CChiikiBuildingData* facility);
    bool ChooseInterceptOfficers(
        CDeployPlan& plan, CChiikiBuildingData* source, CUnitData* target, bool fromThreatened);
    bool ChooseReinforceOfficers(CDeployPlan& plan, CChiikiBuildingData* source);
    CHeihouData* ChooseInterceptTactic(CPersonData* person, CUnitData* target, CDeployPlan& plan);
    CJinkeiData* ChooseInterceptFormation(CDeployPlan& plan, int budget, CUnitData* target, bool first);
    void AssignInterceptFormations(CDeployPlan& plan, int budget, CUnitData* target);

    // Not of the facility's force, no agent, in view, its order naming it.
    static bool IsAttackerOf(CUnitData* unit, const CChiikiBuildingData* facility);
    // On the beginner difficulty only units on a field order (flag 0x8).
    static bool IsInView(const CUnitData* unit);
    static int InterceptPriority(CUnitData* unit, int arrivalDays);
    // A candidate of FindWorkingEnemy: a unit on field works of a force
    // hostile to the source's, in view (linked, always), whose work square
    // lies in the region of a facility of the list (the source and the
    // facilities around it).
    static bool IsWorkingEnemyNear(CUnitData* unit, CChiikiBuildingData* source, const CChiikiBuildingList& around);
    // The unit's travel days to the source: the order of the kept units
    // when all of them are pursued already.
    static int ArrivalDaysTo(CUnitData* unit, CChiikiBuildingData* source);

    // --- while a companion tool is linked
    // Centre distance of two map objects, in squares: from the sums of the
    // left and right (top and bottom) edges of their square rectangles.
    static int CentreDistance(CMapObjectData* a, CMapObjectData* b);
    // The tool's one threat test in place of the attacker and assault tests:
    // besides what its order names, a player unit near a garrisoned facility
    // of a hostile corps threatens it, by distance and by the days its
    // formation needs.
    static bool IsLinkedThreat(CUnitData* unit, const CChiikiBuildingData* facility);
    // Troops, units there fighting units, and every unit on its way there.
    static int GetLinkedDefenceTotal(CChiikiBuildingData* facility);
    // The most days away an enemy unit may be met, by its formation and
    // strength.
    static int GetLinkedReach(CUnitData* unit);
    // A player unit's days along its own route until it comes near the
    // source; other units' plain travel days.
    int GetLinkedTravelDays(CChiikiBuildingData* source, CUnitData* unit);
    // The troops of the actor corps' units already after the quarry.
    int GetLinkedPursuers(const CUnitData* quarry, CUnitList* pursuers = nullptr) const;
    // A working enemy's strength with the band of its corps around it.
    static int GetLinkedWorkingStrength(CChiikiBuildingData* source, CUnitData* candidate, const CUnitList& pursuers);
    int GetLinkedSpareTroops(CChiikiBuildingData* facility);
    // A lesser officer leads a reinforcement: the first not outstanding in
    // anything, else the plainest; among five or more the first wise one
    // from the lowest precedence up.
    static CPersonData* ChooseLinkedReinforceLeader(CPersonList& available);
    static bool HasOwnCityWithin(CChiikiBuildingData* facility, int distance);
    // The threat level of every garrisoned facility (the troops threatening
    // it in 1024s, at most 255), measured once a turn.
    static void MeasureThreatLevels();
    static int GetThreatLevel(const CGameData* facility);
    // Once a turn the relay is forgotten and each relay mark lowered.
    static void AgeRelays();
    static void ForgetLinkedTables();
    static int GetRelayMark(const CGameData* facility);
    static CChiikiBuildingData* GetRelay();
    // The unit's route toward its order's destination, as the route marks
    // walk it.
    static const std::vector<CSquareData*>& GetInterceptionRoute(CUnitData* unit);
    static int InterceptSpeedOf(const CJinkeiData* formation);

    const CChiikiBuildingList& GetThreatened() const { return m_threatened; }
    const CChiikiBuildingList& GetIdle() const { return m_idle; }
    const CChiikiBuildingList& GetOverrun() const { return m_overrun; }
    CChiikiBuildingData* GetSource() const { return m_source; }
    CUnitData* GetTargetUnit() const { return m_targetUnit; }
    CChiikiBuildingData* GetReinforcementTarget() const { return m_reinforcement; }
    int GetArrivalDays(const CUnitData* unit) const;
    bool HasWaterPathTo(const CUnitData* unit) const;
    int GetAttackerTroops(const CChiikiBuildingData* facility) const;

private:
    // The first facility of the list (taken apart) that qualifies and
    // finds a unit to meet goes back to its head.
    bool TryInterceptFrom(
        CChiikiBuildingList& list, const std::function<CUnitData*(CChiikiBuildingData*)>& find, int leastTroops);
    int GetSpareTroops(CChiikiBuildingData* facility);
    void SetWater(const CUnitData* unit, bool on);
    void SetArrival(const CUnitData* unit, int days);
    void ResetSpare();
    // The corps may send relief for the actor.
    bool CanSendRelief(const CForceData* corps) const;
    void SetAttackerTroops(int slot, int troops) { m_attackerTroops[slot] = troops; }
    // A relay city of the same main force takes the relief an overrun
    // facility finds no source for (the tool's relay option).
    void TryStartRelay(CChiikiBuildingData* place);
    // The relay is relieved: its facility waits two turns for another.
    bool ForgetRelayIfRelieved(CChiikiBuildingData* place);

    CChiikiBuildingList m_threatened;
    CChiikiBuildingList m_idle;
    CChiikiBuildingList m_overrun;
    CUnitData* m_targetUnit = nullptr;
    CChiikiBuildingData* m_reinforcement = nullptr;
    CChiikiBuildingData* m_source = nullptr;
    int m_water[kUnits] = {};
    int m_attackerTroops[kFacilityIds] = {};
    int m_arrival[kUnits] = {};
    int m_spare[kFacilityIds] = {};
    int m_deficit[kFacilityIds] = {};
    // The units whose second id the route marks wrote, with the id.
    std::vector<std::pair<CUnitData*, DWORD>> m_marks;
};

// The second base of the planners that send units out of facilities
// (sortie, construction and the others that deploy). It keeps what they
// share over one force turn: per facility whether its way to the target
// crosses water or a city facility, the troops each facility must keep back
// against its attackers, and the enemy strength the balance check found.
// On that it allocates troops over source facilities, estimates a target's
// defence and fills a unit's decided plan: leader and companions, land and
// water formation, every member's position and tactic, field policies;
// then builds the sortie executor from the plan.
#pragma once

#include <functional>
#include <vector>

#include "ai/Planner.h"
#include "commands/DeployExec.h"
#include "world/lists/MapLists.h"

class CHeihouData;
class CJinkeiData;
class CMapObjectData;
class CSquareData;
class CSquareList;

// One unit's decided plan on its way to the executor.
class CDeployPlan : public CPlannerChoice {
public:
    static constexpr int kSortie = 9;
    static constexpr int kConstruction = 10;
    static constexpr int kOccupation = 60;

    // Appends the facility to the sources.
    void AddActor(CGameData* actor) override;
    // The object when it is a valid map object, else none.
    void SetTarget(CGameData* target) override;

    // The person of the plan with the highest precedence; null for none.
    CPersonData* GetLeader() const;
    // The target when it is a regional building, else null.
    CChiikiBuildingData* GetTargetFacility() const;

    int kind = -1;
    CChiikiBuildingList sources;
    CMapObjectData* target = nullptr;
    CHoushinKetteiData decided;
};

class CDeployPlanner : public CPlanner {
public:
    static constexpr int kFacilityIds = 250;

    CDeployPlanner(CTask* parent, int commandType, CForceData* actor);

    int Start() override { return CPlanner::CanRun(); }

    // The formation to take of the candidates (land or water); none here.
    virtual CJinkeiData* ChooseFormation(CGameDataList& candidates, bool land);

    // The way from the facility to the target crosses water / a city
    // facility; a facility outside map ids 0..249 is never marked.
    void MarkWaterPath(const CChiikiBuildingData* facility);
    bool HasWaterPath(const CChiikiBuildingData* facility) const;
    void MarkCityFacilityPath(const CChiikiBuildingData* facility);
    bool HasCityFacilityPath(const CChiikiBuildingData* facility) const;

    // Walks the squares from the source to the target's square: water and
    // city facilities on the way mark the source; false when a facility
    // hostile to the side, other than the target, stands on the way.
    bool MarkPathTo(CChiikiBuildingData* source, CChiikiBuildingData* target, const CForceData* side);

    void ResetReserves();
    // Two thirds of the troops of the units attacking the facility, stored.
    int ComputeReserve(CChiikiBuildingData* facility);
    // The stored word, -1 while not computed.
    int GetReserve(const CChiikiBuildingData* facility) const;
    // What the facility keeps back: 10,000 for a city or gate, half the
    // recorded enemy strength for a shielded force's city or gate, its
    // attackers' share; computed when still unknown.
    int GetKeptTroops(CChiikiBuildingData* facility);
    int GetEnemyStrength() const { return m_enemyStrength; }
    void SetEnemyStrength(int value) { m_enemyStrength = value; }

    // Resets the plan; the facility's best available officer by precedence
    // leads, and of the first half of the others each joins (up to five)
    // with his chance in percent; the troops are what the facility may
    // spare, up to the leader's most. False without an officer, or below
    // 10,000 troops from a city or 5,000 from another facility.
    bool ChooseUnitOfficers(CDeployPlan& plan, CChiikiBuildingData* source,
        const std::function<int(CPersonData* person, CPersonData* leader)>& joinChance);

    // The troops a target can be expected to oppose an attack with.
    int EstimateDefence(CForceData* actor, CChiikiBuildingData* target) const;
    // Units of troops from the sources, strongest first, until twice the
    // target's defence is met; a source whose next take is too small leaves.
    bool AllocateSources(CGameDataList& result, const CGameDataList& sources, CGameData* target);

    CHeihouData* ChooseHeihou(CPersonData* person, CChiikiBuildingData* source, CGameData* target, CDeployPlan& plan);
    bool AssignHeihou(CDeployPlan& plan, CChiikiBuildingData* source, CGameData* target);
    CJinkeiData* ChooseFormationFor(
        CDeployPlan& plan, int budget, CChiikiBuildingData* source, CGameData* target, bool land);
    bool AssignFormations(CDeployPlan& plan, int budget, CChiikiBuildingData* source, CGameData* target);
    void AssignKindFormations(CDeployPlan& plan, int& budget);
    void SetMarkedForceFormations(CDeployPlan& plan);
    void AssignPositionsAndHeihou(CDeployPlan& plan);
    void ChooseListedFormation(CDeployPlan& plan, int& budget, bool land);
    void SetRandomFieldPolicies(CDeployPlan& plan);

    // One officer marches out alone on the plan's target.
    CTask* CreateQuickReinforcement(const CHoushinKetteiData& decided);
    CTask* CreateSortieExecutor(CDeployPlan& plan);

private:
    BYTE m_pathMarks[kFacilityIds] = {};
    int m_reserves[kFacilityIds] = {};
    int m_enemyStrength = 0;
};

// The person's tactic group by proficiency (the best, or by chance the
// second); -1 when he has none.
int ChooseHeihouGroup(const CPersonData* person);
// A battle tactic of his group, else his assigned or a random one.
CHeihouData* ChooseHeihouByGroup(CPersonData* person);
// The land formations that suit the person's group.
int ListLeaderFormations(CGameDataList& out, const CPersonData* person);
// The facilities next to the facility that the force (default its own)
// does not own.
int ListForeignNeighbours(CGameDataList& out, const CChiikiBuildingData* facility, const CForceData* force = nullptr);
int GetAverageTroops(const CGameDataList& facilities);
// The candidate of the highest value 4; null when it is not a formation.
CJinkeiData* GetHighestValueFormation(CGameDataList& candidates);
// The squares of the whole-map route from the object to the square.
int SearchSquarePath(CSquareList& path, CMapObjectData* from, CSquareData* to);
// The object's fighting strength as an attack would meet it (its troops
// weighed by its power); 0 for no valid object. The sum over a list.
int GetCombatStrength(CMapObjectData* object);
long long SumCombatStrength(const CGameDataList& objects);
// The most troops the (n+1)-th available officer of the facility may lead;
// 0 when he would be its last.
int GetNthOfficerMaxTroops(CChiikiBuildingData* facility, int n);
int GetHeihouIndexKey(const CHeihouData* tactic);
// Learned, battle tactics only: index at most 30, not 19 or 20, of group
// 0..3 or 6..8.
bool IsBattleHeihou(const CHeihouData* tactic);
// The facility's available officers, highest precedence first; how many.
int ListOfficersByPrecedence(CGameDataList& out, CChiikiBuildingData* facility);
// The facility's map id when it lies in the planners' tables (0..249),
// else -1.
int GetDeployFacilityIndex(const CGameData* facility);
// The person's learned battle tactics (IsBattleHeihou), in index order.
std::vector<CHeihouData*> GetUsableBattleHeihou(const CPersonData* person);
// One of the tactics at random (kind 11); null for none.
CHeihouData* PickRandomHeihou(const std::vector<CHeihouData*>& tactics);
// The formation of the index; null when it is not valid.
CJinkeiData* GetValidJinkei(int index);
// What marching in the formation costs.
int GetJinkeiCost(const CJinkeiData* formation);
// The members sorted by war, the first taking slot i = min(max(85 - w, 0) /
// 20, 5 - c) of the land formation, the next i + 1, and so on. Returns the
// persons placed, in the order they took their positions.
std::vector<CPersonData*> PlaceMembersByLeaderWar(CHoushinKetteiData& decided);

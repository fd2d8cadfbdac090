// The computer's sortie 出征 (9): rank the actor's cities by the troops
// their ready facilities hold, pick a target near the best one (the policy's
// target first, then the weakest hostile city, an unowned city, the weakest
// facility), stop at the first hostile facility on the way, gather up to
// five units from the facilities around the target that can reach it
// without crossing another hostile facility, weigh the troops against its
// defence, and send one unit per try, each with a full decided plan. A
// vacant site on the way may be built on first (one construction unit); an
// unowned target is occupied.
#pragma once

#include "ai/DeployPlanner.h"

class CShutsujinPlanner : public CDeployPlanner {
public:
    static constexpr int kCommandType = 9;
    static constexpr int kLeastFunds = 500;

    CShutsujinPlanner(CTask* parent, CForceData* actor);

    // The gate, the funds and the cities that can send, best first.
    int Start() override;
    // A target and its sources when none are pending.
    bool PrepareTry() override;
    // The plan for the next chosen source and its executor.
    CTask* CreateExecutor() override;
    bool HasTriesLeft() override;
    // The allocation of the deploy base.
    bool SelectActors(CGameDataList& out, CGameDataList& candidates, CGameData* target, DWORD extra) override;
    // The candidate of the highest value.
    CJinkeiData* ChooseFormation(CGameDataList& candidates, bool land) override;

    int RankSourceCities(const CGameDataList& frontier);
    CChiikiBuildingData* ChooseTarget(CCityData* city);
    CChiikiBuildingData* ChooseTargetForMarkedForce(CCityData* city);
    CChiikiBuildingData* ChoosePolicyTarget(const CCityList& cities);
    CChiikiBuildingData* FindWeakestHostileCity(const CCityList& cities);
    static CChiikiBuildingData* FindUnownedCity(const CCityList& cities);
    CChiikiBuildingData* FindWeakestFacility(const CCityList& cities);
    static CChiikiBuildingData* FindWeakestCityOf(const CGameDataList& facilities);
    // Its troops and those of its own units that are at home.
    static int GetFacilityStrength(CChiikiBuildingData* facility);
    // The first hostile facility on the way from the launch facility to the
    // target, the target when there is none; null when an own unit is
    // working at a facility on the way.
    CChiikiBuildingData* FindFirstHostileOnPath(CChiikiBuildingData* launch, CChiikiBuildingData* target);
    // The own ready facilities around the target whose way to it crosses no
    // other hostile facility, into the chosen sources.
    int CollectSources(CChiikiBuildingData* target);
    bool IsAlliedAttackUnderway(CChiikiBuildingData* target, CChiikiBuildingData* launch);
    // The sources' troops, less what they must keep, against the target's
    // strength; records the strongest enemy near a city or gate source.
    bool PassesBalanceCheck(CChiikiBuildingData* target, const CGameDataList& sources, int& enemyStrength);
    // A vacant site just before the target to build on first; null for none.
    CChiikiBuildingData* TryDetour();
    bool ChooseOfficers(CDeployPlan& plan, CChiikiBuildingData* source);
    static void SetFieldPolicies(CDeployPlan& plan);
    static bool ChooseBuildSquare(CDeployPlan& plan, CChiikiBuildingData* source, CChiikiBuildingData* target);
    bool ChooseBuildingKind(CDeployPlan& plan, int& budget, CSquareData* square);
    CTask* CreateConstructionExecutor(CDeployPlan& plan);

    // Troops above 0, someone in the garrison and morale at least 90.
    static bool IsReadySource(CChiikiBuildingData* facility);
    // No field works, at home neither as garrison nor agent, and its order
    // names the facility.
    static bool IsMarchingOn(CUnitData* unit, const CChiikiBuildingData* facility);
    // A field-works order at the facility or on a square of its region.
    static bool IsWorkingAt(CUnitData* unit, const CChiikiBuildingData* facility);
    // Based at the facility, not dormant, and neither its garrison, an
    // agent nor on a field order: its troops count to the facility's
    // strength.
    static bool IsFieldUnitBasedAt(CUnitData* unit, const CChiikiBuildingData* facility);

    // A unit of a group of two or more sent against the player may march in
    // a barbarian formation under the tool's option.
    void TakeBarbarianFormation(CDeployPlan& plan);

    // The target of the current plan and the sources still to send.
    void SetPlanTarget(CChiikiBuildingData* target, const CGameDataList& sources);

    const CCityList& GetSourceCities() const { return m_sourceCities; }
    const CChiikiBuildingList& GetChosenSources() const { return m_chosen; }
    CChiikiBuildingData* GetTarget() const { return m_target; }

private:
    CCityList m_sourceCities;
    CChiikiBuildingList m_chosen;
    int m_groupSize = 0; // the units the current plan sends against its target
    CChiikiBuildingData* m_target = nullptr;
    CChiikiBuildingList m_pathRegions;
};

// Whether a neighbouring city of another computer force stays a target
// candidate of the actor while a companion tool is linked: a roll that grows
// with the tool's melee coefficient and the actor's distaste for the owner.
// Cities of the player, and every city while unlinked, always stay.
class CCityData;
bool KeepsAsMeleeCandidate(const CForceData* actor, const CCityData* city);

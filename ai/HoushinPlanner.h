// The policy planner: at the start of each computer force turn it settles
// the force's policy kind and target in its policy word, which picks the
// force's list of commands for the turn and the target that later planners
// follow. It makes no tries and builds no executor. A corps the player
// delegated with a policy follows that policy; every other force decides by
// its neighbourhood, its friendships and the state of its cities.
#pragma once

#include "ai/Planner.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"

class CAreaData;

// The force being decided, as the planner sees it when it starts.
struct CPolicyContext {
    int kind = 0;
    CForceData* force = nullptr;
    CCityList cities;
    CPersonData* leader = nullptr;
    int delegationPolicy = -1;
    int delegationTarget = -1;
    int funds = 0;
    int provisions = 0;

    void Load(CForceData* force);
};

class CHoushinPlanner : public CPlanner {
public:
    static constexpr int kCommandType = 62;

    // Policy kinds it writes.
    enum : int {
        kKindGeneral = 0,
        kKindDomestic = 1,
        kKindTargetForce = 2,
        kKindTargetFacility = 3,
        kKindInterior = 5,
        kKindRebuild = 6,
    };

    CHoushinPlanner(CTask* parent, CForceData* actor);

    // The gate, then the acting force as the one candidate when its policy
    // is due for review.
    int Start() override;
    // Decides the policy of each candidate and hands back.
    void Step() override;

    bool IsPolicyReviewDue(CForceData* force);
    void DecidePolicy(CPolicyContext& context, CForceData* force);
    void DecideMarkedForcePolicy(CForceData* force);
    void DecideGeneralPolicy(CForceData* force);
    void DecideDefaultPolicy(CForceData* force);
    // The grade 0..4 at which the actor would treat the force as an enemy:
    // at least 3 for a force that is no enemy; else its friendship toward
    // the actor lowered by the leader's ambition and a roll.
    int GetHostilityGrade(CForceData* other);
    // The order of hostile neighbours: worse grade first (a player's force
    // before others), then more facilities around the actor, then weaker.
    int GetHostileNeighbourKey(CForceData* other, CForceData* reference) const;
    // The forces (into forces, their counts as work values) and the areas
    // (into areas) with facilities around the force, and the unowned
    // facilities there.
    void CountNeighbourhood(CForceData* force, const CGameDataList& mainForces, CGameDataList& forces,
        CGameDataList& areas, CGameDataList& unowned);

    // Each setter leaves the word alone when it already holds that policy.
    static void SetPolicyGeneral(CForceData* force);
    static void SetPolicyDomestic(CForceData* force);
    static void SetPolicyInterior(CForceData* force);
    static void SetPolicyRebuild(CForceData* force);
    static void SetPolicyTargetForce(CForceData* force, CForceData* target);
    static void SetPolicyTargetFacility(CForceData* force, CChiikiBuildingData* target);

private:
    CForceList m_candidates;
};

// Average of agriculture and commerce against their caps and public order
// against one city's maximum, over the corps' cities (percent; the order
// term grows with the number of cities).
int GetCityDevelopment(CForceData* force);
// Average of durability against its maximum and garrison morale against one
// facility's maximum, over the corps' cities and buildings.
int GetFacilityCondition(CForceData* force);
// The corps' cities and buildings that border another side.
int ListBorderFacilitiesOf(CGameDataList& out, CForceData* force);
// The first usable main force that is the coalition's target.
CForceData* GetCoalitionTarget();

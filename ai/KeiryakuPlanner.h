// The frame of the computer's stratagems 計略 (25..32): a restrained force
// lets half of its turns pass; the targets come first, then the officers of
// the own cities that reach some record of the targets' kind, within the
// command's window of one ability. A pair is worth trying when the
// executor's forecast or chance reaches the planner's lowest estimate; the
// officers live in the target's city or next to it unless the stratagem
// travels far.
#pragma once

#include "ai/PairPlanner.h"

class CCityData;

class CKeiryakuPlanner : public CPairPlanner {
public:
    // What an actor's city must have within the command's reach.
    enum class Reach { kAnyFacility, kAnyUnit, kAnyForce, kNothing };
    // How the actors are ordered by their ability.
    enum class Order { kFound, kHighestFirst, kLowestFirst };
    struct Rule {
        int ability;
        int lowestEstimate;
        Reach reach;
        Order order;
        // Only actors in the target's city or a city next to it.
        bool nearTarget;
    };
    static constexpr int kLowestAbility = 45;
    static constexpr int kHighestAbility = 115;

    CKeiryakuPlanner(CTask* parent, int commandType, CForceData* actor, const Rule& rule);

    // The gate, the restraint roll, the targets, the actors; true when both
    // are there.
    int Start() override;

    // The city a target lies in: a facility's own, a unit's (GetCity).
    static CCityData* GetTargetCity(CGameData* target);
    // The force the stratagems against a force aim at: the policy target,
    // given up three times in four when it is shielded.
    CForceData* ChooseTargetForce() const;

protected:
    // Fills the planner's target list; false when there is none.
    virtual bool FillTargets() = 0;
    // The own cities actors may come from.
    virtual int GetActorCities(CGameDataList& out);
    bool MayAct(CPersonData* actor, CGameData* target) override;
    // The executor's forecast or else its chance; the chance is the key.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;
    // Whether something of the rule's kind lies within reach of the city.
    bool ReachesAny(CCityData* city) const;

private:
    Rule m_rule;
};

// Whether the unit's order aims at the reference: at a place or a unit that
// passes its test, or at one that is no longer there.
bool IsOrderAimedAt(const CUnitData* unit, const CForceData* reference,
    bool (*placeTest)(const CChiikiBuildingData*, const CForceData*),
    bool (*unitTest)(const CUnitData*, const CForceData*));

// Some force's ruler stands within the days of the city.
bool IsAnyRulerWithinReach(CCityData* city, int reachDays);

// The regional buildings the force owns that are ordinary, in map-id order.
int ListOrdinaryFacilitiesOf(CGameDataList& out, const CForceData* force);

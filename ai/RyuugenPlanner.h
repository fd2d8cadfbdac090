// The computer's rumour 流言 (32): a rumour meant to spoil the friendship of
// the force the policy aims at (A) with the neighbour it likes least while
// it still likes it at all (B); when nobody can carry that one and B is an
// enemy with officers of its own, the rumour turns B against A instead.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/ForceList.h"

class CRyuugenPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 32;
    static constexpr int kLeastOfficers = 2;

    CRyuugenPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_forces; }
    // Tries, actors, and both forces.
    bool HasTriesLeft() override;
    // A against B, else B against A; only the envoy is used up.
    CTask* CreateExecutor() override;

    CForceData* GetFirstForce() const { return m_first; }
    CForceData* GetSecondForce() const { return m_second; }

protected:
    bool FillTargets() override;
    // The rumour's forecast or else its chance for the target against the
    // other force of the pair; the chance is the key.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

private:
    CForceList m_forces;
    CForceData* m_first = nullptr;
    CForceData* m_second = nullptr;
    // The force the rumour is meant to spoil, while actors are chosen.
    CForceData* m_against = nullptr;
};

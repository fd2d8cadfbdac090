// The computer's asking back 交還 (35): the force's officers held captive by
// other forces, the ablest first, are asked back by envoys of good
// politics; a restrained force asks too.
#pragma once

#include "ai/PairPlanner.h"

class CHenkanPlanner : public CPairPlanner {
public:
    static constexpr int kCommandType = 35;

    CHenkanPlanner(CTask* parent, CForceData* actor);

    int Start() override;

    CGameDataList& GetTargets() override { return m_targets; }

    // The force holding the captive: that of the place he is held at.
    static CForceData* GetCaptor(const CPersonData* captive);

protected:
    CTask* MakeExecutor(CPersonData* actor, CGameData* target) override;
    // Certain 100, likely 50, impossible 0; an open forecast is a roll on
    // the captive's highest ability, any other answer (also an executor
    // that cannot run) 100 when the two sides would settle on his return.
    // The key is the envoy's politics, less up to 10 for one strong in
    // everything.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

private:
    CPersonList m_targets;
};

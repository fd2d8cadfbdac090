// The computer's urging to surrender 勸降 (36): weaker neighbours on hostile
// or cool terms are urged to submit, the weakest first, by the most
// persuasive envoys. A restrained force never urges.
#pragma once

#include "ai/PairPlanner.h"
#include "world/lists/ForceList.h"

class CKankokuPlanner : public CPairPlanner {
public:
    static constexpr int kCommandType = 36;

    CKankokuPlanner(CTask* parent, CForceData* actor);

    int Start() override;

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    CTask* MakeExecutor(CPersonData* actor, CGameData* target) override;
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

private:
    CForceList m_targets;
};

// The computer's encouragement 激勵 (27): the force's own fighting field
// units of morale 80 or less, not already elated, are encouraged by an
// officer nearby, the lowest morale first.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/UnitList.h"

class CGekireiPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 27;
    static constexpr int kMostMorale = 80;

    CGekireiPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    bool FillTargets() override;

private:
    CUnitList m_targets;
};

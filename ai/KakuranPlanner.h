// The computer's disturbance 擾亂 (26): enemy units of 5,000 troops or more
// that march on the force's places or units and that one of its field units
// is already fighting are thrown into confusion, the weakest-led first.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/UnitList.h"

class CKakuranPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 26;

    CKakuranPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    bool FillTargets() override;

private:
    CUnitList m_targets;
};

// The computer's seizure 奪取 (31): the ordinary facilities of the force the
// policy aims at, while that force has funds, are raided by a strong
// officer who lives next to them; the weakest-led first, never one under a
// great leader.
#pragma once

#include "ai/KeiryakuPlanner.h"
#include "world/lists/MapLists.h"

class CDasshuPlanner : public CKeiryakuPlanner {
public:
    static constexpr int kCommandType = 31;

    CDasshuPlanner(CTask* parent, CForceData* actor);

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    bool FillTargets() override;

private:
    CChiikiBuildingList m_targets;
};

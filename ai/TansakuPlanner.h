// The computer's search 探索 (23): while somebody in the world is hidden,
// officers of good politics search the force's manned facilities, one
// officer per facility.
#pragma once

#include "ai/PairPlanner.h"
#include "world/lists/MapLists.h"

class CTansakuPlanner : public CPairPlanner {
public:
    static constexpr int kCommandType = 23;
    static constexpr int kLowestPolitics = 45;

    CTansakuPlanner(CTask* parent, CForceData* actor);

    // The manned facilities while anyone is hidden; the available officers
    // of the manned cities with politics 45 or more, best first.
    int Start() override;

    CGameDataList& GetTargets() override { return m_targets; }

protected:
    // Worth a try unless the search is foreseen to find nothing; the best
    // politician first.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

private:
    CChiikiBuildingList m_targets;
};

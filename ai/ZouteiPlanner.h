// The computer's gifts 贈與 (33): a force with funds or provisions to spare
// beyond what its corps need sends them, up to 10,000 at a time, to
// stronger neighbours it is on cool or neutral terms with, or to the leader
// of the coalition it belongs to; the strongest first.
#pragma once

#include "ai/PairPlanner.h"
#include "game/turn/SupplyAmounts.h"
#include "world/lists/ForceList.h"

class CZouteiPlanner : public CPairPlanner {
public:
    static constexpr int kCommandType = 33;
    static constexpr int kMostGift = 10000;

    CZouteiPlanner(CTask* parent, CForceData* actor);

    // The gate, a spare gift from the force's stock, the neighbours to give
    // to, and every available officer as envoy.
    int Start() override;
    // The next neighbour's gift, taken from the budget even when no envoy
    // goes; its best envoy.
    CTask* CreateExecutor() override;
    // Tries, envoys, neighbours and something left to give.
    bool HasTriesLeft() override;

    CGameDataList& GetTargets() override { return m_targets; }
    const CSupplyAmounts& GetBudget() const { return m_budget; }

    // What the force may give out of the budget: half of the funds beyond
    // its corps' pay to the season's end and 2,000, or, when that is below
    // a tenth of it, half of the provisions beyond one and a half times
    // their use to the summer's end and 10,000; each at most 10,000, none
    // below 1,000 funds and 10,000 provisions. The gift is added to gift
    // and, when take, taken from the budget. True when there is a gift and
    // the budget is not empty afterwards.
    static bool ComputeGift(const CForceData* force, CSupplyAmounts& budget, CSupplyAmounts& gift, bool take);

protected:
    // Certain 100, likely 50, impossible 0, else the chance of the gift the
    // target itself could afford; the chance of an empty gift is the key.
    int Estimate(CPersonData* actor, CGameData* target, int& key) override;

private:
    CForceList m_targets;
    CSupplyAmounts m_budget;
};

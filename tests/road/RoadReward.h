// 褒獎 as the player gives it by clicks in one command phase: a click on his
// ruler's city opens the command menu, 任免 and 褒獎 open the reward dialog,
// 對象武將 opens the person list, whose first two rows are taken, and 執行
// gives the order. The rewarded officers' loyalty is noted when they were
// chosen and when the execution phase after the order has run.
#pragma once

#include <string>
#include <vector>

#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class CRoadRewardClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // Answers the command menu, the reward dialog and its person list.
    bool Poll() override;
    // Once, after the execution phase that followed the order.
    void NoteLoyaltyAfter();
    const std::vector<RoadReward>& GetRewards() const { return m_rewards; }

private:
    bool m_notedAfter = false;
    std::vector<RoadReward> m_rewards;
};

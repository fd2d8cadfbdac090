// 贈與 as the player gives it by clicks in one command phase: a click on his
// ruler's city opens the command menu, 外交 and 贈與 open the gift dialog,
// the receiving force is taken in the force list (the friendliest that own
// units do not attack, so no question is put), 資金 opens the pad, whose 最大
// takes the most it allows, and 執行 gives the order. The receiving force's funds are noted
// while the envoy carries the gift and once his meeting is over.
#pragma once

#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class CRoadZouteiClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // At every wait of a modal loop: answers the command menu, the force
    // list, the pad and the gift dialog; true when the active dialog was one
    // of them.
    bool Poll() override;
    // After every pass of an execution phase: the receiving force's funds
    // while the envoy is on his way, and once he no longer carries the gift.
    void NoteMeeting();
    const RoadGift& GetResult() const { return m_result; }

private:
    RoadGift m_result;
};

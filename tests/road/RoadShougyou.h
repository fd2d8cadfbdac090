// 商業 as the player gives it by clicks in one command phase (see
// RoadCommerce): a click on the city his ruler is in opens the command menu, 設施
// and 商業 open the order dialog, 執行武將 opens the person list, whose
// first two rows are taken, and 執行 gives the order.
#pragma once

#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class COrderShougyouDlg;

class CRoadShougyouClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // Answers the command menu, the order dialog and its person list.
    bool Poll() override;
    // Once the turn waits again after the order, and once after the
    // execution phase that followed it.
    void NoteGiven();
    void NoteAfter();
    const RoadCommerce& GetResult() const { return m_commerce; }

protected:
    // The ruler's city, else the force's first (his base may be a
    // facility, which has no commerce).
    CChiikiBuildingData* ActingFacility(CForceData* force) override;

private:
    void AnswerOrder(COrderShougyouDlg& order);

    RoadCommerce m_commerce;
    bool m_markNoted = false;
};

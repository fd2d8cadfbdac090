// 激勵 as the player gives it by clicks in one command phase: a click on his
// ruler's city opens the command menu, 計略 and 激勵 open the encourage
// dialog with its preset officer; with more than his field unit in reach,
// 目標部隊, the map pick's 一覽 and the field unit's row choose it; 執行
// gives the order. The target unit's
// morale is noted when it was chosen and once the agent has arrived; the
// candidate marks are counted while the dialog is open, once its target
// is chosen, and after it.
#pragma once

#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class CRoadGekireiClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // At every wait of a modal loop: answers the command menu and the
    // encourage dialog (its target chosen on the map or in the list when
    // there are several); true when the active dialog was one of them.
    bool Poll() override;
    // After each execution phase: the unit's morale once the agent is gone
    // from the map.
    void NoteArrival();
    // Once the turn waits again after the order: the marks left on the map.
    void NoteMarksAfter(CMainmapView* view);
    const RoadEncouragement& GetResult() const { return m_result; }

private:
    // The unit list of the target choice: his field unit's row.
    bool AnswerTargetList(CVornListDlg& list);

    RoadEncouragement m_result;
};

// 移動 as the player gives it by clicks in one command phase: a click on the
// city with the most officers free to move opens the command menu, 人材 and 移動 open the move dialog,
// 目標設施 opens the map pick, whose 一覽 opens the facility list, where the
// first row is taken; 執行武將 opens the person list, whose first two rows
// are taken, and 執行 gives the order. At every later wait of the player the
// officers are looked for at the destination.
#pragma once

#include <string>
#include <vector>

#include "tests/road/RoadClicks.h"
#include "tests/road/RoadRun.h"

class CChiikiBuildingData;
class CForceData;
class CMainmapView;

class CRoadMoveClicks : public CRoadOrderClicks {
public:
    using CRoadOrderClicks::CRoadOrderClicks;

    // The force's city from which the most officers may move (the ruler's
    // city when it is one of them): who is at home by this turn
    // follows the run's earlier battles and missions, not a fixed city.
    CChiikiBuildingData* ActingFacility(CForceData* force) override;

    // At every wait of a modal loop: answers the command menu, the move
    // dialog, its map pick and its two lists; true when the active dialog
    // was one of them.
    bool Poll() override;
    // At every wait of the player after the order: notes the day when every
    // moved officer is first based at the destination.
    void NoteArrival();
    const RoadPlayerMove& GetMove() const { return m_move; }

private:
    const CVornDlg* m_lastList = nullptr; // the list whose rows were clicked
    RoadPlayerMove m_move;
};

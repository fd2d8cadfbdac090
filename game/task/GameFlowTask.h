// The game flow: the document's root task, a mode task that never ends. Each
// time it becomes the leaf (at the first step, and whenever the scene task
// it started has ended) it starts the scene of its current mode and takes
// the mode that follows:
//   -1, 0, 1 and anything outside 2..7: the opening movies (0 skips them), then 2
//   2: the start-up screens from the title, then 4
//   3: the start-up screens at the main menu, then 4
//   4: the turn loop of a new game, then -1
//   5: the turn loop of a loaded game, then -1
//   6: the pre-ending scene, then -1
//   7: the maker logo, then -1
// Any code asks for another mode with RequestGameMode; the request is taken
// when the root steps next, once the running scene has ended.
#pragma once

#include "game/task/ModeTask.h"

class CGameFlowTask : public CModeTask {
public:
    enum Mode {
        kModeOpening = -1,
        kModeOpeningSkipped = 0,
        kModeTitle = 2,
        kModeStartupMenu = 3,
        kModeNewGame = 4,
        kModeLoadedGame = 5,
        kModePreEnding = 6,
        kModeLogo = 7,
    };

    explicit CGameFlowTask(CGameDoc* document)
        : CModeTask(document)
    {
    }

    // Starts the scene task of the mode as this task's child and answers the
    // mode that follows.
    int RunMode(int mode) override;
};

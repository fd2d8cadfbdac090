// The pre-ending scene (game mode 6): the ending view with the pre-ending
// dialog, then the ending movie, then the closing logo (mode 7).
#pragma once

#include "game/task/Task.h"

class CPreEndingTask : public CSubTask {
public:
    enum State {
        kStateDialog = 1000,
        kStateMovie = 1001,
        kStateWaitForMovie = 1002,
        kStateLogo = 1003,
    };
    // The ending movie ("MOVIE\ED_VX.MPG"); never skippable the first time.
    static constexpr int kEndingMovie = 3;
    // The settings' FlagData bit that remembers a completed game.
    static constexpr DWORD kCompletedFlag = 2;
    static constexpr int kLogoMode = 7;

    explicit CPreEndingTask(CTask* parent)
        : CSubTask(parent)
    {
    }
    void Step() override;
    int GetResult() override { return 0; }
    int GetState() const { return m_state; }

private:
    int m_state = kStateDialog;
};

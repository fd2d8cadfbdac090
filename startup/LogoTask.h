// The closing scene: the music fades out and the maker's logo stays on the
// screen for at least two seconds. The game flow runs it as the scene of the
// closing mode; the document's close question, answered yes, runs one
// without a parent to its end before the window closes.
#pragma once

#include "game/task/Task.h"

class CLogoTask : public CSubTask {
public:
    enum State {
        kStateShow = 1000,
        kStateShown = 1002,
        kStateTimeUp = 1003,
    };
    static constexpr DWORD kShowMilliseconds = 2000;
    // The music's fade on construction.
    static constexpr int kMusicFade = 30;

    // Stops every effect and fades the music out (the application's sound,
    // through the dialogs' sound). A null parent makes a root of the active
    // document.
    explicit CLogoTask(CTask* parent);
    void Step() override;
    int GetResult() override { return kTaskResultDone; }
    int GetState() const { return m_state; }
    // The tick at which the logo was shown (the stopwatch's start).
    DWORD GetStartTick() const { return m_startTick; }

private:
    // Ends the wait when the time is up; until then it rests, at most a frame,
    // so that a run of the steps to the end does not spin.
    void TestTime();

    int m_state = kStateShow;
    DWORD m_startTick = 0;
};

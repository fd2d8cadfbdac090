// The opening movies: the maker logo (never skippable), the theme (skippable
// once the game has been started before: FlagData bit 0x80, set after it
// played) and the opening (skippable). With movies switched off the task runs
// through its states in consecutive steps without showing anything.
#pragma once

#include "game/task/Task.h"

class COpeningTask : public CSubTask {
public:
    // The settings bit that remembers that the theme movie has played once.
    static constexpr DWORD kThemeSeenFlag = 0x80;
    enum State {
        kStateSwitchView = 1000,
        kStateLogoMovie = 1001,
        kStateThemeMovie = 1002,
        kStateOpeningMovie = 1003,
        kStateWaitForMovie = 1004,
        kStateEnd = 1005,
    };

    // skip: built in its end state, the task ends at its first step.
    COpeningTask(CTask* parent, BOOL skip)
        : CSubTask(parent)
        , m_state(skip ? kStateEnd : kStateSwitchView)
    {
    }
    void Step() override;
    int GetState() const { return m_state; }

private:
    int m_state;
};

// The mode task: a root task that runs one game mode after another, and the
// one global word through which any code asks for the next mode.
#pragma once

#include "Task.h"

class CModeTask : public CTask {
public:
    explicit CModeTask(CGameDoc* document)
        : CTask(document)
    {
    }

    // Takes a pending mode request, then runs the current mode; the mode that
    // RunMode answers becomes the current one.
    void Step() override;
    // Runs one step of the mode and answers the mode that follows.
    virtual int RunMode(int mode) = 0;

    int GetMode() const { return m_mode; }

private:
    int m_mode = -1;
};

// Asks the mode task to switch to another mode at its next step. -1 (or any
// other negative value) clears a pending request.
void RequestGameMode(int mode);
bool IsGameModeRequested();
// The mode asked for; -1 while none is pending.
int GetRequestedGameMode();

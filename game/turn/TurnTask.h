// The turn loop: a game in progress. A turn covers ten days; the turn task
// runs as its children, one after another, the month task, the tutorial's
// event set, the trial story's event set, the command phase and the
// execution phase, and then starts over with the month task. A resumed game
// begins with the command phase of the saved turn. The task ends as soon as
// a game-mode request is pending, which hands control back to the game flow.
#pragma once

#include "game/turn/Process.h"

class CTurnTask : public CProcess {
public:
    enum State {
        kStateMonth = 1001,
        kStateTutorialEvents = 1002,
        kStateTrialEvents = 1003,
        kStateCommandPhase = 1004,
        kStateExecutionPhase = 1005,
    };

    // resume: a loaded game, which goes on with the command phase.
    CTurnTask(CTask* parent, BOOL resume)
        : CProcess(parent)
        , m_state(resume ? kStateCommandPhase : kTaskStateFirst)
    {
    }

    // The main map view becomes the scene, the map caches are rebuilt, a
    // trial story shows its stage's pictures and the message log is cleared.
    int Start() override;
    void Step() override;

    int GetState() const { return m_state; }

private:
    int m_state;
};

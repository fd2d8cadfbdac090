// The month task: the turn's opening processing (end-of-game checks, the
// turn's events and routines, the month's, quarter's and year's). For now it
// ends at its first step, so that a turn goes straight on to the events and
// the command phase.
#pragma once

#include "game/turn/Process.h"

class CMonthTask : public CProcess {
public:
    explicit CMonthTask(CTask* parent)
        : CProcess(parent)
    {
    }
    void Step() override;
};

// The layer of the computer player's tasks above a force's command turn:
// it adds no field, only the planner that each computer task makes for the
// command it is at (the planners and the tasks come with the computer
// player).
#pragma once

#include "game/turn/ForceTurnTask.h"

class CComputerProcess : public CForceTurnTask {
public:
    CComputerProcess(CTask* parent, CForceData* force)
        : CForceTurnTask(parent, force)
    {
    }
    void Step() override = 0;
    // The planner of the task's current command; null when there is none.
    virtual CTask* CreatePlanner() = 0;
};

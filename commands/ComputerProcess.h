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

// A computer task that acts for one force record (a main force or a
// corps): it runs only while the framework lets it and that record is
// usable.
class CComputerForceTaskBase : public CComputerProcess {
public:
    using CComputerProcess::CComputerProcess;
    int CanRun() override { return CComputerProcess::CanRun(); }
};

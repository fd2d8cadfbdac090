// A computer force's command turn (a main force or a corps): it settles the
// force's policy for the turn, then walks fixed lists of command types in
// stages and starts, for each listed type, that command's planner as its
// child. The command phase makes one per force that the player does not
// control.
#pragma once

#include "commands/ComputerProcess.h"

class CComputerForceTask : public CComputerForceTaskBase {
public:
    CComputerForceTask(CTask* parent, CForceData* force);

    void Step() override;
    int GetResult() override { return kTaskResultDone; }
    // The force is usable and not player-controlled.
    int CanRun() override;
    // The planner of the entry the walk is at.
    CTask* CreatePlanner() override;
    // The planner of the command type, with this task as parent; null for a
    // type without a planner and for a planner not built yet.
    virtual CTask* CreatePlanner(int commandType);

    // The list of stage n; false when the turn has no stage n.
    bool GetStageList(const int*& list, int& length, int stage) const;
    // The list of the force's policy kind; false for a kind outside 0..6.
    bool GetPolicyList(const int*& list, int& length) const;

    int GetStage() const { return m_stage; }

protected:
    // The start-of-turn passes: the policy planner, run to its end at once.
    virtual void RunStartPasses();

private:
    enum { kStateFetchList = 1001, kStateWalkList = 1002 };

    int m_state = kTaskStateFirst;
    int m_index = 0;
    const int* m_list = nullptr;
    int m_length = 0;
    int m_stage = 0;
    int m_current = -1;
};

// Whether the command type has a planner class at all (39 types of 0..63);
// those not built yet still answer no planner from the factory.
bool IsPlannerCommandType(int commandType);

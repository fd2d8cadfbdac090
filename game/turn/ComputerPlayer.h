// The computer player as the command phase sees it: the assessment of all
// forces that opens every cycle, and the command turn of a force the player
// does not control. The computer player installs its answer; without it
// the command phase runs neither.
#pragma once

class CForceData;
class CTask;

class IComputerPlayer {
public:
    virtual ~IComputerPlayer() = default;
    virtual CTask* CreateForceTask(CTask* parent, CForceData* force) = 0;
    virtual CTask* CreateAssessmentTask(CTask* parent) = 0;
    // The computer's part of a linked tool's pass once a turn.
    virtual void RunLinkedTurnPass() { }
};

// Installs the computer player (null: none) and answers the one replaced.
IComputerPlayer* SetComputerPlayer(IComputerPlayer* player);
// The installed computer player, or one that makes no tasks; never null.
IComputerPlayer& GetComputerPlayer();

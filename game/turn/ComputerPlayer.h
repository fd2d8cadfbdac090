// The computer player as the command phase sees it: the assessment of all
// forces that opens every cycle, and the command turn of a force the player
// does not control. The computer player installs its answer; until then both
// end at their first step.
#pragma once

class CForceData;
class CTask;

class IComputerPlayer {
public:
    virtual ~IComputerPlayer() = default;
    virtual CTask* CreateForceTask(CTask* parent, CForceData* force) = 0;
    virtual CTask* CreateAssessmentTask(CTask* parent) = 0;
};

// Installs the computer player (null: the stand-ins) and answers the one
// replaced.
IComputerPlayer* SetComputerPlayer(IComputerPlayer* player);
// The installed computer player, or the stand-ins; never null.
IComputerPlayer& GetComputerPlayer();

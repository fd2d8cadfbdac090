/*
 * Builds the computer player's tasks under the caller's parent and hands the linked turn pass to
 * two static steps of the interception planner.
 */
#include "ai/ProgramComputerPlayer.h"

#include "ai/ComputerForceTask.h"
#include "ai/ForceAssessmentTask.h"
#include "ai/GeigekiPlanner.h"

CTask* CProgramComputerPlayer::CreateForceTask(CTask* parent, CForceData* force)
{
    return new CComputerForceTask(parent, force);
}

CTask* CProgramComputerPlayer::CreateAssessmentTask(CTask* parent)
{
    return new CForceAssessmentTask(parent);
}

void CProgramComputerPlayer::RunLinkedTurnPass()
{
    CGeigekiPlanner::MeasureThreatLevels();
    CGeigekiPlanner::AgeRelays();
}

void InstallComputerPlayer()
{
    // Static, so the installed pointer stays good after this function returns.
    static CProgramComputerPlayer player;
    SetComputerPlayer(&player);
}

#include "ai/ProgramComputerPlayer.h"

#include "ai/ComputerForceTask.h"
#include "ai/ForceAssessmentTask.h"

CTask* CProgramComputerPlayer::CreateForceTask(CTask* parent, CForceData* force)
{
    return new CComputerForceTask(parent, force);
}

CTask* CProgramComputerPlayer::CreateAssessmentTask(CTask* parent)
{
    return new CForceAssessmentTask(parent);
}

void InstallComputerPlayer()
{
    static CProgramComputerPlayer player;
    SetComputerPlayer(&player);
}

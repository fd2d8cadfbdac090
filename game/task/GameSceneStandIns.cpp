/*
 * Ends the logo scene on its first step by handing control back to the parent.
 */
#include "game/task/GameSceneStandIns.h"

CLogoStandInTask::CLogoStandInTask(CTask* parent)
    : CTask(parent)
{
}

void CLogoStandInTask::Step()
{
    SetNext(GetParent(), FALSE);
}

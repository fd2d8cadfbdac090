/*
 * Adds the held record's validity to the base process's run condition.
 */
#include "game/turn/ForceTurnTask.h"

#include "world/records/ForceData.h"

int CForceTurnTask::CanRun()
{
    return CProcess::CanRun() && IsGameObjectValid(m_force) ? 1 : 0;
}

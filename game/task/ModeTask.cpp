#include "ModeTask.h"

namespace {

int g_requestedMode = -1;

} // namespace

void RequestGameMode(int mode)
{
    // A negative word other than -1 would count as pending but could never be
    // taken, so that every scene would end at once, forever.
    g_requestedMode = mode < 0 ? -1 : mode;
}

bool IsGameModeRequested()
{
    return g_requestedMode != -1;
}

int GetRequestedGameMode()
{
    return g_requestedMode;
}

void CModeTask::Step()
{
    if (g_requestedMode >= 0) {
        m_mode = g_requestedMode;
        g_requestedMode = -1;
    }
    m_mode = RunMode(m_mode);
}

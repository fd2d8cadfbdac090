/*
 * Maps a mode to the scene task that plays it and to the mode that follows, -1 unless a case sets
 * another.
 */
#include "game/task/GameFlowTask.h"

#include "game/ending/PreEndingTask.h"

#include "game/task/GameSceneStandIns.h"
#include "game/task/GameScenes.h"
#include "game/task/OpeningTask.h"
#include "game/turn/TurnTask.h"

int CGameFlowTask::RunMode(int mode)
{
    CTask* scene = nullptr;
    int next = -1;
    switch (mode) {
    case kModeTitle:
    case kModeStartupMenu:
        scene = GetGameScenes().CreateStartupTask(this, mode == kModeStartupMenu);
        next = kModeNewGame;
        break;
    case kModeNewGame:
    case kModeLoadedGame:
        scene = new CTurnTask(this, mode == kModeLoadedGame);
        break;
    case kModePreEnding:
        scene = new CPreEndingTask(this);
        break;
    case kModeLogo:
        scene = GetGameScenes().CreateLogoTask(this);
        break;
    default:
        scene = new COpeningTask(this, mode == kModeOpeningSkipped);
        next = kModeTitle;
        break;
    }
    if (scene)
        SetNext(scene, TRUE);
    return next;
}

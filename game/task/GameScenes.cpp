#include "game/task/GameScenes.h"

#include "game/task/GameSceneStandIns.h"

namespace {

CStandInScenes g_standIns;
IGameScenes* g_scenes = nullptr;

} // namespace

IGameScenes* SetGameScenes(IGameScenes* scenes)
{
    IGameScenes* previous = g_scenes;
    g_scenes = scenes;
    return previous;
}

IGameScenes& GetGameScenes()
{
    return g_scenes ? *g_scenes : g_standIns;
}

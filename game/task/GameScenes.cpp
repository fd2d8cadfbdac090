#include "game/task/GameScenes.h"

#include "game/task/GameSceneStandIns.h"

namespace {

class CStandInScenes : public IGameScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL) override { return new CNewGameStandInTask(parent); }
    CTask* CreateLogoTask(CTask* parent) override { return new CLogoStandInTask(parent); }
    const CRuntimeClass* GetStartupViewClass() override { return nullptr; }
    const CRuntimeClass* GetMainmapViewClass() override { return nullptr; }
    void InitMapUnitPool() override { }
    void ResetAnimeArena() override { }
};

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

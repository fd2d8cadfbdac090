#include "map/anime/MapScenes.h"

#include "map/view/MainmapView.h"

namespace {
IMapScenes* g_scenes = nullptr;
} // namespace

IMapScenes* SetMapScenes(IMapScenes* scenes)
{
    IMapScenes* old = g_scenes;
    g_scenes = scenes;
    return old;
}

IMapScenes& GetMapScenes()
{
    static CMapSceneStandIns standIns;
    return g_scenes ? *g_scenes : standIns;
}

void CMapSceneStandIns::RunSeasonChangeScene(CMainmapView& view, int season)
{
    view.LockUpdate();
    view.LoadSeasonPalette(season);
    view.UpdateDateDisplay();
    view.RedrawScene();
    view.UnlockUpdate();
}

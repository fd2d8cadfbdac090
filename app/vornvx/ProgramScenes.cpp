#include "app/vornvx/ProgramScenes.h"

#include "map/anime/AnimeQueue.h"
#include "map/view/MainmapView.h"
#include "map/motion/MapUnitMotionVO.h"

const CRuntimeClass* CProgramScenes::GetMainmapViewClass()
{
    return RUNTIME_CLASS(CMainmapView);
}

void CProgramScenes::ResetAnimeArena()
{
    ::ResetAnimeArena();
}

void CProgramScenes::InitMapUnitPool()
{
    CMapUnitMotionVO::InitPool();
}

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

#include "app/vornvx/ProgramScenes.h"

#include "map/AnimeQueue.h"
#include "map/MainmapView.h"
#include "map/MapUnitMotionVO.h"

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

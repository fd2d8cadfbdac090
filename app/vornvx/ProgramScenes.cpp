#include "app/vornvx/ProgramScenes.h"

#include "map/anime/AnimeQueue.h"
#include "map/view/MainmapView.h"
#include "map/motion/MapUnitMotionVO.h"
#include "startup/EndingView.h"
#include "startup/LogoTask.h"
#include "startup/StartupView.h"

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

CTask* CProgramScenes::CreateLogoTask(CTask* parent)
{
    return new CLogoTask(parent);
}

const CRuntimeClass* CProgramScenes::GetStartupViewClass()
{
    return RUNTIME_CLASS(CStartupView);
}

const CRuntimeClass* CProgramScenes::GetEndingViewClass()
{
    return RUNTIME_CLASS(CEndingView);
}

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

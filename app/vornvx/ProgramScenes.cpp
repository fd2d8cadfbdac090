#include "app/vornvx/ProgramScenes.h"

#include "map/anime/AnimeQueue.h"
#include "map/anime/MapScenes.h"
#include "map/ikki/IkkiDlg.h"
#include "map/anime/SeasonChangeAnimeDlg.h"
#include "map/anime/SlideShowDlg.h"
#include "map/view/MainmapView.h"
#include "map/motion/MapEffectVO.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/smallmap/SmallMap.h"
#include "map/zoomin/ZoomInDlg.h"
#include "map/zoomin/ZoomInTables.h"
#include "startup/EndingView.h"
#include "startup/LogoTask.h"
#include "startup/StartupTask.h"
#include "startup/StartupView.h"

const CRuntimeClass* CProgramScenes::GetMainmapViewClass()
{
    // Hands out the class description rather than a view, so the caller decides when an object is
    // made from it.
    return RUNTIME_CLASS(CMainmapView);
}

// The leading :: in the body picks the free function of the same name; without it the method would
// call itself without end.
void CProgramScenes::ResetAnimeArena()
{
    ::ResetAnimeArena();
}

void CProgramScenes::InitMapUnitPool()
{
    CMapUnitMotionVO::InitPool();
}

CTask* CProgramScenes::CreateStartupTask(CTask* parent, BOOL reentry)
{
    return new CStartupTask(parent, reentry);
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
    // Only the address is handed over, so the object must outlive this call; being static, it
    // lasts until the program exits, and a repeated call registers the same one.
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

// --- the scenes the map hands its story to ---------------------------------------------------------

namespace {

// The battle and duel scenes, the dynamic effects' table, the slide shows,
// the change of season, the map's effect objects and the main panel's small
// map: every scene the map asks for is the program's own.
class CProgramMapScenes : public CMapSceneStandIns {
public:
    // As in LoadDynamicEffect below, the :: is needed to reach the free function instead of
    // recursing into this override.
    void RunZoomInScene(ZoomInParams& params) override { ::RunZoomInScene(params); }
    void RunDuelScene(CIkkiScript& script) override { PlayDuel(script); }
    BOOL LoadDynamicEffect(int effect, DWORD firstPicture, int paletteSlot) override
    {
        return ::LoadDynamicEffect(effect, static_cast<PictureId>(firstPicture), paletteSlot);
    }
    int GetDynamicEffectSound(int effect) override { return GetDynamicEffectSoundOf(effect); }
    IPanelSmallMap* CreateMainScreenSmallMap(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
        BOOL largeFrame, BOOL shown, BOOL unitsShown, BOOL layerShown, BOOL citiesShown) override
    {
        return CreateSmallMapForMainScreen(
            window, x, y, depth, focus, largeFrame, shown, unitsShown, layerShown, citiesShown);
    }
    int RunSlideShowScene(const SlideList& slides, int music) override
    {
        return RunSlideShowDialog(slides, music);
    }
    void RunSeasonChangeScene(CMainmapView& view, int season) override { RunSeasonChangeDialog(view, season); }
    // Create takes its arguments in another order: style comes before text, and value before
    // delay. The last two are both int, so swapping them by mistake would still compile.
    CMotionVO* CreateUpDownNumber(LPCSTR text, int style, POINT point, LONG depth, int delay, int value) override
    {
        return CMapUpDownNumberVO::Create(style, text, point, depth, value, delay);
    }
    CMapMotionVO* CreateFormationSpread(CVornMapUnitData& record) override { return CJinkeiShikaiVO::Create(record); }
    CMapMotionVO* CreateWaves(CVornMapUnitData& record) override { return CTaikiNamiVO::Create(record); }
    CMapMotionVO* CreateStateBadge(int statePicture) override { return CreateMapStatusIcon(statePicture); }
    POINT GetBadgeOffset(const CVornMapData& record) override { return MapEffectAnchor(record); }
    void StartStandMarker(CMapVOManager& manager, CMapUnitMotionVO& figure, int) override
    {
        AddMapPartPuffs(manager, figure);
    }
};

} // namespace

void InstallMapScenes()
{
    // Static for the same reason as the game flow's scenes: SetMapScenes receives a pointer to it.
    static CProgramMapScenes scenes;
    SetMapScenes(&scenes);
}

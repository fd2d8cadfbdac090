#include "app/vornvx/ProgramScenes.h"

#include "game/task/GameSceneStandIns.h"
#include "map/AnimeQueue.h"
#include "map/MainmapView.h"
#include "map/MapUnitMotionVO.h"

namespace {

// The start-up screens and the maker logo still stand in; the main map view
// is the map's, its arena the animation queue's own, its figure pool the
// figures' own.
class CProgramScenes : public CStandInScenes {
public:
    const CRuntimeClass* GetMainmapViewClass() override { return RUNTIME_CLASS(CMainmapView); }
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
    void InitMapUnitPool() override { CMapUnitMotionVO::InitPool(); }
};

} // namespace

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

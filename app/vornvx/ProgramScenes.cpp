#include "app/vornvx/ProgramScenes.h"

#include "game/task/GameSceneStandIns.h"
#include "map/AnimeQueue.h"
#include "map/MapUnitMotionVO.h"

namespace {

// The start-up screens and the maker logo still stand in; the main map's
// arena is the animation queue's own, its figure pool the figures' own.
class CProgramScenes : public CStandInScenes {
public:
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
    void InitMapUnitPool() override { CMapUnitMotionVO::InitPool(); }
};

} // namespace

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

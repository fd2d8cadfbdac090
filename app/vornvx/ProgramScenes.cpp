#include "app/vornvx/ProgramScenes.h"

#include "game/task/GameSceneStandIns.h"
#include "map/AnimeQueue.h"

namespace {

// The start-up screens and the maker logo still stand in; the main map's
// arena is the animation queue's own.
class CProgramScenes : public CStandInScenes {
public:
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
};

} // namespace

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

#include "app/vornvx/ProgramScenes.h"

#include "game/task/GameSceneStandIns.h"
#include "map/AnimeQueue.h"
#include "map/MainmapView.h"

namespace {

// The start-up screens and the maker logo still stand in; the main map view
// is the map's, and its arena the animation queue's own.
class CProgramScenes : public CStandInScenes {
public:
    const CRuntimeClass* GetMainmapViewClass() override { return RUNTIME_CLASS(CMainmapView); }
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
};

} // namespace

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

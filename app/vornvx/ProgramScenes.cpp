#include "app/vornvx/ProgramScenes.h"

#include "game/task/GameSceneStandIns.h"
#include "game/task/GameScenes.h"
#include "map/AnimeQueue.h"

namespace {

// The start-up screens and the maker logo still stand in; the main map's
// arena is the animation queue's own.
class CProgramScenes : public IGameScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL) override { return new CNewGameStandInTask(parent); }
    CTask* CreateLogoTask(CTask* parent) override { return new CLogoStandInTask(parent); }
    const CRuntimeClass* GetStartupViewClass() override { return nullptr; }
    const CRuntimeClass* GetMainmapViewClass() override { return nullptr; }
    void ResetAnimeArena() override { ::ResetAnimeArena(); }
};

} // namespace

void InstallGameScenes()
{
    static CProgramScenes scenes;
    SetGameScenes(&scenes);
}

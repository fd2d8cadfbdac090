// The scenes above the application shell: the program installs them into
// the game flow at start.
#pragma once

#include "game/task/GameSceneStandIns.h"

// The main map view is the map's, its arena the animation queue's own, its
// figure pool the figures' own; the start-up controller, the maker logo, the
// start-up and the ending views are the start-up screens' own.
class CProgramScenes : public CStandInScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL reentry) override;
    CTask* CreateLogoTask(CTask* parent) override;
    const CRuntimeClass* GetStartupViewClass() override;
    const CRuntimeClass* GetEndingViewClass() override;
    const CRuntimeClass* GetMainmapViewClass() override;
    void ResetAnimeArena() override;
    void InitMapUnitPool() override;
};

void InstallGameScenes();

// The map's scenes: the battle and duel scenes, the slide shows and the
// season change, the dynamic effects and the map's effect objects.
void InstallMapScenes();

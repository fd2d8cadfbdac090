// Stand-ins for the scene tasks whose subsystems have not been built yet.
// Each does the least the game flow needs of the scene it stands for, so
// that a started program reaches a running game:
//   - the start-up controller starts a new game from the lowest-numbered
//     scenario of the data folder, with its first force as the player's;
//   - the maker logo ends at once.
#pragma once

#include "game/task/GameScenes.h"
#include "game/task/Task.h"
#include "ui/motion/MotionPool.h"

// Scenario numbers the data folder may hold ("D_Sce001.R7" .. "D_Sce020.R7").
constexpr int kDataFolderScenarioCount = 20;

// The lowest scenario number whose file is in the data folder, or -1.
int FindFirstScenarioNumber();
// Makes the first valid main force of the loaded world the only player
// force (player number 0); false when the world has none.
bool MakeFirstForceThePlayer();

// Loads the first scenario and chooses its first force; without a scenario
// it refuses to start (the flow then goes on to the next mode).
class CNewGameStandInTask : public CSubTask {
public:
    explicit CNewGameStandInTask(CTask* parent)
        : CSubTask(parent)
    {
    }
    int Start() override;
    void Step() override;
};

class CLogoStandInTask : public CTask {
public:
    // A null parent makes a root of the active document.
    explicit CLogoStandInTask(CTask* parent);
    void Step() override;
};

// The scenes as stand-ins: the game flow's answer while none is installed,
// and the base of the program's own scenes, which replace what has been built.
class CStandInScenes : public IGameScenes {
public:
    CTask* CreateStartupTask(CTask* parent, BOOL) override { return new CNewGameStandInTask(parent); }
    CTask* CreateLogoTask(CTask* parent) override { return new CLogoStandInTask(parent); }
    const CRuntimeClass* GetStartupViewClass() override { return nullptr; }
    const CRuntimeClass* GetMainmapViewClass() override { return nullptr; }
    const CRuntimeClass* GetEndingViewClass() override { return nullptr; }
    void ResetAnimeArena() override { }
    // The pool itself, without the figures' class.
    void InitMapUnitPool() override { GetMapUnitMotionPool().Init(); }
};

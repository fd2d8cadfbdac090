// Stand-ins for the scene tasks of the subsystems above the shell. Each does
// the least the game flow needs of the scene it stands for:
//   - without the start-up screens there is no start-up scene: the flow goes
//     straight on to the next mode with the world as it is;
//   - the maker logo ends at once.
#pragma once

#include "game/task/GameScenes.h"
#include "game/task/Task.h"
#include "ui/motion/MotionPool.h"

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
    CTask* CreateStartupTask(CTask*, BOOL) override { return nullptr; }
    CTask* CreateLogoTask(CTask* parent) override { return new CLogoStandInTask(parent); }
    const CRuntimeClass* GetStartupViewClass() override { return nullptr; }
    const CRuntimeClass* GetMainmapViewClass() override { return nullptr; }
    const CRuntimeClass* GetEndingViewClass() override { return nullptr; }
    void ResetAnimeArena() override { }
    // The pool itself, without the figures' class.
    void InitMapUnitPool() override { GetMapUnitMotionPool().Init(); }
};

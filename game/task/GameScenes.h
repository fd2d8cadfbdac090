// The scenes of the game flow that live above the shell: the start-up
// controller and its views, the maker logo, the main map view and its
// animation-record arena. The game
// flow reaches them through this interface, which the program installs at
// start with what it has. Where a scene is not there yet the shell runs a
// stand-in (GameSceneStandIns.h); uninstalled, every scene is a stand-in and
// no view class is known.
#pragma once

#include "platform/win32/Types.h"

class CTask;
struct CRuntimeClass;

class IGameScenes {
public:
    virtual ~IGameScenes() = default;
    // The start-up controller under parent: from the title, or with reentry
    // at the main start-up menu without the title.
    virtual CTask* CreateStartupTask(CTask* parent, BOOL reentry) = 0;
    // The maker-logo task; a null parent makes a root of the active document.
    virtual CTask* CreateLogoTask(CTask* parent) = 0;
    // The start-up screens' view, the main map view and the ending view (the
    // plain background of the pre-ending scene); null when unknown.
    virtual const CRuntimeClass* GetStartupViewClass() = 0;
    virtual const CRuntimeClass* GetMainmapViewClass() = 0;
    virtual const CRuntimeClass* GetEndingViewClass() = 0;
    // Empties the main map's animation-record arena (the game's
    // initialisation does it once).
    virtual void ResetAnimeArena() = 0;
    // Fills the main map's unit-figure pool with the unused pattern and
    // frees all its blocks (once, at the game's initialisation).
    virtual void InitMapUnitPool() = 0;
};

// Installs the scenes (null: the stand-ins) and answers the ones replaced.
IGameScenes* SetGameScenes(IGameScenes* scenes);
// The installed scenes, or the stand-ins; never null.
IGameScenes& GetGameScenes();

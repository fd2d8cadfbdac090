// What a run of the whole game on the SDL backend stands on: a temporary
// home and settings folder, a copy of the demo data registered as the data
// folder, no movies and a window instead of the full screen.
#pragma once

#include "platform/win32/Clock.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "world/store/GameConfig.h"

struct DemoGameSetup {
    // false when the copy or its registration failed.
    bool Prepare()
    {
        if (!demo.IsReady() || !demo.RegisterAsDataFolder())
            return false;
        GetGameConfig().SetPlayMovie(0);
        GetGameConfig().SetFullScreen(0);
        return true;
    }

    ScopedHome home;
    ScopedConfigHome config;
    DemoDataCopy demo;
};

// A manual clock on which a yield takes a millisecond, as it does on the
// real one: the scene views' frame pump ticks and their fades end.
class CYieldingClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override { CManualClock::SleepMilliseconds(ms ? ms : 1); }
};

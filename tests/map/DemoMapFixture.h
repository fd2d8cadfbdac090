// The demo world loaded from the build's demo data folder, a display table
// made from it, and the recording stand-ins the animation records drive.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "map/anime/AnimeQueue.h"
#include "map/display/MapDisplayData.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/MapStoryFakes.h"
#include "world/records/UnitData.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// Loads the demo scenario (arena and world emptied first) and fills the
// display table from it; false when the scenario cannot be read.
inline bool LoadDemoMapWorld(CVornMapDisplayTable& table)
{
    ResetAnimeArena();
    ClearWorld();
    const std::string path = DemoDataCopy::SourceFolder() + "/D_Sce001.R7";
    if (!LoadScenarioFile(path.c_str()))
        return false;
    PostLoadPasses(true);
    // The demo world's field units stand without orders: send them
    // marching, so that the map shows them.
    for (int i = 0; i < 4; ++i)
        GetUnitByIndex(i)->SetOrderCode(38, FALSE);
    table.RefreshAll();
    return true;
}

class DemoMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadDemoMapWorld(table));
        manager.view = RECT {0, 0, 4096, 2048};
    }
    void TearDown() override
    {
        queue.DisposeAll();
        ResetAnimeArena();
        ClearWorld();
    }

    int Run() { return RunAnimeQueue(queue, table, manager); }

    CAnimeQueue queue;
    CVornMapDisplayTable table;
    RecordingMapVOManager manager;
    RecordingMapSound sound;
};

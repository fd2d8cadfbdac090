// The demo scenario loaded as a new game starts, for tests that let the
// computer play on it with the real planners, executors and runners: the
// store's links, the map caches and the route search installed, the
// generator seeded, and everything released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/ReferenceLinks.h"
#include "world/search/MapCaches.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

class DemoScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        InstallUnitRouteSearch();
        m_seed = game_grand();
        game_srand(20261215);
        std::string error;
        ASSERT_TRUE(demodata::WriteDemoScenario(dir.Path(), error)) << error;
        ClearWorld();
        ASSERT_TRUE(LoadScenarioByNumber(0));
        PostLoadPasses(true); // as a new game starts
        InvalidateAllMapCaches();
    }
    void TearDown() override
    {
        ClearWorld();
        ReleaseMapCaches();
        ReleaseUnitRouteSearch();
        game_srand(m_seed);
        SetReferenceLinks(nullptr);
    }

    TempDir dir;
    ScopedAppFolders folders {dir.Path()};

private:
    int m_seed = 0;
};

// The deploy planners' tests on the strip map (tests/support/StripMap.h):
// the world read with the store's links and the map caches, a seeded
// generator and a root task to run a planner under.
#pragma once

#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/game/TurnWorld.h" // CHostTask
#include "tests/support/StripMap.h"
#include "world/records/ReferenceLinks.h"
#include "world/search/MapCaches.h"
#include "world/search/UnitMapping.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"

class StripMapWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        m_seed = game_grand();
        game_srand(20261215);
    }
    void TearDown() override
    {
        delete host;
        FreeUnitSquareCostTemplate();
        ClearWorld();
        ReleaseMapCaches();
        game_srand(m_seed);
        SetReferenceLinks(nullptr);
    }

    CHostTask* host = new CHostTask;

private:
    int m_seed = 0;
};

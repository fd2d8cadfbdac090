// A world read from the scenario builder (in memory, through the game's own
// loader) for the tests of the typed lists, the adjacency tables and the
// map searches; cleared again after each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/support/ScenarioBuilder.h"
#include "tests/world/StoreFakes.h"
#include "world/lists/TypedLists.h"
#include "world/records/MapObjectData.h"

class ListWorldTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Reads the builder's world; the test stops when it cannot.
    void Load();

    // Takes the person out of his unit and makes him a member of the given
    // unit (its leader when asked).
    static void Enlist(int person, CMapObjectData* unit, bool asLeader = false);

    // The table indexes of the list's elements, in list order.
    static std::vector<int> Indexes(const CGameDataList& list);
    // The map ids (GetId) of the list's elements, in list order.
    static std::vector<int> Ids(const CGameDataList& list);

    ScenarioBuilder builder;
    FakeStoreShell shell;
};

/*
 * Checks the fixed-size tables of units, buildings, cities and building kinds and the lookups
 * built on them. Map ids join three of the tables in one range: cities take 0 to 49, buildings 50
 * to 249, and units follow from 250. A typed id instead pairs a kind with an index in that kind's
 * own table. The cases probe the seams between these ranges and the records' state after a reset.
 */
#include "world/store/MapRecordTables.h"

#include <gtest/gtest.h>

#include "tests/support/MapRecordFixtures.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

class MapRecordTablesTest : public MapRecordTest { };

TEST_F(MapRecordTablesTest, AccessorsAreBoundsChecked)
{
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain pointer, and void* lets accessors of different
        // record types share one table.
        void* (*get)(int);
        int first, end;
    } cases[] = {
        {"units", [](int i) -> void* { return GetUnitByIndex(i); }, 0, 850},
        {"buildings", [](int i) -> void* { return GetBuildingByIndex(i); }, 0, 200},
        {"buildings by map id", [](int i) -> void* { return GetBuildingByMapId(i); }, 50, 250},
        {"cities", [](int i) -> void* { return GetCityByIndex(i); }, 0, 50},
        {"cities by map id", [](int i) -> void* { return GetCityByMapId(i); }, 0, 50},
        {"kinds", [](int i) -> void* { return GetFixedBuildingByIndex(i); }, 0, 17},
    };
    // Probes the first and last valid number and the one just outside each end; end is exclusive.
    for (const Case& c : cases) {
        EXPECT_NE(c.get(c.first), nullptr) << c.name;
        EXPECT_NE(c.get(c.end - 1), nullptr) << c.name;
        EXPECT_EQ(c.get(c.first - 1), nullptr) << c.name;
        EXPECT_EQ(c.get(c.end), nullptr) << c.name;
    }
    EXPECT_EQ(GetBuildingByMapId(50), GetBuildingByIndex(0));
    // This lookup falls back to kind 0 where the plain one returns null.
    EXPECT_EQ(GetFixedBuildingOrFirst(17), GetFixedBuildingByIndex(0));
    EXPECT_EQ(GetFixedBuildingOrFirst(-1), GetFixedBuildingByIndex(0));
    EXPECT_EQ(GetFixedBuildingOrFirst(16), GetFixedBuildingByIndex(16));
}

TEST_F(MapRecordTablesTest, StoreReachesTheRecordsByMapAndTypedId)
{
    EXPECT_EQ(GetMapRecordById(7), GetCityByIndex(7));
    EXPECT_EQ(GetMapRecordById(57), GetBuildingByIndex(7));
    EXPECT_EQ(GetMapRecordById(257), GetUnitByIndex(7));
    // The map unit of a facility is its garrison.
    EXPECT_EQ(GetMapObjectById(57), &GetBuildingByIndex(7)->GetGarrison());
    EXPECT_EQ(GetMapObjectByTypedId(MakeTypedGameDataId(kGameDataCity, 3)), &GetCityByIndex(3)->GetGarrison());
    EXPECT_EQ(GetRegionalBuildingByTypedId(MakeTypedGameDataId(kGameDataBuilding, 199)), GetBuildingByIndex(199));
    // Index 200 is one past the last building, and the next id fails by its kind, not by its
    // index.
    EXPECT_EQ(GetRegionalBuildingByTypedId(MakeTypedGameDataId(kGameDataBuilding, 200)), nullptr);
    EXPECT_EQ(GetRegionalBuildingByTypedId(MakeTypedGameDataId(kGameDataUnit, 1)), nullptr);
    // 250 is the first unit's id, just past the buildings.
    EXPECT_EQ(GetRegionalBuildingByMapId(250), nullptr);
    EXPECT_EQ(GetRegionalBuildingByMapId(-1), nullptr);
}

TEST_F(MapRecordTablesTest, ResetGivesEveryRecordItsIdentity)
{
    // The id is the table's offset plus the index: 9, 50 + 9 and 250 + 9.
    EXPECT_EQ(GetCityByIndex(9)->GetId(), 9);
    EXPECT_EQ(GetBuildingByIndex(9)->GetId(), 59);
    EXPECT_EQ(GetUnitByIndex(9)->GetId(), 259);
    EXPECT_FALSE(GetUnitByIndex(9)->IsValid()) << "an empty unit slot is dormant";
    EXPECT_TRUE(GetCityByIndex(9)->IsValid());
    EXPECT_TRUE(GetBuildingByIndex(9)->IsVacant());
    EXPECT_EQ(GetCityByIndex(9)->GetOwningCity(), GetCityByIndex(9));
    EXPECT_EQ(GetFixedBuildingByIndex(4)->GetIndex(), 4);
    // A dormant building (its garrison empty) is not a regional building.
    GetBuildingByIndex(150)->SetGarrisonState(0);
    // Building 150 has map id 50 + 150 = 200.
    EXPECT_EQ(GetRegionalBuildingByMapId(200), nullptr);
}

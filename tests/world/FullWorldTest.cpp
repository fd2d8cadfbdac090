// The full-size world of the tests and benchmarks: every table in use, and
// the invariants the world's rules keep.
#include "tests/support/FullWorld.h"

#include <gtest/gtest.h>

#include "tests/support/RulesWorld.h"
#include "tests/world/StoreFakes.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Loads the full-size world afresh for each test and clears it afterwards, so that no test sees
// changes made by another.
class FullWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reference links are in place before the load and are removed only after the world is
        // cleared. If the load fails, the ASSERT in SetUp keeps the test body from running on a
        // partly filled world.
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
    }
    void TearDown() override
    {
        ClearWorld();
        SetReferenceLinks(nullptr);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is there for both
    // loading and clearing.
    FakeStoreShell shell;
};

} // namespace

TEST_F(FullWorldTest, EveryTableIsInUse)
{
    int forces = 0, mains = 0, cities = 0, buildings = 0, persons = 0, units = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force))
            continue;
        ++forces;
        mains += force->IsMainForce() ? 1 : 0;
        EXPECT_TRUE(IsGameObjectValid(force->GetLeader())) << "force " << i;
    }
    // A city counts only if it also has a valid corps, so reaching kCityCount means that no city
    // is unowned.
    for (int i = 0; i < kCityCount; ++i)
        cities += IsGameObjectValid(GetCityByIndex(i)) && IsGameObjectValid(GetCityByIndex(i)->GetCorps()) ? 1 : 0;
    for (int i = 0; i < kBuildingCount; ++i)
        buildings += IsGameObjectValid(GetRegionalBuildingByMapId(kMapObjectFirstBuilding + i)) ? 1 : 0;
    // Indexed directly by status, so a valid person must have a status from 0 to 9. Dead persons
    // are counted too, as their records stay valid.
    int byStatus[10] = {};
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person))
            continue;
        ++persons;
        ++byStatus[person->GetStatus()];
    }
    for (int i = 0; i < kUnitCount; ++i)
        units += IsGameObjectValid(GetUnitByIndex(i)) ? 1 : 0;
    EXPECT_EQ(forces, kForceCount);
    EXPECT_EQ(mains, fullworld::kMainForces);
    EXPECT_EQ(cities, kCityCount);
    EXPECT_EQ(buildings, fullworld::kLiveBuildings);
    EXPECT_EQ(persons, kPersonCount);
    EXPECT_EQ(units, fullworld::kFieldUnits);
    for (int status : {kPersonRuler, kPersonCommander, kPersonStrategist, kPersonOfficer, kPersonCaptive, kPersonFree,
             kPersonHidden, kPersonStandby, kPersonDead, kPersonNpc})
        EXPECT_GT(byStatus[status], 0) << "status " << status;
}

TEST_F(FullWorldTest, PersonsAndPlacesAreWhereTheRulesKeepThem)
{
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->GetStatus() == kPersonCaptive) {
            CForceData* home = person->GetHomeForce();
            ASSERT_TRUE(IsGameObjectValid(home)) << "captive " << i;
            // Main forces are compared, not records, so a captive held by another corps of his own
            // force would fail as well. The ASSERT above stops the test before a missing home
            // force is used.
            EXPECT_FALSE(home->IsSameMainForce(person->GetUnitData()->GetForce())) << "captive " << i;
        }
    }
    CCityList around;
    EXPECT_GE(GetCityByIndex(11)->GetAroundCities(around), 4) << "a city inside the map borders four cities";
}

TEST_F(FullWorldTest, TheCalendarStandsAtTheStart)
{
    EXPECT_EQ(GetGameProgress().GetYear(), fullworld::kStartYear);
    EXPECT_EQ(GetGameProgress().GetMonth(), 1);
    EXPECT_EQ(GetGameProgress().GetDay(), 1);
    // The count of days begins at 0 on the first day, not at 1.
    EXPECT_EQ(GetGameProgress().GetDaysSinceStart(), 0);
}

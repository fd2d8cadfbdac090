/*
 * Tests the columns that give travel time from the facility where the command menu was opened, the
 * friendship grade toward a facility, and the search for a force's nearest facility. SetUp changes
 * the builder's layout, loads the world from it, makes force 1 the acting force and enlists two
 * officers. The tests then set CurrentCommandFacility or the turn order and read the columns by
 * number. Distances are in map units, five to a square.
 */
#include <gtest/gtest.h>

#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The columns that measure travel from the facility on which the player
// last opened the command menu: city 0 at square (0, 0), map point (2, 2).
class TravelColumnsTest : public ListWorldTest {
protected:
    void SetUp() override
    {
        // The builder has to be changed before Load, which makes the world from it. A square's map
        // point is 5 * x + 2, so x = 12 gives 62.
        builder.mapWidth = 40;
        builder.mapHeight = 10;
        builder.cities[1].x = 12; // city 1 at (12, 0): map point (62, 2), 60 units away
        builder.cities[1].y = 0;
        builder.units[1].x = 6; // unit 1 at (6, 0): 30 units away
        builder.units[1].y = 0;
        Load();
        GetGameProgress().ClearForceTurnOrder();
        GetGameProgress().AddForceToTurnOrder(GetForceByIndex(1));
        Enlist(3, GetUnitByIndex(1));
        Enlist(1, &GetCityByIndex(1)->GetGarrison(), true);
    }
    void TearDown() override
    {
        // The facility is a global and would otherwise carry over into the next test, where the
        // case without a facility relies on null.
        CurrentCommandFacility = nullptr;
        ListWorldTest::TearDown();
    }
};

// Without a facility the answers differ by record: units and cities say not applicable, a person
// says -1 and a force says 0 days.
TEST_F(TravelColumnsTest, NoCommandFacilityMeansNoFigure)
{
    EXPECT_EQ(GetUnitByIndex(1)->GetParam(50), kParamNotApplicable);
    EXPECT_EQ(GetCityByIndex(1)->GetParam(115), kParamNotApplicable);
    EXPECT_EQ(GetCityByIndex(1)->GetParam(119), kParamNotApplicable);
    EXPECT_EQ(GetPersonByIndex(3)->GetParam(175), -1);
    EXPECT_EQ(GetForceByIndex(1)->GetTravelDaysToStrategist(), 0);
}

TEST_F(TravelColumnsTest, DaysFromTheCommandFacility)
{
    CurrentCommandFacility = GetCityByIndex(0);
    CUnitData* unit = GetUnitByIndex(1);
    EXPECT_EQ(unit->GetParam(50), 1) << "30 map units: one day";
    EXPECT_EQ(GetCityByIndex(1)->GetParam(115), 2);
    // Two days are shown as 10 because the figure is rounded up to whole turns of ten days; one
    // day gives 10 as well further down.
    EXPECT_EQ(GetCityByIndex(1)->GetParam(119), 10) << "whole turns, at least one";

    CPersonData* officer = GetPersonByIndex(3);
    EXPECT_EQ(officer->GetParam(175), -1) << "a unit off the field stands at its base, and it has none";
    unit->SetOrderCode(38, TRUE);
    EXPECT_EQ(officer->GetParam(175), 1) << "on a field order the unit itself is his place";
    EXPECT_EQ(officer->GetParam(176), 10);
    GetGameProgress().ClearForceTurnOrder();
    // Once force 0 is the acting force, the officer's column is hidden. The strategist's columns
    // of force 1 below still answer under the same turn order.
    GetGameProgress().AddForceToTurnOrder(GetForceByIndex(0));
    EXPECT_EQ(officer->GetParam(176), kParamHidden);

    // Force 1's strategist is based in city 1.
    CPersonData* ruler = GetPersonByIndex(1);
    // Person 1 was enlisted in the garrison of city 1 by SetUp, so his distance is that city's 60
    // units, or two days.
    GetForceByIndex(1)->SetStrategist(ruler);
    EXPECT_EQ(GetForceByIndex(1)->GetTravelDaysToStrategist(), 2);
    EXPECT_EQ(GetForceByIndex(1)->GetParam(148), 2);
    EXPECT_EQ(GetForceByIndex(1)->GetParam(158), 10);
}

TEST_F(TravelColumnsTest, FriendshipGradeTowardAFacility)
{
    CForceData* acting = GetForceByIndex(1);
    // A friendship of 70 falls into grade 3. The grade is asked of the city, but it belongs to the
    // pair of acting force and owner.
    acting->SetFriendshipWith(GetForceByIndex(0), 70);
    EXPECT_EQ(GetCityByIndex(0)->GetParam(121), 3);
    EXPECT_EQ(GetCityByIndex(1)->GetParam(121), kParamNotApplicable) << "its own force";
    EXPECT_EQ(GetCityByIndex(2)->GetParam(121), 3) << "a corps of force 0";
    CString text;
    GetCityByIndex(0)->GetParamText(121, text);
    EXPECT_STREQ(text.GetString(), acting->GetFriendshipGradeName(GetForceByIndex(0)));
}

} // namespace

namespace {

TEST_F(TravelColumnsTest, NearestOwnFacilities)
{
    // Force 0 holds city 0 (0, 0) and the port (2, 0); its corps 2 holds
    // city 2 (1, 2).
    CForceData* force = GetForceByIndex(0);
    CForceData* corps = GetForceByIndex(2);
    CCityList cities;
    // GetCities counts the corps' city 2 as well, while GetCorpsFacilities stops at what force 0
    // holds directly. The port is building 0 and has id 50, as building ids follow the 50 cities.
    EXPECT_EQ(force->GetCities(cities), 2);
    EXPECT_EQ(Indexes(cities), (std::vector<int> {0, 2}));
    CChiikiBuildingList facilities;
    force->GetCorpsFacilities(facilities);
    EXPECT_EQ(Ids(facilities), (std::vector<int> {0, 50}));

    EXPECT_EQ(CForceData::GetNearestInList(GetSquareAtXY(2, 1), facilities), GetBuildingByIndex(0));
    EXPECT_EQ(CForceData::GetNearestInList(GetSquareAtXY(0, 0), facilities), GetCityByIndex(0)) << "standing on it";
    EXPECT_EQ(CForceData::GetNearestInList(nullptr, facilities), nullptr);

    // Seen from (2, 1) the port is nearest, but its own garrison must be sent elsewhere, so city 0
    // is the answer. For unit 1, which is not stationed there, the port stands.
    CUnitData* portGarrison = &GetBuildingByIndex(0)->GetGarrison();
    EXPECT_EQ(force->GetNearestOwnFacility(GetSquareAtXY(2, 1), portGarrison, false), GetCityByIndex(0))
        << "not the stationed unit's own base";
    EXPECT_EQ(force->GetNearestOwnFacility(GetSquareAtXY(2, 1), GetUnitByIndex(1), false), GetBuildingByIndex(0));
    EXPECT_EQ(corps->GetNearestOwnFacility(GetSquareAtXY(0, 1), nullptr, true), GetCityByIndex(0))
        << "the main force's cities";
    EXPECT_EQ(corps->GetNearestCorpsFacility(GetSquareAtXY(0, 1), nullptr), GetCityByIndex(2));
    // Handing city 2 to force 0 leaves the corps without a facility, so the search must answer
    // null instead of falling back on the main force.
    GetCityByIndex(2)->SetCorps(force);
    EXPECT_EQ(corps->GetNearestCorpsFacility(GetSquareAtXY(0, 1), nullptr), nullptr) << "the corps holds nothing";
}

} // namespace

/*
 * Fills and filters lists of cities, facilities, squares and map objects and compares the records
 * left with expected ids. SetUp describes a small map in the builder and loads it, so the expected
 * numbers follow from the two tables there, and changing a row shifts results in several tests.
 * Predicate tests share one path: a table of cases goes to ExpectFilters, which packs reference
 * and bounds into a block, filters the source list and compares the outcome in order. Other tests
 * alter loaded records directly before they fill a list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/ListWorld.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;

// One row of a predicate test. Cases that need no reference leave it null and the bounds 0. The
// survivors are expected in the source's order, because whole vectors are compared.
struct Case {
    std::string name;
    ListPredicate predicate;
    CGameData* reference;
    int low;
    int high;
    std::vector<int> expected; // map ids or table indexes
};

// Runs every case as a filter of the source and compares the ids kept.
void ExpectFilters(CGameDataList& out, const CGameDataList& source, const std::vector<Case>& cases, bool byId)
{
    for (const Case& c : cases) {
        CListRefTest block(c.reference, c.low, c.high);
        out.FilterFromWithArgs(source, c.predicate, &block);
        std::vector<int> got;
        for (CGameDataList::Position pos = out.GetHeadPosition(); pos;) {
            CGameData* record = CGameDataList::GetNext(pos);
            // Map ids tell the types apart in a mixed list: a city has its index, a building 50
            // plus its index, a unit 250 plus its index.
            got.push_back(byId ? record->GetId() : record->GetIndex());
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// A 20 x 16 map with four cities and facilities of every state: a fort of
// force 0, a palisade of force 1, a vacant slot, a tower under construction,
// an unowned fort and the vacant slot 184.
class RegionListsTest : public ListWorldTest {
protected:
    void SetUp() override
    {
        builder.mapWidth = 20;
        builder.mapHeight = 16;
        // The third number is the area and the fourth the corps: city 3 lies in area 0 but has no
        // corps, which makes it the unowned city. The amounts after the position fall from city 0
        // to city 3 in each column, so a sort by one of them has a known order.
        builder.cities = {
            {0, 10, 0, 0, 2, 2, 120000, 3000, 15000, 700, 400, 900, 500, 800, 1000},
            {1, 11, 1, 1, 12, 2, 90000, 2000, 9000, 500, 300, 700, 350, 600, 800},
            {2, 12, 2, 2, 2, 10, 60000, 1000, 4000, 400, 200, 500, 300, 500, 600},
            {3, 13, 0, kNone, 12, 10, 30000, 500, 1500, 300, 100, 300, 100, 300, 400},
        };
        // A row gives index, kind, corps, city, x and y, then troops and the state word. 0x8000
        // marks building 3 as under construction. Buildings 2 and 134 have no kind and are vacant
        // slots, yet they still name their city.
        builder.buildings = {
            {0, 7, 0, 0, 5, 2, 2000, 100},
            {1, 10, 1, 1, 14, 2, 500, 50},
            {2, kNone, kNone, 2, kNone, kNone, 0, 0},
            {3, 8, 1, 3, 15, 10, 0, 0x8000},
            {4, 7, kNone, 3, 6, 3, 3000, 100},
            {134, kNone, kNone, 3, kNone, kNone, 0, 0},
        };
        Load();
    }
};

TEST_F(RegionListsTest, FacilityPredicatesKeepTheirFacilities)
{
    CForceData* force0 = GetForceByIndex(0);
    CForceData* force1 = GetForceByIndex(1);
    force0->SetFriendshipWith(force1, 10);
    CChiikiBuildingList source;
    for (int id : {0, 1, 2, 3, 50, 51, 52, 53, 54, 184})
        source.Add(GetRegionalBuildingByMapId(id));
    ASSERT_EQ(source.GetCount(), 10);

    // Corps 2 serves force 0, so city 2 is owned by force 0 without being a city of corps 0.
    // Vacant slot 52 has no corps and takes that of city 2. Slot 184 belongs to the unowned city 3
    // and so is open to force 1, like its own 1, 51 and 53 and the unowned 3 and 54. The troop
    // bounds 1000 to 2500 keep city 3 with 1500 and the fort with 2000.
    const std::vector<Case> cases = {
        {"IsWorking", &CChiikiBuildingList::IsWorking, nullptr, 0, 0, {0, 1, 2, 3, 50, 51, 54}},
        {"IsOccupied", &CChiikiBuildingList::IsOccupied, nullptr, 0, 0, {0, 1, 2, 3, 50, 51, 53, 54}},
        {"IsUnowned", &CChiikiBuildingList::IsUnowned, nullptr, 0, 0, {3, 54}},
        {"IsGarrisonFacility", &CChiikiBuildingList::IsGarrisonFacility, nullptr, 0, 0, {0, 1, 2, 3, 50, 54}},
        {"IsCitySideFacility", &CChiikiBuildingList::IsCitySideFacility, nullptr, 0, 0, {51}},
        {"IsFreeSlot: not slot 184", &CChiikiBuildingList::IsFreeSlot, nullptr, 0, 0, {52}},
        {"IsTroopsBetween", &CChiikiBuildingList::IsTroopsBetween, nullptr, 1000, 2500, {3, 50}},
        {"IsOwnedBy: a vacant slot follows its city", &CChiikiBuildingList::IsOwnedBy, force0, 0, 0, {0, 2, 50, 52}},
        {"IsWorkingOwnedBy", &CChiikiBuildingList::IsWorkingOwnedBy, force0, 0, 0, {0, 2, 50}},
        {"IsOfCorps", &CChiikiBuildingList::IsOfCorps, GetForceByIndex(2), 0, 0, {2, 52}},
        {"IsWorkingOfCorps", &CChiikiBuildingList::IsWorkingOfCorps, GetForceByIndex(2), 0, 0, {2}},
        {"IsStandingOfCorps: construction yes, palisade no", &CChiikiBuildingList::IsStandingOfCorps, force1, 0, 0,
            {1, 53}},
        {"IsWorkingNotOwnedBy", &CChiikiBuildingList::IsWorkingNotOwnedBy, force0, 0, 0, {1, 3, 51, 54}},
        {"IsWorkingOfOtherForce: not the unowned", &CChiikiBuildingList::IsWorkingOfOtherForce, force0, 0, 0, {1, 51}},
        {"IsOpenToForce", &CChiikiBuildingList::IsOpenToForce, force1, 0, 0, {1, 3, 51, 53, 54, 184}},
        {"IsHostileGarrisonFacility: not the palisade", &CChiikiBuildingList::IsHostileGarrisonFacility, force0, 0, 0,
            {1}},
        {"IsOfCity: the city itself too", &CChiikiBuildingList::IsOfCity, GetCityByIndex(3), 0, 0, {3, 53, 54, 184}},
        {"IsWorkingOfCity", &CChiikiBuildingList::IsWorkingOfCity, GetCityByIndex(3), 0, 0, {3, 54}},
        {"IsInArea", &CChiikiBuildingList::IsInArea, GetAreaByIndex(0), 0, 0, {0, 3, 50, 53, 54, 184}},
        {"IsWorkingNearRect: one square around the fort", &CChiikiBuildingList::IsWorkingNearRect,
            GetRegionalBuildingByMapId(50), 0, 5, {50, 54}},
        {"BuildingList::IsOfForce", &CBuildingList::IsOfForce, force0, 0, 0, {50, 52}},
        {"BuildingList::IsWorkingOfCity", &CBuildingList::IsWorkingOfCity, GetCityByIndex(3), 0, 0, {54}},
        {"CityList::IsOwnedBy", &CCityList::IsOwnedBy, force0, 0, 0, {0, 2}},
        {"CityList::IsOfCorps", &CCityList::IsOfCorps, force0, 0, 0, {0}},
        {"CityList::IsInArea", &CCityList::IsInArea, GetAreaByIndex(0), 0, 0, {0, 3}},
        {"CityList::HasNoForce", &CCityList::HasNoForce, nullptr, 0, 0, {3}},
    };
    CChiikiBuildingList out;
    ExpectFilters(out, source, cases, true);

    EXPECT_EQ(GetBuildingByIndex(134)->GetId(), 184);
    EXPECT_FALSE(IsGameObjectValid(GetBuildingByIndex(137))) << "slots past 136 stay out of play";
}

TEST_F(RegionListsTest, CityPredicatesAndKeys)
{
    GetForceByIndex(1)->SetForceMarked(true);
    CCityList cities;
    for (int i = 0; i < 4; ++i)
        cities.Add(GetCityByIndex(i));
    cities.Add(GetCityByIndex(47));
    const std::vector<Case> cases = {
        {"IsIndexBelow45", &CCityList::IsIndexBelow45, nullptr, 0, 0, {0, 1, 2, 3}},
        {"IsNotMarked", &CCityList::IsNotMarked, nullptr, 0, 0, {0, 2, 3, 47}},
    };
    CCityList out;
    ExpectFilters(out, cities, cases, false);

    out.CopyFrom(cities);
    out.TruncateTo(4);
    // Direction 0 puts the largest key first and 1 the smallest. As the figures fall from city 0
    // to city 3, the second sort gives 3, 2, 1, 0.
    out.SortByKey(&CCityList::KeyCommerce, 0);
    EXPECT_EQ(Indexes(out), (std::vector<int> {0, 1, 2, 3}));
    out.SortByKey(&CCityList::KeyMaxAgriculture, 1);
    EXPECT_EQ(Indexes(out), (std::vector<int> {3, 2, 1, 0}));
    // A key function reads its record from the block's element, which is set by hand here because
    // no sort runs; the block's value 90 carries the days.
    CListTest days = MakeListValueBlock(90);
    days.element = GetCityByIndex(0);
    EXPECT_EQ(CCityList::KeyFundsIncome(&days), GetCityByIndex(0)->GetGoldIncome(90));

    int a = 0, b = 0, c = 0, d = 0;
    out.SumTerritoryTotals(a, b, c, d);
    int sa = 0, sb = 0, sc = 0, sd = 0;
    for (int i = 0; i < 4; ++i) {
        int ta = 0, tb = 0, tc = 0, td = 0;
        GetCityByIndex(i)->GetCityTotals(ta, tb, tc, td);
        sa += ta;
        sb += tb;
        sc += tc;
        sd += td;
    }
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({sa, sb, sc, sd}));
    EXPECT_GT(b, 0);
}

TEST_F(RegionListsTest, ForceFacilitiesOfCitiesLeaveOutTheRulersBase)
{
    // Force 0's ruler stands in the fort.
    GetBuildingByIndex(0)->GetGarrison().AddMember(GetPersonByIndex(0), false);
    GetPersonByIndex(0)->SetUnit(&GetBuildingByIndex(0)->GetGarrison());
    // Building 5 is not in the builder's table, so its kind, state, city and corps are given here.
    // Corps 2 serves force 0, the force of city 0, which is why 55 counts although the corps
    // differ.
    GetBuildingByIndex(5)->SetFixedBuilding(GetFixedBuildingByIndex(7));
    GetBuildingByIndex(5)->SetStateWord(100);
    GetBuildingByIndex(5)->SetOwningCity(GetCityByIndex(0));
    GetBuildingByIndex(5)->SetCorps(GetForceByIndex(2));
    CCityList cities;
    cities.Add(GetCityByIndex(0));
    cities.Add(GetCityByIndex(1));
    CChiikiBuildingList list;
    EXPECT_EQ(list.FillForceFacilitiesOfCities(cities), 3);
    EXPECT_EQ(Ids(list), std::vector<int>({0, 55, 1})) << "the cities and the corps' fort stay, the ruler's base "
                                                          "goes, the palisade is no working facility";

    EXPECT_EQ(list.FillOpenToForce(GetUnitByIndex(1)), 52) << "force 1: its own three, the unowned fort, "
                                                              "and every city or slot without a force";
}

TEST_F(RegionListsTest, BuildableKindsNeedTheirLevelAndTactic20ForKind16)
{
    // Kind k needs level k mod 5. At level 3 kinds 9 and 14, which need 4, fall out. Kinds 0 and 5
    // need level 0 and are still not offered, so the level is not the only test. Kind 16 needs
    // level 1 and, besides, a person who knows tactic 20.
    for (int k = 0; k < 17; ++k)
        GetFixedBuildingByIndex(k)->SetValues(0, k % 5, 100, 0, 0, 0);
    CPersonList persons;
    persons.Add(GetPersonByIndex(3));
    CFixedBuildingList kinds;
    kinds.FillBuildable(&persons, 3);
    EXPECT_EQ(Indexes(kinds), (std::vector<int> {6, 7, 8, 10, 11, 12, 13, 15})) << "kind 16 needs tactic 20";

    GetPersonByIndex(4)->SetLearnedHeihou(20, true);
    persons.Add(GetPersonByIndex(4));
    kinds.FillBuildable(&persons, 3);
    EXPECT_EQ(Indexes(kinds), (std::vector<int> {6, 7, 8, 10, 11, 12, 13, 15, 16}));
    kinds.FillBuildable(nullptr, 0);
    EXPECT_EQ(Indexes(kinds), (std::vector<int> {10, 15}));

    kinds.FillAll();
    const std::vector<Case> cases = {
        {"IsKind6To9", &CFixedBuildingList::IsKind6To9, nullptr, 0, 0, {6, 7, 8, 9}},
        {"IsOddWallKind", &CFixedBuildingList::IsOddWallKind, nullptr, 0, 0, {11, 13, 15, 16}},
        {"IsEvenWallKind", &CFixedBuildingList::IsEvenWallKind, nullptr, 0, 0, {10, 12, 14, 16}},
    };
    CFixedBuildingList out;
    ExpectFilters(out, kinds, cases, false);
}

TEST_F(RegionListsTest, FootprintsByKind)
{
    // The squares stand in the order they are filled, centre first. Kind 11 is a row of three,
    // kind 10 a column of three, kind 6 a block of 3 x 3; kinds 4 and 5 add three squares at two
    // opposite sides of that block, 9 + 6 = 15. Squares off the map are left out, so kind 11 at
    // (0,0) has two.
    struct Shape {
        int kind;
        int x, y;
        std::vector<POINT> squares;
    };
    const std::vector<Shape> shapes = {
        {11, 10, 10, {{10, 10}, {11, 10}, {9, 10}}},
        {10, 10, 10, {{10, 10}, {10, 9}, {10, 11}}},
        {6, 10, 10, {{10, 10}, {11, 10}, {9, 10}, {10, 9}, {10, 11}, {11, 9}, {11, 11}, {9, 11}, {9, 9}}},
        {4, 10, 10,
            {{10, 10}, {11, 10}, {9, 10}, {10, 9}, {10, 11}, {11, 9}, {11, 11}, {9, 11}, {9, 9}, {9, 8}, {10, 8},
                {11, 8}, {11, 12}, {10, 12}, {9, 12}}},
        {5, 10, 10,
            {{10, 10}, {11, 10}, {9, 10}, {10, 9}, {10, 11}, {11, 9}, {11, 11}, {9, 11}, {9, 9}, {12, 9}, {12, 10},
                {12, 11}, {8, 11}, {8, 10}, {8, 9}}},
        {11, 0, 0, {{0, 0}, {1, 0}}},
        {16, 19, 15, {{19, 15}, {18, 15}, {19, 14}, {18, 14}}},
    };
    CSquareList list;
    for (const Shape& s : shapes) {
        list.FillFootprint(s.kind, GetSquareAtXY(s.x, s.y), false);
        std::vector<int> expected;
        // A square's index is y times the map width plus x, for example 10 * 20 + 9 = 209 for
        // (9,10). The 20 has to match builder.mapWidth.
        for (POINT p : s.squares)
            expected.push_back(p.y * 20 + p.x);
        EXPECT_EQ(Indexes(list), expected) << "kind " << s.kind << " at " << s.x << "," << s.y;
    }
    list.FillFootprint(11, GetSquareAtXY(10, 10), true);
    EXPECT_EQ(list.GetCount(), 4 + 3) << "appending keeps what was there";
}

TEST_F(RegionListsTest, ComplementLeavesOutTheListedSquaresOnce)
{
    CSquareList given;
    CSquareList rest;
    EXPECT_EQ(rest.FillComplementOf(given), kSquareCount);
    given.Add(GetSquareByIndex(5));
    given.Add(GetSquareByIndex(3));
    given.Add(GetSquareByIndex(5));
    // Square 5 is given twice but leaves a single gap, so two squares are missing, not three. The
    // fill sorts the given list itself, so a caller can't rely on its old order afterwards.
    EXPECT_EQ(rest.FillComplementOf(given), kSquareCount - 2);
    EXPECT_EQ(Indexes(given), (std::vector<int> {3, 5, 5})) << "the given list is left sorted";
    EXPECT_FALSE(rest.Contains(GetSquareByIndex(5)));
    EXPECT_EQ(rest.GetAtIndex(4), GetSquareByIndex(6));

    given.RemoveAll();
    given.Add(GetSquareByIndex(5));
    given.Add(GetSquareByIndex(5));
    EXPECT_EQ(rest.FillComplementOf(given), kSquareCount - 1);
}

TEST_F(RegionListsTest, SquaresOfObjectsRowByRow)
{
    CChiikiBuildingData* fort = GetBuildingByIndex(0);
    // The rectangle is in map units of 5 per square, with right and bottom exclusive: columns 20 /
    // 5 = 4 to 35 / 5 - 1 = 6, rows 1 to 2. Row 1 thus starts at index 1 * 20 + 4 = 24.
    fort->SetMapRect(RECT {20, 5, 35, 15}); // squares (4..6, 1..2)
    CSquareList list;
    EXPECT_EQ(list.FillSquaresOf(fort, false), 6);
    EXPECT_EQ(Indexes(list), (std::vector<int> {24, 25, 26, 44, 45, 46}));
    CMapObjectList objects;
    objects.Add(fort);
    objects.Add(GetBuildingByIndex(2)); // vacant, not valid on the map: far off
    EXPECT_EQ(list.FillSquaresOfAll(objects, true), 12) << "appended; the slot far off the map adds nothing";
}

TEST_F(RegionListsTest, SquarePredicates)
{
    // Square (3,3) is a rock rise of height 4; (5,5) is a rock of height 1.
    builder.squareChanges = {
        {3, 3, 0, kNone, 4, 1},
        {5, 5, 0, kNone, 1, 1},
        {7, 7, 0x1000, 52, 1, 0}, // mark 12 in the vacant slot's region
        {8, 7, 0x1000, 50, 1, 0}, // mark 12 in the fort's region
        {9, 7, 0x2000, kNone, 1, 0},
    };
    // SetUp has already loaded the world, so the square changes alone would have no effect; the
    // loaded world is taken down and built again from the changed builder.
    TearDown();
    Load();
    CSquareList squares;
    for (int i : {3 * 20 + 3, 5 * 20 + 5, 7 * 20 + 7, 7 * 20 + 8, 7 * 20 + 9, 0})
        squares.Add(GetSquareByIndex(i));
    // 0x1000 is bit 12 and 0x2000 bit 13. For bit 12 only square 147 is closed, its mark lying in
    // a vacant slot's region; the same mark at 148, in the working fort's region, does not count.
    // Squares 63 and 105 both touch (4,4) diagonally, so it is the height, 4 against 1, that lets
    // just 63 pass as high ground.
    const std::vector<Case> cases = {
        {"IsOpenBit12", &CSquareList::IsOpenBit12, nullptr, 0, 0, {63, 105, 148, 149, 0}},
        {"IsOpenBit13", &CSquareList::IsOpenBit13, nullptr, 0, 0, {63, 105, 147, 148, 149, 0}},
        {"IsHighGroundInRange", &CSquareList::IsHighGroundInRange, GetSquareAtXY(4, 4), 0, 3, {63}},
    };
    CSquareList out;
    ExpectFilters(out, squares, cases, false);
}

TEST_F(RegionListsTest, MapObjectTargetsOfAUnit)
{
    CUnitData* unit = GetUnitByIndex(0); // corps 2 of force 0
    CUnitData* enemy = GetUnitByIndex(1); // force 1
    enemy->SetFlagWord(CUnitData::kFlagOnField);
    CMapObjectList source;
    for (int id : {0, 1, 50, 51, 52, 53})
        source.Add(GetRegionalBuildingByMapId(id));
    source.Add(enemy);
    source.Add(GetUnitByIndex(0));
    unit->SetFlagWord(CUnitData::kFlagOnField);
    // The unit stands as the fort's garrison.
    CUnitData& fortGarrison = GetBuildingByIndex(0)->GetGarrison();

    // The own working facilities are 0 and 50, the hostile ones 1 and 51. A move may lead to
    // either kind and to the enemy unit 251, an attack only to the hostile ones. Vacant slot 52
    // and tower 53, still under construction, pass none of the tests. A garrison is a unit held in
    // its facility's record, so fort 50 drops out for its own garrison.
    const std::vector<Case> cases = {
        {"IsOwnFacilityNotHeldBy", &CMapObjectList::IsOwnFacilityNotHeldBy, unit, 0, 0, {0, 50}},
        {"IsOwnFacilityNotHeldBy: the garrison's own", &CMapObjectList::IsOwnFacilityNotHeldBy, &fortGarrison, 0, 0,
            {0}},
        {"IsMoveTargetFor", &CMapObjectList::IsMoveTargetFor, unit, 0, 0, {0, 1, 50, 51, 251}},
        {"IsMoveTargetFor: not into its own garrison", &CMapObjectList::IsMoveTargetFor, &fortGarrison, 0, 0,
            {0, 1, 51, 251}},
        {"IsAttackTargetFor", &CMapObjectList::IsAttackTargetFor, unit, 0, 0, {1, 51, 251}},
    };
    CMapObjectList out;
    ExpectFilters(out, source, cases, true);

    CMapObjectList keyed;
    keyed.Add(GetRegionalBuildingByMapId(1));
    keyed.Add(enemy);
    keyed.Add(unit);
    unit->SetSquare(nullptr);
    CListRefTest from(GetRegionalBuildingByMapId(0));
    keyed.SortByKeyWithArgs(&CMapObjectList::KeyDistanceToUnitSquare, &from, 1);
    EXPECT_EQ(Ids(keyed), (std::vector<int> {250, 251, 1})) << "a unit without a square keys -1; city 1's "
                                                               "garrison stands ten squares away";
}

TEST_F(RegionListsTest, OrderTargetsAreListedOnce)
{
    CUnitData* a = GetUnitByIndex(0);
    CUnitData* b = GetUnitByIndex(1);
    a->SetFlagWord(CUnitData::kFlagOnField);
    b->SetFlagWord(CUnitData::kFlagOnField);
    a->SetOrderCode(38, TRUE);
    a->SetOrderObjectId(b->GetTypedId());
    b->SetOrderCode(38, TRUE);
    b->SetOrderObjectId(GetCityByIndex(0)->GetTypedId());
    CUnitData& fortGarrison = GetBuildingByIndex(0)->GetGarrison();
    fortGarrison.SetOrderCode(38, TRUE);
    fortGarrison.SetOrderObjectId(b->GetTypedId());
    GetBuildingByIndex(2)->GetGarrison().SetOrderObjectId(GetCityByIndex(1)->GetTypedId()); // vacant: not asked

    // Unit 0 and the fort's garrison both aim at unit 1, which is added once; unit 1 aims at city
    // 0. City 1 is named only by the vacant slot's garrison and so does not appear.
    CMapObjectList targets;
    EXPECT_EQ(targets.FillOrderTargets(), 2);
    EXPECT_EQ(Ids(targets), (std::vector<int> {251, 0}));
}

} // namespace

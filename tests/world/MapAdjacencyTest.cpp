/*
 * Checks, on one small hand-drawn map, which facilities, cities, corps and forces count as
 * neighbours, and what is built on that: frontier flags and the hostile and friendly filters.
 * SetUp loads the map and marks the tables stale, so the first query builds them from this world.
 * The tables outlive the small query objects and keep old rows until they are invalidated or a
 * query asks for a rebuild, so a test that changes owners or buildings must do one of the two. The
 * item hand-over test uses only persons and items.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/search/ForceFrontier.h"
#include "world/search/GameDataAround.h"
#include "world/search/MapCaches.h"
#include "world/search/NeighbourCities.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;
// In both wall constants the bit number is the direction plus one: direction 2 gives bit 3,
// direction 6 gives bit 7.
constexpr WORD kWallRight = 1 << 3; // towards direction 2
constexpr WORD kWallLeft = 1 << 7; // towards direction 6

// A 6 x 3 map of seven regions (buildings 0..6, map ids 50..56):
//
//   y\x  0   1   2   3   4   5
//   0    A   A | B   B   C   .
//   1    A   A | B   B   .   D
//   2    E   E   F~  G   .   .
//
// A wall on both sides parts A from B; C and D meet only at a corner; F is
// one water square in the region of a fort; '.' belongs to no region.
// Forces: A, E (corps 2) and G of force 0; B, C, D and F of force 1.
class MapAdjacencyTest : public ListWorldTest {
protected:
    // Map ids start at 50 for building 0, so id minus 50 is the building index: G is 56 and
    // building 6. Ids 0 to 2 in the tests below are the three cities.
    enum : int { A = 50, B, C, D, E, F, G };

    void SetUp() override
    {
        builder.mapWidth = 6;
        builder.mapHeight = 3;
        const int region[3][6] = {
            {A, A, B, B, C, kNone},
            {A, A, B, B, kNone, D},
            {E, E, F, G, kNone, kNone},
        };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                WORD walls = 0;
                // The wall stands only in rows 0 and 1, and each side gets its own bit. Row 2
                // needs none, since the water square F already lies between E and G.
                if (x == 1 && y < 2)
                    walls = kWallRight;
                if (x == 2 && y < 2)
                    walls = kWallLeft;
                builder.squareChanges.push_back({x, y, walls, region[y][x], 1, x == 2 && y == 2 ? 10 : 2});
            }
        builder.cities = {
            {0, 10, 0, 0, 0, 0, 1000, 100, 100, 500, 100, 200, 100, 200, 500},
            {1, 11, 1, 1, 1, 1, 1000, 100, 100, 500, 100, 200, 100, 200, 500},
            {2, 12, 2, 2, 5, 2, 1000, 100, 100, 500, 100, 200, 100, 200, 500},
        };
        builder.buildings = {
            {0, 7, 0, 0, 0, 0, 100, 100},
            {1, 7, 1, 1, 2, 0, 100, 100},
            {2, 7, 1, 1, 4, 0, 100, 100},
            {3, 7, 1, 1, 5, 1, 100, 100},
            {4, 7, 2, 2, 0, 2, 100, 100},
            {5, 7, 1, 1, 2, 2, 100, 100},
            {6, 7, 0, 0, 3, 2, 100, 100},
        };
        Load();
        InstallMapCaches();
        InvalidateAllMapCaches();
    }
    void TearDown() override
    {
        ReleaseMapCaches();
        ListWorldTest::TearDown();
    }

    std::vector<int> AroundFacility(int id)
    {
        // A new query object each time still sees rows built earlier, because the table is not
        // held by the object. Ids come back in list order, so the expectations fix the order as
        // well as the members.
        CChiikiBuildingAround around;
        CChiikiBuildingList list;
        around.GetAround(list, id);
        return Ids(list);
    }
};

TEST_F(MapAdjacencyTest, FacilitiesBorderThroughOpenGroundOnly)
{
    EXPECT_EQ(AroundFacility(A), (std::vector<int> {E})) << "not across the wall";
    // B's squares touch C to the right of (3, 0) and G below (3, 1). E meets B only at a corner,
    // from (1, 2) to (2, 1), and a corner does not count.
    EXPECT_EQ(AroundFacility(B), (std::vector<int> {C, G})) << "not over the fort's water";
    EXPECT_EQ(AroundFacility(C), (std::vector<int> {B})) << "not D across the corner";
    EXPECT_EQ(AroundFacility(D), (std::vector<int> {}));
    EXPECT_EQ(AroundFacility(E), (std::vector<int> {A})) << "A once, though three squares touch";
    EXPECT_EQ(AroundFacility(F), (std::vector<int> {}));
    EXPECT_EQ(AroundFacility(G), (std::vector<int> {B}));
    EXPECT_EQ(AroundFacility(250), (std::vector<int> {}));
    EXPECT_EQ(AroundFacility(-1), (std::vector<int> {}));

    CChiikiBuildingList list;
    GetBuildingByIndex(6)->GetAroundFacilitiesOfForce(list, &CChiikiBuildingList::IsOwnedBy);
    EXPECT_TRUE(list.IsEmpty()) << "B is not of G's force";
    EXPECT_EQ(GetBuildingByIndex(1)->CountAroundFacilities(), 2);
}

TEST_F(MapAdjacencyTest, ATableChangesOnlyWhenMarkedStale)
{
    EXPECT_EQ(AroundFacility(E), (std::vector<int> {A}));
    // F becomes a port: its water square now joins E, G and B.
    GetBuildingByIndex(5)->SetFixedBuilding(GetFixedBuildingByIndex(1));
    EXPECT_EQ(AroundFacility(E), (std::vector<int> {A})) << "the table is kept until the world is told";
    InvalidateAllMapCaches();
    EXPECT_EQ(AroundFacility(E), (std::vector<int> {A, F}));
    EXPECT_EQ(AroundFacility(F), (std::vector<int> {G, E, B}));
    EXPECT_EQ(AroundFacility(B), (std::vector<int> {C, F, G}));

    CChiikiBuildingAround around;
    CChiikiBuildingList list;
    GetBuildingByIndex(5)->SetFixedBuilding(GetFixedBuildingByIndex(7));
    // Setting the building back leaves the table stale again, with F still in E's row. The true
    // argument rebuilds it without a call to InvalidateAllMapCaches.
    around.GetAround(list, E, true);
    EXPECT_EQ(Ids(list), (std::vector<int> {A})) << "a forced rebuild";
}

TEST_F(MapAdjacencyTest, CitiesCorpsAndForcesFollowTheirFacilities)
{
    // A and G belong to city 0, B and C to city 1, E to city 2; D and F to
    // city 1.
    GetBuildingByIndex(6)->SetOwningCity(GetCityByIndex(0));
    GetBuildingByIndex(4)->SetOwningCity(GetCityByIndex(2));
    InvalidateAllMapCaches();
    CCityAround cities;
    CCityList cityList;
    // City 0 holds A and G. A touches E of city 2 and G touches B of city 1, which gives both
    // neighbours; city 1 reaches only city 0, through B and G.
    cities.GetAround(cityList, 0);
    EXPECT_EQ(Indexes(cityList), (std::vector<int> {2, 1}));
    cities.GetAround(cityList, 1);
    EXPECT_EQ(Indexes(cityList), (std::vector<int> {0}));

    CCorpsAround corps;
    CForceList forceList;
    // Corps rows keep corps 2 apart from force 0, so A next to E makes 2 a neighbour of 0. The
    // force table folds the corps into its main force, and that pair then vanishes.
    corps.GetAround(forceList, 0);
    EXPECT_EQ(Indexes(forceList), (std::vector<int> {2, 1}));
    CForceAround forces;
    forces.GetAround(forceList, 0);
    EXPECT_EQ(Indexes(forceList), (std::vector<int> {1})) << "corps 2 is force 0 itself";
    forces.GetAround(forceList, 2);
    EXPECT_TRUE(forceList.IsEmpty()) << "a corps is no force of the table";

    // Taking all of force 1's facilities: force 1 no longer borders force 0
    // once the force tables are told.
    for (int b : {1, 2, 3, 5})
        GetBuildingByIndex(b)->SetCorps(GetForceByIndex(0));
    forces.GetAround(forceList, 0);
    EXPECT_EQ(Indexes(forceList), (std::vector<int> {1})) << "until then the old rows";
    // SetCorps alone leaves the force rows as they were. With B, C, D and F taken over, all seven
    // facilities answer to force 0, so the rebuilt row is empty.
    InvalidateFrontierCaches(GetForceByIndex(0));
    forces.GetAround(forceList, 0);
    EXPECT_TRUE(forceList.IsEmpty());

    // The six-city table: the cities around, nearest first.
    CCityData* city0 = GetCityByIndex(0);
    // This list goes by distance, not by shared borders, so its order is 1, 2 where the border
    // table above gave 2, 1.
    city0->GetNeighbourCities(cityList);
    EXPECT_EQ(Indexes(cityList), (std::vector<int> {1, 2})) << "city 1 stands nearer than city 2";
    EXPECT_TRUE(city0->IsAroundCity(GetCityByIndex(2)));
    EXPECT_EQ(city0->CountAroundCities(), 2);
    EXPECT_EQ(city0->GetAroundCityIndex(1), 1);
    EXPECT_EQ(city0->GetAroundCityAt(2), nullptr);
    EXPECT_EQ(city0->GetParam(99), 2);
}

TEST_F(MapAdjacencyTest, FrontierFlagsOfTwoForces)
{
    CForceFrontier frontier;
    CForceData* force0 = GetForceByIndex(0);
    CForceData* force1 = GetForceByIndex(1);
    // The last argument forces a rebuild, so each check sees the marks, owners and neighbour
    // cities set just before it.
    auto flags = [&](CForceData* force, int id) {
        return frontier.GetBuildingFlags(force, GetRegionalBuildingByMapId(id), true);
    };
    // The count of 0 is what empties a list; the single entry is there because an array needs at
    // least one element. With the lists of cities 0 and 2 empty, no neighbour city can add the
    // front mark.
    const int none[1] = {-1};
    SetNeighbourCityIndexes(0, none, 0);
    SetNeighbourCityIndexes(2, none, 0);

    EXPECT_EQ(flags(force0, A), kFrontierOwn) << "A borders only its own E";
    EXPECT_EQ(flags(force0, G), kFrontierOwn | kFrontierBorder | kFrontierMark);
    EXPECT_EQ(flags(force0, B), kFrontierBorder | kFrontierMark) << "a foreign building next to an own one";
    EXPECT_EQ(flags(force0, C), 0u);
    EXPECT_EQ(flags(force0, 0), kFrontierOwn) << "city 0 holds own slots only";
    EXPECT_EQ(flags(force1, B), kFrontierOwn | kFrontierBorder | kFrontierMark);

    force1->SetForceMarked(true);
    EXPECT_EQ(flags(force0, G), kFrontierOwn | kFrontierBorder) << "a marked neighbour: border, no front";
    force1->SetForceMarked(false);

    const int cityOne[1] = {1};
    // A city can get the front mark from its neighbour cities alone: the border bit stays off
    // here.
    SetNeighbourCityIndexes(0, cityOne, 1);
    EXPECT_EQ(flags(force0, 0), kFrontierOwn | kFrontierMark) << "a foreign facility in a neighbour city";
    const int cityThree[1] = {3};
    SetNeighbourCityIndexes(0, cityThree, 1);
    EXPECT_EQ(flags(force0, 0), kFrontierOwn | kFrontierMark) << "a neighbour city of no force";
    SetNeighbourCityIndexes(0, none, 0);
    CBuildingData* slot = GetBuildingByIndex(20); // map id 70
    slot->SetOwningCity(GetCityByIndex(0));
    EXPECT_EQ(flags(force0, 0), kFrontierOwn | kFrontierMark) << "a vacant slot of the city";
    SetNeighbourCityIndexes(0, cityThree, 1);

    CChiikiBuildingList list;
    // Mode 0 takes a building that has at least one of the asked bits, mode 1 one that has them
    // all. For own and border, mode 0 finds the six own ones plus B, so 7, and mode 1 finds only
    // G, so 1.
    EXPECT_EQ(frontier.ListBuildings(list, force0, kFrontierOwn, 0), 6);
    // Ids 0 and 2 are cities, E counts through corps 2, and 70 is the vacant slot given to city 0.
    EXPECT_EQ(Ids(list), (std::vector<int> {0, 2, A, E, G, 70}));
    EXPECT_EQ(frontier.ListBuildings(list, force0, kFrontierOwn | kFrontierBorder, 1), 1);
    EXPECT_EQ(frontier.ListBuildings(list, force0, kFrontierOwn | kFrontierBorder, 0), 7);
    EXPECT_EQ(frontier.ListBuildings(list, force0, kFrontierOwn, 2), 0) << "no mode 2";
    EXPECT_EQ(frontier.ListBuildings(list, nullptr, kFrontierOwn, 0), 0);

    EXPECT_TRUE(GetBuildingByIndex(6)->IsBorderBuilding());
    EXPECT_EQ(GetBuildingByIndex(6)->GetParam(127), 1);
    EXPECT_EQ(GetBuildingByIndex(0)->GetParam(127), 0);
    EXPECT_EQ(GetCityByIndex(1)->GetParam(123), 1) << "its building B borders force 0's G";
    EXPECT_EQ(GetCityByIndex(2)->GetParam(123), 0);
}

// A vacant slot gives its city the front mark though it answers the city's
// corps (and so carries the own bit); once built and held it no longer does,
// nor does a slot of a marked force.
TEST_F(MapAdjacencyTest, ACityWithAVacantSlotCarriesTheFrontMark)
{
    CForceFrontier frontier;
    CForceData* force0 = GetForceByIndex(0);
    const int none[1] = {-1};
    SetNeighbourCityIndexes(0, none, 0);
    auto cityFlags = [&] { return frontier.GetBuildingFlags(force0, GetRegionalBuildingByMapId(0), true); };
    // The starting point: with no neighbour cities and no vacant slot the mark is off, so a mark
    // seen later comes from the slot.
    ASSERT_EQ(cityFlags(), kFrontierOwn) << "city 0 holds own slots only";

    CBuildingData* slot = GetBuildingByIndex(20); // map id 70
    ASSERT_TRUE(slot->IsVacant());
    slot->SetOwningCity(GetCityByIndex(0));
    EXPECT_EQ(frontier.GetBuildingFlags(force0, slot, true), kFrontierOwn) << "the vacant slot reads as the force's own";
    EXPECT_EQ(cityFlags(), kFrontierOwn | kFrontierMark) << "a vacant slot of its own city";

    // The slot is still vacant here; marking the force is enough to drop the city's front mark.
    // The force is unmarked again so that the next step shows the effect of building alone.
    force0->SetForceMarked(true);
    EXPECT_EQ(cityFlags(), kFrontierOwn) << "a slot of a marked force";
    force0->SetForceMarked(false);

    slot->SetFixedBuilding(GetFixedBuildingByIndex(3));
    slot->SetCorps(force0);
    ASSERT_FALSE(slot->IsVacant());
    EXPECT_EQ(cityFlags(), kFrontierOwn) << "built and held by the force";
}

TEST_F(MapAdjacencyTest, FrontierWordsStayUntilTheForceIsMarkedDirty)
{
    CForceFrontier frontier;
    CForceData* force0 = GetForceByIndex(0);
    EXPECT_EQ(frontier.GetBuildingFlags(force0, GetRegionalBuildingByMapId(B)), kFrontierBorder | kFrontierMark);
    GetBuildingByIndex(1)->SetCorps(force0); // B taken
    EXPECT_EQ(frontier.GetBuildingFlags(force0, GetRegionalBuildingByMapId(B)), kFrontierBorder | kFrontierMark)
        << "cached";
    InvalidateFrontierCaches(force0);
    EXPECT_EQ(frontier.GetBuildingFlags(force0, GetRegionalBuildingByMapId(B)),
        kFrontierOwn | kFrontierBorder | kFrontierMark)
        << "B now borders C of force 1";
    EXPECT_EQ(frontier.GetBuildingFlags(GetForceByIndex(2), GetRegionalBuildingByMapId(B)),
        kFrontierOwn | kFrontierBorder | kFrontierMark)
        << "a corps reads its main force's table";
}

TEST_F(MapAdjacencyTest, NeighbourhoodPredicates)
{
    GetBuildingByIndex(6)->SetOwningCity(GetCityByIndex(0));
    InvalidateAllMapCaches();
    CChiikiBuildingList source;
    for (int id = 0; id < 3; ++id)
        source.Add(GetRegionalBuildingByMapId(id));
    for (int id = A; id <= G; ++id)
        source.Add(GetRegionalBuildingByMapId(id));
    // The reference building settles both halves of the question: its force decides who is hostile
    // or friendly, its city and the cities around it decide what is near.
    CListRefTest nearA(GetRegionalBuildingByMapId(A));
    CChiikiBuildingList out;
    out.FilterFromWithArgs(source, &CChiikiBuildingList::IsHostileNear, &nearA);
    EXPECT_EQ(Ids(out), (std::vector<int> {1, B, C, D, F})) << "force 1 in city 0 and the cities around it";
    GetForceByIndex(0)->SetLinkedForce(GetForceByIndex(1));
    EXPECT_EQ(out.FilterFromWithArgs(source, &CChiikiBuildingList::IsHostileNear, &nearA), 0) << "linked";
    GetForceByIndex(0)->SetLinkedForce(nullptr);
    GetForceByIndex(1)->SetFunds(0);
    EXPECT_EQ(out.FilterFromWithArgs(source, &CChiikiBuildingList::IsHostileNearFunded, &nearA), 0);

    CUnitData* own = GetUnitByIndex(0);
    CUnitData* enemy = GetUnitByIndex(1); // at (2, 1): B's region, city 1
    own->SetFlagWord(CUnitData::kFlagOnField);
    enemy->SetFlagWord(CUnitData::kFlagOnField);
    enemy->SetSquare(GetSquareAtXY(2, 1));
    own->SetSquare(GetSquareAtXY(0, 2)); // E's region, city 2
    own->SetMorale(100);
    CUnitList units;
    units.Add(own);
    units.Add(enemy);
    CUnitList picked;
    picked.FilterFromWithArgs(units, &CUnitList::IsHostileNear, &nearA);
    EXPECT_EQ(Indexes(picked), (std::vector<int> {1}));
    picked.FilterFromWithArgs(units, &CUnitList::IsFriendlyNear, &nearA);
    EXPECT_EQ(Indexes(picked), (std::vector<int> {0}));
    EXPECT_EQ(picked.FilterFromWithArgs(units, &CUnitList::IsFriendlyNearNeedy, &nearA), 0) << "full morale";
    own->SetMorale(99);
    EXPECT_EQ(picked.FilterFromWithArgs(units, &CUnitList::IsFriendlyNearNeedy, &nearA), 1);
    // Nearness depends on the reference: (0, 2) in city 2 is near A but not near D, because city 1
    // has no border with city 2.
    CListRefTest nearD(GetRegionalBuildingByMapId(D)); // city 1: around it only city 0
    picked.FilterFromWithArgs(units, &CUnitList::IsFriendlyNear, &nearD);
    EXPECT_EQ(Indexes(picked), (std::vector<int> {1})) << "force 1's unit in B's region";
    own->SetSquare(GetSquareAtXY(0, 0)); // A's region: city 0, around city 1
    picked.FilterFromWithArgs(units, &CUnitList::IsHostileNear, &nearD);
    EXPECT_EQ(Indexes(picked), (std::vector<int> {0}));
    own->SetSquare(GetSquareAtXY(0, 2)); // E's region: city 2 is not around city 1
    EXPECT_EQ(picked.FilterFromWithArgs(units, &CUnitList::IsHostileNear, &nearD), 0);
}

TEST_F(MapAdjacencyTest, ItemHandOver)
{
    CPersonData* keeper = GetPersonByIndex(0);
    CPersonData* other = GetPersonByIndex(1);
    keeper->SetPersonNumber(1); // item 11 is tied to him
    other->SetPersonNumber(3); // items 0 and 9 to him
    auto item = [](int index, int kind, int bonus, int worth) {
        CItemData* it = GetItemByIndex(index);
        it->SetState(1);
        it->SetItemKind(kind);
        it->SetBonus(bonus);
        it->SetWorth(worth);
        return it;
    };
    CItemList items;
    items.Add(item(30, 1, 3, 0)); // war +3
    items.Add(item(31, 1, 5, 0)); // war +5: kept, the +3 goes
    items.Add(item(0, 1, 9, 0)); // tied to the other: goes
    items.Add(item(11, 2, 1, 0)); // tied to the keeper: kept
    items.Add(item(32, 2, 7, 0)); // leadership +7, beaten by the keeper's tie
    items.Add(item(79, 7, 0, 90)); // never handed over
    items.Add(item(33, 7, 0, 10)); // other kinds by worth
    items.Add(item(34, 8, 0, 10)); // equal worth: goes
    CItemList out;
    EXPECT_EQ(SelectItemsToHandOver(out, items, keeper, other), 4);
    // One item of each group stays. In kind 1 item 0 has the best bonus but is tied to the other
    // person, so 31 with +5 stays and 30 and 0 go. In kind 2 the keeper's tie lets 11 with +1 beat
    // 32 with +7. Kinds 7 and 8 compete together by worth; 33 and 34 are equal, the earlier one
    // stays and 34 goes. The result keeps the order of the source list.
    EXPECT_EQ(Indexes(out), (std::vector<int> {30, 0, 32, 34}));
    EXPECT_TRUE(IsItemTiedToPerson(GetItemByIndex(0), other));
    EXPECT_FALSE(IsItemTiedToPerson(GetItemByIndex(0), keeper));
    EXPECT_EQ(SelectItemsToHandOver(out, items, keeper, nullptr), 0);
    CItemList none;
    none.Add(GetItemByIndex(80));
    EXPECT_EQ(SelectItemsToHandOver(out, none, keeper, other), 0);
}

} // namespace

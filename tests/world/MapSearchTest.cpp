/*
 * Runs the grid searches on small maps made for each case: the range around a facility, downhill
 * routes, unit routes, travel times and a unit's advance along its route. A test edits the
 * scenario builder, loads the map and builds a mapping; SearchList then works out the nodes and
 * writes the resulting squares to a list. Unit route searches share a cached cost template, so a
 * test that changes squares after a search has to drop it, and the fixture frees it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/world/ListWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/search/SquareMapping.h"
#include "world/search/UnitBlockMapping.h"
#include "world/search/UnitMapping.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kNone = 0xFFFF;
constexpr WORD kWallUp = 1 << 1; // towards direction 0

// Row-major index, as squares and whole-map nodes are numbered. The width is read at the call, so
// the result holds for the map loaded at that moment.
int SquareAt(int x, int y)
{
    return y * GetMapWidth() + x;
}

// The squares of a list as (x, y) indexes.
std::vector<int> Route(const CGameDataList& list)
{
    std::vector<int> out;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        out.push_back(CGameDataList::GetNext(pos)->GetIndex());
    return out;
}

// Every step of the route goes to one of the four squares around.
bool IsConnected(const std::vector<int>& route)
{
    // A sum of 1 rules out diagonal steps (2) and repeated squares (0). An empty or one-square
    // route passes, so callers also check its length or ends.
    for (size_t i = 1; i < route.size(); ++i) {
        const int a = route[i - 1];
        const int b = route[i];
        const int dx = std::abs(a % GetMapWidth() - b % GetMapWidth());
        const int dy = std::abs(a / GetMapWidth() - b / GetMapWidth());
        if (dx + dy != 1)
            return false;
    }
    return true;
}

class MapSearchTest : public ListWorldTest {
protected:
    // No world is loaded here, because squares, buildings and units have to be in the builder
    // before LoadOpenMap reads it.
    void SetUp() override { builder.buildings.clear(); }
    void TearDown() override
    {
        // The template outlives the search that made it; left in place, its costs could reach a
        // later test with another map.
        FreeUnitSquareCostTemplate();
        ListWorldTest::TearDown();
    }
    // An open map with a fort (building 0, kind 7) standing at (fx, fy).
    void LoadOpenMap(int width, int height, int fx, int fy)
    {
        builder.mapWidth = width;
        builder.mapHeight = height;
        builder.cities = {{0, 10, 0, 0, 0, 0, 1000, 100, 100, 500, 100, 200, 100, 200, 500}};
        // Goes in front of the buildings a test has already listed, so the fort comes first
        // whatever else stands on the map.
        builder.buildings.insert(builder.buildings.begin(), ScenarioBuilding {0, 7, 0, 0, fx, fy, 1000, 100});
        // A square the test has set for the fort is kept, as the downhill case needs for its
        // height of 5. Otherwise the fort gets one with region 50, the map id of building 0.
        bool given = false;
        for (const ScenarioSquareChange& square : builder.squareChanges)
            given = given || (square.x == fx && square.y == fy);
        if (!given)
            builder.squareChanges.push_back({fx, fy, 0, 50, 1, 2});
        Load();
    }
    void Square(int x, int y, WORD flags, int region, int height, int terrain)
    {
        builder.squareChanges.push_back({x, y, flags, region, height, terrain});
    }
};

// Unit squares of equal cost kept in plain flat squares of step 1, for the
// limit rules.
class FlatSquares : public CSquareMapping {
public:
    FlatSquares(CGameData* source, int radius)
        : CSquareMapping(source, nullptr, radius)
    {
    }

protected:
    void SetStepCost(MappingNode& node, const CSquareData* square) override { node.step = square ? 1 : kStepBlocked; }
};

TEST_F(MapSearchTest, RangeOfEightStepsAroundAFacility)
{
    Square(15, 13, 0x1FE, kNone, 1, 2); // walled in
    LoadOpenMap(30, 30, 15, 15);
    CChiikiBuildingData* fort = GetBuildingByIndex(0);
    CNekketsuRangeMapping range(fort);
    CSquareList squares;
    // A diamond of 8 steps holds 2 x 8 x 9 + 1 = 145 squares. Going round the wall adds two steps
    // to the column behind it: (15, 9) goes from 6 to 8 and stays, while (15, 8) and (15, 7) go to
    // 9 and 10 and drop out.
    EXPECT_EQ(range.SearchList(squares), 145 - 1 - 2) << "the wall and the two squares it puts beyond 8 steps";
    // The facility sits in the middle of its box, so the middle node is its own square.
    EXPECT_EQ(range.GetNode(range.GetNodeCount() / 2)->cost, 0) << "the facility's own square";
    // The list runs row by row from the top: with (15, 7) lost, row 8 starts it at (14, 8), and
    // the last square lies 8 steps straight below the fort.
    EXPECT_EQ(squares.GetHead()->GetIndex(), SquareAt(14, 8));
    EXPECT_EQ(squares.GetTail()->GetIndex(), SquareAt(15, 23));
    EXPECT_FALSE(squares.Contains(GetSquareAtXY(15, 13)));
    EXPECT_TRUE(squares.Contains(GetSquareAtXY(15, 9)));
    EXPECT_FALSE(squares.Contains(GetSquareAtXY(15, 8)));
    EXPECT_FALSE(squares.Contains(GetSquareAtXY(24, 15)));

    fort->MarkRangeSquares();
    EXPECT_EQ(fort->GetRangeSquares().GetCount(), 142);
    EXPECT_TRUE(GetSquareAtXY(15, 23)->GetFlags() & 0x8000);
    EXPECT_FALSE(GetSquareAtXY(15, 24)->GetFlags() & 0x8000);

    // A vacant slot has no box.
    CNekketsuRangeMapping none(GetBuildingByIndex(7));
    EXPECT_EQ(none.GetNodeCount(), 0);
    EXPECT_EQ(none.SearchList(squares), 0);
}

TEST_F(MapSearchTest, LimitIsHeldToOneThrough60000)
{
    LoadOpenMap(10, 10, 5, 5);
    CSquareList squares;
    FlatSquares zero(GetBuildingByIndex(0), 0);
    // The limit rises to 1 but the box keeps radius 0, so there is no neighbour to enter.
    EXPECT_EQ(zero.GetLimit(), 1);
    EXPECT_EQ(zero.SearchList(squares), 1) << "a box of the fort's own square only";
    FlatSquares two(GetBuildingByIndex(0), 2);
    // Two steps reach 2 x 2 x 3 + 1 = 13 squares.
    EXPECT_EQ(two.SearchList(squares), 13);
    FlatSquares huge(GetBuildingByIndex(0), 70000);
    EXPECT_EQ(huge.GetLimit(), 60000);
    EXPECT_EQ(huge.SearchList(squares), 100);
}

TEST_F(MapSearchTest, DownhillRouteNeverClimbs)
{
    // The fort stands at height 5 on (2, 2); a rise of 6 bars the straight
    // way to (6, 2); squares of height 5 are entered, lower ones cost less
    // the higher they are.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            Square(x, y, 0, kNone, 3, 2);
    // The loop adds the squares in rows of 9, so y * 9 + x finds the entry to replace; a square
    // added before the loop would shift them all.
    builder.squareChanges[2 * 9 + 2] = {2, 2, 0, 50, 5, 2};
    builder.squareChanges[2 * 9 + 4] = {4, 2, 0, kNone, 6, 2};
    builder.squareChanges[1 * 9 + 3] = {3, 1, 0, kNone, 5, 2};
    builder.squareChanges[1 * 9 + 4] = {4, 1, 0, kNone, 5, 2};
    LoadOpenMap(9, 6, 2, 2);
    CChiikiBuildingData* fort = GetBuildingByIndex(0);
    CRakusekiRouteMapping rocks(fort, GetSquareAtXY(6, 2));
    CSquareList route;
    rocks.SearchList(route);
    const std::vector<int> squares = Route(route);
    ASSERT_FALSE(squares.empty());
    EXPECT_EQ(squares.front(), SquareAt(2, 2));
    EXPECT_EQ(squares.back(), SquareAt(6, 2));
    EXPECT_TRUE(IsConnected(squares));
    for (int s : squares)
        EXPECT_LE(GetSquareByIndex(s)->GetHeight(), 5) << s;
    // The step is 10 less the height. By way of row 1 the six steps cost 7 + 5 + 5 + 7 + 7 + 7 =
    // 38, against 6 x 7 = 42 by row 3, so the cheapest route takes (4, 1).
    EXPECT_EQ(rocks.GetNode(SquareAt(4, 1))->step, 5) << "limsub(10, 5)";
    EXPECT_EQ(rocks.GetNode(SquareAt(4, 3))->step, 7) << "limsub(10, 3)";
    EXPECT_EQ(rocks.GetNode(SquareAt(4, 2))->step, kStepBlocked);
    EXPECT_NE(std::find(squares.begin(), squares.end(), SquareAt(4, 1)), squares.end())
        << "over the higher of the lower squares";

    // The clear route drops the fort's own square and needs no unit on it.
    fort->GetInfluenceSquares().Add(GetSquareAtXY(6, 2));
    CSquareList clear;
    EXPECT_EQ(fort->GetClearRoute(clear, GetSquareAtXY(6, 2)), static_cast<int>(squares.size()) - 1);
    EXPECT_FALSE(clear.Contains(GetSquareAtXY(2, 2)));
    EXPECT_EQ(fort->GetClearRoute(clear, GetSquareAtXY(7, 2)), 0) << "not an influence square";
    CUnitData* unit = GetUnitByIndex(0);
    // Kind, state and field flag are set so that the unit counts as standing on (4, 1), which the
    // route crosses.
    unit->SetKind(kGameDataUnit);
    unit->SetState(CUnitData::kStateNormal);
    unit->SetFlagWord(CUnitData::kFlagOnField);
    unit->SetSquare(GetSquareAtXY(4, 1));
    EXPECT_EQ(fort->GetClearRoute(clear, GetSquareAtXY(6, 2)), 0) << "a unit stands on the route";
}

TEST_F(MapSearchTest, UnitRouteEntersNoWalledSquareButItsEnds)
{
    // A column of squares with a single wall bit each, open at the bottom.
    for (int y = 0; y < 4; ++y)
        Square(5, y, kWallUp, kNone, 1, 2);
    Square(11, 0, kWallUp, kNone, 1, 2); // the goal itself has a wall
    LoadOpenMap(12, 5, 0, 4);
    // Row 4 is the one opening in column 5, so the route goes down to (5, 4) and up again.
    CUnitSquareMapping search(GetSquareAtXY(0, 0), GetSquareAtXY(11, 0));
    CSquareList path;
    search.SearchList(path);
    const std::vector<int> route = Route(path);
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), SquareAt(0, 0));
    EXPECT_EQ(route.back(), SquareAt(11, 0)) << "the goal is entered";
    EXPECT_TRUE(IsConnected(route));
    EXPECT_NE(std::find(route.begin(), route.end(), SquareAt(5, 4)), route.end()) << "through the gap";
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::find(route.begin(), route.end(), SquareAt(5, y)), route.end()) << y;
    EXPECT_EQ(search.GetNode(SquareAt(11, 0))->step, 1) << "a blocked goal square is opened with step 1";

    // An object whose squares are all walled: its first node gets 1, the
    // others 251.
    CChiikiBuildingData* fort = GetBuildingByIndex(0);
    // The centre (27, 22) lies in square (5, 4), the first node. Column 5 is walled all the way
    // down after the next loop, so the way to (11, 3) has to pass (6, 4); a cost of 251 keeps that
    // square usable where a blocked step would end the search.
    fort->SetMapRect(RECT {20, 20, 35, 25}); // squares (4..6, 4)
    for (int x = 4; x <= 6; ++x)
        GetSquareAtXY(x, 4)->SetFlags(kWallUp);
    FreeUnitSquareCostTemplate(); // the squares changed under the cached costs
    CUnitSquareMapping fromFort;
    fromFort.InitFromMapObject(fort, GetSquareAtXY(11, 3));
    fromFort.SearchList(path);
    EXPECT_EQ(fromFort.GetNode(SquareAt(5, 4))->step, 1);
    EXPECT_EQ(fromFort.GetNode(SquareAt(4, 4))->step, kStepOpened);
    EXPECT_EQ(fromFort.GetNode(SquareAt(6, 4))->step, kStepOpened);
    EXPECT_EQ(path.GetHead(), GetSquareAtXY(5, 4));
    EXPECT_EQ(path.GetTail(), GetSquareAtXY(11, 3));
}

TEST_F(MapSearchTest, UnitRouteCostsForUnitsFacilitiesAndTheLine)
{
    // Start (0, 0), goal (20, 0): rows 5 and below lie five squares or more
    // from the line and keep their costs. Force 1's fort stands on (6, 8),
    // a palisade of force 0 on (8, 8), force 0's own fort on (2, 8).
    builder.buildings = {{1, 7, 1, 0, 6, 8, 1000, 100}, {2, 10, 0, 0, 8, 8, 100, 100}};
    Square(3, 7, 0, kNone, 1, 10); // water
    for (int i = 2; i < 8; ++i)
        builder.units.push_back({i, 1, 1000, 50, 1, 0, 16, 8});
    LoadOpenMap(24, 10, 2, 8);
    for (int i = 2; i < 8; ++i) { // six of force 1 crowd (16, 8)
        GetUnitByIndex(i)->SetFlagWord(CUnitData::kFlagOnField);
        GetUnitByIndex(i)->SetSquare(GetSquareAtXY(16, 8));
    }
    // A friendship of 10 makes force 1's fort hostile to force 0, which the 60 on (6, 8) depends
    // on.
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    CUnitData* mine = GetUnitByIndex(0); // corps 2 of force 0
    CUnitData* theirs = GetUnitByIndex(1);
    mine->SetFlagWord(CUnitData::kFlagOnField);
    theirs->SetFlagWord(CUnitData::kFlagOnField);
    mine->SetSquare(GetSquareAtXY(10, 7));
    theirs->SetSquare(GetSquareAtXY(12, 7));

    CUnitSquareAvoidMapping search(mine, nullptr, GetSquareAtXY(0, 0), GetSquareAtXY(20, 0));
    CSquareList path;
    search.SearchList(path);
    // From a base step of 10, a unit of the searching force adds 5 and one of another force 40.
    EXPECT_EQ(search.GetNode(SquareAt(10, 7))->step, 15) << "a unit of the searching force";
    EXPECT_EQ(search.GetNode(SquareAt(12, 7))->step, 50) << "another force's unit";
    EXPECT_EQ(search.GetNode(SquareAt(14, 7))->step, 10);
    EXPECT_EQ(search.GetNode(SquareAt(16, 8))->step, 250) << "10 + 6 x 40, held to 250";
    EXPECT_EQ(search.GetNode(SquareAt(3, 7))->step, 12) << "water";
    EXPECT_EQ(search.GetNode(SquareAt(6, 8))->step, 60) << "a hostile fort";
    EXPECT_EQ(search.GetNode(SquareAt(8, 8))->step, 60) << "a city facility, even of its own force";
    EXPECT_EQ(search.GetNode(SquareAt(2, 8))->step, 10) << "its own fort";
    EXPECT_EQ(search.GetNode(SquareAt(14, 3))->step, 10 - 2) << "three squares off the line";
    EXPECT_EQ(search.GetNode(SquareAt(14, 0))->step, 10 - 5);

    // No force: every unit counts as another's, no facility as hostile.
    CUnitSquareMapping neutral(GetSquareAtXY(0, 0), GetSquareAtXY(20, 0));
    neutral.SearchList(path);
    EXPECT_EQ(neutral.GetNode(SquareAt(10, 7))->step, 50);
    EXPECT_EQ(neutral.GetNode(SquareAt(6, 8))->step, 10);
    EXPECT_EQ(neutral.GetNode(SquareAt(8, 8))->step, 60);

    // Avoiding a facility closes its squares.
    CUnitSquareAvoidMapping avoid(mine, GetBuildingByIndex(0), GetSquareAtXY(0, 8), GetSquareAtXY(5, 8));
    // The straight way along row 8 leads over (2, 8), so the path has to leave the row to reach
    // (5, 8).
    avoid.SearchList(path);
    EXPECT_EQ(avoid.GetNode(SquareAt(2, 8))->step, kStepBlocked);
    EXPECT_FALSE(path.Contains(GetSquareAtXY(2, 8)));
    EXPECT_EQ(path.GetTail(), GetSquareAtXY(5, 8));
}

TEST_F(MapSearchTest, EqualCostRoutesLeanToTheLine)
{
    LoadOpenMap(6, 6, 5, 5);
    class Probe : public CUnitSquareMapping {
    public:
        using CUnitSquareMapping::CUnitSquareMapping;
        MappingNode* Pick(const MappingNodeList& nodes) { return PickLowest(nodes); }
    };
    Probe probe(GetSquareAtXY(0, 0), GetSquareAtXY(4, 0));
    CSquareList path;
    probe.SearchList(path);
    // Copies, so that equal costs can be forced without changing the search's own nodes.
    MappingNode a = *probe.GetNode(SquareAt(1, 0)); // on the line
    MappingNode b = *probe.GetNode(SquareAt(1, 2)); // two off it
    MappingNode c = *probe.GetNode(SquareAt(1, 1)); // one off it
    a.cost = b.cost = c.cost = 40;
    EXPECT_EQ(probe.Pick({&a, &b}), &b) << "the first-listed loses every tie";
    // b displaces a at once, then c, one off the line, displaces b, two off. In the other order c
    // displaces a, and b, being farther, cannot displace c.
    EXPECT_EQ(probe.Pick({&a, &b, &c}), &c) << "then the nearer to the line";
    EXPECT_EQ(probe.Pick({&a, &c, &b}), &c);
    c.cost = 39;
    EXPECT_EQ(probe.Pick({&a, &b, &c}), &c);
    EXPECT_EQ(probe.Pick({}), nullptr);
    // Equal ends give no line, so the result is 0 rather than the 5 from (0, 0) to (3, 4).
    EXPECT_DOUBLE_EQ(GetLineDistance(0, 0, 0, 0, 3, 4), 0.0) << "start and goal coincide";
    EXPECT_DOUBLE_EQ(GetLineDistance(0, 0, 4, 0, 1, 3), 3.0);
}

TEST_F(MapSearchTest, RouteTravelTimesWalkTheRoute)
{
    LoadOpenMap(12, 4, 11, 3);
    // Travel times go through a globally installed search, so it has to be in place before the
    // first query.
    InstallUnitRouteSearch();
    // Five squares from (0, 0) to (4, 0): three between them, at speed 4.
    EXPECT_EQ(GetRouteTravelTimeBetweenPoints(POINT {2, 2}, POINT {22, 2}, 4, 4), 8);
    // Both bounds are 3: (4, 0) has three squares between and is kept, (5, 0) has four and is
    // dropped.
    CListPointTest within(POINT {2, 2}, 3, 3); // one time unit a square at speed 10
    CSquareList squares;
    squares.Add(GetSquareAtXY(4, 0));
    squares.Add(GetSquareAtXY(5, 0));
    CSquareList kept;
    kept.FilterFromWithArgs(squares, &CSquareList::IsRouteTimeBetween, &within);
    EXPECT_EQ(Route(kept), (std::vector<int> {SquareAt(4, 0)}));
    ReleaseUnitRouteSearch();
    EXPECT_EQ(GetRouteTravelTimeBetweenPoints(POINT {2, 2}, POINT {22, 2}, 4, 4), 0) << "no search installed";
}

TEST_F(MapSearchTest, CostTemplateFollowsTheMap)
{
    LoadOpenMap(200, 200, 100, 100);
    CUnitSquareMapping wide(GetSquareAtXY(0, 0), GetSquareAtXY(199, 199));
    CSquareList path;
    // 199 steps across, 199 down and the start square make 399.
    EXPECT_EQ(wide.SearchList(path), 399);

    // A smaller world read afterwards gets costs of its own.
    builder = ScenarioBuilder();
    LoadOpenMap(4, 3, 3, 2);
    CUnitSquareMapping small(GetSquareAtXY(0, 0), GetSquareAtXY(3, 0));
    EXPECT_EQ(small.SearchList(path), 4);
    EXPECT_TRUE(IsConnected(Route(path)));

    // A world of the same size: the installed caches let it go when the
    // world is told it changed.
    InstallMapCaches();
    GetSquareAtXY(1, 0)->SetFlags(0x1FE);
    GetSquareAtXY(2, 0)->SetFlags(0x1FE);
    InvalidateAllMapCaches();
    CUnitSquareMapping walled(GetSquareAtXY(0, 0), GetSquareAtXY(3, 0));
    // (0, 0), (0, 1), (1, 1), (2, 1), (3, 1), (3, 0): six squares instead of four.
    EXPECT_EQ(walled.SearchList(path), 6) << "round the walls";
    ReleaseMapCaches();
}

TEST_F(MapSearchTest, MoveBudget)
{
    LoadOpenMap(4, 3, 3, 2);
    CUnitData* unit = GetUnitByIndex(0);
    unit->SetKind(kGameDataUnit);
    unit->SetState(CUnitData::kStateNormal);
    // 40 is four map units at 10 each. Mobility 7 and 8 come to the same budget, 0 gives none, and
    // attacking halves it to 20.
    EXPECT_EQ(GetMoveBudget(unit, 8), 40);
    EXPECT_EQ(GetMoveBudget(unit, 7), 40);
    EXPECT_EQ(GetMoveBudget(unit, 0), 0);
    unit->SetFlagWord(CUnitData::kFlagAttacking);
    EXPECT_EQ(GetMoveBudget(unit, 8), 20);
    EXPECT_EQ(GetMoveBudget(unit, 7), 20);
}

} // namespace

namespace {

// The formation every unit of these tests marches in, with mobility d.
void SetMobility(int d)
{
    // Mobility is the value at index 3. Formation 0 is changed in place, so the call belongs after
    // LoadOpenMap and before the block mapping is built.
    const int values[11] = {0, 0, 0, d, 0, 0, 0, 0, 0, 0, 0};
    GetJinkeiByIndex(0)->SetValues(values);
}

TEST_F(MapSearchTest, AdvanceStopsBeforeTheLargestBlocker)
{
    // Force 1's big fort covers map units x 27..37 below the unit's row
    // (y 13..25), its small fort x 27..29 above it (y 6..11): the next
    // position but three would touch both.
    for (int y = 0; y < 5; ++y)
        for (int x = 5; x <= 7; ++x)
            Square(x, y, 0, x == 5 && y == 1 ? 52 : 51, 1, 2);
    // Buildings 1 and 2 have map ids 51 and 52, the regions given to the squares above.
    builder.buildings = {{1, 7, 1, 0, 6, 2, 1000, 100}, {2, 7, 1, 0, 5, 1, 1000, 100}};
    LoadOpenMap(20, 5, 0, 0);
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    CBuildingData* big = GetBuildingByIndex(1);
    CBuildingData* small = GetBuildingByIndex(2);
    // Set after the load to place the edges exactly. Right edges are exclusive: moved by 2 the
    // unit spans 22..27 and touches nothing, moved by 3 it enters column 27 and meets both forts,
    // whose rows 13..25 and 6..11 overlap its 10..15.
    big->SetMapRect(RECT {27, 13, 37, 25});
    small->SetMapRect(RECT {27, 6, 29, 11});
    SetMobility(8);
    CUnitData* unit = GetUnitByIndex(0);
    unit->SetFlagWord(CUnitData::kFlagOnField);
    unit->SetMapRect(RECT {20, 10, 25, 15}); // centre (22, 12) on square (4, 2)
    CSquareList route;
    for (int x = 4; x <= 7; ++x)
        route.Add(GetSquareAtXY(x, 2));

    CUnitBlockMapping step(unit, route);
    EXPECT_EQ(step.GetLimit(), 8);
    RECT out {};
    // The big fort measures 10 x 12, the small one 2 x 5; both stay listed as blockers, but the
    // larger is returned.
    EXPECT_EQ(step.Advance(out), big) << "the larger of the two it would touch";
    EXPECT_EQ(out.left, 22) << "two map units on, in front of them";
    EXPECT_EQ(out.right, 27);
    EXPECT_EQ(out.top, 10);
    EXPECT_EQ(step.GetBlockingObjects().GetCount(), 2);

    // Of its own force's facilities none blocks.
    big->SetCorps(GetForceByIndex(0));
    small->SetCorps(GetForceByIndex(0));
    CUnitBlockMapping free(unit, route);
    // Null means nothing was in the way, and the rectangle then moves the full 4 units, from 20 to
    // 24.
    EXPECT_EQ(free.Advance(out), nullptr);
    EXPECT_EQ(out.left, 24) << "the whole budget: 40 / 10 map units";
}

TEST_F(MapSearchTest, ABlockBoxBeyondSixteenBitsOfNodes)
{
    LoadOpenMap(200, 200, 60, 40);
    SetMobility(255);
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    CBuildingData* enemy = GetBuildingByIndex(1);
    // Slot 1 is made into a fort of force 1 by hand; its rectangle covers square (30, 20).
    enemy->SetCorps(GetForceByIndex(1));
    enemy->SetFixedBuilding(GetFixedBuildingByIndex(7));
    enemy->SetStateWord(100);
    enemy->SetMapRect(RECT {150, 100, 155, 105});
    GetSquareAtXY(30, 20)->SetFlags(0); // the enemy's square
    CUnitData* unit = GetUnitByIndex(0);
    unit->SetFlagWord(CUnitData::kFlagOnField);
    unit->SetMapRect(RECT {0, 0, 105, 105}); // a wide unit centred on (52, 52), square (10, 10)
    // High mobility, a wide unit and a route of over 100 squares together stretch the box past
    // 65535 nodes.
    CUnitSquareMapping whole(GetSquareAtXY(10, 10), GetSquareAtXY(90, 90));
    CSquareList route;
    ASSERT_GT(whole.SearchList(route), 100);

    CUnitBlockMapping step(unit, route);
    const RECT& box = step.GetBox();
    EXPECT_GT((box.right - box.left) * (box.bottom - box.top), 65535);
    EXPECT_EQ(step.GetNodeCount(), (box.right - box.left) * (box.bottom - box.top));
    RECT out {};
    step.Advance(out);
    // A node index kept in 16 bits would wrap here, with node 65536 carrying 0. The steps are
    // checked as well, since each node has to end up either with a normal cost of at most 250 or
    // blocked.
    for (int i = 0; i < step.GetNodeCount(); ++i) {
        const MappingNode* node = step.GetNode(i);
        ASSERT_EQ(node->nodeIndex, i);
        ASSERT_TRUE(node->step <= 250 || node->step == kStepBlocked) << i;
    }
    EXPECT_EQ(out.right - out.left, 105) << "moved without resizing";
}

} // namespace

/*
 * Pins down the arithmetic of the map: limits on its size, conversion between squares, map points
 * and picture pixels, directions, distances and travel times. Most checks compare a function's
 * result with worked numbers. The route tests need more: a map with prepared squares, and a fake
 * search that returns a path chosen by the test, so that the trimming of the path and the sum of
 * its cost can be checked without a real search.
 */
#include "world/records/MapGeometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/WorldFixtures.h"
#include "world/lists/TypedLists.h"
#include "world/records/ByteCursor.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"

namespace {

// POINT and RECT are plain structs without operator==, so the tests compare them field by field
// here.
bool Same(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(MapGeometry, MapSizeRefusesZeroNegativeAndOversizedMaps)
{
    ScopedWorldMap map(200, 200);
    ASSERT_TRUE(map.Accepted());
    // A map may hold 40000 squares at most, so 201 by 200 with 40200 is refused. 65535 by 65535
    // does not fit in a 32-bit int: wrapped it would be -131071, which a plain test against the
    // upper limit would let through.
    struct Case {
        int w, h;
    } refused[] = {{0, 10}, {10, 0}, {0, 0}, {-1, 5}, {5, -1}, {201, 200}, {40001, 1}, {1, 40001}, {65535, 65535}};
    for (const Case& c : refused) {
        EXPECT_EQ(SetMapSize(c.w, c.h), 0) << c.w << "x" << c.h;
        // A refused call must leave the size already in force untouched.
        EXPECT_EQ(GetMapWidth(), 200);
        EXPECT_EQ(GetMapHeight(), 200);
    }
    EXPECT_EQ(SetMapSize(40000, 1), 40000);
    EXPECT_EQ(SetMapSize(1, 40000), 1);
    EXPECT_EQ(GetMapHeight(), 40000);
    EXPECT_EQ(SetMapSize(160, 250), 160);
}

TEST(MapGeometry, SquareAndMapUnitConversionsBothWays)
{
    for (POINT square : {POINT {0, 0}, POINT {3, 7}, POINT {199, 199}, POINT {12, 0}}) {
        // A square is 5 map points wide and its centre is at offset 2: square (3, 7) becomes (17,
        // 37), and dividing by 5 leads back to (3, 7).
        POINT p = square;
        SquareToMapPoint(p);
        EXPECT_TRUE(Same(p, POINT {square.x * 5 + 2, square.y * 5 + 2}));
        MapPointToSquare(p);
        EXPECT_TRUE(Same(p, square));
        p = square;
        SquareToMapCorner(p);
        EXPECT_TRUE(Same(p, POINT {square.x * 5, square.y * 5}));
        // The five points lie on one diagonal of the square, so offsets 0 to 4 each occur once on
        // both axes.
        for (int dx = 0; dx < 5; ++dx) {
            POINT q {p.x + dx, p.y + 4 - dx};
            MapPointToSquare(q);
            EXPECT_TRUE(Same(q, square)) << "every map point of the square maps back to it";
        }
    }
    struct RectCase {
        RECT map;
        RECT squares;
    } rects[] = {
        {{0, 0, 5, 5}, {0, 0, 1, 1}},
        {{0, 0, 6, 6}, {0, 0, 2, 2}},
        {{10, 10, 15, 15}, {2, 2, 3, 3}},
        {{12, 12, 12, 12}, {2, 2, 3, 3}},
        {{12, 12, 17, 17}, {2, 2, 4, 4}},
    };
    // Left and top round down, right and bottom round up, so a square touched in part is included:
    // 12 to 17 becomes 2 to 4. The empty rectangle at 12 still covers square 2.
    for (const RectCase& c : rects) {
        RECT r = c.map;
        MapRectToSquareRect(r);
        EXPECT_TRUE(Same(r, c.squares));
    }
    RECT r {1, 2, 3, 4};
    SquareRectToMapRect(r);
    EXPECT_TRUE(Same(r, RECT {5, 10, 15, 20}));
    MapRectToSquareRect(r);
    EXPECT_TRUE(Same(r, RECT {1, 2, 3, 4}));
}

TEST(MapGeometry, PicturePixelsOnSquareAndNonSquareMaps)
{
    for (int width : {200, 80, 300}) {
        ScopedWorldMap map(width, 40000 / width);
        ASSERT_TRUE(map.Accepted());
        for (POINT square : {POINT {0, 0}, POINT {5, 2}, POINT {width - 1, 0}, POINT {0, 40000 / width - 1}}) {
            POINT pixel = square;
            SquareToMapPicture(pixel);
            // On a map taller than wide this can be negative: width 80 and square (0, 499) give 32
            // * (80 - 499) = -13408.
            EXPECT_EQ(pixel.x, 32 * (width + square.x - square.y));
            EXPECT_EQ(pixel.y, 16 * (square.x + square.y + 1));
            POINT centre = square;
            SquareToMapPoint(centre);
            MapPointToMapPicture(centre);
            EXPECT_TRUE(Same(centre, pixel)) << "a square's centre point lands on its diamond's centre";
        }
        // One square to the right moves half a diamond right and down.
        POINT a {4, 4};
        POINT b {5, 4};
        SquareToMapPicture(a);
        SquareToMapPicture(b);
        EXPECT_EQ(b.x - a.x, 32);
        EXPECT_EQ(b.y - a.y, 16);
    }
}

TEST(MapGeometry, RectangleHelpers)
{
    // Half the size, rounded down, goes to the left and top: 10 - 5 / 2 = 8, and 8 + 5 = 13 on the
    // right.
    EXPECT_TRUE(Same(RectAroundPoint(10, 20, 5, 4), RECT {8, 18, 13, 22}));
    EXPECT_TRUE(Same(RectAroundPoint(POINT {0, 0}, SIZE {5, 5}), RECT {-2, -2, 3, 3}));
    EXPECT_TRUE(Same(GetRectCenter(RECT {-3, -3, 0, 0}), POINT {-1, -1})) << "truncated toward zero";
}

TEST(MapGeometry, DirectionsSectorsAndFacings)
{
    struct Case {
        POINT to;
        int sector;
    } sectors[] = {
        {{0, 0}, 0},
        {{2, -1}, 3},
        {{1, -1}, 2},
        {{-1, 0}, 12},
        {{0, 1}, 8},
        {{1, 0}, 4},
        {{0, -1}, 0},
        {{1, -2}, 1},
        {{1, -3}, 0},
        {{-1, -2}, 15},
        {{-2, -1}, 13},
        {{-3, -1}, 12},
        {{-1, -1}, 14},
        {{3, 1}, 4},
        {{2, 1}, 5},
        {{1, 1}, 6},
        {{1, 2}, 7},
        {{-2, 1}, 11},
        {{-1, 1}, 10},
        {{-1, 2}, 9},
        {{-1, 3}, 8},
    };
    // Sectors run clockwise from 0 for up, with y growing downward. They are not equal slices: (1,
    // -3) is about 18 degrees off and still counts as 0, where rounding to the nearest 22.5
    // degrees would give 1.
    for (const Case& c : sectors)
        EXPECT_EQ(GetDirection16(POINT {0, 0}, c.to), c.sector) << c.to.x << "," << c.to.y;
    // Each value is (s + 1) / 2 modulo 8, so sector 15 wraps to 0. The sectors 16 and -1 give 8,
    // which StepInDirection refuses as a direction.
    const int eight[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0};
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(Direction16To8(s), eight[s]);
    EXPECT_EQ(Direction16To8(16), 8);
    EXPECT_EQ(Direction16To8(-1), 8);
    EXPECT_EQ(GetDirection8(POINT {5, 5}, POINT {6, 4}), 1);

    EXPECT_FALSE(IsInDirectionCone(POINT {0, 0}, POINT {0, -3}, 0, 0)) << "width 0 never";
    EXPECT_TRUE(IsInDirectionCone(POINT {0, 0}, POINT {0, 3}, 0, 8)) << "width 8 always";
    EXPECT_FALSE(IsInDirectionCone(POINT {0, 0}, POINT {0, -3}, 0, 9));
    // Width 1 around direction 0 takes the sectors 15, 0 and 1, one on either side of twice the
    // direction.
    EXPECT_TRUE(IsInDirectionCone(POINT {0, 0}, POINT {0, -3}, 0, 1));
    EXPECT_TRUE(IsInDirectionCone(POINT {0, 0}, POINT {1, -2}, 0, 1)); // sector 1
    EXPECT_FALSE(IsInDirectionCone(POINT {0, 0}, POINT {1, -1}, 0, 1)); // sector 2
    EXPECT_TRUE(IsInDirectionCone(POINT {0, 0}, POINT {-1, -2}, 0, 1)); // sector 15
    EXPECT_TRUE(IsInDirectionCone(POINT {0, 0}, POINT {0, 3}, 4, 1));

    struct Facing {
        int x, y, facing;
    } facings[] = {{1, -1, 0}, {1, 1, 2}, {-1, -1, 6}, {0, -1, 7}, {0, 0, 1}, {-1, 1, 4}, {-3, 1, 4}, {-1, 3, 3}};
    for (const Facing& f : facings)
        EXPECT_EQ(GetVectorFacing(f.x, f.y), f.facing) << f.x << "," << f.y;
    // For the same step GetDirection8 gives 1: facing is one less than the direction here, and
    // straight up wraps to 7.
    EXPECT_EQ(GetFacing(POINT {3, 3}, POINT {4, 2}), 0);
}

TEST(MapGeometry, StepsInsideAndOutsideTheMap)
{
    ScopedWorldMap map(10, 20);
    POINT p {0, 0};
    // StepInsideMap moves first and checks afterwards, so the point has to be set anew after a
    // failure.
    EXPECT_FALSE(StepInsideMap(p, 0, 1));
    EXPECT_TRUE(Same(p, POINT {0, -1})) << "the point stays moved";
    p = POINT {0, 0};
    EXPECT_TRUE(StepInsideMap(p, 3, 9));
    EXPECT_TRUE(Same(p, POINT {9, 9}));
    EXPECT_FALSE(StepInsideMap(p, 2, 1)) << "x 10 is off a 10-wide map";
    p = POINT {5, 5};
    EXPECT_FALSE(StepInDirection(p, 8, 1));
    EXPECT_FALSE(StepInDirection(p, -1, 1));
    EXPECT_TRUE(Same(p, POINT {5, 5}));
    const POINT expected[] = {{5, 3}, {7, 3}, {7, 5}, {7, 7}, {5, 7}, {3, 7}, {3, 5}, {3, 3}};
    for (int d = 0; d < 8; ++d) {
        p = POINT {5, 5};
        EXPECT_TRUE(StepInDirection(p, d, 2));
        EXPECT_TRUE(Same(p, expected[d])) << d;
    }
}

TEST(MapGeometry, DistancesAndTravelTimes)
{
    EXPECT_EQ(GetMapDistance(POINT {0, 0}, POINT {3, 4}), 5);
    EXPECT_EQ(GetMapDistance(POINT {0, 0}, POINT {1, 1}), 1);
    // 200000 squared is 40000000000, too big for 32 bits, so the squares have to be summed in a
    // wider type.
    EXPECT_EQ(GetMapDistance(POINT {-100000, 0}, POINT {100000, 0}), 200000) << "no overflow";
    // Days are the distance over 30 rounded up; arrival is days rounded up to a multiple of 10,
    // and at least 10: 301 gives 11 days and arrival 20.
    struct Days {
        int dx, days, arrival;
    } days[] = {{0, 0, 10}, {30, 1, 10}, {31, 2, 10}, {300, 10, 10}, {301, 11, 20}, {600, 20, 20}};
    for (const Days& d : days) {
        EXPECT_EQ(GetTravelDays(POINT {0, 0}, POINT {d.dx, 0}), d.days) << d.dx;
        EXPECT_EQ(GetArrivalDays(POINT {0, 0}, POINT {d.dx, 0}), d.arrival) << d.dx;
    }
    // Mean of (3 + 4) and 5 is 6.
    EXPECT_EQ(GetTravelTime(POINT {0, 0}, POINT {3, 4}, 1), 6);
    EXPECT_EQ(GetTravelTime(POINT {0, 0}, POINT {3, 4}, 4), 2);
    EXPECT_EQ(GetTravelTime(POINT {0, 0}, POINT {3, 4}, 0), 6) << "speed 0 divides by 1";
    EXPECT_EQ(GetTravelTime(POINT {0, 0}, POINT {3, 4}, -5), 6);
}

namespace {

class CTestMapObject : public CMapObjectData {
public:
    CTestMapObject(int kind, RECT rect)
    {
        SetKind(kind);
        SetIndex(0);
        SetMapRect(rect);
    }
};

// A route search that answers a fixed path of square indexes.
class FixedRoute : public IUnitRouteSearch {
public:
    std::vector<int> path;
    int from = -1;
    int to = -1;
    CMapObjectData* fromObject = nullptr;

    void FindSquareRoute(int fromSquare, int toSquare, CSquareList& out) override
    {
        from = fromSquare;
        to = toSquare;
        Fill(out);
    }
    void FindObjectRoute(CMapObjectData* object, int toSquare, CSquareList& out) override
    {
        fromObject = object;
        to = toSquare;
        Fill(out);
    }

private:
    void Fill(CSquareList& out)
    {
        out.RemoveAll();
        for (int index : path)
            out.Add(GetSquareByIndex(index));
    }
};

class RouteTest : public testing::Test {
protected:
    RouteTest()
        : map(10, 10)
    {
        PrepareAllSquares();
    }
    // The installed search is this fixture's own member, so it must be unhooked before the member
    // is destroyed.
    ~RouteTest() override { SetUnitRouteSearch(nullptr); }

    // Terrain 10 is water.
    void MakeWater(int index)
    {
        BYTE form[CSquareData::kFormSize] = {0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 10, 0, 0, 0, 0};
        ByteCursor cursor(form, sizeof(form));
        GetSquareByIndex(index)->LoadFromScenario(&cursor, index);
    }

    ScopedWorldMap map;
    FixedRoute route;
};

} // namespace

TEST_F(RouteTest, RouteTravelTimeCountsLandAndWaterApart)
{
    CSquareList squares;
    EXPECT_EQ(GetRouteTravelTime(squares, 4, 4), 0);
    for (int i = 0; i < 3; ++i)
        squares.Add(GetSquareByIndex(i));
    // Each square costs 10. Land and water are divided by their own speeds and rounded up apart,
    // so below 23 / 4 = 5 and 12 / 3 = 4.
    EXPECT_EQ(GetRouteTravelTime(squares, 4, 1), 8) << "(30 + 3) / 4";
    MakeWater(1);
    EXPECT_EQ(GetRouteTravelTime(squares, 4, 3), 5 + 4) << "(20 + 3) / 4 + (10 + 2) / 3";
    EXPECT_EQ(GetRouteTravelTime(squares, 0, -2), 30) << "speeds below 1 count as 1";
}

TEST_F(RouteTest, RouteBetweenPointsDropsBothEnds)
{
    EXPECT_EQ(GetRouteTravelTimeBetweenPoints(POINT {2, 2}, POINT {27, 2}, 1, 1), 0) << "no search installed";
    SetUnitRouteSearch(&route);
    route.path = {0, 1, 2, 3, 4, 5};
    // Dropping 0 and 5 leaves four squares: 4 * 10 / 2 = 20.
    EXPECT_EQ(GetRouteTravelTimeBetweenPoints(POINT {2, 2}, POINT {27, 7}, 2, 2), 20);
    EXPECT_EQ(route.from, 0);
    EXPECT_EQ(route.to, 15) << "square (5, 1) on a 10-wide map";
    route.path = {7};
    EXPECT_EQ(GetRouteTravelTimeBetweenPoints(POINT {2, 2}, POINT {27, 7}, 2, 2), 0);
}

TEST_F(RouteTest, RouteToAFacilityStopsAtItsEdge)
{
    SetUnitRouteSearch(&route);
    CTestMapObject unit(kGameDataUnit, RECT {2, 2, 2, 2});
    // A city covering squares (4..5, 0..1) and half of column 6.
    CTestMapObject city(kGameDataCity, RECT {20, 0, 32, 10});
    // Squares 1, 2, 3 and 6 are left to count, which makes 4 * 10 = 40 at speed 1.
    route.path = {0, 1, 2, 3, 4, 5, 6, 7};
    // Ends dropped: 1 2 3 4 5 6; walking back, 6 only partly inside stays,
    // 5 and 4 are wholly inside and go, 3 does not meet the city: stop.
    EXPECT_EQ(GetRouteTravelTimeBetweenObjects(&unit, &city, 1, 1), 40);
    EXPECT_EQ(route.fromObject, &unit);
    EXPECT_EQ(route.to, 15) << "the city's centre square (5, 1)";

    CTestMapObject target(kGameDataUnit, RECT {20, 0, 32, 10});
    EXPECT_EQ(GetRouteTravelTimeBetweenObjects(&unit, &target, 1, 1), 60) << "a unit target keeps every square";
    CTestMapObject pointCity(kGameDataCity, RECT {22, 2, 22, 2});
    EXPECT_EQ(GetRouteTravelTimeBetweenObjects(&unit, &pointCity, 1, 1), 60) << "an empty rectangle trims nothing";
    EXPECT_EQ(GetRouteTravelTimeBetweenObjects(nullptr, &city, 1, 1), 0);
    // Centres (2, 2) and (26, 5): grid 24 + 3, straight 24.
    EXPECT_EQ(GetTravelTimeBetweenObjects(&unit, &target, 1), (24 + 3 + 24) / 2);
}

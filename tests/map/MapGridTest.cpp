/*
 * Checks the conversions between map squares and map pixels, the picking of a square under a
 * pixel, and the walk over the squares that a pixel rectangle touches. One fixture builds a
 * uniform map for each of several shapes, and its tests compare the conversions with each other,
 * with the world's projection and with a slow pixel-by-pixel reference. The other uses one fixed
 * map and changes the height of a single square before picking. In both, the map must exist before
 * its squares are prepared and filled, and the fields must be set before a pick reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "map/ground/MapGrid.h"
#include "tests/support/MapSquareFixtures.h"
#include "tests/support/WorldFixtures.h"
#include "world/records/MapGeometry.h"

namespace {

struct MapShape {
    int width, height;
};

class MapGridShapes : public ::testing::TestWithParam<MapShape> {
protected:
    void SetUp() override
    {
        m_map = std::make_unique<ScopedWorldMap>(GetParam().width, GetParam().height);
        // A fatal check, so that no squares are prepared or filled when the map was refused.
        ASSERT_TRUE(m_map->Accepted());
        PrepareAllSquares();
        FillMapSquares(SquareFields {});
    }
    // Holds the map for the length of one test; it goes when the fixture object is destroyed.
    std::unique_ptr<ScopedWorldMap> m_map;
};

TEST_P(MapGridShapes, EveryCentrePixelPicksItsSquareFlatAndRaised)
{
    for (int y = 0; y < GetParam().height; ++y)
        for (int x = 0; x < GetParam().width; ++x) {
            const POINT c = MapSquareCenterToPixel(x, y);
            // On uniform ground the flat conversion and the height-aware pick have to agree at a
            // square's centre.
            const CSquarePos flat = MapPixelToSquare(c.x, c.y);
            const CSquarePos raised = PickSquareAtMapPixel(c.x, c.y);
            ASSERT_EQ(std::make_pair(flat.x, flat.y), std::make_pair(x, y)) << x << "," << y;
            ASSERT_EQ(std::make_pair(raised.x, raised.y), std::make_pair(x, y)) << x << "," << y;
        }
}

TEST_P(MapGridShapes, TopLeftPixelOfABoxPicksTheSquareToItsUpperLeft)
{
    for (int y = 0; y < GetParam().height; ++y)
        for (int x = 0; x < GetParam().width; ++x) {
            const POINT p = MapSquareToPixel(x, y);
            const CSquarePos s = MapPixelToSquare(p.x, p.y);
            // The corner of the 64 by 32 box lies outside the square's own diamond. For x = 0 the
            // answer is -1: the conversion reports a square off the map and does not clamp it.
            ASSERT_EQ(std::make_pair(s.x, s.y), std::make_pair(x - 1, y)) << x << "," << y;
        }
}

TEST_P(MapGridShapes, CentreAgreesWithTheWorldsProjection)
{
    for (int y = 0; y < GetParam().height; ++y)
        for (int x = 0; x < GetParam().width; ++x) {
            POINT world {x, y};
            // Converts in place: the point goes in as a square and comes out as pixels.
            SquareToMapPicture(world);
            const POINT c = MapSquareCenterToPixel(x, y);
            ASSERT_EQ(c.x, world.x);
            ASSERT_EQ(c.y, world.y);
        }
}

TEST_P(MapGridShapes, PointAboveTheTopCornerLiesOffTheMap)
{
    const POINT top = MapSquareCenterToPixel(0, 0);
    // A square's box is 32 pixels high, so 40 pixels above the centre is clear of the topmost
    // square. A negative coordinate is how the pick reports a miss.
    const CSquarePos s = PickSquareAtMapPixel(top.x, top.y - 40);
    EXPECT_TRUE(s.x < 0 || s.y < 0);
}

// The map's picture is exactly the boxes of its squares: its left edge is the
// left corner's box (x = 0 only on a square map), its right edge the right
// corner's, and its size the one the map pixel size gives.
TEST_P(MapGridShapes, ThePictureRectangleIsTheSquaresBoxes)
{
    // Starts inside out, so the first box replaces all four edges.
    RECT boxes {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < GetParam().height; ++y)
        for (int x = 0; x < GetParam().width; ++x) {
            const POINT p = MapSquareToPixel(x, y);
            boxes.left = std::min(boxes.left, p.x);
            boxes.top = std::min(boxes.top, p.y);
            boxes.right = std::max(boxes.right, p.x + 64);
            boxes.bottom = std::max(boxes.bottom, p.y + 32);
        }
    const RECT picture = GetMapPixelRect();
    EXPECT_EQ(picture.left, boxes.left);
    EXPECT_EQ(picture.top, boxes.top);
    EXPECT_EQ(picture.right, boxes.right);
    EXPECT_EQ(picture.bottom, boxes.bottom);
    const SIZE size = GetMapPixelSize();
    EXPECT_EQ(picture.right - picture.left, size.cx);
    EXPECT_EQ(picture.bottom - picture.top, size.cy);
}

// Reference: every pixel of the rectangle picked one by one.
std::set<std::pair<int, int>> PickedSquares(const RECT& r)
{
    std::set<std::pair<int, int>> picked;
    // The right and bottom edges are exclusive, as usual for a RECT.
    for (LONG py = r.top; py < r.bottom; ++py)
        for (LONG px = r.left; px < r.right; ++px) {
            const CSquarePos s = MapPixelToSquare(px, py);
            // Pixels beside the map are dropped, so a rectangle wholly off the map gives an empty
            // set. The set also merges the many pixels that fall on one square.
            if (IsSquareOnMap(s.x, s.y))
                picked.insert({s.x, s.y});
        }
    return picked;
}

TEST_P(MapGridShapes, WalkVisitsExactlyThePickedSquaresOnce)
{
    const int w = GetParam().width, h = GetParam().height;
    // The seed depends on the shape alone, so a failing rectangle comes up again on the next run;
    // for 24 by 24 it is 12345 + 2424 = 14769.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(w * 100 + h);
    auto next = [&seed](int n) {
        // The unsigned product wraps by design. The lowest eight bits are shifted out because they
        // repeat soonest in such a generator; the result lies in 0 to n - 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int trial = 0; trial < 300; ++trial) {
        // Lets rectangles start off the picture as well as on it: for 24 by 24, l runs from -100
        // to 1635 and t from -100 to 867.
        const LONG l = next((w + h) * 32 + 200) - 100, t = next((w + h) * 16 + 200) - 100;
        // Width is 1 to 300 and height 1 to 200, so no rectangle is empty. Braces evaluate from
        // left to right, which keeps the order of the draws fixed.
        const RECT r {l, t, l + 1 + next(300), t + 1 + next(200)};
        // A list rather than a set, so that a square visited twice shows up as a difference in
        // size.
        std::vector<std::pair<int, int>> visited;
        ForEachSquareInMapRect(r, [&](int x, int y) { visited.push_back({x, y}); });
        const std::set<std::pair<int, int>> unique(visited.begin(), visited.end());
        ASSERT_EQ(unique.size(), visited.size()) << "a square visited twice";
        ASSERT_EQ(unique, PickedSquares(r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// One square map, one wide and one tall; the last two are each other's transpose, which brings out
// a mix-up of width and height. The names read like "20x13".
INSTANTIATE_TEST_SUITE_P(Shapes, MapGridShapes,
    ::testing::Values(MapShape {24, 24}, MapShape {20, 13}, MapShape {13, 20}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

class MapGridRaised : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_map.Accepted());
        PrepareAllSquares();
        FillMapSquares(SquareFields {});
    }
    ScopedWorldMap m_map {24, 24};
};

TEST_F(MapGridRaised, ClickOnARaisedTopPicksTheRaisedSquareNotTheOneBehind)
{
    SquareFields raised;
    raised.height = 3;
    // Three of the four corner bits are set, 1 + 4 + 8 = 13; the bit of value 2 stays clear, so
    // the bottom corner is not lifted.
    raised.slope = 1 | 4 | 8; // top, left and right corners lifted
    SetSquareFields(10, 10, raised);
    const POINT c = MapSquareCenterToPixel(10, 10);
    // Drawn 20 pixels up: a point of its raised top that the flat map gives
    // to the square behind it.
    const POINT top {c.x, c.y - 10};
    const CSquarePos flat = MapPixelToSquare(top.x, top.y);
    ASSERT_FALSE(flat.x == 10 && flat.y == 10);
    const CSquarePos picked = PickSquareAtMapPixel(top.x, top.y);
    EXPECT_EQ(picked.x, 10);
    EXPECT_EQ(picked.y, 10);
    // Below its lowered-looking bottom the square in front answers again.
    const CSquarePos front = PickSquareAtMapPixel(c.x, c.y + 24);
    EXPECT_EQ(front.x, 11);
    EXPECT_EQ(front.y, 11);
}

TEST_F(MapGridRaised, GroundLevelZeroSquaresAreFoundBelowTheirFlatDiamond)
{
    SquareFields low;
    low.height = 0;
    SetSquareFields(5, 7, low);
    const POINT c = MapSquareCenterToPixel(5, 7);
    // The height-aware pick is asked here, not the flat conversion, since the answer has to follow
    // the square's own height.
    const CSquarePos picked = PickSquareAtMapPixel(c.x, c.y + 10);
    EXPECT_EQ(picked.x, 5);
    EXPECT_EQ(picked.y, 7);
}

} // namespace

/*
 * Checks square positions against the size of the map and the helpers that align one rectangle to
 * another, to a point or into a frame. The map size comes from an object installed by pointer,
 * which all positions share, so each test that installs one takes it out again before it ends. The
 * rectangle tests run tables of cases: a fresh copy of the rectangle is changed in place and
 * compared with the wanted one. Each axis is worked out on its own, and its flags decide whether
 * it moves.
 */
#include "ui/SquarePos.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "world/records/MapGeometry.h"

namespace {

struct MapSize : ISquareMapSize {
    int width = 0;
    int height = 0;
    int GetMapWidth() const override { return width; }
    int GetMapHeight() const override { return height; }
};

// Installs a map size for one test and removes it afterwards.
class ScopedMapSize {
public:
    ScopedMapSize(int w, int h)
    {
        m_size.width = w;
        m_size.height = h;
        SetSquareMapSize(&m_size);
    }
    // The installed pointer refers to m_size, so it has to be removed before that member is
    // destroyed. It is set to null, not to an earlier size, so two of these objects must not be
    // nested.
    ~ScopedMapSize() { SetSquareMapSize(nullptr); }

private:
    MapSize m_size;
};

// RECT is a plain Windows structure without a comparison operator, so its four fields are compared
// one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT& got, const RECT& want)
{
    if (Same(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.left << ", " << got.top << ")-(" << got.right << ", "
                                         << got.bottom << "), want (" << want.left << ", " << want.top << ")-("
                                         << want.right << ", " << want.bottom << ")";
}

} // namespace

TEST(SquarePos, DefaultsAndLayout)
{
    CSquarePos pos;
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);
    // Equal sizes mean that the class adds no data and no virtual functions to the four-byte
    // coordinates of a POINT; either would make it larger.
    static_assert(sizeof(CSquarePos) == sizeof(POINT));
    static_assert(sizeof(CSquareRect) == sizeof(RECT));
    CSquareRect rect;
    EXPECT_TRUE(RectIs(rect, RECT {0, 0, 0, 0}));
    CSquarePos fromPoint(POINT {3, -1});
    EXPECT_EQ(fromPoint.x, 3);
    EXPECT_EQ(fromPoint.y, -1);
}

TEST(SquarePos, IsOnMap)
{
    // A 40 x 30 map has the squares 0 to 39 and 0 to 29, so the width and the height themselves
    // are already outside.
    ScopedMapSize size(40, 30);
    struct Case {
        LONG x, y;
        bool on;
    } cases[] = {
        {0, 0, true},
        {39, 29, true},
        {-1, 0, false},
        {40, 0, false},
        {0, -1, false},
        {0, 30, false},
        {-1, -1, false},
        {INT32_MAX, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSquarePos(c.x, c.y).IsOnMap(), c.on) << c.x << ", " << c.y;
}

TEST(SquarePos, NothingIsOnMapWithoutAMapSize)
{
    // The size is cleared here as well, so the result does not depend on the tests that ran
    // before. With no size installed a position is off the map, just as on a map of 0 x 0.
    SetSquareMapSize(nullptr);
    EXPECT_FALSE(CSquarePos(0, 0).IsOnMap());
    ScopedMapSize empty(0, 0);
    EXPECT_FALSE(CSquarePos(0, 0).IsOnMap());
}

TEST(SquarePos, FollowsTheWorldMapSize)
{
    InstallWorldSquareMapSize();
    ASSERT_EQ(SetMapSize(12, 7), 12);
    EXPECT_TRUE(CSquarePos(11, 6).IsOnMap());
    EXPECT_FALSE(CSquarePos(12, 6).IsOnMap());
    EXPECT_FALSE(CSquarePos(11, 7).IsOnMap());
    // Nothing is installed again after the change: the size is asked for at each check and not
    // remembered from the first one.
    SetMapSize(20, 10);
    EXPECT_TRUE(CSquarePos(19, 9).IsOnMap()) << "a new map size is seen at once";
    SetMapSize(1, 1);
    SetSquareMapSize(nullptr);
}

TEST(SquarePos, AlignRect)
{
    // The frame is 200 x 60 and the rectangle 10 x 20. Centred, it starts at 100 + (200 - 10) / 2
    // = 195 and 200 + (60 - 20) / 2 = 220. An axis without a flag keeps its place, even outside
    // the frame.
    const RECT other {100, 200, 300, 260};
    struct Case {
        UINT flags;
        RECT want;
    } cases[] = {
        {0, {0, 0, 10, 20}},
        {kAlignLeft, {100, 0, 110, 20}},
        {kAlignRight, {290, 0, 300, 20}},
        {kAlignHCenter, {195, 0, 205, 20}},
        {kAlignTop, {0, 200, 10, 220}},
        {kAlignBottom, {0, 240, 10, 260}},
        {kAlignVCenter, {0, 220, 10, 240}},
        {kAlignLeft | kAlignBottom, {100, 240, 110, 260}},
        {kAlignCenter, {195, 220, 205, 240}},
    };
    for (const Case& c : cases) {
        RECT rect {0, 0, 10, 20};
        AlignRect(rect, other, c.flags);
        EXPECT_TRUE(RectIs(rect, c.want)) << "flags " << c.flags;
    }
}

TEST(SquarePos, AlignRectCentreRoundsTowardZero)
{
    // Offsets of +1.5 and -1.5 become +1 and -1.
    RECT rect {0, 0, 3, 3};
    // It is the distance moved that is rounded, not the final place, so the result depends on the
    // start: the same 3 x 3 rectangle ends at 1 when it comes from 0 and at 2 when it comes from
    // 3.
    AlignRect(rect, RECT {0, 0, 6, 6}, kAlignCenter);
    EXPECT_TRUE(RectIs(rect, RECT {1, 1, 4, 4}));
    rect = RECT {3, 3, 6, 6};
    AlignRect(rect, RECT {0, 0, 6, 6}, kAlignCenter);
    EXPECT_TRUE(RectIs(rect, RECT {2, 2, 5, 5}));
}

TEST(SquarePos, AlignRectAtExtremeValuesDoesNotOverflow)
{
    // The move is 4294967285 on each axis, more than a signed 32-bit number can hold, so the
    // distance has to be worked out in a wider type.
    RECT rect {INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10};
    AlignRect(rect, RECT {INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX}, kAlignCenter);
    EXPECT_TRUE(RectIs(rect, RECT {INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX}));
}

TEST(SquarePos, AlignRectAtPoint)
{
    // The point acts as a rectangle of one pixel, (50, 50)-(51, 51). Aligned right, the edge is
    // therefore at 51 and the point is the last pixel covered. Centred, a width of 10 or 11 starts
    // at 45.
    struct Case {
        RECT rect;
        UINT flags;
        RECT want;
    } cases[] = {
        {{0, 0, 10, 10}, kAlignCenter, {45, 45, 55, 55}},
        {{0, 0, 11, 11}, kAlignCenter, {45, 45, 56, 56}},
        {{0, 0, 11, 10}, kAlignCenter, {45, 45, 56, 55}},
        {{0, 0, 10, 10}, kAlignLeft | kAlignTop, {50, 50, 60, 60}},
        {{0, 0, 11, 11}, kAlignRight | kAlignBottom, {40, 40, 51, 51}},
        {{5, 6, 15, 16}, 0, {5, 6, 15, 16}},
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        AlignRectAtPoint(rect, POINT {50, 50}, c.flags);
        EXPECT_TRUE(RectIs(rect, c.want)) << "flags " << c.flags;
    }
}

TEST(SquarePos, FitRectInto)
{
    const RECT other {100, 100, 200, 200};
    // On an axis without flags an oversized rectangle takes the frame's size, and one that sticks
    // out is pushed back with its size kept: 190..210 becomes 180..200. On a flagged axis the
    // rectangle is aligned and keeps its size even if it is too wide: 200 wide, centred on 150, it
    // covers 50..250.
    struct Case {
        const char* what;
        RECT rect;
        UINT flags;
        RECT want;
    } cases[] = {
        {"inside stays", {120, 130, 150, 160}, 0, {120, 130, 150, 160}},
        {"wider takes the width", {50, 120, 250, 130}, 0, {100, 120, 200, 130}},
        {"taller takes the height", {120, 0, 130, 300}, 0, {120, 100, 130, 200}},
        {"out on the left", {90, 120, 110, 130}, 0, {100, 120, 120, 130}},
        {"out on the right", {190, 120, 210, 130}, 0, {180, 120, 200, 130}},
        {"out at the top", {120, 90, 130, 110}, 0, {120, 100, 130, 120}},
        {"out at the bottom", {120, 195, 130, 215}, 0, {120, 180, 130, 200}},
        {"flags win", {120, 130, 150, 160}, kAlignRight | kAlignTop, {170, 100, 200, 130}},
        {"flags keep a wide size", {0, 120, 200, 130}, kAlignHCenter, {50, 120, 250, 130}},
        {"one direction flagged", {0, 190, 20, 220}, kAlignLeft, {100, 170, 120, 200}},
        {"exact fit", {100, 100, 200, 200}, 0, {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        RECT rect = c.rect;
        FitRectInto(rect, other, c.flags);
        EXPECT_TRUE(RectIs(rect, c.want)) << c.what;
    }
}

// The layout tables of the map's unit figures and facility pictures.
#include <gtest/gtest.h>

#include <set>

#include "map/display/FacilityPictureSets.h"
#include "map/display/UnitLayout.h"

namespace {

// groupZeroType is the type standing in group 0, given beside the figure's own type because a
// class 0 figure takes over the layout of group 0. Type 0 beside type 18 is laid out as large, for
// example.
struct OffsetCase {
    int level, type, group, index, groupZeroType;
    POINT expected;
};

// A few figures from each corner of the table: the mirrored groups, the
// classes, a foot type drawn large beside a large group 0, and the one
// figure that does not mirror exactly.
const OffsetCase kOffsets[] = {
    {0, 0, 0, 0, 0, {0, 0}},
    {0, 5, 1, 0, 5, {-20, 0}},
    {0, 12, 2, 0, 12, {26, 0}},
    {1, 0, 0, 4, 0, {0, -6}},
    {1, 0, 2, 1, 0, {24, 0}},
    {1, 0, 4, 0, 0, {-6, 9}},
    {2, 6, 3, 1, 6, {8, -10}},
    {3, 0, 1, 2, 18, {-36, 0}}, // class 0 beside a large group 0 counts as large
    {3, 0, 0, 5, 0, {16, 0}},
    {4, 0, 3, 6, 0, {0, -12}},
    {4, 0, 4, 6, 0, {0, 13}}, // not (0, 12)
    {4, 10, 4, 6, 10, {0, 13}},
    {4, 0, 4, 5, 0, {18, 12}},
    {5, 7, 0, 3, 7, {18, 0}},
    {5, 19, 2, 8, 19, {30, 3}},
    {6, 0, 2, 10, 0, {24, 12}},
    {6, 6, 4, 2, 6, {14, 17}},
    {6, 15, 3, 10, 15, {12, -12}},
};

TEST(UnitLayoutTest, FigureOffsetsFollowTheLayoutOfTheirLevelClassAndGroup)
{
    for (const OffsetCase& c : kOffsets) {
        // The point starts at (-99, -99), which no row expects, so a call that returns TRUE
        // without writing the point still fails the comparisons.
        POINT p {-99, -99};
        ASSERT_TRUE(GetUnitFigureOffset(p, c.level, c.type, c.group, c.index, c.groupZeroType))
            << c.level << " " << c.type << " " << c.group << " " << c.index;
        EXPECT_EQ(p.x, c.expected.x) << c.level << " " << c.type << " " << c.group << " " << c.index;
        EXPECT_EQ(p.y, c.expected.y) << c.level << " " << c.type << " " << c.group << " " << c.index;
    }
}

TEST(UnitLayoutTest, EveryCountedFigureHasAnOffsetAndNoneBeyondTheCount)
{
    // The sweep passes the same type for the figure and for group 0, so it covers uniform units.
    // Mixed ones are left to the rows of kOffsets.
    for (int level = 0; level < kUnitSizeLevels; ++level)
        for (int type = 0; type < kUnitFigureKinds; ++type)
            for (int group = 0; group < kUnitFigureGroups; ++group) {
                const int count = GetUnitFigureCount(level, group, type, type);
                // A count of 0 would leave the loop below empty and prove nothing, so the test
                // stops here.
                ASSERT_GE(count, 1);
                POINT p {};
                for (int i = 0; i < count; ++i)
                    EXPECT_TRUE(GetUnitFigureOffset(p, level, type, group, i, type));
                // The count is an exclusive bound: with 5 figures, indices 0 to 4 have offsets and
                // index 5 is the first one refused.
                EXPECT_FALSE(GetUnitFigureOffset(p, level, type, group, count, type));
            }
    // One argument is out of range in each call: type 20, level 7, then group 5. The 7s show that
    // a refusal leaves the caller's point as it was.
    POINT p {7, 7};
    EXPECT_FALSE(GetUnitFigureOffset(p, 0, 20, 0, 0, 0));
    EXPECT_FALSE(GetUnitFigureOffset(p, 7, 0, 0, 0, 0));
    EXPECT_FALSE(GetUnitFigureOffset(p, 0, 0, 5, 0, 0));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 7);
}

TEST(UnitLayoutTest, CountsAndClassesByLevelAndType)
{
    // The group comes before the type here, while GetUnitFigureOffset takes the type before the
    // group. All of them are plain ints, so the compiler does not notice a swap.
    EXPECT_EQ(GetUnitFigureCount(6, 0, 0, 0), 9);
    EXPECT_EQ(GetUnitFigureCount(6, 3, 0, 0), 11);
    EXPECT_EQ(GetUnitFigureCount(6, 0, 5, 5), 5);
    EXPECT_EQ(GetUnitFigureCount(6, 1, 5, 5), 3);
    EXPECT_EQ(GetUnitFigureCount(3, 1, 12, 12), 5);
    EXPECT_EQ(GetUnitFigureCount(3, 0, 0, 12), 1) << "a foot group beside engines stands as they do";
    // Type 0 takes class 2 from type 12 in group 0, while type 5 keeps its own class 1. A group 0
    // of -1 leaves type 0 in class 0, and an unknown type gives -1.
    EXPECT_EQ(GetUnitClass(0, 12), 2);
    EXPECT_EQ(GetUnitClass(5, 12), 1) << "only class 0 follows group 0";
    EXPECT_EQ(GetUnitClass(0, -1), 0);
    EXPECT_EQ(GetUnitClass(20, 0), -1);
    // Level 7 gives a count of 0 rather than an error, so a loop over the figures simply does
    // nothing.
    EXPECT_EQ(GetUnitFigureCount(7, 0, 0, 0), 0);
    EXPECT_EQ(GetUnitCellSize(11).cx, 17);
    EXPECT_EQ(GetUnitCellSize(19).cy, 92);
    EXPECT_EQ(GetUnitCellSize(20).cx, 0);
}

TEST(UnitLayoutTest, FlagAnchorsAddToThePointAndRefuseOutsideTheTable)
{
    int x = 100, y = 200, depth = 5;
    // The three numbers go in and out: the anchor is added to what the caller put there. Here
    // (-34, -68) turns (100, 200) into (66, 132), and the depth gets 0 added.
    EXPECT_TRUE(GetUnitFlagAnchor(x, y, depth, 3, 6, FALSE));
    EXPECT_EQ(x, 66);
    EXPECT_EQ(y, 132);
    EXPECT_EQ(depth, 5);
    x = y = depth = 0;
    EXPECT_TRUE(GetUnitFlagAnchor(x, y, depth, 18, 3, FALSE));
    EXPECT_EQ(x, -30);
    EXPECT_EQ(y, -67);
    EXPECT_EQ(depth, -1);
    x = y = depth = 0;
    EXPECT_TRUE(GetUnitFlagAnchor(x, y, depth, 19, 0, TRUE));
    EXPECT_EQ(x, -16);
    EXPECT_EQ(y, -93);
    EXPECT_EQ(depth, -1);
    x = y = depth = 0;
    // The same anchor without alternates: the depth offset is 2 here and was -1 with them.
    EXPECT_TRUE(GetUnitFlagAnchor(x, y, depth, 19, 0, FALSE));
    EXPECT_EQ(depth, 2);
    // An assignment yields its variable, so x, y and depth are cleared and passed by reference in
    // one expression.
    EXPECT_TRUE(GetUnitFlagAnchor(x = 0, y = 0, depth = 0, 16, 7, TRUE)) << "only kind 19 has alternates";
    EXPECT_EQ(x, -30);
    // Three different start values show that none of the refused calls writes to its arguments.
    x = 1, y = 2, depth = 3;
    EXPECT_FALSE(GetUnitFlagAnchor(x, y, depth, 20, 0, FALSE));
    EXPECT_FALSE(GetUnitFlagAnchor(x, y, depth, 0, 8, FALSE));
    EXPECT_FALSE(GetUnitFlagAnchor(x, y, depth, -1, 0, FALSE));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(depth, 3);
}

TEST(FacilityPictureSetsTest, SetsHoldTheirCountsOfPartsFlagsAndGarrison)
{
    // (first set, last set, parts, flags, garrison)
    const int ranges[][5] = {{0, 0, 0, 0, 0}, {1, 4, 10, 4, 8}, {5, 5, 0, 0, 0}, {12, 12, 12, 4, 8}, {13, 14, 10, 4, 8},
        {15, 15, 0, 0, 0}, {16, 18, 2, 1, 3}, {20, 23, 6, 1, 2}, {25, 28, 4, 1, 2}, {30, 33, 6, 2, 4},
        {35, 38, 4, 2, 4}, {39, 42, 6, 1, 3}, {43, 47, 7, 1, 3}, {48, 57, 6, 1, 3}, {58, 85, 3, 0, 0},
        {86, 90, 1, 0, 0}};
    // Sets 6 to 11, 19, 24, 29 and 34 stand in no range, so their counts are not checked here.
    for (const auto& r : ranges)
        for (int set = r[0]; set <= r[1]; ++set) {
            ASSERT_NE(GetFacilityPictureSet(set), nullptr);
            EXPECT_EQ(GetFacilityPictureSet(set)->count, r[2]) << set;
            // A null out pointer asks for the count alone.
            EXPECT_EQ(GetFacilityFlagPoints(set, nullptr), r[3]) << set;
            EXPECT_EQ(GetFacilityGarrison(set, nullptr), r[4]) << set;
        }
    EXPECT_EQ(GetFacilityPictureSet(91), nullptr);
    EXPECT_EQ(GetFacilityPictureSet(-1), nullptr);
    EXPECT_EQ(GetFacilityFlagPoints(91, nullptr), 0);
}

TEST(FacilityPictureSetsTest, TheFirstCitySetAndTheGarrisonOfSet42)
{
    const FacilityPictureSet* set = GetFacilityPictureSet(1);
    const FacilityPicturePart& body = set->parts[6];
    EXPECT_EQ(body.picture, 5663);
    EXPECT_EQ(body.x, -160);
    EXPECT_EQ(body.y, -116);
    EXPECT_EQ(body.depth, 80);
    EXPECT_EQ(set->parts[7].overlay, 1);
    EXPECT_EQ(set->parts[7].sized, 1);
    EXPECT_EQ(set->minDepth, 0);
    EXPECT_EQ(set->maxDepth, 80);
    const POINT* flags = nullptr;
    // The count is asserted before flags[2] is read, as the pointer is null until the call fills
    // it in.
    ASSERT_EQ(GetFacilityFlagPoints(1, &flags), 4);
    EXPECT_EQ(flags[2].x, 118);
    EXPECT_EQ(flags[2].y, -80);
    const FacilityGarrisonFigure* figures = nullptr;
    ASSERT_EQ(GetFacilityGarrison(42, &figures), 3);
    EXPECT_EQ(figures[1].x, -35);
    EXPECT_EQ(figures[1].y, -12);
    EXPECT_EQ(figures[1].facing, 4);
    EXPECT_EQ(GetFacilityInfoOffset(4).x, 80);
    EXPECT_EQ(GetFacilityInfoOffset(17).x, 0);
    // A set without parts is still a valid record, with a depth range of 0 to 0. Null is kept for
    // numbers outside the table.
    const FacilityPictureSet* empty = GetFacilityPictureSet(0);
    EXPECT_EQ(empty->minDepth, 0);
    EXPECT_EQ(empty->maxDepth, 0);
}

// Every picture a part names (with the two larger sizes of a sized part) is
// one of the facility sheets that the map views register and load.
TEST(FacilityPictureSetsTest, EveryPartNamesAFacilitySheet)
{
    // A set counts a picture shared by several parts once, so the size checked at the end is the
    // number of distinct pictures.
    std::set<int> used;
    for (int s = 0; s < kFacilityPictureSetCount; ++s) {
        const FacilityPictureSet* set = GetFacilityPictureSet(s);
        for (int p = 0; p < set->count; ++p) {
            const FacilityPicturePart& part = set->parts[p];
            // A sized part owns three picture numbers in a row: one that names 5663 also needs
            // 5664 and 5665.
            for (int size = 0; size < (part.sized ? 3 : 1); ++size) {
                EXPECT_GE(part.picture + size, 5663) << s;
                EXPECT_LE(part.picture + size, 5974) << s;
                used.insert(part.picture + size);
            }
        }
    }
    // The range checks above would pass on empty sets too. This one makes sure that the tables
    // really hold pictures.
    EXPECT_GT(used.size(), 150u);
}

} // namespace

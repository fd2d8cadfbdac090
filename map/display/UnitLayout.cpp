/*
 * Places a unit's figures and its flag from constant tables. The figure type and the type of the
 * centre group give a class; class and size level then select both the figure count and the list
 * of offsets, so the two tables must agree. Only one side across and one side along are stored,
 * and the opposite sides are mirrored when asked for. Cell sizes and flag anchors depend on the
 * type alone or on type and direction, not on the size level.
 */
#include "map/display/UnitLayout.h"

namespace {

// 0 foot, 1 mounted, 2 large.
constexpr int kClassOfType[kUnitFigureKinds] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// (front, rear) by size level and class.
constexpr int kCounts[kUnitSizeLevels][3][2] = {
    {{1, 1}, {1, 1}, {1, 1}},
    {{5, 3}, {1, 1}, {1, 1}},
    {{5, 4}, {1, 2}, {1, 2}},
    {{9, 5}, {1, 2}, {1, 5}},
    {{9, 7}, {1, 2}, {1, 7}},
    {{9, 9}, {5, 3}, {1, 9}},
    {{9, 11}, {5, 3}, {1, 11}},
};

// The figures of one level and class: group 0 (the centre), group 1 (one side
// across; group 2 mirrors it in x) and group 3 (one side along; group 4
// mirrors it in y). Lists end at the count of their group.
struct Layout {
    // The arrays are sized for the largest counts, and shorter lists are filled up with (0, 0). A
    // count in kCounts above its list's length would therefore stack the extra figures on the
    // unit's centre.
    POINT centre[9];
    POINT across[11];
    POINT along[11];
};

// The centre and eight figures around it on a diamond twice as wide as it is high: 16 pixels to
// each side, 8 up and down.
#define RING9                                                                                                          \
    {                                                                                                                  \
        {0, 0}, {-16, 0}, {-8, -4}, {0, -8}, {8, -4}, {16, 0}, {8, 4}, {0, 8},                                         \
        {                                                                                                              \
            -8, 4                                                                                                      \
        }                                                                                                              \
    }
#define CROSS5                                                                                                         \
    {                                                                                                                  \
        {0, 0}, {-12, 0}, {0, 6}, {12, 0},                                                                             \
        {                                                                                                              \
            0, -6                                                                                                      \
        }                                                                                                              \
    }

// Indexed by size level, then class. Level 1 foot has 5 centre points and 3 on each stored side,
// matching {5, 3} in kCounts: 5 + 4 x 3 = 17 figures for the whole unit.
constexpr Layout kLayouts[kUnitSizeLevels][3] = {
    {
        {{{0, 0}}, {{-18, 0}}, {{0, -9}}},
        {{{0, 0}}, {{-20, 0}}, {{0, -10}}},
        {{{0, 0}}, {{-26, 0}}, {{0, -13}}},
    },
    {
        {CROSS5, {{-18, -3}, {-24, 0}, {-18, 3}}, {{-6, -9}, {0, -12}, {6, -9}}},
        {{{0, 0}}, {{-24, 0}}, {{0, -12}}},
        {{{0, 0}}, {{-26, 0}}, {{0, -13}}},
    },
    {
        {CROSS5, {{-18, -6}, {-24, -3}, {-24, 3}, {-18, 6}}, {{-12, -6}, {-6, -3}, {6, -3}, {12, -6}}},
        {{{0, 0}}, {{-20, -4}, {-20, 4}}, {{-8, -10}, {8, -10}}},
        {{{0, 0}}, {{-24, -3}, {-24, 3}}, {{-6, -12}, {6, -12}}},
    },
    {
        {RING9, {{-24, -6}, {-30, -3}, {-36, 0}, {-30, 3}, {-24, 6}},
            {{-12, -12}, {-6, -15}, {0, -18}, {6, -15}, {12, -12}}},
        {{{0, 0}}, {{-24, -6}, {-24, 6}}, {{-12, -12}, {12, -12}}},
        {{{0, 0}}, {{-24, -6}, {-30, -3}, {-36, 0}, {-30, 3}, {-24, 6}},
            {{-12, -12}, {-6, -15}, {0, -18}, {6, -15}, {12, -12}}},
    },
    {
        {RING9, {{-24, -9}, {-30, -6}, {-36, -3}, {-36, 3}, {-30, 6}, {-24, 9}, {-24, 0}},
            {{-18, -12}, {-12, -15}, {-6, -18}, {6, -18}, {12, -15}, {18, -12}, {0, -12}}},
        {{{0, 0}}, {{-26, -5}, {-26, 5}}, {{-10, -13}, {10, -13}}},
        {{{0, 0}}, {{-24, -9}, {-30, -6}, {-36, -3}, {-36, 3}, {-30, 6}, {-24, 9}, {-24, 0}},
            {{-18, -12}, {-12, -15}, {-6, -18}, {6, -18}, {12, -15}, {18, -12}, {0, -12}}},
    },
    {
        {RING9, {{-30, -9}, {-36, -6}, {-42, -3}, {-48, 0}, {-42, 3}, {-36, 6}, {-30, 9}, {-30, -3}, {-30, 3}},
            {{-18, -15}, {-12, -18}, {-6, -21}, {0, -24}, {6, -21}, {12, -18}, {18, -15}, {-6, -15}, {6, -15}}},
        {{{0, 0}, {-18, 0}, {0, -9}, {18, 0}, {0, 9}}, {{-30, -6}, {-42, 0}, {-30, 6}},
            {{-12, -15}, {0, -21}, {12, -15}}},
        {{{0, 0}}, {{-30, -9}, {-36, -6}, {-42, -3}, {-48, 0}, {-42, 3}, {-36, 6}, {-30, 9}, {-30, -3}, {-30, 3}},
            {{-18, -15}, {-12, -18}, {-6, -21}, {0, -24}, {6, -21}, {12, -18}, {18, -15}, {-6, -15}, {6, -15}}},
    },
    {
        {{{0, 0}, {-20, 0}, {-10, -5}, {0, -10}, {10, -5}, {20, 0}, {10, 5}, {0, 10}, {-10, 5}},
            {{-30, -15}, {-36, -12}, {-42, -9}, {-48, -6}, {-48, 6}, {-42, 9}, {-36, 12}, {-30, 15}, {-24, -12},
                {-36, 0}, {-24, 12}},
            {{-24, -18}, {-18, -21}, {-12, -24}, {-6, -27}, {6, -27}, {12, -24}, {18, -21}, {24, -18}, {-12, -12},
                {0, -24}, {12, -12}}},
        {{{0, 0}, {-24, 0}, {0, -12}, {24, 0}, {0, 12}}, {{-34, -7}, {-48, 0}, {-34, 7}},
            {{-14, -17}, {0, -24}, {14, -17}}},
        {{{0, 0}},
            {{-30, -15}, {-36, -12}, {-42, -9}, {-48, -6}, {-48, 6}, {-42, 9}, {-36, 12}, {-30, 15}, {-24, -12},
                {-36, 0}, {-24, 12}},
            {{-24, -18}, {-18, -21}, {-12, -24}, {-6, -27}, {6, -27}, {12, -24}, {18, -21}, {24, -18}, {-12, -12},
                {0, -24}, {12, -12}}},
    },
};

#undef RING9
#undef CROSS5

struct CellSize {
    int width, height;
};
constexpr CellSize kCells[kUnitFigureKinds]
    = {{17, 28}, {17, 28}, {17, 28}, {17, 28}, {17, 28}, {23, 35}, {23, 35}, {23, 35}, {17, 28}, {17, 28}, {31, 46},
        {17, 28}, {35, 49}, {35, 49}, {35, 57}, {35, 57}, {31, 46}, {31, 46}, {47, 70}, {63, 92}};

// All three values are added to what the caller passes in; a depth of -1 lowers the caller's depth
// by one.
struct Anchor {
    int dx, dy, depth;
};
// Figure kinds 16..19 by direction; kinds 0..15 stand the flag above the
// figure in every direction: half the flag's width left, 16 plus its height up.
constexpr Anchor kFootAnchor = {-34, -68, 0};
constexpr Anchor kLargeAnchors[4][8] = {
    {{-45, -42, 1}, {-50, -48, 1}, {-45, -55, 1}, {-30, -57, 1}, {-16, -54, 1}, {-11, -48, 1}, {-16, -42, 1},
        {-30, -39, 1}},
    {{-47, -40, 1}, {-53, -47, 1}, {-47, -55, 1}, {-31, -57, 1}, {-16, -54, 1}, {-10, -47, 1}, {-16, -40, 1},
        {-31, -36, 1}},
    {{-57, -37, 1}, {-69, -49, 1}, {-55, -63, -1}, {-30, -67, -1}, {-6, -63, -1}, {7, -49, 1}, {-4, -37, 1},
        {-30, -32, 1}},
    {{2, -84, 2}, {3, -75, 2}, {-17, -65, 2}, {-45, -65, 1}, {-63, -73, 1}, {-62, -83, 1}, {-46, -91, -1},
        {-16, -92, -1}},
};
// The offsets are those of the last row above, taken one direction earlier and one pixel higher:
// direction 1 has (2, -85) where that row has (2, -84) at direction 0. The depths do not follow
// this rule.
constexpr Anchor kAlternateAnchors[8] = {{-16, -93, -1}, {2, -85, 1}, {3, -76, 1}, {-17, -66, 1}, {-45, -66, 2},
    {-63, -74, 2}, {-62, -84, 2}, {-46, -92, -1}};

bool TypeInTable(int type)
{
    return type >= 0 && type < kUnitFigureKinds;
}

} // namespace

int GetUnitClass(int type, int groupZeroType)
{
    if (!TypeInTable(type))
        return -1;
    const int own = kClassOfType[type];
    // Foot figures around a large centre take the large layout, so that they keep clear of it:
    // type 0 with centre type 12 gives 2. Mounted figures keep class 1, and a centre type outside
    // the table changes nothing.
    if (own == 0 && TypeInTable(groupZeroType) && kClassOfType[groupZeroType] == 2)
        return 2;
    return own;
}

int GetUnitFigureCount(int sizeLevel, int group, int type, int groupZeroType)
{
    const int unitClass = GetUnitClass(type, groupZeroType);
    if (unitClass < 0 || sizeLevel < 0 || sizeLevel >= kUnitSizeLevels || group < 0 || group >= kUnitFigureGroups)
        return 0;
    // The four outer groups share the rear count. At level 5, mounted figures have 5 in group 0
    // and 3 in each of groups 1 to 4.
    return kCounts[sizeLevel][unitClass][group == 0 ? 0 : 1];
}

BOOL GetUnitFigureOffset(POINT& point, int sizeLevel, int type, int group, int index, int groupZeroType)
{
    const int count = GetUnitFigureCount(sizeLevel, group, type, groupZeroType);
    // The count is 0 for a bad type, level or group, so this one test also guards the table
    // lookups below.
    if (index < 0 || index >= count)
        return FALSE;
    const int unitClass = GetUnitClass(type, groupZeroType);
    const Layout& layout = kLayouts[sizeLevel][unitClass];
    switch (group) {
    case 0:
        point = layout.centre[index];
        break;
    case 1:
        point = layout.across[index];
        break;
    case 2:
        // Group 1's point (-18, -3) becomes (18, -3) here.
        point = POINT {-layout.across[index].x, layout.across[index].y};
        break;
    case 3:
        point = layout.along[index];
        break;
    default:
        // Only group 4 gets here. At level 4, index 6 of classes 0 and 2 mirrors (0, -12) to (0,
        // 12), which the test below replaces; class 1 has just two figures per side at that level.
        point = POINT {layout.along[index].x, -layout.along[index].y};
        // The last figure of this side stands one pixel further out.
        if (sizeLevel == 4 && unitClass != 1 && index == 6)
            point = POINT {0, 13};
        break;
    }
    return TRUE;
}

SIZE GetUnitCellSize(int type)
{
    if (!TypeInTable(type))
        return SIZE {0, 0};
    return SIZE {kCells[type].width, kCells[type].height};
}

BOOL GetUnitFlagAnchor(int& x, int& y, int& depth, int type, int direction, BOOL alternate)
{
    if (!TypeInTable(type) || direction < 0 || direction > 7)
        return FALSE;
    // Types below 16 are taken out first, so type - 16 stays within the four rows. The alternate
    // flag counts for type 19 alone. Type 17 in direction 2 gives (-47, -55) and depth 1.
    const Anchor& a = type < 16   ? kFootAnchor
        : type == 19 && alternate ? kAlternateAnchors[direction]
                                  : kLargeAnchors[type - 16][direction];
    // The anchor is added, not assigned, so x, y and depth must hold the unit's own values
    // beforehand: (100, 100) with the anchor above becomes (53, 45). A second call on the same
    // variables would shift them again.
    x += a.dx;
    y += a.dy;
    depth += a.depth;
    return TRUE;
}

/*
 * Looks up a figure's sound in a table by kind of sound and figure kind. When the entry found is
 * the first number of a family, a random offset is added; other entries, -1 among them, come back
 * as they stand.
 */
#include "map/display/UnitEffects.h"

#include "platform/dovaded/Dovaded.h"

namespace {

struct UnitEffect {
    int effect;
    int extra;
};

// Rows by kind of sound, columns by figure kind.
constexpr UnitEffect kUnitEffects[4][20] = {
    {{30, 0}, {30, 0}, {30, 0}, {30, 0}, {30, 0}, {33, 0}, {33, 0}, {33, 0}, {30, 0}, {30, 0}, {39, 0}, {30, 0},
        {36, 0}, {36, 0}, {36, 0}, {36, 0}, {42, 0}, {42, 0}, {45, 0}, {45, 0}},
    {{56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {56, 0}, {59, 1}, {56, 0},
        {67, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {73, 3}, {-1, 0}, {74, 3}},
    {{64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {64, 0}, {-1, 0}, {64, 0},
        {-1, 0}, {70, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}},
    {{85, 5}, {85, 5}, {85, 5}, {85, 5}, {85, 5}, {88, 5}, {88, 5}, {88, 5}, {85, 5}, {85, 5}, {93, 5}, {85, 5},
        {91, 2}, {91, 2}, {91, 4}, {91, 5}, {89, 0}, {89, 0}, {90, 0}, {90, 0}},
};

// The first and the end effect of each family.
constexpr int kFamilies[][2] = {{30, 32}, {33, 35}, {36, 38}, {39, 41}, {42, 44}, {45, 47}, {56, 58}, {59, 61},
    {64, 66}, {67, 69}, {73, 74}, {85, 87}};

} // namespace

int GetUnitEffect(int type, int kind, int* extra)
{
    // Leaves extra untouched, unlike a -1 entry inside the table, which still sets it.
    if (type < 0 || type >= 20 || kind < 0 || kind > 3)
        return -1;
    const UnitEffect& entry = kUnitEffects[kind][type];
    if (extra)
        *extra = entry.extra;
    // Only a family's first number matches. Type 5 marching finds 33 and draws with 35 - 33 = 2 as
    // the range; type 13 hit finds 70, which opens no family.
    for (const auto& family : kFamilies)
        if (family[0] == entry.effect)
            return entry.effect + disp_rnd(family[1] - entry.effect);
    return entry.effect;
}

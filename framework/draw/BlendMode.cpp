/*
 * Splits a mode word into its flag byte and a level; when several flags are set, the first one
 * tested determines the level.
 */
#include "BlendMode.h"

DecodedBlend DecodeBlendMode(BlendMode mode)
{
    DecodedBlend b {mode & 0xFF, 0};
    if (b.flags & (BLEND_ALPHA | BLEND_ADDITIVE)) {
        b.level = mode > 0xFFFF ? BLEND_MESH_LEVEL : static_cast<int>(mode >> 8);
    } else if (b.flags & BLEND_COLOUR_ALPHA) {
        b.level = static_cast<int>(mode >> 8);
    } else if (b.flags & BLEND_SCREEN) {
        b.level = 0;
    } else if (b.flags & BLEND_GREY) {
        b.level = static_cast<int>((mode >> 8) & 0xFFFF);
    }
    return b;
}

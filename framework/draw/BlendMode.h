// The drawing-mode word that drawables, visual objects and memory bitmaps
// carry, and the 16-bit 5:5:5 pixel form of the whole program.
#pragma once

#include "platform/win32/Types.h"

using BlendMode = DWORD;

constexpr DWORD BLEND_HIDDEN = 0x01; // drawables draw nothing and answer no hit test
constexpr DWORD BLEND_ALPHA = 0x02; // opacity 0..255; 256 (word above 0xFFFF) the 50 % mesh
constexpr DWORD BLEND_ADDITIVE = 0x04; // additive at a level 0..255
constexpr DWORD BLEND_COLOUR_ALPHA = 0x08; // tint: 15-bit colour and two 4-bit strengths
constexpr DWORD BLEND_SCREEN = 0x10; // screen blend
constexpr DWORD BLEND_GREY = 0x20; // grey scale with two 8-bit parameters
constexpr DWORD BLEND_PALETTE_ALPHA = 0x40; // each palette colour's own opacity (0..128)

// The level that asks for the program's own checkerboard copy.
constexpr int BLEND_MESH_LEVEL = 256;

struct DecodedBlend {
    DWORD flags; // mode & 0xFF
    int level; // by mode; 0 when the mode has none
};

DecodedBlend DecodeBlendMode(BlendMode mode);

// Plain copy: no flag at all, or alpha at exactly 255.
inline bool IsPlainBlend(const DecodedBlend& b)
{
    return b.flags == 0 || (b.flags == BLEND_ALPHA && b.level == 255);
}

// 5:5:5 forms: red bits 10-14, green 5-9, blue 0-4, bit 15 clear.
constexpr WORD Rgb555(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<WORD>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}
// A colour value 0x00BBGGRR.
constexpr WORD ColourTo555(DWORD colour)
{
    return static_cast<WORD>((((colour >> 3) & 0x1F) << 10) | (((colour >> 11) & 0x1F) << 5) | ((colour >> 19) & 0x1F));
}

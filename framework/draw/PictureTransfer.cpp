// Transfers from a picture sheet into a memory bitmap under the drawing mode of
// the drawable that asks. Blending goes to the blitter library; the program's
// own loops cover the plain copy, the 50 % mesh and 8-bit destinations. The mode
// is decided once per transfer, and nothing is allocated while drawing.

#include <cstdint>
#include <cstring>

#include "framework/draw/Blitter.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"

namespace {

// Depth class of a sheet-to-bitmap transfer.
enum DepthClass { kClass8To8 = 0, kClass8To16 = 1, kClass16To16 = 2, kNoClass = -1 };

// Sorts a transfer by the bit depths of both surfaces; callers refuse the transfer on kNoClass. A
// 16-bit bitmap accepts 8-bit and 16-bit sheets, an 8-bit bitmap only 8-bit sheets.
DepthClass ClassOf(const CPictureSurface& sheet, const CMemDIB& dst)
{
    const int s = sheet.BitCount(), d = dst.GetBitCount();
    if (d == 16) {
        return s == 8 ? kClass8To16 : s == 16 ? kClass16To16 : kNoClass;
    }
    // Only an 8-bit sheet may go into an 8-bit bitmap byte by byte; any other
    // pairing would write rows of the wrong length.
    return s == 8 && d == 8 ? kClass8To8 : kNoClass;
}

// The shared checks: both rectangles inside their surfaces. An empty rectangle is fine.
bool Placeable(const CPictureSurface& sheet, const CMemDIB* dst, int dx, int dy, int width, int height, int sx, int sy)
{
    // Every drawing method runs this check before it forms a pixel address, because the copy loops
    // do no clipping of their own. A rectangle that sticks out by one pixel is refused whole, not
    // trimmed.
    if (!dst || !dst->GetPixels() || !sheet.m_pixels || !sheet.m_header || width < 0 || height < 0) {
        return false;
    }
    // The destination is tested in the coordinates of the bitmap's area, whose left and top need
    // not be 0; sheet coordinates count from 0.
    const RECT& a = dst->GetArea();
    return sx >= 0 && sy >= 0 && static_cast<long>(sx) + width <= sheet.m_width
        && static_cast<long>(sy) + height <= sheet.m_height && dx >= a.left && dy >= a.top
        && static_cast<long>(dx) + width <= a.right && static_cast<long>(dy) + height <= a.bottom;
}

// Converts the colour table once per transfer, so each pixel then costs one lookup. It reads 256
// entries of four bytes whatever the header declares, so the sheet must carry a full table; the
// fourth byte is ignored.
void PaletteLut(const CPictureSurface& sheet, WORD (&lut)[256])
{
    const BYTE* p = reinterpret_cast<const BYTE*>(DibColours(sheet.m_header));
    for (int i = 0; i < 256; ++i, p += 4) {
        lut[i] = Rgb555(p[0], p[1], p[2]);
    }
}

// The program's own copies: plain (step 1, every pixel) or mesh (step 2, even
// sheet x + y only), optionally skipping source value 0.
void OwnCopy(const CPictureSurface& sheet, CMemDIB* dst, DepthClass c, int dx, int dy, int width, int height, int sx,
    int sy, bool mesh, bool keyed)
{
    long step = 0;
    // RowPointer also supplies the distance to the next destination row, which is independent of
    // the sheet's m_stride, so the two pointers advance separately.
    BYTE* d = dst->RowPointer(dx, dy, height, &step);
    const BYTE* s = sheet.PixelAddress(sx, sy);
    WORD lut[256];
    if (c == kClass8To16) {
        PaletteLut(sheet, lut);
    }
    // Opaque 8-bit rows through the colour table (every 8-bit background):
    // the blitter library's row form, which holds the table in vector
    // registers where it can.
    if (c == kClass8To16 && !mesh && !keyed) {
        for (int row = 0; row < height; ++row, d += step, s += sheet.m_stride) {
            ZvPaletteRow(reinterpret_cast<std::uint16_t*>(d), s, lut, width);
        }
        return;
    }
    for (int row = 0; row < height; ++row, d += step, s += sheet.m_stride) {
        // The parity comes from sheet coordinates, so the mesh stays fixed to the picture wherever
        // it is drawn. With sx = 3, sy = 0 and row 0, first is 1 and the first pixel copied is
        // sheet x = 4, an even sum.
        const int first = mesh ? ((sx + sy + row) & 1) : 0;
        const int stride = mesh ? 2 : 1;
        // With equal depths and nothing to skip, a whole row moves at once, at two bytes a pixel
        // for 16-bit surfaces.
        if (!mesh && !keyed && c != kClass8To16) {
            std::memcpy(d, s, static_cast<size_t>(width) * (c == kClass16To16 ? 2 : 1));
            continue;
        }
        for (int i = first; i < width; i += stride) {
            switch (c) {
            case kClass8To8:
                // The key is compared with the palette index, not the colour, and the index is
                // stored without translation.
                if (!keyed || s[i] != 0) {
                    d[i] = s[i];
                }
                break;
            case kClass8To16:
                if (!keyed || s[i] != 0) {
                    // Copying two bytes avoids assuming that the destination address is aligned
                    // for a WORD.
                    std::memcpy(d + 2 * i, &lut[s[i]], 2);
                }
                break;
            default: {
                WORD v;
                std::memcpy(&v, s + 2 * i, 2);
                if (!keyed || v != 0) {
                    std::memcpy(d + 2 * i, &v, 2);
                }
                break;
            }
            }
        }
    }
}

struct TintArgs {
    DWORD colour;
    int s1, s2;
};

TintArgs TintOf(int level)
{
    const DWORD r = ((level >> 10) & 0x1F) << 3, g = ((level >> 5) & 0x1F) << 3, b = (level & 0x1F) << 3;
    return {0x80000000u | (r << 16) | (g << 8) | b, (level >> 16) & 0xF0, (level >> 12) & 0xF0};
}

} // namespace

// Passes the start of the pixels together with the x, y offset, so the pointer is not advanced
// here and the offset must not be applied twice.
ZvSurface CPictureSurface::Descriptor(int x, int y) const
{
    return ZvSurface {m_header, m_width, m_height, m_pixels, 1, x, y};
}

// Draws a cell without a colour key: blitter calls get -1 where DrawCellKeyed passes 0. The mode
// flags are tested in a fixed order and the first match decides, so alpha wins over additive, then
// colour alpha, screen and grey. The answer is false when nothing could be drawn.
bool CPictureSurface::DrawCell(CMemDIB* dst, int dx, int dy, int width, int height, int sx, int sy)
{
    if (!Placeable(*this, dst, dx, dy, width, height, sx, sy)) {
        return false;
    }
    const DepthClass c = ClassOf(*this, *dst);
    if (c == kNoClass) {
        return false;
    }
    // Comes after the depth check, so an empty cell between incompatible depths still answers
    // false.
    if (width == 0 || height == 0) {
        return true;
    }
    const DecodedBlend mode = DecodeBlendMode(m_blendMode);
    const int level = mode.level;
    IBlitter& blitter = GetBlitter();
    const ZvSurface d = dst->Descriptor(dx, dy), s = Descriptor(sx, sy);
    if (IsPlainBlend(mode)) {
        OwnCopy(*this, dst, c, dx, dy, width, height, sx, sy, false, false);
        return true;
    }
    if (mode.flags & BLEND_ALPHA) {
        // The mesh level selects a pattern instead of an opacity, so it has to be caught before
        // the range check below.
        if (level == BLEND_MESH_LEVEL) {
            OwnCopy(*this, dst, c, dx, dy, width, height, sx, sy, true, false);
            return true;
        }
        if (level > 254) {
            return false;
        }
        // Pixels of an 8-bit bitmap are palette indices, which cannot be mixed arithmetically, so
        // the cell is copied opaquely.
        if (c == kClass8To8) {
            OwnCopy(*this, dst, c, dx, dy, width, height, sx, sy, false, false);
            return true;
        }
        return (c == kClass8To16 ? blitter.BitBltRBMPAlphablend(d, s, width, height, level, -1)
                                 : blitter.BitBltAlphablend(d, s, width, height, level, -1))
            != 0;
    }
    // The same rule for the remaining blends. The additive limit is repeated here so that a level
    // above 255 is refused at this depth as it is at 16 bits.
    if (c == kClass8To8 && (mode.flags & (BLEND_ADDITIVE | BLEND_COLOUR_ALPHA | BLEND_SCREEN | BLEND_GREY))) {
        if ((mode.flags & BLEND_ADDITIVE) && level > 255) {
            return false;
        }
        OwnCopy(*this, dst, c, dx, dy, width, height, sx, sy, false, false);
        return true;
    }
    const bool rbmp = c == kClass8To16;
    if (mode.flags & BLEND_ADDITIVE) {
        if (level > 255) {
            return false;
        }
        // The RBMP calls serve 8-bit sheets, the others 16-bit ones. The additive calls take the
        // key before the level, the reverse of the alpha calls.
        return (rbmp ? blitter.BitBltRBMPAddblendAlpha(d, s, width, height, -1, level)
                     : blitter.BitBltAddblendAlpha(d, s, width, height, -1, level))
            != 0;
    }
    if (mode.flags & BLEND_COLOUR_ALPHA) {
        const TintArgs t = TintOf(level);
        return (rbmp ? blitter.BitBltRBMPColorAlphablend(d, s, width, height, t.colour, t.s1, t.s2, -1)
                     : blitter.BitBltColorAlphablend(d, s, width, height, t.colour, t.s1, t.s2, -1))
            != 0;
    }
    if (mode.flags & BLEND_SCREEN) {
        return (rbmp ? blitter.BitBltRBMPScreenblend(d, s, width, height, -1)
                     : blitter.BitBltScreenblend(d, s, width, height, -1))
            != 0;
    }
    if (mode.flags & BLEND_GREY) {
        // The level packs two byte parameters, low byte first: 0x3080 passes 0x80 and then 0x30.
        return (rbmp ? blitter.BitBltRBMPGrayScale(d, s, width, height, level & 0xFF, (level >> 8) & 0xFF, -1)
                     : blitter.BitBltGrayScale(d, s, width, height, level & 0xFF, (level >> 8) & 0xFF, -1))
            != 0;
    }
    return false; // palette alpha alone, hidden, bit 7: nothing is drawn
}

// Draws a cell with source value 0 left out, testing the flags in the same order as DrawCell. Its
// answers differ: a level out of range or a mode that draws nothing counts as success here, and an
// empty cell succeeds before any depth is compared.
bool CPictureSurface::DrawCellKeyed(CMemDIB* dst, int dx, int dy, int width, int height, int sx, int sy)
{
    if (!Placeable(*this, dst, dx, dy, width, height, sx, sy)) {
        return false;
    }
    if (width == 0 || height == 0) {
        return true;
    }
    const DecodedBlend mode = DecodeBlendMode(m_blendMode);
    const int level = mode.level;
    IBlitter& blitter = GetBlitter();
    const ZvSurface d = dst->Descriptor(dx, dy), s = Descriptor(sx, sy);
    const bool sheet16 = BitCount() == 16;
    const bool into8 = !sheet16 && dst->GetBitCount() == 8;
    // 8-bit sheet into an 8-bit bitmap never blends.
    auto copy8 = [&] { return blitter.BitBlt256Color(d, s, width, height, 0) != 0; };
    if (IsPlainBlend(mode)) {
        if (sheet16) {
            return blitter.BitBltHighColor(d, s, width, height, 0) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPHighColor(d, s, width, height, 0) != 0;
    }
    if (mode.flags & BLEND_ALPHA) {
        if (level == BLEND_MESH_LEVEL) {
            // The mesh is drawn by OwnCopy, which needs a depth class; the other branches choose
            // their call from sheet16 and into8.
            const DepthClass c = ClassOf(*this, *dst);
            if (c == kNoClass) {
                return false;
            }
            OwnCopy(*this, dst, c, dx, dy, width, height, sx, sy, true, true);
            return true;
        }
        // Nothing is drawn, yet the answer is true, where DrawCell answers false for the same
        // level.
        if (level > 254) {
            return true;
        }
        if (sheet16) {
            return blitter.BitBltAlphablend(d, s, width, height, level, 0) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPAlphablend(d, s, width, height, level, 0) != 0;
    }
    if (mode.flags & BLEND_ADDITIVE) {
        if (level > 255) {
            return true;
        }
        if (sheet16) {
            return blitter.BitBltAddblendAlpha(d, s, width, height, 0, level) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPAddblendAlpha(d, s, width, height, 0, level) != 0;
    }
    if (mode.flags & BLEND_COLOUR_ALPHA) {
        const TintArgs t = TintOf(level);
        if (sheet16) {
            return blitter.BitBltColorAlphablend(d, s, width, height, t.colour, t.s1, t.s2, 0) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPColorAlphablend(d, s, width, height, t.colour, t.s1, t.s2, 0) != 0;
    }
    if (mode.flags & BLEND_SCREEN) {
        if (sheet16) {
            return blitter.BitBltScreenblend(d, s, width, height, 0) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPScreenblend(d, s, width, height, 0) != 0;
    }
    if (mode.flags & BLEND_GREY) {
        const int p1 = level & 0xFF, p2 = (level >> 8) & 0xFF;
        if (sheet16) {
            return blitter.BitBltGrayScale(d, s, width, height, p1, p2, 0) != 0;
        }
        return into8 ? copy8() : blitter.BitBltRBMPGrayScale(d, s, width, height, p1, p2, 0) != 0;
    }
    // Reached only when none of the earlier flags is set. A 16-bit sheet has no palette to take
    // alpha from, so it draws nothing.
    if (mode.flags & BLEND_PALETTE_ALPHA) {
        if (sheet16) {
            return true;
        }
        return into8 ? copy8() : blitter.BitBltRBMPPaletteAlpha(d, s, width, height, 0) != 0;
    }
    return true; // anything else draws nothing
}

// Ignores the drawable's blend mode; only the sheet's depth picks the call. The values a, b and c
// go to the blitter unchanged.
bool CPictureSurface::DrawFrame(
    CMemDIB* dst, int dx, int dy, int width, int height, int sx, int sy, int a, DWORD b, int c)
{
    if (!Placeable(*this, dst, dx, dy, width, height, sx, sy)) {
        return false;
    }
    IBlitter& blitter = GetBlitter();
    const ZvSurface d = dst->Descriptor(dx, dy), s = Descriptor(sx, sy);
    if (BitCount() == 8) {
        return blitter.RBMPFrameBlt2(d, s, width, height, a, 0, b, c) != 0;
    }
    return blitter.FrameBlt2(d, s, width, height, a, 0, b, c) != 0;
}

// Uses the sheet as a stencil: where its index is not 0 the bitmap's pixel becomes 0, and
// elsewhere the bitmap keeps its content.
bool CPictureSurface::ClearUnderMask(CMemDIB* dst, int dx, int dy, int width, int height, int sx, int sy)
{
    if (!Placeable(*this, dst, dx, dy, width, height, sx, sy)) {
        return false;
    }
    // Other depth pairs and empty rectangles count as success with the bitmap untouched; the loop
    // below relies on one source byte and two destination bytes a pixel.
    if (BitCount() != 8 || dst->GetBitCount() != 16 || width == 0 || height == 0) {
        return true;
    }
    long step = 0;
    BYTE* d = dst->RowPointer(dx, dy, height, &step);
    const BYTE* s = PixelAddress(sx, sy);
    for (int row = 0; row < height; ++row, d += step, s += m_stride) {
        for (int i = 0; i < width; ++i) {
            if (s[i] != 0) {
                d[2 * i] = 0;
                d[2 * i + 1] = 0;
            }
        }
    }
    return true;
}

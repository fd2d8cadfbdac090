// Bitmap-to-bitmap transfer: two 16-bit cases go to the blitter library, every
// other depth pair runs one row converter per row, chosen once per transfer.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/draw/Blitter.h"
#include "framework/draw/MemDIB.h"

namespace {

// Set up once per transfer, read by the converter on every row.
struct ConverterParams {
    DWORD count; // bits 0-15 pixels per row; bit 16 source x & 1 (which nibble a 4-bit row starts in)
    DWORD key; // transparent source value, 0xFFFFFFFF for none
    const RGBQUAD* colours; // source colour table (4- and 8-bit sources)
    WORD level; // blend level 0..255
    WORD parity; // mesh: offset of the first written pixel of this row
    WORD dstNibble; // 4-bit destinations: destination x & 1
};

using Converter = int (*)(BYTE* dst, const BYTE* src, const ConverterParams& p);

struct Rgb {
    unsigned r, g, b; // 8-bit components
};

template <int Bits> struct Src;

template <> struct Src<4> {
    static DWORD Raw(const BYTE* s, int i, int start)
    {
        const int n = start + i;
        const BYTE b = s[n >> 1];
        return (n & 1) ? (b & 0xF) : (b >> 4);
    }
    static Rgb Colour(DWORD raw, const RGBQUAD* t) { return {t[raw].rgbRed, t[raw].rgbGreen, t[raw].rgbBlue}; }
};

template <> struct Src<8> {
    static DWORD Raw(const BYTE* s, int i, int) { return s[i]; }
    static Rgb Colour(DWORD raw, const RGBQUAD* t) { return {t[raw].rgbRed, t[raw].rgbGreen, t[raw].rgbBlue}; }
};

Rgb Split555(DWORD v)
{
    return {(v >> 7) & 0xF8, (v >> 2) & 0xF8, (v << 3) & 0xF8};
}

template <> struct Src<16> {
    static DWORD Raw(const BYTE* s, int i, int)
    {
        WORD v;
        std::memcpy(&v, s + 2 * i, 2);
        return v;
    }
    static Rgb Colour(DWORD raw, const RGBQUAD*) { return Split555(raw); }
};

template <> struct Src<24> {
    static DWORD Raw(const BYTE* s, int i, int)
    {
        const BYTE* p = s + 3 * i;
        return 0x80000000u | (static_cast<DWORD>(p[0]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[2];
    }
    // Bytes are blue, green, red.
    static Rgb Colour(DWORD raw, const RGBQUAD*) { return {raw & 0xFF, (raw >> 8) & 0xFF, (raw >> 16) & 0xFF}; }
};

template <int Bits> struct Dst;

template <> struct Dst<4> {
    static void PutIndex(BYTE* d, int i, int start, DWORD index)
    {
        const int n = start + i;
        BYTE& b = d[n >> 1];
        b = (n & 1) ? static_cast<BYTE>((b & 0xF0) | (index & 0xF)) : static_cast<BYTE>((b & 0x0F) | (index << 4));
    }
};

template <> struct Dst<8> {
    static void PutIndex(BYTE* d, int i, int, DWORD index) { d[i] = static_cast<BYTE>(index); }
};

template <> struct Dst<16> {
    static Rgb Get(const BYTE* d, int i)
    {
        WORD v;
        std::memcpy(&v, d + 2 * i, 2);
        return Split555(v);
    }
    static void Put(BYTE* d, int i, Rgb c)
    {
        const WORD v = static_cast<WORD>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
        std::memcpy(d + 2 * i, &v, 2);
    }
};

template <> struct Dst<24> {
    static Rgb Get(const BYTE* d, int i) { return {d[3 * i + 2], d[3 * i + 1], d[3 * i]}; }
    static void Put(BYTE* d, int i, Rgb c)
    {
        d[3 * i] = static_cast<BYTE>(c.b);
        d[3 * i + 1] = static_cast<BYTE>(c.g);
        d[3 * i + 2] = static_cast<BYTE>(c.r);
    }
};

// (source x L + destination x (255 - L)) / 255, floored at 8 and capped at 255.
unsigned BlendComponent(unsigned s, unsigned d, unsigned level)
{
    const unsigned c = (s * level + d * (255 - level)) / 255;
    return c <= 8 ? 8 : c >= 255 ? 255 : c;
}

unsigned AddComponent(unsigned s, unsigned d, unsigned level)
{
    const unsigned c = d + (s * level) / 256;
    return c >= 256 ? 255 : c;
}

unsigned PaletteAlphaComponent(unsigned s, unsigned d, unsigned a)
{
    return (s * a + d * (128 - a)) / 128;
}

enum class Op { Key, Blend, BlendKey, Mesh, Additive, PaletteAlpha };

template <int SB, int DB, Op O> int Convert(BYTE* d, const BYTE* s, const ConverterParams& p)
{
    const int width = static_cast<int>(p.count & 0xFFFF);
    const int start = static_cast<int>((p.count >> 16) & 1);
    const int first = O == Op::Mesh ? p.parity : 0;
    const int step = O == Op::Mesh ? 2 : 1;
    constexpr bool keyed = O != Op::Blend;
    for (int i = first; i < width; i += step) {
        const DWORD raw = Src<SB>::Raw(s, i, start);
        if (keyed && raw == p.key) {
            continue;
        }
        if constexpr (DB <= 8) {
            Dst<DB>::PutIndex(d, i, p.dstNibble, raw);
        } else {
            Rgb c = Src<SB>::Colour(raw, p.colours);
            if constexpr (O == Op::Blend || O == Op::BlendKey) {
                const Rgb t = Dst<DB>::Get(d, i);
                c = {BlendComponent(c.r, t.r, p.level), BlendComponent(c.g, t.g, p.level),
                    BlendComponent(c.b, t.b, p.level)};
            } else if constexpr (O == Op::Additive) {
                const Rgb t = Dst<DB>::Get(d, i);
                c = {AddComponent(c.r, t.r, p.level), AddComponent(c.g, t.g, p.level), AddComponent(c.b, t.b, p.level)};
            } else if constexpr (O == Op::PaletteAlpha) {
                const Rgb t = Dst<DB>::Get(d, i);
                const unsigned a = p.colours[raw].rgbReserved > 128 ? 128 : p.colours[raw].rgbReserved;
                c = {PaletteAlphaComponent(c.r, t.r, a), PaletteAlphaComponent(c.g, t.g, a),
                    PaletteAlphaComponent(c.b, t.b, a)};
            }
            Dst<DB>::Put(d, i, c);
        }
    }
    return 1;
}

// Whole rows moved unchanged (4-bit rows: whole bytes only, width / 2 of them);
// a bitmap may be copied onto itself. Rows apart are copied as such: the
// sanitized build moves overlapping memory a byte at a time, and these rows
// (the map's ground under every frame) are the most copied of all.
template <int Bits> int CopyRow(BYTE* d, const BYTE* s, const ConverterParams& p)
{
    const size_t size = static_cast<size_t>(p.count & 0xFFFF) * Bits / 8;
    const auto at = reinterpret_cast<std::uintptr_t>(d), from = reinterpret_cast<std::uintptr_t>(s);
    if (at + size <= from || from + size <= at)
        std::memcpy(d, s, size);
    else
        std::memmove(d, s, size);
    return 1;
}

// Plain through a colour table or a change of component layout.
template <int SB, int DB> int Through(BYTE* d, const BYTE* s, const ConverterParams& p)
{
    const int width = static_cast<int>(p.count & 0xFFFF);
    const int start = static_cast<int>((p.count >> 16) & 1);
    for (int i = 0; i < width; ++i) {
        Dst<DB>::Put(d, i, Src<SB>::Colour(Src<SB>::Raw(s, i, start), p.colours));
    }
    return 1;
}

enum class ModeClass { Plain, Blend, Mesh };

// The converter of a depth pair for a mode; null when the pair has none.
template <int SB, int DB> Converter Pick(ModeClass mode, bool keyed, DWORD flags, int level)
{
    if (mode == ModeClass::Mesh) {
        return &Convert<SB, DB, Op::Mesh>;
    }
    if constexpr (DB <= 8) {
        // Index destinations do not blend: as plain.
        if (SB == DB && !keyed) {
            return &CopyRow<SB>;
        }
        return &Convert<SB, DB, Op::Key>; // 4 -> 8 always compares (with no key nothing matches)
    } else {
        if (mode == ModeClass::Plain) {
            if (keyed) {
                return &Convert<SB, DB, Op::Key>;
            }
            if constexpr (SB == DB) {
                return &CopyRow<SB>;
            } else {
                return &Through<SB, DB>;
            }
        }
        if constexpr (SB == 8 && DB == 16) {
            if (flags & BLEND_PALETTE_ALPHA) {
                return &Convert<8, 16, Op::PaletteAlpha>;
            }
            if ((flags & BLEND_ADDITIVE) && level < BLEND_MESH_LEVEL) {
                return &Convert<8, 16, Op::Additive>;
            }
        }
        return keyed ? &Convert<SB, DB, Op::BlendKey> : &Convert<SB, DB, Op::Blend>;
    }
}

Converter ChooseConverter(int srcBits, int dstBits, ModeClass mode, bool keyed, DWORD flags, int level)
{
    switch (srcBits * 100 + dstBits) {
    case 404:
        return Pick<4, 4>(mode, keyed, flags, level);
    case 408:
        return Pick<4, 8>(mode, keyed, flags, level);
    case 416:
        return Pick<4, 16>(mode, keyed, flags, level);
    case 424:
        return Pick<4, 24>(mode, keyed, flags, level);
    case 808:
        return Pick<8, 8>(mode, keyed, flags, level);
    case 816:
        return Pick<8, 16>(mode, keyed, flags, level);
    case 824:
        return Pick<8, 24>(mode, keyed, flags, level);
    case 1616:
        return Pick<16, 16>(mode, keyed, flags, level);
    case 1624:
        return Pick<16, 24>(mode, keyed, flags, level);
    case 2416:
        return Pick<24, 16>(mode, keyed, flags, level);
    case 2424:
        return Pick<24, 24>(mode, keyed, flags, level);
    default:
        return nullptr;
    }
}

ModeClass ClassOf(const DecodedBlend& b)
{
    if ((b.flags & BLEND_ALPHA) && b.level == BLEND_MESH_LEVEL) {
        return ModeClass::Mesh;
    }
    if (IsPlainBlend(b)) {
        return ModeClass::Plain;
    }
    // Tint and screen have no bitmap-to-bitmap form: copied unchanged.
    if (!(b.flags & (BLEND_ALPHA | BLEND_ADDITIVE)) && (b.flags & (BLEND_COLOUR_ALPHA | BLEND_SCREEN))) {
        return ModeClass::Plain;
    }
    return ModeClass::Blend;
}

bool Inside(const RECT& area, int x, int y, int width, int height)
{
    return x >= area.left && y >= area.top && static_cast<long>(x) + width <= area.right
        && static_cast<long>(y) + height <= area.bottom;
}

} // namespace

int CMemDIB::Transfer(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy, int key)
{
    if (!destination || width < 0 || height < 0) {
        return 0;
    }
    // Rectangles reaching outside a bitmap are refused whole, before anything is
    // touched: the destination with 0, the source with 1.
    if (!destination->m_pixels || !Inside(destination->m_area, dx, dy, width, height)) {
        return 0;
    }
    if (!m_pixels || !Inside(m_area, sx, sy, width, height)) {
        return 1;
    }
    if (width == 0 || height == 0) {
        return 1;
    }
    const DecodedBlend mode = DecodeBlendMode(m_blendMode);
    if (m_bitCount == 16 && destination->m_bitCount == 16 && m_width % 4 == 0) {
        if ((mode.flags & BLEND_ALPHA) && mode.level <= 255) {
            GetBlitter().BitBltAlphablend(
                destination->Descriptor(dx, dy), Descriptor(sx, sy), width, height, mode.level, key);
            return 1;
        }
        if (key != -1 && IsPlainBlend(mode)) {
            GetBlitter().BitBltHighColor(destination->Descriptor(dx, dy), Descriptor(sx, sy), width, height, key);
            return 1;
        }
    }
    const ModeClass modeClass = ClassOf(mode);
    const Converter convert
        = ChooseConverter(m_bitCount, destination->m_bitCount, modeClass, key != -1, mode.flags, mode.level);
    if (!convert || (m_bitCount <= 8 && !m_header)) {
        return 0;
    }
    long srcStep = 0, dstStep = 0;
    BYTE* d = destination->RowPointer(dx, dy, height, &dstStep);
    const BYTE* s = RowPointer(sx, sy, height, &srcStep);
    if (!d) {
        return 0;
    }
    if (!s) {
        return 1;
    }
    // Indexes beyond a short colour table read black instead of past the table.
    RGBQUAD colours[256] = {};
    if (m_bitCount <= 8) {
        std::memcpy(colours, GetColours(), 4 * std::min<DWORD>(GetColourCount(), 256));
    }
    ConverterParams p {};
    p.count = static_cast<DWORD>(width) | (static_cast<DWORD>((sx - m_area.left) & 1) << 16);
    p.key = static_cast<DWORD>(key);
    p.colours = colours;
    p.level = static_cast<WORD>(mode.level > 255 ? 255 : mode.level);
    p.parity = static_cast<WORD>((sx ^ sy) & 1);
    p.dstNibble = static_cast<WORD>((dx - destination->m_area.left) & 1);
    int result = 0;
    for (int row = 0; row < height; ++row, d += dstStep, s += srcStep) {
        result = convert(d, s, p);
        p.parity ^= 1;
    }
    return result;
}

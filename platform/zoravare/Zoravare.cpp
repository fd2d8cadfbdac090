#include "Zoravare.h"

#include <cstddef>
#include <cstring>

// The loops below are written so that the compiler can vectorise them: one
// pass per row, the key handled as a select rather than a branch, and palette
// colours looked up once per call into a small table on the stack.

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

int BitCount(const void* header)
{
    const u8* h = static_cast<const u8*>(header);
    return h[14] | (h[15] << 8);
}

const u8* ColourTable(const void* header) { return static_cast<const u8*>(header) + 40; }

struct Rows {
    u8* first;
    std::ptrdiff_t step;
};

enum class Placement { Draw, Empty, Refuse };

// Finds the first row of the rectangle in a surface and checks that the whole
// rectangle lies inside it. `packed` marks the sheet form (rows of width bytes).
Placement Place(const ZvSurface& s, int width, int height, int bits, bool packed, Rows& out)
{
    if (!s.header || !s.pixels || BitCount(s.header) != bits || s.width <= 0 || s.height <= 0) {
        return Placement::Refuse;
    }
    if (width < 0 || height < 0) {
        return Placement::Refuse;
    }
    const long long x = s.x, y = s.y;
    if (x < 0 || y < 0 || x + width > s.width || y + height > s.height) {
        return Placement::Refuse;
    }
    if (width == 0 || height == 0) {
        return Placement::Empty;
    }
    const long long stride = packed ? static_cast<long long>(s.width) * bits / 8
                                    : ((static_cast<long long>(s.width) * bits + 31) / 32) * 4;
    const long long row = s.topDown ? y : s.height - 1 - y;
    out.first = static_cast<u8*>(s.pixels) + row * stride + x * bits / 8;
    out.step = s.topDown ? stride : -stride;
    return Placement::Draw;
}

// Checks both surfaces; answers -1 when the caller should go on drawing, else the result.
int PlaceBoth(const ZvSurface& dst, int dstBits, const ZvSurface& src, int srcBits, int width, int height, Rows& d,
              Rows& s)
{
    const Placement pd = Place(dst, width, height, dstBits, false, d);
    const Placement ps = Place(src, width, height, srcBits, srcBits == 8, s);
    if (pd == Placement::Refuse || ps == Placement::Refuse) {
        return 0;
    }
    if (pd == Placement::Empty) {
        return 1;
    }
    return -1;
}

constexpr u32 Red(u32 v) { return (v >> 10) & 31; }
constexpr u32 Green(u32 v) { return (v >> 5) & 31; }
constexpr u32 Blue(u32 v) { return v & 31; }
constexpr u32 Pack(u32 r, u32 g, u32 b) { return (r << 10) | (g << 5) | b; }

u32 Level(int level) { return level < 0 ? 0u : level > 255 ? 255u : static_cast<u32>(level); }

// 0..255 -> 0..256 so that 255 is the source exactly.
u32 Widen(int level)
{
    const u32 l = Level(level);
    return l + (l >> 7);
}

// One row of 16-bit source pixels under a per-pixel operation.
template <bool Keyed, class Op>
void Row16(u16* __restrict d, const u16* __restrict s, int width, u32 key, const Op& op)
{
    for (int i = 0; i < width; ++i) {
        const u32 sv = s[i];
        const u32 dv = d[i];
        const u32 r = op(sv, dv);
        if constexpr (Keyed) {
            d[i] = static_cast<u16>(sv == key ? dv : r);
        } else {
            d[i] = static_cast<u16>(r);
        }
    }
}

template <class Op>
int Blend16(const ZvSurface& dst, const ZvSurface& src, int width, int height, int key, const Op& op)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
        u16* dr = reinterpret_cast<u16*>(d.first);
        const u16* sr = reinterpret_cast<const u16*>(s.first);
        if (key < 0) {
            Row16<false>(dr, sr, width, 0, op);
        } else {
            Row16<true>(dr, sr, width, static_cast<u32>(key), op);
        }
    }
    return 1;
}

// The palette of an 8-bit sheet as 5:5:5 pixels.
void PaletteTo555(const void* header, u16 (&lut)[256])
{
    const u8* p = ColourTable(header);
    for (int i = 0; i < 256; ++i, p += 4) {
        lut[i] = static_cast<u16>(Pack(p[0] >> 3, p[1] >> 3, p[2] >> 3));
    }
}

// An 8-bit sheet through its palette, then the same operation as the 16-bit form.
template <class Op>
int BlendRbmp(const ZvSurface& dst, const ZvSurface& src, int width, int height, int key, const Op& op)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    u16 lut[256];
    PaletteTo555(src.header, lut);
    for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
        u16* __restrict dr = reinterpret_cast<u16*>(d.first);
        const u8* __restrict sr = s.first;
        for (int i = 0; i < width; ++i) {
            const u32 index = sr[i];
            if (static_cast<int>(index) == key) {
                continue;
            }
            dr[i] = static_cast<u16>(op(lut[index], dr[i]));
        }
    }
    return 1;
}

struct CopyOp {
    u32 operator()(u32 s, u32) const { return s & 0x7FFF; }
};

// The row converters' blend with its floor: c = max(1, (s x L + d x (255 - L)) / 255).
struct AlphaOp {
    u32 l;
    static u32 Div255(u32 x) { return (x + 1 + (x >> 8)) >> 8; }  // exact for x < 65535
    static u32 Floor(u32 c) { return c < 1 ? 1 : c; }
    u32 operator()(u32 s, u32 d) const
    {
        const u32 k = 255 - l;
        return Pack(Floor(Div255(Red(s) * l + Red(d) * k)), Floor(Div255(Green(s) * l + Green(d) * k)),
                    Floor(Div255(Blue(s) * l + Blue(d) * k)));
    }
};

struct AddOp {
    u32 a;
    static u32 Sat(u32 v) { return v > 31 ? 31 : v; }
    u32 operator()(u32 s, u32 d) const
    {
        return Pack(Sat(Red(d) + ((Red(s) * a) >> 8)), Sat(Green(d) + ((Green(s) * a) >> 8)),
                    Sat(Blue(d) + ((Blue(s) * a) >> 8)));
    }
};

struct ColourOp {
    u32 kr, kg, kb;  // tint colour, 5-bit components
    u32 t;           // tint strength 0..256 (0 without a tint colour)
    u32 o;           // share of the destination 0..256
    u32 operator()(u32 s, u32 d) const
    {
        const u32 ti = 256 - t, so = 256 - o;
        const u32 r = (Red(s) * ti + kr * t) >> 8;
        const u32 g = (Green(s) * ti + kg * t) >> 8;
        const u32 b = (Blue(s) * ti + kb * t) >> 8;
        return Pack((r * so + Red(d) * o) >> 8, (g * so + Green(d) * o) >> 8, (b * so + Blue(d) * o) >> 8);
    }
};

ColourOp MakeColourOp(u32 colour, int s1, int s2)
{
    ColourOp op{};
    if (colour & 0x80000000u) {
        op.kr = ((colour >> 16) & 0xFF) >> 3;
        op.kg = ((colour >> 8) & 0xFF) >> 3;
        op.kb = (colour & 0xFF) >> 3;
        op.t = Widen(s1);
    }
    op.o = Widen(s2);
    return op;
}

struct ScreenOp {
    static u32 Screen(u32 s, u32 d) { return s + d - (s * d) / 31; }
    u32 operator()(u32 s, u32 d) const
    {
        return Pack(Screen(Red(s), Red(d)), Screen(Green(s), Green(d)), Screen(Blue(s), Blue(d)));
    }
};

struct GreyOp {
    u32 g1, g2;
    u32 operator()(u32 s, u32) const
    {
        const u32 r = Red(s), g = Green(s), b = Blue(s);
        const u32 y = (77 * r + 151 * g + 28 * b) >> 8;
        const u32 k = 256 - g1, dark = 256 - g2;
        return Pack((((r * k + y * g1) >> 8) * dark) >> 8, (((g * k + y * g1) >> 8) * dark) >> 8,
                    (((b * k + y * g1) >> 8) * dark) >> 8);
    }
};

// Picture plus outline. The outline test reads the 4-neighbours inside the
// rectangle, so this walks the source a pixel at a time; `value(x, y)` gives the
// source value for the key test and `colourAt(x, y)` the 5:5:5 colour.
template <class Value, class Colour>
void Frame(Rows d, int width, int height, int key, u32 level, u32 colour, const Value& value,
           const Colour& colourAt)
{
    const AlphaOp alpha{level > 255 ? 255u : level};
    const bool outline = (colour & 0x80000000u) != 0;
    const u32 edge = Pack(((colour >> 16) & 0xFF) >> 3, ((colour >> 8) & 0xFF) >> 3, (colour & 0xFF) >> 3);
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && value(x, y) != key;
    };
    for (int y = 0; y < height; ++y, d.first += d.step) {
        u16* dr = reinterpret_cast<u16*>(d.first);
        for (int x = 0; x < width; ++x) {
            if (solid(x, y)) {
                dr[x] = static_cast<u16>(level >= 255 ? colourAt(x, y) & 0x7FFF : alpha(colourAt(x, y), dr[x]));
            } else if (outline && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))) {
                dr[x] = static_cast<u16>(edge);
            }
        }
    }
}

}  // namespace

int IsMMXSupported()
{
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
    return 1;
#else
    return 0;
#endif
}

int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 8, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
        if (key < 0) {
            std::memcpy(d.first, s.first, static_cast<std::size_t>(width));
            continue;
        }
        u8* __restrict dr = d.first;
        const u8* __restrict sr = s.first;
        const u32 k = static_cast<u32>(key);
        for (int i = 0; i < width; ++i) {
            dr[i] = sr[i] == k ? dr[i] : sr[i];
        }
    }
    return 1;
}

int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    if (key < 0) {
        Rows d{}, s{};
        const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
        if (placed >= 0) {
            return placed;
        }
        for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
            std::memcpy(d.first, s.first, static_cast<std::size_t>(width) * 2);
        }
        return 1;
    }
    return Blend16(dst, src, width, height, key, CopyOp{});
}

int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return BlendRbmp(dst, src, width, height, key, CopyOp{});
}

int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key)
{
    if (level >= 255) {
        return BitBltHighColor(dst, src, width, height, key);
    }
    return Blend16(dst, src, width, height, key, AlphaOp{Level(level)});
}

int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key)
{
    if (level >= 255) {
        return BlendRbmp(dst, src, width, height, key, CopyOp{});
    }
    return BlendRbmp(dst, src, width, height, key, AlphaOp{Level(level)});
}

int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level)
{
    return Blend16(dst, src, width, height, key, AddOp{Widen(level)});
}

int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level)
{
    return BlendRbmp(dst, src, width, height, key, AddOp{Widen(level)});
}

int BitBltColorAlphablend(ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2,
                          int key)
{
    return Blend16(dst, src, width, height, key, MakeColourOp(colour, s1, s2));
}

int BitBltRBMPColorAlphablend(ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1,
                              int s2, int key)
{
    return BlendRbmp(dst, src, width, height, key, MakeColourOp(colour, s1, s2));
}

int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return Blend16(dst, src, width, height, key, ScreenOp{});
}

int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return BlendRbmp(dst, src, width, height, key, ScreenOp{});
}

int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key)
{
    return Blend16(dst, src, width, height, key, GreyOp{Widen(p1), Widen(p2)});
}

int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key)
{
    return BlendRbmp(dst, src, width, height, key, GreyOp{Widen(p1), Widen(p2)});
}

int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    // Per entry: the source share S x o of each component and the destination share 128 - o.
    u16 sr8[256], sg8[256], sb8[256], keep[256];
    const u8* p = ColourTable(src.header);
    for (int i = 0; i < 256; ++i, p += 4) {
        const u32 o = p[3] > 128 ? 128u : p[3];
        sr8[i] = static_cast<u16>(p[0] * o);
        sg8[i] = static_cast<u16>(p[1] * o);
        sb8[i] = static_cast<u16>(p[2] * o);
        keep[i] = static_cast<u16>(128 - o);
    }
    for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
        u16* __restrict dr = reinterpret_cast<u16*>(d.first);
        const u8* __restrict srow = s.first;
        for (int i = 0; i < width; ++i) {
            const u32 index = srow[i];
            if (static_cast<int>(index) == key) {
                continue;
            }
            const u32 dv = dr[i], k = keep[index];
            const u32 r = ((sr8[index] + ((dv >> 7) & 0xF8) * k) >> 7) >> 3;
            const u32 g = ((sg8[index] + ((dv >> 2) & 0xF8) * k) >> 7) >> 3;
            const u32 b = ((sb8[index] + ((dv << 3) & 0xF8) * k) >> 7) >> 3;
            dr[i] = static_cast<u16>(Pack(r, g, b));
        }
    }
    return 1;
}

int FrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    const u8* first = s.first;
    const std::ptrdiff_t step = s.step;
    auto value = [&](int x, int y) {
        return static_cast<int>(reinterpret_cast<const u16*>(first + y * step)[x]);
    };
    auto colourAt = [&](int x, int y) { return static_cast<u32>(value(x, y)); };
    Frame(d, width, height, key, static_cast<u32>(level < 0 ? 0 : level), colour, value, colourAt);
    return 1;
}

int RBMPFrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int)
{
    Rows d{}, s{};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    u16 lut[256];
    PaletteTo555(src.header, lut);
    const u8* first = s.first;
    const std::ptrdiff_t step = s.step;
    auto value = [&](int x, int y) { return static_cast<int>(first[y * step + x]); };
    auto colourAt = [&](int x, int y) { return static_cast<u32>(lut[value(x, y)]); };
    Frame(d, width, height, key, static_cast<u32>(level < 0 ? 0 : level), colour, value, colourAt);
    return 1;
}

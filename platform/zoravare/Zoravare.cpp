#include "Zoravare.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#ifdef VORN_ZORAVARE_CHECK_SPANS
#include <cstdio>
#include <cstdlib>

#include <sanitizer/asan_interface.h>
#endif

// Argument checks and set-up live here; the per-row loops are in
// ZoravareKernels.inc, written so that the compiler can vectorise them: one pass
// per row, the key handled as a select rather than a branch, palette colours
// looked up into a small buffer on the stack.

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

int BitCount(const void* header)
{
    const u8* h = static_cast<const u8*>(header);
    return h[14] | (h[15] << 8);
}

const u8* ColourTable(const void* header)
{
    return static_cast<const u8*>(header) + 40;
}

struct Rows {
    u8* first;
    std::ptrdiff_t step;
};

enum class Placement { Draw, Empty, Refuse };

// Sanitized builds compile this file without the address sanitizer: checking
// every pixel the loops touch made drawing most of the time of the tests that
// play the game for many turns. Instead every rectangle's first and last rows,
// and every palette read, are checked here once per call, which still catches
// a surface whose size does not match its buffer.
inline void CheckSpan([[maybe_unused]] const void* first, [[maybe_unused]] std::size_t bytes)
{
#ifdef VORN_ZORAVARE_CHECK_SPANS
    if (void* bad = __asan_region_is_poisoned(const_cast<void*>(first), bytes)) {
        std::fprintf(stderr, "zoravare: %zu bytes from %p reach unusable memory at %p\n", bytes, first, bad);
        __asan_describe_address(bad);
        std::abort();
    }
#endif
}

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
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bits / 8;
    CheckSpan(out.first, rowBytes);
    CheckSpan(out.first + (height - 1) * out.step, rowBytes);
    return Placement::Draw;
}

// Checks both surfaces; answers -1 when the caller should go on drawing, else the result.
int PlaceBoth(
    const ZvSurface& dst, int dstBits, const ZvSurface& src, int srcBits, int width, int height, Rows& d, Rows& s)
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

u16 Level(int level)
{
    return static_cast<u16>(level < 0 ? 0 : level > 255 ? 255 : level);
}

// 0..255 -> 0..256 so that 255 is the source exactly.
u16 Widen(int level)
{
    const u16 l = Level(level);
    return static_cast<u16>(l + (l >> 7));
}

// The parameters of each operation, set up once per call.
struct CopyOp { };
struct AlphaOp {
    u16 l, k; // level and 255 - level
};
AlphaOp MakeAlphaOp(int level)
{
    return AlphaOp {Level(level), static_cast<u16>(255 - Level(level))};
}
struct AddOp {
    u16 a;
};
struct ColourOp {
    u16 kr, kg, kb; // tint colour, 5-bit components
    u16 t, ti; // tint strength 0..256 (0 without a tint colour) and 256 - t
    u16 o, so; // share of the destination 0..256 and 256 - o
};
ColourOp MakeColourOp(u32 colour, int s1, int s2)
{
    ColourOp op {};
    if (colour & 0x80000000u) {
        op.kr = static_cast<u16>(((colour >> 16) & 0xFF) >> 3);
        op.kg = static_cast<u16>(((colour >> 8) & 0xFF) >> 3);
        op.kb = static_cast<u16>((colour & 0xFF) >> 3);
        op.t = Widen(s1);
    }
    op.ti = static_cast<u16>(256 - op.t);
    op.o = Widen(s2);
    op.so = static_cast<u16>(256 - op.o);
    return op;
}
struct ScreenOp { };
struct GreyOp {
    u16 g1, k1, k2; // grey share, 256 - grey share, 256 - darkening
};
GreyOp MakeGreyOp(int p1, int p2)
{
    return GreyOp {Widen(p1), static_cast<u16>(256 - Widen(p1)), static_cast<u16>(256 - Widen(p2))};
}

constexpr int kPiece = 512;

namespace base {
constexpr int kVectorBytes = 16;
// Palette colours come from memory, one look-up per pixel.
inline bool LookUpInRegisters(u16*, const u8*, int, const u32*, int) { return false; }
#include "ZoravareKernels.inc"
} // namespace base

#if defined(__x86_64__) && defined(__GNUC__)
#define VORN_ZORAVARE_WIDE 1

bool g_forceBase = false;
bool g_forceMemoryLookUp = false;

// A palette of 256 16-bit words fills eight 512-bit registers; with AVX-512BW
// each look-up of 32 pixels is four two-register permutes and a choice by the
// index's two high bits, instead of 32 loads from memory.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx2")
// out[i] = words[index[i]] for n pixels.
void PermuteWords(u16* out, const u8* index, int n, const u16* table)
{
    __m512i words[8];
    for (int k = 0; k < 8; ++k) {
        words[k] = _mm512_loadu_si512(table + 32 * k);
    }
    const __m512i bit6 = _mm512_set1_epi16(64), bit7 = _mm512_set1_epi16(128);
    for (int i = 0; i < n; i += 32) {
        const __mmask32 lanes = n - i >= 32 ? ~__mmask32 {0} : (__mmask32 {1} << (n - i)) - 1;
        const __m512i at = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, index + i));
        const __m512i q0 = _mm512_permutex2var_epi16(words[0], at, words[1]);
        const __m512i q1 = _mm512_permutex2var_epi16(words[2], at, words[3]);
        const __m512i q2 = _mm512_permutex2var_epi16(words[4], at, words[5]);
        const __m512i q3 = _mm512_permutex2var_epi16(words[6], at, words[7]);
        const __mmask32 high = _mm512_test_epi16_mask(at, bit6);
        const __m512i low = _mm512_mask_blend_epi16(high, q0, q1);
        const __m512i upper = _mm512_mask_blend_epi16(high, q2, q3);
        _mm512_mask_storeu_epi16(out + i, lanes, _mm512_mask_blend_epi16(_mm512_test_epi16_mask(at, bit7), low, upper));
    }
}

// out[i] = (table[index[i]] >> shift) & 0xFFFF for n pixels.
void PermuteLookUp(u16* out, const u8* index, int n, const u32* table, int shift)
{
    // The masked forms: the plain ones start from an undefined register.
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __mmask16 all = 0xFFFF;
    alignas(64) u16 narrow[256];
    for (int k = 0; k < 16; ++k) {
        const __m512i wide = _mm512_maskz_srl_epi32(all, _mm512_loadu_si512(table + 16 * k), count);
        _mm256_store_si256(reinterpret_cast<__m256i*>(narrow + 16 * k), _mm512_maskz_cvtepi32_epi16(all, wide));
    }
    PermuteWords(out, index, n, narrow);
}
#pragma GCC pop_options

bool UsePermute()
{
    static const bool permute = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl");
    return permute && !g_forceMemoryLookUp;
}

#pragma GCC push_options
#pragma GCC target("avx2")
namespace wide {
constexpr int kVectorBytes = 32;
// Filling the registers costs about as much as looking up this many pixels
// from memory: shorter runs (small figures, glyphs, the ends of rows) are
// looked up there.
constexpr int kRegisterLookUpMinimum = 64;
inline bool LookUpInRegisters(u16* out, const u8* index, int n, const u32* table, int shift)
{
    if (n < kRegisterLookUpMinimum || !UsePermute())
        return false;
    PermuteLookUp(out, index, n, table, shift);
    return true;
}
#include "ZoravareKernels.inc"
} // namespace wide
#pragma GCC pop_options

bool UseWide()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && !g_forceBase;
}
#endif

template <class Op> void Run16(Rows d, Rows s, int width, int height, int key, const Op& op)
{
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::Rows16(d, s, width, height, key, op);
        return;
    }
#endif
    base::Rows16(d, s, width, height, key, op);
}

template <class Op> void RunRbmp(Rows d, Rows s, int width, int height, int key, const u32* lut, const Op& op)
{
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::RowsRbmp(d, s, width, height, key, lut, op);
        return;
    }
#endif
    base::RowsRbmp(d, s, width, height, key, lut, op);
}

// Keyed rectangles: the key keeps the destination under every blend, so the
// rows and columns of a rectangle that hold nothing but the key draw nothing.
// Pictures on transparent cells (figures, dust, glyphs) are mostly such
// margins; they are cut off before the rows are blended.
//
// The row loops run in vectors of up to 16 pixels and finish a row that does
// not fill its last vector pixel by pixel: columns are cut only from
// rectangles wider than one such vector, and a cut row is widened back to
// whole vectors where the rectangle has room.
constexpr int kVectorPixels = 16;

// Narrows the rectangle to its part inside the key margins; false when every
// pixel is the key (nothing to draw).
template <class T> bool TrimKeyMargins(Rows& d, Rows& s, int& width, int& height, T key)
{
    const bool columns = width > kVectorPixels;
    int m[4]; // top, bottom, left, right
#ifdef VORN_ZORAVARE_WIDE
    const bool found = UseWide() ? wide::FindKeyMargins(s.first, s.step, width, height, key, columns, m)
                                 : base::FindKeyMargins(s.first, s.step, width, height, key, columns, m);
#else
    const bool found = base::FindKeyMargins(s.first, s.step, width, height, key, columns, m);
#endif
    if (!found) {
        return false;
    }
    int left = m[2], right = m[3];
    const int whole = (right - left + kVectorPixels - 1) / kVectorPixels * kVectorPixels;
    if (whole <= width) {
        left = left < width - whole ? left : width - whole;
        right = left + whole;
    }
    d.first += m[0] * d.step + left * 2;
    s.first += m[0] * s.step + left * static_cast<int>(sizeof(T));
    width = right - left;
    height = m[1] - m[0];
    return true;
}

template <class T> bool TrimKeyMargins(Rows& d, Rows& s, int& width, int& height, int key)
{
    const bool keyed = key >= 0 && key < (1 << (8 * sizeof(T)));
    return !keyed || TrimKeyMargins(d, s, width, height, static_cast<T>(key));
}

template <class Op>
int Blend16(const ZvSurface& dst, const ZvSurface& src, int width, int height, int key, const Op& op)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    if (TrimKeyMargins<u16>(d, s, width, height, key)) {
        Run16(d, s, width, height, key, op);
    }
    return 1;
}

// The palette of an 8-bit sheet as 5:5:5 pixels.
void PaletteTo555(const void* header, u32 (&lut)[256])
{
    CheckSpan(ColourTable(header), 256 * 4);
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::PaletteWords(ColourTable(header), lut);
        return;
    }
#endif
    base::PaletteWords(ColourTable(header), lut);
}

// An 8-bit sheet through its palette, then the same operation as the 16-bit form.
template <class Op>
int BlendRbmp(const ZvSurface& dst, const ZvSurface& src, int width, int height, int key, const Op& op)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    if (!TrimKeyMargins<u8>(d, s, width, height, key)) {
        return 1;
    }
    u32 lut[256];
    PaletteTo555(src.header, lut);
    RunRbmp(d, s, width, height, key, lut, op);
    return 1;
}

u16 EdgeColour(u32 colour)
{
    return static_cast<u16>(
        ((((colour >> 16) & 0xFF) >> 3) << 10) | ((((colour >> 8) & 0xFF) >> 3) << 5) | ((colour & 0xFF) >> 3));
}

// The picture and its outline in one pass over the destination.
template <class Op>
int Framed16(const ZvSurface& dst, const ZvSurface& src, int width, int height, u16 key, u16 edge, const Op& op)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::Rows16Framed(d, s, width, height, key, edge, op);
        return 1;
    }
#endif
    base::Rows16Framed(d, s, width, height, key, edge, op);
    return 1;
}

template <class Op>
int FramedRbmp(const ZvSurface& dst, const ZvSurface& src, int width, int height, u8 key, u16 edge, const Op& op)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    u32 lut[256];
    PaletteTo555(src.header, lut);
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::RowsRbmpFramed(d, s, width, height, key, lut, edge, op);
        return 1;
    }
#endif
    base::RowsRbmpFramed(d, s, width, height, key, lut, edge, op);
    return 1;
}

} // namespace

void ZvUseBaseKernelsForTesting(bool base)
{
#ifdef VORN_ZORAVARE_WIDE
    g_forceBase = base;
#else
    (void)base;
#endif
}

void ZvUseMemoryLookUpForTesting(bool memory)
{
#ifdef VORN_ZORAVARE_WIDE
    g_forceMemoryLookUp = memory;
#else
    (void)memory;
#endif
}

int IsMMXSupported()
{
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
    return 1;
#else
    return 0;
#endif
}

void ZvPaletteRow(std::uint16_t* out, const std::uint8_t* index, const std::uint16_t* colours, int n)
{
    if (!out || !index || !colours || n <= 0) {
        return;
    }
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide() && UsePermute()) {
        PermuteWords(out, index, n, colours);
        return;
    }
#endif
    // Four pixels per store.
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const u32 low = colours[index[i]] | (static_cast<u32>(colours[index[i + 1]]) << 16);
        const u32 high = colours[index[i + 2]] | (static_cast<u32>(colours[index[i + 3]]) << 16);
        const std::uint64_t four = low | (static_cast<std::uint64_t>(high) << 32);
        std::memcpy(out + i, &four, 8);
    }
    for (; i < n; ++i) {
        out[i] = colours[index[i]];
    }
}

void ZvPlanesRow(
    std::uint16_t* out, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue, int n)
{
    if (!out || !red || !green || !blue || n <= 0) {
        return;
    }
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::PlanesRow(out, red, green, blue, n);
        return;
    }
#endif
    base::PlanesRow(out, red, green, blue, n);
}

void ZvPlanesMixRow(std::uint16_t* out, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue,
    const std::uint8_t* level, const std::uint8_t* mask, int n)
{
    if (!out || !red || !green || !blue || !level || !mask || n <= 0) {
        return;
    }
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::PlanesMixRow(out, red, green, blue, level, mask, n);
        return;
    }
#endif
    base::PlanesMixRow(out, red, green, blue, level, mask, n);
}

int BitBlt256Color(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 8, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
        if (key < 0 || key > 0xFF) {
            std::memmove(d.first, s.first, static_cast<std::size_t>(width));
            continue;
        }
        u8* __restrict dr = d.first;
        const u8* __restrict sr = s.first;
        const u8 k = static_cast<u8>(key);
        for (int i = 0; i < width; ++i) {
            dr[i] = sr[i] == k ? dr[i] : sr[i];
        }
    }
    return 1;
}

int BitBltHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    if (key < 0) {
        Rows d {}, s {};
        const int placed = PlaceBoth(dst, 16, src, 16, width, height, d, s);
        if (placed >= 0) {
            return placed;
        }
        for (int y = 0; y < height; ++y, d.first += d.step, s.first += s.step) {
            std::memmove(d.first, s.first, static_cast<std::size_t>(width) * 2);
        }
        return 1;
    }
    return Blend16(dst, src, width, height, key, CopyOp {});
}

int BitBltRBMPHighColor(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return BlendRbmp(dst, src, width, height, key, CopyOp {});
}

int BitBltAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key)
{
    if (level >= 255) {
        return BitBltHighColor(dst, src, width, height, key);
    }
    return Blend16(dst, src, width, height, key, MakeAlphaOp(level));
}

int BitBltRBMPAlphablend(ZvSurface dst, ZvSurface src, int width, int height, int level, int key)
{
    if (level >= 255) {
        return BlendRbmp(dst, src, width, height, key, CopyOp {});
    }
    return BlendRbmp(dst, src, width, height, key, MakeAlphaOp(level));
}

int BitBltAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level)
{
    return Blend16(dst, src, width, height, key, AddOp {Widen(level)});
}

int BitBltRBMPAddblendAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key, int level)
{
    return BlendRbmp(dst, src, width, height, key, AddOp {Widen(level)});
}

int BitBltColorAlphablend(
    ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key)
{
    return Blend16(dst, src, width, height, key, MakeColourOp(colour, s1, s2));
}

int BitBltRBMPColorAlphablend(
    ZvSurface dst, ZvSurface src, int width, int height, std::uint32_t colour, int s1, int s2, int key)
{
    return BlendRbmp(dst, src, width, height, key, MakeColourOp(colour, s1, s2));
}

int BitBltScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return Blend16(dst, src, width, height, key, ScreenOp {});
}

int BitBltRBMPScreenblend(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    return BlendRbmp(dst, src, width, height, key, ScreenOp {});
}

int BitBltGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key)
{
    return Blend16(dst, src, width, height, key, MakeGreyOp(p1, p2));
}

int BitBltRBMPGrayScale(ZvSurface dst, ZvSurface src, int width, int height, int p1, int p2, int key)
{
    return BlendRbmp(dst, src, width, height, key, MakeGreyOp(p1, p2));
}

int BitBltRBMPPaletteAlpha(ZvSurface dst, ZvSurface src, int width, int height, int key)
{
    Rows d {}, s {};
    const int placed = PlaceBoth(dst, 16, src, 8, width, height, d, s);
    if (placed >= 0) {
        return placed;
    }
    if (!TrimKeyMargins<u8>(d, s, width, height, key)) {
        return 1;
    }
    // The palette entries with their opacity cut to 128; the key entry is made
    // fully transparent, which keeps the destination exactly.
    u32 entries[256];
    const u8* p = ColourTable(src.header);
    CheckSpan(p, 256 * 4);
    for (int i = 0; i < 256; ++i, p += 4) {
        const u32 o = p[3] > 128 ? 128u : p[3];
        entries[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (o << 24);
    }
    if (key >= 0 && key <= 0xFF) {
        entries[key] &= 0x00FFFFFFu;
    }
#ifdef VORN_ZORAVARE_WIDE
    if (UseWide()) {
        wide::RowsPaletteAlpha(d, s, width, height, entries);
        return 1;
    }
#endif
    base::RowsPaletteAlpha(d, s, width, height, entries);
    return 1;
}

int FrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int)
{
    if ((colour & 0x80000000u) && key >= 0 && key <= 0xFFFF) {
        const u16 k = static_cast<u16>(key), edge = EdgeColour(colour);
        return level >= 255 ? Framed16(dst, src, width, height, k, edge, CopyOp {})
                            : Framed16(dst, src, width, height, k, edge, MakeAlphaOp(level));
    }
    return level >= 255 ? Blend16(dst, src, width, height, key, CopyOp {})
                        : Blend16(dst, src, width, height, key, MakeAlphaOp(level));
}

int RBMPFrameBlt2(ZvSurface dst, ZvSurface src, int width, int height, int level, int key, std::uint32_t colour, int)
{
    if ((colour & 0x80000000u) && key >= 0 && key <= 0xFF) {
        const u8 k = static_cast<u8>(key);
        const u16 edge = EdgeColour(colour);
        return level >= 255 ? FramedRbmp(dst, src, width, height, k, edge, CopyOp {})
                            : FramedRbmp(dst, src, width, height, k, edge, MakeAlphaOp(level));
    }
    return level >= 255 ? BlendRbmp(dst, src, width, height, key, CopyOp {})
                        : BlendRbmp(dst, src, width, height, key, MakeAlphaOp(level));
}

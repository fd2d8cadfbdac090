/*
 * Checks pixel blits between 16-bit surfaces, and from 8-bit palette sheets, against worked
 * values, formulas written out in plain integers, and each other. Surface owns the memory and
 * hands out views of it, through which the blits draw; a blit answers 1 when it accepts the
 * rectangle and 0 when it refuses. The kernel tests run once for each choice of inner loop, which
 * is global state set before and reset after each test. Blends without a written formula are
 * compared whole against pixel by pixel.
 */
#include "platform/zoravare/Zoravare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Packs three 5-bit components with red highest, leaving bit 15 clear: Px(31, 0, 31) is 0x7C1F.
// Nothing is masked, so a component above 31 would spill into the next one.
std::uint16_t Px(int r, int g, int b)
{
    return static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
}

// A surface with its own 40-byte header (bit count at byte 14) and a 256-entry
// palette stored red, green, blue, opacity.
struct Surface {
    // 40 bytes of header, then 256 entries of 4 bytes each; a 16-bit surface carries the palette
    // space too, so tests may call SetPalette on either kind.
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(40 + 1024);
    std::vector<std::uint8_t> pixels;
    int width, height, bits, stride;
    // Both At and Row read this, so set it before writing pixels: changing it later flips the
    // picture without moving a byte.
    bool topDown = true;

    Surface(int bitCount, int w, int h, bool packed = false)
        : width(w)
        , height(h)
        , bits(bitCount)
    {
        header[14] = static_cast<std::uint8_t>(bits);
        // Packed rows end with their last pixel, others are padded to a multiple of 4 bytes. Three
        // 16-bit pixels take 48 bits, and (48 + 31) / 32 * 4 gives 8 bytes; three packed 8-bit
        // pixels take 3.
        stride = packed ? w * bits / 8 : ((w * bits + 31) / 32) * 4;
        pixels.assign(static_cast<size_t>(stride) * h, 0);
    }
    // The view points into this object's vectors, so the Surface must outlive it. The corner and
    // size pass through unchecked, which lets the tests hand the blits bad rectangles.
    ZvSurface At(int x, int y)
    {
        return ZvSurface {header.data(), width, height, pixels.data(), topDown ? 1 : 0, x, y};
    }
    // Maps a picture row to its place in memory: in a bottom-up surface of height 2, row 0 lies at
    // offset stride.
    std::uint8_t* Row(int y) { return pixels.data() + (topDown ? y : height - 1 - y) * stride; }
    std::uint16_t Get(int x, int y)
    {
        std::uint16_t v;
        std::memcpy(&v, Row(y) + 2 * x, 2);
        return v;
    }
    void Set(int x, int y, std::uint16_t v) { std::memcpy(Row(y) + 2 * x, &v, 2); }
    void Fill(std::uint16_t v)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Set(x, y, v);
            }
        }
    }
    void SetPalette(int index, int r, int g, int b, int a)
    {
        std::uint8_t* p = header.data() + 40 + 4 * index;
        p[0] = static_cast<std::uint8_t>(r);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(b);
        p[3] = static_cast<std::uint8_t>(a);
    }
};

// One source pixel s over one destination pixel d, 16-bit on 16-bit.
template <class Blit> std::uint16_t One(std::uint16_t s, std::uint16_t d, Blit blit)
{
    Surface dst(16, 1, 1), src(16, 1, 1);
    dst.Set(0, 0, d);
    src.Set(0, 0, s);
    EXPECT_EQ(blit(dst.At(0, 0), src.At(0, 0)), 1);
    return dst.Get(0, 0);
}

// The loops a test body runs with: the wide ones as chosen for this processor
// (the palette held in registers where it can be), the base ones, and the wide
// ones with the palette looked up in memory.
enum class Loops { Wide, Base, WideMemoryLookUp };

// Sets both switches on each call, so the last call alone decides the loops; Wide clears the two
// of them.
void UseLoops(Loops loops)
{
    ZvUseBaseKernelsForTesting(loops == Loops::Base);
    ZvUseMemoryLookUpForTesting(loops == Loops::WideMemoryLookUp);
}

// Runs each test under the loop choice given as its parameter. TearDown goes back to Wide because
// the switches outlive the test and the plain Zoravare tests set none.
class ZoravareKernels : public ::testing::TestWithParam<Loops> {
protected:
    void SetUp() override { UseLoops(GetParam()); }
    void TearDown() override { UseLoops(Loops::Wide); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryLoop, ZoravareKernels, ::testing::Values(Loops::Wide, Loops::Base, Loops::WideMemoryLookUp));

// The plain copy is checked against the palette itself, the per-entry opacity against the base
// loops' result on the same input. In the Base run that second check compares the base loops with
// themselves, so the other two runs carry its weight.
TEST_P(ZoravareKernels, PaletteLookUpGivesEveryEntryAtEveryRowLength)
{
    // Rows of every length up to a few vectors, packed sheets whose rows are
    // looked up several at a time among them, and every palette entry in use.
    std::uint32_t seed = 7;
    // Unsigned arithmetic wraps at 32 bits and the upper 16 bits are used; from seed 7 the first
    // number is 15648. The seed is fixed, so the sequence is the same in each run.
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    for (int w = 1; w <= 70; ++w) {
        constexpr int h = 9;
        Surface sheet(8, w, h, true), copy(16, w, h), alpha(16, w, h), expected(16, w, h);
        for (int i = 0; i < 256; ++i) {
            sheet.SetPalette(i, next() & 0xFF, next() & 0xFF, next() & 0xFF, next() % 200);
        }
        for (size_t i = 0; i < sheet.pixels.size(); ++i) {
            // 97 is odd, so any 256 bytes in a row take each index once; a sheet of 9 rows holds
            // 256 or more from width 29 on (29 * 9 = 261). Adding w shifts the pattern from one
            // width to the next.
            sheet.pixels[i] = static_cast<std::uint8_t>(i * 97 + w);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint16_t v = static_cast<std::uint16_t>(next() & 0x7FFF);
                alpha.Set(x, y, v);
                expected.Set(x, y, v);
            }
        }
        ASSERT_EQ(BitBltRBMPHighColor(copy.At(0, 0), sheet.At(0, 0), w, h, -1), 1);
        ASSERT_EQ(BitBltRBMPPaletteAlpha(alpha.At(0, 0), sheet.At(0, 0), w, h, -1), 1);
        UseLoops(Loops::Base);
        ASSERT_EQ(BitBltRBMPPaletteAlpha(expected.At(0, 0), sheet.At(0, 0), w, h, -1), 1);
        // The switch is global, so it has to go back to the parameter's loops before the next
        // width.
        UseLoops(GetParam());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = sheet.header.data() + 40 + 4 * sheet.Row(y)[x];
                ASSERT_EQ(copy.Get(x, y), Px(p[0] >> 3, p[1] >> 3, p[2] >> 3)) << "width " << w << " at " << x << "," << y;
                ASSERT_EQ(alpha.Get(x, y), expected.Get(x, y)) << "width " << w << " at " << x << "," << y;
            }
        }
    }
}

TEST_P(ZoravareKernels, BlendsGiveTheDocumentedPixels)
{
    const std::uint16_t white = Px(31, 31, 31), black = 0, grey = Px(16, 16, 16);
    struct Case {
        const char* name;
        std::uint16_t src, dst;
        int (*blit)(ZvSurface, ZvSurface);
        std::uint16_t expected;
    };
    // Worked values: alpha 128 gives 31 * 128 / 255 = 15. Alpha 0 raises a 0 component to 1, yet
    // alpha 255 leaves black at 0, so a full copy passes by that floor. Additive clamps 16 + 20 to
    // 31, and at 128 adds half, 16 / 2 + 1 = 9. Screen gives 16 + 16 - 256 / 31 = 24. In the tint
    // colour 0xF8 >> 3 is 31, and bit 31 switches the tint on; without it the blend fades as alpha
    // 128 does.
    const Case cases[] = {
        {"alpha 128 white over black", white, black,
            [](ZvSurface d, ZvSurface s) { return BitBltAlphablend(d, s, 1, 1, 128, -1); }, Px(15, 15, 15)},
        {"alpha 0 keeps the destination, floored at 1", white, black,
            [](ZvSurface d, ZvSurface s) { return BitBltAlphablend(d, s, 1, 1, 0, -1); }, Px(1, 1, 1)},
        {"alpha 255 copies", black, white,
            [](ZvSurface d, ZvSurface s) { return BitBltAlphablend(d, s, 1, 1, 255, -1); }, black},
        {"additive full saturates", grey, Px(20, 4, 0),
            [](ZvSurface d, ZvSurface s) { return BitBltAddblendAlpha(d, s, 1, 1, -1, 255); }, Px(31, 20, 16)},
        {"additive half", Px(16, 8, 0), Px(1, 1, 1),
            [](ZvSurface d, ZvSurface s) { return BitBltAddblendAlpha(d, s, 1, 1, -1, 128); }, Px(9, 5, 1)},
        {"screen", grey, grey, [](ZvSurface d, ZvSurface s) { return BitBltScreenblend(d, s, 1, 1, -1); },
            Px(24, 24, 24)},
        {"screen with black keeps", black, Px(3, 7, 9),
            [](ZvSurface d, ZvSurface s) { return BitBltScreenblend(d, s, 1, 1, -1); }, Px(3, 7, 9)},
        {"grey full", Px(31, 0, 0), white,
            [](ZvSurface d, ZvSurface s) { return BitBltGrayScale(d, s, 1, 1, 255, 0, -1); }, Px(9, 9, 9)},
        {"grey darkened to black", white, grey,
            [](ZvSurface d, ZvSurface s) { return BitBltGrayScale(d, s, 1, 1, 0, 255, -1); }, black},
        {"tint full red, opaque", white, black,
            [](ZvSurface d, ZvSurface s) { return BitBltColorAlphablend(d, s, 1, 1, 0x80F80000u, 255, 0, -1); },
            Px(31, 0, 0)},
        {"tint colour without bit 31 only fades", white, black,
            [](ZvSurface d, ZvSurface s) { return BitBltColorAlphablend(d, s, 1, 1, 0x00F80000u, 255, 128, -1); },
            Px(15, 15, 15)},
        {"frame picture pixel at 255", grey, white,
            [](ZvSurface d, ZvSurface s) { return FrameBlt2(d, s, 1, 1, 255, 0, 0x80F8F8A0u, 0); }, grey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(One(c.src, c.dst, c.blit), c.expected) << c.name;
    }
}

TEST_P(ZoravareKernels, PaletteFormsReadPackedSheetRows)
{
    // A 3-wide 8-bit sheet has rows of exactly 3 bytes; the 16-bit destination pads to 8.
    Surface sheet(8, 3, 2, true), dst(16, 3, 2);
    ASSERT_EQ(sheet.stride, 3);
    ASSERT_EQ(dst.stride, 8);
    sheet.SetPalette(1, 255, 0, 0, 128);
    sheet.SetPalette(2, 0, 255, 0, 64);
    sheet.SetPalette(3, 0, 0, 255, 0);
    const std::uint8_t indexes[] = {1, 2, 3, 0, 1, 2};
    std::memcpy(sheet.pixels.data(), indexes, 6);
    dst.Fill(Px(0, 0, 8));

    ASSERT_EQ(BitBltRBMPHighColor(dst.At(0, 0), sheet.At(0, 0), 3, 2, 0), 1);
    EXPECT_EQ(dst.Get(0, 0), Px(31, 0, 0));
    EXPECT_EQ(dst.Get(1, 0), Px(0, 31, 0));
    EXPECT_EQ(dst.Get(2, 0), Px(0, 0, 31));
    EXPECT_EQ(dst.Get(0, 1), Px(0, 0, 8)) << "index 0 is the key";
    EXPECT_EQ(dst.Get(2, 1), Px(0, 31, 0));

    // Per-entry opacity: 128 opaque, 64 half, 0 invisible.
    dst.Fill(Px(0, 0, 8));
    // A height of 1, so the second row is left alone. Entry 2 at 64 of 128 halves both sides:
    // green 31 / 2 = 15 and the destination's blue 8 / 2 = 4.
    ASSERT_EQ(BitBltRBMPPaletteAlpha(dst.At(0, 0), sheet.At(0, 0), 3, 1, 0), 1);
    EXPECT_EQ(dst.Get(0, 0), Px(31, 0, 0));
    EXPECT_EQ(dst.Get(1, 0), Px(0, 15, 4));
    EXPECT_EQ(dst.Get(2, 0), Px(0, 0, 8));
}

TEST_P(ZoravareKernels, KeyedBlitsLeaveTheDestinationUnderTheKey)
{
    Surface src(16, 4, 1), dst(16, 4, 1);
    // The key is a whole 16-bit pixel value; calls elsewhere pass -1, which no such value can
    // equal, to draw without a key.
    const std::uint16_t key = Px(31, 0, 31);
    src.Set(0, 0, key);
    src.Set(1, 0, Px(1, 2, 3));
    src.Set(2, 0, key);
    src.Set(3, 0, 0);
    dst.Fill(Px(5, 5, 5));
    ASSERT_EQ(BitBltHighColor(dst.At(0, 0), src.At(0, 0), 4, 1, key), 1);
    EXPECT_EQ(dst.Get(0, 0), Px(5, 5, 5));
    EXPECT_EQ(dst.Get(1, 0), Px(1, 2, 3));
    EXPECT_EQ(dst.Get(2, 0), Px(5, 5, 5));
    EXPECT_EQ(dst.Get(3, 0), 0);
    dst.Fill(Px(5, 5, 5));
    // With 0 as the key the black pixel is skipped outright: blending it at 100 would have
    // darkened 5 to 3 (5 * 155 / 255).
    ASSERT_EQ(BitBltAlphablend(dst.At(0, 0), src.At(0, 0), 4, 1, 100, 0), 1);
    EXPECT_EQ(dst.Get(3, 0), Px(5, 5, 5));
}

TEST_P(ZoravareKernels, FrameDrawsAnOutlineAroundThePicture)
{
    Surface src(16, 3, 3), dst(16, 3, 3);
    src.Set(1, 1, Px(2, 2, 2));
    dst.Fill(Px(9, 9, 9));
    ASSERT_EQ(FrameBlt2(dst.At(0, 0), src.At(0, 0), 3, 3, 255, 0, 0x80F8F8A0u, 0), 1);
    const std::uint16_t edge = Px(31, 31, 20);
    EXPECT_EQ(dst.Get(1, 1), Px(2, 2, 2));
    EXPECT_EQ(dst.Get(1, 0), edge);
    EXPECT_EQ(dst.Get(0, 1), edge);
    EXPECT_EQ(dst.Get(2, 1), edge);
    EXPECT_EQ(dst.Get(1, 2), edge);
    EXPECT_EQ(dst.Get(0, 0), Px(9, 9, 9)) << "diagonal neighbours are not part of the outline";
}

TEST(Zoravare, BottomUpSurfacesAreAddressedFromTheLastRow)
{
    Surface src(16, 2, 2), dst(16, 2, 2);
    // Only the destination is flipped, so the blit has to step through the two surfaces in
    // opposite directions.
    dst.topDown = false;
    src.Set(0, 0, Px(1, 0, 0));
    src.Set(0, 1, Px(2, 0, 0));
    ASSERT_EQ(BitBltHighColor(dst.At(0, 0), src.At(0, 0), 2, 2, -1), 1);
    // Row 0 of a bottom-up surface is the last row of its block.
    std::uint16_t lastRow;
    std::memcpy(&lastRow, dst.pixels.data() + dst.stride, 2);
    EXPECT_EQ(lastRow, Px(1, 0, 0));
    EXPECT_EQ(dst.Get(0, 1), Px(2, 0, 0));
}

#if defined(__SANITIZE_ADDRESS__)
// The pixel loops run unsanitized; a surface that claims more rows, or a
// palette, than its memory holds is still caught before anything is drawn.
TEST(ZoravareDeathTest, ASurfaceLargerThanItsMemoryOrAShortPaletteStopsTheProgram)
{
    Surface dst(16, 4, 4), src(16, 4, 4);
    ZvSurface tall = dst.At(0, 0);
    tall.height = 5;
    EXPECT_DEATH(BitBltHighColor(tall, src.At(0, 0), 4, 5, -1), "reach unusable memory");

    Surface sheet(8, 4, 4, true);
    // 1000 bytes hold 250 palette entries, 24 bytes short of the full 256; the bit count below is
    // set so that the sheet still passes as 8-bit.
    std::vector<std::uint8_t> shortHeader(40 + 1000);
    shortHeader[14] = 8;
    ZvSurface cut = sheet.At(0, 0);
    cut.header = shortHeader.data();
    EXPECT_DEATH(BitBltRBMPHighColor(dst.At(0, 0), cut, 4, 4, -1), "reach unusable memory");
}
#endif

TEST(Zoravare, RefusesWhatItCannotDrawSafely)
{
    Surface src(16, 4, 4), dst(16, 4, 4), sheet(8, 4, 4, true);
    dst.Fill(Px(3, 3, 3));
    struct Case {
        const char* name;
        int result;
    };
    ZvSurface noPixels = dst.At(0, 0);
    noPixels.pixels = nullptr;
    // The blits run while this table is built, and their answers are checked afterwards. In the
    // first, column 1 plus width 4 reaches 5 on a surface 4 wide; in the second, row 1 plus height
    // 4 overruns the source alone.
    const Case cases[] = {
        {"rectangle past the right edge", BitBltHighColor(dst.At(1, 0), src.At(0, 0), 4, 1, -1)},
        {"rectangle past the source bottom", BitBltAlphablend(dst.At(0, 0), src.At(0, 1), 4, 4, 10, -1)},
        {"negative corner", BitBltScreenblend(dst.At(-1, 0), src.At(0, 0), 1, 1, -1)},
        {"negative size", BitBltHighColor(dst.At(0, 0), src.At(0, 0), -2, 1, -1)},
        {"16-bit form given an 8-bit source", BitBltHighColor(dst.At(0, 0), sheet.At(0, 0), 1, 1, -1)},
        {"palette form given a 16-bit source", BitBltRBMPHighColor(dst.At(0, 0), src.At(0, 0), 1, 1, -1)},
        {"8-bit form into 16 bits", BitBlt256Color(dst.At(0, 0), sheet.At(0, 0), 1, 1, -1)},
        {"no pixels", BitBltHighColor(noPixels, src.At(0, 0), 1, 1, -1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.name;
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(dst.Get(x, y), Px(3, 3, 3));
        }
    }
    // An empty rectangle may sit on the far corner, as 4 + 0 does not pass 4.
    EXPECT_EQ(BitBltHighColor(dst.At(4, 4), src.At(0, 0), 0, 0, -1), 1) << "an empty rectangle is no error";
}

namespace {

// Every blend at fixed levels; the last argument of each is the key.
struct BlendCase {
    const char* name;
    // 8 makes the tests build a packed palette sheet, 16 a plain padded surface; it has to match
    // the form that blit calls.
    int srcBits;
    int (*blit)(ZvSurface, ZvSurface, int, int, int);
};
// The levels lie between 0 and 255, so the blends really mix. The framed form has colour 0, with
// bit 31 clear: an outline depends on neighbouring pixels, which a 1 x 1 rectangle cannot see, so
// the pixel-by-pixel comparison would fail with one.
const BlendCase kBlends[] = {
    {"HighColor", 16, [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltHighColor(d, s, w, h, k); }},
    {"Alphablend", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltAlphablend(d, s, w, h, 77, k); }},
    {"AddblendAlpha", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltAddblendAlpha(d, s, w, h, k, 200); }},
    {"ColorAlphablend", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) {
            return BitBltColorAlphablend(d, s, w, h, 0x80F8F8A0u, 0x50, 0x30, k);
        }},
    {"Screenblend", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltScreenblend(d, s, w, h, k); }},
    {"GrayScale", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltGrayScale(d, s, w, h, 200, 40, k); }},
    {"FrameBlt2 without outline", 16,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return FrameBlt2(d, s, w, h, 99, k, 0, 0); }},
    {"RBMPHighColor", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPHighColor(d, s, w, h, k); }},
    {"RBMPAlphablend", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPAlphablend(d, s, w, h, 77, k); }},
    {"RBMPAddblendAlpha", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPAddblendAlpha(d, s, w, h, k, 200); }},
    {"RBMPColorAlphablend", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) {
            return BitBltRBMPColorAlphablend(d, s, w, h, 0x80F8F8A0u, 0x50, 0x30, k);
        }},
    {"RBMPScreenblend", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPScreenblend(d, s, w, h, k); }},
    {"RBMPGrayScale", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPGrayScale(d, s, w, h, 200, 40, k); }},
    {"RBMPPaletteAlpha", 8,
        [](ZvSurface d, ZvSurface s, int w, int h, int k) { return BitBltRBMPPaletteAlpha(d, s, w, h, k); }},
};

// Blends the w x h rectangle whole into one destination and pixel by pixel
// into a copy of it: both must come out the same.
void ExpectWholeMatchesPixelByPixel(const BlendCase& c, Surface& src, Surface& whole, int w, int h, int key)
{
    // Copied before the first blit, so both start from the same background.
    Surface single = whole;
    ASSERT_EQ(c.blit(whole.At(0, 0), src.At(0, 0), w, h, key), 1) << c.name;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(c.blit(single.At(x, y), src.At(x, y), 1, 1, key), 1) << c.name;
            ASSERT_EQ(whole.Get(x, y), single.Get(x, y))
                << c.name << " " << w << " x " << h << " key " << key << " at " << x << "," << y;
        }
    }
}

} // namespace

TEST_P(ZoravareKernels, WholeRowsMatchPixelByPixel)
{
    // Wide rectangles run the vector loops, single pixels their scalar ends:
    // both must give the same pixels for every blend, keyed and not.
    constexpr int w = 37, h = 3;
    for (const BlendCase& c : kBlends) {
        for (int key : {-1, 5}) {
            Surface src(c.srcBits, w, h, c.srcBits == 8), whole(16, w, h);
            std::uint32_t seed = 99;
            auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
            for (int i = 0; i < 256; ++i) {
                src.SetPalette(i, next() & 0xFF, next() & 0xFF, next() & 0xFF, next() % 140);
            }
            for (auto& b : src.pixels) {
                b = static_cast<std::uint8_t>(next() % 12); // small values so that the key turns up
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    whole.Set(x, y, static_cast<std::uint16_t>(next() & 0x7FFF));
                }
            }
            ExpectWholeMatchesPixelByPixel(c, src, whole, w, h, key);
        }
    }
}

TEST_P(ZoravareKernels, PicturesInsideKeyMarginsMatchPixelByPixel)
{
    // A keyed rectangle is cut to its part inside the rows and columns that
    // hold only the key before it is blended: the result must be that of
    // every pixel drawn alone, whatever the rectangle's width (pixel by pixel,
    // half, whole and many vectors), the picture's place in it, and the rows'
    // order in either surface.
    struct Shape {
        int width, height;
        int left, top, right, bottom; // the picture's rows and columns; right <= left: all key
        bool bottomUp;
    };
    // Among these are a picture filling the whole rectangle, room for one pixel in the last
    // corner, room for one midway across 300 columns, and no picture at all, which must leave the
    // destination as it was.
    const Shape shapes[] = {
        {5, 3, 1, 1, 3, 2, false},
        {9, 4, 0, 0, 9, 4, false},
        {17, 28, 5, 3, 12, 27, false},
        {17, 6, 16, 5, 17, 6, true},
        {31, 5, 0, 2, 1, 3, false},
        {20, 3, 2, 0, 19, 3, false},
        {40, 7, 3, 0, 30, 7, true},
        {64, 64, 20, 28, 45, 53, false},
        {64, 9, 60, 1, 64, 8, false},
        {300, 3, 150, 1, 151, 2, true},
        {40, 5, 0, 0, 0, 0, false},
    };
    std::uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    for (const BlendCase& c : kBlends) {
        for (const Shape& shape : shapes) {
            const int w = shape.width, h = shape.height;
            Surface src(c.srcBits, w, h, c.srcBits == 8), whole(16, w, h);
            // Set before the first Row or Set call, since the row order decides where a pixel is
            // written.
            src.topDown = whole.topDown = !shape.bottomUp;
            for (int i = 0; i < 256; ++i) {
                src.SetPalette(i, next() & 0xFF, next() & 0xFF, next() & 0xFF, next() % 140);
            }
            for (int y = shape.top; y < shape.bottom; ++y) {
                for (int x = shape.left; x < shape.right; ++x) {
                    // About a quarter of the picture is the key, so there are holes inside it too;
                    // the others run from 1 to 200, never 0 and within a byte. The margins keep
                    // the 0 of the new surface.
                    const std::uint16_t v = next() % 4 == 0 ? 0 : static_cast<std::uint16_t>(1 + next() % 200);
                    if (c.srcBits == 8) {
                        src.Row(y)[x] = static_cast<std::uint8_t>(v);
                    } else {
                        src.Set(x, y, v);
                    }
                }
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    whole.Set(x, y, static_cast<std::uint16_t>(next() & 0x7FFF));
                }
            }
            ExpectWholeMatchesPixelByPixel(c, src, whole, w, h, 0);
        }
    }
}

TEST_P(ZoravareKernels, FramedPicturesMatchThePictureThenItsOutline)
{
    // The picture and its outline are drawn in one pass: the result must be
    // the keyed picture with, on top, every key pixel that has a non-key
    // 4-neighbour inside the rectangle in the edge colour. The rectangle sits
    // inside larger surfaces, so neighbours outside it must not count.
    constexpr int w = 37, h = 6, sw = w + 4, sh = h + 3, left = 2, top = 1;
    // Each surface is 41 x 9 with the rectangle at columns 2 to 38 and rows 1 to 6, leaving a
    // margin on all four sides.
    const std::uint16_t edge = Px(31, 31, 20);
    for (int bits : {16, 8}) {
        for (int level : {255, 90}) {
            Surface src(bits, sw, sh, bits == 8), framed(16, sw, sh), plain(16, sw, sh);
            std::uint32_t seed = 7;
            auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
            for (int i = 0; i < 256; ++i) {
                src.SetPalette(i, next() & 0xFF, next() & 0xFF, next() & 0xFF, 128);
            }
            auto keyAt = [&](int x, int y) { return bits == 8 ? src.Row(y)[x] == 0 : src.Get(x, y) == 0; };
            for (int y = 0; y < sh; ++y) {
                for (int x = 0; x < sw; ++x) {
                    if (bits == 8) {
                        src.Row(y)[x] = static_cast<std::uint8_t>(next() % 3); // index 0 is the key
                    } else {
                        src.Set(x, y, static_cast<std::uint16_t>(next() % 3));
                    }
                    const std::uint16_t v = static_cast<std::uint16_t>(next() & 0x7FFF);
                    framed.Set(x, y, v);
                    plain.Set(x, y, v);
                }
            }
            // Called once with bit 31 set and once without, with the rest equal, so the outline is
            // the sole difference between framed and plain.
            const auto blit = [&](Surface& dst, std::uint32_t colour) {
                return bits == 8 ? RBMPFrameBlt2(dst.At(left, top), src.At(left, top), w, h, level, 0, colour, 0)
                                 : FrameBlt2(dst.At(left, top), src.At(left, top), w, h, level, 0, colour, 0);
            };
            ASSERT_EQ(blit(framed, 0x80F8F8A0u), 1);
            ASSERT_EQ(blit(plain, 0x00F8F8A0u), 1) << "without bit 31 no outline is drawn";
            for (int y = 0; y < sh; ++y) {
                for (int x = 0; x < sw; ++x) {
                    const bool inside = x >= left && x < left + w && y >= top && y < top + h;
                    // A pixel past the rectangle's edge counts as no picture even when it is not
                    // the key, so it draws no outline inward.
                    auto nonKey = [&](int nx, int ny) {
                        return nx >= left && nx < left + w && ny >= top && ny < top + h && !keyAt(nx, ny);
                    };
                    const bool outline = inside && keyAt(x, y)
                        && (nonKey(x - 1, y) || nonKey(x + 1, y) || nonKey(x, y - 1) || nonKey(x, y + 1));
                    ASSERT_EQ(framed.Get(x, y), outline ? edge : plain.Get(x, y))
                        << bits << "-bit source, level " << level << ", at " << x << "," << y;
                }
            }
        }
    }
}

TEST_P(ZoravareKernels, ScreenAndAlphaFollowTheirFormulasForEveryComponentPair)
{
    // A 32 x 32 block holds every pair of 5-bit components (source along x,
    // destination along y), wide enough for the vector loops; each channel
    // gets the same pair, shifted so that the three channels differ.
    struct Case {
        const char* name;
        int (*blit)(ZvSurface, ZvSurface, int, int);
        int (*formula)(int s, int d);
    };
    // Divisions drop the remainder: screen of 16 and 16 is 32 - 8 = 24, alpha 100 of 31 over 0 is
    // 3100 / 255 = 12. At alpha 0 the destination stays as it is, save that 0 becomes 1.
    const Case cases[] = {
        {"screen", [](ZvSurface d, ZvSurface s, int w, int h) { return BitBltScreenblend(d, s, w, h, -1); },
            [](int s, int d) { return s + d - s * d / 31; }},
        {"alpha 100", [](ZvSurface d, ZvSurface s, int w, int h) { return BitBltAlphablend(d, s, w, h, 100, -1); },
            [](int s, int d) { return std::max(1, (s * 100 + d * 155) / 255); }},
        {"alpha 0", [](ZvSurface d, ZvSurface s, int w, int h) { return BitBltAlphablend(d, s, w, h, 0, -1); },
            [](int s, int d) { return std::max(1, (s * 0 + d * 255) / 255); }},
    };
    for (const Case& c : cases) {
        Surface src(16, 32, 32), dst(16, 32, 32);
        for (int d = 0; d < 32; ++d) {
            for (int s = 0; s < 32; ++s) {
                // While s runs from 0 to 31, each channel takes all 32 values in an order of its
                // own: 31 - s counts down, and (s + 7) & 31 wraps, 30 giving 5. The destination
                // does the same with d, so no pair is missing in a channel.
                src.Set(s, d, Px(s, 31 - s, (s + 7) & 31));
                dst.Set(s, d, Px(d, (d + 13) & 31, 31 - d));
            }
        }
        ASSERT_EQ(c.blit(dst.At(0, 0), src.At(0, 0), 32, 32), 1) << c.name;
        for (int d = 0; d < 32; ++d) {
            for (int s = 0; s < 32; ++s) {
                const std::uint16_t expected
                    = Px(c.formula(s, d), c.formula(31 - s, (d + 13) & 31), c.formula((s + 7) & 31, 31 - d));
                ASSERT_EQ(dst.Get(s, d), expected) << c.name << " s " << s << " d " << d;
            }
        }
    }
}

TEST_P(ZoravareKernels, PlaneRowsFollowTheirFormulasAtEveryRowLength)
{
    // Lengths from one pixel to several vectors: the pixel-by-pixel rows, the
    // half and whole blocks, and the block laid over a row's last pixels.
    // Pixels beyond the row stay; where the mask is 0 the pixel stays whole,
    // bit 15 included.
    std::uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 16; };
    for (int n = 1; n <= 70; ++n) {
        std::vector<std::uint8_t> r(n), g(n), b(n), level(n), mask(n);
        // Eight spare pixels past the row show a write beyond its end.
        std::vector<std::uint16_t> start(n + 8), copied, mixed;
        for (int i = 0; i < n; ++i) {
            r[i] = static_cast<std::uint8_t>(next());
            g[i] = static_cast<std::uint8_t>(next());
            b[i] = static_cast<std::uint8_t>(next());
            // Pins both ends of the range at multiples of 5, 0 at index 0 and 255 at index 5, with
            // pseudo-random levels in between.
            level[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 255 * (i % 2) : next());
            // Each third mask is 0, from index 1 on; the rest are 1 to 255 and, by the check
            // below, differ in nothing, since a mask is not a weight.
            mask[i] = static_cast<std::uint8_t>(i % 3 == 1 ? 0 : 1 + next() % 255);
        }
        for (auto& v : start) {
            v = static_cast<std::uint16_t>(next());
        }
        copied = mixed = start;
        ZvPlanesRow(copied.data(), r.data(), g.data(), b.data(), n);
        ZvPlanesMixRow(mixed.data(), r.data(), g.data(), b.data(), level.data(), mask.data(), n);
        for (int i = 0; i < n + 8; ++i) {
            if (i >= n) {
                ASSERT_EQ(copied[i], start[i]) << "beyond row of " << n;
                ASSERT_EQ(mixed[i], start[i]) << "beyond row of " << n;
                continue;
            }
            ASSERT_EQ(copied[i], Px(r[i] >> 3, g[i] >> 3, b[i] >> 3)) << n << " at " << i;
            if (!mask[i]) {
                ASSERT_EQ(mixed[i], start[i]) << n << " at " << i;
                continue;
            }
            const int k = level[i], d = start[i];
            // The level weighs the old pixel: t has 8 bits, component is widened to 8, and >> 11
            // divides by 256 and drops 3 bits. With k = 0, t = 255 gives 65280 >> 11 = 31; with k
            // = 255, an old 31 under t = 0 gives 63240 >> 11 = 30, so the highest level does not
            // keep the old pixel whole.
            auto mix = [&](int t, int component) { return (t * (256 - k) + (component << 3) * k) >> 11; };
            ASSERT_EQ(mixed[i], Px(mix(r[i], (d >> 10) & 31), mix(g[i], (d >> 5) & 31), mix(b[i], d & 31)))
                << n << " at " << i;
        }
    }
}

/*
 * Checks CMemDIB::Transfer, which moves a rectangle between bitmaps of 4, 8, 16 and 24 bits a
 * pixel, plain, blended at a level or meshed, and can leave out a key colour. A test creates small
 * bitmaps, sets the blend mode on the source, since the mode belongs to the source and not to the
 * call, and then compares destination pixels or the calls that a recording blitter received. The
 * helpers build 5-5-5 pixels and blend modes, so that expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/draw/MemDIB.h"
#include "tests/framework/DrawRecordingBlitter.h"

namespace {

WORD Get16(const CMemDIB& dib, int x, int y)
{
    WORD v;
    std::memcpy(&v, dib.PixelAddress(x, y), 2);
    return v;
}

void Set16(CMemDIB& dib, int x, int y, WORD v)
{
    std::memcpy(dib.PixelAddress(x, y), &v, 2);
}

WORD Px(int r, int g, int b)
{
    // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Nothing is masked, so a
    // component must lie in 0 to 31 or it spills into its neighbour: Px(31, 1, 2) is 0x7C00 | 0x20
    // | 2 = 0x7C22.
    return static_cast<WORD>((r << 10) | (g << 5) | b);
}

BlendMode Alpha(int level)
{
    // The level goes in from bit 8 up: Alpha(200) adds 0xC800. A level of 256 would set 0x10000,
    // which the mesh test uses as a mode of its own.
    return BLEND_ALPHA | (static_cast<DWORD>(level) << 8);
}

// A 16-bit bitmap whose pixel (x, y) is a different colour each.
void Pattern(CMemDIB& dib)
{
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            Set16(dib, x, y, Px((x * 7 + y) & 31, (x * 3 + 5 * y) & 31, (31 - x - y) & 31));
        }
    }
}

} // namespace

TEST(MemDIBTransfer, BlendingHasAFloorOfEight)
{
    CMemDIB src, dst;
    ASSERT_TRUE(src.Create(24, 1, 1, nullptr, true));
    ASSERT_TRUE(dst.Create(24, 1, 1, nullptr, true));
    src.Fill(0x000000);
    dst.Fill(0xFFFFFF);
    src.SetBlendMode(Alpha(254));
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 1, 1, 0, 0, -1), 1);
    EXPECT_EQ(dst.PixelAddress(0, 0)[0], 8) << "(255 x 1) / 255 = 1 becomes 8";

    dst.Fill(0x050505);
    // Level 0 does not leave the destination alone: its 5 keeps the full share, (5 x 255) / 255 =
    // 5, and is still raised to 8.
    src.SetBlendMode(Alpha(0));
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 1, 1, 0, 0, -1), 1);
    EXPECT_EQ(dst.PixelAddress(0, 0)[1], 8);
}

TEST(MemDIBTransfer, EightBitBitmapsDoNotBlend)
{
    CMemDIB src, dst;
    ASSERT_TRUE(src.Create(8, 4, 1, nullptr, true));
    ASSERT_TRUE(dst.Create(8, 4, 1, nullptr, true));
    for (int x = 0; x < 4; ++x) {
        src.SetPixel(x, 0, 10 + x);
    }
    // The bytes are colour indices, whose average would be an unrelated colour, so the level is
    // ignored and 10 to 13 arrive as they are.
    src.SetBlendMode(Alpha(128));
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 4, 1, 0, 0, -1), 1);
    EXPECT_EQ(std::memcmp(dst.GetPixels(), src.GetPixels(), 4), 0);
}

TEST(MemDIBTransfer, LibraryFastPathAndRowConvertersAgree)
{
    // Width 8 goes to the blitter library, width 6 row by row: same pixels.
    for (BlendMode mode : {Alpha(200), Alpha(1), Alpha(255), BlendMode {0}}) {
        CMemDIB wide, narrow, dstWide, dstNarrow;
        ASSERT_TRUE(wide.Create(16, 8, 3, nullptr, true));
        ASSERT_TRUE(narrow.Create(16, 6, 3, nullptr, true));
        ASSERT_TRUE(dstWide.Create(16, 6, 3, nullptr, true));
        ASSERT_TRUE(dstNarrow.Create(16, 6, 3, nullptr, true));
        Pattern(wide);
        Pattern(narrow);
        Pattern(dstWide);
        dstWide.Fill(0x808080);
        dstNarrow.Fill(0x808080);
        // In an 8 x 3 pattern blue runs from 31 down to 22, so no pattern pixel is 0 and this one
        // is the sole match for key 0.
        Set16(wide, 2, 1, 0); // key pixel
        Set16(narrow, 2, 1, 0);
        wide.SetBlendMode(mode);
        narrow.SetBlendMode(mode);
        // The destinations are not refilled between the keys: the second pass works on the first
        // one's result in both bitmaps.
        for (int key : {-1, 0}) {
            ASSERT_EQ(wide.Transfer(&dstWide, 0, 0, 6, 3, 0, 0, key), 1);
            ASSERT_EQ(narrow.Transfer(&dstNarrow, 0, 0, 6, 3, 0, 0, key), 1);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 6; ++x) {
                    ASSERT_EQ(Get16(dstWide, x, y), Get16(dstNarrow, x, y))
                        << "mode " << mode << " key " << key << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(MemDIBTransfer, SixteenBitFastPathReachesTheLibrary)
{
    CRecordingBlitter blitter;
    CMemDIB src, dst;
    ASSERT_TRUE(src.Create(16, 8, 2, nullptr, true));
    ASSERT_TRUE(dst.Create(16, 8, 2, nullptr, true));
    src.SetBlendMode(Alpha(200));
    ASSERT_EQ(src.Transfer(&dst, 1, 1, 3, 1, 2, 0, 7), 1);
    src.SetBlendMode(0);
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 2, 2, 0, 0, 5), 1);
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 2, 2, 0, 0, -1), 1); // plain without key: row copies
    ASSERT_EQ(blitter.calls.size(), 2u);
    const BlitCall& alpha = blitter.calls[0];
    EXPECT_EQ(alpha.name, "BitBltAlphablend");
    EXPECT_EQ(alpha.dst.pixels, dst.GetPixels());
    EXPECT_EQ(alpha.dst.x, 1);
    EXPECT_EQ(alpha.dst.y, 1);
    EXPECT_EQ(alpha.src.x, 2);
    EXPECT_EQ(alpha.src.topDown, 1);
    EXPECT_EQ(alpha.width, 3);
    EXPECT_EQ(alpha.args, (std::vector<long long> {200, 7}));
    EXPECT_EQ(blitter.calls[1].name, "BitBltHighColor");
    EXPECT_EQ(blitter.calls[1].args, (std::vector<long long> {5}));

    // A blended fill is the colour (a band of it as the source) blended in at its level.
    dst.BlendFillRect(6, 1, 5, 5, 0xFFFFFF, 90);
    ASSERT_EQ(blitter.calls.size(), 3u);
    const BlitCall& fill = blitter.calls[2];
    EXPECT_EQ(fill.name, "BitBltAlphablend");
    EXPECT_EQ(fill.dst.x, 6);
    EXPECT_EQ(fill.dst.y, 1);
    // Two columns remain from x = 6 in a width of 8 and one row from y = 1 in a height of 2, so 5
    // x 5 becomes 2 x 1. Transfer, by contrast, does not clip a rectangle that sticks out.
    EXPECT_EQ(fill.width, 2) << "clipped to the bitmap";
    EXPECT_EQ(fill.height, 1);
    EXPECT_EQ(fill.src.x, 0);
    EXPECT_EQ(fill.args, (std::vector<long long> {90, -1}));
}

TEST(MemDIBTransfer, DepthPairsAndModes)
{
    // 4 -> 4 plain moves width / 2 whole bytes: the fifth pixel of a row stays.
    CMemDIB s4, d4;
    ASSERT_TRUE(s4.Create(4, 6, 1, nullptr, true));
    ASSERT_TRUE(d4.Create(4, 6, 1, nullptr, true));
    s4.Fill(0xA);
    ASSERT_EQ(s4.Transfer(&d4, 0, 0, 5, 1, 0, 0, -1), 1);
    EXPECT_EQ(d4.GetPixels()[0], 0xAA);
    EXPECT_EQ(d4.GetPixels()[1], 0xAA);
    EXPECT_EQ(d4.GetPixels()[2], 0x00);

    // 24 -> 8 has no converter.
    CMemDIB s24, d8;
    ASSERT_TRUE(s24.Create(24, 2, 2, nullptr, true));
    ASSERT_TRUE(d8.Create(8, 2, 2, nullptr, true));
    EXPECT_EQ(s24.Transfer(&d8, 0, 0, 2, 2, 0, 0, -1), 0);

    // Tint and screen copy unchanged between bitmaps; 24 -> 16 packs.
    CMemDIB d16;
    ASSERT_TRUE(d16.Create(16, 2, 2, nullptr, true));
    s24.Fill(0x0000FF);
    for (BlendMode mode : {BlendMode {BLEND_COLOUR_ALPHA | (0x7FFFu << 8)}, BlendMode {BLEND_SCREEN}}) {
        // Cleared each round, or the second mode could pass on the first one's pixels. Red is the
        // low byte of a fill colour: 255 >> 3 = 31, shifted to bit 10, gives 0x7C00.
        d16.Fill(0);
        s24.SetBlendMode(mode);
        ASSERT_EQ(s24.Transfer(&d16, 0, 0, 2, 2, 0, 0, -1), 1);
        EXPECT_EQ(Get16(d16, 1, 1), 0x7C00) << mode;
    }

    // 8 -> 16 through the colour table, with the key index skipped.
    CMemDIB s8;
    ASSERT_TRUE(s8.Create(8, 2, 1, nullptr, true));
    // RGBQUAD begins with blue, so entry 3 is pure blue, 0x001F in 5-5-5. For an 8-bit source the
    // key is an index, not a colour.
    s8.GetColours()[3] = RGBQUAD {0xFF, 0, 0, 0};
    s8.SetPixel(0, 0, 3);
    s8.SetPixel(1, 0, 0);
    d16.Fill(0x00FF00);
    ASSERT_EQ(s8.Transfer(&d16, 0, 0, 2, 1, 0, 0, 0), 1);
    EXPECT_EQ(Get16(d16, 0, 0), 0x001F);
    EXPECT_EQ(Get16(d16, 1, 0), 0x03E0) << "the key index leaves the destination";

    // 8 -> 16 palette alpha uses each entry's fourth byte and always skips the key.
    s8.GetColours()[3] = RGBQUAD {0xF8, 0, 0, 64};
    s8.SetBlendMode(BLEND_PALETTE_ALPHA);
    d16.Fill(0);
    ASSERT_EQ(s8.Transfer(&d16, 0, 0, 2, 1, 0, 0, 0), 1);
    EXPECT_EQ(Get16(d16, 0, 0), 15) << "(248 x 64) / 128 = 124, five bits 15";
    EXPECT_EQ(Get16(d16, 1, 0), 0);

    // 16 -> 24 splits the components.
    CMemDIB s16, d24;
    ASSERT_TRUE(s16.Create(16, 1, 1, nullptr, true));
    ASSERT_TRUE(d24.Create(24, 1, 1, nullptr, true));
    Set16(s16, 0, 0, Px(31, 1, 2));
    ASSERT_EQ(s16.Transfer(&d24, 0, 0, 1, 1, 0, 0, -1), 1);
    const BYTE* p = d24.PixelAddress(0, 0);
    // Five bits are shifted up by three without filling the low bits: 2 gives 16, 1 gives 8 and 31
    // gives 248, not 255. The bytes lie blue, green, red.
    EXPECT_EQ(p[0], 16);
    EXPECT_EQ(p[1], 8);
    EXPECT_EQ(p[2], 0xF8);
}

TEST(MemDIBTransfer, MeshWritesEvenSourceParityAndSkipsTheKey)
{
    CMemDIB src, dst;
    ASSERT_TRUE(src.Create(16, 6, 2, nullptr, true)); // width 6: row converters
    ASSERT_TRUE(dst.Create(16, 4, 2, nullptr, true));
    src.Fill(0xFFFFFF);
    Set16(src, 3, 1, 0);
    src.SetBlendMode(BLEND_ALPHA | 0x10000);
    // Source corner (1, 0): written where (1 + i) + row is even.
    ASSERT_EQ(src.Transfer(&dst, 0, 0, 4, 2, 1, 0, 0), 1);
    // Row 1 would also be written at column 2, as (1 + 2) + 1 is even, but that is source pixel
    // (3, 1), which holds key 0.
    const bool written[2][4] = {{false, true, false, true}, {true, false, false, false}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Get16(dst, x, y) == 0x7FFF, written[y][x]) << x << "," << y;
        }
    }
}

TEST(MemDIBTransfer, RectanglesOutsideAreRefusedWhole)
{
    CMemDIB src, dst;
    ASSERT_TRUE(src.Create(16, 4, 4, nullptr, true));
    ASSERT_TRUE(dst.Create(16, 4, 4, nullptr, true));
    src.Fill(0xFFFFFF);
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy, expected;
    };
    // A destination rectangle that sticks out is answered 0 and a source one 1, yet neither draws
    // the part that would fit: 2 + 3 > 4 and 3 + 2 > 4 are not clipped.
    const Case cases[] = {
        {"destination too wide", 2, 0, 3, 1, 0, 0, 0},
        {"destination below", 0, 4, 1, 1, 0, 0, 0},
        {"destination negative", -1, 0, 2, 1, 0, 0, 0},
        {"source too tall", 0, 0, 1, 2, 0, 3, 1},
        {"source negative", 0, 0, 1, 1, 0, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(src.Transfer(&dst, c.dx, c.dy, c.w, c.h, c.sx, c.sy, -1), c.expected) << c.name;
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(Get16(dst, x, y), 0);
        }
    }
}

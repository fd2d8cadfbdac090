/*
 * Checks how a picture surface turns its blend mode, its pixel depth and the kind of draw into
 * either one blitter call or pixels written by the program's own code. The fixture supplies an
 * 8-bit sheet, a 16-bit sheet and a destination of each depth. Where a library call is expected, a
 * recording blitter is installed for the duration and its list is compared; otherwise the
 * destination's pixels or the returned result are read. The blend mode is state on the sheet, so a
 * test sets it before it draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "tests/framework/DrawRecordingBlitter.h"

namespace {

using Args = std::vector<long long>;

WORD Get16(const CMemDIB& dib, int x, int y)
{
    WORD v;
    // Copying the two bytes avoids reading a WORD through a byte pointer, which could break
    // alignment and aliasing rules.
    std::memcpy(&v, dib.PixelAddress(x, y), 2);
    return v;
}

// An 8-bit and a 16-bit sheet of 4 x 2 and a 16-bit destination.
class DrawPictureTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        BITMAPINFO256* p8 = CFrameBuffer::GetPaletteSlot(0);
        BYTE* c = reinterpret_cast<BYTE*>(p8->bmiColors);
        c[4 * 1 + 0] = 0xFF; // entry 1: pure red
        c[4 * 1 + 1] = 0;
        c[4 * 1 + 2] = 0;
        // The sheet takes its depth from the palette header, so the slot must say 16 bits before
        // sheet16 is initialised with it below.
        CFrameBuffer::GetPaletteSlot(1)->bmiHeader.biBitCount = 16;
        // Both pointers refer to surfaces inside elements of fb and hold only while those sheets
        // stay registered.
        sheet8 = &fb.RegisterPictureSheet(PictureSheetEntry {1, 0}, false)->m_surface;
        sheet16 = &fb.RegisterPictureSheet(PictureSheetEntry {2, 1}, false)->m_surface;
        ASSERT_TRUE(sheet8->Init(fb.GetPicturePalette(1), 4, 2, nullptr, true));
        ASSERT_TRUE(sheet16->Init(fb.GetPicturePalette(2), 4, 2, nullptr, true));
        // All eight pixels use entry 1, pure red, which reads as 0x7C00 in a 16-bit bitmap. The
        // single 0 set next is what tells keyed draws from opaque ones.
        std::memset(sheet8->m_pixels, 1, 8);
        sheet8->m_pixels[1] = 0; // (1, 0) is the key value
        for (int i = 0; i < 8; ++i) {
            // White in 5-5-5 format, distinct from a destination filled with 0.
            const WORD v = 0x7FFF;
            std::memcpy(sheet16->PixelAddress(i % 4, i / 4), &v, 2);
        }
        ASSERT_TRUE(dst.Create(16, 6, 4, nullptr, true));
        ASSERT_TRUE(dst8.Create(8, 6, 4, nullptr, true));
    }

    CFrameBuffer fb;
    CPictureSurface* sheet8 = nullptr;
    CPictureSurface* sheet16 = nullptr;
    CMemDIB dst, dst8;
};

// One row of the mode table: the sheet and draw to use, and the entry point and trailing arguments
// that must be recorded.
struct ModeCase {
    const char* name;
    // The low byte selects the mode and the bits from 8 upwards carry its parameter, such as a
    // level, a colour or a pair of grey values.
    BlendMode mode;
    bool sheet16;
    bool keyed;
    const char* entry; // null: nothing reaches the library
    Args args;
};

} // namespace

TEST_F(DrawPictureTransfer, EachModeReachesItsEntryPoint)
{
    // The tint colour is 5-5-5 and reaches the blitter as 8 bits per channel with the top bit set:
    // red 0x1F becomes 0xF8, giving 0x80F80000.
    const BlendMode red = BLEND_COLOUR_ALPHA | (0x7C00u << 8);
    // The two strengths are the hex digits of 0x53 and arrive moved up by four bits, as 0x50 and
    // 0x30.
    const BlendMode tint = BLEND_COLOUR_ALPHA | ((0x53u << 16 | 0x001Fu) << 8); // strengths 5 and 3, blue
    // An 8-bit sheet goes to the RBMP entry points and a 16-bit one to their plain counterparts.
    // The key argument is -1 for an opaque draw and 0 for a keyed one; additive calls take it
    // before the level, alpha calls after it. Alpha 255 counts as plain, while additive 255 is
    // still blended. The value 0x10000 is level 256, one past the largest level, and selects the
    // mesh. Grey 0x1234 is split into its low byte 0x34 and then 0x12.
    const ModeCase cases[] = {
        {"alpha 128, 16 on 16", BLEND_ALPHA | (128 << 8), true, false, "BitBltAlphablend", {128, -1}},
        {"alpha 128, 8 on 16", BLEND_ALPHA | (128 << 8), false, false, "BitBltRBMPAlphablend", {128, -1}},
        {"additive 77, 8 on 16", BLEND_ADDITIVE | (77 << 8), false, false, "BitBltRBMPAddblendAlpha", {-1, 77}},
        {"additive 255, 16 on 16", BLEND_ADDITIVE | (255 << 8), true, false, "BitBltAddblendAlpha", {-1, 255}},
        {"pure red tint", red, true, false, "BitBltColorAlphablend", {0x80F80000, 0, 0, -1}},
        {"tint strengths", tint, false, false, "BitBltRBMPColorAlphablend", {0x800000F8, 0x50, 0x30, -1}},
        {"screen", BLEND_SCREEN, false, false, "BitBltRBMPScreenblend", {-1}},
        {"grey 0x1234", BLEND_GREY | (0x1234 << 8), true, false, "BitBltGrayScale", {0x34, 0x12, -1}},
        {"keyed plain 8 on 16", 0, false, true, "BitBltRBMPHighColor", {0}},
        {"keyed alpha 255 is plain", BLEND_ALPHA | (255 << 8), true, true, "BitBltHighColor", {0}},
        {"keyed alpha 10", BLEND_ALPHA | (10 << 8), false, true, "BitBltRBMPAlphablend", {10, 0}},
        {"keyed additive", BLEND_ADDITIVE | (9 << 8), true, true, "BitBltAddblendAlpha", {0, 9}},
        {"keyed tint", red, false, true, "BitBltRBMPColorAlphablend", {0x80F80000, 0, 0, 0}},
        {"keyed screen", BLEND_SCREEN, true, true, "BitBltScreenblend", {0}},
        {"keyed grey", BLEND_GREY | (0x1234 << 8), false, true, "BitBltRBMPGrayScale", {0x34, 0x12, 0}},
        {"keyed palette alpha", BLEND_PALETTE_ALPHA, false, true, "BitBltRBMPPaletteAlpha", {0}},
        {"keyed palette alpha from a 16-bit sheet", BLEND_PALETTE_ALPHA, true, true, nullptr, {}},
        {"additive mesh level", BLEND_ADDITIVE | 0x10000, true, false, nullptr, {}},
        {"keyed additive mesh level", BLEND_ADDITIVE | 0x10000, true, true, nullptr, {}},
        {"plain copy is the program's own", 0, true, false, nullptr, {}},
        {"alpha 255 is plain", BLEND_ALPHA | (255 << 8), false, false, nullptr, {}},
    };
    for (const ModeCase& c : cases) {
        // A recorder per case starts with an empty list and puts the former blitter back at the
        // end of the pass.
        CRecordingBlitter blitter;
        CPictureSurface* sheet = c.sheet16 ? sheet16 : sheet8;
        sheet->m_blendMode = c.mode;
        if (c.keyed) {
            // The numbers are destination x and y, width and height, then source x and y. They
            // differ enough for the descriptor checks below to notice swapped coordinates.
            sheet->DrawCellKeyed(&dst, 2, 1, 3, 2, 1, 0);
        } else {
            sheet->DrawCell(&dst, 2, 1, 3, 2, 1, 0);
        }
        if (!c.entry) {
            EXPECT_TRUE(blitter.calls.empty()) << c.name;
            continue;
        }
        // This has to be an ASSERT, because the first element is read right after it.
        ASSERT_EQ(blitter.calls.size(), 1u) << c.name;
        const BlitCall& call = blitter.calls[0];
        EXPECT_EQ(call.name, c.entry) << c.name;
        EXPECT_EQ(call.args, c.args) << c.name;
        EXPECT_EQ(call.width, 3) << c.name;
        EXPECT_EQ(call.height, 2) << c.name;
        // Destination descriptor: the bitmap with its own flag; source: the sheet, always top-down.
        EXPECT_EQ(call.dst.header, dst.GetHeader()) << c.name;
        EXPECT_EQ(call.dst.pixels, dst.GetPixels()) << c.name;
        EXPECT_EQ(call.dst.width, 6) << c.name;
        EXPECT_EQ(call.dst.x, 2) << c.name;
        EXPECT_EQ(call.dst.y, 1) << c.name;
        EXPECT_EQ(call.src.header, sheet->m_header) << c.name;
        EXPECT_EQ(call.src.pixels, sheet->m_pixels) << c.name;
        EXPECT_EQ(call.src.topDown, 1) << c.name;
        EXPECT_EQ(call.src.x, 1) << c.name;
        EXPECT_EQ(call.src.y, 0) << c.name;
    }
}

TEST_F(DrawPictureTransfer, ResultsOfTheModesWithoutALibraryCall)
{
    struct Case {
        BlendMode mode;
        bool drawn;
    };
    // Modes the 16-bit sheet cannot draw answer false; the plain copy and the alpha mesh are drawn
    // without the library and answer true.
    const Case cases[] = {
        {BLEND_ADDITIVE | 0x10000, false},
        {BLEND_PALETTE_ALPHA, false},
        {0x80, false},
        {0, true},
        {BLEND_ALPHA | 0x10000, true},
    };
    for (const Case& c : cases) {
        sheet16->m_blendMode = c.mode;
        EXPECT_EQ(sheet16->DrawCell(&dst, 0, 0, 4, 2, 0, 0), c.drawn) << c.mode;
    }
}

TEST_F(DrawPictureTransfer, EightBitSheetsIntoEightBitBitmaps)
{
    CRecordingBlitter blitter;
    sheet8->m_blendMode = BLEND_ALPHA | (50 << 8);
    EXPECT_TRUE(sheet8->DrawCell(&dst8, 0, 0, 4, 2, 0, 0));
    EXPECT_TRUE(blitter.calls.empty()) << "8-bit destinations get the plain copy";
    EXPECT_EQ(*dst8.PixelAddress(0, 0), 1);
    // The unkeyed copy is opaque, so the key value is written like any other.
    EXPECT_EQ(*dst8.PixelAddress(1, 0), 0);
    // Between 8-bit surfaces a keyed draw ignores the blend mode: all three modes end in the same
    // call with key 0.
    for (BlendMode mode :
        {BlendMode {BLEND_ALPHA | (50 << 8)}, BlendMode {BLEND_SCREEN}, BlendMode {BLEND_PALETTE_ALPHA}}) {
        sheet8->m_blendMode = mode;
        EXPECT_TRUE(sheet8->DrawCellKeyed(&dst8, 0, 0, 4, 2, 0, 0));
    }
    ASSERT_EQ(blitter.calls.size(), 3u);
    for (const BlitCall& call : blitter.calls) {
        EXPECT_EQ(call.name, "BitBlt256Color");
        EXPECT_EQ(call.args, Args {0});
    }
    // A 16-bit sheet cannot go into an 8-bit bitmap byte by byte.
    sheet16->m_blendMode = 0;
    EXPECT_FALSE(sheet16->DrawCell(&dst8, 0, 0, 4, 2, 0, 0));
}

TEST_F(DrawPictureTransfer, MeshWritesEvenSheetParity)
{
    sheet16->m_blendMode = BLEND_ALPHA | 0x10000;
    ASSERT_TRUE(sheet16->DrawCell(&dst, 0, 0, 4, 2, 0, 0));
    // The mesh writes a pixel when x + y is even: (0, 0) and (1, 1) are drawn, (1, 0) is left
    // alone.
    const bool written[2][4] = {{true, false, true, false}, {false, true, false, true}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Get16(dst, x, y) == 0x7FFF, written[y][x]) << x << "," << y;
        }
    }
    // Keyed mesh through the palette skips value 0 as well.
    dst.Fill(0x00FF00);
    sheet8->m_blendMode = BLEND_ALPHA | 0x10000;
    ASSERT_TRUE(sheet8->DrawCellKeyed(&dst, 0, 0, 4, 1, 0, 0));
    EXPECT_EQ(Get16(dst, 0, 0), 0x7C00);
    EXPECT_EQ(Get16(dst, 1, 0), 0x03E0);
    EXPECT_EQ(Get16(dst, 2, 0), 0x7C00);
}

TEST_F(DrawPictureTransfer, PlainAndAlpha255DrawAlike)
{
    CMemDIB other;
    ASSERT_TRUE(other.Create(16, 6, 4, nullptr, true));
    sheet8->m_blendMode = 0;
    ASSERT_TRUE(sheet8->DrawCell(&dst, 1, 1, 4, 2, 0, 0));
    sheet8->m_blendMode = BLEND_ALPHA | (255 << 8);
    ASSERT_TRUE(sheet8->DrawCell(&other, 1, 1, 4, 2, 0, 0));
    // The comparison covers the whole image, so it also shows that neither draw touched pixels
    // outside the 4 x 2 cell.
    EXPECT_EQ(std::memcmp(dst.GetPixels(), other.GetPixels(), dst.ImageSize()), 0);
    // The cell was drawn at (1, 1), so this is sheet pixel (0, 0), and its right neighbour is the
    // one with value 0.
    EXPECT_EQ(Get16(dst, 1, 1), 0x7C00);
    EXPECT_EQ(Get16(dst, 2, 1), 0) << "opaque: value 0 draws palette entry 0";
}

TEST_F(DrawPictureTransfer, KeyedDrawsLeaveTheDestinationUnderValueZero)
{
    // Green is 0x03E0 in 5-5-5, so a pixel the draw left alone is easily told from red.
    dst.Fill(0x00FF00);
    sheet8->m_blendMode = 0;
    ASSERT_TRUE(sheet8->DrawCellKeyed(&dst, 0, 0, 4, 2, 0, 0));
    EXPECT_EQ(Get16(dst, 0, 0), 0x7C00);
    EXPECT_EQ(Get16(dst, 1, 0), 0x03E0);
}

TEST_F(DrawPictureTransfer, FramesAndMasks)
{
    {
        // The inner block ends the recorder's life, so the mask call below runs on the blitter
        // that was installed before.
        CRecordingBlitter blitter;
        EXPECT_TRUE(sheet8->DrawFrame(&dst, 0, 1, 2, 2, 1, 0, 255, 0x80F8F8A0u, 0));
        EXPECT_TRUE(sheet16->DrawFrame(&dst, 0, 1, 2, 2, 1, 0, 100, 0x80F8F8A0u, 0));
        ASSERT_EQ(blitter.calls.size(), 2u);
        EXPECT_EQ(blitter.calls[0].name, "RBMPFrameBlt2");
        // The outer parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ(blitter.calls[0].args, (Args {255, 0, 0x80F8F8A0, 0}));
        EXPECT_EQ(blitter.calls[1].name, "FrameBlt2");
        EXPECT_EQ(blitter.calls[1].args, (Args {100, 0, 0x80F8F8A0, 0}));
    }
    dst.Fill(0xFFFFFF);
    // Sheet pixels other than 0 blacken the destination, and value 0 leaves it white. The height
    // of 1 keeps the second row out of it.
    EXPECT_TRUE(sheet8->ClearUnderMask(&dst, 0, 0, 4, 1, 0, 0));
    EXPECT_EQ(Get16(dst, 0, 0), 0);
    EXPECT_EQ(Get16(dst, 1, 0), 0x7FFF);
    EXPECT_EQ(Get16(dst, 0, 1), 0x7FFF);
}

TEST_F(DrawPictureTransfer, RectanglesOutsideEitherSurfaceDrawNothing)
{
    CRecordingBlitter blitter;
    // This mode normally reaches the library, so an empty list shows that the bounds were checked
    // first.
    sheet16->m_blendMode = BLEND_ALPHA | (100 << 8);
    // Source x 3 plus width 2 is 5, but the sheet is 4 wide.
    EXPECT_FALSE(sheet16->DrawCell(&dst, 0, 0, 2, 2, 3, 0)) << "past the sheet's right edge";
    EXPECT_FALSE(sheet16->DrawCell(&dst, 5, 0, 2, 1, 0, 0)) << "past the bitmap's right edge";
    EXPECT_FALSE(sheet16->DrawCellKeyed(&dst, 0, 0, 1, 3, 0, 0)) << "past the sheet's bottom";
    EXPECT_FALSE(sheet16->DrawFrame(&dst, 0, -1, 1, 1, 0, 0, 255, 0, 0));
    EXPECT_FALSE(sheet16->ClearUnderMask(&dst, 0, 0, 5, 1, 0, 0));
    EXPECT_TRUE(blitter.calls.empty());
    // An empty cell (a reference beyond the grid, clipped) is drawn as nothing.
    EXPECT_TRUE(sheet16->DrawCell(&dst, 0, 0, 0, 2, 4, 0));
    EXPECT_TRUE(blitter.calls.empty());
}

TEST_F(DrawPictureTransfer, TilesRepeatThePictureInsideTheClip)
{
    dst.Fill(0);
    sheet16->m_blendMode = 0;
    // Tiles of 4 x 2 start at the corner of rect, not of clip, so (5, 2) lies in the second tile
    // both across and down. The clip's right and bottom edges are exclusive: row 3 stays 0.
    const RECT rect {0, 0, 6, 4}, clip {1, 0, 6, 3};
    dst.TilePicture(sheet16, rect, clip);
    EXPECT_EQ(Get16(dst, 0, 0), 0) << "left of the clip";
    EXPECT_EQ(Get16(dst, 5, 2), 0x7FFF) << "second tile across, second down";
    EXPECT_EQ(Get16(dst, 5, 3), 0) << "below the clip";
}

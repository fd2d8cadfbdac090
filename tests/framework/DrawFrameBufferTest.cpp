/*
 * Checks the picture table behind CFrameBuffer from registration to lookup, freeing and copying.
 * Each test builds its own frame buffer, registers sheets under numeric ids that may carry a grid
 * or a cell, and reads back rectangles, surfaces or palettes. Palettes live in slots reached
 * through static calls, and a sheet refers to its slot by number. A sheet must be registered
 * before its palette can be looked up and its pixels allocated.
 */
#include "framework/draw/FrameBuffer.h"

#include <gtest/gtest.h>

#include "framework/draw/MemDIB.h"

namespace {

// Registers one sheet with pixels of the given size.
CFrmBufElement* Sheet(CFrameBuffer& fb, PictureId id, int width, int height, bool resident = false, int palette = 0)
{
    CFrmBufElement* e = fb.RegisterPictureSheet(PictureSheetEntry {id, palette}, resident);
    EXPECT_NE(e, nullptr);
    // EXPECT_NE records a failure but goes on, so this guard keeps a refused registration from
    // being dereferenced.
    if (e) {
        EXPECT_TRUE(e->m_surface.Init(fb.GetPicturePalette(id), width, height, nullptr, true));
    }
    return e;
}

bool SameRect(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

} // namespace

TEST(DrawFrameBuffer, CellRectanglesOfGridPictureIds)
{
    CFrameBuffer fb;
    Sheet(fb, PictureGridId(8, 4, 1), 200, 50);
    Sheet(fb, PictureGridId(9, 3, 3), 100, 100);
    Sheet(fb, 10, 30, 20);
    struct Case {
        const char* name;
        PictureId id;
        LONG l, t, r, b;
    };
    // Columns and rows count from 1, and 0 takes the whole axis. Cell sizes are whole pixels: 100
    // / 3 gives 33, so the last cell of the 3 x 3 sheet ends at 99 and one pixel row and column
    // belong to no cell. A cell beyond the grid still finds its sheet, but is clipped to an empty
    // rectangle: column 5 of four would start at 200, which is the sheet's width.
    const Case cases[] = {
        {"column 3 row 1", PictureCellId(8, 3, 1), 100, 0, 150, 50},
        {"column 3, all rows", PictureCellId(8, 3, 0), 100, 0, 150, 50},
        {"whole sheet", 8, 0, 0, 200, 50},
        {"all columns of row 1", PictureCellId(8, 0, 1), 0, 0, 200, 50},
        {"3 x 3 last cell", PictureCellId(9, 3, 3), 66, 66, 99, 99},
        {"column beyond the grid", PictureCellId(8, 5, 1), 200, 0, 200, 50},
        {"row beyond the grid", PictureCellId(9, 1, 9), 0, 100, 33, 100},
        {"cell of a sheet without grid", PictureCellId(10, 1, 1), 0, 0, 30, 20},
        {"second cell of a sheet without grid", PictureCellId(10, 2, 1), 30, 0, 30, 20},
    };
    for (const Case& c : cases) {
        RECT r {};
        ASSERT_NE(fb.LookupPicture(c.id, &r), nullptr) << c.name;
        EXPECT_TRUE(SameRect(r, c.l, c.t, c.r, c.b))
            << c.name << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    RECT r {};
    EXPECT_EQ(fb.LookupPicture(11, &r), nullptr);
    EXPECT_FALSE(fb.GetPictureCellRect(PictureCellId(11, 1, 1), &r));
}

TEST(DrawFrameBuffer, PalettesStartAsAnOpaqueGreyRamp)
{
    CFrameBuffer fb;
    // Each palette entry is four bytes, so this points at entry 5.
    const BYTE* p = reinterpret_cast<const BYTE*>(CFrameBuffer::GetPaletteSlot(0)->bmiColors) + 4 * 5;
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], 5);
    EXPECT_EQ(p[2], 5);
    EXPECT_EQ(p[3], 0x80);
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(349)->bmiHeader.biBitCount, 8);
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(350), nullptr);
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(-1), nullptr);
    // Constructing a frame buffer also makes it the one that GetFrameBuffer answers.
    EXPECT_EQ(GetFrameBuffer(), &fb);
}

TEST(DrawFrameBuffer, RegistrationAndFreeing)
{
    CFrameBuffer fb;
    Sheet(fb, 1, 4, 4, true, 7);
    Sheet(fb, 2, 4, 4, false);
    EXPECT_EQ(fb.GetPicturePalette(1), reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(7)));

    // With true, resident sheets survive together with their palette assignment; with false they
    // go as well.
    fb.FreePictureSheets(true);
    EXPECT_NE(fb.GetPictureSurface(1), nullptr);
    EXPECT_EQ(fb.GetPicturePalette(1), reinterpret_cast<BITMAPINFO*>(CFrameBuffer::GetPaletteSlot(7)));
    EXPECT_EQ(fb.GetPictureSurface(2), nullptr);
    fb.FreePictureSheets(false);
    EXPECT_EQ(fb.GetPictureSurface(1), nullptr);

    // A second registration frees the first picture (the leak checker sees the rest).
    Sheet(fb, 3, 8, 8);
    // The id now carries a 2 x 1 grid, yet the plain number 3 finds the same element. The new
    // surface has no pixels until Init is called.
    CFrmBufElement* again = fb.RegisterPictureSheet(PictureSheetEntry {PictureGridId(3, 2, 1), 1}, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(fb.GetPictureElement(3), again);
    EXPECT_EQ(fb.GetPictureSurface(3)->m_pixels, nullptr);
    EXPECT_EQ(fb.FreePictureSheet(3), 0);
    EXPECT_EQ(fb.GetPictureSurface(3), nullptr);
    EXPECT_EQ(fb.FreePictureSheet(3), 0) << "an unregistered sheet is no error";

    // Out-of-range numbers are refused; a batch stops at the first refusal.
    EXPECT_EQ(fb.RegisterPictureSheet(PictureSheetEntry {65535, 0}, false), nullptr);
    EXPECT_EQ(fb.RegisterPictureSheet(PictureSheetEntry {4, 350}, false), nullptr);
    EXPECT_EQ(fb.RegisterPictureSheet(PictureSheetEntry {4, -1}, false), nullptr);
    // Palette 400 lies past the last slot, 349, so 20 stays registered and 22 is not reached.
    const PictureSheetEntry batch[] = {{20, 0}, {21, 400}, {22, 0}};
    EXPECT_FALSE(fb.RegisterPictureSheets(3, batch, false));
    EXPECT_NE(fb.GetPictureSurface(20), nullptr);
    EXPECT_EQ(fb.GetPictureSurface(22), nullptr);
}

TEST(DrawFrameBuffer, CopiesSheetsIntoBitmaps)
{
    CFrameBuffer fb;
    BITMAPINFO256* palette = CFrameBuffer::GetPaletteSlot(3);
    // Slot entries hold red in the first byte, whereas RGBQUAD starts with blue; the bytes are
    // therefore written by offset.
    BYTE* colours = reinterpret_cast<BYTE*>(palette->bmiColors);
    colours[4 * 9 + 0] = 0xFF; // entry 9: red 0xFF, green 0x07, blue 0x10, opacity 0x40
    colours[4 * 9 + 1] = 0x07;
    colours[4 * 9 + 2] = 0x10;
    colours[4 * 9 + 3] = 0x40;
    CFrmBufElement* e = Sheet(fb, 5, 3, 2, false, 3);
    // Rows are packed without padding here: y 1 * width 3 + x 1 = 4.
    e->m_surface.m_pixels[4] = 9; // (1, 1)
    e->m_surface.m_blendMode = BLEND_ALPHA | (100 << 8);

    CMemDIB whole;
    // A width and height of 0 ask for the whole sheet.
    ASSERT_EQ(fb.CopyPictureToMemDIB(5, &whole, 0, 0, 0, 0), &whole);
    EXPECT_EQ(whole.GetBitCount(), 8);
    EXPECT_EQ(*whole.PixelAddress(1, 1), 9);
    // This copy keeps the upper five bits of each colour: 0xFF becomes 0xF8, 0x07 becomes 0 and
    // 0x10 stays. The opacity byte is cleared.
    const RGBQUAD c = whole.GetColours()[9];
    EXPECT_EQ(c.rgbRed, 0xF8);
    EXPECT_EQ(c.rgbGreen, 0x00);
    EXPECT_EQ(c.rgbBlue, 0x10);
    EXPECT_EQ(c.rgbReserved, 0);
    EXPECT_EQ(e->m_surface.m_blendMode, BLEND_ALPHA | (100 << 8)) << "the blend mode is restored";

    CMemDIB part;
    ASSERT_EQ(fb.CopyPictureToMemDIB(5, &part, 1, 1, 2, 1), &part);
    EXPECT_EQ(part.GetWidth(), 2);
    EXPECT_EQ(*part.PixelAddress(0, 0), 9);

    // Unlike the picture copy, this hands over the palette bytes unchanged, opacity included.
    e->m_surface.CopyPaletteTo(&part);
    EXPECT_EQ(part.GetColours()[9].rgbRed, 0xFF);
    EXPECT_EQ(part.GetColours()[9].rgbReserved, 0x40);

    EXPECT_EQ(fb.CopyPictureToMemDIB(6, &part, 0, 0, 0, 0), nullptr);
}

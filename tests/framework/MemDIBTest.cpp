/*
 * Checks a bitmap held in memory: row layout, drawing and blending at several depths, the choice
 * of the nearest colour, reference counting, and saving to and loading from BMP files. The 16-bit
 * checks read pixels through Get16 and expect five bits per component with red highest, while
 * Fill, DrawLine and BlendFillRect take colours with red in the lowest byte. The loading tests
 * start from a file made by SaveFile and damage it at fixed offsets, so they depend on the layout
 * that the saving test pins down.
 */
#include "framework/draw/MemDIB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/framework/MessageDevice.h"
#include "tests/support/TempDir.h"

namespace {

// The position must lie inside the bitmap, because PixelAddress answers null for any other and the
// copy would read through it.
WORD Get16(const CMemDIB& dib, int x, int y)
{
    WORD v;
    std::memcpy(&v, dib.PixelAddress(x, y), 2);
    return v;
}

// A valid file image: 2 x 2, 24-bit, rows bottom first.
std::string ValidBmp()
{
    CMemDIB dib;
    EXPECT_TRUE(dib.Create(24, 2, 2, nullptr, true));
    dib.Fill(0x00336699);
    TempDir dir;
    EXPECT_TRUE(dib.SaveFile(dir.File("a.bmp").c_str()));
    return TempDir::ReadText(dir.File("a.bmp"));
}

// Overwrites four bytes in the machine's own order, which has to be little-endian to match the
// file format. The string must already reach to at + 4.
void PutDword(std::string& s, size_t at, DWORD v)
{
    std::memcpy(&s[at], &v, 4);
}
void PutWord(std::string& s, size_t at, WORD v)
{
    std::memcpy(&s[at], &v, 2);
}

} // namespace

TEST(MemDIB, CreatesTopDownBitmapsWithPaddedRows)
{
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(8, 10, 3, nullptr, true));
    // Rows are padded to a multiple of four bytes: 10 pixels of 8 bits take 12 bytes, and three
    // rows take 36. At 16 bits the 20 bytes of a row need no padding.
    EXPECT_EQ(dib.Stride(), 12);
    EXPECT_EQ(dib.ImageSize(), 36u);
    EXPECT_TRUE(dib.IsTopDown());
    EXPECT_EQ(dib.GetColourCount(), 256u);
    EXPECT_EQ(dib.GetHeader()->bmiHeader.biHeight, 3) << "the header keeps the height positive";
    ASSERT_TRUE(dib.Create(16, 10, 3, nullptr, true));
    EXPECT_EQ(dib.Stride(), 20);
    EXPECT_EQ(dib.GetColourCount(), 0u);

    EXPECT_EQ(dib.PixelAddress(10, 0), nullptr);
    EXPECT_EQ(dib.PixelAddress(0, 3), nullptr);
    EXPECT_EQ(dib.PixelAddress(-1, 0), nullptr);
    // Row 2 starts 2 x 20 bytes in, and column 1 is two bytes further.
    EXPECT_EQ(dib.PixelAddress(1, 2), dib.GetPixels() + 2 * 20 + 2);

    long step = 0;
    // Asks for three rows starting at row 0, which is the whole bitmap. Four rows would run past
    // the end, and the answer is then null.
    EXPECT_EQ(dib.RowPointer(0, 0, 3, &step), dib.GetPixels());
    EXPECT_EQ(step, 20);
    EXPECT_EQ(dib.RowPointer(0, 0, 4, &step), nullptr);

    // Sizes the 16-bit fields cannot hold are refused and leave the bitmap as it was.
    EXPECT_FALSE(dib.Create(16, 70000, 1, nullptr, true));
    EXPECT_FALSE(dib.Create(16, 0, 1, nullptr, true));
    EXPECT_FALSE(dib.Create(2, 4, 4, nullptr, true));
    EXPECT_EQ(dib.GetWidth(), 10);
}

TEST(MemDIB, BottomUpBitmapsAddressTheirLastRowFirst)
{
    // Four pixels of 16 bits make a row of 8 bytes, and two rows fill the 16 bytes below. Stored
    // bottom-up, the top row begins at byte 8, and going down one row on the picture means going
    // back 8 bytes in memory.
    BITMAPINFOHEADER header {40, 4, 2, 1, 16, 0, 0, 0, 0, 0, 0};
    std::vector<BYTE> pixels(16, 0);
    CMemDIB dib;
    ASSERT_TRUE(dib.Adopt(reinterpret_cast<BITMAPINFO*>(&header), pixels.data(), false));
    EXPECT_FALSE(dib.OwnsPixels());
    EXPECT_EQ(dib.PixelAddress(0, 0), pixels.data() + 8);
    long step = 0;
    EXPECT_EQ(dib.RowPointer(0, 1, 1, &step), pixels.data());
    EXPECT_EQ(step, -8);

    // A top-down section (negative height) is adopted top-down with the height made positive.
    header.biHeight = -2;
    ASSERT_TRUE(dib.Adopt(reinterpret_cast<BITMAPINFO*>(&header), pixels.data(), true));
    EXPECT_TRUE(dib.IsTopDown());
    EXPECT_TRUE(dib.OwnsPixels());
    EXPECT_EQ(dib.GetHeader()->bmiHeader.biHeight, 2);
    EXPECT_EQ(dib.GetHeight(), 2);
    // The copy takes over the row order but has pixels of its own.
    CMemDIB copy;
    ASSERT_TRUE(copy.CopyFrom(dib));
    EXPECT_TRUE(copy.IsTopDown());
    EXPECT_NE(copy.GetPixels(), dib.GetPixels());
}

TEST(MemDIB, FillsEachDepth)
{
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(16, 3, 2, nullptr, true));
    dib.Fill(0x0000FF);
    // 0x0000FF is pure red, which fills the top five bits here. At 24 bits the bytes lie blue,
    // green, red, so the FF comes third.
    EXPECT_EQ(Get16(dib, 2, 1), 0x7C00);
    ASSERT_TRUE(dib.Create(24, 3, 2, nullptr, true));
    dib.Fill(0x0000FF);
    const BYTE* p = dib.PixelAddress(2, 1);
    EXPECT_EQ(p[0], 0x00);
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[2], 0xFF);
    ASSERT_TRUE(dib.Create(4, 3, 2, nullptr, true));
    dib.Fill(0x1234);
    // At 4 bits the fill value is an index and its low four bits count: 0x1234 gives 4, repeated
    // for the two pixels in the byte.
    EXPECT_EQ(*dib.PixelAddress(0, 0), 0x44);
}

TEST(MemDIB, NearestColourNeverChoosesEntryZero)
{
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(8, 2, 2, nullptr, true));
    RGBQUAD* t = dib.GetColours();
    // White everywhere else leaves entries 0, 7 and 9 as the near ones. Entry 0 matches the wanted
    // colour exactly yet is passed over; 7 and 9 are equally close, with blue 2 off, and the lower
    // index wins.
    for (int i = 0; i < 256; ++i) {
        t[i] = RGBQUAD {255, 255, 255, 0};
    }
    t[0] = RGBQUAD {10, 20, 30, 0};
    t[7] = RGBQUAD {12, 20, 30, 0};
    t[9] = RGBQUAD {12, 20, 30, 0};
    EXPECT_EQ(dib.NearestColourIndex(0x000A141E), 7u) << "red 30, green 20, blue 10: entry 0's colour";
    EXPECT_EQ(dib.ColourToPixel(0x000A141E), 7u);
    ASSERT_TRUE(dib.Create(16, 1, 1, nullptr, true));
    // A 16-bit bitmap has no colour table, so the colour comes back unchanged. ColourToPixel is
    // the call that converts it.
    EXPECT_EQ(dib.NearestColourIndex(0x123456), 0x123456u);
    EXPECT_EQ(dib.ColourToPixel(0x0000FF), 0x7C00u);
}

TEST(MemDIB, DrawsLinesAndRectanglesInsideTheArea)
{
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(16, 4, 3, nullptr, true));
    dib.DrawLine(0, 0, 3, 1, 0x0000FF);
    // Both end points are drawn. The line covers four columns and drops one row, changing rows
    // halfway, between columns 1 and 2.
    const bool expected[3][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Get16(dib, x, y) == 0x7C00, expected[y][x]) << x << "," << y;
        }
    }
    // Lines and rectangles reaching outside write only inside.
    dib.Fill(0);
    dib.DrawLine(-5, 1, 40, 1, 0xFFFFFF);
    EXPECT_EQ(Get16(dib, 0, 1), 0x7FFF);
    EXPECT_EQ(Get16(dib, 3, 1), 0x7FFF);
    dib.Fill(0);
    dib.DrawRect(2, 1, 10, 10, 0x00FF00, true);
    EXPECT_EQ(Get16(dib, 3, 2), 0x03E0);
    EXPECT_EQ(Get16(dib, 1, 2), 0);
    dib.Fill(0);
    // The last two numbers are a width and a height, not a corner. Starting at -2 with a width of
    // 4, the fill ends at column 1, so column 2 stays black.
    dib.FillRect16(-2, -2, 4, 4, 0xFFFFFF);
    EXPECT_EQ(Get16(dib, 1, 1), 0x7FFF);
    EXPECT_EQ(Get16(dib, 2, 1), 0);
    dib.Fill(0);
    dib.MeshFillRect16(0, 0, 4, 2, 0xFFFFFF);
    // The mesh sets alternate pixels and shifts them by one from row to row: 0, 0 and 1, 1 are
    // drawn while 1, 0 between them is not.
    EXPECT_EQ(Get16(dib, 0, 0), 0x7FFF);
    EXPECT_EQ(Get16(dib, 1, 0), 0);
    EXPECT_EQ(Get16(dib, 1, 1), 0x7FFF);
    dib.Fill(0);
    dib.FrameRect16(0, 0, 4, 3, 0xFFFFFF);
    EXPECT_EQ(Get16(dib, 0, 2), 0x7FFF);
    EXPECT_EQ(Get16(dib, 3, 0), 0x7FFF);
    // Pixel 1, 1 lies inside the one-pixel frame of a 4 x 3 rectangle and must stay untouched.
    EXPECT_EQ(Get16(dib, 1, 1), 0);
    dib.Fill(0);
    dib.BlendFillRect(1, 1, 10, 10, 0xFFFFFF, 128);
    EXPECT_EQ(Get16(dib, 3, 2), 0x3DEF); // (31 x 128) / 255 = 15 per component
    EXPECT_EQ(Get16(dib, 0, 0), 0);
}

TEST(MemDIB, BlendedFillsBlendEveryPixelOfTallAndWideRectangles)
{
    // The fill's colour comes in bands of rows (pieces of a row when very
    // wide): each pixel of the rectangle, and none outside, takes the blend
    // c = max(1, (s x level + d x (255 - level)) / 255) per component.
    struct Case {
        int width, height; // of the bitmap; the fill leaves a one-pixel border
    };
    for (const Case c : {Case {80, 60}, Case {3000, 4}, Case {7, 700}}) {
        CMemDIB dib;
        ASSERT_TRUE(dib.Create(16, c.width, c.height, nullptr, true));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // The background changes from pixel to pixel, so a blend that reads its
                // destination from the wrong place gives a wrong result.
                const WORD v = static_cast<WORD>((x * 7 + y * 13) & 0x7FFF);
                std::memcpy(dib.PixelAddress(x, y), &v, 2);
            }
        }
        const int level = 77;
        dib.BlendFillRect(1, 1, c.width - 2, c.height - 2, 0x00F08010, level); // blue F0, green 80, red 10
        // The lower limit of 1 matters for dark components: with s = 2 and d = 0 the division 154
        // / 255 gives 0, and 1 is expected.
        auto mix = [&](int s, int d) { return std::max(1, (s * level + d * (255 - level)) / 255); };
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int d = (x * 7 + y * 13) & 0x7FFF;
                const bool inside = x > 0 && y > 0 && x < c.width - 1 && y < c.height - 1;
                // At 1, 1 the background is 7 + 13 = 20, which is blue 20 with no red or green.
                // The colour's components shift down to 2, 16 and 30, and the blend gives red 1,
                // green 4 and blue (30 x 77 + 20 x 178) / 255 = 23, so 0x0497.
                const int expected = inside
                    ? (mix(0x10 >> 3, d >> 10) << 10) | (mix(0x80 >> 3, (d >> 5) & 31) << 5) | mix(0xF0 >> 3, d & 31)
                    : d;
                // ASSERT stops at the first wrong pixel, where EXPECT could print thousands of
                // failures.
                ASSERT_EQ(Get16(dib, x, y), expected) << c.width << " x " << c.height << " at " << x << "," << y;
            }
        }
    }
}

TEST(MemDIB, ReferenceCountZeroMeansNotCounted)
{
    // This one has to come from new, because the last Release deletes it.
    CMemDIB* counted = new CMemDIB;
    counted->AddRef();
    counted->AddRef();
    EXPECT_EQ(counted->Release(), 1);
    EXPECT_EQ(counted->Release(), 0); // deleted here (the leak checker would see otherwise)
    CMemDIB uncounted;
    // Nothing has counted this local object, so Release must answer 0 without deleting it.
    EXPECT_EQ(uncounted.Release(), 0);
}

TEST(MemDIB, SavesBottomRowFirstAndLoadsBackEqual)
{
    TempDir dir;
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(24, 2, 2, nullptr, true));
    // SetPixel takes a raw pixel value, stored low byte first, and not a colour as Fill does.
    // 0x010203 is therefore laid down as 03 02 01.
    dib.SetPixel(0, 0, 0x010203); // top row
    dib.SetPixel(1, 1, 0x0A0B0C); // bottom row
    const std::string path = dir.File("pic.bmp");
    ASSERT_TRUE(dib.SaveFile(path.c_str()));
    const std::string file = TempDir::ReadText(path);
    // The pixels start at 14 + 40 + 1024 = 1078, as room for 256 colours is written even at 24
    // bits. Two rows of 6 bytes, padded to 8, bring the file to 1094.
    ASSERT_EQ(file.size(), 1094u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    DWORD size, offset;
    std::memcpy(&size, &file[2], 4);
    std::memcpy(&offset, &file[10], 4);
    EXPECT_EQ(size, 1094u);
    EXPECT_EQ(offset, 1078u);
    // The bottom row comes first in the file.
    EXPECT_EQ(static_cast<BYTE>(file[1078 + 3]), 0x0C);
    // The top row follows the 8 bytes of the bottom one, and its first byte is the low byte of
    // 0x010203.
    EXPECT_EQ(static_cast<BYTE>(file[1078 + 8]), 0x03);

    CMemDIB back;
    back.SetTopDown(true); // files hold bottom-up rows, whatever the bitmap held before
    ASSERT_TRUE(back.LoadFile(path.c_str()));
    EXPECT_FALSE(back.IsTopDown());
    EXPECT_EQ(back.GetWidth(), 2);
    EXPECT_EQ(back.GetHeight(), 2);
    EXPECT_EQ(back.GetBitCount(), 24);
    EXPECT_TRUE(back.OwnsPixels());
    ASSERT_EQ(back.ImageSize(), dib.ImageSize());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The two bitmaps hold their rows in opposite order, so pixels are compared by
            // position and not as one block of memory.
            EXPECT_EQ(std::memcmp(back.PixelAddress(x, y), dib.PixelAddress(x, y), 3), 0) << x << "," << y;
        }
    }

    // An 8-bit bitmap keeps its colour table.
    CMemDIB indexed;
    ASSERT_TRUE(indexed.Create(8, 3, 1, nullptr, true));
    indexed.GetColours()[5] = RGBQUAD {1, 2, 3, 0};
    indexed.SetPixel(2, 0, 5);
    ASSERT_TRUE(indexed.SaveFile(path.c_str()));
    CMemDIB indexedBack;
    ASSERT_TRUE(indexedBack.LoadFile(path.c_str()));
    EXPECT_EQ(indexedBack.GetColours()[5].rgbRed, 3);
    EXPECT_EQ(*indexedBack.PixelAddress(2, 0), 5);
}

TEST(MemDIB, ShortColourTablesAreSafeToDrawFrom)
{
    // An 8-bit file whose header counts 2 colours, with a pixel of index 200.
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(8, 4, 1, nullptr, true));
    dib.GetColours()[1] = RGBQUAD{0, 0, 0xFF, 0};
    dib.SetPixel(0, 0, 1);
    dib.SetPixel(1, 0, 200);
    // The header is changed after the pixels are set, so the saved file claims 2 colours while
    // holding a pixel of index 200.
    dib.GetHeader()->bmiHeader.biClrUsed = 2;
    TempDir dir;
    ASSERT_TRUE(dib.SaveFile(dir.File("short.bmp").c_str()));
    CMemDIB back, target;
    ASSERT_TRUE(back.LoadFile(dir.File("short.bmp").c_str()));
    EXPECT_EQ(back.GetColourCount(), 2u);
    ASSERT_TRUE(target.Create(16, 4, 1, nullptr, true));
    // White beforehand shows that the black pixel below was really drawn and not skipped.
    target.Fill(0xFFFFFF);
    ASSERT_EQ(back.Transfer(&target, 0, 0, 4, 1, 0, 0, -1), 1);
    EXPECT_EQ(Get16(target, 0, 0), 0x7C00);
    EXPECT_EQ(Get16(target, 1, 0), 0) << "an index beyond the table draws black";
}

TEST(MemDIB, SaveFailuresAreReportedAndKeepTheOldFile)
{
    CMessageDevice device;
    TempDir dir;
    CMemDIB dib;
    ASSERT_TRUE(dib.Create(16, 2, 2, nullptr, true));
    EXPECT_FALSE(dib.SaveFile((dir.Path() + "/missing/a.bmp").c_str()));
    ASSERT_EQ(device.messages.size(), 1u);
    EXPECT_EQ(device.messages[0], "Failed to open file");

    const std::string path = dir.File("old.bmp");
    TempDir::WriteText(path, "old");
    // The write breaks off after 100 bytes, part way through the file. The opening has succeeded
    // by then, which is why the second message differs from the first.
    CAtomicFileWriter::SetWriteLimitForTesting(100);
    EXPECT_FALSE(dib.SaveFile(path.c_str()));
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    ASSERT_EQ(device.messages.size(), 2u);
    EXPECT_EQ(device.messages[1], "Failed to save file");
    EXPECT_EQ(TempDir::ReadText(path), "old");
}

TEST(MemDIB, LoadRefusesBadFilesAndKeepsTheBitmap)
{
    const std::string good = ValidBmp();
    // The edits below use fixed offsets and lengths that fit this layout.
    ASSERT_EQ(good.size(), 1094u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh copy of the good file, so the damage does not add up. The
    // offsets are those of the BMP headers: 10 the pixel offset, 14 the header size, 18 the width,
    // 22 the height, 28 the bit count and 30 the compression.
    auto with = [&](const char* name, auto edit) {
        std::string b = good;
        edit(b);
        cases.push_back({name, b});
    };
    with("no BM", [](std::string& b) { b[0] = 'X'; });
    with("short file header", [](std::string& b) { b.resize(10); });
    with("header size not 40", [](std::string& b) { PutDword(b, 14, 12); });
    // 4000 pixels of 24 bits need 12000 bytes a row, and the file has 16 bytes of pixels in all.
    with("header claims more pixels than the file holds", [](std::string& b) { PutDword(b, 18, 4000); });
    with("pixels cut short", [](std::string& b) { b.resize(1090); });
    with("bit count 32", [](std::string& b) { PutWord(b, 28, 32); });
    with("bit count 2", [](std::string& b) { PutWord(b, 28, 2); });
    with("bit count 0", [](std::string& b) { PutWord(b, 28, 0); });
    with("zero width", [](std::string& b) { PutDword(b, 18, 0); });
    with("zero height", [](std::string& b) { PutDword(b, 22, 0); });
    with("negative width", [](std::string& b) { PutDword(b, 18, 0xFFFFFFFF); });
    with("oversize height", [](std::string& b) { PutDword(b, 22, 0x7FFFFFFF); });
    // Each side alone would fit in 16 bits, but 180000 bytes a row times 60000 rows is more than
    // 32 bits can hold.
    with("oversize both", [](std::string& b) {
        PutDword(b, 18, 60000);
        PutDword(b, 22, 60000);
    });
    with("compressed", [](std::string& b) { PutDword(b, 30, 1); });
    // Adding the 16 bytes of pixels to this offset gives 0x80000000, past the largest signed
    // 32-bit value, so a check that adds the two in that type would overflow.
    with("pixel offset past the end", [](std::string& b) { PutDword(b, 10, 0x7FFFFFF0); });
    with("pixel offset inside the header", [](std::string& b) { PutDword(b, 10, 20); });
    // An 8-bit file needs its table up to byte 1078. Cut at 300, it keeps 246 of those 1024 bytes.
    with("colour table cut short", [](std::string& b) {
        PutWord(b, 28, 8);
        b.resize(300);
    });

    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("bad.bmp");
        TempDir::WriteText(path, c.bytes);
        CMemDIB dib;
        // The size and depth differ from the good file's 2 x 2 at 24 bits, so a header taken over
        // before the refusal would show in the checks below.
        ASSERT_TRUE(dib.Create(16, 3, 3, nullptr, true));
        EXPECT_FALSE(dib.LoadFile(path.c_str())) << c.name;
        EXPECT_EQ(dib.GetWidth(), 3) << c.name;
        EXPECT_EQ(dib.GetBitCount(), 16) << c.name;
    }
    CMemDIB dib;
    EXPECT_FALSE(dib.LoadFile(dir.File("none.bmp").c_str()));
}

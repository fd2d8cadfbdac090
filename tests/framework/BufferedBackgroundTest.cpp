// Buffered backgrounds: loading the window of a BMP file, refusing files that
// cannot be streamed, scrolling the window with only the exposed bands read,
// and map backgrounds streamed from a grid of tiles.
#include <gtest/gtest.h>

#include "BufferedBackgroundFixture.h"
#include "tests/support/TempDir.h"

using namespace bgtest;

namespace {

// Distinct enough per point that a pixel from a neighbouring row or column shows.
DWORD Value(int x, int y)
{
    // Point (3, 2) gives 15 + 22 + (5 << 8) = 1317. In the low byte one step right adds 5 and one
    // step down adds 11, so neighbours differ even at 8 bits. The mask keeps the value within 15
    // bits, so it fits 16-bit pixels.
    return static_cast<DWORD>(x * 5 + y * 11 + ((x + y) << 8)) & 0x7FFF;
}

// The part of a pattern value that a pixel of this depth can store. MakeBmp writes just the low
// bytes, so at 8 bits the value 1317 is held as 37 and the expected value must be cut the same
// way.
DWORD MaskOf(int bits)
{
    return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFu;
}

bool Same(const RECT& r, LONG l, LONG t, LONG rr, LONG b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// A file of the test's folder opened for reading, its reads recorded.
struct OpenBmp {
    // Writes the bytes and opens them again. The result goes into opened for the test to assert,
    // because a fatal gtest assertion cannot be used in a constructor. Reusing the name replaces
    // the earlier file in the folder.
    OpenBmp(const TempDir& dir, const std::string& bytes, const char* name = "bg.bmp")
    {
        const std::string path = dir.File(name);
        TempDir::WriteText(path, bytes);
        opened = file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite) != FALSE;
    }
    // The background reads from this file again on each scroll, so an OpenBmp has to be declared
    // before the background that uses it and outlive it.
    CRecordingFile file;
    bool opened = false;
};

} // namespace

TEST(BufferedBackground, LoadFillsTheWindowAtThePicturesTopLeft)
{
    TempDir dir;
    for (int bits : {8, 16, 24}) {
        SCOPED_TRACE(bits);
        // The picture starts 7 bytes into the file: offsets count from there.
        OpenBmp bmp(dir, std::string(7, 'x') + MakeBmp(64, 48, bits, Value));
        ASSERT_TRUE(bmp.opened);
        // Load takes the picture from the current position, so the seek decides where the headers
        // are expected.
        bmp.file.Seek(7, CFile::begin);
        CBufferedDIB background;
        ASSERT_TRUE(background.Setup(20, 12, bits));
        EXPECT_EQ(background.GetWidth(), 20) << "the buffer's size until a picture is loaded";
        ASSERT_TRUE(background.Load(&bmp.file));
        EXPECT_EQ(background.GetWidth(), 64);
        EXPECT_EQ(background.GetHeight(), 48);
        RECT r;
        background.GetRect(&r);
        EXPECT_TRUE(Same(r, 0, 0, 20, 12));
        background.GetVisibleRect(&r);
        EXPECT_TRUE(Same(r, 0, 0, 20, 12));
        EXPECT_EQ(FirstMismatch(background, Value, MaskOf(bits)), "");
        EXPECT_EQ(background.m_fillColour, CBufferedDIB::kFillColour);
        EXPECT_EQ(background.m_pictureId, kNoPicture);

        // None of these widths needs row padding: at 24 bits the picture's stride is 64 * 3 = 192
        // and the window's is 20 * 3 = 60, which makes 720 window bytes.
        const long stride = Stride(64, bits);
        EXPECT_EQ(background.WindowStride(), Stride(20, bits));
        EXPECT_EQ(background.GetWindowBytes(), static_cast<DWORD>(Stride(20, bits) * 12));
        // Offsets count from the first pixel byte, not from the start of the file, so the 7
        // leading bytes and the headers do not show here. Row 0 is stored last: at 8 bits it
        // starts at 64 * 47 = 3008.
        EXPECT_EQ(background.FileOffset(0, 47), 0) << "the bottom row comes first";
        EXPECT_EQ(background.FileOffset(3, 47), 3 * bits / 8);
        EXPECT_EQ(background.FileOffset(0, 0), stride * 47);
        EXPECT_EQ(background.FileOffset(64, 0), -1);
        EXPECT_EQ(background.FileOffset(0, -1), -1);
        EXPECT_NE(background.BufferAddress(19, 11), nullptr);
        EXPECT_EQ(background.BufferAddress(20, 0), nullptr) << "outside the window";
        EXPECT_EQ(background.BufferAddress(-1, 0), nullptr);
        // The right and bottom edges are exclusive here, whereas HitTest below accepts them: x =
        // 20 hits, yet it has no pixel in the buffer.
        EXPECT_TRUE(background.InWindow(19, 11));
        EXPECT_FALSE(background.InWindow(19, 12));
        EXPECT_TRUE(background.HitTest(20, 12)) << "the window answers, edges included";
        EXPECT_FALSE(background.HitTest(21, 0));
    }
}

TEST(BufferedBackground, TheBufferTakesThePicturesDepthAndNeverExceedsIt)
{
    TempDir dir;
    OpenBmp bmp(dir, MakeBmp(40, 30, 24, Value));
    ASSERT_TRUE(bmp.opened);
    CBufferedDIB background;
    // Asks for more than the picture has and for another depth. Loading shrinks the window to 40 x
    // 30 and moves to 24 bits, so a row takes 40 * 3 = 120 bytes.
    ASSERT_TRUE(background.Setup(100, 100, 8));
    ASSERT_TRUE(background.Load(&bmp.file));
    EXPECT_EQ(background.GetBitCount(), 24);
    EXPECT_TRUE(Same(background.GetWindow(), 0, 0, 40, 30));
    EXPECT_EQ(background.WindowStride(), 120);
    EXPECT_EQ(FirstMismatch(background, Value, MaskOf(24)), "");
    EXPECT_FALSE(background.ScrollBy(1, 0)) << "the window is the whole picture";
}

TEST(BufferedBackground, SetupRefusesWhatABufferCannotHold)
{
    // The last case has sides below the 40000 refused earlier, but its rows take 98304 bytes, and
    // 32767 of them need 3,221,127,168 bytes, more than a signed 32-bit size can hold.
    struct Case {
        int width, height, depth;
    } cases[] = {{0, 10, 8}, {10, -1, 8}, {40000, 10, 8}, {10, 10, 4}, {10, 10, 32}, {0x7FFF, 0x7FFF, 24}};
    for (const Case& c : cases) {
        CBufferedDIB background;
        EXPECT_FALSE(background.Setup(c.width, c.height, c.depth)) << c.width << "x" << c.height << "@" << c.depth;
        EXPECT_EQ(background.m_pMemDIB, nullptr);
    }
}

TEST(BufferedBackground, FilesThatCannotBeStreamedAreRefused)
{
    // The intact file has 54 header bytes, a 1024-byte colour table and 64 * 48 = 3072 pixel
    // bytes, 4150 in all. Each case spoils one thing: cutting at 300 ends inside the table, and a
    // pixel offset of 20 points into the headers.
    const std::string good = MakeBmp(64, 48, 8, Value);
    // Patches a copy, so the cases stay independent. The offsets are those BmpHeaders writes: 10
    // for the start of the pixels, 14 for the header size, 18 and 22 for width and height, 28 for
    // the depth.
    auto with = [&](size_t at, DWORD v, int bytes) {
        std::string s = good;
        PutLe(s, at, v, bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"only a file header", good.substr(0, 14)},
        {"not BM", with(0, 'X', 1)},
        {"core header", with(14, 12, 4)},
        {"4-bit rows", with(28, 4, 2)},
        {"32-bit rows", with(28, 32, 2)},
        {"compressed", with(30, 1, 4)},
        {"top-down rows", with(22, static_cast<DWORD>(-48), 4)},
        {"no width", with(18, 0, 4)},
        {"too wide", with(18, 40000, 4)},
        {"pixel offset past the end", with(10, 100000, 4)},
        {"pixel offset inside the headers", with(10, 20, 4)},
        {"colour table cut", good.substr(0, 300)},
        {"one pixel byte short", good.substr(0, good.size() - 1)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        OpenBmp bmp(dir, c.bytes);
        ASSERT_TRUE(bmp.opened) << c.name;
        CBufferedDIB background;
        // Setup must succeed here, so that the refusal can be blamed on the file.
        ASSERT_TRUE(background.Setup(20, 12, 8));
        EXPECT_FALSE(background.Load(&bmp.file)) << c.name;
        // A refused file must not stay attached: scrolling by one would fit a 64-pixel picture,
        // yet it has to fail.
        EXPECT_FALSE(background.ScrollBy(1, 0)) << c.name;
    }
    CBufferedDIB unset;
    OpenBmp bmp(dir, good);
    EXPECT_FALSE(unset.Load(&bmp.file)) << "no buffer before Setup";
    EXPECT_FALSE(unset.Load(nullptr));
}

TEST(BufferedBackground, ScrollingReadsOnlyTheExposedBands)
{
    // From the window 20, 16, 40, 28 of a 64 x 48 picture. Bytes are counted
    // in pixels: a band read twice, or a kept pixel read again, shows.
    struct Case {
        int dx, dy;
        bool moves;
        RECT window;
        int pixelsRead;
    } cases[] = {
        {0, 0, false, {20, 16, 40, 28}, 0},
        {10, 0, true, {30, 16, 50, 28}, 10 * 12},
        {-5, 0, true, {15, 16, 35, 28}, 5 * 12},
        {0, 7, true, {20, 23, 40, 35}, 20 * 7},
        {0, -3, true, {20, 13, 40, 25}, 20 * 3},
        {10, 10, true, {30, 26, 50, 38}, 20 * 10 + 10 * 2},
        {-4, 6, true, {16, 22, 36, 34}, 20 * 6 + 4 * 6},
        {3, -2, true, {23, 14, 43, 26}, 20 * 2 + 3 * 10},
        {24, 0, true, {44, 16, 64, 28}, 20 * 12}, // farther than the window: all of it again
        {-20, -16, true, {0, 0, 20, 12}, 20 * 12},
        {25, 0, false, {20, 16, 40, 28}, 0}, // past the right edge
        {-21, 0, false, {20, 16, 40, 28}, 0},
        {0, 21, false, {20, 16, 40, 28}, 0},
        {0, -17, false, {20, 16, 40, 28}, 0},
    };
    TempDir dir;
    for (int bits : {8, 24}) {
        // A 20-pixel 8-bit window row is exactly its stride but not the file's:
        // its bands must still be read row by row.
        OpenBmp bmp(dir, MakeBmp(64, 48, bits, Value));
        ASSERT_TRUE(bmp.opened);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(bits) + " bits, by " + std::to_string(c.dx) + "," + std::to_string(c.dy));
            CBufferedDIB background;
            ASSERT_TRUE(background.Setup(20, 12, bits));
            // The file is shared by all the cases, and the previous one left its position among
            // the pixels, while Load expects the headers at the current position.
            bmp.file.SeekToBegin();
            ASSERT_TRUE(background.Load(&bmp.file));
            // Brings the window to the common starting place. This move already exceeds the
            // window's size, so it refills the whole buffer.
            ASSERT_TRUE(background.ScrollBy(20, 16));
            ASSERT_EQ(FirstMismatch(background, Value, MaskOf(bits)), "");
            // Forgets the reads of loading and positioning, so that the byte count below belongs
            // to the scroll under test.
            bmp.file.m_reads.clear();

            EXPECT_EQ(background.ScrollBy(c.dx, c.dy), c.moves ? TRUE : FALSE);
            const RECT& w = background.GetWindow();
            EXPECT_TRUE(Same(w, c.window.left, c.window.top, c.window.right, c.window.bottom))
                << w.left << "," << w.top << "," << w.right << "," << w.bottom;
            // The diagonal case of 220 pixels must read 220 bytes at 8 bits and 660 at 24. A
            // refused move must read nothing.
            EXPECT_EQ(bmp.file.BytesRead(), static_cast<ULONGLONG>(c.pixelsRead) * (bits / 8));
            // Checked for refused moves too: they must leave the held pixels as well as the window
            // unchanged.
            EXPECT_EQ(FirstMismatch(background, Value, MaskOf(bits)), "");
        }
    }
}

TEST(BufferedBackground, FullWidthBandsAreReadInOneGo)
{
    TempDir dir;
    // The picture is as wide as the window and its 20-byte rows need no padding, so consecutive
    // rows are contiguous in both the file and the buffer. That is what allows a single read for
    // several rows.
    OpenBmp bmp(dir, MakeBmp(20, 48, 8, Value));
    ASSERT_TRUE(bmp.opened);
    CBufferedDIB background;
    ASSERT_TRUE(background.Setup(20, 12, 8));
    ASSERT_TRUE(background.Load(&bmp.file));
    // The last read is the one to look at, since the headers are read before the pixels.
    EXPECT_EQ(bmp.file.m_reads.back().second, 20u * 12) << "the whole window at once";
    bmp.file.m_reads.clear();
    ASSERT_TRUE(background.ScrollBy(0, 5));
    ASSERT_EQ(bmp.file.m_reads.size(), 1u);
    EXPECT_EQ(bmp.file.m_reads[0].second, 20u * 5);
    EXPECT_EQ(FirstMismatch(background, Value, 0xFF), "");
}

TEST(BufferedBackground, WithoutItsFileTheWindowStays)
{
    TempDir dir;
    OpenBmp bmp(dir, MakeBmp(64, 48, 8, Value));
    CBufferedDIB background;
    EXPECT_FALSE(background.ScrollBy(1, 0)) << "nothing loaded";
    ASSERT_TRUE(background.Setup(20, 12, 8));
    ASSERT_TRUE(background.Load(&bmp.file));
    EXPECT_EQ(background.GetFile(), &bmp.file);
    // The picture is wider than the window, so the scroll by one that follows would fit; it is
    // refused because the file is gone.
    background.DetachFile();
    EXPECT_FALSE(background.ScrollBy(1, 0));
    EXPECT_TRUE(Same(background.GetWindow(), 0, 0, 20, 12));
    EXPECT_EQ(FirstMismatch(background, Value, 0xFF), "") << "what the buffer holds stays";
}

// ---- Map backgrounds --------------------------------------------------------

namespace {

// Stored tile k, pixel (x, y) of an 8 x 8 tile.
BYTE TilePixel(int k, int x, int y)
{
    // Tile k uses the values 16k + 1 to 16k + 16, so no two of the 12 tiles share a value and the
    // largest, 192, fits a byte. Zero is not used, which lets the mask test recognise pixels that
    // were not copied.
    return static_cast<BYTE>(k * 16 + y * 2 + (x & 1) + 1);
}

// A 4 x 3 grid of 8 x 8 tiles over a 32 x 24 picture; 12 tiles stored.
std::string GridFile()
{
    return MakeTileFile(32, 24, 8, 8, 12, TilePixel);
}

// The cell map storing cell c as tile 11 - c.
std::vector<BYTE> ReversedMap()
{
    // Each cell has an 8-byte entry whose first byte gets the tile number; the rest stay zero.
    // Cell 5, for example, has 6 at byte 40.
    std::vector<BYTE> map(12 * 8, 0);
    for (int c = 0; c < 12; ++c)
        map[c * 8] = static_cast<BYTE>(11 - c);
    return map;
}

} // namespace

TEST(MapBackground, TilesAreReadByTheirStoredNumber)
{
    TempDir dir;
    // Kept outside the loop because the grid holds a pointer into it, which must stay valid while
    // the background streams tiles.
    const std::vector<BYTE> reversed = ReversedMap();
    struct Case {
        const char* name;
        const BYTE* map;
        int (*stored)(int cell);
    } cases[] = {
        {"grid order", nullptr, [](int cell) { return cell; }},
        {"through the map", reversed.data(), [](int cell) { return 11 - cell; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBmp bmp(dir, GridFile());
        ASSERT_TRUE(bmp.opened);
        CMapDIB background;
        MapGridInfo grid;
        grid.columns = 4;
        grid.rows = 3;
        grid.tileWidth = 8;
        grid.tileHeight = 8;
        grid.tileMap = c.map;
        // The grid is set before loading; Load refuses a map background that has none.
        ASSERT_TRUE(background.SetGrid(grid));
        ASSERT_TRUE(background.Setup(12, 10, 8));
        ASSERT_TRUE(background.Load(&bmp.file));
        EXPECT_EQ(background.GetInfo().m_tileBytes, 64u);
        // Finds the cell, then the pixel inside it. Point (13, 9) lies in cell 1 * 4 + 1 = 5 at
        // pixel (5, 1), so it holds 84 in grid order, and 100 through the map, which stores that
        // cell as tile 6.
        const Pattern expected
            = [&](int x, int y) { return static_cast<DWORD>(TilePixel(c.stored(y / 8 * 4 + x / 8), x % 8, y % 8)); };
        EXPECT_EQ(FirstMismatch(background, expected, 0xFF), "");
        // Puts the window's corner inside a tile, so that partly covered tiles are tested on all
        // sides.
        ASSERT_TRUE(background.ScrollBy(5, 3));
        EXPECT_EQ(FirstMismatch(background, expected, 0xFF), "");
        // Reaches the limit exactly: 5 + 15 = 32 - 12 and 3 + 11 = 24 - 10.
        ASSERT_TRUE(background.ScrollBy(15, 11));
        EXPECT_TRUE(Same(background.GetWindow(), 20, 14, 32, 24));
        EXPECT_EQ(FirstMismatch(background, expected, 0xFF), "");
    }
}

TEST(MapBackground, TheMaskCopiesOnlyTheDiamondOfEachTile)
{
    // An 8 x 4 tile: the pixels whose centre lies in the inscribed diamond.
    const char* rows[] = {"...##...", ".######.", ".######.", "...##..."};
    // A centre is inside when its distances from the tile's middle, as fractions of half the width
    // and half the height, add up to at most 1. Pixel (3, 0) gives 0.5/4 + 1.5/2 = 0.875 and is
    // in; (2, 0) gives 1.125 and is out.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(CMapDIB::InDiamond(x, y, 8, 4), rows[y][x] == '#') << x << "," << y;

    TempDir dir;
    OpenBmp bmp(dir, GridFile());
    CMapDIB background;
    MapGridInfo grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.tileWidth = 8;
    grid.tileHeight = 8;
    grid.mask = TRUE;
    ASSERT_TRUE(background.SetGrid(grid));
    ASSERT_TRUE(background.Setup(16, 8, 8));
    ASSERT_TRUE(background.Load(&bmp.file));
    EXPECT_EQ(Held(background, 0, 0), 0) << "a corner keeps what the buffer held";
    // On this 8 x 8 tile the sum is 0.5/4 + 3.5/4 = 1 exactly, so this also proves that the
    // diamond's edge is copied.
    EXPECT_EQ(Held(background, 3, 0), TilePixel(0, 3, 0));
    // Picture point (12, 4) is pixel (4, 4) of the second tile, which shows that the mask starts
    // afresh at each tile.
    EXPECT_EQ(Held(background, 12, 4), TilePixel(1, 4, 4));
    EXPECT_EQ(Held(background, 15, 7), 0);
}

TEST(MapBackground, BadGridsAndTilesAreRefused)
{
    MapGridInfo grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.tileWidth = 8;
    grid.tileHeight = 8;
    // A pointer to member lets each row spoil one field of an otherwise good grid. The last row
    // keeps the 3 rows, so it asks for 3 * 2097152 = 6291456 cells.
    struct Case {
        const char* name;
        int MapGridInfo::*field;
        int value;
    } cases[] = {
        {"no columns", &MapGridInfo::columns, 0},
        {"negative rows", &MapGridInfo::rows, -1},
        {"no tile width", &MapGridInfo::tileWidth, 0},
        {"tile too high", &MapGridInfo::tileHeight, 40000},
        {"too many cells", &MapGridInfo::columns, 1 << 21},
    };
    for (const Case& c : cases) {
        MapGridInfo bad = grid;
        bad.*c.field = c.value;
        CMapDIB background;
        EXPECT_FALSE(background.SetGrid(bad)) << c.name;
    }

    TempDir dir;
    {
        OpenBmp bmp(dir, GridFile());
        CMapDIB background;
        // Setup does not need the grid, so its absence shows up at Load.
        ASSERT_TRUE(background.Setup(12, 10, 8));
        EXPECT_FALSE(background.Load(&bmp.file)) << "no grid";
    }
    {
        OpenBmp bmp(dir, MakeBmp(32, 24, 24, Value));
        CMapDIB background;
        MapGridInfo masked = grid;
        masked.mask = TRUE;
        // The grid alone is acceptable with a mask; the conflict appears when Load meets 24-bit
        // pixels.
        ASSERT_TRUE(background.SetGrid(masked));
        ASSERT_TRUE(background.Setup(12, 10, 24));
        EXPECT_FALSE(background.Load(&bmp.file)) << "a mask needs 8-bit tiles";
    }
    {
        // Cell 0 names a tile far past the end of the file.
        std::vector<BYTE> map = ReversedMap();
        // Read as a little-endian 32-bit number, the entry's first four bytes now give 0x7F0000FF.
        // At 64 bytes a tile, that position does not fit in 32 bits, so the case also covers an
        // offset that would wrap.
        map[0] = 0xFF;
        map[3] = 0x7F;
        OpenBmp bmp(dir, GridFile());
        CMapDIB background;
        MapGridInfo far = grid;
        far.tileMap = map.data();
        ASSERT_TRUE(background.SetGrid(far));
        ASSERT_TRUE(background.Setup(12, 10, 8));
        // The window starts at the picture's top left, so loading needs cell 0 and has to fail on
        // it.
        EXPECT_FALSE(background.Load(&bmp.file));
    }
}

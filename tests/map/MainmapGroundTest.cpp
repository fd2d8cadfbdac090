/*
 * Checks the map's ground from the number tables up to the finished pixels. Squares written into a
 * small world become land records, which are sorted by draw key, stored in a cache file and drawn
 * through masks into a 16-bit buffer; water, bridges and border decorations go to an object list
 * instead. The expected pixels are worked out again here from synthetic texture and mask sheets,
 * so no game data is needed. The world header, the map squares and the palette slots are shared
 * state, which is why the fixture rebuilds them for each test. Squares must be set before the
 * records are built, and the records built or loaded before the whole map is composed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <tuple>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"
#include "framework/file/MissingDataFiles.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/MapGrid.h"
#include "map/ground/TerrainTables.h"
#include "world/records/ByteCursor.h"
#include "tests/support/MapSquareFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerrainFixtures.h"
#include "tests/support/WorldFixtures.h"
#include "ui/motion/MotionVO.h"
#include "world/records/MapGeometry.h"
#include "world/store/WorldStore.h"

namespace {

// In 5:5:5 this is full red and blue without green. Buffers are filled with it beforehand, so a
// pixel that still holds it counts as not drawn.
constexpr WORD kMarker = 0x7C1F;

// Every pixel of a 16-bit bitmap set to the raw 5:5:5 value.
void FillRaw(CMemDIB& bitmap, WORD value)
{
    // Each row's address is asked for separately, so the fill depends neither on the row order nor
    // on padding between rows.
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        auto* row = reinterpret_cast<WORD*>(bitmap.PixelAddress(0, y));
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            row[x] = value;
    }
}

// --- tables ----------------------------------------------------------------------

TEST(TerrainTables, TileIndexOfKindsSlopesAndVariants)
{
    // An elevation takes 272 tiles, 17 groups of 16, and a sloped kind adds four tiles per slope
    // class. Lift is a set of raised corners: 1 top, 2 bottom, 4 left, 8 right. Kind 1 at
    // elevation 1 with lift 9 is class 3, so 272 + 224 + 12 = 508.
    struct Case {
        int kind, elevation, lift, variant, tile;
    } cases[] = {
        {0, 0, 0, 0, 12 * 16},
        {0, 2, 0, 1, 2 * 272 + 12 * 16 + 1},
        {1, 1, 1, 0, 272 + 14 * 16 + 1 * 4}, // one corner: class 1
        {1, 1, 7, 0, 272 + 14 * 16 + 1 * 4}, // three corners: class 1
        {1, 1, 9, 0, 272 + 14 * 16 + 3 * 4}, // top and right: class 3
        {1, 1, 5, 0, 272 + 14 * 16 + 3 * 4}, // top and left: class 3
        {1, 1, 3, 0, 272 + 14 * 16 + 2 * 4}, // top and bottom: class 2
        {1, 1, 15, 2, 272 + 14 * 16 + 2}, // all four: class 0
        {6, 1, 9, 0, 272 + 5 * 16}, // not a sloped kind
        {9, 1, 0, 0, 272 + 4 * 16 + 3}, // water kinds swap their variants
        {9, 1, 0, 3, 272 + 4 * 16 + 0},
        {16, 1, 0, 4, 272 + 1 * 16 + 1},
        {15, 1, 0, 5, 272 + 2 * 16 + 2},
        {10, 1, 0, 2, 272 + 3 * 16 + 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTileIndex(c.kind, c.elevation, c.lift, c.variant), c.tile)
            << c.kind << " " << c.elevation << " " << c.lift << " " << c.variant;
}

TEST(TerrainTables, TextureOfKindsElevationsAndSlopes)
{
    // Each kind has its own base number, and the shape term depends on the lift: 0 for lift 0, 5
    // for lift 1, 8 for lift 2. Kind 0 at elevation 1 with lift 1 and variant 1 gives 10331 + 9 +
    // 27 + 5 = 10372. A kind without a texture gives -1.
    struct Case {
        int kind, elevation, lift, variant, texture;
    } cases[] = {
        {0, 0, 0, 0, 10331}, // sloped kind below its top: 9v + 27(h - 0) + shape
        {0, 1, 1, 1, 10331 + 9 + 27 + 5},
        {0, 2, 2, 2, 10331 + 18 + 54 + 8},
        {0, 7, 0, 3, 10331 + 3 + 9 * 3 * 7}, // at its top
        {3, 2, 4, 1, 10198 + 1 + 9 * 3 * 2},
        {3, 3, 0, 1, 10198}, // above its range: the base
        {6, 1, 0, 1, 10523 + 1}, // other kinds: v + count(h - 1)
        {9, 1, 0, 4, 10315 + 2},
        {11, 2, 0, 0, 10315},
        {17, 1, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTerrainTexture(c.kind, c.elevation, c.lift, c.variant), c.texture)
            << c.kind << " " << c.elevation << " " << c.lift << " " << c.variant;
}

TEST(TerrainTables, CacheNamesPrintTheTensInFull)
{
    // The number is padded to at least two digits but never cut, so 7 becomes 07 while 123 keeps
    // its three digits.
    EXPECT_STREQ(GetLandRegionCacheName(7), "D_Land07.r7");
    EXPECT_STREQ(GetLandRegionCacheName(123), "D_Land123.r7");
    EXPECT_STREQ(GetLandRegionCacheName(40), "D_Land40.r7");
}

TEST(TerrainTables, MasksOfFlatTransitions)
{
    // The arguments are lift, blend flags and direction. A lift owns nine consecutive masks, and
    // the own-tile direction takes the first of them: lift 5 starts at 10806 + 5 * 9 = 10851.
    EXPECT_EQ(GetLandMask(0, 0, kOwnTileDirection), 10806);
    EXPECT_EQ(GetLandMask(5, 1, kOwnTileDirection), 10806 + 45);
    EXPECT_EQ(GetLandMask(0, 0, 3), 10806 + 3);
    // Flag 1 selects the group at 10950 and flag 2 the one at 10959, each indexed by direction.
    EXPECT_EQ(GetLandMask(0, 1, 3), 10950 + 3);
    EXPECT_EQ(GetLandMask(0, 2, 8), 10959 + 8);
    EXPECT_EQ(GetLandMask(4, 1, 2), 10806 + 36 + 2) << "only squares without lifts take the flat groups";
}

// --- the world and the pictures ----------------------------------------------------

class GroundTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpMap(6, 5); }
    // The header is global and SetUpMap changes it, so it is cleared for whichever test runs next.
    void TearDown() override { GetWorldHeader().Clear(); }

    // Builds a fresh world of w by h squares with default fields. Tests may call it again in
    // mid-test for another size; records built earlier then describe the old map and have to be
    // built again.
    void SetUpMap(int w, int h)
    {
        // Water on the map is drawn by motion objects, so their pool is prepared before anything
        // is composed.
        CMotionVO::InitPool();
        // The old map goes before the new one is made. With the assignment alone the new map would
        // be constructed first and the old one's destructor would run after it, on the same world.
        m_map.reset();
        m_map = std::make_unique<ScopedWorldMap>(w, h);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_map->Accepted());
        PrepareAllSquares();
        FillMapSquares(SquareFields {});
        ASSERT_TRUE(m_ground.RegisterTerrainPictures());
        FillSyntheticTerrainSheets();
        // This byte picks the cache's name: 7 leads to D_Land07.r7 in the data folder.
        GetWorldHeader().headerByte = 7;
    }

    // Reduces the records to plain values in draw order. The order itself is compared that way,
    // and records of two different grounds can be set side by side.
    std::vector<std::tuple<int, int, int, int>> RecordsOf(const CMainmapGround& ground) const
    {
        std::vector<std::tuple<int, int, int, int>> out;
        for (const LandRegionRecord* r : ground.GetDrawOrder())
            out.emplace_back(r->x, r->y, r->direction, r->flags);
        return out;
    }

    // The whole map composed into a fresh buffer (destination = the map's box).
    std::unique_ptr<CMemDIB> ComposeAll(CMainmapGround& ground, CVisualObjectList* list = nullptr)
    {
        const int w = GetMapWidth(), h = GetMapHeight();
        auto buffer = std::make_unique<CMemDIB>();
        // The size matches the rectangle below, with 64 pixels to spare on each side. A 6 by 5 map
        // gives a buffer of 480 by 304 for the map pixels -32 to 448 across and -64 to 240 down.
        EXPECT_TRUE(buffer->Create(16, (w + h) * 32 + 128, (w + h) * 16 + 128, nullptr, true));
        FillRaw(*buffer, kMarker);
        const RECT rect {(w - h) * 32 - 64, -64, (w + w) * 32 + 64, (w + h) * 16 + 64};
        ground.ComposeTerrainRect(list, buffer.get(), rect, rect);
        return buffer;
    }

    static bool SamePixels(const CMemDIB& a, const CMemDIB& b)
    {
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            return false;
        // Only the visible pixels of a row are compared, two bytes each; padding after them does
        // not count.
        for (int y = 0; y < a.GetHeight(); ++y)
            if (std::memcmp(a.PixelAddress(0, y), b.PixelAddress(0, y), static_cast<size_t>(a.GetWidth()) * 2) != 0)
                return false;
        return true;
    }

    // Members are destroyed in reverse order, so the ground goes before the map and the picture
    // registry it draws from.
    CFrameBuffer m_registry;
    std::unique_ptr<ScopedWorldMap> m_map;
    TempDir m_data;
    // Declared after m_data because its initializer needs that folder's path, and gone before the
    // folder is.
    ScopedAppFolders m_folders {m_data.Path()};
    CMainmapGround m_ground;
};

// --- building the records -------------------------------------------------------------

TEST_F(GroundTest, BlendBitsGiveRecordsOfTheNeighbourInTheirDirection)
{
    // The bits are set on square (2, 2); nx, ny is the square the record must name. The high four
    // bits stand for the side neighbours, the low four for the diagonal ones: 0x10 gives a record
    // at (3, 2) with direction 3.
    struct Case {
        int bit, nx, ny, direction;
    } cases[] = {
        {0x10, 3, 2, 3},
        {0x20, 1, 2, 2},
        {0x40, 2, 3, 4},
        {0x80, 2, 1, 1},
        {0x01, 1, 1, 5},
        {0x02, 3, 1, 6},
        {0x04, 3, 3, 8},
        {0x08, 1, 3, 7},
    };
    {
        m_ground.BuildLandRegions();
        // The map is 6 by 5, so 30 own tiles and nothing else.
        EXPECT_EQ(m_ground.GetDrawOrder().size(), 30u) << "one record for a square without blend bits";
    }
    for (const Case& c : cases) {
        FillMapSquares(SquareFields {});
        SquareFields centre;
        centre.connection = c.bit;
        SetSquareFields(2, 2, centre);
        m_ground.BuildLandRegions();
        std::vector<const LandRegionRecord*> blends;
        for (const LandRegionRecord* r : m_ground.GetDrawOrder())
            if (r->direction != kOwnTileDirection)
                blends.push_back(r);
        ASSERT_EQ(blends.size(), 1u) << c.bit;
        EXPECT_EQ(blends[0]->x, c.nx) << c.bit;
        EXPECT_EQ(blends[0]->y, c.ny) << c.bit;
        EXPECT_EQ(blends[0]->direction, c.direction) << c.bit;
        // The count is taken from the squares and must agree with the records built: 30 own tiles
        // and one blend.
        EXPECT_EQ(CMainmapGround::CountLandRegions(), 31);
    }
    // Neighbours off the map make no record.
    FillMapSquares(SquareFields {});
    SquareFields corner;
    // All eight bits are set, but from (0, 0) only (1, 0), (0, 1) and (1, 1) lie on the map, hence
    // three more records.
    corner.connection = 0xFF;
    SetSquareFields(0, 0, corner);
    m_ground.BuildLandRegions();
    EXPECT_EQ(m_ground.GetDrawOrder().size(), 30u + 3u);
}

TEST_F(GroundTest, BlendFlagsComeFromWaterOriginsAndLowPlainNeighbours)
{
    // The origin is the square with the blend bit, the neighbour the one whose texture blends in.
    // A water origin gives 1 even beside a low plain, as in the first row, so the two flags are
    // not combined. Raising the neighbour from height 1 to 2 turns flag 2 into 0.
    struct Case {
        int originKind, neighbourKind, neighbourHeight, flags;
    } cases[] = {
        {9, 0, 1, 1},
        {16, 3, 2, 1},
        {11, 5, 1, 1},
        {0, 0, 1, 2},
        {3, 5, 1, 2},
        {0, 0, 2, 0},
        {0, 3, 1, 0},
        {8, 1, 1, 0},
    };
    for (const Case& c : cases) {
        FillMapSquares(SquareFields {});
        SquareFields origin;
        origin.terrain = c.originKind;
        // Only this one bit is set on the whole map, so the search for direction 3 below can meet
        // a single record.
        origin.connection = 0x10;
        SetSquareFields(2, 2, origin);
        SquareFields neighbour;
        neighbour.terrain = c.neighbourKind;
        neighbour.height = c.neighbourHeight;
        SetSquareFields(3, 2, neighbour);
        m_ground.BuildLandRegions();
        // No expected value is negative, so a record that was never built fails the comparison
        // too.
        int found = -1;
        for (const LandRegionRecord* r : m_ground.GetDrawOrder())
            if (r->direction == 3)
                found = r->flags;
        EXPECT_EQ(found, c.flags) << c.originKind << " onto " << c.neighbourKind << " at " << c.neighbourHeight;
    }
}

TEST_F(GroundTest, RecordsAreDrawnByTileIndexThenRowThenColumn)
{
    // Two squares are enough for a tie: the blend and the right square's own tile share a key, and
    // only the order of insertion separates them.
    SetUpMap(2, 1);
    SquareFields left;
    left.connection = 0x10; // the right neighbour's texture blends in
    SetSquareFields(0, 0, left);
    m_ground.BuildLandRegions();
    // Built: the blend into (0, 0), the own tile of (0, 0), then (1, 0)'s. The
    // own tile of (0, 0) has the lower key and goes in before the blend; the
    // own tile of (1, 0) has the blend's key and goes in after it.
    const std::vector<std::tuple<int, int, int, int>> expected {{0, 0, 9, 0}, {1, 0, 3, 2}, {1, 0, 9, 0}};
    EXPECT_EQ(RecordsOf(m_ground), expected);

    // A higher tile index draws later whatever its square.
    SetUpMap(3, 2);
    SquareFields high;
    // By row and column (0, 0) would be drawn first. Two more elevations add 2 * 272 to its tile
    // index, which outweighs its position and puts it last.
    high.height = 3;
    SetSquareFields(0, 0, high);
    m_ground.BuildLandRegions();
    const auto& order = m_ground.GetDrawOrder();
    // Equal keys are allowed, so neighbours in the order are compared with "less or equal".
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1]->drawKey, order[i]->drawKey);
    EXPECT_EQ(order.back()->x, 0);
    EXPECT_EQ(order.back()->y, 0);
}

// --- the cache ------------------------------------------------------------------------

class GroundCacheTest : public GroundTest {
protected:
    void SetUp() override
    {
        GroundTest::SetUp();
        // Blends in every direction, two heights and a slope.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                SquareFields f;
                f.terrain = (x + y) % 3;
                // The formula spreads different bit patterns over the map. Square (2, 2) gets 74 +
                // 22 = 96, or 0x60, and so blends in (1, 2) and (2, 3); square (0, 0) gets none.
                f.connection = (x * 37 + y * 11) & 0xFF;
                f.height = 1 + (x == 2 && y == 2);
                f.variant = (x + 2 * y) % 3;
                f.slope = (x == 4 && y == 1) ? 9 : 0;
                SetSquareFields(x, y, f);
            }
    }
    // The name follows from the header byte set in SetUpMap; both have to change together.
    std::string CacheFile() const { return m_data.File("D_Land07.r7"); }
    // A cache that does not exist reads as an empty vector, which the size checks then catch.
    std::vector<BYTE> ReadCache() const
    {
        std::ifstream in(CacheFile(), std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteCache(const std::vector<BYTE>& bytes) const
    {
        // The file is truncated on opening. Otherwise a shortened cache would keep the tail of the
        // longer one before it.
        std::ofstream out(CacheFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(GroundCacheTest, BuiltRecordsReadBackIdenticalAndDrawTheSameTerrain)
{
    {
        CMissingDataFiles missing;
        m_ground.LoadLandRegions();
        EXPECT_TRUE(missing.Files().empty()) << "a cache not made yet is no file missing from the data folder";
    }
    EXPECT_FALSE(m_ground.WasCacheRead());
    const std::vector<BYTE> file = ReadCache();
    // The file is a head of 8 bytes followed by 13 bytes per record. The 30 own tiles alone would
    // make 398 bytes.
    ASSERT_EQ(file.size(), 8 + 13 * m_ground.GetDrawOrder().size());
    EXPECT_EQ(file[4] | file[5] | file[6] | file[7], 0);
    // Offset 20 is the last byte of the first record, the closing value that every written record
    // ends with.
    EXPECT_EQ(file[8 + 12], 255);
    const auto built = RecordsOf(m_ground);
    auto builtPicture = ComposeAll(m_ground);

    // A second ground with no records of its own: what it holds after loading must have come from
    // the file.
    CMainmapGround reader;
    reader.LoadLandRegions();
    ASSERT_TRUE(reader.WasCacheRead());
    EXPECT_EQ(RecordsOf(reader), built);
    // The tuples above leave out most fields. The draw key and the centre decide order and place
    // on screen, so reading has to yield them exactly as building did.
    for (size_t i = 0; i < built.size(); ++i) {
        const LandRegionRecord& a = *m_ground.GetDrawOrder()[i];
        const LandRegionRecord& b = *reader.GetDrawOrder()[i];
        EXPECT_EQ(std::tie(a.tileIndex, a.elevation, a.terrain, a.lift, a.variant, a.drawKey, a.centre.x, a.centre.y),
            std::tie(b.tileIndex, b.elevation, b.terrain, b.lift, b.variant, b.drawKey, b.centre.x, b.centre.y));
    }
    auto readPicture = ComposeAll(reader);
    EXPECT_TRUE(SamePixels(*builtPicture, *readPicture));
}

TEST_F(GroundCacheTest, DamagedCachesAreRebuiltAndRewritten)
{
    m_ground.LoadLandRegions();
    const std::vector<BYTE> good = ReadCache();
    const auto built = RecordsOf(m_ground);
    // Takes the bytes by value, so the intact cache stays available for the next case. The value
    // goes in with its low byte first: 131073 is stored as 1, 0, 2, 0.
    auto put32 = [](std::vector<BYTE> bytes, size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
        return bytes;
    };
    std::vector<std::pair<const char*, std::vector<BYTE>>> damaged {
        {"second word", put32(good, 4, 1)},
        {"huge count", put32(good, 0, 0xFFFFFFFFu)},
        {"count above the limit", put32(good, 0, 131073)},
        {"count unlike the map's", put32(good, 0, static_cast<DWORD>(built.size() - 1))},
    };
    std::vector<BYTE> offMap = good;
    // The columns run from 0 to 5, so 6 is the first value off the map. Offset 4 of a record holds
    // x and offset 7 its direction.
    offMap[8 + 4] = 6; // x = W
    damaged.emplace_back("square off the map", offMap);
    std::vector<BYTE> badDirection = good;
    // The own tile's direction, 9, is the highest one in use; 10 is just beyond it.
    badDirection[8 + 7] = 10;
    damaged.emplace_back("direction", badDirection);
    // Covers every shorter length, from the empty file to one that lacks only its final closing
    // byte.
    for (size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back("cut short", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(cut)));

    for (const auto& [what, bytes] : damaged) {
        WriteCache(bytes);
        // A new ground for each case, so records left from an earlier load cannot hide a failed
        // rebuild.
        CMainmapGround ground;
        ground.LoadLandRegions();
        EXPECT_FALSE(ground.WasCacheRead()) << what << " (" << bytes.size() << " bytes)";
        EXPECT_EQ(RecordsOf(ground), built) << what;
        EXPECT_EQ(ReadCache(), good) << what << ": written again";
    }
}

TEST_F(GroundCacheTest, AnUnwritableDataFolderStillDraws)
{
    // Replaces the fixture's folders until the test ends. The path does not exist, so there is no
    // cache to read and nowhere to write one.
    ScopedAppFolders missing(m_data.File("no/such/folder"));
    m_ground.LoadLandRegions();
    EXPECT_FALSE(m_ground.WasCacheRead());
    EXPECT_FALSE(m_ground.GetDrawOrder().empty());
    auto picture = ComposeAll(m_ground);
    const POINT c = MapSquareCenterToPixel(2, 2);
    // Turns a map x into a buffer x for the rectangle ComposeAll uses: its left edge is (6 - 5) *
    // 32 - 64 = -32, so 32 is added. The 64 added to y below undoes the top edge of -64.
    const int offset = GetMapHeight() * 32 - GetMapWidth() * 32 + 64;
    EXPECT_NE(*reinterpret_cast<const WORD*>(picture->PixelAddress(c.x + offset, c.y + 64 + 1)), kMarker);
}

// --- drawing ------------------------------------------------------------------------

class GroundDrawTest : public GroundTest {
protected:
    // Makes a record by hand for DrawLandRecord, bypassing the build. The draw key is left alone
    // because a single record needs no order. Elevation 1 and variant 0 are fixed, and the tile
    // index is derived from the same values so that the record stays consistent.
    LandRegionRecord Record(int x, int y, int direction, int terrain = 1, int lift = 0, int flags = 0)
    {
        LandRegionRecord r;
        r.x = x;
        r.y = y;
        r.direction = direction;
        r.terrain = terrain;
        r.elevation = 1;
        r.lift = lift;
        r.flags = flags;
        r.tileIndex = GetTileIndex(terrain, 1, lift, 0);
        r.centre = MapSquareCenterToPixel(x, y);
        return r;
    }
    // Buffer pixel (0, 0) is map pixel `origin`.
    std::unique_ptr<CMemDIB> Buffer(int w, int h, WORD fill)
    {
        auto buffer = std::make_unique<CMemDIB>();
        EXPECT_TRUE(buffer->Create(16, w, h, nullptr, true));
        FillRaw(*buffer, fill);
        return buffer;
    }
    static WORD At(const CMemDIB& b, int x, int y) { return *reinterpret_cast<const WORD*>(b.PixelAddress(x, y)); }
    static WORD PaletteColour(int slot, int index)
    {
        // The entry is read as raw bytes in their stored order, not through the RGBQUAD member
        // names; the blend test reads the palette in the same way.
        const BYTE* p = reinterpret_cast<const BYTE*>(&CFrameBuffer::GetPaletteSlot(slot)->bmiColors[index]);
        return Rgb555(p[0], p[1], p[2]);
    }
    // The remainder in C++ takes the sign of the dividend, so map pixels left of or above zero
    // need this correction: Mod(-1, 128) is 127.
    static int Mod(int v, int m) { return ((v % m) + m) % m; }
};

TEST_F(GroundDrawTest, OwnTilesCopyTheTextureAcrossEachMaskRowsSpan)
{
    const LandRegionRecord r = Record(3, 2, kOwnTileDirection);
    // Places the square's centre at buffer pixel (100, 60), which leaves untouched pixels all
    // around the tile to check as well.
    const POINT origin {r.centre.x - 100, r.centre.y - 60};
    auto buffer = Buffer(200, 120, kMarker);
    m_ground.DrawLandRecord(r, buffer.get(), origin);
    const int texture = GetTerrainTexture(1, 1, 0, 0);
    // The mask's top-left: centre + (32, 48) - (64, 0) - 10 - 54.
    const int mx = r.centre.x + 32 - 64, my = r.centre.y + 48 - 10 - 54;
    const CPictureSurface* mask = m_registry.GetPictureSurface(10806);
    int copied = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            // Converts the buffer pixel to a map pixel and then to a position inside the mask,
            // which may fall outside it.
            const int col = origin.x + x - mx, row = origin.y + y - my;
            bool inSpan = false;
            if (col >= 0 && row >= 0 && col < mask->m_width && row < mask->m_height) {
                // The span runs from the first to the last non-zero mask pixel of the row, and
                // zeros between them are copied too. A row 0 0 5 0 7 0 copies columns 2 to 4.
                int first = -1, last = -1;
                for (int i = 0; i < mask->m_width; ++i)
                    if (*mask->PixelAddress(i, row)) {
                        first = first < 0 ? i : first;
                        last = i;
                    }
                inSpan = first >= 0 && col >= first && col <= last;
            }
            const int mapX = origin.x + x, mapY = origin.y + y;
            // The texture is anchored to map coordinates and not to the tile, so adjoining tiles
            // continue the same pattern. It repeats across after its width less 64 pixels and down
            // after its full height.
            const WORD expected = inSpan ? PaletteColour(91,
                                      SyntheticTexturePixel(texture, Mod(mapX, kSyntheticTextureWidth - 64),
                                          Mod(mapY, kSyntheticTextureHeight)))
                                         : kMarker;
            ASSERT_EQ(At(*buffer, x, y), expected) << x << "," << y;
            copied += inSpan;
        }
    // Guards against an empty pass: with a mask that covered nothing, every pixel would match the
    // marker.
    EXPECT_GT(copied, 900);
}

TEST_F(GroundDrawTest, BlendsMixEachChannelByTheMasksLevel)
{
    const LandRegionRecord r = Record(3, 2, 4, 3);
    const POINT origin {r.centre.x - 200, r.centre.y - 100};
    const WORD below = Rgb555(200, 40, 120);
    auto buffer = Buffer(400, 240, below);
    m_ground.DrawLandRecord(r, buffer.get(), origin);
    const int texture = GetTerrainTexture(3, 1, 0, 0);
    // A blend is placed by the table entry for its lift and direction, where the own tile above
    // uses the fixed offset (32, 48).
    const POINT place = GetTilePlacement(0, 4);
    const int mx = r.centre.x + place.x - 64, my = r.centre.y + place.y - 10 - 54;
    const CPictureSurface* mask = m_registry.GetPictureSurface(static_cast<PictureId>(GetLandMask(0, 0, 4)));
    const BYTE* palette = reinterpret_cast<const BYTE*>(CFrameBuffer::GetPaletteSlot(92)->bmiColors);
    int blended = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 400; ++x) {
            const int col = origin.x + x - mx, row = origin.y + y - my;
            // Outside the mask the level counts as 0, which leaves the pixel below unchanged.
            const BYTE m = col >= 0 && row >= 0 && col < mask->m_width && row < mask->m_height
                ? *mask->PixelAddress(col, row)
                : 0;
            WORD expected = below;
            if (m) {
                const int k = m; // the mask palette's first byte is the index
                const BYTE t = SyntheticTexturePixel(texture, Mod(origin.x + x, kSyntheticTextureWidth - 64),
                    Mod(origin.y + y, kSyntheticTextureHeight));
                const BYTE* c = palette + 4 * t;
                // The buffer keeps five bits per channel, so the colour below enters the mix
                // without its low three bits.
                const int d[3] = {200 & ~7, 40 & ~7, 120 & ~7};
                int mixed[3];
                // The level is the share of the colour already there, and the texture gets the
                // rest. With level 64, texture 100 and ground 200 the result is (100 * 192 + 200 *
                // 64) / 256 = 125.
                for (int i = 0; i < 3; ++i)
                    mixed[i] = (c[i] * (256 - k) + d[i] * k) / 256;
                expected
                    = Rgb555(static_cast<BYTE>(mixed[0]), static_cast<BYTE>(mixed[1]), static_cast<BYTE>(mixed[2]));
                ++blended;
            }
            ASSERT_EQ(At(*buffer, x, y), expected) << x << "," << y;
        }
    EXPECT_GT(blended, 200);
}

TEST_F(GroundDrawTest, PalettesRecolouredInPlaceShowInTheNextCompose)
{
    // What the compose derives from a sheet's palette is kept between
    // composes; a palette changed in place (texture colours, mask levels) is
    // seen by the next one.
    SquareFields plain;
    plain.terrain = 1;
    FillMapSquares(plain);
    SquareFields other;
    other.terrain = 3;
    // One square of another kind with every blend bit set, so the picture depends on the blend
    // masks as well as on the plain's textures.
    other.connection = 0xFF;
    SetSquareFields(2, 2, other);
    m_ground.BuildLandRegions();
    const std::unique_ptr<CMemDIB> before = ComposeAll(m_ground);
    BITMAPINFO256* textures = CFrameBuffer::GetPaletteSlot(91); // the plain's textures
    BITMAPINFO256* masks = CFrameBuffer::GetPaletteSlot(110); // the blend masks
    // Copies of both palettes, taken before the first change, because the slots are edited in
    // place and have to be put back.
    std::vector<RGBQUAD> keptTextures(textures->bmiColors, textures->bmiColors + 256);
    std::vector<RGBQUAD> keptMasks(masks->bmiColors, masks->bmiColors + 256);
    for (int i = 0; i < 256; ++i) {
        auto* c = reinterpret_cast<BYTE*>(&textures->bmiColors[i]);
        // Exchanging two channels and inverting the third changes the colours while the slot's
        // address stays the same, so a check of the pointer alone would miss it.
        std::swap(c[0], c[2]);
        c[1] = static_cast<BYTE>(255 - c[1]);
    }
    const std::unique_ptr<CMemDIB> recoloured = ComposeAll(m_ground);
    // The first byte of a mask entry is its blend level; turning i into 255 - i swaps strong and
    // weak blends.
    for (int i = 0; i < 256; ++i)
        reinterpret_cast<BYTE*>(&masks->bmiColors[i])[0] = static_cast<BYTE>(255 - i);
    const std::unique_ptr<CMemDIB> relevelled = ComposeAll(m_ground);
    // Both palettes return to their first content before the last compose, which must then give
    // the first picture again.
    std::copy(keptTextures.begin(), keptTextures.end(), textures->bmiColors);
    std::copy(keptMasks.begin(), keptMasks.end(), masks->bmiColors);
    const std::unique_ptr<CMemDIB> restored = ComposeAll(m_ground);

    // A fresh ground with nothing kept draws each state the same.
    auto fresh = [&] {
        CMainmapGround ground;
        ground.BuildLandRegions();
        return ComposeAll(ground);
    };
    EXPECT_FALSE(SamePixels(*before, *recoloured));
    EXPECT_FALSE(SamePixels(*recoloured, *relevelled));
    EXPECT_TRUE(SamePixels(*before, *restored));
    EXPECT_TRUE(SamePixels(*before, *fresh()));
}

TEST_F(GroundDrawTest, NegativeMapRowsSampleTheTextureFromItsOtherEnd)
{
    SquareFields raised;
    raised.height = 6; // 50 pixels up: the tile begins above map row 0
    SetSquareFields(0, 0, raised);
    // The record still says elevation 1. The tile's raise comes from the square's height, the
    // texture from the record.
    const LandRegionRecord r = Record(0, 0, kOwnTileDirection);
    const POINT origin {r.centre.x - 64, -100};
    auto buffer = Buffer(128, 200, kMarker);
    m_ground.DrawLandRecord(r, buffer.get(), origin);
    const int texture = GetTerrainTexture(1, 1, 0, 0);
    // Height 6 raises the tile by 60 pixels where height 1 raises it by 10, hence the 60 in place
    // of the 10 used above.
    const int mapY = r.centre.y + 48 - 60 - 54 + 3; // mask row 3, a negative map row
    ASSERT_LT(mapY, 0);
    const int x = 64, mapX = origin.x + x;
    // Column 64 is the square's centre column. A negative row wraps to the texture's far end: map
    // row -1 takes the last texture row.
    EXPECT_EQ(At(*buffer, x, mapY - origin.y),
        PaletteColour(91, SyntheticTexturePixel(texture, Mod(mapX, 128), Mod(mapY, kSyntheticTextureHeight))));
}

TEST_F(GroundDrawTest, WaterAndBridgesBecomeObjectsOfTheList)
{
    SquareFields river;
    river.terrain = 9;
    SetSquareFields(1, 1, river);
    SquareFields bridge;
    bridge.terrain = 11;
    // The kind alone does not describe a bridge here: the square also carries this flag and a
    // bridge value.
    bridge.flags = 0x200;
    bridge.bridge = 1;
    SetSquareFields(3, 1, bridge);
    SquareFields shore;
    shore.terrain = 12; // water beside the bridge's end
    SetSquareFields(2, 2, shore);
    CVisualObjectList list;
    const RECT all {-500, -500, 2000, 2000};
    m_ground.ComposeTerrainRect(&list, nullptr, all, all);
    EXPECT_EQ(list.GetCount(), 0) << "no buffer, nothing";
    // The buffer is much smaller than the rectangle. The objects follow the rectangle, and terrain
    // beyond the buffer's edge must be clipped.
    auto buffer = Buffer(16, 16, 0);
    m_ground.ComposeTerrainRect(&list, buffer.get(), all, all);
    std::vector<std::tuple<LONG, LONG, LONG, LONG, DWORD>> objects;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(list.GetNext(pos));
        objects.emplace_back(o->m_nKey, o->m_x, o->m_y, o->m_z, o->GetSprite()->m_pictureId);
    }
    const POINT water1 = MapSquareToPixel(1, 1), water2 = MapSquareToPixel(2, 2), bridgeBox = MapSquareToPixel(3, 1);
    // Each tuple is key, x, y, depth and picture. Water stands at its square's box with depth 500;
    // the bridge starts 64 pixels further left at depth 1000.
    std::vector<std::tuple<LONG, LONG, LONG, LONG, DWORD>> expected {
        {40, water1.x, water1.y, 500, 10000 + 1 + 2},
        {40, water2.x, water2.y, 500, 10000},
        {31, bridgeBox.x - 64, bridgeBox.y, 1000, 10005},
    };
    // Both lists are sorted because the order in which the objects were added is not part of the
    // check.
    std::sort(objects.begin(), objects.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(objects, expected);
    int animated = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The cast gives null for an object without motion, which is how the bridge is told from
        // the water.
        auto* motion = DynamicDowncast<CMotionVO>(static_cast<CVisualObject*>(list.GetNext(pos)));
        if (!motion)
            continue;
        ++animated;
        EXPECT_EQ(motion->m_interval, 200u);
        EXPECT_EQ(motion->m_passLength, 6);
        EXPECT_EQ(motion->m_loopsLeft, -1) << "endless";
    }
    EXPECT_EQ(animated, 2) << "the water plays, the bridge stands still";
    list.RemoveAll(TRUE);
}

// --- the border ----------------------------------------------------------------------

class GroundBorderTest : public GroundTest {
protected:
    // Replaces the base set-up instead of extending it. With 24 by 24 squares the map's top corner
    // lies at (768, 0) and its middle at a height of 384.
    void SetUp() override { SetUpMap(24, 24); }
    // Picks the decorations out by their key. The list keeps the objects, so the pointers must not
    // be used after its RemoveAll.
    std::vector<CVisualObject*> Decorations(CVisualObjectList& list)
    {
        std::vector<CVisualObject*> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(list.GetNext(pos));
            if (o->m_nKey == kMapKeyDecoration)
                out.push_back(o);
        }
        return out;
    }
};

TEST_F(GroundBorderTest, OnlyEdgesTheRectangleReachesAreDecorated)
{
    // Around the top corner: both top edges, no bottom edge.
    CVisualObjectList top;
    // A window of 1024 by 768 pixels centred on the top corner.
    m_ground.DrawMapBorder(&top, 24 * 32 - 512, -384, 24 * 32 + 512, 384, nullptr);
    const auto near = Decorations(top);
    ASSERT_FALSE(near.empty());
    bool left = false, right = false;
    for (CVisualObject* o : near) {
        const int picture = static_cast<int>(o->GetSprite()->m_pictureId);
        // The picture number tells the edge: 10788 to 10790 stand on the top-left one, 10791 to
        // 10793 on the top-right one.
        left |= picture >= 10788 && picture <= 10790;
        right |= picture >= 10791 && picture <= 10793;
        EXPECT_EQ(o->m_z, kDecorationDepth);
    }
    EXPECT_TRUE(left && right);
    top.RemoveAll(TRUE);

    // Inside the map's top-right quarter only the top-right edge's side is
    // reached (its decorations stand along that edge).
    CVisualObjectList quarter;
    // At x = 1000 the edge runs at y = (1000 - 768) / 2 = 116, well above this rectangle.
    // Decorations are chosen by the side reached, not by whether the rectangle touches the edge
    // line.
    m_ground.DrawMapBorder(&quarter, 900, 300, 1000, 380, nullptr);
    const auto placed = Decorations(quarter);
    EXPECT_FALSE(placed.empty());
    for (CVisualObject* o : placed) {
        const int picture = static_cast<int>(o->GetSprite()->m_pictureId);
        EXPECT_TRUE(picture >= 10791 && picture <= 10793) << picture;
    }
    quarter.RemoveAll(TRUE);
}

TEST_F(GroundBorderTest, DecorationsOverFacilitiesAndUnitsTakeTheLowerPicture)
{
    const RECT view {24 * 32 - 512, -384, 24 * 32 + 512, 384};
    CVisualObjectList plain;
    // A first run over an empty list finds out where a decoration stands and which picture it has
    // when nothing is near it.
    m_ground.DrawMapBorder(&plain, view.left, view.top, view.right, view.bottom, nullptr);
    const auto first = Decorations(plain);
    ASSERT_FALSE(first.empty());
    RECT target;
    // Place and picture are copied out before the list is emptied, since first[0] is of no use
    // afterwards.
    first[0]->GetRect(&target);
    const DWORD own = first[0]->GetSprite()->m_pictureId;
    plain.RemoveAll(TRUE);

    // Both object keys are tried on either side of the depth limit: 30000 still lowers the picture
    // by 11, 30001 no longer does.
    for (LONG key : {22L, 23L})
        for (LONG depth : {30000L, 30001L}) {
            CVisualObjectList list;
            auto* facility = new CVisualObject;
            auto* sprite = new CSprite;
            sprite->SetBlank(8, 8, 0);
            sprite->AddRef();
            facility->SetSprite(sprite);
            // Four pixels inside the decoration's corner, so the 8 by 8 sprite overlaps it. The
            // object must be in the list before the border is drawn, as the border looks for it
            // there.
            facility->m_x = target.left + 4;
            facility->m_y = target.top + 4;
            facility->m_z = depth;
            facility->m_nKey = key;
            list.Add(facility);
            m_ground.DrawMapBorder(&list, view.left, view.top, view.right, view.bottom, nullptr);
            // Stays 0 if no decoration stands at the remembered place, and 0 matches neither
            // expected picture.
            DWORD picture = 0;
            for (CVisualObject* o : Decorations(list))
                if (o->m_x == target.left && o->m_y == target.top)
                    picture = o->GetSprite()->m_pictureId;
            EXPECT_EQ(picture, depth <= 30000 ? own - 11 : own) << key << " at depth " << depth;
            list.RemoveAll(TRUE);
        }
}

TEST_F(GroundBorderTest, OutsideTheDiamondIsFilledAndTheMapIsNot)
{
    // The map's box with 300 pixels added at the sides and 200 above and below, so all four outer
    // corners are in view.
    const RECT view {-300, -200, 24 * 64 + 300, 24 * 32 + 200};
    auto buffer = std::make_unique<CMemDIB>();
    ASSERT_TRUE(buffer->Create(16, view.right - view.left, view.bottom - view.top, nullptr, true));
    FillRaw(*buffer, kMarker);
    // Without a list no decorations are placed, and only the fill reaches the buffer.
    m_ground.DrawMapBorder(nullptr, view.left, view.top, view.right, view.bottom, buffer.get());
    auto at = [&](int mapX, int mapY) {
        return *reinterpret_cast<const WORD*>(buffer->PixelAddress(mapX - view.left, mapY - view.top));
    };
    const POINT centre = MapSquareCenterToPixel(12, 12);
    EXPECT_EQ(at(centre.x, centre.y), kMarker) << "inside the map";
    EXPECT_NE(at(-200, centre.y), kMarker) << "left of the map";
    EXPECT_NE(at(24 * 64 + 200, centre.y), kMarker) << "right of the map";
    // At x = 100 the edge lies at y = (768 - 100) / 2 = 334, so y = 40 is inside the map's box but
    // outside its diamond.
    EXPECT_NE(at(100, 40), kMarker) << "above the top-left edge";
    EXPECT_NE(at(24 * 32, -100), kMarker) << "above the top corner";
    EXPECT_NE(at(24 * 32, 24 * 32 + 100), kMarker) << "below the bottom corner";
    // The edge squares' corners bound the fill: left of square (0, 12)'s left corner.
    const POINT box = MapSquareToPixel(0, 12);
    // Half the box's height down is where the diamond's left corner sits: two pixels left of it
    // are filled, eight pixels right of it belong to the map.
    EXPECT_NE(at(box.x - 2, box.y + 16), kMarker);
    EXPECT_EQ(at(box.x + 8, box.y + 16), kMarker);
    // The fill repeats every 384 x 192 map pixels.
    EXPECT_EQ(at(-200, 10), at(-200 + 384, 10 + 192));
}

class NonSquareBorderTest : public GroundTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The shape comes from the parameter pair, width first, so each test runs once per pair listed
    // at the end.
    void SetUp() override { SetUpMap(GetParam().first, GetParam().second); }
};

// The top edges run from the top corner (W x 32, 0): down-left with slope
// 1/2 towards the left corner, down-right towards the right corner. Every
// pattern entry of the top edges lies above its edge, outside the map.
TEST_P(NonSquareBorderTest, TopEdgeDecorationsLieOutsideTheMap)
{
    const int w = GetMapWidth(), h = GetMapHeight();
    CVisualObjectList list;
    // The rectangle is wider than the map by 2000 pixels on both sides and ends at y = 0, above
    // the map's middle, so only the two top edges are reached.
    m_ground.DrawMapBorder(&list, (w - h) * 32 - 2000, -1000, 2 * w * 32 + 2000, 0, nullptr);
    int checked = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(list.GetNext(pos));
        const int picture = static_cast<int>(o->GetSprite()->m_pictureId);
        // The decoration's point is its top-left before the ground lifted it
        // (at least 10 pixels); test the point below the lift.
        const LONG x = o->m_x, y = o->m_y + 10;
        // For a map 20 squares wide the corner is at x = 640, and the edge is at y = 100 both for
        // x = 440 and for x = 840. The picture number decides which of the two lines applies.
        const LONG edgeY = picture <= 10790 ? (w * 32 - x) / 2 : (x - w * 32) / 2;
        EXPECT_LT(y, edgeY) << picture << " at " << x << "," << y;
        ++checked;
    }
    // Without a single decoration the loop would prove nothing.
    EXPECT_GT(checked, 0);
    list.RemoveAll(TRUE);
}

// One map wider than high, one higher than wide and one square: a formula that confuses width and
// height still works on the last but fails on the others.
INSTANTIATE_TEST_SUITE_P(Shapes, NonSquareBorderTest,
    ::testing::Values(std::make_pair(20, 13), std::make_pair(13, 20), std::make_pair(24, 24)));

} // namespace

namespace {

// 40,000 squares blending all eight neighbours would need some 350,000
// records: every own tile stays, the blends fill the rest in build order.
TEST_F(GroundTest, AMapBeyondTheRecordLimitKeepsEveryOwnTile)
{
    SetUpMap(200, 200);
    SquareFields everywhere;
    everywhere.connection = 0xFF;
    FillMapSquares(everywhere);
    // Counted in full there would be 40,000 own tiles and 317,604 blends, as squares at the rim
    // have fewer neighbours. The count must already stop at the limit, since it is compared with
    // the one in the cache.
    ASSERT_EQ(CMainmapGround::CountLandRegions(), CMainmapGround::kMaxRecords);
    m_ground.LoadLandRegions();
    const auto& order = m_ground.GetDrawOrder();
    ASSERT_EQ(order.size(), static_cast<size_t>(CMainmapGround::kMaxRecords));
    // One mark per square, at y * 200 + x. Counting own-tile records instead could let a duplicate
    // hide a square that has none.
    std::vector<bool> own(200 * 200, false);
    for (const LandRegionRecord* r : order)
        if (r->direction == kOwnTileDirection)
            own[static_cast<size_t>(r->y * 200 + r->x)] = true;
    EXPECT_EQ(std::count(own.begin(), own.end(), true), 200 * 200);
    // A map cut off at the limit must still produce a cache that the reader accepts as its own.
    CMainmapGround reader;
    reader.LoadLandRegions();
    EXPECT_TRUE(reader.WasCacheRead());
}

} // namespace

TEST(LandRegionRecordForm, ARecordWrittenAndReadBackKeepsItsValuesAndOnlyTheLowByteOfItsFlags)
{
    LandRegionRecord written;
    // 200 does not fit a signed byte, so x has to be read back as unsigned.
    written.SetPosition(200, 3);
    // Larger than 65535, so a tile index stored in 16 bits would come back changed.
    written.tileIndex = 70000;
    written.elevation = 4;
    written.direction = 9;
    written.terrain = 11;
    written.lift = 15;
    written.variant = 3;
    written.SetFlag(2);
    written.SetFlag(0x100); // beyond the stored byte
    EXPECT_EQ(written.flags, 0x102);
    // One byte more than a record needs, filled with a value the record does not write there,
    // shows whether writing runs past its end.
    std::vector<BYTE> bytes(LandRegionRecord::GetFileSize() + 1, 0xEE);
    // The casts choose between the two kinds of cursor: a void pointer here for writing, a const
    // one below for reading.
    ByteCursor out(static_cast<void*>(bytes.data()), bytes.size());
    written.Write(&out);
    EXPECT_EQ(bytes[12], 255) << "the closing byte";
    EXPECT_EQ(bytes[13], 0xEE) << "thirteen bytes";
    LandRegionRecord read;
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    read.Read(&in);
    // Of 0x102 only the low byte, 2, survives the file. It needs a named variable because std::tie
    // binds references.
    const int lowFlags = 2;
    EXPECT_EQ(std::tie(read.x, read.y, read.tileIndex, read.elevation, read.direction, read.terrain, read.lift,
                  read.variant, read.flags),
        std::tie(written.x, written.y, written.tileIndex, written.elevation, written.direction, written.terrain,
            written.lift, written.variant, lowFlags));
    // A null cursor must leave the record as it was, so the values read before are still there.
    read.Read(nullptr);
    written.Write(nullptr);
    EXPECT_EQ(read.x, 200) << "no cursor: nothing";
}

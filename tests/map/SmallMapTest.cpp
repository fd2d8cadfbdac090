// The small overview map over the full-size world and a synthetic picture
// registry: markers and their colours, rings, positions, the layer
// palette, the pointer and the click rules on a shared row table.
#include "map/smallmap/SmallMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/ForceColourPalette.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/FullWorld.h"
#include "tests/support/SyntheticPictures.h"
#include "tests/support/WorldFixtures.h"
#include "tools/demodata/DemoWorld.h"
#include "ui/dialog/VornDlg.h"
#include "world/lists/ListRows.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// The map's top left corner in its dialog. Clicks and hit tests take dialog coordinates, so the
// tests add it to every place on the map.
constexpr int kMapX = 86, kMapY = 86;
constexpr LONG kDepth = 2;
constexpr int kMarkerSide = 8;
// The overview's places of the cities the tests point at.
constexpr POINT kCity3 {610, 168};
constexpr POINT kCity4 {566, 190};
constexpr POINT kCity5 {538, 148};

DialogTemplate g_emptyTemplate {9000, "", 0, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

// It only serves as the map's owner; the tests never run it as a dialog.
class CMapHostDlg : public CVornDlg {
public:
    CMapHostDlg()
        : CVornDlg(&g_emptyTemplate)
    {
    }
};

// A missing object or sprite gives -1, so a test that expects a picture fails on the comparison
// instead of crashing.
int Sheet(const CVisualObject* object)
{
    return object && object->GetSprite() ? PictureSheetNumber(object->GetSprite()->m_pictureId) : -1;
}

class SmallMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The links are in place before the world is loaded and are taken away only after it is
        // cleared.
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
        // The configuration is shared by the whole program, so its flags are kept here and put
        // back in TearDown.
        m_savedFlags = GetGameConfig().GetFlagData();
        // Option 0 makes the inset city, number 45, visible on the placement map. Options 1 to 4
        // keep that map's other switchable layer entries visible. Tests turn off what they need
        // to.
        GetGameConfig().SetOptionFlag(0, TRUE);
        for (int n = 1; n <= 4; ++n)
            GetGameConfig().SetOptionFlag(n, TRUE);
        // The pictures: land, a territory layer whose region of city c
        // (c + 1) is a 40-pixel square around its overview place and whose
        // value 64 runs along the top row, markers 8 x 8.
        for (PictureId background : {1163u, 1167u})
            ASSERT_TRUE(m_pictures.AddFilled(background, 800, 480, 1));
        // 1161 is the overview's territory layer and 1165 the placement map's. Both get the same
        // pixels, so the palette tests can use the same entry numbers for either.
        for (PictureId layer : {1161u, 1165u})
            ASSERT_TRUE(m_pictures.Add(layer, 800, 480, [](int x, int y) { return LayerValue(x, y); }));
        for (PictureId second : {1162u, 1166u})
            ASSERT_TRUE(m_pictures.AddFilled(second, 800, 480, 0));
        ASSERT_TRUE(m_pictures.AddFilled(1164, 64, 64, 2));
        ASSERT_TRUE(m_pictures.AddFilled(SmallMap::kRingPicture, 16, 16, 3));
        // The upper bound is included: kAllCitiesAlike is itself a colour number and needs a
        // sheet. Sheets from 1103 serve the list modes and have four frames for the marker states;
        // sheets from 1050 mark cities on the main screen.
        for (int c = 0; c <= SmallMap::kAllCitiesAlike; ++c) {
            ASSERT_TRUE(m_pictures.AddFrames(static_cast<PictureId>(1103 + c), kMarkerSide, kMarkerSide, 4, 10));
            ASSERT_TRUE(m_pictures.AddFilled(static_cast<PictureId>(1050 + c), kMarkerSide, kMarkerSide, 20));
            ASSERT_TRUE(m_pictures.AddFilled(static_cast<PictureId>(999 + c), kMarkerSide, kMarkerSide, 21));
        }
        for (int c = 0; c < 50; ++c)
            ASSERT_TRUE(m_pictures.AddFilled(static_cast<PictureId>(1170 + c), 4, 4, 22));
    }
    void TearDown() override
    {
        // The map was created with a pointer to the dialog, so it goes first. Both go before the
        // world whose records they show.
        m_map.reset();
        m_dlg.reset();
        ClearWorld();
        SetReferenceLinks(nullptr);
        // Setting bits only turns flags on, so all of them are cleared first; otherwise an option
        // switched on by a test would stay on.
        GetGameConfig().SetFlagDataBits(0xFFFFFFFFu, FALSE);
        GetGameConfig().SetFlagDataBits(m_savedFlags, TRUE);
    }

    // Gives the layer's palette index for a pixel: 0 for no region, city number plus 1 inside a
    // region, 64 for the line along the top.
    static BYTE LayerValue(int x, int y)
    {
        if (y == 0)
            return 64;
        // The fourth place belongs to the inset city, 45, whose region therefore has the value 46.
        static const int kPlaces[][2] = {{610, 168}, {566, 190}, {538, 148}, {656, 271}};
        static const int kCities[] = {3, 4, 5, 45};
        // Each square reaches 20 pixels either way from its centre. Cities 4 and 5 lie closest, 42
        // pixels apart vertically, so no two squares overlap and the order of the loop does not
        // matter.
        for (int i = 0; i < 4; ++i)
            if (std::abs(x - kPlaces[i][0]) <= 20 && std::abs(y - kPlaces[i][1]) <= 20)
                return static_cast<BYTE>(kCities[i] + 1);
        return 0;
    }

    // A list map over the rows of the records.
    template <class Map = OverviewSmallMap>
    void MakeListMap(int mode, const std::vector<CGameData*>& records, int maximum)
    {
        // One row more than there are records, left blank. The table is given a pointer to this
        // storage, so the vector must not be resized while the table is in use.
        m_rows.assign(records.size() + 1, ListRow {});
        m_table.Init(&m_counters, m_rows.data(), static_cast<int>(m_rows.size()));
        for (size_t i = 0; i < records.size(); ++i)
            m_table.SetRecord(static_cast<int>(i), records[i]);
        // This destroys any earlier host, so a test that builds several maps in a row first resets
        // m_map; otherwise the old map would outlive its dialog.
        m_dlg = std::make_unique<CMapHostDlg>();
        m_map = std::make_unique<Map>();
        m_map->Create(mode, m_dlg.get(), &m_table, maximum, kMapX, kMapY, kDepth, true, false, true, true);
    }
    std::vector<CGameData*> Cities(std::initializer_list<int> indices)
    {
        std::vector<CGameData*> out;
        for (int i : indices)
            out.push_back(GetCityByIndex(i));
        return out;
    }
    // A release (or a press) on the overview place of a city.
    int Click(POINT place, bool press = false) { return m_map->OnClick(kMapX + place.x, kMapY + place.y, press); }
    DWORD Flags(int row) const { return m_table.GetFlags(row); }

    CSyntheticPictures m_pictures;
    DWORD m_savedFlags = 0;
    std::vector<ListRow> m_rows;
    ListRowCounters m_counters;
    ListRowTable m_table;
    // Declared before m_map, so even without TearDown the map would be destroyed before its host.
    std::unique_ptr<CMapHostDlg> m_dlg;
    std::unique_ptr<SmallMap> m_map;
};

TEST_F(SmallMapTest, InModeZeroEveryCityMarkerTakesTheCommonColour)
{
    MakeListMap(0, Cities({3, 4}), 1);
    // Only cities 3 and 4 have a row, yet all cities are checked: in mode 0 the colour does not
    // depend on having one.
    for (int city = 0; city < SmallMap::kCities; ++city) {
        ASSERT_NE(m_map->GetMarker(city), nullptr) << city;
        EXPECT_EQ(Sheet(m_map->GetMarker(city)), 1103 + SmallMap::kAllCitiesAlike) << city;
    }
}

TEST_F(SmallMapTest, InModeOneACityMarkerTakesItsOwnersColour)
{
    CCityData* city = GetCityByIndex(4);
    // In mode 1 the rows hold forces, not cities, and a city's marker follows the row of its
    // owner.
    MakeListMap(1, {city->GetForce()}, 1);
    EXPECT_EQ(Sheet(m_map->GetMarker(4)), 1103 + city->GetForce()->GetColor());
    EXPECT_EQ(m_map->GetMarker(4)->GetState(), 0) << "the force's row is neither current nor disabled";
    // City 40's owner is not in the table, so its marker takes the disabled state, 3.
    EXPECT_EQ(m_map->GetMarker(40)->GetState(), 3) << "a city of a force without a row";
}

TEST_F(SmallMapTest, AHiddenInsetCityHasNoPlaceRingMarkerOrTerritory)
{
    struct Case {
        const char* what;
        bool optionZero;
        bool placedAndColoured;
    } const cases[] = {
        {"option 0 shows the inset city on the placement template", true, true},
        {"without option 0 the inset city is hidden", false, false},
    };
    for (const Case& c : cases) {
        GetGameConfig().SetOptionFlag(0, c.optionZero);
        MakeListMap<PlacementSmallMap>(0, Cities({45}), 1);
        int x = 0, y = 0;
        m_map->GetPosition(45, &x, &y);
        // A hidden city reports kNoPosition instead of a place, so the same flag can be compared
        // with all four results.
        EXPECT_EQ(x != SmallMap::kNoPosition, c.placedAndColoured) << c.what;
        EXPECT_EQ(m_map->GetMarker(45) != nullptr, c.placedAndColoured) << c.what;
        EXPECT_EQ(m_map->GetRing(45) != nullptr, c.placedAndColoured) << c.what;
        // Entry 46 is city 45's region in the placement layer. The reserved byte of a palette
        // entry holds its opacity, and 0 makes the region invisible.
        const RGBQUAD* palette = DibColours(GetFrameBuffer()->GetPicturePalette(1165));
        EXPECT_EQ(palette[46].rgbReserved != 0, c.placedAndColoured) << c.what;
        m_map.reset();
    }
}

TEST_F(SmallMapTest, TheLayerPaletteShowsOwnersTranslucentAndTheLinesOpaque)
{
    MakeListMap(1, {GetForceByIndex(0)}, 1);
    const RGBQUAD* palette = DibColours(GetFrameBuffer()->GetPicturePalette(1161));
    const int colour = GetCityByIndex(4)->GetForce()->GetColor();
    // Entry 5 is the region of city 4. The force palette is also shifted by one: colour 0 is found
    // at entry 1.
    EXPECT_EQ(palette[5].rgbRed, GetForceColourPalette()[colour + 1].rgbRed);
    EXPECT_EQ(palette[5].rgbGreen, GetForceColourPalette()[colour + 1].rgbGreen);
    // Entry 0 stands for pixels outside every region, so it has to be fully transparent.
    EXPECT_EQ(palette[0].rgbReserved, 0);
    EXPECT_EQ(palette[5].rgbReserved, 0x48);
    EXPECT_EQ(palette[65].rgbReserved, 0xFF) << "entries 64-66 are opaque; the transfer reads 0xFF as 128";
}

TEST_F(SmallMapTest, ThePlacementTemplatesOpacitiesFollowOptionsOneToFour)
{
    // Lists the entries that vanish when just this option is off. Options 1 and 2 each control two
    // entries, 3 and 4 one each.
    struct Case {
        int option;
        std::vector<int> entries;
    } const cases[] = {{1, {47, 65}}, {2, {48, 66}}, {3, {49}}, {4, {50}}};
    for (const Case& c : cases) {
        // Every option but the tested one is on, so an entry with opacity 0 can only come from
        // that option.
        for (int n = 1; n <= 4; ++n)
            GetGameConfig().SetOptionFlag(n, n != c.option);
        MakeListMap<PlacementSmallMap>(0, Cities({3}), 1);
        const RGBQUAD* palette = DibColours(GetFrameBuffer()->GetPicturePalette(1165));
        for (int e = 47; e <= 66; ++e) {
            const bool off = std::find(c.entries.begin(), c.entries.end(), e) != c.entries.end();
            // Entries 51 to 63 are left out. The others are checked both ways: with option 1 off,
            // 47 and 65 must be 0 while 48, 49, 50, 64 and 66 must not be.
            if (off || e <= 50 || e >= 64) {
                EXPECT_EQ(palette[e].rgbReserved == 0, off) << "option " << c.option << ", entry " << e;
            }
        }
        m_map.reset();
    }
}

TEST_F(SmallMapTest, AReleaseOnASelectedRowsMarkerDeselectsItAndEnablesEveryRow)
{
    MakeListMap(0, Cities({3, 4, 5}), 2);
    // With more than one row allowed, a pick answers 0, since the choice is not finished by it.
    EXPECT_EQ(Click(kCity3), 0);
    EXPECT_EQ(Click(kCity4), 0);
    EXPECT_TRUE(Flags(2) & kRowDisabled) << "a full selection disables the others";
    // The second release on the same marker takes the selection back. That frees a place, so row 2
    // is enabled again while row 0 stays selected.
    EXPECT_EQ(Click(kCity4), 0);
    EXPECT_FALSE(Flags(1) & kRowSelected);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(Flags(r) & kRowDisabled) << r;
    EXPECT_TRUE(Flags(0) & kRowSelected);
}

TEST_F(SmallMapTest, AThirdOfThreeDisablesEveryOtherRow)
{
    // Four rows for three places, so one row is left over to show when disabling sets in.
    MakeListMap(0, Cities({3, 4, 5, 6}), 3);
    Click(kCity3);
    Click(kCity4);
    EXPECT_FALSE(Flags(3) & kRowDisabled);
    EXPECT_EQ(Click(kCity5), 0);
    // Counter 1 holds the number of selected rows.
    EXPECT_EQ(m_table.GetCounter(1), 3);
    EXPECT_TRUE(Flags(3) & kRowDisabled);
    // A full selection disables only the rows outside it; a selected one must stay enabled so that
    // it can be deselected.
    EXPECT_FALSE(Flags(2) & kRowDisabled);
    EXPECT_TRUE(m_map->GetRing(5) && m_map->GetRing(5)->m_z >= 0) << "the selected city's ring shows";
    // The ring of a city that is not selected exists all the same. A negative m_z keeps it hidden.
    EXPECT_TRUE(m_map->GetRing(6) && m_map->GetRing(6)->m_z < 0);
}

TEST_F(SmallMapTest, WithOneAllowedAFirstPickAnswersOneAndASecondChangesNothing)
{
    MakeListMap(0, Cities({3, 4}), 1);
    EXPECT_EQ(Click(kCity3, true), 0) << "a press only shows the press";
    EXPECT_FALSE(Flags(0) & kRowSelected);
    // State 2 is the pressed look; the selection waits for the release.
    EXPECT_EQ(m_map->GetMarker(3)->GetState(), 2);
    // When only one row is allowed, the pick completes the choice, and 1 reports that to the
    // caller.
    EXPECT_EQ(Click(kCity3), 1);
    // The one place is taken, so the release on city 4 is ignored: no selection, no answer, no new
    // current row.
    EXPECT_EQ(Click(kCity4), 0);
    EXPECT_FALSE(Flags(1) & kRowSelected);
    EXPECT_EQ(m_table.GetCurrent(), 0) << "the ignored release leaves the current row";
}

TEST_F(SmallMapTest, ClicksOutsideTheMarkersOrTheMapChangeNothing)
{
    MakeListMap(0, Cities({3}), 1);
    // This point lies on the map, but on neither a marker nor a region; the next one lies outside
    // the map altogether.
    EXPECT_EQ(m_map->OnClick(kMapX + 5, kMapY + 300, false), 0);
    EXPECT_EQ(m_map->OnClick(-40, 2000, false), 0);
    EXPECT_EQ(m_table.GetCounter(1), 0);
    EXPECT_EQ(m_table.GetCurrent(), -1);
}

TEST_F(SmallMapTest, InModeOneATerritoryWithoutMarkerFindsItsOwnersRow)
{
    CForceData* owner = GetCityByIndex(4)->GetForce();
    // The owner is put in row 1 behind another force, so the expected answer cannot be confused
    // with a default of 0.
    MakeListMap(1, {GetForceByIndex(37), owner}, 1);
    int hovered = -1;
    // 15 pixels right of the marker, inside city 4's region.
    EXPECT_EQ(m_map->HitTest(kMapX + kCity4.x + 15, kMapY + kCity4.y, &hovered), 1);
    // In mode 1 the hovered number is that of the force, not of the city under the pointer.
    EXPECT_EQ(hovered, owner->GetMainForceIndex());
    EXPECT_TRUE(m_map->OnMouseMove(kMapX + kCity4.x + 15, kMapY + kCity4.y, false));
    // Moving the pointer is enough to make the row current; no click is needed.
    EXPECT_EQ(m_table.GetCurrent(), 1);
    EXPECT_EQ(m_map->HitTest(kMapX + 5, kMapY + 300, &hovered), -1) << "no region";
}

// The parameter is the world's size in squares: cx columns by cy rows.
class SmallMapProjectionTest : public ::testing::TestWithParam<SIZE> {
};

TEST_P(SmallMapProjectionTest, ASquareLiesAtTwiceItsColumnLessRowAcrossAndTheirSumDown)
{
    ScopedWorldMap map(GetParam().cx, GetParam().cy);
    ASSERT_TRUE(map.Accepted());
    PrepareAllSquares();
    const int width = GetParam().cx;
    // Squares are numbered row by row, so row 4, column 10 is square 490 on a map 120 wide and 90
    // on one 20 wide.
    CSquareData* square = GetSquareByIndex(4 * width + 10);
    ASSERT_NE(square, nullptr);
    int x = 0, y = 0;
    square->GetXYValues(x, y);
    const POINT p = SmallMap::SquareToSmallMap(x, y);
    // Column 10 less row 4 is 6, doubled 12, and with the fixed offset of 401 that makes 413.
    // Down, 10 plus 4 is 14. The map's size plays no part, so every shape expects the same point.
    EXPECT_EQ(p.x, 413);
    EXPECT_EQ(p.y, 14);
    // The last square of the map.
    GetSquareByIndex(GetParam().cx * GetParam().cy - 1)->GetXYValues(x, y);
    // On the 120 x 80 map the last index is 9599, which must come back as column 119, row 79.
    EXPECT_EQ(x, GetParam().cx - 1);
    EXPECT_EQ(y, GetParam().cy - 1);
}

// None of the shapes is square, and 20 x 13 is paired with 13 x 20, so mixing up width and height
// would show.
INSTANTIATE_TEST_SUITE_P(MapShapes, SmallMapProjectionTest,
    ::testing::Values(SIZE {120, 80}, SIZE {20, 13}, SIZE {13, 20}));

class SmallMapMainScreenTest : public SmallMapTest {
protected:
    void MakeMainMap(bool largeFrame)
    {
        m_dlg = std::make_unique<CMapHostDlg>();
        auto map = std::make_unique<OverviewSmallMap>();
        // The map's corner is at (40, 71) here. The focus is column 10, row 4, which the
        // projection places at (413, 14).
        map->CreateForMainScreen(m_dlg.get(), 40, 71, kDepth, GetSquareAtXY(10, 4), largeFrame, true, true, true, true);
        m_map = std::move(map);
    }
};

TEST_F(SmallMapMainScreenTest, TheViewFrameIsSmallUnlessLargeAndCentredOnTheFocus)
{
    for (bool large : {false, true}) {
        MakeMainMap(large);
        CVisualObject* frame = m_map->GetViewFrame();
        ASSERT_NE(frame, nullptr);
        SIZE size {};
        frame->GetSize(&size);
        EXPECT_EQ(size.cx, large ? 170 : 64);
        EXPECT_EQ(size.cy, large ? 128 : 48);
        // The frame's position is its top left corner, so half its size is added to reach the
        // centre. The small frame starts at 453 - 32 = 421, the large one at 453 - 85 = 368.
        EXPECT_EQ(frame->m_x + size.cx / 2, 40 + 413);
        EXPECT_EQ(frame->m_y + size.cy / 2, 71 + 14);
        m_map->SetFocusSquare(GetSquareAtXY(12, 4));
        // Two columns further along the same row moves the frame 4 pixels right, from 413 to 417.
        EXPECT_EQ(m_map->GetViewFrame()->m_x + size.cx / 2, 40 + 417) << "the frame follows the focus";
        m_map.reset();
    }
}

TEST_F(SmallMapMainScreenTest, CitiesFacilitiesAndFieldUnitsAreMarkedByOwnerOnTheirSquares)
{
    MakeMainMap(false);
    CCityData* city = GetCityByIndex(4);
    CSmallMapBuildingVO* marker = m_map->GetMarker(4);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(Sheet(marker), 1050 + city->GetForce()->GetColor());
    int x = 0, y = 0;
    city->GetSquare()->GetXYValues(x, y);
    const POINT p = SmallMap::SquareToSmallMap(x, y);
    // Half the marker's side, 4 pixels, leads from its corner to the centre, which must lie on the
    // city's square.
    EXPECT_EQ(marker->m_x + kMarkerSide / 2, 40 + p.x);
    EXPECT_EQ(marker->m_y + kMarkerSide / 2, 71 + p.y);
    int facilities = 0, units = 0;
    // Marker numbers below 50 belong to cities, those from 50 on to facilities. A facility without
    // a marker gives null and adds nothing.
    for (int id = 50; id < SmallMap::kMarkers; ++id)
        facilities += m_map->GetMarker(id) != nullptr;
    // Unit markers are not numbered like the others but chained through m_next.
    for (CSmallMapUnitVO* unit = m_map->GetFirstUnitMarker(); unit; unit = unit->m_next)
        ++units;
    EXPECT_GT(facilities, 0);
    EXPECT_EQ(units, fullworld::kFieldUnits);
    int hovered = -1;
    // Two pixels in from the corner is inside the 8 x 8 marker. The answer is a row, which this
    // mode lacks, but the city under the pointer is still reported.
    EXPECT_EQ(m_map->HitTest(marker->m_x + 2, marker->m_y + 2, &hovered), -1) << "mode 2 has no rows";
    EXPECT_EQ(hovered, 4);
}

TEST_F(SmallMapMainScreenTest, HidingTheMapHidesEveryLayerAndShowingBringsBackOnlyTheChosenOnes)
{
    MakeMainMap(false);
    // The units are switched off before the whole map is, to see that showing the map again keeps
    // that choice.
    m_map->SetUnitsShown(FALSE);
    m_map->SetShown(FALSE);
    EXPECT_LT(m_map->GetBackground()->m_z, 0);
    EXPECT_LT(m_map->GetMarker(4)->m_z, 0);
    // A hidden map must not claim the pointer, although the same point counts as on the map once
    // it is shown.
    EXPECT_FALSE(m_map->HitTest(POINT {100, 100}));
    m_map->SetShown(TRUE);
    EXPECT_GE(m_map->GetBackground()->m_z, 0);
    EXPECT_GE(m_map->GetMarker(4)->m_z, 0);
    EXPECT_LT(m_map->GetFirstUnitMarker()->m_z, 0) << "units stay hidden";
    EXPECT_TRUE(m_map->HitTest(POINT {100, 100}));
}

} // namespace

namespace {

// The demo world keeps its unused city records valid, with squares off the
// map: they get no place, ring or marker, in the list modes and on the
// main screen alike.
class SmallMapDemoWorldTest : public SmallMapTest {
protected:
    void SetUp() override
    {
        SmallMapTest::SetUp();
        // The base class has loaded the full world for its own tests; it is emptied before the
        // demo scenario is read in its place.
        ClearWorld();
        const std::string scenario = DemoDataCopy::SourceFolder() + "/D_Sce001.R7";
        ASSERT_TRUE(LoadScenarioFile(scenario.c_str())) << scenario;
        // The passes work on the loaded records, so they come after the scenario and before any
        // map is built.
        PostLoadPasses(true);
    }
};

TEST_F(SmallMapDemoWorldTest, OnlyTheCitiesOnTheMapAreMarked)
{
    for (int mode : {0, 2}) {
        if (mode == 2) {
            m_dlg = std::make_unique<CMapHostDlg>();
            auto map = std::make_unique<OverviewSmallMap>();
            map->CreateForMainScreen(m_dlg.get(), 40, 71, kDepth, GetSquareAtXY(4, 4), false, true, true, true, true);
            m_map = std::move(map);
        } else {
            MakeListMap(0, Cities({0}), 1);
        }
        for (int city = 0; city < SmallMap::kCities; ++city) {
            // The demo world's real cities come first, so every number from kDemoCityCount on is
            // an unused record.
            const bool demoCity = city < demodata::kDemoCityCount;
            EXPECT_EQ(m_map->GetMarker(city) != nullptr, demoCity) << "mode " << mode << ", city " << city;
            // Rings are compared for the list map only; the main screen map is checked by its
            // markers alone.
            if (mode == 0) {
                EXPECT_EQ(m_map->GetRing(city) != nullptr, demoCity) << "city " << city;
            }
        }
        m_map.reset();
    }
}

} // namespace

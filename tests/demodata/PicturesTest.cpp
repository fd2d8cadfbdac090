/*
 * Loads the demo picture archives through the game's own loaders and checks that the sheets they
 * fill have the sizes, cells and drawn pixels the screens rely on. The fixture points the
 * application's folders at the demo data and owns a frame buffer, which the free loading functions
 * fill and the tests read back by sheet number. The order is the same throughout: sheets are
 * registered, palettes and pictures are loaded into them, then the surfaces are examined. Expected
 * sizes come either from the demo data's sheet plans or from literal numbers in the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "map/display/FacilityPictureSets.h"
#include "map/zoomin/ZoomInTables.h"
#include "startup/EndingView.h"
#include "startup/RudaLogoView.h"
#include "startup/StartupView.h"
#include "startup/TitleView.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedAppFolders.h"
#include "tools/demodata/DemoWorld.h"
#include "tools/demodata/PictureLayout.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "map/smallmap/SmallMap.h"

namespace {

// The build's demo data, read in place (nothing here writes to it).
class DemoPicturesTest : public ::testing::Test {
protected:
    // Both folders get a trailing slash here because the source folder functions return them
    // without one. The first is the data folder, the second the program folder that the program
    // archive loaders read.
    DemoPicturesTest()
        : folders(DemoDataCopy::SourceFolder() + "/", DemoDataCopy::ProgramSourceFolder() + "/")
    {
    }

    // Registers the plans' sheets; false at the first refusal.
    bool Register(const std::vector<demodata::SheetPlan>& plans)
    {
        // The plans are registered one at a time, so after a refusal the sheets before it stay
        // registered; callers therefore assert the result and stop.
        for (const demodata::SheetPlan& p : plans) {
            const WORD sheet = static_cast<WORD>(p.slot.sheet);
            // A slot with columns is registered under a grid id that packs the cell counts with
            // the sheet number. A slot with zero columns is a single picture, and its plain sheet
            // number serves as the id.
            const PictureId id = p.slot.columns
                ? PictureGridId(sheet, static_cast<BYTE>(p.slot.columns), static_cast<BYTE>(p.slot.rows))
                : sheet;
            if (!registry.RegisterPictureSheet(PictureSheetEntry {id, p.slot.palette}, false))
                return false;
        }
        return true;
    }
    // Every plan's sheet holds a picture of the planned size.
    void ExpectLoaded(const std::vector<demodata::SheetPlan>& plans)
    {
        // A missing surface ends this helper at once, but not the test that called it, so later
        // plans go unchecked while the caller runs on. Wrong sizes and absent pixels are only
        // recorded, and the loop continues.
        for (const demodata::SheetPlan& p : plans) {
            // The lookup uses the plain sheet number even when the sheet was registered under a
            // grid id.
            const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(p.slot.sheet));
            ASSERT_NE(surface, nullptr) << p.slot.sheet;
            EXPECT_EQ(surface->m_width, p.size.width) << "sheet " << p.slot.sheet;
            EXPECT_NE(surface->m_pixels, nullptr) << "sheet " << p.slot.sheet;
        }
    }

    // Declared before the registry, so the folders are set before the frame buffer is built and
    // restored only after it is gone.
    ScopedAppFolders folders;
    // The loading functions take no registry argument, yet their results are read from this
    // object: constructing it is what gives them a place to load into. Each test gets a new one
    // and so starts without the sheets of another test.
    CFrameBuffer registry;
};

TEST_F(DemoPicturesTest, CommonArchivesFillEveryResidentSheet)
{
    // Registration has to come first, as the archives below are loaded into sheets that already
    // exist.
    ASSERT_TRUE(RegisterResidentPictureSheets());
    for (const CommonPictureArchive& a : kCommonPictureArchives) {
        // The archive's own flag chooses between the program folder's loader and the data
        // folder's; the two palette and picture bases are passed on the same way in both cases.
        const bool loaded = a.programFolder ? LoadProgramPictureArchive(a.name, a.paletteBase, a.pictureBase)
                                            : LoadPictureArchive(a.name, a.paletteBase, a.pictureBase);
        EXPECT_TRUE(loaded) << a.name << ": " << GetPictureArchiveError();
    }
    // Covers sheets 0 to 1368 without a gap, so a sheet that no common archive fills is found here
    // even if each archive loaded successfully. A width of zero counts as unfilled.
    for (int sheet = 0; sheet < 1369; ++sheet) {
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
        ASSERT_NE(surface, nullptr) << sheet;
        EXPECT_GT(surface->m_width, 0) << "sheet " << sheet;
    }
}

TEST_F(DemoPicturesTest, FacesAndStillsComeThroughTheCaches)
{
    ASSERT_TRUE(RegisterResidentPictureSheets());
    // This archive is loaded for its palettes, from palette 316 on; -1 takes the place of a
    // picture base. The face pictures themselves are fetched one by one through the caches below.
    ASSERT_TRUE(LoadPictureArchive("P_Face.r7", 316, -1)) << GetPictureArchiveError();
    // The caches are emptied so that no entry from an earlier test, which belonged to another
    // frame buffer, can answer a request in this one.
    ResetPictureCaches();
    // The scenario's persons use faces below the data archives' count; the
    // edition archives in the program folder hold faces from 786 on.
    for (int face : {0, 41, 786}) {
        // Each getter returns the number of the sheet holding the face, not a surface, so the
        // result is looked up in the registry. The three sizes are fetched before any is checked,
        // which means that all three must be resident together.
        const int large = GetLargeFace(face, 0), small = GetSmallFace(face, 0), tiny = GetTinyFace(face, 0);
        EXPECT_EQ(registry.GetPictureSurface(static_cast<PictureId>(large))->m_width, demodata::kLargeFace.width);
        EXPECT_EQ(registry.GetPictureSurface(static_cast<PictureId>(small))->m_width, demodata::kSmallFace.width);
        EXPECT_EQ(registry.GetPictureSurface(static_cast<PictureId>(tiny))->m_width, demodata::kTinyFace.width);
    }
    // Faces count from 0, so kDataFaceCount - 1 is the last one in the data archives. This call
    // loads straight into a sheet the caller names.
    EXPECT_TRUE(LoadLargeFaceInto(demodata::kDataFaceCount - 1, 1369));
    // The numbers sit on both sides of the seam between the folders: 282 is the last still before
    // the program folder's run, 283 the first in it, and 283 + kProgramStillCount - 1 the last.
    for (int still : {0, 282, 283, 283 + demodata::kProgramStillCount - 1}) {
        const int sheet = GetStillPicture(still);
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->m_width, demodata::kStill.width) << "still " << still;
    }
}

TEST_F(DemoPicturesTest, TerrainArchivesLoadIntoTheMapsSheets)
{
    // The same plans register the sheets and later give the sizes to compare, so they are kept for
    // the whole test.
    const std::vector<demodata::SheetPlan> plans = demodata::TerrainSheets();
    ASSERT_TRUE(Register(plans));
    // Palettes first, so every picture finds its sheet's depth.
    for (const auto& p : std::vector<std::pair<const char*, int>> {{"P_LndAdd.r7", 89}, {"P_MapEtc.r7", 112},
             {"P_LCloud.r7", 104}, {"P_MapMkr.r7", 109}, {"P_MASK.r7", 110}, {"P_MESH.r7", 111}, {"P_Land_S.r7", 91},
             {"P_Land_N.r7", 91}, {"P_Land_A.r7", 91}, {"P_Land_W.r7", 91}})
        EXPECT_TRUE(LoadPictureArchive(p.first, p.second, -1)) << p.first << ": " << GetPictureArchiveError();
    // These archives bring pictures only: -1 stands for the palette base, and the second number is
    // the sheet where the archive's first picture goes.
    for (const auto& p : std::vector<std::pair<const char*, int>> {{"G_LHashi.r7", 10004}, {"G_LLand.r7", 10006},
             {"G_LCloud.r7", 10777}, {"G_LMask.r7", 10000}, {"G_MapMkr.r7", 10794}, {"G_MASK.r7", 10806},
             {"G_MESH.r7", 10972}, {"G_MapCov.r7", 10968}})
        EXPECT_TRUE(LoadPictureArchive(p.first, -1, p.second)) << p.first << ": " << GetPictureArchiveError();
    // This archive holds both kinds, so one call loads its palettes from 114 and its pictures from
    // sheet 11068.
    EXPECT_TRUE(LoadPictureArchive("G_MpMkVX.r7", 114, 11068)) << GetPictureArchiveError();
    // Runs after all the archives, since the plans' sheets are filled by several of them together.
    ExpectLoaded(plans);
}

TEST_F(DemoPicturesTest, MapViewArchivesLoadIntoTheViewsSheets)
{
    const std::vector<demodata::SheetPlan> plans = demodata::MapViewSheets();
    ASSERT_EQ(plans.size(), 1145u); // the view's registration table
    ASSERT_TRUE(Register(plans));
    // The rows are loaded in this order. "P_LBuild.r7" and "P_BAdd.r7" come before "G_LBuild.r7"
    // and "G_LBAdd.r7", whose palette column is -1 because their colours come from those two; the
    // other rows bring palettes and pictures together.
    const struct {
        const char* name;
        int palette, picture;
    } archives[] = {{"G_UnitS.r7", 0, 5000}, {"G_Effect.r7", 21, 5611}, {"P_LBuild.r7", 41, -1}, {"P_BAdd.r7", 53, -1},
        {"G_LBuild.r7", -1, 5663}, {"G_LBAdd.r7", -1, 5947}, {"G_Main.r7", 60, 5975}, {"G_LocalM.r7", 81, 6073}};
    for (const auto& a : archives)
        EXPECT_TRUE(LoadPictureArchive(a.name, a.palette, a.picture)) << a.name << ": " << GetPictureArchiveError();
    ExpectLoaded(plans);
}

// The facility sheets are drawn to the places the map's picture sets give
// their parts: a building part centred across the facility's point, a ground
// quarter as wide as the set's ground reaches.
TEST_F(DemoPicturesTest, FacilitySheetsFitWhereTheirPictureSetsPutThem)
{
    // The whole map view table is registered although two archives are enough here: the checks
    // below look at sizes and pixels of the facility sheets, and no palette archive is loaded for
    // them.
    ASSERT_TRUE(Register(demodata::MapViewSheets()));
    ASSERT_TRUE(LoadPictureArchive("G_LBuild.r7", -1, 5663)) << GetPictureArchiveError();
    ASSERT_TRUE(LoadPictureArchive("G_LBAdd.r7", -1, 5947)) << GetPictureArchiveError();
    // Counts the parts that reach the width check, so that the test cannot pass by skipping all of
    // them.
    int centred = 0;
    for (int s = 0; s < kFacilityPictureSetCount; ++s) {
        const FacilityPictureSet* set = GetFacilityPictureSet(s);
        for (int p = 0; p < set->count; ++p) {
            const FacilityPicturePart& part = set->parts[p];
            // A sized part names the first of three consecutive sheets, one for each size: picture
            // 5700, for example, would stand for 5700, 5701 and 5702. A part that is not sized has
            // just the one sheet.
            for (int size = 0; size < (part.sized ? 3 : 1); ++size) {
                const CPictureSurface* surface
                    = registry.GetPictureSurface(static_cast<PictureId>(part.picture + size));
                ASSERT_NE(surface, nullptr) << "set " << s << " sheet " << part.picture + size;
                EXPECT_NE(surface->m_pixels, nullptr) << "set " << s << " sheet " << part.picture + size;
                // Set 1 names its sheets first: they take its places.
                if (!part.base && part.x < -12 && s == 1) {
                    // A part drawn from x to the left of the facility's point is centred when it
                    // reaches equally far to the right. With x = -40 the sheet must be 80 wide.
                    EXPECT_EQ(surface->m_width, -2 * part.x) << "sheet " << part.picture + size;
                    ++centred;
                }
            }
        }
    }
    // If the picture sets changed so that no part met the condition above, this would fail instead
    // of letting the width check vanish unnoticed.
    EXPECT_GT(centred, 0);
    // The first city's ground quarters meet at its point.
    const CPictureSurface* quarter = registry.GetPictureSurface(static_cast<PictureId>(5963));
    ASSERT_NE(quarter, nullptr);
    // Four quarters of 172 x 96 meeting at one point cover a ground of 344 x 192.
    EXPECT_EQ(quarter->m_width, 172);
    EXPECT_EQ(quarter->m_height, 96);
}

// A new player finds the panel's buttons by their captions: each button's
// normal state shows white letters, in a shape no other button shows (the
// ranking's two buttons share one picture and so one caption).
TEST_F(DemoPicturesTest, EveryMainPanelButtonShowsItsOwnCaption)
{
    constexpr BYTE kWhite = 15; // of the general palette
    // Captioned sheets come from two archives. Sheets 1157 to 1159 belong to the resident ones
    // filled by "G_MMap.r7", the others to the map view's, filled by "G_Main.r7".
    ASSERT_TRUE(RegisterResidentPictureSheets());
    ASSERT_TRUE(LoadPictureArchive("G_MMap.r7", 295, 999)) << GetPictureArchiveError();
    ASSERT_TRUE(Register(demodata::MapViewSheets()));
    ASSERT_TRUE(LoadPictureArchive("G_Main.r7", 60, 5975)) << GetPictureArchiveError();
    std::vector<int> sheets {1157, 1158, 1159};
    // Ends at 6072 because "G_LocalM.r7" has its first picture at 6073, and that archive is not
    // loaded here.
    for (int sheet = 5975; sheet <= 6072; ++sheet)
        sheets.push_back(sheet);
    // Maps each letter shape to the first sheet that showed it, which lets a duplicate name its
    // partner in the failure message.
    std::map<std::vector<bool>, int> shapes;
    std::vector<int> captioned;
    for (int sheet : sheets) {
        // A sheet without a caption is not one of the panel's captioned buttons and takes no part
        // in the comparison.
        if (!demodata::MainPanelCaption(sheet))
            continue;
        SCOPED_TRACE(sheet);
        captioned.push_back(sheet);
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
        ASSERT_NE(surface, nullptr);
        // A button's sheet holds four states side by side, and the first quarter is the normal
        // one. A sheet 160 wide is thus read from x = 0 to 39.
        const int width = static_cast<int>(surface->m_width) / 4, height = static_cast<int>(surface->m_height);
        // One flag for each pixel of the normal state, row by row: pixel (x, y) is at y * width +
        // x. Only white counts, so two buttons with different frames but the same letters still
        // give equal masks when their sizes match.
        std::vector<bool> ink(static_cast<size_t>(width) * height);
        int letters = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (*surface->PixelAddress(x, y) == kWhite) {
                    ink[static_cast<size_t>(y) * width + x] = true;
                    ++letters;
                }
        // A button whose letters are missing would give an almost empty mask that might still be
        // unique, so a minimum of ink is asked for separately.
        EXPECT_GT(letters, 10);
        // emplace leaves the map unchanged when the shape is already there: fresh is then false
        // and where points to the earlier entry, whose value is the other sheet.
        const auto [where, fresh] = shapes.emplace(ink, sheet);
        EXPECT_TRUE(fresh) << "looks like sheet " << where->second;
    }
    // The order matters as well as the content. The sheets were gathered in ascending order, so
    // the captioned ones must come out in that order too: three from the small map and twelve from
    // the main panel.
    const std::vector<int> expected {1157, 1158, 1159, 6043, 6044, 6045, 6046, 6047, 6048, 6049, 6050, 6051, 6052,
        6061, 6062};
    EXPECT_EQ(captioned, expected) << "every button of the panel";
}

TEST(DemoPictureLayoutTest, UnitSheetsCoverEveryKindPoseAndFacing)
{
    int kind = 0, pose = 0, facing = 0;
    ASSERT_TRUE(demodata::UnitSheetFigure(5000, &kind, &pose, &facing));
    // Folding the three values into one number checks them together; the same weights are used for
    // the last figure below, where kind 19, pose 2 and facing 7 give 1927.
    EXPECT_EQ(kind * 100 + pose * 10 + facing, 0);
    ASSERT_TRUE(demodata::UnitSheetFigure(5599, &kind, &pose, &facing));
    EXPECT_EQ(kind * 100 + pose * 10 + facing, 19 * 100 + 2 * 10 + 7);
    int figures = 0;
    // A successful call adds one. Of the 608 numbers from 5000 to 5607, (20 + 5 + 20 + 8) * 8 =
    // 424 must be figures, so the remaining 184 have to be refused.
    for (int sheet = 5000; sheet <= 5607; ++sheet)
        figures += demodata::UnitSheetFigure(sheet, &kind, &pose, &facing);
    EXPECT_EQ(figures, (20 + 5 + 20 + 8) * 8);
}

} // namespace

TEST_F(DemoPicturesTest, TheStartupScreensViewsFillEverySheetTheyRegister)
{
    // The start-up view appears three times because its sheets lie in three separate ranges. Both
    // ends of a range are included, which is why the views that give a count need the - 1.
    const struct {
        const CRuntimeClass* view;
        int first, last;
    } views[] = {{RUNTIME_CLASS(CStartupView), CStartupView::kFirstSheet, CStartupView::kLastSheet},
        {RUNTIME_CLASS(CStartupView), CStartupView::kGalleryFirstSheet, CStartupView::kGalleryLastSheet},
        {RUNTIME_CLASS(CStartupView), CStartupView::kStart2FirstSheet, CStartupView::kStart2LastSheet},
        {RUNTIME_CLASS(CTitleView), CTitleView::kFirstSheet, CTitleView::kFirstSheet + CTitleView::kSheetCount - 1},
        {RUNTIME_CLASS(CEndingView), CEndingView::kFirstSheet, CEndingView::kFirstSheet + CEndingView::kSheetCount - 1},
        {RUNTIME_CLASS(CRudaLogoView), CRudaLogoView::kLogoSheet, CRudaLogoView::kLogoSheet}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view->m_lpszClassName);
        // Sheets are freed before each row, so a picture left behind by the previous view cannot
        // pass for one that this view registered and loaded.
        registry.FreePictureSheets(true);
        // The view is made from its runtime class, without a window. The smart pointer owns it for
        // this row; the downcast pointer below only borrows it and is null if the class is not a
        // CVornView.
        std::unique_ptr<CObject> made(v.view->CreateObject());
        auto* view = DynamicDowncast<CVornView>(made.get());
        ASSERT_NE(view, nullptr);
        // The view's own two steps, in the order they depend on: its sheets must exist before its
        // archives can fill them.
        ASSERT_TRUE(view->RegisterPictures());
        ASSERT_TRUE(view->LoadArchives()) << GetPictureArchiveError();
        // Taken for all three start-up rows, as each starts again from freed sheets and repeats
        // the full preparation even though it checks only one of the ranges.
        if (v.view == RUNTIME_CLASS(CStartupView)) {
            // The gallery's and the story screens' pictures, which the start-up loads for its side screens.
            ASSERT_TRUE(LoadPictureArchive("G_BGGAL.r7", CStartupView::kGalleryPalette, CStartupView::kGalleryFirstSheet));
            // "G_Start2.r7" also holds the alternate look: it is loaded through
            // the one preparation that registers the rest of its sheets.
            ASSERT_TRUE(PrepareAlternateLookPictures()) << GetPictureArchiveError();
        }
        for (int sheet = v.first; sheet <= v.last; ++sheet) {
            const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
            ASSERT_NE(surface, nullptr) << sheet;
            EXPECT_NE(surface->m_pixels, nullptr) << "sheet " << sheet;
        }
    }
}

// The battle scene's archives hold every figure action of the scene's table
// in strips of eight frames, and every dynamic effect loads its four frames.
TEST_F(DemoPicturesTest, BattleSceneArchivesHoldEveryRecordTheTablesName)
{
    for (int kind = 0; kind < kZoomInFigureKindCount; ++kind) {
        // One palette is read for each figure kind and shared by all of that kind's actions.
        BITMAPINFO256 palette {};
        ASSERT_TRUE(ReadPaletteRecord("P_ZoomIn.r7", &palette, GetZoomInFigurePalette(kind))) << kind;
        for (int action = 0; action < kZoomInActionCount; ++action) {
            PictureId sheet = 0;
            int record = 0;
            // False means that the kind has no picture for this action, which is allowed. The
            // record number is what the reading below needs; the sheet number is asked for but not
            // used.
            if (!GetZoomInFigurePicture(kind, action, sheet, record))
                continue;
            // A local surface receives the strip, so nothing has to be registered for it and each
            // strip is released before the next is read.
            CPictureSurface surface;
            // The reader takes a plain BITMAPINFO, while this structure has room for the full 256
            // colours behind the same header.
            BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(&palette);
            ASSERT_TRUE(ReadIndexedPicture("G_ZoomIn.r7", &surface, header, record)) << kind << " " << action;
            // The strip is cut into frames of equal width, so its width must divide without
            // remainder; otherwise the cuts would drift into the neighbouring frame.
            EXPECT_EQ(surface.m_width % kZoomInFigureFrames, 0) << "eight frames of kind " << kind;
        }
    }
    // Four neighbouring sheets, 30000 to 30003, take the four frames of an effect. All effects are
    // loaded into the same sheets in turn and share palette 115.
    PictureSheetEntry sheets[4];
    for (int i = 0; i < 4; ++i)
        sheets[i] = {static_cast<PictureId>(30000 + i), 115};
    ASSERT_TRUE(registry.RegisterPictureSheets(4, sheets, false));
    for (int effect = 0; effect < kDynamicEffectCount; ++effect)
        EXPECT_TRUE(LoadDynamicEffect(effect, 30000, 115)) << effect << ": " << GetPictureArchiveError();
    // Effects count from 0, so the count itself is the first number out of range and must be
    // refused.
    EXPECT_FALSE(LoadDynamicEffect(kDynamicEffectCount, 30000, 115));
}

namespace {

// The alternate look's sheets load from "G_Start2.r7" where the pad, the
// scroll bar and the list dialog set them up, each in its normal sheet's
// size and cells.
TEST_F(DemoPicturesTest, TheAlternateLookLoadsItsSheetsInTheirNormalSizes)
{
    ASSERT_TRUE(RegisterResidentPictureSheets());
    // The normal controls are needed as well, because the cell sizes of the alternate sheets are
    // compared with them further down.
    const CommonPictureArchive& common = kCommonPictureArchives[0]; // the normal look's controls
    ASSERT_TRUE(LoadPictureArchive(common.name, common.paletteBase, common.pictureBase));
    ASSERT_TRUE(PrepareAlternateLookPictures()) << GetPictureArchiveError();
    // The count is taken after the first preparation. The second must succeed without opening an
    // archive, which shows that it found the sheets already loaded.
    const int opens = GetPictureArchiveOpenCount();
    ASSERT_TRUE(PrepareAlternateLookPictures());
    EXPECT_EQ(GetPictureArchiveOpenCount(), opens) << "loaded once while the screen lasts";
    for (int sheet = kAlternateLookFirstSheet; sheet <= kAlternateLookLastSheet; ++sheet) {
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
        ASSERT_NE(surface, nullptr) << sheet;
        EXPECT_NE(surface->m_pixels, nullptr) << "sheet " << sheet;
        // A negative answer means that the alternate sheet has no normal counterpart; it still has
        // to hold pixels, but there is nothing to compare it with.
        const int normal = GetNormalLookSheet(sheet);
        if (normal < 0)
            continue;
        demodata::Size size {};
        // Only sheets of the list dialog have a planned size here; for other sheets the call fails
        // and size stays unused.
        if (demodata::ListDialogSheet(normal, &size, nullptr)) {
            EXPECT_EQ(surface->m_width, size.width) << "sheet " << sheet;
        }
        RECT cell {}, normalCell {};
        // The widths of the cells are compared, not their rectangles. This catches a sheet
        // registered with other cell counts than its normal one even when the whole picture has
        // the right width.
        ASSERT_TRUE(registry.GetPictureCellRect(PictureCellId(static_cast<WORD>(sheet), 1, 1), &cell)) << sheet;
        ASSERT_TRUE(registry.GetPictureCellRect(PictureCellId(static_cast<WORD>(normal), 1, 1), &normalCell));
        EXPECT_EQ(cell.right - cell.left, normalCell.right - normalCell.left) << "sheet " << sheet;
    }
}

// The small maps are drawn from the demo map: every demo city's square
// projects onto land of the main screen's background and onto its own
// territory in the layer.
TEST_F(DemoPicturesTest, TheSmallMapShowsEveryDemoCityOnItsOwnTerritory)
{
    ASSERT_TRUE(RegisterResidentPictureSheets());
    ASSERT_TRUE(LoadPictureArchive("G_MMap.r7", 295, 999)) << GetPictureArchiveError();
    // Sheet 1163 is the main screen's background and sheet 1161 the territory layer. Both are
    // sampled at the same point, so they must share one coordinate system.
    const CPictureSurface* land = registry.GetPictureSurface(1163);
    const CPictureSurface* layer = registry.GetPictureSurface(1161);
    ASSERT_TRUE(land && layer);
    EXPECT_EQ(land->m_width, 800);
    EXPECT_EQ(land->m_height, 400);
    const ScenarioBuilder scenario = demodata::MakeDemoScenario();
    for (const ScenarioCity& city : scenario.cities) {
        // Uses the game's own projection from map squares to small map pixels, so a change there
        // that moves a city off its drawn territory fails this test.
        const POINT p = SmallMap::SquareToSmallMap(city.x, city.y);
        // The bottom left pixel, in row 399 of 400, serves as the sample of what is not land.
        EXPECT_NE(*land->PixelAddress(p.x, p.y), *land->PixelAddress(0, 399)) << "city " << city.index;
        // The layer stores the owning city's index plus one: city 0 has the value 1, so 0 never
        // stands for a city.
        EXPECT_EQ(*layer->PixelAddress(p.x, p.y), city.index + 1) << "city " << city.index;
    }
}

// The season change centres its flash on the screen and shows the season's
// name 6 pixels in and 7 down on the season badge; a status icon is one row of
// eight frames of the cell its anchor centres.
TEST_F(DemoPicturesTest, SeasonFlashBadgesAndStatusIconsHaveTheShapesTheirPlayersCut)
{
    ASSERT_TRUE(RegisterResidentPictureSheets());
    ASSERT_TRUE(LoadPictureArchive("G_Marker.r7", 311, 1220)) << GetPictureArchiveError();
    // Icons are checked in three ways: the strip's full width of 8 * 32 = 256, its single row of
    // 32, and something drawn in every frame.
    for (int icon = 1246; icon <= 1250; ++icon) {
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(icon));
        ASSERT_NE(surface, nullptr) << icon;
        EXPECT_EQ(surface->m_width, 8 * 32) << icon;
        EXPECT_EQ(surface->m_height, 32) << icon;
        // Samples the middle of each frame; frame 3, for instance, is read at x = 32 * 3 + 16 =
        // 112. Index 0 counts as nothing drawn.
        for (int frame = 0; frame < 8; ++frame)
            EXPECT_NE(*surface->PixelAddress(32 * frame + 16, 16), 0) << icon << " frame " << frame;
    }
    // Sheets of three groups are used in this test, so each group is registered just before its
    // archives are loaded.
    ASSERT_TRUE(Register(demodata::TerrainSheets()));
    ASSERT_TRUE(LoadPictureArchive("P_MapEtc.r7", 112, -1)) << GetPictureArchiveError();
    ASSERT_TRUE(LoadPictureArchive("G_MapCov.r7", -1, 10968)) << GetPictureArchiveError();
    // The pictures are 1024 x 768, so (512, 384) is the centre, which each flash must cover.
    for (int cover = 10968; cover <= 10971; ++cover) {
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(cover));
        ASSERT_NE(surface, nullptr) << cover;
        EXPECT_EQ(surface->m_width, 1024) << cover;
        EXPECT_EQ(surface->m_height, 768) << cover;
        EXPECT_NE(*surface->PixelAddress(512, 384), 0) << cover;
        // Compares two truth values, so it works both ways: the corner must be drawn in 10971 and
        // must be empty in the three before it.
        EXPECT_EQ(*surface->PixelAddress(0, 0) != 0, cover == 10971) << "only the last flash covers the corners";
    }
    ASSERT_TRUE(Register(demodata::MapViewSheets()));
    ASSERT_TRUE(LoadPictureArchive("G_Main.r7", 60, 5975)) << GetPictureArchiveError();
    // One badge for each season. The size is the name's 16 x 16 pixels plus equal margins on both
    // sides, 28 x 30 in all, and the pixel read at (14, 15) is the middle of the name.
    for (int badge = 6039; badge <= 6042; ++badge) {
        const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(badge));
        ASSERT_NE(surface, nullptr) << badge;
        EXPECT_EQ(surface->m_width, 6 + 16 + 6) << badge;
        EXPECT_EQ(surface->m_height, 7 + 16 + 7) << badge;
        EXPECT_NE(*surface->PixelAddress(6 + 8, 7 + 8), 0) << "the name stands on the badge";
    }
}

} // namespace

namespace {

// The formation board cuts each board picture into 3 x 3 cells of 144 x 88,
// a marker picture into two faces of 120 x 80, and shows a vision fan whole.
TEST_F(DemoPicturesTest, TheSortieBoardSheetsHaveTheSizesTheBoardCuts)
{
    ASSERT_TRUE(RegisterResidentPictureSheets());
    ASSERT_TRUE(LoadPictureArchive("G_Jinkei.r7", 291, 915)) << GetPictureArchiveError();
    // The runs follow each other without a gap from 915 to 979, both ends included. A board
    // picture is 3 * 144 = 432 wide and 3 * 88 = 264 high, and a marker picture is 2 * 120 = 240
    // wide.
    const struct {
        int first, last, width, height;
    } runs[] = {{915, 965, 432, 264}, {966, 967, 240, 80}, {968, 979, 144, 144}};
    for (const auto& run : runs)
        for (int sheet = run.first; sheet <= run.last; ++sheet) {
            const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
            ASSERT_NE(surface, nullptr) << sheet;
            EXPECT_EQ(surface->m_width, run.width) << sheet;
            EXPECT_EQ(surface->m_height, run.height) << sheet;
        }
}

} // namespace

TEST_F(DemoPicturesTest, TheStageLocationArchiveHoldsEachStagesPairAndTheEndingAndTimeUpPictures)
{
    const std::vector<demodata::SheetPlan> plans = demodata::MapViewSheets();
    ASSERT_TRUE(Register(plans));
    // Looks up a sheet's planned width. A sheet that is not in the plans gives -1, which no loaded
    // surface can match, so a missing plan fails the comparison.
    auto widthOf = [&plans](int sheet) {
        for (const demodata::SheetPlan& p : plans)
            if (p.slot.sheet == sheet)
                return p.size.width;
        return -1;
    };
    // Each row gives the first picture and first palette of a pair; the second ones are the next
    // numbers. The last row covers pictures 66 and 67 with palettes 4 and 5, the highest records
    // there are.
    const struct {
        int picture, palette;
    } pairs[] = {{0, 0}, {62, 0}, {64, 2}, {66, 4}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.picture);
        // Asks about the second half of the pair, the higher record of each kind, before loading
        // both halves.
        EXPECT_TRUE(HasProgramPictureRecords("G_LocMVX.r7", pair.palette + 1, pair.picture + 1));
        // Every pair goes into the same two sheets, 6077 and 6078, and the same two palettes, 83
        // and 84, so each load replaces the pair before it.
        ASSERT_TRUE(LoadProgramPictureRecords("G_LocMVX.r7", 83, 6077, pair.palette, pair.picture));
        ASSERT_TRUE(LoadProgramPictureRecords("G_LocMVX.r7", 84, 6078, pair.palette + 1, pair.picture + 1));
        EXPECT_EQ(registry.GetPictureSurface(6077)->m_width, widthOf(6077));
        EXPECT_EQ(registry.GetPictureSurface(6078)->m_width, widthOf(6078));
    }
    // Records count from 0, so 6 and 68 are the first numbers past the end. The other argument is
    // valid in each call, which leaves one cause for the refusal.
    EXPECT_FALSE(HasProgramPictureRecords("G_LocMVX.r7", 6, 0)) << "six palettes";
    EXPECT_FALSE(HasProgramPictureRecords("G_LocMVX.r7", 0, 68)) << "68 pictures";
}

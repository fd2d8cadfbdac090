// The face and still caches over generated archives, with archive reads
// counted: slots by age, the edition archives, the story-stage palette, the
// fallback record, crops and the small-face run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/draw/DIB.h"
#include "framework/draw/PictureArchive.h"
#include "framework/draw/PictureCache.h"
#include "framework/draw/Sprite.h"
#include "platform/win32/Window.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the picture caches against small archives written to temporary folders, with a fake world
// supplying story stage, face point and person face number. The lookups return sheet numbers, and
// a marker read from the sheet tells which record was loaded there. Cache state is reached through
// free functions and outlives a test, so the fixture resets it before the body runs. Sheet numbers
// asserted below therefore depend on the order of the lookups within a test.
class FakeFaceWorld : public IFaceWorldQueries {
public:
    // The earlier world is kept and put back in the destructor, so no pointer to this object stays
    // installed after the test.
    FakeFaceWorld() { m_previous = SetFaceWorldQueries(this); }
    ~FakeFaceWorld() override { SetFaceWorldQueries(m_previous); }
    int GetLoadedStoryStage() override { return stage; }
    POINT GetFacePoint(int face) override { return face == 7 ? point : POINT {0, 0}; }
    int GetPersonFaceNumber(const CPersonData* person) override { return person ? personFace : -1; }

    int stage = -1;
    POINT point {0, 0};
    int personFace = -1;

private:
    IFaceWorldQueries* m_previous = nullptr;
};

class PictureCacheTest : public ::testing::Test {
protected:
    PictureCacheTest()
        : folders(data.Path() + "/", program.Path() + "/")
    {
        // Ten face records, 0 to 9, so higher ordinary numbers such as 50 have no record of their
        // own.
        WriteFaceArchives(data.Path(), program.Path(), 10);
        WriteStillArchives(data.Path(), program.Path(), 300);
        RegisterResidentPictureSheets();
        ResetPictureCaches();
    }
    int Marker(int sheet) const { return SheetMarker(registry, sheet); }
    // Runs f and answers how many archives it opened.
    template <class F> int Reads(F f)
    {
        // The count is a running total, so the difference before and after f is what matters.
        const int before = GetPictureArchiveOpenCount();
        f();
        return GetPictureArchiveOpenCount() - before;
    }

    // Members are built in this order: both directories must exist before folders takes their
    // paths, and they are removed after it is gone.
    TempDir data;
    TempDir program;
    ScopedAppFolders folders;
    CFrameBuffer registry;
    FakeFaceWorld world;
};

TEST_F(PictureCacheTest, NinthFaceTakesTheOldestSlot)
{
    for (int face = 0; face < 8; ++face)
        EXPECT_EQ(GetLargeFace(face, 0), 1369 + face);
    int sheet = 0;
    EXPECT_EQ(Reads([&] { sheet = GetLargeFace(8, 0); }), 1);
    EXPECT_EQ(sheet, 1369) << "the first face's slot";
    EXPECT_EQ(Marker(1369), 8);
    EXPECT_EQ(Marker(1370), 1);
}

TEST_F(PictureCacheTest, FaceAskedAgainIsNotReadAgainAndStaysYoung)
{
    EXPECT_EQ(Reads([] {
        GetSmallFace(3, 0);
        GetSmallFace(4, 0);
    }),
        2);
    int again = 0;
    EXPECT_EQ(Reads([&] { again = GetSmallFace(3, 0); }), 0);
    EXPECT_EQ(again, 1377);
    // Six more fill the group; the next one replaces face 4, not the face used again.
    for (int face = 5; face <= 9; ++face)
        GetSmallFace(face, 0);
    // Faces 3 and 4 plus these six occupy all eight sheets, 1377 to 1384. Face 4 in 1378 is then
    // the oldest, because the repeated lookup renewed face 3.
    GetSmallFace(200, 0);
    EXPECT_EQ(GetSmallFace(0, 0), 1378);
    EXPECT_EQ(Reads([] { GetSmallFace(3, 0); }), 0);
}

TEST_F(PictureCacheTest, EditionFacesComeFromTheProgramFolder)
{
    const int sheet = GetLargeFace(786, 0);
    EXPECT_EQ(Marker(sheet), 200) << "record 0 of G_FacLVX.r7";
    // Edition records count from face 786, so 789 is record 3 and its marker is 200 + 3.
    EXPECT_EQ(Marker(GetTinyFace(789, 1)), 203);
    EXPECT_GE(GetTinyFace(789, 1), 1409) << "tiny faces of set 1";
}

TEST_F(PictureCacheTest, StoryStageRecoloursItsFaces)
{
    world.stage = 22;
    EXPECT_EQ(GetSmallFace(23, 0), 1401) << "group 4";
    EXPECT_EQ(GetSmallFace(5, 0), 1377) << "other faces keep their set";
    // The stage is consulted at lookup: at 27 face 566 moves to the other group, while face 23 is
    // back among the ordinary sheets.
    world.stage = 27;
    EXPECT_EQ(GetLargeFace(566, 0), 1393);
    EXPECT_EQ(GetLargeFace(23, 0), 1369);
    world.stage = -1;
    EXPECT_EQ(GetSmallFace(2, 0), 1378);
}

TEST_F(PictureCacheTest, MissingFaceRecordFallsBackToRecordZero)
{
    const int sheet = GetLargeFace(50, 0);
    EXPECT_EQ(Marker(sheet), 0);
    EXPECT_FALSE(LoadLargeFaceInto(9, 4999)) << "unregistered sheet";
    registry.RegisterPictureSheet(PictureSheetEntry {5000, 316}, false);
    EXPECT_TRUE(LoadLargeFaceInto(9, 5000));
    EXPECT_EQ(Marker(5000), 9);
    // False here does not mean the sheet is untouched: record 0 has been loaded in place of the
    // missing face.
    EXPECT_FALSE(LoadLargeFaceInto(60, 5000));
    EXPECT_EQ(Marker(5000), 0);
    EXPECT_EQ(GetLargeFace(-1, 0), -1) << "no face";

    // Without its archive a sheet keeps what it showed.
    ASSERT_EQ(std::remove(data.File("G_FaceT.r7").c_str()), 0);
    GetTinyFace(1, 0);
    // No tiny face was loaded earlier in this test, so the sheet still has no marker.
    EXPECT_EQ(Marker(1385), -1);
}

TEST_F(PictureCacheTest, FaceDrawablesAreCopiesThatOutliveTheirSlot)
{
    CDIB* face = NewLargeFaceDrawable(1, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetRefCount(), 1);
    // Eight further faces: 2 to 8 fill sheets 1370 to 1376, and 9 takes over 1369, where face 1
    // was.
    for (int other = 2; other < 10; ++other)
        GetLargeFace(other, 0);
    EXPECT_NE(Marker(1369), 1) << "the slot was reused";
    ASSERT_NE(face->m_pMemDIB, nullptr);
    EXPECT_EQ(*face->m_pMemDIB->PixelAddress(0, 0), 1);
    CSprite::Release(face);

    EXPECT_EQ(NewPersonLargeFaceDrawable(nullptr, 0), nullptr);
    world.personFace = 4;
    // The address just has to be non-null: the fake tests it and answers personFace without
    // reading through it.
    CDIB* person = NewPersonSmallFaceDrawable(reinterpret_cast<const CPersonData*>(&world), 0);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetWidth(), 64);
    EXPECT_EQ(*person->m_pMemDIB->PixelAddress(0, 0), 4);
    CSprite::Release(person);
}

TEST_F(PictureCacheTest, CropCentresThePortraitAroundTheFacePoint)
{
    world.point = POINT {10, 20};
    CDIB* face = NewCroppedFaceDrawable(7, 0, 96, 120);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetWidth(), 96);
    EXPECT_EQ(face->GetHeight(), 120);
    // The crop is centred in a 160 x 180 area at the face point: (160 - 96) / 2 = 32 across and
    // (180 - 120) / 2 = 30 down, giving 42 and 50.
    EXPECT_EQ(face->m_rcCell.left, 10 + 32);
    EXPECT_EQ(face->m_rcCell.top, 20 + 30);
    EXPECT_FALSE(CropFace(face, 7, 96, 120)) << "no longer 240 x 240";
    CSprite::Release(face);

    // A face point near the edge would put the rectangle outside the picture.
    world.point = POINT {230, 200};
    CDIB* edge = NewCroppedFaceDrawable(7, 0, 160, 180);
    // Starting at 230, a width of 160 would end at 390, so the rectangle is moved back to 80..240
    // and keeps its width.
    EXPECT_EQ(edge->m_rcCell.left, 80);
    EXPECT_EQ(edge->m_rcCell.right, 240);
    EXPECT_EQ(edge->m_rcCell.bottom, 240);
    CSprite::Release(edge);

    CDIB* small = NewSmallFaceDrawable(7, 0);
    const RECT before = small->m_rcCell;
    // A small face is not 240 x 240, so the crop is refused and both its cell and its size stay as
    // they were.
    EXPECT_FALSE(CropFace(small, 7, 32, 40));
    EXPECT_TRUE(EqualRect(&small->m_rcCell, &before));
    EXPECT_EQ(small->GetWidth(), 64);
    CSprite::Release(small);
    EXPECT_FALSE(CropFace(nullptr, 7, 32, 40));
}

TEST_F(PictureCacheTest, StillsWithTheirOwnPalettes)
{
    EXPECT_EQ(GetNarrationStill(27), 1417);
    EXPECT_EQ(Marker(1417), 200) << "record 0 of G_StilVX.r7";
    // The still brings its own colours: sheet 1417 uses palette slot 318 and sheet 1418 uses 319,
    // so two stills can be held without sharing a palette.
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(318)->bmiColors[1].rgbRed, 200);
    EXPECT_EQ(GetNarrationStill(26), 1418);
    EXPECT_EQ(Marker(1418), 45 + 26);
    EXPECT_EQ(CFrameBuffer::GetPaletteSlot(319)->bmiColors[1].rgbRed, 45 + 26);
    EXPECT_EQ(Reads([] { EXPECT_EQ(GetNarrationStill(41), 0); }), 0) << "outside 0..40: 0 without loading";

    // Out-of-range keys fall back to the first still of their range: item 99 gives 72 + 99 = 171,
    // but item 100 gives 72.
    struct Case {
        int (*lookup)(int);
        int k;
        int still;
    } cases[] = {{GetCommandStill, 44, 44}, {GetCommandStill, 45, 0}, {GetItemStill, 99, 171}, {GetItemStill, 100, 72},
        {GetItemInfoStill, 3, 175}, {GetItemInfoStill, -1, 172}, {GetFixedBuildingStill, 6, 276},
        {GetFixedBuildingStill, 16, 280}, {GetFixedBuildingStill, 14, 272}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.still);
        // Markers are compared modulo 256, so still 276 is expected to show 20.
        EXPECT_EQ(Marker(c.lookup(c.k)), c.still % 256);
    }
    EXPECT_EQ(GetFixedBuildingStill(3), -1);
    EXPECT_EQ(NewFixedBuildingStillDrawable(3), nullptr);
    EXPECT_EQ(GetFixedBuildingStill(17), -1) << "taken as kind 0";
    CDIB* still = NewItemInfoStillDrawable(3);
    ASSERT_NE(still, nullptr);
    // Unlike the face drawables, which hold their own pixels, this one refers to the cache sheet
    // by number.
    EXPECT_EQ(still->m_pictureId, static_cast<PictureId>(GetItemInfoStill(3))) << "bound to the cache sheet";
    CSprite::Release(still);
}

TEST_F(PictureCacheTest, SmallFaceRunSharesOnePalette)
{
    registry.RegisterPictureSheet(PictureSheetEntry {6000, 20}, false);
    registry.RegisterPictureSheet(PictureSheetEntry {6001, 21}, false);
    registry.RegisterPictureSheet(PictureSheetEntry {6003, 22}, false);
    // Faces 2 to 5 go to sheets 6000 to 6003. The unregistered 6002 still uses up face 4, so 6003
    // gets face 5.
    EXPECT_TRUE(LoadSmallFaceRun(2, 6000, 4));
    EXPECT_EQ(Marker(6000), 2);
    EXPECT_EQ(Marker(6003), 5) << "sheet 6002 is skipped";
    // The shared palette is that of the run's second sheet, 6001, and the first sheet is switched
    // to it as well.
    EXPECT_EQ(registry.GetPictureSurface(6000)->m_header, registry.GetPicturePalette(6001));
    EXPECT_EQ(registry.GetPictureSurface(6003)->m_header, registry.GetPicturePalette(6001));
    EXPECT_FALSE(LoadSmallFaceRun(2, 6000, 0));
    // Faces 8 and 9 exist but 10 and 11 do not, so the run reports failure after loading part of
    // it.
    EXPECT_FALSE(LoadSmallFaceRun(8, 6000, 4)) << "past the last face";
    EXPECT_EQ(Marker(6000), 8) << "the faces before the end are loaded";
}

} // namespace

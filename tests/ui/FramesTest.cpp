// The framed backgrounds of the dialogs (the nine-part narration frame and the
// ornamented order-dialog frame), the plain background picture and the
// sprite that is never hit.
#include "tests/ui/DrawableFixture.h"

#include "ui/dialog/BackgroundDIB.h"
#include "ui/dialog/DialogDIB.h"
#include "ui/dialog/NarrationDIB.h"
#include "ui/dialog/NoHitCtrl.h"

namespace {

// Draws frames, a background and sprites on the fixture's screen and reads single pixels back.
// Every registered picture is a block with its own fill value, so the value found at a point names
// the picture drawn there last, and an untouched point shows that nothing reached it. Pictures are
// registered before the frame is drawn; Create fixes the size and the pieces needed, and Draw then
// places them from the given origin. The probes sit on the first and last pixels of the pieces, so
// a piece that is one step off or one too many shows.
class NarrationDIBTest : public DrawableTest {
protected:
    // Elements much smaller than their places, so that each one shows
    // wherever it is drawn: corners 10 x 10, edges and centre 24 long and 5 thick.
    void SetUp() override
    {
        // The order is row by row from the top left, so 0, 2, 6 and 8 are the corners and 4 is the
        // centre. The length of 24 equals the step by which the inside grows, so neighbouring
        // tiles meet without a gap.
        const SIZE sizes[9] = {{10, 10}, {24, 5}, {10, 10}, {5, 24}, {24, 24}, {5, 24}, {10, 10}, {24, 5}, {10, 10}};
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(m_pictures.AddFilled(
                172 + i, static_cast<int>(sizes[i].cx), static_cast<int>(sizes[i].cy), static_cast<BYTE>(50 + i)));
    }
    // Must use the same 50 + i as SetUp: element 8, for example, is picture 180 with fill value
    // 58.
    static WORD Element(int i) { return Colour(static_cast<BYTE>(50 + i)); }
};

} // namespace

// The size left with no inside is two corner places each way, 2 * 96 = 192 by 2 * 56 = 112, so the
// second corner starts at 96 across and 56 down.
TEST_F(NarrationDIBTest, AnEmptyInsideDrawsOnlyTheFourCorners)
{
    CNarrationDIB frame;
    frame.Create(0, 0);
    EXPECT_EQ(frame.GetWidth(), 192);
    EXPECT_EQ(frame.GetHeight(), 112);
    frame.Draw(0, 0, kAll);
    EXPECT_EQ(At(0, 0), Element(0));
    EXPECT_EQ(At(96, 0), Element(2));
    EXPECT_EQ(At(0, 56), Element(6));
    EXPECT_EQ(At(96, 56), Element(8));
    // An edge would reach past the corner drawn over it.
    EXPECT_TRUE(Untouched(96 + 20, 2)) << "no top edge";
    // A left edge would fill x 0 to 4 and y 56 to 79, and the corner drawn there hides only y 56
    // to 65. It would therefore show at y 76.
    EXPECT_TRUE(Untouched(2, 56 + 20)) << "no left edge";
    EXPECT_TRUE(Untouched(96 + 20, 56 + 20)) << "no centre";
}

// The inside grows in steps of 24 pixels. A width of 25 takes two steps, 192 + 48 = 240, and a
// height of 1 takes one, 112 + 24 = 136.
TEST_F(NarrationDIBTest, TheInsideIsRoundedUpToWholeSteps)
{
    CNarrationDIB frame;
    frame.Create(25, 1);
    EXPECT_EQ(frame.GetWidth(), 240);
    EXPECT_EQ(frame.GetHeight(), 136);
    // The origin differs in x and y, so a mixed-up or forgotten offset moves the probes off their
    // elements.
    frame.Draw(10, 20, kAll);
    EXPECT_EQ(At(10 + 96, 20), Element(1));
    // The top edges start at 96 and 120, so this is the last column (143) and the last of the five
    // rows of the second one.
    EXPECT_EQ(At(10 + 120 + 23, 20 + 4), Element(1)) << "two top edges";
    EXPECT_EQ(At(10 + 144, 20), Element(2)) << "top-right at the width less 96";
    EXPECT_EQ(At(10, 20 + 56), Element(3));
    EXPECT_EQ(At(10 + 96, 20 + 56), Element(4));
    EXPECT_EQ(At(10 + 143, 20 + 79), Element(4)) << "two centre columns, one row";
    EXPECT_TRUE(Untouched(10 + 144 + 15, 20 + 56 + 15)) << "the right edge is 5 wide";
    EXPECT_EQ(At(10 + 144, 20 + 56), Element(5));
    // The lower corners start at the height less 56, which is 136 - 56 = 80.
    EXPECT_EQ(At(10, 20 + 80), Element(6));
    EXPECT_EQ(At(10 + 96, 20 + 80), Element(7));
    EXPECT_EQ(At(10 + 144, 20 + 80), Element(8));
    // The bottom edge covers rows 80 to 84 only, so row 86 stays free.
    EXPECT_TRUE(Untouched(10 + 96, 20 + 80 + 6));
}

TEST_F(NarrationDIBTest, AFrameNeverBuiltDrawsNothingAndAnElementMissingIsLeftOut)
{
    CNarrationDIB never;
    never.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0));

    CFrameBuffer* registry = GetFrameBuffer();
    // The sheet is freed before the frame is built, so the test holds whether the picture is
    // looked up in Create or in Draw.
    registry->FreePictureSheet(172);
    CNarrationDIB frame;
    frame.Create(0, 0);
    frame.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0)) << "the top-left corner is not registered";
    EXPECT_EQ(At(96, 0), Element(2));
}

// Class 0 needs both measures: 415 x 400 fails by its width alone and 500 x 311 by its height
// alone.
TEST(DialogFrameSizeClass, SmallBelow416By312)
{
    EXPECT_EQ(GetDialogFrameSizeClass(416, 312), 0);
    EXPECT_EQ(GetDialogFrameSizeClass(415, 400), 1);
    EXPECT_EQ(GetDialogFrameSizeClass(500, 311), 1);
    POINT offset {};
    GetDialogFrameButtonOffset(&offset, 0);
    EXPECT_EQ(offset.x, -42);
    EXPECT_EQ(offset.y, 20);
    GetDialogFrameButtonOffset(&offset, 1);
    EXPECT_EQ(offset.x, -26);
    EXPECT_EQ(offset.y, 21);
    RECT centred {};
    // The rectangle is 41 wide, an odd number, so a halving that lost a pixel would move an edge.
    CopyRectCentred(&centred, RECT {10, 20, 51, 80});
    EXPECT_EQ(centred.left, 10);
    EXPECT_EQ(centred.top, 20);
    EXPECT_EQ(centred.right, 51);
    EXPECT_EQ(centred.bottom, 80);
}

namespace {

// Adds only a suite name; each test registers the pictures it probes for itself.
class DialogDIBTest : public DrawableTest { };

} // namespace

TEST_F(DialogDIBTest, TheTitlePlateRunsMiddlesForItsWidthAndSitsItsEndsSideBySideWithout)
{
    ASSERT_TRUE(m_pictures.AddFilled(231, 20, 8, 11));
    ASSERT_TRUE(m_pictures.AddFilled(232, 10, 8, 12));
    ASSERT_TRUE(m_pictures.AddFilled(233, 20, 8, 13));
    CDialogDIB frame;
    frame.Create(200, 100, 0, 0, 0);
    EXPECT_EQ(frame.GetSizeClass(), 1) << "200 x 100 takes the small frame";
    // A second Create on the same object replaces the size and the class of the first.
    frame.Create(416, 312, 0, 0, 0);
    EXPECT_EQ(frame.GetWidth(), 416);
    EXPECT_EQ(frame.GetSizeClass(), 0);
    frame.Draw(100, 100, kAll);
    EXPECT_EQ(At(76, 28), Colour(11)) << "left end at (x - 24, y - 72)";
    EXPECT_EQ(At(95, 28), Colour(11));
    // The left end is 20 wide and fills 76 to 95. With a title width of 0 no middle is placed, so
    // the right end starts at 96.
    EXPECT_EQ(At(96, 28), Colour(13)) << "right end directly after it";

    Clear();
    // The third argument is the width of the title. Three middles of 10 cover 96 to 125 and push
    // the right end to 126.
    frame.Create(416, 312, 25, 0, 0);
    frame.Draw(100, 100, kAll);
    EXPECT_EQ(At(96, 28), Colour(12));
    EXPECT_EQ(At(125, 28), Colour(12)) << "ceil(25 / 10) = 3 middles";
    EXPECT_EQ(At(126, 28), Colour(13));
}

TEST_F(DialogDIBTest, TheInnerPictureIsTiledWithItsCornersCutAndLiesAroundTheClientArea)
{
    // Both styles get a picture with its own value, so taking 270 instead of 271 would show as 5
    // instead of 6.
    ASSERT_TRUE(m_pictures.AddFilled(270, 16, 16, 5));
    ASSERT_TRUE(m_pictures.AddFilled(271, 16, 16, 6));
    // Mask A clears an 8 x 8 corner; its zero pixels keep the picture.
    ASSERT_TRUE(m_pictures.Add(213, 16, 16, [](int x, int y) { return static_cast<BYTE>(x < 8 && y < 8 ? 1 : 0); }));
    CDialogDIB frame;
    frame.Create(200, 100, 0, 0, 1);
    frame.Draw(40, 70, kAll);
    EXPECT_TRUE(Untouched(8, 6)) << "under the mask: cleared, and cleared pixels are transparent";
    EXPECT_EQ(At(8 + 8, 6), Colour(6)) << "style 1 tiles picture 271";
    EXPECT_EQ(At(8 + 263, 6 + 227), Colour(6)) << "(W + 64) x (H + 128) from (x - 32, y - 64)";
    // 264 is not a multiple of the 16-pixel tile, so the seventeenth column is cut to 8 pixels;
    // 228 likewise cuts the fifteenth row to 4.
    EXPECT_TRUE(Untouched(8 + 264, 6));
    EXPECT_TRUE(Untouched(8, 6 + 228));
}

TEST_F(DialogDIBTest, ButtonStripRunsLeftFromItsRightEndAndTheBottomEdgeFollows)
{
    ASSERT_TRUE(m_pictures.AddFilled(229, 8, 4, 21)); // right end
    ASSERT_TRUE(m_pictures.AddFilled(228, 10, 4, 22)); // middle
    ASSERT_TRUE(m_pictures.AddFilled(227, 6, 4, 23)); // left end
    ASSERT_TRUE(m_pictures.AddFilled(230, 30, 2, 24)); // bottom edge
    CDialogDIB frame;
    // The fourth argument is the width of the button strip. 15 pixels take two middles of 10,
    // which fill 194 to 213, and the 6-pixel left end fills 188 to 193.
    frame.Create(200, 100, 0, 15, 0);
    frame.Draw(40, 40, kAll);
    // DW = 264, DH = 228; yb = 40 - 64 + 228 - 48 = 156; strip right end at 40 - 32 + 264 - 58 = 214.
    EXPECT_EQ(At(214, 156), Colour(21));
    EXPECT_EQ(At(213, 156), Colour(22)) << "two middles for 15 pixels";
    EXPECT_EQ(At(194, 156), Colour(22));
    EXPECT_EQ(At(193, 156), Colour(23));
    EXPECT_EQ(At(188, 156), Colour(23));
    // Bottom edge at yb + 40 from 8 left of the strip's left end (188 - 8 = 180),
    // stepping left while beyond 40 - 32 + 60 = 68: at 180, 150, 120, 90.
    EXPECT_EQ(At(180, 196), Colour(24));
    // The piece at 90 is the last, since the next would start at 60, which is not beyond 68.
    EXPECT_EQ(At(90, 196), Colour(24));
    EXPECT_TRUE(Untouched(89, 196));
}

TEST_F(DialogDIBTest, TheSmallFramesEdgesRunBetweenTheirOffsets)
{
    ASSERT_TRUE(m_pictures.AddFilled(235, 20, 8, 41));
    ASSERT_TRUE(m_pictures.AddFilled(237, 20, 8, 42));
    ASSERT_TRUE(m_pictures.AddFilled(238, 30, 8, 43));
    ASSERT_TRUE(m_pictures.AddFilled(183, 4, 20, 44));
    ASSERT_TRUE(m_pictures.AddFilled(184, 4, 20, 45));
    CDialogDIB frame;
    frame.Create(200, 100, 0, 0, 0);
    frame.Draw(300, 300, kAll);
    // DW = 264, DH = 228: the inner picture from (268, 236).
    EXPECT_EQ(At(276, 228), Colour(41));
    EXPECT_EQ(At(296, 228), Colour(42));
    EXPECT_EQ(At(316, 228), Colour(43)) << "the top edge after the title";
    // The pieces start at 316, 346, 376 and 406. The limit is 412, so the one at 406 is still
    // drawn and ends at 435.
    EXPECT_EQ(At(435, 228), Colour(43)) << "the last one starts below 268 + 264 - 120";
    EXPECT_TRUE(Untouched(436, 228));
    EXPECT_EQ(At(264, 308), Colour(44)) << "the left edge from 72 below the inner top";
    // The starts are 308, 328, 348 and 368 against a limit of 464 - 84 = 380, so the last piece
    // ends at 387.
    EXPECT_EQ(At(264, 387), Colour(44)) << "the last one starts above the inner bottom less 84";
    EXPECT_TRUE(Untouched(264, 388));
    EXPECT_TRUE(Untouched(264, 307));
    EXPECT_EQ(At(525, 312), Colour(45)) << "the right edge at x - 39 + DW, from 76 down";
    EXPECT_EQ(At(525, 391), Colour(45));
    EXPECT_TRUE(Untouched(525, 392));
}

// 500 x 400 takes the large frame. Its inner picture runs from (68, 36) to (632, 564), so the
// first ornament stands 30 left of it and 15 above.
TEST_F(DialogDIBTest, CornerOrnamentsStandAtFixedDistancesFromTheInnerPicture)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_pictures.AddFilled(201 + i, 4, 4, static_cast<BYTE>(31 + i)));
    CDialogDIB frame;
    frame.Create(500, 400, 0, 0, 0);
    frame.Draw(100, 100, kAll);
    // DW = 564, DH = 528.
    EXPECT_EQ(At(38, 21), Colour(31));
    EXPECT_EQ(At(100 + 564 - 176, 20), Colour(32));
    EXPECT_EQ(At(36, 100 + 528 - 224), Colour(33));
    EXPECT_EQ(At(100 + 564 - 88, 100 + 528 - 224), Colour(34));
}

TEST_F(DrawableTest, BackgroundDIBTransfersTheClippedPartUnlessHidden)
{
    auto* bitmap = new CMemDIB;
    ASSERT_TRUE(bitmap->Create(16, 30, 20, nullptr, true));
    // The value has blue in its high byte, as a COLORREF does, and is expected back as Rgb555(0,
    // 0, 255).
    bitmap->Fill(0x00FF0000);
    bitmap->SetPixel(29, 19, Rgb555(0, 255, 0));
    bitmap->AddRef();
    CBackgroundDIB background;
    background.SetMemDIB(bitmap);
    background.m_transferParam = -1;
    background.m_blendMode = BLEND_HIDDEN;
    background.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0));
    background.m_blendMode = 0;
    // The bitmap would cover x 10 to 39 and y 10 to 29. The clip's right and bottom are exclusive,
    // so the drawing ends at (29, 24), and (30, 24) is kept free by the clip alone.
    background.Draw(10, 10, RECT {0, 0, 30, 25});
    EXPECT_EQ(At(10, 10), Rgb555(0, 0, 255));
    EXPECT_EQ(At(29, 24), Rgb555(0, 0, 255));
    EXPECT_TRUE(Untouched(30, 24)) << "clipped";
    background.Draw(100, 100, kAll);
    EXPECT_EQ(At(129, 119), Rgb555(0, 255, 0)) << "the matching pixel of the bitmap";
}

TEST_F(DrawableTest, NoHitCtrlIsNeverHitWhereAPlainSpriteWouldBe)
{
    ASSERT_TRUE(m_pictures.AddFilled(600, 8, 8, 9));
    CSprite plain;
    ASSERT_TRUE(plain.SetPicture(600));
    CVornNoHitCtrl noHit;
    ASSERT_TRUE(noHit.SetPicture(600));
    noHit.m_bRectHit = TRUE;
    // The plain sprite has the same picture and is hit at (3, 3), so the misses below come from
    // the class and not from the picture or the point.
    EXPECT_TRUE(plain.HitTest(3, 3));
    for (POINT p : {POINT {0, 0}, POINT {3, 3}, POINT {7, 7}, POINT {-1, 20}})
        EXPECT_FALSE(noHit.HitTest(p.x, p.y));
    EXPECT_TRUE(noHit.IsKindOf(RUNTIME_CLASS(CSprite)));
}

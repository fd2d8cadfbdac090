// The kit's text buttons: states, frames and colour records, the parts
// table and its sizes, the parts background, and how the label is drawn.
#include "tests/ui/KitDrawFixture.h"

#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

namespace {

// The state and size tests are plain TEST because they draw nothing; tests that read the back
// buffer use this fixture, which brings the synthetic pictures, the clip area kAll and the Pixel
// and FirstColumn probes.
class TextButtonTest : public KitDrawFixture { };

} // namespace

TEST(TextButtonStates, FrameMapShowsTheDisabledFrameInEveryDisabledState)
{
    CVornTextBtn button;
    const int frames[8] = {0, 1, 2, 2, 3, 3, 3, 3};
    // Bit 8 of the state counts in the five-way state alone: 0 becomes 1 when it is set, and 4 to
    // 7 give 4 instead of 3. The eight-way state and the frame mask it off, so state 12 still
    // shows frame 3.
    const int five[16] = {0, 1, 2, 2, 3, 3, 3, 3, 1, 1, 2, 2, 4, 4, 4, 4};
    for (int state = 0; state < 16; ++state) {
        SCOPED_TRACE(state);
        button.SetState(state);
        EXPECT_EQ(button.GetEightWayState(), state & 7);
        EXPECT_EQ(button.GetCurrentFrame(), frames[state & 7]);
        EXPECT_EQ(button.GetFiveWayState(), five[state]);
    }
}

TEST(TextButtonStates, RecordsFillTheEightStatesAndExplanationsFollowTheState)
{
    CVornTextBtn button;
    button.SetColorRecord({10, 11, 12, 13, 14});
    // Five record entries spread over eight states: 2 and 3 share the third entry, 4 and 6 take
    // the fourth, 5 and 7 the fifth.
    EXPECT_EQ(std::vector<int>(button.m_textColours, button.m_textColours + 8),
        (std::vector<int> {10, 11, 12, 12, 13, 14, 13, 14}));
    button.SetOutlineRecord({1, 2, 3, 4, 5});
    // Outline records follow the same spread, so state 5 reads the fifth entry.
    EXPECT_EQ(button.m_outlineColours[5], 5);
    // The flag picks which of two explanations is stored: the TRUE one is read back in the enabled
    // state 1, the FALSE one in the disabled state 5.
    button.SetExplanationId(8100, TRUE);
    button.SetExplanationId(8200, FALSE);
    button.SetState(1);
    EXPECT_EQ(button.GetExplanationId(), 8100);
    button.SetState(5);
    EXPECT_EQ(button.GetExplanationId(), 8200);
}

TEST(TextButtonStates, PartsButtonSizesByStyle)
{
    struct Case {
        int style;
        const char* text;
        LONG cx;
        LONG cy;
    };
    // The width depends on both text and style. For style 0 it is 40 reserved pixels plus four
    // letters of 8, which makes 72. An empty text still has a size.
    const Case cases[] = {{0, "ABCD", 72, 40}, {1, "ABCD", 80, 48}, {2, "", 32, 48}, {3, "AB", 120, 32},
        {5, "ABC", 32, 24}, {9, "ABCDEFG", 68, 28}, {15, "A", 96, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SIZE size {};
        ASSERT_TRUE(GetPartsButtonSize(c.text, c.style, &size));
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
    }
    // The sevens are a marker: a refused style must return FALSE and leave the caller's size as it
    // was.
    SIZE untouched {7, 7};
    EXPECT_FALSE(GetPartsButtonSize("AB", 13, &untouched));
    EXPECT_FALSE(GetPartsButtonSize("AB", 16, &untouched));
    EXPECT_EQ(untouched.cx, 7);
}

TEST_F(TextButtonTest, PictureButtonDrawsItsStateFrameAndTheLabelShiftedWhileDown)
{
    // Picture 117 has four frames of 112 x 48 filled with colours 100 to 103, so the colour of one
    // pixel tells which frame was drawn.
    ASSERT_TRUE(m_pictures.AddFrames(117, 112, 48, 4, 100));
    CVornTextBtn button;
    button.SetTextSized("AB", 112, 48, -1, 1, 0x80101010);
    ASSERT_TRUE(button.SetPicture(117));
    EXPECT_EQ(button.GetWidth(), 112) << "one frame of the picture";
    button.Draw(100, 100, kAll);
    EXPECT_EQ(Pixel(101, 101), CSyntheticPictures::Colour(100));
    // The label: font 1, two letters centred: offset (48, 16) less 1; a
    // letter is lit from column 1 and row 2 of its cell.
    EXPECT_EQ(FirstColumn(100 + 16 - 1 + 5, 100, 212, TestFontColours::kYellow), 100 + 48 - 1 + 1);

    // State 2 shows frame 2. The label's offset changes from -1 to +1 on both axes, so its first
    // lit column goes from 148 to 150.
    button.SetState(2);
    button.Draw(100, 100, kAll);
    EXPECT_EQ(Pixel(101, 101), CSyntheticPictures::Colour(102));
    EXPECT_EQ(FirstColumn(100 + 16 + 1 + 5, 100, 212, TestFontColours::kYellow), 100 + 48 + 1 + 1)
        << "moved by the pressed offset";

    // Every disabled state shows frame 3. Only entries 4 to 7 are set to colour 2, so red letters
    // prove that the label's colour was looked up by state.
    button.SetState(4);
    int colours[8] = {7, 7, 7, 7, 2, 2, 2, 2};
    button.SetStateColors(colours);
    // Read before the draw, so that a style left changed by drawing the disabled button shows up
    // in the comparison below.
    const WORD style = button.m_pTextSprite->m_style;
    button.Draw(100, 100, kAll);
    EXPECT_EQ(Pixel(101, 101), CSyntheticPictures::Colour(103));
    EXPECT_EQ(FirstColumn(100 + 16 - 1 + 5, 100, 212, TestFontColours::kRed), 100 + 48 - 1 + 1);
    EXPECT_EQ(button.m_pTextSprite->m_style, style) << "a disabled button puts the label's style back";
    // A disabled button still counts as hit. The point is relative to the button, and 113 lies
    // beyond its width of 112.
    EXPECT_TRUE(button.HitTest(5, 5));
    EXPECT_FALSE(button.HitTest(113, 5));
}

TEST_F(TextButtonTest, ALabelPlacedOnOneAxisKeepsTheBasePlaceOnTheOther)
{
    ASSERT_TRUE(m_pictures.AddFrames(117, 112, 48, 4, 100));
    CVornTextBtn button;
    button.SetTextSized("AB", 112, 48, -1, 1, 0x80101010);
    ASSERT_TRUE(button.SetPicture(117));
    // x set, y left to the base (vertically centred: 16 less 1).
    button.SetLabelPosition(20, CVornTextBtn::kNoOverride);
    button.Draw(100, 100, kAll);
    // A position that was set is used as it stands, without the -1 of the centred place: the label
    // starts at 120 and its first lit column is 121.
    EXPECT_EQ(FirstColumn(100 + 16 - 1 + 5, 100, 212, TestFontColours::kYellow), 100 + 20 + 1);
    // y set, x left to the base (centred: 48 less 1).
    button.SetLabelPosition(CVornTextBtn::kNoOverride, 4);
    // The second call replaces both axes, so the x of 20 set before no longer counts.
    button.Draw(100, 100, kAll);
    EXPECT_EQ(FirstColumn(100 + 4 + 5, 100, 212, TestFontColours::kYellow), 100 + 48 - 1 + 1);
}

TEST_F(TextButtonTest, PartsBackgroundHasLeftAndRightEndsAroundATiledMiddleInEveryFrame)
{
    // Style 4 pictures: ends of 4 x 24, a middle of 6 x 24, four frames each.
    ASSERT_TRUE(m_pictures.AddFrames(5998, 4, 24, 4, 10));
    ASSERT_TRUE(m_pictures.AddFrames(5999, 6, 24, 4, 20));
    ASSERT_TRUE(m_pictures.AddFrames(6000, 4, 24, 4, 30));
    CVornTextPartsBtn button;
    // The ends take 4 columns each and leave 32 for the middle. Tiles of 6 do not fit evenly (five
    // make 30), so the last one has to stop at column 36, where the right end begins.
    button.SetupFromTable("AB", 40, 24, -1, 4);
    ASSERT_NE(button.m_pBackground, nullptr);
    EXPECT_EQ(button.m_pBackground->GetWidth(), 40);
    button.Draw(0, 0, kAll);
    EXPECT_EQ(Pixel(1, 12), CSyntheticPictures::Colour(10));
    EXPECT_EQ(Pixel(4, 12), CSyntheticPictures::Colour(20));
    EXPECT_EQ(Pixel(35, 12), CSyntheticPictures::Colour(20));
    EXPECT_EQ(Pixel(36, 12), CSyntheticPictures::Colour(30));
    EXPECT_EQ(Pixel(39, 12), CSyntheticPictures::Colour(30));
    button.SetState(3); // current and down: frame 2
    button.Draw(0, 0, kAll);
    // Each of the three parts must switch to frame 2, hence its base colour plus 2. Rows 1 and 12
    // are both probed, so the parts cover the height as well.
    EXPECT_EQ(Pixel(1, 12), CSyntheticPictures::Colour(12));
    EXPECT_EQ(Pixel(20, 1), CSyntheticPictures::Colour(22));
    EXPECT_EQ(Pixel(37, 1), CSyntheticPictures::Colour(32));
}

TEST_F(TextButtonTest, ReservedWidthCentresTheLabelAfterTheTextOffset)
{
    CVornTextPartsBtn button;
    // The label is centred in what is left after the reserved width, then moved by the text
    // offset. Here nothing is left over, so it starts at 16.
    button.SetupFromTable("ABCD", 72, 40, -1, 0); // text at 16, 9, 40 reserved: (72 - 40 - 32) / 2 = 0
    button.Draw(0, 0, kAll);
    EXPECT_EQ(FirstColumn(9 + 5, 0, 72, TestFontColours::kYellow), 16 + 1);
    button.SetupFromTable("AB", 100, 24, -1, 13); // row 13 starts its label at the left
    GetBackBuffer()->Fill(0);
    button.Draw(0, 100, kAll);
    // The start is column 0 less the usual 1. The letter's own first column is dark, so the first
    // lit one lands on 0.
    EXPECT_EQ(FirstColumn(100 + 4 + 5, 0, 100, TestFontColours::kYellow), -1 + 1);
}

TEST_F(TextButtonTest, SecondLabelMovesWithThePressedButton)
{
    CVornText2Btn button;
    // The main label is empty, so any yellow found below comes from the second label.
    button.SetTextSized("", 200, 48, -1, 1, 0x80101010);
    button.SetSecondLabel(20, 10, "AB", 2, 1);
    // Drawn in the state's colours (7, yellow), shifted by the pressed offset while down.
    button.Draw(0, 0, kAll);
    EXPECT_EQ(FirstColumn(10 + 5, 0, 200, TestFontColours::kYellow), 20 + 1);
    button.SetState(2);
    button.Draw(0, 100, kAll);
    // Pressing moves the second label by 2 on both axes, from (20, 10) to (22, 12). Unlike a
    // centred main label it has no -1 while the button is up.
    EXPECT_EQ(FirstColumn(100 + 12 + 5, 0, 200, TestFontColours::kYellow), 22 + 1);
    // A null text removes the second label and clears its pointer.
    button.SetSecondLabel(0, 0, nullptr, 0, 0);
    EXPECT_EQ(button.m_pSecondLabel, nullptr);
}

TEST_F(TextButtonTest, CentredPictureBitmapTakesTheMiddleColumns)
{
    // Each column holds its own number plus 1, so a copied pixel names its source: column 5 gives
    // 6 and column 14 gives 15.
    ASSERT_TRUE(m_pictures.Add(90, 20, 4, [](int x, int) { return static_cast<BYTE>(x + 1); }));
    CMemDIB* bitmap = CreateCentredPictureDIB(10, 4, 90);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 10);
    EXPECT_EQ(*bitmap->PixelAddress(0, 0), 6) << "from column (20 - 10) / 2";
    EXPECT_EQ(*bitmap->PixelAddress(9, 3), 15);
    // The caller gets the one reference to the new bitmap and has to release it.
    EXPECT_EQ(bitmap->GetRefCount(), 1);
    bitmap->Release();
    // A width of zero and a picture number that was not added both give null, so callers must
    // check the result.
    EXPECT_EQ(CreateCentredPictureDIB(0, 4, 90), nullptr);
    EXPECT_EQ(CreateCentredPictureDIB(10, 4, 91), nullptr);
}

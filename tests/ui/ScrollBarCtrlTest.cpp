// The scroll bar alone: thumb geometry, presses on its parts, the empty
// range and the thumb that fills the track, and its drawing.
#include <gtest/gtest.h>

#include "framework/draw/DIB.h"
#include "framework/view/ScreenPresent.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/dialog/ScrollBarCtrl.h"

namespace {

// Drives the scroll bar directly, without a dialog, and checks thumb length, position, pressed
// part and drawn pixels. Most tests build the bar through Make, then send presses, drags or timer
// ticks in the bar's own coordinates. The thumb geometry is the base of it all: it follows from
// height, maximum and page, and it decides which part a press meets. SetUp registers the pictures
// with a colour per frame, so the drawing test can tell parts and frames apart.
class ScrollBarCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tracks are 300 high, more than the bars of 200 used here, so drawing has to cut them
        // to the bar. Where frames are told apart, the colour is the base plus the frame number.
        ASSERT_TRUE(m_pictures.AddFrames(374, 16, 300, 2, 10));
        ASSERT_TRUE(m_pictures.AddFrames(375, 16, 300, 2, 20));
        ASSERT_TRUE(m_pictures.AddFrames(373, 16, 16, 4, 30));
        ASSERT_TRUE(m_pictures.AddFrames(372, 16, 16, 4, 40));
        ASSERT_TRUE(m_pictures.AddFrames(377, 16, 8, 2, 50));
        ASSERT_TRUE(m_pictures.AddFrames(378, 16, 4, 2, 60));
        ASSERT_TRUE(m_pictures.AddFrames(379, 16, 4, 2, 70));
    }

    // A bar of the given height and range: position 0, page set after the maximum.
    static void Make(CVornScrollBarCtrl& bar, int height, int maximum, int page)
    {
        bar.Setup(height, 0, 0, 0, 0, 0);
        bar.SetMaximum(maximum);
        // The page comes last because the thumb length needs both values.
        bar.SetPage(page);
    }

    CSyntheticPictures m_pictures;
};

} // namespace

TEST_F(ScrollBarCtrlTest, ThumbLengthAndTopFollowPageAndPosition)
{
    CVornScrollBarCtrl bar;
    Make(bar, 200, 10, 5);
    // The arrows take 16 each and leave a track of 168. The thumb gets 168 * 5 / (5 + 10) = 56.
    EXPECT_EQ(bar.GetThumbLength(), 56);
    EXPECT_EQ(bar.GetThumbTop(), 16);
    bar.SetPosition(10);
    // The thumb can travel 168 - 56 = 112, and at the maximum it has gone the whole way: 16 + 112
    // = 128.
    EXPECT_EQ(bar.GetThumbTop(), 128);
    // A small page keeps the shortest thumb.
    bar.SetPage(1);
    // The share would be 168 * 1 / 11 = 15, so the lower limit of 32 applies.
    EXPECT_EQ(bar.GetThumbLength(), 32);
}

TEST_F(ScrollBarCtrlTest, SetupKeepsTheShortestThumbUntilTheRangeIsGiven)
{
    CVornScrollBarCtrl bar;
    // The maximum 10 and page 5 given here do not size the thumb yet, or it would be 56 long. The
    // position 3 is taken at once.
    bar.Setup(200, 0, 10, 5, 3, 0);
    EXPECT_EQ(bar.GetThumbLength(), 32);
    EXPECT_EQ(bar.GetPosition(), 3);
    EXPECT_EQ(bar.GetWidth(), 16);
    EXPECT_EQ(bar.GetHeight(), 200);
}

TEST_F(ScrollBarCtrlTest, EmptyRangeAndFullTrackThumbDivideByNothing)
{
    CVornScrollBarCtrl empty;
    empty.Setup(200, 0, 0, 0, 0, 0);
    EXPECT_EQ(empty.GetThumbTop(), 16);
    // With page and maximum both 0 the thumb's share has a divisor of 0, so the shortest length
    // must be used instead.
    empty.SetPage(0); // page + maximum = 0
    EXPECT_EQ(empty.GetThumbLength(), 32);

    // A 64-pixel bar: the 32-pixel thumb fills the whole track.
    CVornScrollBarCtrl full;
    // The track is 64 - 32 = 32 long, exactly the shortest thumb. There is no travel left to
    // divide by when a position is turned into a place or back.
    Make(full, 64, 10, 5);
    full.SetPosition(4);
    EXPECT_EQ(full.GetThumbTop(), 16) << "the thumb stays at the top";
    full.OnPress(4, 20);
    ASSERT_EQ(full.GetPressedPart(), CVornScrollBarCtrl::kPartThumb);
    // The drag is still reported as handled, although it cannot move anything.
    EXPECT_TRUE(full.OnDrag({4, 40}, RECT {0, 0, 16, 64}));
    EXPECT_EQ(full.GetPosition(), 4) << "the position is kept";

    CVornScrollBarCtrl noRange;
    // A maximum of 0 leaves one possible position, so a drag far down the bar must stay at 0.
    Make(noRange, 200, 0, 5);
    noRange.OnPress(4, 20);
    EXPECT_TRUE(noRange.OnDrag({4, 120}, RECT {0, 0, 16, 200}));
    EXPECT_EQ(noRange.GetPosition(), 0);
}

TEST_F(ScrollBarCtrlTest, PressesOnEachPart)
{
    // One press: the position before it, the y where it lands, the part it must meet and the
    // position after it.
    struct Case {
        const char* what;
        int position;
        int y;
        int part;
        int after;
    };
    // Height 200, maximum 10, page 5: thumb 56 long, at 16 for position 0.
    const Case cases[] = {
        {"up arrow", 5, 4, CVornScrollBarCtrl::kPartUpArrow, 4},
        {"up arrow at the minimum", 0, 4, CVornScrollBarCtrl::kPartUpArrow, 0},
        {"down arrow", 5, 190, CVornScrollBarCtrl::kPartDownArrow, 6},
        {"down arrow at the maximum", 10, 190, CVornScrollBarCtrl::kPartDownArrow, 10},
        {"track below the thumb", 0, 150, CVornScrollBarCtrl::kPartTrack, 5},
        {"track above the thumb", 8, 20, CVornScrollBarCtrl::kPartTrack, 3},
        {"track below the thumb, near the maximum", 7, 190 - 20, CVornScrollBarCtrl::kPartTrack, 10},
        {"thumb", 0, 30, CVornScrollBarCtrl::kPartThumb, 0},
    };
    // An arrow moves by 1 and the track by the page of 5, both held to the range: from 7 a page
    // down would give 12 and ends at 10. For position 8 the thumb starts at 16 + 112 * 8 / 10 =
    // 105, so y 20 lies above it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new bar, so no pressed part or state is carried over.
        CVornScrollBarCtrl bar;
        Make(bar, 200, 10, 5);
        bar.SetPosition(c.position);
        bar.OnPress(4, c.y);
        EXPECT_EQ(bar.GetPressedPart(), c.part);
        EXPECT_EQ(bar.GetState(), CVornScrollBarCtrl::kPressed);
        EXPECT_EQ(bar.GetPosition(), c.after);
    }
}

TEST_F(ScrollBarCtrlTest, TrackPressDoesNotRepeat)
{
    CVornScrollBarCtrl bar;
    Make(bar, 200, 10, 3);
    bar.OnPress(4, 150);
    EXPECT_EQ(bar.GetPosition(), 3);
    // After the press the thumb covers about 55 to 92, so y 150 is still below it. A repeating
    // track would move on to 6 here.
    for (int i = 0; i < 4; ++i)
        bar.OnRepeatTimer();
    EXPECT_EQ(bar.GetPosition(), 3);
    EXPECT_FALSE(bar.OnRelease(4, 150)) << "a release over the track is no click";
}

TEST_F(ScrollBarCtrlTest, DrawsTracksArrowsAndThumbInsideTheBar)
{
    // The screen rectangle and depth are set before the buffers are created.
    SetScreenRect(RECT {0, 0, 1024, 768});
    SetScreenColourDepth(16);
    ASSERT_TRUE(CreateScreenBuffers());
    CVornScrollBarCtrl bar;
    Make(bar, 200, 10, 5);
    const RECT all {0, 0, 1024, 768};
    const auto at = [](int x, int y) {
        // A pixel is two bytes with the low byte first, which fits the depth of 16 set above.
        const BYTE* p = GetBackBuffer()->PixelAddress(x, y);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    };
    // Taken before drawing at a point just below the bar, which ends at y 299. It also stands for
    // the ground to the right.
    const WORD before = at(104, 301);
    bar.Draw(100, 100, all);
    EXPECT_EQ(at(104, 104), CSyntheticPictures::Colour(30)) << "up arrow, frame 0";
    EXPECT_EQ(at(104, 295), CSyntheticPictures::Colour(40)) << "down arrow";
    // Drawing starts two pixels below GetThumbTop, which gives 16 for this position.
    EXPECT_EQ(at(104, 100 + 18), CSyntheticPictures::Colour(60)) << "the thumb is drawn from 18";
    EXPECT_EQ(at(104, 100 + 18 + 30), CSyntheticPictures::Colour(50)) << "the thumb's middle";
    EXPECT_EQ(at(104, 100 + 18 + 54), CSyntheticPictures::Colour(70)) << "its bottom";
    EXPECT_EQ(at(104, 100 + 150), CSyntheticPictures::Colour(20)) << "the lower track lies over the upper";
    EXPECT_EQ(at(104, 301), before) << "nothing below the bar";
    EXPECT_EQ(at(117, 150), before) << "nothing right of it";

    // The position is already 0, so this press changes the arrow's frame and leaves the thumb
    // where it was.
    bar.OnPress(4, 4);
    bar.Draw(100, 100, all);
    EXPECT_EQ(at(104, 104), CSyntheticPictures::Colour(32)) << "the pressed arrow shows frame 2";
    FreeScreenBuffers();
}

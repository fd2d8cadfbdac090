// The slider: value and fill in proportion, the knob placed beside the bar,
// points of the track turned into values, and only the filled part drawn.
#include "tests/ui/DrawableFixture.h"

#include "tests/ui/DialogKitFixture.h"

#include "framework/draw/VisualObject.h"
#include "ui/dialog/SliderCtrl.h"

namespace {

constexpr PictureId kBar = 700; // 100 x 8
constexpr PictureId kTall = 701; // 8 x 50
constexpr PictureId kKnob = 702; // 10 x 6

// The track object stands at (200, 100), away from the origin, so that the knob's expected
// positions show whether the track's own place was added.
class SliderTest : public DrawableTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pictures.AddFilled(kBar, 100, 8, 40));
        ASSERT_TRUE(m_pictures.AddFilled(kTall, 8, 50, 41));
        ASSERT_TRUE(m_pictures.AddFilled(kKnob, 10, 6, 42));
        m_knobSprite.SetPicture(kKnob);
        m_track.m_x = 200;
        m_track.m_y = 100;
        m_knob.m_pSprite = &m_knobSprite;
    }
    void TearDown() override
    {
        // The sprite pointers are cleared before the visual objects are destroyed. The knob's
        // sprite is a plain member of this fixture, so its lifetime must not hang on the object
        // that points to it.
        m_knob.m_pSprite = nullptr;
        m_track.m_pSprite = nullptr;
    }

    CVornCGSliderCtrl m_slider;
    CSprite m_knobSprite;
    CVisualObject m_track;
    CVisualObject m_knob;
};

} // namespace

TEST_F(SliderTest, SetupClampsTheValueAndMinusOneStartsAtTheMinimum)
{
    struct Case {
        int minimum, maximum, value, expected, fill;
    };
    // The fill is the value's share of the range times the 100 pixels of the bar: 35 in 10..60
    // gives 25 / 50, so 50 pixels. A start of -1 means the minimum even where -1 is itself a valid
    // value, as in -5..5, which starts at -5. The range 7..7 has no width to divide by and counts
    // as full.
    for (const Case& c : {Case {10, 60, -1, 10, 0}, Case {10, 60, 5, 10, 0}, Case {10, 60, 99, 60, 100},
             Case {10, 60, 35, 35, 50}, Case {-5, 5, -1, -5, 0}, Case {7, 7, 3, 7, 100}, Case {7, 7, 7, 7, 100}}) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " from " << c.value);
        m_slider.Setup(&m_track, kBar, c.minimum, c.maximum, c.value, FALSE, nullptr);
        EXPECT_EQ(m_slider.GetTrackLength(), 100);
        EXPECT_EQ(m_slider.GetValue(), c.expected);
        EXPECT_EQ(m_slider.GetFillLength(), c.fill) << "minimum = maximum shows a full bar";
    }
}

TEST_F(SliderTest, KnobStandsBelowAHorizontalBarAndBesideAVerticalOne)
{
    // 50 of 200 fills 25 of the 100 pixels, and the knob, 10 wide, is centred on that point by
    // taking off 5. Its y is the track's plus the bar's height of 8.
    m_slider.Setup(&m_track, kBar, 0, 200, 50, FALSE, &m_knob);
    EXPECT_EQ(m_knob.m_x, 200 + 25 - 5);
    EXPECT_EQ(m_knob.m_y, 100 + 8);
    // SetValue clamps to the maximum and moves the knob too, here to the far end of the bar.
    m_slider.SetValue(500);
    EXPECT_EQ(m_slider.GetValue(), 200);
    EXPECT_EQ(m_knob.m_x, 200 + 100 - 5);

    CVornCGSliderCtrl vertical;
    // A vertical bar is measured from its bottom: 2 of 10 fills 10 of the 50 pixels, so the end of
    // the fill is at 100 + 50 - 10 = 140, and half the knob's height of 6 comes off that.
    vertical.Setup(&m_track, kTall, 0, 10, 2, TRUE, &m_knob);
    EXPECT_EQ(vertical.GetTrackLength(), 50);
    EXPECT_EQ(m_knob.m_x, 200 + 8);
    EXPECT_EQ(m_knob.m_y, 100 + 50 - 10 - 3);
}

TEST_F(SliderTest, PointsOfTheTrackBecomeValues)
{
    // Points are relative to the track, not to the screen. The range of 200 over 100 pixels makes
    // each pixel worth 2, so x = 50 gives 100 + 100 = 200.
    m_slider.Setup(&m_track, kBar, 100, 300, 100, FALSE, &m_knob);
    EXPECT_EQ(m_slider.SetFromPoint(50, 3), 200);
    EXPECT_EQ(m_knob.m_x, 200 + 50 - 5);
    EXPECT_EQ(m_slider.SetFromPoint(-20, 3), 100) << "clamped to the track";
    EXPECT_EQ(m_slider.SetFromPoint(150, 3), 300);

    CVornCGSliderCtrl vertical;
    vertical.Setup(&m_track, kTall, 0, 1000, 0, TRUE, nullptr);
    EXPECT_EQ(vertical.SetFromPoint(4, 0), 1000) << "the top of a vertical slider is its maximum";
    // The minimum belongs to y = 50, one past the last row of the bar. At y = 40 there are 10 of
    // 50 pixels below the point, which is a fifth of 1000.
    EXPECT_EQ(vertical.SetFromPoint(4, 50), 0);
    EXPECT_EQ(vertical.SetFromPoint(4, 40), 200);
}

TEST_F(SliderTest, AMissingPictureLeavesNoTrackAndTakesTheMinimumWithoutDividing)
{
    // A working bar is set up first, so that a track length or fill left over from it would be
    // noticed after the second Setup fails to find its picture.
    m_slider.Setup(&m_track, kBar, 10, 500, 250, FALSE, &m_knob);
    m_slider.Setup(&m_track, 9999, 10, 500, 250, FALSE, &m_knob);
    EXPECT_EQ(m_slider.GetTrackLength(), 0) << "nothing left of the bar set up before";
    EXPECT_EQ(m_slider.GetFillLength(), 0);
    // With a track length of 0 a point has no proportion to work out, so the result is the minimum
    // of 10 and not the 250 passed to Setup.
    EXPECT_EQ(m_slider.SetFromPoint(30, 0), 10);
    EXPECT_EQ(m_slider.GetValue(), 10);
    m_slider.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0));
}

TEST_F(SliderTest, OnlyTheFilledPartOfTheBarIsDrawn)
{
    // 3 of 10 fills 30 pixels, which are columns 20 to 49 when drawn at x = 20. Column 50 is the
    // first one that must stay untouched.
    m_slider.Setup(&m_track, kBar, 0, 10, 3, FALSE, nullptr);
    m_slider.Draw(20, 30, kAll);
    EXPECT_EQ(At(20, 30), Colour(40));
    EXPECT_EQ(At(49, 37), Colour(40));
    EXPECT_TRUE(Untouched(50, 30));

    CVornCGSliderCtrl vertical;
    // 4 of 10 fills 20 of the 50 rows, counted from the bottom: rows 30 to 49 of the bar are drawn
    // and row 29 is not.
    vertical.Setup(&m_track, kTall, 0, 10, 4, TRUE, nullptr);
    vertical.Draw(300, 30, kAll);
    EXPECT_TRUE(Untouched(300, 30 + 29)) << "a vertical bar fills from its bottom";
    EXPECT_EQ(At(300, 30 + 30), Colour(41));
    EXPECT_EQ(At(307, 30 + 49), Colour(41));

    // The surface is wiped because the point checked below lies in the part that the visible bar
    // has just filled.
    Clear();
    vertical.m_blendMode = BLEND_HIDDEN;
    vertical.Draw(300, 30, kAll);
    EXPECT_TRUE(Untouched(300, 79));
}

TEST_F(SliderTest, TheKnobsPictureCountsAsTheSlider)
{
    m_slider.Setup(&m_track, kBar, 0, 100, 0, FALSE, &m_knob);
    // Knob at (195, 108), 10 x 6: the slider's point (0, 12) is the knob's (5, 4).
    EXPECT_TRUE(m_slider.HitTest(50, 4)) << "the bar";
    EXPECT_TRUE(m_slider.HitTest(0, 12)) << "the knob";
    // This point is (220, 112) on the screen: below the bar, which ends at y = 108, and to the
    // right of the knob, which ends at x = 205.
    EXPECT_FALSE(m_slider.HitTest(20, 12));
}

// In a dialog -----------------------------------------------------------------------

namespace {

class CSliderDialog : public CKitDialog {
public:
    using CKitDialog::CKitDialog;
    // Control 30 is answered with the dialog's own slider, so the slider tested is the one the
    // dialog draws and sends the mouse to.
    CDIB* GetControlPicture(int id) override { return id == 30 ? &slider : CKitDialog::GetControlPicture(id); }
    ~CSliderDialog() override
    {
        // The window has to go while this class is still whole. In the base destructor the slider
        // would already be destroyed and the override of GetControlPicture no longer in force.
        if (m_hWnd)
            DestroyWindow();
    }
    CVornCGSliderCtrl slider;
};

class SliderDialogTest : public DialogKitFixture { };

} // namespace

TEST_F(SliderDialogTest, PressAndDragSetTheValueAndEachChangeIsACommand)
{
    ASSERT_TRUE(m_pictures.AddFilled(kBar, 100, 8, 40));
    // The game's slider is no drag control of the framework: the game dialog handles its presses.
    std::vector<DialogControl> controls {MakeGameControl(kKindSlider, 0, 30, 20, 40, 100, 8)};
    DialogTemplate t = MakeTemplate(controls, RECT {300, 200, 700, 500});
    CSliderDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.CreateDefault());
    CVisualObject* track = dialog.GetControlObject(30);
    ASSERT_NE(track, nullptr);
    // The track object is fetched from the created dialog, so Setup has to come after
    // CreateDefault. The range of 1000 over 100 pixels makes each pixel worth 10.
    dialog.slider.Setup(track, kBar, 0, 1000, 0, FALSE, nullptr);

    // The press lands 25 pixels along the bar, which gives the value 250.
    const POINT at = At(dialog, 30, 25, 4);
    m_backend.MouseMove(at.x, at.y);
    m_backend.MouseDown(0, at.x, at.y);
    Pump();
    EXPECT_EQ(dialog.slider.GetValue(), 250);
    EXPECT_TRUE(dialog.slider.IsDragging());
    EXPECT_EQ(dialog.commands, std::vector<int> {30});

    // The pointer is now at 50 pixels, but 30 lower and thus outside the bar of 8. A drag in
    // progress must not depend on the hit test.
    m_backend.MouseMove(at.x + 25, at.y + 30, MK_LBUTTON);
    Pump();
    EXPECT_EQ(dialog.slider.GetValue(), 500) << "dragging follows the pointer off the bar";
    // Only y changes here. A horizontal slider keeps its value, so the list of commands must not
    // grow.
    m_backend.MouseMove(at.x + 25, at.y + 31, MK_LBUTTON);
    Pump();
    EXPECT_EQ(dialog.commands, (std::vector<int> {30, 30})) << "no command without a change";

    m_backend.MouseUp(0, at.x + 25, at.y);
    Pump();
    EXPECT_FALSE(dialog.slider.IsDragging());
    // The move still reports the left button as held. The drag must have been ended by the release
    // itself, or the value would go to 950.
    m_backend.MouseMove(at.x + 70, at.y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(dialog.slider.GetValue(), 500) << "released: moves no longer drag";
}

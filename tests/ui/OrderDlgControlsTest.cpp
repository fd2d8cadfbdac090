// The order dialogs' separator, picture button and toggle button, checked by
// the pixels they leave on a back buffer.
#include "tests/ui/DrawableFixture.h"

#include "ui/dialog/OrderDlgControls.h"

namespace {

class OrderDlgControlsTest : public DrawableTest { };

// Separator ----------------------------------------------------------------------

struct SeparatorCase {
    int width;
    int copies;
};

// Has its own fixture class because a value-parameterized test also needs WithParamInterface.
class OrderSeparatorWidths : public DrawableTest, public ::testing::WithParamInterface<SeparatorCase> { };

TEST_P(OrderSeparatorWidths, WholeCopiesOfPicture185AndABlankRemainder)
{
    const SeparatorCase& c = GetParam();
    // An 8 x 8 picture whose column tells itself; its rows below 5 are another colour.
    ASSERT_TRUE(m_pictures.Add(185, 8, 8, [](int x, int y) { return static_cast<BYTE>(y < 5 ? 10 + x : 50); }));
    COrderDlgSeparator separator;
    // The width is set after picture 185 exists, since the strip is put together from it.
    separator.SetWidth(c.width);
    EXPECT_EQ(separator.GetWidth(), c.width);
    EXPECT_EQ(separator.GetHeight(), 5);
    separator.Draw(0, 0, kAll);
    for (int x = 0; x < c.width; ++x) {
        SCOPED_TRACE(x);
        // Width 20 holds two whole copies, columns 0 to 15, and leaves 16 to 19 blank. Inside a
        // copy x % 8 gives the source column, so x = 9 must show 11.
        if (x < 8 * c.copies) {
            EXPECT_EQ(At(x, 0), Colour(static_cast<BYTE>(10 + x % 8)));
            EXPECT_EQ(At(x, 4), Colour(static_cast<BYTE>(10 + x % 8)));
        } else {
            EXPECT_TRUE(Untouched(x, 0)) << "colour 0: blank";
        }
    }
    EXPECT_TRUE(Untouched(0, 5)) << "five rows only";
}

INSTANTIATE_TEST_SUITE_P(Widths, OrderSeparatorWidths,
    ::testing::Values(SeparatorCase {20, 2}, // two copies and 4 blank pixels
        SeparatorCase {6, 0}, // narrower than the picture: a blank strip
        SeparatorCase {16, 2}));

TEST_F(OrderDlgControlsTest, ANegativeSeparatorWidthBuildsNothing)
{
    ASSERT_TRUE(m_pictures.AddFilled(185, 8, 8, 10));
    COrderDlgSeparator separator;
    // A valid strip is built first, so the call with -1 must also drop an existing line and not
    // merely fail to make one.
    separator.SetWidth(16);
    ASSERT_NE(separator.GetLine(), nullptr);
    separator.SetWidth(-1);
    EXPECT_EQ(separator.GetLine(), nullptr);
    // Drawing without a line must do nothing.
    separator.Draw(0, 0, kAll);
    EXPECT_TRUE(Untouched(0, 0));
}

// Picture button -------------------------------------------------------------------

struct ButtonStateCase {
    int state;
    int column;
};

class OrderPictureButtonStates : public DrawableTest, public ::testing::WithParamInterface<ButtonStateCase> { };

TEST_P(OrderPictureButtonStates, StateBitsChooseTheColumn)
{
    const ButtonStateCase& c = GetParam();
    // Five 100-wide states, each filled with 20 + its column.
    ASSERT_TRUE(m_pictures.AddFrames(181, 100, 30, 5, 20));
    COrderDlgCGButton button;
    button.SetButtonPicture(181);
    // The width is a quarter of the sheet although the sheet holds five states, so the button
    // reports 125 while a state is drawn 100 wide. Layout code that uses GetWidth gets the larger
    // number.
    EXPECT_EQ(button.GetWidth(), 125) << "a quarter of the 500-wide sheet";
    EXPECT_EQ(button.GetHeight(), 30);
    button.SetState(c.state);
    button.Draw(10, 10, kAll);
    EXPECT_EQ(At(10, 10), Colour(static_cast<BYTE>(20 + c.column)));
    // The last pixel of the 100 x 30 state picture drawn at 10, 10.
    EXPECT_EQ(At(109, 39), Colour(static_cast<BYTE>(20 + c.column)));
    EXPECT_TRUE(Untouched(110, 10)) << "each state picture is 100 wide";
}

// Bit 2 outranks bit 1, so state 3 shows column 2 just as state 2 does. Bit 4 outranks both: 4 and
// 6 show column 3, and 5, which adds bit 1, shows column 4.
INSTANTIATE_TEST_SUITE_P(States, OrderPictureButtonStates,
    ::testing::Values(ButtonStateCase {0, 0}, ButtonStateCase {1, 1}, ButtonStateCase {2, 2}, ButtonStateCase {3, 2},
        ButtonStateCase {4, 3}, // disabled elsewhere
        ButtonStateCase {5, 4}, // disabled under the pointer
        ButtonStateCase {6, 3}));

// Toggle button ---------------------------------------------------------------------

struct ToggleCase {
    BOOL on;
    int state;
    int phase;
    int captionColour;
};

class OrderToggleLooks : public DrawableTest, public ::testing::WithParamInterface<ToggleCase> { };

TEST_P(OrderToggleLooks, FlagAndPointerChooseThePhaseAndTheCaptionsColour)
{
    const ToggleCase& c = GetParam();
    // Caps and middles: phase 0 from 193-195, phase 1 from 190-192, phase 2 from 196-198;
    // each picture filled with its id less 150.
    for (PictureId id = 190; id <= 198; ++id)
        ASSERT_TRUE(m_pictures.AddFilled(id, id % 3 == 2 ? 16 : 20, 32, static_cast<BYTE>(id - 150)));
    COrderDlgToggleButton toggle;
    toggle.Build();
    // An empty caption puts no text over the pixels checked below.
    toggle.SetCaption("");
    EXPECT_EQ(toggle.GetWidth(), 80);
    EXPECT_EQ(toggle.GetHeight(), 32);
    toggle.m_on = c.on;
    toggle.SetState(c.state);
    toggle.Draw(0, 0, kAll);
    // Flag and state are set before Draw, and the phase and the caption's colour are read after
    // it.
    EXPECT_EQ(toggle.GetPhase(), c.phase);
    const PictureId left[] = {193, 190, 196};
    EXPECT_EQ(At(0, 0), Colour(static_cast<BYTE>(left[c.phase] - 150))) << "left cap";
    EXPECT_EQ(At(20, 0), Colour(static_cast<BYTE>(left[c.phase] + 1 - 150))) << "middle";
    // The middle fills the 40 pixels between the caps, from 20 to 59, with tiles of 16, so x = 59
    // falls in the third tile, which is cut to 8.
    EXPECT_EQ(At(59, 31), Colour(static_cast<BYTE>(left[c.phase] + 1 - 150))) << "middle, tiled";
    EXPECT_EQ(At(60, 0), Colour(static_cast<BYTE>(left[c.phase] + 2 - 150))) << "right cap";
    EXPECT_TRUE(Untouched(80, 0));
    EXPECT_EQ(toggle.GetCaption().m_mainColour, c.captionColour);
}

// Off, the pointer changes the phase from 1 to 2 and the caption's colour from 15 to 13. On, the
// phase stays 0 and just the colour tells the states apart: 13 at rest, 7 for states 1 and 2.
INSTANTIATE_TEST_SUITE_P(Looks, OrderToggleLooks,
    ::testing::Values(ToggleCase {FALSE, 0, 1, 15}, ToggleCase {FALSE, 1, 2, 13},
        ToggleCase {TRUE, 0, 0, 13}, // on: phase 0 whatever the pointer
        ToggleCase {TRUE, 1, 0, 7}, ToggleCase {TRUE, 2, 0, 7}));

TEST_F(OrderDlgControlsTest, AToggleHasNoHintUntilItsDialogGivesOne)
{
    COrderDlgToggleButton toggle;
    // -1 means no hint, so a dialog has to set one with SetHintMessage.
    EXPECT_EQ(toggle.GetHintMessage(), -1);
    EXPECT_FALSE(toggle.m_on);
    toggle.SetHintMessage(12345);
    EXPECT_EQ(toggle.GetHintMessage(), 12345);
}

} // namespace

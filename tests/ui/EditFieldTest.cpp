// The kit's text-entry field, the explanation line and the text wrapping
// they share.
#include "tests/ui/DialogKitFixture.h"
#include "tests/ui/KitDrawFixture.h"

#include "platform/win32/Ime.h"
#include "ui/font/TextWrap.h"

namespace {

// Checks text wrapping on its own, then the entry field and the explanation line that are drawn or
// used for input. The drawing tests paint on a buffer and probe single pixels on both sides of an
// expected edge, so a shift of a few pixels shows up. The input test needs the real window
// instead, because the input method's state belongs to that window's context.
class EditFieldDrawTest : public KitDrawFixture { };
class EditFieldInputTest : public DialogKitFixture { };

} // namespace

TEST(TextWrap, LinesOfAtMostTheColumns)
{
    struct Case {
        const char* what;
        const char* text;
        int columns;
        const char* wrapped;
    };
    // Width counts columns, not characters: with 4 columns, ABC leaves one free and the
    // double-byte character needs two, so it moves to the next line. In the escape case the
    // closing sequence stays on the first line, and the break comes just before E.
    const Case cases[] = {
        {"a long line", "ABCDEFGHIJ", 4, "ABCD\nEFGH\nIJ"},
        {"a double-byte character is not split", "ABC中D", 4, "ABC\n中D"},
        {"carriage returns go, line feeds stay", "AB\r\nCD", 4, "AB\nCD"},
        {"escapes take no room", "\x1b[3mABCD\x1b[mEF", 4, "\x1b[3mABCD\x1b[m\nEF"},
        {"a wrapped text wraps the same again", "ABCD\nEFGH\nIJ", 4, "ABCD\nEFGH\nIJ"},
        {"no width: only the carriage returns go", "AB\rCD", 0, "ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(WrapTextToColumns(c.text, c.columns), c.wrapped);
    }
}

TEST_F(EditFieldDrawTest, BoxIsLightWhileFocusedAndWiderForSeveralLines)
{
    CVornEditCtrl field;
    field.Setup(200, 300, 296, 24, 7, 1);
    // The box adds 4 pixels on each side of the size given: 296 + 8 = 304 and 24 + 8 = 32, with
    // the text starting at 200 + 4 and 300 + 4.
    EXPECT_EQ(field.GetWidth(), 304);
    EXPECT_EQ(field.GetHeight(), 32);
    EXPECT_EQ(field.m_nTextX, 204);
    EXPECT_EQ(field.m_nTextY, 304);
    field.SetInputLimits(36, -1, 1);
    field.Draw(200, 300, kAll);
    EXPECT_EQ(Pixel(201, 301), ColourTo555(0x80000000u));
    // The right edge is at 200 + 304 = 504, so column 506 must still show the ground. The same
    // column is probed again below, once the box has grown.
    EXPECT_EQ(Pixel(200 + 304 + 2, 301), m_ground);
    field.SetState(1);
    field.Draw(200, 300, kAll);
    EXPECT_EQ(Pixel(201, 301), ColourTo555(0x80B3C7D1u));
    // Four lines instead of one: the box now ends at 512, so column 506 is covered and 512 is the
    // first column outside it.
    field.SetInputLimits(147, 36, 4);
    field.Draw(200, 300, kAll);
    EXPECT_EQ(Pixel(200 + 304 + 2, 301), ColourTo555(0x80B3C7D1u)) << "8 pixels wider";
    EXPECT_EQ(Pixel(200 + 304 + 8, 301), m_ground);
}

TEST_F(EditFieldDrawTest, LabelShowsTheTextInTheColourOfTheState)
{
    CVornEditCtrl field;
    field.Setup(0, 0, 296, 24, 7, 1);
    field.SetInputLimits(36, -1, 1);
    field.SetText("AB");
    field.SetState(0);
    field.Draw(0, 0, kAll);
    // Font 1 indented by 4; a letter is lit from column 1, row 2.
    EXPECT_EQ(FirstColumn(4 + 5, 0, 100, TestFontColours::kYellow), 5);
}

TEST_F(EditFieldInputTest, NativeInputOpensTheInputMethodOnlyWhenAsked)
{
    CVornEditCtrl field;
    field.Setup(0, 0, 296, 24, 7, 1);
    field.SetInputLimits(36, -1, 1);
    HWND real = GetRealWindow();
    HIMC context = ImmGetContext(real);
    ASSERT_NE(context, nullptr);
    // Known starting modes that differ from the 0x11 and 8 expected during native input, so that
    // both the change and the restoration can be seen.
    ImmSetConversionStatus(context, 0x5, 0x2);
    ImmReleaseContext(real, context);
    // Fetches the context anew on each call and releases it, so each reading shows the state at
    // that moment.
    const auto status = [real] {
        HIMC c = ImmGetContext(real);
        DWORD conversion = 0, sentence = 0;
        ImmGetConversionStatus(c, &conversion, &sentence);
        const BOOL open = ImmGetOpenStatus(c);
        ImmReleaseContext(real, c);
        return std::tuple {open, conversion, sentence};
    };

    field.BeginInput();
    EXPECT_EQ(status(), std::make_tuple(FALSE, DWORD {0x5}, DWORD {0x2})) << "closed and untouched";
    // Ends the plain session before the native flag changes, so the next BeginInput starts from
    // the untouched modes.
    field.EndInput();

    field.SetNativeInput(TRUE);
    field.BeginInput();
    EXPECT_EQ(status(), std::make_tuple(TRUE, DWORD {0x11}, DWORD {8}));
    field.EndInput();
    EXPECT_EQ(status(), std::make_tuple(FALSE, DWORD {0x5}, DWORD {0x2})) << "the modes are put back";
}

TEST_F(EditFieldDrawTest, OnlyTheLatestExplanationLineDraws)
{
    // Both items stay alive throughout, and SetText on one takes the latest place from the other.
    CVornExplanationItem first;
    CVornExplanationItem second;
    first.SetText("AB");
    second.SetText("CD");
    EXPECT_FALSE(first.IsLatest());
    EXPECT_TRUE(second.IsLatest());
    first.Draw(0, 0, kAll);
    EXPECT_EQ(FirstColumn(8 + 5, 0, 1024, TestFontColours::kYellow), -1);
    // Setting the same text again is enough to become the latest, even though nothing in the
    // item's wording changed.
    first.SetText("AB");
    EXPECT_TRUE(first.IsLatest());
    EXPECT_FALSE(second.IsLatest());
    first.Draw(0, 0, kAll);
    EXPECT_NE(FirstColumn(8 + 5, 0, 1024, TestFontColours::kYellow), -1);
}

TEST_F(EditFieldDrawTest, PlateMiddleSpansEightPixelsPerByteAroundTheCentre)
{
    // Three fill indices tell the pieces apart: two end pieces 8 pixels wide and a middle picture
    // of 4 that has to cover 88.
    ASSERT_TRUE(m_pictures.AddFilled(165, 8, 32, 10));
    ASSERT_TRUE(m_pictures.AddFilled(166, 4, 32, 20));
    ASSERT_TRUE(m_pictures.AddFilled(167, 8, 32, 30));
    CVornExplanationItem item;
    item.SetText("ABCDEFGHIJ"); // 10 bytes: a middle of 88 pixels from 412 + 8
    item.Draw(0, 700, kAll);
    // The pairs of probes bracket each border: left end 412 to 419, middle 420 to 507, right end
    // 508 to 515. The x of 0 passed to Draw does not place the plate at the left of the screen.
    EXPECT_EQ(Pixel(411, 701), m_ground);
    EXPECT_EQ(Pixel(412, 701), CSyntheticPictures::Colour(10));
    EXPECT_EQ(Pixel(420, 701), CSyntheticPictures::Colour(20));
    EXPECT_EQ(Pixel(507, 701), CSyntheticPictures::Colour(20));
    EXPECT_EQ(Pixel(508, 701), CSyntheticPictures::Colour(30));
    EXPECT_EQ(Pixel(516, 701), m_ground);
}

// The caret and input-method calls over the headless backend: the caret's
// life is the time text input runs, its hiding nests, a context keeps what
// the game sets and places the input method at the caret, and the
// composition is read back as the backend left it.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Caret.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Ime.h"
#include "platform/win32/System.h"
#include "tests/platform/SystemWindowFixture.h"

namespace {

using CaretIme = SystemWindowTest;

} // namespace

// The calls run as one sequence on the fixture's window, and each expectation depends on the caret
// state left by the calls before it.
TEST_F(CaretIme, CaretLivesWhileTextInputRuns)
{
    // The handle value 3 names no window, so creation is refused. The refused call must leave no
    // caret behind, which is why the SetCaretPos that follows fails too.
    EXPECT_FALSE(CreateCaret(reinterpret_cast<HWND>(static_cast<LONG_PTR>(3)), nullptr, 1, 16)) << "no such window";
    EXPECT_FALSE(SetCaretPos(1, 1));
    ASSERT_TRUE(CreateCaret(m_window, nullptr, 0, 16));
    EXPECT_TRUE(m_backend.m_textInput);
    EXPECT_FALSE(m_backend.m_caretShown) << "a new caret is hidden";
    EXPECT_TRUE(SetCaretPos(40, 50));
    EXPECT_TRUE(ShowCaret(m_window));
    EXPECT_TRUE(m_backend.m_caretShown);
    // The rectangle is built from the caret's position and its size: left 40, right 40 + 1, and
    // bottom 50 + 16 = 66.
    EXPECT_EQ(m_backend.m_caretRect.left, 40);
    EXPECT_EQ(m_backend.m_caretRect.right, 41) << "width 0 is one pixel";
    EXPECT_EQ(m_backend.m_caretRect.bottom, 66);

    // A null window also counts as a hide. Two hides therefore need two shows: the first ShowCaret
    // succeeds yet leaves the caret hidden, and only the second brings it back.
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(HideCaret(m_window));
    EXPECT_TRUE(ShowCaret(m_window));
    EXPECT_FALSE(m_backend.m_caretShown) << "hiding nests";
    EXPECT_TRUE(ShowCaret(m_window));
    EXPECT_TRUE(m_backend.m_caretShown);

    POINT p {};
    EXPECT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 40);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(m_backend.m_caretShown);
    EXPECT_FALSE(m_backend.m_textInput);
    // With the caret destroyed there is no position to read and nothing left to destroy, so both
    // calls report failure.
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretIme, ContextKeepsItsStateAndPlacesTheInputMethod)
{
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    HIMC context = ImmGetContext(m_window);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ImmGetContext(m_window), context) << "one context per window";

    ASSERT_TRUE(CreateCaret(m_window, nullptr, 1, 16));
    // The form carries only a point and an empty rectangle. The height comes from the caret
    // created just above: 200 + 16 = 216.
    const COMPOSITIONFORM point {CFS_POINT, {120, 200}, {0, 0, 0, 0}};
    EXPECT_TRUE(ImmSetCompositionWindow(context, &point));
    EXPECT_EQ(m_backend.m_textInputRect.left, 120);
    EXPECT_EQ(m_backend.m_textInputRect.top, 200);
    EXPECT_EQ(m_backend.m_textInputRect.bottom, 216) << "as high as the caret";
    COMPOSITIONFORM read {};
    EXPECT_TRUE(ImmGetCompositionWindow(context, &read));
    EXPECT_EQ(read.ptCurrentPos.x, 120);

    // Both start at 1 so that the 0 checked for conversion must have been written by the call.
    DWORD conversion = 1, sentence = 1;
    EXPECT_TRUE(ImmGetConversionStatus(context, &conversion, &sentence));
    EXPECT_EQ(conversion, 0u);
    EXPECT_TRUE(ImmSetConversionStatus(context, 0x11, 8));
    EXPECT_TRUE(ImmSetOpenStatus(context, TRUE));
    EXPECT_TRUE(ImmGetConversionStatus(context, &conversion, &sentence));
    EXPECT_EQ(conversion, 0x11u);
    EXPECT_EQ(sentence, 8u);
    EXPECT_TRUE(ImmGetOpenStatus(context));
    EXPECT_TRUE(ImmReleaseContext(m_window, context));

    // Nothing destroys the caret or the context explicitly here; losing the window has to end
    // both, even though the handle value is still held.
    sys::DestroyWindow(m_window);
    EXPECT_FALSE(ImmSetOpenStatus(context, TRUE)) << "gone with its window";
    EXPECT_FALSE(SetCaretPos(0, 0)) << "and so is the caret";
}

TEST_F(CaretIme, CompositionStringIsReadAsTheBackendLeftIt)
{
    HIMC context = ImmGetContext(m_window);
    m_backend.Compose("國中", 2);
    // A null buffer of length 0 asks for the size in bytes: two characters of two bytes each give
    // 4.
    EXPECT_EQ(ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0), 4);
    char buffer[8] {};
    // Three bytes cut the second character in half; the copy is limited by bytes and does not
    // round down to a whole character.
    EXPECT_EQ(ImmGetCompositionString(context, GCS_COMPSTR, buffer, 3), 3) << "no more than the buffer";
    EXPECT_EQ(ImmGetCompositionString(context, GCS_COMPSTR, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "國中");
    EXPECT_EQ(ImmGetCompositionString(context, GCS_CURSORPOS, nullptr, 0), 2);
    // An index with no data and a null context give two different errors, and both differ from the
    // plain 0 that an ended composition returns below.
    EXPECT_EQ(ImmGetCompositionString(context, 0x0800, nullptr, 0), IMM_ERROR_NODATA);
    EXPECT_EQ(ImmGetCompositionString(nullptr, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
    m_backend.EndComposition();
    EXPECT_EQ(ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0), 0);
}

// Lead bytes run from 0x81 to 0xFE, so 0x80 and 0xFF probe just outside each end. 0x5C, the
// backslash, is ordinary ASCII and not a lead byte, and 1252 is a single-byte page with no lead
// bytes.
TEST(CodePage, LeadBytesOfCodePage950)
{
    EXPECT_TRUE(IsDBCSLeadByteEx(950, 0xA4));
    EXPECT_TRUE(IsDBCSLeadByteEx(950, 0x81));
    EXPECT_TRUE(IsDBCSLeadByteEx(0, 0xFE)) << "the system's code page is 950";
    EXPECT_FALSE(IsDBCSLeadByteEx(950, 0x5C));
    EXPECT_FALSE(IsDBCSLeadByteEx(950, 0x80));
    EXPECT_FALSE(IsDBCSLeadByteEx(950, 0xFF));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0xA4));
}

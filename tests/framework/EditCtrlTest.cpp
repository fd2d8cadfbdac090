// The edit control and the input-method manager on the headless backend:
// editing keys over double-byte characters, line and capacity limits, the
// caret on its 8 x 16 grid, text normalisation, and a field in a dialog with
// the input method's composition, its caret and its text input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "framework/window/EditCtrl.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Ime.h"

namespace {

// The text area starts away from the origin, so a caret position that lacks the offset cannot
// match.
constexpr LONG kAreaLeft = 200;
constexpr LONG kAreaTop = 300;

// Provides one field in a real main window. Its area of 160 x 48 pixels holds 20 columns and 3
// lines of the 8 x 16 grid.
class EditField : public WindowLayerFixture {
protected:
    void SetUp() override
    {
        WindowLayerFixture::SetUp();
        MakeMainWindow();
        // The window has to exist by now, since the field's caret and input method are attached to
        // it.
        m_field.m_hInputWnd = GetRealWindow();
        m_field.m_nTextX = kAreaLeft;
        m_field.m_nTextY = kAreaTop;
        m_field.SetBlank(160, 48, 0);
    }
    void TearDown() override
    {
        // Input ends while the window still exists; the base class's TearDown comes after.
        m_field.EndInput();
        WindowLayerFixture::TearDown();
    }

    // Types bytes as the system delivers them: a double-byte character's
    // trail byte waits in the queue while its lead byte is handled. Answers
    // the last answer.
    BOOL Type(const std::string& bytes)
    {
        BOOL answer = FALSE;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<BYTE>(bytes[i]);
            // A byte from 0xA1 up is taken as a lead byte. Its trail byte goes into the queue
            // before OnChar runs, and advancing i keeps it from being typed a second time as a
            // character of its own.
            if (c >= 0xA1 && i + 1 < bytes.size())
                m_backend.Char(static_cast<BYTE>(bytes[++i]));
            answer = m_field.OnChar(c, 1, 0);
        }
        return answer;
    }
    BOOL Press(UINT key, UINT repeat = 1) { return m_field.OnKeyDown(key, repeat, 0); }
    POINT Caret() const
    {
        // The start value lies outside the cells used here, so a GetCaretPos that writes nothing
        // fails the comparison.
        POINT p {-1, -1};
        GetCaretPos(&p);
        return p;
    }
    static POINT Cell(int column, int line) { return {column * 8 + kAreaLeft, line * 16 + kAreaTop}; }

    CEditCtrl m_field;
};

enum class Op { Type, Key };
// One action of a case; the operation decides whether bytes or key is used.
struct Step {
    Op op;
    std::string bytes; // Type
    UINT key; // Key
};
Step T(const std::string& bytes)
{
    return {Op::Type, bytes, 0};
}
Step K(UINT key)
{
    return {Op::Key, "", key};
}

struct EditCase {
    const char* name;
    // Capacity counts bytes, a line width counts columns, and -1 sets no width limit.
    int capacity, lineWidth, lines;
    const char* text;
    std::vector<Step> steps;
    const char* want;
    // A double-byte character covers two columns, so the caret after one such character stands in
    // column 2.
    int column, line; // the caret's cell
    // The answer of the last step alone; earlier steps may answer differently.
    BOOL lastAnswer;
};

} // namespace

TEST_F(EditField, EditingKeysCase)
{
    // The literals must compile to double-byte text, 中 being 0xA4 0xA4, because limits and columns
    // count its two bytes: "abcd" plus 中 needs six and is refused at capacity 5. In the Up and
    // Down case column 5 is cut to 2 on the line "ab" and comes back as 5 on the next. In the last
    // vertical case column 3 would split the second 中, so the caret goes to 2.
    const EditCase cases[] = {
        {"Backspace removes a character whose trail byte is a lead byte", 16, -1, 1, "a中", {K(VK_BACK)}, "a", 1, 0,
            TRUE},
        {"Backspace removes a character whose trail byte is a backslash", 16, -1, 1, "a許", {K(VK_BACK)}, "a", 1, 0,
            TRUE},
        {"Backspace after a backslash trail byte keeps the character", 16, -1, 1, "許a", {K(VK_BACK)}, "許", 2, 0,
            TRUE},
        {"Left and Right step over double-byte characters", 16, -1, 1, "a中中b",
            {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_LEFT)}, "a中中b", 3, 0, TRUE},
        {"Left over backslash trail bytes", 16, -1, 1, "許許", {K(VK_LEFT), K(VK_LEFT)}, "許許", 0, 0, TRUE},
        {"Delete removes the double-byte character at the cursor", 16, -1, 1, "中b", {K(VK_HOME), K(VK_DELETE)}, "b", 0,
            0, TRUE},
        {"Right stops at the end of the text", 16, -1, 1, "ab", {K(VK_RIGHT)}, "ab", 2, 0, FALSE},
        {"Enter inserts nothing in a single-line field", 16, -1, 1, "ab", {K(VK_RETURN)}, "ab", 2, 0, FALSE},
        {"Enter inserts a line feed in a multi-line field", 16, 8, 3, "ab", {K(VK_RETURN)}, "ab\n", 0, 1, TRUE},
        {"Enter on the last line does not fit", 16, 8, 2, "ab\ncd", {K(VK_RETURN)}, "ab\ncd", 2, 1, FALSE},
        {"typing into a full field changes nothing", 4, -1, 1, "abcd", {T("e")}, "abcd", 4, 0, FALSE},
        {"a double-byte character needs two bytes of room", 5, -1, 1, "abcd", {T("中")}, "abcd", 4, 0, FALSE},
        {"a character that passes the only line does not fit", 16, 4, 1, "abc", {T("中")}, "abc", 3, 0, FALSE},
        {"typing inserts at the cursor", 16, -1, 1, "ac", {K(VK_LEFT), T("b"), T("國")}, "ab國c", 4, 0, TRUE},
        {"a full line wraps to the next", 16, 4, 2, "abcd", {T("e")}, "abcde", 1, 1, TRUE},
        {"Up and Down keep the column of the first vertical move", 32, 8, 3, "abcdef\nab\nabcdef",
            {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_DOWN), K(VK_DOWN)},
            "abcdef\nab\nabcdef", 5, 2, TRUE},
        {"Down on a short line goes to its end", 32, 8, 3, "abcdef\nab\nabcdef",
            {K(VK_HOME), K(VK_END), K(VK_UP), K(VK_UP)}, "abcdef\nab\nabcdef", 6, 0, TRUE},
        {"a vertical move never lands inside a double-byte character", 32, 8, 3, "abcd\n中中",
            {K(VK_HOME), K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_DOWN)}, "abcd\n中中", 2, 1, TRUE},
        {"Up on the first line stays", 32, 8, 3, "ab", {K(VK_UP)}, "ab", 2, 0, FALSE},
        {"Home and End", 32, 4, 2, "abcdef", {K(VK_HOME)}, "abcdef", 0, 0, TRUE},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Limits come first, because SetText fits the text to the line width in force.
        m_field.SetInputLimits(c.capacity, c.lineWidth, c.lines);
        m_field.SetText(c.text);
        // Input starts with the cursor behind the last character, which is why a case can begin
        // with Backspace or Left.
        m_field.BeginInput();
        ASSERT_TRUE(m_field.IsTakingInput());
        BOOL answer = FALSE;
        for (const Step& s : c.steps)
            answer = s.op == Op::Type ? Type(s.bytes) : Press(s.key);
        EXPECT_EQ(m_field.GetText(), c.want);
        EXPECT_EQ(answer, c.lastAnswer);
        const POINT want = Cell(c.column, c.line);
        EXPECT_EQ(Caret().x, want.x);
        EXPECT_EQ(Caret().y, want.y);
        // Ending input here lets the next case start with fresh limits, text and cursor.
        m_field.EndInput();
    }
}

TEST_F(EditField, LeadByteWithoutItsTrailInsertsNothing)
{
    m_field.SetInputLimits(16, -1, 1);
    m_field.SetText("ab");
    m_field.BeginInput();
    m_backend.KeyDown(VK_SHIFT); // other input may wait; only a character is a trail byte
    // 0xA4 is a lead byte, but the queue holds only a key message. The character is dropped whole
    // instead of leaving half of it in the text.
    EXPECT_FALSE(m_field.OnChar(0xA4, 1, 0));
    EXPECT_EQ(m_field.GetText(), "ab");
    EXPECT_EQ(Caret().x, Cell(2, 0).x);
}

TEST_F(EditField, RepeatCountRepeatsKeysAndCharacters)
{
    m_field.SetInputLimits(16, -1, 1);
    m_field.SetText("中中中");
    m_field.BeginInput();
    // The repeat count works on characters, not bytes: two repeats remove four bytes and leave one
    // 中.
    EXPECT_TRUE(m_field.OnKeyDown(VK_BACK, 2, 0));
    EXPECT_EQ(m_field.GetText(), "中");
    EXPECT_TRUE(m_field.OnChar('x', 3, 0));
    EXPECT_EQ(m_field.GetText(), "中xxx");
    EXPECT_FALSE(m_field.OnKeyDown('A', 1, 0)) << "not an editing key";
}

TEST_F(EditField, SetTextDropsCarriageReturnsAndLineFeedsThatOnlyEndAFullLine)
{
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"ab\r\ncd", "ab\ncd"},
        {"abcd\nef", "abcdef"},
        {"abc\nd", "abc\nd"},
        {"abc\n中", "abc中"},
        {"中中\n中", "中中中"},
        {"abcd\n\nef", "abcd\n\nef"},
        {"abcd\n", "abcd\n"},
        {"ab\x1b[3mcd\ne", "ab\x1b[3mcd\ne"},
        {"ab\x1b[3mc\nd", "ab\x1b[3mcd"},
    };
    m_field.SetInputLimits(16, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_field.SetText(c.text);
        EXPECT_EQ(m_field.GetText(), c.want);
    }
}

TEST_F(EditField, InputShowsTheCaretAndPlacesTheInputMethodAtIt)
{
    m_field.SetInputLimits(16, -1, 1);
    m_field.SetText("ab");
    EXPECT_FALSE(m_backend.m_textInput);
    m_field.BeginInput();
    EXPECT_TRUE(m_backend.m_textInput) << "text input runs while the field takes input";
    EXPECT_TRUE(m_backend.m_caretShown);
    // Two characters of 8 pixels each stand before the caret.
    EXPECT_EQ(m_backend.m_caretRect.left, kAreaLeft + 16);
    EXPECT_EQ(m_backend.m_caretRect.top, kAreaTop);
    EXPECT_EQ(m_backend.m_caretRect.right - m_backend.m_caretRect.left, 1);
    EXPECT_EQ(m_backend.m_caretRect.bottom - m_backend.m_caretRect.top, 16);
    EXPECT_EQ(m_backend.m_textInputRect.left, kAreaLeft + 16);
    EXPECT_EQ(m_backend.m_textInputRect.top, kAreaTop);
    COMPOSITIONFORM form {};
    // The context is held across EndInput, so the same composition window can be queried before
    // and after.
    HIMC context = ImmGetContext(GetRealWindow());
    ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
    EXPECT_EQ(form.dwStyle, CFS_POINT);

    Type("c");
    // The input method's rectangle follows each typed character: three columns make 24 pixels.
    EXPECT_EQ(m_backend.m_textInputRect.left, kAreaLeft + 24);

    m_field.EndInput();
    EXPECT_FALSE(m_backend.m_textInput);
    EXPECT_FALSE(m_backend.m_caretShown);
    ASSERT_TRUE(ImmGetCompositionWindow(context, &form));
    // Ending input returns the composition window to its default placement.
    EXPECT_EQ(form.dwStyle, CFS_DEFAULT);
    EXPECT_EQ(form.ptCurrentPos.x, -1);
    ImmReleaseContext(GetRealWindow(), context);
    EXPECT_EQ(m_field.GetText(), "abc") << "the field keeps its text";
}

TEST_F(EditField, OnlyTheFieldWhoseInputRunsIsEdited)
{
    CEditCtrl other;
    // Both fields use the same window, so starting input in one has to take it from the other.
    other.m_hInputWnd = GetRealWindow();
    other.SetInputLimits(16, -1, 1);
    m_field.SetInputLimits(16, -1, 1);
    m_field.SetText("first");
    m_field.BeginInput();
    other.SetText("second");
    other.BeginInput();
    EXPECT_FALSE(m_field.IsTakingInput());
    EXPECT_FALSE(m_field.OnChar('x', 1, 0));
    EXPECT_EQ(m_field.GetText(), "first");
    m_field.EndInput();
    EXPECT_TRUE(other.IsTakingInput()) << "ending a field that no longer edits leaves the other";
    EXPECT_TRUE(other.OnChar('x', 1, 0));
    EXPECT_EQ(other.GetText(), "secondx");
    // The cursor moves to the end of the new text, so the next character is appended to it.
    other.SetText("new");
    EXPECT_TRUE(other.OnChar('!', 1, 0));
    EXPECT_EQ(other.GetText(), "new!") << "a text set while editing is what is edited";
}

TEST_F(EditField, CompositionIsShownAtTheCursorUntilItEnds)
{
    m_field.SetInputLimits(16, -1, 1);
    m_field.SetText("ab");
    m_field.BeginInput();
    // The cursor now stands between a and b, in column 1, where the composition will be inserted.
    Press(VK_LEFT);
    // The cursor offset 2 counts bytes, which puts it behind 國; the caret is expected in column 1
    // + 2 = 3.
    m_backend.Compose("國中", 2);
    MSG msg;
    // Messages are taken from the queue without being dispatched and handed to the field directly.
    // The range also covers WM_IME_ENDCOMPOSITION, whose value lies between the two limits.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message >= WM_IME_STARTCOMPOSITION && msg.message <= WM_IME_COMPOSITION)
            m_field.OnComposition(msg.message, msg.wParam, msg.lParam);
    EXPECT_TRUE(m_field.IsComposing());
    // A single-line field normally leaves Enter to others, but it claims the key while a
    // composition is open.
    EXPECT_TRUE(m_field.KeepsEnter());
    EXPECT_EQ(m_field.GetShownText(), "a國中b");
    EXPECT_EQ(m_field.GetText(), "ab") << "nothing is committed yet";
    EXPECT_EQ(Caret().x, Cell(3, 0).x) << "the caret stands at the composition's cursor";
    EXPECT_EQ(m_backend.m_textInputRect.left, Cell(1, 0).x) << "the input method stays where it began";
    EXPECT_FALSE(Press(VK_BACK)) << "keys belong to the input method while it composes";
    EXPECT_EQ(m_field.GetText(), "ab");

    // The composition ends without a commit, so the shown text falls back to the stored one and
    // the caret returns to column 1.
    EXPECT_TRUE(m_field.OnComposition(WM_IME_ENDCOMPOSITION, 0, 0));
    EXPECT_FALSE(m_field.IsComposing());
    EXPECT_EQ(m_field.GetShownText(), "ab");
    EXPECT_EQ(Caret().x, Cell(1, 0).x);
}

// A field in a dialog ------------------------------------------------------------

namespace {

class EditDialog : public DialogFixture { };

} // namespace

TEST_F(EditDialog, TypedTextAndCompositionReachTheCurrentField)
{
    // The text field comes first and becomes the current control on creation, which already starts
    // its input. The push button gives Tab somewhere to go.
    std::vector<DialogControl> controls {Control(kCtlTextField, 21, 10, 40), Control(kCtlPushButton, 1, 10, 10)};
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    ASSERT_EQ(dialog.GetCurrentControlId(), 21);
    EXPECT_TRUE(m_backend.m_textInput);

    m_backend.Char('a');
    // Both bytes are queued before the pump runs, so the trail byte is waiting when the lead byte
    // is handled.
    m_backend.Char(0xB0); // "國"
    m_backend.Char(0xEA);
    m_backend.Compose("中", 2);
    Pump();
    EXPECT_EQ(dialog.field.GetText(), "a國");
    EXPECT_EQ(dialog.field.GetShownText(), "a國中");

    // The field is in a composition, so Enter must neither change the text nor move to the button.
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.GetCurrentControlId(), 21) << "Enter belongs to the composition";

    // The input method commits: the composition ends, then its characters arrive.
    m_backend.EndComposition();
    m_backend.Char(0xA4);
    m_backend.Char(0xA4);
    // Only the release of Enter reaches the dialog after the commit; it must not count as a new
    // press.
    m_backend.KeyUp(VK_RETURN);
    Pump();
    EXPECT_EQ(dialog.field.GetText(), "a國中");
    EXPECT_EQ(dialog.GetCurrentControlId(), 21) << "the key coming up after the commit moves nothing";

    // One Backspace removes the committed 中 with both of its bytes.
    m_backend.KeyDown(VK_BACK);
    Pump();
    EXPECT_EQ(dialog.field.GetText(), "a國");

    Key(VK_TAB);
    Pump();
    EXPECT_EQ(dialog.GetCurrentControlId(), 1);
    EXPECT_FALSE(m_backend.m_textInput) << "leaving the field stops text input";
    EXPECT_FALSE(m_backend.m_caretShown);
}

TEST_F(EditDialog, MultiLineFieldKeepsEnterForNewLines)
{
    std::vector<DialogControl> controls {Control(kCtlTextField, 21, 10, 40), Control(kCtlPushButton, 1, 10, 10)};
    DialogTemplate t = MakeTemplate(controls);
    CTestDialog dialog(&t, &m_doc);
    // Three lines make the field multi-line, and the limits set before Create still apply once the
    // dialog exists.
    dialog.field.SetInputLimits(32, 8, 3);
    ASSERT_TRUE(dialog.Create(&t, static_cast<CWnd*>(nullptr), nullptr));
    m_backend.Char('a');
    // Enter inserts a line feed here without any composition, and the focus stays on the field.
    Key(VK_RETURN);
    m_backend.Char('b');
    Pump();
    EXPECT_EQ(dialog.field.GetText(), "a\nb");
    EXPECT_EQ(dialog.GetCurrentControlId(), 21);
}

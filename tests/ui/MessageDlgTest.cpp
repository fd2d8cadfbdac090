// The game's message box: its layout from the text and the buttons, the
// results of each kind of box, the place it remembers, its dragging and
// what it writes to the registry when it closes.
#include "tests/ui/CommonDialogFixture.h"

#include <optional>

#include "platform/win32/Registry.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/StaticTexts.h"

namespace {

// The null in the third place stands for a button without a text.
const LPCSTR kYesNo[3] = {kTextYes, kTextNo, nullptr};

// A missing key and a missing value both give an empty optional, so a test can tell a place that
// was not stored from a stored 0.
std::optional<DWORD> StoredDword(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RUDA\\Vorn TC\\Configs", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof value;
    const LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Without the key there is nothing to delete, and a value that is not there is no failure either,
// so the results of the deletions are ignored.
void ForgetStoredPlaces()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\RUDA\\Vorn TC\\Configs", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    for (const char* name : {"YNPositionX", "YNPositionY", "KakuninPositionX", "KakuninPositionY"})
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

class MessageDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        // The configuration is shared between tests, and -1 marks a place as unset. Without this
        // reset a box would open where an earlier test left one.
        GetGameConfig().SetYesNoPosition(-1, -1);
        GetGameConfig().SetConfirmPosition(-1, -1);
    }
};

} // namespace

// Widths can be worked out by hand: a character takes 12 pixels, a button 92, and buttons start
// 108 apart, so one, two and three buttons span 92, 200 and 308. For type 5, 308 less 80 is 228,
// which rounds up to 240, ten steps of 24, and gives 320. The text offset is half of what remains:
// for "AB" (320 - 24) / 2 = 148. The height is 24 for each line plus 56, of which 16 is the gap
// above the buttons.
TEST_F(MessageDlgTest, LayoutFollowsTheTextAndTheButtonsInWholeFrameSteps)
{
    struct Case {
        const char* text;
        int type;
        int width, height, textOffset;
    };
    // The content is as wide as the wider of text and buttons, widened until
    // the frame's inside (80 narrower) is a whole number of 24-pixel steps.
    const Case cases[] = {
        {"", 0, 104, 24 + 56, 52}, // an empty text still takes a line; 92 widens to 104
        {"", 2, 200, 24 + 56, 100}, {"A", 2, 200, 24 + 56, 94}, // two buttons span 200; the text is centred over them
        {"ABCDEFGHIJKLMNOPQRSTU", 2, 272, 24 + 56, 10}, // a text of 252 widens to 272 and is centred
        {"AB\nCD\nEF", 5, 320, 72 + 56, 148}, {"\x1b[3mAB\x1b[u", 0, 104, 80, 40}, // escapes are not measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMessageDlg box(c.text, c.type, kYesNo);
        const RECT& r = box.GetContentRect();
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_EQ(box.GetTextOffset(), c.textOffset);
        EXPECT_EQ(r.left, (1024 - c.width) >> 1);
        EXPECT_EQ(r.top, (768 - c.height) >> 1);
        // The frame stands 56 out at the sides and 40 above and below, on every side alike.
        ASSERT_TRUE(box.CreateDefault());
        const CVisualObject* frame = box.GetFrameObject();
        EXPECT_EQ(frame->m_x, r.left - 56);
        EXPECT_EQ(frame->m_y, r.top - 40);
        EXPECT_EQ(frame->GetSprite()->GetWidth(), c.width + 2 * 56);
        EXPECT_EQ(frame->GetSprite()->GetHeight(), c.height + 2 * 40);
        box.DestroyWindow(); // keeps its place: the next box is centred again
        // Closing remembers the box's place, so both kinds are set back to unset before the next
        // case expects a centred box.
        GetGameConfig().SetYesNoPosition(-1, -1);
        GetGameConfig().SetConfirmPosition(-1, -1);
    }
    // The button row: 16 below the text, in the middle of the content, 108 apart.
    CMessageDlg wide("ABCDEFGHIJKLMNOPQRSTU", 2, kYesNo);
    ASSERT_TRUE(wide.CreateDefault());
    // The 272 wide content leaves 72 beside the 200 wide row, 36 on each side, and the frame adds
    // 56 on the left.
    EXPECT_EQ(wide.GetControlObject(1000)->m_x - wide.GetFrameObject()->m_x, 56 + (272 - 200) / 2);
    EXPECT_EQ(wide.GetControlObject(1001)->m_x - wide.GetControlObject(1000)->m_x, 108);
    EXPECT_EQ(wide.GetControlObject(1000)->m_y - wide.GetFrameObject()->m_y, 24 + 16 + 40);
    CMessageDlg narrow("A", 2, kYesNo);
    ASSERT_TRUE(narrow.CreateDefault());
    const RECT& r = narrow.GetContentRect();
    EXPECT_EQ(narrow.GetControlObject(1000)->m_x, r.left) << "two buttons fill the content";
    // The second button starts 108 from the left and is 92 wide, so it ends at 200, the full width
    // of the content.
    EXPECT_EQ(narrow.GetControlObject(1001)->m_x + 92, r.right);
}

// The type numbers belong to this box and are not the MB_ values of Windows: type 2 is Yes and No
// here, while 2 is MB_ABORTRETRYIGNORE there.
TEST_F(MessageDlgTest, EveryKindOfBoxEndsWithItsButtonsResultsAndCancelOnlyWhereItHasOne)
{
    struct Case {
        int type;
        int results[3];
        int onCancel; // 0: cancel does nothing
    };
    const Case cases[] = {
        {0, {IDOK, 0, 0}, IDOK},
        {1, {IDOK, IDCANCEL, 0}, IDCANCEL},
        {2, {IDYES, IDNO, 0}, 0},
        {3, {IDRETRY, IDCANCEL, 0}, IDCANCEL},
        {4, {IDYES, IDNO, IDCANCEL}, 0},
        {5, {IDABORT, IDRETRY, 5}, 0},
    };
    const LPCSTR texts[3] = {"1", "2", "3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (int button = 0; button < 3; ++button) {
            Scripted<CMessageDlg> box("Q", c.type, texts);
            const bool exists = c.results[button] != 0;
            // The script runs once for each pass of the modal loop: it checks the button in pass 1
            // and clicks it in pass 2. Pass 3 ends the loop with 99, a value no button gives, so
            // that a box without this button, or one that ignores the click, cannot hang the test.
            box.script = [&](int pass) {
                if (pass == 1) {
                    EXPECT_EQ(box.IsControlShown(1000 + button) != FALSE, exists);
                }
                if (pass == 2 && exists) {
                    const POINT p = CentreOf(box, 1000 + button);
                    Click(box.m_hWnd, p.x, p.y);
                }
                if (pass == 3)
                    box.EndModalLoop(99);
            };
            EXPECT_EQ(box.DoModal(), exists ? c.results[button] : 99);
        }
        Scripted<CMessageDlg> cancelled("Q", c.type, texts);
        // Escape is tried first, then the right mouse button. A result of 99 from pass 4 therefore
        // shows that neither of them closed the box.
        cancelled.script = [&](int pass) {
            if (pass == 2) {
                ::SendMessage(cancelled.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
                ::SendMessage(cancelled.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
            }
            if (pass == 3)
                ::SendMessage(cancelled.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
            if (pass == 4)
                cancelled.EndModalLoop(99);
        };
        EXPECT_EQ(cancelled.DoModal(), c.onCancel ? c.onCancel : 99);
    }
}

TEST_F(MessageDlgTest, FirstButtonIsTheDefaultAndEnterChoosesIt)
{
    // Yes is the first button, with the id 1000, so Enter must give IDYES without any selection
    // beforehand.
    Scripted<CMessageDlg> box("Q", 2, kYesNo);
    box.script = [&](int pass) {
        if (pass == 1) {
            EXPECT_EQ(box.GetCurrentControlId(), 1000);
        }
        if (pass == 2) {
            ::SendMessage(box.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
            ::SendMessage(box.m_hWnd, WM_KEYUP, VK_RETURN, 0);
        }
    };
    EXPECT_EQ(box.DoModal(), IDYES);
}

TEST_F(MessageDlgTest, RememberedPlaceIsCentredWhenUnsetAndKeptWhollyOnScreen)
{
    struct Case {
        POINT stored;
        POINT expected; // -1: centred on that axis
    };
    // The frame's size is measured on a probe and not written out, so the expected places follow a
    // change of the layout. With the present one the frame is 312 by 160: centred at 356, 304, and
    // held at 712, 608 when the stored place is 5000, 5000.
    CMessageDlg probe("A", 2, kYesNo);
    ASSERT_TRUE(probe.CreateDefault());
    const int fw = probe.GetFrameObject()->GetSprite()->GetWidth();
    const int fh = probe.GetFrameObject()->GetSprite()->GetHeight();
    probe.DestroyWindow();
    const Case cases[] = {
        {{-1, -1}, {(1024 - fw) / 2, (768 - fh) / 2}},
        {{100, 200}, {100, 200}},
        {{5000, 5000}, {1024 - fw, 768 - fh}},
        {{-1, 30}, {(1024 - fw) / 2, 30}},
    };
    for (const Case& c : cases) {
        // The two axes are judged separately: with -1, 30 the box is centred across and keeps its
        // stored height.
        GetGameConfig().SetYesNoPosition(c.stored.x, c.stored.y);
        CMessageDlg box("A", 2, kYesNo);
        ASSERT_TRUE(box.CreateDefault());
        EXPECT_EQ(box.GetFrameObject()->m_x, c.expected.x);
        EXPECT_EQ(box.GetFrameObject()->m_y, c.expected.y);
        // Everything moved with the frame.
        EXPECT_EQ(box.GetControlObject(1000)->m_y - box.GetFrameObject()->m_y, 40 + 24 + 16);
        box.DestroyWindow();
    }
}

TEST_F(MessageDlgTest, DragMovesTheWholeBoxAndANegativePlaceIsClampedTo0)
{
    Scripted<CMessageDlg> box("Question", 2, kYesNo);
    // These are captured by reference so that the places can still be checked after DoModal has
    // returned.
    POINT before {}, after {};
    box.script = [&](int pass) {
        if (pass != 1)
            return;
        CVisualObject* frame = box.GetFrameObject();
        before = {frame->m_x, frame->m_y};
        const POINT buttonBefore {box.GetControlObject(1001)->m_x, box.GetControlObject(1001)->m_y};
        // Grab the frame's corner area (no object there) and drag.
        const int gx = frame->m_x + 20, gy = frame->m_y + 20;
        ::SendMessage(box.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(gx, gy));
        ::SendMessage(box.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(gx + 30, gy - 10));
        // The frame moves by the same distance as the pointer, and the buttons move with it.
        EXPECT_EQ(frame->m_x, before.x + 30);
        EXPECT_EQ(frame->m_y, before.y - 10);
        EXPECT_EQ(box.GetControlObject(1001)->m_x, buttonBefore.x + 30);
        // Past the top left corner: held at 0.
        ::SendMessage(box.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 0));
        // The frame was grabbed 20 pixels in from its corner, so a pointer at 0, 0 would put it at
        // -20, -20 without the clamp. The limit matters for the stored place too, where -1 means
        // unset.
        after = {frame->m_x, frame->m_y};
        ::SendMessage(box.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
        // Without the button the box no longer follows.
        ::SendMessage(box.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
        EXPECT_EQ(frame->m_x, 0);
        // The centre is taken after the drag, because the button has moved with the box.
        const POINT p = CentreOf(box, 1001);
        Click(box.m_hWnd, p.x, p.y);
    };
    EXPECT_EQ(box.DoModal(), IDNO);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.y, 0);
    // The clamped place reaches the configuration as 0, a remembered place, and the next box of
    // this kind would open there and not centred.
    EXPECT_EQ(GetGameConfig().GetYesNoPosition().x, 0);
    EXPECT_EQ(GetGameConfig().GetYesNoPosition().y, 0);
}

// Type 2 belongs to the YN values and type 0 to the Kakunin values. Four different numbers make a
// mix-up of kinds or axes visible, and they are small enough for the frame to fit the screen, so
// no clamping changes them.
TEST_F(MessageDlgTest, ClosingStoresOnlyThePlaceOfItsKind)
{
    GetGameConfig().SetYesNoPosition(111, 122);
    GetGameConfig().SetConfirmPosition(133, 144);
    // Values left by an earlier run would make the checks for absence fail, or let a value pass
    // that this box never wrote.
    ForgetStoredPlaces();
    {
        Scripted<CMessageDlg> box("Q", 2, kYesNo);
        box.script = [&](int pass) {
            if (pass == 1)
                box.EndModalLoop(IDYES);
        };
        box.DoModal();
    }
    EXPECT_EQ(StoredDword("YNPositionX"), 111u);
    EXPECT_EQ(StoredDword("YNPositionY"), 122u);
    EXPECT_FALSE(StoredDword("KakuninPositionX").has_value());
    EXPECT_FALSE(StoredDword("KakuninPositionY").has_value());

    // The first box has just stored its own pair, which must be gone before the second box can be
    // shown to leave it alone.
    ForgetStoredPlaces();
    const LPCSTR close[3] = {kTextClose, nullptr, nullptr};
    {
        Scripted<CMessageDlg> box("Q", 0, close);
        box.script = [&](int pass) {
            if (pass == 1)
                box.EndModalLoop(IDOK);
        };
        box.DoModal();
    }
    EXPECT_EQ(StoredDword("KakuninPositionX"), 133u);
    EXPECT_EQ(StoredDword("KakuninPositionY"), 144u);
    EXPECT_FALSE(StoredDword("YNPositionX").has_value());
}

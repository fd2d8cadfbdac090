// The selection dialog: its layout from the prompt and the choices, the
// choice it ends with, the veto, and cancelling.
#include "tests/ui/CommonDialogFixture.h"

#include "ui/dialog/SelectDlg.h"

namespace {

using SelectDlgTest = CommonDialogFixture;

// Opens the selection dialog with short lists and checks its size, its buttons and the value it
// ends with. Buttons have the ids 1000 plus the position of their choice, and choosing one ends
// DoModal with that position, or -1 when cancelled. The modal tests run through Scripted, whose
// script is called with the pass number of the loop and sends the input. A callback can refuse a
// choice, which leaves the dialog open for another pass.
const LPCSTR kTwo[] = {"中文", "英文"};

} // namespace

TEST_F(SelectDlgTest, LayoutFollowsThePromptAndTheLongestChoice)
{
    // Two choices of 4 half-width units under a prompt of 20.
    CSelectDlg two(kTwo, 2, "ABCDEFGHIJKLMNOPQRST");
    const RECT& r = two.GetContentRect();
    // A choice of 4 units needs only 12 * 4 + 96 = 144, so the wider prompt decides the width.
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 104);
    EXPECT_EQ(r.left, (1024 - 240) >> 1);
    EXPECT_EQ(r.top, (768 - 104) >> 1);
    // The control objects are looked up only after the dialog has been created, while the content
    // rectangle is known from the constructor on.
    ASSERT_TRUE(two.CreateDefault());
    EXPECT_EQ(two.GetControlObject(1000)->m_y, r.top + 40);
    EXPECT_EQ(two.GetControlObject(1001)->m_y, r.top + 80);
    EXPECT_EQ(two.GetControlObject(1000)->m_x, r.left);
    EXPECT_EQ(two.GetControlObject(1000)->GetSprite()->GetWidth(), 240);
    two.DestroyWindow();

    const LPCSTR three[] = {"a", "bb", "ccc"};
    CSelectDlg bare(three, 3, nullptr);
    EXPECT_EQ(bare.GetContentRect().bottom - bare.GetContentRect().top, 112);
    // The longest choice, not the first or the last as such, sets the width: 3 units give 132.
    EXPECT_EQ(bare.GetContentRect().right - bare.GetContentRect().left, 12 * 3 + 96);
    ASSERT_TRUE(bare.CreateDefault());
    EXPECT_EQ(bare.GetControlObject(1000)->m_y, bare.GetContentRect().top) << "no prompt: the first button at the top";
}

TEST_F(SelectDlgTest, CountIsHeldToTen)
{
    const LPCSTR twelve[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    CSelectDlg many(twelve, 12, "?");
    EXPECT_EQ(many.GetChoiceCount(), 10);
    ASSERT_TRUE(many.CreateDefault());
    // The tenth button has the id 1009. The two choices beyond the limit get no button.
    EXPECT_NE(many.GetControlObject(1009), nullptr);
    EXPECT_EQ(many.GetControlObject(1010), nullptr);
    // A negative count is held to 0, so the array is not read.
    CSelectDlg none(twelve, -3, "?");
    EXPECT_EQ(none.GetChoiceCount(), 0);
    // The constructor that takes a list has to keep the same limit, so 11 entries become 10.
    std::vector<CString> listed(11, CString("x"));
    CSelectDlg fromList(listed, "?");
    EXPECT_EQ(fromList.GetChoiceCount(), 10);
}

TEST_F(SelectDlgTest, ChoosingEndsWithThePositionUnlessTheVetoKeepsItOpen)
{
    std::vector<std::pair<int, int>> asked;
    int vetoes = 1;
    Scripted<CSelectDlg> select(kTwo, 2, "?", [&](int command, int* value) {
        asked.emplace_back(command, *value);
        // The first call sees 1 and refuses, the second sees 0 and agrees.
        return vetoes-- <= 0;
    });
    select.script = [&](int pass) {
        if (pass == 1) {
            EXPECT_EQ(select.GetCurrentControlId(), 1000) << "the current choice is the default";
        }
        // The same button is clicked on two passes: the first click is refused, the second ends
        // the dialog.
        if (pass == 2 || pass == 3) {
            const POINT p = CentreOf(select, 1001);
            Click(select.m_hWnd, p.x, p.y);
        }
    };
    EXPECT_EQ(select.DoModal(), 1);
    // The callback is asked anew for each click and gets the position 1, not the control id 1001.
    const std::vector<std::pair<int, int>> expected {{2041, 1}, {2041, 1}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(select.passes, 3) << "the vetoed choice kept it open";
}

TEST_F(SelectDlgTest, CancelNeedsItsFlag)
{
    Scripted<CSelectDlg> locked(kTwo, 2, "?");
    locked.script = [&](int pass) {
        // Both ways of cancelling are tried, the Escape key and the right button, and neither may
        // end the loop.
        if (pass == 2) {
            ::SendMessage(locked.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ::SendMessage(locked.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
            ::SendMessage(locked.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
        }
        // The loop has to be ended from here. 99 is no choice and not -1, so the result shows that
        // nothing else ended it.
        if (pass == 3)
            locked.EndModalLoop(99);
    };
    EXPECT_EQ(locked.DoModal(), 99);

    Scripted<CSelectDlg> open(kTwo, 2, "?");
    open.SetCancelAllowed(TRUE);
    // The current choice is moved off its default, so the check after the cancel can tell that it
    // was kept.
    open.SetCurrentChoice(1);
    open.script = [&](int pass) {
        if (pass == 2)
            ::SendMessage(open.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    };
    EXPECT_EQ(open.DoModal(), -1);
    EXPECT_EQ(open.GetCurrentChoice(), 1);
}

TEST_F(SelectDlgTest, WithoutAChoiceItCanAlwaysBeCancelled)
{
    // The count of 0 counts, not the array given with it. No cancel flag is set, yet the right
    // button must close the dialog, as there is no button to end it with.
    Scripted<CSelectDlg> empty(kTwo, 0, "nothing to choose");
    empty.script = [&](int pass) {
        if (pass == 2)
            ::SendMessage(empty.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
    };
    EXPECT_EQ(empty.DoModal(), -1);
}

/*
 * Drives radio buttons, lists and a scroll bar through mouse and key events and checks both their
 * state and what they tell their dialog. The fixture creates the dialog after the base fixture's
 * set-up; a test then queues input on the backend, and Pump hands it to the controls. What they
 * report lands in two vectors of the dialog, which the tests read afterwards. Positions start as
 * dialog units of the template and become pixels, with pixel offsets added for edges, rows and
 * arrows.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/toolkit/Dialog.h"
#include "tests/hardtool/ToolWindowFixture.h"

namespace {

using tk::ControlKind;

// Radio buttons in two groups, a list box showing three rows, a drop-down
// list and a vertical scroll bar; the dialog records what they tell it.
class ControlsDialog : public tk::CDialog {
public:
    // WS_GROUP starts a group, and the radio buttons after it without the flag join it: 1001 to
    // 1003, and 1004 to 1005. The clicks in the tests rely on these positions, so moving a control
    // means changing them too.
    ControlsDialog()
        : CDialog(tk::DialogTemplate { "controls", 205, 90,
            { { ControlKind::RadioButton, 1001, "一", 4, 4, 60, 10, tk::WS_GROUP },
                { ControlKind::RadioButton, 1002, "二", 4, 16, 60, 10, 0 },
                { ControlKind::RadioButton, 1003, "三", 4, 28, 60, 10, 0 },
                { ControlKind::RadioButton, 1004, "甲", 70, 4, 60, 10, tk::WS_GROUP },
                { ControlKind::RadioButton, 1005, "乙", 70, 16, 60, 10, 0 },
                { ControlKind::ListBox, 1010, "", 4, 44, 80, 40, 0 },
                { ControlKind::DropDownList, 1011, "", 100, 44, 80, 13, 0 },
                { ControlKind::ScrollBar, 1012, "", 190, 4, 10, 80, tk::SBS_VERT } } })
    {
    }
    // The low word is the control's id, the high word its notification. The pair is recorded first
    // and then passed on, so the base class still does its own handling.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    // Leaves the bar alone, so a request by itself does not change its position.
    void OnScroll(UINT code, int pos, int id) override { scrolls.push_back({ code, pos, id }); }

    struct Scroll {
        UINT code;
        int pos, id;
        bool operator==(const Scroll&) const = default;
    };
    std::vector<std::pair<int, int>> commands; // id, notification
    std::vector<Scroll> scrolls;
};

class ToolControls : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(dialog.Create());
    }
    // With pump false the press and release stay queued, and the next Pump handles them together
    // with the input that follows.
    void Click(int x, int y, bool pump = true)
    {
        backend.MouseDown(0, x, y);
        backend.MouseUp(0, x, y);
        if (pump)
            Pump();
    }
    tk::CControl& Control(int id) { return *dialog.GetControl(id); }

    ControlsDialog dialog;
};

TEST_F(ToolControls, RadioClickChecksItAndClearsOnlyItsOwnGroup)
{
    dialog.CheckRadioButton(1001, 1003, 1001);
    dialog.CheckRadioButton(1004, 1005, 1004);
    Click(tk::DialogX(10), tk::DialogY(16 + 5));
    EXPECT_EQ(1002, dialog.GetCheckedRadioButton(1001, 1003));
    EXPECT_EQ(tk::BST_UNCHECKED, dialog.IsDlgButtonChecked(1001));
    EXPECT_EQ(1004, dialog.GetCheckedRadioButton(1004, 1005)); // the other group is left alone
    // A single command: the two CheckRadioButton calls before the click reported nothing.
    ASSERT_EQ(1u, dialog.commands.size());
    EXPECT_EQ(std::make_pair(1002, 0), dialog.commands[0]);
    Click(tk::DialogX(76), tk::DialogY(16 + 5));
    EXPECT_EQ(1005, dialog.GetCheckedRadioButton(1004, 1005));
    EXPECT_EQ(1002, dialog.GetCheckedRadioButton(1001, 1003));
}

TEST_F(ToolControls, ListBoxClickSelectsTheRowUnderItAndTellsTheDialog)
{
    tk::CControl& list = Control(1010);
    for (const char* row : { "甲", "乙", "丙", "丁", "戊" })
        list.AddString(row);
    EXPECT_EQ(3, list.VisibleRows());
    EXPECT_EQ(tk::LB_ERR, list.GetCurSel());
    const int top = tk::DialogY(44) + 2;
    // Two pixels of edge, one whole row and 5 pixels more land in row 1.
    Click(tk::DialogX(20), top + tk::CControl::kListRowPixels + 5);
    EXPECT_EQ(1, list.GetCurSel());
    ASSERT_EQ(1u, dialog.commands.size());
    EXPECT_EQ(std::make_pair(1010, static_cast<int>(tk::LBN_SELCHANGE)), dialog.commands[0]);
    EXPECT_EQ(1010, dialog.GetFocusControl());
    // Selecting a row below the shown ones scrolls to it; a click then counts from the new top.
    list.SetCurSel(4);
    // Three rows are shown, so row 4 is in view once rows 2 to 4 are, which makes 2 the top.
    EXPECT_EQ(2, list.GetTopIndex());
    Click(tk::DialogX(20), top + 5);
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(CString("丙"), list.GetItemText(2));
}

TEST_F(ToolControls, ListBoxArrowKeysStopAtTheEndsAndClicksBelowTheRowsChooseNothing)
{
    tk::CControl& list = Control(1010);
    list.AddString("甲");
    list.AddString("乙");
    dialog.GotoDlgCtrl(1010);
    // From no selection the first step picks row 0, the second row 1, and the third finds no row
    // left.
    backend.KeyDown(VK_DOWN);
    backend.KeyDown(VK_DOWN);
    backend.KeyDown(VK_DOWN);
    Pump();
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(2u, dialog.commands.size()); // one change a step, none past the end
    Click(tk::DialogX(20), tk::DialogY(44) + 2 + 2 * tk::CControl::kListRowPixels + 5);
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(2u, dialog.commands.size());
    // An index outside the list fails and also drops the selection there was.
    EXPECT_EQ(tk::LB_ERR, list.SetCurSel(7));
    EXPECT_EQ(tk::LB_ERR, list.GetCurSel());
}

TEST_F(ToolControls, DropDownListChoosesFromItsDroppedRows)
{
    tk::CControl& combo = Control(1011);
    combo.AddString("甲");
    combo.AddString("乙");
    combo.SetCurSel(0);
    EXPECT_EQ(CString("甲"), dialog.GetDlgItemText(1011));
    // The rows drop under the field (18 pixels a row after 2 of edge); the second is chosen.
    Click(tk::DialogX(140), tk::DialogY(50), false);
    // The field's bottom edge, 57 units, goes to pixels, back to units with the fraction dropped,
    // and to pixels again; this rounding can differ from a plain DialogY(57).
    const int menuTop = tk::DialogY(tk::DialogY(44 + 13) * 8 / tk::kBaseUnitY);
    Click(tk::DialogX(110), menuTop + 2 + 18 + 9);
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(CString("乙"), dialog.GetDlgItemText(1011));
    ASSERT_EQ(1u, dialog.commands.size());
    EXPECT_EQ(std::make_pair(1011, static_cast<int>(tk::CBN_SELCHANGE)), dialog.commands[0]);
    // A click beside the dropped rows keeps the choice and tells nothing.
    Click(tk::DialogX(140), tk::DialogY(50), false);
    Click(300, 250);
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(1u, dialog.commands.size());
}

TEST_F(ToolControls, ScrollBarClicksAskTheDialogAndTheThumbStaysUntilItMovesIt)
{
    tk::CControl& bar = Control(1012);
    bar.SetScrollRange(0, 10);
    bar.SetScrollPos(5);
    const int x = tk::DialogX(195), top = tk::DialogY(4), bottom = tk::DialogY(84);
    struct Case {
        int y;
        UINT code;
    };
    // Three pixels in from an end hits an arrow, 25 pixels the stretch between arrow and thumb.
    // Each request carries position 5, as none before it moved the bar.
    for (const Case& c : { Case { top + 3, tk::SB_LINEUP }, Case { bottom - 3, tk::SB_LINEDOWN },
             Case { top + 25, tk::SB_PAGEUP }, Case { bottom - 25, tk::SB_PAGEDOWN } }) {
        dialog.scrolls.clear();
        Click(x, c.y);
        ASSERT_EQ(1u, dialog.scrolls.size()) << c.y;
        EXPECT_EQ((ControlsDialog::Scroll { c.code, 5, 1012 }), dialog.scrolls[0]) << c.y;
    }
    EXPECT_EQ(5, bar.GetScrollPos());
    bar.SetScrollPos(20);
    EXPECT_EQ(10, bar.GetScrollPos()); // held inside the range
    bar.SetScrollPos(-3);
    EXPECT_EQ(0, bar.GetScrollPos());
}

} // namespace

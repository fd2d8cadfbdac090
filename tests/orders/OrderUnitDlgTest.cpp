// The unit-command dialog base: the bar with 一覽 and 中止, the title plate
// and the list button's hiding, without a main map.
#include <gtest/gtest.h>

#include "framework/draw/VisualObject.h"
#include "orders/base/OrderUnitDlg.h"
#include "tests/support/ControlCentre.h"
#include "tests/ui/CommonDialogFixture.h"

namespace {

// A leaf with no content of its own that counts how often the list command reaches the override,
// so the tests see the base dialog's own bar, plate and buttons.
class UnitLeaf : public COrderUnitDlg {
public:
    UnitLeaf()
        : COrderUnitDlg(&Layout(), 0, 3, 0, nullptr)
    {
    }
    void OnListButton() override { ++listPresses; }

    int listPresses = 0;

private:
    static OrderDialogLayout& Layout()
    {
        // The layout is a function static because its address goes to the base constructor, before
        // any member of the leaf exists. It outlives every dialog and is shared by all of them.
        // The 1024 by 768 area is what the expected positions are measured against.
        static OrderDialogLayout layout {0, "UnitLeaf", 0x80000000, 0, 0, 0, nullptr, {0, 0, 1024, 768}};
        return layout;
    }
};

class OrderUnitDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the pictures are added before a test creates its
        // dialog. Their sizes feed the expected numbers: the bar is 208 by 100, and the plate
        // parts are 20, 24 and 16 wide and 48 high.
        CommonDialogFixture::SetUp();
        ASSERT_TRUE(m_pictures.AddFilled(COrderUnitDlg::kBarPicture, 208, 100, 30));
        ASSERT_TRUE(m_pictures.AddFilled(COrderUnitDlg::kPlateLeft, 20, 48, 31));
        ASSERT_TRUE(m_pictures.AddFilled(COrderUnitDlg::kPlateMiddle, 24, 48, 32));
        ASSERT_TRUE(m_pictures.AddFilled(COrderUnitDlg::kPlateRight, 16, 48, 33));
    }
    static CVisualObject* BarOf(UnitLeaf& dialog)
    {
        // The bar is recognised by its flag, and the first match is returned, or null if there is
        // none. The cast requires the list to hold nothing but visual objects.
        for (POSITION pos = dialog.GetObjectList()->GetHeadPosition(); pos;) {
            auto* object = static_cast<CVisualObject*>(dialog.GetObjectList()->GetNext(pos));
            if (object->m_dwFlags & COrderUnitDlg::kBarFlag)
                return object;
        }
        return nullptr;
    }
};

TEST_F(OrderUnitDlgTest, TheBarsButtonsStandAtTheLowerRightCorner)
{
    UnitLeaf dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    CVisualObject* bar = BarOf(dialog);
    ASSERT_NE(bar, nullptr);
    // The bar's right edge is 808 + 208 = 1016, eight pixels short of 1024, and its lower edge is
    // 657 + 100 = 757, eleven short of 768.
    EXPECT_EQ(bar->m_x, 808);
    EXPECT_EQ(bar->m_y, 657);
    EXPECT_EQ(dialog.GetControlObject(COrderUnitDlg::kListButtonId)->m_x, 834);
    EXPECT_EQ(dialog.GetControlObject(kOrderCancelId)->m_x, 921);
    EXPECT_EQ(dialog.GetControlObject(kOrderCancelId)->m_y, 680);
    EXPECT_EQ(dialog.GetControlObject(kOrderExecuteId), nullptr) << "no 執行 of its own";
}

TEST_F(OrderUnitDlgTest, TheTitlePlateOfFourCharactersHoldsFourMiddlesAndANinetySixPixelBox)
{
    UnitLeaf dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    dialog.SetTitlePlate("選擇地域");
    // The middle part is repeated once per character, not per byte: 20 + 4 * 24 + 16 = 132. The
    // text box covers just the middles, 4 * 24 = 96.
    EXPECT_EQ(dialog.GetTitlePlate().GetWidth(), 20 + 4 * 24 + 16);
    EXPECT_EQ(dialog.GetTitlePlate().GetHeight(), 48);
    EXPECT_EQ(dialog.GetTitleText().GetWidth(), 96);
    EXPECT_EQ(dialog.GetTitleText().m_mainColour, 14);
}

TEST_F(OrderUnitDlgTest, HidingTheListButtonMovesTheBarAndTheCancelButton)
{
    UnitLeaf dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    dialog.HideListButton();
    EXPECT_EQ(BarOf(dialog)->m_x, 808 + 22);
    // The cancel button moves by one pixel, from 921 to 922, while the bar moves by 22. It has a
    // place of its own and does not simply follow the bar.
    EXPECT_EQ(dialog.GetControlObject(kOrderCancelId)->m_x, 922);
    EXPECT_FALSE(dialog.IsControlEnabled(COrderUnitDlg::kListButtonId));
}

TEST_F(OrderUnitDlgTest, AReleaseOnTheBarsButtonsIsNotAPick)
{
    UnitLeaf dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    const LPARAM onList = ControlCentre(dialog, COrderUnitDlg::kListButtonId);
    const LPARAM onCancel = ControlCentre(dialog, kOrderCancelId);
    ::SendMessage(dialog.m_hWnd, WM_LBUTTONUP, 0, onList);
    EXPECT_TRUE(dialog.IsClickConsumed());
    ::SendMessage(dialog.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    // The flag describes the latest release only. This one lies between two releases on buttons,
    // so it has to clear what the first one set.
    EXPECT_FALSE(dialog.IsClickConsumed()) << "the map's own place";
    ::SendMessage(dialog.m_hWnd, WM_LBUTTONUP, 0, onCancel);
    EXPECT_TRUE(dialog.IsClickConsumed());
}

TEST_F(OrderUnitDlgTest, ListRunsTheLeafsListAndCancelEndsWithTwo)
{
    Scripted<UnitLeaf> dialog;
    dialog.limit = 10;
    // The list command comes one pass before the cancel, so it must leave the dialog running. Had
    // it ended the loop, the code 2 would not come from the cancel.
    dialog.script = [&](int pass) {
        if (pass == 2)
            dialog.OnCommand(COrderUnitDlg::kListButtonId, 0);
        if (pass == 3)
            dialog.OnCommand(kOrderCancelId, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.listPresses, 1);
}

} // namespace

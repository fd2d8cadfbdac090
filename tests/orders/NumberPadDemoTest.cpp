// The number pad over the demo data's pictures: every button takes a click
// in its middle, none of its neighbours (nor the slider's bar) reaching over it.
#include "platform/win32/WindowApi.h"
#include "tests/orders/SortieFixture.h"
#include "ui/dialog/CalcDlg.h"

using NumberPadDemoTest = SortieDemoFixture;

TEST_F(NumberPadDemoTest, EachButtonTakesAClickInItsMiddle)
{
    const struct {
        int control;
        int expected;
    } cases[] = {
        {CCalcDlg::kMaximum, 9000},
        {CCalcDlg::kMinimum, 3},
        {CCalcDlg::kDigit0 + 7, 407},
        {CCalcDlg::kDigit0 + 9, 409},
        {CCalcDlg::kDigit0, 400},
        {CCalcDlg::kDoubleZero, 4000},
        {CCalcDlg::kBack, 4},
        {CCalcDlg::kClear, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        CCalcDlg pad(3, 9000, 40);
        pad.m_pDoc = &m_doc;
        ASSERT_TRUE(pad.CreateDefault());
        CVisualObject* button = pad.GetControlObject(c.control);
        ASSERT_NE(button, nullptr);
        RECT rect;
        button->GetRect(&rect);
        const int x = static_cast<int>((rect.left + rect.right) / 2), y = static_cast<int>((rect.top + rect.bottom) / 2);
        m_backend.MouseMove(x, y);
        m_backend.MouseDown(0, x, y);
        m_backend.MouseUp(0, x, y);
        MSG msg;
        HookPumpMessages(&msg);
        EXPECT_EQ(pad.GetValue(), c.expected);
    }
}

/*
 * Checks where MakeOrderStandardControls puts the buttons, title tab and explanation line of an
 * order dialog, without opening one. Each test passes a rectangle and reads the filled control
 * records back; their positions count from the rectangle's left top corner. The rules that depend
 * on the rectangle run over a list of them, while the others use one rectangle of 500 x 400.
 */
#include <gtest/gtest.h>

#include "orders/base/OrderLayout.h"
#include "ui/dialog/DialogDIB.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/dialog/VornDlg.h"

namespace {

struct FrameCase {
    RECT rect;
    bool large;
    LONG executeX; // relative to W
    LONG cancelX;
};

class OrderFrameGeometry : public ::testing::TestWithParam<FrameCase> { };

TEST_P(OrderFrameGeometry, FrameSizeChoosesTheConfirmButtonsPlace)
{
    const FrameCase& c = GetParam();
    const LONG width = c.rect.right - c.rect.left;
    const LONG height = c.rect.bottom - c.rect.top;
    OrderStandardControls controls;
    MakeOrderStandardControls(c.rect, "徵兵", controls);

    // Size class 0 is the large frame, whose buttons stand 16 pixels further from the right edge
    // than those of the small one.
    EXPECT_EQ(GetDialogFrameSizeClass(width, height) == 0, c.large);
    EXPECT_EQ(controls.execute.x, width + c.executeX);
    EXPECT_EQ(controls.cancel.x, width + c.cancelX);
    EXPECT_EQ(controls.execute.y, controls.cancel.y);
    EXPECT_EQ(controls.execute.flags, (27u << 16) | kCtlPushButton | kOrderControlFlag);
    EXPECT_EQ(controls.cancel.flags, (28u << 16) | kCtlPushButton | kOrderControlFlag);
}

// A frame is large only from 416 wide and 312 high together: 415 x 500 and 600 x 311 are both
// small. At 416 x 312 execute stands at 416 - 122 = 294 and cancel at 206.
INSTANTIATE_TEST_SUITE_P(Rectangles, OrderFrameGeometry,
    ::testing::Values(FrameCase {{100, 100, 515, 600}, false, -106, -194}, // 415 wide
        FrameCase {{100, 100, 700, 411}, false, -106, -194}, // 311 high
        FrameCase {{100, 100, 516, 412}, true, -122, -210}, // 416 x 312
        FrameCase {{0, 0, 800, 600}, true, -122, -210}));

TEST(OrderLayout, TitleTabIsEightPixelsPerByteAndThirtyTwo)
{
    OrderStandardControls controls;
    MakeOrderStandardControls({200, 200, 700, 600}, "徵兵", controls); // 4 bytes
    EXPECT_EQ(GetControlWidth(controls.title), 8 * 4 + 32);
    EXPECT_EQ(GetControlKind(controls.title), 10);
    EXPECT_EQ(controls.title.id, static_cast<DWORD>(kOrderTitleId));
    // An empty title still gets the 32 pixels.
    EXPECT_EQ(GetOrderTitleTabWidth(0), 32);
}

TEST(OrderLayout, SystemButtonsSitAtTheRightEdgeWithTheirPictures)
{
    OrderStandardControls controls;
    MakeOrderStandardControls({200, 200, 700, 600}, "徵兵", controls);
    EXPECT_EQ(controls.close.x, 500 - 8);
    // A negative y lies above the rectangle's top edge.
    EXPECT_EQ(controls.close.y, -36);
    EXPECT_EQ(controls.close.builderData, kOrderClosePicture);
    EXPECT_EQ(controls.help.x, 500 - 40);
    EXPECT_EQ(controls.help.y, -56);
    EXPECT_EQ(controls.help.builderData, kOrderHelpPicture);
}

class ExplanationLinePlace : public ::testing::TestWithParam<RECT> { };

TEST_P(ExplanationLinePlace, LineCoversTheScreensBottomWhateverTheRectangle)
{
    const RECT rect = GetParam();
    OrderStandardControls controls;
    MakeOrderStandardControls(rect, "徵兵", controls);
    const DialogControl shared = MakeExplanationLineControl(rect);
    // The line made with the standard controls and the one from the shared helper must agree. For
    // a rectangle at (212, 184) both stand at (-212, 552), which is (0, 736) on the screen.
    for (const DialogControl* entry : {static_cast<const DialogControl*>(&controls.explanation), &shared}) {
        EXPECT_EQ(entry->x + rect.left, 0);
        EXPECT_EQ(entry->y + rect.top, 736);
        EXPECT_EQ(GetControlWidth(*entry), 1024);
        EXPECT_EQ(GetControlHeight(*entry), 32);
        EXPECT_EQ(entry->id, 3005u);
        EXPECT_EQ(GetControlKind(*entry), 23);
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ExplanationLinePlace,
    ::testing::Values(RECT {0, 0, 1024, 768}, RECT {212, 184, 812, 584}, RECT {300, 100, 700, 400}));

} // namespace

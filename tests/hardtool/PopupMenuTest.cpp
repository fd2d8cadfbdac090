/*
 * Checks that tk::TrackPopupMenu returns the command of the row clicked, or 0 for a click outside.
 * The click is queued first, because the call waits for input.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/Dialog.h"
#include "tests/hardtool/ToolWindowFixture.h"

namespace {

using PopupMenu = ToolWindowTest;

const std::vector<tk::MenuItem> kItems { { "一", 32771, false }, { "二", 32772, true } };

TEST_F(PopupMenu, ClickOnARowChoosesItsCommand)
{
    tk::CDialog owner(tk::DialogTemplate { "owner", 210, 160, {} });
    ASSERT_TRUE(owner.Create());
    // The second row: 2 pixels of edge, then 18 a row.
    backend.MouseDown(0, 30, 40 + 2 + 18 + 9);
    backend.MouseUp(0, 30, 40 + 2 + 18 + 9);
    // The menu's corner is at y 40, so the click at 69 falls inside row two, 60 to 77.
    EXPECT_EQ(32772u, tk::TrackPopupMenu(kItems, { 20, 40 }));
}

TEST_F(PopupMenu, ClickBesideItChoosesNothing)
{
    tk::CDialog owner(tk::DialogTemplate { "owner", 210, 160, {} });
    ASSERT_TRUE(owner.Create());
    backend.MouseDown(0, 200, 200);
    backend.MouseUp(0, 200, 200);
    EXPECT_EQ(0u, tk::TrackPopupMenu(kItems, { 20, 40 }));
}

} // namespace

// Windows, classes, geometry, z-order and focus of the window-emulation layer.
#include <gtest/gtest.h>

#include <cstring>

#include "WindowFixture.h"

using WindowLayer = WindowLayerFixture;

// SetUp registers only "Rec" and makes no window, so handle 1 and "DefaultClass" both have to come
// from the layer's own start-up.
TEST_F(WindowLayer, RootIsHandleOneOverTheDesktop)
{
    const EmuWindow* root = GetEmuWindow(HandleFromInt(1));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->right - root->left, 1024);
    EXPECT_EQ(root->bottom - root->top, 768);
    EXPECT_EQ(FindWindow("DefaultClass", nullptr), HandleFromInt(1));
    EXPECT_EQ(GetParent(HandleFromInt(1)), nullptr);
}

// The root already holds one of the kEmuWindowCount slots, which is why the loop makes one window
// fewer. A handle names its slot: after made[5] is destroyed the next window gets the very same
// value, so a handle kept past DestroyWindow can come to mean another window.
TEST_F(WindowLayer, FortyFirstWindowFailsAndAFreedSlotIsTakenAgain)
{
    std::vector<HWND> made;
    for (int i = 0; i < kEmuWindowCount - 1; ++i) {
        HWND h = Make(WS_CHILD, 0, 0, 10, 10);
        ASSERT_NE(h, nullptr) << i;
        made.push_back(h);
    }
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10), nullptr);
    EXPECT_TRUE(DestroyWindow(made[5]));
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 10, 10), made[5]);
}

// Both refusals come before the one valid creation. That one still gets handle 2, the first after
// the root, so neither an unknown class nor a parent handle with no window behind it uses up a
// slot.
TEST_F(WindowLayer, UnknownClassOrParentCreatesNothing)
{
    EXPECT_EQ(CreateWindowEx(0, "Nope", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1, HandleFromInt(17)), nullptr);
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1), HandleFromInt(2)) << "the failed attempt left its slot free";
}

// Serves only as an address that differs from RecordingProc. No window is created with it, so the
// 7 is never looked at.
LRESULT OtherProc(HWND, UINT, WPARAM, LPARAM)
{
    return 7;
}

TEST_F(WindowLayer, ClassRegisteredTwiceKeepsTheFirstAndTheTableFills)
{
    WNDCLASS first {};
    first.lpfnWndProc = RecordingProc;
    first.lpszClassName = "Twice";
    WNDCLASS second = first;
    second.lpfnWndProc = OtherProc;
    const ATOM a = RegisterClass(&first);
    ASSERT_NE(a, 0);
    // A repeated name is no error: the caller gets the first atom back and the second WNDCLASS is
    // dropped. Code that registers again to swap the procedure would keep running the old one, as
    // GetClassInfo shows below.
    EXPECT_EQ(RegisterClass(&second), a);
    WNDCLASS info {};
    ASSERT_TRUE(GetClassInfo(nullptr, "Twice", &info));
    EXPECT_EQ(info.lpfnWndProc, RecordingProc);

    // DefaultClass, "Rec" and "Twice" are in; 27 more fill the table.
    char names[30][16];
    // Each class gets a buffer of its own, so the names stay distinct and alive until the test
    // ends. The procedure is left null, which registration accepts.
    for (int i = 0; i < kEmuClassCount - 3; ++i) {
        std::snprintf(names[i], sizeof names[i], "C%d", i);
        WNDCLASS wc {};
        wc.lpszClassName = names[i];
        ASSERT_NE(RegisterClass(&wc), 0) << i;
    }
    WNDCLASS extra {};
    extra.lpszClassName = "Extra";
    EXPECT_EQ(RegisterClass(&extra), 0);
    // Removing one class opens one entry, so the registration of "Extra" that was just refused now
    // succeeds unchanged.
    EXPECT_TRUE(UnregisterClass("Twice", nullptr));
    EXPECT_NE(RegisterClass(&extra), 0);
}

// Positions given at creation are relative to the parent, for popups too, and the chain ends at
// the real client origin (100, 50). The popup at (10, 20) thus lies at screen (110, 70), and its
// child at (5, 6) lies at (115, 76).
TEST_F(WindowLayer, PopupAndChildCoordinates)
{
    HWND main = MakeMainWindow();
    HWND popup = Make(WS_POPUP, 10, 20, 300, 200, main);
    HWND inPopup = Make(WS_CHILD, 5, 6, 50, 40, popup);
    HWND child = Make(WS_CHILD, 30, 40, 100, 100, main);

    struct Case {
        HWND h;
        RECT screen;
    } cases[] = {
        {popup, {110, 70, 410, 270}},
        {inPopup, {115, 76, 165, 116}},
        {child, {130, 90, 230, 190}},
    };
    for (const Case& c : cases) {
        RECT r;
        ASSERT_TRUE(GetWindowRect(c.h, &r));
        EXPECT_TRUE(EqualRect(&r, &c.screen)) << HandleToInt(c.h) << ": " << r.left << "," << r.top;
        RECT client;
        ASSERT_TRUE(GetClientRect(c.h, &client));
        EXPECT_EQ(client.right, c.screen.right - c.screen.left);
        RECT inReal;
        // This rectangle is the screen one less the real client origin, so the popup's left edge
        // of 110 becomes 10.
        ASSERT_TRUE(GetWindowRectInRealClient(c.h, &inReal));
        EXPECT_EQ(inReal.left, c.screen.left - 100);
        EXPECT_EQ(inReal.top, c.screen.top - 50);
    }

    // The point goes out through one window and back through another: (1, 2) plus (115, 76) gives
    // (116, 78), and less the other child's origin (130, 90) that is (-14, -12). Negative results
    // are valid for a point left of or above the window.
    POINT p {1, 2};
    ClientToScreen(inPopup, &p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 78);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, -14);
    EXPECT_EQ(p.y, -12);

    // A popup is moved in screen coordinates and kept relative to the main window.
    MoveWindow(popup, 300, 250, 100, 100, FALSE);
    // Screen (300, 250) less the origin (100, 50) is stored as (200, 200). Creation took (10, 20)
    // as relative already, so the same numbers mean different places to the two calls.
    const EmuWindow* w = GetEmuWindow(popup);
    EXPECT_EQ(w->left, 200);
    EXPECT_EQ(w->top, 200);
    EXPECT_EQ(GetParent(popup), main);
    EXPECT_EQ(GetParent(main), nullptr) << "the root is nobody's parent";
}

// With no display mode query set the layer counts as full-screen. The real window was still
// created at (100, 50), but that offset must not enter the result, so the popup's screen position
// equals its relative one.
TEST_F(WindowLayer, FullScreenPutsTheMainClientOriginAtZero)
{
    MakeMainWindow(false);
    HWND popup = Make(WS_POPUP, 10, 20, 30, 30, GetMainWindowHandle());
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
}

// The creation order is mixed on purpose, so the final order can only come from the layers:
// children lowest, then overlapped windows, then popups, then topmost ones. Within a layer a later
// window lies above an earlier one, as popupB does above popupA.
TEST_F(WindowLayer, ZOrderLayersAmongSiblings)
{
    HWND popupA = Make(WS_POPUP, 0, 0, 10, 10);
    HWND topmost = Make(WS_POPUP, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
    HWND popupB = Make(WS_POPUP, 0, 0, 10, 10);
    HWND overlapped = Make(WS_OVERLAPPED, 0, 0, 10, 10);
    HWND child = Make(WS_CHILD, 0, 0, 10, 10);

    // The extended topmost flag is folded into the ordinary style word as bit 0x8 and takes the
    // place of WS_POPUP. Code that tests WS_POPUP to recognise a popup therefore misses a topmost
    // one.
    const DWORD style = static_cast<DWORD>(GetWindowLong(topmost, GWL_STYLE));
    EXPECT_EQ(style & WS_POPUP, 0u);
    EXPECT_EQ(style & 0x8, 0x8u);

    // Bottom to top among the root's children.
    std::vector<HWND> order;
    // The walk runs opposite to Windows: GetTopWindow gives the lowest sibling here and
    // GW_HWNDNEXT climbs towards the top.
    for (HWND h = GetTopWindow(HandleFromInt(1)); h; h = GetWindow(h, GW_HWNDNEXT))
        order.push_back(h);
    const std::vector<HWND> expected {child, overlapped, popupA, popupB, topmost};
    EXPECT_EQ(order, expected);

    // Bringing a popup to the top keeps it under the topmost window.
    BringWindowToTop(popupA);
    // popupA passes popupB, which was above it, and stops at its layer's upper edge. The order is
    // now child, overlapped, popupB, popupA, topmost.
    EXPECT_EQ(GetWindow(popupA, GW_HWNDNEXT), topmost);
    EXPECT_EQ(GetWindow(child, GW_HWNDFIRST), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDLAST), topmost);
}

TEST_F(WindowLayer, FocusGoesBackWhenTheFocusedWindowGoes)
{
    MakeMainWindow();
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    SetFocus(a);
    SetFocus(b);
    SetFocus(c);
    EXPECT_EQ(GetFocus(), c);

    // Creating and focusing b has already recorded WM_SETFOCUS for it, so the list is cleared to
    // make the single message below the one sent when c goes.
    Recorded().clear();
    DestroyWindow(c);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Received(b, WM_SETFOCUS).size(), 1u);

    // Hiding steps back through the focus history just as destroying does: c gave way to b, and b
    // now gives way to a.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), a);

    // Hiding a window that does not have the focus leaves the focus alone.
    ShowWindow(b, SW_SHOWNOACTIVATE);
    HWND d = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    EXPECT_EQ(GetFocus(), d) << "showing with activation gives the focus";
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetFocus(), d);
}

// Neither window is visible and there is no main window, yet SetFocus works. The loser hears
// first, and each message names the other window in wParam; a total of two shows that nothing else
// is sent.
TEST_F(WindowLayer, FocusChangeSendsKillAndSetFocus)
{
    HWND a = Make(WS_CHILD, 0, 0, 10, 10);
    HWND b = Make(WS_CHILD, 0, 0, 10, 10);
    SetFocus(a);
    Recorded().clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(Recorded().size(), 2u);
    EXPECT_EQ(Recorded()[0].hwnd, a);
    EXPECT_EQ(Recorded()[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(Recorded()[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(Recorded()[1].hwnd, b);
    EXPECT_EQ(Recorded()[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(Recorded()[1].wParam, reinterpret_cast<WPARAM>(a));
}

TEST_F(WindowLayer, CreationAndDestructionNotices)
{
    MakeMainWindow();
    HWND parent = Make(WS_CHILD, 1, 2, 30, 40, GetMainWindowHandle());
    std::vector<UINT> made;
    for (const RecordedMessage& m : Recorded())
        if (m.hwnd == parent)
            made.push_back(m.message);
    // The window is made without WS_VISIBLE, so no paint or focus message joins these three.
    // WM_SIZE carries the width 30 in the low word and the height 40 in the high word.
    const std::vector<UINT> expectedMade {WM_CREATE, WM_MOVE, WM_SIZE};
    EXPECT_EQ(made, expectedMade);
    EXPECT_EQ(Received(parent, WM_SIZE)[0].lParam, MAKELPARAM(30, 40));

    HWND kid = Make(WS_CHILD, 0, 0, 5, 5, parent);
    SetTimer(kid, 3, 10, nullptr);
    Recorded().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const RecordedMessage& m : Recorded())
        order.push_back({m.hwnd, m.message});
    // A child is finished completely before its parent gets its first notice. Windows itself sends
    // WM_DESTROY to the parent first, so a parent's handler here cannot count on its children
    // still existing.
    const std::vector<std::pair<HWND, UINT>> expected {
        {kid, WM_DESTROY}, {kid, WM_NCDESTROY}, {parent, WM_DESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(kid));
    EXPECT_FALSE(KillTimer(kid, 3)) << "its timers went with it";
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowLayer, MessageBoxOnlyOnTheMainWindow)
{
    MakeMainWindow();
    HWND other = Make(WS_POPUP, 0, 0, 10, 10);
    // The call returns without asking anyone, and IDOK is neither IDYES nor IDNO. A caller that
    // offers MB_YESNO on another window must expect this third answer.
    EXPECT_EQ(MessageBox(other, "hidden", "x", MB_YESNO), IDOK);
}

TEST_F(WindowLayer, VisibleListIsTheHitTestOrder)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main);
    HWND aKid = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    HWND hidden = Make(WS_CHILD, 0, 0, 10, 10, main);
    Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hidden);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main);
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
    // The list has each parent before its children and siblings from bottom to top, so the last
    // entry containing a point is the uppermost. The hidden window drops out together with its
    // child, although that child carries WS_VISIBLE itself.
    ASSERT_EQ(ListVisibleWindows(), 5);
    const HWND expected[] = {main, a, aKid, b, top};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetWindowSlot(i)->hwnd, expected[i]) << i;
    EXPECT_EQ(GetWindowSlot(5), nullptr);
    EXPECT_EQ(GetWindowCount(), 5);
    EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(WindowLayer, AWindowIsVisibleOnlyWhileEveryAncestorIsShown)
{
    HWND main = MakeMainWindow();
    HWND parent = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
    // A popup is drawn free of its parent's area but still depends on the parent's visibility, so
    // it is checked along with the children.
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, parent);
    for (HWND h : {main, parent, child, grandchild, popup})
        EXPECT_TRUE(IsWindowVisible(h)) << HandleToInt(h);
    ShowWindow(parent, SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(main));
    for (HWND h : {parent, child, grandchild, popup})
        EXPECT_FALSE(IsWindowVisible(h)) << HandleToInt(h) << " lies under the hidden window";
    // Showing the parent again clears the way for the main window to be the only hidden ancestor
    // in the next check, three levels above the grandchild.
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    ShowWindow(main, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(grandchild)) << "the main window hidden hides all";
    ShowWindow(main, SW_SHOW);
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(parent));
    EXPECT_FALSE(IsWindowVisible(grandchild));
    EXPECT_FALSE(IsWindowVisible(HandleFromInt(39))) << "no such window";
}

TEST_F(WindowLayer, EnableWindowDropsFocusAndCapture)
{
    MakeMainWindow();
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    SetFocus(a);
    SetCapture(a);
    Recorded().clear();
    // The result tells whether the window was disabled before, so FALSE here means it was enabled,
    // not that the call failed.
    EXPECT_FALSE(EnableWindow(a, FALSE));
    EXPECT_EQ(Received(a, WM_ENABLE).size(), 1u);
    EXPECT_NE(GetFocus(), a);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_TRUE(IsWindowEnabled(HandleFromInt(33))) << "an unknown handle counts as enabled";
    // SetCapture answers with the window that now has the capture, so null means refused. In
    // Windows the same null would mean that no window had it before.
    EXPECT_EQ(SetCapture(a), nullptr) << "a disabled window cannot take the capture";
}

TEST_F(WindowLayer, DisablingTheFocusWindowLeavesNoFocus)
{
    MakeMainWindow();
    HWND earlier = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    HWND focused = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    // Focusing this window first puts it in the focus history. Hiding or destroying the focused
    // window would return to it; disabling must not, and the test rests on that difference.
    SetFocus(earlier);
    SetFocus(focused);
    Recorded().clear();
    EnableWindow(focused, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Received(focused, WM_KILLFOCUS).size(), 1u);
    EXPECT_TRUE(Received(earlier, WM_SETFOCUS).empty());

    // Keys now reach the main window, not the window focused before.
    m_backend.KeyDown('A');
    MSG msg;
    HookPumpMessages(&msg);
    EXPECT_TRUE(Received(earlier, WM_KEYDOWN).empty());
    EXPECT_EQ(Received(GetMainWindowHandle(), WM_KEYDOWN).size(), 1u);

    // A window focused afterwards and then hidden gives the focus back to
    // nobody: the time without focus is where it came from.
    HWND later = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    EXPECT_EQ(GetFocus(), later);
    ShowWindow(later, SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr);
    // SetFocus returns the window that had the focus before, so null confirms the state without
    // focus and is not a failure.
    EXPECT_EQ(SetFocus(earlier), nullptr);
    EXPECT_EQ(GetFocus(), earlier);
}

TEST_F(WindowLayer, WindowWordsAndRelations)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD, 0, 0, 10, 10, main, 0, 100);
    HWND b = Make(WS_CHILD, 0, 0, 10, 10, a, 0, 7);
    EXPECT_EQ(GetDlgItem(main, 100), a);
    EXPECT_EQ(GetDlgItem(main, 7), nullptr) << "only direct children";
    EXPECT_EQ(GetWindowLong(b, GWL_ID), 7);
    EXPECT_EQ(SetWindowLong(b, GWL_ID, 8), 7);
    // The parent comes back as a plain integer handle, and the index -100 on the next line, which
    // the layer does not know, answers 0 rather than failing.
    EXPECT_EQ(GetWindowLong(b, GWL_HWNDPARENT), HandleToInt(a));
    EXPECT_EQ(GetWindowLong(b, -100), 0);
    EXPECT_TRUE(IsChild(main, b));
    EXPECT_FALSE(IsChild(b, main));
    // In this layer GW_OWNER gives a child its parent. Windows would answer null, since a child
    // window has no owner there.
    EXPECT_EQ(GetWindow(b, GW_OWNER), a);
    EXPECT_EQ(GetWindow(a, GW_CHILD), b);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, a);
    // The popup hangs under a, not directly under main, so the search goes down the whole tree. A
    // window with no popup below it, like b, answers with itself.
    EXPECT_EQ(GetLastActivePopup(main), popup);
    EXPECT_EQ(GetLastActivePopup(b), b);
    EXPECT_EQ(GetWindowLong(HandleFromInt(39), GWL_STYLE), 0) << "a free handle answers 0";
}

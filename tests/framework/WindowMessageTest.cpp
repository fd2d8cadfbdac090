// Messages, the pump, routing of system input, timers, hooks and capture.
#include <gtest/gtest.h>

#include "WindowFixture.h"

using WindowMessages = WindowLayerFixture;

namespace {
// Gives the message codes of one window in order of arrival, for checks on exact sequences.
// Received() is the counterpart for looking at the parameters of one kind of message.
std::vector<UINT> MessagesOf(HWND h)
{
    std::vector<UINT> out;
    for (const RecordedMessage& m : Recorded())
        if (m.hwnd == h)
            out.push_back(m.message);
    return out;
}
} // namespace

TEST_F(WindowMessages, QuitInTheMiddleOfABatchLeavesTheRestQueued)
{
    MakeMainWindow();
    HWND w = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    Recorded().clear();
    ASSERT_TRUE(PostMessage(w, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessage(w, WM_USER + 2, 0, 0));
    // The quit request keeps its place in the queue, between the second and third message. Windows
    // would hold WM_QUIT back until the other posted messages were gone.
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessage(w, WM_USER + 3, 0, 0));
    ASSERT_TRUE(PostMessage(w, WM_USER + 4, 0, 0));

    MSG msg {};
    // A pump call works through the queue until it is empty or it meets WM_QUIT. The 0 tells the
    // caller to stop, and msg then holds the exit code 3 in wParam.
    EXPECT_EQ(HookPumpMessages(&msg), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(sys::GetQueueLength(), 2);

    // Quitting is no lasting state: the next call carries on with the two messages left and
    // returns 1. The list was not cleared in between, so it now shows all four.
    EXPECT_EQ(HookPumpMessages(&msg), 1);
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
}

TEST_F(WindowMessages, PostNeedsTheRealWindowAndAPostToAGoneWindowIsFreed)
{
    // Posted messages travel through the real window's queue, so PostMessage fails until
    // MakeMainWindow has run. Sending does not have this limit.
    HWND early = Make(WS_CHILD, 0, 0, 1, 1);
    EXPECT_FALSE(PostMessage(early, WM_USER, 0, 0)) << "no real window yet";
    DestroyWindow(early);

    MakeMainWindow();
    HWND w = Make(WS_CHILD, 0, 0, 10, 10, GetMainWindowHandle());
    ASSERT_TRUE(PostMessage(w, WM_USER, 1, 2));
    // The window goes while its message is still queued. The pump must find that the target no
    // longer exists, drop the message and still report 1.
    DestroyWindow(w);
    Recorded().clear();
    MSG msg;
    EXPECT_EQ(HookPumpMessages(&msg), 1);
    // The whole list is searched, not only the entries for w, so a message passed on to some other
    // window would be caught too.
    for (const RecordedMessage& m : Recorded())
        EXPECT_NE(m.message, static_cast<UINT>(WM_USER));
    // The sanitizer's leak check shows that the carried record was freed.
}

TEST_F(WindowMessages, SendMessageAnswersTheProcedureAndZeroForUnknownHandles)
{
    HWND w = Make(WS_CHILD, 0, 0, 1, 1);
    WNDCLASS wc {};
    // Answers 42 to WM_USER only. The 0 for everything else matters during creation, where the
    // same procedure already receives messages.
    wc.lpfnWndProc = [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_USER ? 42 : 0; };
    wc.lpszClassName = "Answer";
    RegisterClass(&wc);
    // No main window is made in this test: SendMessage calls the procedure directly and needs
    // neither the real window nor the pump.
    HWND answer = CreateWindowEx(0, "Answer", "", WS_CHILD, 0, 0, 1, 1, w, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessage(answer, WM_USER, 0, 0), 42);
    EXPECT_EQ(SendMessage(HandleFromInt(30), WM_USER, 0, 0), 0);
}

TEST_F(WindowMessages, KeysGoToTheFocusAndReleasingF9ReachesNoWindow)
{
    MakeMainWindow();
    HWND w = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, GetMainWindowHandle());
    SetFocus(w);
    Recorded().clear();
    m_backend.KeyDown(VK_F9);
    m_backend.KeyUp(VK_F9);
    m_backend.KeyDown('A');
    m_backend.Char('a');
    m_backend.KeyUp('A');
    MSG msg;
    EXPECT_EQ(HookPumpMessages(&msg), 1);
    // Five inputs give four messages. Pressing F9 arrives like another key, but its release is
    // kept back by the layer, and the main window does not get it either.
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(Recorded()[0].wParam, VK_F9);
    EXPECT_TRUE(MessagesOf(GetMainWindowHandle()).empty());
}

namespace {
// The hooks are plain function pointers, so their lambdas cannot capture; the answer and the
// results pass through these globals.
BOOL g_windowed = TRUE;
int g_setterCalls = 0;
// Starts at -1, which is neither TRUE nor FALSE, so a setter that never ran cannot look like one
// that was given FALSE.
BOOL g_setterArgument = -1;
} // namespace

TEST_F(WindowMessages, F9ReleaseCallsTheDisplayModeSetterWhenBothHooksExist)
{
    MakeMainWindow();
    // Replaces the query the fixture installed. It answers TRUE for windowed, and the release of
    // F9 asks for the opposite mode, hence the FALSE expected in the setter.
    SetDisplayModeQuery([]() -> BOOL { return g_windowed; });
    SetDisplayModeSetter([](BOOL windowed) {
        ++g_setterCalls;
        g_setterArgument = windowed;
    });
    g_setterCalls = 0;
    // A release alone is enough; the layer does not require a press before it.
    m_backend.KeyUp(VK_F9);
    MSG msg;
    HookPumpMessages(&msg);
    EXPECT_EQ(g_setterCalls, 1);
    EXPECT_EQ(g_setterArgument, FALSE);
}

TEST_F(WindowMessages, MouseGoesToTheWindowUnderThePointInItsOwnCoordinates)
{
    HWND main = MakeMainWindow();
    HWND below = Make(WS_CHILD | WS_VISIBLE, 100, 100, 200, 200, main);
    HWND above = Make(WS_CHILD | WS_VISIBLE, 150, 150, 50, 50, main);
    Recorded().clear();
    // Points from the backend are relative to the real client area, so the screen offset (100, 50)
    // plays no part. The first gives 160 - 150 = 10 and 170 - 150 = 20, the second 110 - 100 and
    // 120 - 100. Both come to (10, 20), so only the receiver tells the two apart.
    m_backend.MouseMove(160, 170); // inside both: the later one lies above
    m_backend.MouseMove(110, 120); // only inside the lower one
    m_backend.MouseMove(5, 5); // only the main window
    MSG msg;
    HookPumpMessages(&msg);
    ASSERT_EQ(Received(above, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Received(above, WM_MOUSEMOVE)[0].lParam, MAKELPARAM(10, 20));
    ASSERT_EQ(Received(below, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Received(below, WM_MOUSEMOVE)[0].lParam, MAKELPARAM(10, 20));
    ASSERT_EQ(Received(main, WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Received(main, WM_MOUSEMOVE)[0].lParam, MAKELPARAM(5, 5));
}

TEST_F(WindowMessages, CapturedMouseGoesToTheCaptureWindowWhereverThePointerIs)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, main);
    // The return value is the new capture window, not the former one. The capture is also passed
    // on to the backend, which would otherwise not deliver input from outside its window.
    EXPECT_EQ(SetCapture(w), w);
    EXPECT_TRUE(m_backend.m_captured);
    Recorded().clear();
    m_backend.MouseMove(10, 10);
    m_backend.MouseUp(0, 500, 400);
    MSG msg;
    HookPumpMessages(&msg);
    const auto moves = Received(w, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // The window starts at (100, 100), so the point (10, 10) becomes (-90, -90). GET_X_LPARAM
    // keeps the sign of the 16-bit half; LOWORD would give 65446.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -90);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -90);
    const auto ups = Received(w, WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 400);

    ReleaseCapture();
    EXPECT_FALSE(m_backend.m_captured);
    Recorded().clear();
    // The same point as before the release now belongs to the main window, since it lies outside
    // w.
    m_backend.MouseMove(10, 10);
    HookPumpMessages(&msg);
    EXPECT_TRUE(Received(w, WM_MOUSEMOVE).empty());
}

TEST_F(WindowMessages, AClickOnADisabledWindowGoesToTheMainWindow)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, main);
    EnableWindow(w, FALSE);
    Recorded().clear();
    m_backend.MouseDown(0, 110, 110);
    MSG msg;
    HookPumpMessages(&msg);
    // The disabled window receives nothing at all, not even the activation question.
    EXPECT_TRUE(MessagesOf(w).empty());
    const auto clicks = Received(main, WM_LBUTTONDOWN);
    ASSERT_EQ(clicks.size(), 1u);
    // Relative to the disabled window the point would be (10, 10). The unchanged (110, 110) shows
    // that the coordinates follow the window that gets the click.
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(110, 110)) << "in the real client area's coordinates";
}

TEST_F(WindowMessages, AClickOnAnEnabledWindowActivatesItFirst)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, main);
    // Creating a visible window gives it the focus, so the focus is moved back to main to let the
    // first click find w inactive.
    SetFocus(main);
    Recorded().clear();
    m_backend.MouseDown(1, 110, 110);
    m_backend.MouseDown(0, 110, 110, true);
    MSG msg;
    HookPumpMessages(&msg);
    // The first click asks for activation before the button message arrives; the double click
    // brings no second question. The list has no WM_SETFOCUS, so the focus moves only if the
    // window's own procedure asks for it.
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_MOUSEACTIVATE, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK}));
    const auto activate = Received(w, WM_MOUSEACTIVATE);
    EXPECT_EQ(activate[0].wParam, reinterpret_cast<WPARAM>(main));
    // The low word holds the hit-test result and the high word the button message that caused the
    // question.
    EXPECT_EQ(activate[0].lParam, static_cast<LPARAM>(HTCLIENT | (WM_RBUTTONDOWN << 16)));
}

namespace {
int g_activateDepth = 0;
bool g_activateRecursed = false;

// Records like RecordingProc and stops a recursion through the activation or
// cursor default instead of overflowing the stack.
LRESULT GuardedProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEACTIVATE && message != WM_SETCURSOR)
        return RecordingProc(h, message, wParam, lParam);
    // The counter measures nesting, not the number of calls: it is raised before the default
    // processing and lowered after it. Nine calls may be open at once; a tenth sets the flag and
    // returns 0, so the stack unwinds and the test fails cleanly.
    if (g_activateDepth > 8) {
        g_activateRecursed = true;
        return 0;
    }
    ++g_activateDepth;
    const LRESULT result = RecordingProc(h, message, wParam, lParam);
    --g_activateDepth;
    return result;
}
} // namespace

TEST_F(WindowMessages, ACaptureWindowLeavingActivationToTheDefaultAsksItsParentOnce)
{
    HWND main = MakeMainWindow();
    WNDCLASS wc {};
    wc.lpfnWndProc = GuardedProc;
    wc.lpszClassName = "Guarded";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindowEx(0, "Guarded", "", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, main, nullptr, nullptr, nullptr);
    SetFocus(main);
    ASSERT_EQ(SetCapture(w), w);
    g_activateRecursed = false;
    Recorded().clear();
    // The point lies far outside w, so w gets this click through the capture alone. Its default
    // passes the activation question to the parent; if the capture sent that question back to w,
    // the two would call each other without end.
    m_backend.MouseDown(0, 500, 400);
    MSG msg;
    HookPumpMessages(&msg);
    EXPECT_FALSE(g_activateRecursed);
    EXPECT_EQ(Received(w, WM_MOUSEACTIVATE).size(), 1u);
    EXPECT_EQ(Received(main, WM_MOUSEACTIVATE).size(), 1u) << "the parent answers for its child";
    EXPECT_EQ(Received(w, WM_LBUTTONDOWN).size(), 1u);

    // The cursor question a capture window leaves to the default goes to the
    // main window once, too.
    Recorded().clear();
    g_activateRecursed = false;
    // Sent directly instead of through the pump, so the counts below hold only this one question
    // and what the default makes of it.
    SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), HTCLIENT);
    EXPECT_FALSE(g_activateRecursed);
    EXPECT_EQ(Received(w, WM_SETCURSOR).size(), 1u);
    EXPECT_EQ(Received(main, WM_SETCURSOR).size(), 1u);
}

TEST_F(WindowMessages, SystemCloseGoesToTheActiveWindow)
{
    HWND main = MakeMainWindow();
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main);
    Recorded().clear();
    // Closing concerns the active window, which is the popup because it was shown last. Once it is
    // destroyed the main window is active again, so the second close reaches that one.
    m_backend.Close();
    MSG msg;
    HookPumpMessages(&msg);
    EXPECT_EQ(Received(popup, WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(popup)) << "its default processing destroyed it";
    EXPECT_TRUE(Received(main, WM_CLOSE).empty());

    m_backend.Close();
    HookPumpMessages(&msg);
    EXPECT_EQ(Received(main, WM_CLOSE).size(), 1u);
    EXPECT_FALSE(m_backend.m_open) << "the main window's default closes the real window";
    EXPECT_EQ(GetRealWindow(), nullptr);
    EXPECT_EQ(Received(main, WM_DESTROY).size(), 1u);
}

TEST_F(WindowMessages, TimersFireAsTheirOwnWindowsTimers)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD, 0, 0, 1, 1, main);
    HWND b = Make(WS_CHILD, 0, 0, 1, 1, main);
    EXPECT_EQ(SetTimer(a, 5, 100, nullptr), 5u);
    // Both windows use the id 5, and each gets its own id back. Timers are told apart by window
    // and id together, so one window cannot replace another's.
    EXPECT_EQ(SetTimer(b, 5, 200, nullptr), 5u);
    EXPECT_EQ(SetTimer(a, 6, 100, nullptr), 6u);
    Recorded().clear();
    MSG msg;
    m_clock.Advance(100);
    HookPumpMessages(&msg);
    std::vector<WPARAM> aIds;
    for (const auto& m : Received(a, WM_TIMER))
        aIds.push_back(m.wParam);
    EXPECT_EQ(aIds, (std::vector<WPARAM> {5, 6}));
    EXPECT_TRUE(Received(b, WM_TIMER).empty());

    // At 200 ms all three timers are due. Those of a are removed before the pump runs, and a timer
    // removed while due must not fire any more.
    m_clock.Advance(100);
    // The id -1 stands for all timers of the window, so both 5 and 6 go and b keeps its own.
    EXPECT_TRUE(KillTimer(a, static_cast<UINT_PTR>(-1)));
    Recorded().clear();
    HookPumpMessages(&msg);
    EXPECT_TRUE(Received(a, WM_TIMER).empty());
    ASSERT_EQ(Received(b, WM_TIMER).size(), 1u);
    EXPECT_EQ(Received(b, WM_TIMER)[0].wParam, 5u);
    EXPECT_FALSE(KillTimer(a, 5));
}

TEST_F(WindowMessages, AWaitForMessagesEndsAtTheFirstTimerOrAtOnceWhenSomethingIsQueued)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD, 0, 0, 1, 1, main);
    // FALSE means that nothing arrived. The backend only records the requested time, so the test
    // does not really wait and the manual clock stands still.
    EXPECT_FALSE(sys::WaitMessageTimeout(100));
    EXPECT_EQ(m_backend.m_waits, 1);
    EXPECT_EQ(m_backend.m_lastWaitMs, 100u);
    ASSERT_EQ(SetTimer(a, 1, 30, nullptr), 1u);
    m_clock.Advance(10);
    sys::WaitMessageTimeout(100);
    // The timer was set for 30 ms and 10 have passed, so the wait is cut from 100 to 20.
    EXPECT_EQ(m_backend.m_lastWaitMs, 20u) << "the timer falls due first";
    sys::WaitMessageTimeout(0);
    EXPECT_EQ(m_backend.m_waits, 2) << "no time: only a look";
    m_backend.KeyDown('A');
    EXPECT_TRUE(sys::WaitMessageTimeout(100));
    ASSERT_TRUE(PostMessage(a, WM_USER, 0, 0));
    EXPECT_TRUE(sys::WaitMessageTimeout(100));
    EXPECT_EQ(m_backend.m_waits, 2) << "input or a message already there: no wait";
    // The waiting is done by the backend, which can wake on input, and not by the clock's sleep,
    // which could not.
    EXPECT_EQ(m_clock.m_slept, 0u);
}

namespace {
std::vector<std::pair<HWND, UINT_PTR>> g_timerCalls;
}

TEST_F(WindowMessages, TimerProcedureIsCalledAndTheTableHoldsEight)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD, 0, 0, 1, 1, main);
    g_timerCalls.clear();
    ASSERT_EQ(SetTimer(a, 1, 10, [](HWND h, UINT, UINT_PTR id, DWORD) { g_timerCalls.push_back({h, id}); }), 1u);
    // With timer 1 these fill the table of kEmuTimerCount entries. Their long interval keeps them
    // from coming due when the clock moves on by 10.
    for (UINT id = 2; id <= kEmuTimerCount; ++id)
        ASSERT_EQ(SetTimer(a, id, 1000, nullptr), id);
    EXPECT_EQ(SetTimer(a, 99, 10, nullptr), 0u) << "table full";
    // The full table does not matter here, because the entry for this window and id is found
    // before a free one is needed.
    EXPECT_EQ(SetTimer(a, 3, 500, nullptr), 3u) << "setting a running timer again reuses its entry";
    MSG msg;
    m_clock.Advance(10);
    HookPumpMessages(&msg);
    ASSERT_EQ(g_timerCalls.size(), 1u);
    EXPECT_EQ(g_timerCalls[0].first, a);
    EXPECT_EQ(g_timerCalls[0].second, 1u);
    EXPECT_TRUE(Received(a, WM_TIMER).empty()) << "a timer procedure takes the place of the window";
}

namespace {
int g_hookCalls[3];
LRESULT HookA(int code, WPARAM, LPARAM)
{
    ++g_hookCalls[0];
    return code;
}
LRESULT HookB(int, WPARAM, LPARAM)
{
    ++g_hookCalls[1];
    return 0;
}
} // namespace

TEST_F(WindowMessages, HooksAreKeptPerThreadReusedAndChained)
{
    const DWORD me = GetCurrentThreadId();
    const HHOOK a = SetWindowsHookEx(WH_KEYBOARD, HookA, nullptr, me);
    ASSERT_NE(a, 0);
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, HookA, nullptr, me), a);
    // Hooks are accepted only for the calling thread, and 0 is the failure value.
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, HookA, nullptr, me + 1), 0) << "another thread";
    const HHOOK b = SetWindowsHookEx(WH_KEYBOARD, HookB, nullptr, me);
    ASSERT_NE(b, a);
    g_hookCalls[0] = g_hookCalls[1] = 0;
    // The chain runs from older to newer hooks: after a comes b, which was set later. In Windows
    // the newest hook is called first and passes on to older ones.
    CallNextHookEx(a, 0, 0, 0);
    EXPECT_EQ(g_hookCalls[1], 1);
    EXPECT_EQ(CallNextHookEx(b, 0, 0, 0), 0) << "nothing after the last";

    EXPECT_TRUE(UnhookWindowsHookEx(a));
    EXPECT_FALSE(UnhookWindowsHookEx(a));
    EXPECT_FALSE(UnhookWindowsHookEx(0));
    // Handles run from 1 to kEmuHookCount, so this checks the value just past the table, as the
    // line above checks 0.
    EXPECT_FALSE(UnhookWindowsHookEx(kEmuHookCount + 1));

    // Removed entries are taken again, so setting and removing never runs out.
    for (int i = 0; i < 3 * kEmuHookCount; ++i) {
        const HHOOK h = SetWindowsHookEx(WH_CBT, HookA, nullptr, me);
        ASSERT_NE(h, 0) << i;
        ASSERT_TRUE(UnhookWindowsHookEx(h));
    }
}

TEST_F(WindowMessages, CreationHookCanRefuseAWindow)
{
    // The hook returns 1 for HCBT_CREATEWND and 0 otherwise; a nonzero answer stops the creation.
    const HHOOK h = SetWindowsHookEx(
        WH_CBT, [](int code, WPARAM, LPARAM) -> LRESULT { return code == HCBT_CREATEWND; }, nullptr,
        GetCurrentThreadId());
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1), nullptr);
    UnhookWindowsHookEx(h);
    // The first handle after the root is given out, so the refused window did not keep its slot.
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1), HandleFromInt(2));
}

TEST_F(WindowMessages, FilteredPeekTakesOneAndKeepsTheOrderOfTheRest)
{
    HWND main = MakeMainWindow();
    HWND a = Make(WS_CHILD, 0, 0, 1, 1, main);
    HWND b = Make(WS_CHILD, 0, 0, 1, 1, main);
    MSG msg;
    // Empties the queue and the record of anything left from creating the windows, so the peeks
    // below see just the three posted messages.
    HookPumpMessages(&msg);
    Recorded().clear();
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    // The filter has to step over the earlier message for a. Taking it out and putting it back at
    // the end would swap the two messages for a, which the last check would show.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1)) << "unrouted peek without removal leaves it queued";
    HookPumpMessages(&msg);
    EXPECT_EQ(MessagesOf(a), (std::vector<UINT> {WM_USER + 1, WM_USER + 3}));
}

TEST_F(WindowMessages, InvalidateRectPostsAPaintAndShowingPaintsAtOnce)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD, 0, 0, 10, 10, main);
    Recorded().clear();
    ShowWindow(w, SW_SHOWNOACTIVATE);
    // Both messages arrive without a pump call. The erase is recorded after the paint, so a
    // procedure must not expect the background to be cleared when WM_PAINT comes in.
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_PAINT, WM_ERASEBKGND})) << "paint at once with the erase";
    Recorded().clear();
    InvalidateRect(w, nullptr, FALSE);
    // Invalidating only posts, so nothing arrives until the pump runs. FALSE asks for no erase,
    // and the paint then comes alone.
    EXPECT_TRUE(MessagesOf(w).empty());
    MSG msg;
    HookPumpMessages(&msg);
    EXPECT_EQ(MessagesOf(w), (std::vector<UINT> {WM_PAINT}));
}

TEST_F(WindowMessages, RecordsStillQueuedWhenTheLayerEndsAreFreed)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD, 0, 0, 1, 1, main);
    ASSERT_TRUE(PostMessage(w, WM_USER, 0, 0));
    ASSERT_TRUE(PostMessage(w, WM_USER + 1, 0, 0));
    FreeQueuedPostedRecords();
    EXPECT_EQ(sys::GetQueueLength(), 0);
    // Freeing the queued records does not close the queue: a later post is still accepted and
    // needs freeing again.
    ASSERT_TRUE(PostMessage(w, WM_USER + 2, 0, 0));
    // TearDown ends the layer with this one still queued; the leak check sees it freed.
}

TEST_F(WindowMessages, RecordsStillQueuedWhenTheMainWindowIsDestroyedAreFreed)
{
    HWND main = MakeMainWindow();
    HWND w = Make(WS_CHILD, 0, 0, 1, 1, main);
    ASSERT_TRUE(PostMessage(w, WM_USER, 0, 0));
    DestroyWindow(main);
    // The destroyed main window takes the real window with it, and the queue empties without a
    // pump call.
    EXPECT_EQ(sys::GetQueueLength(), 0);
    // The leak check sees the carried record freed with the real window's queue.
}

TEST_F(WindowMessages, MouseButtonsCountInTheKeyState)
{
    MakeMainWindow();
    MSG msg;
    m_backend.MouseDown(0, 5, 5);
    HookPumpMessages(&msg);
    // GetKeyState marks a key that is down with its highest bit, which makes the 16-bit result
    // negative.
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetKeyState(VK_RBUTTON), 0);
    // No press of the right button was ever reported; the flags of the move alone mark it as down.
    // This keeps the key state right when a button went down unseen by the layer.
    m_backend.MouseMove(6, 6, MK_LBUTTON | MK_RBUTTON);
    HookPumpMessages(&msg);
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0) << "a move carries the buttons that are down";
    m_backend.MouseUp(0, 6, 6);
    HookPumpMessages(&msg);
    EXPECT_EQ(GetKeyState(VK_LBUTTON), 0);
}

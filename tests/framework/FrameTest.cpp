// The main frame: the real window's rectangle in a window and in full screen,
// and the display-mode switch when the application is activated or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/view/ScreenPresent.h"
#include "framework/window/GameFrame.h"
#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

// Records the display calls in order; a mode change may move the system's
// windows, as the desktop does when its size changes.
class CRecordingBackend : public CHeadlessBackend {
public:
    // The base version is not called, so the flag that the tests read has to be set here.
    void SetFullScreen(bool fullScreen) override
    {
        calls.push_back(fullScreen ? "fullscreen" : "desktop");
        m_fullScreen = fullScreen;
        // The listed windows are all moved to 0, 0 at 10 x 10, so one found at its former place
        // afterwards must have been put back by the frame.
        for (HWND h : movedByModeChange)
            sys::MoveWindow(h, 0, 0, 10, 10, FALSE);
    }
    void SetTopmost(bool topmost) override { calls.push_back(topmost ? "topmost" : "not topmost"); }
    void Minimize() override { calls.push_back("minimise"); }
    void Restore() override { calls.push_back("restore"); }

    std::vector<std::string> calls;
    std::vector<HWND> movedByModeChange;
};

// Gives the test's own windows default behaviour, so that nothing in them affects where they end
// up.
LRESULT PlainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sys::DefWindowProc(h, message, wParam, lParam);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is in place before the hook starts. TearDown undoes the two in reverse
        // order, once the frame's window is gone.
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
    }
    void TearDown() override
    {
        if (m_frame && IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow(); // the frame deletes itself
        ShutdownWndHook();
        // The backend is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        SetWindowBackend(nullptr);
        // The display mode outlives the frame. Setting a fixed one keeps a test's position and
        // window mode from reaching the next.
        SetDisplayMode(TRUE, 0, 0, 0, 0, 16);
    }

    bool MakeFrame(BOOL fullScreen, int x, int y)
    {
        // The mode is set before the frame exists, because the frame takes its position, size and
        // style from it while being created.
        SetDisplayMode(fullScreen, x, y, 1024, 768, 16);
        m_frame = new CGameFrame;
        if (!m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) {
            // The pointer is dropped without a delete because the frame deletes itself. TearDown
            // then finds null and skips it.
            m_frame = nullptr;
            return false;
        }
        ShowWindow(m_frame->m_hWnd, SW_SHOW);
        // Display calls made while the window was being created would otherwise stand in front of
        // those a test compares.
        m_backend.calls.clear();
        return true;
    }

    void Activate(bool active)
    {
        m_backend.Activate(active);
        MSG msg;
        // Pumping lets the frame handle the activation before the test looks at the recorded
        // calls.
        HookPumpMessages(&msg);
    }

    CRecordingBackend m_backend;
    // The clock is declared before the scoped clock that takes its address, so it is also
    // destroyed after it.
    CManualClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
    CGameFrame* m_frame = nullptr;
};

} // namespace

TEST_F(FrameTest, WindowedFrameHasTheClientSizeAtTheStoredPosition)
{
    ASSERT_TRUE(MakeFrame(FALSE, 30, 20));
    EXPECT_EQ(GetMainWindowHandle(), m_frame->m_hWnd);
    ASSERT_NE(GetRealWindow(), nullptr);
    // The outer size is worked out from the client size and the styles, so no border or caption
    // height is written into the test.
    RECT outer {0, 0, 1024, 768};
    sys::AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    RECT real {};
    ASSERT_TRUE(sys::GetWindowRect(GetRealWindow(), &real));
    EXPECT_EQ(real.left, 30);
    EXPECT_EQ(real.top, 20);
    EXPECT_EQ(real.right - real.left, outer.right - outer.left);
    EXPECT_EQ(real.bottom - real.top, outer.bottom - outer.top);
    RECT client {};
    sys::GetClientRect(GetRealWindow(), &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_EQ(m_backend.m_width, 1024);
    EXPECT_EQ(m_backend.m_height, 768);
    EXPECT_FALSE(m_backend.m_fullScreen);
    // LoadFrame was asked for WS_OVERLAPPEDWINDOW, which contains both of these styles. The frame
    // must drop them, since the client area is meant to stay at 1024 x 768.
    EXPECT_EQ(m_frame->GetStyle() & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);

    // Activation in a window changes no display mode.
    Activate(false);
    Activate(true);
    EXPECT_TRUE(m_backend.calls.empty());
}

TEST_F(FrameTest, FullScreenFrameCoversTheScreenWithoutCaption)
{
    ASSERT_TRUE(MakeFrame(TRUE, 30, 20));
    RECT real {};
    ASSERT_TRUE(sys::GetWindowRect(GetRealWindow(), &real));
    // The stored position 30, 20 does not apply in full screen, where the window starts at 0, 0.
    const RECT expected {0, 0, 1024, 768};
    EXPECT_TRUE(EqualRect(&real, &expected));
    EXPECT_TRUE(m_backend.m_fullScreen);
    EXPECT_EQ(m_frame->GetStyle() & WS_CAPTION, 0u);
}

TEST_F(FrameTest, FullScreenFollowsTheApplicationsActivation)
{
    ASSERT_TRUE(MakeFrame(TRUE, 0, 0));
    Activate(false);
    // The order matters: the window gives up its topmost place and is minimised before the desktop
    // mode returns. Coming back, the mode is switched before the window is restored.
    EXPECT_EQ(m_backend.calls, (std::vector<std::string> {"not topmost", "minimise", "desktop"}));
    m_backend.calls.clear();
    Activate(true);
    EXPECT_EQ(m_backend.calls, (std::vector<std::string> {"topmost", "fullscreen", "restore"}));
    RECT real {};
    sys::GetWindowRect(GetRealWindow(), &real);
    const RECT expected {0, 0, 1024, 768};
    EXPECT_TRUE(EqualRect(&real, &expected));
}

TEST_F(FrameTest, PopupsOfTheRealWindowKeepTheirPlacesAcrossTheSwitch)
{
    ASSERT_TRUE(MakeFrame(TRUE, 0, 0));
    WNDCLASS wc {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "ImeLike";
    ASSERT_NE(sys::RegisterClass(&wc), 0);
    HWND real = GetRealWindow();
    // For a window with WS_POPUP the parent argument names its owner. This one is both a popup and
    // owned by the real window; the other two each lack one of these conditions.
    HWND owned = sys::CreateWindowEx(0, "ImeLike", "", WS_POPUP, 200, 300, 50, 40, real, nullptr, nullptr, nullptr);
    HWND stranger
        = sys::CreateWindowEx(0, "ImeLike", "", WS_POPUP, 400, 300, 50, 40, nullptr, nullptr, nullptr, nullptr);
    HWND notPopup = sys::CreateWindowEx(0, "ImeLike", "", 0, 500, 300, 50, 40, real, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owned && stranger && notPopup);
    m_backend.movedByModeChange = {owned, stranger, notPopup};

    Activate(false);
    RECT r {};
    sys::GetWindowRect(owned, &r);
    // The right and bottom edges are position plus size: 200 + 50 and 300 + 40.
    const RECT kept {200, 300, 250, 340};
    EXPECT_TRUE(EqualRect(&r, &kept)) << r.left << "," << r.top;
    sys::GetWindowRect(stranger, &r);
    EXPECT_EQ(r.left, 0) << "not owned by the real window: not remembered";
    sys::GetWindowRect(notPopup, &r);
    EXPECT_EQ(r.left, 0) << "not a popup: not remembered";
}

TEST_F(FrameTest, MovieNotificationWithoutAMovieAnswersZero)
{
    ASSERT_TRUE(MakeFrame(FALSE, 0, 0));
    EXPECT_EQ(SendMessage(m_frame->m_hWnd, MM_MCINOTIFY, 1, 2), 0);
}

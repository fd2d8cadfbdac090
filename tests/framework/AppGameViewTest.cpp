// The main view's scroll sizes, limits, scrolling, resizing and movie child.
#include <gtest/gtest.h>

#include "framework/window/GameView.h"
#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/WindowApi.h"

namespace {

// Runs a real view on a headless window backend. The view is 200 by 100 inside a frame of 1024 by
// 768, and the expected ranges and rectangles below are calculated from that client size.
class AppGameView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend has to be in place before the hook is set up and a window is made. TearDown
        // goes the other way: window, hook, backend.
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        // Handle 2 stands for the main frame; the view is its child.
        m_frame
            = ::CreateWindowEx(0, "DefaultClass", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(m_frame, GetMainWindowHandle());
        m_view = new CGameView;
        const RECT rect {0, 0, 200, 100};
        CWnd frame;
        frame.Attach(m_frame);
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &frame, 0xE900));
        // The wrapper only lends the frame's handle to Create as the parent. It gives the handle
        // up before it goes out of scope, so its end does not take the frame's window with it.
        frame.Detach();
    }
    void TearDown() override
    {
        if (m_view->m_hWnd)
            m_view->DestroyWindow(); // the view deletes itself with its window
        ShutdownWndHook();
        SetWindowBackend(nullptr);
    }

    CHeadlessBackend m_backend;
    CGameView* m_view = nullptr;
    HWND m_frame = nullptr;
};

} // namespace

TEST_F(AppGameView, ScrollSizesFillZeroStepsAndTurnVerticalValuesPositive)
{
    // The first six values go into SetScrollSizes, the rest are expected. A page of 0 becomes a
    // tenth of the content and a line of 0 a tenth of the page: 1000 gives 100 and 10, 500 gives
    // 50 and 5.
    struct Case {
        int cx, cy, pageX, pageY, lineX, lineY;
        int wantCy, wantPageX, wantPageY, wantLineX, wantLineY, wantMaxX, wantMaxY;
    } cases[] = {
        {1000, 500, 0, 0, 0, 0, 500, 100, 50, 10, 5, 800, 400},
        {1000, -500, 0, -30, 0, -7, 500, 100, 30, 10, 7, 800, 400},
        {-1000, 500, 0, 0, 0, 0, 500, -100, 50, -10, 5, 0, 400}, // horizontal values are taken as given
        {150, 80, 0, 0, 0, 0, 80, 15, 8, 1, 0, 0, 0}, // smaller than the client: no range
        {1000, 500, 7, 0, 3, 0, 500, 7, 50, 3, 5, 800, 400},
        {1000, 500, 9, 0, 0, 0, 500, 9, 50, 0, 5, 800, 400}, // a tenth of 9 truncates to 0
    };
    for (const Case& c : cases) {
        m_view->SetScrollSizes(c.cx, c.cy, c.pageX, c.pageY, c.lineX, c.lineY);
        // The width is compared with the value passed in, sign included, while the height has its
        // own expected value because its sign is dropped.
        EXPECT_EQ(m_view->m_cxContent, c.cx);
        EXPECT_EQ(m_view->m_cyContent, c.wantCy) << c.cy;
        EXPECT_EQ(m_view->m_cxPage, c.wantPageX) << c.cx;
        EXPECT_EQ(m_view->m_cyPage, c.wantPageY) << c.cy;
        EXPECT_EQ(m_view->m_cxLine, c.wantLineX) << c.cx;
        EXPECT_EQ(m_view->m_cyLine, c.wantLineY) << c.cy;
        // The range is the content less the client: 1000 - 200 = 800 and 500 - 100 = 400. It is 0
        // where that would be negative.
        EXPECT_EQ(m_view->m_xScrollMax, c.wantMaxX) << c.cx;
        EXPECT_EQ(m_view->m_yScrollMax, c.wantMaxY) << c.cy;
        EXPECT_EQ(m_view->m_xScrollMin, 0);
        EXPECT_EQ(m_view->m_yScrollMin, 0);
    }
}

TEST_F(AppGameView, BackgroundChangeResetsTheViewToHome)
{
    CSprite background;
    background.SetBlank(1000, 500, 0);
    m_view->SetOwnBackground(&background);
    // The view is moved away from the origin, and its size is changed too, so that a reset can be
    // seen.
    m_view->m_rcView = {40, 40, 90, 90};
    EXPECT_EQ(m_view->OnBackgroundChanged(&background), 1);
    const RECT home {0, 0, 200, 100};
    EXPECT_TRUE(EqualRect(&m_view->m_rcView, &home));
    EXPECT_EQ(m_view->m_xScrollMax, 800);
    EXPECT_EQ(m_view->m_yScrollMax, 400);
    EXPECT_EQ(m_view->m_nDirtyCount, -1);
    EXPECT_FALSE(m_view->m_bBackgroundFollowsView) << "the background is the content";

    // The content becomes 900 wide while the background stays at 1000, and this mismatch turns the
    // flag on.
    m_view->SetScrollSizes(900, 500, 0, 0, 0, 0);
    EXPECT_TRUE(m_view->m_bBackgroundFollowsView) << "a background of another size than the content";
    // The sprite is local to the test and the view lives until TearDown, so the view must let go
    // of it first.
    m_view->SetOwnBackground(nullptr);
}

TEST_F(AppGameView, ScrollToMovesOnlyWithinTheRangeButAlwaysMarksDirty)
{
    CSprite background;
    background.SetBlank(1000, 500, 0);
    m_view->OnBackgroundChanged(&background);
    // Both ends of the range are allowed: 800 and 400 move, 801 and 401 do not. A target outside
    // on one axis is refused as a whole and not pulled back to the edge.
    struct Case {
        POINT to;
        bool moves;
    } cases[] = {
        {{800, 400}, true},
        {{0, 0}, true},
        {{-1, 0}, false},
        {{0, -1}, false},
        {{801, 0}, false},
        {{0, 401}, false},
        {{123, 45}, true},
    };
    for (const Case& c : cases) {
        const RECT before = m_view->m_rcView;
        // Set to 0 before each call, so the -1 checked below can only come from ScrollTo, even
        // when nothing moves.
        m_view->m_nDirtyCount = 0;
        m_view->ScrollTo(c.to);
        EXPECT_EQ(m_view->m_nDirtyCount, -1) << c.to.x << "," << c.to.y;
        if (c.moves) {
            const RECT want {c.to.x, c.to.y, c.to.x + 200, c.to.y + 100};
            EXPECT_TRUE(EqualRect(&m_view->m_rcView, &want)) << c.to.x << "," << c.to.y;
            EXPECT_EQ(m_view->m_xScrollPos, c.to.x);
            EXPECT_EQ(m_view->m_yScrollPos, c.to.y);
        } else {
            EXPECT_TRUE(EqualRect(&m_view->m_rcView, &before)) << c.to.x << "," << c.to.y;
        }
    }
}

TEST_F(AppGameView, ScrollLimitsFollowScrollBarStylesAndTheBackground)
{
    // This gives a scroll range of 800 by 400, yet the limits stay at 0 until the window has
    // scroll bar styles or a background.
    m_view->SetScrollSizes(1000, 500, 0, 0, 0, 0);
    POINT limits;
    m_view->GetScrollLimits(&limits);
    EXPECT_EQ(limits.x, 0) << "no scroll bar style, no background";
    EXPECT_EQ(limits.y, 0);

    ::SetWindowLong(m_view->m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(m_view->GetStyle() | WS_HSCROLL | WS_VSCROLL));
    m_view->GetScrollLimits(&limits);
    EXPECT_EQ(limits.x, 800);
    EXPECT_EQ(limits.y, 400);

    CSprite wide;
    // The background is 2000 - 200 = 1800 wider than the client but only 50 high, less than the
    // client's 100. It therefore raises the horizontal limit and leaves the vertical one at 400.
    wide.SetBlank(2000, 50, 0);
    m_view->SetOwnBackground(&wide);
    m_view->GetScrollLimits(&limits);
    EXPECT_EQ(limits.x, 1800) << "raised to the background's overhang";
    EXPECT_EQ(limits.y, 400);
    m_view->SetOwnBackground(nullptr);

    m_view->MoveWindow(0, 0, 0, 0, FALSE);
    m_view->GetScrollLimits(&limits);
    EXPECT_EQ(limits.x, 0) << "an empty client area";
}

TEST_F(AppGameView, GrowingTheWindowKeepsTheViewInsideTheContent)
{
    CSprite background;
    background.SetBlank(1000, 500, 0);
    m_view->OnBackgroundChanged(&background);
    // The far corner is the critical place: the view ends exactly at the content's edges, 1000 and
    // 500.
    m_view->ScrollTo({800, 400});
    m_view->MoveWindow(0, 0, 300, 150, FALSE);
    // Growing in place would reach 1100 by 550, so the view moves back by 100 and 50 and keeps its
    // full new size.
    const RECT shifted {700, 350, 1000, 500};
    EXPECT_TRUE(EqualRect(&m_view->m_rcView, &shifted));
    EXPECT_EQ(m_view->m_xScrollMax, 700);

    m_view->ScrollTo({0, 0});
    m_view->MoveWindow(0, 0, 1200, 600, FALSE);
    const RECT cut {0, 0, 1000, 500};
    EXPECT_TRUE(EqualRect(&m_view->m_rcView, &cut)) << "larger than the content: the far edges are cut";
}

TEST_F(AppGameView, AMovieThatCannotStartLeavesNoChild)
{
    // The content is made larger than the client first, so that its shrinking to 200 by 100 can be
    // seen.
    m_view->SetScrollSizes(1000, 500, 0, 0, 0, 0);
    EXPECT_EQ(m_view->PlayMovie("intro.avi", 4, 1, nullptr, 1000), 0);
    EXPECT_EQ(m_view->m_pMovie, nullptr);
    EXPECT_EQ(m_view->m_dwMovieFlags, 0u);
    EXPECT_EQ(::GetDlgItem(m_view->m_hWnd, CGameView::kMovieChildId), nullptr);
    EXPECT_EQ(m_view->m_cxContent, 200) << "the content shrank to the client size for the movie";
    EXPECT_EQ(m_view->m_cyContent, 100);
}

TEST_F(AppGameView, MovieNotificationsFollowTheStopRules)
{
    // Flag 4 lets code 1 stop the movie and flag 8 lets code 3 do so. Code 7 stops it unless flag
    // 2 is set, and code 2 does not stop it even with 4 and 8. Flag 1 is set in every row, so a
    // movie that goes on leaves a value other than 0.
    struct Case {
        DWORD flags;
        WORD code;
        BOOL answer;
        bool stops;
    } cases[] = {
        {1 | 4, 1, 1, true},
        {1, 1, 1, false},
        {1 | 8, 3, 1, true},
        {1, 3, 1, false},
        {1, 7, 0, true},
        {1 | 2, 7, 1, false},
        {1 | 4 | 8, 2, 1, false},
    };
    for (const Case& c : cases) {
        m_view->m_dwMovieFlags = c.flags;
        // The low word holds the child's id and the high word the notification code, as in the
        // parameter of a command message.
        EXPECT_EQ(m_view->OnCommand(MAKELONG(CGameView::kMovieChildId, c.code), 0), c.answer) << c.code;
        EXPECT_EQ(m_view->m_dwMovieFlags == 0, c.stops) << c.flags << "/" << c.code;
    }
    // The last row leaves its flags set, so they are cleared before an id that is not the movie's
    // is tried.
    m_view->m_dwMovieFlags = 0;
    EXPECT_FALSE(m_view->OnCommand(MAKELONG(5, 1), 0)) << "other ids go to the platform's routing";
}

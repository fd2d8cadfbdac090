/*
 * Shows a scene larger or smaller than its window and plays a movie in a child window on top. A
 * new background sets the content size, from which the scroll ranges follow, and scrolling or
 * resizing then moves the part shown within that content. The movie flags are shared state:
 * PlayMovie sets them, OnCommand reads them to decide how a movie ends, and StopMovie clears them.
 */
#include "framework/window/GameView.h"

#include <climits>

#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CGameView, CVOWindow)

namespace {
// Negative values turn positive; the most negative one stays within range.
int Positive(int v)
{
    return v >= 0 ? v : (v == INT_MIN ? INT_MAX : -v);
}
} // namespace

CGameView::~CGameView()
{
    if (m_pMovie) {
        m_pMovie->DestroyWindow();
        delete m_pMovie;
    }
}

void CGameView::SetScrollSizes(int cx, int cy, int pageX, int pageY, int lineX, int lineY)
{
    m_cxContent = cx;
    m_cyContent = Positive(cy);
    m_cxPage = pageX;
    m_cyPage = Positive(pageY);
    m_cxLine = lineX;
    m_cyLine = Positive(lineY);
    // Pages must be settled before lines, which derive from them: a content width of 800 with
    // zeros passed gives a page of 80 and a line of 8.
    if (m_cxPage == 0)
        m_cxPage = m_cxContent / 10;
    if (m_cyPage == 0)
        m_cyPage = m_cyContent / 10;
    if (m_cxLine == 0)
        m_cxLine = m_cxPage / 10;
    if (m_cyLine == 0)
        m_cyLine = m_cyPage / 10;
    if (m_hWnd)
        RecalcScrollRanges();
    // TRUE when the content size is not the background's own, as when PlayMovie shrinks the
    // content to the client area.
    m_bBackgroundFollowsView = FALSE;
    if (CDIB* background = GetBackground())
        if (background->GetWidth() != m_cxContent || background->GetHeight() != m_cyContent)
            m_bBackgroundFollowsView = TRUE;
}

void CGameView::RecalcScrollRanges()
{
    RECT client;
    GetClientRect(&client);
    m_xScrollMin = 0;
    m_yScrollMin = 0;
    // The range is what does not fit: content 800 in a client 640 wide scrolls from 0 to 160,
    // while content 600 wide gives 0. The wider type keeps the subtraction from overflowing.
    const long long maxX = static_cast<long long>(m_cxContent) - client.right;
    const long long maxY = static_cast<long long>(m_cyContent) - client.bottom;
    m_xScrollMax = maxX > 0 ? static_cast<int>(maxX) : 0;
    m_yScrollMax = maxY > 0 ? static_cast<int>(maxY) : 0;
}

LRESULT CGameView::OnBackgroundChanged(CDIB* drawable)
{
    SetScrollSizes(drawable ? drawable->GetWidth() : 0, drawable ? drawable->GetHeight() : 0, 0, 0, 0, 0);
    RECT client;
    GetClientRect(&client);
    // Gives the view rectangle the client's size; SetViewOrigin then places it at the home
    // position.
    m_rcView = client;
    const POINT home = GetHomePosition();
    SetViewOrigin(home);
    m_xScrollPos = home.x;
    m_yScrollPos = home.y;
    InvalidateAll();
    return 1;
}

void CGameView::ScrollTo(POINT point)
{
    // A point outside the ranges is refused, not clamped: with a maximum of 160, 161 leaves the
    // position as it was.
    if (point.x >= 0 && point.x <= m_xScrollMax && point.y >= 0 && point.y <= m_yScrollMax) {
        SetViewOrigin(point);
        m_xScrollPos = point.x < m_xScrollMax ? point.x : m_xScrollMax;
        m_yScrollPos = point.y < m_yScrollMax ? point.y : m_yScrollMax;
        Invalidate(TRUE);
        UpdateWindow();
    }
    InvalidateAll();
}

void CGameView::GetScrollLimits(POINT* out)
{
    if (!out)
        return;
    RECT client;
    GetClientRect(&client);
    *out = {0, 0};
    if (IsRectEmpty(&client))
        return;
    const DWORD style = GetStyle();
    out->x = (style & WS_HSCROLL) ? m_xScrollMax : 0;
    out->y = (style & WS_VSCROLL) ? m_yScrollMax : 0;
    // The larger limit wins, so a background wider than the client can be scrolled even without a
    // scroll-bar style.
    if (CDIB* background = GetBackground()) {
        const LONG overX = background->GetWidth() - client.right;
        const LONG overY = background->GetHeight() - client.bottom;
        if (overX > out->x)
            out->x = overX;
        if (overY > out->y)
            out->y = overY;
    }
}

int CGameView::PlayMovie(LPCSTR movie, DWORD flags, DWORD options, const RECT* rect, int speed)
{
    if (m_pMovie) {
        m_pMovie->DestroyWindow();
        delete m_pMovie;
        m_pMovie = nullptr;
    }
    RECT client;
    GetClientRect(&client);
    // Content that exceeds the client in either direction is set to the client's size, which
    // brings both scroll ranges to 0 while the movie covers the view.
    if (client.right < m_cxContent || client.bottom < m_cyContent) {
        SetScrollSizes(client.right, client.bottom, 0, 0, 0, 0);
        if (CWnd* parent = GetParent())
            parent->UpdateWindow();
    }
    m_pMovie = new CMovieCtrl;
    if (m_pMovie->Create(WS_CHILD | WS_VISIBLE | 5, client, this, kMovieChildId)) {
        // Bit 1 marks a movie for StopMovie and OnSize. The caller's bits join only after Open
        // succeeds; on failure the flags return to 0 and the child is deleted.
        m_dwMovieFlags = 1;
        m_pMovie->SetPlayOptions(options, rect, speed);
        if (m_pMovie->Open(movie)) {
            m_dwMovieFlags = 1 | flags;
            return 1;
        }
        m_pMovie->DestroyWindow();
    }
    m_dwMovieFlags = 0;
    delete m_pMovie;
    m_pMovie = nullptr;
    return 0;
}

void CGameView::StopMovie()
{
    // Without bit 1 this does nothing, so it can be called when no movie plays.
    if (!(m_dwMovieFlags & 1))
        return;
    if (m_pMovie) {
        m_pMovie->Close();
        m_pMovie->DestroyWindow();
        delete m_pMovie;
        m_pMovie = nullptr;
    }
    m_dwMovieFlags = 0;
    Invalidate(TRUE);
    UpdateWindow();
}

BOOL CGameView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != kMovieChildId)
        return CVOWindow::OnCommand(wParam, lParam);
    switch (HIWORD(wParam)) {
    case 1:
        if (m_dwMovieFlags & 4)
            StopMovie();
        return 1;
    case 3:
        if (m_dwMovieFlags & 8)
            StopMovie();
        return 1;
    // Here bit 2 keeps the movie, whereas codes 1 and 3 need their bit, 4 or 8, to stop it.
    case 7:
        if (m_dwMovieFlags & 2)
            return 1;
        StopMovie();
        return 0;
    default:
        return 1;
    }
}

BOOL CGameView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Mouse moves and key presses get the platform's default handling.
    if (message == WM_MOUSEMOVE || message == WM_KEYDOWN)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    return CVOWindow::OnWndMsg(message, wParam, lParam, result);
}

void CGameView::OnSize(UINT type, int cx, int cy)
{
    CVOWindow::OnSize(type, cx, cy);
    RecalcScrollRanges();
    // The origin is kept if the new size fits, else it moves back. With content 600 high, top 200
    // and cy 480, bottom is 680; the excess of 80 gives top 120 and bottom 600. If top would fall
    // below 0, only the far edge is cut.
    RECT next {m_rcView.left, m_rcView.top, m_rcView.left + cx, m_rcView.top + cy};
    if (m_cyContent > 0 && next.bottom > m_cyContent) {
        const LONG excess = next.bottom - m_cyContent;
        if (next.top - excess >= 0) {
            next.top -= excess;
            next.bottom -= excess;
        } else {
            next.bottom = m_cyContent;
        }
    }
    if (m_cxContent > 0 && next.right > m_cxContent) {
        const LONG excess = next.right - m_cxContent;
        if (next.left - excess >= 0) {
            next.left -= excess;
            next.right -= excess;
        } else {
            next.right = m_cxContent;
        }
    }
    if (!EqualRect(&next, &m_rcView))
        SetViewRect(next);
    if ((m_dwMovieFlags & 1) && m_pMovie) {
        RECT client;
        GetClientRect(&client);
        m_pMovie->MoveWindow(&client, TRUE);
    }
}

void CGameView::OnDestroy()
{
    // StopMovie redraws the view, so it comes before the base class's part of the destruction.
    StopMovie();
    CVOWindow::OnDestroy();
}

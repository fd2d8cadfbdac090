#include "framework/window/ViewSeam.h"

#include <vector>

#include "platform/win32/Backend.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CVOWindow, CView)
IMPLEMENT_DYNCREATE(CGameDoc, CDocument)
IMPLEMENT_DYNCREATE(CMovieCtrl, CWnd)

LRESULT CVOWindow::OnBackgroundChanged(CSprite*)
{
    InvalidateAll();
    return 1;
}

void CVOWindow::InvalidateAll()
{
    m_nDirtyCount = -1;
    m_rcDirty = m_rcView;
}

void CVOWindow::SetViewOrigin(POINT origin)
{
    const LONG width = m_rcView.right - m_rcView.left;
    const LONG height = m_rcView.bottom - m_rcView.top;
    m_rcView = {origin.x, origin.y, origin.x + width, origin.y + height};
    OnViewRectChanged();
}

void CVOWindow::SetViewRect(const RECT& rect)
{
    if (EqualRect(&rect, &m_rcView))
        return;
    m_rcView = rect;
    OnViewRectChanged();
}

void CVOWindow::OnSize(UINT, int cx, int cy)
{
    const RECT next {m_rcView.left, m_rcView.top, m_rcView.left + cx, m_rcView.top + cy};
    SetViewRect(next);
}

namespace {
const char kMovieClass[] = "MovieCtrl";
LRESULT MovieClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(h, message, wParam, lParam);
}
} // namespace

BOOL CMovieCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_dwStyleBits = style & 0xFFFF;
    return CreateEx(0, kMovieClass, "", style & 0xFFFF0000u, rect, parent, id);
}

DWORD CMovieCtrl::SetPlayOptions(DWORD options, const RECT* rect, int speed)
{
    const DWORD previous = m_dwOptions;
    m_dwOptions = options;
    if (rect)
        m_rcDest = *rect;
    m_nSpeed = speed;
    return previous;
}

BOOL CMovieCtrl::Open(LPCSTR)
{
    return FALSE;
}
int CMovieCtrl::Close()
{
    return 1;
}

BOOL RegisterMovieCtrlClass()
{
    WNDCLASS existing {};
    if (GetClassInfo(nullptr, kMovieClass, &existing))
        return existing.lpfnWndProc == MovieClassProc;
    WNDCLASS wc {};
    wc.style = CS_DBLCLKS | 0x0800;
    wc.lpfnWndProc = MovieClassProc;
    wc.lpszClassName = kMovieClass;
    return RegisterClass(&wc) != 0;
}

void UnregisterMovieCtrlClass()
{
    UnregisterClass(kMovieClass, nullptr);
}

BOOL BlitterIsMMXSupported()
{
    return TRUE;
}
void StartPictureRegistry()
{
}
void FreeScreenBuffers()
{
}

void PresentWhole()
{
    static const std::vector<WORD> black(1024 * 768, 0);
    GetWindowBackend().Present(black.data(), 1024, 768, 1024 * 2);
}

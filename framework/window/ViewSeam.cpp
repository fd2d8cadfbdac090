#include "framework/window/ViewSeam.h"

#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CMovieCtrl, CWnd)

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

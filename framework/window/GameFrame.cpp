#include "framework/window/GameFrame.h"

#include "framework/window/GameApp.h"
#include "framework/window/WndHook.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CGameFrame, CFrameWnd)

namespace {
BOOL g_fullScreen = TRUE;
int g_x = 0;
int g_y = 0;
int g_width = 0;
int g_height = 0;
int g_depth = 16;

BOOL IsWindowedQuery()
{
    return !g_fullScreen;
}
} // namespace

void SetDisplayMode(BOOL fullScreen, int x, int y, int width, int height, int depth)
{
    g_fullScreen = fullScreen;
    g_x = x;
    g_y = y;
    g_width = width;
    g_height = height;
    g_depth = depth;
    SetDisplayModeQuery(IsWindowedQuery);
}

BOOL IsFullScreenMode()
{
    return g_fullScreen;
}

BOOL CGameFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (auto* app = DynamicDowncast<CGameApp>(AfxGetApp()))
        if (LPCSTR name = app->GetWindowClassName())
            cs.lpszClass = name;
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.hMenu = nullptr;
    if (g_fullScreen) {
        cs.style = 0;
        cs.dwExStyle = 0;
        cs.x = cs.y = 0;
        cs.cx = g_width;
        cs.cy = g_height;
    } else {
        cs.style &= ~static_cast<LONG>(WS_MAXIMIZEBOX | WS_THICKFRAME);
    }
    return TRUE;
}

BOOL CGameFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (g_fullScreen)
        return CFrameWnd::LoadFrame(resourceId, style, nullptr, context);
    if (!CFrameWnd::LoadFrame(resourceId, WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, context))
        return FALSE;
    (void)parent;
    RECT outer {0, 0, g_width, g_height};
    sys::AdjustWindowRectEx(&outer, static_cast<DWORD>(GetStyle()), FALSE, 0);
    SetWindowPos(nullptr, g_x, g_y, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER);
    return TRUE;
}

BOOL CGameFrame::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (!CFrameWnd::CreateEx(exStyle, className, title, style, x, y, width, height, parent, idOrMenu, param))
        return FALSE;
    SetMainWindowHandle(m_hWnd);
    RECT outer {x, y, x + width, y + height};
    sys::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    if (outer.left < 0) {
        outer.right -= outer.left;
        outer.left = 0;
    }
    if (outer.top < 0) {
        outer.bottom -= outer.top;
        outer.top = 0;
    }
    CWinApp* app = AfxGetApp();
    auto* gameApp = DynamicDowncast<CGameApp>(app);
    LPCSTR realClass = gameApp && gameApp->GetWindowClassName() ? gameApp->GetWindowClassName() : className;
    HWND real = CreateRealWindow(exStyle, realClass ? realClass : AfxDefaultWndClass(), title, style, outer.left,
        outer.top, outer.right - outer.left, outer.bottom - outer.top, parent, idOrMenu,
        app ? app->m_hInstance : nullptr, param);
    SetRealWindow(real);
    return real != nullptr;
}

BOOL CGameFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: {
        PresentWhole();
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        *result = 0;
        return TRUE;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    default:
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

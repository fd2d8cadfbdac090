/*
 * Turns the stored display mode into a main window and keeps the screen in step with the
 * application's activation. SetDisplayMode has to run before the frame is created, because the
 * stored width and height start at 0. During creation PreCreateWindow shapes style and place, and
 * CreateEx makes the emulated window first and the real one after it. From then on OnWndMsg takes
 * repaint, activation and movie messages and leaves the rest to the base class.
 */
#include "framework/window/GameFrame.h"

#include "framework/view/Dialog.h"
#include "framework/window/GameApp.h"
#include "framework/window/GameView.h"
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
    // Reads the stored mode at each call, so a later SetDisplayMode takes effect without a new
    // query function.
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

// CreateEx calls this again for the real window, so it must stay repeatable and depend on no more
// than cs, the application's class name and the stored mode.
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

// Both modes create the frame without a parent; windowed mode also replaces the caller's style
// with its own.
BOOL CGameFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (g_fullScreen) {
        if (!CFrameWnd::LoadFrame(resourceId, style, nullptr, context))
            return FALSE;
        ModifyStyle(WS_CAPTION, 0, SWP_NOREDRAW);
        return TRUE;
    }
    if (!CFrameWnd::LoadFrame(resourceId, WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, context))
        return FALSE;
    (void)parent;
    // The stored size is the client area, so the frame is added around it. With a 3-pixel border
    // and a 20-pixel caption, 640 x 480 becomes {-3, -23, 643, 483}, which gives a window of 646 x
    // 506.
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
    // The real window takes the style and place the frame settled on for the
    // display mode, not the caller's request (a full-screen frame has no caption).
    CREATESTRUCT cs {
        param, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), title, className, exStyle};
    PreCreateWindow(cs);
    style = static_cast<DWORD>(cs.style);
    exStyle = cs.dwExStyle;
    x = cs.x;
    y = cs.y;
    width = cs.cx;
    height = cs.cy;
    RECT outer {x, y, x + width, y + height};
    sys::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    // Adding the frame can push the corner off the screen. The rectangle is then shifted, not cut:
    // left -3 and right 643 become 0 and 646, so the width stays 646 and the client area keeps its
    // size.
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
    // The application's class name wins, then the caller's, and the default class serves when both
    // are null.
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
        // The present draws the whole screen by itself. The BeginPaint and EndPaint pair draws
        // nothing; it settles the paint request, which Windows would otherwise raise again.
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
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0);
        *result = 0;
        return TRUE;
    case MM_MCINOTIFY:
        *result = OnMovieNotify(wParam, lParam);
        return TRUE;
    default:
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void CGameFrame::OnActivateApp(bool active)
{
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    if (active && app)
        app->LinkGaijiFont(app->GetGaijiFontPath());
    // The windows of the frame learn of it too: a dialog drops a press in progress.
    HWND shown[kEmuWindowCount];
    // The handles are collected before the first message goes out, because a handler may close
    // windows and so change the list being walked. For the same reason each handle is checked
    // again before its send.
    int shownCount = 0;
    for (int i = 0, n = ListVisibleWindows(); i < n && shownCount < kEmuWindowCount; ++i)
        if (const EmuWindow* w = GetWindowSlot(i); w && w->hwnd != m_hWnd)
            shown[shownCount++] = w->hwnd;
    for (int i = 0; i < shownCount; ++i)
        if (::IsWindow(shown[i]))
            ::SendMessage(shown[i], WM_ACTIVATETOPLEVEL, active ? 1 : 0, 0);
    // A windowed frame leaves the desktop's mode alone, so nothing below applies to it.
    if (!g_fullScreen)
        return;
    if (active) {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, g_width, g_height, 0);
        DEVMODE mode {};
        mode.dmSize = sizeof mode;
        // Names the members that count; the zeros in the rest of the structure are not taken as
        // requests.
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmBitsPerPel = static_cast<DWORD>(g_depth);
        mode.dmPelsWidth = static_cast<DWORD>(g_width);
        mode.dmPelsHeight = static_cast<DWORD>(g_height);
        ChangeDisplaySettings(&mode, CDS_FULLSCREEN);
        ::ShowWindow(m_hWnd, SW_RESTORE);
        return;
    }
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE);
    // The popups the real window owns (input-method windows) are put back
    // where they were once the desktop has its own mode again.
    struct Kept {
        HWND hwnd;
        RECT rect;
    };
    HWND real = GetRealWindow();
    HWND top[64];
    const int count = sys::GetTopLevelWindows(top, 64);
    Kept kept[64];
    int keptCount = 0;
    // Only popups whose parent is the real window are kept; without a real window none are. Each
    // handle adds at most one entry, so an array as long as top is enough.
    for (int i = 0; i < count; ++i) {
        HWND h = top[i];
        if (h == real || !sys::IsWindow(h) || !real || sys::GetParent(h) != real
            || !(sys::GetWindowStyle(h) & WS_POPUP))
            continue;
        kept[keptCount].hwnd = h;
        // The count moves on only when the rectangle was read; otherwise the next window
        // overwrites this entry.
        if (sys::GetWindowRect(h, &kept[keptCount].rect))
            ++keptCount;
    }
    if (::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
    // A null mode brings back the desktop's registered settings. The rectangles had to be read
    // before this point, since a mode change can move windows.
    ChangeDisplaySettings(nullptr, 0);
    for (int i = 0; i < keptCount; ++i) {
        const RECT& r = kept[i].rect;
        sys::MoveWindow(kept[i].hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
}

LRESULT CGameFrame::OnMovieNotify(WPARAM wParam, LPARAM lParam)
{
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    CGameDoc* doc = app ? app->GetGameDoc() : nullptr;
    auto* view = doc ? DynamicDowncast<CGameView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
    // The search can stop at a missing application, document, view or movie window; the
    // notification is then dropped with 0.
    if (!view || !view->m_pMovie || !view->m_pMovie->m_hWnd)
        return 0;
    return view->m_pMovie->SendMessage(MM_MCINOTIFY, wParam, lParam);
}

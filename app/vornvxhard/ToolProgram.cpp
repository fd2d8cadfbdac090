#include "app/vornvxhard/ToolProgram.h"

#include <cstdio>

#include "framework/window/WndHook.h"
#include "hardtool/CompanionMainDialog.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/InstanceSignal.h"
#include "platform/win32/Mutex.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

constexpr char kToolClass[] = "VornVXHard";
constexpr char kInstanceName[] = "VornVXHard";
constexpr UINT_PTR kInstanceTimer = 40;
constexpr UINT kInstancePeriodMs = 250;

CInstanceListener* g_listener = nullptr;

void CheckShowRequests(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_listener || !g_listener->TakeShowRequests())
        return;
    // A second start: restore the window when it is minimised and raise it.
    const HWND real = GetRealWindow();
    sys::ShowWindow(real, SW_RESTORE);
    sys::SetForegroundWindow(real);
}

} // namespace

HWND OpenToolWindow(const char* title, int width, int height)
{
    if (!InitWndHook())
        return nullptr;
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kToolClass;
    RegisterClass(&wc);
    HWND main = CreateWindowEx(0, kToolClass, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    SetMainWindowHandle(main);
    // The real window's outer size holds the frame around a client area of the dialog's size.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer { 0, 0, width, height };
    sys::AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND real = CreateRealWindow(0, kToolClass, title, style, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
        nullptr, nullptr, nullptr, nullptr);
    if (!main || !real) {
        ShutdownWndHook();
        return nullptr;
    }
    SetRealWindow(real);
    // A window, never full screen: the layer's main window lies where the
    // real window's client area is.
    SetDisplayModeQuery(+[]() -> BOOL { return TRUE; });
    tk::SetDialogOwner(main);
    tk::GetCanvas().Resize(width, height);
    ShowWindow(main, SW_SHOW);
    return main;
}

void CloseToolWindow()
{
    tk::SetDialogOwner(nullptr);
    ShutdownWndHook();
}

void RunMainDialog(CompanionMainDialog& dialog)
{
    CInstanceListener listener;
    listener.Listen(kInstanceName);
    g_listener = &listener;
    SetTimer(GetMainWindowHandle(), kInstanceTimer, kInstancePeriodMs, CheckShowRequests);
    dialog.DoModal();
    KillTimer(GetMainWindowHandle(), kInstanceTimer);
    g_listener = nullptr;
}

CompanionApp::CompanionApp(IGameLink& link)
    : CWinApp(kInstanceName)
    , m_link(link)
{
}

BOOL CompanionApp::InitInstance()
{
    // One copy per user: a second start asks the first to show itself.
    HANDLE lock = CreateMutexA(nullptr, FALSE, kInstanceName);
    if (lock && GetLastError() == ERROR_ALREADY_EXISTS) {
        AskFirstInstanceToShow(kInstanceName);
        CloseHandle(lock);
        return FALSE;
    }
    {
        CompanionMainDialog dialog(m_link);
        const SIZE size = dialog.PixelSize();
        if (OpenToolWindow(kMainDialogCaption, size.cx, size.cy)) {
            m_pMainWnd = &dialog;
            RunMainDialog(dialog);
            m_pMainWnd = nullptr;
            CloseToolWindow();
        } else {
            std::fprintf(stderr, "VornVXHard: no window can be made\n");
            // The run ends as a quit with code 1 would: ExitInstance answers it.
            m_msgCur = MSG {};
            m_msgCur.message = WM_QUIT;
            m_msgCur.wParam = 1;
        }
    }
    if (lock)
        CloseHandle(lock);
    return FALSE;
}

int RunToolProgram(IWindowBackend& backend, IGameLink& link)
{
    SetWindowBackend(&backend);
    int code;
    {
        CompanionApp app(link);
        // InitInstance answers FALSE in every case: the run is over when it returns.
        if (app.InitApplication())
            app.InitInstance();
        code = app.ExitInstance();
    }
    SetWindowBackend(nullptr);
    return code;
}

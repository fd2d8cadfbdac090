#include "tests/support/HeadlessScreen.h"

#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"

HWND OpenHeadlessScreen(const char* className, int realX, int realY)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    if (RegisterClass(&wc) == 0)
        return nullptr;
    HWND main = CreateWindowEx(0, className, "main", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    SetMainWindowHandle(main);
    HWND real = CreateRealWindow(
        0, className, "VornVX", WS_POPUP, realX, realY, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    if (!main || !real)
        return nullptr;
    SetRealWindow(real);
    SetDisplayModeQuery(+[]() -> BOOL { return TRUE; });
    ShowWindow(main, SW_SHOW);
    SetScreenRect({0, 0, 1024, 768});
    SetScreenColourDepth(16);
    return CreateScreenBuffers() ? main : nullptr;
}

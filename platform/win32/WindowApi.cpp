/*
 * Hands the window calls, free functions under Windows names, to whichever IWindowDispatch object
 * is currently installed. The pointer in g_dispatch is the state they share: SetWindowDispatch
 * changes it, and each forwarder tests it, passes its arguments through unchanged and returns the
 * object's answer. With no object installed, a forwarder returns 0 or nullptr and leaves its
 * output arguments as they were. TranslateMessage and PostQuitMessage do not consult the pointer
 * and go to the sys functions instead.
 */
#include "platform/win32/WindowApi.h"

#include "platform/win32/System.h"

namespace {
// Not owned: nothing here deletes the object, so it has to stay alive until another pointer or
// null replaces it. The null initialiser is a constant, so calls made while other globals are
// being constructed already find the "no layer" state. There is no lock, and a forwarder reads the
// pointer twice, once to test and once to call, so it must not change while another thread is in
// these functions.
IWindowDispatch* g_dispatch = nullptr;
} // namespace

IWindowDispatch* SetWindowDispatch(IWindowDispatch* dispatch)
{
    // Saved before the overwrite so that the caller can put it back: with A installed,
    // SetWindowDispatch(B) returns A, and a later SetWindowDispatch(A) returns B.
    IWindowDispatch* previous = g_dispatch;
    g_dispatch = dispatch;
    return previous;
}

// Lets a caller tell a missing layer from a layer that answered 0, which a forwarder's result
// alone cannot show.
IWindowDispatch* GetWindowDispatch()
{
    return g_dispatch;
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    // The call has to go through the object: the bare name would mean this function again and
    // recurse without end.
    return g_dispatch ? g_dispatch->RegisterClass(wc) : 0;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out)
{
    return g_dispatch ? g_dispatch->GetClassInfo(instance, className, out) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    return g_dispatch ? g_dispatch->UnregisterClass(className, instance) : 0;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return g_dispatch ? g_dispatch->CreateWindowEx(
               exStyle, className, title, style, x, y, width, height, parent, menu, instance, param)
                      : nullptr;
}

BOOL DestroyWindow(HWND h)
{
    return g_dispatch ? g_dispatch->DestroyWindow(h) : 0;
}

BOOL ShowWindow(HWND h, int cmd)
{
    return g_dispatch ? g_dispatch->ShowWindow(h, cmd) : 0;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint)
{
    return g_dispatch ? g_dispatch->MoveWindow(h, x, y, width, height, repaint) : 0;
}

BOOL UpdateWindow(HWND h)
{
    return g_dispatch ? g_dispatch->UpdateWindow(h) : 0;
}

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase)
{
    return g_dispatch ? g_dispatch->InvalidateRect(h, rect, erase) : 0;
}

BOOL BringWindowToTop(HWND h)
{
    return g_dispatch ? g_dispatch->BringWindowToTop(h) : 0;
}

LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value)
{
    // Win32 answers with the value that was stored before, so 0 can mean a previous value of 0 as
    // well as no layer.
    return g_dispatch ? g_dispatch->SetWindowLong(h, index, value) : 0;
}

LONG_PTR GetWindowLong(HWND h, int index)
{
    return g_dispatch ? g_dispatch->GetWindowLong(h, index) : 0;
}

HWND GetDlgItem(HWND h, int id)
{
    return g_dispatch ? g_dispatch->GetDlgItem(h, id) : nullptr;
}

BOOL SetForegroundWindow(HWND h)
{
    return g_dispatch ? g_dispatch->SetForegroundWindow(h) : 0;
}

BOOL IsWindowVisible(HWND h)
{
    return g_dispatch ? g_dispatch->IsWindowVisible(h) : 0;
}

BOOL IsIconic(HWND h)
{
    return g_dispatch ? g_dispatch->IsIconic(h) : 0;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return g_dispatch ? g_dispatch->SetWindowPos(h, after, x, y, cx, cy, flags) : 0;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps)
{
    // Without a layer ps stays unfilled, so callers have to test the returned handle before they
    // use its fields.
    return g_dispatch ? g_dispatch->BeginPaint(h, ps) : nullptr;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps)
{
    return g_dispatch ? g_dispatch->EndPaint(h, ps) : 0;
}

BOOL IsWindow(HWND h)
{
    return g_dispatch ? g_dispatch->IsWindow(h) : 0;
}

BOOL GetClientRect(HWND h, RECT* rect)
{
    return g_dispatch ? g_dispatch->GetClientRect(h, rect) : 0;
}

BOOL GetWindowRect(HWND h, RECT* rect)
{
    return g_dispatch ? g_dispatch->GetWindowRect(h, rect) : 0;
}

BOOL ClientToScreen(HWND h, POINT* point)
{
    // The point is converted in place; without a layer it keeps its client coordinates, and only
    // the 0 result tells the caller.
    return g_dispatch ? g_dispatch->ClientToScreen(h, point) : 0;
}

BOOL ScreenToClient(HWND h, POINT* point)
{
    return g_dispatch ? g_dispatch->ScreenToClient(h, point) : 0;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    return g_dispatch ? g_dispatch->MapWindowPoints(from, to, points, count) : 0;
}

HDC GetDC(HWND h)
{
    return g_dispatch ? g_dispatch->GetDC(h) : nullptr;
}

int ReleaseDC(HWND h, HDC dc)
{
    return g_dispatch ? g_dispatch->ReleaseDC(h, dc) : 0;
}

BOOL SetWindowText(HWND h, LPCSTR text)
{
    return g_dispatch ? g_dispatch->SetWindowText(h, text) : 0;
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement)
{
    return g_dispatch ? g_dispatch->GetWindowPlacement(h, placement) : 0;
}

BOOL ShowOwnedPopups(HWND h, BOOL show)
{
    return g_dispatch ? g_dispatch->ShowOwnedPopups(h, show) : 0;
}

int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type)
{
    return g_dispatch ? g_dispatch->MessageBox(h, text, caption, type) : 0;
}

HWND GetParent(HWND h)
{
    return g_dispatch ? g_dispatch->GetParent(h) : nullptr;
}

HWND GetWindow(HWND h, UINT cmd)
{
    return g_dispatch ? g_dispatch->GetWindow(h, cmd) : nullptr;
}

HWND GetTopWindow(HWND h)
{
    return g_dispatch ? g_dispatch->GetTopWindow(h) : nullptr;
}

HWND GetLastActivePopup(HWND h)
{
    return g_dispatch ? g_dispatch->GetLastActivePopup(h) : nullptr;
}

BOOL IsChild(HWND parent, HWND h)
{
    return g_dispatch ? g_dispatch->IsChild(parent, h) : 0;
}

BOOL IsWindowEnabled(HWND h)
{
    return g_dispatch ? g_dispatch->IsWindowEnabled(h) : 0;
}

BOOL EnableWindow(HWND h, BOOL enable)
{
    return g_dispatch ? g_dispatch->EnableWindow(h, enable) : 0;
}

HWND GetActiveWindow()
{
    return g_dispatch ? g_dispatch->GetActiveWindow() : nullptr;
}

HWND GetFocus()
{
    return g_dispatch ? g_dispatch->GetFocus() : nullptr;
}

HWND SetFocus(HWND h)
{
    return g_dispatch ? g_dispatch->SetFocus(h) : nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR title)
{
    return g_dispatch ? g_dispatch->FindWindow(className, title) : nullptr;
}

LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_dispatch ? g_dispatch->SendMessage(h, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_dispatch ? g_dispatch->PostMessage(h, message, wParam, lParam) : 0;
}

BOOL GetMessage(MSG* msg, HWND h, UINT min, UINT max)
{
    // By Win32 convention 0 means that the quit message was fetched, so the usual loop "while
    // GetMessage > 0" ends at once when no layer is installed. Nothing has been written to msg in
    // that case.
    return g_dispatch ? g_dispatch->GetMessage(msg, h, min, max) : 0;
}

BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove)
{
    // Here 0 means that no message is waiting, so unlike with GetMessage a polling loop keeps
    // running without a layer.
    return g_dispatch ? g_dispatch->PeekMessage(msg, h, min, max, remove) : 0;
}

LRESULT DispatchMessage(const MSG* msg)
{
    return g_dispatch ? g_dispatch->DispatchMessage(msg) : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The procedure is handed to the layer rather than called here, so without a layer it does not
    // run at all.
    return g_dispatch ? g_dispatch->CallWindowProc(proc, h, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_dispatch ? g_dispatch->DefWindowProc(h, message, wParam, lParam) : 0;
}

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc)
{
    return g_dispatch ? g_dispatch->SetTimer(h, id, interval, proc) : 0;
}

BOOL KillTimer(HWND h, UINT_PTR id)
{
    return g_dispatch ? g_dispatch->KillTimer(h, id) : 0;
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread)
{
    return g_dispatch ? g_dispatch->SetWindowsHookEx(kind, proc, module, thread) : 0;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    return g_dispatch ? g_dispatch->UnhookWindowsHookEx(hook) : 0;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    return g_dispatch ? g_dispatch->CallNextHookEx(hook, code, wParam, lParam) : 0;
}

HWND SetCapture(HWND h)
{
    return g_dispatch ? g_dispatch->SetCapture(h) : nullptr;
}

BOOL ReleaseCapture()
{
    return g_dispatch ? g_dispatch->ReleaseCapture() : 0;
}

HWND GetCapture()
{
    return g_dispatch ? g_dispatch->GetCapture() : nullptr;
}

BOOL TranslateMessage(const MSG* msg)
{
    return sys::TranslateMessage(msg);
}
// The request goes straight to sys, while GetMessage and PeekMessage are answered by the installed
// layer, so the two sides of ending a message loop take different routes.
void PostQuitMessage(int exitCode)
{
    sys::PostQuitMessage(exitCode);
}

// The window calls of the game and of the platform class library under
// their Windows names. The window-emulation layer of the framework answers
// them: it installs itself here with SetWindowDispatch when it starts. Before
// that, every call answers 0 and does nothing.
#pragma once

#include "platform/win32/Window.h"

// The contract between the free functions below and the layer that answers them: one pure virtual
// for each forwarded call, with the same name and parameters. A layer has to override them all
// before it can be instantiated. A new forwarded call needs three matching edits: a virtual here,
// a free declaration below and a forwarder in WindowApi.cpp. Inside an implementing class an
// unqualified call such as GetParent(h) finds the member, not the free function, so it does not
// pass through the installed pointer.
class IWindowDispatch {
public:
    // Lets an owner delete a layer through this interface; SetWindowDispatch itself only swaps
    // pointers and destroys nothing.
    virtual ~IWindowDispatch() = default;

    virtual ATOM RegisterClass(const WNDCLASS* wc) = 0;
    virtual BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out) = 0;
    virtual BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) = 0;
    // By Win32 convention param is an opaque value for the window's own creation handling, and a
    // null result means that no window was made.
    virtual HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
        int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
        = 0;
    virtual BOOL DestroyWindow(HWND h) = 0;
    virtual BOOL ShowWindow(HWND h, int cmd) = 0;
    virtual BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) = 0;
    virtual BOOL UpdateWindow(HWND h) = 0;
    // In Win32 a null rect stands for the whole client area, so an implementation should expect
    // null here.
    virtual BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) = 0;
    virtual BOOL BringWindowToTop(HWND h) = 0;
    // The value is pointer-sized, so the address of an object or a window procedure fits even in a
    // 64-bit build, although the name lacks the Ptr suffix of the Win32 call with that width.
    virtual LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value) = 0;
    virtual LONG_PTR GetWindowLong(HWND h, int index) = 0;
    virtual HWND GetDlgItem(HWND h, int id) = 0;
    virtual BOOL SetForegroundWindow(HWND h) = 0;
    virtual BOOL IsWindowVisible(HWND h) = 0;
    virtual BOOL IsIconic(HWND h) = 0;
    virtual BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) = 0;
    // Paired with EndPaint, which takes the same ps back as const: what this call records there is
    // what the closing call gets to read.
    virtual HDC BeginPaint(HWND h, PAINTSTRUCT* ps) = 0;
    virtual BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) = 0;
    virtual BOOL IsWindow(HWND h) = 0;
    virtual BOOL GetClientRect(HWND h, RECT* rect) = 0;
    virtual BOOL GetWindowRect(HWND h, RECT* rect) = 0;
    virtual BOOL ClientToScreen(HWND h, POINT* point) = 0;
    virtual BOOL ScreenToClient(HWND h, POINT* point) = 0;
    // Converts count points in place. A RECT is customarily passed as two points with count 2.
    virtual int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) = 0;
    // The Win32 contract pairs each successful call with a ReleaseDC for the same window.
    virtual HDC GetDC(HWND h) = 0;
    virtual int ReleaseDC(HWND h, HDC dc) = 0;
    virtual BOOL SetWindowText(HWND h, LPCSTR text) = 0;
    virtual BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement) = 0;
    virtual BOOL ShowOwnedPopups(HWND h, BOOL show) = 0;
    virtual int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type) = 0;
    virtual HWND GetParent(HWND h) = 0;
    virtual HWND GetWindow(HWND h, UINT cmd) = 0;
    virtual HWND GetTopWindow(HWND h) = 0;
    virtual HWND GetLastActivePopup(HWND h) = 0;
    virtual BOOL IsChild(HWND parent, HWND h) = 0;
    virtual BOOL IsWindowEnabled(HWND h) = 0;
    virtual BOOL EnableWindow(HWND h, BOOL enable) = 0;
    virtual HWND GetActiveWindow() = 0;
    virtual HWND GetFocus() = 0;
    virtual HWND SetFocus(HWND h) = 0;
    virtual HWND FindWindow(LPCSTR className, LPCSTR title) = 0;
    virtual LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // BOOL is an integer here, not a plain truth value: Win32 uses 0 for the quit message and -1
    // for an error, so callers compare with > 0 rather than test for nonzero.
    virtual BOOL GetMessage(MSG* msg, HWND h, UINT min, UINT max) = 0;
    virtual BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove) = 0;
    virtual LRESULT DispatchMessage(const MSG* msg) = 0;
    virtual LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc) = 0;
    virtual BOOL KillTimer(HWND h, UINT_PTR id) = 0;
    // The returned handle is what UnhookWindowsHookEx takes to remove the hook and what
    // CallNextHookEx takes to pass an event on.
    virtual HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread) = 0;
    virtual BOOL UnhookWindowsHookEx(HHOOK hook) = 0;
    virtual LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) = 0;
    virtual HWND SetCapture(HWND h) = 0;
    virtual BOOL ReleaseCapture() = 0;
    virtual HWND GetCapture() = 0;
};

// Installs the layer (null: none) and answers the previous one.
IWindowDispatch* SetWindowDispatch(IWindowDispatch* dispatch);
// Null while no layer is installed. The pointer is borrowed, so the caller must not delete it on
// the strength of this call.
IWindowDispatch* GetWindowDispatch();

// From here on the declarations mirror the interface one for one, up to the two system calls at
// the end. Text is passed as LPCSTR throughout, so there are no separate wide-character forms.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND h);
BOOL ShowWindow(HWND h, int cmd);
BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint);
BOOL UpdateWindow(HWND h);
BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase);
BOOL BringWindowToTop(HWND h);
LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value);
LONG_PTR GetWindowLong(HWND h, int index);
HWND GetDlgItem(HWND h, int id);
BOOL SetForegroundWindow(HWND h);
BOOL IsWindowVisible(HWND h);
// Whether the window is minimised (a top-level window stands for the real
// window, which is what the user minimises).
BOOL IsIconic(HWND h);
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
HDC BeginPaint(HWND h, PAINTSTRUCT* ps);
BOOL EndPaint(HWND h, const PAINTSTRUCT* ps);
BOOL IsWindow(HWND h);
BOOL GetClientRect(HWND h, RECT* rect);
BOOL GetWindowRect(HWND h, RECT* rect);
BOOL ClientToScreen(HWND h, POINT* point);
BOOL ScreenToClient(HWND h, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HDC GetDC(HWND h);
int ReleaseDC(HWND h, HDC dc);
BOOL SetWindowText(HWND h, LPCSTR text);
BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement);
BOOL ShowOwnedPopups(HWND h, BOOL show);
int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type);
HWND GetParent(HWND h);
HWND GetWindow(HWND h, UINT cmd);
HWND GetTopWindow(HWND h);
HWND GetLastActivePopup(HWND h);
BOOL IsChild(HWND parent, HWND h);
BOOL IsWindowEnabled(HWND h);
BOOL EnableWindow(HWND h, BOOL enable);
HWND GetActiveWindow();
HWND GetFocus();
HWND SetFocus(HWND h);
HWND FindWindow(LPCSTR className, LPCSTR title);
// In Win32 this waits for the window procedure and returns its result, while PostMessage only
// queues the message and reports whether that worked.
LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(MSG* msg, HWND h, UINT min, UINT max);
BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove);
LRESULT DispatchMessage(const MSG* msg);
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// The result is the timer's identifier, with 0 for failure, so a caller should check it before
// relying on the timer or passing an id to KillTimer.
UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc);
BOOL KillTimer(HWND h, UINT_PTR id);
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
HWND SetCapture(HWND h);
BOOL ReleaseCapture();
HWND GetCapture();
// System calls whatever the layer: they go to the system directly.
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);

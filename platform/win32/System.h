// The system side of the window calls: the thread's message queue, system
// timers and the system windows (in practice the one real window, later a
// movie window), on top of the installed real-window backend.
//
// The window-emulation layer of the framework answers the game's window
// calls under their Windows names (platform/win32/WindowApi.h); where it has
// to reach the real system it calls these, in namespace sys.
//
// System window handles are 0x10000 and up, so they never collide with the
// layer's virtual handles 1..40.
#pragma once

#include "platform/win32/Window.h"

DWORD GetCurrentThreadId();

// The display-mode record: only the depth and size fields are read.
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
struct DEVMODE {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    BYTE dmPrinterFields[58]; // paper, position and printer settings: unused here
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmIcmFields[6];
};
static_assert(sizeof(DEVMODE) == 148);

// A mode record switches the real window to full screen (the picture scaled
// to fit the display); no record goes back to the desktop's own mode, which
// puts the window back into a window. DISP_CHANGE_FAILED without a window.
LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD flags);

// The state of a key as of the last key message taken from the queue:
// negative while it is down.
SHORT GetKeyState(int key);

// The cursor shown over the window. The system's own cursors are known by
// their numbers (IDC_ARROW); the window shows the platform's pointer for all.
#define IDC_ARROW (reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x7F00)))
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace sys {

constexpr LONG_PTR kFirstSystemHandle = 0x10000;

ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);

// Creates a system window. Sends WM_CREATE (a -1 answer refuses the window),
// then WM_SIZE and WM_MOVE; the backend window opens with the client size
// (outer size less the frame that AdjustWindowRectEx adds).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY and WM_NCDESTROY, kills the window's timers, drops its
// queued messages and closes the backend window.
BOOL DestroyWindow(HWND h);
BOOL IsWindow(HWND h);
// The procedure of a live system window (null otherwise).
WNDPROC GetWindowProc(HWND h);

BOOL ShowWindow(HWND h, int cmd);
BOOL IsWindowVisible(HWND h);
// Whether the window is minimised: only the backend window can be.
BOOL IsIconic(HWND h);
BOOL UpdateWindow(HWND h);
BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase);
BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND h);
BOOL SetForegroundWindow(HWND h);
BOOL GetClientRect(HWND h, RECT* rect);
BOOL GetWindowRect(HWND h, RECT* rect);
BOOL ClientToScreen(HWND h, POINT* point);
BOOL ScreenToClient(HWND h, POINT* point);
BOOL SetWindowText(HWND h, LPCSTR text);
BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
void GetDesktopRect(RECT* rect);
// The live system windows without a parent window of the system's own
// (owned popups included), in creation order.
int GetTopLevelWindows(HWND* out, int max);
// The parent (or owner) given at creation; null for none or a dead window.
HWND GetParent(HWND h);
DWORD GetWindowStyle(HWND h);

HDC GetDC(HWND h);
int ReleaseDC(HWND h, HDC dc);
HDC BeginPaint(HWND h, PAINTSTRUCT* ps);
BOOL EndPaint(HWND h, const PAINTSTRUCT* ps);

LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Window 0 posts to the thread. FALSE for a window that is not a live system window.
BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Takes new backend input into the queue first; a due timer gives WM_TIMER
// when no queued message matches. A filter window of 0 and bounds of 0 are open.
BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove);
// Waits until a message is queued, backend input arrives or a system timer
// falls due, but at most 100 ms.
BOOL WaitMessage();
// The same with the longest wait given (0 only looks): TRUE when a message
// is queued afterwards. The backend does the waiting; one without a real
// window (the headless backend) answers at once, so a test's manual clock
// never waits.
BOOL WaitMessageTimeout(DWORD ms);
// Backends deliver WM_CHAR themselves, so translation adds nothing.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// WM_SETICON and WM_GETICON keep a window's two icons; the backend window
// shows its big one (else its small one).
LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Number of messages waiting in the queue (tests).
int GetQueueLength();

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc);
BOOL KillTimer(HWND h, UINT_PTR id);

HWND SetCapture(HWND h);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND GetFocus();
HWND SetFocus(HWND h);

// Writes the text to standard error (there is no system message box under
// the game's own window); answers the box's first button (IDOK, or IDYES for
// the Yes/No boxes).
int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type);
BOOL EnableMenuItem(HWND h, UINT item, UINT enable);

// The end-user-defined-character font switch. Linux has no system-wide
// glyph-font link: the call changes nothing and reports success.
BOOL EnableEUDC(BOOL enable);

// Forgets every system window, class, timer and queued message (tests and
// program end). The backend is left installed.
void ResetSystem();

} // namespace sys

// The window-emulation layer: every window of the program is a virtual
// window in these tables (handles 1 to 40; 1 the root, 2 the main frame);
// only the main window has the one real system window behind it. The layer
// answers the window calls of platform/win32/WindowApi.h once InitWndHook has
// run: calls on the main window go to the real window, all others are
// emulated on the tables.
#pragma once

#include "platform/win32/Window.h"

constexpr int kEmuWindowCount = 40;
constexpr int kEmuClassCount = 30;
constexpr int kEmuFocusCount = 30;
constexpr int kEmuTimerCount = 8;
constexpr int kEmuHookCount = 30;

// The message that carries a posted message for a virtual window through the
// system queue to the real window (0x600 is accepted the same way).
constexpr UINT kPostedCarrierMessage = 0x601;
constexpr UINT kPostedCarrierMessageOld = 0x600;

struct EmuWindow {
    HWND hwnd; // its own handle; null = free slot
    WNDPROC proc;
    DWORD style; // bit 3 marks a topmost window (never with WS_POPUP)
    HWND parent;
    HWND firstChild; // bottom of the children's z-order
    HWND prevSibling; // below
    HWND nextSibling; // above
    LONG left, top, right, bottom; // relative to the parent's client area (popups: the main window's)
    int classIndex;
    BOOL visible;
    BOOL disabled;
    BOOL erasePending;
    HDC eraseDc; // always null
    LONG_PTR id; // GWL_ID
    LONG_PTR reserved;
};

struct EmuClass {
    WNDCLASS wc; // free when wc.lpszClassName is null
    char name[64];
};

struct EmuTimer {
    UINT id; // compared as 16 bits; 0 = free
    HWND hwnd;
    UINT interval;
    TIMERPROC proc;
};

struct EmuHook {
    int kind; // WH_* number; 0 free; -1 removed
    HOOKPROC proc;
};

// A message posted to a virtual window; allocated by PostMessage, freed by
// the pump or peek that routes it.
struct PostedMessageRecord {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    LONG x;
    LONG y;
};

// Starts the layer: clears the tables, registers "DefaultClass", creates the
// root window and answers whether it was created. Installs the layer as the
// answer of the window calls.
BOOL InitWndHook();
// Ends the layer (program end and tests): frees the records of posted
// messages still queued, forgets every table and system window, and removes
// the layer from the window calls.
void ShutdownWndHook();
// Takes every queued carrier message (0x600-0x601) off the system queue and
// frees its record.
void FreeQueuedPostedRecords();

HWND GetRealWindow();
void SetRealWindow(HWND h);
HWND GetMainWindowHandle();
void SetMainWindowHandle(HWND h);
HWND GetRootWindow();

// Registers a system class copying the emulated class of that name but with
// RealWindowProc, then creates the real window. Null when the class is
// unknown or the system refuses.
HWND CreateRealWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Rebuilds the list of visible windows in hit-test order (later ones lie
// above) and answers its length.
int ListVisibleWindows();
int GetWindowCount();
EmuWindow* GetWindowSlot(int index);
// The table entry of a live virtual window, or null.
const EmuWindow* GetEmuWindow(HWND h);

BOOL GetWindowRectInRealClient(HWND h, RECT* rect);

// The application's message pump: dispatches every waiting message through
// the layer. Answers 1 when the queue is empty, 0 when WM_QUIT was taken
// (left in the buffer) and, with nothing pumped, while a stop signal is
// noted (platform/win32/StopSignal.h; a WM_QUIT is put in the buffer).
int HookPumpMessages(MSG* buffer);

// The display-mode hooks: the query answers non-zero for windowed mode; the
// setter is called with the negated answer when F9 is released.
using DisplayModeQuery = BOOL (*)();
using DisplayModeSetter = void (*)(BOOL windowed);
void SetDisplayModeQuery(DisplayModeQuery query);
void SetDisplayModeSetter(DisplayModeSetter setter);

// The window procedure of the real window's class.
LRESULT RealWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

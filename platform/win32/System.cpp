/*
 * Keeps an in-process table of window classes, windows, timers and posted messages, and passes
 * what must appear on screen to one installed backend. The first live window without WS_CHILD
 * takes the backend window; the other windows exist only as records that still get messages. Input
 * travels from the backend into the message queue, from there through PeekMessage to the caller's
 * loop, and through DispatchMessage to the window's procedure, while SendMessage calls that
 * procedure directly. Timers are no queue entries: they are worked out when PeekMessage finds no
 * fitting message. The state is shared by all these calls without a lock, so they belong on one
 * thread, and a window's class must be registered before the window is created.
 */
#include "platform/win32/System.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/Backend.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Ime.h"

DWORD GetCurrentThreadId()
{
    // The kernel's own thread number, which on Linux equals the process id for the first thread.
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

namespace {

// The backend used when none is installed: no window, no input.
class CNullBackend : public IWindowBackend {
public:
    // Answering true lets CreateWindowEx succeed without a display, so messages and timers work as
    // usual.
    bool OpenWindow(const char*, int, int, int, int, bool) override { return true; }
    void CloseWindow() override { }
    void ShowWindow(bool) override { }
    void SetTitle(const char*) override { }
    POINT GetClientOrigin() override { return {0, 0}; }
    RECT GetDesktopRect() override { return {0, 0, 1024, 768}; }
    void PollEvents(std::vector<BackendEvent>&) override { }
    // Returns at once, so with this backend WaitMessageTimeout does not sleep, whatever time it is
    // given.
    void WaitEvents(DWORD) override { }
    void SetMouseCapture(bool) override { }
    void Present(const WORD*, int, int, int) override { }
};

CNullBackend g_nullBackend;
// Never null: SetWindowBackend puts the null backend here in place of a null pointer, so callers
// use it unchecked. Nothing here deletes it; whoever installs a backend must keep it alive while
// it is in use.
IWindowBackend* g_backend = &g_nullBackend;

struct SysClass {
    WNDCLASS wc;
    std::string name;
};

struct SysWindow {
    // False once the window is destroyed or its backend window failed to open. The slot itself
    // stays, because removing it would shift the indexes that later handles stand for.
    bool live = false;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect {}; // outer rectangle in screen coordinates
    RECT frame {}; // what AdjustWindowRectEx added on each side (left/top negative)
    bool visible = false;
    // Set for the window that g_backendOwner names. Position, title, icon and capture reach the
    // backend only through a window with this flag.
    bool hasBackendWindow = false;
    HWND parent = nullptr;
    HICON icons[2] = {}; // ICON_SMALL, ICON_BIG
};

struct SysTimer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    // The clock time in milliseconds from which the timer may fire, not the time left.
    ULONGLONG due;
};

std::vector<SysClass> g_classes;
std::vector<SysWindow> g_windows; // handle = kFirstSystemHandle + index
std::deque<MSG> g_queue;
std::vector<SysTimer> g_timers;
HWND g_capture = nullptr;
HWND g_focus = nullptr;
HWND g_active = nullptr;
// The only window that owns the backend window; others are invisible.
HWND g_backendOwner = nullptr;

// Turns a handle into its record, or null when it is out of range or the window is dead. The
// pointer goes into g_windows, so it holds only until a window is added or the table is cleared;
// any window procedure may do that, which is why a handle is looked up again after a message was
// sent.
SysWindow* Find(HWND h)
{
    const LONG_PTR n = HandleToInt(h) - sys::kFirstSystemHandle;
    if (n < 0 || n >= static_cast<LONG_PTR>(g_windows.size()) || !g_windows[static_cast<size_t>(n)].live)
        return nullptr;
    return &g_windows[static_cast<size_t>(n)];
}

// Names compare with case. The pointer goes into g_classes and must not be kept across a
// registration or removal.
const SysClass* FindClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (const SysClass& c : g_classes)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The frame a decorated window gets around its client area.
constexpr int kBorder = 3;
constexpr int kCaption = 22;

// Moves the backend's waiting events to the end of the queue, addressed to the window that owns
// the backend window. Without such a window the events are still fetched, but dropped.
void TakeBackendInput()
{
    std::vector<BackendEvent> events;
    g_backend->PollEvents(events);
    for (const BackendEvent& e : events) {
        if (!g_backendOwner)
            continue;
        // The active window changes as soon as the event is fetched, before the program takes the
        // message; the message is queued all the same.
        if (e.message == WM_ACTIVATEAPP)
            g_active = e.wParam ? g_backendOwner : nullptr;
        MSG m {g_backendOwner, e.message, e.wParam, e.lParam, GetTickCount(), {0, 0}};
        g_queue.push_back(m);
    }
}

// Key states as of the last key or mouse message taken from the queue: bit 7
// down. The mouse buttons count as keys, as the system's own state has them.
BYTE g_keyState[256];
HCURSOR g_cursor = nullptr;

// Called only when a message is removed from the queue, so GetKeyState matches the input the
// program has handled so far, not keys still waiting. The mask 0xFF keeps the index within the 256
// entries.
void NoteKeyState(const MSG& m)
{
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        g_keyState[m.wParam & 0xFF] = 0x80;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        g_keyState[m.wParam & 0xFF] = 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
        // Every mouse message carries the buttons that are down.
        g_keyState[VK_LBUTTON] = (m.wParam & MK_LBUTTON) ? 0x80 : 0;
        g_keyState[VK_RBUTTON] = (m.wParam & MK_RBUTTON) ? 0x80 : 0;
        break;
    default:
        break;
    }
}

// A null h accepts messages for every window and those without one, such as the WM_QUIT that
// PostQuitMessage queues. The range includes both ends, and min and max both 0 mean no limit.
bool Matches(const MSG& m, HWND h, UINT min, UINT max)
{
    if (h && m.hwnd != h)
        return false;
    if ((min || max) && (m.message < min || m.message > max))
        return false;
    return true;
}

} // namespace

// Gives back null when the null backend was in place, so the result can be handed in again later
// to restore the earlier state.
IWindowBackend* SetWindowBackend(IWindowBackend* backend)
{
    IWindowBackend* previous = g_backend == &g_nullBackend ? nullptr : g_backend;
    g_backend = backend ? backend : &g_nullBackend;
    return previous;
}

IWindowBackend& GetWindowBackend()
{
    return *g_backend;
}

namespace sys {

// Answers 0 for a null or nameless class and for a name already registered. The number of classes
// after adding is the answer otherwise, so success is never 0.
ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || FindClass(wc->lpszClassName))
        return 0;
    SysClass c {*wc, wc->lpszClassName};
    c.wc.lpszClassName = nullptr; // the copy keeps its own name
    g_classes.push_back(c);
    return static_cast<ATOM>(g_classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    for (size_t i = 0; i < g_classes.size(); ++i)
        if (className && g_classes[i].name == className) {
            g_classes.erase(g_classes.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    return FALSE;
}

// Records the window first, then opens the backend window if none is owned, then sends WM_CREATE,
// WM_SIZE and WM_MOVE. The record must come first, since the handlers already use the handle. Each
// handler may destroy the window, so the handle is checked again before it is shown or returned.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const SysClass* cls = FindClass(className);
    if (!cls)
        return nullptr;
    SysWindow w;
    w.live = true;
    w.proc = cls->wc.lpfnWndProc;
    w.style = style;
    w.exStyle = exStyle;
    w.rect = {x, y, x + width, y + height};
    RECT client {0, 0, 0, 0};
    // Adjusting an empty rectangle yields the frame alone. With a caption that is {-3, -25, 3, 3},
    // so an outer size of 646 by 508 leaves a client area of 640 by 480.
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
    w.frame = client;
    w.parent = parent;
    g_windows.push_back(w);
    HWND h = HandleFromInt(kFirstSystemHandle + static_cast<LONG_PTR>(g_windows.size()) - 1);

    const int clientW = width - (w.frame.right - w.frame.left);
    const int clientH = height - (w.frame.bottom - w.frame.top);
    if (!g_backendOwner && !(style & WS_CHILD)) {
        // The backend is given the client area, not the outer rectangle: a captioned window at
        // (100, 100) has its client corner at 100 + 3 and 100 + 25, so (103, 125).
        if (!g_backend->OpenWindow(
                title ? title : "", x - w.frame.left, y - w.frame.top, clientW, clientH, (style & WS_CAPTION) == 0)) {
            Find(h)->live = false;
            return nullptr;
        }
        g_backendOwner = h;
        g_active = h;
        Find(h)->hasBackendWindow = true;
    }

    // The fields follow the order of CREATESTRUCT, which puts height before width and y before x.
    CREATESTRUCT cs {
        param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className, exStyle};
    // Only -1 from WM_CREATE refuses the window; any other answer lets creation go on.
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!Find(h))
        return nullptr; // destroyed by its own creation handler
    SendMessage(h, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(clientW), static_cast<WORD>(clientH)));
    // The casts keep the low 16 bits, so a position of -5 travels as 0xFFFB and a handler must
    // read each half as signed.
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x - w.frame.left), static_cast<WORD>(y - w.frame.top)));
    if (Find(h) && (style & WS_VISIBLE))
        ShowWindow(h, SW_SHOW);
    return Find(h) ? h : nullptr;
}

// Both messages are sent while the window is still live, so its handlers can use the handle.
// Afterwards everything that refers to the window is dropped: timers, queued messages, capture,
// focus, activation and the backend window. The next window created without WS_CHILD can then take
// the backend.
BOOL DestroyWindow(HWND h)
{
    if (!Find(h))
        return FALSE;
    SendMessage(h, WM_DESTROY, 0, 0);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    // A handler may have destroyed the window itself; the inner call has then done the cleanup.
    SysWindow* w = Find(h);
    if (!w)
        return TRUE;
    w->live = false;
    for (size_t i = g_timers.size(); i-- > 0;)
        if (g_timers[i].hwnd == h)
            g_timers.erase(g_timers.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto it = g_queue.begin(); it != g_queue.end();)
        it = it->hwnd == h ? g_queue.erase(it) : it + 1;
    // Must come before g_backendOwner is cleared: ReleaseCapture compares the two to decide
    // whether the backend has to let go of the mouse.
    if (g_capture == h)
        ReleaseCapture();
    if (g_focus == h)
        g_focus = nullptr;
    if (g_active == h)
        g_active = nullptr;
    if (g_backendOwner == h) {
        g_backend->CloseWindow();
        g_backendOwner = nullptr;
    }
    return TRUE;
}

BOOL IsWindow(HWND h)
{
    return Find(h) != nullptr;
}

WNDPROC GetWindowProc(HWND h)
{
    SysWindow* w = Find(h);
    return w ? w->proc : nullptr;
}

// Answers whether the window was visible before the call, not whether the call worked. Minimising
// a window that has no backend window simply hides it.
BOOL ShowWindow(HWND h, int cmd)
{
    SysWindow* w = Find(h);
    if (!w)
        return FALSE;
    const BOOL was = w->visible;
    if (cmd == SW_MINIMIZE && w->hasBackendWindow) {
        // A minimised window stays visible; it waits in the desktop's task list.
        g_backend->Minimize();
        return was;
    }
    w->visible = cmd != SW_HIDE && cmd != SW_MINIMIZE;
    if (w->hasBackendWindow) {
        g_backend->ShowWindow(w->visible);
        if (cmd == SW_RESTORE)
            g_backend->Restore();
    }
    return was;
}

BOOL IsIconic(HWND h)
{
    SysWindow* w = Find(h);
    return w && w->hasBackendWindow && g_backend->IsMinimized();
}

BOOL IsWindowVisible(HWND h)
{
    SysWindow* w = Find(h);
    return w && w->visible;
}

// Sends WM_PAINT on every call, since no update region is kept: InvalidateRect only tells whether
// the window exists.
BOOL UpdateWindow(HWND h)
{
    if (!Find(h))
        return FALSE;
    SendMessage(h, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL InvalidateRect(HWND h, const RECT*, BOOL)
{
    return Find(h) ? TRUE : FALSE;
}

// Takes the outer rectangle, as CreateWindowEx does, while the backend and WM_MOVE get the client
// corner and WM_SIZE the client size. Both messages are sent even when nothing changed.
BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint)
{
    SysWindow* w = Find(h);
    if (!w)
        return FALSE;
    w->rect = {x, y, x + width, y + height};
    if (w->hasBackendWindow)
        g_backend->MoveWindow(x - w->frame.left, y - w->frame.top);
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x - w->frame.left), static_cast<WORD>(y - w->frame.top)));
    if (!Find(h))
        return TRUE;
    const int clientW = width - (w->frame.right - w->frame.left);
    const int clientH = height - (w->frame.bottom - w->frame.top);
    SendMessage(h, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(clientW), static_cast<WORD>(clientH)));
    if (repaint && Find(h))
        SendMessage(h, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    SysWindow* w = Find(h);
    if (!w)
        return FALSE;
    // Of the stacking order only the topmost state is passed on; any other value of after has no
    // effect.
    if (!(flags & SWP_NOZORDER) && w->hasBackendWindow && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
        g_backend->SetTopmost(after == HWND_TOPMOST);
    RECT r = w->rect;
    // A part whose flag is set keeps its recorded value. With both flags set MoveWindow is
    // skipped, and so are its WM_MOVE and WM_SIZE.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        const int nx = (flags & SWP_NOMOVE) ? r.left : x;
        const int ny = (flags & SWP_NOMOVE) ? r.top : y;
        const int nw = (flags & SWP_NOSIZE) ? r.right - r.left : cx;
        const int nh = (flags & SWP_NOSIZE) ? r.bottom - r.top : cy;
        MoveWindow(h, nx, ny, nw, nh, FALSE);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(h, SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(h, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND h)
{
    return Find(h) ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND h)
{
    if (!Find(h))
        return FALSE;
    g_active = h;
    return TRUE;
}

BOOL GetClientRect(HWND h, RECT* rect)
{
    SysWindow* w = Find(h);
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, (w->rect.right - w->rect.left) - (w->frame.right - w->frame.left),
        (w->rect.bottom - w->rect.top) - (w->frame.bottom - w->frame.top)};
    return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* rect)
{
    SysWindow* w = Find(h);
    if (!w || !rect)
        return FALSE;
    // The frame's left and top are negative, so adding them leads from the client corner to the
    // outer one: origin (103, 125) with a caption gives (100, 100). The size still comes from the
    // record.
    if (w->hasBackendWindow) {
        // The backend knows where the window really is (the user may move it).
        const POINT o = g_backend->GetClientOrigin();
        const LONG width = w->rect.right - w->rect.left;
        const LONG height = w->rect.bottom - w->rect.top;
        *rect = {o.x + w->frame.left, o.y + w->frame.top, o.x + w->frame.left + width, o.y + w->frame.top + height};
        return TRUE;
    }
    *rect = w->rect;
    return TRUE;
}

// The screen position of the client area's corner, asked from the backend where there is one and
// otherwise worked out from the recorded rectangle. ClientToScreen adds it and ScreenToClient
// subtracts it, so the two undo each other while the window stays put.
static POINT ClientOrigin(SysWindow* w)
{
    if (w->hasBackendWindow)
        return g_backend->GetClientOrigin();
    return {w->rect.left - w->frame.left, w->rect.top - w->frame.top};
}

BOOL ClientToScreen(HWND h, POINT* point)
{
    SysWindow* w = Find(h);
    if (!w || !point)
        return FALSE;
    const POINT o = ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* point)
{
    SysWindow* w = Find(h);
    if (!w || !point)
        return FALSE;
    const POINT o = ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL SetWindowText(HWND h, LPCSTR text)
{
    SysWindow* w = Find(h);
    if (!w)
        return FALSE;
    if (w->hasBackendWindow)
        g_backend->SetTitle(text ? text : "");
    return TRUE;
}

// A minimised window is reported as SW_SHOWNORMAL, because minimising it leaves its visible flag
// alone; IsIconic tells the difference.
BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement)
{
    SysWindow* w = Find(h);
    if (!w || !placement)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = w->visible ? SW_SHOWNORMAL : SW_HIDE;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = w->rect;
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD)
{
    if (!rect)
        return FALSE;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so both must be compared. Testing
    // for any bit would give a window with a plain border the height of a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        rect->left -= kBorder;
        rect->right += kBorder;
        rect->top -= kBorder + kCaption;
        rect->bottom += kBorder;
    } else if (style & (WS_BORDER | WS_THICKFRAME)) {
        rect->left -= kBorder;
        rect->right += kBorder;
        rect->top -= kBorder;
        rect->bottom += kBorder;
    }
    return TRUE;
}

void GetDesktopRect(RECT* rect)
{
    if (rect)
        *rect = g_backend->GetDesktopRect();
}

// Writes at most max handles, in the order the windows were created, hidden ones included.
int GetTopLevelWindows(HWND* out, int max)
{
    int n = 0;
    for (size_t i = 0; i < g_windows.size() && n < max; ++i)
        if (g_windows[i].live && !(g_windows[i].style & WS_CHILD))
            out[n++] = HandleFromInt(kFirstSystemHandle + static_cast<LONG_PTR>(i));
    return n;
}

HWND GetParent(HWND h)
{
    SysWindow* w = Find(h);
    return w ? w->parent : nullptr;
}

DWORD GetWindowStyle(HWND h)
{
    SysWindow* w = Find(h);
    return w ? w->style : 0;
}

// The window handle itself serves as the device context, so ReleaseDC has nothing to free.
HDC GetDC(HWND h)
{
    return Find(h) ? reinterpret_cast<HDC>(h) : nullptr;
}
int ReleaseDC(HWND h, HDC dc)
{
    return Find(h) && dc ? 1 : 0;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps)
{
    SysWindow* w = Find(h);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT {};
    ps->hdc = GetDC(h);
    // The area to paint is always the whole client area.
    GetClientRect(h, &ps->rcPaint);
    return ps->hdc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps)
{
    return Find(h) && ps ? TRUE : FALSE;
}

// Runs the window's procedure before returning and bypasses the queue. A dead window or one
// without a procedure answers 0, which a caller cannot tell from a handler's own 0.
LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    SysWindow* w = Find(h);
    if (!w || !w->proc)
        return 0;
    return w->proc(h, message, wParam, lParam);
}

BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null handle is allowed and queues a message for no window; a handle that is not live is
    // refused.
    if (h && !Find(h))
        return FALSE;
    g_queue.push_back(MSG {h, message, wParam, lParam, GetTickCount(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    g_queue.push_back(MSG {nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, GetTickCount(), {0, 0}});
}

// Queued messages go first, in order of arrival among those that fit the filter, and timers only
// after them. Without PM_REMOVE the message stays, the key states do not change and a timer stays
// due, so the next call finds the same one again.
BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove)
{
    if (!msg)
        return FALSE;
    TakeBackendInput();
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, h, min, max))
            continue;
        *msg = *it;
        if (remove & PM_REMOVE) {
            g_queue.erase(it);
            NoteKeyState(*msg);
        }
        return TRUE;
    }
    // Timers fire only when nothing else is waiting, at most once per due time.
    const ULONGLONG now = GetClock().NowMilliseconds();
    for (SysTimer& t : g_timers) {
        if (t.due > now)
            continue;
        MSG m {t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {0, 0}};
        if (!Matches(m, h, min, max))
            continue;
        *msg = m;
        // The next time counts from now, not from the missed due time, so a late timer fires once
        // and does not catch up. With interval 100, due at 1000 and taken at 1350, it is next due
        // at 1450. An interval of 0 counts as 1.
        if (remove & PM_REMOVE)
            t.due = now + (t.interval ? t.interval : 1);
        return TRUE;
    }
    return FALSE;
}

// Waits 100 milliseconds at most and answers TRUE even when nothing came, so the caller still has
// to look with PeekMessage.
BOOL WaitMessage()
{
    WaitMessageTimeout(100);
    return TRUE;
}

// Sleeps until input comes, the time is up or the nearest timer is due. With ms 100 and timers due
// in 40 and 250, it waits 40. The answer speaks of the queue only: FALSE may still mean that a
// timer is ready for PeekMessage.
BOOL WaitMessageTimeout(DWORD ms)
{
    TakeBackendInput();
    if (!g_queue.empty())
        return TRUE;
    DWORD wait = ms;
    const ULONGLONG now = GetClock().NowMilliseconds();
    for (const SysTimer& t : g_timers)
        wait = static_cast<DWORD>(std::min<ULONGLONG>(wait, t.due > now ? t.due - now : 0));
    if (wait)
        g_backend->WaitEvents(wait);
    TakeBackendInput();
    return g_queue.empty() ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // PeekMessage puts the timer's callback in lParam. A timer without one goes to the window
    // procedure as an ordinary WM_TIMER.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace {

// The backend window shows the big icon, or the small one when there is no big one.
void ShowIconOf(const SysWindow& w)
{
    if (!w.hasBackendWindow)
        return;
    IconPicture picture;
    if (GetIconPicture(w.icons[ICON_BIG], picture) || GetIconPicture(w.icons[ICON_SMALL], picture))
        g_backend->SetIcon(picture.argb, picture.width, picture.height);
    else
        g_backend->SetIcon(nullptr, 0, 0);
}

} // namespace

LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETICON:
    case WM_GETICON: {
        SysWindow* w = Find(h);
        // The icon kind indexes an array of two, so larger values are turned away here.
        if (!w || wParam > ICON_BIG)
            return 0;
        const HICON before = w->icons[wParam];
        // Both messages answer the icon held before; only WM_SETICON stores a new one and passes
        // the choice on to the backend.
        if (message == WM_SETICON) {
            w->icons[wParam] = reinterpret_cast<HICON>(lParam);
            ShowIconOf(*w);
        }
        return reinterpret_cast<LRESULT>(before);
    }
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    // The low four bits of wParam are used by the system, so they are masked off: 0xF063 becomes
    // 0xF060, which is SC_CLOSE. WM_CLOSE is sent rather than the window destroyed, so that its
    // own procedure can refuse.
    case WM_SYSCOMMAND:
        // The system menu's Close item asks the window to close.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(h, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return 1; // activate
    default:
        return 0;
    }
}

int GetQueueLength()
{
    return static_cast<int>(g_queue.size());
}

// Setting a timer again with the same window and id replaces its interval and callback and starts
// the wait anew, instead of adding a second one.
UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc)
{
    if (!Find(h))
        return 0;
    const ULONGLONG due = GetClock().NowMilliseconds() + interval;
    for (SysTimer& t : g_timers)
        if (t.hwnd == h && t.id == id) {
            t = {h, id, interval, proc, due};
            return id;
        }
    g_timers.push_back({h, id, interval, proc, due});
    return id ? id : 1;
}

BOOL KillTimer(HWND h, UINT_PTR id)
{
    for (size_t i = 0; i < g_timers.size(); ++i)
        if (g_timers[i].hwnd == h && g_timers[i].id == id) {
            g_timers.erase(g_timers.begin() + static_cast<std::ptrdiff_t>(i));
            // A WM_TIMER already taken is not taken back; none is queued.
            return TRUE;
        }
    return FALSE;
}

// A handle that is not live changes nothing. The backend captures the mouse only for the window it
// shows; for others just the holder is noted.
HWND SetCapture(HWND h)
{
    HWND previous = g_capture;
    if (!Find(h))
        return previous;
    g_capture = h;
    if (Find(h)->hasBackendWindow)
        g_backend->SetMouseCapture(true);
    return previous;
}

BOOL ReleaseCapture()
{
    if (g_capture && g_capture == g_backendOwner)
        g_backend->SetMouseCapture(false);
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    return g_capture;
}
HWND GetActiveWindow()
{
    return g_active;
}
HWND GetFocus()
{
    return g_focus;
}

// Only notes the window: no focus messages are sent to either one. A handle that is not live
// leaves the focus as it was.
HWND SetFocus(HWND h)
{
    HWND previous = g_focus;
    if (Find(h))
        g_focus = h;
    return previous;
}

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    std::fprintf(stderr, "%s%s%s\n", caption ? caption : "", caption ? ": " : "", text ? text : "");
    // Nobody can press a button here: the box answers with its default
    // button, the first one of its kind.
    switch (type & 0xF) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

BOOL EnableMenuItem(HWND h, UINT, UINT)
{
    return Find(h) ? TRUE : FALSE;
}

BOOL EnableEUDC(BOOL)
{
    return TRUE;
}

// Drops the windows without sending WM_DESTROY. Handles then count from the first one again, so a
// handle kept from before may come to name a new window. The installed backend stays in place.
void ResetSystem()
{
    if (g_backendOwner)
        g_backend->CloseWindow();
    g_backendOwner = nullptr;
    g_classes.clear();
    g_windows.clear();
    g_queue.clear();
    g_timers.clear();
    g_capture = nullptr;
    g_focus = nullptr;
    g_active = nullptr;
    std::memset(g_keyState, 0, sizeof g_keyState);
    g_cursor = nullptr;
    ResetCaret();
    ResetImeContexts();
}

} // namespace sys

SHORT GetKeyState(int key)
{
    // As 16 bits -128 is 0xFF80, so both a test for a negative value and a mask of 0x8000 see the
    // key as down. The lowest bit, the toggle state, is never set.
    return (g_keyState[key & 0xFF] & 0x80) ? static_cast<SHORT>(-128) : 0;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    // Only the system's own cursors are known; they are their numbers.
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    // A value up to 0xFFFF is a resource number put in place of a name; a larger one is a real
    // string pointer and is refused, as is any cursor from a module.
    if (instance || id == 0 || id > 0xFFFF)
        return nullptr;
    return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_cursor;
    g_cursor = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    return g_cursor;
}

// Only whether mode is null counts: a mode asks for full screen, null goes back, and the size in
// it is not read. It fails until a window owns the backend window.
LONG ChangeDisplaySettings(const DEVMODE* mode, DWORD)
{
    if (!g_backendOwner)
        return DISP_CHANGE_FAILED;
    g_backend->SetFullScreen(mode != nullptr);
    return DISP_CHANGE_SUCCESSFUL;
}

/*
 * Emulates a tree of windows inside one real system window. CWndHookLayer answers the window calls
 * from fixed tables, and calls on the main window mostly go on to the real window while there is
 * one. Messages for the real window pass through Route, which picks the virtual window by focus,
 * capture or position, both in the message loops and in RealWindowProc. InitWndHook has to run
 * first, since it installs the layer and creates the root window; ShutdownWndHook empties the
 * tables and takes the layer out again.
 */
#include "framework/window/WndHook.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Ime.h"
#include "platform/win32/StopSignal.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

namespace {

// A virtual handle is its index here plus one, and a null hwnd marks a free entry. A destroyed
// window's handle is given out again to the next window that takes the entry.
EmuWindow g_windows[kEmuWindowCount];
EmuClass g_classes[kEmuClassCount];
// Works as a stack: the last entry has the focus, and the earlier ones are candidates to get it
// back.
HWND g_focus[kEmuFocusCount];
int g_focusCount = 0;
EmuTimer g_timers[kEmuTimerCount];
// Kind 0 marks an entry not used yet, kind -1 one whose hook was removed.
EmuHook g_hooks[kEmuHookCount];
HWND g_capture = nullptr;
HWND g_realWindow = nullptr;
// The root takes handle 1 in InitWndHook, so the next window created receives handle 2.
HWND g_mainWindow = HandleFromInt(2);
// Shared result of ListVisibleWindows, ordered from back to front. It stays as it was until the
// next listing, even when windows come or go.
HWND g_visible[kEmuWindowCount];
int g_visibleCount = 0;
// Lets RealWindowProc know that the system's default processing already ran, so that it is not run
// twice for one message.
bool g_defaultHandled = false;
DisplayModeQuery g_displayQuery = nullptr;
DisplayModeSetter g_displaySetter = nullptr;

constexpr LONG_PTR kDestroying = 1; // reserved word: destruction in progress
// Kept in the emulated style word, where CreateWindowEx puts it for WS_EX_TOPMOST.
constexpr DWORD kTopmostBit = 0x8;
const char kDefaultClass[] = "DefaultClass";

HWND H(LONG_PTR n)
{
    return HandleFromInt(n);
}

// Turns a handle into its table entry: handle 3 is g_windows[2]. Null, out-of-range handles and
// handles of free entries answer null. A message handler can destroy the window, so look the
// handle up again after sending a message instead of relying on an earlier pointer.
EmuWindow* Slot(HWND h)
{
    const LONG_PTR n = HandleToInt(h);
    if (n < 1 || n > kEmuWindowCount || g_windows[n - 1].hwnd != h)
        return nullptr;
    return &g_windows[n - 1];
}

bool IsVirtual(HWND h)
{
    return Slot(h) != nullptr;
}
// A handle is treated as the main window when it is the main window handle and the real window exists.
bool IsMain(HWND h)
{
    // Before a real window is set, the main handle therefore takes the same paths as the other
    // virtual windows.
    return h && h == g_mainWindow && g_realWindow;
}
HWND Root()
{
    return H(1);
}

// Stacking layers from low to high: child, plain, pop-up, topmost. WS_CHILD is tested first, so a
// child stays in layer 0 whatever its other bits say.
int ZLayer(DWORD style)
{
    if (style & WS_CHILD)
        return 0;
    if (style & kTopmostBit)
        return 3;
    if (style & WS_POPUP)
        return 2;
    return 1;
}

bool IsTopmostStyle(DWORD style)
{
    return !(style & WS_CHILD) && (style & kTopmostBit);
}

// Inserts h among the children of its parent directly above the highest
// sibling of its own layer or a lower one.
void Link(EmuWindow& w)
{
    EmuWindow* parent = Slot(w.parent);
    if (!parent)
        return;
    // The window must not be in a list when it comes here. For a first child these null links are
    // already the final state.
    w.prevSibling = w.nextSibling = nullptr;
    if (!parent->firstChild) {
        parent->firstChild = w.hwnd;
        return;
    }
    HWND top = parent->firstChild;
    // Siblings run from the lowest, firstChild, to the highest, which has no nextSibling.
    while (Slot(top)->nextSibling)
        top = Slot(top)->nextSibling;
    const int layer = ZLayer(w.style);
    HWND below = nullptr;
    // With siblings of layers 0, 0 and 2 from the bottom up, a new layer 0 window goes between the
    // second and third, and a new layer 2 window goes above the third.
    for (HWND s = top; s; s = Slot(s)->prevSibling)
        if (ZLayer(Slot(s)->style) <= layer) {
            below = s;
            break;
        }
    // Every sibling belongs to a higher layer, so the window becomes the new lowest child.
    if (!below) {
        w.nextSibling = parent->firstChild;
        Slot(parent->firstChild)->prevSibling = w.hwnd;
        parent->firstChild = w.hwnd;
        return;
    }
    EmuWindow* b = Slot(below);
    w.prevSibling = below;
    w.nextSibling = b->nextSibling;
    if (b->nextSibling)
        Slot(b->nextSibling)->prevSibling = w.hwnd;
    b->nextSibling = w.hwnd;
}

// Closes the gap between the neighbours but leaves w.parent set, which lets BringToTop link the
// window again under the same parent.
void Unlink(EmuWindow& w)
{
    EmuWindow* parent = Slot(w.parent);
    if (parent && parent->firstChild == w.hwnd)
        parent->firstChild = w.nextSibling;
    if (EmuWindow* p = Slot(w.prevSibling))
        p->nextSibling = w.nextSibling;
    if (EmuWindow* n = Slot(w.nextSibling))
        n->prevSibling = w.prevSibling;
    w.prevSibling = w.nextSibling = nullptr;
}

int FindClassIndex(LPCSTR name)
{
    if (!name)
        return -1;
    // The class name pointer doubles as the in-use mark, while the comparison uses the entry's own
    // copy of the name and respects case.
    for (int i = 0; i < kEmuClassCount; ++i)
        if (g_classes[i].wc.lpszClassName && std::strcmp(g_classes[i].name, name) == 0)
            return i;
    return -1;
}

// Screen position of the main window's client origin: the real client area's
// while windowed, else (0, 0).
POINT MainOrigin()
{
    // Without a display query the origin stays (0, 0), even when a real window exists.
    POINT p {0, 0};
    if (g_realWindow && g_displayQuery && g_displayQuery())
        sys::ClientToScreen(g_realWindow, &p);
    return p;
}

// Screen position of a virtual window's client origin.
POINT ScreenOffset(HWND h)
{
    POINT off {0, 0};
    // Adds up left and top along the parents; a pop-up continues at the main window, because its
    // position is stored relative to that. A child at (10, 5) in a pop-up at (100, 50), with the
    // main origin at (200, 80), comes to (310, 135). The depth limit ends the walk if the links
    // should form a ring.
    for (int depth = 0; depth <= kEmuWindowCount; ++depth) {
        if (h == g_mainWindow) {
            const POINT o = MainOrigin();
            return {off.x + o.x, off.y + o.y};
        }
        EmuWindow* w = Slot(h);
        if (!w)
            return off;
        off.x += w->left;
        off.y += w->top;
        h = (w->style & WS_POPUP) ? g_mainWindow : w->parent;
    }
    return off;
}

RECT EmuScreenRect(HWND h)
{
    EmuWindow* w = Slot(h);
    // The empty rectangle for an unknown handle contains no point, so a hit test passes over it.
    if (!w)
        return {0, 0, 0, 0};
    const POINT o = ScreenOffset(h);
    return {o.x, o.y, o.x + (w->right - w->left), o.y + (w->bottom - w->top)};
}

void PostPaintToMain();
LRESULT LayerSendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Calls h's own window procedure, also for the main window. The default
// processing hands mouse-class messages on this way: sent to the main window
// they would pass the real window, whose routing gives them to the capture
// window, and a capture window that leaves them to the default would be asked
// again without end.
LRESULT AskProcedure(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LayerPostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// Focus list.
HWND FocusNow()
{
    // Null means either an empty list or a time without focus.
    return g_focusCount ? g_focus[g_focusCount - 1] : nullptr;
}

void DropFromFocusList(HWND h)
{
    // Compacts the list in place, so the order of the remaining windows is kept.
    int out = 0;
    for (int i = 0; i < g_focusCount; ++i)
        if (g_focus[i] != h)
            g_focus[out++] = g_focus[i];
    g_focusCount = out;
}

// Takes h out of the focus list; when it had the focus, the latest earlier
// entry that is still a window gets it back. A null entry stands for a time
// without focus (a disabled focus window) and keeps the windows before it out.
void LeaveFocusList(HWND h)
{
    // Has to be read before the drop, which changes what FocusNow answers.
    const bool had = FocusNow() == h;
    DropFromFocusList(h);
    if (!had)
        return;
    // Handles of destroyed windows are popped on the way down. The loop stops at a null entry, and
    // then nobody receives WM_SETFOCUS.
    while (g_focusCount && FocusNow() && !IsVirtual(FocusNow()))
        --g_focusCount;
    if (HWND back = FocusNow())
        LayerSendMessage(back, WM_SETFOCUS, reinterpret_cast<WPARAM>(h), 0);
}

// The focus window h is disabled: it loses the focus and nothing takes it.
void LoseFocus(HWND h)
{
    LayerSendMessage(h, WM_KILLFOCUS, 0, 0);
    DropFromFocusList(h);
    if (!FocusNow())
        return; // empty, or already after a time without focus
    if (g_focusCount == kEmuFocusCount) {
        std::memmove(g_focus, g_focus + 1, sizeof(HWND) * (kEmuFocusCount - 1));
        --g_focusCount;
    }
    // With A below B and B disabled, the list becomes A, null: the focus reads as none although A
    // is still remembered.
    g_focus[g_focusCount++] = nullptr;
}

HWND EmuSetFocus(HWND h)
{
    HWND previous = FocusNow();
    if (h == previous)
        return previous;
    if (previous)
        LayerSendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    if (!h)
        return previous;
    // A window already listed is moved to the end, so it does not stand in the list twice.
    DropFromFocusList(h);
    // A full list gives up its oldest entry to make room.
    if (g_focusCount == kEmuFocusCount) {
        std::memmove(g_focus, g_focus + 1, sizeof(HWND) * (kEmuFocusCount - 1));
        --g_focusCount;
    }
    g_focus[g_focusCount++] = h;
    // Sent after the list has changed, so a handler that asks for the focus finds h.
    LayerSendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

void BringToTop(HWND h)
{
    EmuWindow* w = Slot(h);
    if (!w || h == Root() || !Slot(w->parent))
        return;
    // Taking the window out and linking it again lifts it to the top of its own layer; higher
    // layers stay above it.
    Unlink(*w);
    Link(*w);
}

void VisitVisible(HWND h)
{
    // Lists a window before its children and lower siblings before higher ones, which is painting
    // order. A hidden window leaves out its whole subtree. Started at the main window, the walk
    // also covers the siblings above it, such as topmost windows.
    for (; h && g_visibleCount < kEmuWindowCount; h = Slot(h) ? Slot(h)->nextSibling : nullptr) {
        EmuWindow* w = Slot(h);
        if (!w)
            return;
        if (w->visible) {
            g_visible[g_visibleCount++] = h;
            VisitVisible(w->firstChild);
        }
    }
}

// The topmost visible enabled window under a screen point, per the visible list.
HWND HitTest(POINT screen, bool needEnabled)
{
    ListVisibleWindows();
    for (int i = g_visibleCount; i-- > 0;) {
        const RECT r = EmuScreenRect(g_visible[i]);
        // The first window found from the top decides. When it is disabled the answer is null, so
        // the click does not fall through to a window beneath it.
        if (PtInRect(&r, screen))
            return (!needEnabled || !Slot(g_visible[i])->disabled) ? g_visible[i] : nullptr;
    }
    return nullptr;
}

// Routes a system message for the real window to the virtual window it is
// meant for. Answers the record to free when the message carried one.
PostedMessageRecord* Route(MSG& m, HWND real)
{
    if (!real || m.hwnd != real)
        return nullptr;
    switch (m.message) {
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION: {
        HWND focus = FocusNow();
        // Without a virtual focus window the message stays addressed to the real window, which
        // RealWindowProc gives to the main window.
        if (focus && focus != real && focus != g_mainWindow)
            m.hwnd = focus;
        return nullptr;
    }
    case WM_TIMER: {
        // Takes apart what SystemTimerId packed. The entry then restores the full timer id, of
        // which just 16 bits travelled in the message.
        const UINT window = LOWORD(m.wParam);
        const UINT id = HIWORD(m.wParam);
        for (const EmuTimer& t : g_timers)
            if (t.id && HandleToInt(t.hwnd) == static_cast<LONG_PTR>(window) && (t.id & 0xFFFF) == id) {
                m.hwnd = t.hwnd;
                m.wParam = t.id;
                // DispatchMessage reads the callback from lParam and calls it in place of the
                // window procedure.
                m.lParam = reinterpret_cast<LPARAM>(t.proc);
                break;
            }
        return nullptr;
    }
    case kPostedCarrierMessage:
    case kPostedCarrierMessageOld: {
        auto* record = reinterpret_cast<PostedMessageRecord*>(m.lParam);
        // From here on the caller holds the record and decides about freeing it: a message that
        // was merely looked at is still queued and still needs it.
        if (!record)
            return nullptr;
        m.hwnd = record->hwnd == g_mainWindow ? real : record->hwnd;
        m.message = record->message;
        m.wParam = record->wParam;
        m.lParam = record->lParam;
        m.time = record->time;
        m.pt = {record->x, record->y};
        return record;
    }
    default:
        break;
    }
    const bool mouse = (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONDBLCLK) || m.message == WM_MOUSEACTIVATE
        || m.message == WM_SETCURSOR;
    if (!mouse)
        return nullptr;
    POINT p {static_cast<LONG>(LOWORD(static_cast<DWORD_PTR>(m.lParam))),
        static_cast<LONG>(HIWORD(static_cast<DWORD_PTR>(m.lParam)))};
    sys::ClientToScreen(real, &p);
    // A capture window receives the mouse wherever the pointer is. Without one the hit test
    // decides, and WM_SETCURSOR alone may reach a disabled window.
    HWND target = g_capture ? g_capture : HitTest(p, m.message != WM_SETCURSOR);
    if (!target || target == real)
        return nullptr;
    const POINT o = ScreenOffset(target);
    m.hwnd = target;
    // Goes through screen coordinates: with the real client area at (200, 80), a click at (110,
    // 60) is screen (310, 140), and a target whose origin is (300, 130) receives (10, 10).
    m.lParam = MAKELPARAM(static_cast<WORD>(p.x - o.x), static_cast<WORD>(p.y - o.y));
    return nullptr;
}

void FreeRecord(PostedMessageRecord* record)
{
    delete record;
}

// Window destruction ---------------------------------------------------------

BOOL EmuKillTimer(HWND h, UINT_PTR id);

// Removes a window with its children. The main window's notices come from
// the real window's destruction, which happens after its children are gone so
// that no child outlives the frame it belongs to.
BOOL EmuDestroyWindow(HWND h, bool viaRealWindow)
{
    EmuWindow* w = Slot(h);
    if (!w || w->reserved == kDestroying)
        return FALSE;
    // Set before any message goes out, so a handler that destroys the same window again gets FALSE
    // instead of a second run.
    w->reserved = kDestroying;
    const bool isMain = h == g_mainWindow;
    // The id -1 stands for all timers of this window.
    EmuKillTimer(h, static_cast<UINT_PTR>(-1));
    LeaveFocusList(h);
    for (int guard = 0; guard < kEmuWindowCount; ++guard) {
        // Looked up afresh in each round, because destroying a child runs handlers that can change
        // the tree or remove this very window.
        w = Slot(h);
        if (!w || !w->firstChild)
            break;
        HWND child = w->firstChild;
        if (!EmuDestroyWindow(child, false) && Slot(child)) {
            Unlink(*Slot(child)); // a child whose destruction is already under way elsewhere
            Slot(child)->parent = nullptr;
        }
    }
    if (viaRealWindow) {
        // The system drops what is queued for the window it destroys; the
        // records carried by those messages are ours to free.
        FreeQueuedPostedRecords();
        // The entry of h is still filled at this point, so the messages the system sends during
        // destruction can reach the main window's procedure through RealWindowProc.
        if (g_realWindow)
            sys::DestroyWindow(g_realWindow);
        g_realWindow = nullptr;
    } else if (Slot(h)) {
        LayerSendMessage(h, WM_DESTROY, 0, 0);
        if (Slot(h))
            LayerSendMessage(h, WM_NCDESTROY, 0, 0);
    }
    // The entry is released after WM_NCDESTROY, so the handle stays valid in both notices.
    if ((w = Slot(h)) != nullptr) {
        Unlink(*w);
        *w = EmuWindow {};
    }
    if (g_capture == h)
        g_capture = nullptr;
    // What lay beneath the window has to be drawn again; after the main window there is nothing
    // left to draw on.
    if (!isMain)
        PostPaintToMain();
    return TRUE;
}

void PostPaintToMain()
{
    // Posted, so the painting happens after the current handler has returned to the message loop.
    LayerPostMessage(g_mainWindow, WM_PAINT, 0, 0);
}

// Timers and hooks ------------------------------------------------------------

UINT_PTR SystemTimerId(UINT id, HWND h)
{
    // The virtual timers share the real window, so the window number is part of the id: timer 5 of
    // window 3 becomes 0x00050003.
    return (static_cast<UINT_PTR>(id & 0xFFFF) << 16) | (static_cast<UINT_PTR>(HandleToInt(h)) & 0xFFFF);
}

BOOL EmuKillTimer(HWND h, UINT_PTR id)
{
    const bool anyId = id == static_cast<UINT_PTR>(-1);
    BOOL found = FALSE;
    for (EmuTimer& t : g_timers) {
        // A null window matches timers of every window. Ids are compared by their low 16 bits, the
        // part that SystemTimerId keeps.
        if (!t.id || (h && t.hwnd != h) || (!anyId && (t.id & 0xFFFF) != (id & 0xFFFF)))
            continue;
        if (g_realWindow)
            sys::KillTimer(g_realWindow, SystemTimerId(t.id, t.hwnd));
        t = EmuTimer {};
        found = TRUE;
    }
    return found;
}

int FirstHook(int kind)
{
    // Hooks of one kind are called in table order; this finds where the chain starts and
    // CallNextHookEx continues it.
    for (int i = 0; i < kEmuHookCount; ++i)
        if (g_hooks[i].kind == kind && g_hooks[i].proc)
            return i;
    return -1;
}

// The layer as the answer of the window calls ------------------------------------

class CWndHookLayer : public IWindowDispatch {
public:
    ATOM RegisterClass(const WNDCLASS* wc) override
    {
        // The name must leave room for its terminator in the entry's fixed array.
        if (!wc || !wc->lpszClassName || std::strlen(wc->lpszClassName) >= sizeof(EmuClass::name))
            return 0;
        const int existing = FindClassIndex(wc->lpszClassName);
        // Registering a known name answers the old atom and keeps the stored class unchanged.
        // Atoms are index + 1, so 0 is free to mean failure.
        if (existing >= 0)
            return static_cast<ATOM>(existing + 1);
        for (int i = 0; i < kEmuClassCount; ++i) {
            EmuClass& c = g_classes[i];
            if (c.wc.lpszClassName)
                continue;
            c.wc = *wc;
            std::strcpy(c.name, wc->lpszClassName);
            // The stored class points at the entry's own copy, so the caller's string may go away.
            // Results of GetClassInfo point there too and lose their name when the class is
            // unregistered.
            c.wc.lpszClassName = c.name;
            c.wc.lpszMenuName = nullptr;
            return static_cast<ATOM>(i + 1);
        }
        return 0;
    }

    BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) override
    {
        const int i = FindClassIndex(className);
        if (i < 0)
            return FALSE;
        if (out)
            *out = g_classes[i].wc;
        return TRUE;
    }

    BOOL UnregisterClass(LPCSTR className, HINSTANCE) override
    {
        const int i = FindClassIndex(className);
        if (i < 0)
            return FALSE;
        // Existing windows keep working with the procedure that was copied into them at creation.
        g_classes[i] = EmuClass {};
        return TRUE;
    }

    HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
        HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) override
    {
        // A topmost window hangs directly under the root, and WS_POPUP is removed so that
        // ScreenOffset follows that parent and not the main window.
        if (exStyle & WS_EX_TOPMOST) {
            style = (style & ~WS_POPUP) | kTopmostBit;
            parent = Root();
        }
        // Takes the lowest free entry, which is why the first two windows after InitWndHook's
        // clearing get handles 1 and 2.
        int slot = -1;
        for (int i = 0; i < kEmuWindowCount; ++i)
            if (!g_windows[i].hwnd) {
                slot = i;
                break;
            }
        if (slot < 0)
            return nullptr;
        const int cls = FindClassIndex(className);
        if (cls < 0)
            return nullptr;
        HWND h = H(slot + 1);
        EmuWindow& w = g_windows[slot];
        w = EmuWindow {};
        w.hwnd = h;
        w.proc = g_classes[cls].wc.lpfnWndProc;
        w.style = style;
        w.left = x;
        w.top = y;
        w.right = x + width;
        w.bottom = y + height;
        w.classIndex = cls;
        // Entry 0 is the root and has no parent; a later window without one is placed under the
        // root.
        if (slot != 0) {
            if (!parent)
                parent = Root();
            w.parent = parent; // a parent that is no window fails the link below
            if (!Slot(parent)) {
                w = EmuWindow {};
                return nullptr;
            }
            // Linked before the first message, so handlers already see the window in the tree. The
            // failure path below therefore has to unlink it.
            Link(w);
        }
        w.id = reinterpret_cast<LONG_PTR>(menu);

        // CREATESTRUCT lists height before width and y before x.
        CREATESTRUCT cs {
            param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className, exStyle};
        const int cbt = FirstHook(WH_CBT);
        bool refused = false;
        if (cbt >= 0) {
            CBT_CREATEWND info {&cs, w.prevSibling};
            // The hook sees the handle before the window has received a message, and a non-zero
            // answer cancels the creation.
            refused
                = g_hooks[cbt].proc(HCBT_CREATEWND, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&info)) != 0;
        }
        const bool isMain = h == g_mainWindow;
        // The main window is left out because its creation, move and size notices come from the
        // real window.
        if (!refused && !isMain && Slot(h))
            refused = LayerSendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1;
        // The handler may have destroyed the window itself, in which case there is no entry left
        // to release.
        if (refused || !Slot(h)) {
            if (EmuWindow* dead = Slot(h)) {
                Unlink(*dead);
                *dead = EmuWindow {};
            }
            return nullptr;
        }
        if (!isMain) {
            LayerSendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
            LayerSendMessage(h, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
        }
        if (Slot(h) && (style & WS_VISIBLE))
            ShowWindow(h, SW_SHOW);
        return Slot(h) ? h : nullptr;
    }

    BOOL DestroyWindow(HWND h) override
    {
        if (!Slot(h) || Slot(h)->reserved == kDestroying)
            return FALSE;
        // The flag selects the path on which the system's own destruction of the real window
        // supplies the notices.
        return EmuDestroyWindow(h, IsMain(h));
    }

    BOOL ShowWindow(HWND h, int cmd) override
    {
        if (IsMain(h))
            sys::ShowWindow(g_realWindow, cmd);
        EmuWindow* w = Slot(h);
        if (!w)
            return FALSE;
        // Command 0 hides; 1 to 10 count as showing, without telling minimised from maximised.
        const bool show = cmd >= 1 && cmd <= 10;
        const BOOL was = w->visible;
        // An unchanged state sends no message and moves no focus, so showing a visible window
        // again does not raise it.
        if (static_cast<bool>(was) == show)
            return was;
        w->visible = show;
        const bool isMain = h == g_mainWindow;
        if (!show) {
            // Lets an earlier focus window take over, since a hidden window should not keep
            // receiving keys.
            LeaveFocusList(h);
            if (!isMain)
                PostPaintToMain();
            return was;
        }
        if (isMain)
            return was;
        // Set before WM_PAINT so that BeginPaint asks for the background on this first painting.
        w->erasePending = TRUE;
        LayerSendMessage(h, WM_PAINT, 0, 0);
        if (cmd != SW_SHOWNOACTIVATE && Slot(h)) {
            // Raises the window and each of its ancestors, as a raised child would stay covered if
            // its parent did not rise too.
            for (HWND a = h; a && a != Root(); a = Slot(a) ? Slot(a)->parent : nullptr)
                BringToTop(a);
            EmuSetFocus(h);
        }
        return was;
    }

    BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) override
    {
        if (IsMain(h)) {
            RECT outer {x, y, x + width, y + height};
            sys::MoveWindow(g_realWindow, outer.left, outer.top, width, height, repaint);
        }
        EmuWindow* w = Slot(h);
        if (!w)
            return FALSE;
        // Pop-ups are given in screen coordinates but stored relative to the main window: screen
        // (300, 200) with the origin at (200, 80) is stored as (100, 120), and WM_MOVE reports
        // that value.
        if (w->style & WS_POPUP) {
            const POINT o = MainOrigin();
            x -= o.x;
            y -= o.y;
        }
        w->left = x;
        w->top = y;
        w->right = x + width;
        w->bottom = y + height;
        if (h != g_mainWindow) {
            LayerSendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
            LayerSendMessage(h, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
            if (repaint)
                LayerSendMessage(h, WM_PAINT, 0, 0);
        }
        return TRUE;
    }

    BOOL UpdateWindow(HWND h) override
    {
        if (IsMain(h))
            return sys::UpdateWindow(g_realWindow);
        if (!Slot(h))
            return FALSE;
        LayerSendMessage(h, WM_PAINT, 0, 0);
        return TRUE;
    }

    BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) override
    {
        if (IsMain(h))
            sys::InvalidateRect(g_realWindow, rect, erase);
        EmuWindow* w = Slot(h);
        if (!w)
            return FALSE;
        if (h != g_mainWindow) {
            // The rectangle is not kept for a virtual window, which is asked to paint as a whole.
            // The erase wish waits here until BeginPaint.
            w->erasePending = erase;
            LayerPostMessage(h, WM_PAINT, 0, 0);
        }
        return TRUE;
    }

    BOOL BringWindowToTop(HWND h) override
    {
        if (IsMain(h))
            sys::BringWindowToTop(g_realWindow);
        if (!Slot(h))
            return FALSE;
        BringToTop(h);
        return TRUE;
    }

    LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return 0;
        LONG_PTR previous = 0;
        switch (index) {
        case GWL_STYLE:
            previous = static_cast<LONG_PTR>(w->style);
            // The stacking order follows a new style when the window is next linked, for example
            // by BringToTop.
            w->style = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            previous = w->id;
            w->id = value;
            break;
        case GWL_WNDPROC:
            // The caller needs the old procedure to pass messages on through CallWindowProc.
            previous = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        default:
            break;
        }
        return previous;
    }

    LONG_PTR GetWindowLong(HWND h, int index) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return 0;
        switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_ID:
            return w->id;
        case GWL_HWNDPARENT:
            return HandleToInt(w->parent);
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        default:
            return 0;
        }
    }

    HWND GetDlgItem(HWND h, int id) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return nullptr;
        // Looks at direct children from the lowest up, so the lowest wins when two share an id.
        for (HWND c = w->firstChild; c; c = Slot(c)->nextSibling)
            if (Slot(c)->id == id)
                return c;
        return nullptr;
    }

    BOOL SetForegroundWindow(HWND h) override
    {
        if (IsMain(h))
            sys::SetForegroundWindow(g_realWindow);
        if (!Slot(h))
            return FALSE;
        const HWND active = GetActiveWindow();
        for (HWND a = h; a && a != Root(); a = Slot(a) ? Slot(a)->parent : nullptr)
            BringToTop(a);
        EmuSetFocus(h);
        return active != nullptr;
    }

    // The main window and the pop-up windows over it stand for the real
    // window: they are minimised with it.
    BOOL IsIconic(HWND h) override
    {
        const EmuWindow* w = Slot(h);
        if (!g_realWindow || !w || (!IsMain(h) && !(w->style & WS_POPUP)))
            return FALSE;
        return sys::IsIconic(g_realWindow);
    }

    BOOL IsWindowVisible(HWND h) override
    {
        // Shown itself and under shown windows up to the desktop's root (which
        // is never shown): a window under a hidden one is not visible.
        const EmuWindow* w = Slot(h);
        for (int hops = 0; w && hops < kEmuWindowCount; ++hops) {
            if (!w->visible)
                return FALSE;
            if (w->parent == Root() || !Slot(w->parent))
                return TRUE;
            w = Slot(w->parent);
        }
        return FALSE;
    }

    BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) override
    {
        if (IsMain(h))
            return sys::SetWindowPos(g_realWindow, after, x, y, cx, cy, flags);
        EmuWindow* w = Slot(h);
        if (!w)
            return FALSE;
        // When just one of move and size is wanted, the other is filled in from the stored
        // rectangle.
        if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
            POINT pos {w->left, w->top};
            if (w->style & WS_POPUP) {
                const POINT o = MainOrigin(); // MoveWindow takes popups in screen coordinates
                pos.x += o.x;
                pos.y += o.y;
            }
            // Repainting is off because the last branch below sends WM_PAINT itself when neither
            // showing nor hiding is asked for.
            MoveWindow(h, (flags & SWP_NOMOVE) ? pos.x : x, (flags & SWP_NOMOVE) ? pos.y : y,
                (flags & SWP_NOSIZE) ? w->right - w->left : cx, (flags & SWP_NOSIZE) ? w->bottom - w->top : cy, FALSE);
        }
        if (!(flags & SWP_NOZORDER) && Slot(h)) {
            // Within the layer's rule: a window may only rise to the top of its own layer.
            if (after == HWND_TOP || after == HWND_TOPMOST)
                BringToTop(h);
        }
        if (flags & SWP_SHOWWINDOW)
            ShowWindow(h, SW_SHOW);
        else if (flags & SWP_HIDEWINDOW)
            ShowWindow(h, SW_HIDE);
        else if (Slot(h))
            LayerSendMessage(h, WM_PAINT, 0, 0);
        return TRUE;
    }

    HDC BeginPaint(HWND h, PAINTSTRUCT* ps) override
    {
        if (IsMain(h))
            return sys::BeginPaint(g_realWindow, ps);
        EmuWindow* w = Slot(h);
        if (!w || !ps)
            return nullptr;
        *ps = PAINTSTRUCT {};
        // Virtual windows have no device context of their own, so they draw through the real
        // window's, which EndPaint has to release.
        ps->hdc = g_realWindow ? sys::GetDC(g_realWindow) : nullptr;
        if (w->erasePending) {
            // Cleared before the message, so a painting started inside the handler does not erase
            // again. An answer of 0 means the background was not erased, and fErase passes that on
            // to the painter.
            w->erasePending = FALSE;
            ps->fErase = LayerSendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(w->eraseDc), 0) == 0;
        }
        if ((w = Slot(h)) != nullptr)
            ps->rcPaint = {w->left, w->top, w->right, w->bottom};
        return ps->hdc;
    }

    BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) override
    {
        if (IsMain(h))
            return sys::EndPaint(g_realWindow, ps);
        if (ps && ps->hdc && g_realWindow)
            sys::ReleaseDC(g_realWindow, ps->hdc);
        return TRUE;
    }

    BOOL IsWindow(HWND h) override
    {
        if (IsMain(h))
            return sys::IsWindow(g_realWindow);
        return IsVirtual(h);
    }

    BOOL GetClientRect(HWND h, RECT* rect) override
    {
        if (IsMain(h))
            return sys::GetClientRect(g_realWindow, rect);
        EmuWindow* w = Slot(h);
        if (!w || !rect)
            return FALSE;
        *rect = {0, 0, w->right - w->left, w->bottom - w->top};
        return TRUE;
    }

    BOOL GetWindowRect(HWND h, RECT* rect) override
    {
        if (IsMain(h))
            return sys::GetWindowRect(g_realWindow, rect);
        if (!Slot(h) || !rect)
            return FALSE;
        *rect = EmuScreenRect(h);
        return TRUE;
    }

    BOOL ClientToScreen(HWND h, POINT* point) override
    {
        if (IsMain(h))
            return sys::ClientToScreen(g_realWindow, point);
        if (!Slot(h) || !point)
            return FALSE;
        const POINT o = ScreenOffset(h);
        point->x += o.x;
        point->y += o.y;
        return TRUE;
    }

    BOOL ScreenToClient(HWND h, POINT* point) override
    {
        if (IsMain(h))
            return sys::ScreenToClient(g_realWindow, point);
        if (!Slot(h) || !point)
            return FALSE;
        const POINT o = ScreenOffset(h);
        point->x -= o.x;
        point->y -= o.y;
        return TRUE;
    }

    int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) override
    {
        // A null window stands for the screen. From an origin at (300, 130) to one at (200, 80)
        // the shift is (100, 50), so (10, 10) becomes (110, 60); the answer packs the shift into
        // two words.
        const POINT a = from ? ScreenOffset(from) : POINT {0, 0};
        const POINT b = to ? ScreenOffset(to) : POINT {0, 0};
        const LONG dx = a.x - b.x;
        const LONG dy = a.y - b.y;
        for (UINT i = 0; points && i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
        return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
    }

    HDC GetDC(HWND h) override { return IsMain(h) ? sys::GetDC(g_realWindow) : nullptr; }
    int ReleaseDC(HWND h, HDC dc) override { return IsMain(h) ? sys::ReleaseDC(g_realWindow, dc) : 0; }

    BOOL SetWindowText(HWND h, LPCSTR text) override
    {
        if (IsMain(h))
            sys::SetWindowText(g_realWindow, text);
        return TRUE;
    }

    BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement) override
    {
        if (IsMain(h))
            sys::GetWindowPlacement(g_realWindow, placement);
        return TRUE;
    }

    BOOL ShowOwnedPopups(HWND, BOOL) override { return TRUE; }

    int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type) override
    {
        if (IsMain(h))
            return sys::MessageBox(g_realWindow, text, caption, type);
        return IDOK;
    }

    HWND GetParent(HWND h) override
    {
        EmuWindow* w = Slot(h);
        // The root stays hidden from callers: a window directly under it reports no parent.
        return w && w->parent != Root() ? w->parent : nullptr;
    }

    HWND GetWindow(HWND h, UINT cmd) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return nullptr;
        switch (cmd) {
        case GW_HWNDFIRST:
            return Slot(w->parent) ? Slot(w->parent)->firstChild : h;
        case GW_HWNDLAST: {
            HWND last = h;
            while (Slot(last)->nextSibling)
                last = Slot(last)->nextSibling;
            return last;
        }
        case GW_HWNDNEXT:
            return w->nextSibling;
        case GW_HWNDPREV:
            return w->prevSibling;
        case GW_OWNER:
            return w->parent;
        case GW_CHILD:
            return w->firstChild;
        default:
            return nullptr;
        }
    }

    HWND GetTopWindow(HWND h) override
    {
        EmuWindow* w = Slot(h ? h : Root());
        return w ? w->firstChild : nullptr;
    }

    static HWND FindPopupTopDown(HWND first)
    {
        if (!first)
            return nullptr;
        HWND top = first;
        while (Slot(top)->nextSibling)
            top = Slot(top)->nextSibling;
        // Searches from the highest sibling down. A visible pop-up is answered before those inside
        // it, and the children of hidden windows are searched as well.
        for (HWND s = top; s; s = Slot(s)->prevSibling) {
            EmuWindow* w = Slot(s);
            if (w->visible && (w->style & WS_POPUP))
                return s;
            if (HWND inner = FindPopupTopDown(w->firstChild))
                return inner;
        }
        return nullptr;
    }

    HWND GetLastActivePopup(HWND h) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return nullptr;
        HWND popup = FindPopupTopDown(w->firstChild);
        return popup ? popup : h;
    }

    BOOL IsChild(HWND parent, HWND h) override
    {
        EmuWindow* p = Slot(parent);
        if (!p)
            return FALSE;
        // Checks the whole subtree, so grandchildren count as children too.
        for (HWND c = p->firstChild; c; c = Slot(c)->nextSibling)
            if (c == h || IsChild(c, h))
                return TRUE;
        return FALSE;
    }

    BOOL IsWindowEnabled(HWND h) override
    {
        EmuWindow* w = Slot(h);
        // A handle that is no virtual window counts as enabled.
        return w ? !w->disabled : TRUE;
    }

    BOOL EnableWindow(HWND h, BOOL enable) override
    {
        EmuWindow* w = Slot(h);
        if (!w)
            return FALSE;
        const BOOL previous = w->disabled;
        w->disabled = !enable;
        // WM_ENABLE goes out on a real change, while the focus and capture checks below run on
        // each disabling call.
        if (static_cast<bool>(previous) != static_cast<bool>(w->disabled))
            LayerSendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
        if (!enable) {
            if (FocusNow() == h)
                LoseFocus(h);
            if (g_capture == h)
                ReleaseCapture();
        }
        return previous;
    }

    HWND GetActiveWindow() override
    {
        // Of the visible windows, the highest topmost one wins, then the highest pop-up; handle 2
        // is the fallback. RealWindowProc uses this order to decide which window a close request
        // is for.
        ListVisibleWindows();
        for (int i = g_visibleCount; i-- > 0;)
            if (IsTopmostStyle(Slot(g_visible[i])->style))
                return g_visible[i];
        for (int i = g_visibleCount; i-- > 0;)
            if (Slot(g_visible[i])->style & WS_POPUP)
                return g_visible[i];
        return H(2);
    }

    HWND GetFocus() override { return FocusNow(); }

    HWND SetFocus(HWND h) override
    {
        // The real window's handle is no virtual window, so the virtual focus stays where it is.
        if (h && h == g_realWindow)
            return sys::GetFocus();
        if (h && !Slot(h))
            return nullptr;
        return EmuSetFocus(h);
    }

    HWND FindWindow(LPCSTR className, LPCSTR) override
    {
        if (!className)
            return nullptr;
        // Searches in table order without regard to the title, so among windows of one class the
        // lowest handle is found.
        for (const EmuWindow& w : g_windows)
            if (w.hwnd && g_classes[w.classIndex].wc.lpszClassName
                && std::strcmp(g_classes[w.classIndex].name, className) == 0)
                return w.hwnd;
        return nullptr;
    }

    LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return LayerSendMessage(h, message, wParam, lParam);
    }

    BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return LayerPostMessage(h, message, wParam, lParam);
    }

    BOOL GetMessage(MSG* msg, HWND h, UINT min, UINT max) override
    {
        while (!PeekMessage(msg, h, min, max, PM_REMOVE))
            sys::WaitMessage();
        return msg->message != WM_QUIT;
    }

    BOOL PeekMessage(MSG* msg, HWND h, UINT min, UINT max, UINT remove) override
    {
        if (!msg)
            return FALSE;
        if (!h && !min && !max) {
            MSG m;
            if (!sys::PeekMessage(&m, nullptr, 0, 0, remove))
                return FALSE;
            PostedMessageRecord* record = Route(m, g_realWindow);
            *msg = m;
            // Without PM_REMOVE the carrier message is still in the queue and will be unpacked
            // again, so its record has to stay alive.
            if (record && (remove & PM_REMOVE))
                FreeRecord(record);
            return TRUE;
        }
        // Filtered: take the whole queue, answer the first message whose routed
        // form matches, put the rest back in their order.
        std::vector<MSG> all;
        MSG m;
        // In the system queue these messages are addressed to the real window, so a filter on a
        // virtual window works after routing and not in the system call. The count bounds the loop
        // if messages keep arriving.
        while (all.size() < 100000 && sys::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            all.push_back(m);
        BOOL found = FALSE;
        for (const MSG& queued : all) {
            if (!found) {
                MSG routed = queued;
                PostedMessageRecord* record = Route(routed, g_realWindow);
                const bool match
                    = (!h || routed.hwnd == h) && (!min || routed.message >= min) && (!max || routed.message <= max);
                if (match) {
                    *msg = routed;
                    found = TRUE;
                    // Without PM_REMOVE the match is put back below together with the rest, its
                    // record still attached.
                    if (remove & PM_REMOVE) {
                        FreeRecord(record);
                        continue;
                    }
                }
            }
            // The quit message is no ordinary queue entry, so it is raised again with its exit
            // code instead of being posted.
            if (queued.message == WM_QUIT)
                sys::PostQuitMessage(static_cast<int>(queued.wParam));
            else if (!sys::PostMessage(queued.hwnd, queued.message, queued.wParam, queued.lParam)
                && (queued.message == kPostedCarrierMessage || queued.message == kPostedCarrierMessageOld))
                FreeRecord(reinterpret_cast<PostedMessageRecord*>(queued.lParam));
        }
        return found;
    }

    LRESULT DispatchMessage(const MSG* msg) override
    {
        if (!msg)
            return 0;
        // F9 switches the display mode on release and is swallowed here, also when no query or
        // setter is installed.
        if (msg->message == WM_KEYUP && msg->wParam == VK_F9) {
            if (g_displayQuery && g_displaySetter)
                g_displaySetter(!g_displayQuery());
            return 0;
        }
        if (msg->message >= WM_SYSKEYDOWN && msg->message <= WM_SYSDEADCHAR) {
            MSG m = *msg;
            // System keys go through the real window, so that RealWindowProc can let the system's
            // default handling follow a handler that answers 0.
            m.hwnd = g_realWindow;
            return sys::DispatchMessage(&m);
        }
        // A click on a window without the focus announces itself first. The low word of lParam is
        // the hit code and the high word the mouse message; the answer is not used, and the click
        // itself follows below.
        if ((msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN)
            && IsVirtual(msg->hwnd) && g_realWindow && sys::GetActiveWindow() == g_realWindow
            && msg->hwnd != FocusNow())
            LayerSendMessage(msg->hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(g_mainWindow),
                static_cast<LPARAM>(HTCLIENT | (static_cast<LPARAM>(msg->message) << 16)));
        if (!msg->hwnd || !IsVirtual(msg->hwnd) || !msg->message)
            return sys::DispatchMessage(msg);
        // Route has put the timer's callback into lParam; a timer without one arrives as a normal
        // WM_TIMER.
        if (msg->message == WM_TIMER && msg->lParam) {
            reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
            return 0;
        }
        return LayerSendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }

    LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return proc ? proc(h, message, wParam, lParam) : 0;
    }

    LRESULT DefWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (IsMain(h)) {
            g_defaultHandled = true;
            return sys::DefWindowProc(g_realWindow, message, wParam, lParam);
        }
        switch (message) {
        case WM_PAINT: {
            // The pair of calls carries out a pending erase even when the window draws nothing
            // itself.
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(h);
            return 0;
        case WM_SETICON:
        case WM_GETICON: {
            // A pop-up window's icons are the real window's, as its minimised state is.
            const EmuWindow* w = Slot(h);
            return w && (w->style & WS_POPUP) && g_realWindow
                ? sys::DefWindowProc(g_realWindow, message, wParam, lParam)
                : 0;
        }
        case WM_ERASEBKGND: {
            EmuWindow* w = Slot(h);
            // Answers from the class's brush alone and draws nothing here.
            return w && g_classes[w->classIndex].wc.hbrBackground ? 1 : 0;
        }
        case WM_SETCURSOR:
            return h != g_mainWindow ? AskProcedure(g_mainWindow, message, wParam, lParam) : 0;
        case WM_MOUSEACTIVATE: {
            EmuWindow* w = Slot(h);
            // Moves up one parent at a time, since a parent that leaves the message to the default
            // comes back here, until a window directly under the root answers 0.
            if (w && w->parent && w->parent != Root())
                return AskProcedure(w->parent, message, wParam, lParam);
            return 0;
        }
        default:
            return 0;
        }
    }

    UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT interval, TIMERPROC proc) override
    {
        const UINT id16 = static_cast<UINT>(id & 0xFFFF);
        // An id of 0 marks a free entry, so it cannot name a timer; 0x10000 is refused as well
        // because its low 16 bits are 0.
        if (!id16)
            return 0;
        EmuTimer* entry = nullptr;
        // Setting a running timer again restarts it in its own entry.
        for (EmuTimer& t : g_timers)
            if (t.id && t.hwnd == h && (t.id & 0xFFFF) == id16)
                entry = &t;
        for (int i = 0; !entry && i < kEmuTimerCount; ++i)
            if (!g_timers[i].id)
                entry = &g_timers[i];
        if (!entry)
            return 0;
        *entry = EmuTimer {static_cast<UINT>(id), h, interval, proc};
        // The system timer gets no callback, so its tick comes as a message that Route can assign.
        // If it cannot be started, the entry is given back.
        if (!g_realWindow || !sys::SetTimer(g_realWindow, SystemTimerId(id16, h), interval, nullptr)) {
            *entry = EmuTimer {};
            return 0;
        }
        return id;
    }

    BOOL KillTimer(HWND h, UINT_PTR id) override { return EmuKillTimer(h, id); }

    HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD thread) override
    {
        // Hooks are accepted for the calling thread alone.
        if (thread != GetCurrentThreadId() || kind <= 0 || !proc)
            return 0;
        // Setting the same hook again answers the same handle, so a single removal ends it for
        // both callers.
        for (int i = 0; i < kEmuHookCount; ++i)
            if (g_hooks[i].kind == kind && g_hooks[i].proc == proc)
                return i + 1;
        // A removed entry is taken again: every window the class library makes
        // sets and removes one hook, so entries must not run out.
        for (int i = 0; i < kEmuHookCount; ++i)
            if (g_hooks[i].kind == 0 || g_hooks[i].kind == -1) {
                g_hooks[i] = EmuHook {kind, proc};
                return i + 1;
            }
        return 0;
    }

    BOOL UnhookWindowsHookEx(HHOOK hook) override
    {
        if (hook < 1 || hook > kEmuHookCount)
            return FALSE;
        EmuHook& e = g_hooks[hook - 1];
        if (e.kind == -1 || e.kind == 0)
            return FALSE;
        // Clearing the procedure takes the entry out of every search, and kind -1 makes
        // CallNextHookEx answer 0 for this handle.
        e = EmuHook {-1, nullptr};
        return TRUE;
    }

    LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) override
    {
        if (hook < 1 || hook > kEmuHookCount)
            return 0;
        const int kind = g_hooks[hook - 1].kind;
        if (kind <= 0)
            return 0;
        // A handle is index + 1 and thus already the index of the following entry: handle 2 is
        // entry 1, and the search goes on at entry 2.
        for (int i = static_cast<int>(hook); i < kEmuHookCount; ++i)
            if (g_hooks[i].kind == kind && g_hooks[i].proc)
                return g_hooks[i].proc(code, wParam, lParam);
        return 0;
    }

    HWND SetCapture(HWND h) override
    {
        if (IsMain(h))
            sys::SetCapture(g_realWindow);
        // A disabled window cannot take the capture. The real window captures along with the
        // virtual one, so that movement outside its area still arrives and can be routed.
        if (Slot(h) && !Slot(h)->disabled) {
            g_capture = h;
            if (g_realWindow && sys::GetCapture() != g_realWindow)
                sys::SetCapture(g_realWindow);
        }
        return g_capture;
    }

    BOOL ReleaseCapture() override
    {
        g_capture = nullptr;
        return sys::ReleaseCapture();
    }

    HWND GetCapture() override { return g_capture; }
};

CWndHookLayer g_layer;

LRESULT LayerSendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Goes through the system, which calls RealWindowProc, so a sent message takes the same way as
    // one from the system.
    if (IsMain(h))
        return sys::SendMessage(g_realWindow, message, wParam, lParam);
    EmuWindow* w = Slot(h);
    if (!w || !w->proc)
        return 0;
    return w->proc(h, message, wParam, lParam);
}

LRESULT AskProcedure(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    EmuWindow* w = Slot(h);
    return w && w->proc ? w->proc(h, message, wParam, lParam) : 0;
}

BOOL LayerPostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The real window's queue carries the posted messages, so nothing can be posted before it
    // exists.
    if (!g_realWindow)
        return FALSE;
    if (!h)
        return sys::PostMessage(nullptr, message, wParam, lParam);
    if (h == g_realWindow || IsMain(h))
        return sys::PostMessage(g_realWindow, message, wParam, lParam);
    // A virtual handle means nothing to the system, so handle and message travel in a record. Once
    // posted, it belongs to the queued message, and whoever removes that message frees it.
    auto* record = new PostedMessageRecord {h, message, wParam, lParam, 0, 0, 0};
    if (!sys::PostMessage(
            g_realWindow, kPostedCarrierMessage, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(record))) {
        delete record;
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL InitWndHook()
{
    g_focusCount = 0;
    for (int i = 0; i < kEmuHookCount; ++i)
        g_hooks[i] = EmuHook {};
    for (EmuClass& c : g_classes)
        c = EmuClass {};
    for (EmuTimer& t : g_timers)
        t = EmuTimer {};
    g_capture = nullptr;
    g_realWindow = nullptr;
    g_mainWindow = H(2);
    g_visibleCount = 0;
    SetWindowDispatch(&g_layer);

    WNDCLASS wc {};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return g_layer.DefWindowProc(h, m, w, l); };
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(BLACK_BRUSH + 1));
    wc.lpszClassName = kDefaultClass;
    g_layer.RegisterClass(&wc);

    // Cleared before the root is created so that it lands in entry 0; otherwise the handle test at
    // the end fails.
    for (EmuWindow& w : g_windows)
        w = EmuWindow {};
    RECT desktop;
    sys::GetDesktopRect(&desktop);
    HWND root = g_layer.CreateWindowEx(0, kDefaultClass, "", 0, desktop.left, desktop.top, desktop.right - desktop.left,
        desktop.bottom - desktop.top, nullptr, nullptr, nullptr, nullptr);
    return root == H(1);
}

void FreeQueuedPostedRecords()
{
    MSG m;
    // Drops the carrier messages undelivered; taking them off the queue first means no later
    // reader can meet a freed record.
    while (sys::PeekMessage(&m, nullptr, kPostedCarrierMessageOld, kPostedCarrierMessage, PM_REMOVE))
        FreeRecord(reinterpret_cast<PostedMessageRecord*>(m.lParam));
}

void ShutdownWndHook()
{
    // Comes first because the queued messages hold the pointers to these records.
    FreeQueuedPostedRecords();
    sys::ResetSystem();
    // The entries are wiped without WM_DESTROY, so windows that need the notice have to be
    // destroyed before this call.
    for (EmuWindow& w : g_windows)
        w = EmuWindow {};
    for (EmuClass& c : g_classes)
        c = EmuClass {};
    for (EmuTimer& t : g_timers)
        t = EmuTimer {};
    for (EmuHook& k : g_hooks)
        k = EmuHook {};
    g_focusCount = 0;
    g_capture = nullptr;
    g_realWindow = nullptr;
    g_mainWindow = H(2);
    g_displayQuery = nullptr;
    g_displaySetter = nullptr;
    // Another layer may have been installed since, and that one is left in place.
    if (GetWindowDispatch() == &g_layer)
        SetWindowDispatch(nullptr);
}

HWND GetRealWindow()
{
    return g_realWindow;
}
void SetRealWindow(HWND h)
{
    // From here on the main handle counts as the real window and messages can be posted.
    g_realWindow = h;
}
HWND GetMainWindowHandle()
{
    return g_mainWindow;
}
void SetMainWindowHandle(HWND h)
{
    g_mainWindow = h;
}
HWND GetRootWindow()
{
    return Root();
}

HWND CreateRealWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // The class has to be registered with the layer beforehand. The new handle is returned without
    // being stored; SetRealWindow makes it known.
    const int cls = FindClassIndex(className);
    if (cls < 0)
        return nullptr;
    WNDCLASS wc = g_classes[cls].wc;
    // The system calls RealWindowProc, which reaches the class's own procedure through the main
    // window's entry.
    wc.lpfnWndProc = RealWindowProc;
    wc.lpszClassName = className;
    // Removes an earlier registration of the name, which would make the new one fail.
    sys::UnregisterClass(className, instance);
    if (!sys::RegisterClass(&wc))
        return nullptr;
    // The system knows no virtual handles, so such a parent is replaced by none.
    if (IsVirtual(parent))
        parent = nullptr;
    return sys::CreateWindowEx(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
}

// Rewrites the shared list, so indices used with GetWindowSlot hold until the next listing. Hit
// tests and GetActiveWindow make one too.
int ListVisibleWindows()
{
    g_visibleCount = 0;
    VisitVisible(g_mainWindow);
    return g_visibleCount;
}

int GetWindowCount()
{
    return g_visibleCount;
}

EmuWindow* GetWindowSlot(int index)
{
    if (index < 0 || index >= g_visibleCount)
        return nullptr;
    // Null as well when the listed window has been destroyed since the listing.
    return Slot(g_visible[index]);
}

const EmuWindow* GetEmuWindow(HWND h)
{
    return Slot(h);
}

BOOL GetWindowRectInRealClient(HWND h, RECT* rect)
{
    if (!rect || !g_layer.GetWindowRect(h, rect))
        return FALSE;
    // Takes the rectangle from screen to real client coordinates: a left-top of (300, 130) with
    // the origin at (200, 80) becomes (100, 50).
    const POINT o = MainOrigin();
    rect->left -= o.x;
    rect->right -= o.x;
    rect->top -= o.y;
    rect->bottom -= o.y;
    return TRUE;
}

// Handles what is queued and answers 1 once the queue is empty, or 0 when the loop has to end. The
// buffer then holds the last routed message or the quit message.
int HookPumpMessages(MSG* buffer)
{
    MSG local;
    MSG* out = buffer ? buffer : &local;
    MSG m;
    for (;;) {
        // A stop signal ends every loop as the quit message does, and keeps
        // ending them until the program is gone: a modal loop that took the
        // quit does not post it again, and the application's own loop must
        // see it too. It is looked for again after every message handled.
        if (GetStopSignal()) {
            *out = MSG {nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
            return 0;
        }
        if (!sys::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            return 1;
        if (m.message == WM_QUIT) {
            *out = m;
            return 0;
        }
        // Windows that the system or a library made outside this layer get their messages
        // unrouted.
        if (m.hwnd && !IsVirtual(m.hwnd) && m.hwnd != g_realWindow) {
            sys::TranslateMessage(&m);
            sys::DispatchMessage(&m);
            continue;
        }
        // Done before the routing, because the system posts the resulting WM_CHAR to the handle it
        // is given, and it knows the real window but not the virtual ones.
        sys::TranslateMessage(&m);
        *out = m;
        // Route has copied the fields into the message, so the record can go before the dispatch.
        FreeRecord(Route(*out, g_realWindow));
        g_layer.DispatchMessage(out);
    }
}

void SetDisplayModeQuery(DisplayModeQuery query)
{
    g_displayQuery = query;
}
void SetDisplayModeSetter(DisplayModeSetter setter)
{
    g_displaySetter = setter;
}

LRESULT RealWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system can call this procedure directly, past the message loop, so the routing is
    // repeated here for such messages.
    MSG m {hwnd, message, wParam, lParam, 0, {0, 0}};
    PostedMessageRecord* record = Route(m, hwnd);
    HWND target = m.hwnd;
    LRESULT result = 0;
    if (target == hwnd) {
        target = g_mainWindow;
        EmuWindow* main = Slot(g_mainWindow);
        if (message == WM_MOVE && main) {
            POINT p {0, 0};
            sys::ClientToScreen(hwnd, &p);
            // The size is saved first because a move changes the position alone; the entry follows
            // the client area's origin on the screen.
            const LONG w = main->right - main->left;
            const LONG h = main->bottom - main->top;
            main->left = p.x;
            main->top = p.y;
            main->right = p.x + w;
            main->bottom = p.y + h;
        } else if (message == WM_SIZE && main) {
            // For an origin of (200, 80) and a new client size of 800 x 600, right becomes 1000
            // and bottom 680.
            main->right = main->left + LOWORD(static_cast<DWORD_PTR>(lParam));
            main->bottom = main->top + HIWORD(static_cast<DWORD_PTR>(lParam));
        } else if (message == WM_CLOSE) {
            // Closing goes to the topmost or pop-up window in front, so an open dialog is asked
            // before the main window.
            target = g_layer.GetActiveWindow();
        }
        if (!Slot(target)) {
            FreeRecord(record);
            if (message == WM_NCDESTROY && hwnd == g_realWindow)
                g_realWindow = nullptr;
            return 1;
        }
    } else if (!IsVirtual(target)) {
        FreeRecord(record);
        return 0;
    }
    // A message sent while this one is handled (the default handling of the
    // system's Close command sends WM_CLOSE) dispatches through here again:
    // each dispatch keeps its own answer to whether the default ran.
    const bool outerDefaultHandled = g_defaultHandled;
    g_defaultHandled = false;
    // The entry is looked up again after the steps above, and the routed values are passed, not
    // the carrier's.
    result = Slot(target)->proc ? Slot(target)->proc(target, m.message, m.wParam, m.lParam) : 0;
    const bool defaultHandled = g_defaultHandled;
    g_defaultHandled = outerDefaultHandled;
    FreeRecord(record);
    if (message == WM_NCDESTROY && hwnd == g_realWindow)
        g_realWindow = nullptr; // destroyed from below the layer
    // The system default follows when the procedure answered 0 and has not run it already.
    // WM_CLOSE is kept from it because the default would destroy the real window, even if the
    // handler declined or just a dialog was closed.
    if (defaultHandled || message == WM_CLOSE || result != 0)
        return result;
    return sys::DefWindowProc(hwnd, message, wParam, lParam);
}

/*
 * Wraps window handles in C++ objects and turns their messages into virtual calls. CreateEx parks
 * the object in g_pWndInit; the creation hook ties it to the new handle and installs AfxWndProc,
 * so messages sent during creation already find it through the handle map. A message then runs
 * through WindowProc and OnWndMsg to a handler, and what no handler takes goes to the procedure
 * that was there before. On this base, frames build and size a pane view, and views join a
 * document and draw. WM_NCDESTROY detaches the handle, then PostNcDestroy may delete the object.
 */
#include "platform/mfc/Wnd.h"

#include <unordered_map>

#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "platform/win32/Icon.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNCREATE(CWnd, CObject)
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

// A function-local static is built on first use, so the map exists even for a window object used
// during static initialization.
std::unordered_map<HWND, CWnd*>& HandleMap()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// The object being created: the creation hook attaches it to the new window
// before the window's first message.
CWnd* g_pWndInit = nullptr;
HHOOK g_hookCreate = 0;

LRESULT CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && g_pWndInit) {
        HWND h = reinterpret_cast<HWND>(wParam);
        CWnd* wnd = g_pWndInit;
        // Cleared before anything else happens, so that a window created from a handler of this
        // one is not attached to the same object.
        g_pWndInit = nullptr;
        wnd->Attach(h);
        const auto old
            = reinterpret_cast<WNDPROC>(::SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
        // If AfxWndProc was already in place, null is stored; calling it as the previous procedure
        // would come back to this object without end.
        wnd->m_pfnSuper = old == AfxWndProc ? nullptr : old;
    }
    return CallNextHookEx(g_hookCreate, code, wParam, lParam);
}

bool g_classRegistered = false;

MSG g_currentMessage {};

} // namespace

LRESULT AfxWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows without an object, including those detached by the destructor, get plain default
    // processing.
    CWnd* wnd = CWnd::FromHandlePermanent(h);
    if (!wnd)
        return ::DefWindowProc(h, message, wParam, lParam);
    // Kept on the stack so that a nested message gives the outer one back on return. After
    // WindowProc the object is not touched, since handling WM_NCDESTROY may have deleted it.
    const MSG outer = g_currentMessage;
    g_currentMessage = MSG {h, message, wParam, lParam, 0, {0, 0}};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    g_currentMessage = outer;
    return result;
}

const MSG* CWnd::GetCurrentMessage()
{
    return &g_currentMessage;
}

LPCSTR AfxDefaultWndClass()
{
    static const char name[] = "VornWnd";
    WNDCLASS wc {};
    // The class is registered on first use, and again if the system no longer knows it.
    // GetClassInfo may have written to wc, so it is cleared before being filled.
    if (!g_classRegistered || !::GetClassInfo(nullptr, name, &wc)) {
        wc = WNDCLASS {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = name;
        g_classRegistered = ::RegisterClass(&wc) != 0;
    }
    return name;
}

CWnd::~CWnd()
{
    *m_alive = false;
    // A window that outlives its object goes without reaching the object again.
    const bool owned = m_hWnd && FromHandlePermanent(m_hWnd) == this;
    HWND h = Detach();
    if (owned && ::IsWindow(h))
        ::DestroyWindow(h);
}

CWnd* CWnd::FromHandlePermanent(HWND h)
{
    auto& map = HandleMap();
    auto it = map.find(h);
    return it == map.end() ? nullptr : it->second;
}

// Refuses a null handle and an object that already has a window, so one object never stands for
// two handles at once. An entry another object had for the handle is replaced.
BOOL CWnd::Attach(HWND h)
{
    if (!h || m_hWnd)
        return FALSE;
    m_hWnd = h;
    HandleMap()[h] = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto& map = HandleMap();
        auto it = map.find(h);
        // The entry is erased only while it still names this object; a later Attach by another
        // object may have taken the handle over.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

// The last chance to change the creation parameters. A null class name becomes the library's own
// class, which is why frames and views can pass null.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxDefaultWndClass();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    // CREATESTRUCT lists height before width and y before x, the reverse of this method's
    // parameters.
    CREATESTRUCT cs {param, AfxGetApp() ? AfxGetApp()->m_hInstance : nullptr, idOrMenu, parent, height, width, y, x,
        static_cast<LONG>(style), title, className, exStyle};
    if (!PreCreateWindow(cs)) {
        // PostNcDestroy may delete the object (frames and views do), so no member may be used
        // after it.
        PostNcDestroy();
        return FALSE;
    }
    // Creations can nest, so the pending object and the hook are both saved here and put back
    // after the call. Restoring also drops this object if the hook never ran for it.
    CWnd* const outer = g_pWndInit;
    g_pWndInit = this;
    const HHOOK previousHook = g_hookCreate;
    // The hook is limited to the current thread, so windows made by other threads cannot pick up
    // the pending object.
    g_hookCreate = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, nullptr, GetCurrentThreadId());
    const HHOOK hook = g_hookCreate;
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
        cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A nested creation (a frame making its view) shares the same hook entry.
    if (hook && hook != previousHook)
        ::UnhookWindowsHookEx(hook);
    g_hookCreate = previousHook;
    g_pWndInit = outer;
    if (!h) {
        if (m_hWnd)
            Detach(); // refused after the hook attached it
        return FALSE;
    }
    return m_hWnd == h;
}

// Turns edges into position and size: a rect of 10, 20, 110, 70 becomes a 100 by 50 window at 10,
// 20. The system takes a child's id in the menu argument, hence the cast.
BOOL CWnd::CreateEx(
    DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        param);
}

BOOL CWnd::Create(
    LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const CurrentMessage saved = m_current;
    // The copy keeps the flag itself readable after the object is deleted; reading m_alive then
    // would touch freed memory.
    const std::shared_ptr<bool> alive = m_alive;
    // Default reads the message from here, so handlers need not pass on their raw parameters.
    m_current = {message, wParam, lParam};
    LRESULT r = 0;
    BOOL handled = TRUE;
    switch (message) {
    case WM_CREATE:
        r = OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_NCDESTROY:
        OnNcDestroy();
        // Leaves without restoring m_current or writing the result, so WindowProc answers its
        // initial 0.
        return TRUE; // the object may be gone
    case WM_CLOSE:
        OnClose();
        break;
    case WM_SIZE:
        // The client size is packed in lParam: 0x03000400 gives a width of 0x0400 = 1024 and a
        // height of 0x0300 = 768.
        OnSize(
            static_cast<UINT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_COMMAND:
        // A command that OnCommand declines counts as unhandled, so WindowProc passes it to
        // DefWindowProc.
        handled = OnCommand(wParam, lParam);
        r = handled ? 1 : 0;
        break;
    default:
        handled = FALSE;
        break;
    }
    // A handler may have sent further messages that overwrote m_current, so the outer message is
    // put back, but only into an object that still exists. OnClose, for one, can delete a frame
    // through DestroyWindow.
    if (*alive)
        m_current = saved;
    if (handled && result)
        *result = r;
    return handled;
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window of a system class must keep that class's behavior, so its previous procedure is
    // called with CallWindowProc rather than the general default.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

int CWnd::OnCreate(CREATESTRUCT*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // The main window going away ends the application's loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The order matters. Default still needs m_hWnd, so it comes before Detach; Detach comes
    // before PostNcDestroy, so that a destructor run from there finds no window left to destroy.
    Default();
    Detach();
    PostNcDestroy();
}

BOOL CWnd::ShowWindow(int cmd)
{
    return ::ShowWindow(m_hWnd, cmd);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::GetClientRect(RECT* rect) const
{
    // On failure the caller gets an empty rectangle instead of whatever its variable held.
    if (rect && !::GetClientRect(m_hWnd, rect))
        *rect = RECT {0, 0, 0, 0};
}

void CWnd::GetWindowRect(RECT* rect) const
{
    if (rect && !::GetWindowRect(m_hWnd, rect))
        *rect = RECT {0, 0, 0, 0};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
{
    // A null object becomes a null handle, which the system reads as the top of the z-order unless
    // flags say to leave the order alone.
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Bits are removed before others are added, so a bit in both masks ends up set: style 6,
    // remove 2, add 1 gives 5.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Position, size and order are held fixed, so only the caller's flags take effect, such as
    // SWP_FRAMECHANGED to have the border worked out again.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | flags);
    return TRUE;
}

CWnd* CWnd::GetParent() const
{
    // Null means either no parent or a parent without an attached object. GetDlgItem, SetFocus and
    // SetCapture answer in the same way.
    return FromHandlePermanent(::GetParent(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandlePermanent(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const
{
    return static_cast<int>(::GetWindowLong(m_hWnd, GWL_ID));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT interval, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, interval, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}
BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        ::SendMessage(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
CWnd* CWnd::SetFocus()
{
    return FromHandlePermanent(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetCapture()
{
    return FromHandlePermanent(::SetCapture(m_hWnd));
}
void CWnd::SetWindowText(LPCSTR text)
{
    ::SetWindowText(m_hWnd, text);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    return ::MessageBox(m_hWnd, text, caption, type);
}

// CFrameWnd -----------------------------------------------------------------

const RECT CFrameWnd::rectDefault = {0, 0, 1024, 768};

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR,
    DWORD exStyle, CCreateContext* context)
{
    return CreateEx(exStyle, className, title, style, rect, parent, 0, context);
}

// The resource id is not used: the title is the application's name, the size is rectDefault, and
// the null class name is filled in by PreCreateWindow.
BOOL CFrameWnd::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context)
{
    CWinApp* app = AfxGetApp();
    return Create(nullptr, app ? app->m_pszAppName : nullptr, style, rectDefault, parent, nullptr, 0, context);
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* made = context->m_pNewViewClass->CreateObject();
    // A class that does not make a CWnd yields null here, and the object it made is deleted again.
    CWnd* view = DynamicDowncast<CWnd>(made);
    if (!view) {
        delete made;
        return nullptr;
    }
    // The view starts at the frame's present client size; OnSize keeps it filling the frame later.
    RECT client {0, 0, 0, 0};
    GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) {
        delete view; // never attached, so nothing else deletes it
        return nullptr;
    }
    return view;
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs)
{
    // Answering -1 to WM_CREATE makes the system give up the window, so a frame whose view cannot
    // be made is not created either.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The creation parameter is taken as a CCreateContext without a check, so callers must pass
    // that type or null. CView::OnCreate relies on the same rule.
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context && context->m_pNewViewClass && !CreateView(context))
        return -1;
    return 0;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // There is no pane before CreateView has run, and the frame can be sized earlier than that.
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(0, 0, cx, cy, TRUE);
}

void CFrameWnd::OnDestroy()
{
    // A parent gets WM_DESTROY before its children, so the active view is forgotten while it still
    // exists, and CView::OnDestroy then has nothing to replace.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (old == view)
        return;
    // Set before the notifications, so a handler that asks for the active view gets the new one.
    // The old view is told first, then the new one.
    m_pViewActive = view;
    if (notify) {
        if (old)
            old->OnActivateView(FALSE, view, old);
        if (view)
            view->OnActivateView(TRUE, view, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::OnClose()
{
    if (CDocument* doc = GetActiveDocument(); doc && !doc->ConfirmClose())
        return;
    // This normally ends in PostNcDestroy deleting the frame, so nothing may follow it.
    DestroyWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // A view already made active is kept. The pane view is activated without notification, before
    // the views have had their first update.
    if (!m_pViewActive)
        if (auto* view = DynamicDowncast<CView>(GetDlgItem(AFX_IDW_PANE_FIRST)))
            SetActiveView(view, FALSE);
    if (doc)
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (CView* view = doc->GetNextView(pos))
                view->OnInitialUpdate();
    if (makeVisible) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

// CView ---------------------------------------------------------------------

CView::~CView()
{
    // The document must not keep a pointer to a deleted view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    // Joining the document here, during creation, lets InitialUpdateFrame reach the view through
    // the document's list.
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Climbs to the nearest frame, passing over other windows such as splitters. Frames further
    // out are left alone.
    for (CWnd* w = GetParent(); w; w = w->GetParent()) {
        auto* frame = DynamicDowncast<CFrameWnd>(w);
        if (!frame)
            continue;
        if (frame->GetActiveView() == this) {
            auto* pane = DynamicDowncast<CView>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
            // If the pane view itself is going, the frame is left with no active view. Nobody is
            // notified, as this view is already being destroyed.
            frame->SetActiveView(pane != this ? pane : nullptr, FALSE);
        }
        break;
    }
    CWnd::OnDestroy();
}

void CView::OnInitialUpdate()
{
    // Leads by default to Invalidate, so the first drawing comes with a later WM_PAINT rather than
    // from here.
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it the system would keep sending
    // WM_PAINT. OnDraw gets the clipped context and must not release it.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    OnDraw(dc);
    ::EndPaint(m_hWnd, &ps);
}

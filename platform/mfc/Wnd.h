// The class library's window objects. A CWnd is attached to its window when
// the window is created (through a creation hook of the window calls), and
// every message of the window then reaches CWnd::WindowProc. Handlers are
// virtual operations; a handler that is not overridden does the window's
// default processing.
#pragma once

#include <memory>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win32/Window.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

// Handed through the creation parameters when a frame builds its view.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// The child id of a frame's main view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// The procedure every class-library window runs.
LRESULT AfxWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// The class the library registers for its own windows ("VornWnd").
LPCSTR AfxDefaultWndClass();

class CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window, or null.
    static CWnd* FromHandlePermanent(HWND h);
    static CWnd* FromHandle(HWND h) { return FromHandlePermanent(h); }
    BOOL Attach(HWND h);
    HWND Detach();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
        int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
        LPVOID param = nullptr);
    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
        CCreateContext* context = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Gives a message to its handler; FALSE when there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND; answers whether it was handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window's last message; the default does nothing.
    virtual void PostNcDestroy() { }

    // Default processing of the message being handled.
    LRESULT Default();
    // The message a window procedure of the library handles at present (the
    // innermost one when handlers nest); an empty message outside any.
    static const MSG* GetCurrentMessage();

    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnPaint();
    virtual void OnTimer(UINT_PTR id);

    BOOL ShowWindow(int cmd);
    void UpdateWindow();
    void Invalidate(BOOL erase = TRUE);
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT interval, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    // The window's big or small icon (WM_SETICON); answers the one it replaces.
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CWnd* SetFocus();
    CWnd* SetCapture();
    void SetWindowText(LPCSTR text);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);

    // The procedure in place before the object was attached (null: the
    // default window procedure).
    WNDPROC m_pfnSuper = nullptr;

protected:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    CurrentMessage m_current {};
    // Cleared when the object is deleted, so that a handler that destroyed
    // its own window (and with it the object) is noticed afterwards.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const RECT rectDefault;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
        DWORD exStyle, CCreateContext* context);
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    virtual CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Makes the pane view active, gives every view of the document its
    // initial update and shows the frame.
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument();

    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    // Closing a frame destroys it once its active document agrees (the main
    // frame's end ends the application's loop).
    void OnClose() override;
    // Frames are made on the heap by their template and go with their window.
    void PostNcDestroy() override { delete this; }

protected:
    CView* m_pViewActive = nullptr;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(HDC) { }
    virtual void OnActivateView(BOOL, CView*, CView*) { }

    int OnCreate(CREATESTRUCT* cs) override;
    void OnPaint() override;
    // A frame never keeps a destroyed view active: it goes back to its pane
    // view (none when that is the view going).
    void OnDestroy() override;
    // Views are made on the heap by their frame and go with their window.
    void PostNcDestroy() override { delete this; }

protected:
    CView() = default;
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};

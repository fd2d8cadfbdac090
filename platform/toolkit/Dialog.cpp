#include "platform/toolkit/Dialog.h"

#include <algorithm>

#include "platform/toolkit/Canvas.h"
#include "platform/win32/WindowApi.h"

namespace tk {

namespace {

constexpr char kDialogClass[] = "tkDialog";
constexpr char kControlClass[] = "tkControl";

std::vector<CDialog*>& OpenDialogs()
{
    static std::vector<CDialog*> open;
    return open;
}

void RegisterClasses()
{
    for (LPCSTR name : { kDialogClass, kControlClass }) {
        WNDCLASS existing {};
        if (::GetClassInfo(nullptr, name, &existing))
            continue;
        WNDCLASS wc {};
        wc.lpfnWndProc = AfxWndProc;
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
    }
}

HWND g_owner = nullptr;

MessageBoxSink& Sink()
{
    static MessageBoxSink sink;
    return sink;
}

} // namespace

CControl::CControl(CDialog& owner, const ControlTemplate& t)
    : m_owner(owner)
    , m_template(t)
    , m_text(t.text)
{
}

RECT CControl::Rect() const
{
    const ControlTemplate& t = m_template;
    return { DialogX(t.x), DialogY(t.y), DialogX(t.x + t.cx), DialogY(t.y + t.cy) };
}

void CControl::SetText(LPCSTR text)
{
    m_text = text;
}

void CControl::Paint() const
{
    Canvas& c = GetCanvas();
    const RECT r = Rect();
    const int textY = r.top + (r.bottom - r.top - c.LineHeight()) / 2 + 1;
    switch (m_template.kind) {
    case ControlKind::Static: {
        const bool sunken = (m_template.style & SS_SUNKEN) != 0;
        if (sunken)
            c.Edge(r, true);
        c.Text(r.left + (sunken ? 3 : 0), textY, m_text, kText, { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
        break;
    }
    case ControlKind::PushButton: {
        c.Fill(r, kFace);
        c.Edge(r, m_pressed);
        const int shift = m_pressed ? 1 : 0;
        const int x = r.left + (r.right - r.left - c.TextWidth(m_text)) / 2 + shift;
        c.Text(x, textY + shift, m_text, kText, { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 });
        break;
    }
    }
}

LRESULT CControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        if (m_template.kind == ControlKind::PushButton) {
            m_pressed = true;
            ::SetCapture(m_hWnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_pressed) {
            m_pressed = false;
            ::ReleaseCapture();
            const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            RECT client {};
            ::GetClientRect(m_hWnd, &client);
            if (p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom)
                ::SendMessage(m_owner.m_hWnd, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(m_template.id), BN_CLICKED)),
                    reinterpret_cast<LPARAM>(m_hWnd));
        }
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        // Keys the control does not take are the dialog's.
        return ::SendMessage(m_owner.m_hWnd, message, wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

CDialog::CDialog(const DialogTemplate& t)
    : m_template(t)
{
}

CDialog::~CDialog()
{
    auto& open = OpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

SIZE CDialog::PixelSize() const
{
    return { DialogX(m_template.cx), DialogY(m_template.cy) };
}

BOOL CDialog::Create(HWND parent)
{
    RegisterClasses();
    if (!parent)
        parent = OpenDialogs().empty() ? g_owner : OpenDialogs().back()->m_hWnd;
    const SIZE size = PixelSize();
    if (!CreateEx(0, kDialogClass, m_template.caption, WS_POPUP, 0, 0, size.cx, size.cy, parent, nullptr))
        return FALSE;
    for (const ControlTemplate& t : m_template.controls) {
        auto control = std::make_unique<CControl>(*this, t);
        const RECT r = control->Rect();
        if (!control->CreateEx(0, kControlClass, t.text, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                r.bottom - r.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(t.id))))
            return FALSE;
        m_controls.push_back(std::move(control));
    }
    m_ended = false;
    OpenDialogs().push_back(this);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetFocus(m_hWnd);
    OnInitDialog();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (!m_hWnd && !Create())
        return -1;
    while (!m_ended) {
        RedrawDialogs();
        MSG msg;
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (!got) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_result = IDCANCEL;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    auto& open = OpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_controls.clear();
    RedrawDialogs();
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // The dialog's default keys: Enter is OK, Esc is Cancel.
        OnCommand(wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CControl* CDialog::GetControl(int id) const
{
    for (const auto& c : m_controls)
        if (c->Template().id == id)
            return c.get();
    return nullptr;
}

void CDialog::SetDlgItemText(int id, LPCSTR text)
{
    if (CControl* c = GetControl(id))
        c->SetText(text);
}

CString CDialog::GetDlgItemText(int id) const
{
    const CControl* c = GetControl(id);
    return c ? c->Text() : CString();
}

void CDialog::Paint() const
{
    Canvas& c = GetCanvas();
    const SIZE size = PixelSize();
    c.Fill({ 0, 0, size.cx, size.cy }, kFace);
    for (const auto& control : m_controls)
        control->Paint();
}

void SetDialogOwner(HWND owner)
{
    g_owner = owner;
}

void RedrawDialogs()
{
    for (const CDialog* d : OpenDialogs())
        d->Paint();
    GetCanvas().Present();
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    MessageBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (Sink())
        return Sink()(text, caption, type);
    return ::MessageBox(owner, text, caption, type);
}

} // namespace tk

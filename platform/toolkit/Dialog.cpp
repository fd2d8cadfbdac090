#include "platform/toolkit/Dialog.h"

#include <algorithm>

#include "platform/toolkit/Canvas.h"
#include "platform/win32/Backend.h"
#include "platform/win32/WindowApi.h"

namespace tk {

namespace {

constexpr char kDialogClass[] = "tkDialog";

std::vector<CDialog*>& OpenDialogs()
{
    static std::vector<CDialog*> open;
    return open;
}

void RegisterClasses()
{
    for (LPCSTR name : { kDialogClass }) {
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

// A check mark in an 11-pixel box at (x, y): its short stroke down to the
// right, its long one up.
void DrawTick(Canvas& c, int x, int y)
{
    static const POINT tick[] = { { 2, 4 }, { 3, 5 }, { 4, 6 }, { 5, 5 }, { 6, 4 }, { 7, 3 }, { 8, 2 } };
    for (const POINT& p : tick)
        c.Fill({ x + p.x, y + p.y, x + p.x + 1, y + p.y + 3 }, kText);
}
SIZE g_baseSize { 0, 0 }; // the window's size with no dialog larger than it open

// The window holds the largest open dialog, and goes back to its own size
// when that closes.
void FitCanvas()
{
    Canvas& canvas = GetCanvas();
    if (g_baseSize.cx == 0)
        g_baseSize = { canvas.Width(), canvas.Height() };
    SIZE want = g_baseSize;
    for (const CDialog* d : OpenDialogs()) {
        want.cx = std::max<LONG>(want.cx, DialogX(d->Template().x) + d->PixelSize().cx);
        want.cy = std::max<LONG>(want.cy, DialogY(d->Template().y) + d->PixelSize().cy);
    }
    if (want.cx == canvas.Width() && want.cy == canvas.Height())
        return;
    if (GetWindowBackend().ResizeClient(want.cx, want.cy))
        canvas.Resize(want.cx, want.cy);
}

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

RECT CControl::CanvasRect() const
{
    RECT r = Rect();
    const int dx = DialogX(m_owner.Template().x), dy = DialogY(m_owner.Template().y);
    return { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

void CControl::SetText(LPCSTR text)
{
    m_text = text;
}

void CControl::Paint() const
{
    Canvas& c = GetCanvas();
    const RECT r = CanvasRect();
    const int textY = r.top + (r.bottom - r.top - c.LineHeight()) / 2 + 1;
    switch (m_template.kind) {
    case ControlKind::Static: {
        const bool sunken = (m_template.style & SS_SUNKEN) != 0;
        if (sunken)
            c.Edge(r, true);
        c.Text(r.left + (sunken ? 3 : 0), textY, m_text, kText, { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 });
        break;
    }
    case ControlKind::CheckBox: {
        const int box = 11;
        const RECT b { r.left, r.top + (r.bottom - r.top - box) / 2, r.left + box, r.top + (r.bottom - r.top - box) / 2 + box };
        c.Fill(b, kWindow);
        c.Edge(b, true);
        if (m_checked)
            DrawTick(c, b.left, b.top);
        c.Text(b.right + 4, textY, m_text, kText, { b.right + 4, r.top, r.right, r.bottom });
        break;
    }
    case ControlKind::GroupBox: {
        const int mid = r.top + c.LineHeight() / 2;
        const RECT frame { r.left, mid, r.right, r.bottom };
        c.Frame(frame, kShadow);
        c.Frame({ frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1 }, kLight);
        const int width = c.TextWidth(m_text);
        c.Fill({ r.left + 6, r.top, r.left + 10 + width, r.top + c.LineHeight() }, kFace);
        c.Text(r.left + 8, r.top, m_text, kText, r);
        break;
    }
    case ControlKind::Edit: {
        c.Fill(r, kWindow);
        c.Edge(r, true);
        const RECT inner { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
        c.Text(r.left + 3, textY, m_text, kText, inner);
        if (HasFocus()) {
            const int x = std::min<int>(r.left + 3 + c.TextWidth(m_text), inner.right - 1);
            c.Fill({ x, inner.top + 1, x + 1, inner.bottom - 1 }, kText);
        }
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

bool CControl::HasFocus() const
{
    return m_owner.GetFocusControl() == m_template.id;
}

bool CControl::Contains(POINT p) const
{
    const RECT r = Rect();
    return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom;
}

void CControl::OnMouse(UINT message, POINT p)
{
    const ControlKind kind = m_template.kind;
    if (message == WM_LBUTTONDOWN) {
        if (kind == ControlKind::Edit)
            m_owner.GotoDlgCtrl(m_template.id);
        m_pressed = kind == ControlKind::PushButton || kind == ControlKind::CheckBox;
        return;
    }
    if (message != WM_LBUTTONUP || !m_pressed)
        return;
    m_pressed = false;
    if (!Contains(p))
        return;
    if (kind == ControlKind::CheckBox)
        m_checked = !m_checked;
    ::SendMessage(m_owner.m_hWnd, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(m_template.id), BN_CLICKED)),
        0);
}

bool CControl::OnKey(UINT message, WPARAM wParam)
{
    if (m_template.kind != ControlKind::Edit)
        return false;
    if (message == WM_CHAR) {
        if (wParam >= 0x20 && wParam < 0x7F && m_text.GetLength() < m_limit)
            m_text += static_cast<char>(wParam);
        return wParam != '\r' && wParam != 0x1B;
    }
    if (message == WM_KEYDOWN && wParam == VK_BACK) {
        if (!m_text.IsEmpty())
            m_text = m_text.Left(m_text.GetLength() - 1);
        return true;
    }
    return false;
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
    if (!CreateEx(0, kDialogClass, m_template.caption, WS_POPUP, DialogX(m_template.x), DialogY(m_template.y), size.cx,
            size.cy, parent, nullptr))
        return FALSE;
    m_controls.clear();
    m_pressed = nullptr;
    m_focusId = 0;
    for (const ControlTemplate& t : m_template.controls)
        m_controls.push_back(std::make_unique<CControl>(*this, t));
    m_ended = false;
    OpenDialogs().push_back(this);
    FitCanvas();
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
    FitCanvas();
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
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (message == WM_LBUTTONDOWN) {
            m_pressed = nullptr;
            for (const auto& c : m_controls)
                if (c->Contains(p) && c->Template().kind != ControlKind::GroupBox
                    && c->Template().kind != ControlKind::Static)
                    m_pressed = c.get();
            if (m_pressed) {
                ::SetCapture(m_hWnd);
                m_pressed->OnMouse(message, p);
            }
        } else if (CControl* pressed = m_pressed) {
            m_pressed = nullptr;
            ::ReleaseCapture();
            pressed->OnMouse(message, p);
        }
        return 0;
    }
    if (message == WM_CHAR || message == WM_KEYDOWN) {
        // The focused field takes the keys it edits with.
        CControl* focused = GetControl(m_focusId);
        if (focused && focused->OnKey(message, wParam))
            return 0;
    }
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

void CDialog::GotoDlgCtrl(int id)
{
    const CControl* c = GetControl(id);
    m_focusId = c ? id : 0;
    // Typed text reaches a field only while it has the focus.
    GetWindowBackend().EnableTextInput(c && c->Template().kind == ControlKind::Edit);
}

void CDialog::CheckDlgButton(int id, UINT state)
{
    if (CControl* c = GetControl(id))
        c->SetCheck(state);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    const CControl* c = GetControl(id);
    return c ? c->GetCheck() : BST_UNCHECKED;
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
    const int x = DialogX(m_template.x), y = DialogY(m_template.y);
    c.Fill({ x, y, x + size.cx, y + size.cy }, kFace);
    for (const auto& control : m_controls)
        control->Paint();
}

void SetDialogOwner(HWND owner)
{
    g_owner = owner;
    g_baseSize = { 0, 0 };
}

void RedrawDialogs()
{
    for (const CDialog* d : OpenDialogs())
        d->Paint();
    GetCanvas().Present();
}

namespace {

// The menu: one row a item, a click on a row chooses it.
class CPopupMenu : public CDialog {
public:
    CPopupMenu(const DialogTemplate& t, const std::vector<MenuItem>& items) : CDialog(t), m_items(items) { }
    UINT Chosen() const { return m_chosen; }

    void Paint() const override
    {
        CDialog::Paint();
        Canvas& c = GetCanvas();
        const int x = DialogX(m_template.x), y = DialogY(m_template.y);
        const SIZE size = PixelSize();
        c.Edge({ x, y, x + size.cx, y + size.cy }, false);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const int top = y + 2 + static_cast<int>(i) * kRowPixels;
            if (m_items[i].checked)
                DrawTick(c, x + 4, top + 3);
            c.Text(x + 18, top + 2, m_items[i].text, kText, { x + 2, top, x + size.cx - 2, top + kRowPixels });
        }
    }
    // Every click comes here while the menu is up: one beside it closes it.
    BOOL OnInitDialog() override
    {
        ::SetCapture(m_hWnd);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONUP) {
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            const int row = (y - 2) / kRowPixels;
            if (x >= 0 && x < PixelSize().cx && y >= 2 && row < static_cast<int>(m_items.size()))
                m_chosen = m_items[row].command;
            ::ReleaseCapture();
            EndDialog(IDOK);
            return 0;
        }
        if (message == WM_LBUTTONDOWN)
            return 0;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    static constexpr int kRowPixels = 18;

private:
    std::vector<MenuItem> m_items;
    UINT m_chosen = 0;
};

} // namespace

UINT TrackPopupMenu(const std::vector<MenuItem>& items, POINT topLeft)
{
    if (items.empty())
        return 0;
    int width = 0;
    for (const MenuItem& item : items)
        width = std::max(width, GetCanvas().TextWidth(item.text));
    const int pixelsWide = width + 30, pixelsHigh = static_cast<int>(items.size()) * CPopupMenu::kRowPixels + 4;
    // The template is in dialog units: rounded up so the rows fit.
    const DialogTemplate t { "", (pixelsWide * 4 + kBaseUnitX - 1) / kBaseUnitX,
        (pixelsHigh * 8 + kBaseUnitY - 1) / kBaseUnitY, {}, topLeft.x * 4 / kBaseUnitX, topLeft.y * 8 / kBaseUnitY };
    CPopupMenu menu(t, items);
    menu.DoModal();
    return menu.Chosen();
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
    // A modal box over the newest dialog: the text and its OK button, or Yes
    // and No. Other kinds go to the window layer's box.
    const UINT kind = type & 0xF;
    if ((kind != MB_OK && kind != MB_YESNO) || OpenDialogs().empty())
        return ::MessageBox(owner, text, caption, type);
    const CDialog& over = *OpenDialogs().back();
    const int width = std::max(120, (GetCanvas().TextWidth(text) + 24) * 4 / kBaseUnitX);
    const int x = std::max(0, (over.Template().cx - width) / 2);
    const int y = std::max(0, (over.Template().cy - 50) / 2);
    DialogTemplate t { caption ? caption : "VornVXHard", width, 50,
        { { ControlKind::GroupBox, -1, "", 0, 0, width, 50, 0 },
            { ControlKind::Static, -1, text, 8, 12, width - 16, 10, 0 },
            { ControlKind::PushButton, kind == MB_YESNO ? IDYES : IDOK, kind == MB_YESNO ? "是" : "确定",
                kind == MB_YESNO ? width / 2 - 44 : (width - 40) / 2, 28, 40, 16, 0 } },
        x, y };
    if (kind == MB_YESNO)
        t.controls.push_back({ ControlKind::PushButton, IDNO, "否", width / 2 + 4, 28, 40, 16, 0 });
    // Each button ends the box with its own id; Enter is the first, Esc the last.
    class CBox : public CDialog {
    public:
        CBox(const DialogTemplate& t, int yes, int no) : CDialog(t), m_yes(yes), m_no(no) { }
        void OnOK() override { EndDialog(m_yes); }
        void OnCancel() override { EndDialog(m_no); }
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            const int id = LOWORD(wParam);
            if (id == m_yes || id == m_no) {
                EndDialog(id);
                return TRUE;
            }
            return CDialog::OnCommand(wParam, lParam);
        }

    private:
        int m_yes, m_no;
    } box(t, kind == MB_YESNO ? IDYES : IDOK, kind == MB_YESNO ? IDNO : IDOK);
    return static_cast<int>(box.DoModal());
}

} // namespace tk

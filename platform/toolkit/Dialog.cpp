/*
 * Runs modal dialogs whose controls are painted here instead of being windows of their own. Create
 * builds the controls from a template and adds the dialog to a shared list; DoModal then repaints
 * and handles one message per turn until EndDialog sets a flag. WindowProc passes mouse input to
 * the pressed control and keys to the focused one, and controls answer through WM_COMMAND or
 * OnScroll. The list gives painting order, default parents and canvas size, so a dialog must leave
 * it before it dies. Popup menus and the message boxes built here run the same way.
 */
#include "platform/toolkit/Dialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/toolkit/Canvas.h"
#include "platform/win32/Backend.h"
#include "platform/win32/WindowApi.h"

namespace tk {

namespace {

constexpr char kDialogClass[] = "tkDialog";

// Open dialogs from oldest to newest, as plain pointers that the list does not own. The last one
// is the default parent of the next dialog and is painted on top.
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
// A small solid arrow in the middle of a button: down or up, right or left.
void DrawArrow(Canvas& c, const RECT& b, bool vertical, bool forward)
{
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        const int step = forward ? i - 2 : 1 - i;
        if (vertical)
            c.Fill({ cx - 3 + i, cy + step, cx + 4 - i, cy + step + 1 }, kText);
        else
            c.Fill({ cx + step, cy - 3 + i, cx + step + 1, cy + 4 - i }, kText);
    }
}

SIZE g_baseSize { 0, 0 }; // the window's size with no dialog larger than it open

// The window holds the largest open dialog, and goes back to its own size
// when that closes.
void FitCanvas()
{
    Canvas& canvas = GetCanvas();
    // The first call takes the canvas size as the base; the zero set by SetDialogOwner makes the
    // next call take it again.
    if (g_baseSize.cx == 0)
        g_baseSize = { canvas.Width(), canvas.Height() };
    SIZE want = g_baseSize;
    for (const CDialog* d : OpenDialogs()) {
        // A dialog's place counts as well as its size, so a menu dropped near the bottom edge can
        // make the window grow until it closes.
        want.cx = std::max<LONG>(want.cx, DialogX(d->Template().x) + d->PixelSize().cx);
        want.cy = std::max<LONG>(want.cy, DialogY(d->Template().y) + d->PixelSize().cy);
    }
    if (want.cx == canvas.Width() && want.cy == canvas.Height())
        return;
    // The canvas follows only when the backend did resize, so a refused resize leaves it as it
    // was. Resizing wipes the pixels, so a repaint has to come after this.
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
    // The far edges are converted from the sums, not from the sizes, so two controls that touch in
    // dialog units also touch in pixels whatever the rounding.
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
    const int textY = r.top + (r.bottom - r.top - c.LineHeight(m_fontPixels)) / 2 + 1;
    switch (m_template.kind) {
    case ControlKind::Static: {
        const bool sunken = (m_template.style & SS_SUNKEN) != 0;
        if (sunken)
            c.Edge(r, true);
        c.Text(r.left + (sunken ? 3 : 0), textY, m_text, kText, { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 },
            m_fontPixels);
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        const int box = 11;
        const RECT b { r.left, r.top + (r.bottom - r.top - box) / 2, r.left + box, r.top + (r.bottom - r.top - box) / 2 + box };
        c.Fill(b, kWindow);
        if (m_template.style & BS_FLAT)
            c.Frame(b, kShadow);
        else
            c.Edge(b, true);
        if (m_checked && m_template.kind == ControlKind::CheckBox)
            DrawTick(c, b.left, b.top);
        else if (m_checked) // a radio button's dot
            c.Fill({ b.left + 3, b.top + 3, b.right - 3, b.bottom - 3 }, kText);
        c.Text(b.right + 4, textY, m_text, kText, { b.right + 4, r.top, r.right, r.bottom }, m_fontPixels);
        break;
    }
    case ControlKind::ListBox: {
        c.Fill(r, kWindow);
        c.Edge(r, true);
        const int rows = VisibleRows();
        for (int i = 0; i < rows && m_top + i < GetCount(); ++i) {
            const int top = r.top + 2 + i * kListRowPixels;
            const RECT row { r.left + 2, top, r.right - 2, top + kListRowPixels };
            const bool selected = m_top + i == m_selected;
            if (selected)
                c.Fill(row, kText);
            c.Text(row.left + 2, top + 1, m_items[m_top + i], selected ? kWindow : kText, row, m_fontPixels);
        }
        break;
    }
    case ControlKind::DropDownList: {
        c.Fill(r, kWindow);
        c.Edge(r, true);
        const int arrow = r.bottom - r.top - 4;
        const RECT button { r.right - 2 - arrow, r.top + 2, r.right - 2, r.bottom - 2 };
        c.Fill(button, kFace);
        c.Edge(button, false);
        DrawArrow(c, button, true, true);
        c.Text(r.left + 3, textY, GetItemText(m_selected), kText, { r.left + 2, r.top + 2, button.left, r.bottom - 2 },
            m_fontPixels);
        break;
    }
    case ControlKind::ScrollBar: {
        c.Fill(r, kLight);
        const bool vertical = (m_template.style & SBS_VERT) != 0;
        const int thick = vertical ? r.right - r.left : r.bottom - r.top;
        const RECT first = vertical ? RECT { r.left, r.top, r.right, r.top + thick } : RECT { r.left, r.top, r.left + thick, r.bottom };
        const RECT last = vertical ? RECT { r.left, r.bottom - thick, r.right, r.bottom }
                                   : RECT { r.right - thick, r.top, r.right, r.bottom };
        for (const RECT& b : { first, last }) {
            c.Fill(b, kFace);
            c.Edge(b, false);
        }
        DrawArrow(c, first, vertical, false);
        DrawArrow(c, last, vertical, true);
        const int at = Geometry().thumb;
        const RECT thumb = vertical ? RECT { r.left, r.top + at, r.right, r.top + at + thick }
                                    : RECT { r.left + at, r.top, r.left + at + thick, r.bottom };
        c.Fill(thumb, kFace);
        c.Edge(thumb, false);
        break;
    }
    case ControlKind::GroupBox: {
        const int mid = r.top + c.LineHeight(m_fontPixels) / 2;
        const RECT frame { r.left, mid, r.right, r.bottom };
        c.Frame(frame, kShadow);
        c.Frame({ frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1 }, kLight);
        const int width = c.TextWidth(m_text, m_fontPixels);
        c.Fill({ r.left + 6, r.top, r.left + 10 + width, r.top + c.LineHeight(m_fontPixels) }, kFace);
        c.Text(r.left + 8, r.top, m_text, kText, r, m_fontPixels);
        break;
    }
    case ControlKind::Edit: {
        c.Fill(r, kWindow);
        c.Edge(r, true);
        const RECT inner { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 };
        c.Text(r.left + 3, textY, m_text, kText, inner, m_fontPixels);
        if (HasFocus()) {
            // The caret stands after the last character, since editing happens at the end of the
            // text, and stays inside the field when the text is wider than it.
            const int x = std::min<int>(r.left + 3 + c.TextWidth(m_text, m_fontPixels), inner.right - 1);
            c.Fill({ x, inner.top + 1, x + 1, inner.bottom - 1 }, kText);
        }
        break;
    }
    case ControlKind::PushButton: {
        c.Fill(r, kFace);
        c.Edge(r, m_pressed);
        const int shift = m_pressed ? 1 : 0;
        const int x = r.left + (r.right - r.left - c.TextWidth(m_text, m_fontPixels)) / 2 + shift;
        c.Text(x, textY + shift, m_text, kText, { r.left + 2, r.top + 2, r.right - 2, r.bottom - 2 }, m_fontPixels);
        break;
    }
    }
}

int CControl::AddString(LPCSTR text)
{
    m_items.emplace_back(text);
    return GetCount() - 1;
}

void CControl::ResetContent()
{
    m_items.clear();
    m_selected = -1;
    m_top = 0;
}

int CControl::SetCurSel(int index)
{
    // An index out of range clears the selection; -1 is the proper way to ask for that and returns
    // 0, any other returns LB_ERR.
    if (index < 0 || index >= GetCount()) {
        m_selected = -1;
        return index == -1 ? 0 : LB_ERR;
    }
    m_selected = index;
    // Scrolls just far enough to show the row: with 5 rows visible from 0, choosing row 7 sets
    // m_top to 7 - 5 + 1 = 3, so rows 3 to 7 show. At least one row is assumed, or a very low box
    // would put m_top past the selection.
    const int rows = std::max(1, VisibleRows());
    if (index < m_top)
        m_top = index;
    else if (index >= m_top + rows)
        m_top = index - rows + 1;
    return index;
}

CString CControl::GetItemText(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index] : CString();
}

int CControl::VisibleRows() const
{
    const RECT r = Rect();
    return std::max(0, (r.bottom - r.top - 4) / kListRowPixels);
}

void CControl::SetScrollRange(int minimum, int maximum)
{
    m_min = minimum;
    // The maximum is kept from lying below the minimum, which std::clamp requires here and in
    // SetScrollPos.
    m_max = std::max(minimum, maximum);
    m_pos = std::clamp(m_pos, m_min, m_max);
}

void CControl::SetScrollPos(int pos)
{
    m_pos = std::clamp(pos, m_min, m_max);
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
    const RECT r = Rect();
    if (message == WM_LBUTTONDOWN) {
        if (kind == ControlKind::Edit || kind == ControlKind::ListBox || kind == ControlKind::DropDownList)
            m_owner.GotoDlgCtrl(m_template.id);
        if (kind == ControlKind::ListBox) {
            const int row = m_top + (p.y - r.top - 2) / kListRowPixels;
            // The test against the top edge is needed because integer division rounds towards
            // zero, which would count clicks on the 2-pixel edge as the first visible row. A click
            // on the selected row sends no notification.
            if (p.y >= r.top + 2 && row < GetCount() && row != m_selected) {
                SetCurSel(row);
                Notify(LBN_SELCHANGE);
            }
        }
        if (kind == ControlKind::ScrollBar) {
            // With a bar 100 long and 10 thick, the first button covers 0 to 9, the last starts at
            // 70 + 20 = 90, and the thumb starts somewhere from 10 to 80. Clicks between a button
            // and the thumb page; the two tests below turn those on the buttons into line steps.
            const BarGeometry g = Geometry();
            const int along = Along(p);
            if (along >= g.thumb && along < g.thumb + g.thick) {
                m_grab = along - g.thumb; // the thumb is taken hold of: moves drag it
                return;
            }
            UINT code = along < g.thumb ? SB_PAGEUP : SB_PAGEDOWN;
            if (along < g.thick)
                code = SB_LINEUP;
            else if (along >= g.track + 2 * g.thick)
                code = SB_LINEDOWN;
            // The bar does not move itself here: the owner decides the new position and sets it
            // with SetScrollPos.
            m_owner.OnScroll(code, m_pos, m_template.id);
        }
        m_pressed = kind == ControlKind::PushButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton
            || kind == ControlKind::DropDownList;
        return;
    }
    if (kind == ControlKind::ScrollBar && m_grab >= 0 && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        // The position whose thumb would start under the mouse, less where it was taken hold of.
        const BarGeometry g = Geometry();
        const int span = m_max - m_min;
        const int offset = Along(p) - m_grab - g.thick;
        // The inverse of the thumb formula in Geometry, rounded to the nearest position. With
        // track 70, thickness 10 and range 0 to 10, a mouse at 50 holding the thumb at 3 gives
        // offset 37 and (370 + 35) / 70 = 5.
        const int wanted
            = g.track > 0 ? std::clamp(m_min + (offset * span + g.track / 2) / g.track, m_min, m_max) : m_pos;
        if (message == WM_LBUTTONUP) {
            m_grab = -1;
            m_owner.OnScroll(SB_THUMBPOSITION, wanted, m_template.id);
        } else if (wanted != m_pos) {
            m_owner.OnScroll(SB_THUMBTRACK, wanted, m_template.id);
            // A dialog that does not follow the thumb (or refused the step) ends the drag.
            if (m_pos != wanted)
                m_grab = -1;
        }
        return;
    }
    if (message != WM_LBUTTONUP || !m_pressed)
        return;
    // Cleared before the action below, which may run a whole message loop in a menu or in the
    // owner's handler.
    m_pressed = false;
    if (!Contains(p))
        return;
    if (kind == ControlKind::DropDownList) {
        // The rows drop down under the field as a menu; choosing one selects it.
        std::vector<MenuItem> rows;
        // Command numbers start at 1, so that 0 can mean nothing was chosen: the third row has
        // command 3 and comes back as index 2.
        for (int i = 0; i < GetCount(); ++i)
            rows.push_back({ m_items[i], static_cast<UINT>(i + 1), i == m_selected });
        const RECT canvas = CanvasRect();
        const UINT chosen = TrackPopupMenu(rows, { canvas.left, canvas.bottom });
        if (chosen != 0 && static_cast<int>(chosen) - 1 != m_selected) {
            SetCurSel(static_cast<int>(chosen) - 1);
            Notify(CBN_SELCHANGE);
        }
        return;
    }
    if (kind == ControlKind::CheckBox && !(m_template.style & BS_CHECKBOX))
        m_checked = !m_checked;
    if (kind == ControlKind::RadioButton)
        m_owner.CheckRadioInGroup(m_template.id);
    // Marks are changed before this message, which is sent and not posted, so the owner's handler
    // already reads the new state.
    Notify(BN_CLICKED);
}

CControl::BarGeometry CControl::Geometry() const
{
    const RECT r = Rect();
    const bool vertical = (m_template.style & SBS_VERT) != 0;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int thick = vertical ? r.right - r.left : r.bottom - r.top;
    const int track = length - 3 * thick;
    // The thumb starts between the two buttons in proportion to the position: length 100,
    // thickness 10, range 0 to 10 and position 5 give track 70 and thumb 10 + 70 * 5 / 10 = 45. An
    // empty range divides by 1, and a bar too short for a track keeps the thumb right after the
    // first button.
    const int thumb = thick + (track > 0 ? track * (m_pos - m_min) / std::max(1, m_max - m_min) : 0);
    return { thick, track, thumb };
}

int CControl::Along(POINT p) const
{
    const RECT r = Rect();
    return (m_template.style & SBS_VERT) ? p.y - r.top : p.x - r.left;
}

// Packs the control's id in the low word and the code in the high word, as WM_COMMAND does in
// Windows. The call returns after the owner has handled it.
void CControl::Notify(UINT code)
{
    ::SendMessage(m_owner.m_hWnd, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(m_template.id), code)), 0);
}

bool CControl::OnKey(UINT message, WPARAM wParam)
{
    const bool list = m_template.kind == ControlKind::ListBox || m_template.kind == ControlKind::DropDownList;
    if (list && message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        // The arrow keys step the selection, stopping at the ends.
        const int next = std::clamp(m_selected + (wParam == VK_UP ? -1 : 1), 0, GetCount() - 1);
        if (GetCount() > 0 && next != m_selected) {
            SetCurSel(next);
            Notify(LBN_SELCHANGE);
        }
        return true;
    }
    if (m_template.kind != ControlKind::Edit)
        return false;
    if (message == WM_CHAR) {
        // Printable ASCII, and the bytes of double-byte characters as the
        // backend hands them over one by one.
        const bool printable = (wParam >= 0x20 && wParam < 0x7F) || (wParam >= 0x80 && wParam <= 0xFF);
        // The limit counts bytes, so a double-byte character uses two. At the limit the character
        // is dropped.
        if (printable && m_text.GetLength() < m_limit) {
            m_text += static_cast<char>(wParam);
            Notify(EN_CHANGE);
        }
        return wParam != '\r' && wParam != 0x1B;
    }
    if (message == WM_KEYDOWN && wParam == VK_BACK) {
        if (!m_text.IsEmpty()) {
            // A double-byte character goes whole.
            int last = 0;
            // Walks from the start because a trail byte can have the same value as a lead byte, so
            // looking back from the end would not tell them apart. For the bytes B0 A1 41 the last
            // start is 2 and one byte goes; the next Backspace finds 0 and takes both others.
            for (int i = 0; i < m_text.GetLength(); ++i) {
                last = i;
                if (static_cast<unsigned char>(m_text[i]) >= 0x81 && i + 1 < m_text.GetLength())
                    ++i;
            }
            m_text = m_text.Left(last);
            Notify(EN_CHANGE);
        }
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
    // A dialog object can be run again: controls are rebuilt from the template, so earlier texts
    // and marks are lost, and m_pressed must not go on pointing into the old ones.
    m_controls.clear();
    m_pressed = nullptr;
    m_focusId = 0;
    for (const ControlTemplate& t : m_template.controls)
        m_controls.push_back(std::make_unique<CControl>(*this, t));
    // Reset before OnInitDialog, so that an EndDialog called there makes DoModal skip its loop.
    m_ended = false;
    OpenDialogs().push_back(this);
    FitCanvas();
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetFocus(m_hWnd);
    // Comes last, when the controls exist and the window is shown, so that a dialog can fill its
    // fields here. Its return value is not used.
    OnInitDialog();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (!m_hWnd && !Create())
        return -1;
    while (!m_ended) {
        // Controls change state without painting themselves, so the picture is rebuilt before each
        // wait for a message.
        RedrawDialogs();
        MSG msg;
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for a quit message. It is posted again so that the loops outside
        // this one end too, and this dialog counts as cancelled.
        if (!got) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_result = IDCANCEL;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // The dialog leaves the list before FitCanvas, which then measures the remaining ones, and the
    // repaint comes last because a resize wipes the canvas.
    auto& open = OpenDialogs();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    // From here on GetControl finds nothing, so a dialog has to copy its field values before its
    // loop ends.
    m_controls.clear();
    FitCanvas();
    RedrawDialogs();
    return m_result;
}

void CDialog::EndDialog(int result)
{
    // The loop in DoModal sees the flag after the current message, so code after this call still
    // runs with window and controls in place.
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
    if (message == WM_MOUSEMOVE) {
        // Moves matter only to the control the button went down on (a dragged thumb).
        if (m_pressed)
            m_pressed->OnMouse(message, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return CWnd::WindowProc(message, wParam, lParam);
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (message == WM_LBUTTONDOWN) {
            m_pressed = nullptr;
            // The last match in template order wins, the one painted on top. Group boxes and
            // static texts are passed over, so controls inside a frame can be reached.
            for (const auto& c : m_controls)
                if (c->Contains(p) && c->Template().kind != ControlKind::GroupBox
                    && c->Template().kind != ControlKind::Static)
                    m_pressed = c.get();
            if (m_pressed) {
                ::SetCapture(m_hWnd);
                m_pressed->OnMouse(message, p);
            }
        } else if (CControl* pressed = m_pressed) {
            // Forgotten before the control acts, because the control may open a menu or a message
            // box that runs its own loop.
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
    const int before = m_focusId;
    m_focusId = c ? id : 0;
    // Typed text reaches a field only while it has the focus.
    const bool edit = c && c->Template().kind == ControlKind::Edit;
    GetWindowBackend().EnableTextInput(edit);
    // Sent when the focus moves to the field, not when it was there already.
    if (edit && before != m_focusId)
        ::SendMessage(m_hWnd, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(id), EN_SETFOCUS)), 0);
}

void CDialog::CheckDlgButton(int id, UINT state)
{
    if (CControl* c = GetControl(id))
        c->SetCheck(state);
}

void CDialog::CheckRadioButton(int first, int last, int id)
{
    for (const auto& c : m_controls)
        if (c->Template().id >= first && c->Template().id <= last)
            c->SetCheck(c->Template().id == id ? BST_CHECKED : BST_UNCHECKED);
}

int CDialog::GetCheckedRadioButton(int first, int last) const
{
    for (const auto& c : m_controls)
        if (c->Template().id >= first && c->Template().id <= last && c->GetCheck() == BST_CHECKED)
            return c->Template().id;
    return 0;
}

void CDialog::CheckRadioInGroup(int id)
{
    const auto at = std::find_if(m_controls.begin(), m_controls.end(), [id](const auto& c) { return c->Template().id == id; });
    if (at == m_controls.end())
        return;
    const auto inGroup = [](const CControl& c) { return c.Template().kind == ControlKind::RadioButton; };
    auto first = at;
    // Walks back to the start of the group, which is a control with WS_GROUP or the first after
    // one that is no radio button. For A (WS_GROUP), B, C (WS_GROUP), D, a click on B goes back to
    // A and then runs forward over A and B, stopping at C.
    while (first != m_controls.begin() && !((*first)->Template().style & WS_GROUP) && inGroup(**(first - 1)))
        --first;
    for (auto it = first; it != m_controls.end() && inGroup(**it) && (it == first || !((*it)->Template().style & WS_GROUP)); ++it)
        (*it)->SetCheck(it == at ? BST_CHECKED : BST_UNCHECKED);
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    const CControl* c = GetControl(id);
    return c ? c->GetCheck() : BST_UNCHECKED;
}

bool CDialog::TakeInt(int id, int minValue, int maxValue, bool isSigned, int& out)
{
    const CString text = GetDlgItemText(id);
    const char* s = text;
    while (*s == ' ')
        ++s;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(s, &end, 10);
    while (end && *end == ' ')
        ++end;
    // " 12 " passes; an empty field fails on end == s, "12a" on the character left over, and "-5"
    // when signs are not allowed. On failure out keeps its value.
    const bool number = end != s && *end == '\0' && errno == 0 && (isSigned || *s != '-');
    if (number && value >= minValue && value <= maxValue) {
        out = static_cast<int>(value);
        return true;
    }
    CString message;
    if (!number)
        message = isSigned ? "请输入一个整数。" : "请输入一个正整数。";
    else
        message.Format("请输入一个介于 %d 和 %d 之间的整数。", minValue, maxValue);
    // The focus moves first, so the user is back in this field when the box closes.
    GotoDlgCtrl(id);
    tk::MessageBox(m_hWnd, message);
    return false;
}

void CDialog::SetDlgItemText(int id, LPCSTR text)
{
    if (CControl* c = GetControl(id))
        c->SetText(text);
}

CString CDialog::GetDlgItemText(int id) const
{
    const CControl* c = GetControl(id);
    if (c && c->Template().kind == ControlKind::DropDownList)
        return c->GetItemText(c->GetCurSel()); // a drop-down list's text is its chosen row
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
    // The next FitCanvas takes the canvas size as the window's own, so no dialog should have
    // enlarged it at that point.
    g_baseSize = { 0, 0 };
}

void RedrawDialogs()
{
    // Oldest first, so the newest ends on top; the picture is shown once when all are painted.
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
            // Positions are relative to the menu and may lie outside it because of the capture.
            // With 18-pixel rows, y = 40 gives (40 - 2) / 18 = row 2, the third. A release beside
            // the rows leaves m_chosen at 0 and still closes the menu.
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
    // The extra 30 pixels hold the 18 before the text and a margin after it; the extra 4 are the
    // 2-pixel edges that painting and hit testing also use, so three rows make 3 * 18 + 4 = 58.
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
    // The old sink is handed back so that a caller can put it back later; an empty one brings the
    // real boxes back.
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
        // A click brings the button's own id. Enter and Esc bring IDOK and IDCANCEL, which in a
        // Yes and No box go on to the base class and from there to OnOK and OnCancel.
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
    // Besides the button ids this can be IDCANCEL when the program is quitting, or -1 when the box
    // could not be created, so a caller should test for the answer it needs.
    return static_cast<int>(box.DoModal());
}

} // namespace tk

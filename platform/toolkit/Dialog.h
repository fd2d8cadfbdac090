// The tool's standard dialogs and controls: templates laid out in dialog
// units, a dialog window of the window layer (through the window calls of
// platform/win32/WindowApi.h) whose controls it hit-tests, focuses and
// paints itself (a settings dialog has more controls than the layer has
// windows), all painted into the one canvas, and the modal loop. Names are the platform library's,
// kept inside namespace tk: the game's framework has its own CDialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/Window.h"

namespace tk {

constexpr UINT BN_CLICKED = 0;
// What an edit field tells its dialog: it took the focus, its text was typed.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_CHANGE = 0x0300;
// A button drawn flat (a frame, no sunken edge).
constexpr DWORD BS_FLAT = 0x8000;
// A check box that does not check itself when clicked: it tells its dialog,
// which sets it. Without this style a check box checks itself.
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD SS_SUNKEN = 0x1000;

// Dialog units: a quarter of the font's average width across, an eighth of
// its height down.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
constexpr int DialogX(int units) { return units * kBaseUnitX / 4; }
constexpr int DialogY(int units) { return units * kBaseUnitY / 8; }

enum class ControlKind { Static, PushButton, CheckBox, RadioButton, GroupBox, Edit, ListBox, DropDownList, ScrollBar };

// A radio button with this style starts a new group; the buttons after it up
// to the next such one (or the next control that is not a radio button) are
// its group, and a click checks one of them and clears the rest.
constexpr DWORD WS_GROUP = 0x00020000;
// A scroll bar with this style runs top to bottom, else left to right.
constexpr DWORD SBS_VERT = 0x0001;

// Notifications a list box or drop-down list sends when the user picks a row.
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT CBN_SELCHANGE = 1;
constexpr int LB_ERR = -1;
constexpr int CB_ERR = -1;

// What a click on a scroll bar asks for; the dialog moves the thumb itself.
// Dragging the thumb asks for each position it passes (SB_THUMBTRACK) and,
// when the button is let go, for the last one (SB_THUMBPOSITION).
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text;
    int x, y, cx, cy; // dialog units
    DWORD style;
};

struct DialogTemplate {
    const char* caption;
    int cx, cy; // dialog units
    std::vector<ControlTemplate> controls;
    int x = 0, y = 0; // the dialog's place in the window, dialog units
};

class CDialog;

// One control of a dialog: it paints itself into the canvas and tells its
// dialog of clicks.
class CControl {
public:
    CControl(CDialog& owner, const ControlTemplate& t);
    const ControlTemplate& Template() const { return m_template; }
    RECT Rect() const; // in the dialog's pixels
    RECT CanvasRect() const; // in the window's
    const CString& Text() const { return m_text; }
    void SetText(LPCSTR text);
    // A check box's state (BST_CHECKED or BST_UNCHECKED).
    UINT GetCheck() const { return m_checked ? BST_CHECKED : BST_UNCHECKED; }
    void SetCheck(UINT state) { m_checked = state == BST_CHECKED; }
    DWORD GetStyle() const { return m_template.style; }
    void SetStyle(DWORD style) { m_template.style = style; }
    // An edit field's longest text in bytes.
    void SetLimitText(int bytes) { m_limit = bytes; }
    // The height in pixels of the font the control draws its text in.
    void SetFontPixels(int pixels) { m_fontPixels = pixels; }
    int FontPixels() const { return m_fontPixels; }

    // A list box's or drop-down list's rows and its selected row (-1: none).
    int AddString(LPCSTR text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_selected; }
    // Selects a row (out of range: none) and scrolls a list box to show it.
    int SetCurSel(int index);
    CString GetItemText(int index) const;
    int GetTopIndex() const { return m_top; }
    // Rows a list box shows at once.
    int VisibleRows() const;

    // A scroll bar's range and thumb.
    void SetScrollRange(int minimum, int maximum);
    void SetScrollPos(int pos);
    int GetScrollPos() const { return m_pos; }
    int ScrollMin() const { return m_min; }
    int ScrollMax() const { return m_max; }
    bool HasFocus() const;
    void Paint() const;
    bool Contains(POINT p) const;

    // Mouse messages (in the dialog's pixels: the button going down and up,
    // and moves while it is down) and keys given to the control; true when
    // it took them.
    void OnMouse(UINT message, POINT p);
    bool OnKey(UINT message, WPARAM wParam);

    static constexpr int kListRowPixels = 16;

private:
    // Tells the dialog of a click or a new selection (WM_COMMAND).
    void Notify(UINT code);
    // A scroll bar's geometry along its length, in the dialog's pixels: the
    // arrow buttons' thickness, the track the thumb moves on, and where the
    // thumb starts.
    struct BarGeometry {
        int thick, track, thumb;
    };
    BarGeometry Geometry() const;
    // A point's distance along the bar from its start.
    int Along(POINT p) const;

    CDialog& m_owner;
    ControlTemplate m_template;
    CString m_text;
    bool m_pressed = false;
    bool m_checked = false;
    int m_limit = 30;
    std::vector<CString> m_items;
    int m_selected = -1;
    int m_top = 0;
    int m_min = 0, m_max = 100, m_pos = 0;
    int m_fontPixels = kDialogFontPixels;
    // While the thumb is dragged: where in it the mouse took hold (-1: not dragged).
    int m_grab = -1;
};

class CDialog : public CWnd {
public:
    explicit CDialog(const DialogTemplate& t);
    ~CDialog() override;

    // Makes the dialog's window and its controls over the parent (null: the
    // newest open dialog, else the dialog owner), shows it and runs OnInitDialog.
    BOOL Create(HWND parent = nullptr);
    // Create, then the modal loop until EndDialog; answers EndDialog's value
    // (IDCANCEL when the program is told to quit, which is passed on).
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    bool IsEnded() const { return m_ended; }

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The close box: the same as Cancel unless a dialog says otherwise.
    void OnClose() override { OnCancel(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CControl* GetControl(int id) const;
    // Moves the keyboard focus to a control (0: the dialog itself).
    void GotoDlgCtrl(int id);
    int GetFocusControl() const { return m_focusId; }
    void CheckDlgButton(int id, UINT state);
    // Checks one radio button of first..last and clears the others.
    void CheckRadioButton(int first, int last, int id);
    // The checked radio button of first..last (0: none).
    int GetCheckedRadioButton(int first, int last) const;
    // A click on a scroll bar: what it asks for (SB_LINEUP..SB_PAGEDOWN),
    // the thumb as it stands and the bar's id. Nothing moves by itself.
    virtual void OnScroll(UINT code, int pos, int id) { (void)code, (void)pos, (void)id; }
    // Checks a clicked radio button and clears the rest of its group.
    void CheckRadioInGroup(int id);
    UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, LPCSTR text);
    // Takes a whole number from a field: one that holds no number (a minus
    // sign counts only when the field is signed) or one outside min..max
    // gets the platform's standard message and the focus, and nothing is taken.
    bool TakeInt(int id, int minValue, int maxValue, bool isSigned, int& out);
    CString GetDlgItemText(int id) const;
    const DialogTemplate& Template() const { return m_template; }
    SIZE PixelSize() const;

    // Paints the dialog and its controls into the canvas.
    virtual void Paint() const;

protected:
    DialogTemplate m_template;
    std::vector<std::unique_ptr<CControl>> m_controls;
    CControl* m_pressed = nullptr; // the control the mouse went down on
    int m_focusId = 0;
    bool m_ended = false;
    int m_result = IDCANCEL;
};

// A pop-up menu of text items with check marks, shown over the newest
// dialog with its top-left corner at a point of the window; it answers the
// chosen item's command (0 when the user clicks beside it or presses Esc).
struct MenuItem {
    CString text;
    UINT command;
    bool checked;
};
UINT TrackPopupMenu(const std::vector<MenuItem>& items, POINT topLeft);

// The window the program's first dialog stands on (the window layer's main
// window); a later dialog stands on the newest open one.
void SetDialogOwner(HWND owner);

// Paints every open dialog, oldest first, into the canvas and shows it.
void RedrawDialogs();

// Message boxes go to the installed sink when there is one (tests record
// them there), else to the window layer's message box.
using MessageBoxSink = std::function<int(LPCSTR text, LPCSTR caption, UINT type)>;
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

} // namespace tk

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
#include "platform/win32/Window.h"

namespace tk {

constexpr UINT BN_CLICKED = 0;
constexpr DWORD SS_SUNKEN = 0x1000;

// Dialog units: a quarter of the font's average width across, an eighth of
// its height down.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
constexpr int DialogX(int units) { return units * kBaseUnitX / 4; }
constexpr int DialogY(int units) { return units * kBaseUnitY / 8; }

enum class ControlKind { Static, PushButton, CheckBox, GroupBox, Edit };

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
    // An edit field's longest text in bytes.
    void SetLimitText(int bytes) { m_limit = bytes; }
    bool HasFocus() const;
    void Paint() const;
    bool Contains(POINT p) const;

    // Mouse messages (in the dialog's pixels) and keys given to the control;
    // true when it took them.
    void OnMouse(UINT message, POINT p);
    bool OnKey(UINT message, WPARAM wParam);

private:
    CDialog& m_owner;
    ControlTemplate m_template;
    CString m_text;
    bool m_pressed = false;
    bool m_checked = false;
    int m_limit = 30;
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
    UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, LPCSTR text);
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

// The base of every dialog of the game, on the framework's own dialog. Every
// game dialog covers the whole 1,024 x 768 screen: its template's rectangle
// only says where its content sits (the frame rectangle, whose corner is the
// origin of every control). The dialog builds each control's drawable from
// the control's kind in its template entry, handles the mouse for scroll
// bars and system buttons (turning their clicks into WM_COMMAND), scrolls
// its bars with the wheel, moves the focus with the arrow keys, cancels a
// pop-up on a right click, opens its help topic, and keeps its visual
// objects in a list that also animates motion objects, refreshed while the
// dialog runs modally.
#pragma once

#include "framework/view/Dialog.h"
#include "platform/mfc/String.h"
#include "ui/motion/MotionVOList.h"

class CMotionVO;
class CMemDIB;
class CVornCGSliderCtrl;
class CVornScrollBarCtrl;

// The game's control kinds, kept in bits 16-23 of an entry's flags; the
// entry's builder data holds the control's width (low 16 bits) and height
// (high 16 bits), or for a system button its picture id.
enum DialogControlKind : int {
    kKindTextButton = 0, // 0..2: a text button in font 0..2
    kKindTextButtonBox = 3, // 3..5
    kKindText = 7, // 7..9: a text label in font 0..2
    kKindTextStyle2 = 10, // 10..12
    kKindTextStyle3 = 13, // 13..15
    kKindEditField = 16, // 16..18
    kKindPlate = 20,
    kKindCardItem = 21,
    kKindScrollBar = 22,
    kKindBlank = 25,
    kKindPartsButton = 26, // 26..29: style rows 0..3
    kKindSubCommandButton = 30,
    kKindPartsPlateText = 31,
    kKindBasePlateText = 32,
    kKindParamPlateText = 33,
    kKindHeaderPlateText = 34,
    kKindSystemButton = 35,
    kKindBasePlate = 36, // 36, 37: styles 0, 1
    kKindBasePlateSeparator = 38,
    kKindParamTable = 39,
    kKindStaticLink = 40, // 40..42: font 0..2
    kKindTextButtonPlain = 43,
    kKindPartsButtonRow13 = 44, // 44, 45: style rows 13, 14
    kKindSlider = 46,
};

constexpr int GetControlKind(const DialogControl& entry)
{
    return static_cast<int>((entry.flags >> 16) & 0xFF);
}
constexpr int GetControlWidth(const DialogControl& entry)
{
    return static_cast<int>(entry.builderData & 0xFFFF);
}
constexpr int GetControlHeight(const DialogControl& entry)
{
    return static_cast<int>(entry.builderData >> 16);
}

// A template entry of the game: kind, input flags (kCtl* bits), id,
// position, size and caption.
constexpr DialogControl MakeGameControl(
    int kind, DWORD inputFlags, DWORD id, LONG x, LONG y, int width, int height, LPCSTR caption = nullptr)
{
    return DialogControl {inputFlags | (static_cast<DWORD>(kind & 0xFF) << 16), id, x, y,
        (static_cast<DWORD>(width) & 0xFFFF) | (static_cast<DWORD>(height) << 16), 0, 0, -1, caption};
}
// A system button's entry: its builder data is the picture id.
constexpr DialogControl MakeSystemButtonControl(DWORD inputFlags, DWORD id, LONG x, LONG y, DWORD pictureId)
{
    return DialogControl {
        inputFlags | (static_cast<DWORD>(kKindSystemButton) << 16), id, x, y, pictureId, 0, 0, -1, nullptr};
}

// The lines one notch of the mouse wheel scrolls (3 until the main frame
// has asked the system).
int GetWheelScrollLines();
void SetWheelScrollLines(int lines);

class CVornDlg : public CDialog {
    DECLARE_DYNAMIC(CVornDlg)
public:
    static constexpr LONG kScreenWidth = 1024;
    static constexpr LONG kScreenHeight = 768;
    // The background's look with the translucent flag: alpha at level 128.
    static constexpr BlendMode kTranslucentBlend = 0x8002;
    static constexpr LONG kParamTableDepth = 2;
    static constexpr int kSystemButtonSlots = 2;
    static constexpr int kWheelDelta = 120;

    // The template is copied into the dialog (its head: the control entries
    // stay the template's); the copy covers the whole screen and hides the
    // dialog's own background. A null template leaves the dialog without one.
    explicit CVornDlg(DialogTemplate* dialogTemplate, BOOL translucent = FALSE);
    // The template id plays no part.
    CVornDlg(DialogTemplate* dialogTemplate, int templateId, BOOL translucent);
    // Destroys a window still open. A dialog whose control drawables are its
    // own members destroys its window in its own destructor, before they go.
    ~CVornDlg() override;

    CVisualObjectList* GetObjectList() override { return &m_objectList; }
    CMotionVOList* GetMotionList() { return &m_objectList; }
    // The arrow cursor, then the framework's modal run.
    int DoModal() override;
    // A child dialog whose parent is a dialog hands both to the parent.
    void OnOK() override;
    void OnCancel() override;
    // The dialog's initialisation: the controls' objects are made, moved to
    // the frame's origin, and the dialog stays locked until it is shown.
    int CreateControls() override;
    void OnDialogShown() override;
    // Each pass of the modal loop: the periodic refresh.
    void OnModalIdle() override;
    // Sets up each control's drawable by its kind; always TRUE.
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    // Presses and releases on the game's own controls (scroll bars, system
    // buttons); coordinates are the dialog's.
    void OnBackgroundButtonDown(UINT flags, int x, int y) override;
    void OnBackgroundButtonUp(UINT flags, int x, int y) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    // A scroll bar calls it on its owner after its position changed.
    virtual void OnScrollChanged() { }
    // The text of a value for the dialog's hints: empty here (answers 0).
    virtual int QueryText(CString& text, int value);
    // Opens the help topic of the dialog's template, if it has one.
    virtual void ShowHelp();
    // One update of the object list under the update lock.
    virtual void Refresh();
    // Tracks the system buttons under the pointer.
    virtual void OnMouseMoveHook(UINT flags, int x, int y);
    virtual void BeginUpdate() { LockUpdate(); }
    virtual void EndUpdate() { UnlockUpdate(); }
    // Moves every shown scroll bar by the wheel; TRUE when one was moved.
    virtual BOOL OnMouseWheel(UINT keys, int delta, int x, int y);
    // A hint for a control; nothing here.
    virtual void ShowHint(LPCSTR, BOOL) { }

    // 0 changes nothing; use StopRefresh.
    void SetRefreshInterval(DWORD milliseconds);
    void StopRefresh();
    // The frame rectangle moved to the origin.
    void GetFrameRect(RECT* rect) const;
    const RECT& GetFrameOrigin() const { return m_frameRect; }
    // A motion object from the pool, placed and added to the object list;
    // null when the pool is full (the drawable's reference is then the caller's).
    CMotionVO* AddMotionObject(
        CDIB* drawable, LONG stepCount, LONG stepLength, LONG x, LONG y, LONG depth, DWORD flags, DWORD interval);
    int GetTemplateId() const { return static_cast<int>(m_head.viewId); }
    LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    // The entry whose control the object shows, or null.
    DialogControl* ControlEntryOf(const CVisualObject* object) const;
    // The two system buttons' objects (null when the template has fewer).
    CVisualObject* GetSystemButtonObject(int slot) const;

protected:
    void SetupFromTemplate(DialogTemplate* dialogTemplate);
    // WM_LBUTTONUP before the framework's handling.
    void OnLButtonUpFirst();
    // WM_RBUTTONUP; TRUE when handled here.
    BOOL OnRButtonUp(WPARAM wParam, LPARAM lParam);
    // WM_MOUSEMOVE before the framework's handling.
    void OnMouseMoveFirst(UINT flags, POINT point);
    // WM_KEYDOWN; TRUE when the key moved the focus (the key is then used up).
    virtual BOOL OnArrowKey(UINT key);
    // Ends a running modal loop with the code; a dialog that is not modal closes.
    void EndDialog(int code);
    // The point relative to the object's rectangle.
    static POINT ControlPoint(const CVisualObject* object, int x, int y);
    // WM_COMMAND with the id to the dialog and, unanswered, to the main window.
    void SendCommand(DWORD id);
    CVornScrollBarCtrl* ScrollBarOf(const CVisualObject* object) const;
    CVornCGSliderCtrl* SliderOf(const CVisualObject* object) const;
    // The slider takes the value of the point (dialog coordinates); a change
    // is sent as WM_COMMAND with its id.
    void DragSlider(CVisualObject* object, int x, int y);

    DWORD m_refreshTime = 0;
    DWORD m_refreshInterval = 0;
    DialogTemplate m_head {};
    RECT m_frameRect {0, 0, 0, 0};
    BOOL m_translucent = FALSE;
    CVisualObject* m_systemButtons[kSystemButtonSlots] = {};
    CMotionVOList m_objectList;
};

// An 8-bit bitmap of width x height showing the middle columns of a
// picture (from x = (picture width - width) / 2, y = 0) with its colours,
// counted once for the caller; null for a size below 1 or an unregistered picture.
CMemDIB* CreateCentredPictureDIB(int width, int height, PictureId id);

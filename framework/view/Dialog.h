// The framework's own dialog: a view whose controls are visual objects built
// from a dialog template in the program's own format. It gives controls their
// looks, handles the mouse, Enter, Escape and Tab, keeps toggle and radio
// groups, hides and shows controls, turns a button's activation into a
// command and runs a modal loop of its own that disables the other windows.
#pragma once

#include "framework/view/VOWindow.h"

class CEditCtrl;
class CGameDoc;

// A control entry of a dialog template. The framework never reads the
// game's fields (the control kind in the flags, the builder data and the
// caption); the caption is a pointer, so the entry is pointer-sized there
// (it is static data of the program, never stored in a file).
struct DialogControl {
    DWORD flags; // see the kCtl* bits
    DWORD id; // 1 OK, 2 Cancel, others commands
    LONG x; // within the dialog
    LONG y;
    DWORD builderData; // read by the game's control builder
    WORD state; // run time: kStateChecked, kStateDisabled
    WORD look; // run time: kLook* bits; the control's object shows this frame
    LONG gameData; // -1 in the templates
    LPCSTR caption; // the game's: the control's caption text, null for none
};

// An entry a dialog adds at run time, linked to the one added before it.
struct DialogControlEx : DialogControl {
    DialogControlEx* pNext = nullptr;
};

// A dialog template, kept as static data of the game.
struct DialogTemplate {
    DWORD viewId; // the key of the dialog's scene in the document
    LPCSTR title;
    DWORD style; // WS_POPUP for the game's dialogs
    WORD reserved;
    WORD backgroundMode; // the blend mode of the dialog's own background (1 hides it)
    DWORD controlCount;
    DialogControl* controls;
    RECT rect; // in the main window's client coordinates
};

// Control entry flags.
constexpr DWORD kCtlInputMask = 0xF000;
constexpr DWORD kCtlPushButton = 0x8000;
constexpr DWORD kCtlTextField = 0x4000;
constexpr DWORD kCtlSlider = 0x2000;
constexpr DWORD kCtlNoTab = 0x1000;
constexpr DWORD kCtlGameKindMask = 0x00FF0000;
constexpr DWORD kCtlGroupMask = 0x0F000000;
constexpr DWORD kCtlGroupToggle = 0x01000000;
constexpr DWORD kCtlGroupRadio = 0x02000000;
// Control state bits.
constexpr WORD kStateChecked = 2;
constexpr WORD kStateDisabled = 4;
// Control look bits (also the frame the control's object shows).
constexpr WORD kLookCurrent = 1;
constexpr WORD kLookDown = 2;
constexpr WORD kLookDisabled = 4;
constexpr WORD kLookHover = 8;
// The key of a control's visual object: the kind of its input.
constexpr LONG kKeyPushButton = static_cast<LONG>(0x80000000u);
constexpr LONG kKeyTextField = 0x40000000;
constexpr LONG kKeySlider = 0x20000000;
// A slider reports the pointer: SendMessage(dialog, kSliderMessage,
// (position << 16) | kSliderTrack, id).
constexpr UINT kSliderMessage = 0x402;
constexpr WPARAM kSliderTrack = 4;
// The class library's notification to the windows of a frame that the frame
// became active (LOWORD(wParam) non-zero) or inactive.
constexpr UINT WM_ACTIVATETOPLEVEL = 0x036E;

class CDialog : public CVOWindow {
    DECLARE_DYNAMIC(CDialog)
public:
    // The answer of DoModal when the dialog could not be created.
    static constexpr int kCreateFailed = -1;
    // Window flags of the modal loop.
    static constexpr UINT kInModalLoop = 0x08;
    static constexpr UINT kContinueModal = 0x10;

    // The template is stored, not copied. A derived dialog that holds its
    // object list destroys its window in its own destructor, while the list
    // still exists.
    explicit CDialog(DialogTemplate* dialogTemplate = nullptr);
    ~CDialog() override;

    // Depths of the controls' visual objects: controls with an input kind,
    // and plain pictures. The game sets them at start.
    static void SetControlDepths(LONG controlDepth, LONG pictureDepth);
    static LONG GetControlDepth();
    static LONG GetPictureDepth();

    // A dialog keeps no visual objects in the document: null here, and every
    // control operation relies on a derived dialog's list.
    CVisualObjectList* GetObjectList() override { return nullptr; }
    // Creates the dialog with the other windows disabled, runs the modal loop
    // and destroys it: the end code, -1 when a WM_QUIT ended the loop (not
    // posted again) and kCreateFailed when the dialog could not be created.
    virtual int DoModal();
    // In a modal loop these end it with 1 or 2, else destroy the window.
    virtual void OnOK();
    virtual void OnCancel();
    // The entry exists and its control is not hidden.
    virtual BOOL ControlExists(int id);
    virtual void CreateBackground();
    virtual int CreateControls();
    virtual void OnDialogShown() { }
    virtual void OnControlFocus();
    virtual void OnControlUnfocus();
    virtual void OnModalIdle() { }
    virtual void OnControlPressed(DialogControl*) { }
    virtual void OnHoverEnter(DialogControl* entry);
    virtual void OnHoverLeave(DialogControl* entry);
    // The drawable of each control, lent to the dialog (the control's object
    // counts up a counted drawable); the game supplies them.
    virtual CDIB* GetControlPicture(int) { return nullptr; }
    // FALSE fails the creation; the game prepares each control.
    virtual BOOL PrepareControl(CDIB*, DialogControl*) { return FALSE; }
    virtual void OnBackgroundButtonDown(UINT, int, int) { }
    virtual void OnBackgroundButtonUp(UINT, int, int) { }

    // parent null: the main window's last active popup; document null: the
    // dialog's document (the application's unless set otherwise).
    BOOL Create(DialogTemplate* dialogTemplate, CWnd* parent = nullptr, CGameDoc* document = nullptr);
    BOOL Create(DialogTemplate* dialogTemplate, HWND parent, CGameDoc* document);
    BOOL CreateDefault();
    int RunModalLoop();
    int RunModalAndDestroy();
    // Ends the modal loop with the code.
    void EndModalLoop(int code);
    BOOL IsInModalLoop() const { return (m_nFlags & kInModalLoop) != 0; }
    UINT GetModalFlags() const { return m_nFlags; }

    // Prepends an extra entry to the extra list and answers the previous head.
    DialogControlEx* AddControlEntry(DialogControlEx* entry);
    // A new visual object of the dialog's list showing the drawable (the
    // caller's reference passes to it); null without a list.
    CVisualObject* AddVisualObject(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags);

    // Entries in their numbering: the template's array, then the extra entries in the order added.
    int GetControlCount() const;
    DialogControl* GetControlEntry(int index) const;
    DialogControl* FindControlEntry(int id) const;

    CVisualObject* GetControlObject(int id);
    DWORD GetControlFlags(int id);
    int GetCurrentControlId();
    DWORD GetCurrentControlFlags();
    BOOL IsControlEnabled(int id);
    BOOL IsControlChecked(int id);
    BOOL IsControlShown(int id);
    void EnableControl(int id, BOOL enable);
    void CheckControl(int id);
    void UncheckControl(int id);
    void HideControl(int id);
    void ShowControl(int id);
    void MoveControl(int id, LONG x, LONG y);
    // -1 clears the current control.
    void SetCurrentControl(int id);
    void FocusNext(int n = 1);
    void FocusPrevious(int n = 1);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;
    // The dialog object belongs to its creator, not to its window.
    void PostNcDestroy() override { }

    CGameDoc* m_pDoc = nullptr;
    DialogTemplate* m_pTemplate = nullptr;
    CVisualObject* m_pCurrent = nullptr;
    CVisualObject* m_pMousePressed = nullptr;
    CVisualObject* m_pArmed = nullptr;
    CVisualObject* m_pKeyPressed = nullptr;
    DialogControlEx* m_pExtraHead = nullptr;
    BOOL m_bCapture = FALSE;
    int m_nHoverId = -1;
    BOOL m_bHover = FALSE;
    BOOL m_bExternalCapture = FALSE;
    BOOL m_bCloseAllowed = FALSE;
    HCURSOR m_hSavedCursor = nullptr;
    CObList m_hiddenControls; // objects of hidden controls, out of the object list

protected:
    UINT m_nFlags = 0;
    int m_nModalResult = 0;

    static DialogControl* EntryOf(const CVisualObject* object);
    CVisualObject* ObjectOf(const DialogControl* entry);
    CVisualObject* FindInList(const DialogControl* entry);
    BOOL IsHidden(const CVisualObject* object) const;
    void ShowLook(DialogControl* entry, WORD look);
    // Enabled, and for a radio entry not already showing down.
    static bool CanPress(const DialogControl* entry);
    void RebuildControls();
    void DiscardQueuedInput();
    void TakeCapture();
    void DropCapture();
    void ReportSlider(CVisualObject* object, LONG x);
    // The template-array run of radio entries around the entry: [first, last), empty when none.
    void RadioRun(const DialogControl* entry, int* first, int* last) const;
    void Release(bool activate);
    void Dispatch(int id);
    void Step(int direction, int n);
    // The edit control a text field's object shows, or null.
    CEditCtrl* TextFieldOf(const CVisualObject* object);
    void OnComposition(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT flags, POINT p);
    void OnMouseMove(POINT p);
    void OnLButtonUp(UINT flags, POINT p);
    void OnKeyDown(UINT key, LPARAM data);
    void OnKeyUp(UINT key);
    void CancelPress();
};

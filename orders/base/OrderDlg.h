// The base of every order dialog: the modal dialog in which the player fixes
// the actors, targets and amounts of one command, sees its projected effect
// and confirms it. The base gives what they all share: the frame titled with
// the command's name, 執行 (end code 1), 中止 and × (end code 2), ？ (the
// dialog's help topic), the explanation line at the screen's bottom, the
// number pad and the preview refresh. A leaf fills its choices in
// SetupChoices, recomputes what follows from them in UpdatePreview and keeps
// its buttons' explanations current in OnTick; the base gathers no choices
// and computes no effects.
#pragma once

#include "orders/base/OrderLayout.h"
#include "ui/dialog/CalcDlg.h"
#include "ui/dialog/DialogDIB.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

// What the number pad is asked for. The defaults open the pad at its
// maximum: an initial value outside the range starts there.
struct NumberRequest {
    int minimum = 0;
    int maximum = 9999999;
    int initial = 2147483647;
    int style = 0;
    BOOL noCancel = FALSE;
    LPCSTR title = nullptr; // none: the pad's own title
    CalcPreviewRow rows[CCalcDlg::kRowCount] {};
};

class COrderDlg : public CVornDlg {
    DECLARE_DYNAMIC(COrderDlg)
public:
    // The layout stays the leaf's; the second word plays no part. A default
    // explanation of 0 shows that the command has no explanation yet.
    COrderDlg(
        OrderDialogLayout* layout, DWORD unused, int commandIndex, int defaultExplanation, BOOL translucent = FALSE);
    ~COrderDlg() override;

    int GetCommandIndex() const { return m_commandIndex; }
    int GetDefaultExplanation() const { return m_defaultExplanation; }
    int GetShownExplanation() const { return m_shownExplanation; }
    BOOL IsClosing() const { return m_closing; }
    const CVornExplanationItem& GetExplanationLine() const { return m_explanation; }

    // 執行 confirms, 中止 and × cancel, ？ opens the help topic and keeps
    // the dialog open; other ids go on to the window's own handling.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // End the loop with 1 or 2; from then on no OnTick runs.
    void OnOK() override;
    void OnCancel() override;
    // The kit's controls, then the frame behind them.
    int CreateControls() override;
    // OnTick while the dialog is not closing, then the kit's refresh.
    void OnModalIdle() override;
    CDIB* GetControlPicture(int id) override;
    // The title and the explanation line; other kinds as the kit does them.
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    // An empty text, answered as given.
    int QueryText(CString& text, int value) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The leaf's hooks: its choices before the first display; what follows
    // from them (redraw false only before the dialog is shown); each pass of
    // the modal loop while open.
    virtual void SetupChoices() { }
    virtual void UpdatePreview(bool) { }
    virtual void OnTick() { }
    // Adds the six standard controls; the direct subclass calls it once.
    virtual void CreateStandardControls();

    // UpdatePreview (true) with the whole dialog redrawn once, inside one
    // update lock.
    void RefreshPreview();
    // Runs the number pad: 1 and the entered amount in value after OK; 0
    // with value unchanged after cancel.
    int AskNumber(const NumberRequest& request, int& value);
    // Adds the explanation line (3005) at the screen's bottom.
    void AddExplanationLine();
    // The text the line shows when no control explains itself.
    CString GetDefaultExplanationText() const;

protected:
    // The look of 執行 (and of 中止 with cancel): the order dialogs' state
    // colours and blend word.
    static void StyleConfirmButton(CVornTextBtn& button, BOOL cancel);

    CDialogDIB m_frame;
    CVornText m_title;
    CVornTextPartsBtn m_execute;
    CVornTextPartsBtn m_cancel;
    CVornSysBtn m_closeButton;
    CVornSysBtn m_helpButton;
    CVornExplanationItem m_explanation;
    OrderStandardControls m_standard {};
    RECT m_layoutRect {0, 0, 0, 0};
    int m_commandIndex;
    int m_shownExplanation;
    int m_defaultExplanation;
    BOOL m_closing = FALSE;
};

// Refreshes the dialog's preview when it goes out of scope, however the
// scope is left: a leaf's OnCommand makes one first, so every command ends
// with exactly one refresh.
class PreviewRefresher {
public:
    explicit PreviewRefresher(COrderDlg* dialog)
        : m_dialog(dialog)
    {
    }
    ~PreviewRefresher()
    {
        if (m_dialog)
            m_dialog->RefreshPreview();
    }
    PreviewRefresher(const PreviewRefresher&) = delete;
    PreviewRefresher& operator=(const PreviewRefresher&) = delete;

private:
    COrderDlg* m_dialog;
};

// The base of the text entry dialogs: on the shared panel a title in the
// header, a text field of the game's edit control (which opens the input
// method), a confirm and a cancel button and a close box. The text buffer
// holds the starting text and, once confirmed, the result; the caller reads
// it after DoModal.
#pragma once

#include "platform/mfc/String.h"
#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

// The text buffers of the entry dialogs.
constexpr int kEntryTextSize = 1025;

class CTextEntryDlg : public CVornDlg {
    DECLARE_DYNAMIC(CTextEntryDlg)
public:
    static constexpr int kConfirm = 1000;
    static constexpr int kCancel = 1001;
    static constexpr int kCloseBox = 1002;
    static constexpr int kField = 1200;
    static constexpr RECT kArea {284, 248, 740, 520};

    // The field: its place and size in the dialog, and what it takes.
    struct Field {
        RECT box; // left, top, width, height
        int capacity; // bytes
        int lineWidth; // bytes; -1: the capacity
        int lines;
    };

    ~CTextEntryDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // Confirm keeps the field's text and ends the dialog; cancel and the
    // close box end it with the starting text.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The base's pass inside an update lock.
    void OnModalIdle() override;

    // After the run.
    BOOL IsAccepted() const { return m_accepted; }
    LPCSTR GetText() const { return m_text; }
    CVornEditCtrl& GetField() { return m_field; }

protected:
    // Any text may be null (empty); each is copied. extra: entries of the
    // derived dialog's own controls.
    CTextEntryDlg(
        int templateId, LPCSTR title, LPCSTR text, const Field& field, const DialogControl* extra, int extraCount);
    // The text kept when the entry is confirmed: the field's as it is.
    virtual CString TakeFieldText();

private:
    static constexpr int kMaxControls = 8;

    CVornTextBtn m_buttons[2]; // confirm, cancel
    CVornSysBtn m_closeBox;
    CVornEditCtrl m_field;
    CDialogPanel m_panel;
    Field m_fieldLimits;
    char m_title[kEntryTextSize] = {};
    char m_text[kEntryTextSize] = {};
    BOOL m_accepted = FALSE;
    DialogControl m_controls[kMaxControls] = {};
};

// The name entry: a title, a prompt and a one-line text field with "是" and
// "否". The caller reads the result from the dialog after DoModal: the text
// (the default text unless "是" was pressed) and whether "是" was pressed.
#pragma once

#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

// The text buffers of the entry dialogs.
constexpr int kEntryTextSize = 1025;

class CYesNoEditDlg : public CVornDlg {
    DECLARE_DYNAMIC(CYesNoEditDlg)
public:
    static constexpr int kTemplateId = 723;
    static constexpr int kYes = 1000;
    static constexpr int kNo = 1001;
    static constexpr int kCloseBox = 1002;
    static constexpr int kPrompt = 1100;
    static constexpr int kField = 1200;
    static constexpr RECT kArea {284, 248, 740, 520};
    // The field takes 36 bytes on one line and opens the input method.
    static constexpr int kFieldCapacity = 36;

    // Any argument may be null (empty); each is copied.
    CYesNoEditDlg(LPCSTR title, LPCSTR text, LPCSTR prompt);
    ~CYesNoEditDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The base's pass inside an update lock.
    void OnModalIdle() override;

    // After the run.
    BOOL IsAccepted() const { return m_accepted; }
    LPCSTR GetText() const { return m_text; }
    CVornEditCtrl& GetField() { return m_field; }

private:
    CVornText m_promptLabel;
    CVornTextBtn m_buttons[2];
    CVornSysBtn m_closeBox;
    CVornEditCtrl m_field;
    CDialogPanel m_panel;
    char m_title[kEntryTextSize] = {};
    char m_text[kEntryTextSize] = {};
    char m_prompt[kEntryTextSize] = {};
    BOOL m_accepted = FALSE;
    DialogControl m_controls[5] = {};
};

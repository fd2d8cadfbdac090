// The name entry: a title, a prompt and a one-line text field with "是" and
// "否". The caller reads the result from the dialog after DoModal: the text
// (the default text unless "是" was pressed) and whether "是" was pressed.
#pragma once

#include "ui/dialog/TextEntryDlg.h"
#include "ui/font/VornText.h"

class CYesNoEditDlg : public CTextEntryDlg {
    DECLARE_DYNAMIC(CYesNoEditDlg)
public:
    static constexpr int kTemplateId = 723;
    static constexpr int kYes = kConfirm;
    static constexpr int kNo = kCancel;
    static constexpr int kPrompt = 1100;
    // The field takes 36 bytes on one line.
    static constexpr int kFieldCapacity = 36;

    // Any argument may be null (empty); each is copied.
    CYesNoEditDlg(LPCSTR title, LPCSTR text, LPCSTR prompt);
    ~CYesNoEditDlg() override;

    CDIB* GetControlPicture(int id) override;
    // The panel, then the prompt centred.
    int CreateControls() override;

private:
    CVornText m_promptLabel;
    char m_prompt[kEntryTextSize] = {};
};

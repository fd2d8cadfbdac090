// The biography editor: a title over a four-line text field, with "執行" and
// "中止". "執行" keeps the text broken into lines of at most 36 columns; the
// caller reads it from the dialog after DoModal.
#pragma once

#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/dialog/YesNoEditDlg.h"

class CRetsudenDlg : public CVornDlg {
    DECLARE_DYNAMIC(CRetsudenDlg)
public:
    static constexpr int kTemplateId = 724;
    static constexpr int kExecute = 1000;
    static constexpr int kCancel = 1001;
    static constexpr int kCloseBox = 1002;
    static constexpr int kField = 1200;
    static constexpr RECT kArea {284, 248, 740, 520};
    static constexpr int kFieldCapacity = 147;
    static constexpr int kColumns = 36;
    static constexpr int kLines = 4;

    // Title and starting text may be null (empty); the third value plays no part.
    CRetsudenDlg(LPCSTR title, LPCSTR text, int ignored = 0);
    ~CRetsudenDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnModalIdle() override;

    BOOL IsAccepted() const { return m_accepted; }
    LPCSTR GetText() const { return m_text; }
    CVornEditCtrl& GetField() { return m_field; }

private:
    CVornTextBtn m_buttons[2];
    CVornSysBtn m_closeBox;
    CVornEditCtrl m_field;
    CDialogPanel m_panel;
    char m_title[kEntryTextSize] = {};
    char m_text[kEntryTextSize] = {};
    BOOL m_accepted = FALSE;
    DialogControl m_controls[4] = {};
};

// The biography editor: a title over a four-line text field, with "執行" and
// "中止". "執行" keeps the text broken into lines of at most 36 columns; the
// caller reads it from the dialog after DoModal.
#pragma once

#include "ui/dialog/TextEntryDlg.h"

class CRetsudenDlg : public CTextEntryDlg {
    DECLARE_DYNAMIC(CRetsudenDlg)
public:
    static constexpr int kTemplateId = 724;
    static constexpr int kExecute = kConfirm;
    static constexpr int kFieldCapacity = 147;
    static constexpr int kColumns = 36;
    static constexpr int kLines = 4;

    // Title and starting text may be null (empty); the third value plays no part.
    CRetsudenDlg(LPCSTR title, LPCSTR text, int ignored = 0);
    ~CRetsudenDlg() override;

protected:
    // The field's text rewrapped to 36 columns.
    CString TakeFieldText() override;
};

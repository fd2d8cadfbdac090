// The base of the small settings panels: rows of option buttons, each row
// one radio group beside its label plate, then "執行", "中止" and a close
// box, on the shared panel with the panel's title in its header. The derived
// dialogs check the options on opening and decide what the buttons keep.
#pragma once

#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

class COptionRowsDlg : public CVornDlg {
    DECLARE_DYNAMIC(COptionRowsDlg)
public:
    static constexpr int kMaxRows = 4;
    static constexpr int kMaxOptionsPerRow = 3;
    static constexpr int kMaxOptions = kMaxRows * kMaxOptionsPerRow;

    // Where everything stands (dialog coordinates) and what it is called.
    // The options are numbered from firstOption on, row after row; the labels
    // from firstLabel on; the captions are the shared texts of the template.
    struct Layout {
        int templateId;
        RECT area;
        LPCSTR title;
        int rows;
        int optionsPerRow[kMaxRows];
        int rowY[kMaxRows];
        int firstLabel;
        int labelX; // every row's label at labelX, rowY
        SIZE labelSize;
        int firstOption;
        int optionX[kMaxOptionsPerRow];
        SIZE optionSize;
        int executeId;
        POINT executeAt;
        int cancelId;
        POINT cancelAt;
        int closeBoxId;
        POINT closeBoxAt;
    };

    ~COptionRowsDlg() override;

    CDIB* GetControlPicture(int id) override;
    // The panel, its header, the labels and the two buttons' plates.
    int CreateControls() override;
    // Execute runs OnOK; cancel and the close box run OnCancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The layout must outlive the dialog (a static of the derived class).
    explicit COptionRowsDlg(const Layout& layout);

    const Layout& m_layout;

private:
    static constexpr int kMaxControls = kMaxRows + kMaxOptions + 3;

    CDialogPlateText m_labels[kMaxRows];
    CVornTextPartsBtn m_options[kMaxOptions];
    CVornTextBtn m_buttons[2]; // execute, cancel
    CVornSysBtn m_closeBox;
    CDialogPanel m_panel;
    int m_optionCount = 0;
    DialogControl m_controls[kMaxControls] = {};
};

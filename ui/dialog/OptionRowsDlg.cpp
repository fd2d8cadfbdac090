/*
 * Builds a dialog of labelled rows of radio options, two command buttons and a close box from a
 * layout that supplies the ids and positions. The constructor turns the layout into a template and
 * a control list, GetControlPicture answers each of those ids with the member that draws it, and
 * CreateControls adds the panel and sets up the labels and command buttons.
 */
#include "ui/dialog/OptionRowsDlg.h"

IMPLEMENT_DYNAMIC(COptionRowsDlg, CVornDlg)

namespace {
constexpr DWORD kButton = kCtlPushButton;
constexpr DWORD kOption = kCtlPushButton | kCtlGroupRadio;
// The option buttons take the parts of style row 0.
constexpr int kOptionKind = kKindPartsButton;
constexpr SIZE kButtonSize {112, 48};
constexpr PictureId kCloseBoxPicture = 305;
} // namespace

COptionRowsDlg::COptionRowsDlg(const Layout& layout)
    : CVornDlg(nullptr)
    , m_layout(layout)
{
    DialogTemplate head {static_cast<DWORD>(layout.templateId), "", WS_POPUP, 0, 0, 0, nullptr, layout.area};
    SetupFromTemplate(&head);
    // Each label with its row of options behind it: every row is one radio group.
    DialogControl controls[kMaxControls];
    int n = 0;
    // Option ids run on from row to row: from 100, rows of 3 and 2 options take 100..102 and
    // 103..104, which makes m_optionCount 5.
    int option = layout.firstOption;
    for (int row = 0; row < layout.rows && row < kMaxRows; ++row) {
        controls[n++] = MakeGameControl(kKindPartsPlateText, 0, static_cast<DWORD>(layout.firstLabel + row),
            layout.labelX, layout.rowY[row], layout.labelSize.cx, layout.labelSize.cy);
        for (int i = 0; i < layout.optionsPerRow[row] && i < kMaxOptionsPerRow; ++i)
            controls[n++] = MakeGameControl(kOptionKind, kOption, static_cast<DWORD>(option++), layout.optionX[i],
                layout.rowY[row], layout.optionSize.cx, layout.optionSize.cy);
    }
    m_optionCount = option - layout.firstOption;
    controls[n++] = MakeGameControl(kKindTextButton + 1, kButton, static_cast<DWORD>(layout.executeId),
        layout.executeAt.x, layout.executeAt.y, kButtonSize.cx, kButtonSize.cy);
    controls[n++] = MakeGameControl(kKindTextButton + 1, kButton, static_cast<DWORD>(layout.cancelId),
        layout.cancelAt.x, layout.cancelAt.y, kButtonSize.cx, kButtonSize.cy);
    controls[n++] = MakeSystemButtonControl(
        0, static_cast<DWORD>(layout.closeBoxId), layout.closeBoxAt.x, layout.closeBoxAt.y, kCloseBoxPicture);
    UseOwnControls(m_head, controls, static_cast<size_t>(n), m_controls);
}

COptionRowsDlg::~COptionRowsDlg()
{
    // The window goes first, while the member drawables it shows still exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// The first match wins, so the layout's id ranges must not overlap. Options and labels are found
// by their distance from the first id, which relies on the constructor numbering them without
// gaps.
CDIB* COptionRowsDlg::GetControlPicture(int id)
{
    if (id >= m_layout.firstOption && id < m_layout.firstOption + m_optionCount)
        return &m_options[id - m_layout.firstOption];
    if (id >= m_layout.firstLabel && id < m_layout.firstLabel + m_layout.rows)
        return &m_labels[id - m_layout.firstLabel];
    if (id == m_layout.executeId)
        return &m_buttons[0];
    if (id == m_layout.cancelId)
        return &m_buttons[1];
    if (id == m_layout.closeBoxId)
        return &m_closeBox;
    return nullptr;
}

int COptionRowsDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const RECT& area = m_layout.area;
    m_panel.AddBackground(*this, area);
    m_panel.AddHeader(*this, m_layout.title, CDialogPanel::kHeaderWidth,
        {area.left + CDialogPanel::kHeaderOffset.x, area.top + CDialogPanel::kHeaderOffset.y});
    // Each label's caption is looked up under the same template and control id that the
    // constructor gave it.
    for (int row = 0; row < m_layout.rows; ++row)
        SetupLabelPlate(m_labels[row], GetTemplateCaption(m_layout.templateId, m_layout.firstLabel + row),
            m_layout.labelSize.cx, m_layout.labelSize.cy);
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);
    return 1;
}

BOOL COptionRowsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id == m_layout.executeId) {
        OnOK();
        return TRUE;
    }
    // The close box acts exactly like the cancel button. Other ids, the options among them, go to
    // the base class.
    if (id == m_layout.cancelId || id == m_layout.closeBoxId) {
        OnCancel();
        return TRUE;
    }
    return CVornDlg::OnCommand(wParam, lParam);
}

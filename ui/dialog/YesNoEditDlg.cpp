#include "ui/dialog/YesNoEditDlg.h"

#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CYesNoEditDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;
constexpr int kTextColour = 7;

// Template 723; the buttons' captions are the shared "是" and "否".
const DialogControl kControls[] = {
    MakeGameControl(kKindText + 1, 0, CYesNoEditDlg::kPrompt, 0, 160, 488, 32),
    MakeGameControl(kKindEditField + 1, kCtlTextField, CYesNoEditDlg::kField, 60, 90, 296, 24),
    MakeGameControl(kKindTextButton + 1, kButton, CYesNoEditDlg::kYes, 180, 212, 112, 48),
    MakeGameControl(kKindTextButton + 1, kButton, CYesNoEditDlg::kNo, 300, 212, 112, 48),
    MakeSystemButtonControl(0, CYesNoEditDlg::kCloseBox, 412, 9, 305),
};

DialogTemplate g_head {CYesNoEditDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, CYesNoEditDlg::kArea};

} // namespace

CYesNoEditDlg::CYesNoEditDlg(LPCSTR title, LPCSTR text, LPCSTR prompt)
    : CVornDlg(&g_head)
{
    UseOwnControls(m_head, kControls, std::size(kControls), m_controls);
    CopyBoundedText(m_title, sizeof m_title, title);
    CopyBoundedText(m_text, sizeof m_text, text);
    CopyBoundedText(m_prompt, sizeof m_prompt, prompt);
}

CYesNoEditDlg::~CYesNoEditDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CYesNoEditDlg::GetControlPicture(int id)
{
    switch (id) {
    case kYes:
    case kNo:
        return &m_buttons[id - kYes];
    case kCloseBox:
        return &m_closeBox;
    case kPrompt:
        return &m_promptLabel;
    case kField:
        return &m_field;
    default:
        return nullptr;
    }
}

int CYesNoEditDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    m_panel.AddHeader(*this, m_title, CDialogPanel::kHeaderWidth,
        {kArea.left + CDialogPanel::kHeaderOffset.x, kArea.top + CDialogPanel::kHeaderOffset.y});
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);
    m_promptLabel.ChangeText(m_prompt, kAlignTextCentre);
    m_promptLabel.SetTextColor(kTextColour);
    m_field.SetNativeInput(TRUE);
    m_field.SetInputLimits(kFieldCapacity, -1, 1);
    m_field.SetText(m_text);
    return 1;
}

BOOL CYesNoEditDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kYes:
        CopyBoundedText(m_text, sizeof m_text, m_field.GetText());
        m_accepted = TRUE;
        OnOK();
        return TRUE;
    case kNo:
    case kCloseBox:
        OnOK();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CYesNoEditDlg::OnModalIdle()
{
    LockUpdate();
    CVornDlg::OnModalIdle();
    UnlockUpdate();
}

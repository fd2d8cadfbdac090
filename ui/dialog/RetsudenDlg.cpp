#include "ui/dialog/RetsudenDlg.h"

#include "ui/font/TextWrap.h"
#include "ui/message/BoundedText.h"

IMPLEMENT_DYNAMIC(CRetsudenDlg, CVornDlg)

namespace {

constexpr DWORD kButton = kCtlPushButton;

// Template 724; the buttons' captions are the shared "執行" and "中止".
const DialogControl kControls[] = {
    MakeGameControl(kKindEditField + 1, kCtlTextField, CRetsudenDlg::kField, 64, 90, 288, 72),
    MakeGameControl(kKindTextButton + 1, kButton, CRetsudenDlg::kExecute, 180, 212, 112, 48),
    MakeGameControl(kKindTextButton + 1, kButton, CRetsudenDlg::kCancel, 300, 212, 112, 48),
    MakeSystemButtonControl(0, CRetsudenDlg::kCloseBox, 412, 9, 305),
};

DialogTemplate g_head {CRetsudenDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, CRetsudenDlg::kArea};

} // namespace

CRetsudenDlg::CRetsudenDlg(LPCSTR title, LPCSTR text, int)
    : CVornDlg(&g_head)
{
    UseOwnControls(m_head, kControls, std::size(kControls), m_controls);
    CopyBoundedText(m_title, sizeof m_title, title);
    CopyBoundedText(m_text, sizeof m_text, text);
}

CRetsudenDlg::~CRetsudenDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CRetsudenDlg::GetControlPicture(int id)
{
    switch (id) {
    case kExecute:
    case kCancel:
        return &m_buttons[id - kExecute];
    case kCloseBox:
        return &m_closeBox;
    case kField:
        return &m_field;
    default:
        return nullptr;
    }
}

int CRetsudenDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_panel.AddBackground(*this, kArea);
    m_panel.AddHeader(*this, m_title, CDialogPanel::kHeaderWidth,
        {kArea.left + CDialogPanel::kHeaderOffset.x, kArea.top + CDialogPanel::kHeaderOffset.y});
    SetupConfirmButton(m_buttons[0]);
    SetupCancelButton(m_buttons[1]);
    m_field.SetNativeInput(TRUE);
    m_field.SetInputLimits(kFieldCapacity, kColumns, kLines);
    m_field.SetText(m_text);
    return 1;
}

BOOL CRetsudenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)))) {
    case kExecute:
        CopyBoundedText(m_text, sizeof m_text, WrapTextToColumns(m_field.GetText(), kColumns));
        m_accepted = TRUE;
        OnOK();
        return TRUE;
    case kCancel:
    case kCloseBox:
        OnOK();
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CRetsudenDlg::OnModalIdle()
{
    LockUpdate();
    CVornDlg::OnModalIdle();
    UnlockUpdate();
}

#include "hardtool/CompanionMainDialog.h"

#include "hardtool/SettingsDialog.h"

const tk::DialogTemplate& MainDialogTemplate()
{
    using tk::ControlKind;
    static const tk::DialogTemplate t { kMainDialogCaption, 210, 160,
        {
            { ControlKind::Static, IDC_STATUS, "", 14, 135, 120, 16, tk::SS_SUNKEN },
            { ControlKind::PushButton, IDC_SETTINGS, "设置", 164, 134, 32, 18, 0 },
        } };
    return t;
}

CompanionMainDialog::CompanionMainDialog(IGameLink& link)
    : tk::CDialog(MainDialogTemplate())
    , m_link(link)
{
    m_link.BindTables({ &m_officers, &m_marks, &m_tableRows });
}

BOOL CompanionMainDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    m_settings.SetDefaults();
    m_officers.SetDefaults();
    m_marks = TableMarks {};
    m_timer = SetTimer(kPollTimer, kPollPeriodMs, nullptr);
    if (m_timer == 0)
        tk::MessageBox(m_hWnd, "创建定时器失败!!!");
    LoadToolTables();
    return TRUE;
}

void CompanionMainDialog::LoadToolTables()
{
    // Each file in turn; a problem with one shows its message and loading goes on.
    const CString messages[] = {
        TableReadMessage(ReadSettingsFile(kSettingsFileName, m_settings), "设置参数不完整!", "读设置参数文件失败!(%d, %d)"),
        TableReadMessage(
            ReadOfficerFile(kOfficerFileName, m_officers), "武将配置参数不完整!", "读武将配置文件失败!(%d, %d)"),
    };
    for (const CString& message : messages)
        if (!message.IsEmpty())
            tk::MessageBox(m_hWnd, message);
}

void CompanionMainDialog::OnTimer(UINT_PTR id)
{
    if (m_timer != 0 && id == m_timer)
        Tick(TickPoll);
}

void CompanionMainDialog::Tick(int mode)
{
    const CString status = m_link.Tick(mode, m_settings);
    if (!status.IsEmpty())
        SetDlgItemText(IDC_STATUS, status);
}

BOOL CompanionMainDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SETTINGS) {
        OnSettings();
        return TRUE;
    }
    return tk::CDialog::OnCommand(wParam, lParam);
}

INT_PTR CompanionMainDialog::RunSettingsDialog(SettingsDialog& dialog)
{
    return dialog.DoModal();
}

void CompanionMainDialog::OnSettings()
{
    SettingsDialog dialog(*this, m_settings);
    if (RunSettingsDialog(dialog) == IDOK) {
        m_settings = dialog.Values();
        Tick(TickApplySettings);
        return;
    }
    // Values the table dialogs took from the game are taken afresh next time.
    m_marks.cityTaken = false;
    m_marks.tacticState &= ~2;
    m_marks.formationState &= ~2;
}

void CompanionMainDialog::OnClose()
{
    m_link.RestoreGame();
    if (m_timer != 0)
        KillTimer(m_timer);
    m_timer = 0;
    EndDialog(IDCANCEL);
}

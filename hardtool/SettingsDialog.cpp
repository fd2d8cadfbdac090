#include "hardtool/SettingsDialog.h"

#include "hardtool/CompanionMainDialog.h"

const tk::DialogTemplate& SettingsDialogTemplate()
{
    using tk::ControlKind;
    static const tk::DialogTemplate t { "设置", 625, 310,
        {
            { ControlKind::PushButton, IDC_SAVE_SETTINGS, "保存设置", 565, 200, 50, 18, 0 },
            { ControlKind::PushButton, IDOK, "确认", 515, 285, 45, 18, 0 },
            { ControlKind::PushButton, IDCANCEL, "取消", 570, 285, 45, 18, 0 },
        } };
    return t;
}

SettingsDialog::SettingsDialog(CompanionMainDialog& main, const ToolSettings& values)
    : tk::CDialog(SettingsDialogTemplate())
    , m_main(main)
    , m_values(values)
{
}

bool SettingsDialog::ValidateSplitPoints()
{
    const int fault = FindSplitPointFault(m_values);
    if (fault == 0)
        return true;
    m_focus = fault;
    tk::MessageBox(m_hWnd, kSplitPointOrderMessage);
    return false;
}

void SettingsDialog::OnOK()
{
    if (ValidateSplitPoints())
        EndDialog(IDOK);
}

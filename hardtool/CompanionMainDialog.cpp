#include "hardtool/CompanionMainDialog.h"

#include "hardtool/SettingsDialog.h"
#include "hardtool/ToolIcon.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/Icon.h"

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
    , m_hIcon(LoadToolIcon())
{
    m_link.BindTables({ &m_officers, &m_cities, &m_tactics, &m_formations });
}

BOOL CompanionMainDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_settings.SetDefaults();
    m_officers.SetDefaults();
    m_cities.SetDefaults();
    m_tactics = TacticTable {};
    m_formations.SetDefaults();
    m_timer = SetTimer(kPollTimer, kPollPeriodMs, nullptr);
    if (m_timer == 0)
        tk::MessageBox(m_hWnd, "创建定时器失败!!!");
    LoadToolTables();
    return TRUE;
}

void CompanionMainDialog::LoadToolTables()
{
    const auto show = [this](const CString& message) {
        if (!message.IsEmpty())
            tk::MessageBox(m_hWnd, message);
    };
    show(TableReadMessage(ReadSettingsFile(kSettingsFileName, m_settings), "设置参数不完整!", "读设置参数文件失败!(%d, %d)"));
    show(TableReadMessage(ReadOfficerFile(kOfficerFileName, m_officers), "武将配置参数不完整!", "读武将配置文件失败!(%d, %d)"));
    LoadCityTable(false);
    show(TableReadMessage(ReadTacticFile(kTacticFileName, m_tactics), "兵法配置参数不完整!", "读兵法配置文件失败!(%d, %d)"));
    show(TableReadMessage(
        ReadFormationFile(kFormationFileName, m_formations), "阵型配置参数不完整!", "读阵型配置文件失败!(%d, %d)"));
}

bool CompanionMainDialog::AskCityFileName(CString& name)
{
    return AskTableFileName(kCityFileName, name, true);
}

void CompanionMainDialog::LoadCityTable(bool ask)
{
    CString name = kCityFileName;
    if (ask && !AskCityFileName(name))
        return;
    const TableReadResult result = ReadCityFile(name, m_cities);
    CString message = TableReadMessage(result, "都市配置参数不完整!", "读都市配置文件失败!(%d, %d)");
    if (ask && result.kind == TableReadResult::Missing)
        message = "打开都市配置文件失败!";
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
    m_cities.taken = false;
    m_tactics.state &= ~kTableTaken;
    m_formations.state &= ~kTableTaken;
}

void CompanionMainDialog::OnClose()
{
    m_link.RestoreGame();
    if (m_timer != 0)
        KillTimer(m_timer);
    m_timer = 0;
    EndDialog(IDCANCEL);
}

void CompanionMainDialog::Paint() const
{
    if (!IsIconic()) {
        tk::CDialog::Paint();
        return;
    }
    tk::Canvas& canvas = tk::GetCanvas();
    const SIZE size = PixelSize();
    const int x = tk::DialogX(m_template.x), y = tk::DialogY(m_template.y);
    canvas.Fill({ x, y, x + size.cx, y + size.cy }, tk::kFace);
    IconPicture picture;
    if (GetIconPicture(m_hIcon, picture))
        canvas.DrawIcon(x + (size.cx - picture.width + 1) / 2, y + (size.cy - picture.height + 1) / 2, m_hIcon);
}

void CompanionMainDialog::OnPaint()
{
    if (!IsIconic()) {
        tk::CDialog::OnPaint();
        return;
    }
    Paint();
    tk::GetCanvas().Present();
}

LRESULT CompanionMainDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYDRAGICON)
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    return tk::CDialog::WindowProc(message, wParam, lParam);
}

/*
 * Runs the link to the game from two window timers and holds the settings and tables that the link
 * reads and corrects. The constructor lends the link those tables by address and start-up fills
 * them, first with defaults and then from files. The slow timer runs an engine pass through Tick;
 * the fast one drains the game's reports, which may start a pass of their own or move m_paused.
 * Accepted settings reach the game through the same Tick, and closing restores the game before the
 * timers stop.
 */
#include "hardtool/CompanionMainDialog.h"

#include "hardtool/SettingsDialog.h"
#include "hardtool/ToolIcon.h"
#include "platform/gamelink/LinkFrame.h"
#include "platform/toolkit/Canvas.h"
#include "platform/win32/Icon.h"

const tk::DialogTemplate& MainDialogTemplate()
{
    using tk::ControlKind;
    // Built on the first call and kept for the run, so the returned reference stays valid for the
    // dialog.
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
    // The link receives addresses of members, so the tables may be assigned to, as OnInitDialog
    // does, but must stay in place as objects.
    m_link.BindTables({ &m_officers, &m_cities, &m_tactics, &m_formations });
    m_link.BindOwner(this);
}

BOOL CompanionMainDialog::OnInitDialog()
{
    tk::CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_paused = false;
    // The defaults must come before LoadToolTables, which reads the files over them; the other
    // order would wipe what the files gave.
    m_settings.SetDefaults();
    m_officers.SetDefaults();
    m_cities.SetDefaults();
    m_tactics = TacticTable {};
    m_formations.SetDefaults();
    m_timer = SetTimer(kPollTimer, kPollPeriodMs, nullptr);
    if (m_timer == 0)
        tk::MessageBox(m_hWnd, "创建定时器失败!!!");
    else
        m_reportTimer = SetTimer(kGameReportTimer, kGameReportPeriodMs, nullptr);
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
    LoadTacticTable();
    LoadFormationTable();
}

void CompanionMainDialog::LoadTacticTable()
{
    const CString message
        = TableReadMessage(ReadTacticFile(kTacticFileName, m_tactics), "兵法配置参数不完整!", "读兵法配置文件失败!(%d, %d)");
    if (!message.IsEmpty())
        tk::MessageBox(m_hWnd, message);
}

void CompanionMainDialog::LoadFormationTable()
{
    const CString message = TableReadMessage(
        ReadFormationFile(kFormationFileName, m_formations), "阵型配置参数不完整!", "读阵型配置文件失败!(%d, %d)");
    if (!message.IsEmpty())
        tk::MessageBox(m_hWnd, message);
}

bool CompanionMainDialog::AskCityFileName(CString& name)
{
    return AskTableFileName(kCityFileName, name, true);
}

void CompanionMainDialog::LoadCityTable(bool ask)
{
    // A cancelled choice returns before the table is touched. Without ask, the standard name is
    // used as it stands.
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
    // The tests against 0 keep a timer that was not set, or that OnClose has cleared, from
    // matching.
    if (m_timer != 0 && id == m_timer)
        Tick(TickPoll);
    else if (m_reportTimer != 0 && id == m_reportTimer)
        TakeGameMessages();
}

void CompanionMainDialog::Tick(TickMode mode)
{
    // Taken before the pass because the pass itself may attach. Just the change from unattached to
    // attached clears the pause, so a pause left by an earlier game ends while one on a running
    // link survives ordinary passes.
    const bool attached = m_link.IsAttached();
    const CString status = m_link.Tick(mode, m_settings);
    if (!attached && m_link.IsAttached())
        m_paused = false;
    if (!status.IsEmpty())
        SetDlgItemText(IDC_STATUS, status);
}

bool CompanionMainDialog::CheckGameVersion()
{
    uint32_t version = 0;
    return m_link.ReadGameVersion(version) && version == gamelink::kGameVersion;
}

bool CompanionMainDialog::WriteRegionOwners(bool on)
{
    // The link asks its owner, and the owner calls the link's method of the same name; that method
    // must not ask the owner again, or the two would recurse.
    return m_link.WriteRegionOwners(on);
}

void CompanionMainDialog::TakeGameMessages()
{
    GameMessage message;
    // The game waits for the answer, so the report is handled first. Answering earlier would let
    // the game run on before a pass started by the report had written the tables.
    while (m_link.NextGameMessage(message)) {
        OnGameMessage(message.kind, message.argument);
        m_link.AnswerGameMessage(message);
    }
}

void CompanionMainDialog::OnGameMessage(uint16_t kind, uint32_t argument)
{
    // The start-up controller's modes the pause follows.
    constexpr uint32_t kModeScenarioChoice = 1020;
    constexpr uint32_t kModeMainMenu = 1003;
    constexpr uint32_t kModeNewGameStarts = 0;
    // For example, 1020 sets the pause, a load result that follows is ignored, and mode 0 then
    // runs the new-game pass and clears it. Without the 1020, mode 0 does nothing.
    if (!m_paused) {
        if (kind == gamelink::kLoadResultFrame && argument != 0)
            Tick(TickReload);
        else if (kind == gamelink::kStartupModeFrame && argument == kModeScenarioChoice)
            m_paused = true;
        return;
    }
    if (kind != gamelink::kStartupModeFrame)
        return;
    if (argument == kModeMainMenu) {
        m_paused = false;
    } else if (argument == kModeNewGameStarts) {
        Tick(TickNewGame);
        m_paused = false;
    }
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
        // Stored before the pass, because Tick hands m_settings to the link.
        m_settings = dialog.Values();
        Tick(TickApplySettings);
        return;
    }
    // Values the table dialogs took from the game are taken afresh next time.
    m_cities.taken = false;
    // Clearing the one bit leaves kTableFromFile as it was, so values read from a file still keep
    // the game's from being taken.
    m_tactics.state &= ~kTableTaken;
    m_formations.state &= ~kTableTaken;
}

void CompanionMainDialog::RestoreGame()
{
    m_link.RestoreGame();
}

void CompanionMainDialog::OnClose()
{
    RestoreGame();
    if (m_timer != 0)
        KillTimer(m_timer);
    if (m_reportTimer != 0)
        KillTimer(m_reportTimer);
    // With the ids at 0, a timer message still in the queue matches nothing in OnTimer.
    m_timer = m_reportTimer = 0;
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
    // The + 1 puts an odd spare pixel on the left and top: a 32-pixel icon on a 37-pixel face
    // starts at 3 and leaves 2 on the right.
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
    // The result of this message is the icon handle itself, hence the cast.
    if (message == WM_QUERYDRAGICON)
        return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    return tk::CDialog::WindowProc(message, wParam, lParam);
}

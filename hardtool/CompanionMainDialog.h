// The tool's one main dialog: it lives for the whole run and holds all of
// the tool's state (the settings, the tables' marks, the link to the game,
// the pause that the game's reports set), shows the engine's status line,
// handles the game's reports and opens the settings dialog.
#pragma once

#include "hardtool/GameLink.h"
#include "hardtool/OfficerTable.h"
#include "hardtool/ToolSettings.h"
#include "platform/toolkit/Dialog.h"

constexpr int kMainDialogTemplate = 102;
constexpr char kMainDialogCaption[] = "Quendra><";
constexpr int IDC_STATUS = 1001;
constexpr int IDC_SETTINGS = 1011;
constexpr UINT_PTR kPollTimer = 39;
constexpr UINT kPollPeriodMs = 1000;
// The game waits while the tool handles one of its reports, so the channel
// is looked at far more often than the engine's pass runs.
constexpr UINT_PTR kGameReportTimer = 41;
constexpr UINT kGameReportPeriodMs = 50;

const tk::DialogTemplate& MainDialogTemplate();

class SettingsDialog;

class CompanionMainDialog : public tk::CDialog, public IGameLinkOwner {
public:
    // Loads the tool's icon; hands the link the tables and itself.
    explicit CompanionMainDialog(IGameLink& link);

    // Start-up: the icon as the window's big and small one, the attach
    // state reset, the defaults, timer 39 (a message when it cannot be set;
    // the dialog then never ticks) and the report timer, the tables read.
    BOOL OnInitDialog() override;
    // Timer 39 runs the engine's pass; the report timer takes the game's reports.
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The close box and Esc restore the game, stop the timers and end the
    // dialog; Enter takes the same way (the dialog has no OK button).
    void OnClose() override;
    // Puts the game back as it was before the tool changed it.
    void RestoreGame();
    void OnOK() override { OnClose(); }
    void OnCancel() override { OnClose(); }
    // Minimised, the dialog shows its icon centred on its face; otherwise
    // it paints as any dialog.
    void OnPaint() override;
    void Paint() const override;
    // The icon dragged for the minimised dialog: its own.
    HICON OnQueryDragIcon() const { return m_hIcon; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // One engine pass; its answer goes to the status line. An attach clears the pause.
    void Tick(TickMode mode);
    // True when the game the link has reached states the build the tool is written for.
    bool CheckGameVersion() override;
    // Asks the game to set the owning cities of the seven regional
    // facilities (on: the correction, off: the game's own); true when asked.
    bool WriteRegionOwners(bool on) override;
    // A report of the game. Unpaused: a load writes the tables again, the
    // scenario choice pauses. Paused: back to the main menu ends the pause,
    // the finished start-up writes the tables into the new game and ends it;
    // everything else is let be.
    void OnGameMessage(uint16_t kind, uint32_t argument);
    // Hands every report the game has sent to OnGameMessage and tells the
    // game, which waits for that, when each has been handled.
    void TakeGameMessages();
    bool IsPaused() const { return m_paused; }
    // Button 1011: the settings dialog on a copy of the settings.
    void OnSettings();
    // The five tables' files from the current folder, in turn; a problem
    // with one shows its message and loading goes on.
    void LoadToolTables();
    // Reads the city file; with `ask`, from a file the user chooses (nothing
    // when he cancels; a file that cannot be opened is then reported).
    void LoadCityTable(bool ask);
    // Read the tactic and formation files of the current folder; a short or
    // unreadable file is reported, a missing one is not.
    void LoadTacticTable();
    void LoadFormationTable();

    ToolSettings& Settings() { return m_settings; }
    IGameLink& Link() { return m_link; }
    OfficerTable& Officers() { return m_officers; }
    CityTable& Cities() { return m_cities; }
    TacticTable& Tactics() { return m_tactics; }
    FormationTable& Formations() { return m_formations; }
    UINT_PTR TimerId() const { return m_timer; }
    HICON Icon() const { return m_hIcon; }
    CString StatusText() const { return GetDlgItemText(IDC_STATUS); }

protected:
    // Runs the settings dialog modally and answers IDOK or IDCANCEL.
    virtual INT_PTR RunSettingsDialog(SettingsDialog& dialog);
    // The open dialog for "读取配置": false when the user cancels.
    virtual bool AskCityFileName(CString& name);

private:
    IGameLink& m_link;
    HICON m_hIcon = nullptr;
    ToolSettings m_settings;
    OfficerTable m_officers;
    CityTable m_cities;
    TacticTable m_tactics;
    FormationTable m_formations;
    UINT_PTR m_timer = 0;
    UINT_PTR m_reportTimer = 0;
    bool m_paused = false; // from the scenario choice until the new game starts or the menu returns
};

// The settings dialog (template 131): its own copy of the 66 values, taken
// back by the main dialog only when it ends with OK.
#pragma once

#include "hardtool/ToolSettings.h"
#include "platform/toolkit/Dialog.h"

constexpr int kSettingsDialogTemplate = 131;
constexpr int IDC_SAVE_SETTINGS = 1004;
constexpr int IDC_PLAYER_FORCE = 1010;
constexpr int IDC_OFFICER_TABLE = 1006;
constexpr int IDC_CITY_TABLE = 1007;
constexpr int IDC_TACTIC_TABLE = 1008;
constexpr int IDC_FORMATION_TABLE = 1009;
constexpr char kSplitPointOrderMessage[] = "分隔点大小关系错误!";
// The player-force menu's commands: the first plus the force's index.
constexpr UINT kFirstForceCommand = 32771;
constexpr UINT kLastForceCommand = 32820;

class CompanionMainDialog;

const tk::DialogTemplate& SettingsDialogTemplate();

class SettingsDialog : public tk::CDialog {
public:
    SettingsDialog(CompanionMainDialog& main, const ToolSettings& values);

    // Fills the check boxes and fields from the values.
    BOOL OnInitDialog() override;
    // Takes the values from the controls: a field that holds no number, or
    // one outside its limits, gets the standard message and the focus, and
    // nothing is taken.
    bool TakeValues();
    // Takes the values and checks the three split triples; on a decreasing
    // pair the focus goes to its left field and the user is told. Answers
    // whether the values may be used.
    bool ValidateSplitPoints();
    // Button 1004: the values shown, taken and checked, into a settings file
    // the user names (the settings file of the current folder unless told
    // otherwise). They reach the tool's settings only through OK.
    void SaveSettingsFile();
    // Buttons 1006..1009 open the officer, city, tactic and formation dialogs
    // on the main dialog's tables.
    // Button 1010: while the tool is attached, the menu of the forces a
    // player may take (the ruler's name, checked when the player has it);
    // choosing one switches it. Not attached, or the game unreadable: nothing.
    void ShowPlayerForceMenu();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The focus after a failed check (the control id), 0 before.
    int FocusControl() const { return m_focus; }

    void OnOK() override;

    ToolSettings& Values() { return m_values; }
    const ToolSettings& Values() const { return m_values; }

protected:
    // Shows the menu; answers the chosen command (0: none).
    virtual UINT RunPlayerForceMenu(const std::vector<tk::MenuItem>& items, POINT topLeft);
    // The save dialog: false when the user cancels.
    virtual bool AskSaveFileName(CString& name);
    // Runs a table dialog modally.
    virtual INT_PTR RunTableDialog(tk::CDialog& dialog);

private:
    CompanionMainDialog& m_main;
    ToolSettings m_values;
    int m_focus = 0;
};

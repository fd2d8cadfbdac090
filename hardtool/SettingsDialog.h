// The settings dialog (template 131): its own copy of the 66 values, taken
// back by the main dialog only when it ends with OK.
#pragma once

#include "hardtool/ToolSettings.h"
#include "platform/toolkit/Dialog.h"

constexpr int kSettingsDialogTemplate = 131;
constexpr int IDC_SAVE_SETTINGS = 1004;
constexpr int IDC_PLAYER_FORCE = 1010;
constexpr char kSplitPointOrderMessage[] = "分隔点大小关系错误!";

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
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The focus after a failed check (the control id), 0 before.
    int FocusControl() const { return m_focus; }

    void OnOK() override;

    ToolSettings& Values() { return m_values; }
    const ToolSettings& Values() const { return m_values; }

protected:
    // The save dialog: false when the user cancels.
    virtual bool AskSaveFileName(CString& name);

private:
    CompanionMainDialog& m_main;
    ToolSettings m_values;
    int m_focus = 0;
};

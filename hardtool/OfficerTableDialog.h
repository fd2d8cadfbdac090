// The officer dialog (template 132, "武将配置"): edits the officer table of
// the main dialog, officer by officer (the highest tactic of each row, as
// nine radio groups) and pair by pair (a scroll bar steps through the 116
// intimacy pairs), and the "精进" cap; saves it into an officer file.
// Values are stored into the table when the user moves to another pair,
// saves or closes with "确定"; Esc and the close box drop only the unstored
// edits of the current officer and pair and the cap.
#pragma once

#include "hardtool/OfficerTable.h"
#include "platform/toolkit/Dialog.h"

constexpr int IDC_OFFICER_LIST = 1119;
constexpr int IDC_FIRST_LEVEL_RADIO = 1056; // row r, position p: 1056 + 4r + p
constexpr int IDC_PAIR_SCROLL = 1115;
constexpr int IDC_PAIR_INDEX = 1045;
constexpr int IDC_PAIR_A = 1116;
constexpr int IDC_PAIR_B = 1117;
constexpr int IDC_PAIR_INTIMACY = 1118;
constexpr int IDC_PROFICIENCY_CAP = 1120;
constexpr int IDC_SAVE_OFFICERS = 1136;
constexpr int IDC_OFFICERS_OK = 1055;

const tk::DialogTemplate& OfficerDialogTemplate();

class OfficerTableDialog : public tk::CDialog {
public:
    explicit OfficerTableDialog(OfficerTable& table);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The pair scroll bar: the arrows and the page areas step to the
    // previous or next pair once the current one is taken and stored.
    void OnScroll(UINT code, int pos, int id) override;
    // Enter never closes the dialog.
    void OnOK() override { }

    // Unpacks an officer's word into the radio groups.
    void ShowOfficer(int officer);
    // Packs the radio groups into the current officer's word.
    bool StoreOfficer();
    // Takes the three pair fields with their limits into the current pair.
    bool StorePair();
    void ShowPair();
    // "保存配置": the current officer and pair stored, the cap taken, then
    // the table into a file the user names.
    void SaveOfficerFile();

    int CurrentOfficer() const { return m_officer; }
    int CurrentPair() const { return m_pair; }

protected:
    // The save dialog: false when the user cancels.
    virtual bool AskSaveFileName(CString& name);

private:
    bool TakeCap();

    OfficerTable& m_table;
    int m_officer = 0;
    int m_pair = 0;
    int m_cap = 0;
};

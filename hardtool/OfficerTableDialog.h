// The officer dialog (template 132, "武将配置"): edits the officer table of
// the main dialog, officer by officer (the highest tactic of each row, as
// nine radio groups) and pair by pair (a scroll bar steps through the 116
// intimacy pairs), and the "精进" cap; saves it into an officer file.
// Values are stored into the table when the user moves to another pair,
// saves or closes with "确定"; Esc and the close box drop only the unstored
// edits of the current officer and pair and the cap.
#pragma once

#include <string>
#include <vector>

#include "hardtool/GameLink.h"
#include "hardtool/OfficerTable.h"
#include "platform/toolkit/Dialog.h"

constexpr int IDC_OFFICER_LIST = 1119;
constexpr int IDC_OFFICER_NAME = 1043;
// The name field's font: 16 pixels high (8 wide for a half-width character).
constexpr int kNameFontPixels = 16;
constexpr int IDC_OFFICER_STATUS = 1135;
constexpr int IDC_FIRST_ABILITY = 1092; // 统率, 武力, 智力, 政治
constexpr int IDC_FIRST_MASTERY = 1096;
constexpr int IDC_FIRST_PROFICIENCY = 1105;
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

// The status texts the dialog shows, by the game's status (outside 0..9: "无效").
const char* OfficerStatusText(int status);

// An officer the dialog lists: the game's values, read afresh at each opening.
struct ListedOfficer {
    std::string name; // code page 936
    int status = 10;
    int abilities[4] = {};
    int proficiency[kTacticRows] = {};
    unsigned mastered = 0; // bit r: row r
    unsigned learned = 0; // bit n: tactic n (0..30)
};

class OfficerTableDialog : public tk::CDialog {
public:
    // The link gives the game's officers to list; without one (or unlinked)
    // the list stays empty.
    explicit OfficerTableDialog(OfficerTable& table, IGameLink* link = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The pair scroll bar: the arrows and the page areas step to the
    // previous or next pair once the current one is taken and stored.
    void OnScroll(UINT code, int pos, int id) override;
    // Enter searches by the focused field and never closes the dialog.
    void OnOK() override { Search(); }

    // The listed officer's game values (when listed) and the officer's word
    // in the radio groups; its list row selected.
    void ShowOfficer(int officer);
    // The search of the focused field: the name, the status text or an
    // ability within its tolerance, among the listed officers after the
    // current one, wrapping; the first match becomes current.
    void Search();
    // Makes an officer current after storing the current one; false (and
    // nothing changed) when storing fails.
    bool ChangeOfficer(int officer);
    // Takes every field with its limits (the cap into the dialog's copy)
    // and packs the radio groups into the current officer's word; false,
    // with nothing changed, when a field is out of its limits.
    bool StoreOfficer();
    // Takes the three pair fields with their limits into the current pair.
    bool StorePair();
    void ShowPair();
    // "保存配置": the current officer (with the cap) and pair stored, then
    // the table into a file the user names.
    void SaveOfficerFile();

    int CurrentOfficer() const { return m_officer; }
    int Listed() const { return static_cast<int>(m_listed.size()); }
    int CurrentPair() const { return m_pair; }

protected:
    // The save dialog: false when the user cancels.
    virtual bool AskSaveFileName(CString& name);

private:
    bool TakePair(int& a, int& b, int& intimacy);
    void ListGameOfficers();
    // Sets a field's text only when it differs; a changed search field
    // forgets its remembered search.
    void ShowField(int id, const CString& text);
    void ForgetSearch(int id);
    bool Matches(int officer, int field, const CString& text, int target) const;

    OfficerTable& m_table;
    IGameLink* m_link;
    std::vector<ListedOfficer> m_listed;
    CString m_searchName; // the remembered name search; empty: none
    int m_searchAbility[4] = { 255, 255, 255, 255 }; // 255: none
    int m_officer = 0;
    int m_pair = 0;
    int m_cap = 0;
    bool m_storing = false; // the officer's fields are being taken
};

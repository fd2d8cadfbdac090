// The city, tactic and formation dialogs (templates 133, 134, 135). Each
// lists the game's objects by name, takes the game's values into its table
// while both of the table's marks are clear, shows and stores the selected
// object's entry field by field with the fields' limits, and saves its table
// into a file. The city dialog also loads a city file and carries the
// synchronisation check box.
#pragma once

#include <vector>

#include "hardtool/GameLink.h"
#include "hardtool/ObjectTables.h"
#include "platform/toolkit/Dialog.h"

class CompanionMainDialog;

constexpr int IDC_CITY_LIST = 1121;
constexpr int IDC_CITY_TACTIC = 1122;
constexpr int IDC_CITY_SYNC = 1133;
constexpr int IDC_SAVE_CITIES = 1131;
constexpr int IDC_LOAD_CITIES = 1132;
constexpr int IDC_TACTIC_LIST = 1138;
constexpr int IDC_SAVE_TACTICS = 1142;
constexpr int IDC_FORMATION_LIST = 1149;
constexpr int IDC_SAVE_FORMATIONS = 1153;

// A value of an entry and the control that shows it.
struct TableField {
    enum Kind { Edit, Check, DropDown } kind;
    int control;
    int minValue, maxValue; // an edit's limits
};

class ObjectTableDialog : public tk::CDialog {
public:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter: nothing (the dialog closes by "确定").
    void OnOK() override { }

    // Puts object i's entry into the controls and selects its row; with
    // nothing listed, the dialog's starting values.
    void ShowObject(int index);
    // Makes object i current (unstored edits of the current one dropped) and shows it.
    void MakeCurrent(int index);
    // Takes the fields with their limits into the current entry; false (the
    // standard message shown, nothing stored) on a fault. Nothing listed:
    // nothing stored.
    bool StoreObject();
    // "保存配置": the current entry stored, then the table into a file the user names.
    void SaveTableFile();
    // "确定": the current entry stored, then the dialog ends.
    virtual void OnConfirm();

    int Listed() const { return m_listed; }
    int Current() const { return m_current; }

protected:
    ObjectTableDialog(const tk::DialogTemplate& t, IGameLink& link, int listId, int saveId, LPCSTR fileName,
        std::vector<TableField> fields);

    // Reads the game's objects, lists them and takes their values while
    // the table's marks allow; answers the number listed.
    virtual int ListGameObjects() = 0;
    virtual void GetEntry(int index, std::vector<int>& values) const = 0;
    virtual void SetEntry(int index, const std::vector<int>& values) = 0;
    virtual std::vector<int> StartingValues() const = 0;
    virtual CString WriteTable(LPCSTR name) const = 0;
    virtual bool AskSaveFileName(CString& name);

    // Reads the game's records of `table` (unlinked: none; a failed read
    // shows `readFailed`) and lists their names as "%02d %s". A row the list
    // refuses shows `refused` and ends the listing when `stopAtRefusal`, and
    // is passed over otherwise; answers the number of objects gone through.
    template <class Record>
    int ListGameRecords(gamelink::SnapshotTable table, std::vector<Record>& records, LPCSTR readFailed, LPCSTR refused,
        bool stopAtRefusal);
    // Adds a row to the list; answers its index, below 0 when the list refuses it.
    virtual int AddListRow(LPCSTR row);

    IGameLink& m_link;

private:
    void PutValues(const std::vector<int>& values);

    int m_listId;
    int m_saveId;
    LPCSTR m_fileName;
    std::vector<TableField> m_fields;
    int m_listed = 0;
    int m_current = 0;
};

class CityTableDialog : public ObjectTableDialog {
public:
    explicit CityTableDialog(CompanionMainDialog& main);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnConfirm() override;
    // "读取配置": the main dialog reads a city file the user chooses; city 0 is shown.
    void LoadCityFile();

protected:
    int ListGameObjects() override;
    void GetEntry(int index, std::vector<int>& values) const override;
    void SetEntry(int index, const std::vector<int>& values) override;
    std::vector<int> StartingValues() const override;
    CString WriteTable(LPCSTR name) const override;

private:
    CompanionMainDialog& m_main;
    CityTable& m_table;
};

class TacticTableDialog : public ObjectTableDialog {
public:
    TacticTableDialog(IGameLink& link, TacticTable& table);

protected:
    int ListGameObjects() override;
    void GetEntry(int index, std::vector<int>& values) const override;
    void SetEntry(int index, const std::vector<int>& values) override;
    std::vector<int> StartingValues() const override { return { 10, 9, 100 }; }
    CString WriteTable(LPCSTR name) const override { return WriteTacticFile(name, m_table); }

private:
    TacticTable& m_table;
};

class FormationTableDialog : public ObjectTableDialog {
public:
    FormationTableDialog(IGameLink& link, FormationTable& table);

protected:
    int ListGameObjects() override;
    void GetEntry(int index, std::vector<int>& values) const override;
    void SetEntry(int index, const std::vector<int>& values) override;
    std::vector<int> StartingValues() const override { return { 10, 10, 10, 10, 10, 2, 1, 1, 0 }; }
    CString WriteTable(LPCSTR name) const override { return WriteFormationFile(name, m_table); }

private:
    FormationTable& m_table;
};

const tk::DialogTemplate& CityDialogTemplate();
const tk::DialogTemplate& TacticDialogTemplate();
const tk::DialogTemplate& FormationDialogTemplate();

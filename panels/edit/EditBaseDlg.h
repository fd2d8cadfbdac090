// The data editor's base: a dialog that shows one record of a list for
// editing beside a column of the list's names. Each editable row is a button
// labelled with its parameter and followed by its value; pressing it opens
// the number pad or toggles a flag, and the new value is written into the
// record at once. There is no OK: 取消 puts the record back to its
// reference copy. Mode 0 is the in-game layout, mode 1 the start-up one.
#pragma once

#include <memory>
#include <vector>

#include "panels/info/RecordBrowseDlg.h"
#include "panels/list/ListControls.h"
#include "ui/dialog/SysBtn.h"

class CGameData;
class CVisualObject;

// What the editor asks the number pad for: the range, the value it opens
// at, its layout (1 start-up), its title and one preview row.
struct EditPadRequest {
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    int mode = 0;
    LPCSTR title = nullptr;
    LPCSTR rowLabel = nullptr;
    int rowCurrent = 0;
};
// Runs the pad: true with the entered value after OK, false (value
// untouched) after cancel. The program's runs the number pad dialog; tests
// install a scripted one.
using EditNumberPad = bool (*)(const EditPadRequest& request, int& value);
// Answers the pad it replaces; null puts the number pad dialog back.
EditNumberPad SetEditNumberPad(EditNumberPad pad);
// Runs the installed pad.
bool RunEditNumberPad(const EditPadRequest& request, int& value);

// A parameter row: button flags, place, label width, gap, value width (0
// none), parameter (-1 none) and the value's alignment (1 right, 2 centred).
struct EditRowDesc {
    DWORD flags;
    int x;
    int y;
    int labelWidth;
    int gap;
    int valueWidth;
    int paramId;
    int alignment;
};

class CEditBaseDlg : public CRecordBrowseDlg {
    DECLARE_DYNAMIC(CEditBaseDlg)
public:
    static constexpr int kRestoreId = 11033;
    static constexpr int kFirstName = kFirstEntry;
    static constexpr int kFirstRow = 1000;
    static constexpr int kCloseHelp = 8354;
    static constexpr int kMaxOwnControls = 80;
    // Where the city and facility editors show the map around their record.
    static constexpr RECT kSnapshotRect {122, 129, 634, 385};
    static constexpr LONG kSnapshotDepth = 6;

    // The dialog rect's height picks the name rows in mode 0; the kind's own
    // entries come after the base's.
    CEditBaseDlg(int templateId, const RECT& rect, const CGameDataList* list, CGameData* first, int explanation,
        int nameParam, BOOL startup, const DialogControl* kindControls = nullptr, int kindControlCount = 0);
    ~CEditBaseDlg() override;

    int GetMode() const { return m_mode; }
    int GetCurrentPosition() const { return GetShownIndex(); }
    CGameData* GetCurrentRecord() const { return GetShownRecord(); }
    // Mode 1: 21; mode 0 by the dialog's height: 13 below 596, 14 up to 740, 20 above.
    int GetVisibleRowCount() const;
    int GetNameRowCount() const { return GetEntryCount(); }
    const CString& GetRowValueText(int row) const;
    int GetCurrentRestoreHelpId() const { return m_restoreHelp; }
    // The row entries of the table, for the constructor of a subclass.
    static int MakeRowControls(const EditRowDesc* rows, int count, DialogControl* out);
    // Shows record i of the list.
    void ShowPosition(int i);

    // The subclasses' hooks.
    virtual int GetControlHelpId(int id);
    virtual void BuildEditLayout();
    // False when the record at the current position is not of the kind.
    virtual BOOL LoadRecord() { return GetCurrentRecord() != nullptr; }
    virtual void ShowHoverHelp(int id);
    virtual int GetFieldHelpId(int) { return -1; }
    // Edits: the rows, toggles and 取消.
    virtual void OnEditCommand(int) { }
    virtual CDIB* GetKindControlPicture(int) { return nullptr; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int CreateControls() override;
    CDIB* GetOwnControlPicture(int id) override;
    void OnEntryPicked(int index) override { ShowPosition(index); }

protected:
    void SetRestoreHelpIds(int enabled, int disabled);
    void EnableRestore(BOOL enable);
    // Rows 1000 + i of the table, with their labels and value plates.
    void AddParamRows(const EditRowDesc* rows, int count);
    // Alignment 2 takes the row's own.
    void SetParamValueText(int row, LPCSTR text, int alignment = 2);
    void RefreshParamValues();
    void SetNameText(LPCSTR text);
    void SetSecondText(LPCSTR text);
    // Runs the installed pad.
    bool AskNumber(const EditPadRequest& request, int& value) const;
    // Every control of the kind gets a text button of its own.
    CVornTextBtn* RowButton(int id);

private:
    void OnHoverObject(CVisualObject* object) override;

    int m_mode = 0;
    int m_height = 0;
    int m_restoreHelp = -1;
    int m_restoreEnabledHelp = -1;
    int m_restoreDisabledHelp = -1;
    std::vector<DialogControl> m_controls;
    CListDlgButton m_restoreButton;
    CVornText m_nameText;
    CVornText m_secondText;
    const EditRowDesc* m_rows = nullptr;
    int m_rowCount = 0;
    std::vector<std::unique_ptr<CVornText>> m_rowValues;
    std::vector<CString> m_rowShown;
    std::vector<std::unique_ptr<CVornTextBtn>> m_kindButtons;
    std::vector<int> m_kindButtonIds;
};

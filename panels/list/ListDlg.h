// The two lower classes of every list dialog. CListBaseDlg keeps the rows
// (records with flags, in storage the list kind owns), the selection rules,
// the options word, the maximum selection and the check callback.
// CGameListDlg shows a page of up to 15 rows as one text line each, its
// columns built from the records' parameter interface, sorts by a clicked
// header (stably, hidden values last both ways), and adds the check-box
// column and the single-pick shortcut. Texts are fixed pitch: 8 pixels a byte.
#pragma once

#include "panels/list/ListControls.h"
#include "ui/PagingCursor.h"
#include "ui/dialog/VornDlg.h"
#include "world/lists/GameDataList.h"
#include "world/lists/ListRows.h"

// A page (tab) of a list kind: its column ids and its name.
struct ListPage {
    const BYTE* ids;
    int idCount;
    LPCSTR tabName;
};

// One constant record per list kind.
struct ListDlgTemplate {
    LPCSTR title; // the selection title
    int helpNumber; // the dialog number by which help finds its page
    const BYTE* columnIds; // the kind's first page
    int columnCount;
    int fixedFirstColumn; // shown first on every page; -1 none
    const ListPage* pages;
    int pageCount;
};

// The dialog's current columns.
struct ListColumnSet {
    const BYTE* ids = nullptr;
    int count = 0;
    int fixedFirst = -1;

    int Size() const { return fixedFirst >= 0 ? count + 1 : count; }
    // Column 0 is the fixed id when there is one; -1 outside the range.
    int IdAt(int c) const;
};

// Non-zero when the records may be selected together.
using RowCheck = int (*)(const CGameDataList& records);

class CListBaseDlg : public CVornDlg {
    DECLARE_DYNAMIC(CListBaseDlg)
public:
    // Options word bits.
    static constexpr int kNoCancel = 0x1;
    static constexpr int kKeptOption = 0x4;
    static constexpr int kSelectable = 0x10000;
    static constexpr int kSingleChoice = 0x20000;
    // The constructor's option that asks for a single choice with maximum 1.
    static constexpr int kAskSingleChoice = 0x2;

    CListBaseDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate, const CGameDataList* list,
        int maxSelect, int options);

    void SetNoCancel(bool on) { SetOption(kNoCancel, on); }
    void SetSelectable(bool on) { SetOption(kSelectable, on); }
    void SetSingleChoice(bool on) { SetOption(kSingleChoice, on); }
    int GetOptions() const { return m_options; }
    int GetMaxSelect() const { return m_maxSelect; }
    void SetRowCheck(RowCheck check) { m_check = check; }
    LPCSTR GetTitle() const { return m_title; }
    int GetHelpNumber() const { return m_helpNumber; }

    // Mode 0 the current row's record, 4 every row in display order, any
    // other mode m 1..31 the rows whose flag bit m is set; the list is
    // emptied first. Answers the count.
    int GetRows(CGameDataList& list, int mode) const;
    // Sets flag bit m on the first row of each record of the list (clearing
    // it everywhere first unless keep), then ResetRows. m = 1 without keep is
    // the preselection.
    void MarkRows(const CGameDataList& list, int m, bool keep);
    // 0 current-row-set flag, 1 selected, 2 disabled, 3 marked.
    int GetCounter(int i) const { return m_table.GetCounter(i); }
    void RequestRefresh(int bits, bool now);
    int GetPendingRefresh() const { return m_pending; }
    const ListRowTable& GetTable() const { return m_table; }
    ListRowTable& GetTable() { return m_table; }

    bool IsSelectable() const { return (m_options & kSelectable) != 0; }
    bool IsSingleChoice() const { return (m_options & kSingleChoice) != 0; }
    bool IsMultiSelect() const { return IsSelectable() && !IsSingleChoice(); }

    virtual void RefreshList(int bits);
    virtual void ResetRows() { }
    // The click rules.
    virtual void ToggleRow(int row);
    virtual void UpdateRowStates();
    virtual void UpdateRowState(int row);
    virtual bool ShowCheckColumn() const { return IsMultiSelect(); }

protected:
    void SetOption(int bit, bool on) { m_options = on ? (m_options | bit) : (m_options & ~bit); }
    // The template's help number and title replace the dialog head's; the
    // pending bits, options, maximum and check callback start empty.
    void ApplyTemplate(const ListDlgTemplate* listTemplate);
    // Row i holds the list's i-th record; row 0, when there is one, is current.
    void FillRows(const CGameDataList* list);

    ListRowTable m_table;
    ListRowCounters m_counters;
    LPCSTR m_title = "";
    int m_helpNumber = 0;
    int m_pending = 0;
    int m_options = 0;
    int m_maxSelect = 0;
    RowCheck m_check = nullptr;
};

class CGameListDlg : public CListBaseDlg {
    DECLARE_DYNAMIC(CGameListDlg)
public:
    static constexpr int kRows = 15;
    static constexpr int kHeaders = 20;
    static constexpr int kMaxColumns = 32;
    static constexpr int kFirstRow = 7401;
    static constexpr int kFirstHeader = 7421;
    static constexpr int kFirstCheck = 7461;
    static constexpr int kFirstPage = 7441;
    static constexpr int kLastPage = 7458;
    static constexpr int kRowsX = 133;
    static constexpr int kRowsY = 185;
    static constexpr int kHeaderY = 159;
    static constexpr int kRowPitch = 24;
    static constexpr int kCheckX = 141;
    static constexpr int kCheckColumnWidth = 40;
    static constexpr int kNoCheckColumn = 0x7FFF;
    // Style bits.
    static constexpr BYTE kStyleTwoTabRows = 0x1; // the header 32 pixels lower
    static constexpr BYTE kStylePictureColumn = 0x2; // 56 pixels of pictures left of the rows
    // Refresh bits.
    static constexpr int kRefreshRows = 0x1;
    static constexpr int kRefreshStates = 0x2;
    static constexpr int kRefreshColumns = 0x10;
    static constexpr int kRefreshTexts = 0x20;

    CGameListDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate, const CGameDataList* list,
        int maxSelect, int options);
    ~CGameListDlg() override;

    // The number of row slots: the row count clamped to 9..15.
    int GetPageRows() const;
    // The text of a row: its cells, each as wide as its header.
    void BuildRowText(CString& out, int row) const;
    void SetupColumns(int first);
    void SortByColumn();
    void DrawRows();
    void HandleListControl(int id);

    void RefreshList(int bits) override;
    void ResetRows() override;
    bool ShowCheckColumn() const override;
    virtual bool IsSinglePick() const { return IsSelectable() && m_maxSelect <= 1; }
    virtual void HighlightControl(int id);
    virtual void UpdateButtons() { }
    virtual bool IsTextSortColumn(int) const { return false; }
    virtual int GetTextCacheParam() const { return -1; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL ControlExists(int id) override;
    int CreateControls() override;
    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

    void SetColumns(const ListColumnSet& columns) { m_columns = columns; }
    const ListColumnSet& GetColumns() const { return m_columns; }
    int GetColumnWidth(int c) const { return c >= 0 && c < kMaxColumns ? m_widths[c] : -1; }
    int GetColumnX(int c) const { return c >= 0 && c < kMaxColumns ? m_xs[c] : -1; }
    int GetCheckColumn() const { return m_checkColumn; }
    PagingCursor& GetRowCursor() { return m_rowCursor; }
    PagingCursor& GetColumnCursor() { return m_columnCursor; }
    DWORD GetSortDirections() const { return m_sortDirections; }
    // A page change keeps only column 0's direction.
    void KeepFirstSortDirection() { m_sortDirections &= 1u; }
    void SetStyle(BYTE style) { m_style = style; }
    BYTE GetStyle() const { return m_style; }
    void SetAlternateLook(int alternate) { m_alternate = alternate; }
    CListItemCtrl& GetRowControl(int i) { return m_rowCtrls[i]; }
    CListColumnCtrl& GetHeader(int i) { return m_headers[i]; }
    CListDlgCheckBox& GetCheckBox(int i) { return m_checks[i]; }
    const CRuntimeClass* GetRecordClass() const { return m_recordClass; }

    // The comparisons of the header sort.
    static int CompareRowsByParam(CGameData* a, CGameData* b, int key, BOOL descending);
    static int CompareRowsByParamText(CGameData* a, CGameData* b, int key, BOOL descending);
    // The text cache of the text sort (process-wide, one list at a time).
    static void BuildTextCache(const ListRowTable& rows, int param);
    static void DropTextCache();
    static bool HasTextCache();

protected:
    // The cells of column c for the prototype record: the column's width W,
    // the value's width w and the alignment (column 0 always left).
    struct ColumnCells {
        int id = -1;
        int cells = 0; // W
        int valueWidth = 0; // w
        int alignment = 0;
    };
    ColumnCells MeasureColumn(CGameData* record, int c) const;
    // The offsets the style and the check column add to the rows' and
    // headers' places.
    int OffsetX() const;
    int OffsetY() const;

    const CRuntimeClass* m_recordClass = nullptr;
    DWORD m_sortDirections = 0;
    PagingCursor m_rowCursor;
    PagingCursor m_columnCursor;
    ListColumnSet m_columns;
    int m_widths[kMaxColumns];
    int m_xs[kMaxColumns];
    int m_checkColumn = kNoCheckColumn;
    ColumnCells m_cells[kHeaders]; // as SetupColumns measured them
    int m_measured = 0; // columns measured
    BYTE m_style = 0;
    int m_alternate = 0;
    CListItemCtrl m_rowCtrls[kRows];
    CListColumnCtrl m_headers[kHeaders];
    CListDlgCheckBox m_checks[kRows];

private:
    static void RowTextOfSlot(void* owner, int slot, CString& text);
    // Pressing a header moves the column cursor to it.
    void PressHeaderAt(int x, int y);
    void InitControls();
    void HighlightCursorRow();
    DialogControlEx m_entries[kRows + kHeaders + kRows];
};

/*
 * Runs a list of game records as a dialog: the base class keeps the rows, their flags and the
 * rules of choosing, and the derived class adds the drawn rows, the column headers and the check
 * boxes. A press travels from OnWndMsg or OnCommand to HandleListControl, which hands rows to
 * ToggleRow and headers to SortByColumn, and a refresh then recomputes the disabled flags and
 * redraws the page. Headers stay hidden until a refresh with kRefreshColumns has measured the
 * columns, and row texts are built only when a slot asks for them. A text cache shared by the
 * whole module spares the text sort repeated lookups.
 */
#include "panels/list/ListDlg.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/draw/TextEngine.h"
#include "framework/draw/VisualObject.h"
#include "platform/win32/FileSystem.h"

IMPLEMENT_DYNAMIC(CListBaseDlg, CVornDlg)
IMPLEMENT_DYNAMIC(CGameListDlg, CListBaseDlg)

namespace {

// The common head of the list dialogs: the whole screen, no entries of its
// own (the dialogs add theirs).
DialogTemplate g_listHead {0, "", WS_POPUP, 0, 1, 0, nullptr, {0, 0, CVornDlg::kScreenWidth, CVornDlg::kScreenHeight}};

// The kinds of the entries the list dialog adds.
constexpr int kKindListRow = 47;
constexpr int kKindListHeader = 48;
constexpr int kKindListCheck = 49;
constexpr char kCheckMark[] = "×";

bool InRange(int id, int first, int count)
{
    return id >= first && id < first + count;
}

// The text cache of the text sort.
struct TextCache {
    std::vector<std::string> texts;
    // Maps a record to its position in texts. A position stays right while the vector grows, where
    // a pointer to a string would not.
    std::unordered_map<const CGameData*, int> index;
};
// One cache serves all the dialogs of this module; constructing, destroying or closing a game list
// empties it.
TextCache g_textCache;

std::string ParamText(CGameData* record, int key)
{
    if (!IsGameObjectValid(record))
        return {};
    CString text;
    record->GetParamText(key, text);
    return static_cast<LPCSTR>(text);
}

// The hidden value (-3) stays last both ways; 2 when neither is hidden.
int CompareHidden(int va, int vb, BOOL descending)
{
    // The sort multiplies the result by -1 when descending, so the sign is turned here beforehand:
    // a hidden va gives -1, which becomes 1 and still puts it behind vb.
    if (va == -3)
        return vb == -3 ? 0 : (descending ? -1 : 1);
    if (vb == -3)
        return descending ? 1 : -1;
    return 2;
}

// Gives -1, 0 or 1 by comparing instead of subtracting, so values far apart cannot overflow.
int CompareValues(int va, int vb)
{
    return (va > vb) - (va < vb);
}

void AppendSpaces(std::string& out, int n)
{
    if (n > 0)
        out.append(static_cast<size_t>(n), ' ');
}

} // namespace

// A fixed first column takes position 0 and shifts the others by one, so column 3 then reads
// ids[2]. The result is -1 outside the range or without an id array.
int ListColumnSet::IdAt(int c) const
{
    if (c < 0 || c >= Size())
        return -1;
    if (fixedFirst >= 0)
        return c == 0 ? fixedFirst : (ids ? ids[c - 1] : -1);
    return ids ? ids[c] : -1;
}

// Base ---------------------------------------------------------------------------------------------

CListBaseDlg::CListBaseDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate,
    const CGameDataList* list, int maxSelect, int options)
    : CVornDlg(&g_listHead)
{
    // Without a row buffer the capacity counts as 0, whatever the caller passed, so no row is ever
    // written through a null pointer.
    capacity = rows ? std::max(capacity, 0) : 0;
    m_table.Init(&m_counters, rows, capacity);
    // Must come before the options and the maximum are set below, because it resets both to 0.
    ApplyTemplate(listTemplate);
    FillRows(list);
    // A maximum beyond the rows there are could never be reached.
    m_maxSelect = std::min(maxSelect, capacity);
    // Stands only when nothing can be chosen. With a positive maximum the options are rebuilt, and
    // single choice is granted on the caller's maximum, not the capped one: a maximum of 3 over a
    // capacity of 1 caps to 1 but does not become a single choice.
    m_options = options & 0xFFFF;
    if (maxSelect > 0)
        m_options = (options & kKeptOption) | kSelectable
            | ((options & kAskSingleChoice) && maxSelect == 1 ? kSingleChoice : 0);
}

// Without a template the title and the help number stay as they were, but the pending refresh, the
// options, the maximum and the check are reset either way.
void CListBaseDlg::ApplyTemplate(const ListDlgTemplate* listTemplate)
{
    if (listTemplate) {
        m_helpNumber = listTemplate->helpNumber;
        m_title = listTemplate->title ? listTemplate->title : "";
        m_head.viewId = static_cast<DWORD>(m_helpNumber);
        m_head.title = m_title;
    }
    m_pending = 0;
    m_options = 0;
    m_maxSelect = 0;
    m_check = nullptr;
}

// Copies records until the list or the capacity runs out; records beyond the capacity are left out
// without notice. The first row starts as the current one.
void CListBaseDlg::FillRows(const CGameDataList* list)
{
    if (!list)
        return;
    int i = 0;
    for (CGameDataList::Position pos = list->GetHeadPosition(); pos && i < m_table.GetCapacity();)
        m_table.SetRecord(i++, CGameDataList::GetNext(pos));
    if (i > 0)
        m_table.SetFlags(0, kRowCurrent, kRowFlagsSet);
}

// Empties the list, then fills it by mode: 0 gives the current row, 4 gives every row, and another
// mode from 1 to 31 gives the rows whose flag bit of that number is set, so mode 3 tests the value
// 8. Modes outside 0 to 31 leave the list empty.
int CListBaseDlg::GetRows(CGameDataList& list, int mode) const
{
    list.RemoveAll();
    const int count = m_table.Count();
    if (mode == 0) {
        if (CGameData* current = m_table.GetCurrentRecord(); current && m_table.GetCurrent() < count)
            list.Add(current);
    } else if (mode >= 1 && mode <= 31) {
        const DWORD bit = 1u << mode;
        for (int i = 0; i < count; ++i)
            if (mode == 4 || (m_table.GetFlags(i) & bit))
                list.Add(m_table.GetRecord(i));
    }
    return list.GetCount();
}

// Sets flag bit m on the rows holding the list's records, clearing it everywhere first unless keep
// is set. Bit 4 is refused, as GetRows reads that number as "all rows". Records that are not in
// the table are passed over.
void CListBaseDlg::MarkRows(const CGameDataList& list, int m, bool keep)
{
    const int count = m_table.Count();
    if (count == 0 || m == 4 || m < 0 || m > 31)
        return;
    const DWORD bit = 1u << m;
    if (!keep)
        for (int i = 0; i < count; ++i)
            m_table.SetFlags(i, bit, kRowFlagsClear);
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
        CGameData* record = CGameDataList::GetNext(pos);
        for (int i = 0; i < count; ++i)
            if (m_table.GetRecord(i) == record) {
                m_table.SetFlags(i, bit, kRowFlagsSet);
                // Only the first row with the record is marked; a second row holding the same
                // record stays unmarked.
                break;
            }
    }
    ResetRows();
}

// Collects refresh bits until a call with now set carries them out together: 0x2 asked for earlier
// and 0x8 asked for now reach RefreshList as 0xA.
void CListBaseDlg::RequestRefresh(int bits, bool now)
{
    m_pending |= bits;
    if (!now)
        return;
    BeginUpdate();
    // The bits are taken and cleared before the refresh runs, so a request made during it stays
    // pending instead of being wiped out afterwards.
    const int pending = m_pending;
    m_pending = 0;
    RefreshList(pending);
    EndUpdate();
}

void CListBaseDlg::RefreshList(int bits)
{
    if (bits & 0x2)
        UpdateRowStates();
}

// A single choice selects the row and closes the dialog with 1 at once. Otherwise the press turns
// the selection over within the maximum: once the maximum is reached, a press on an unselected row
// changes nothing. Disabled rows and rows out of range are ignored.
void CListBaseDlg::ToggleRow(int row)
{
    if (!IsSelectable() || row < 0 || row >= m_table.Count() || (m_table.GetFlags(row) & kRowDisabled))
        return;
    if (IsSingleChoice()) {
        m_table.SetFlags(row, kRowCurrent | kRowSelected, kRowFlagsSet);
        EndDialog(1);
        return;
    }
    const int selected = m_table.GetCounter(1);
    if (m_table.GetFlags(row) & kRowSelected) {
        // With a maximum of 1, pressing the selected row again does not clear it.
        if (m_maxSelect > 1)
            m_table.SetFlags(row, kRowSelected, kRowFlagsClear);
    } else if (selected < m_maxSelect) {
        m_table.SetFlags(row, kRowSelected, kRowFlagsSet);
    }
}

void CListBaseDlg::UpdateRowStates()
{
    if (!IsMultiSelect())
        return;
    const int count = m_table.Count();
    for (int i = 0; i < count; ++i)
        UpdateRowState(i);
}

// Decides whether an unselected row can still be chosen. Selected rows are left alone, so that
// they stay open to being deselected even when the maximum is reached. Without a check function
// the maximum alone decides: with 3 of 3 chosen, all other rows become disabled.
void CListBaseDlg::UpdateRowState(int row)
{
    if (!IsMultiSelect() || row < 0 || row >= m_table.Count() || (m_table.GetFlags(row) & kRowSelected))
        return;
    const int selected = m_table.GetCounter(1);
    const bool room = selected < m_maxSelect;
    if (!m_check) {
        m_table.SetFlags(row, kRowDisabled, room ? kRowFlagsClear : kRowFlagsSet);
        return;
    }
    CGameData* record = m_table.GetRecord(row);
    if (!IsGameObjectValid(record))
        return;
    // The check judges the whole set as it would stand after the choice, so the rows already
    // selected are gathered first and the candidate joins them.
    CGameDataList together(record->GetRuntimeClass());
    const int count = m_table.Count();
    for (int i = 0; i < count; ++i)
        if (m_table.GetFlags(i) & kRowSelected)
            together.Add(m_table.GetRecord(i));
    // When the maximum is reached the candidate stays out; the row is disabled below in any case,
    // because room is false.
    if (room)
        together.Add(record);
    const bool allowed = m_check(together) != 0;
    m_table.SetFlags(row, kRowDisabled, allowed && room ? kRowFlagsClear : kRowFlagsSet);
}

// Game list ---------------------------------------------------------------------------------------

CGameListDlg::CGameListDlg(ListRow* rows, int capacity, const ListDlgTemplate* listTemplate,
    const CGameDataList* list, int maxSelect, int options)
    : CListBaseDlg(rows, capacity, listTemplate, list, maxSelect, options)
{
    if (listTemplate)
        m_columns = {listTemplate->columnIds, std::max(listTemplate->columnCount, 0), listTemplate->fixedFirstColumn};
    InitControls();
    m_recordClass = list ? list->GetElementClass() : nullptr;
}

CGameListDlg::~CGameListDlg()
{
    // The window has to go while the object is still a CGameListDlg: virtual calls made later,
    // from the base destructor, would no longer reach this class's OnDestroy.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    DropTextCache();
}

// Lays out the entries in one run of m_entries: rows, then headers, then check boxes, so the array
// must hold 2 * kRows + kHeaders entries. Positions and widths are provisional; CreateControls
// moves the rows and SetupColumns places the headers.
void CGameListDlg::InitControls()
{
    int n = 0;
    for (int i = 0; i < kRows; ++i)
        static_cast<DialogControl&>(m_entries[n++]) = MakeGameControl(kKindListRow, kCtlPushButton | kCtlNoTab,
            static_cast<DWORD>(kFirstRow + i), kRowsX, kRowsY + kRowPitch * i, 0, kRowPitch);
    for (int i = 0; i < kHeaders; ++i)
        static_cast<DialogControl&>(m_entries[n++]) = MakeGameControl(kKindListHeader, kCtlPushButton | kCtlNoTab,
            static_cast<DWORD>(kFirstHeader + i), kRowsX, kHeaderY, 72, CListColumnCtrl::kHeight);
    // The boxes take their presses themselves (a release outside changes nothing).
    for (int i = 0; i < kRows; ++i)
        static_cast<DialogControl&>(m_entries[n++]) = MakeGameControl(kKindListCheck, 0,
            static_cast<DWORD>(kFirstCheck + i), kCheckX, kRowsY + 1 + kRowPitch * i, 16, 16);
    for (DialogControlEx& entry : m_entries)
        AddControlEntry(&entry);
    // Each row control keeps its slot number, not a row index; RowTextOfSlot turns the slot into a
    // row when the text is needed.
    for (int i = 0; i < kRows; ++i)
        m_rowCtrls[i].SetTextSource(&CGameListDlg::RowTextOfSlot, this, i);
    std::fill(std::begin(m_widths), std::end(m_widths), -1);
    std::fill(std::begin(m_xs), std::end(m_xs), -1);
    m_style = 0;
    m_sortDirections = 0;
    m_checkColumn = kNoCheckColumn;
    DropTextCache();
}

// A short list still counts as a page of 9 rows, so callers that touch real rows take the smaller
// of this and the row count. kRows must not fall below 9, as std::clamp needs ordered bounds.
int CGameListDlg::GetPageRows() const
{
    return std::clamp(m_table.Count(), 9, kRows);
}

bool CGameListDlg::ShowCheckColumn() const
{
    return IsMultiSelect() && m_table.Count() > 1 && m_maxSelect > 1;
}

// The shift of rows and data headers to the right: 56 pixels for the picture column, plus the
// check column when it is shown.
int CGameListDlg::OffsetX() const
{
    return ((m_style & kStylePictureColumn) ? 56 : 0) + (ShowCheckColumn() ? kCheckColumnWidth : 0);
}

int CGameListDlg::OffsetY() const
{
    return (m_style & kStyleTwoTabRows) ? 32 : 0;
}

// Works out a column's width in character cells: the wider of value and label, with room for at
// least two cells beyond the label. A label of 4 and a value width of 4 give 6; a value width of 5
// also gives 6. The id stays negative, and nothing is measured, for a column that does not exist.
CGameListDlg::ColumnCells CGameListDlg::MeasureColumn(CGameData* record, int c) const
{
    ColumnCells cells;
    cells.id = m_columns.IdAt(c);
    if (!record || cells.id < 0)
        return cells;
    ParamInfo info;
    record->GetParamInfo(cells.id, info);
    CString label;
    record->GetParamLabel(cells.id, label);
    const int w = info.width, labelBytes = label.GetLength();
    // The first column is left-aligned whatever its record says.
    const int a = c == 0 ? 0 : info.displayKind;
    int W = std::max(w, labelBytes);
    if (W - labelBytes == 0)
        W += 2;
    else if (W - labelBytes == 1)
        W += 1;
    // A centred column needs an even remainder to split on both sides: a value width of 5 in 6
    // cells leaves 1, so the column grows to 7 and has one cell on each side.
    if (a == 2 && W - w > 0 && (W - w) % 2 == 1)
        W += 1;
    cells.cells = W;
    cells.valueWidth = w;
    cells.alignment = a;
    return cells;
}

void CGameListDlg::SetupColumns(int first)
{
    const int count = std::min(m_columns.Size(), kHeaders);
    m_columnCursor.Init(count, kHeaders, -1);
    m_columnCursor.SetPosition(std::clamp(first, 0, std::max(count - 1, 0)));
    std::fill(std::begin(m_widths), std::end(m_widths), -1);
    std::fill(std::begin(m_xs), std::end(m_xs), -1);
    m_measured = 0;
    // Row 0 stands in for all rows when measuring, so an empty table leaves here with no column
    // measured or placed.
    CGameData* prototype = m_table.GetRecord(0);
    if (!prototype)
        return;
    const int dx = OffsetX(), y = kHeaderY + OffsetY();
    int x = kRowsX;
    int used = 0;
    for (int c = 0; c < count; ++c, ++used) {
        const ColumnCells cells = MeasureColumn(prototype, c);
        m_cells[c] = cells;
        CString label;
        prototype->GetParamLabel(cells.id, label);
        // Eight pixels per cell plus eight more match the W + 1 cells that BuildRowText writes for
        // a column; 6 cells make 56 pixels. Changing one side alone would pull the headers away
        // from the values.
        const int width = 8 * cells.cells + 8;
        m_headers[c].SetHeader(label, width, c, m_alternate, 0);
        m_widths[c] = width;
        m_xs[c] = x;
        MoveControl(kFirstHeader + c, x + dx, y);
        ShowControl(kFirstHeader + c);
        x += width;
    }
    for (CListItemCtrl& row : m_rowCtrls)
        row.m_width = static_cast<SHORT>(x - kRowsX);
    // Tells BuildRowText how many entries of m_cells it can use without measuring again.
    m_measured = used;
    m_checkColumn = kNoCheckColumn;
    // The check header takes the first header slot after the data columns although it stands to
    // the left of them: with 5 data columns it is slot 5. HandleListControl recognises it by that
    // number. If the data columns fill all slots, there is no check header.
    if (ShowCheckColumn() && used < kHeaders) {
        m_headers[used].SetHeader(kCheckMark, kCheckColumnWidth, used, m_alternate, 0);
        m_widths[used] = kCheckColumnWidth;
        m_xs[used] = kRowsX;
        MoveControl(kFirstHeader + used, kRowsX + ((m_style & kStylePictureColumn) ? 56 : 0), y);
        ShowControl(kFirstHeader + used);
        m_checkColumn = used++;
    }
    for (int c = used; c < kHeaders; ++c) {
        m_headers[c].SetHeader("", 72, c, m_alternate, 0);
        HideControl(kFirstHeader + c);
    }
}

// Joins the values of a row into a single string, padding each with spaces so that the columns
// line up under their headers. An absent or out-of-range row gives an empty text.
void CGameListDlg::BuildRowText(CString& out, int row) const
{
    out = "";
    CGameData* record = m_table.GetRecord(row);
    if (!record || row >= m_table.Count())
        return;
    std::string line;
    const int count = std::min(m_columns.Size(), kHeaders);
    for (int c = 0; c < count; ++c) {
        // The records of a list share their class: the columns measured on
        // the first row serve every row.
        const ColumnCells cells = c < m_measured ? m_cells[c] : MeasureColumn(record, c);
        CString value;
        record->GetParamText(cells.id, value);
        const LPCSTR text = value;
        const int t = TextMaxLineWidth(text, TRUE), W = cells.cells, w = cells.valueWidth;
        if (t > W) {
            // Too wide: spaces and one asterisk in its place.
            AppendSpaces(line, W - 1);
            // W - 1 spaces, the asterisk and the blank make W + 1 cells, so the columns after it
            // keep their place.
            line += "* ";
            continue;
        }
        int lead = 0, trail = 0;
        switch (cells.alignment) {
        case 1:
            // Right-aligned: with W = 6, w = 4 and t = 3 there are 3 spaces before the value and 1
            // after it, 7 cells in all.
            lead = W - t;
            trail = std::max(t - w, 0) + 1;
            break;
        case 2: {
            // Centred: with W = 7, w = 5 and t = 2 this gives lead 2 and trail 4. The sum of 6 is
            // then split again into 3 and 3, and an odd cell would go behind the value.
            lead = (W - w) / 2 + (w - t) / 2;
            trail = std::max(W - t - lead, 0) + 1;
            if (lead + trail >= 2) {
                const int total = lead + trail;
                lead = total / 2;
                trail = total - lead;
            }
            break;
        }
        default:
            trail = std::max(W - t, 0) + 1;
            break;
        }
        AppendSpaces(line, lead);
        line += text;
        // At least one blank follows each value, so neighbouring columns cannot run together.
        AppendSpaces(line, std::max(trail, 1));
    }
    out = line.c_str();
}

void CGameListDlg::DrawRows()
{
    const int count = m_table.Count();
    const int shown = std::min(GetPageRows(), count);
    const bool checks = ShowCheckColumn();
    // The texts are made when the rows are next drawn: a sort or a click
    // that changes several pages of rows makes only the shown ones, once.
    for (int i = 0; i < shown; ++i) {
        const int row = m_rowCursor.top + i;
        const DWORD flags = m_table.GetFlags(row);
        // A list that allows no choice passes 0 in place of the flags, so its rows show neither
        // selection nor disabling.
        m_rowCtrls[i].SetRowLater(IsSelectable() ? flags : 0, 1);
        if (CVisualObject* object = GetControlObject(kFirstRow + i))
            object->Invalidate();
        if (checks) {
            m_checks[i].SetText((flags & kRowSelected) ? kCheckMark : "");
            if (CVisualObject* object = GetControlObject(kFirstCheck + i))
                object->Invalidate();
        }
    }
}

// The callback that InitControls gave the rows, with the dialog as owner. Adding the cursor's top
// at the time of the call makes a slot show whichever row has been scrolled into it; a slot
// without a row leaves the text untouched.
void CGameListDlg::RowTextOfSlot(void* owner, int slot, CString& text)
{
    auto* dlg = static_cast<CGameListDlg*>(owner);
    const int row = dlg->m_rowCursor.top + slot;
    if (row >= 0 && row < dlg->m_table.Count())
        dlg->BuildRowText(text, row);
}

void CGameListDlg::RefreshList(int bits)
{
    // The base goes first, because DrawRows reads the disabled flags it recomputes. Likewise the
    // columns are measured before the rows are drawn.
    CListBaseDlg::RefreshList(bits);
    if (bits & kRefreshColumns)
        SetupColumns(0);
    if (bits & (kRefreshRows | kRefreshStates | kRefreshTexts))
        DrawRows();
}

// Fits the row cursor to the present row count and brings it to the current row, falling back to
// row 0 when the current one is out of range.
void CGameListDlg::ResetRows()
{
    const int count = m_table.Count();
    m_rowCursor.Init(count, GetPageRows(), 1);
    int position = m_table.GetCurrent();
    if (position < 0 || position >= count)
        position = 0;
    if (count > 0)
        m_table.SetFlags(position, kRowCurrent, kRowFlagsSet);
    m_rowCursor.SetPosition(position);
    HighlightCursorRow();
}

void CGameListDlg::HighlightCursorRow()
{
    if (m_hWnd && m_table.Count() > 0)
        HighlightControl(kFirstRow + m_rowCursor.offset);
}

void CGameListDlg::HighlightControl(int id)
{
    // A control that is hidden or disabled cannot take the highlight, so the earlier one stays.
    if (m_hWnd && IsControlShown(id) && IsControlEnabled(id))
        SetCurrentControl(id);
}

namespace {

// What a row's comparison reads, taken once before the sort, with the row's
// index before it: 16 bytes, so that the sort moves little. The text is
// present where the comparison can come to it: always by text; by value only
// for a hidden value (-1) of a record whose column has alignment 0, the one
// case that falls back to the text.
struct SortKey {
    int value = 0;
    int row = 0;
    const char* text = nullptr;
};

// CompareRowsByParam over taken values.
int CompareKeysByParam(const SortKey& a, const SortKey& b, BOOL descending)
{
    // Two values of -1 are told apart by their texts when a text was taken. A single -1 is
    // compared as a plain number, so it comes before 0 when ascending.
    if (a.text && a.value == -1 && b.value == -1)
        return _mbscmp(a.text, b.text ? b.text : "");
    const int hidden = CompareHidden(a.value, b.value, descending);
    return hidden != 2 ? hidden : CompareValues(a.value, b.value);
}

// CompareRowsByParamText over taken values and texts.
int CompareKeysByText(const SortKey& a, const SortKey& b, BOOL descending)
{
    const int hidden = CompareHidden(a.value, b.value, descending);
    return hidden != 2 ? hidden : _mbscmp(a.text, b.text);
}

// The pointer leads into the cache and holds only until the cache is dropped or rebuilt, which
// must not happen while sort keys are in use. Null means the record has no cached text.
const char* CachedText(CGameData* record)
{
    const auto found = g_textCache.index.find(record);
    return found == g_textCache.index.end() ? nullptr : g_textCache.texts[static_cast<size_t>(found->second)].c_str();
}

// What the comparison of a record reads (an invalid record counts 0); a
// text not in the cache is added to the store.
SortKey TakeKey(CGameData* record, int key, bool byText, std::deque<std::string>& store)
{
    SortKey taken;
    // Even an invalid record gets a text in a text sort, since CompareKeysByText hands the
    // pointers to _mbscmp without a null test.
    if (byText)
        taken.text = "";
    if (!IsGameObjectValid(record))
        return taken;
    if (byText) {
        taken.value = record->GetParam(key);
        const char* cached = CachedText(record);
        // The store is a deque because adding at its end does not move the strings already there.
        // In a vector, growth could move them and leave the pointers of earlier keys dangling.
        taken.text = cached ? cached : store.emplace_back(ParamText(record, key)).c_str();
    } else {
        taken.value = record->GetSortValue(key);
        // The alignment only decides between two hidden values (-1).
        ParamInfo info;
        if (taken.value == -1 && record->GetParamInfo(key, info).displayKind == 0)
            taken.text = store.emplace_back(ParamText(record, key)).c_str();
    }
    return taken;
}

int CompareRecords(CGameData* a, CGameData* b, int key, BOOL descending, bool byText)
{
    std::deque<std::string> texts;
    const SortKey ka = TakeKey(a, key, byText, texts);
    const SortKey kb = TakeKey(b, key, byText, texts);
    return byText ? CompareKeysByText(ka, kb, descending) : CompareKeysByParam(ka, kb, descending);
}

} // namespace

// Sorts by the column under the column cursor, so the caller has to place the cursor first.
// Leaving early for an empty table or a column out of range comes before BeginUpdate, which keeps
// the update calls paired.
void CGameListDlg::SortByColumn()
{
    const int count = m_table.Count();
    if (count == 0)
        return;
    CGameData* prototype = m_table.GetRecord(0);
    const int p = m_columnCursor.GetPosition();
    if (p < 0 || p >= kMaxColumns)
        return;
    BeginUpdate();
    // Each column has its own direction bit, turned over at every sort; the limit on p above keeps
    // the shift within the bits there are. All bits start at 0, so the first press gives s = 1.
    m_sortDirections ^= 1u << p;
    const bool s = (m_sortDirections >> p) & 1u;
    const int id = m_columns.IdAt(p);
    const int key = prototype->MapParamId(id);
    const bool byText = IsTextSortColumn(id) || IsTextSortColumn(key);
    // The first press sorts text columns and columns with a sort value ascending, the remaining
    // ones descending; the next press reverses it.
    const bool descending = byText ? !s : (prototype->HasSortValue(id) ? !s : s);
    // The comparisons of CompareRowsByParam and CompareRowsByParamText, each
    // record's values read once; the stable sort keeps equal keys in order,
    // and the rows move once at the end.
    std::vector<ListRow> rows(static_cast<size_t>(count));
    std::vector<SortKey> keys(static_cast<size_t>(count));
    std::deque<std::string> texts; // only the texts a comparison can come to
    for (int i = 0; i < count; ++i) {
        rows[static_cast<size_t>(i)] = m_table.GetRow(i);
        keys[static_cast<size_t>(i)] = TakeKey(rows[static_cast<size_t>(i)].record, key, byText, texts);
        // The original position travels with the key, so the sort moves small keys and the rows
        // can be fetched afterwards.
        keys[static_cast<size_t>(i)].row = i;
    }
    const int sign = descending ? -1 : 1;
    const BOOL down = descending ? TRUE : FALSE;
    if (byText)
        std::stable_sort(keys.begin(), keys.end(),
            [=](const SortKey& a, const SortKey& b) { return sign * CompareKeysByText(a, b, down) < 0; });
    else if (std::any_of(keys.begin(), keys.end(), [](const SortKey& k) { return k.text != nullptr; }))
        std::stable_sort(keys.begin(), keys.end(),
            [=](const SortKey& a, const SortKey& b) { return sign * CompareKeysByParam(a, b, down) < 0; });
    else {
        // Without a text the order is plain: hidden values (-3), equal among
        // themselves, last both ways and the rest by value in the direction.
        const auto shown
            = std::stable_partition(keys.begin(), keys.end(), [](const SortKey& k) { return k.value != -3; });
        // Descending uses its own comparison instead of reversing an ascending result, which would
        // also turn round the rows with equal values.
        if (descending)
            std::stable_sort(keys.begin(), shown, [](const SortKey& a, const SortKey& b) { return a.value > b.value; });
        else
            std::stable_sort(keys.begin(), shown, [](const SortKey& a, const SortKey& b) { return a.value < b.value; });
    }
    // The rows are read from the copy made above, since the table is overwritten in place and a
    // later position may need a row already replaced.
    for (int i = 0; i < count; ++i)
        m_table.SetRow(i, rows[static_cast<size_t>(keys[static_cast<size_t>(i)].row)]);
    RequestRefresh(kRefreshStates, true);
    // Sortable positions are limited by kMaxColumns, not by the header count, so the header array
    // needs its own test.
    if (p < kHeaders)
        m_headers[p].SetSortState(descending ? 2 : 1);
    if (CVisualObject* header = GetControlObject(kFirstHeader + p))
        header->Invalidate();
    EndUpdate();
}

// The descending argument only steers where hidden values go. Other pairs come back in ascending
// sense either way, 3 against 5 giving -1, so a caller sorting downwards has to negate the result.
int CGameListDlg::CompareRowsByParam(CGameData* a, CGameData* b, int key, BOOL descending)
{
    return CompareRecords(a, b, key, descending, false);
}

int CGameListDlg::CompareRowsByParamText(CGameData* a, CGameData* b, int key, BOOL descending)
{
    return CompareRecords(a, b, key, descending, true);
}

// Replaces the cache with the texts of one parameter for the given rows. Invalid records are left
// out, and a text sort then builds nothing for them either.
void CGameListDlg::BuildTextCache(const ListRowTable& rows, int param)
{
    DropTextCache();
    const int count = rows.Count();
    for (int i = 0; i < count; ++i) {
        CGameData* record = rows.GetRecord(i);
        if (!IsGameObjectValid(record))
            continue;
        g_textCache.index[record] = static_cast<int>(g_textCache.texts.size());
        g_textCache.texts.push_back(ParamText(record, param));
    }
}

void CGameListDlg::DropTextCache()
{
    g_textCache.texts.clear();
    g_textCache.index.clear();
}

bool CGameListDlg::HasTextCache()
{
    return !g_textCache.index.empty();
}

// Carries out a press on a row or a header. Check boxes also arrive here, with their ids already
// translated by OnCommand into those of their rows.
void CGameListDlg::HandleListControl(int id)
{
    if (InRange(id, kFirstRow, kRows)) {
        const int row = m_rowCursor.top + (id - kFirstRow);
        if (IsSelectable() && row < m_table.Count()) {
            ToggleRow(row);
            m_table.SetFlags(row, kRowCurrent, kRowFlagsSet);
            RefreshList(kRefreshStates);
        }
    } else if (InRange(id, kFirstHeader, kHeaders)) {
        // The marks of all headers are cleared first, because SortByColumn marks only the column
        // it sorts by.
        for (CListColumnCtrl& header : m_headers)
            header.SetSortState(0);
        const int column = id - kFirstHeader;
        m_columnCursor.offset = column - m_columnCursor.top;
        if (column == m_checkColumn) {
            BeginUpdate();
            // The check header does not sort by a value; it gathers the selected rows at the top.
            m_table.BringSelectedFirst();
            DrawRows();
            EndUpdate();
        } else {
            SortByColumn();
        }
    }
    // Done after rows and headers alike, because both a changed selection and a new order can put
    // a different disabled state into a slot.
    if (IsSelectable()) {
        const int shown = std::min(GetPageRows(), m_table.Count());
        for (int i = 0; i < shown; ++i)
            EnableControl(kFirstRow + i, !(m_table.GetFlags(m_rowCursor.top + i) & kRowDisabled));
    }
    UpdateButtons();
}

BOOL CGameListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (InRange(id, kFirstRow, kRows)) {
        HandleListControl(id);
        // Where one pick is enough, a selected row confirms the dialog without the OK button.
        if (IsSinglePick() && m_table.GetCounter(1) >= 1)
            OnOK();
        return TRUE;
    }
    if (InRange(id, kFirstCheck, kRows)) {
        // The distance between the two id ranges turns box n into row n, so a box behaves exactly
        // like a press on its row.
        HandleListControl(id - (kFirstCheck - kFirstRow));
        return TRUE;
    }
    if (InRange(id, kFirstHeader, kHeaders)) {
        HandleListControl(id);
        return TRUE;
    }
    return CListBaseDlg::OnCommand(wParam, lParam);
}

// Rows, headers and page controls count as existing only while they are shown and enabled; other
// ids are left to the base.
BOOL CGameListDlg::ControlExists(int id)
{
    if (InRange(id, kFirstRow, kRows) || InRange(id, kFirstHeader, kHeaders) || (id >= kFirstPage && id <= kLastPage))
        return IsControlShown(id) && IsControlEnabled(id);
    return CListBaseDlg::ControlExists(id);
}

CDIB* CGameListDlg::GetControlPicture(int id)
{
    if (InRange(id, kFirstRow, kRows))
        return &m_rowCtrls[id - kFirstRow];
    if (InRange(id, kFirstHeader, kHeaders))
        return &m_headers[id - kFirstHeader];
    if (InRange(id, kFirstCheck, kRows))
        return &m_checks[id - kFirstCheck];
    return CListBaseDlg::GetControlPicture(id);
}

BOOL CGameListDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!entry)
        return CListBaseDlg::PrepareControl(drawable, entry);
    const LPCSTR text = entry->caption ? entry->caption : "";
    switch (GetControlKind(*entry)) {
    case kKindListRow:
        if (auto* row = DynamicDowncast<CListItemCtrl>(drawable)) {
            row->m_width = static_cast<SHORT>(GetControlWidth(*entry));
            row->SetRow(text, 0, 1);
        }
        return TRUE;
    case kKindListHeader:
        if (auto* header = DynamicDowncast<CListColumnCtrl>(drawable)) {
            // The width follows the caption at 8 pixels per byte plus none extra, with 72 for an
            // empty one; SetupColumns later sets the measured width.
            const int bytes = entry->caption ? CString(text).GetLength() : 0;
            header->SetHeader(text, bytes ? 8 * bytes : 72, static_cast<int>(entry->id) - kFirstHeader, m_alternate, 0);
            // The header shares the dialog's column cursor, so moving the cursor and redrawing is
            // enough to change which header looks current.
            header->Bind(&m_columnCursor);
        }
        return TRUE;
    case kKindListCheck:
        if (auto* box = DynamicDowncast<CListDlgCheckBox>(drawable))
            box->SetState(text, CListDlgCheckBox::kClear);
        return TRUE;
    default:
        return CListBaseDlg::PrepareControl(drawable, entry);
    }
}

int CGameListDlg::CreateControls()
{
    CListBaseDlg::CreateControls();
    ResetRows();
    UpdateRowStates();
    const int count = m_table.Count();
    const int shown = std::min(count, kRows);
    const int dx = OffsetX(), dy = OffsetY();
    for (int i = 0; i < kRows; ++i) {
        const int id = kFirstRow + i;
        MoveControl(id, kRowsX + dx, kRowsY + dy + kRowPitch * i);
        if (i < shown) {
            ShowControl(id);
            EnableControl(id, TRUE);
        } else {
            EnableControl(id, FALSE);
            HideControl(id);
        }
    }
    // Headers wait here until SetupColumns shows those that have a column.
    for (int i = 0; i < kHeaders; ++i)
        HideControl(kFirstHeader + i);
    for (int i = 0; i < kRows; ++i)
        HideControl(kFirstCheck + i);
    if (ShowCheckColumn())
        for (int i = 0; i < shown; ++i)
            MoveControl(kFirstCheck + i, kCheckX + ((m_style & kStylePictureColumn) ? 56 : 0),
                kRowsY + 1 + dy + kRowPitch * i);
    if (!IsSelectable())
        for (CListItemCtrl& row : m_rowCtrls)
            row.m_showSelectionLooks = 0;
    // A negative parameter means the dialog wants no text cache.
    if (GetTextCacheParam() >= 0)
        BuildTextCache(m_table, GetTextCacheParam());
    // Repeated because ResetRows ran before the loop above had shown and enabled the rows, and
    // HighlightControl skips a row that is not ready.
    HighlightCursorRow();
    return 1;
}

BOOL CGameListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Hit tests work in the coordinates of the view, so its origin is added to the point of the
    // message. The result has a meaning only for the mouse messages below.
    const int x = GET_X_LPARAM(lParam) + m_rcView.left, y = GET_Y_LPARAM(lParam) + m_rcView.top;
    auto boxAt = [this](int px, int py, CListDlgCheckBox** box, POINT* local) {
        for (int i = 0; i < kRows; ++i) {
            CVisualObject* object = IsControlShown(kFirstCheck + i) ? GetControlObject(kFirstCheck + i) : nullptr;
            if (object && object->HitTest(px, py)) {
                *box = &m_checks[i];
                *local = ControlPoint(object, px, py);
                return kFirstCheck + i;
            }
        }
        return 0;
    };
    // Without a control object the point becomes (-1, -1). The box must be one of m_checks, as its
    // index comes from pointer subtraction; callers make sure of it through ours.
    auto localOf = [this](CListDlgCheckBox* box, int px, int py) {
        const int i = static_cast<int>(box - m_checks);
        CVisualObject* object = GetControlObject(kFirstCheck + i);
        return object ? ControlPoint(object, px, py) : POINT {-1, -1};
    };
    CListDlgCheckBox* pressed = CListDlgCheckBox::s_pPressed;
    // The pressed box is a static shared by all dialogs, so it is first tested against this
    // dialog's own array.
    const bool ours = pressed >= m_checks && pressed < m_checks + kRows;
    switch (message) {
    case WM_LBUTTONDOWN: {
        CListDlgCheckBox* box = nullptr;
        POINT local {};
        if (const int id = boxAt(x, y, &box, &local)) {
            box->Press(local.x, local.y);
            if (CVisualObject* object = GetControlObject(id))
                object->Invalidate();
            return TRUE;
        }
        // The message still goes on to the base afterwards; only the cursor and the looks are
        // changed here.
        PressHeaderAt(x, y);
        break;
    }
    case WM_MOUSEMOVE:
        if (!ours && !(wParam & MK_LBUTTON)) {
            // Over a check box the pointer highlights the box's row.
            CListDlgCheckBox* box = nullptr;
            POINT local {};
            if (const int id = boxAt(x, y, &box, &local))
                HighlightControl(id - (kFirstCheck - kFirstRow));
        }
        if (ours) {
            const POINT local = localOf(pressed, x, y);
            if (pressed->Track(local.x, local.y))
                if (CVisualObject* object = GetControlObject(kFirstCheck + static_cast<int>(pressed - m_checks)))
                    object->Invalidate();
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        if (ours) {
            const int id = kFirstCheck + static_cast<int>(pressed - m_checks);
            const POINT local = localOf(pressed, x, y);
            // A release that the box accepts becomes a command, which reaches ToggleRow through
            // OnCommand; otherwise the box is only redrawn.
            if (pressed->Release(local.x, local.y))
                SendCommand(static_cast<DWORD>(id));
            else if (CVisualObject* object = GetControlObject(id))
                object->Invalidate();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CListBaseDlg::OnWndMsg(message, wParam, lParam, result);
}

void CGameListDlg::PressHeaderAt(int x, int y)
{
    for (int i = 0; i < kHeaders; ++i) {
        CVisualObject* object = IsControlShown(kFirstHeader + i) ? GetControlObject(kFirstHeader + i) : nullptr;
        if (!object || !object->HitTest(x, y))
            continue;
        // The cursor marks the pressed header before its command arrives;
        // the old and the new current header change their looks.
        if (CVisualObject* old = GetControlObject(kFirstHeader + m_columnCursor.top + m_columnCursor.offset))
            old->Invalidate();
        // The offset counts from the cursor's top, so the top is subtracted to make the position
        // equal the header's index.
        m_columnCursor.offset = i - m_columnCursor.top;
        object->Invalidate();
        return;
    }
}

void CGameListDlg::OnDestroy()
{
    // The static pointer would outlive the boxes it points into. It is cleared only when it
    // belongs to this dialog, so a press held in another one is not lost.
    if (CListDlgCheckBox::s_pPressed >= m_checks && CListDlgCheckBox::s_pPressed < m_checks + kRows)
        CListDlgCheckBox::s_pPressed = nullptr;
    DropTextCache();
    CListBaseDlg::OnDestroy();
}

// The list dialog core: sorting by a header click, the row text and column
// widths, the click rules, the check column, reading and preselecting rows,
// and a modal run on the headless screen.
#include "panels/list/ListDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/panels/ListRecords.h"
#include "tests/ui/DialogKitFixture.h"

namespace {

// Parameter numbers by column. Header k sorts parameter k + 1, so a click on kFirstHeader + 1
// sorts by params[2], which is the one the sort tests fill.
const BYTE kThreeColumns[] = {1, 2, 3};
// The 405 is what GetHelpNumber returns; the 3 is the length of the column array and has to change
// with it.
const ListDlgTemplate kTemplate {"選擇", 405, kThreeColumns, 3, -1, nullptr, 0};

// Turns the displayed order into indices of the records vector by pointer subtraction. This holds
// only while the table's records are elements of that same vector and it has not been reallocated
// since the list was filled.
std::vector<int> Order(const CGameListDlg& dlg, const std::vector<CListTestRecord>& records)
{
    std::vector<int> order;
    for (int i = 0; i < dlg.GetTable().Count(); ++i)
        order.push_back(static_cast<int>(static_cast<const CListTestRecord*>(dlg.GetTable().GetRecord(i)) - records.data()));
    return order;
}

// --- sorting ----------------------------------------------------------------------------------------

struct SortCase {
    const char* what;
    // 0 is left, 1 right and 2 centred. A right-aligned column without its own sort value is the
    // numeric kind that starts with the largest.
    int alignment;
    // True makes the first click sort ascending instead of largest first.
    bool ownSortValue;
    std::vector<int> values;
    std::vector<std::string> texts; // empty: none
    int clicks;
    // Record indices from the top row down, as Order returns them.
    std::vector<int> expected;
};

TEST(ListSort, AHeaderClickSortsByItsColumn)
{
    // Ties keep their order in both directions: 3, 9, 1, 9 gives 1, 3, 0, 2 after one click, and
    // after two 2, 0, 1, 3, where the two nines are still 1 before 3. A value of -3 is hidden and
    // -1 means no value. 0x7FFFFFFF minus -1 does not fit an int, so a comparison by subtraction
    // could put the largest value on the wrong side.
    const SortCase cases[] = {
        {"a plain numeric column sorts largest first", 1, false, {3, 9, 1, 9}, {}, 1, {1, 3, 0, 2}},
        {"a second click reverses", 1, false, {3, 9, 1, 9}, {}, 2, {2, 0, 1, 3}},
        {"a dedicated sort value sorts smallest first", 1, true, {3, 9, 1, 9}, {}, 1, {2, 0, 1, 3}},
        {"hidden values stay last, in their order", 1, false, {-3, 4, -3, 7}, {}, 1, {3, 1, 0, 2}},
        {"hidden values stay last the other way too", 1, false, {-3, 4, -3, 7}, {}, 2, {1, 3, 0, 2}},
        {"no value on both sides sorts by text", 0, true, {-1, -1, -1}, {"曹操", "Bo", "劉備"}, 1, {1, 0, 2}},
        {"no value beside a value is the smaller number", 0, true, {5, -1, 2}, {"a", "b", "c"}, 1, {1, 2, 0}},
        {"the largest value against -1 does not overflow", 1, true, {0x7FFFFFFF, -1, 0}, {}, 1, {1, 2, 0}},
        {"the largest value against -1 descending", 1, true, {0x7FFFFFFF, -1, 0}, {}, 2, {0, 2, 1}},
    };
    CListLabels labels;
    for (const SortCase& c : cases) {
        std::vector<CListTestRecord> records(c.values.size());
        for (size_t i = 0; i < records.size(); ++i) {
            ListParam& p = records[i].params[2];
            p.alignment = c.alignment;
            p.ownSortValue = c.ownSortValue;
            p.value = p.sortValue = c.values[i];
            p.text = c.texts.empty() ? std::to_string(c.values[i]) : c.texts[i];
        }
        // The dialog gets the addresses of rows and list, so both are declared before it and are
        // destroyed after it.
        std::vector<ListRow> rows(records.size());
        CGameDataList list;
    FillList(list, records);
        CGameListDlg dlg(rows.data(), static_cast<int>(rows.size()), &kTemplate, &list, 0, 0);
        // Makes row 1 current before the sort, for the check after the clicks.
        dlg.GetTable().SetFlags(1, kRowCurrent, kRowFlagsSet);
        for (int k = 0; k < c.clicks; ++k)
            dlg.HandleListControl(CGameListDlg::kFirstHeader + 1);
        EXPECT_EQ(Order(dlg, records), c.expected) << c.what;
        // The current mark belongs to the position and not to the record: in the first case record
        // 3 ends up in row 1, and row 1 is still the current one.
        EXPECT_EQ(dlg.GetTable().GetCurrent(), 1) << c.what << ": the current index stays";
    }
}

// A list whose column 2 sorts by text, with or without the text cache.
class CTextSortList : public CGameListDlg {
public:
    using CGameListDlg::CGameListDlg;
    // The id is the parameter number from the template, not the column index; parameter 2 sits
    // under header 1.
    bool IsTextSortColumn(int id) const override { return id == 2; }
    // -1 says that no parameter has a text cache.
    int GetTextCacheParam() const override { return cache ? 2 : -1; }
    bool cache = false;
};

// One click gives Al, Bo, Bo, 曹操 and then the hidden record 2; the second gives 曹操, Bo, Bo, Al and
// again record 2. The equal Bo rows stay 1 before 4 both times. Both passes expect the same
// orders, so the cache may change the cost of a sort but not its result.
TEST(ListSort, ATextColumnSortsByTextFirstAscendingWithHiddenValuesLast)
{
    const char* texts[] = {"曹操", "Bo", "劉備", "Al", "Bo"};
    const int values[] = {0, 0, -3, 0, 0};
    for (bool cache : {false, true}) {
        std::vector<CListTestRecord> records(5);
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].params[2].text = texts[i];
            records[i].params[2].value = values[i];
        }
        CGameDataList list;
        FillList(list, records);
        std::vector<ListRow> rows(records.size());
        CTextSortList dlg(rows.data(), 5, &kTemplate, &list, 0, 0);
        dlg.cache = cache;
        // The cache is built from the table's records, so their texts have to be filled in first,
        // and it has to exist before the click that uses it.
        if (cache)
            CGameListDlg::BuildTextCache(dlg.GetTable(), 2);
        dlg.HandleListControl(CGameListDlg::kFirstHeader + 1);
        EXPECT_EQ(Order(dlg, records), (std::vector<int> {3, 1, 4, 0, 2})) << "cache " << cache;
        dlg.HandleListControl(CGameListDlg::kFirstHeader + 1);
        EXPECT_EQ(Order(dlg, records), (std::vector<int> {0, 1, 4, 3, 2})) << "cache " << cache;
        // Sorting neither creates a cache nor drops one.
        EXPECT_EQ(CGameListDlg::HasTextCache(), cache);
        // The cache is reached through static calls and belongs to no single dialog, so it would
        // outlast this one and be there for later tests.
        CGameListDlg::DropTextCache();
    }
}

TEST(ListSort, TheComparisonsKeepHiddenValuesAfterOthersBothWays)
{
    CListLabels labels;
    CListTestRecord hidden, plain, none1, none2;
    hidden.params[2].value = -3;
    plain.params[2].value = 5;
    none1.params[2] = {-1, "B"};
    none2.params[2] = {-1, "A"};
    for (BOOL descending : {FALSE, TRUE}) {
        // The comparison gets the direction but leaves the reversal to its caller, which this sign
        // stands in for. For hidden against plain in descending order it therefore has to return a
        // negative number, which the reversal turns positive, so the hidden row still comes last.
        const int sign = descending ? -1 : 1;
        EXPECT_GT(sign * CGameListDlg::CompareRowsByParam(&hidden, &plain, 2, descending), 0);
        EXPECT_LT(sign * CGameListDlg::CompareRowsByParam(&plain, &hidden, 2, descending), 0);
        EXPECT_GT(sign * CGameListDlg::CompareRowsByParamText(&hidden, &none1, 2, descending), 0);
        // Two hidden rows compare equal, which lets a stable sort keep them in their order.
        EXPECT_EQ(CGameListDlg::CompareRowsByParam(&hidden, &hidden, 2, descending), 0);
    }
    EXPECT_GT(CGameListDlg::CompareRowsByParam(&none1, &none2, 2, FALSE), 0) << "by text";
    EXPECT_LT(CGameListDlg::CompareRowsByParam(&none1, &plain, 2, FALSE), 0) << "as the smaller number";
    // The result is exactly -1 although 0 - 5 would be -5, so callers see a sign and not a
    // difference.
    EXPECT_EQ(CGameListDlg::CompareRowsByParam(nullptr, &plain, 2, FALSE), -1) << "an invalid record counts 0";
}

TEST(ListSort, APageChangeKeepsOnlyTheFirstColumnsDirection)
{
    std::vector<CListTestRecord> records(2);
    std::vector<ListRow> rows(2);
    CGameDataList list;
    FillList(list, records);
    CGameListDlg dlg(rows.data(), 2, &kTemplate, &list, 0, 0);
    dlg.HandleListControl(CGameListDlg::kFirstHeader + 0);
    dlg.HandleListControl(CGameListDlg::kFirstHeader + 2);
    // One bit per column: one click each on headers 0 and 2 sets 0x1 and 0x4, together 0x5.
    // Keeping the first direction leaves bit 0.
    EXPECT_EQ(dlg.GetSortDirections(), 0x5u);
    dlg.KeepFirstSortDirection();
    EXPECT_EQ(dlg.GetSortDirections(), 0x1u);
}

TEST(ListSort, AHeaderSortLeavesTheRowTextsToTheNextDraw)
{
    CListLabels labels;
    std::vector<CListTestRecord> records(20);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].params[2] = {static_cast<int>(i), std::to_string(i), 4, 1};
    std::vector<ListRow> rows(records.size());
    CGameDataList list;
    FillList(list, records);
    CGameListDlg dlg(rows.data(), static_cast<int>(rows.size()), &kTemplate, &list, 0, 0);
    // The columns are set up before the read counters go back to zero, so texts read while
    // measuring do not count against the sort.
    dlg.SetupColumns(0);
    for (CListTestRecord& r : records)
        r.textReads = 0;
    dlg.HandleListControl(CGameListDlg::kFirstHeader + 1);
    int reads = 0;
    for (const CListTestRecord& r : records)
        reads += r.textReads;
    EXPECT_EQ(reads, 0) << "the sort reads numbers, not the rows' texts";
    // The sort marks the row's text as pending, and MakePendingText then builds it for this row
    // alone. One click puts the largest value first, so record 19 is read and the other nineteen
    // stay at zero reads.
    EXPECT_TRUE(dlg.GetRowControl(0).IsTextPending());
    dlg.GetRowControl(0).MakePendingText();
    EXPECT_FALSE(dlg.GetRowControl(0).IsTextPending());
    EXPECT_GT(records[19].textReads, 0) << "the first row after the sort is the largest value's";
    for (size_t i = 0; i < 19; ++i)
        EXPECT_EQ(records[i].textReads, 0) << i;
}

// Four row slots but no records: clicks on a header and on a row without a record have to pass
// without touching a null record.
TEST(ListSort, AnEmptyListSortsAndDrawsNothing)
{
    CGameDataList list;
    ListRow rows[4];
    CGameListDlg dlg(rows, 4, &kTemplate, &list, 3, 0);
    dlg.HandleListControl(CGameListDlg::kFirstHeader);
    dlg.HandleListControl(CGameListDlg::kFirstRow + 3);
    dlg.RequestRefresh(0x33, true);
    CGameDataList out;
    EXPECT_EQ(dlg.GetRows(out, 4), 0);
    EXPECT_EQ(dlg.GetRows(out, 0), 0);
    // -1 is also the answer for a column index the dialog does not have.
    EXPECT_EQ(dlg.GetColumnWidth(0), -1);
}

// --- the row text --------------------------------------------------------------------------------

class RowTextTest : public ::testing::Test {
protected:
    // One record for two row slots, so row 1 stays empty. Each parameter is given as value, text,
    // width in characters and alignment; the labels are keyed by parameter number.
    void SetUp() override
    {
        labels.labels = {{1, "AB"}, {2, "ABCD"}, {3, "AB"}};
        records.resize(1);
        records[0].params[1] = {0, "xy", 4, 0};
        records[0].params[2] = {0, "12", 4, 1};
        records[0].params[3] = {0, "7", 3, 2};
        FillList(list, records);
    }
    CListLabels labels;
    std::vector<CListTestRecord> records;
    CGameDataList list;
    ListRow rows[2];
};

TEST_F(RowTextTest, CellsAreAlignedAndAsWideAsTheirHeaders)
{
    CGameListDlg dlg(rows, 2, &kTemplate, &list, 0, 0);
    dlg.SetupColumns(0);
    // Left: W 4 (two cells beyond the label already). Right: W 4 + 2 (as
    // wide as its label). Centre: W 3 + 1 (one beyond the label), + 1 (odd
    // margin around the value).
    EXPECT_EQ(dlg.GetColumnWidth(0), 8 * 4 + 8);
    // A character cell is 8 pixels wide, and one more cell separates the columns: 6 cells for the
    // label and value plus the gap make 56.
    EXPECT_EQ(dlg.GetColumnWidth(1), 8 * 6 + 8);
    EXPECT_EQ(dlg.GetColumnWidth(2), 8 * 5 + 8);
    // The first column starts at x = 133, and each further one follows where the previous width
    // ends.
    EXPECT_EQ(dlg.GetColumnX(1), 133 + 40);
    EXPECT_EQ(dlg.GetColumnWidth(3), -1);
    CString text;
    dlg.BuildRowText(text, 0);
    EXPECT_STREQ(text, "xy   "
                       "    12 "
                       "  7   ");
    // The text has to be exactly as wide as the columns, here 5 + 7 + 6 = 18 characters or 144
    // pixels; otherwise the cells would drift away from their headers.
    EXPECT_EQ(8 * text.GetLength(), dlg.GetColumnWidth(0) + dlg.GetColumnWidth(1) + dlg.GetColumnWidth(2));
}

// Seven digits do not fit the six cells of the second column, so one asterisk stands at the right
// edge in their place. The two Chinese characters take two cells each and just fill the four of
// the first column.
TEST_F(RowTextTest, AValueWiderThanItsColumnShowsOneAsterisk)
{
    records[0].params[2].text = "1234567";
    records[0].params[1].text = "劉備";
    CGameListDlg dlg(rows, 2, &kTemplate, &list, 0, 0);
    CString text;
    // The widths are worked out here as well, without a call to SetupColumns before it.
    dlg.BuildRowText(text, 0);
    EXPECT_STREQ(text, "劉備 "
                       "     * "
                       "  7   ");
    // The string still holds the text of row 0, so an empty row has to clear it and not just leave
    // it alone.
    dlg.BuildRowText(text, 1);
    EXPECT_STREQ(text, "") << "an empty row has no text";
}

// --- click rules ----------------------------------------------------------------------------------

class ClickRulesTest : public ::testing::Test {
protected:
    ClickRulesTest()
        : records(6)
    {
        FillList(list, records);
    }
    // Row check for the dialog: 0 refuses the records as a group, 1 accepts them. It is a plain
    // function without an object, so the record to refuse has to come from a static member.
    static int RefuseRecordTwo(const CGameDataList& together)
    {
        for (CGameDataList::Position pos = together.GetHeadPosition(); pos;)
            if (CGameDataList::GetNext(pos) == s_refused)
                return 0;
        return 1;
    }
    static DWORD Flags(const CGameListDlg& dlg, int row) { return dlg.GetTable().GetFlags(row); }

    std::vector<CListTestRecord> records;
    CGameDataList list;
    ListRow rows[6];
    static CGameData* s_refused;
};
// Set by the one test that installs the check.
CGameData* ClickRulesTest::s_refused = nullptr;

class CConfirmCounter : public CGameListDlg {
public:
    using CGameListDlg::CGameListDlg;
    // Counts the confirmation and leaves out the base call, since these dialogs are never run and
    // have no modal loop to end.
    void OnOK() override { ++confirmed; }
    int confirmed = 0;
};

TEST_F(ClickRulesTest, MaximumOneWithoutSingleChoiceConfirmsOnTheFirstClick)
{
    CConfirmCounter dlg(rows, 6, &kTemplate, &list, 1, 0);
    EXPECT_FALSE(dlg.IsSingleChoice());
    dlg.OnCommand(CGameListDlg::kFirstRow + 2, 0);
    EXPECT_EQ(dlg.confirmed, 1);
    EXPECT_EQ(Flags(dlg, 2) & (kRowSelected | kRowCurrent), kRowSelected | kRowCurrent);
    dlg.OnCommand(CGameListDlg::kFirstRow + 2, 0);
    EXPECT_TRUE(Flags(dlg, 2) & kRowSelected) << "with maximum 1 a selected row stays selected";
    dlg.OnCommand(CGameListDlg::kFirstCheck + 3, 0);
    // Three commands but two confirmations. Row 2 holds the only place, so the check box of row 3
    // neither selects its row nor replaces the pick.
    EXPECT_EQ(dlg.confirmed, 2) << "the second selection is refused, the pick stays";
    EXPECT_FALSE(Flags(dlg, 3) & kRowSelected);
}

// Rows 0, 2 and 4 use up the maximum, which disables the unselected rows. Deselecting row 2
// through its check box brings the count down to 2 and enables them all again, row 2 included.
TEST_F(ClickRulesTest, WithMaximumThreeTheOtherRowsWaitForADeselection)
{
    CGameListDlg dlg(rows, 6, &kTemplate, &list, 3, 0);
    for (int r : {0, 2, 4})
        dlg.OnCommand(CGameListDlg::kFirstRow + r, 0);
    EXPECT_EQ(dlg.GetCounter(1), 3);
    for (int r : {1, 3, 5})
        EXPECT_TRUE(Flags(dlg, r) & kRowDisabled) << r;
    dlg.OnCommand(CGameListDlg::kFirstRow + 1, 0);
    EXPECT_FALSE(Flags(dlg, 1) & kRowSelected) << "a disabled row cannot be selected";
    dlg.OnCommand(CGameListDlg::kFirstCheck + 2, 0);
    EXPECT_EQ(dlg.GetCounter(1), 2);
    for (int r : {1, 2, 3, 5})
        EXPECT_FALSE(Flags(dlg, r) & kRowDisabled) << r;
    EXPECT_EQ(dlg.GetCounter(2), 0);
}

TEST_F(ClickRulesTest, ARefusingCheckDisablesTheRow)
{
    s_refused = &records[2];
    CGameListDlg dlg(rows, 6, &kTemplate, &list, 3, 0);
    dlg.SetRowCheck(RefuseRecordTwo);
    // The flags are read on the next line and no message loop is running, so the refresh has to
    // happen at once.
    dlg.RequestRefresh(CGameListDlg::kRefreshStates, true);
    EXPECT_TRUE(Flags(dlg, 2) & kRowDisabled);
    EXPECT_FALSE(Flags(dlg, 1) & kRowDisabled);
    // A selection runs the check again with the picked record beside each candidate; the group
    // with record 2 is still refused, while row 3 stays free.
    dlg.OnCommand(CGameListDlg::kFirstRow + 1, 0);
    EXPECT_TRUE(Flags(dlg, 1) & kRowSelected);
    EXPECT_TRUE(Flags(dlg, 2) & kRowDisabled) << "still refused beside the selection";
    EXPECT_FALSE(Flags(dlg, 3) & kRowDisabled);
}

TEST_F(ClickRulesTest, TheCheckColumnNeedsRowsMultiSelectAndARoomierMaximum)
{
    struct Case {
        int rows, maximum, options;
        bool shown;
    };
    // A single row is left without the column even with a maximum of 3, because the maximum is
    // clamped to the number of rows and so becomes 1.
    const Case cases[] = {
        {6, 3, 0, true},
        {1, 3, 0, false},
        {6, 1, 0, false},
        {6, 1, CListBaseDlg::kAskSingleChoice, false},
        {6, 0, 0, false},
    };
    for (const Case& c : cases) {
        CGameDataList part;
        for (int i = 0; i < c.rows; ++i)
            part.Add(&records[static_cast<size_t>(i)]);
        // The dialog gets all six slots in each case; the number of records in the list is what
        // counts.
        CGameListDlg dlg(rows, 6, &kTemplate, &part, c.maximum, c.options);
        EXPECT_EQ(dlg.ShowCheckColumn(), c.shown) << c.rows << " rows, maximum " << c.maximum;
    }
}

TEST_F(ClickRulesTest, TheCheckHeaderBringsTheSelectedRowsFirst)
{
    CGameListDlg dlg(rows, 6, &kTemplate, &list, 3, 0);
    dlg.SetupColumns(0);
    // The check column takes the index after the three data columns but is drawn first, at x =
    // 133.
    ASSERT_EQ(dlg.GetCheckColumn(), 3);
    EXPECT_EQ(dlg.GetColumnWidth(3), 40);
    EXPECT_EQ(dlg.GetColumnX(3), 133);
    dlg.OnCommand(CGameListDlg::kFirstRow + 3, 0);
    dlg.OnCommand(CGameListDlg::kFirstRow + 5, 0);
    dlg.OnCommand(CGameListDlg::kFirstHeader + 3, 0);
    // Selected rows are swapped to the top, so the others do not keep their order: swapping 3 with
    // 0 gives 3, 1, 2, 0, 4, 5, and swapping 5 with 1 gives 3, 5, 2, 0, 4, 1.
    EXPECT_EQ(Order(dlg, records), (std::vector<int> {3, 5, 2, 0, 4, 1}));
}

TEST_F(ClickRulesTest, RowsAreReadByModeAndPreselectedByMark)
{
    CGameListDlg dlg(rows, 6, &kTemplate, &list, 3, 0);
    CGameDataList chosen;
    chosen.Add(&records[4]);
    chosen.Add(&records[1]);
    // Record 4 is named twice but marks one row, so two rows are read back below.
    chosen.Add(&records[4]);
    dlg.MarkRows(chosen, 1, false);
    dlg.GetTable().SetFlags(5, kRowCurrent, kRowFlagsSet);
    CGameDataList out;
    EXPECT_EQ(dlg.GetRows(out, 1), 2);
    EXPECT_EQ(out.GetHead(), &records[1]) << "selected rows come in display order";
    // Mode 0 reads the current row, 1 the selected rows and 4 all of them. The list is refilled on
    // each call: its head is now record 5, not the record 1 of the call before.
    EXPECT_EQ(dlg.GetRows(out, 0), 1);
    EXPECT_EQ(out.GetHead(), &records[5]);
    EXPECT_EQ(dlg.GetRows(out, 4), 6);
    EXPECT_EQ(dlg.GetRows(out, 40), 0) << "a mode beyond the flag bits reads nothing";
    chosen.RemoveAll();
    chosen.Add(&records[0]);
    // With true the marks are added to the existing ones, giving 3; with false the old marks are
    // cleared first, giving 1.
    dlg.MarkRows(chosen, 1, true);
    EXPECT_EQ(dlg.GetCounter(1), 3);
    dlg.MarkRows(chosen, 1, false);
    EXPECT_EQ(dlg.GetCounter(1), 1);
}

TEST(ListOptions, TheMaximumAndOptionsFollowTheirRules)
{
    std::vector<CListTestRecord> records(4);
    CGameDataList list;
    FillList(list, records);
    ListRow rows[4];
    struct Case {
        int maximum, options, expectedOptions, expectedMaximum;
    };
    // The dialog decides bit 0x10000 itself: it drops the bit from 0x12345 at maximum 0 and sets
    // it in the other cases. 0x20000 appears only with the maximum of 1, and 0x2 is removed at 1
    // and 2.
    const Case cases[] = {
        {0, 0x12345, 0x2345, 0},
        {1, 0x2 | 0x4 | 0x1, 0x4 | 0x10000 | 0x20000, 1},
        {2, 0x2, 0x10000, 2},
        {99, 0, 0x10000, 4}, // clamped to the rows
    };
    for (const Case& c : cases) {
        CListBaseDlg dlg(rows, 4, &kTemplate, &list, c.maximum, c.options);
        EXPECT_EQ(dlg.GetOptions(), c.expectedOptions) << c.maximum;
        EXPECT_EQ(dlg.GetMaxSelect(), c.expectedMaximum) << c.maximum;
        // A new dialog over a filled list starts with its first row current.
        EXPECT_EQ(dlg.GetTable().GetCurrent(), 0);
        EXPECT_EQ(dlg.GetHelpNumber(), 405);
    }
}

// --- a modal run ---------------------------------------------------------------------------------

class CScriptedList : public CGameListDlg {
public:
    using CGameListDlg::CGameListDlg;
    // Runs one script step per idle pass, so the steps act while the modal loop is running and
    // messages sent between them are handled. Once the script is used up, the loop is ended with
    // 99 after 200 passes, so a dialog that fails to close fails its test instead of hanging it.
    void OnModalIdle() override
    {
        ++passes;
        if (step < script.size())
            script[step++]();
        else if (passes > 200)
            EndModalLoop(99);
        CGameListDlg::OnModalIdle();
    }
    std::vector<std::function<void()>> script;
    // Moves on before the step is called, so a step that lets the loop idle again does not run
    // twice.
    size_t step = 0;
    int passes = 0;
};

class ListDlgRunTest : public DialogKitFixture {
protected:
    void TearDown() override
    {
        // The dialog points to the fixture's document, so it has to go before the base class tears
        // its part down.
        dlg.reset();
        DialogKitFixture::TearDown();
    }
    // A dialog over n fresh records.
    CScriptedList& MakeDialog(size_t n, int maxSelect, int options)
    {
        // Both vectors get their final size first, because the list and the dialog keep pointers
        // to their elements, which a later resize could move.
        records.resize(n);
        rows.resize(n);
        FillList(list, records);
        dlg.emplace(rows.data(), static_cast<int>(n), &kTemplate, &list, maxSelect, options);
        dlg->m_pDoc = &m_doc;
        return *dlg;
    }
    std::vector<CListTestRecord> records;
    std::vector<ListRow> rows;
    CGameDataList list;
    // Optional, so that a test can build the dialog with its own arguments and TearDown can
    // destroy it early.
    std::optional<CScriptedList> dlg;
};

// Nothing in the script ends the loop: the row's command alone selects row 7 and confirms, which
// makes DoModal return 1. The selection can still be read afterwards.
TEST_F(ListDlgRunTest, ASingleChoiceEndsWithOneAndItsRow)
{
    CScriptedList& dlg = MakeDialog(12, 1, CListBaseDlg::kAskSingleChoice);
    dlg.script.push_back([&] {
        EXPECT_TRUE(dlg.IsControlShown(CGameListDlg::kFirstRow + 11));
        EXPECT_FALSE(dlg.IsControlShown(CGameListDlg::kFirstRow + 12));
        EXPECT_FALSE(dlg.IsControlEnabled(CGameListDlg::kFirstRow + 12));
        ::SendMessage(dlg.m_hWnd, WM_COMMAND, CGameListDlg::kFirstRow + 7, 0);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    CGameDataList out;
    ASSERT_EQ(dlg.GetRows(out, 1), 1);
    EXPECT_EQ(out.GetHead(), &records[7]);
}

TEST_F(ListDlgRunTest, ThePointerOverACheckBoxHighlightsItsRow)
{
    CScriptedList& dlg = MakeDialog(4, 3, 0);
    ASSERT_TRUE(dlg.ShowCheckColumn());
    // Stored in the script and checked after the run, while the dialog is open only there.
    int highlighted = 0;
    dlg.script.push_back([&] {
        dlg.ShowControl(CGameListDlg::kFirstCheck + 2);
        const POINT at = At(dlg, CGameListDlg::kFirstCheck + 2, 4, 4);
        ::SendMessage(dlg.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        highlighted = dlg.GetCurrentControlId();
        // 2 differs from the 1 of a confirmation and the 99 of the timeout, so the result shows
        // that the script got this far.
        dlg.EndModalLoop(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(highlighted, CGameListDlg::kFirstRow + 2);
}

TEST_F(ListDlgRunTest, PressingAHeaderMovesTheColumnCursorBeforeItsCommand)
{
    CScriptedList& dlg = MakeDialog(4, 0, 0);
    int column = -1;
    dlg.script.push_back([&] {
        // Refreshed at once, so that the headers are laid out before their position is asked for
        // below.
        dlg.RequestRefresh(CGameListDlg::kRefreshColumns | CGameListDlg::kRefreshRows, true);
        // In a lambda a fatal assertion leaves only the lambda. The loop then runs on to its
        // limit, and DoModal returns 99.
        ASSERT_TRUE(dlg.IsControlShown(CGameListDlg::kFirstHeader + 2));
        const POINT at = At(dlg, CGameListDlg::kFirstHeader + 2, 4, 4);
        ::SendMessage(dlg.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        // The cursor is split into top and offset; their sum is the column index.
        column = dlg.GetColumnCursor().top + dlg.GetColumnCursor().offset;
        dlg.EndModalLoop(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(column, 2);
    // The button goes down but is not released, so the header has not sent its command and no
    // direction bit is set.
    EXPECT_EQ(dlg.GetSortDirections(), 0u) << "no sort before the header's command";
}

} // namespace

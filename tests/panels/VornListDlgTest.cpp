// The game list dialog on the headless backend: the scroll bar, the close
// mode, the kept view state, select-all, the cancel rules, the options of
// the entry points, the picked row's end code and the frame's width.
#include "panels/list/VornListDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "tests/panels/ListRecords.h"
#include "tests/support/FullWorld.h"
#include "tests/support/GameFontFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "ui/dialog/BitmapSprites.h"
#include "ui/font/GameFonts.h"
#include "tests/ui/DialogKitFixture.h"
#include "world/records/CityData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Parameter ids of the columns. Make gives a text to parameter 1 alone; parameter 2 keeps the
// empty defaults of ListParam.
const BYTE kColumns[] = {1, 2};
const ListDlgTemplate kTemplate {"選擇", 405, kColumns, 2, -1, nullptr, 0};
const BYTE kPageIds[] = {2};
// All seven pages share one id array, so the address of the ids can't tell them apart. They serve
// the tests that depend on the number of tabs.
const ListPage kSevenPages[7] = {{kPageIds, 1, "一"}, {kPageIds, 1, "二"}, {kPageIds, 1, "三"}, {kPageIds, 1, "四"},
    {kPageIds, 1, "五"}, {kPageIds, 1, "六"}, {kPageIds, 1, "七"}};
const ListDlgTemplate kPagedTemplate {"選擇", 405, kColumns, 2, -1, kSevenPages, 7};

// Takes the place of the stored view state. It outlives each dialog and each test, so a test that
// opens with a kept state assigns it first.
CVornListDlg::ViewState g_kept;

// A list dialog that plays a script from inside its own modal loop. DoModal blocks the test, so
// whatever has to happen while the dialog is open goes into a step, and the step leaves its
// findings in captured locals that the test checks after DoModal returns.
class CScriptedVornList : public CVornListDlg {
public:
    using CVornListDlg::CVornListDlg;
    // One step runs per idle pass, so the loop gets a turn between two steps. When the script is
    // used up, 200 more passes are allowed and the next one ends the dialog with 99. Tests use
    // that code to see that an input left the dialog open. The base handler runs in every pass,
    // also after a step.
    void OnModalIdle() override
    {
        if (step < script.size())
            script[step++]();
        else if (++idle > 200)
            EndModalLoop(99);
        CVornListDlg::OnModalIdle();
    }
    // Answers at once from the member and records the message number, so a test can check both
    // that a question came and which one it was.
    bool AskQuestion(DWORD message) override
    {
        asked.push_back(message);
        return answer;
    }
    // The picture kinds set the picture column's style bit here.
    int CreateControls() override
    {
        // The bit has to be in the style before the base class creates the controls, as the
        // controls are laid out from it.
        SetStyle(static_cast<BYTE>(GetStyle() | extraStyle));
        return CVornListDlg::CreateControls();
    }
    void SaveViewState(const ViewState& state) override { g_kept = state; }
    ViewState LoadViewState() override { return g_kept; }
    LPCSTR GetBrowseTitle() override { return "一覽"; }

    std::vector<std::function<void()>> script;
    size_t step = 0;
    int idle = 0;
    std::vector<DWORD> asked;
    bool answer = false;
    BYTE extraStyle = 0;
};

class VornListDlgTest : public DialogKitFixture {
protected:
    // The dialog points into records, rows and list and runs on the fixture's surroundings, so it
    // is destroyed before the base fixture is taken down.
    void TearDown() override
    {
        dlg.reset();
        DialogKitFixture::TearDown();
    }
    // Builds the dialog without opening it, so a test can still set options, checks and script
    // before DoModal. A second call destroys the earlier dialog, and a reference from the first
    // call must not be used after it.
    CScriptedVornList& Make(size_t n, int maxSelect, int options = 0, const ListDlgTemplate* t = &kTemplate)
    {
        records.resize(n);
        rows.resize(n);
        for (size_t i = 0; i < n; ++i)
            records[i].params[1].text = "名" + std::to_string(i);
        // The list holds the addresses of the vector's elements. From here on records may be
        // changed in place but must not grow, or the list would point at moved elements.
        FillList(list, records);
        dlg.reset();
        dlg.emplace(rows.data(), static_cast<int>(n), t, &list, maxSelect, 0, options, nullptr);
        dlg->m_pDoc = &m_doc;
        current = &*dlg;
        return *dlg;
    }

public:
    // Public, like the members below, because the input tables call it through a VornListDlgTest
    // reference, and a derived test class can't reach protected members that way. SendMessage
    // returns after the message is handled, so the effect is there when Key returns.
    void Key(UINT key)
    {
        ::SendMessage(current->m_hWnd, WM_KEYDOWN, key, 0);
        ::SendMessage(current->m_hWnd, WM_KEYUP, key, 0);
    }
    void Command(int id) { ::SendMessage(current->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }

    std::vector<CListTestRecord> records;
    std::vector<ListRow> rows;
    CGameDataList list;
    std::optional<CScriptedVornList> dlg;
    // Make sets it. A test that builds its own dialog must set it too, or Key and Command go to
    // the wrong window.
    CVornListDlg* current = nullptr; // the one the input goes to
};

// The list has fifteen row slots. Sixteen rows leave 16 - 15 = 1 row out of sight, so the bar runs
// from 0 to 1; fifteen rows fit and need no bar.
TEST_F(VornListDlgTest, SixteenRowsShowTheScrollBarAndFifteenHideIt)
{
    const struct {
        size_t rows;
        bool shown;
    } cases[] = {{16, true}, {15, false}};
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(c.rows, 0);
        bool shown = false;
        int minimum = -1, maximum = -1;
        d.script.push_back([&] {
            shown = d.IsControlShown(CVornListDlg::kScrollBar);
            minimum = d.GetScrollBarCtrl().GetMinimum();
            maximum = d.GetScrollBarCtrl().GetMaximum();
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_EQ(shown, c.shown) << c.rows;
        // The range is compared only for the case with a bar.
        if (c.shown) {
            EXPECT_EQ(minimum, 0);
            EXPECT_EQ(maximum, 1);
        }
    }
}

TEST_F(VornListDlgTest, CloseModeReadsCloseAndShowsTheBrowseTitle)
{
    CScriptedVornList& d = Make(3, 0);
    d.ApplyOptions(CVornListDlg::kApplyCloseMode, nullptr);
    d.script.push_back([&] { d.EndModalLoop(2); });
    d.DoModal();
    // The template's own title is 選擇, so 一覽 can have come only from GetBrowseTitle.
    EXPECT_STREQ(static_cast<LPCSTR>(d.GetTitlePlate().GetTitle()), "一覽");
    EXPECT_STREQ(d.GetCancelText(), "關閉");
}

TEST_F(VornListDlgTest, KeptStateRestoresTopAndCurrentRowAndClampsARowPastTheEnd)
{
    // The top row can't pass rows - 15 and the current row can't pass rows - 1. With 20 rows the
    // pair {40, 45} becomes {5, 19}, and negative values become 0. With 30 rows the highest top is
    // 15, so {10, 12} stays as it is.
    const struct {
        const char* what;
        size_t rows;
        CVornListDlg::ViewState kept;
        int top, current;
    } cases[] = {
        {"restored", 30, {10, 12}, 10, 12},
        {"a kept pair past the end is clamped", 20, {40, 45}, 5, 19},
        {"negative values are clamped", 20, {-3, -1}, 0, 0},
    };
    for (const auto& c : cases) {
        // Set before DoModal, because LoadViewState hands the dialog this value when it opens.
        g_kept = c.kept;
        CScriptedVornList& d = Make(c.rows, 0, 0);
        d.ApplyOptions(CVornListDlg::kApplyKeepState, nullptr);
        int top = -1, current = -1;
        d.script.push_back([&] {
            top = d.GetRowCursor().top;
            current = d.GetTable().GetCurrent();
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_EQ(top, c.top) << c.what;
        EXPECT_EQ(current, c.current) << c.what;
    }
}

TEST_F(VornListDlgTest, CancellingKeepsTheStateForTheNextOpening)
{
    // Starts from an empty state, so the 8 and 9 found at the end can't be left over from another
    // test.
    g_kept = {};
    CScriptedVornList& d = Make(30, 0);
    d.ApplyOptions(CVornListDlg::kApplyKeepState, nullptr);
    d.script.push_back([&] {
        // Moving the bar and telling the dialog about it are two calls here: SetPosition places
        // the bar, and OnScrollChanged makes the dialog take the position over. Row 9 is then one
        // of the visible rows 8 to 22.
        d.GetScrollBarCtrl().SetPosition(8);
        d.OnScrollChanged();
        d.GetTable().SetFlags(9, kRowCurrent, kRowFlagsSet);
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(d.DoModal(), 2);
    EXPECT_EQ(g_kept.top, 8);
    EXPECT_EQ(g_kept.current, 9);
}

// With no rows there is no last row to clamp the kept {4, 7} to, so the table has no current row
// and answers -1, not 0.
TEST_F(VornListDlgTest, AnEmptyListKeepsItsStateUntouched)
{
    g_kept = {4, 7};
    CScriptedVornList& d = Make(0, 0);
    d.ApplyOptions(CVornListDlg::kApplyKeepState, nullptr);
    d.script.push_back([&] { d.EndModalLoop(2); });
    d.DoModal();
    EXPECT_EQ(d.GetTable().GetCurrent(), -1);
}

// A row check gets the records that would be selected together and returns nonzero to allow them.
// Three records give 1, a fourth gives 0.
int RefuseMoreThanThree(const CGameDataList& records)
{
    return records.GetCount() <= 3;
}

// Eight rows with a maximum of 5. Without a check the maximum stops the selection at 5; with the
// check the fourth row is refused and rows 0 to 2 stay selected.
TEST_F(VornListDlgTest, SelectAllTakesTheFirstRowsUpToTheMaximumAndStopsAtARefusal)
{
    const struct {
        RowCheck check;
        int selected;
    } cases[] = {{nullptr, 5}, {&RefuseMoreThanThree, 3}};
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(8, 5);
        d.SetRowCheck(c.check);
        d.script.push_back([&] {
            Command(CVornListDlg::kSelectAllButton);
            d.EndModalLoop(2);
        });
        d.DoModal();
        // Counter 1 is the number of selected rows. The loop below adds that they are the first
        // rows of the list, which the number alone would not show.
        EXPECT_EQ(d.GetTable().GetCounter(1), c.selected);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ((d.GetTable().GetFlags(i) & kRowSelected) != 0, i < c.selected) << i;
    }
}

// Selecting first gives the clear button five rows to work on; without it the count would be 0
// from the start.
TEST_F(VornListDlgTest, ClearAllDeselectsEveryRow)
{
    CScriptedVornList& d = Make(8, 5);
    d.script.push_back([&] {
        Command(CVornListDlg::kSelectAllButton);
        Command(CVornListDlg::kClearAllButton);
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(d.GetTable().GetCounter(1), 0);
}

// The end code tells the outcomes apart: 2 is a cancelled dialog, 99 one that ignored the input
// until the script's idle limit ended it. In the case without cancel the answer is set to yes, so
// the 99 and the count of 0 show that the input was dropped before a question was put.
TEST_F(VornListDlgTest, EscapeAndRightClickAskFirstWithCancelAsksAndDoNothingWithNoCancel)
{
    const struct {
        const char* what;
        bool asks, noCancel, answer;
        std::function<void(VornListDlgTest&)> input;
        size_t questions;
        int end;
    } cases[] = {
        {"Escape, no", true, false, false, [](VornListDlgTest& t) { t.Key(VK_ESCAPE); }, 1, 99},
        {"Escape, yes", true, false, true, [](VornListDlgTest& t) { t.Key(VK_ESCAPE); }, 1, 2},
        {"right click, yes", true, false, true,
            [](VornListDlgTest& t) { ::SendMessage(t.dlg->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(500, 700)); }, 1, 2},
        {"Escape without cancel", true, true, true, [](VornListDlgTest& t) { t.Key(VK_ESCAPE); }, 0, 99},
        {"cancel button without asking", false, false, false,
            [](VornListDlgTest& t) { t.Command(CVornListDlg::kCancelButton); }, 0, 2},
    };
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(3, 0);
        d.SetCancelAsks(c.asks);
        d.answer = c.answer;
        if (c.noCancel)
            d.ApplyOptions(CVornListDlg::kApplyNoCancel, nullptr);
        // The step gives its input once and does not end the dialog itself, as the end code is
        // what the test is about.
        d.script.push_back([&] { c.input(*this); });
        EXPECT_EQ(d.DoModal(), c.end) << c.what;
        EXPECT_EQ(d.asked.size(), c.questions) << c.what;
        if (!d.asked.empty()) {
            EXPECT_EQ(d.asked[0], CVornListDlg::kCancelQuestion) << c.what;
        }
    }
}

// Allows a first and a second record and refuses the third, which cuts a drag over four rows in
// half.
int RefuseMoreThanTwo(const CGameDataList& records)
{
    return records.GetCount() <= 2;
}

// The numbers of the rows whose flags contain the bit, in ascending order, so the result can be
// compared with a literal list. No match gives an empty list.
std::vector<int> RowsWith(const ListRowTable& table, DWORD bit)
{
    std::vector<int> out;
    for (int i = 0; i < table.Count(); ++i)
        if (table.GetFlags(i) & bit)
            out.push_back(i);
    return out;
}

// The drag goes from row 1 to row 4. When the check refuses a third record, rows 1 and 2 are
// selected, yet the marks still cover all of 1 to 4. The other six rows, 3 and 4 among them, are
// disabled while the button is down.
TEST_F(VornListDlgTest, ADragSelectsItsRangeAndStopsAtTheLastAllowedRow)
{
    const struct {
        const char* what;
        RowCheck check;
        std::vector<int> disabledDuring, selected;
    } cases[] = {
        {"every row allowed", nullptr, {}, {1, 2, 3, 4}},
        {"the callback refuses a third", &RefuseMoreThanTwo, {0, 3, 4, 5, 6, 7}, {1, 2}},
    };
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(8, 8);
        d.SetRowCheck(c.check);
        std::vector<int> disabled, marked;
        d.script.push_back([&] {
            const POINT from = At(d, CGameListDlg::kFirstRow + 1, 30, 10);
            const POINT to = At(d, CGameListDlg::kFirstRow + 4, 30, 10);
            ::SendMessage(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
            ::SendMessage(d.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
            // Read between the move and the release, because the release takes the marks away.
            disabled = RowsWith(d.GetTable(), kRowDisabled);
            marked = RowsWith(d.GetTable(), kRowMarked);
            ::SendMessage(d.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_EQ(marked, (std::vector<int> {1, 2, 3, 4})) << c.what;
        EXPECT_EQ(disabled, c.disabledDuring) << c.what << ": until the release";
        // The release turns the allowed part of the range into the selection, clears the marks and
        // ends the drag.
        EXPECT_EQ(RowsWith(d.GetTable(), kRowSelected), c.selected) << c.what;
        EXPECT_TRUE(RowsWith(d.GetTable(), kRowMarked).empty()) << c.what;
        EXPECT_FALSE(d.GetDragState().started) << c.what;
    }
}

// The row under the press decides what a drag does. Row 5 is already selected, so the drag takes
// the selection away; it runs upwards to row 3, which removes 3, 4 and 5 from the eight selected
// rows.
TEST_F(VornListDlgTest, ADragOfASelectedRowDeselectsItsRange)
{
    CScriptedVornList& d = Make(8, 8);
    d.script.push_back([&] {
        Command(CVornListDlg::kSelectAllButton);
        const POINT from = At(d, CGameListDlg::kFirstRow + 5, 30, 10);
        const POINT to = At(d, CGameListDlg::kFirstRow + 3, 30, 10);
        ::SendMessage(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        ::SendMessage(d.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        ::SendMessage(d.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(RowsWith(d.GetTable(), kRowSelected), (std::vector<int> {0, 1, 2, 6, 7}));
}

// Twenty rows in fifteen slots can scroll by up to 5. The pointer is held below the last slot, and
// the range has to grow with every row that scrolls in.
TEST_F(VornListDlgTest, ADragBelowTheRowsScrollsOnTheTimerAndExtendsTheRange)
{
    CScriptedVornList& d = Make(20, 20);
    int top = -1;
    POINT below {};
    d.script.push_back([&] {
        const POINT from = At(d, CGameListDlg::kFirstRow + 12, 30, 10);
        // An offset of 40 from the top of the last slot is past the slot's 24 pixels, so the point
        // lies under the rows.
        below = At(d, CGameListDlg::kFirstRow + 14, 30, 40);
        ::SendMessage(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        ::SendMessage(d.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    });
    // Does nothing on purpose: it gives the loop a pass with the button still down, in which the
    // timer can scroll.
    d.script.push_back([] { });
    d.script.push_back([&] {
        // Taken before the release, since the expected range is worked out from the top row at
        // that moment.
        top = d.GetRowCursor().top;
        ::SendMessage(d.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
        d.EndModalLoop(2);
    });
    d.DoModal();
    // How far the timer got is not fixed, so the test asks for at least one row. The range then
    // ends at the last visible row, top + 14: a top of 1 gives rows 12 to 15, a top of 5 gives 12
    // to 19.
    ASSERT_GT(top, 0) << "the rows scrolled";
    std::vector<int> expected;
    for (int i = 12; i <= top + 14; ++i)
        expected.push_back(i);
    EXPECT_EQ(RowsWith(d.GetTable(), kRowSelected), expected);
}

TEST_F(VornListDlgTest, AMultiSelectListOpensWithItsCheckBoxesAndAClickOnABoxTogglesItsRow)
{
    CScriptedVornList& d = Make(5, 3);
    ASSERT_TRUE(d.ShowCheckColumn());
    std::vector<int> shown;
    // Each flag starts with the value the test does not expect, so a script that never ran can't
    // pass.
    bool checked = false, selected = false, selectedAfterSecondClick = true;
    // Presses and releases at a point inside the control, as a user's click on the box would.
    auto click = [&](int id) {
        const POINT at = At(d, id, 4, 4);
        ::SendMessage(d.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessage(d.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    // The slots are counted over all fifteen, which shows that boxes appear beside the five filled
    // rows and not beside the empty slots.
    d.script.push_back([&] {
        for (int i = 0; i < CGameListDlg::kRows; ++i)
            if (d.IsControlShown(CGameListDlg::kFirstCheck + i))
                shown.push_back(i);
        click(CGameListDlg::kFirstCheck + 2);
        selected = (d.GetTable().GetFlags(2) & kRowSelected) != 0;
        // The table's flag and the box are two states that have to agree, so both are read after
        // the first click.
        checked = d.GetCheckBox(2).IsChecked() != FALSE;
        click(CGameListDlg::kFirstCheck + 2);
        selectedAfterSecondClick = (d.GetTable().GetFlags(2) & kRowSelected) != 0;
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(selectedAfterSecondClick);
}

// A maximum of 0 makes a list for looking only. Its rows must stay enabled even though none can be
// selected, because a disabled row would not follow the pointer.
TEST_F(VornListDlgTest, ABrowseListOpensWithoutCheckBoxesAndItsRowsFollowThePointer)
{
    CScriptedVornList& d = Make(5, 0);
    int boxes = 0, enabledRows = 0;
    d.script.push_back([&] {
        for (int i = 0; i < CGameListDlg::kRows; ++i) {
            boxes += d.IsControlShown(CGameListDlg::kFirstCheck + i) ? 1 : 0;
            enabledRows += d.IsControlEnabled(CGameListDlg::kFirstRow + i) ? 1 : 0;
        }
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(enabledRows, 5) << "only a scroll disables the rows of a list that cannot be selected";
}

// The highlight frames seen here are 0 for a plain row, 1 for the row under the pointer and 3 for
// a selected one. Row 1 is selected and row 2 hovered when the dialog is confirmed, so each kind
// of row can be checked afterwards.
TEST_F(VornListDlgTest, AfterAConfirmationTheSelectedRowsKeepTheirLookAndTheOthersGoPlain)
{
    CScriptedVornList& d = Make(4, 3);
    int hoveredBefore = -1;
    d.script.push_back([&] {
        // With a maximum of 3 the row's command selects the row and leaves the dialog open; the
        // confirmation comes from the OK button below.
        Command(CGameListDlg::kFirstRow + 1);
        const POINT at = At(d, CGameListDlg::kFirstRow + 2, 30, 10);
        ::SendMessage(d.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        hoveredBefore = d.GetRowControl(2).GetHighlightFrame();
        Command(CVornListDlg::kOkButton);
    });
    EXPECT_EQ(d.DoModal(), 1);
    EXPECT_EQ(hoveredBefore, 1);
    EXPECT_EQ(d.GetRowControl(1).GetHighlightFrame(), 3) << "selected";
    EXPECT_EQ(d.GetRowControl(2).GetHighlightFrame(), 0) << "under the pointer";
    EXPECT_EQ(d.GetRowControl(0).GetHighlightFrame(), 0);
}

// Each bit is applied alone to a fresh dialog and its effect checked before and after, so an
// effect that was there from the start is caught. No dialog is opened: ApplyOptions works on the
// closed one.
TEST_F(VornListDlgTest, EveryOptionBitIsObservable)
{
    CGameDataList marked;
    const struct {
        int bit;
        std::function<bool(CScriptedVornList&)> holds;
    } cases[] = {
        {CVornListDlg::kApplyMarkList, [](CScriptedVornList& d) { return d.GetTable().GetCounter(1) == 1; }},
        {CVornListDlg::kApplyNoCancel, [](CScriptedVornList& d) { return (d.GetOptions() & 0x1) != 0; }},
        {CVornListDlg::kApplySingleChoice, [](CScriptedVornList& d) { return d.IsSingleChoice(); }},
        {CVornListDlg::kApplyViewOnly, [](CScriptedVornList& d) { return d.IsViewOnly(); }},
        {CVornListDlg::kApplyPickReturnsRow, [](CScriptedVornList& d) { return d.IsPickReturnsRow(); }},
        {CVornListDlg::kApplyKeepState, [](CScriptedVornList& d) { return d.IsKeepState(); }},
        {CVornListDlg::kApplyCloseMode, [](CScriptedVornList& d) { return d.IsCloseMode(); }},
    };
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(3, 1);
        // Filled after Make, which puts the records in place, and emptied first so that it holds
        // one record in each round.
        marked.RemoveAll();
        marked.Add(&records[1]);
        EXPECT_FALSE(c.holds(d)) << c.bit;
        d.ApplyOptions(c.bit, &marked);
        EXPECT_TRUE(c.holds(d)) << c.bit;
    }
}

// The end code is the id of the row's control and not the 1 of a confirmation. The list isn't
// scrolled, so slot 4 shows record 4, and GetRows still hands out the picked record.
TEST_F(VornListDlgTest, APickThatReturnsTheRowEndsWithTheRowsId)
{
    CScriptedVornList& d = Make(6, 1);
    d.ApplyOptions(CVornListDlg::kApplyPickReturnsRow, nullptr);
    d.script.push_back([&] { Command(CGameListDlg::kFirstRow + 4); });
    EXPECT_EQ(d.DoModal(), CGameListDlg::kFirstRow + 4);
    CGameDataList out;
    ASSERT_EQ(d.GetRows(out, 1), 1);
    EXPECT_EQ(out.GetHead(), &records[4]);
}

// Seven tabs need 20 + 70 * 7 = 510 pixels between the margins of 40 on both sides. The second
// dialog has short rows and no pages, so its width has to come from the buttons at the bottom.
TEST_F(VornListDlgTest, TheFrameCoversTheTabsOfSevenPagesAndLeavesRoomForTheButtons)
{
    CScriptedVornList& d = Make(3, 0, 0, &kPagedTemplate);
    RECT frame {};
    d.script.push_back([&] {
        frame = d.GetFrame();
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_GE(frame.right - frame.left - 80, 20 + 70 * 7);
    // Two selection buttons at the left and confirm and cancel at the right.
    CScriptedVornList& multi = Make(3, 3);
    multi.script.push_back([&] {
        frame = multi.GetFrame();
        multi.EndModalLoop(2);
    });
    multi.DoModal();
    // c is where the right-hand buttons begin and b where the left-hand ones end. With c = right -
    // 248 and b = left + 312, a gap of 32 asks for a frame at least 592 wide.
    const int c = frame.right - 80 - 80 - (80 + 8);
    const int b = frame.left + 88 + 112 + 112;
    EXPECT_GE(c - b, 32) << "widened until the bottom buttons are 32 pixels apart";
    // On a screen 1024 wide a centred frame has left + right = 1024; an odd width can shift the
    // sum by one.
    EXPECT_NEAR(frame.left + frame.right, 1024, 1) << "and centred";
}

// A plain TEST without a fixture, which shows that the sizes are there before any dialog is made.
// The page area is 20 + 70 for each page and stops growing at seven: 2 pages give 160, 7 give 510,
// and so do 8 and 20.
TEST(ListLayoutSizes, TheEightSizesAreSetAtStartAndEdgeThePageArea)
{
    const SIZE expected[kListLayoutSizeCount] = {{10, 24}, {8, 8}, {10, 24}, {10, 32}, {10, 32}, {10, 24}, {8, 8}, {10, 24}};
    for (int i = 0; i < kListLayoutSizeCount; ++i) {
        EXPECT_EQ(ListLayoutSize(i).cx, expected[i].cx) << i;
        EXPECT_EQ(ListLayoutSize(i).cy, expected[i].cy) << i;
    }
    const struct {
        int pages, width;
    } cases[] = {{0, 20}, {1, 90}, {2, 160}, {7, 510}, {8, 510}, {20, 510}};
    for (const auto& c : cases)
        EXPECT_EQ(ListPageAreaWidth(c.pages), c.width) << c.pages << " pages";
}

// --- pages, the frame's parts and the picture column ----------------------------------------------

const BYTE kPageRuns[20] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Each page points at its own element of kPageRuns. The ids are all 2, but the addresses differ,
// so a test can tell from the address which page is shown.
const ListPage kTwentyPages[20] = {{&kPageRuns[0], 1, "甲"}, {&kPageRuns[1], 1, "乙"}, {&kPageRuns[2], 1, "丙"},
    {&kPageRuns[3], 1, "丁"}, {&kPageRuns[4], 1, "戊"}, {&kPageRuns[5], 1, "己"}, {&kPageRuns[6], 1, "庚"},
    {&kPageRuns[7], 1, "辛"}, {&kPageRuns[8], 1, "壬"}, {&kPageRuns[9], 1, "癸"}, {&kPageRuns[10], 1, "子"},
    {&kPageRuns[11], 1, "丑"}, {&kPageRuns[12], 1, "寅"}, {&kPageRuns[13], 1, "卯"}, {&kPageRuns[14], 1, "辰"},
    {&kPageRuns[15], 1, "巳"}, {&kPageRuns[16], 1, "午"}, {&kPageRuns[17], 1, "未"}, {&kPageRuns[18], 1, "申"},
    {&kPageRuns[19], 1, "酉"}};
const ListDlgTemplate kTwentyPageTemplate {"選擇", 405, kColumns, 2, -1, kTwentyPages, 20};
const BYTE kWideIds[] = {3};
// The second page's column is the wide one, so a frame measured from the first page alone would
// come out too narrow.
const ListPage kNarrowThenWide[2] = {{kPageIds, 1, "一"}, {kWideIds, 1, "二"}};
const ListDlgTemplate kNarrowThenWideTemplate {"選擇", 405, kColumns, 2, -1, kNarrowThenWide, 2};
constexpr int kWideCells = 60;

// With more than 18 pages the tabs move along: the chosen page keeps one tab
// before it, and the later pages come within reach.
TEST_F(VornListDlgTest, PagesBeyondEighteenBringTheirTabsAlong)
{
    // Twenty pages over 18 tabs can move by 2. The first command takes page 17; the tabs then
    // start at page 2 and page 17 stands at tab 15. The same tab 17 now means 2 + 17 = page 19, so
    // the second command reaches the last page.
    CScriptedVornList& d = Make(3, 0, 0, &kTwentyPageTemplate);
    struct Seen {
        const BYTE* ids;
        int shownTabs;
        int currentTab;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        Seen s {d.GetColumns().ids, 0, -1};
        // Counts the tabs on show and finds the current one; the index stays -1 when no tab is
        // current.
        for (int i = 0; i < CVornListDlg::kPageTabs; ++i) {
            s.shownTabs += d.IsControlShown(CGameListDlg::kFirstPage + i) ? 1 : 0;
            if (d.GetTab(i).IsCurrent())
                s.currentTab = i;
        }
        seen.push_back(s);
    };
    d.script.push_back([&] { Command(CGameListDlg::kFirstPage + 17); });
    d.script.push_back(look);
    d.script.push_back([&] { Command(CGameListDlg::kFirstPage + 17); });
    d.script.push_back([&] {
        look();
        d.EndModalLoop(2);
    });
    d.DoModal();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ids, kTwentyPages[17].ids);
    EXPECT_EQ(seen[0].shownTabs, 18);
    EXPECT_EQ(seen[0].currentTab, 15) << "the tabs start at page 2";
    EXPECT_EQ(seen[1].ids, kTwentyPages[19].ids) << "the last tab now shows the last page";
    EXPECT_EQ(seen[1].currentTab, 17);
}

// The frame's width comes from the row texts as the rows lay them out: the
// test fonts are loaded for it.
class VornListFrameTest : public VornListDlgTest {
protected:
    static void SetUpTestSuite()
    {
        // The font files are written once for the whole suite, since every test reads the same
        // ones; each test still loads them in SetUp.
        s_fonts = new TempDir;
        WriteTestGameFonts(s_fonts->Path(), {0xA4A4});
    }
    static void TearDownTestSuite()
    {
        delete s_fonts;
        s_fonts = nullptr;
    }
    void SetUp() override
    {
        VornListDlgTest::SetUp();
        // The folders point at the test fonts only until SetUp returns, so the fonts have to be
        // loaded in here.
        ScopedAppFolders folders(s_fonts->Path());
        ASSERT_EQ(LoadGameFonts(), 1);
    }
    // A list whose second page has one column of kWideCells cells.
    CScriptedVornList& MakeWide(size_t rows, int maxSelect)
    {
        CScriptedVornList& d = Make(rows, maxSelect, 0, &kNarrowThenWideTemplate);
        // The dialog already points at these records, and they are changed in place before it
        // opens, so no address moves.
        for (CListTestRecord& r : records) {
            r.params[3].width = kWideCells;
            r.params[3].text = "寬";
        }
        return d;
    }
    // The object at (x, y) whose drawable is width x height, or null.
    static CVisualObject* ObjectAt(CVornDlg& d, LONG x, LONG y, LONG width, LONG height)
    {
        // Gives the first object whose place and size both match exactly; one that is a single
        // pixel off counts as absent. GetNext moves pos on, so the loop has no step of its own.
        for (POSITION pos = d.GetObjectList()->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(d.GetObjectList()->GetNext(pos));
            RECT r {};
            o->GetRect(&r);
            if (o->m_x == x && o->m_y == y && r.right - r.left == width && r.bottom - r.top == height)
                return o;
        }
        return nullptr;
    }
    // The back buffer's pixel, as a 5:5:5 colour.
    static WORD Pixel(int x, int y)
    {
        // A pixel takes two bytes with the low one first, so {0x34, 0x12} reads as 0x1234.
        const BYTE* p = GetBackBuffer()->PixelAddress(x, y);
        return static_cast<WORD>(p[0] | (p[1] << 8));
    }
    static inline TempDir* s_fonts = nullptr;
};

// At 8 pixels a cell the second page's row takes 8 * 60 = 480 pixels, beyond the margins of 80.
// Measuring that page must not switch to it, so the shown ids are checked as well.
TEST_F(VornListFrameTest, TheFrameIsAsWideAsTheWidestPagesTopRow)
{
    CScriptedVornList& d = MakeWide(3, 0);
    RECT frame {};
    const BYTE* shownIds = nullptr;
    d.script.push_back([&] {
        frame = d.GetFrame();
        shownIds = d.GetColumns().ids;
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(shownIds, kPageIds) << "the first page stays the shown one";
    EXPECT_GE(frame.right - frame.left - 80, 8 * kWideCells) << "the second page's row is measured with its own cells";
}

TEST_F(VornListFrameTest, TheFrameHasItsEdgesAndThePanelsBehindTheRowsAndTabs)
{
    const struct {
        PictureId sheet;
        int width, height;
    } parts[] = {{337, 64, 64}, {342, 296, 216}, {343, 296, 216}, {344, 296, 216}, {345, 296, 216}, {346, 296, 216},
        {338, 64, 16}, {341, 64, 16}, {339, 16, 64}, {340, 16, 64}};
    // The pictures have to be there before the dialog opens and builds its frame from them.
    for (const auto& p : parts)
        ASSERT_TRUE(m_pictures.AddFilled(p.sheet, p.width, p.height, 9));
    for (PictureId sheet = 314; sheet <= 322; ++sheet)
        ASSERT_TRUE(m_pictures.AddFilled(sheet, 24, 25, 9));
    for (PictureId sheet = 364; sheet <= 371; ++sheet)
        ASSERT_TRUE(m_pictures.AddFilled(sheet, 24, 24, 9));
    CScriptedVornList& d = MakeWide(15, 0);
    RECT f {};
    int listWidth = 0;
    std::vector<const char*> missing;
    d.script.push_back([&] {
        f = d.GetFrame();
        listWidth = d.GetListWidth();
        // The corners are 296 x 216 and reach over the frame. The left one ends at left + 240 and
        // the right one begins at right - 240, so the edge between them is the width less 480;
        // downwards it is the height less 416. A frame 600 wide has edges of 120.
        const LONG across = (f.right - 240) - (f.left - 56 + 296), down = (f.bottom - 216) - (f.top - 16 + 216);
        const struct {
            const char* what;
            LONG x, y, width, height;
        } expected[] = {
            {"top edge", f.left + 240, f.top - 16, across, 16},
            {"bottom edge", f.left + 240, f.bottom - 16, across, 16},
            {"left edge", f.left - 56, f.top + 200, 16, down},
            {"right edge", f.right + 40, f.top + 200, 16, down},
            {"rows panel", f.left + 39, f.top + 115, listWidth + 2, 24 * 15 + 30},
            {"tab panel", f.left + 40, f.top + 64, std::max(20 + 70 * 2, listWidth), 48},
        };
        // A size of zero or less counts as missing. Collecting the names lets one failure say how
        // many parts are absent and which comes first.
        for (const auto& e : expected)
            if (e.width <= 0 || e.height <= 0 || !ObjectAt(d, e.x, e.y, e.width, e.height))
                missing.push_back(e.what);
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_GT(f.right - f.left, 448) << "wide enough for both long edges";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << (missing.empty() ? "" : missing[0]);
}

// Seven pages need one row of tabs, twenty need two, and the second row adds 32 pixels. The panel
// is as wide as the page area or the list, whichever is wider.
TEST_F(VornListFrameTest, TheTabPanelIs48PixelsHighAnd80WithTwoRowsOfTabs)
{
    const struct {
        const ListDlgTemplate* pages;
        int pageCount;
        LONG height;
    } cases[] = {{&kPagedTemplate, 7, 48}, {&kTwentyPageTemplate, 20, 80}};
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(3, 0, 0, c.pages);
        bool found = false;
        d.script.push_back([&] {
            const RECT f = d.GetFrame();
            const LONG width = std::max(ListPageAreaWidth(c.pageCount), d.GetListWidth());
            found = ObjectAt(d, f.left + 40, f.top + 64, width, c.height) != nullptr;
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_TRUE(found) << c.pageCount << " pages";
    }
}

// The leftmost header stands at the frame's left + 40: the check column's
// when it shows, and the rows and the other headers 40 pixels further. The
// picture column stands left of the frame's rows and moves neither.
TEST_F(VornListFrameTest, RowsAndHeadersStartAtLeftPlus40AndAfterTheCheckColumn)
{
    const struct {
        const char* what;
        BYTE style;
        int maxSelect;
        // Where the rows begin, counted from the frame's left: 40 without the check column, 80
        // with it. The picture style changes neither number.
        LONG rowDx;
    } cases[] = {
        {"a browse list", 0, 0, 40},
        {"a browse list with pictures", CGameListDlg::kStylePictureColumn, 0, 40},
        {"a multi-select list", 0, 3, 80},
        {"a multi-select list with pictures", CGameListDlg::kStylePictureColumn, 3, 80},
    };
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(5, c.maxSelect);
        // Set before DoModal, because CreateControls adds the bit when the dialog opens.
        d.extraStyle = c.style;
        LONG left = 0, row = -1, header = -1, checkHeader = -1;
        d.script.push_back([&] {
            left = d.GetFrame().left;
            row = d.GetControlObject(CGameListDlg::kFirstRow)->m_x;
            header = d.GetControlObject(CGameListDlg::kFirstHeader)->m_x;
            // The check column's header is looked up only when that column shows; otherwise
            // checkHeader stays -1 and isn't compared.
            if (d.ShowCheckColumn())
                checkHeader = d.GetControlObject(CGameListDlg::kFirstHeader + d.GetCheckColumn())->m_x;
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_EQ(row - left, c.rowDx) << c.what;
        EXPECT_EQ(header - left, c.rowDx) << c.what << ": the first column's header above its cells";
        if (c.maxSelect > 1) {
            EXPECT_EQ(checkHeader - left, 40) << c.what;
        }
    }
}

// 決定 shows when the dialog picks the row or shows the check column (a
// single pick confirms on its first row click), and the button plate is wide
// for the two buttons then, and for any multi-select list.
TEST_F(VornListFrameTest, TheOkButtonAndTheWidePlateComeWithPickingTheRowOrTheCheckColumn)
{
    const struct {
        const char* what;
        int maxSelect, bits;
        bool shown, enabled;
        int plate;
    } cases[] = {
        {"a single pick", 1, 0, false, false, 260},
        {"a single pick that picks the row", 1, CVornListDlg::kApplyPickReturnsRow, true, true, 348},
        {"picking the row, view only", 1, CVornListDlg::kApplyPickReturnsRow | CVornListDlg::kApplyViewOnly, true,
            false, 348},
        {"a single choice", 1, CVornListDlg::kApplySingleChoice, false, false, 260},
        {"the check column, nothing chosen yet", 3, 0, true, false, 348},
        {"a browse list", 0, 0, false, false, 260},
    };
    for (const auto& c : cases) {
        CScriptedVornList& d = Make(5, c.maxSelect);
        d.ApplyOptions(c.bits, nullptr);
        // The starting values are the opposite of what the case expects, so the test fails if the
        // script never ran.
        bool shown = !c.shown, enabled = !c.enabled, plate = false;
        d.script.push_back([&] {
            shown = d.IsControlShown(CVornListDlg::kOkButton) != FALSE;
            enabled = d.IsControlEnabled(CVornListDlg::kOkButton) != FALSE;
            const RECT f = d.GetFrame();
            // The plate's right edge stays at the frame's right + 24 for both widths: the wide one
            // reaches 348 - 260 = 88 pixels further to the left.
            plate = ObjectAt(d, f.right - c.plate + 24, f.bottom - 64, c.plate, 80) != nullptr;
            d.EndModalLoop(2);
        });
        d.DoModal();
        EXPECT_EQ(shown, c.shown) << c.what;
        // A hidden button's enabled state has no meaning for the user, so it is compared only when
        // the button shows.
        if (c.shown) {
            EXPECT_EQ(enabled, c.enabled) << c.what;
        }
        EXPECT_TRUE(plate) << c.what << ": a plate " << c.plate << " wide";
    }
}

// The ends are 24 wide each, which leaves 260 - 48 = 212 pixels for the middle. That is thirteen
// pieces of 16 and 4 pixels of a fourteenth, so the last piece must not run into the right end.
TEST_F(VornListFrameTest, TheButtonPlateHasALeftEndARepeatedMiddleAndARightEnd)
{
    ASSERT_TRUE(m_pictures.AddFilled(382, 24, 80, 21));
    ASSERT_TRUE(m_pictures.AddFilled(383, 16, 80, 22));
    ASSERT_TRUE(m_pictures.AddFilled(384, 24, 80, 23));
    CScriptedVornList& d = Make(3, 0);
    std::vector<WORD> seen;
    d.script.push_back([&] {
        const RECT f = d.GetFrame();
        CVisualObject* plate = ObjectAt(d, f.right - 260 + 24, f.bottom - 64, 260, 80);
        if (plate && plate->GetSprite()) {
            // Drawn alone at the origin of the back buffer, so the sampled x values are the
            // plate's own. They lie on both sides of each joint: 23 and 24, 235 and 236. If the
            // plate wasn't found, seen stays empty and the comparison fails.
            plate->GetSprite()->Draw(0, 0, RECT {0, 0, 1024, 768});
            for (int x : {0, 23, 24, 130, 235, 236, 259})
                seen.push_back(Pixel(x, 40));
        }
        d.EndModalLoop(2);
    });
    d.DoModal();
    const WORD l = CSyntheticPictures::Colour(21), m = CSyntheticPictures::Colour(22),
               r = CSyntheticPictures::Colour(23);
    EXPECT_EQ(seen, (std::vector<WORD> {l, l, m, m, m, r, r}));
}

// A kind with pictures: the picture stands left of the rows and follows the
// row under the pointer, its bottom kept at or above y 704.
class CTallStill : public CListDlgStill {
public:
    CTallStill(int width, int height)
        : CListDlgStill({width, height}, {width, height}, {0, 0}, kNoPicture)
    {
    }

protected:
    // The still has a size but no image, which is enough here because the test looks at its place
    // and its record.
    CDIB* NewRecordPicture(CGameData*) const override { return nullptr; }
};

class CPictureList : public CScriptedVornList {
public:
    using CScriptedVornList::CScriptedVornList;
    static constexpr int kWidth = 56, kHeight = 300;
    int GetRowPictureWidth() override { return kWidth; }
    CListDlgStill* CreateRowPicture() override { return new CTallStill(kWidth, kHeight); }
};

TEST_F(VornListDlgTest, ThePictureFollowsTheHighlightedRowAndStaysAbove704)
{
    // Set up by hand, because Make builds a CScriptedVornList and this test needs the picture
    // kind. The local dialog is destroyed when the test body ends, before TearDown.
    records.resize(16);
    rows.resize(16);
    FillList(list, records);
    CPictureList d(rows.data(), 16, &kTemplate, &list, 1, 0, 0, nullptr);
    d.m_pDoc = &m_doc;
    current = &d;
    struct Seen {
        LONG x, y;
        CGameData* record;
        LONG rowY;
    };
    std::vector<Seen> seen;
    // Highlights the row directly instead of moving the pointer. With the list unscrolled, slot
    // and record number are the same; -1 stands for an object that doesn't exist.
    auto look = [&](int slot) {
        d.HighlightControl(CGameListDlg::kFirstRow + slot);
        const CVisualObject* picture = d.GetRowPictureObject();
        const CVisualObject* row = d.GetControlObject(CGameListDlg::kFirstRow + slot);
        seen.push_back({picture ? picture->m_x : -1, picture ? picture->m_y : -1, d.GetRowPictureRecord(), row ? row->m_y : -1});
    };
    RECT frame {};
    d.script.push_back([&] {
        frame = d.GetFrame();
        look(2);
        look(14);
        d.EndModalLoop(2);
    });
    d.DoModal();
    ASSERT_EQ(seen.size(), 2u);
    // The picture is 56 wide and begins at left - 16, so its right edge meets left + 40, where the
    // headers begin.
    EXPECT_EQ(seen[0].x, frame.left - CPictureList::kWidth + 40);
    EXPECT_EQ(seen[0].record, &records[2]);
    EXPECT_EQ(seen[0].y, seen[0].rowY);
    EXPECT_EQ(seen[1].record, &records[14]);
    // Makes sure that row 14 is low enough for the case to count: placed level with it, a picture
    // 300 high would pass 704. It is therefore raised to 704 - 300 = 404, while row 2 leaves its
    // picture level with the row.
    EXPECT_GT(seen[1].rowY + CPictureList::kHeight, 704);
    EXPECT_EQ(seen[1].y, 704 - CPictureList::kHeight) << "raised so that its bottom stays at 704";
}

// --- map mode ------------------------------------------------------------------------------------

// A city list of the full-size world with its overview map in mode 0.
class CCityMapList : public CScriptedVornList {
public:
    using CScriptedVornList::CScriptedVornList;
    int CreateControls() override
    {
        // The base class goes first, because the map is then tied to the dialog's row table.
        CScriptedVornList::CreateControls();
        auto* map = new OverviewSmallMap;
        map->Create(0, this, &GetTable(), GetMaxSelect(), 86, 86, 2, false, false, true, true);
        SetMapObject(map);
        return 1;
    }
    bool IsMapViewShown() override { return mapShown; }
    void SetMapViewShown(bool on) override { mapShown = on; }
    bool mapShown = false;
};

class VornListMapModeTest : public VornListDlgTest {
protected:
    // Places of two city markers in the dialog: the map's corner at 86, 86 plus the marker's place
    // on the map. City 3 comes to (696, 254) and city 4 to (652, 276).
    static constexpr POINT kCity3 {86 + 610, 86 + 168};
    static constexpr POINT kCity4 {86 + 566, 86 + 190};

    void SetUp() override
    {
        VornListDlgTest::SetUp();
        // The links are installed before the world is loaded, so they are in force while its
        // records are read in; TearDown withdraws them after the world is cleared.
        InstallStoreReferenceLinks();
        ASSERT_TRUE(fullworld::Load());
        ASSERT_TRUE(m_pictures.AddFilled(1163, 800, 400, 1));
        ASSERT_TRUE(m_pictures.AddFilled(1161, 800, 400, 0));
        ASSERT_TRUE(m_pictures.AddFilled(1162, 800, 400, 0));
        ASSERT_TRUE(m_pictures.AddFrames(1154, 8, 8, 4, 10));
        ASSERT_TRUE(m_pictures.AddFilled(381, 200, 200, 12)); // the map mode's panel
    }
    // Whether an object of the dialog shows the picture.
    static bool ShowsPicture(CVornDlg& d, int sheet)
    {
        for (POSITION pos = d.GetObjectList()->GetHeadPosition(); pos;) {
            auto* o = static_cast<CVisualObject*>(d.GetObjectList()->GetNext(pos));
            // Objects with a negative m_z are passed over, as are those without a sprite.
            if (o->m_z >= 0 && o->GetSprite() && PictureSheetNumber(o->GetSprite()->m_pictureId) == sheet)
                return true;
        }
        return false;
    }
    // The dialog goes first because its list points at cities of the world, which ClearWorld then
    // empties.
    void TearDown() override
    {
        map.reset();
        VornListDlgTest::TearDown();
        ClearWorld();
        SetReferenceLinks(nullptr);
    }
    // Cities 3, 4 and 5 become rows 0, 1 and 2, so city 4 is row 1. The rows are assigned afresh,
    // so no selection is left from an earlier dialog.
    CCityMapList& MakeMapList(int maxSelect)
    {
        cities.RemoveAll();
        for (int i : {3, 4, 5})
            cities.Add(GetCityByIndex(i));
        cityRows.assign(3, ListRow {});
        map.emplace(cityRows.data(), 3, &kTemplate, &cities, maxSelect, 0, 0, nullptr);
        map->m_pDoc = &m_doc;
        map->SetMapButton(true);
        current = &*map;
        return *map;
    }
    void Click(POINT p)
    {
        ::SendMessage(map->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::SendMessage(map->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }

    CGameDataList cities;
    std::vector<ListRow> cityRows;
    std::optional<CCityMapList> map;
};

TEST_F(VornListMapModeTest, TheMapAndListButtonsSwitchModes)
{
    CCityMapList& d = MakeMapList(2);
    bool rowsInMap = true, listButtonInMap = false, rowsAfter = false;
    d.script.push_back([&] {
        Command(CVornListDlg::kMapButton);
        rowsInMap = d.IsControlShown(CGameListDlg::kFirstRow);
        listButtonInMap = d.IsControlShown(CVornListDlg::kListButton);
        // Checked inside the step, because the panel shows only until the list button switches
        // back.
        EXPECT_TRUE(ShowsPicture(d, 381)) << "the map mode's panel";
        Command(CVornListDlg::kListButton);
        rowsAfter = d.IsControlShown(CGameListDlg::kFirstRow);
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_FALSE(rowsInMap);
    EXPECT_TRUE(listButtonInMap);
    EXPECT_TRUE(rowsAfter);
    EXPECT_FALSE(d.IsMapViewShown());
}

// With a maximum of 2 a click selects without confirming, so the same marker can be clicked twice:
// row 1 is selected by the first click and free again after the second.
TEST_F(VornListMapModeTest, AReleaseOverAMarkerTogglesItsRow)
{
    CCityMapList& d = MakeMapList(2);
    std::vector<int> afterFirst, afterSecond;
    d.script.push_back([&] {
        Command(CVornListDlg::kMapButton);
        Click(kCity4);
        afterFirst = RowsWith(d.GetTable(), kRowSelected);
        Click(kCity4);
        afterSecond = RowsWith(d.GetTable(), kRowSelected);
        d.EndModalLoop(2);
    });
    d.DoModal();
    EXPECT_EQ(afterFirst, (std::vector<int> {1}));
    EXPECT_TRUE(afterSecond.empty());
}

// With a maximum of 1 the click on the marker is already the confirmation. The step doesn't end
// the dialog, so the code 1 comes from the click; had it missed the marker, the idle limit would
// have given 99.
TEST_F(VornListMapModeTest, ASinglePickConfirmsThroughItsRowsCommand)
{
    CCityMapList& d = MakeMapList(1);
    d.script.push_back([&] {
        Command(CVornListDlg::kMapButton);
        Click(kCity3);
    });
    EXPECT_EQ(d.DoModal(), 1);
    CGameDataList out;
    ASSERT_EQ(d.GetRows(out, 1), 1);
    EXPECT_EQ(out.GetHead(), GetCityByIndex(3));
}

} // namespace

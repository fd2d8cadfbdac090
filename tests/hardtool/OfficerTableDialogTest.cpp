/*
 * Drives the officer dialog with simulated clicks and keys, then checks what reaches the
 * OfficerTable, the messages, the focus and the drawn frame. OfficerDialogFixture holds the input
 * helpers and works on a dialog that the derived fixture owns. OfficerDialogTest opens the dialog
 * without a game in SetUp, while LinkedOfficerDialogTest prepares a persons snapshot and leaves
 * opening to the test, which can still alter the link first. Edits wait in the dialog's fields
 * until OK, Enter, a pair step, a save or a change of officer stores them, so the tests read the
 * table to tell a stored edit from a pending one.
 */
#include "hardtool/OfficerTableDialog.h"

#include <gtest/gtest.h>

#include "tests/hardtool/GameSnapshots.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

namespace {

// The save dialog's answer, as the user gave it.
class NamingOfficerDialog : public OfficerTableDialog {
public:
    using OfficerTableDialog::OfficerTableDialog;
    // A test can replace this before clicking Save; a path in a folder that does not exist makes
    // the save fail.
    const char* answer = kOfficerFileName;

protected:
    // Answers at once, so that no test waits for a user. The result is always true, so a cancelled
    // naming does not occur in these tests.
    bool AskSaveFileName(CString& name) override
    {
        name = answer;
        return true;
    }
};

// Clicks and reads of the officer dialog a test holds.
class OfficerDialogFixture : public ToolWindowTest {
protected:
    // The dialog is a member of the derived fixture and is not constructed yet when this runs. The
    // reference may be kept here, but nothing may be called through it before the derived
    // constructor is done.
    explicit OfficerDialogFixture(NamingOfficerDialog& dialog)
        : m_dialog(dialog)
    {
    }
    void Click(int x, int y)
    {
        // The events are handed to the backend first and Pump then lets the dialog handle them, so
        // a test may read the dialog as soon as Click returns.
        backend.MouseDown(0, x, y);
        backend.MouseUp(0, x, y);
        Pump();
    }
    // With one argument the click goes to the centre of the control with that id; with two it goes
    // to a canvas point.
    void Click(int id)
    {
        const RECT r = m_dialog.GetControl(id)->CanvasRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The pair scroll bar's right arrow.
    void StepToNextPair()
    {
        const RECT r = m_dialog.GetControl(IDC_PAIR_SCROLL)->CanvasRect();
        // Three pixels in from the right edge is inside the arrow, which takes up the end of the
        // bar.
        Click(r.right - 3, (r.top + r.bottom) / 2);
    }
    // Gives the position, 0 to 3, of the checked button in a row. Rows take four consecutive ids:
    // for row 1 the range is base + 4 to base + 7, and a check on base + 5 gives 1.
    int Level(int row) const
    {
        const int first = IDC_FIRST_LEVEL_RADIO + 4 * row;
        return m_dialog.GetCheckedRadioButton(first, first + 3) - first;
    }

private:
    NamingOfficerDialog& m_dialog;
};

class OfficerDialogTest : public OfficerDialogFixture {
protected:
    OfficerDialogTest()
        : OfficerDialogFixture(dialog)
    {
    }
    void SetUp() override
    {
        OfficerDialogFixture::SetUp();
        ASSERT_TRUE(dialog.Create());
    }

    // Must stay declared before the dialog, which is constructed from it: members are built in
    // order of declaration and destroyed in reverse.
    OfficerTable table;
    NamingOfficerDialog dialog { table };
};

TEST_F(OfficerDialogTest, UnlinkedItListsNothingAndShowsOfficerZerosLevels)
{
    EXPECT_EQ(0, dialog.GetControl(IDC_OFFICER_LIST)->GetCount());
    // The default word 261802 is 0x3FEAA. Read two bits at a time from the low end it gives 2 for
    // rows 0 to 4 and 3 for rows 5 to 8.
    for (int row = 0; row < kTacticRows; ++row)
        EXPECT_EQ(row < 5 ? 2 : 3, Level(row)) << row;
    EXPECT_EQ(CString("1500"), dialog.GetDlgItemText(IDC_PROFICIENCY_CAP));
    EXPECT_EQ(CString("621"), dialog.GetDlgItemText(IDC_PAIR_A));
    EXPECT_EQ(CString("95"), dialog.GetDlgItemText(IDC_PAIR_B));
    EXPECT_EQ(CString("45"), dialog.GetDlgItemText(IDC_PAIR_INTIMACY));
}

TEST_F(OfficerDialogTest, OkStoresTheClickedLevelAndTheCap)
{
    Click(IDC_FIRST_LEVEL_RADIO + 0); // 奋战: row 0, position 0
    EXPECT_EQ(0, Level(0));
    dialog.SetDlgItemText(IDC_PROFICIENCY_CAP, "2000");
    Click(IDC_OFFICERS_OK);
    EXPECT_TRUE(dialog.IsEnded());
    // Row 0 sits in the lowest two bits, so level 0 clears them and leaves the other rows alone:
    // 261802 becomes 261800.
    EXPECT_EQ(kDefaultLearnableLevelWord & ~3u, table.words[0]);
    EXPECT_EQ(2000, table.proficiencyCap);
}

// Enter stores when the focus is on a control that is no search field; in an ability or name field
// it searches instead. The first click is stored by Enter, the second is still pending when Esc
// ends the dialog.
TEST_F(OfficerDialogTest, EnterStoresTheOfficerWithoutClosingAndEscDropsOnlyTheEditsAfterIt)
{
    Click(IDC_FIRST_LEVEL_RADIO + 0); // the focus stays on the radio button: no search field
    backend.KeyDown(VK_RETURN);
    Pump();
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(kDefaultLearnableLevelWord & ~3u, table.words[0]);
    Click(IDC_FIRST_LEVEL_RADIO + 4 + 1); // 突进: row 1, position 1, not stored
    backend.KeyDown(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(dialog.IsEnded());
    // Had the second click been stored, row 1 would have gone from 2 to 1 and the word would be
    // 261796 instead of 261800.
    EXPECT_EQ(kDefaultLearnableLevelWord & ~3u, table.words[0]);
}

// Each case spoils one field and expects the store to be refused as a whole, with one message and
// the focus on the faulty field. A number outside the limits gets a message naming them; empty
// text or text with a letter gets the one asking for a positive integer.
TEST_F(OfficerDialogTest, StoringTheOfficerTakesEveryFieldWithItsLimitsAndAFaultStoresNothing)
{
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        { IDC_FIRST_ABILITY, "116", "请输入一个介于 0 和 115 之间的整数。" },
        { IDC_FIRST_ABILITY + 3, "", "请输入一个正整数。" },
        { IDC_PAIR_A, "800", "请输入一个介于 0 和 799 之间的整数。" },
        { IDC_PAIR_B, "x1", "请输入一个正整数。" },
        { IDC_PAIR_INTIMACY, "61", "请输入一个介于 0 和 60 之间的整数。" },
        { IDC_PROFICIENCY_CAP, "1199", "请输入一个介于 1200 和 3000 之间的整数。" },
    };
    // This valid edit stays pending through all the cases. If a refused store wrote anything
    // before finding the fault, words[0] would show it.
    Click(IDC_FIRST_LEVEL_RADIO + 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const CString kept = dialog.GetDlgItemText(c.field);
        dialog.SetDlgItemText(c.field, c.text);
        messages.clear();
        EXPECT_FALSE(dialog.StoreOfficer());
        EXPECT_EQ(std::vector<std::string> { c.message }, messages);
        EXPECT_EQ(c.field, dialog.GetFocusControl());
        EXPECT_EQ(kDefaultLearnableLevelWord, table.words[0]) << "nothing stored";
        EXPECT_EQ(0, dialog.CurrentOfficer());
        // Puts the valid text back, so that the next case has a single fault and its message and
        // focus can be told apart.
        dialog.SetDlgItemText(c.field, kept);
    }
    messages.clear();
    // With every field valid again the same call succeeds, and the level clicked before the loop
    // reaches the table.
    EXPECT_TRUE(dialog.StoreOfficer());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(kDefaultLearnableLevelWord & ~3u, table.words[0]);
}

// Leaving a pair stores its fields before the next one is loaded. Index text, scroll position and
// the pair's fields must move together, and the focus ends in the intimacy field, ready for the
// next entry.
TEST_F(OfficerDialogTest, PairStepStoresTheCurrentPairAndShowsTheNext)
{
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "50");
    StepToNextPair();
    EXPECT_EQ(1, dialog.CurrentPair());
    EXPECT_EQ(50, table.pairs[0].intimacy);
    EXPECT_EQ(CString("416"), dialog.GetDlgItemText(IDC_PAIR_B));
    EXPECT_EQ(CString("1"), dialog.GetDlgItemText(IDC_PAIR_INDEX));
    EXPECT_EQ(1, dialog.GetControl(IDC_PAIR_SCROLL)->GetScrollPos());
    EXPECT_EQ(IDC_PAIR_INTIMACY, dialog.GetFocusControl());
}

// 61 is one above the limit of 60. The pair is checked before the step, so neither the current
// pair nor the stored 45 changes.
TEST_F(OfficerDialogTest, PairStepWithAnIntimacyOutOfLimitsShowsTheStandardMessageAndKeepsThePair)
{
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "61");
    StepToNextPair();
    EXPECT_EQ(std::vector<std::string> { "请输入一个介于 0 和 60 之间的整数。" }, messages);
    EXPECT_EQ(0, dialog.CurrentPair());
    EXPECT_EQ(45, table.pairs[0].intimacy);
}

// Save needs no OK before it: the level clicked just before is stored and is already in the file
// that is read back.
TEST_F(OfficerDialogTest, SaveWritesTheStoredTableAndReportsAFileThatCannotBeMade)
{
    Click(IDC_FIRST_LEVEL_RADIO + 1);
    Click(IDC_SAVE_OFFICERS);
    EXPECT_TRUE(messages.empty());
    OfficerTable saved;
    ASSERT_EQ(TableReadResult::Complete, ReadOfficerFile(kOfficerFileName, saved).kind);
    // Clearing the low two bits and setting 1 turns 261802 into 261801.
    EXPECT_EQ((kDefaultLearnableLevelWord & ~3u) | 1u, saved.words[0]);
    dialog.answer = "no-such-folder/x.txt";
    Click(IDC_SAVE_OFFICERS);
    EXPECT_EQ(std::vector<std::string> { "打开武将配置文件失败!" }, messages);
}

// The dialog over the game's 800 listed officers (GameSnapshots.h).
TEST_F(OfficerDialogTest, DraggingThePairThumbFollowsItAndStoresEachPairItLeaves)
{
    const RECT bar = dialog.GetControl(IDC_PAIR_SCROLL)->CanvasRect();
    const int thick = bar.bottom - bar.top, y = (bar.top + bar.bottom) / 2;
    // The distance the thumb can travel: the bar's width less two arrows and the thumb itself,
    // which are as wide as the bar is thick.
    const int track = bar.right - bar.left - 3 * thick;
    // The thumb of pair p starts at thick + track * p / 115; grabbed in its middle.
    const auto thumbMiddle
        = [&](int pair) { return bar.left + thick + track * pair / (kIntimacyPairs - 1) + thick / 2; };
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "50");
    backend.MouseDown(0, thumbMiddle(0), y);
    Pump();
    EXPECT_EQ(0, dialog.CurrentPair()) << "taking hold moves nothing";
    // The thumb was taken by its middle, so moving the pointer to the middle of pair 40's place
    // shifts it by track * 40 / 115 and must give exactly pair 40.
    backend.MouseMove(thumbMiddle(40), y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(40, dialog.CurrentPair());
    EXPECT_EQ(50, table.pairs[0].intimacy) << "the pair left is stored";
    EXPECT_EQ(40, dialog.GetControl(IDC_PAIR_SCROLL)->GetScrollPos());
    EXPECT_EQ(CString("40"), dialog.GetDlgItemText(IDC_PAIR_INDEX));
    // The pointer may leave the bar while the button is held; the position is then held at the
    // last pair, 115.
    backend.MouseMove(bar.right + 50, y, MK_LBUTTON);
    Pump();
    EXPECT_EQ(kIntimacyPairs - 1, dialog.CurrentPair()) << "past the end: the last pair";
    backend.MouseUp(0, bar.right + 50, y);
    // Sent without the left button flag and after the release, so the drag must be over by now.
    backend.MouseMove(thumbMiddle(10), y);
    Pump();
    EXPECT_EQ(kIntimacyPairs - 1, dialog.CurrentPair()) << "let go, moves drag nothing";
    EXPECT_TRUE(messages.empty());
}

// A refused pair must not bring up its message again for every further move of the same drag.
TEST_F(OfficerDialogTest, ADragWithAnIntimacyOutOfLimitsShowsTheMessageOnceAndKeepsThePair)
{
    const RECT bar = dialog.GetControl(IDC_PAIR_SCROLL)->CanvasRect();
    const int thick = bar.bottom - bar.top, y = (bar.top + bar.bottom) / 2;
    dialog.SetDlgItemText(IDC_PAIR_INTIMACY, "61");
    backend.MouseDown(0, bar.left + thick + thick / 2, y);
    // The moves and the release are fed before a single Pump, so more moves are already waiting
    // when the first one is refused.
    for (int x = bar.left + 2 * thick; x < bar.right - thick; x += 10)
        backend.MouseMove(x, y, MK_LBUTTON);
    backend.MouseUp(0, bar.right - 2 * thick, y);
    Pump();
    EXPECT_EQ(std::vector<std::string> { "请输入一个介于 0 和 60 之间的整数。" }, messages);
    EXPECT_EQ(0, dialog.CurrentPair());
    // The thumb must not run ahead of the pair: both stay at 0.
    EXPECT_EQ(0, dialog.GetControl(IDC_PAIR_SCROLL)->GetScrollPos());
}

class LinkedOfficerDialogTest : public OfficerDialogFixture {
protected:
    LinkedOfficerDialogTest()
        : OfficerDialogFixture(dialog)
    {
    }
    void SetUp() override
    {
        OfficerDialogFixture::SetUp();
        // The link is filled before the dialog exists, because the dialog reads the officers while
        // it is created.
        snapshot = gamelink::EncodeSnapshot(toolgame::Persons());
        link.snapshots[gamelink::SnapshotTable::Persons] = snapshot;
        link.attached = true;
    }
    // Kept out of SetUp so that a test can change the snapshot first.
    void Open() { ASSERT_TRUE(dialog.Create()); }
    void Select(int officer)
    {
        dialog.GetControl(IDC_OFFICER_LIST)->SetCurSel(officer);
        // Hands the dialog the selection change as a command, with the control id in the low word
        // and the notification in the high word, after the row has been set in the list.
        dialog.OnCommand(MAKELONG(IDC_OFFICER_LIST, tk::LBN_SELCHANGE), 0);
        ASSERT_EQ(officer, dialog.CurrentOfficer());
    }
    // Enter in a field: the search.
    int SearchIn(int field)
    {
        // The focused field decides what Enter looks for. The search goes on from the current
        // officer, and when nothing matches the same officer is returned.
        dialog.GotoDlgCtrl(field);
        backend.KeyDown(VK_RETURN);
        Pump();
        return dialog.CurrentOfficer();
    }
    // A flat level button marks a tactic the shown officer has learned.
    bool Flat(int id) const { return (dialog.GetControl(id)->GetStyle() & tk::BS_FLAT) != 0; }

    std::vector<uint8_t> snapshot;
    OfficerTable table;
    NamingOfficerDialog dialog { table, &link };
};

TEST_F(LinkedOfficerDialogTest, TheGamesOfficersAreListedWithTheirStatusMasteryAndLearnedTactics)
{
    Open();
    EXPECT_EQ(gamelink::kSnapshotPersons, dialog.GetControl(IDC_OFFICER_LIST)->GetCount());
    EXPECT_EQ(CString("005 刘备"), dialog.GetControl(IDC_OFFICER_LIST)->GetItemText(5));
    EXPECT_EQ(CString("P0"), dialog.GetDlgItemText(IDC_OFFICER_NAME));
    EXPECT_EQ(CString("一般"), dialog.GetDlgItemText(IDC_OFFICER_STATUS));
    EXPECT_EQ(tk::BST_CHECKED, dialog.IsDlgButtonChecked(IDC_FIRST_MASTERY + 8));
    EXPECT_EQ(CString("900"), dialog.GetDlgItemText(IDC_FIRST_PROFICIENCY + 8));
    // Tactics 0 (奋战), 15 (井栏) and 30 (妖术) learned: their buttons flat.
    EXPECT_TRUE(Flat(IDC_FIRST_LEVEL_RADIO + 0));
    // The button numbers fit three tactics in each of rows 0 to 4 and four in rows 5 to 8. Tactic
    // 15 = 5 * 3 opens row 5, button 5 * 4 = 20; tactic 30 = 15 + 3 * 4 + 3 is position 3 of row
    // 8, button 35.
    EXPECT_TRUE(Flat(IDC_FIRST_LEVEL_RADIO + 20));
    EXPECT_TRUE(Flat(IDC_FIRST_LEVEL_RADIO + 35));
    EXPECT_FALSE(Flat(IDC_FIRST_LEVEL_RADIO + 1));
    EXPECT_FALSE(Flat(IDC_FIRST_LEVEL_RADIO + 3)); // 精进 is no tactic
    // Officer 0 comes last, so the status is seen changing back as well as away from its first
    // text.
    for (const auto& [officer, text] : std::vector<std::pair<int, const char*>> { { 1, "无效" }, { 2, "无效" }, { 0, "一般" } }) {
        Select(officer);
        EXPECT_EQ(CString(text), dialog.GetDlgItemText(IDC_OFFICER_STATUS)) << officer;
    }
    // Learned marks belong to the officer shown and must be taken off when another one is
    // selected.
    Select(1);
    EXPECT_FALSE(Flat(IDC_FIRST_LEVEL_RADIO + 0));
}

TEST_F(LinkedOfficerDialogTest, TheMasteryBoxesShowTheGamesFlagsAndAClickChangesNone)
{
    Open();
    for (int r = 0; r < 9; ++r) {
        const UINT shown = dialog.IsDlgButtonChecked(IDC_FIRST_MASTERY + r);
        Click(IDC_FIRST_MASTERY + r);
        EXPECT_EQ(shown, dialog.IsDlgButtonChecked(IDC_FIRST_MASTERY + r)) << r;
    }
    // Box 8 is set, so the loop has compared at least one checked box and not just empty ones.
    EXPECT_EQ(tk::BST_CHECKED, dialog.IsDlgButtonChecked(IDC_FIRST_MASTERY + 8));
}

TEST_F(LinkedOfficerDialogTest, TheNameFieldDrawsInTheLargerNameFont)
{
    Open();
    // Rows of the name field holding ink of the text colour: the name 刘备 is
    // taller than the dialog's 12-pixel font can draw it.
    const auto inkedRows = [&](int id) {
        tk::RedrawDialogs();
        const RECT r = dialog.GetControl(id)->CanvasRect();
        int rows = 0;
        // The inset of 2 rows and 3 columns keeps the field's border out of the count.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 3; x < r.right - 3; ++x)
                if (backend.m_frame[static_cast<size_t>(y * backend.m_frameWidth + x)] == tk::kText) {
                    ++rows;
                    // One inked pixel is enough, so a row is counted once however many it holds.
                    break;
                }
        return rows;
    };
    Select(5);
    dialog.GotoDlgCtrl(0); // no caret in the field
    const int name = inkedRows(IDC_OFFICER_NAME);
    // The same two characters in a field with the dialog's own font, so a difference in height can
    // come from the font alone.
    dialog.SetDlgItemText(IDC_OFFICER_STATUS, "刘备");
    const int status = inkedRows(IDC_OFFICER_STATUS);
    EXPECT_GT(name, tk::kDialogFontPixels);
    EXPECT_LE(status, tk::kDialogFontPixels);
}

// The expected officers show the tolerance: none at 75, 2 either way at 95 and 5 either way at 20.
// The second ability repeats every hundred officers here, which is why 93 is followed later by
// 193.
TEST_F(LinkedOfficerDialogTest, AnAbilitySearchFindsTheNextOfficerWithinItsTolerance)
{
    struct Case {
        int target;
        std::vector<int> found; // in turn, from officer 0
    };
    const Case cases[] = {
        { 75, { 75, 175, 275 } },
        { 95, { 93, 94, 95, 96, 97, 193 } },
        { 20, { 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 115 } },
    };
    Open();
    for (const Case& c : cases) {
        Select(0);
        // Typed once per case and in force for the whole run of searches: after officer 97 the
        // next hit is 193, as 98 lies 3 away from the target 95.
        dialog.SetDlgItemText(IDC_FIRST_ABILITY + 1, std::to_string(c.target).c_str());
        std::vector<int> found;
        for (size_t i = 0; i < c.found.size(); ++i)
            found.push_back(SearchIn(IDC_FIRST_ABILITY + 1));
        EXPECT_EQ(c.found, found) << c.target;
    }
    // Only the current officer has leadership 75: nothing is found.
    Select(3);
    EXPECT_EQ(3, SearchIn(IDC_FIRST_ABILITY));
}

// Officers 5 and 700 share the name. From 700 the search runs off the end of the list and starts
// over to reach 5, and the next one goes forward to 700 again.
TEST_F(LinkedOfficerDialogTest, ANameSearchWrapsPastTheLastListedOfficer)
{
    Open();
    Select(700);
    EXPECT_EQ(CString("刘备"), dialog.GetDlgItemText(IDC_OFFICER_NAME));
    EXPECT_EQ(5, SearchIn(IDC_OFFICER_NAME));
    EXPECT_EQ(5, dialog.GetControl(IDC_OFFICER_LIST)->GetCurSel());
    EXPECT_EQ(700, SearchIn(IDC_OFFICER_NAME));
}

TEST_F(LinkedOfficerDialogTest, FocusingAPairOfficerFieldShowsThatOfficerAndSelectsItsRow)
{
    Open();
    Click(IDC_FIRST_LEVEL_RADIO + 1); // officer 0's 步兵 at 奋斗
    // Setting the text alone does not change the officer; the click that brings the focus into the
    // field does.
    dialog.SetDlgItemText(IDC_PAIR_B, "300");
    Click(IDC_PAIR_B);
    EXPECT_EQ(300, dialog.CurrentOfficer());
    EXPECT_EQ(300, dialog.GetControl(IDC_OFFICER_LIST)->GetCurSel());
    EXPECT_EQ(CString("P300"), dialog.GetDlgItemText(IDC_OFFICER_NAME));
    // Going to officer 300 leaves officer 0, whose pending level must be stored before the fields
    // are refilled.
    EXPECT_EQ(1u, table.words[0] & 3); // officer 0 stored first
}

TEST_F(LinkedOfficerDialogTest, ASnapshotOneRecordShortListsNothingAndSaysTheReadFailed)
{
    // The snapshot is 3 bytes followed by records of equal size, so (size - 3) / kSnapshotPersons
    // is one record. The last record is cut off whole.
    snapshot.resize(snapshot.size() - (snapshot.size() - 3) / gamelink::kSnapshotPersons);
    link.snapshots[gamelink::SnapshotTable::Persons] = snapshot;
    Open();
    // An incomplete snapshot is refused entirely instead of listing the officers it does hold. The
    // dialog still opens and shows the default levels, as it does without a game.
    EXPECT_EQ(0, dialog.Listed());
    EXPECT_EQ(std::vector<std::string> { "读游戏武将信息失败!" }, messages);
    for (int row = 0; row < kTacticRows; ++row)
        EXPECT_EQ(row < 5 ? 2 : 3, Level(row)) << row;
}

TEST_F(LinkedOfficerDialogTest, LooksAsStored)
{
    Open();
    // Brings the frame up to date before it is compared with the stored picture.
    tk::RedrawDialogs();
    EXPECT_TRUE(ImageDiff().FrameMatches(backend, "hardtool_officer_dialog"));
}

} // namespace

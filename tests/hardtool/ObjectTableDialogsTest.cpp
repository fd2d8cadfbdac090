// The city, tactic and formation dialogs against a fake link that answers
// the game's snapshots.
#include "hardtool/ObjectTableDialogs.h"

#include <gtest/gtest.h>

#include "hardtool/CompanionMainDialog.h"
#include "tests/hardtool/GameSnapshots.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/ImageDiff.h"
#include "tests/support/TempDir.h"

using namespace gamelink;

namespace {

// The link answers the city snapshot from the start but stays unattached until a test sets it so.
// The main dialog owns the tables; the city dialog works on them through its reference and is
// declared later, so it goes first.
class CityDialogTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        link.snapshots[SnapshotTable::Cities] = EncodeSnapshot(toolgame::Cities());
    }
    // The main dialog is created first because it reads the table files then, and the city dialog
    // fills itself from the result. Files, snapshots and the attached flag therefore have to be in
    // place before this call.
    void Open()
    {
        ASSERT_TRUE(main.Create());
        dialog = std::make_unique<CityTableDialog>(main);
        ASSERT_TRUE(dialog->Create());
    }
    CString Tactic() const
    {
        const tk::CControl* drop = dialog->GetControl(IDC_CITY_TACTIC);
        return drop->GetItemText(drop->GetCurSel());
    }

    CompanionMainDialog main { link };
    std::unique_ptr<CityTableDialog> dialog;
};

TEST_F(CityDialogTest, TheGamesCitiesAreListedAndTheirValuesTakenInTheTablesUnits)
{
    link.attached = true;
    Open();
    const tk::CControl* list = dialog->GetControl(IDC_CITY_LIST);
    ASSERT_EQ(kHardCities, list->GetCount());
    // Two digits of index, then the name converted from the game's traditional bytes to simplified
    // ones.
    EXPECT_EQ(CString("00 长安"), list->GetItemText(0));
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_EQ(CString("连射"), Tactic());
    EXPECT_EQ(tk::BST_CHECKED, dialog->IsDlgButtonChecked(1123)); // 落石
    EXPECT_EQ(tk::BST_UNCHECKED, dialog->IsDlgButtonChecked(1124));
    EXPECT_EQ(tk::BST_CHECKED, dialog->IsDlgButtonChecked(1130)); // 商人常驻
    // The game's 1250 shows as 12 and its commerce of 999 as 9: hundreds, with the rest dropped.
    EXPECT_EQ(CString("12"), dialog->GetDlgItemText(1126));
    EXPECT_EQ(CString("9"), dialog->GetDlgItemText(1127));
    EXPECT_TRUE(main.Cities().taken);
    // City 1 has none of the tactic flags.
    dialog->GetControl(IDC_CITY_LIST)->SetCurSel(1);
    // Setting the selection from code sends no notification, so the test sends the one a click
    // would cause.
    dialog->OnCommand(MAKELONG(IDC_CITY_LIST, tk::LBN_SELCHANGE), 0);
    EXPECT_EQ(1, dialog->Current());
    EXPECT_EQ(CString("无"), Tactic());
}

TEST_F(CityDialogTest, WithACityFileTheFilesValuesShowNotTheGamesAndEditsStillReachTheGameWithSynchronisationOff)
{
    CityTable fromFile;
    fromFile.entries[0][kCityDurability] = 6;
    // An empty string means the save succeeded. The file is written before Open, so the main
    // dialog finds it on creation.
    ASSERT_EQ(CString(), WriteCityFile(kCityFileName, fromFile));
    link.attached = true;
    Open();
    EXPECT_EQ(tk::BST_CHECKED, dialog->IsDlgButtonChecked(IDC_CITY_SYNC));
    // The snapshot would give 12 here, so 6 can only come from the file. The tactic is likewise
    // the file's, not the 连射 the game has for this city.
    EXPECT_EQ(CString("6"), dialog->GetDlgItemText(1126));
    EXPECT_EQ(CString("齐射"), Tactic());
    dialog->SetDlgItemText(1126, "14");
    dialog->CheckDlgButton(IDC_CITY_SYNC, tk::BST_UNCHECKED);
    dialog->OnConfirm();
    ASSERT_TRUE(dialog->IsEnded());
    EXPECT_EQ(14, main.Cities().entries[0][kCityDurability]);
    EXPECT_FALSE(main.Cities().synchronised);
    // The table stays in use although its synchronisation mark is now clear.
    EXPECT_TRUE(main.Cities().InUse()) << "the engine's next table write carries the edited cities";
}

// Choosing another city first stores the fields of the shown one. When 101 attack days are
// refused, one message appears and both the current city and the list's selection stay at 0.
TEST_F(CityDialogTest, AStoreOutsideItsLimitsKeepsTheCityAndConfirmTakesTheSynchronisationMark)
{
    link.attached = true;
    Open();
    dialog->SetDlgItemText(1142, "101");
    dialog->GetControl(IDC_CITY_LIST)->SetCurSel(2);
    dialog->OnCommand(MAKELONG(IDC_CITY_LIST, tk::LBN_SELCHANGE), 0);
    EXPECT_EQ(0, dialog->Current());
    EXPECT_EQ(0, dialog->GetControl(IDC_CITY_LIST)->GetCurSel());
    EXPECT_EQ(1u, messages.size());
    dialog->SetDlgItemText(1142, "77");
    dialog->CheckDlgButton(IDC_CITY_SYNC, tk::BST_CHECKED);
    dialog->OnConfirm();
    EXPECT_TRUE(dialog->IsEnded());
    EXPECT_EQ(77, main.Cities().attackDays[0]);
    // The mark follows the check box once the dialog is confirmed.
    EXPECT_TRUE(main.Cities().synchronised);
}

TEST_F(CityDialogTest, ASnapshotOneRecordShortListsNothingAndSaysTheReadFailed)
{
    std::vector<uint8_t>& body = link.snapshots[SnapshotTable::Cities];
    // The body is 3 bytes and then equal records, so a fiftieth of the rest is one city. What
    // remains is 49 whole records: the count is wrong, but no record is cut in two.
    body.resize(body.size() - (body.size() - 3) / kHardCities);
    link.attached = true;
    Open();
    EXPECT_EQ(0, dialog->Listed());
    EXPECT_EQ(0, dialog->GetControl(IDC_CITY_LIST)->GetCount());
    EXPECT_EQ(std::vector<std::string> { "读游戏都市信息失败!" }, messages);
    // Nothing is taken from the 49 good records; the table keeps its defaults.
    EXPECT_EQ(CityTable(), main.Cities());
}

TEST_F(CityDialogTest, LooksAsStored)
{
    link.attached = true;
    Open();
    // Draws the dialog with its filled fields before the frame is compared with the stored image.
    tk::RedrawDialogs();
    EXPECT_TRUE(ImageDiff().FrameMatches(backend, "hardtool_city_dialog"));
}

// Opening and closing each dialog with "确定" while unlinked leaves its table as it was.
TEST_F(CityDialogTest, EachDialogConfirmedWhileUnlinkedLeavesItsTableUnchanged)
{
    ASSERT_TRUE(main.Create());
    // A row that differs from the defaults, so that a dialog resetting its table would be noticed.
    main.Tactics().rows[0] = { 12, 3, 800 };
    const CityTable cities = main.Cities();
    const TacticTable tactics = main.Tactics();
    const FormationTable formations = main.Formations();
    CityTableDialog city(main);
    TacticTableDialog tactic(link, main.Tactics());
    FormationTableDialog formation(link, main.Formations());
    for (ObjectTableDialog* d : std::initializer_list<ObjectTableDialog*> { &city, &tactic, &formation }) {
        ASSERT_TRUE(d->Create());
        // No row is listed without an attached game, and confirming must still end the dialog
        // without storing empty fields.
        EXPECT_EQ(0, d->Listed());
        d->OnConfirm();
        EXPECT_TRUE(d->IsEnded());
        d->DestroyWindow();
    }
    EXPECT_EQ(cities, main.Cities());
    EXPECT_EQ(tactics, main.Tactics());
    EXPECT_EQ(formations, main.Formations());
    EXPECT_TRUE(messages.empty());
}

// Runs through the three starting states. With state 0 the game's row 1 is copied and kTableTaken
// is added; a table from a file, or one already taken, keeps its own values and state. The rows
// are listed in all three cases.
TEST_F(CityDialogTest, TacticAndFormationValuesAreTakenFromTheGameOnlyWhileBothMarksAreClear)
{
    std::vector<TacticSnapshot> gameTactics(kHardTactics);
    gameTactics[1] = { "", 12, 3, 800 };
    std::vector<FormationSnapshot> gameFormations(kHardFormations);
    gameFormations[1] = { "", { 20, 21, 22, 23, 24 }, 7, 6, 500 };
    link.snapshots[SnapshotTable::Tactics] = EncodeSnapshot(gameTactics);
    link.snapshots[SnapshotTable::Formations] = EncodeSnapshot(gameFormations);
    link.attached = true;
    ASSERT_TRUE(main.Create());
    for (TableState state : { 0, kTableFromFile, kTableTaken }) {
        // Both tables start afresh for each state, so that values taken in the first round cannot
        // pass for kept ones in the next.
        main.Tactics() = TacticTable {};
        main.Tactics().state = state;
        main.Formations().SetDefaults();
        main.Formations().state = state;
        TacticTableDialog tactic(link, main.Tactics());
        FormationTableDialog formation(link, main.Formations());
        ASSERT_TRUE(tactic.Create());
        ASSERT_TRUE(formation.Create());
        EXPECT_EQ(kHardTactics, tactic.Listed());
        EXPECT_EQ(kHardFormations, formation.Listed());
        const bool taken = state == 0;
        EXPECT_EQ(taken ? 12 : 0, main.Tactics().rows[1].power) << state;
        EXPECT_EQ(taken ? 800 : 0, main.Tactics().rows[1].proficiency) << state;
        // The strengths are packed six bits each; the lowest six hold the first, which is 20 in
        // the snapshot.
        EXPECT_EQ(taken ? 20u : 0u, main.Formations().rows[1].strengths & 0x3F) << state;
        // The range is the tool's own: the game's values never replace it.
        EXPECT_EQ(kDefaultFormationRanges[1], main.Formations().Range(1)) << state;
        EXPECT_EQ(taken ? 500 : 0, main.Formations().rows[1].cost) << state;
        EXPECT_EQ(state | (taken ? kTableTaken : 0), main.Tactics().state) << state;
        formation.DestroyWindow();
        tactic.DestroyWindow();
    }
}

// A tactic dialog whose list refuses its third row.
class RefusingTacticDialog : public TacticTableDialog {
public:
    using TacticTableDialog::TacticTableDialog;

protected:
    // Counts calls, the refused one included, so just the third row is lost and later rows go
    // through. The count belongs to the dialog, hence a new one for each case.
    int AddListRow(LPCSTR row) override { return ++m_rows == 3 ? -1 : TacticTableDialog::AddListRow(row); }

private:
    int m_rows = 0;
};

// While values are being taken, the refusal ends the listing after two rows, shows a message and
// leaves the state at 0. With a table from a file all tactics count as listed, though the control
// holds one row fewer, and no message appears.
TEST_F(CityDialogTest, ATacticRowTheListRefusesStopsTheListingOnlyWhileValuesAreTakenAndIsOtherwisePassedOver)
{
    // The snapshot has its full number of records, so the refused row is the one thing that can go
    // wrong.
    link.snapshots[SnapshotTable::Tactics] = EncodeSnapshot(std::vector<TacticSnapshot>(kHardTactics));
    link.attached = true;
    ASSERT_TRUE(main.Create());
    struct Case {
        TableState state;
        int listed, rows;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { 0, 2, 2, { "写兵法列表错误!" } },
        { kTableFromFile, kHardTactics, kHardTactics - 1, {} },
    };
    for (const Case& c : cases) {
        messages.clear();
        main.Tactics() = TacticTable {};
        main.Tactics().state = c.state;
        RefusingTacticDialog tactic(link, main.Tactics());
        ASSERT_TRUE(tactic.Create());
        EXPECT_EQ(c.listed, tactic.Listed()) << c.state;
        EXPECT_EQ(c.rows, tactic.GetControl(IDC_TACTIC_LIST)->GetCount()) << c.state;
        EXPECT_EQ(c.messages, messages) << c.state;
        EXPECT_EQ(c.state, main.Tactics().state) << "nothing taken whole";
        tactic.DestroyWindow();
    }
}

// The open dialog's answer for "读取配置", as the user gave it.
class NamingMainDialog : public CompanionMainDialog {
public:
    using CompanionMainDialog::CompanionMainDialog;
    // A test can change this between loads to name another file.
    const char* answer = "chosen.txt";

protected:
    // Stands in for the file dialog, so no window waits for input; true means that a name was
    // chosen.
    bool AskCityFileName(CString& name) override
    {
        name = answer;
        return true;
    }
};

TEST_F(CityDialogTest, LoadingACityFileSetsSynchronisationAndShowsCityZeroFromIt)
{
    CityTable chosen;
    chosen.entries[0][kCitySoldiers] = 33;
    ASSERT_EQ(CString(), WriteCityFile("chosen.txt", chosen));
    link.attached = true;
    NamingMainDialog naming(link);
    ASSERT_TRUE(naming.Create());
    CityTableDialog cities(naming);
    ASSERT_TRUE(cities.Create());
    // Moves away from city 0 first, so that the return to it shows as an effect of the load.
    cities.MakeCurrent(3);
    cities.LoadCityFile();
    EXPECT_EQ(0, cities.Current());
    EXPECT_EQ(CString("33"), cities.GetDlgItemText(1125));
    EXPECT_EQ(tk::BST_CHECKED, cities.IsDlgButtonChecked(IDC_CITY_SYNC));
    naming.answer = "missing.txt";
    cities.LoadCityFile();
    // The single message belongs to the missing file, so the first load reported nothing.
    EXPECT_EQ(std::vector<std::string> { "打开都市配置文件失败!" }, messages);
}

} // namespace

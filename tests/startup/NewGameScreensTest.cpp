// The screens of a new game on the headless backend over the demo data: the
// scenario choice and its catalogue, the city-owner map, the force menu and
// the player forces, the environment, expert and confirmation screens.
#include <array>
#include <filesystem>
#include <fstream>

#include "startup/CityOwnerMap.h"
#include "startup/ForceMenuDlg.h"
#include "startup/SelectScenarioDlg.h"
#include "startup/StartupSettingsDlg.h"
#include "tests/startup/StartupScreenFixture.h"
#include "framework/draw/PictureCache.h"
#include "tests/support/FullWorld.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/dialog/ExplanationLine.h"
#include "ui/message/MessageText.h"
#include "world/lists/ForceList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldFaceQueries.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Runs the new-game screens on a world loaded from scenario 0 and checks both what they show and
// what they leave behind. A test first arranges forces, cities or settings, then runs a dialog
// whose script acts once the modal loop is going: it reads controls, sends clicks or commands, and
// must finally close the dialog so that the run returns. Answers are read from the dialog object,
// the game's progress or its configuration. Configuration and the last chosen scenario group
// outlive a dialog, so the fixture or the test itself puts back what it changed.
class NewGameScreensTest : public StartupScreenTest {
protected:
    void SetUp() override
    {
        StartupScreenTest::SetUp();
        // The rulers' faces as the program finds them.
        m_previousFaces = SetFaceWorldQueries(nullptr);
        // The call above passes null just to obtain the handler that TearDown puts back; this one
        // installs the handler the tests use.
        InstallWorldFaceQueries();
        ASSERT_TRUE(PrepareAlternateLookPictures());
        ASSERT_TRUE(NewGameFromScenario(0));
        // Hidden scenarios start out unlisted, whatever an earlier test left in the shared
        // configuration.
        GetGameConfig().SetFlagDataBits(kHiddenScenariosFlag, FALSE);
    }
    void TearDown() override
    {
        GetGameConfig().SetFlagDataBits(kHiddenScenariosFlag, FALSE);
        // The group is static in the dialog class, so without this a later scenario screen would
        // open on the group a test had chosen.
        CSelectScenarioDlg::SetCurrentGroup(0);
        SetFaceWorldQueries(m_previousFaces);
        StartupScreenTest::TearDown();
    }
    IFaceWorldQueries* m_previousFaces = nullptr;
    // Scenario n's file in the data folder.
    std::string ScenarioFile(int n) const
    {
        char name[32];
        // File numbers start at one: scenario 0 is D_Sce001.R7 and scenario 12 is D_Sce013.R7.
        std::snprintf(name, sizeof name, "D_Sce%03d.R7", n + 1);
        return m_demo.File(name);
    }
    void CopyDemoScenarioTo(int n) const
    {
        // Slot n becomes a readable scenario with the contents of scenario 0; a file already there
        // is replaced.
        std::filesystem::copy_file(
            ScenarioFile(0), ScenarioFile(n), std::filesystem::copy_options::overwrite_existing);
    }
    // A left click at the point, as the screen's own handling takes it.
    static void ClickAt(CDialog& dialog, POINT at)
    {
        ::SendMessage(dialog.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessage(dialog.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // Gives the middle of the choice's own hit area, so clicks follow the layout: edges 100 and
    // 180 give 140.
    static POINT ChoiceCentre(const StartupOptionGroup& group, int choice)
    {
        RECT r {};
        group.GetChoice(choice).hitArea->GetRect(&r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

// Returns the numbers of the usable slots in catalogue order. The static array is filled anew on
// each call, so a changed flag or file shows in the next answer.
std::vector<int> ValidScenarios()
{
    static ScenarioEntry entries[kScenarioSlots];
    BuildScenarioCatalogue(entries);
    std::vector<int> valid;
    for (const ScenarioEntry& entry : entries)
        if (entry.valid)
            valid.push_back(entry.number);
    return valid;
}

} // namespace

TEST_F(NewGameScreensTest, HiddenScenariosAreListedOnlyWithFlagDataBitOneAndAnUnreadableHeadNever)
{
    // Slot 12 is a hidden one and slot 13 is not. Both get the same good file, so the flag alone
    // can make the difference between them.
    CopyDemoScenarioTo(12);
    CopyDemoScenarioTo(13);
    { std::ofstream(ScenarioFile(2), std::ios::binary) << "RIFF cut"; }
    // Slot 2 has a file too, but its eight bytes hold no readable head, so it is missing from both
    // lists.
    EXPECT_EQ(ValidScenarios(), (std::vector<int> {0, 13}));
    GetGameConfig().SetFlagDataBits(kHiddenScenariosFlag, TRUE);
    EXPECT_EQ(ValidScenarios(), (std::vector<int> {0, 12, 13}));
}

TEST_F(NewGameScreensTest, TheScenarioScreenAnswersTheScenarioAndReopensOnTheGroupLastChosen)
{
    // Groups take ten slots here: 11 = 10 * 1 + 1, so the scenario sits behind button kFirstButton
    // + 1 once group 1 is chosen.
    CopyDemoScenarioTo(11); // group 1's second slot
    Scripted<CSelectScenarioDlg> first;
    // The group is clicked in the first pass and the buttons are looked at in the second, when the
    // dialog has handled the change.
    first.script = [&](int pass) {
        if (pass == 1)
            ClickAt(first, ChoiceCentre(first.GetGroupChoice(), 1));
        if (pass == 2) {
            EXPECT_TRUE(first.IsControlShown(CSelectScenarioDlg::kFirstButton + 1));
            // Scenario 10, the group's first slot, has no file, so its button stays hidden and the
            // others keep their places.
            EXPECT_FALSE(first.IsControlShown(CSelectScenarioDlg::kFirstButton));
            Command(first, CSelectScenarioDlg::kFirstButton + 1);
        }
    };
    first.DoModal();
    EXPECT_EQ(first.GetResult(), 11);
    Scripted<CSelectScenarioDlg> second;
    RunScripted(second, [&] {
        // A new dialog object opens on group 1, which shows that the choice is kept outside the
        // dialog.
        EXPECT_EQ(second.GetGroupChoice().GetCurrent(), 1);
        PressEscape(second);
    });
    EXPECT_EQ(second.GetResult(), CSelectScenarioDlg::kBackResult);
    // Leaving with Escape keeps the group as well; only the scenario is given up.
    EXPECT_EQ(CSelectScenarioDlg::GetCurrentGroup(), 1);
}

TEST_F(NewGameScreensTest, AnOwnerOfFiftyOrMoreHasNoMarkerAndCityFortyFiveShowsOnlyWithTheInset)
{
    int owners[kOwnerMapCities];
    // Owners run 0 to 6 over and over, so city 9 has owner 2 and each city has a marker before the
    // exceptions are set.
    for (int c = 0; c < kOwnerMapCities; ++c)
        owners[c] = c % 7;
    // 50 is the lowest value without a marker and 255 the top of a byte; both must give -1.
    owners[3] = 50;
    owners[4] = 255;
    for (BOOL inset : {FALSE, TRUE}) {
        SCOPED_TRACE(inset);
        Scripted<CStartupEnvDlg> host;
        // The environment screen merely lends the map a dialog to stand in. The map is declared
        // after it and is therefore destroyed first.
        CityOwnerMap map;
        RunScripted(host, [&] {
            ASSERT_TRUE(map.Create(&host, owners, 0, 136, 0, inset));
            EXPECT_EQ(map.GetShownColour(0), 0);
            EXPECT_EQ(map.GetShownColour(9), 2);
            EXPECT_EQ(map.GetShownColour(3), -1);
            EXPECT_EQ(map.GetShownColour(4), -1);
            EXPECT_EQ(map.GetShownColour(kInsetCity), inset ? kInsetCity % 7 : -1);
            // Update must take a marker away as well as set one. The owner then goes back to 0,
            // because the second round creates its map from the same array.
            owners[0] = 60;
            map.Update(owners);
            EXPECT_EQ(map.GetShownColour(0), -1);
            owners[0] = 0;
        });
    }
    // Without a dialog to hold it the map refuses to be created.
    EXPECT_FALSE(CityOwnerMap().Create(nullptr, owners, 0, 0, 0, FALSE));
}

TEST_F(NewGameScreensTest, TwoChosenForcesBecomePlayersZeroAndOneInRowOrderAndTheRestFifteen)
{
    // Added as 2, then 1, so that list order and force order differ: the number is the place in
    // the list, giving force 2 number 0 and force 1 number 1.
    CForceList chosen;
    chosen.Add(GetForceByIndex(2));
    chosen.Add(GetForceByIndex(1));
    EXPECT_EQ(AssignPlayerForces(chosen), 2);
    const struct {
        int force;
        bool player;
        int number;
    } expected[] = {{0, false, kNoPlayerNumber}, {1, true, 1}, {2, true, 0}, {3, false, 15}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.force);
        CForceData* force = GetForceByIndex(e.force);
        EXPECT_EQ(force->IsPlayerCorps() != FALSE, e.player);
        // The number is compared for players only; for force 0, which the scenario had as its
        // player, it is checked after the loop.
        if (e.player) {
            EXPECT_EQ(force->GetPlayerNumber(), e.number);
        }
    }
    EXPECT_EQ(GetForceByIndex(0)->GetPlayerNumber(), kNoPlayerNumber) << "the scenario's player left the players";
}

TEST_F(NewGameScreensTest, TheForceChoiceOffersAMarkedForceOnlyWhileTheSettingsOptionOfItsTitleIsSet)
{
    CForceData* marked = GetForceByIndex(1);
    ASSERT_TRUE(IsGameObjectValid(marked) && marked->IsMainForce());
    // State titles map to option flags by subtracting 4, so title 5 is governed by option 1.
    marked->SetStateTitleIndex(5);
    marked->SetForceMarked(true);
    for (bool option : {false, true}) {
        GetGameConfig().SetOptionFlag(1, option); // state title 5 - 4
        CForceList forces;
        CollectSelectableForces(forces);
        EXPECT_EQ(forces.Contains(marked), option) << option;
        EXPECT_TRUE(forces.Contains(GetForceByIndex(0))) << "an unmarked force is always offered";
    }
    // The option lives in the shared configuration and would otherwise change which forces later
    // tests are offered.
    GetGameConfig().SetOptionFlag(1, FALSE);
}

TEST_F(NewGameScreensTest, ANinthPlayerForceIsRefused)
{
    // Nine valid main forces are needed, so the full world replaces the scenario loaded in SetUp.
    ASSERT_TRUE(fullworld::Load());
    CForceList chosen;
    for (int i = 0; i < kForceCount && chosen.GetCount() < 9; ++i)
        if (CForceData* force = GetForceByIndex(i); IsGameObjectValid(force) && force->IsMainForce())
            chosen.Add(force);
    ASSERT_EQ(chosen.GetCount(), 9);
    // The answer counts the forces accepted, not those offered. Places 0 to 7 in the list become
    // players 0 to 7, and the one at index 8 stays out.
    EXPECT_EQ(AssignPlayerForces(chosen), kMaxPlayerForces);
    auto* ninth = static_cast<CForceData*>(chosen.GetAtIndex(8));
    EXPECT_FALSE(ninth->IsPlayerCorps());
    EXPECT_EQ(static_cast<CForceData*>(chosen.GetAtIndex(7))->GetPlayerNumber(), 7);
}

TEST_F(NewGameScreensTest, TheForceMenusDecideIsDisabledWithoutAPlayerForceAndShowsTheRulersWithTheirFaces)
{
    for (bool player : {false, true}) {
        SCOPED_TRACE(player);
        CForceList chosen;
        if (player)
            chosen.Add(GetForceByIndex(0));
        // With an empty list this also takes the scenario's own player force away, which gives the
        // case without players.
        AssignPlayerForces(chosen);
        Scripted<CForceMenuDlg> menu(0);
        RunScripted(menu, [&] {
            EXPECT_EQ(menu.IsControlEnabled(CForceMenuDlg::kDecide) != FALSE, player);
            EXPECT_EQ(menu.GetRulerText(0), player ? GetForceByIndex(0)->GetRulerName() : CString());
            ASSERT_NE(menu.GetRulerFace(0), nullptr);
            // The face object exists either way; without a player force it merely has no picture.
            EXPECT_EQ(menu.GetRulerFace(0)->GetSprite() != nullptr, player) << "the ruler's face";
            EXPECT_EQ(menu.GetRulerFace(1)->GetSprite(), nullptr) << "no second player force";
            // Without a player the decide button is disabled and could not end the dialog, so that
            // round leaves by the back button.
            Command(menu, player ? CForceMenuDlg::kDecide : CForceMenuDlg::kBack);
        });
        EXPECT_EQ(menu.GetResult(), player ? CForceMenuDlg::kDecideResult : CForceMenuDlg::kBackResult);
    }
}

TEST_F(NewGameScreensTest, TheForceMenusOnOffChoiceSetsTheApplyEditsFlag)
{
    Scripted<CForceMenuDlg> menu(0);
    RunScripted(menu, [&] {
        // The choice and the flag run opposite ways: choice 0 is ON and gives flag 1, while choice
        // 1 is OFF.
        EXPECT_EQ(menu.GetApplyChoice().GetCurrent(), 1) << "OFF";
        ClickAt(menu, ChoiceCentre(menu.GetApplyChoice(), 0));
        PressEscape(menu);
    });
    // The flag is taken from the click and survives leaving with Escape.
    EXPECT_EQ(menu.GetApplyEdits(), 1);
}

TEST(StartupSettingsTest, TheRowsMapTheStoredValuesAndTheNamesPadToEightBytes)
{
    // Stored speeds 0 and 1 swap places on the screen and 2 keeps its own, so a stored value must
    // not be used as a choice index.
    EXPECT_EQ(MessageSpeedChoice(0), 1) << "fast is the second choice";
    EXPECT_EQ(MessageSpeedChoice(1), 0);
    EXPECT_EQ(MessageSpeedChoice(2), 2);
    for (int choice = 0; choice < 3; ++choice) {
        // Converting a choice to its stored value and back must return the same choice, or a
        // screen would reopen on a different one.
        EXPECT_EQ(MessageSpeedChoice(MessageSpeedOfChoice(choice)), choice);
        EXPECT_EQ(GameReportChoice(GameReportOfChoice(choice)), choice);
    }
    // The name functions below take the stored value, not the choice: report value 0 is OFF, while
    // choice 0 stores 2.
    EXPECT_EQ(GameReportOfChoice(0), 2);
    EXPECT_STREQ(GameReportName(0), "OFF");
    EXPECT_STREQ(MessageSpeedName(0), "快");
    // Spaces go in front only, half of what is missing from eight bytes, rounded up: AB lacks 6
    // and gets 3, ABCDEFG lacks 1 and still gets 1. Names of eight bytes or more stay as they are,
    // uncut.
    const struct {
        const char* name;
        const char* shown;
    } names[] = {{"", "    "}, {"AB", "   AB"}, {"ABCD", "  ABCD"}, {"ABCDEFG", " ABCDEFG"},
        {"ABCDEFGH", "ABCDEFGH"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}};
    for (const auto& n : names)
        EXPECT_STREQ(PadRulerName(n.name), n.shown) << n.name;
}

TEST_F(NewGameScreensTest, TheEnvironmentShowsMessageSpeedZeroAsItsSecondChoiceAndAClickSetsTheDifficulty)
{
    GetGameConfig().SetMessageSpeed(0);
    GetGameProgress().SetDifficulty(0);
    Scripted<CStartupEnvDlg> env;
    RunScripted(env, [&] {
        // Row 2 is the message speed, where stored value 0 stands as choice 1.
        EXPECT_EQ(env.GetRow(2).GetCurrent(), 1);
        ClickAt(env, env.GetChoicePoint(0, 1));
        // The third speed choice is stored as 2, the one value that is the same on both sides. In
        // the click before it, row 0 is the difficulty, stored as its choice number.
        ClickAt(env, env.GetChoicePoint(2, 2));
        Command(env, CStartupEnvDlg::kDecide);
    });
    EXPECT_EQ(env.GetResult(), 0);
    EXPECT_EQ(GetGameProgress().GetDifficulty(), 1) << "高級";
    EXPECT_EQ(GetGameConfig().GetMessageSpeed(), 2) << "暫停";
    // Message speed is shared configuration, so it is set back for the tests that follow.
    GetGameConfig().SetMessageSpeed(1);
}

TEST_F(NewGameScreensTest, TheConfirmationReadsRecordZeroAsOffAndPadsTheRulersNamesUnderTheirFaces)
{
    GetGameConfig().SetGameReport(0);
    Scripted<CStartupAllOKDlg> confirm;
    RunScripted(confirm, [&] {
        EXPECT_EQ(confirm.GetSettingText(3), CString("OFF"));
        // The one player is the force that scenario 0 itself marks as such; no force was chosen in
        // this test.
        ASSERT_EQ(confirm.GetPlayerCount(), 1);
        // The screen must show the padded name, so a short ruler's name carries leading spaces in
        // its text.
        EXPECT_EQ(confirm.GetRulerText(0), PadRulerName(GetForceByIndex(0)->GetRulerName()));
        ASSERT_NE(confirm.GetRulerFace(0), nullptr);
        const CDIB* face = confirm.GetRulerFace(0)->GetSprite();
        ASSERT_NE(face, nullptr) << "the ruler's face";
        EXPECT_EQ(face->GetWidth(), 64) << "a small face";
        Command(confirm, CStartupAllOKDlg::kDecide);
    });
    EXPECT_EQ(confirm.GetResult(), 0);
}

TEST_F(NewGameScreensTest, TheConfirmationsMapGivesACityItsHeaderColourUnlessAValidForceHoldsIt)
{
    std::vector<int> held, unheld;
    for (int c = 0; c < kOwnerMapCities; ++c) {
        // A city counts as held only when both it and its force are valid; the rest are the ones
        // for which the header's byte is consulted.
        CCityData* city = GetCityByIndex(c);
        (IsGameObjectValid(city) && IsGameObjectValid(city->GetForce()) ? held : unheld).push_back(c);
    }
    ASSERT_FALSE(held.empty());
    ASSERT_GE(unheld.size(), 2u);
    WorldHeader& header = GetWorldHeader();
    // The held city gets a header byte too, so the test fails if the header wins over the force.
    // Of the two cities without a force, 9 is passed on as a colour and 255 becomes
    // kNoOwnerColour.
    header.forceBytes[held[0]] = 9;
    header.forceBytes[unheld[0]] = 9;
    header.forceBytes[unheld[1]] = 255;
    int owners[kOwnerMapCities];
    CollectCityOwnerColours(owners);
    EXPECT_EQ(owners[held[0]], static_cast<int>(GetCityByIndex(held[0])->GetForce()->GetColor()))
        << "the force's colour";
    EXPECT_EQ(owners[unheld[0]], 9) << "the header's colour";
    EXPECT_EQ(owners[unheld[1]], kNoOwnerColour);
}

TEST_F(NewGameScreensTest, TheConfirmationShowsTheInsetWhileARegisteredOfficerNotDeadStandsInCityFortyFive)
{
    ASSERT_TRUE(fullworld::Load());
    CForceData* emperor = FindForceByStateTitle(4);
    // A player force with state title 4 would show the inset by itself and hide what the cases
    // below test.
    ASSERT_FALSE(IsGameObjectValid(emperor) && emperor->IsPlayerCorps()) << "the inset has no other reason to show";
    CCityData* inset = GetCityByIndex(kInsetCity);
    CCityData* other = GetCityByIndex(kInsetCity - 1);
    // Anyone in this range who already stands in the inset city is moved next door with his status
    // kept, so officer 700 alone decides each case.
    for (int n = 700; n < 800; ++n)
        if (CPersonData* p = GetPersonByIndex(n); p->GetCity() == inset)
            p->PlaceInCity(other, p->GetStatus());
    CPersonData* officer = GetPersonByIndex(700);
    const struct {
        CCityData* city;
        int status;
        BOOL inset;
    } cases[] = {{inset, kPersonStandby, TRUE}, {inset, kPersonFree, TRUE}, {inset, kPersonDead, FALSE},
        {other, kPersonFree, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The officer is placed as free each time and the status set afterwards, so placing him
        // works alike in all cases, the dead one included.
        officer->PlaceInCity(c.city, kPersonFree);
        officer->SetStatusValue(c.status);
        // The query and the screen are checked against the same expectation, so a screen that
        // stopped following the query would show up.
        EXPECT_EQ(IsRegisteredOfficerInCity45(), c.inset != FALSE);
        Scripted<CStartupAllOKDlg> confirm;
        RunScripted(confirm, [&] {
            EXPECT_EQ(confirm.GetOwnerMap().IsInsetShown(), c.inset);
            Command(confirm, CStartupAllOKDlg::kBack);
        });
    }
}

TEST_F(NewGameScreensTest, BackFromTheExpertScreenDropsTheBonusesButKeepsTheOptionBits)
{
    // The bit starts set, so that the click below has something to clear.
    GetGameProgress().SetVXOption(2, TRUE);
    int values[kBonusCount] = {};
    Scripted<CSetExpertDlg> expert(values);
    RunScripted(expert, [&] {
        expert.TakeBonuses({1, 2, 3, 4, 5, 6});
        // Each value text has its own unit: the sixth bonus is a percentage, the fourth ends in a
        // space instead.
        EXPECT_EQ(expert.GetValueText(5), CString("+6%"));
        EXPECT_EQ(expert.GetValueText(3), CString("+4 "));
        ClickAt(expert, expert.GetChoicePoint(0, 1)); // 不顯示
        Command(expert, CSetExpertDlg::kBack);
    });
    // Back answers 1 and decide 0. The two kinds of setting part here: option bits are written on
    // the click, while the bonuses stay inside the dialog until it is decided.
    EXPECT_EQ(expert.GetResult(), 1);
    EXPECT_FALSE(GetGameProgress().GetVXOptions() & 2) << "the option bit stays as clicked";
    // The bonuses go back only with 決定.
    Scripted<CSetExpertDlg> again(values);
    RunScripted(again, [&] {
        // The second screen starts from the same array, which would hold 1 here had Back written
        // the bonuses out.
        EXPECT_EQ(again.GetValue(0), 0);
        Command(again, CSetExpertDlg::kDecide);
    });
    EXPECT_EQ(again.GetResult(), 0);
}

TEST_F(NewGameScreensTest, TheRateWindowExplainsTheHoveredBonusAndItsCloseButtonCancels)
{
    int values[kBonusCount] = {};
    Scripted<CSetExpertRateDlg> rates(values);
    // The line is fetched anew at each use, so the checks read the picture the dialog holds at
    // that moment.
    const auto line = [&] { return static_cast<CVornExplanationItem*>(rates.GetControlPicture(kExplanationLineId)); };
    const auto message = [](int id) { return CString(GetMessageText(static_cast<DWORD>(id))); };
    const auto firstPass = [&] {
        const CVisualObject* lineObject = rates.GetControlObject(kExplanationLineId);
        // A failed assertion leaves this lambda only, before the close click; the next pass then
        // ends the dialog, so the test fails rather than hangs.
        ASSERT_NE(lineObject, nullptr);
        EXPECT_EQ(lineObject->m_y, 730);
        // 8530 is the general text, shown before anything is hovered and again over controls
        // without an explanation of their own.
        EXPECT_EQ(line()->GetExplanationText(), message(8530));
        ASSERT_NE(rates.GetControlObject(CSetExpertRateDlg::kHelp), nullptr);
        // The explanations don't follow the buttons' order at the end: 1004 has 8536 and 1005 has
        // 8535, so adding an offset to the id would get both wrong.
        const struct {
            int id, explanation;
        } cases[] = {{1000, 8531}, {1003, 8534}, {1004, 8536}, {1005, 8535}, {CSetExpertRateDlg::kRun, 8530},
            {CSetExpertRateDlg::kHelp, 8530}};
        for (const auto& c : cases) {
            MoveTo(rates, CentreOf(rates, c.id));
            EXPECT_EQ(rates.GetShownExplanation(), c.explanation) << c.id;
            if (c.explanation != 8530) {
                EXPECT_EQ(line()->GetShownHint(), message(c.explanation)) << c.id;
            }
        }
        ClickAt(rates, CentreOf(rates, CSetExpertRateDlg::kClose));
    };
    rates.script = [&](int pass) {
        if (pass == 1)
            firstPass();
        else if (rates.IsInModalLoop())
            Command(rates, CSetExpertRateDlg::kRun); // still open: the close button failed
    };
    EXPECT_EQ(rates.DoModal(), 2) << "the close button cancels";
}

TEST_F(NewGameScreensTest, TheRateWindowDrawsItsTitleAndValuesAtTheWindowsPlace)
{
    int values[kBonusCount] = {};
    Scripted<CSetExpertRateDlg> rates(values);
    const auto expectAt = [](const CVisualObject* object, LONG x, LONG y, const char* what) {
        ASSERT_NE(object, nullptr) << what;
        EXPECT_EQ(object->m_x, x) << what;
        EXPECT_EQ(object->m_y, y) << what;
    };
    rates.script = [&](int pass) {
        // The script is called on each pass of the modal loop, but the layout is checked once and
        // the window stopped in the same pass.
        if (pass != 1)
            return;
        expectAt(rates.GetTitleObject(), 352, 197, "title");
        // Rows lie 44 pixels apart: the first text is at y = 243 and the one at index 5 at 243 +
        // 220 = 463.
        for (int i = 0; i < kBonusCount; ++i)
            expectAt(rates.GetTextObject(i), 426, 243 + 44 * i, "value text");
        expectAt(rates.GetControlObject(CSetExpertRateDlg::kFirstValue), 359, 249, "first value button");
        Command(rates, CSetExpertRateDlg::kStop);
    };
    EXPECT_EQ(rates.DoModal(), 2);
}

// The window's picture draws the buttons' plates: the buttons are text
// buttons of their placed size.
TEST_F(NewGameScreensTest, TheRateWindowsButtonsAndValueTextsTakeTheWindowsOwnLooks)
{
    using Colours = std::array<int, CVornTextBtn::kStateCount>;
    // The first and the sixth value button must look alike, while run and stop share everything
    // but their outline colours, 12 against 21. Each colour list holds one entry per button state.
    const struct {
        int id;
        Colours text, outline;
        BlendMode blend;
        int width, height;
    } cases[] = {
        {CSetExpertRateDlg::kFirstValue, {13, 7, 13, 7, 15, 0, 15, 0}, {0, 5, 0, 5, 15, 2, 15, 2}, 0, 96, 40},
        {CSetExpertRateDlg::kFirstValue + 5, {13, 7, 13, 7, 15, 0, 15, 0}, {0, 5, 0, 5, 15, 2, 15, 2}, 0, 96, 40},
        {CSetExpertRateDlg::kRun, {13, 7, 7, 7, 15, 0, 15, 0}, {0, 12, 12, 12, 0, 7, 0, 7}, 64, 80, 32},
        {CSetExpertRateDlg::kStop, {13, 7, 7, 7, 15, 0, 15, 0}, {0, 21, 21, 21, 0, 7, 0, 7}, 64, 80, 32},
    };
    int values[kBonusCount] = {};
    Scripted<CSetExpertRateDlg> rates(values);
    rates.script = [&](int pass) {
        if (pass != 1)
            return;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            // The downcast gives null for a picture of another class, so the assertion after it
            // also proves that the control is a text button.
            auto* button = DynamicDowncast<CVornTextBtn>(rates.GetControlPicture(c.id));
            ASSERT_NE(button, nullptr);
            // The plain arrays are copied into std::array because that compares element by
            // element.
            EXPECT_EQ(std::to_array(button->m_textColours), c.text);
            EXPECT_EQ(std::to_array(button->m_outlineColours), c.outline);
            EXPECT_EQ(button->m_blendMode, c.blend);
            EXPECT_EQ(button->m_labelPosition.x, CVornTextBtn::kNoOverride) << "the label is centred";
            EXPECT_EQ(button->m_labelPosition.y, CVornTextBtn::kNoOverride) << "the label is centred";
            EXPECT_EQ(button->GetWidth(), c.width);
            EXPECT_EQ(button->GetHeight(), c.height);
        }
        for (int i = 0; i < kBonusCount; ++i) {
            // The value texts are separate objects beside the value buttons and blend with 64,
            // whereas those buttons have 0.
            auto* text = DynamicDowncast<CVornText>(rates.GetTextObject(i)->GetSprite());
            ASSERT_NE(text, nullptr) << i;
            EXPECT_EQ(text->m_blendMode, 64u) << i;
        }
        Command(rates, CSetExpertRateDlg::kStop);
    };
    EXPECT_EQ(rates.DoModal(), 2);
}

TEST_F(NewGameScreensTest, TheRateWindowKeepsEachBonusWithinItsLimit)
{
    int values[kBonusCount] = {};
    Scripted<CSetExpertRateDlg> rates(values);
    rates.script = [&](int pass) {
        if (pass != 1)
            return;
        // One value above the limit, one inside and one below zero: 60000 comes back as 50000, 150
        // unchanged and -3 as 0. The 150 also shows that the percentage bonus isn't held to 100.
        rates.SetValue(0, 60000);
        rates.SetValue(5, 150);
        rates.SetValue(4, -3);
        Command(rates, CSetExpertRateDlg::kRun);
    };
    // The window is closed with run, and the values are read afterwards, so the limits hold for
    // what the caller gets.
    EXPECT_EQ(rates.DoModal(), 1);
    EXPECT_EQ(rates.GetValue(0), 50000);
    EXPECT_EQ(rates.GetValue(5), 150);
    EXPECT_EQ(rates.GetValue(4), 0);
}

// The guidance on the headless backend: the guidance policy dialog driven
// by scripted input, and a young soldier's way from a captured city to a
// new officer through the player's turns.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/draw/VisualObject.h"
#include "game/display/SceneDialogs.h"
#include "game/guidance/GuidanceCheck.h"
#include "game/guidance/HoushinDlg.h"
#include "game/task/Task.h"
#include "game/turn/GameCommands.h"
#include "platform/win32/WindowApi.h"
#include "tests/game/GuidanceFixture.h"
#include "tests/support/ControlCentre.h"
#include "tests/support/WaitingPlayerTurn.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/dialog/KunrenDlg.h"
#include "ui/dialog/SysBtn.h"
#include "ui/message/BiographyTexts.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The policy dialog with a script run on each pass of its modal loop (from
// pass 1); a dialog still open after the limit ends with 99.
class ScriptedHoushinDlg : public CHoushinDlg {
public:
    using CHoushinDlg::CHoushinDlg;
    // The pass is counted before the script sees it, so the first call gets 1 and a step can be
    // tied to an exact pass. The base class does its own idle work last, after the script's clicks
    // have been handled.
    void OnModalIdle() override
    {
        ++passes;
        // A dialog without a script is allowed; it then idles until something closes it or the
        // limit is passed.
        if (script)
            script(passes);
        // With a limit of 200 the loop is ended on pass 201, so a script that fails to close the
        // dialog gives a failed expectation and not a hanging test. The loop test leaves alone a
        // dialog that the script's click has just closed, so its real end code is kept.
        if (passes > kLimit && IsInModalLoop())
            EndModalLoop(99);
        CHoushinDlg::OnModalIdle();
    }
    // The centre of the control on the screen.
    LPARAM CentreOf(int id) { return ControlCentre(*this, id); }
    // A click of the left button at the centre of the control.
    void Click(int id)
    {
        // The point is worked out once, so the button goes down and up on the same spot.
        // SendMessage returns only when a message has been handled, so the whole click has reached
        // the dialog before the script goes on.
        const LPARAM at = CentreOf(id);
        ::SendMessage(m_hWnd, WM_MOUSEMOVE, 0, at);
        ::SendMessage(m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(m_hWnd, WM_LBUTTONUP, 0, at);
    }

    static constexpr int kLimit = 200;
    // Called with the number of the current pass, counted from 1; it may be left empty.
    std::function<void(int pass)> script;
    // Still readable after DoModal returns, so a test can tell on which pass the dialog was
    // closed.
    int passes = 0;
};

// Joins the guidance rules to the real dialog: when the game asks for a guide, the override below
// opens a ScriptedHoushinDlg, plays the test's clicks on it and hands back what was chosen. Tests
// that need finer control build the dialog themselves and use only the world of the base fixture.
class GuidanceScreen : public GuidanceScreenTest {
protected:
    void SetUp() override
    {
        GuidanceScreenTest::SetUp();
        // The close button's frames: it is hit where its picture lies.
        ASSERT_TRUE(m_pictures.AddFrames(kClosePicture, 40, 32, CVornSysBtn::kFrameCount, 20));
    }

    // The soldier's guidance dialog is the real one, answered by clicks on
    // its controls, one per pass of its loop.
    bool RunHoushinDlg(
        CPersonList& candidates, CUserHeishiPersonData* soldier, CPersonData** guide, int* policy) override
    {
        ScriptedHoushinDlg dialog(candidates, soldier, FALSE);
        dialog.m_pDoc = &m_doc;
        // A copy, so the steps of this dialog stay fixed while its loop runs.
        const std::vector<int> script = clicks;
        // Pass 1 is left without a click and step i is played on pass i + 2: with two clicks, the
        // first falls on pass 2 and the second on pass 3. Later passes do nothing, so a list that
        // doesn't close the dialog runs into the pass limit.
        dialog.script = [&](int pass) {
            if (pass >= 2 && pass - 2 < static_cast<int>(script.size()))
                dialog.Click(script[pass - 2]);
        };
        // Noted before the guide is looked at, so a cancelled or timed-out dialog leaves its code
        // here too.
        endCodes.push_back(static_cast<int>(dialog.DoModal()));
        // Without a valid guide the caller's guide and policy are left unwritten, and only the
        // result tells it that nothing was chosen.
        if (!IsGameObjectValid(dialog.GetChosenGuide()))
            return false;
        *guide = dialog.GetChosenGuide();
        *policy = dialog.GetChosenPolicy();
        return true;
    }

    static constexpr PictureId kClosePicture = 251;
    CSyntheticPictures m_pictures;
    // Control ids in the order they are to be clicked; the list is read anew for each dialog that
    // opens.
    std::vector<int> clicks;
    // One end code for each guidance dialog run, which also shows how many there were.
    std::vector<int> endCodes;
};

TEST_F(GuidanceScreen, ThePolicyDialogSortsItsCandidatesByNameAndKeepsExecuteOffUntilAGuideIsChosen)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    soldier->SetPolicy(2);
    CPersonList candidates;
    // The candidates go in as f9g1, f1g5, f1g2, exactly the reverse of the expected order, so an
    // unsorted list fails. Two share the family name f1, so only the given name can put g2 before
    // g5.
    const char* names[3][2] = {{"f9", "g1"}, {"f1", "g5"}, {"f1", "g2"}};
    for (int i = 0; i < 3; ++i) {
        CPersonData* person = Officer(2 + i);
        person->SetFamilyName(names[i][0]);
        person->SetGivenName(names[i][1]);
        candidates.Add(person);
    }
    CHoushinDlg dialog(candidates, soldier, FALSE);
    dialog.m_pDoc = &m_doc;
    ASSERT_TRUE(dialog.CreateDefault());
    // The order is read from the dialog's own list; the test doesn't rely on the list it passed in
    // being sorted.
    const CPersonList& sorted = dialog.GetCandidates();
    ASSERT_EQ(sorted.GetCount(), 3);
    EXPECT_EQ(sorted.GetAtIndex(0), GetPersonByIndex(4)) << "f1g2";
    EXPECT_EQ(sorted.GetAtIndex(1), GetPersonByIndex(3)) << "f1g5";
    EXPECT_EQ(sorted.GetAtIndex(2), GetPersonByIndex(2)) << "f9g1";

    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kCancel));
    EXPECT_TRUE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 2)) << "the soldier's policy pressed";
    EXPECT_EQ(dialog.GetChosenPolicy(), 2);

    // No person chosen: execute stays off.
    dialog.OnCommand(CHoushinDlg::kChooseGuide, 0);
    EXPECT_FALSE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    EXPECT_EQ(dialog.GetChosenGuide(), nullptr);
    // The person that the scripted person dialog will answer with. The command is sent straight to
    // the dialog, so no modal loop or click is needed here.
    dialogs.persons = {GetPersonByIndex(3)};
    dialog.OnCommand(CHoushinDlg::kChooseGuide, 0);
    EXPECT_EQ(dialog.GetChosenGuide(), GetPersonByIndex(3));
    // The card has to follow the choice, or the player would see one person and appoint another.
    EXPECT_EQ(dialog.GetCard().GetGameObject(), GetPersonByIndex(3));
    EXPECT_TRUE(dialog.IsControlEnabled(CHoushinDlg::kExecute));
    // The toggles act as one group: pressing policy 1 must also release policy 2, which was
    // pressed from the soldier's own record.
    dialog.OnCommand(CHoushinDlg::kPolicyFirst + 1, 0);
    EXPECT_EQ(dialog.GetChosenPolicy(), 1);
    EXPECT_TRUE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 1));
    EXPECT_FALSE(dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + 2)) << "exactly one pressed";
}

TEST_F(GuidanceScreen, ClicksChooseTheGuideAndPolicyAndExecuteWorksOnlyOnceAGuideIsChosen)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    CPersonData* guide = Officer(2);
    CPersonList candidates;
    candidates.Add(guide);
    // The first person choice is left without a person, the second picks him.
    dialogs.persons = {nullptr, guide};
    ScriptedHoushinDlg dialog(candidates, soldier, FALSE);
    dialog.m_pDoc = &m_doc;
    // The state of the execute button at the start of each pass, before that pass's click.
    std::vector<BOOL> executeOn;
    // Pass by pass: 1 no click, 2 execute while it is off, 3 a person choice that yields nobody, 4
    // policy 1, 5 a choice that yields the guide, 6 execute again, which closes the dialog. The
    // state is noted first, so the guide chosen on pass 5 shows up as TRUE only on pass 6.
    dialog.script = [&](int pass) {
        executeOn.push_back(dialog.IsControlEnabled(CHoushinDlg::kExecute));
        const int steps[] = {CHoushinDlg::kExecute, CHoushinDlg::kChooseGuide, CHoushinDlg::kPolicyFirst + 1,
            CHoushinDlg::kChooseGuide, CHoushinDlg::kExecute};
        if (pass >= 2 && pass - 2 < 5)
            dialog.Click(steps[pass - 2]);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Six entries also prove that the dialog closed on pass 6; had the click on the disabled
    // button worked, there would be only two.
    const std::vector<BOOL> expected {FALSE, FALSE, FALSE, FALSE, FALSE, TRUE};
    EXPECT_EQ(executeOn, expected) << "off through a click on it and an empty choice; on with a guide";
    EXPECT_TRUE(dialog.IsClosedByExecute());
    EXPECT_EQ(dialog.GetChosenGuide(), guide);
    EXPECT_EQ(dialog.GetCard().GetGameObject(), guide);
    EXPECT_EQ(dialog.GetChosenPolicy(), 1);
    // One for each click on the choose button; neither the policy click nor the click on the
    // disabled execute button opens one.
    EXPECT_EQ(dialogs.personDialogs, 2);
}

TEST_F(GuidanceScreen, TheExplanationLineFollowsTheControlUnderThePointer)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    CPersonList candidates;
    candidates.Add(Officer(2));
    ScriptedHoushinDlg dialog(candidates, soldier, FALSE);
    dialog.m_pDoc = &m_doc;
    ASSERT_TRUE(dialog.CreateDefault());
    // Disabled buttons are in the table on purpose: they must explain themselves too, and execute
    // has one text while off and another while on.
    struct Case {
        int control; // -1: a point on no control
        int explanation;
    } cases[] = {
        {CHoushinDlg::kPolicyFirst, 12619},
        {CHoushinDlg::kPolicyFirst + 1, 12618},
        {CHoushinDlg::kPolicyFirst + 2, 12620},
        {CHoushinDlg::kChooseGuide, 12617},
        {CHoushinDlg::kExecute, 12621}, // disabled
        {CHoushinDlg::kCancel, 12623}, // disabled
        {-1, 12616},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The point (2, 2) in the corner lies on no control and must bring back the general text.
        // It comes last, after a control has already set another text, so a line that merely kept
        // its old text would fail.
        const LPARAM at = c.control < 0 ? MAKELPARAM(2, 2) : dialog.CentreOf(c.control);
        ::SendMessage(dialog.m_hWnd, WM_MOUSEMOVE, 0, at);
        EXPECT_EQ(dialog.GetShownExplanation(), c.explanation);
    }
    // Choosing a guide enables execute, so the same control must now give 12622 in place of 12621.
    dialogs.persons = {GetPersonByIndex(2)};
    dialog.OnCommand(CHoushinDlg::kChooseGuide, 0);
    ::SendMessage(dialog.m_hWnd, WM_MOUSEMOVE, 0, dialog.CentreOf(CHoushinDlg::kExecute));
    EXPECT_EQ(dialog.GetShownExplanation(), 12622) << "execute once enabled";
}

TEST_F(GuidanceScreen, TheCloseButtonLeavesWithoutAGuideAndCancelNeverWorks)
{
    CUserHeishiPersonData* soldier = GuidedSoldier(Officer(1));
    soldier->SetPolicy(2);
    CPersonList candidates;
    candidates.Add(Officer(2));
    ScriptedHoushinDlg dialog(candidates, soldier, FALSE);
    dialog.m_pDoc = &m_doc;
    // Each pass: the pressed toggle, then the click.
    std::vector<int> pressed;
    // The toggles are read before the click, so the entries show the state that the previous pass
    // left behind. Each pressed toggle adds an entry, so two pressed at once would make the list
    // too long and none pressed would make it too short.
    dialog.script = [&](int pass) {
        for (int p = 0; p < CHoushinDlg::kPolicyCount; ++p)
            if (dialog.IsControlChecked(CHoushinDlg::kPolicyFirst + p))
                pressed.push_back(p);
        // Cancel on pass 2, the already pressed policy on pass 3, close on pass 4.
        const int steps[] = {CHoushinDlg::kCancel, CHoushinDlg::kPolicyFirst + 2, CHoushinDlg::kClose};
        if (pass >= 2 && pass - 2 < 3)
            dialog.Click(steps[pass - 2]);
    };
    // The code alone could also come from a working cancel button, so the count of passes below is
    // needed as well: cancel would have ended the loop on pass 2.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "closed by the close button, not by the pass limit";
    EXPECT_EQ(dialog.passes, 4) << "the click on cancel did nothing";
    const std::vector<int> expected {2, 2, 2, 2};
    EXPECT_EQ(pressed, expected) << "the soldier's policy pressed from the start; pressing it again keeps it";
    EXPECT_EQ(dialog.GetChosenPolicy(), 2);
    // The policy stays readable without a guide, so a caller has to check the guide before it uses
    // the policy.
    EXPECT_EQ(dialog.GetChosenGuide(), nullptr);
    EXPECT_FALSE(dialog.IsClosedByExecute());
}

TEST_F(GuidanceScreen, TheBuiltInTrainingEffectRunsTheTrainingDialogUntilItClosesItself)
{
    // Every reading of the clock is a millisecond later.
    class SteppingClock : public CManualClock {
    public:
        // Time moves only when it is read, so a dialog that waits by asking for the time reaches
        // its end without any real waiting.
        ULONGLONG NowMilliseconds() override { return ++m_now; }
    } clock;
    CScopedClock scoped(&clock);
    // Taking the fixture's scripted dialogs away makes the call below reach the built-in ones. The
    // old pointer is kept and put back before the check, so the rest of the fixture finds its own
    // dialogs again.
    ISceneDialogs* scripted = SetSceneDialogs(nullptr);
    GetSceneDialogs().RunKunrenDlg(CKunrenDlg::kEffectCount);
    SetSceneDialogs(scripted);
    // Every reading adds one, so the count can reach the closing wait only if the dialog went on
    // asking for the time until it was over.
    EXPECT_GE(clock.m_now, CKunrenDlg::kClosingWait) << "it waited its second";
}

TEST_F(GuidanceScreen, ACapturedCityBringsASoldierWhoJoinsAsAnOfficerNinePlayerTurnsLater)
{
    InstallBiographyTextService();
    CPersonData* guide = Officer(2, 75, 70, 80, 72);
    Officer(3);
    SetDate(201, 1, 24, 30);
    ASSERT_NE(TakeFoeCity(30), nullptr);
    // The capture must succeed first, since the soldier looked up below comes out of it.
    CUserHeishiPersonData* soldier = FindTraineeOfForce(player);
    ASSERT_NE(soldier, nullptr) << "the notice made a soldier";
    // The same 30 that was given to TakeFoeCity: the soldier remembers the person he comes from.
    EXPECT_EQ(soldier->GetOriginPersonIndex(), 30);

    // The player's turns: the first of a month starts the guidance (the roll
    // succeeds), every other draw fails, so no talk extends it.
    random.script = {0};
    // The highest value a draw can give, such as 99 for a draw from 100, which loses any roll that
    // asks for a result below its chance.
    random.fallback = [](int n) { return n - 1; };
    dialogs.persons = {guide};
    clicks = {CHoushinDlg::kChooseGuide, CHoushinDlg::kExecute};
    ScopedWaitingPlayerTurns waitingTurns;
    // One step is taken and the task is then deleted here, by the code that asked for it. An
    // ASSERT inside a lambda leaves only the lambda, so a missing turn task is reported while the
    // test itself goes on.
    auto playerTurn = [this] {
        CTask* turn = GetGameCommands().CreatePlayerTurnTask(nullptr, player, FALSE);
        ASSERT_NE(turn, nullptr);
        turn->Step();
        delete turn;
    };
    SetDate(201, 2, 1, 37);
    playerTurn();
    // Exactly one dialog, closed by execute and not by the pass limit.
    EXPECT_EQ(endCodes, std::vector<int> {IDOK});
    EXPECT_EQ(soldier->GetStage(), CUserHeishiPersonData::kStageGuided);
    EXPECT_EQ(soldier->GetGuide(), guide);
    // No dialog is expected from here on; one that opened would get no click and end with 99.
    clicks.clear();
    // The soldier is checked before each turn is played, so he must still be there after the
    // eighth, and only the ninth may turn him into an officer.
    for (int turn = 1; turn <= 9; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(soldier->IsValid());
        AdvanceTurn();
        playerTurn();
    }
    EXPECT_FALSE(soldier->IsValid()) << "he left the soldier records";
    // Must stop the test on failure, since the first entry is used next.
    ASSERT_EQ(personViews.size(), 1u);
    CPersonData* officer = personViews[0];
    // The officer is a new person in the range kept for new ones, up to but not including
    // kPersonCount, and not the origin person brought back.
    EXPECT_GE(officer->GetIndex(), kFirstNewPerson);
    EXPECT_LT(officer->GetIndex(), kPersonCount);
    EXPECT_EQ(officer->GetStatus(), kPersonOfficer);
    EXPECT_EQ(officer->GetForce(), player);
    EXPECT_TRUE(home->HasPersonHere(officer)) << "at his ruler's base";
    EXPECT_FALSE(std::string(officer->GetBiography()).empty()) << "with his biography";
    EXPECT_TRUE(PersonsStandInOneList());
    // He leaves his unit while his record is still filled in, and only then is the record cleared.
    officer->RemoveFromUnit();
    officer->Clear();
    officer->SetIndex(officer->GetIndex());
}

} // namespace

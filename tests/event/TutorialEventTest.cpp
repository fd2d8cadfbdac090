// The tutorials: only the running tutorial's event starts, in game mode 2;
// instructions on a step's first turn, the goal tested on the next; the
// losses, the deadline and its extension; the end that returns to the
// start-up screens; and tutorial five's reward, which never touches the
// world's persons.
#include <gtest/gtest.h>

#include "Event/HistoricalEvent.h"
#include "commands/turn/PlayerTurnTask.h"
#include "framework/view/GameDoc.h"
#include "game/task/ModeTask.h"
#include "tests/event/StoryWorld.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/ScopedHome.h"
#include "world/records/CityData.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/FileNames.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"

namespace {

// Each test picks a tutorial with Play, sets the step it needs and calls Turn, then reads the
// recorded messages, the step, the flags and the requested mode. The world is small: one city for
// forceA with ruler 36 and officers 39, 2 and 1.
class TutorialEventTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        // The mode is read from the header on each query, so Play can switch it later just by
        // writing scenarioKind.
        SetGameModeSource([] { return GetWorldHeader().scenarioKind; });
        // Step and flags live in the game progress, outside this fixture, so both are cleared
        // here; 0xFFFF covers all sixteen low flag bits at once.
        GetGameProgress().SetTutorialStep(0);
        GetGameProgress().SetTutorialFlag(0xFFFF, FALSE);
        home = NewCity(28, forceA, 6, 6, 10000);
        lord = Ruler(36, forceA, home);
        GetGameProgress().SetTutorialForce(forceA);
        Officer(39, home);
        Officer(2, home);
        Officer(1, home);
        SetToday(200, 1, 1);
    }
    // A finished tutorial leaves mode 3 requested, so the request is dropped along with the header
    // fields and the mode source. The base fixture is taken down last, in the reverse order of
    // SetUp.
    void TearDown() override
    {
        GetWorldHeader().scenarioKind = 0;
        GetWorldHeader().scenarioNumber = 0;
        SetGameModeSource(nullptr);
        RequestGameMode(-1);
        StoryWorldTest::TearDown();
    }
    void Play(int tutorial, int mode = WorldHeader::kKindTutorial)
    {
        GetWorldHeader().scenarioKind = mode;
        GetWorldHeader().scenarioNumber = tutorial;
    }
    // One turn of the tutorial set; the display of that turn only.
    void Turn()
    {
        display.Clear();
        // A new set is built for every turn, so whatever a tutorial remembers from one turn to the
        // next has to be in the game progress or the world, not in the event object.
        RunAsChild(new CTutorialEventSet(host));
    }
    static int Step() { return GetGameProgress().GetTutorialStep(); }
    static bool Over() { return (GetGameProgress().GetTutorialFlags() & CTutorialEvent::kFlagOver) != 0; }

    CCityData* home = nullptr;
    CPersonData* lord = nullptr;
};

} // namespace

// The scenario number 0 is also a valid tutorial number, so this shows that the mode decides and
// not the number.
TEST_F(TutorialEventTest, OutsideTutorialModeNoTutorialRuns)
{
    Play(0, 0);
    Turn();
    EXPECT_TRUE(display.records.empty());
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(IsGameModeRequested());
}

TEST_F(TutorialEventTest, TutorialZeroShowsBothFirstStepsOnItsFirstTurnAndWaitsForTheLessons)
{
    Play(0);
    Turn();
    EXPECT_TRUE(display.Has(9888));
    EXPECT_TRUE(display.Has(9557));
    EXPECT_TRUE(display.Has(9571)) << "step 1 at once";
    EXPECT_EQ(Step(), 1) << "step 1 advances only the event's own step";
    // The player's turn moves the counter on; the lessons are its own.
    for (int step : {2, 3}) {
        // Setting the step by hand stands in for the player's turn, which is not run here.
        GetGameProgress().SetTutorialStep(step);
        Turn();
        EXPECT_TRUE(display.records.empty()) << step;
        EXPECT_FALSE(Over());
    }
    // Step 4 is where the lessons leave the counter. From there the event closes the tutorial
    // itself: the final message, the over flag and the request for mode 3 all come in one turn.
    GetGameProgress().SetTutorialStep(4);
    Turn();
    EXPECT_TRUE(display.Has(9427));
    EXPECT_TRUE(Over());
    EXPECT_EQ(GetRequestedGameMode(), 3);
}

// Here the step is not set by hand. It goes from 0 to 1 in the event and to 2 in the command phase
// on the first turn, to 3 on the second, and the third turn closes the tutorial.
TEST_F(TutorialEventTest, TutorialZeroTakesThreeTurnsOfTheEventAndThePlayersCommandPhase)
{
    Play(0);
    CGameDoc document;
    // One turn: the tutorial set, then the player's command phase until it
    // waits for a command or leaves the game.
    auto turn = [&] {
        // The event has to run before the phase: it brings the step to 1, and the phase's prompt
        // moves it on from there to 2.
        Turn();
        CHostTask root(&document);
        auto* phase = new CPlayerTurnTask(&root, forceA, FALSE);
        root.Give(phase);
        // The loop ends when the phase waits or a mode is requested; the limit of five steps keeps
        // a phase that does neither from hanging the test.
        for (int n = 0; n < 5 && !IsGameModeRequested() && phase->GetState() != CPlayerTurnTask::kStateWaiting; ++n)
            root.RunStep();
    };
    turn();
    EXPECT_TRUE(display.Has(9571)) << "the event's first steps";
    EXPECT_EQ(Step(), 2) << "the command phase's prompt moves the first tutorial on";
    EXPECT_FALSE(display.Has(9576));
    turn();
    EXPECT_TRUE(display.Has(9576)) << "the opening lesson";
    EXPECT_EQ(Step(), 3);
    EXPECT_FALSE(IsGameModeRequested());
    turn();
    EXPECT_TRUE(display.Has(9594)) << "the closing lesson";
    EXPECT_EQ(GetRequestedGameMode(), 3) << "back to the start-up menu";
}

TEST_F(TutorialEventTest, ATutorialTwoGoalMetAtOnceIsTestedNextTurnExceptFullMorale)
{
    Ruler(74, forceB, cityB);
    Play(2);
    // Troops and morale are both filled before the first turn, so the goals are already met when
    // the instructions appear. This separates "met" from "tested": the first turn still leaves the
    // step at 0.
    home->GetGarrison().SetTroops(20000, CUnitData::kMaxTroops);
    home->GetGarrison().SetMorale(100);
    Turn();
    EXPECT_TRUE(display.Has(9890));
    EXPECT_FALSE(display.Has(9796)) << "no praise on the turn of the instructions";
    EXPECT_EQ(Step(), 0);

    // One turn covers three things: praise for step 0, a silent pass through step 1, and the
    // instructions of step 2. That is why the step jumps from 0 to 2.
    Turn();
    EXPECT_TRUE(display.Has(9796));
    EXPECT_FALSE(display.Has(9488)) << "morale 100: step 1 passes without instructions";
    EXPECT_FALSE(display.Has(9797)) << "and without praise";
    EXPECT_TRUE(display.Has(9799)) << "step 2's instructions";
    EXPECT_EQ(Step(), 2);
}

TEST_F(TutorialEventTest, TutorialThreeWithoutAFieldUnitWarnsOnceThenMovesOn)
{
    Play(3);
    Turn();
    EXPECT_TRUE(display.Has(9891));
    // One refusal is queued for the hint. The empty queue afterwards proves that the question was
    // asked and took it.
    dialogs.answers = {false};
    Turn();
    EXPECT_TRUE(display.Has(9508));
    EXPECT_TRUE(dialogs.answers.empty()) << "the hint was offered";
    EXPECT_EQ(Step(), 0);
    // The missing unit holds the tutorial back for one turn only: 9508 is not repeated, 9509 takes
    // its place, and the step goes from 0 straight to 2.
    Turn();
    EXPECT_TRUE(display.Has(9509));
    EXPECT_FALSE(display.Has(9508));
    EXPECT_TRUE(display.Has(9900)) << "no enemy attacks: step 1 passes at once";
    EXPECT_EQ(Step(), 2);
}

TEST_F(TutorialEventTest, TutorialFourWaitsForTheSiegeOfCityTwentySevenNotForItsGarrisonToStand)
{
    Ruler(74, forceB, cityB);
    CCityData* target = NewCity(27, forceB, 12, 12, 5000);
    Play(4);
    GetGameProgress().SetTutorialStep(1);
    Turn();
    EXPECT_TRUE(display.Has(9677)) << "a garrison merely standing: the instructions";
    EXPECT_EQ(Step(), 1);
    Turn();
    EXPECT_EQ(Step(), 1) << "nobody attacks it yet";
    // The flag is set directly on the garrison in place of a real siege. It is the only change
    // since the previous turn, so it alone must account for the step moving.
    target->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked);
    Turn();
    // Only a lower bound is checked, because further steps may pass in the same turn, as they do
    // in tutorials two and three.
    EXPECT_GE(Step(), 2) << "under attack, the garrison is ready";
}

TEST_F(TutorialEventTest, TutorialThreesLastStepEndsAtOnceWhenTheCityHoldsNoCaptives)
{
    Play(3);
    // The fixture puts only a ruler and officers into the home city, so the last step starts with
    // no captives there.
    GetGameProgress().SetTutorialStep(4);
    Turn();
    EXPECT_FALSE(display.Has(9537)) << "no instructions";
    EXPECT_FALSE(display.Has(9903)) << "no praise";
    EXPECT_TRUE(display.Has(9551));
    EXPECT_TRUE(Over());
}

TEST_F(TutorialEventTest, LosingTheAdviserInTutorialOneEndsItWithTheWarning)
{
    Play(1);
    GetGameProgress().SetTutorialStep(1);
    // Person 39 was made an officer of the home city in SetUp; turning him free is what counts as
    // losing him.
    FindPersonByNumber(39)->SetStatusValue(kPersonFree);
    Turn();
    ASSERT_TRUE(display.Has(9790));
    ASSERT_TRUE(display.Has(9428));
    // The warning has to come before the ending. Both messages are asserted first, since the order
    // means nothing if one of them is missing.
    EXPECT_LT(display.Find(9790), display.Find(9428));
    EXPECT_TRUE(Over());
    EXPECT_EQ(GetRequestedGameMode(), 3);
}

// Starts tutorial five at step 4 with city 11 still held by forceB. Win then hands the city over,
// and the tests vary what stands in the way of the reward: the extension, or the number of
// registered persons in use.
class TutorialFiveTest : public TutorialEventTest {
protected:
    void TearDown() override
    {
        ResetRegisteredPersons();
        SetFreeSpaceForTesting(-1);
        TutorialEventTest::TearDown();
    }
    // The city leaves forceB before it joins forceA, and its own corps pointer follows, so the
    // forces' lists and the city agree on the owner when the event looks.
    void Win()
    {
        forceB->RemoveCity(target);
        forceA->AddCity(target);
        target->SetCorps(forceA);
    }
    // The registered persons' file with the first n slots in use.
    static void RegisterAndSave(int n)
    {
        // The table is filled, written and emptied again, so afterwards only the file knows about
        // the n persons. A count seen later therefore shows that the event loaded the file.
        ResetRegisteredPersons();
        for (int i = 0; i < n; ++i)
            GetRegisteredPersonByIndex(i)->SetStatusValue(kPersonStandby);
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(SaveRegisteredPersonsFile());
        ResetRegisteredPersons();
    }

    // As a member it exists before SetUp and until after TearDown, so it spans every read and
    // write of the registered persons' file.
    ScopedHome m_home;
    void SetUp() override
    {
        // A fixed figure for the free space keeps the saving independent of the real disk;
        // TearDown takes it back with -1.
        SetFreeSpaceForTesting(1 << 30);
        TutorialEventTest::SetUp();
        Ruler(60, forceA, home);
        Officer(43, home);
        Play(5);
        GetGameProgress().SetTutorialStep(4);
        GetGameProgress().SetTutorialFlag(CTutorialEvent::kFlagShown, FALSE);
        target = NewCity(11, forceB, 12, 12);
        ResetRegisteredPersons();
    }
    CCityData* target = nullptr;
};

TEST_F(TutorialFiveTest, TheFirstStepShowsItsHintWithItsInstructions)
{
    GetGameProgress().SetTutorialStep(0);
    Turn();
    EXPECT_TRUE(display.Has(9704));
    EXPECT_TRUE(display.Has(9706));
    EXPECT_EQ(Step(), 0);
}

TEST_F(TutorialFiveTest, TheExtendedDeadlineEndsTheTutorialWithoutASecondQuestion)
{
    // The campaign's speeches (steps 8-20) run one a turn by then.
    GetGameProgress().SetTutorialStep(8);
    SetToday(198, 12, 1);
    // Two answers are queued but only one may be used: the first grants the extension in December
    // 198, and the second must still be there when the tutorial ends.
    dialogs.answers = {true, true};
    Turn();
    EXPECT_FALSE(display.Has(9427));
    EXPECT_EQ(dialogs.answers.size(), 1u);
    EXPECT_NE(GetGameProgress().GetTutorialFlags() & CTutorialEvent::kFlagExtended, 0);

    SetToday(199, 5, 30);
    Turn();
    EXPECT_FALSE(display.Has(9427));
    // The extended deadline is exact: 30 May 199 passes without the ending, 1 June brings it.
    SetToday(199, 6, 1);
    Turn();
    EXPECT_TRUE(display.Has(9427));
    EXPECT_EQ(dialogs.answers.size(), 1u) << "no second question";
}

TEST_F(TutorialFiveTest, AVictoryAfterTheExtensionOrWithAFullRegistryGivesNoReward)
{
    Win();
    // The flag is set directly, without the deadline's question. The victory still ends the
    // tutorial; only the reward is withheld.
    GetGameProgress().SetTutorialFlag(CTutorialEvent::kFlagExtended, TRUE);
    Turn();
    EXPECT_TRUE(display.Has(9713));
    EXPECT_FALSE(display.Has(9788));
    EXPECT_FALSE(display.Has(9714));
    EXPECT_EQ(CountUsedRegisteredPersons(), 0);
    EXPECT_TRUE(Over());
}

TEST_F(TutorialFiveTest, AVictoryWithNinetyNineSlotsInUseGivesNoReward)
{
    RegisterAndSave(99);
    Win();
    Turn();
    EXPECT_TRUE(display.Has(9714));
    EXPECT_FALSE(display.Has(9788));
    // RegisterAndSave left the table empty, so 99 here means that the event read the file before
    // it refused the reward, and added nobody.
    EXPECT_EQ(CountUsedRegisteredPersons(), 99);
}

TEST_F(TutorialFiveTest, AVictoryRegistersTwoStandbyOfficersWithoutTouchingTheWorldsPersons)
{
    NewPerson(664, kPersonFree, nullptr, 60, 90);
    NewPerson(665, kPersonFree, nullptr, 70, 80);
    NewPerson(4, kPersonFree, nullptr);
    NewPerson(45, kPersonFree, nullptr);
    // This living person's number lies in 700..799, so his status and his war ability of 44 would
    // change if the registration wrote to the world's persons.
    CPersonData* live = NewPerson(700, kPersonOfficer, &home->GetGarrison(), 33, 44);
    RegisterAndSave(3);
    Win();
    Turn();
    EXPECT_TRUE(display.Has(9788));
    EXPECT_EQ(live->GetStatus(), kPersonOfficer) << "the world's persons 700..799 stay as they are";
    EXPECT_EQ(live->GetAbility(kAbilityWar), 44);

    // Emptying the table first makes the count come from the file alone: 3 saved before plus 2
    // rewarded gives 5.
    ResetRegisteredPersons();
    ASSERT_TRUE(LoadRegisteredPersonsFile()) << "the file was written";
    EXPECT_EQ(CountUsedRegisteredPersons(), 5);
    for (int number : {664, 665}) {
        CTourokuPersonData* copy = FindRegisteredPersonByNumber(number);
        ASSERT_NE(copy, nullptr) << number;
        EXPECT_EQ(copy->GetStatus(), kPersonStandby);
    }
}

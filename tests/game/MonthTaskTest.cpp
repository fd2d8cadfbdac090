// The month task's course: which event sets and routines a turn runs and in
// which order, and how the end of the game stops it.
#include "game/turn/MonthTask.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/MonthWorld.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

// The log is compared as one string, so these names must stand in running order with exactly one
// space between them. Each literal piece that continues on the next line ends in a space, because
// adjacent literals are glued together as they are.
const char* const kTurnRoutines = "MergeSmallForces CheckUnitDefections PaySalaries UpdatePersonsPerTurn "
                                  "RecoverWounded CountDownForceLinks ClearCityTurnFlags CountDownCoalition "
                                  "ClearFacilityTurnFlags RollCitySecondFlag RollMonthlyDivisor MoveFreePersons "
                                  "CheckFreePersonOffers CheckCaptiveEscapes";
const char* const kQuarterRoutines = "OfferTacticTrips FinishTacticTrips CheckOldAgeDeaths DriftForeignLoyalties "
                                     "DriftFriendships GrowPopulation CollectFundsIncome CollectHarvest";
const char* const kClosing = "ClearTurnMarks CheckWardCityOwner RecalcAllPrestige";

// The space is added only once joined holds something, so the result has no leading space:
// "events:0" and "ClearTurnMarks" give "events:0 ClearTurnMarks". Expected texts need this form to
// match log.Joined().
std::string Join(std::initializer_list<std::string> parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

// The world holds two forces without cities: force 0 is the player's, force 1 the computer's. Log
// and root live as long as the test, so a test that runs several months must clear log.lines or
// root.modes between runs when it compares them again.
class MonthTaskTest : public MonthWorldTest {
protected:
    void SetUp() override
    {
        MonthWorldTest::SetUp();
        player = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        player->SetPlayerControlled(true);
        player->SetPlayerNumber(0);
        computer = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
    }

    // Runs a recording month task to its end; false when it did not end.
    bool RunRecordingMonth(bool loseInQuarter = false)
    {
        auto* month = new CRecordingMonthTask(&root, log);
        // Set before RunToEnd, since the whole month runs inside that call.
        month->loseInQuarter = loseInQuarter;
        root.Give(month);
        return root.RunToEnd();
    }

    // Gives cities first..last to the force, each with a garrison.
    void GiveCities(CForceData* force, int first, int last)
    {
        // Lays the cities out in rows of 20, three apart, so that no two share a place: city 19
        // gets 19, 0, city 20 gets 0, 3 and city 44 gets 4, 6.
        for (int c = first; c <= last; ++c)
            NewCity(c, force, c % 20, c / 20 * 3);
    }

    CForceData* player = nullptr;
    CForceData* computer = nullptr;
    MonthLog log;
    // Built from log, so it must stay declared after it; members are initialised in the order of
    // their declaration.
    CRecordingHistory history {log};
    CModeProbe root;
};

} // namespace

TEST_F(MonthTaskTest, TheFirstTurnOfTheYearRunsEverySetAndRoutineInOrder)
{
    SetDate(201, 1, 1);
    ASSERT_TRUE(RunRecordingMonth());
    // 1 January starts a month, a quarter and a year at once, so all parts appear in one log. The
    // monthly part comes before the quarterly one, BringInNewPersons belongs to the year alone,
    // and events:20 follows even the closing routines.
    EXPECT_EQ(log.Joined(),
        Join({"events:0", kTurnRoutines, "events:-1 RaiseForceFromFreePersons RaiseForcesInFacilities",
            "events:24 events:26", kQuarterRoutines, "BringInNewPersons", kClosing, "events:20"}));
    EXPECT_TRUE(root.modes.empty());
}

TEST_F(MonthTaskTest, EachTurnOfTheCalendarRunsItsOwnPart)
{
    // Days 11 and 21 run only the turn's part, 1 February adds the monthly part, and 1 July adds
    // the quarterly part but not BringInNewPersons.
    struct Case {
        int month, day;
        std::string expected;
    } cases[] = {
        {1, 11, Join({"events:0", kTurnRoutines, kClosing})},
        {3, 21, Join({"events:0", kTurnRoutines, kClosing})},
        {2, 1,
            Join({"events:0", kTurnRoutines, "events:-1 RaiseForceFromFreePersons RaiseForcesInFacilities", kClosing})},
        {7, 1,
            Join({"events:0", kTurnRoutines, "events:-1 RaiseForceFromFreePersons RaiseForcesInFacilities",
                "events:24 events:26", kQuarterRoutines, kClosing, "events:20"})},
    };
    for (const Case& c : cases) {
        SetDate(201, c.month, c.day);
        log.lines.clear();
        ASSERT_TRUE(RunRecordingMonth()) << "month " << c.month << " day " << c.day;
        EXPECT_EQ(log.Joined(), c.expected) << "month " << c.month << " day " << c.day;
    }
}

TEST_F(MonthTaskTest, OverAQuarterTheTurnListRunsNineTimesAndEachQuarterListOnce)
{
    std::map<std::string, int> runs;
    for (int turn = 0; turn < 9; ++turn) {
        // Walks three turns through each of three months: turn 0 is 1 April, turn 4 is 11 May and
        // turn 8 is 21 June.
        SetDate(201, 4 + turn / 3, 1 + turn % 3 * 10);
        log.lines.clear();
        ASSERT_TRUE(RunRecordingMonth());
        // rfind with position 0 matches only at the start of the line, so routine names are passed
        // over and event sets alone are counted.
        for (const std::string& line : log.lines)
            if (line.rfind("events:", 0) == 0)
                ++runs[line];
    }
    // Nine turns hold three month starts and one quarter start. Comparing whole maps also fails on
    // a set number that is not listed here.
    EXPECT_EQ(runs, (std::map<std::string, int> {
                        {"events:0", 9}, {"events:-1", 3}, {"events:24", 1}, {"events:26", 1}, {"events:20", 1}}));
}

TEST_F(MonthTaskTest, TheQuarterEndEventsWaitForTheFirstMonthOfPlay)
{
    SetDate(201, 4, 1, 20);
    ASSERT_TRUE(RunRecordingMonth());
    // On a quarter's first turn events:20 would come after the closing routines, as on 1 July
    // above. RecalcAllPrestige as the last line shows that it was held back.
    EXPECT_EQ(log.lines.back(), "RecalcAllPrestige");
}

TEST_F(MonthTaskTest, TheFirstDayOfTheCalendarStartsNoPeriod)
{
    // With both day counts at zero the date is the start of the calendar itself. A plain month
    // task is stepped once by hand, which is enough to settle the period flags without running the
    // routines.
    GetGameProgress().SetDayCount(0);
    GetWorldHeader().startDayCount = 0;
    CMonthTask month(&root);
    month.Step();
    EXPECT_EQ(month.GetState(), CMonthTask::kStateEndOfGame);
    EXPECT_FALSE(month.IsMonthlyTurn());
    EXPECT_FALSE(month.IsQuarterlyTurn());
    EXPECT_FALSE(month.IsYearlyTurn());

    SetDate(201, 10, 1);
    CMonthTask october(&root);
    october.Step();
    EXPECT_TRUE(october.IsMonthlyTurn());
    EXPECT_TRUE(october.IsQuarterlyTurn());
    EXPECT_FALSE(october.IsYearlyTurn());
}

TEST_F(MonthTaskTest, ALostGameEndsBeforeAnyRoutine)
{
    SetDate(201, 1, 1);
    // The log stays empty although the date would start every period, so the check for the end
    // comes before even events:0.
    GetGameProgress().SetMonthFlag(kMonthFlagLost, TRUE);
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(log.Joined(), "");
    EXPECT_EQ(root.modes, std::vector<int>({7}));

    // The same with only one force left.
    GetGameProgress().SetMonthFlag(kMonthFlagLost, FALSE);
    // The lost flag is taken back first, so that this run can end only through the other flag. The
    // modes are cleared because root keeps those of the first run.
    GetGameProgress().SetMonthFlag(kMonthFlagOneForceLeft, TRUE);
    root.modes.clear();
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(log.Joined(), "");
    EXPECT_EQ(root.modes, std::vector<int>({7}));
}

TEST_F(MonthTaskTest, ALostTrialStoryFailsItsStageAndGoesBackToTheMenu)
{
    // The scenario kind changes the outcome of the same flag: the stage is failed and mode 3 is
    // asked for instead of 7.
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    GetGameProgress().SetMonthFlag(kMonthFlagLost, TRUE);
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(log.Joined(), "stage failed");
    EXPECT_EQ(root.modes, std::vector<int>({3}));
}

TEST_F(MonthTaskTest, AGameLostInTheQuarterSkipsTheRestOfTheTurn)
{
    SetDate(201, 1, 1);
    // The loss comes up during the quarterly routines. The log stops after CheckOldAgeDeaths, the
    // third of eight, so the remaining routines, the yearly part, the closing and events:20 are
    // all skipped.
    ASSERT_TRUE(RunRecordingMonth(true));
    EXPECT_EQ(log.Joined(),
        Join({"events:0", kTurnRoutines, "events:-1 RaiseForceFromFreePersons RaiseForcesInFacilities",
            "events:24 events:26 OfferTacticTrips FinishTacticTrips CheckOldAgeDeaths"}));
    EXPECT_EQ(root.modes, std::vector<int>({7}));
}

TEST_F(MonthTaskTest, APlayerHoldingTheFirstFortyFiveCitiesWinsWhileOthersHoldTheRest)
{
    // Cities 0 to 44 are 45 cities, just enough to win; the computer's five do not prevent it. A
    // player's win asks for mode 6.
    GiveCities(player, 0, 44);
    GiveCities(computer, 45, 49);
    EXPECT_EQ(FindWinningForce(), player);
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(log.Joined(), "");
    EXPECT_EQ(root.modes, std::vector<int>({6}));
}

TEST_F(MonthTaskTest, AComputerForceHoldingThemEndsTheGame)
{
    // The same split with the owners exchanged: the winner is now a computer force, and the mode
    // is 7 as for a lost game.
    GiveCities(computer, 0, 44);
    GiveCities(player, 45, 49);
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(root.modes, std::vector<int>({7}));
}

TEST_F(MonthTaskTest, FortyFourCitiesOrACitySplitAmongForcesWinNothing)
{
    // One city short: 0 to 43 are 44 cities, and city 44 starts out with the computer.
    GiveCities(player, 0, 43);
    GiveCities(computer, 44, 49);
    EXPECT_EQ(FindWinningForce(), nullptr);
    // A corps's cities count for its force.
    CForceData* corps = NewForce(2, NewPerson(2, kPersonCommander, nullptr), player);
    // The city leaves the computer's force before the corps takes it, which brings the player's
    // side to 45 without giving his own force another city.
    GetCityByIndex(44)->RemoveFromCorps();
    corps->AddCity(GetCityByIndex(44));
    EXPECT_TRUE(GetCityByIndex(44)->IsOwnedByForce(player));
    CForceData* winner = FindWinningForce();
    ASSERT_NE(winner, nullptr);
    // Compares the main force rather than the pointer, so either the corps or the player's force
    // may be returned.
    EXPECT_TRUE(winner->IsSameMainForce(player));
}

TEST_F(MonthTaskTest, TheLastUnmarkedForceWinsAndScriptedGamesHaveNoWinner)
{
    // No force holds a city here, so the win comes only from the player being the one force left
    // unmarked. The tutorial then yields no winner with the same marks.
    computer->SetForceMarked(true);
    EXPECT_EQ(FindWinningForce(), player);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTutorial;
    EXPECT_EQ(FindWinningForce(), nullptr);
}

TEST_F(MonthTaskTest, TheYearLimitEndsTheGameWithThePlayersChronicle)
{
    SetDate(350, 1, 11);
    ASSERT_TRUE(RunRecordingMonth());
    EXPECT_EQ(log.Joined(), "");
    EXPECT_EQ(root.modes, std::vector<int>({7}));
    EXPECT_TRUE(GetGameProgress().GetMonthFlags() & kMonthFlagYearLimit);
    const DisplayRecord* narration = display.Find(7236);
    ASSERT_NE(narration, nullptr);
    // Both assertions stop the test before a null record or an empty list could be read in the
    // next line.
    ASSERT_FALSE(narration->numbers.empty());
    EXPECT_EQ(narration->numbers[0], 350);
    EXPECT_EQ(dialogs.chronicles, std::vector<CPersonData*>({player->GetRuler()}));
}

TEST_F(MonthTaskTest, TheYearLimitInATutorialShowsNoChronicle)
{
    // The limit holds for years after 350 too, and the tutorial drops only the chronicle, not the
    // limit. The last turn of 349 is still within it.
    SetDate(351, 5, 1);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTutorial;
    EXPECT_TRUE(CheckYearLimit());
    EXPECT_TRUE(dialogs.chronicles.empty());
    SetDate(349, 12, 21);
    EXPECT_FALSE(CheckYearLimit());
}

// The historical story events: the dates the new game marks as past, the
// plot chain and its four endings, the recluse's year, and the date and
// force limits of the quarterly episodes.
#include <gtest/gtest.h>

#include "game/turn/GameEvents.h"
#include "game/turn/MonthTask.h"
#include "tests/event/StoryWorld.h"
#include "world/records/AreaData.h"
#include "world/records/PersonData.h"
#include "world/store/PostLoadPasses.h"

namespace {

// The numbers of the events to try, ended by -1. They are event numbers and not flag numbers:
// event 5, for one, sets flag 15.
const std::vector<int> kTurnList = {0, 1, 14, 15, 16, 18, 5, -1};

// The tests place persons by number, set the date and run a list of events; the outcome is read
// from the flags, the texts shown, the music and the persons' status.
class StoryEventTest : public StoryWorldTest {
protected:
    // The tyrant 68 rules force A and holds the emperor's city; the
    // plotters 3 and 171 serve him.
    void SetUpPlot()
    {
        // All are placed in city A, so that tyrant, plotters and emperor are together, and the
        // date is the first day on which the plot may begin.
        tyrant = Ruler(68, forceA, cityA);
        plotterB = Officer(3, cityA);
        plotterC = Officer(171, cityA);
        emperor = NewPerson(563, kPersonFree, &cityA->GetGarrison());
        SetToday(192, 4, 1);
    }

    CPersonData* tyrant = nullptr;
    CPersonData* plotterB = nullptr;
    CPersonData* plotterC = nullptr;
    CPersonData* emperor = nullptr;
};

} // namespace

TEST_F(StoryEventTest, ANewGameMarksTheEpisodesBeforeItsStartAsPast)
{
    // Each case gives the day from which a start counts the listed episodes as past.
    struct Case {
        int year, month, day;
        std::vector<int> flags;
    };
    const Case cases[] = {{220, 10, 24, {0}}, {192, 4, 1, {1}}, {192, 5, 1, {2}}, {207, 10, 1, {3, 4, 5}},
        {219, 10, 1, {8}}, {234, 9, 1, {9}}, {227, 10, 1, {10}}, {211, 1, 1, {12}}, {210, 1, 1, {13}},
        {200, 11, 1, {14}}, {209, 1, 1, {15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        // The start is first set one day before the date, where the flags must stay clear, and
        // then on the date itself, where they must be set. For 192-5-1 this pins flag 2 to that
        // very day.
        for (int before : {1, 0}) {
            // The flags of the former pass would otherwise stay set and hide a mark that is
            // missing.
            for (int flag = 0; flag < 16; ++flag)
                GetGameProgress().ClearEventFlag(flag);
            GetWorldHeader().startDayCount = DateToDayCount(c.year, c.month, c.day) - before;
            SetHistoricalEventFlags();
            for (int flag : c.flags)
                EXPECT_EQ(Flag(flag), before == 0) << "flag " << flag;
        }
    }
    // A start between two dates: 192-4-1 is past and 192-5-1 is still to come, so the plot counts
    // as begun but not as closed.
    SetStart(192, 4, 15);
    for (int flag = 0; flag < 16; ++flag)
        GetGameProgress().ClearEventFlag(flag);
    SetHistoricalEventFlags();
    EXPECT_TRUE(Flag(1));
    EXPECT_FALSE(Flag(2));
}

TEST_F(StoryEventTest, ThePlotBeginsWhenTheTyrantHoldsTheEmperorsCity)
{
    SetUpPlot();
    RunEvents(kTurnList);
    EXPECT_TRUE(display.Has(7520));
    EXPECT_EQ(music.tracks, std::vector<int>({4}));
    EXPECT_TRUE(Flag(1));
    EXPECT_FALSE(Flag(2)) << "one event a pass";

    // Clearing the texts makes sure that 7521 comes from this second pass.
    display.Clear();
    RunEvents(kTurnList);
    EXPECT_TRUE(display.Has(7521)) << "the next turn the plotters strike";
    EXPECT_TRUE(Flag(2));
    EXPECT_EQ(tyrant->GetStatus(), kPersonDead);
    EXPECT_EQ(plotterB->GetStatus(), kPersonRuler);
    // The force outlives its ruler: plotter B becomes ruler of the same force A, and no new one is
    // made.
    EXPECT_EQ(forceA->GetRuler(), plotterB);
}

TEST_F(StoryEventTest, TheChainClosesByTheFirstEndingThatHolds)
{
    struct Case {
        const char* name;
        int tyrantStatus;
        bool plotterCServes;
        bool courtEnded;
        DWORD shown;
    };
    // The killing comes last: it changes the world for good.
    const Case cases[] = {
        {"the tyrant is gone", kPersonDead, true, false, 9349},
        {"only one plotter still serves", kPersonRuler, false, false, 9350},
        {"the court has ended", kPersonRuler, true, true, 0},
        {"the plotters strike", kPersonRuler, true, false, 7521},
    };
    SetUpPlot();
    // All cases share one world, so flags, both statuses and the texts are set anew each time.
    // Flag 1 says that the plot has begun, which leaves the closing event as the one to run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int flag = 0; flag < 16; ++flag)
            GetGameProgress().ClearEventFlag(flag);
        SetFlags({1});
        // Flag 0 alone turns the case of the striking plotters into the silent ending, since
        // tyrant and plotters are the same in both.
        if (c.courtEnded)
            SetFlags({0});
        tyrant->SetStatusValue(c.tyrantStatus);
        plotterC->SetStatusValue(c.plotterCServes ? kPersonOfficer : kPersonFree);
        display.Clear();
        RunEvents(kTurnList);
        EXPECT_TRUE(Flag(2));
        // A zero stands for an ending without a text; there the flag is all that shows the chain
        // was closed.
        if (c.shown) {
            EXPECT_TRUE(display.Has(c.shown));
        }
        // Only the strike may change the tyrant; in the other endings he keeps the status that the
        // case gave him.
        EXPECT_EQ(tyrant->GetStatus(), c.shown == 7521 ? kPersonDead : c.tyrantStatus);
    }
}

TEST_F(StoryEventTest, AStartAfterThePlotFiresNoneOfItsEvents)
{
    SetUpPlot();
    // This start lies on the date of flag 2, so both the beginning and the closing of the plot are
    // marked as past and neither can run, although all the persons are in place.
    SetStart(192, 5, 1);
    SetHistoricalEventFlags();
    RunEvents(kTurnList);
    EXPECT_TRUE(display.records.empty());
    EXPECT_EQ(tyrant->GetStatus(), kPersonRuler);
}

TEST_F(StoryEventTest, TheKillingTakesTheRelativeInTheTyrantsUnitAndSparesTheOneElsewhere)
{
    SetUpPlot();
    tyrant->SetFamilyId(7);
    CPersonData* near = Officer(69, cityA);
    CPersonData* far = NewPerson(70, kPersonOfficer, &cityB->GetGarrison());
    // Both relatives carry the tyrant's family id 7 and differ in where they stand: one in his
    // city's garrison, the other in city B.
    near->SetFamilyId(7);
    far->SetFamilyId(7);
    // Setting flag 1 by hand skips the opening event, so the single pass below goes straight to
    // the killing.
    SetFlags({1});
    RunEvents(kTurnList);
    EXPECT_EQ(near->GetStatus(), kPersonDead);
    EXPECT_EQ(far->GetStatus(), kPersonOfficer);
    EXPECT_GE(plotterC->GetLoyalty(), 96);
}

TEST_F(StoryEventTest, TheRecluseLeavesOnTheFirstTurnAYearAfterTheVisitsCouldBegin)
{
    CPersonData* recluse = NewPerson(45, kPersonNpc, &cityB->GetGarrison());
    SetToday(207, 1, 1);
    // The marked day is the point from which the wait is counted; the loop sets the day count
    // relative to it.
    GetGameProgress().MarkToday();
    SetFlags({3});
    // A year is 360 days here, so day 359 is still too early and day 360 is enough. The cases go
    // upward because the flag stays set once he has left.
    for (auto [days, leaves] : {std::pair {350, false}, {359, false}, {360, true}}) {
        SCOPED_TRACE(days);
        GetGameProgress().SetDayCount(GetGameProgress().GetMarkedDay() + days);
        RunEvents(kTurnList);
        EXPECT_EQ(Flag(5), leaves);
    }
    // His leaving closes both visits: flag 4 is set along with flag 5 although nobody has called
    // on him.
    EXPECT_TRUE(Flag(4));
    EXPECT_EQ(recluse->GetStatus(), kPersonHidden);
    EXPECT_TRUE(display.Has(9355));
}

TEST_F(StoryEventTest, TheSistersEpisodeNeverFiresAfterItsLastDate)
{
    Ruler(63, forceA, cityA);
    Officer(91, cityA);
    NewPerson(567, kPersonFree, &cityB->GetGarrison());
    NewPerson(568, kPersonFree, &cityB->GetGarrison());
    // The later date comes first on purpose. The episode must not fire on 210-1-1, which leaves
    // flag 12 clear for the last valid day, 209-12-30.
    for (auto [year, month, day, fires] : {std::tuple {210, 1, 1, false}, {209, 12, 30, true}}) {
        SCOPED_TRACE(year);
        SetToday(year, month, day);
        RunEvents({12, -1});
        EXPECT_EQ(Flag(12), fires);
    }
    // A single entry shows that the pass that came too late played nothing either.
    EXPECT_EQ(music.tracks, std::vector<int>({16}));
}

TEST_F(StoryEventTest, TheMarriageNeedsMoreThanTwoForces)
{
    Ruler(36, forceA, cityA);
    rulerB->SetFamilyId(5);
    NewPerson(62, kPersonOfficer, &cityB->GetGarrison())->SetFamilyId(5);
    CPersonData* bride = Officer(538, cityB);
    forceA->SetFriendshipWith(forceB, 80);
    SetToday(205, 1, 1);
    RunEvents({13, -1});
    EXPECT_FALSE(Flag(13)) << "two forces";

    // The third force also gets a city of its own. Nothing else changes between the two passes, so
    // the number of forces decides.
    NewForce(2, NewPerson(5, kPersonRuler, nullptr));
    NewCity(2, GetForceByIndex(2), 5, 5);
    RunEvents({13, -1});
    EXPECT_TRUE(Flag(13));
    // The bride starts as an officer in city B, so she has to change from force B to force A in
    // the event.
    EXPECT_TRUE(bride->IsInSameForceAs(forceA));
    EXPECT_EQ(bride->GetLoyalty(), 150);
}

TEST_F(StoryEventTest, TheRiverBattleNeedsAHostOfThirtyThousand)
{
    constexpr int kRiverTerrain = 10; // a terrain kind of the water class
    // Person 91 leads force A's fleet on the water of facility 134; force B
    // holds city 29 and waits with its garrison in city 31 of the river.
    NewBuilding(84, 1, forceA, cityA, 10, 4);
    // Building 84 has map id 134, and this gives the fleet's square, (10, 5), to it as water. The
    // unit placed below stands on exactly that square.
    ShapeSquare(10, 5, 0, kRiverTerrain, 134);
    CPersonData* admiral = Officer(91, cityA);
    // The admiral leaves the garrison of city A before he leads the fleet, so that he belongs to
    // one unit at a time.
    admiral->RemoveFromUnit();
    NewFieldUnit(0, forceA, cityA, 10, 5, 8000, 80, {admiral});
    NewCity(29, forceB, 15, 2);
    CCityData* river = NewCity(31, forceB, 15, 10);
    forceB->SetFriendshipWith(forceA, 10);
    forceA->SetFriendshipWith(forceB, 10);
    const int prestige = forceA->GetBasePrestige();
    // The host loses a random part of up to nine tenths of its troops: the
    // highest roll takes all of that.
    const FixedRolls highest(1000);
    // The failing value goes first, since a battle once fought sets its flag and takes troops from
    // the host.
    for (auto [troops, fires] : {std::pair {29999, false}, {30000, true}}) {
        SCOPED_TRACE(troops);
        river->SetTroops(troops, 0);
        RunEvents({5, -1});
        EXPECT_EQ(Flag(5 + 10), fires);
    }
    EXPECT_TRUE(display.Has(7525));
    EXPECT_EQ(music.tracks, std::vector<int>({9}));
    EXPECT_EQ(forceA->GetBasePrestige(), prestige + 50);
    // Of 30000 men 27000 are lost, which leaves 3000.
    EXPECT_EQ(river->GetTroops(), 3000) << "the host loses nine tenths of its troops";
}

TEST_F(StoryEventTest, TheKingsTitleNeedsPrestigeSixHundredAndTheRiverCity)
{
    Ruler(36, forceA, cityA);
    NewCity(38, forceA, 8, 8);
    forceA->SetKanshakuIndex(3);
    SetStart(200, 1, 1);
    // Two months after the start, so the waiting time tested below is over and prestige alone
    // decides.
    SetToday(200, 3, 1);
    for (auto [prestige, fires] : {std::pair {599, false}, {600, true}}) {
        SCOPED_TRACE(prestige);
        forceA->SetPrestige(prestige);
        RunEvents({8, -1});
        EXPECT_EQ(Flag(8), fires);
    }
    // The index falls from 3 to 1, so the lower number is the title gained.
    EXPECT_EQ(forceA->GetKanshakuIndex(), 1);
    EXPECT_TRUE(display.Has(7528));
    EXPECT_EQ(music.tracks, std::vector<int>({12}));
}

TEST_F(StoryEventTest, TheKingsTitleWaitsThirtyDaysAfterTheStart)
{
    Ruler(36, forceA, cityA);
    NewCity(38, forceA, 8, 8);
    forceA->SetKanshakuIndex(3);
    forceA->SetPrestige(900);
    SetStart(200, 1, 1);
    // Day 29 of the first month is 28 days after the start. Prestige 900 is far above the 600
    // needed, so the wait is all that holds the title back.
    SetToday(200, 1, 29);
    RunEvents({8, -1});
    EXPECT_FALSE(Flag(8));
    EXPECT_EQ(forceA->GetKanshakuIndex(), 3);
}

TEST_F(StoryEventTest, TheMemorialNeedsTheWholeAreaAndAnEnemyInCityFifteen)
{
    // The area is emptied and gets exactly two cities, A and 16. City 15 stays outside it and
    // supplies the enemy that the event asks for.
    CAreaData* area = GetAreaByIndex(12);
    area->Clear();
    area->SetIndex(12);
    cityA->SetArea(area);
    forceA->SetStateTitleIndex(1);
    CPersonData* strategist = Officer(45, cityA);
    NewCity(15, forceB, 12, 12);
    CCityData* second = NewCity(16, forceB, 14, 14);
    second->SetArea(area);
    RunEvents({10, -1});
    EXPECT_FALSE(Flag(10)) << "city 16 of area 12 is force B's";

    // City 16 changes hands, which makes the area wholly force A's, while city 15 remains with
    // force B.
    forceB->RemoveCity(second);
    forceA->AddCity(second);
    // Taken just before the pass that fires, so that the rise of 15 is the event's own.
    const int loyalty = strategist->GetLoyalty();
    RunEvents({10, -1});
    EXPECT_TRUE(Flag(10));
    EXPECT_EQ(strategist->GetLoyalty(), loyalty + 15);
    EXPECT_TRUE(strategist->HasLearnedHeihou(11));
    EXPECT_TRUE(strategist->HasLearnedHeihou(15));
    EXPECT_EQ(music.tracks, std::vector<int>({14}));
}

TEST_F(StoryEventTest, TheFiveGeneralsNeedAllFiveInThePlayersForceAndNoneRuling)
{
    // Force B gets person 7 as its ruler before the generals are gathered.
    rulerB->RemoveFromUnit();
    Ruler(7, forceB, cityB);
    Officer(1, cityA);
    Officer(9, cityA);
    Officer(23, cityA);
    SetStart(200, 1, 1);
    SetToday(200, 3, 1);
    CPersonData* general = GetPersonByIndex(4);
    // The general stays in his place and only his status changes, so the first pass fails because
    // he rules and for no other reason.
    general->SetStatusValue(kPersonRuler);
    RunEvents({11, -1});
    EXPECT_FALSE(Flag(11)) << "person 4 rules";

    general->SetStatusValue(kPersonOfficer);
    general->SetLoyalty(50);
    RunEvents({11, -1});
    EXPECT_TRUE(Flag(11));
    // The loyalty goes from 50 to 250, so the event's result is not held to 100.
    EXPECT_EQ(general->GetLoyalty(), 250);
    for (int number : {2, 1, 9, 4, 23}) {
        CPersonData* p = GetPersonByIndex(number);
        EXPECT_TRUE(p->HasLearnedHeihou(21) && p->HasLearnedHeihou(28)) << number;
    }
    EXPECT_EQ(music.tracks, std::vector<int>({15}));
}

TEST_F(StoryEventTest, AGameFromTheTwentyFirstOfTheThirdMonthShowsThePlotOnTheFirstOfTheFourthAndClosesItLater)
{
    // The program's event sets, run by the month task of each turn.
    struct Restore {
        // Keeps the event sets that were installed and puts them back in the destructor, which
        // also runs when a failed ASSERT leaves the test early.
        IGameEvents* previous;
        ~Restore() { SetGameEvents(previous); }
    } restore {SetGameEvents(nullptr)};
    InstallGameEvents();
    SetUpPlot();
    // The start lies before 192-4-1, so marking the past leaves flag 1 clear and the plot can
    // still be played.
    SetStart(192, 3, 21);
    SetHistoricalEventFlags();
    ASSERT_FALSE(Flag(1));
    // Four turns in a row, the first before the plot's date and the last after its close, so that
    // both ends are seen to be quiet.
    const struct {
        int month, day;
    } turns[] = {{3, 21}, {4, 1}, {4, 11}, {4, 21}};
    std::vector<std::string> shown;
    for (const auto& turn : turns) {
        SetToday(192, turn.month, turn.day);
        display.Clear();
        // Every turn gets a month task of its own, so the events come through the program's
        // installed sets and not through a list given by the test.
        RunAsChild(new CMonthTask(host));
        std::string line = std::to_string(turn.month) + "-" + std::to_string(turn.day) + ":";
        // The four texts of the chain are gathered into one line per turn. A single comparison
        // then shows a text that is missing, comes twice or falls on the wrong turn.
        for (int id : {7520, 7521, 9349, 9350})
            if (display.Has(id))
                line += " " + std::to_string(id);
        shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::string> {"3-21:", "4-1: 7520", "4-11: 7521", "4-21:"}));
    EXPECT_TRUE(Flag(2)) << "the plot is closed";
}

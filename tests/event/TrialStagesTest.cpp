// The trial stories of stages 0-15 on their built worlds: the opening, the
// goal and its prompt, victory and its registry bits, the leader's fall, the
// deadline and the hidden scenes; then each stage's own turns.
#include <map>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/event/TrialStageFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "map/anime/IkkiScript.h"

namespace {

using StageCase = TrialStageCase;

// One table feeds the five tests shared by all stages and several of the stage tests. Rows must
// stay in stage order with no gaps, because the offensives test takes a row by position, as in
// Stages()[c.stage].over. Being a function-local static, it is built on the first call, and the
// returned reference stays valid between tests.
const std::vector<StageCase>& Stages()
{
    // The second value is the number of the opening's first message, 12925 for stage 0. The third
    // is the mask given to StageOver. The date is the deadline: stage 2's {194, 10, 1} is the last
    // day its own test sets. The next two lists name the places to hand over and the persons to
    // unseat for the victory: in stage 0, place 10 and person 67. Only stage 15 fills the trailing
    // list of persons; elsewhere it keeps its default.
    static const std::vector<StageCase> stages = {
        {0, 12925, 0x20, {194, 1, 1}, {10}, {67}, 0, 91, -1, 0, 12929},
        {1, 12959, 0x40, {194, 10, 1}, {12}, {32}, 3, 84, 0, 1, 12962},
        {2, 12995, 0x10, {194, 10, 1}, {}, {3}, 4, 89, 0, 1, 13000},
        {3, 13029, 0x10, {199, 4, 1}, {10}, {3}, 7, 79, 1, 2, 13033},
        {4, 13070, 0x40, {197, 11, 1}, {13}, {}, 8, 135, 1, 2, 13076},
        {5, 13129, 0x20, {201, 6, 1}, {3, 4}, {}, -1, -1, -1, 0, 0},
        {6, 13183, 0x80, {201, 6, 1}, {5}, {}, -1, -1, -1, 0, 0},
        {7, 13226, 0x10, {200, 10, 1}, {28, 31}, {}, -1, -1, -1, 0, 0},
        {8, 13265, 0x20, {209, 4, 1}, {29}, {}, 10, 133, -1, 3, 13271},
        {9, 13310, 0x20, {209, 10, 30}, {23, 119}, {}, 13, 121, 3, 4, 13314},
        {10, 13339, 0x20, {209, 10, 1}, {30}, {}, 15, 141, 3, 4, 13343},
        {11, 13385, 0x20, {214, 10, 30}, {29}, {}, 17, 166, 4, 5, 13391},
        {12, 13431, 0x40, {220, 1, 1}, {31}, {}, 19, 137, 4, 5, 13435},
        {13, 13473, 0x04, {220, 9, 30}, {13, 31}, {}, -1, -1, -1, 0, 0},
        {14, 13502, 0x20, {222, 2, 1}, {34, 28}, {}, -1, -1, -1, 0, 0},
        {15, 13542, 0x40, {222, 10, 1}, {37, 39, 145}, {}, -1, -1, -1, 0, 0, {36, 109, 45}},
    };
    return stages;
}

// Stages fall into two groups of eight: stage 7 still gives person 60, stage 8 already gives 64.
// The finale test splits them the same way with stage / 8, so the two must change together.
int LeaderOf(int stage)
{
    return stage < 8 ? 60 : 64;
}

// Uses the same split at stage 8 as LeaderOf. The line serves both the leader's fall and the
// missed deadline.
DWORD DefeatLineOf(int stage)
{
    return stage < 8 ? 14155 : 14156;
}

using TrialStagesTest = TrialStageFixture;

} // namespace

TEST_F(TrialStagesTest, TheFirstTurnOpensWithTheGoalsBoxAndLaterTurnsOnlyPromptIt)
{
    for (const StageCase& c : Stages())
        ExpectOpeningThenPrompt(c);
}

TEST_F(TrialStagesTest, VictorySetsExactlyItsEndingBitOrTheFinaleBitAndEndsTheStage)
{
    ShowPictures();
    for (const StageCase& c : Stages())
        ExpectVictory(c, LeaderOf(c.stage));
}

TEST_F(TrialStagesTest, TheLeadersFallIsADefeatWithTheGroupsGuideLine)
{
    for (const StageCase& c : Stages())
        ExpectLeadersFall(c, LeaderOf(c.stage), DefeatLineOf(c.stage));
}

TEST_F(TrialStagesTest, TheDeadlineEndsTheStageAsALossWithTheTimeUpPicture)
{
    ShowPictures();
    for (const StageCase& c : Stages()) {
        // Stage 2 holding city 9 on its last day is won: tested below.
        if (c.stage != 2)
            ExpectDeadlineLoss(c, DefeatLineOf(c.stage));
    }
}

TEST_F(TrialStagesTest, TheHiddenSceneNeedsItsFoundBitPlaysOnceAndSetsItsOwn)
{
    for (const StageCase& c : Stages()) {
        // Rows with a negative hiddenPlace have no hidden scene and are passed over.
        if (c.hiddenPlace >= 0)
            ExpectHiddenScene(c, LeaderOf(c.stage));
    }
}

// --- stage 0

TEST_F(TrialStagesTest, StageZerosEarlyEndAnsweredNoIsNeverAskedAgainAndTheMainVictoryStillComes)
{
    LoadStage(0);
    // The opening turn runs before the flag and the unit are set up, so the early end is first
    // offered in the second turn.
    RunTurn();
    SetFlag(4);
    FieldUnit(10, 11, 2, {44});
    // One answer is queued. An empty queue after the turn proves that the question was put, since
    // asking it uses the answer up.
    dialogs.answers = {false};
    RunTurn();
    EXPECT_TRUE(dialogs.answers.empty()) << "asked";
    EXPECT_TRUE(display.Has(12946));
    EXPECT_FALSE(StageOver(0x20));
    // A fresh answer is queued as bait: if it is still there after the turn, no question took it.
    dialogs.answers = {false};
    RunTurn();
    EXPECT_EQ(dialogs.answers.size(), 1u) << "not asked again";

    // These two steps are the ordinary victory of the stage's table row, place 10 taken and person
    // 67 unseated. They show that the refused early end leaves that path open.
    HandTo(10, 60);
    Unseat(67);
    RunTurn();
    EXPECT_TRUE(StageOver(0x20));
    // The whole word is compared, so any additional ending bit would fail the test too. The main
    // victory gives 1, the early end in the next test gives 2.
    EXPECT_EQ(EndingWord(0), 1u << 0);
}

TEST_F(TrialStagesTest, StageZerosEarlyEndAnsweredYesEndsItWithEndingBitOne)
{
    LoadStage(0);
    RunTurn();
    SetFlag(4);
    FieldUnit(10, 11, 2, {44});
    dialogs.answers = {true};
    RunTurn();
    EXPECT_TRUE(display.Has(14204));
    EXPECT_TRUE(StageOver(0x20));
    EXPECT_EQ(EndingWord(0), 1u << 1);
    EXPECT_EQ(GetRequestedGameMode(), 3);
}

// --- stage 1

TEST_F(TrialStagesTest, StageOnesPeaceBetween3And32LetsTheAttackGoOnAndLeadsToEndingBitTwo)
{
    LoadStage(1);
    RunTurn();
    CUnitData* host = FieldUnit(10, 21, 1, {3});
    // NotifyTrialUnitEngages answers true when the story ends the attack and false when the attack
    // goes on. Here the scene plays and the answer is still false.
    EXPECT_FALSE(NotifyTrialUnitEngages(host, Place(21))) << "the attack goes on";
    EXPECT_TRUE(display.Has(12979));
    EXPECT_FALSE(EventScript::Person(3)->GetForce()->IsHostileTo(EventScript::Person(32)->GetForce()));
    // Clearing the recorded lines makes the next check see only what the second engagement shows.
    display.Clear();
    NotifyTrialUnitEngages(host, Place(21));
    EXPECT_FALSE(display.Has(12979)) << "once";

    // The ordinary victory conditions of stage 1 are met after the peace, and the ending is then
    // bit 2, a word of exactly 4.
    HandTo(12, 60);
    Unseat(32);
    RunTurn();
    EXPECT_EQ(EndingWord(0), 1u << 2);
}

// --- stage 2

TEST_F(TrialStagesTest, StageTwoIsWonOnItsLastDayWhileTheLeaderHoldsCityNine)
{
    LoadStage(2);
    RunTurn();
    // This is the deadline in the stage's table row. In the other stages the same day brings a
    // loss, which is why the shared deadline test leaves stage 2 out.
    SetToday(194, 10, 1);
    display.Clear();
    RunTurn();
    // 14155 is what DefeatLineOf gives for stages 0 to 7.
    EXPECT_FALSE(display.Has(14155)) << "no defeat";
    EXPECT_TRUE(StageOver(0x10));
    EXPECT_EQ(EndingWord(0), 1u << 4);
}

TEST_F(TrialStagesTest, StageTwosTakingOf91LeavesPerson12InHisBasesGarrisonWithHisTitleAndService)
{
    LoadStage(2);
    RunTurn();
    CPersonData* person = EventScript::Person(12);
    CUnitData* escort = FieldUnit(10, 91, 1, {12});
    // The title and service year get known values and the status is noted before the city falls,
    // so a move that reset any of them would show up below.
    person->SetShakui(5);
    person->SetServiceStartYear(180);
    const int status = person->GetStatus();
    SetFlag(2);
    HandTo(91, 60);
    RunTurn();
    ASSERT_TRUE(display.Has(13016));
    // The person's link to his unit and the unit's member list are checked separately, because
    // both must agree after the move: he is in the garrison by either route and gone from the
    // escort.
    EXPECT_EQ(person->GetUnitData(), &Place(9)->GetGarrison());
    EXPECT_TRUE(Place(9)->GetGarrison().HasMember(person));
    EXPECT_FALSE(escort->HasMember(person));
    EXPECT_EQ(person->GetShakuiIndex(), 5);
    EXPECT_EQ(person->GetServiceStartYear(), 180);
    EXPECT_EQ(person->GetStatus(), status);
}

TEST_F(TrialStagesTest, StageTwosFallOfPerson526KillsEveryFreePerson)
{
    LoadStage(2);
    CPersonData* wanderer = EventScript::Person(13);
    wanderer->BecomeFreeAt(Place(9));
    // Makes sure that he is free beforehand, so that the death below can only come from the
    // notification.
    ASSERT_EQ(wanderer->GetStatus(), kPersonFree);
    // The first argument comes back unchanged here: 7 goes in and 7 is returned, while the killing
    // of the free persons is a side effect.
    EXPECT_EQ(NotifyTrialForceDestroyed(7, EventScript::Person(526), nullptr), 7);
    EXPECT_EQ(wanderer->GetStatus(), kPersonDead);
    EXPECT_EQ(EventScript::Person(44)->GetStatus(), kPersonOfficer) << "serving persons live";
}

// --- duels

TEST_F(TrialStagesTest, StageThreesDuelKillsTheOfficersOf678sSideAndEndsTheAttack)
{
    LoadStage(3);
    CUnitData* challenger = FieldUnit(10, 11, 1, {12});
    CUnitData* raiders = FieldUnit(11, 11, 2, {678, 679});
    // No turn has run since the stage was loaded, so the duel does not depend on the opening
    // having played.
    EXPECT_TRUE(NotifyTrialUnitEngages(challenger, raiders));
    EXPECT_NE(GetGameProgress().GetStoryFlags() & 8, 0);
    // Goes through every person slot instead of looking up the number once, because several
    // records can share one number. Each valid record numbered 679 must be dead.
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && person->GetPersonNumber() == 679) {
            EXPECT_EQ(person->GetStatus(), kPersonDead);
        }
    }
    EXPECT_FALSE(NotifyTrialUnitEngages(challenger, raiders)) << "once";
}

TEST_F(TrialStagesTest, StageFoursSecondDuelNeverComesInTheTurnOfTheFirst)
{
    LoadStage(4);
    CUnitData* challenger = FieldUnit(10, 27, 1, {292});
    CUnitData* rival = FieldUnit(11, 27, 2, {13});
    EXPECT_FALSE(NotifyTrialUnitEngages(challenger, rival)) << "the first duel lets the attack go on";
    EXPECT_NE(GetGameProgress().GetStoryFlags() & 16, 0);
    // The first duel may leave the rival without his unit or person 13 without his place in it.
    // The second duel then cannot be staged, so the test is skipped instead of failing.
    if (!IsGameObjectValid(rival) || !rival->HasMember(EventScript::Person(13)))
        GTEST_SKIP() << "the first duel ended the rival's unit";
    EXPECT_FALSE(NotifyTrialUnitEngages(challenger, rival));
    // Flag 16 marks the first duel and flag 32 the second. The refused attempt must leave 32
    // clear, or the second duel could not come later.
    EXPECT_EQ(GetGameProgress().GetStoryFlags() & 32, 0) << "not in the same turn";
    // Moves the calendar on by ten days to leave the turn of the first duel. Without this step the
    // second engagement would be refused again.
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 10);
    EXPECT_TRUE(NotifyTrialUnitEngages(challenger, rival));
    EXPECT_EQ(EventScript::Person(13)->GetStatus(), kPersonDead);
}

TEST_F(TrialStagesTest, StageSixsDuelMakesPerson25DefectToTheLeadersSide)
{
    LoadStage(6);
    CUnitData* challenger = FieldUnit(10, 9, 1, {12});
    CUnitData* waverer = FieldUnit(11, 9, 2, {25});
    // Person 25 must start on the other side, otherwise the check after the duel would prove
    // nothing.
    ASSERT_FALSE(IsPersonAllied(25, Place(9)));
    EXPECT_TRUE(NotifyTrialUnitEngages(challenger, waverer));
    EXPECT_TRUE(IsPersonAllied(25, Place(9)));
    EXPECT_EQ(EventScript::Person(25)->GetLoyaltyTo(EventScript::Person(60)->GetForce()), 100);
    EXPECT_FALSE(NotifyTrialUnitEngages(challenger, waverer)) << "once";
}

TEST_F(TrialStagesTest, AStorysDuelLinesFollowTheDuelsKindAndMomentAndTheBaseSpeaksWhereItHasNone)
{
    // The sides of the lines added, per moment: 0 challenge, 1 answer, 2 A
    // wins, 3 B wins.
    struct Case {
        // The moment is an index into the array of four notifications below, so it must stay
        // within 0 to 3 and follow the array's order.
        int stage, place, a, b, kind, moment;
        std::vector<int> sides;
    };
    const Case cases[] = {
        {3, 11, 12, 678, 0, 0, {0}},
        {3, 11, 12, 678, 0, 2, {1, 0}},
        {3, 11, 12, 678, 0, 3, {1}}, // the base's line
        {4, 27, 292, 13, 0, 1, {1, 0, 1}},
        {4, 27, 292, 13, 1, 1, {1, 0}},
        {5, 8, 10, 2, 1, 3, {1, 0}},
        {6, 9, 12, 25, 0, 2, {1, 0, 1, 0, 1}},
    };
    // The table pairs cases that differ in one value. Persons 292 and 13 answer with three lines,
    // on sides 1, 0, 1, for kind 0 but with two, on sides 1, 0, for kind 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " moment " + std::to_string(c.moment));
        LoadStage(c.stage);
        FieldUnit(10, c.place, 1, {c.a});
        FieldUnit(11, c.place, 2, {c.b});
        CPersonData* a = EventScript::Person(c.a);
        CPersonData* b = EventScript::Person(c.b);
        // Each case gets its own empty script, so every message found in it was added by the
        // single notification under test.
        CIkkiScript script;
        void (*const moments[4])(int, CIkkiScript*, CPersonData*, CPersonData*)
            = {&NotifyTrialDuelChallenge, &NotifyTrialDuelAnswer, &NotifyTrialDuelEndA, &NotifyTrialDuelEndB};
        moments[c.moment](c.kind, &script, a, b);
        std::vector<int> sides;
        // Only message acts count. Other kinds of act may stand between them and are stepped over,
        // and the cast is valid because the kind has been checked first.
        for (POSITION pos = script.GetHeadPosition(); pos;)
            if (const auto* act = script.GetNext(pos); act->GetKind() == kIkkiActMessage)
                sides.push_back(static_cast<const CIkkiActMessage*>(act)->side);
        EXPECT_EQ(sides, c.sides);
    }
}

// --- offensives and marches

TEST_F(TrialStagesTest, EachStagesOffensivesSendTheirHostsOnTheirDay)
{
    // The day of the turn after the opening (year 0: the next turn), the
    // flags set before it, the persons then on a field order, and the line
    // their sending speaks (0 none).
    struct Case {
        int stage;
        // A year of 0 leaves the calendar alone, so the hosts must march in the turn right after
        // the opening.
        int day[3];
        WORD flags;
        std::vector<int> sent;
        DWORD line;
    };
    const Case cases[] = {
        {1, {194, 4, 11}, 0, {3, 63}, 12974},
        {2, {0, 0, 0}, 0, {3, 14}, 0},
        {3, {0, 0, 0}, 0, {36}, 0},
        {4, {197, 6, 1}, 0, {74, 179}, 13088},
        {5, {200, 9, 11}, 0, {19, 63}, 13144},
        {6, {200, 10, 1}, 0, {678}, 13198},
        {7, {200, 2, 11}, 0, {680}, 13239},
        {8, {0, 0, 0}, 0, {14, 37, 76, 60}, 0},
        {8, {209, 2, 1}, 0, {2}, 13284},
        {9, {209, 5, 11}, 0, {42, 14}, 0},
        {12, {0, 0, 0}, 16, {36, 1}, 0}, // the advance on city 31
        {14, {0, 0, 0}, 0, {60, 25, 7, 98}, 0},
        {15, {222, 3, 11}, 0, {36}, 13561}, // the relief of city 39
        {15, {222, 5, 21}, 0, {684}, 13572},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " on " + std::to_string(c.day[0]) + "-" + std::to_string(c.day[1]));
        LoadStage(c.stage);
        RunTurn();
        for (int number : c.sent)
            if (c.day[0]) {
                // Only rows with a date make this check. For a year of 0 nothing is claimed about
                // where the persons are after the opening turn.
                EXPECT_EQ(GetPersonFieldUnit(number), nullptr) << number << " waits for the day";
            }
        if (c.day[0])
            SetToday(c.day[0], c.day[1], c.day[2]);
        SetFlag(c.flags);
        // Drops the opening's lines, so the expected line must come from the turn that sends the
        // host.
        display.Clear();
        RunTurn();
        for (int number : c.sent)
            EXPECT_NE(GetPersonFieldUnit(number), nullptr) << number;
        if (c.line) {
            EXPECT_TRUE(display.Has(c.line));
        }
        // Sending a host must not end the stage. The row is found by position, which relies on the
        // table being in stage order.
        EXPECT_FALSE(StageOver(Stages()[c.stage].over));
    }
}

// --- duels

TEST_F(TrialStagesTest, TheDuelsOfTheOtherStagesEndTheirAttackOnceAndLeaveTheirMark)
{
    // The two duellists' persons, beside the place; the flags set before;
    // the flag the duel sets; who dies (-1 nobody); the first line after it
    // (0 none).
    struct Case {
        // The place is where both units stand, a and b lead one unit each, and a is the one who
        // engages.
        int stage, place, a, b;
        WORD before, flag;
        int dies;
        DWORD line;
    };
    // The two rows of stage 5 form a chain: the duel with person 10 sets flag 8, and the duel with
    // person 11 starts with flag 8 set and adds 16.
    const Case cases[] = {
        {5, 8, 2, 10, 0, 8, 10, 0},
        {5, 8, 2, 11, 8, 16, 11, 0},
        {7, 13, 160, 7, 0, 8, -1, 0},
        {10, 26, 538, 1, 0, 4, -1, 13365},
        {11, 26, 538, 61, 0, 16, 538, 13417},
        {13, 30, 64, 61, 0, 2, 61, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + ": " + std::to_string(c.a) + " and " + std::to_string(c.b));
        LoadStage(c.stage);
        SetFlag(c.before);
        CUnitData* a = FieldUnit(10, c.place, 1, {c.a});
        CUnitData* b = FieldUnit(11, c.place, 2, {c.b});
        EXPECT_TRUE(NotifyTrialUnitEngages(a, b)) << "the duel ends the attack";
        EXPECT_NE(GetGameProgress().GetStoryFlags() & c.flag, 0);
        // A value of -1 means that nobody dies, and it must not be used as a person number.
        if (c.dies >= 0) {
            EXPECT_EQ(EventScript::Person(c.dies)->GetStatus(), kPersonDead);
        }
        if (c.line) {
            EXPECT_TRUE(display.Has(c.line));
        }
        // The same two units meet again with the duel's flag now set, so the story no longer ends
        // the attack, even where one of the duellists has died.
        EXPECT_FALSE(NotifyTrialUnitEngages(a, b)) << "once";
    }
}

// --- stage 14's fall of facility 34

TEST_F(TrialStagesTest, StageFourteensFallOf34ToAnotherThan36ConfusesTheRivalsSideOnce)
{
    LoadStage(14);
    RunTurn();
    CUnitData* rival = FieldUnit(10, 129, 1, {60});
    CForceData* leaders = EventScript::Person(64)->GetForce();
    // A fall to 36's own force must neither play the scene nor use it up, since the next call
    // still has to play it.
    NotifyTrialFacilityFallen(Place(34), EventScript::Person(36)->GetForce());
    EXPECT_FALSE(display.Has(13514)) << "36's own force takes it";
    NotifyTrialFacilityFallen(Place(34), leaders);
    EXPECT_TRUE(display.Has(13514));
    // The confusion shows on the unit itself, as state 6 with a timer of 30.
    EXPECT_EQ(rival->GetState(), 6);
    EXPECT_EQ(rival->GetStateTimer(), 30);
    display.Clear();
    rival->SetState(1);
    NotifyTrialFacilityFallen(Place(34), leaders);
    EXPECT_FALSE(display.Has(13514)) << "once";
}

// --- stage 8 and 9

TEST_F(TrialStagesTest, StageEightIsWonOnceItsPeaceSceneRanWhoeverHoldsTheCities)
{
    LoadStage(8);
    RunTurn();
    // Flag 16 alone stands for the peace scene. No city is handed over and nobody is unseated, so
    // the win must come from the flag.
    SetFlag(16);
    RunTurn();
    EXPECT_TRUE(StageOver(0x20));
    EXPECT_EQ(EndingWord(0), 1u << 11);
}

TEST_F(TrialStagesTest, StageNinesAttackWithoutPerson22RaisesTheFortOnceAndClosesHisScene)
{
    LoadStage(9);
    CUnitData* without = FieldUnit(10, 119, 1, {91});
    CUnitData* with = FieldUnit(11, 119, 2, {22});
    EXPECT_FALSE(NotifyTrialUnitEngages(without, Place(119)));
    EXPECT_EQ(Place(119)->GetTroops(), 20000);
    // 7000 differs from the 20000 of the first raise, so a second raise would be noticed at once.
    Place(119)->SetTroops(7000, 100000);
    EXPECT_FALSE(NotifyTrialUnitEngages(without, Place(119)));
    // On a freshly loaded stage this same engagement ends the attack, as the next test shows. Here
    // the earlier attack without person 22 has already closed his scene, so the answer is false.
    EXPECT_FALSE(NotifyTrialUnitEngages(with, Place(119)));
    EXPECT_EQ(Place(119)->GetTroops(), 7000) << "once";
    EXPECT_FALSE(display.Has(13320)) << "person 22's scene is closed";
}

TEST_F(TrialStagesTest, StageNinesAttackWithPerson22PlaysHisBattleSceneAndEndsTheAttack)
{
    LoadStage(9);
    CUnitData* with = FieldUnit(11, 119, 2, {22});
    EXPECT_TRUE(NotifyTrialUnitEngages(with, Place(119))) << "the attack ends";
    // The count is asserted before the first entry is read, because reading it from an empty list
    // would be invalid.
    ASSERT_EQ(view.battles.size(), 1u);
    // The roles are turned round in the battle scene: the place is shown as the attacker and the
    // engaging unit as the defender.
    EXPECT_EQ(view.battles[0].attacker, Place(119));
    EXPECT_EQ(view.battles[0].defender, with);
    EXPECT_EQ(view.battles[0].battle, 9);
    EXPECT_EQ(Place(119)->GetTroops(), 5000);
    EXPECT_EQ(EventScript::Person(22)->GetStatus(), kPersonDead);
    EXPECT_TRUE(display.Has(13326));
    EXPECT_NE(GetGameProgress().GetStoryFlags() & 8, 0);
}

// --- stage 12

TEST_F(TrialStagesTest, StageTwelveLosesThreeTenthsOfCity31ForEachUnitCarrying121WhileFlags16And32AreClear)
{
    LoadStage(12);
    RunTurn(); // the opening turn sets flag 4
    CUnitData* unit = FieldUnit(10, 37, 1, {121});
    Place(31)->SetTroops(30000, 100000);
    NotifyTrialUnitDestroyed(unit, nullptr);
    // Three tenths are taken from the troops present at that moment, not from the starting number:
    // 30000 becomes 21000, and the next loss of 6300 leaves 14700.
    EXPECT_EQ(Place(31)->GetTroops(), 21000);
    NotifyTrialUnitDestroyed(unit, nullptr);
    EXPECT_EQ(Place(31)->GetTroops(), 14700) << "no flag of its own";
    // With flag 16 set the same unit's destruction costs the city nothing, so the troops stay at
    // 14700.
    SetFlag(16);
    NotifyTrialUnitDestroyed(unit, nullptr);
    EXPECT_EQ(Place(31)->GetTroops(), 14700);
}

TEST_F(TrialStagesTest, StageTwelvesMarchFrom131NeedsExactlyFivePersonsAfterTheSplit)
{
    // Runs the stage twice, with all five persons and with one dead. The march line and flag 8
    // must follow that difference alone, and the stage is loaded anew each time.
    for (const bool five : {true, false}) {
        SCOPED_TRACE(five);
        LoadStage(12);
        RunTurn();
        // One of 682's four men gone: four persons at 131.
        if (!five)
            for (int i = kPersonCount - 1; i >= 0; --i)
                if (CPersonData* p = GetPersonByIndex(i); IsGameObjectValid(p) && p->GetPersonNumber() == 683) {
                    // Several records may carry number 683, so the loop stops after the first one
                    // it finds. Killing more would leave fewer than the four persons this case
                    // needs.
                    p->Die(true, false, false);
                    break;
                }
        SetToday(219, 7, 21);
        display.Clear();
        RunTurn();
        EXPECT_EQ(display.Has(13450), five);
        // The masked value is turned into a bool before the comparison, because flag 8 would give
        // 8 and not true.
        EXPECT_EQ((GetGameProgress().GetStoryFlags() & 8) != 0, five);
    }
}

// --- stage 14 and 15

TEST_F(TrialStagesTest, StageFourteensSecondFallingSceneNeverPlaysInTheTurnOfTheFirst)
{
    LoadStage(14);
    RunTurn();
    NotifyTrialFacilityFalling(Place(134), EventScript::Person(60)->GetForce());
    EXPECT_TRUE(display.Has(13517));
    // The refused call must not use the second scene up: after one more turn the very same call
    // has to play it.
    NotifyTrialFacilityFalling(Place(122), EventScript::Person(64)->GetForce());
    EXPECT_FALSE(display.Has(13530)) << "not in the same turn";
    RunTurn();
    NotifyTrialFacilityFalling(Place(122), EventScript::Person(64)->GetForce());
    EXPECT_TRUE(display.Has(13530));
}

TEST_F(TrialStagesTest, StageFifteenIsNotWonWhile36HoldsAnyOfItsThreePlaces)
{
    // Each pass leaves one place with its old holder and hands over the other two. With 37 kept,
    // places 145 and 39 go to person 64's side and the stage must still go on.
    for (int kept : {145, 37, 39}) {
        SCOPED_TRACE(kept);
        LoadStage(15);
        RunTurn();
        // These are the persons in the last list of the stage's table row. Moving them away first
        // leaves the kept place as the condition that holds the victory back.
        for (int person : {36, 109, 45})
            MoveTo(person, 38);
        for (int place : {145, 37, 39}) {
            if (place != kept)
                HandTo(place, 64);
        }
        RunTurn();
        EXPECT_FALSE(StageOver(0x40));
    }
}

TEST_F(TrialStagesTest, StageFifteenSuppressesItsMembersFatesOnlyForItsOwnValue)
{
    LoadStage(15);
    CUnitData* unit = FieldUnit(10, 145, 1, {23});
    // The value returned here is the one to hand on to the member fate call. Given 1, that call
    // answers false and the fate is suppressed; 0 and 2 answer true and the fate takes its course.
    EXPECT_EQ(NotifyTrialUnitDestroyed(unit, nullptr), 1);
    EXPECT_FALSE(NotifyTrialMemberFate(1, 0, unit, nullptr));
    EXPECT_TRUE(NotifyTrialMemberFate(0, 0, unit, nullptr));
    EXPECT_TRUE(NotifyTrialMemberFate(2, 0, unit, nullptr));
}

// --- finales

TEST_F(TrialStagesTest, TheFinalesRallyOnlyWithTheGroupsThreeFoundBits)
{
    struct Case {
        int stage;
        DWORD rally;
        // Each group owns three consecutive bits: 0 to 2 for stages 5 to 7, and 3 to 5 for stages
        // 13 to 15.
        int firstBit;
    };
    for (const Case c : {Case {5, 13134, 0}, Case {6, 13188, 0}, Case {7, 13229, 0}, Case {13, 13477, 3},
             Case {14, 13506, 3}, Case {15, 13547, 3}}) {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        GetGameConfig().SetStoryEvent(c.firstBit, TRUE);
        GetGameConfig().SetStoryEvent(c.firstBit + 1, TRUE);
        RunTurn();
        EXPECT_FALSE(display.Has(c.rally)) << "two bits are not enough";
        // The stage is loaded again so that the full set of bits meets a first turn, as the
        // incomplete set did.
        LoadStage(c.stage);
        for (int bit = c.firstBit; bit < c.firstBit + 3; ++bit)
            GetGameConfig().SetStoryEvent(bit, TRUE);
        RunTurn();
        EXPECT_TRUE(display.Has(c.rally));
    }
}

// The first group's rally masters the tactics after its first narration and
// fills the morale after its second, before the last three lines.
TEST_F(TrialStagesTest, TheFirstGroupsRallyChangesTheSideBetweenItsTwoNarrations)
{
    // Notes the leader's proficiency and morale at the moment each narration is shown. Values read
    // after the turn could not tell which narration a change came before.
    struct SideAtNarration : RecordingDisplay {
        std::vector<std::pair<DWORD, std::pair<int, int>>> seen; // message, (proficiency, morale)
        void ShowNarration(const DisplayText& text, int sound, int music) override
        {
            // The base call must come first: it adds the record whose number is then read from the
            // end of the list.
            RecordingDisplay::ShowNarration(text, sound, music);
            CPersonData* leader = EventScript::Person(60);
            seen.push_back({records.back().number,
                {leader->GetHeihouProficiency(0), leader->GetUnitData()->GetMorale()}});
        }
    };
    LoadStage(5);
    for (int bit = 0; bit < 3; ++bit)
        GetGameConfig().SetStoryEvent(bit, TRUE);
    CPersonData* leader = EventScript::Person(60);
    // The starting values, 100 here and a morale of 50 below, lie under the targets of 1000 and
    // 100, so both changes are visible.
    leader->SetHeihouProficiency(0, 100);
    CUnitData* home = leader->GetUnitData();
    ASSERT_TRUE(IsGameObjectValid(home));
    home->SetMorale(50);
    // It must exist before the turn runs. No call here registers it, so being constructed is what
    // lets it receive the narrations.
    SideAtNarration side;
    RunTurn();
    std::map<DWORD, std::pair<int, int>> at(side.seen.begin(), side.seen.end());
    // Both keys are checked first, because operator[] on a missing one would quietly insert a pair
    // of zeros.
    ASSERT_TRUE(at.count(13134 + 5) && at.count(13134 + 6));
    EXPECT_EQ(at[13134 + 5], std::make_pair(100, 50)) << "nothing changes before the first narration";
    EXPECT_EQ(at[13134 + 6], std::make_pair(1000, 50)) << "the tactics are mastered before the second";
    // The second narration still saw a morale of 50, so the rise to 100 falls after it.
    EXPECT_EQ(home->GetMorale(), 100);
    EXPECT_TRUE(side.Has(13134 + 9));
}

TEST_F(TrialStagesTest, AFinalesWinClearsTheFoundBitsOnlyWhenAllThreeAreSet)
{
    for (const bool all : {false, true}) {
        for (int stage : {5, 13}) {
            SCOPED_TRACE(stage);
            LoadStage(stage);
            const int first = stage < 8 ? 0 : 3;
            // Either two or all three of the group's bits are set. For stage 13 that means bits 3
            // and 4, or 3 to 5.
            const int set = all ? 3 : 2;
            for (int bit = first; bit < first + set; ++bit)
                GetGameConfig().SetStoryEvent(bit, TRUE);
            for (const StageCase& c : Stages())
                if (c.stage == stage) {
                    // Handing over the listed places is enough to win these two finales; nobody
                    // has to be unseated.
                    for (int place : c.won)
                        HandTo(place, LeaderOf(stage));
                }
            RunTurn();
            // The division picks the group: stage 5 gives 0 and stage 13 gives 1. The clear mark
            // comes with either number of bits, while the found bit survives only an incomplete
            // set.
            EXPECT_TRUE(GetGameConfig().TestStoryClear(stage / 8));
            EXPECT_EQ(GetGameConfig().TestStoryEvent(first), !all);
        }
    }
}

// --- a new game from the demo data's stage file

TEST_F(TrialStagesTest, ANewGameFromTheFirstStageFileOpensAndSends36sHostWithTheMoraleChanges)
{
    // A fatal failure inside a helper returns only from that helper. The wrapper also stops this
    // test, which would otherwise go on with a game that was not set up.
    ASSERT_NO_FATAL_FAILURE(NewGameFromDemoStageFile(0));
    CUnitData* home = EventScript::Person(60)->GetUnitData();
    // The starting morale is pinned down so that the later 80 is known to be a drop of 20.
    ASSERT_EQ(home->GetMorale(), 100);

    RunTurn();
    EXPECT_TRUE(display.Has(12925)) << "the opening";
    EXPECT_EQ(boxes.asked.size(), 1u) << "the goal's box";
    // Looked up after the turn, because the offensive forms the unit during it.
    CUnitData* host = EventScript::Person(36)->GetUnitData();
    ASSERT_TRUE(IsGameObjectValid(host));
    EXPECT_TRUE(host->IsOnFieldOrder()) << "36's offensive formed its unit";
    EXPECT_TRUE(host->HasMember(EventScript::Person(174)));
    EXPECT_TRUE(display.Has(12935));
    EXPECT_EQ(home->GetMorale(), 80) << "the leader's side loses heart";

    display.Clear();
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 10);
    RunTurn();
    EXPECT_FALSE(display.Has(12935)) << "the offensive comes once";
    // A repeated offensive could lower the morale once more; staying at 80 shows that its effect
    // did not come twice either.
    EXPECT_EQ(home->GetMorale(), 80);
}

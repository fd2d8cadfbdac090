// The trial stories of stages 24-31 on their built worlds: the common course
// of a stage (opening, goal, victory, the hero's fall, deadline, hidden
// scene), then each story's own hooks and turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Event/TrialDuel.h"
#include "commands/ProgramCommands.h"
#include "commands/UnitCommandExec.h"
#include "tests/event/TrialStageFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/DemoMessageBanks.h"
#include "tests/support/FixedRolls.h"
#include "tests/support/ScopedHome.h"
#include "game/turn/Process.h"
#include "map/anime/IkkiScript.h"
#include "game/display/DisplayRequests.h"
#include "platform/mfc/String.h"
#include "platform/win32/FileSystem.h"
#include "world/store/FileNames.h"
#include "world/store/WorldIo.h"

namespace {

// Each stage's table row: the places handed to the hero and the rulers
// unseated win it; ending -1 is a finale, which sets no bit.
const std::vector<TrialStageCase>& Stages()
{
    static const std::vector<TrialStageCase> stages = {
        {24, 13909, 0x08, {199, 3, 30}, {}, {60, 36}, 28, 87, -1, 9, 13913},
        {25, 13928, 0x08, {202, 6, 30}, {3, 5, 4}, {}, 29, 66, 9, 10, 13931},
        {26, 13954, 0x08, {207, 9, 30}, {5, 9, 98}, {}, 30, 99, 10, 11, 13957},
        {27, 13973, 0x08, {219, 9, 30}, {21, 23}, {}, -1, -1, -1, 0, 0},
        {28, 13998, 0x10, {211, 12, 30}, {19, 18}, {}, 31, 158, -1, 12, 14002},
        {29, 14026, 0x10, {213, 6, 30}, {18, 38}, {}, 32, 163, 12, 13, 14029},
        {30, 14045, 0x04, {215, 9, 30}, {16, 38, 36, 18, 17}, {}, 33, 106, 13, 14, 14049},
        {31, 14073, 0x08, {217, 10, 1}, {}, {60}, -1, -1, -1, 0, 0},
    };
    return stages;
}

const TrialStageCase& StageRow(int stage)
{
    // The index is not checked, so the stage must be 24 to 31: 24 gives row 0 and 31 gives row 7.
    return Stages()[stage - 24];
}

int HeroOf(int stage)
{
    // The eight stages form two groups of four: person 3 leads 24 to 27 and person 4 leads 28 to
    // 31.
    return stage < 28 ? 3 : 4;
}

DWORD GuideLineOf(int stage)
{
    return stage < 28 ? 14158 : 14159;
}

CPersonData* P(int number)
{
    return EventScript::Person(number);
}

CForceData* SideOf(int number)
{
    // The force is read at the moment of the call, so a test that follows a force across a change
    // of sides or a fall keeps the pointer it took beforehand.
    return P(number)->GetForce();
}

// The tests share one pattern: load a stage, run its first turn so the opening is over, change the
// world, then run another turn or call a story hook directly. The display, scene log, story flags
// and config bits are read afterwards. LoadStage resets the flags and bits, which lets one test
// loop over several stages.
class TrialStagesFourthTest : public TrialStageFixture {
protected:
    bool Over(int stage) const { return StageOver(StageRow(stage).over); }
    // These are the same flag words that hold the stage-over bit, so a story's own progress flags
    // and its over bit must not be confused. LoadStage clears them all.
    static bool HasFlag(WORD flag) { return (GetGameProgress().GetStoryFlags() & flag) != 0; }
    // This only changes the world. The callers run a turn afterwards, and it is that turn they
    // expect to end the stage. A row may have either list empty, in which case that loop does
    // nothing.
    void Win(int stage)
    {
        for (int place : StageRow(stage).won)
            HandTo(place, HeroOf(stage));
        for (int ruler : StageRow(stage).unseated)
            Unseat(ruler);
    }
    // The record joins the place's garrison.
    static void Enlist(CPersonData* person, int mapId)
    {
        // Unlike MoveTo, this takes the record itself, because several persons can share one
        // number, such as 677 or 681, and a number alone would not tell them apart.
        person->EnlistInUnit(&Place(mapId)->GetGarrison(), true, Place(mapId)->GetCorps());
    }
    static std::vector<CPersonData*> Numbered(int number)
    {
        // The result follows the person table, not the order in any garrison, so front() stays the
        // same person when he moves between cities. Each call searches again and sees the numbers
        // as they are then.
        std::vector<CPersonData*> persons;
        for (int i = 0; i < kPersonCount; ++i)
            if (CPersonData* p = GetPersonByIndex(i); IsGameObjectValid(p) && p->GetPersonNumber() == number)
                persons.push_back(p);
        return persons;
    }
    // Stage 28 after its opening: 83 and 42 in a unit beside a unit of the
    // hero's men.
    void RivalMeetsTheHerosMen(CUnitData*& heros, CUnitData*& rivals)
    {
        LoadStage(28);
        RunTurn();
        // Place 16 is the origin for both units: the hero's men stand two squares east of it and
        // the rivals one, so they are neighbours. The indexes 11 and 10 keep the two units apart.
        heros = FieldUnit(11, 16, 2, {28});
        rivals = FieldUnit(10, 16, 1, {83, 42});
        // The opening's speeches are dropped here, so that a test can compare everything spoken
        // afterwards with an exact list.
        display.Clear();
    }
    bool SpokeInOrder(std::initializer_list<DWORD> lines) const
    {
        const std::vector<DWORD> spoken = Spoken();
        const std::vector<DWORD> wanted(lines);
        // The wanted lines must follow each other directly. With 14008, 14009, 14010 wanted, a
        // speech between any two of them makes the search fail, while speeches before or after the
        // run do no harm.
        return std::search(spoken.begin(), spoken.end(), wanted.begin(), wanted.end()) != spoken.end();
    }
};

} // namespace

// --- the common course

TEST_F(TrialStagesFourthTest, TheFirstTurnOpensWithTheGoalsBoxAndLaterTurnsOnlyPromptIt)
{
    for (const TrialStageCase& c : Stages())
        ExpectOpeningThenPrompt(c);
}

TEST_F(TrialStagesFourthTest, VictorySetsItsEndingBitAndTheFinalesSetNoBitAtAll)
{
    // The endings are checked through the scene log, and the pictures play as slide shows there
    // only once this is set up. Once per test is enough, since loading a stage leaves the pictures
    // registered.
    ShowPictures();
    for (const TrialStageCase& c : Stages()) {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        RunTurn();
        ASSERT_FALSE(Over(c.stage)) << "not won on the built world";
        // Whatever the opening turn logged is dropped, so the log can be compared with exactly one
        // ending picture.
        scenes.log.clear();
        Win(c.stage);
        RunTurn();
        EXPECT_TRUE(Over(c.stage));
        EXPECT_EQ(GetRequestedGameMode(), 3);
        // Ending bits run over two 32-bit words. Ending 28 expects 1 << 28 in the first word,
        // ending 33 expects 1 << 1 in the second, and -1 expects zero in both. The range tests
        // also keep each shift below 32.
        const DWORD expected[2] = {c.ending >= 0 && c.ending < 32 ? 1u << c.ending : 0u,
            c.ending >= 32 ? 1u << (c.ending - 32) : 0u};
        EXPECT_EQ(EndingWord(0), expected[0]);
        EXPECT_EQ(EndingWord(1), expected[1]);
        // This is where these stages part from the shared ExpectVictory, which wants bit stage / 8
        // after a finale, so 1 << 3 for stage 27. Here the clear word stays zero for every row,
        // finales included.
        EXPECT_EQ(GetGameConfig().GetStoryClearWord(), 0u) << "no finale bit";
        const std::string ending = c.ending < 0 ? "RunSlideShowScene 6077 4 26" : "RunSlideShowScene 6077 4 23";
        EXPECT_EQ(scenes.log, std::vector<std::string> {ending}) << "the ending picture with its music";
    }
}

TEST_F(TrialStagesFourthTest, TheHerosFallIsADefeatWithTheGroupsGuideLineAsEachGroupCountsIt)
{
    // Stages 24-27 fall with the hero's rule; 28-30 only when he is gone
    // (a captive hero plays on); stage 31 never before its deadline.
    for (const TrialStageCase& c : Stages()) {
        // Each stage is loaded afresh for both fates, so a capture in the first pass cannot affect
        // the death in the second.
        for (const bool dies : {false, true}) {
            SCOPED_TRACE(std::to_string(c.stage) + (dies ? " dies" : " captured"));
            LoadStage(c.stage);
            RunTurn();
            display.Clear();
            CPersonData* hero = P(HeroOf(c.stage));
            if (dies)
                hero->Die(true, false, false);
            else
                hero->SetStatusValue(kPersonCaptive);
            RunTurn();
            // Worked through: stage 26 is lost either way; stage 29 is lost when he dies but not
            // when he is captured; stage 31 is lost in neither case. The guide's line and the over
            // bit must agree with this, and no ending bit may be set in any case.
            const bool lost = c.stage < 28 || (dies && c.stage != 31);
            EXPECT_EQ(display.Has(GuideLineOf(c.stage)), lost);
            EXPECT_EQ(Over(c.stage), lost);
            EXPECT_EQ(EndingWord(0) | EndingWord(1), 0u);
        }
    }
}

TEST_F(TrialStagesFourthTest, TheDeadlineEndsTheStageAsALossWithTheTimeUpPicture)
{
    ShowPictures();
    for (const TrialStageCase& c : Stages())
        ExpectDeadlineLoss(c, GuideLineOf(c.stage));
}

// The line count fixes the last line checked: stage 24 runs from 13913 to 13913 + 7 - 1 = 13919,
// and stage 28 from 14002 to 14002 + 6 - 1 = 14007. The finales have hidden place -1 and are
// skipped.
TEST_F(TrialStagesFourthTest, TheHiddenSceneNeedsItsFoundBitPlaysOnceAndSetsItsOwn)
{
    // The first group's scene has seven lines, the second's six.
    for (const TrialStageCase& c : Stages())
        if (c.hiddenPlace >= 0)
            ExpectHiddenScene(c, HeroOf(c.stage), c.stage < 28 ? 7 : 6);
}

// --- stages 24-27

TEST_F(TrialStagesFourthTest, StoryTwentyFiveIsWonWithoutCityEightOnceBothRivalsLostTheirRule)
{
    struct Case {
        bool rivalsFall;
        DWORD narration;
    };
    // Two roads lead to the same victory and the same ending bit 28, told apart by the narration
    // alone: 14203 when both rivals lose their rule, 14181 when the hero reaches city 8.
    for (const Case c : {Case {true, 14203}, Case {false, 14181}}) {
        SCOPED_TRACE(c.rivalsFall);
        LoadStage(24);
        RunTurn();
        if (c.rivalsFall) {
            Unseat(60);
            Unseat(36);
        } else {
            // The entry hook is called directly, with no march: the unit still stands beside place
            // 11 when the story is told that it enters city 8.
            NotifyTrialUnitEntersFacility(FieldUnit(10, 11, 1, {3}), Place(8));
            EXPECT_TRUE(HasFlag(4)) << "the hero reached city 8";
        }
        RunTurn();
        EXPECT_TRUE(Over(24));
        EXPECT_TRUE(display.Has(c.narration));
        EXPECT_FALSE(display.Has(c.narration == 14203 ? 14181 : 14203));
        EXPECT_EQ(EndingWord(0), 1u << 28);
    }
}

TEST_F(TrialStagesFourthTest, StoryTwentyFivesUnitEnteringCityEightWithoutTheHeroSetsNothing)
{
    LoadStage(24);
    RunTurn();
    // Person 104 leads this unit and the hero is not in it, so flag 4 stays clear and the next
    // turn brings no victory.
    NotifyTrialUnitEntersFacility(FieldUnit(10, 11, 1, {104}), Place(8));
    EXPECT_FALSE(HasFlag(4));
    RunTurn();
    EXPECT_FALSE(Over(24));
}

TEST_F(TrialStagesFourthTest, TheMustersOfStoriesTwentyFiveAndTwentySevenMarchFromTheirPlaceOnTheirTarget)
{
    // A muster's persons march together from its place on its target (-1:
    // the hero's unit, so only while he is out in the field), and the view
    // goes to the place they leave.
    struct Case {
        int stage;
        std::vector<int> persons;
        int source;
        int target;
        bool heroOut;
        bool marches;
    };
    // The rows for places 86 and 79 come in pairs that differ only in heroOut, which shows that
    // the hero's being in the field is what sets those musters off.
    const Case cases[] = {
        {24, {36, 2, 1, 299, 220}, 87, 11, false, true},
        {24, {6, 97, 166, 167, 452}, 88, 11, false, true},
        {24, {60, 43, 7, 12}, 86, -1, false, false},
        {24, {60, 43, 7, 12}, 86, -1, true, true},
        {24, {47, 368, 37, 658, 157}, 79, -1, false, false},
        {24, {47, 368, 37, 658, 157}, 79, -1, true, true},
        {26, {97, 368, 260, 452}, 80, 65, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " from " + std::to_string(c.source)
            + (c.heroOut ? ", the hero out" : ""));
        LoadStage(c.stage);
        // The hero's unit must stand in the field before the turn runs, because the musters are
        // decided in the stage's first turn.
        CUnitData* hero = c.heroOut ? FieldUnit(10, 11, 1, {3}) : nullptr;
        view.squares.clear();
        RunTurn();
        CUnitData* unit = GetPersonFieldUnit(c.persons.front());
        EXPECT_EQ(unit != nullptr, c.marches);
        const CSquarePos from = ClampTrialSquare(CSquarePos(Place(c.source)->GetSquare()->GetPosition()));
        // Any recorded square may match, because several musters can leave in one turn: in stage
        // 24 those from places 87 and 88 both march, and each moves the view.
        const bool centred = std::any_of(view.squares.begin(), view.squares.end(),
            [&](const CSquarePos& at) { return at.x == from.x && at.y == from.y; });
        EXPECT_EQ(centred, c.marches) << "the view on the place they leave";
        // The rows that expect no march are finished here, having no unit whose members or target
        // could be checked.
        if (!unit)
            continue;
        for (int number : c.persons)
            EXPECT_EQ(P(number)->GetUnitData(), unit) << number << " marches with them";
        // Orders name their target by id word, whether it is a place or a unit. A new row with
        // target -1 that marches must also set heroOut, since hero is null otherwise.
        const DWORD target = c.target >= 0 ? Place(c.target)->GetIdWord() : hero->GetIdWord();
        EXPECT_EQ(unit->GetOrderObjectId(), target);
    }
}

TEST_F(TrialStagesFourthTest, StoryTwentySixsSecondFallOfCityThreeKillsTheFreePersonsAgainWithoutAScene)
{
    LoadStage(25);
    RunTurn();
    CForceData* hero = SideOf(3);
    // The free person waits at place 2 while it is city 3 that falls, so his death shows that the
    // story reaches free persons outside the fallen city.
    P(33)->BecomeFreeAt(Place(2));
    // A fall is told in two steps: the falling hook plays the scene, and the persons' fates are
    // checked after the fallen hook. The second fall below repeats both steps with another free
    // person, 104.
    NotifyTrialFacilityFalling(Place(3), hero);
    EXPECT_TRUE(display.Has(13938));
    EXPECT_TRUE(display.Has(7192)) << "the lord's fall";
    NotifyTrialFacilityFallen(Place(3), hero);
    EXPECT_EQ(P(33)->GetStatus(), kPersonDead);

    display.Clear();
    P(104)->BecomeFreeAt(Place(2));
    NotifyTrialFacilityFalling(Place(3), hero);
    EXPECT_TRUE(Spoken().empty()) << "no second scene";
    NotifyTrialFacilityFallen(Place(3), hero);
    EXPECT_EQ(P(104)->GetStatus(), kPersonDead);
    EXPECT_NE(P(3)->GetStatus(), kPersonDead) << "serving persons live";
}

TEST_F(TrialStagesFourthTest, StoryTwentySevensAmbushNeedsAFieldUnitOfTheHerosSideAndALaterFallStillCan)
{
    LoadStage(26);
    RunTurn();
    // No unit of the hero's side is in the field yet, so neither the scene nor flag 4 comes. The
    // chance is not used up: the same call succeeds below once such a unit stands there.
    NotifyTrialFacilityFalling(Place(65), SideOf(60));
    EXPECT_FALSE(display.Has(13966));
    EXPECT_FALSE(HasFlag(4));

    CUnitData* marching = FieldUnit(10, 7, 1, {104});
    // State 1 is what the new unit starts in, and the check after the ambush only asks that it has
    // left that state, so this must hold beforehand.
    ASSERT_EQ(marching->GetState(), 1);
    NotifyTrialFacilityFalling(Place(65), SideOf(60));
    EXPECT_TRUE(display.Has(13966));
    EXPECT_NE(marching->GetState(), 1) << "confused";
    EXPECT_TRUE(HasFlag(4));
}

TEST_F(TrialStagesFourthTest, StoryTwentyEightsTrapNeverStopsTheAttackAndNotOnceTheHeroHoldsCityTwentyTwo)
{
    for (const bool holds22 : {false, true}) {
        SCOPED_TRACE(holds22);
        LoadStage(27);
        RunTurn();
        if (holds22)
            HandTo(22, 3);
        CUnitData* attacker = FieldUnit(10, 20, 1, {104});
        // A false answer lets the attack go on, and it is the same in both cases. What city 22
        // changes is the scene, flag 2 and the attacker's state.
        EXPECT_FALSE(NotifyTrialUnitEngages(attacker, Place(123))) << "the attack goes on";
        EXPECT_EQ(display.Has(13983), !holds22);
        EXPECT_EQ(HasFlag(2), !holds22);
        EXPECT_EQ(attacker->GetState() != 1, !holds22) << "the hero's side confused";
    }
}

TEST_F(TrialStagesFourthTest, StoryTwentyEightsTrapIsLiftedWhenTheHerosSideTakesFacility123)
{
    LoadStage(27);
    RunTurn();
    CUnitData* attacker = FieldUnit(10, 20, 1, {104});
    NotifyTrialUnitEngages(attacker, Place(123));
    // The trap must have taken hold first; otherwise the return to state 1 checked below would
    // prove nothing.
    ASSERT_NE(attacker->GetState(), 1);
    NotifyTrialFacilityFalling(Place(123), SideOf(3));
    EXPECT_TRUE(display.Has(13986));
    EXPECT_EQ(attacker->GetState(), 1);
    EXPECT_TRUE(HasFlag(4));
}

TEST_F(TrialStagesFourthTest, ATurnInWhichTheHeroIsCapturedAndTheLastGoalCityFallsIsADefeat)
{
    for (int stage : {25, 26, 27}) {
        SCOPED_TRACE(stage);
        LoadStage(stage);
        RunTurn();
        display.Clear();
        // Both changes are made before a single turn, so victory and defeat are due at once and
        // the defeat must prevail. Checking only the first ending word is enough: stages 25 and 26
        // would set bits 29 and 30, and stage 27 has no ending bit.
        Win(stage);
        P(3)->SetStatusValue(kPersonCaptive);
        RunTurn();
        EXPECT_TRUE(display.Has(14158));
        EXPECT_TRUE(Over(stage));
        EXPECT_EQ(EndingWord(0), 0u);
    }
}

// --- stages 28-31

TEST_F(TrialStagesFourthTest, StoryTwentyNinesFirstTurnPlaysTheOpeningAndTheSecondExchange)
{
    LoadStage(28);
    RunTurn();
    // Each exchange must be unbroken in itself; the two checks do not fix which of them comes
    // first.
    EXPECT_TRUE(SpokeInOrder({13998, 13999, 14000, 14001}));
    EXPECT_TRUE(SpokeInOrder({14008, 14009, 14010, 14011}));
    display.Clear();
    RunTurn();
    EXPECT_FALSE(display.Has(14008));
}

TEST_F(TrialStagesFourthTest, StoryTwentyNinesBandMarchesOnlyAs680AndExactlyFourOfHisMen)
{
    struct Case {
        const char* name;
        int men; // persons numbered 681 at city 47
        bool marches;
    };
    for (const Case c : {Case {"four men", 4, true}, Case {"three men", 3, false}, Case {"five men", 5, false}}) {
        SCOPED_TRACE(c.name);
        LoadStage(28);
        RunTurn();
        std::vector<CPersonData*> men = Numbered(681);
        // The built world supplies exactly four. The three-man case kills one of them, and the
        // five-man case renumbers person 42 and puts him in city 47.
        ASSERT_EQ(men.size(), 4u);
        if (c.men < 4)
            men.back()->Die(true, false, false);
        if (c.men > 4) {
            CPersonData* extra = P(42);
            extra->SetPersonNumber(681);
            Enlist(extra, 47);
        }
        // The day lies before the row's deadline of 211, 12, 30, so the stage is still running
        // when the band is due.
        SetToday(211, 8, 11);
        display.Clear();
        RunTurn();
        CUnitData* band = P(680)->GetUnitData();
        // Person 680 may simply be sitting in a garrison, which is a valid unit too, so the field
        // order is what shows that he marched.
        EXPECT_EQ(IsGameObjectValid(band) && band->IsOnFieldOrder(), c.marches);
        EXPECT_EQ(display.Has(14012), c.marches);
        EXPECT_EQ(HasFlag(2), c.marches);
    }
}

TEST_F(TrialStagesFourthTest, StoryTwentyNinesRivalsUnitDestroyedLeavesNoFatesPlaysFiveLinesAndHeDiesOnce)
{
    CUnitData* victor = nullptr;
    CUnitData* rivals = nullptr;
    RivalMeetsTheHerosMen(victor, rivals);
    // The hooks in the game's order: the destruction, each member's fate,
    // after it.
    const int value = NotifyTrialUnitDestroyed(rivals, victor);
    // The value returned by the first hook is handed on to the other two. Here it is nonzero and
    // the fate hook answers false for each kind; further down it is 0 and the fate is told as
    // usual.
    EXPECT_NE(value, 0);
    for (int kind : {1, 2, 3}) {
        EXPECT_FALSE(NotifyTrialMemberFate(value, kind, rivals, P(42))) << "no fate told, kind " << kind;
    }
    EXPECT_EQ(NotifyTrialUnitDestroyedAfter(value, rivals, victor), value);
    EXPECT_EQ(Spoken(), (std::vector<DWORD> {14014, 14015, 14016, 14017, 14018}));
    EXPECT_EQ(P(83)->GetStatus(), kPersonDead);

    display.Clear();
    // Person 83 is already dead, yet he is put into a new unit so that the hooks can be run a
    // second time for the same rival.
    CUnitData* again = FieldUnit(12, 16, 3, {83});
    EXPECT_EQ(NotifyTrialUnitDestroyed(again, victor), 0);
    EXPECT_TRUE(NotifyTrialMemberFate(0, 2, again, P(83)));
    NotifyTrialUnitDestroyedAfter(0, again, victor);
    EXPECT_TRUE(Spoken().empty()) << "a second destruction plays nothing";
}

TEST_F(TrialStagesFourthTest, StoryTwentyNinesRivalsUnitDestroyedInTheFieldTakesNobodyCaptive)
{
    CUnitData* victor = nullptr;
    CUnitData* rivals = nullptr;
    RivalMeetsTheHerosMen(victor, rivals);
    // The previous test calls the hooks one by one; this one goes through the game's own
    // destruction of a unit and so checks that the hooks are reached from there.
    rivals->CheckDestroyed(true, victor, nullptr, false);
    EXPECT_TRUE(SpokeInOrder({14014, 14015, 14016, 14017, 14018}));
    EXPECT_EQ(P(83)->GetStatus(), kPersonDead);
    EXPECT_NE(P(42)->GetStatus(), kPersonCaptive);
}

TEST_F(TrialStagesFourthTest, StoryThirtysDefectionWaitsForTheAttackOn157AndTwentyThousandInFunds)
{
    LoadStage(29);
    RunTurn();
    CForceData* hero = SideOf(4);
    // The funds are well above the price from the start, so only the attack on 157 can be what the
    // talks are waiting for.
    hero->SetFunds(50000);
    RunTurn();
    EXPECT_FALSE(display.Has(14036)) << "no talks before the attack";

    // One below the price, this tests the edge: 19999 is refused and 20000, set further down, is
    // accepted. The accepted price is taken in full, which leaves exactly 0.
    hero->SetFunds(19999);
    EXPECT_FALSE(NotifyTrialUnitEngages(FieldUnit(10, 17, 1, {26}), Place(157))) << "the attack goes on";
    display.Clear();
    RunTurn();
    EXPECT_TRUE(display.Has(14194)) << "the refusal";
    EXPECT_NE(P(441)->GetForce(), hero);
    display.Clear();
    RunTurn();
    EXPECT_FALSE(display.Has(14194)) << "refused once";

    hero->SetFunds(20000);
    RunTurn();
    EXPECT_TRUE(display.Has(14038));
    EXPECT_EQ(P(441)->GetForce(), hero);
    EXPECT_EQ(hero->GetFunds(), 0);
    EXPECT_TRUE(HasFlag(8));
}

TEST_F(TrialStagesFourthTest, StoryThirtyOnesRivalDiesWhateverTheDuelAndTheAttackEndsThere)
{
    // The story's duel style spares the hero (his foe's blows weaken as he
    // does), so the duel he does not win is the undecided one: every blow
    // dodged (rolls of 0), or every blow landing (rolls of 99) for his win.
    struct Case {
        int roll;
        bool heroWins;
    };
    for (const Case c : {Case {0, false}, Case {99, true}}) {
        SCOPED_TRACE(c.roll);
        // The rolls are fixed only for this pass of the loop, and must be in place before either
        // duel is fought.
        FixedRolls rolls(c.roll);
        CUnitData* hero = nullptr;
        CUnitData* rival = nullptr;
        // A weak hero and a strong rival face each other after the opening.
        auto meet = [&] {
            LoadStage(30);
            RunTurn();
            P(4)->SetAbility(kAbilityWar, 5);
            P(83)->SetAbility(kAbilityWar, 100);
            hero = FieldUnit(10, 15, 1, {4});
            rival = FieldUnit(11, 15, 2, {83});
        };
        // The scene is built twice, because the first duel may kill the rival or change the hero.
        // The first run shows what the rolls decide by themselves, the second that the story kills
        // the rival whatever they decide.
        meet();
        EXPECT_EQ(TrialDuel(0, 4, 83, 0, 2) != 0 || P(83)->GetStatus() == kPersonDead, c.heroWins)
            << "the duel alone";
        meet();
        EXPECT_TRUE(NotifyTrialUnitEngages(hero, rival)) << "the attack ends";
        EXPECT_EQ(P(83)->GetStatus(), kPersonDead);
        EXPECT_NE(P(4)->GetStatus(), kPersonDead);
        EXPECT_TRUE(HasFlag(2));
        // The second call for the same pair answers false, so the duel no longer cuts the attack
        // short.
        EXPECT_FALSE(NotifyTrialUnitEngages(hero, rival)) << "once";
    }
}

TEST_F(TrialStagesFourthTest, TheDuelLinesFollowEachStorysMomentsAndTheBaseSpeaksWhereItHasNone)
{
    // The sides of the lines added, per moment: 0 challenge, 1 answer, 2 A
    // wins, 3 B wins.
    struct Case {
        int stage, place, a, b, moment;
        std::vector<int> sides;
    };
    const Case cases[] = {
        {30, 15, 4, 83, 0, {0}},
        {30, 15, 4, 83, 1, {1, 0, 1}},
        {30, 15, 4, 83, 2, {1, 0, 1}},
        {30, 15, 4, 83, 3, {1}},
        {31, 16, 4, 12, 0, {0}},
        {31, 16, 4, 12, 1, {1}},
        {31, 16, 4, 12, 2, {0}},
        {31, 16, 4, 12, 3, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " moment " + std::to_string(c.moment));
        LoadStage(c.stage);
        FieldUnit(10, c.place, 1, {c.a});
        FieldUnit(11, c.place, 2, {c.b});
        CIkkiScript script;
        // The order of this table must match the moment numbers in the cases, since moment is used
        // directly as its index.
        void (*const moments[4])(int, CIkkiScript*, CPersonData*, CPersonData*)
            = {&NotifyTrialDuelChallenge, &NotifyTrialDuelAnswer, &NotifyTrialDuelEndA, &NotifyTrialDuelEndB};
        moments[c.moment](0, &script, P(c.a), P(c.b));
        std::vector<int> sides;
        // GetNext moves pos on to the following act, and acts that are not messages are passed
        // over. Order counts in the comparison: {1, 0, 1} means three messages, with side 1 both
        // first and last.
        for (POSITION pos = script.GetHeadPosition(); pos;)
            if (const auto* act = script.GetNext(pos); act->GetKind() == kIkkiActMessage)
                sides.push_back(static_cast<const CIkkiActMessage*>(act)->side);
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(TrialStagesFourthTest, StoryThirtyTwosDuelLeavesTheRivalWoundedAndEndsTheAttackOnce)
{
    LoadStage(31);
    RunTurn();
    CUnitData* hero = FieldUnit(10, 16, 1, {4});
    CUnitData* rival = FieldUnit(11, 16, 2, {12});
    EXPECT_TRUE(NotifyTrialUnitEngages(hero, rival));
    // Unlike the rival of stage 30, this one is not killed by the story's duel but left with a
    // fixed health of 7.
    EXPECT_EQ(P(12)->GetHealth(), 7);
    EXPECT_TRUE(HasFlag(4));
    EXPECT_FALSE(NotifyTrialUnitEngages(hero, rival)) << "once";
}

TEST_F(TrialStagesFourthTest, StoryThirtyTwosFleetTakesTheFirstTwoOf677InTheCitysOrderAndNothingFollowsWithoutItsFirstUnit)
{
    for (const bool firstForms : {true, false}) {
        SCOPED_TRACE(firstForms);
        LoadStage(31);
        RunTurn();
        if (!firstForms) {
            // Nobody of the first list left in city 45.
            Enlist(P(675), 13);
            for (CPersonData* man : Numbered(677))
                Enlist(man, 13);
        } else {
            // The first of them in the person table comes last in the city.
            Enlist(Numbered(677).front(), 13);
            // Going to place 13 and back puts him behind the others in city 45, while his position
            // in the person table is unchanged, so both calls find the same man.
            Enlist(Numbered(677).front(), 45);
        }
        SetToday(217, 3, 1);
        display.Clear();
        RunTurn();
        EXPECT_EQ(display.Has(14083), firstForms);
        EXPECT_EQ(HasFlag(2), firstForms);
        CUnitData* second = P(676)->GetUnitData();
        EXPECT_EQ(IsGameObjectValid(second) && second->IsOnFieldOrder(), firstForms) << "the second unit";
        if (!firstForms)
            continue;
        CUnitData* first = P(675)->GetUnitData();
        int men[2] = {0, 0};
        // A man in the first unit adds 1 to men[0], one in the second adds 1 to men[1], and one in
        // neither adds 0. With three men the expected result is 2 and 1.
        for (CPersonData* man : Numbered(677))
            men[man->GetUnitData() == first ? 0 : 1] += man->GetUnitData() == first || man->GetUnitData() == second;
        EXPECT_EQ(men[0], 2) << "two men with the admiral";
        EXPECT_EQ(men[1], 1) << "the third with 676";
        // He is first in the table but last in the city. Had the table's order decided, he would
        // be among the two with 675.
        EXPECT_EQ(Numbered(677).front()->GetUnitData(), second) << "taken in the city's order";
    }
}

// --- finales

TEST_F(TrialStagesFourthTest, TheFinalesRallyOnlyWithTheGroupsThreeFoundBits)
{
    struct Case {
        int stage;
        DWORD rally;
        int firstBit;
    };
    // The bits are the found bits of each group's three earlier stages: 9, 10 and 11 from stages
    // 24 to 26, and 12, 13 and 14 from stages 28 to 30.
    for (const Case c : {Case {27, 13976, 9}, Case {31, 14076, 12}}) {
        SCOPED_TRACE(c.stage);
        LoadStage(c.stage);
        GetGameConfig().SetStoryEvent(c.firstBit, TRUE);
        GetGameConfig().SetStoryEvent(c.firstBit + 1, TRUE);
        RunTurn();
        EXPECT_FALSE(display.Has(c.rally)) << "two bits are not enough";
        // The stage is loaded again because its first turn has been spent. Loading also clears the
        // event bits, so all three are set anew after it.
        LoadStage(c.stage);
        for (int bit = c.firstBit; bit < c.firstBit + 3; ++bit)
            GetGameConfig().SetStoryEvent(bit, TRUE);
        RunTurn();
        EXPECT_TRUE(display.Has(c.rally));
        EXPECT_EQ(P(HeroOf(c.stage))->GetUnitData()->GetMorale(), 100);
    }
}

TEST_F(TrialStagesFourthTest, AFinalesWinClearsTheFoundBitsOnlyWhenAllThreeAreSet)
{
    for (const bool all : {false, true}) {
        for (int stage : {27, 31}) {
            SCOPED_TRACE(std::to_string(stage) + (all ? " all" : " two"));
            LoadStage(stage);
            const int first = stage == 27 ? 9 : 12;
            for (int bit = first; bit < first + (all ? 3 : 2); ++bit)
                GetGameConfig().SetStoryEvent(bit, TRUE);
            // No opening turn is run here, so the victory is judged in the stage's very first
            // turn.
            Win(stage);
            RunTurn();
            EXPECT_TRUE(Over(stage));
            // With all three bits set the win clears them; with only two set both must survive. In
            // stage 27 that means 9 and 10 stay set when 11 was never found.
            EXPECT_EQ(GetGameConfig().TestStoryEvent(first), !all);
            EXPECT_EQ(GetGameConfig().TestStoryEvent(first + 1), !all);
            EXPECT_EQ(GetGameConfig().GetStoryClearWord(), 0u);
        }
    }
}

// --- a new game from the demo data's stage file

namespace {

// The duel scripts the game frees, their lines read first.
std::vector<std::string> g_duelLines;
// The game hands over the finished script for deletion, so its texts must be copied out before the
// delete. A plain function has no test object to write to, hence the global list, which the test
// empties before the duel.
void ReadAndFreeDuelScript(CIkkiScript* script)
{
    for (POSITION pos = script->GetHeadPosition(); pos;)
        if (const auto* act = script->GetNext(pos); act->GetKind() == kIkkiActMessage)
            g_duelLines.push_back(static_cast<const CIkkiActMessage*>(act)->text);
    delete script;
}

} // namespace

TEST_F(TrialStagesFourthTest, ANewGameFromStageThirtysFileOpensAndTheHerosAttackOnTheRivalEndsInTheDuel)
{
    // The file lies where the game opens it: the edition's scenario folder
    // under the documents folder.
    ScopedHome home;
    const std::string path = MapWindowsPath(StoryFileName(30));
    // The folders must exist before the copy, since copy_file creates none.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(
        DemoDataCopy::ProgramSourceFolder() + "/Scedata/" + TrialStageFileName(30), path);
    CDemoMessageBanks banks;
    ASSERT_TRUE(banks.Install(DemoDataCopy::SourceFolder()));
    // The passes are needed only while the stage file is loaded and are removed straight after,
    // before the story is set up.
    InstallPostLoadPasses();
    ASSERT_TRUE(NewGameFromStory(30));
    SetPostLoadPasses(nullptr);
    StorySetup();
    ASSERT_NE(GetTrialStoryObject(), nullptr) << "the resident story hears the world";

    RunTurn();
    EXPECT_TRUE(display.Has(14045)) << "the opening";
    EXPECT_EQ(boxes.asked.size(), 1u) << "the goal's box";

    CUnitData* hero = FieldUnit(10, 15, 1, {4});
    // 60 rides with the rival: his unit stands after the duel.
    CUnitData* rival = FieldUnit(11, 15, 2, {83, 60});
    ASSERT_TRUE(UnitsMayClash(hero, rival, P(4), P(83))) << "both on land";
    // Both order ids name the rival, so the attack process finds a unit that is already ordered
    // against its target.
    hero->SetOrderObjectId(rival->GetIdWord());
    hero->SetOrderSecondId(rival->GetIdWord());
    g_duelLines.clear();
    SetDuelScriptDeleter(&ReadAndFreeDuelScript);
    // The game's own deleter frees alike; this one stays installed.
    // The hero's attack runs as the engagement runner starts it: the combat
    // process on the rival, made by the program's commands.
    CProgramCommands commands(GetGameCommands());
    struct Installed {
        IGameCommands* previous;
        // The guard is declared after commands and is therefore destroyed first, which puts the
        // previous commands back before the object they replaced goes away, even when an ASSERT
        // leaves the test early.
        ~Installed() { SetGameCommands(previous); }
    } installed {SetGameCommands(&commands)};
    CTask* attack = GetGameCommands().CreateAttackExecutor(host, rival);
    // The process is checked by type before it runs, so that what follows is known to test the
    // combat process itself.
    ASSERT_NE(dynamic_cast<CKougekiExec*>(attack), nullptr);
    RunAsChild(attack);
    EXPECT_EQ(host->GetChild(), nullptr) << "the process has ended";
    EXPECT_TRUE(display.Has(7133)) << "the duel scene";
    // The story's answer ends the attack before any blow: neither side
    // engaged, no troops lost.
    EXPECT_FALSE(hero->IsAttacking()) << "the attack ends at the duel";
    // FieldUnit gives each unit 10000 troops, so an unchanged count on both sides means that no
    // blow was struck.
    EXPECT_EQ(hero->GetTroopCount(), 10000);
    EXPECT_EQ(rival->GetTroopCount(), 10000);
    EXPECT_TRUE(GetGameProgress().GetStoryFlags() & 0x02) << "the duel is fought";
    // The expected text is composed from the installed message banks, so this must be used before
    // they are taken out at the end of the test.
    auto line = [](DWORD message) { return std::string(ComposeDisplayText(DisplayText(message))); };
    ASSERT_FALSE(g_duelLines.empty());
    EXPECT_EQ(g_duelLines.front(), line(14055)) << "the hero's challenge";
    EXPECT_EQ(P(83)->GetStatus(), kPersonDead);
    InstallMessageBanks(nullptr, nullptr);
}

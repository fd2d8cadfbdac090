// The trial stories of stages 16-23 on their built worlds: the checks every
// stage shares, then each stage's own turns and hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/anime/IkkiScript.h"
#include "tests/event/TrialStageFixture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "world/records/ForceData.h"
#include "world/records/UnitData.h"

namespace {

using TrialStagesThirdTest = TrialStageFixture;

// The defeat tests look for this one number because stages 16 to 23 form one guide's group. In the
// defeat scene 14157 is the line of guide 500, while stage 24 already has 14158.
constexpr DWORD kDefeatLine = 14157;

// One row per stage, read by every shared check. The last two numbers before the optional list
// chain the stages: stage 16 needs no found bit (-1) and sets 6, stages 17 and 18 need 6 and set
// 7, stages 19 and 20 need 7 and set 8. Stages 21 to 23 have -1 as ending and hidden place, which
// marks them as finales and makes the hidden-scene tests skip them. A new row must keep that
// meaning of -1.
const std::vector<TrialStageCase>& Stages()
{
    static const std::vector<TrialStageCase> stages = {
        {16, 13584, 0x20, {222, 10, 1}, {30}, {}, 21, 146, -1, 6, 13587},
        {17, 13639, 0x10, {224, 4, 1}, {180, 42}, {}, 22, 178, 6, 7, 13642},
        {18, 13675, 0x10, {222, 11, 1}, {18}, {}, 23, 111, 6, 7, 13679},
        {19, 13707, 0x40, {224, 9, 1}, {49}, {}, 25, 176, 7, 8, 13711},
        {20, 13785, 0x08, {225, 10, 1}, {16}, {}, 26, 152, 7, 8, 13788},
        {21, 13811, 0x10, {227, 7, 1}, {30}, {}, -1, -1, -1, 0, 0},
        {22, 13842, 0x20, {226, 10, 1}, {29, 30}, {}, -1, -1, -1, 0, 0, {64, 117, 214, 249, 94, 125, 124, 346, 226}},
        {23, 13876, 0x08, {227, 4, 1}, {16}, {61}, -1, -1, -1, 0, 0},
    };
    return stages;
}

// Whose fall loses the stage: 36 leads the player's side in stages 16, 18,
// 20 and 23, with 72 serving him in the last three.
int LeaderOf(int stage)
{
    return stage == 16 || stage == 18 || stage == 20 || stage == 23 ? 36 : 72;
}

// The flag word is reused by each stage with its own meaning, so a bit tested here counts only for
// the stage just loaded. Flag 2, for instance, tells of the ambush marches in stage 16 but of
// 480's defeat in stage 17.
WORD Flags()
{
    return GetGameProgress().GetStoryFlags();
}

// Stage 19's count of 29's defeats, as the story keeps it.
int Beaten()
{
    // The count sits in bits 1 to 3, above the opening's bit 0. With flags 0x0F the shift gives 7
    // and the mask keeps 7, which is the largest count three bits can hold.
    return (Flags() >> 1) & 7;
}

bool OnTheField(int person)
{
    CUnitData* unit = EventScript::Person(person)->GetUnitData();
    // The validity test must come first: the short circuit keeps IsOnFieldOrder from being called
    // on a unit that does not exist, so a person without a valid unit simply counts as not on the
    // field.
    return IsGameObjectValid(unit) && unit->IsOnFieldOrder();
}

} // namespace

TEST_F(TrialStagesThirdTest, TheFirstTurnOpensWithTheGoalsBoxAndLaterTurnsOnlyPromptIt)
{
    for (const TrialStageCase& c : Stages())
        ExpectOpeningThenPrompt(c);
}

TEST_F(TrialStagesThirdTest, VictorySetsExactlyItsEndingBitOrTheFinaleBitAndEndsTheStage)
{
    ShowPictures();
    for (const TrialStageCase& c : Stages())
        ExpectVictory(c, LeaderOf(c.stage));
}

TEST_F(TrialStagesThirdTest, TheLeadersFallIsADefeatWithTheGroupsGuideLine)
{
    for (const TrialStageCase& c : Stages())
        ExpectLeadersFall(c, LeaderOf(c.stage), kDefeatLine);
}

TEST_F(TrialStagesThirdTest, TheDeadlineEndsTheStageAsALossWithTheTimeUpPicture)
{
    ShowPictures();
    for (const TrialStageCase& c : Stages()) {
        // Stage 16's last day is a win: tested below.
        if (c.stage != 16)
            ExpectDeadlineLoss(c, kDefeatLine);
    }
}

TEST_F(TrialStagesThirdTest, TheHiddenSceneNeedsItsFoundBitPlaysOnceAndSetsItsOwn)
{
    for (const TrialStageCase& c : Stages()) {
        if (c.hiddenPlace >= 0)
            ExpectHiddenScene(c, LeaderOf(c.stage));
    }
}

TEST_F(TrialStagesThirdTest, TheHiddenScenesSpeakerBesideTheGuideIs45AfterStage16)
{
    for (const TrialStageCase& c : Stages()) {
        if (c.hiddenPlace < 0)
            continue;
        SCOPED_TRACE(c.stage);
        // No turn is run before the hook, so the scene is shown to depend on the found bit and the
        // place entered, not on the opening having played.
        LoadStage(c.stage);
        // Without the needed bit the hook would stay silent and the speaker list would be empty.
        // Stage 17, for example, gets bit 6 here, while stage 16 has -1 and needs nothing.
        if (c.needed >= 0)
            GetGameConfig().SetStoryEvent(c.needed, TRUE);
        NotifyTrialUnitEntersFacility(EventScript::Person(LeaderOf(c.stage))->GetUnitData(), Place(c.hiddenPlace));
        std::vector<int> speakers;
        // Only speeches with a speaker are collected, so other records the scene leaves on the
        // display cannot disturb the order compared below.
        for (const DisplayRecord& record : display.records)
            if (record.kind == "speech" && record.speaker)
                speakers.push_back(record.speaker->GetPersonNumber());
        const int second = c.stage == 16 ? 36 : 45;
        // Comparing the whole list fixes both who speaks and the order of turns: stage 16 must
        // give 670, 36, 500, 670, 500, 36, and the later stages the same pattern with 45 in 36's
        // two places.
        EXPECT_EQ(speakers, (std::vector<int> {670, second, 500, 670, 500, second}));
    }
}

// --- stage 16

TEST_F(TrialStagesThirdTest, StageSixteenIsWonOnItsLastDayWhenNotLostBefore)
{
    // City 30, the stage's usual goal, is never handed over, so the win can come only from the
    // date. The opening turn runs first and its records are cleared, which leaves the last day's
    // turn alone on the display.
    LoadStage(16);
    RunTurn();
    SetToday(222, 10, 1);
    display.Clear();
    RunTurn();
    EXPECT_FALSE(display.Has(kDefeatLine)) << "no defeat";
    EXPECT_TRUE(StageOver(0x20));
    EXPECT_EQ(EndingWord(0), 1u << 21);
}

TEST_F(TrialStagesThirdTest, StageSixteenIsLostAtOnceWhenCity39Falls)
{
    LoadStage(16);
    RunTurn();
    // The city goes to 64 while the date is left alone, so the loss on the very next turn cannot
    // be the deadline's. The same over bit 0x20 closes a won and a lost stage; only the ending
    // word, still 0 here, tells them apart.
    HandTo(39, 64);
    display.Clear();
    RunTurn();
    EXPECT_TRUE(display.Has(kDefeatLine));
    EXPECT_TRUE(StageOver(0x20));
    EXPECT_EQ(EndingWord(0), 0u);
}

TEST_F(TrialStagesThirdTest, StageSixteensMarchesOfItsAmbushDayLeaveUncheckedWhereverTheirMenStand)
{
    LoadStage(16);
    RunTurn();
    // The first host's men are not at facility 144, which a check would
    // refuse.
    for (int person : {17, 346, 233, 141, 46})
        MoveTo(person, 30);
    SetToday(222, 4, 1);
    RunTurn();
    // Person 17 was moved to 30 and still marches, which proves the place of the men is not
    // tested. 125 stands for the other host, and flag 2 records that the marches took place.
    EXPECT_TRUE(OnTheField(17));
    EXPECT_TRUE(OnTheField(125));
    EXPECT_TRUE(display.Has(13598));
    EXPECT_TRUE(display.Has(13602));
    EXPECT_NE(Flags() & 2, 0);
}

TEST_F(TrialStagesThirdTest, StageSixteensAmbushDayPassesOnceWhenNeitherHostFormed)
{
    LoadStage(16);
    RunTurn();
    Place(144)->SetTroops(0, 100000);
    Place(165)->SetTroops(0, 100000);
    SetToday(222, 4, 1);
    display.Clear();
    RunTurn();
    EXPECT_TRUE(display.Has(13593)) << "the confusion scene";
    EXPECT_FALSE(display.Has(13600));
    EXPECT_EQ(Flags() & 2, 0) << "flag 2 stays clear";
    // Facility 144 gets troops again so that a lack of men can no longer explain the missing
    // march. What holds 17 back ten days later is that the ambush belongs to 222/4/1 alone.
    Place(144)->SetTroops(80000, 100000);
    SetToday(222, 4, 11);
    display.Clear();
    RunTurn();
    EXPECT_FALSE(display.Has(13593)) << "not on a later day";
    EXPECT_FALSE(OnTheField(17));
}

TEST_F(TrialStagesThirdTest, StageSixteens81AttackingFacility144BringsTwoDeathNoticesOnceAndTheAttackGoesOn)
{
    LoadStage(16);
    CUnitData* host = FieldUnit(10, 144, 1, {81});
    // The hook's answer says whether the story ends the attack, so false lets the fighting
    // continue although a scene has just played. Flag 4 then remembers the scene and keeps the
    // second call silent.
    EXPECT_FALSE(NotifyTrialUnitEngages(host, Place(144)));
    EXPECT_TRUE(display.Has(13603));
    EXPECT_EQ(display.Count(7193), 2) << "163's and 429's notices";
    EXPECT_NE(Flags() & 4, 0);
    display.Clear();
    NotifyTrialUnitEngages(host, Place(144));
    EXPECT_FALSE(display.Has(13603)) << "once";
}

TEST_F(TrialStagesThirdTest, StageSixteensDuelOf81And224EndsTheAttackOnceWithItsOwnLines)
{
    LoadStage(16);
    CUnitData* champion = FieldUnit(10, 144, 1, {81});
    CUnitData* foe = FieldUnit(11, 144, 2, {224});
    CIkkiScript script;
    // The duel's end must be reported before the engagement below. It writes the closing lines
    // into the script, and the next engagement of the same two units is then the one that answers
    // true and stops the attack. The one after it answers false, so later attacks run normally.
    NotifyTrialDuelEndA(0, &script, EventScript::Person(81), EventScript::Person(224));
    std::vector<int> sides;
    for (POSITION pos = script.GetHeadPosition(); pos;)
        if (const auto* act = script.GetNext(pos); act->GetKind() == kIkkiActMessage)
            sides.push_back(static_cast<const CIkkiActMessage*>(act)->side);
    EXPECT_EQ(sides, (std::vector<int> {1, 0})) << "224's line, then 81's";
    EXPECT_TRUE(NotifyTrialUnitEngages(champion, foe));
    EXPECT_NE(Flags() & 8, 0);
    EXPECT_FALSE(NotifyTrialUnitEngages(champion, foe)) << "once";
}

// --- stage 17 and 18

TEST_F(TrialStagesThirdTest, StageSeventeens480BeatenBy45sSideBringsHimAnd332OverToThePlayer)
{
    LoadStage(17);
    RunTurn();
    CUnitData* beaten = FieldUnit(10, 44, 1, {480});
    // The hook only speaks its line and sets flag 2; the change of sides waits for the next turn.
    // Its answer 0 leaves the result of the defeat unchanged.
    EXPECT_EQ(NotifyTrialUnitDestroyed(beaten, EventScript::Person(45)->GetUnitData()), 0);
    EXPECT_TRUE(display.Has(14205));
    // An assertion that stops the test, because all the following checks depend on the turn
    // finding this flag.
    ASSERT_NE(Flags() & 2, 0);
    RunTurn();
    EXPECT_TRUE(display.Has(13654));
    EXPECT_TRUE(IsPersonAllied(332, Place(40)));
    EXPECT_TRUE(IsPersonAllied(480, Place(40)));
    EXPECT_TRUE(display.Has(13660)) << "before the end of 223 the scene of 29's men";
    // 12 is flags 4 and 8 together, so the one turn must have played both scenes, the joining and
    // the one of 29's men.
    EXPECT_EQ(Flags() & 12, 12);
}

TEST_F(TrialStagesThirdTest, StageEighteenSetsEndingBit23AfterEitherEnding)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined);
        LoadStage(18);
        RunTurn();
        if (joined)
            SetFlag(8);
        HandTo(18, 36);
        RunTurn();
        EXPECT_TRUE(display.Has(joined ? 13696 : 13701));
        EXPECT_EQ(EndingWord(0), 1u << 23);
    }
}

TEST_F(TrialStagesThirdTest, StageEighteens84JoinsOnceHis108MarchRanAnd36Holds113)
{
    LoadStage(18);
    RunTurn();
    // The holding of 113 is arranged first to show that it is not enough by itself. Once 222/5/11
    // brings the march, the join follows within the same turn, so the turn must handle the march
    // before it tests for the join.
    HandTo(113, 36);
    RunTurn();
    EXPECT_FALSE(display.Has(13689)) << "not before 84's march";
    SetToday(222, 5, 11);
    RunTurn();
    EXPECT_TRUE(display.Has(13685)) << "84 marches on city 38";
    EXPECT_TRUE(display.Has(13689));
    EXPECT_TRUE(IsPersonAllied(84, Place(38)));
    // 10 is flag 2 for the march plus flag 8 for the join.
    EXPECT_EQ(Flags() & 10, 10);
}

// --- stage 20

TEST_F(TrialStagesThirdTest, StageTwentysSceneAt105HeartensTheLeadersSideOnceAndLeadsToEndingBit27)
{
    LoadStage(20);
    RunTurn();
    CUnitData* unit = EventScript::Person(36)->GetUnitData();
    // Morale is lowered to 40 first, otherwise a unit already at 100 would pass the check without
    // the scene doing anything.
    unit->SetMorale(40);
    NotifyTrialUnitEntersFacility(unit, Place(105));
    EXPECT_TRUE(display.Has(13794));
    EXPECT_EQ(unit->GetMorale(), 100);
    display.Clear();
    NotifyTrialUnitEntersFacility(unit, Place(105));
    EXPECT_FALSE(display.Has(13794)) << "once";
    HandTo(16, 36);
    RunTurn();
    // Taking city 16 would give ending bit 26, as in the table; the scene at 105 played before the
    // win turns it into 27.
    EXPECT_EQ(EndingWord(0), 1u << 27);
}

// --- stage 19

TEST_F(TrialStagesThirdTest, StageNineteensCounterOf29sDefeatsStopsAtSevenAndItsLastMakesPeace)
{
    LoadStage(19);
    RunTurn();
    CUnitData* beaten = FieldUnit(10, 43, 1, {29});
    CUnitData* victor = FieldUnit(11, 42, 1, {45});
    // Each defeat has its own block of three line numbers. The first (v = 0) must show 13745 and
    // 13747, the seventh (v = 6) 13763 and 13765, and the counter must move by exactly one each
    // time.
    for (int v = 0; v < 7; ++v) {
        SCOPED_TRACE(v);
        display.Clear();
        EXPECT_EQ(NotifyTrialUnitDestroyed(beaten, victor), 0);
        EXPECT_TRUE(display.Has(13745 + 3 * v));
        EXPECT_TRUE(display.Has(13747 + 3 * v));
        EXPECT_EQ(Beaten(), v + 1);
    }
    // After seven defeats the flags are 0x0F, and masking out 0x0E leaves the opening's 1. A count
    // of eight would need bit 4 and spill into other flags, which is why the eighth defeat below
    // must change nothing.
    EXPECT_EQ(Flags() & ~0x0E, 1) << "only the counter's bits beside the opening's";
    EXPECT_FALSE(EventScript::Person(29)->GetForce()->IsHostileTo(EventScript::Person(72)->GetForce()));
    display.Clear();
    NotifyTrialUnitDestroyed(beaten, victor);
    EXPECT_TRUE(display.records.empty()) << "no dialogue after the seventh";
    EXPECT_EQ(Beaten(), 7);
}

TEST_F(TrialStagesThirdTest, StageNineteensDefeatsCountOnlyBy45sSide)
{
    LoadStage(19);
    CUnitData* beaten = FieldUnit(10, 43, 1, {29});
    CUnitData* other = FieldUnit(11, 43, 2, {147});
    // Two near misses: here 29 is beaten, but by 147, and in the next call 45's side wins, but
    // against someone else. Only both conditions together may move the counter.
    NotifyTrialUnitDestroyed(beaten, other);
    NotifyTrialUnitDestroyed(other, EventScript::Person(45)->GetUnitData());
    EXPECT_EQ(Beaten(), 0);
}

TEST_F(TrialStagesThirdTest, StageNineteensMarchesFrom43StopOnceTheCounterReachesSeven)
{
    for (const int v : {6, 7}) {
        SCOPED_TRACE(v);
        LoadStage(19);
        RunTurn();
        // The count is placed directly in bits 1 to 3: 6 becomes 12 and 7 becomes 14. With 6 the
        // march line expected is 13717 + 24 = 13741; with 7 neither march nor line may appear.
        SetFlag(static_cast<WORD>(v << 1));
        SetToday(224, 3, 21);
        display.Clear();
        RunTurn();
        EXPECT_EQ(OnTheField(29), v < 7);
        EXPECT_EQ(display.Has(13717 + 4 * v), v < 7);
    }
}

TEST_F(TrialStagesThirdTest, StageNineteenNeedsCity49OnlyUntilTheCounterReachesSeven)
{
    for (const int v : {6, 7}) {
        SCOPED_TRACE(v);
        LoadStage(19);
        RunTurn();
        SetFlag(static_cast<WORD>(v << 1));
        display.Clear();
        RunTurn();
        // City 49 is never handed over. At six defeats the stage therefore goes on, while at seven
        // the peace alone ends it with bit 24, not the 25 that taking the city gives.
        EXPECT_EQ(StageOver(0x40), v == 7);
        EXPECT_EQ(EndingWord(0), v == 7 ? 1u << 24 : 0u);
        EXPECT_EQ(display.Has(13777), v == 7);
    }
}

TEST_F(TrialStagesThirdTest, StageNineteensSceneAt179PlaysOnceOnlyWhile178sGarrisonIsConfused)
{
    for (const bool stillConfused : {true, false}) {
        SCOPED_TRACE(stillConfused);
        LoadStage(19);
        CUnitData* unit = EventScript::Person(72)->GetUnitData();
        // Entering 179 first must do nothing, since its scene depends on the confusion that
        // entering 178 causes.
        NotifyTrialUnitEntersFacility(unit, Place(179));
        EXPECT_FALSE(display.Has(13770)) << "not before 178's scene";
        NotifyTrialUnitEntersFacility(unit, Place(178));
        EXPECT_TRUE(display.Has(13766));
        CUnitData& garrison = Place(178)->GetGarrison();
        ASSERT_EQ(garrison.GetState(), 6) << "684 confuses the garrison";
        if (!stillConfused)
            garrison.SetState(1);
        NotifyTrialUnitEntersFacility(unit, Place(179));
        EXPECT_EQ(display.Has(13770), stillConfused);
        EXPECT_EQ(garrison.GetState(), 1);
        // Confusing the garrison again separates two cases. If the scene has played, it must stay
        // silent; if it was refused for lack of confusion, the refusal must not have used it up
        // and it plays now.
        garrison.SetState(6);
        display.Clear();
        NotifyTrialUnitEntersFacility(unit, Place(179));
        EXPECT_EQ(display.Has(13770), !stillConfused) << "once";
    }
}

// --- stage 21 and 22

TEST_F(TrialStagesThirdTest, StageTwentyOnesSecondMarchFrom141DecidesNeitherItsDialogueNorFlag4)
{
    struct Case {
        std::vector<int> missing;
        bool scene;
    };
    // Each case removes the men of one host. Without the second host (98 and his companions) the
    // dialogue and flag 4 still come; without the first (49 and his) there is no scene and the
    // second host stays home too.
    for (const Case& c : {Case {{98, 168, 548, 380, 205}, true}, Case {{49, 37, 25, 80, 238}, false}}) {
        SCOPED_TRACE(c.scene);
        LoadStage(21);
        RunTurn();
        for (int person : c.missing)
            KillPerson(person, true, false, false);
        SetFlag(2);
        SetToday(226, 11, 11);
        display.Clear();
        RunTurn();
        EXPECT_EQ(display.Has(13833), c.scene);
        EXPECT_EQ((Flags() & 4) != 0, c.scene);
        if (c.scene) {
            EXPECT_TRUE(OnTheField(49));
        } else {
            EXPECT_FALSE(OnTheField(98)) << "the second host follows only the first";
        }
    }
}

TEST_F(TrialStagesThirdTest, StageTwentyTwosMarchesOfNewYearsDaySetFlags2And4)
{
    LoadStage(22);
    RunTurn();
    SetToday(226, 1, 1);
    RunTurn();
    // Four people from the New Year's hosts must all be out, and each of the four lines must show,
    // before the two flags are checked. Flag 4 is also what the later confusion scene waits for.
    EXPECT_TRUE(OnTheField(64));
    EXPECT_TRUE(OnTheField(125));
    EXPECT_TRUE(OnTheField(36));
    EXPECT_TRUE(OnTheField(2));
    for (DWORD line : {13855u, 13860u, 13863u, 13864u})
        EXPECT_TRUE(display.Has(line)) << line;
    EXPECT_EQ(Flags() & 6, 6);
}

TEST_F(TrialStagesThirdTest, StageTwentyTwoWithoutItsNewYearsMarchesNeverStartsItsEveryTurnMarches)
{
    LoadStage(22);
    RunTurn();
    // 40000 troops are too few for the march, so the New Year's turn passes without it and flag 2
    // stays clear. The 150000 given afterwards remove that obstacle, which leaves the missing flag
    // as the reason why nobody marches on the 11th and 21st.
    Place(30)->SetTroops(40000, 200000);
    SetToday(226, 1, 1);
    RunTurn();
    EXPECT_EQ(Flags() & 2, 0);
    Place(30)->SetTroops(150000, 200000);
    for (int day : {11, 21}) {
        SetToday(226, 1, day);
        RunTurn();
    }
    EXPECT_FALSE(OnTheField(64));
    EXPECT_FALSE(OnTheField(36));
    EXPECT_EQ(Flags() & 6, 0);
}

TEST_F(TrialStagesThirdTest, StageTwentyTwosConfusionNeedsTheNewYearsMarchesAndPlaysOnce)
{
    LoadStage(22);
    CUnitData* host = FieldUnit(10, 30, 1, {2});
    EXPECT_FALSE(NotifyTrialUnitEngages(host, Place(30)));
    EXPECT_FALSE(display.Has(14197)) << "not before flag 4";
    SetFlag(4);
    // The garrison is the engaging side this time, and the scene plays all the same, so the hook
    // must not rely on the host being the attacker. Answering false lets the fight continue
    // although the garrison is now confused (state 6).
    EXPECT_FALSE(NotifyTrialUnitEngages(Place(30), host)) << "the attack goes on";
    EXPECT_TRUE(display.Has(14197));
    EXPECT_EQ(Place(30)->GetGarrisonState(), 6);
    display.Clear();
    NotifyTrialUnitEngages(host, Place(30));
    EXPECT_FALSE(display.Has(14197)) << "once";
}

// --- stage 23

TEST_F(TrialStagesThirdTest, StageTwentyThreesFallOf106Kills48AndConfuses61sSideOnce)
{
    LoadStage(23);
    // A fall to the wrong force comes first and must neither play the scene nor use it up, since
    // the next call still has to work.
    NotifyTrialFacilityFallen(Place(106), EventScript::Person(61)->GetForce());
    EXPECT_FALSE(display.Has(13892)) << "only a fall to 36's force";
    NotifyTrialFacilityFallen(Place(106), EventScript::Person(36)->GetForce());
    EXPECT_TRUE(display.Has(13892));
    EXPECT_EQ(EventScript::Person(48)->GetStatus(), kPersonDead);
    EXPECT_EQ(EventScript::Person(61)->GetUnitData()->GetState(), 6);
    display.Clear();
    NotifyTrialFacilityFallen(Place(106), EventScript::Person(36)->GetForce());
    EXPECT_FALSE(display.Has(13892)) << "once";
}

// --- finales

TEST_F(TrialStagesThirdTest, TheFinalesRallyOnlyWithFoundBits6To8)
{
    for (const auto& [stage, rally] : {std::pair {21, 13814u}, std::pair {22, 13847u}, std::pair {23, 13880u}}) {
        SCOPED_TRACE(stage);
        LoadStage(stage);
        GetGameConfig().SetStoryEvent(6, TRUE);
        GetGameConfig().SetStoryEvent(7, TRUE);
        RunTurn();
        EXPECT_FALSE(display.Has(rally)) << "two bits are not enough";
        // The stage is loaded afresh so that the next turn is its opening one again. With bits 6,
        // 7 and 8 all set, stage 21 must then show 13814 and also 13821.
        LoadStage(stage);
        for (int bit = 6; bit < 9; ++bit)
            GetGameConfig().SetStoryEvent(bit, TRUE);
        RunTurn();
        EXPECT_TRUE(display.Has(rally));
        EXPECT_TRUE(display.Has(rally + 7));
    }
}

TEST_F(TrialStagesThirdTest, AFinalesWinClearsBits6To8OnlyWhenAllThreeAreSetAndAlwaysSetsFinaleBit2)
{
    for (const bool all : {false, true}) {
        for (const TrialStageCase& c : Stages()) {
            // Stages with an ending bit of their own are passed over, which leaves the finales 21,
            // 22 and 23.
            if (c.ending >= 0)
                continue;
            SCOPED_TRACE(c.stage);
            LoadStage(c.stage);
            // The loop stops before 8 or before 9, so it sets either bits 6 and 7 or all three.
            for (int bit = 6; bit < (all ? 9 : 8); ++bit)
                GetGameConfig().SetStoryEvent(bit, TRUE);
            for (int person : c.aside)
                MoveTo(person, 38);
            for (int place : c.won)
                HandTo(place, LeaderOf(c.stage));
            for (int ruler : c.unseated)
                Unseat(ruler);
            RunTurn();
            EXPECT_TRUE(StageOver(c.over));
            EXPECT_TRUE(GetGameConfig().TestStoryClear(2));
            // Bit 6 stands for the group: after a win with all three bits it must be gone, after a
            // win with two it must remain.
            EXPECT_EQ(GetGameConfig().TestStoryEvent(6), !all);
        }
    }
}

// --- a new game from the demo data's stage file

TEST_F(TrialStagesThirdTest, ANewGameFromStageSixteensFileOpensAndItsAmbushDaySendsBothHostsOn37)
{
    // A fatal assertion inside a helper leaves only the helper, so the macro is needed to stop the
    // test when the stage file cannot be started. Everything below would otherwise read a world
    // that was never set up.
    ASSERT_NO_FATAL_FAILURE(NewGameFromDemoStageFile(16));
    EXPECT_EQ(GetGameProgress().GetStoryForce(), EventScript::Person(36)->GetForce()) << "the player leads 36's force";
    CUnitData* home = EventScript::Person(36)->GetUnitData();
    ASSERT_EQ(home->GetMorale(), 100);

    RunTurn();
    EXPECT_TRUE(display.Has(13584)) << "the opening";
    EXPECT_EQ(boxes.asked.size(), 1u) << "the goal's box";

    SetToday(222, 4, 1);
    RunTurn();
    EXPECT_TRUE(OnTheField(17));
    EXPECT_TRUE(OnTheField(125));
    // The starting 100 was asserted before any turn ran, so the 80 shows a loss of exactly 20 for
    // the leader's unit.
    EXPECT_EQ(home->GetMorale(), 80) << "the leader's side loses heart";
}

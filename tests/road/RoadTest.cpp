// The main road: the program plays twelve turns of the demo scenario end to
// end on the headless screen, the player ending each command phase with a
// click on the main panel's end-of-turn button. The straight run is made
// once for the tests that read it; the two child processes of the
// two-process test play meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "game/turn/ExecutionPhaseTask.h"
#include "tests/road/RoadChildRuns.h"
#include "tests/road/RoadRun.h"
#include "tests/road/RoadText.h"

namespace {

// A run's course follows every draw of the game: since the duellists' own
// joining rolls and the strategist's treasure advice drew anew, the game of
// seed 20240917 had no field unit treat its troops in twelve turns.
constexpr int kSeed = 20240924;
constexpr int kTurns = 12;
constexpr int kSaveAfterTurn = 3;
// A child run writes its body to the file this variable names.
constexpr const char* kBodyFileVariable = "VORN_ROAD_BODY_FILE";

RoadOptions StraightOptions()
{
    RoadOptions options;
    options.seed = kSeed;
    options.turns = kTurns;
    options.saveAfterTurn = kSaveAfterTurn;
    return options;
}

// The run went its whole way; what it showed on the way is for the caller.
void ExpectWholeRoad(const RoadResult& run)
{
    EXPECT_TRUE(run.started);
    // No tool joins the road: the game's channel only listened, in the run's own folder.
    EXPECT_TRUE(run.linkListenedInRunFolder);
    EXPECT_TRUE(run.linkGoneAtExit);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems);
    ASSERT_FALSE(run.body.empty()) << "the body was saved at the end";
}

bool WillRun(const char* suite, const char* name)
{
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& tests = *unit.GetTestSuite(i);
        for (int j = 0; j < tests.total_test_count(); ++j) {
            const testing::TestInfo& test = *tests.GetTestInfo(j);
            if (std::string(test.test_suite_name()) == suite && std::string(test.name()) == name)
                return test.should_run();
        }
    }
    return false;
}

// The two child runs of the two-process test.
CRoadChildRuns& Children()
{
    static CRoadChildRuns children(kBodyFileVariable);
    return children;
}

const RoadResult& StraightRun()
{
    static const RoadResult result = [] {
        if (!std::getenv(kBodyFileVariable) && WillRun("Road", "TheSameSeedGivesTheSameBodyInTwoOtherProcesses"))
            Children().Start({"RoadChild.*", "RoadChild.*"});
        return RunRoad(StraightOptions());
    }();
    return result;
}

} // namespace

TEST(Road, TheProgramStartsOnTheDemoFolderAndTheEndTurnButtonEndsEveryCommandPhase)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.openingPassed);
    EXPECT_TRUE(run.mapAndPanelShown) << "the new game shows the map and the panel with the player's force";
    EXPECT_EQ(run.playerTurns, kTurns + 1) << "the player's turn waited in each of the twelve turns and the next";
    EXPECT_EQ(run.clicksThatEndedTheTurn, kTurns) << "each click on the button ended the player's turn";
    // The first turn's patrol, given through the menu and its dialog by clicks.
    EXPECT_TRUE(run.patrol.given);
    EXPECT_TRUE(run.patrol.marked);
    EXPECT_GT(run.patrol.orderAfter, run.patrol.orderBefore);
    EXPECT_EQ(run.patrol.menuAfter, "disabled 本月已經執行過了。") << "message 6001";
    std::printf("idle passes: %d; modal dialogs answered: %zu%s\n", run.passes, run.dialogs.size(),
        Lines(run.dialogs).c_str());
}

namespace {

// The distance between two squares written "x,y", in steps of the map's eight
// directions.
int SquareDistance(const std::string& a, const std::string& b)
{
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (std::sscanf(a.c_str(), "%d,%d", &ax, &ay) != 2 || std::sscanf(b.c_str(), "%d,%d", &bx, &by) != 2)
        return -1;
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// The dialogs of a kind whose text holds the fragment.
int CountDialogs(const RoadResult& run, const std::string& kind, const std::string& fragment)
{
    int n = 0;
    for (const std::string& line : run.dialogs)
        n += line.rfind(kind, 0) == 0 && line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace

// The fragments are the demo data's texts of the turn's narration (5992) and
// of the end-turn question (6082), without the names they carry.
TEST(Road, EveryPlayerTurnOpensWithItsNarrationAndEveryClickAsksTheEndTurnQuestionOnce)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_EQ(CountDialogs(run, "narration ", "請下達本旬的指令"), run.playerTurns);
    EXPECT_EQ(CountDialogs(run, "box 2 ", "本旬的指令嗎"), run.clicksThatEndedTheTurn);
}

// The strategist's opening briefing (6071, 6074, 6075, 6076 and 6078 of the
// demo data, without the names and numbers they carry) is heard before the
// first turn's narration, in its order, and never again; his advice after
// each turn's narration is listed by turn.
TEST(Road, TheFirstTurnOpensWithTheStrategistsBriefingAndEveryTurnsAdviceIsListed)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const char* const briefing[] = {"請容在下稟報天下大勢", "不可不防", "可為外援", "內政方面，請聽在下細說",
        "望大人善加經營"};
    const char* const advice[] = {"敵軍正進攻", "恐難久守", "末將願率兵出擊", "當固守待援", "當堅守",
        "正可一戰", "何懼來敵", "鄰近敵軍兵力", "恐將不足", "賢才", "人才", "寶物", "年事"};
    std::vector<size_t> heard; // where each briefing line was heard
    std::vector<std::vector<std::string>> adviceByTurn;
    for (size_t i = 0; i < run.dialogs.size(); ++i) {
        const std::string& line = run.dialogs[i];
        if (line.rfind("narration ", 0) == 0 && line.find("請下達本旬的指令") != std::string::npos) {
            adviceByTurn.emplace_back();
            continue;
        }
        if (line.rfind("speech ", 0) != 0)
            continue;
        for (const char* text : briefing)
            if (line.find(text) != std::string::npos) {
                EXPECT_TRUE(adviceByTurn.empty()) << "the briefing again in turn " << adviceByTurn.size() << ": "
                                                  << line;
                heard.push_back(i);
            }
        for (const char* text : advice)
            if (!adviceByTurn.empty() && line.find(text) != std::string::npos)
                adviceByTurn.back().push_back(line);
    }
    EXPECT_EQ(heard.size(), std::size(briefing)) << Lines(run.dialogs);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(static_cast<int>(adviceByTurn.size()), run.playerTurns);
    for (size_t t = 0; t < adviceByTurn.size(); ++t)
        std::printf("turn %zu: the strategist's advice:%s\n", t + 1,
            adviceByTurn[t].empty() ? " none" : Lines(adviceByTurn[t]).c_str());
    // The demo's strategist has the keenest insight: he speaks from section
    // B on in half of the turns, so the run hears his advice.
    EXPECT_TRUE(std::any_of(adviceByTurn.begin() + std::min<size_t>(1, adviceByTurn.size()), adviceByTurn.end(),
        [](const std::vector<std::string>& advice) { return !advice.empty(); }))
        << "no advice after the first turn";
}

// After the third turn the player saves as a player would: the main
// button's function menu, 儲存, slot 7 on the save screen, yes to its note.
TEST(Road, TheSaveAfterTurnThreeIsMadeByClicksOnTheFunctionMenuAndTheSaveScreen)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const auto at = [&run](const std::string& line) {
        return std::find(run.dialogs.begin(), run.dialogs.end(), line) - run.dialogs.begin();
    };
    const auto menu = at("function menu, 儲存");
    const auto screen = at("save screen, slot 7");
    const auto note = at("save note, yes");
    ASSERT_LT(note, static_cast<std::ptrdiff_t>(run.dialogs.size())) << Lines(run.dialogs);
    EXPECT_LT(menu, screen);
    EXPECT_LT(screen, note);
    EXPECT_FALSE(run.save.empty());
}

// The person lists, successor and state-title choices open the program's
// list dialogs; each is answered by clicks and written down right after its
// request.
TEST(Road, EveryListDialogThatOpensIsAnsweredByClicks)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const std::vector<std::string>& lines = run.dialogs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool request = line.rfind("person list ", 0) == 0 || line.rfind("person selection ", 0) == 0
            || line.rfind("state titles ", 0) == 0;
        if (!request)
            continue;
        ASSERT_LT(i + 1, lines.size()) << line;
        EXPECT_EQ(lines[i + 1].rfind("list ", 0), 0u) << line << " was answered by " << lines[i + 1];
    }
}

// A captive's fate and an offer of service open the program's treatment
// dialogs, each answered by a click right after its request.
TEST(Road, EveryTreatmentQuestionOpensItsDialogAndIsAnsweredByAClick)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const std::vector<std::string>& lines = run.dialogs;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "captive" && lines[i] != "offer of service")
            continue;
        ASSERT_LT(i + 1, lines.size()) << lines[i];
        EXPECT_EQ(lines[i + 1].rfind("treatment ", 0), 0u) << lines[i] << " was answered by " << lines[i + 1];
    }
}

// In the second turn the player rewards two officers by clicks (his city,
// 任免, 褒獎, 對象武將, two rows, 決定, 執行): their loyalty has risen once
// the execution phase after the order has run.
TEST(Road, TwoOfficersRewardedByClicksAreMoreLoyalAfterTheExecutionPhase)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_EQ(run.rewards.size(), 2u) << Lines(run.dialogs);
    for (const RoadReward& reward : run.rewards) {
        SCOPED_TRACE(reward.person);
        EXPECT_GT(reward.loyaltyAfter, reward.loyaltyChosen);
    }
}

// In the eighth turn, once the third turn's sortie is over and its officers
// are home, the player moves two officers by clicks (his city, 人材, 移動,
// 目標設施, the map's 一覽, the first facility, 執行武將, two rows, 決定,
// 執行): once they have walked there they are based at the destination.
TEST(Road, TwoOfficersMovedByClicksAreBasedAtTheDestinationOnceArrived)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const RoadPlayerMove& move = run.playerMove;
    ASSERT_EQ(move.persons.size(), 2u) << Lines(run.dialogs);
    EXPECT_GE(move.destination, 0);
    EXPECT_GT(move.dayArrived, move.dayGiven) << "they walk at least one execution phase";
}

// In the second turn, after the reward, the player encourages his field
// unit by clicks (his city, 計略, 激勵, the unit chosen in the target list
// when his builder is in reach too, 執行 with the preset officer): the
// unit is marked on the map while the dialog is open, still after the
// target's pick, and not after the dialog; its morale has risen once the
// agent arrived.
TEST(Road, AUnitEncouragedByClicksGainsMoraleWhenTheAgentArrives)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const RoadEncouragement& encouragement = run.encouragement;
    ASSERT_TRUE(encouragement.given) << Lines(run.dialogs);
    ASSERT_GE(encouragement.unit, 0) << Lines(run.dialogs);
    EXPECT_GT(encouragement.marksWhileOpen, 0);
    EXPECT_EQ(encouragement.ownMarksWhileOpen, encouragement.marksWhileOpen) << "an own unit, marked as friendly";
    EXPECT_EQ(encouragement.marksWithTarget, encouragement.marksWhileOpen) << "the target's pick keeps them";
    EXPECT_EQ(encouragement.marksAfter, 0);
    ASSERT_GE(encouragement.moraleAfter, 0) << "the agent did not arrive";
    EXPECT_GT(encouragement.moraleAfter, encouragement.moraleChosen);
}

// In the fifth turn the player gives funds by clicks (his city, 外交, 贈與,
// the friendliest force none of his units attacks, 資金 with the pad's 最大,
// 執行): the envoy sets out with the gift, and the force gains it at his
// meeting. The demo's diplomat, the most funds and a sworn friend make the
// gift's chance certain, so the receiver's pre-rolled answer cannot refuse it.
TEST(Road, AGiftOfFundsGivenByClicksReachesTheReceivingForceAtTheEnvoysMeeting)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const RoadGift& gift = run.gift;
    ASSERT_TRUE(gift.given) << Lines(run.dialogs);
    ASSERT_GE(gift.envoy, 0) << Lines(run.dialogs);
    ASSERT_GE(gift.target, 0);
    EXPECT_EQ(gift.funds, 10000) << "the pad's 最大 takes the most a gift may hold";
    EXPECT_GE(gift.chance, 100) << "envoy " << gift.envoy << ", force " << gift.target;
    ASSERT_TRUE(gift.dispatched) << "the envoy never set out with the gift";
    ASSERT_GE(gift.fundsAfter, 0) << "the envoy's meeting did not end within the run";
    EXPECT_GE(gift.fundsAfter - gift.fundsBefore, gift.funds) << "the receiving force refused the gift";
}

// In the third turn the player sends a sortie by clicks (his city, 軍事,
// 出征, two officers, 執行, the nearest facility of another force clicked,
// a relay square beside the way, the facility again, the policy's 執行): the
// unit it forms stands on the map with those officers, the chosen formation
// and an attack order on that facility, and the execution phases that follow
// move it square by square by the relay square to the facility, which it
// takes, or besieges until it stands in the field or comes home.
TEST(Road, ASortieGivenByClicksFormsAUnitThatMarchesOnItsTargetInTheExecutionPhases)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const RoadPlayerSortie& sortie = run.playerSortie;
    ASSERT_TRUE(sortie.given) << Lines(run.dialogs);
    ASSERT_NE(sortie.unit, -1) << "the unit formed";
    ASSERT_FALSE(sortie.officers.empty());
    std::vector<int> chosen = sortie.officers;
    std::vector<int> members = sortie.members;
    std::sort(chosen.begin(), chosen.end());
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, chosen);
    EXPECT_EQ(sortie.unitFormation, sortie.formation);
    EXPECT_EQ(sortie.order, 38);
    EXPECT_EQ(sortie.orderTarget, sortie.target);
    // The next execution phase moves it square by square.
    ASSERT_GE(sortie.marched.size(), 2u) << "it marched in the execution phase";
    EXPECT_EQ(sortie.marched.front(), sortie.squares.front()) << "from where it was formed";
    EXPECT_FALSE(sortie.lostInTheField) << "the squares it marched:" << Lines(sortie.marched);
    // Beside its walls: a city stands on the 3 x 3 squares around its own.
    const bool reached = std::any_of(sortie.marched.begin(), sortie.marched.end(),
        [&sortie](const std::string& square) { return SquareDistance(square, sortie.targetSquare) <= 2; });
    EXPECT_TRUE(sortie.tookTarget || reached) << "it reached its target at " << sortie.targetSquare
                                              << Lines(sortie.marched);
    // The relay square bends its march: after the next execution phase it
    // still stands on the map, and it went for the relay square first.
    ASSERT_FALSE(sortie.relay.empty()) << Lines(run.dialogs);
    EXPECT_EQ(sortie.chase, sortie.relay) << "the unit heads for the relay square first";
    ASSERT_GE(sortie.squares.size(), 2u) << "it stands on the map after the next execution phase";
    EXPECT_LT(SquareDistance(sortie.marched[1], sortie.relay), SquareDistance(sortie.marched[0], sortie.relay))
        << "its first step went towards the relay square" << Lines(sortie.marched);
    std::printf("the sortie's march by %s:%s\nafter each execution phase:%s\n%s\n", sortie.relay.c_str(),
        Lines(sortie.marched).c_str(), Lines(sortie.squares).c_str(),
        sortie.tookTarget ? "it took its target" : sortie.cameHome ? "it came home" : "it stands in the field");
}

// In his fourth turn the player gives a construction by clicks (on his
// second city, 建設, the party's first two officers, the works list's 陣,
// 執行; on the map the one square of the vacant slot's region the 陣 can
// take, clicked twice; the policy's 執行): a works unit of those officers
// stands on its works order for that square, and after the next execution
// phase it still does, nearer the site or already building there. In his
// sixth turn he orders that unit back with 進軍 by clicks (the unit, its
// menu's 進軍, an own facility clicked twice, the policy's 執行): it
// advances on that facility.
TEST(Road, AConstructionGivenByClicksSendsAWorksUnitToItsSiteAndItsAdvanceByClicksTakesItToAFacility)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    const RoadConstruction& construction = run.construction;
    ASSERT_TRUE(construction.given) << Lines(run.dialogs);
    EXPECT_EQ(construction.kind, 6) << "the 陣";
    ASSERT_NE(construction.unit, -1) << "the works unit formed";
    std::vector<int> chosen = construction.officers;
    std::vector<int> members = construction.members;
    std::sort(chosen.begin(), chosen.end());
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, chosen);
    EXPECT_TRUE(construction.worksUnit);
    EXPECT_EQ(construction.order, 40) << "the 陣's works order";
    EXPECT_EQ(construction.orderSite, construction.site);
    ASSERT_GE(construction.distances.size(), 2u) << "on its works order after the next execution phase";
    EXPECT_TRUE(construction.distances[1] < construction.distances[0] || construction.distances[1] <= 5)
        << "it marched on its site or builds there" << Lines(construction.squares);
    std::printf("the works unit's squares:%s\n", Lines(construction.squares).c_str());

    const RoadReorder& reorder = run.reorder;
    ASSERT_TRUE(reorder.given) << Lines(run.dialogs);
    EXPECT_EQ(reorder.unit, construction.unit);
    EXPECT_EQ(reorder.orderBefore, 40);
    EXPECT_EQ(reorder.orderAfter, 39) << "進軍";
    EXPECT_EQ(reorder.orderTargetAfter, reorder.target);
}

TEST(Road, AfterTheFirstTurnTheScreenMatchesItsStoredPicture)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_GT(run.afterFirstTurn.width, 0);
    EXPECT_TRUE(ImageDiff().Matches(run.afterFirstTurn, "road_after_first_turn"));
}

TEST(Road, TheCloseButtonAnsweredYesShowsTheMakersLogoForTwoSecondsThenExitsWithCodeZero)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.closed);
    EXPECT_TRUE(run.logoShown);
    EXPECT_GE(run.logoMilliseconds, 2000u);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Road, TwelveTurnsMoveTheDateTwelveTimesTenDaysAndTheFirstRunsTheYearAndTheQuarter)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_EQ(run.endDayCount - run.startDayCount, 120);
    ASSERT_EQ(run.months.size(), static_cast<size_t>(kTurns + 1)) << "a month task at every turn";
    for (size_t i = 0; i < run.months.size(); ++i) {
        const RoadMonth& month = run.months[i];
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        EXPECT_EQ(month.dayCount, run.startDayCount + 10 * static_cast<int>(i));
        const bool quarterStart = month.day == 1 && (month.month - 1) % 3 == 0;
        EXPECT_EQ(month.quarterly, quarterStart);
        EXPECT_EQ(month.quarterRoutinesRan, quarterStart);
        EXPECT_EQ(month.yearRoutineRan, month.day == 1 && month.month == 1);
    }
    EXPECT_TRUE(run.months[0].yearRoutineRan && run.months[0].quarterRoutinesRan)
        << "the first turn, day 1 of month 1, runs the yearly and quarterly steps";
    // The month tasks ran the real event sets: what fired is listed.
    std::string fired;
    for (int number : run.events) {
        EXPECT_TRUE(number >= 0 && number <= 104) << number;
        fired += std::to_string(number) + " ";
    }
    RecordProperty("events", fired);
    std::printf("events that fired: %s\n", fired.empty() ? "none" : fired.c_str());
}

TEST(Road, EveryExecutionPhasePlaysItsQueueOutAndResetsTheArena)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_EQ(run.executions.size(), static_cast<size_t>(kTurns));
    for (size_t i = 0; i < run.executions.size(); ++i) {
        const RoadExecution& phase = run.executions[i];
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        EXPECT_GT(phase.arenaBeforePlayback, 0u) << "the ten days left records";
        EXPECT_TRUE(phase.playedBack);
        EXPECT_TRUE(phase.ended);
        EXPECT_TRUE(phase.queueEmptyAfterPlayback);
        EXPECT_EQ(phase.arenaAfterPlayback, 0u);
    }
}

TEST(Road, EveryTurnPlaysBothPhasesSlideShowsAndMonthFourChangesTheSeason)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    // The command phase's banner is picture 6073, the execution phase's 6074.
    EXPECT_GE(std::count(run.slideShows.begin(), run.slideShows.end(), 6073), kTurns);
    EXPECT_EQ(std::count(run.slideShows.begin(), run.slideShows.end(), 6074), kTurns);
    EXPECT_EQ(run.seasonChanges, (std::vector<int> {1}));
}

// Force 1's army marches on force 2's palisade and besieges it: it opens its
// engagement in the first execution phase, and each phase wears the palisade
// down further until the raid breaks off (force 1 rescues it with troops, but
// its morale gives out under the siege and the stratagems of the computer
// forces, after six or seven phases as the run's draws fall); the palisade
// never recovers within the run.
TEST(Road, TheComputerRaidMarchesAndFightsInTheExecutionPhases)
{
    constexpr size_t kLeastSiegePhases = 5;
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_GE(run.executions.size(), kLeastSiegePhases);
    EXPECT_TRUE(run.executions.front().raiderAttacking);
    int before = std::numeric_limits<int>::max();
    size_t siegePhases = 0;
    for (size_t i = 0; i < run.executions.size(); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        const int durability = run.executions[i].siegedDurability;
        EXPECT_LE(durability, before);
        if (durability < before && siegePhases == i)
            ++siegePhases;
        before = durability;
    }
    EXPECT_GE(siegePhases, kLeastSiegePhases) << "the phases that wore the palisade down from the first on";
}

// The demo officers of ranks 5-9 have learned tactics. The raid, and the
// field units of forces 2 and 3 that march on each other, encourage and
// treat while they march (their support sequences), and the player's
// builder, on his works order out of battle, runs his in every phase; the field units' fight
// over several turns and the sortie's siege of a garrisoned city exchange
// losses, and every exchange in which the rules let a side use tactics runs
// that side's tactic sequence. Both officers of each field unit stand in the
// front row: duels open the field fight's sequences, each leaving its
// script; the field units encourage (28) and treat (29) their troops. What
// ran and fired is listed.
TEST(Road, TheFightsRunTacticSequencesAndTheMarchingUnitsTheirSupportSequences)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_EQ(run.executions.size(), static_cast<size_t>(kTurns));
    ASSERT_EQ(run.tacticsFired.size(), 42u);
    std::string fired;
    for (size_t n = 0; n < run.tacticsFired.size(); ++n)
        if (run.tacticsFired[n] > 0)
            fired += std::to_string(n) + " x" + std::to_string(run.tacticsFired[n]) + " ";
    std::string phases;
    RoadExecution before;
    int phasesFought = 0;
    int phasesWithDuels = 0;
    int phasesWithSupportTactics = 0;
    for (size_t i = 0; i < run.executions.size(); ++i) {
        const RoadExecution& phase = run.executions[i];
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        const int duels = phase.duels - before.duels;
        phases += " " + std::to_string(phase.tacticSequences - before.tacticSequences) + "/"
            + std::to_string(phase.supportSequences - before.supportSequences) + "/"
            + std::to_string(phase.fights - before.fights) + "/" + std::to_string(phase.fightsAsked - before.fightsAsked)
            + "/" + std::to_string(phase.fightsWithSequence - before.fightsWithSequence) + "/" + std::to_string(duels)
            + "/" + std::to_string(phase.supportTacticsFired - before.supportTacticsFired);
        EXPECT_EQ(phase.fightsWithSequence, phase.fightsAsked) << "an exchange that may use tactics ran no sequence";
        EXPECT_GT(phase.supportSequences, before.supportSequences) << "no support sequence ran in the phase";
        // A duel opens a fight's tactic sequence and writes its script then.
        EXPECT_EQ(phase.duelScripts - before.duelScripts, static_cast<size_t>(duels))
            << "a duel of the phase left no script in it";
        if (duels > 0) {
            EXPECT_GT(phase.fightsWithSequence, before.fightsWithSequence) << "a duel outside any fight";
        }
        phasesFought += phase.fightsAsked > before.fightsAsked ? 1 : 0;
        phasesWithDuels += duels > 0 ? 1 : 0;
        phasesWithSupportTactics += phase.supportTacticsFired > before.supportTacticsFired ? 1 : 0;
        before = phase;
    }
    std::printf("by phase, sequences/support sequences/exchanges/with tactics allowed/with a sequence/duels/support "
                "tactics fired:%s; phases with fights %d, with duels %d, with support tactics fired %d of %zu; "
                "tactics fired: %s; duel scripts: %zu\n",
        phases.c_str(), phasesFought, phasesWithDuels, phasesWithSupportTactics, run.executions.size(),
        fired.empty() ? "none" : fired.c_str(), run.duelScripts.size());
    EXPECT_GT(run.executions.front().supportSequences, 0);
    EXPECT_GE(phasesFought, 3) << "the field fight goes on over several turns";
    EXPECT_GT(run.tacticsFired[28], 0) << "encouragement fired";
    EXPECT_GT(run.tacticsFired[29], 0) << "treatment fired";
    EXPECT_GT(run.tacticsFired[41], 0) << "a duel was fought";
    EXPECT_EQ(run.duelScripts.size(), static_cast<size_t>(run.tacticsFired[41])) << "each duel wrote its script";
    for (const std::vector<std::string>& script : run.duelScripts) {
        ASSERT_GT(script.size(), 1u) << "a header and the fighters";
        EXPECT_EQ(script.front().rfind("header", 0), 0u);
    }
}

TEST(Road, BothDataFolderChecksStayEmptyOverTheWholeRun)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.missingFiles.empty()) << Lines(run.missingFiles);
    EXPECT_TRUE(run.missingMessages.empty()) << Lines(run.missingMessages);
}

// The computer forces play through the computer player: its assessment
// ranks every force record (50 for the strongest, one less for each next).
TEST(Road, TheComputerForcesPlayAndEveryForceIsRanked)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_GT(run.computerForces, 0);
    int ranked = 0;
    for (int points : run.rankingPoints) {
        if (points < 0)
            continue;
        ++ranked;
        EXPECT_GE(points, 1);
        EXPECT_LE(points, 50);
    }
    EXPECT_GE(ranked, run.computerForces) << "the player's forces are ranked too";
}

// The computer forces work their cities: twelve turns raise public order,
// commerce or troops in most of them, and no treasury leaves its range.
TEST(Road, TheComputerCitiesAreWorkedAndNoForcesSuppliesLeaveTheirRange)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.suppliesOutOfRange.empty()) << Lines(run.suppliesOutOfRange);
    int kept = 0;
    int gained = 0;
    for (const RoadCity& before : run.computerCitiesAtStart) {
        for (const RoadCity& after : run.computerCitiesAtEnd) {
            if (after.index != before.index)
                continue;
            ++kept;
            if (after.order > before.order || after.commerce > before.commerce || after.troops > before.troops)
                ++gained;
        }
    }
    ASSERT_GT(kept, 0);
    EXPECT_GT(gained * 2, kept) << gained << " of " << kept << " computer cities gained";
}

// On 高級 the computer's sorties open on day 60: force 2, whose city 5 holds
// troops enough, forms a unit there and sends it against a facility of a
// force hostile to it (force 3's city 7 next to it) within the twelve turns.
TEST(Road, AComputerForceSortiesAgainstAHostileForcesFacility)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    ASSERT_FALSE(run.sorties.empty());
    bool hostile = false;
    for (const RoadSortie& sortie : run.sorties) {
        std::printf("sortie: day %d, force %d, unit %d against facility %d of force %d%s\n",
            sortie.dayCount - run.startDayCount, sortie.force, sortie.unit, sortie.target, sortie.targetForce,
            sortie.hostile ? ", hostile" : "");
        EXPECT_GE(sortie.dayCount - run.startDayCount, 60) << "not before the sorties open";
        EXPECT_GE(sortie.unit, 250) << "a unit";
        EXPECT_LT(sortie.target, 250) << "a facility";
        hostile = hostile || (sortie.hostile && sortie.targetForce >= 0 && sortie.targetForce != sortie.force);
    }
    EXPECT_TRUE(hostile) << "a sortie marches on a facility that a hostile force holds";
    // The move planner's officers walk to the facilities below their quota.
    for (const RoadSortie& move : run.officerMoves)
        std::printf("officer move: day %d, force %d, agent %d to facility %d\n", move.dayCount - run.startDayCount,
            move.force, move.unit, move.target);
    EXPECT_FALSE(run.officerMoves.empty()) << "no computer officer moved";
}

// The program renews the facilities' construction values with the map's
// adjacency.
TEST(Road, TheFacilitiesCarryConstructionValues)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    EXPECT_GT(run.facilitiesWithConstructionValue, 0);
}

TEST(Road, TheSameSeedGivesTheSameBodyInASecondRunOfTheProcess)
{
    const RoadResult& first = StraightRun();
    ExpectWholeRoad(first);
    const RoadResult second = RunRoad(StraightOptions());
    ExpectWholeRoad(second);
    EXPECT_TRUE(first.body == second.body) << FirstDifference(first.body, second.body);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(first.sorties, second.sorties);
    EXPECT_EQ(first.officerMoves, second.officerMoves);
    EXPECT_EQ(first.tacticsFired, second.tacticsFired);
    EXPECT_FALSE(first.duelScripts.empty());
    EXPECT_EQ(first.duelScripts, second.duelScripts);
}

TEST(Road, TheSameSeedGivesTheSameBodyInTwoOtherProcesses)
{
    const RoadResult& run = StraightRun();
    ExpectWholeRoad(run);
    CRoadChildRuns& children = Children();
    children.Wait();
    ASSERT_EQ(children.GetCount(), 2u);
    for (size_t i = 0; i < children.GetCount(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i + 1));
        EXPECT_EQ(children.GetCode(i), 0);
        const std::vector<BYTE> body = children.ReadBody(i);
        EXPECT_TRUE(body == run.body) << FirstDifference(body, run.body);
    }
}

TEST(Road, AGameSavedAfterTurnThreeAndLoadedPlaysOnToTheSameBodyAfterTurnTwelve)
{
    const RoadResult& straight = StraightRun();
    ExpectWholeRoad(straight);
    ASSERT_FALSE(straight.save.empty()) << "saved after turn three";
    RoadOptions options = StraightOptions();
    options.saveAfterTurn = 0;
    options.seed = kSeed + 1; // the loaded game's generator is the saved state, not the seed
    options.loadSave = &straight.save;
    options.loadedState = straight.savedState;
    options.loadedTurns = kSaveAfterTurn;
    const RoadResult loaded = RunRoad(options);
    ExpectWholeRoad(loaded);
    EXPECT_EQ(loaded.playerTurns, kTurns - kSaveAfterTurn + 1);
    EXPECT_TRUE(loaded.body == straight.body) << FirstDifference(loaded.body, straight.body);
    // The sortie's unit, on the map when the game was saved, comes back as it was.
    const std::string sortieUnit = "unit " + std::to_string(straight.playerSortie.unit) + " ";
    EXPECT_NE(straight.playerUnitsAtSave.find(sortieUnit), std::string::npos) << straight.playerUnitsAtSave;
    EXPECT_EQ(loaded.playerUnitsAtFirstWait, straight.playerUnitsAtSave);
    std::vector<RoadSortie> afterSave;
    for (const RoadSortie& sortie : straight.sorties)
        if (sortie.dayCount >= loaded.startDayCount)
            afterSave.push_back(sortie);
    EXPECT_EQ(loaded.sorties, afterSave);
    EXPECT_TRUE(loaded.missingFiles.empty()) << Lines(loaded.missingFiles);
    EXPECT_TRUE(loaded.missingMessages.empty()) << Lines(loaded.missingMessages);
}

// A faster machine on a real clock draws a frame in only some of its idle
// passes (at 40 ms a pass, in two of five), so the tasks step more often
// between two frames; what the map shows draws on its own generator, and the
// world comes out the same.
TEST(Road, FramesDrawnInTwoPassesOfFiveGiveTheSameBodyAfterTurnThree)
{
    const RoadResult& straight = StraightRun();
    ExpectWholeRoad(straight);
    ASSERT_FALSE(straight.bodyAtSave.empty()) << "the body when the save was made after turn three";
    RoadOptions options = StraightOptions();
    options.turns = kSaveAfterTurn;
    options.saveAfterTurn = 0;
    options.passMilliseconds = 40;
    const RoadResult faster = RunRoad(options);
    ExpectWholeRoad(faster);
    EXPECT_GT(faster.passes, straight.passesAtSave) << "more passes for the frames the playback waits for";
    EXPECT_TRUE(faster.body == straight.bodyAtSave) << FirstDifference(faster.body, straight.bodyAtSave);
}

// Run only as the child of the test above.
TEST(RoadChild, PlaysTheStraightRoadAndWritesItsBody)
{
    const char* path = std::getenv(kBodyFileVariable);
    if (!path)
        GTEST_SKIP() << "run by the two-process test";
    const RoadResult run = RunRoad(StraightOptions());
    ExpectWholeRoad(run);
    EXPECT_TRUE(WriteChildBody(path, run.body));
}

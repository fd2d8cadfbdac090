// The long road: the program plays twenty-four turns of the demo scenario
// (the player's sworn friend made to hold out, so that a computer force's
// proposal reaches the player) from the logo to the window's close button,
// the player giving a command of every family by clicks while the computer
// forces act. The straight run is
// made once in this process while two child processes play meanwhile: the
// same run, and a run in which the player saves after the twelfth turn
// through the in-game save screen, quits to the main menu, loads the save
// from the start-up screens and plays the last twelve turns. All three end
// with the same body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/road/RoadChildRuns.h"
#include "tests/road/RoadRun.h"
#include "tests/road/RoadText.h"
#include "tools/demodata/DemoWorld.h"

namespace {

// A seed whose game has a hostile field unit within the player's reach
// after the twelfth turn, and a fight with it that fires a tactic.
constexpr int kSeed = 20240924;
constexpr int kTurns = 24;
constexpr int kSaveAfterTurn = 12;
// A child run writes its body to the file this variable names.
constexpr const char* kBodyFileVariable = "VORN_LONG_ROAD_BODY_FILE";

// The demo scenario with the player's sworn friend (force 3) holding out:
// its two cities better manned and its stores fuller, so that it still
// stands when the computer's diplomacy opens and its envoy asks the player
// for help against the force that besieges it. In the demo's own scenario
// it falls before then, and no computer force has a proposal for the player.
constexpr int kFriendCities[] = {6, 7};
constexpr int kFriendCityTroops = 20000;
constexpr int kFriendProvisions = 60000;
// And the officers of the player's ruler's city who know no tactic have
// learned a charge (0), so that the fights of a sortie from there fire
// tactics, whichever of them it takes.
constexpr int kPlayerForce = 0;
constexpr int kCharge = 0;
constexpr int kNoTactic = 0xFFFF;

ScenarioBuilder MakeLongScenario()
{
    ScenarioBuilder scenario = demodata::MakeDemoScenario();
    for (const int city : kFriendCities)
        scenario.cities[static_cast<size_t>(city)].troops = kFriendCityTroops;
    scenario.forces[static_cast<size_t>(demodata::kDemoFriendForce)].provisions = kFriendProvisions;
    const auto ruler = std::find_if(scenario.persons.begin(), scenario.persons.end(),
        [](const ScenarioPerson& p) { return p.status == 0 && p.loyaltyForce == kPlayerForce; });
    for (ScenarioPerson& p : scenario.persons)
        if (ruler != scenario.persons.end() && p.loyaltyForce == kPlayerForce && p.status > 0 && p.status <= 3
            && p.unitMapId == ruler->unitMapId && p.assignedTactic == kNoTactic) {
            p.assignedTactic = kCharge;
            p.learnedTactics = {kCharge};
        }
    return scenario;
}

RoadOptions LongOptions(bool quitAndLoad)
{
    RoadOptions options;
    static const ScenarioBuilder scenario = MakeLongScenario();
    options.scenario = &scenario;
    options.seed = kSeed;
    options.turns = kTurns;
    options.saveAfterTurn = kSaveAfterTurn;
    options.quitAndLoadAfterSave = quitAndLoad;
    return options;
}

void ExpectWholeRoad(const RoadResult& run)
{
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems);
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.missingFiles.empty()) << Lines(run.missingFiles);
    EXPECT_TRUE(run.missingMessages.empty()) << Lines(run.missingMessages);
    ASSERT_FALSE(run.body.empty()) << "the body was saved at the end";
}

// The two child runs: the same run, and the one saved, quit and loaded.
CRoadChildRuns& Children()
{
    static CRoadChildRuns children(kBodyFileVariable);
    return children;
}

const RoadResult& LongRun()
{
    static const RoadResult result = [] {
        if (!std::getenv(kBodyFileVariable))
            Children().Start({"LongRoadChild.PlaysTheStraightRoad*", "LongRoadChild.SavesQuitsLoads*"});
        return RunRoad(LongOptions(false));
    }();
    return result;
}

void WriteBody(const RoadResult& run)
{
    EXPECT_TRUE(WriteChildBody(std::getenv(kBodyFileVariable), run.body));
}

} // namespace

// From the logo and the main menu's clicks to the twenty-fifth wait of the
// player's turn, every turn ended by the end-of-turn button, then the close
// button; the data folder checks stay empty.
TEST(LongRoad, TwentyFourTurnsPlayFromTheMainMenuToTheCloseButton)
{
    const RoadResult& run = LongRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.mapAndPanelShown);
    EXPECT_EQ(run.playerTurns, kTurns + 1);
    EXPECT_EQ(run.clicksThatEndedTheTurn, kTurns);
    EXPECT_EQ(run.endDayCount - run.startDayCount, 10 * kTurns);
    EXPECT_EQ(run.executions.size(), static_cast<size_t>(kTurns));
    std::printf("idle passes: %d; modal dialogs answered: %zu%s\n", run.passes, run.dialogs.size(),
        Lines(run.dialogs).c_str());
}

// Domestic: the first turn's patrol and a later turn's commerce; military:
// the sortie; personnel: the reward and the move; stratagem: the
// encouragement; diplomacy: the gift; construction: the 陣. Each through the
// city's command menu and the command's own dialogs, by clicks.
TEST(LongRoad, ThePlayerGivesACommandOfEveryFamilyByClicks)
{
    const RoadResult& run = LongRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.patrol.given);
    const RoadCommerce& commerce = run.commerce;
    ASSERT_TRUE(commerce.given) << Lines(run.dialogs);
    EXPECT_EQ(commerce.officers.size(), 2u);
    EXPECT_TRUE(commerce.marked) << "the city carries the month's commerce mark";
    EXPECT_GT(commerce.commerceAfter, commerce.commerceBefore);
    EXPECT_TRUE(run.playerSortie.given);
    EXPECT_NE(run.playerSortie.unit, -1);
    EXPECT_EQ(run.rewards.size(), 2u);
    EXPECT_EQ(run.playerMove.persons.size(), 2u);
    EXPECT_TRUE(run.encouragement.given);
    EXPECT_TRUE(run.gift.given);
    EXPECT_TRUE(run.construction.given);
    EXPECT_NE(run.construction.unit, -1);
}

// After the twelfth turn the player switches the battle animations on by
// clicks (the function menu's ＶＸ設定), then sends a sortie by clicks
// against a unit of a hostile force in the field (his city, 軍事, 出征, the
// officers who charge or shoot, the unit clicked twice on the map): his unit
// marches and meets it. Where the view shows no such unit, or his unit comes
// home without meeting one, he sends it in a later turn. A tactic fired in a
// fight of his plays its battle scene: the scene becomes the active window,
// and each one ends.
TEST(LongRoad, ASortieOnAFieldUnitGivenByClicksMeetsItAndItsFightsPlayABattleScene)
{
    const RoadResult& run = LongRun();
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.animationsSwitchedOn) << Lines(run.dialogs);
    const RoadPlayerSortie& sortie = run.fieldSortie;
    ASSERT_TRUE(sortie.given) << Lines(run.dialogs);
    ASSERT_NE(sortie.unit, -1) << "the unit formed";
    EXPECT_GE(sortie.target, 250) << "a unit";
    EXPECT_GE(sortie.metFieldUnit, 250) << Lines(sortie.marched);
    std::printf("the sortie on unit %d of force %d met unit %d; its march:%s\nbattle scenes: %d, ended: %d\n",
        sortie.target, sortie.targetForce, sortie.metFieldUnit, Lines(sortie.marched).c_str(), run.battleScenes,
        run.battleScenesEnded);
    EXPECT_GT(run.battleScenes, 0) << "no battle scene became the active window";
    EXPECT_EQ(run.battleScenesEnded, run.battleScenes) << "a battle scene did not end";
}

// The computer forces sortie and work their cities: each domestic command
// they carried out is counted once, by the work mark it put on its city. A
// computer force's proposal reaches the player in the answer dialog (the
// sworn friend's request for help, as it holds out), and each one is
// answered by the click on 拒絕, its dialog ending; they are listed.
TEST(LongRoad, TheComputerForcesSortieAndWorkTheirCities)
{
    const RoadResult& run = LongRun();
    ExpectWholeRoad(run);
    EXPECT_FALSE(run.sorties.empty());
    EXPECT_FALSE(run.computerDomestic.empty());
    std::printf("computer sorties: %zu; computer domestic commands: %zu%s\nproposals to the player: %zu\n",
        run.sorties.size(), run.computerDomestic.size(), Lines(run.computerDomestic).c_str(), run.proposals.size());
    for (const RoadProposal& p : run.proposals) {
        const std::string what = p.gift ? "a gift of " + p.offer : p.request ? "a request on " + p.place : "a proposal";
        std::printf("  day %d, force %s: %s, %s\n", p.dayCount, p.from.c_str(), what.c_str(),
            p.answered ? "refused (拒絕)" : "not answered");
    }
    ASSERT_FALSE(run.proposals.empty()) << "no computer force's proposal reached the player's answer dialog";
    for (const RoadProposal& p : run.proposals) {
        EXPECT_FALSE(p.from.empty()) << "the answer dialog of day " << p.dayCount << " names no proposing force";
        EXPECT_TRUE(p.answered) << "the answer dialog of day " << p.dayCount << " did not end on 拒絕";
    }
}

// Two runs of one seed in two other processes: the same run, and one saved
// after the twelfth turn, quit to the main menu and loaded from the
// start-up screens; both end with this process's body.
TEST(LongRoad, TheSameSeedGivesTheSameBodyInTwoOtherProcessesOneSavedQuitAndLoaded)
{
    const RoadResult& run = LongRun();
    ExpectWholeRoad(run);
    CRoadChildRuns& children = Children();
    children.Wait();
    ASSERT_EQ(children.GetCount(), 2u);
    const char* const names[] = {"straight", "saved, quit and loaded"};
    for (size_t i = 0; i < children.GetCount(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(children.GetCode(i), 0);
        const std::vector<BYTE> body = children.ReadBody(i);
        EXPECT_TRUE(body == run.body) << FirstDifference(body, run.body);
    }
}

// Run only as the children of the test above.
TEST(LongRoadChild, PlaysTheStraightRoadAndWritesItsBody)
{
    if (!std::getenv(kBodyFileVariable))
        GTEST_SKIP() << "run by the two-process test";
    const RoadResult run = RunRoad(LongOptions(false));
    ExpectWholeRoad(run);
    WriteBody(run);
}

TEST(LongRoadChild, SavesQuitsLoadsAndWritesItsBody)
{
    if (!std::getenv(kBodyFileVariable))
        GTEST_SKIP() << "run by the two-process test";
    const RoadResult run = RunRoad(LongOptions(true));
    ExpectWholeRoad(run);
    EXPECT_TRUE(run.reloaded);
    const auto at = [&run](const std::string& line, std::ptrdiff_t from) {
        return std::find(run.dialogs.begin() + from, run.dialogs.end(), line) - run.dialogs.begin();
    };
    const auto save = at("save screen, slot 7", 0);
    const auto quit = at("function menu, 初始設定", save);
    const auto menu = at("main menu, load", quit);
    const auto load = at("load screen, slot 7", menu);
    EXPECT_LT(load, static_cast<std::ptrdiff_t>(run.dialogs.size())) << Lines(run.dialogs);
    EXPECT_EQ(run.clicksThatEndedTheTurn, kTurns);
    WriteBody(run);
}

// The front road: the program plays twelve turns of the front scenario (the
// demo world with a standing line of field units of two computer forces at
// war) end to end on the headless screen, the player only ending his turns.
// Every execution phase fights unit against unit with tactic sequences,
// duels and support tactics. The run is made once in this process while a
// child process plays the same run; both end with the same body and the
// same duel scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/road/FrontScenario.h"
#include "tests/road/RoadChildRuns.h"
#include "tests/road/RoadRun.h"
#include "tests/road/RoadText.h"

namespace {

// A front thins out as its units fall; the seed is one whose front still
// fights, duels and supports in the last phase.
constexpr int kSeed = 8;
constexpr int kTurns = 12;
// The clock moves 10 ms a pass, so that most passes draw no frame: the same
// game, the run in about a third of the time.
constexpr DWORD kPassMilliseconds = 10;
// The child run writes its body to the file this variable names, and its
// duel scripts to the same name with kScriptsSuffix.
constexpr const char* kBodyFileVariable = "VORN_FRONT_ROAD_BODY_FILE";
constexpr const char* kScriptsSuffix = ".duels";

RoadResult PlayFront()
{
    static const ScenarioBuilder scenario = MakeFrontScenario();
    RoadOptions options;
    options.seed = kSeed;
    options.turns = kTurns;
    options.passMilliseconds = kPassMilliseconds;
    options.scenario = &scenario;
    options.ordersByClicks = false;
    return RunRoad(options);
}

void ExpectWholeRoad(const RoadResult& run)
{
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.problems.empty()) << Lines(run.problems);
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.clicksThatEndedTheTurn, kTurns);
    ASSERT_FALSE(run.body.empty()) << "the body was saved at the end";
}

// The duel scripts as one text: each script's lines, then an empty line.
std::string ScriptsText(const std::vector<std::vector<std::string>>& scripts)
{
    std::string text;
    for (const std::vector<std::string>& script : scripts) {
        for (const std::string& line : script)
            text += line + "\n";
        text += "\n";
    }
    return text;
}

CRoadChildRuns& Child()
{
    static CRoadChildRuns child(kBodyFileVariable);
    return child;
}

const RoadResult& FrontRun()
{
    static const RoadResult result = [] {
        if (!std::getenv(kBodyFileVariable))
            Child().Start({"FrontRoadChild.*"});
        return PlayFront();
    }();
    return result;
}

} // namespace

// In each of the twelve execution phases: an exchange ran a side's tactic
// sequence, and every exchange in which the rules let a side use tactics ran
// one; a duel was fought and wrote its script in the phase; an encouragement
// (28) or a treatment (29) fired. The figures of each phase are listed.
TEST(FrontRoad, EveryExecutionPhaseFightsWithSequencesDuelsAndSupportTactics)
{
    const RoadResult& run = FrontRun();
    ExpectWholeRoad(run);
    ASSERT_EQ(run.executions.size(), static_cast<size_t>(kTurns));
    std::string phases;
    RoadExecution before;
    for (size_t i = 0; i < run.executions.size(); ++i) {
        const RoadExecution& phase = run.executions[i];
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        const int duels = phase.duels - before.duels;
        phases += " " + std::to_string(phase.tacticSequences - before.tacticSequences) + "/"
            + std::to_string(phase.fights - before.fights) + "/"
            + std::to_string(phase.fightsAsked - before.fightsAsked) + "/"
            + std::to_string(phase.fightsWithSequence - before.fightsWithSequence) + "/" + std::to_string(duels) + "/"
            + std::to_string(phase.supportTacticsFired - before.supportTacticsFired);
        EXPECT_GT(phase.fightsWithSequence, before.fightsWithSequence) << "no exchange ran a tactic sequence";
        EXPECT_EQ(phase.fightsWithSequence, phase.fightsAsked) << "an exchange that may use tactics ran no sequence";
        EXPECT_GT(duels, 0) << "no duel was fought";
        EXPECT_EQ(phase.duelScripts - before.duelScripts, static_cast<size_t>(duels))
            << "a duel of the phase left no script in it";
        EXPECT_GT(phase.supportTacticsFired, before.supportTacticsFired) << "no support tactic fired";
        before = phase;
    }
    std::printf("by phase, sequences/exchanges/with tactics allowed/with a sequence/duels/support tactics fired:%s; "
                "duel scripts: %zu\n",
        phases.c_str(), run.duelScripts.size());
}

// The same seed in another process: the same body at the end, byte for
// byte, and the same duel scripts.
TEST(FrontRoad, TheSameSeedGivesTheSameBodyAndDuelScriptsInAnotherProcess)
{
    const RoadResult& run = FrontRun();
    ExpectWholeRoad(run);
    CRoadChildRuns& child = Child();
    child.Wait();
    ASSERT_EQ(child.GetCount(), 1u);
    EXPECT_EQ(child.GetCode(0), 0);
    const std::vector<BYTE> body = child.ReadBody(0);
    EXPECT_TRUE(body == run.body) << FirstDifference(body, run.body);
    const std::vector<BYTE> scripts = child.ReadBody(0, kScriptsSuffix);
    EXPECT_EQ(std::string(scripts.begin(), scripts.end()), ScriptsText(run.duelScripts));
    EXPECT_FALSE(run.duelScripts.empty());
}

// Run only as the child of the test above.
TEST(FrontRoadChild, PlaysTheFrontAndWritesItsBodyAndDuelScripts)
{
    const char* file = std::getenv(kBodyFileVariable);
    if (!file)
        GTEST_SKIP() << "run by the two-process test";
    const RoadResult run = PlayFront();
    ExpectWholeRoad(run);
    const std::string scripts = ScriptsText(run.duelScripts);
    EXPECT_TRUE(WriteChildBody(file, run.body));
    EXPECT_TRUE(WriteChildBody(std::string(file) + kScriptsSuffix, std::vector<BYTE>(scripts.begin(), scripts.end())));
}

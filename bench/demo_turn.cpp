// Times one whole turn of the demo game without drawing (the month task, the
// tutorial's and the trial story's event sets, the command phase with every
// force's planners and executors, and the execution phase's ten days)
// against building the save body of the same world in memory
// (BuildSaveBody, no file), in the same iterations. The counter "x_save" is
// the ratio (turn time / save time); the goal is kGoal, printed with the
// result.
//   The world is the demo scenario read through the game's scenario reader
// and the passes of a new game, every force on the computer, with the
// program's event sets, commands and computer player; what the turn shows
// goes to the recording display and the rules' questions get the headless
// answers. Before each iteration, outside the timing, the world is read
// again and the generator seeded.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Event/HistoricalEvent.h"
#include "Event/ObjectEvent.h"
#include "ai/ProgramComputerPlayer.h"
#include "bench/BenchRoot.h"
#include "bench/BenchSupport.h"
#include "commands/ProgramCommands.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/ComputerScenario.h"
#include "tests/support/RecordingDisplay.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/GameProgress.h"
#include "world/search/MapCaches.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using bench::CBenchRoot;

constexpr int kSeed = 20261216;
// Set from the first measurement: 140 x on a loaded machine (load 10 on 8
// cores; a turn of 13.5 ms against a save body of 0.096 ms). The goal leaves
// room for the machine's load, not for a turn that grows: a turn may take
// at most this many save bodies' time.
constexpr double kGoal = 300;

// The phases of one turn of the turn loop, once, in its order.
class COneTurnTask : public CTask {
public:
    explicit COneTurnTask(CTask* parent)
        : CTask(parent)
    {
    }
    void Step() override
    {
        CTask* child = nullptr;
        switch (m_phase++) {
        case 0: child = new CMonthTask(this); break;
        case 1: child = GetGameEvents().CreateTutorialEventSet(this); break;
        case 2: child = GetGameEvents().CreateTrialEventSet(this); break;
        case 3: child = new CCommandPhaseTask(this); break;
        case 4: child = new CExecutionPhaseTask(this); break;
        default: SetNext(GetParent(), FALSE); return;
        }
        if (child)
            SetNext(child, TRUE);
    }

private:
    int m_phase = 0;
};

std::vector<BYTE> g_scenario;

bool RestoreWorld()
{
    if (!LoadScenarioOnTheComputer(g_scenario))
        return false;
    game_srand(kSeed);
    return true;
}

void DemoTurn(benchmark::State& state)
{
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;
    InstallStoreReferenceLinks();
    InstallMapCaches();
    InstallGameCommands();
    InstallCommandEvents();
    InstallGameEvents();
    InstallComputerPlayer();
    g_scenario = demodata::MakeDemoScenario().Body();
    int daysPlayed = 0;
    const bench::TaskAndSaveTimes times = bench::TimeTaskAgainstSaveBody(
        state,
        [&] {
            display.Clear();
            return RestoreWorld();
        },
        [&](CBenchRoot& root) {
            daysPlayed = -GetGameProgress().GetDayCount();
            return new COneTurnTask(&root);
        });
    daysPlayed += GetGameProgress().GetDayCount();
    if (times.iterations == 0 || times.save <= 0)
        return;
    const double ratio = times.task / times.save;
    state.counters["turn_ms"] = times.task / times.iterations * 1e3;
    state.counters["save_ms"] = times.save / times.iterations * 1e3;
    state.counters["x_save"] = ratio;
    state.counters["goal"] = kGoal;
    state.counters["days"] = daysPlayed;
    std::fprintf(stderr, "demo turn / save body: %.1f x (goal at most %.0f x: %s), %d days played\n", ratio, kGoal,
        ratio <= kGoal ? "met" : "not met", daysPlayed);
    ClearWorld();
    ReleaseMapCaches();
}

BENCHMARK(DemoTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

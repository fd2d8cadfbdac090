// Times the computer's whole command phase (the force assessment, then every
// computer force's turn with the real planners and executors) against
// building the save body of the same world in memory (BuildSaveBody, no
// file), in the same iterations. The counter "x_save" is the ratio (phase
// time / save time); the goal is kGoal, printed with the result.
//   The world is the grown full-size world (200 x 200 map, 300 field units
//   on orders), all computer forces, on a day that opens the 45-day ranking
//   and the 30-day commands. What the phase shows goes to the recording
//   display. Before each iteration, outside the timing, the world is read
//   again and the generator seeded.
//
// After the run the planner types are listed by their mean time (from the
// planner's start to the next one's or its force's end, executors
// included), costliest first, with the mean time per force.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "ai/ComputerForceTask.h"
#include "ai/ForceAssessmentTask.h"
#include "bench/BenchRoot.h"
#include "bench/BenchSupport.h"
#include "game/turn/CommandPhaseTask.h"
#include "game/turn/ComputerPlayer.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

using bench::CBenchRoot;
using bench::Now;

constexpr int kSeed = 20261216;
// Set from the first measurement: 5,760 x on a loaded machine when every
// force's interception planner searched every hostile unit's route again;
// 1,610 x once the routes are kept for the phase. The goal holds the kept
// routes' gain: a phase may take at most this many save bodies' time.
constexpr double kGoal = 2000;

// Seconds spent by planner type, and by force turn, over the run.
std::map<int, double> g_plannerTime;
double g_forceTime = 0;
int g_forceTurns = 0;

// The real force task with a stopwatch: each planner is charged from its
// start until the next one starts or the force's turn ends.
class CTimedForceTask : public CComputerForceTask {
public:
    CTimedForceTask(CTask* parent, CForceData* force)
        : CComputerForceTask(parent, force)
        , m_start(Now())
        , m_mark(m_start)
    {
    }
    ~CTimedForceTask() override
    {
        const double now = Now();
        Charge(now);
        g_forceTime += now - m_start;
        ++g_forceTurns;
    }
    using CComputerForceTask::CreatePlanner;
    CTask* CreatePlanner(int commandType) override
    {
        Charge(Now());
        m_type = commandType;
        return CComputerForceTask::CreatePlanner(commandType);
    }

private:
    void Charge(double now)
    {
        if (m_type >= 0)
            g_plannerTime[m_type] += now - m_mark;
        m_mark = now;
    }
    double m_start;
    double m_mark;
    int m_type = -1;
};

class CTimedComputerPlayer : public IComputerPlayer {
public:
    CTask* CreateForceTask(CTask* parent, CForceData* force) override { return new CTimedForceTask(parent, force); }
    CTask* CreateAssessmentTask(CTask* parent) override { return new CForceAssessmentTask(parent); }
};

// The world as the phase starts it: the grown world read again, on the
// first day from a year after the start whose day count is a multiple of
// 90, so that both the 45-day and the 30-day periods open.
bool RestoreWorld()
{
    if (!fullworld::Load(true))
        return false;
    const int day = (GetGameProgress().GetDayCount() + 360 + 89) / 90 * 90;
    GetGameProgress().SetDayCount(day);
    InvalidateAllMapCaches();
    game_srand(kSeed);
    return true;
}

void ComputerPhase(benchmark::State& state)
{
    RecordingDisplay display;
    CTimedComputerPlayer player;
    IComputerPlayer* previous = SetComputerPlayer(&player);
    InstallStoreReferenceLinks();
    InstallMapCaches();
    g_plannerTime.clear();
    g_forceTime = 0;
    g_forceTurns = 0;
    const bench::TaskAndSaveTimes times = bench::TimeTaskAgainstSaveBody(
        state,
        [&] {
            display.Clear();
            return RestoreWorld();
        },
        [](CBenchRoot& root) { return new CCommandPhaseTask(&root); });
    const double phaseTime = times.task;
    const double saveTime = times.save;
    const int iterations = times.iterations;
    SetComputerPlayer(previous);
    if (iterations == 0 || saveTime <= 0)
        return;
    const double ratio = phaseTime / saveTime;
    state.counters["phase_ms"] = phaseTime / iterations * 1e3;
    state.counters["save_ms"] = saveTime / iterations * 1e3;
    state.counters["x_save"] = ratio;
    state.counters["goal"] = kGoal;
    RestoreWorld();
    int onOrders = 0;
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && unit->IsOnFieldOrder())
            ++onOrders;
    state.counters["field_units"] = onOrders;
    std::fprintf(stderr, "phase / save body: %.1f x (goal at most %.0f x: %s)\n", ratio, kGoal,
        ratio <= kGoal ? "met" : "not met");
    if (g_forceTurns > 0)
        std::fprintf(stderr, "force turns per phase: %d, mean %.3f ms a force\n", g_forceTurns / iterations,
            g_forceTime / g_forceTurns * 1e3);
    std::vector<std::pair<int, double>> planners(g_plannerTime.begin(), g_plannerTime.end());
    std::sort(planners.begin(), planners.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::fprintf(stderr, "planner types by mean time per phase (ms), costliest first:\n");
    for (const auto& [type, sum] : planners)
        std::fprintf(stderr, "  %2d %9.3f\n", type, sum / iterations * 1e3);
    ClearWorld();
    ReleaseMapCaches();
}

BENCHMARK(ComputerPhase)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

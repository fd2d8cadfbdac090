// Times the fullest turn of the month task against building the save body
// of the same world in memory, in the same iterations; the counter "x_save"
// is the ratio (turn time / save time).
//   The world is the full-size world of the tests (50 force records, 50
//   cities, 137 buildings, 850 persons, 100 field units), all computer
//   forces, on the first day of a year with 360 days played, so that the
//   turn runs every event set and routine: the turn's, the month's risings,
//   the quarter's and the year's. What the routines show goes to the
//   recording display. Before each iteration, outside the timing, the world
//   is read again and the generator seeded.
//
// After the run the routines are listed by their mean time, slowest first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRoot.h"
#include "bench/BenchSupport.h"
#include "game/turn/MonthTask.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/search/MapCaches.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

using bench::CBenchRoot;
using bench::Now;

constexpr int kSeed = 20260101;

// The time each routine took, summed over the iterations.
struct RoutineTimes {
    std::vector<std::pair<std::string, double>> sums;
    void Add(const char* name, double seconds)
    {
        for (auto& entry : sums)
            if (entry.first == name) {
                entry.second += seconds;
                return;
            }
        sums.emplace_back(name, seconds);
    }
};

RoutineTimes g_times;

// The month task with a stopwatch around each routine.
class CTimedMonthTask : public CMonthTask {
public:
    explicit CTimedMonthTask(CTask* parent)
        : CMonthTask(parent)
    {
    }
#define VORN_TIMED(name)                                                                                               \
    void name() override                                                                                               \
    {                                                                                                                  \
        const double start = Now();                                                                                    \
        CMonthTask::name();                                                                                            \
        g_times.Add(#name, Now() - start);                                                                             \
    }
    VORN_TIMED(PaySalaries)
    VORN_TIMED(UpdatePersonsPerTurn)
    VORN_TIMED(RecoverWounded)
    VORN_TIMED(CountDownForceLinks)
    VORN_TIMED(ClearCityTurnFlags)
    VORN_TIMED(CountDownCoalition)
    VORN_TIMED(ClearFacilityTurnFlags)
    VORN_TIMED(RollCitySecondFlag)
    VORN_TIMED(RollMonthlyDivisor)
    VORN_TIMED(DriftForeignLoyalties)
    VORN_TIMED(DriftFriendships)
    VORN_TIMED(GrowPopulation)
    VORN_TIMED(CollectFundsIncome)
    VORN_TIMED(CollectHarvest)
    VORN_TIMED(ClearTurnMarks)
    VORN_TIMED(CheckWardCityOwner)
    VORN_TIMED(RecalcAllPrestige)
    VORN_TIMED(MoveFreePersons)
    VORN_TIMED(CheckFreePersonOffers)
    VORN_TIMED(CheckCaptiveEscapes)
    VORN_TIMED(OfferTacticTrips)
    VORN_TIMED(FinishTacticTrips)
    VORN_TIMED(CheckOldAgeDeaths)
    VORN_TIMED(BringInNewPersons)
    VORN_TIMED(RaiseForceFromFreePersons)
    VORN_TIMED(RaiseForcesInFacilities)
    VORN_TIMED(MergeSmallForces)
    VORN_TIMED(CheckUnitDefections)
#undef VORN_TIMED
};

// The world as the turn starts it: read again from its scenario, a year
// after the start, its map caches built, the generator seeded.
bool RestoreWorld()
{
    if (!fullworld::Load())
        return false;
    GetGameProgress().SetDayCount(GetGameProgress().GetDayCount() + 360);
    // The map's adjacency tables are built as the running game has them.
    CCityList around;
    GetCityByIndex(0)->GetAroundCities(around);
    CChiikiBuildingList facilities;
    GetCityByIndex(0)->GetAroundFacilities(facilities, nullptr);
    GetForceByIndex(0)->IsNeighbourOf(GetForceByIndex(1));
    game_srand(kSeed);
    return true;
}

void MonthTurn(benchmark::State& state)
{
    RecordingDisplay display;
    InstallStoreReferenceLinks();
    InstallMapCaches();
    g_times = RoutineTimes();
    const bench::TaskAndSaveTimes times = bench::TimeTaskAgainstSaveBody(
        state,
        [&] {
            display.Clear();
            return RestoreWorld();
        },
        [](CBenchRoot& root) { return new CTimedMonthTask(&root); });
    const double turnTime = times.task;
    const double saveTime = times.save;
    const int iterations = times.iterations;
    if (iterations == 0 || saveTime <= 0)
        return;
    state.counters["turn_ms"] = turnTime / iterations * 1e3;
    state.counters["save_ms"] = saveTime / iterations * 1e3;
    state.counters["x_save"] = turnTime / saveTime;
    std::sort(
        g_times.sums.begin(), g_times.sums.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::fprintf(stderr, "routines by mean time (ms), slowest first:\n");
    for (const auto& [name, sum] : g_times.sums)
        std::fprintf(stderr, "  %-28s %8.3f\n", name.c_str(), sum / iterations * 1e3);
    ClearWorld();
    ReleaseMapCaches();
}

BENCHMARK(MonthTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

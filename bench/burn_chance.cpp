// Times the burn's chance as an order dialog or a planner asks it: for 20
// officers and every facility of the full-size world (187 of the 200 slots
// live), a fresh executor built for the estimate answers
// GetSuccessChanceChecked (its start test, then the chance), against the
// chance function called directly on the same pairs, in the same
// iterations. The counter "x_executor" is the ratio (executor time /
// function time); the goal is at most 3.
//   The officers serve in a working garrison of their corps and have not
//   acted, so that every estimate passes the person test and reaches the
//   facility test; the pairs include own facilities, which the executor
//   refuses (-2) while the function still computes a chance.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "commands/KeiryakuChances.h"
#include "commands/KeiryakuExec.h"
#include "tests/support/FullWorld.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;

constexpr int kOfficers = 20;
constexpr int kFacilitySlots = 200;

struct World {
    World()
    {
        InstallStoreReferenceLinks();
        loaded = fullworld::Load();
        for (int i = 0; i < kPersonCount && static_cast<int>(officers.size()) < kOfficers; ++i) {
            CPersonData* p = GetPersonByIndex(i);
            CChiikiBuildingData* base = IsGameObjectValid(p) ? p->GetBase() : nullptr;
            if (base && p->GetStatus() == kPersonOfficer && base->BelongsToCorps(p->GetCorps())
                && base->IsGarrisonFacility() && base->HasGarrisonEffectiveState(1))
                officers.push_back(p);
        }
        for (int id = 0; id < 50 + kFacilitySlots; ++id) {
            CChiikiBuildingData* f = GetRegionalBuildingByMapId(id);
            if (IsGameObjectValid(f))
                facilities.push_back(f);
        }
    }
    bool loaded = false;
    std::vector<CPersonData*> officers;
    std::vector<CChiikiBuildingData*> facilities;
};

void BurnChance(benchmark::State& state)
{
    static World world;
    if (!world.loaded || world.officers.size() < kOfficers) {
        state.SkipWithError("the full-size world did not load with 20 officers in working garrisons");
        return;
    }
    double executorTime = 0, functionTime = 0;
    long long sum = 0;
    for (auto _ : state) {
        const double t0 = Now();
        for (CPersonData* officer : world.officers) {
            for (CChiikiBuildingData* facility : world.facilities) {
                CYakiuchiExec estimate(nullptr, officer, facility);
                sum += estimate.GetSuccessChanceChecked();
            }
        }
        const double t1 = Now();
        for (CPersonData* officer : world.officers) {
            for (CChiikiBuildingData* facility : world.facilities)
                sum += GetYakiuchiChance(officer, facility);
        }
        const double t2 = Now();
        executorTime += t1 - t0;
        functionTime += t2 - t1;
        benchmark::DoNotOptimize(sum);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pairs"] = static_cast<double>(world.officers.size() * world.facilities.size());
    state.counters["executor_us"] = executorTime / n * 1e6;
    state.counters["function_us"] = functionTime / n * 1e6;
    state.counters["x_executor"] = executorTime / functionTime;
}
BENCHMARK(BurnChance)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

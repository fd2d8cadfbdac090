// Times 100 combat processes of 4 attackers each, every one run to its end
// (the attack executor in kind 3: attackers sorted by morale, engagement,
// siege, losses, rout), against building the save body of the same world in
// memory (BuildSaveBody, no file), in the same iterations. The counter
// "x_save" is the ratio (combat time / save time); the goal is at most 1.
//   The world is the full-size world of the tests. Process p aims four of
//   its field units (p, p + 25, p + 50 and p + 75 of units 0..99, each
//   taking part in four processes) at a live facility of another force and
//   stands them beside it, one on each side just outside its rectangle. Before each iteration, outside the timing, the world is
//   read again and the generator seeded; what the fights show goes to the
//   recording display.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "commands/UnitCommandExec.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;

constexpr int kProcesses = 100;
constexpr int kAttackers = 4;
constexpr int kSeed = 88;

// The live facilities, in map-object order.
std::vector<CChiikiBuildingData*> Facilities()
{
    std::vector<CChiikiBuildingData*> list;
    for (int id = 0; id < 250; ++id)
        if (CChiikiBuildingData* f = GetRegionalBuildingByMapId(id); IsGameObjectValid(f) && !f->IsVacant())
            list.push_back(f);
    return list;
}

// The attackers of process p aim at the defender and stand on its square;
// answers how many did.
int Aim(int p, CChiikiBuildingData* defender)
{
    int aimed = 0;
    for (int a = 0; a < kAttackers; ++a) {
        CUnitData* unit = GetUnitByIndex((p + a * (kProcesses / kAttackers)) % fullworld::kFieldUnits);
        if (!IsGameObjectValid(unit) || !unit->IsOnFieldOrder() || unit->GetForce() == defender->GetForce())
            continue;
        CKougekiOrderRecord order(defender);
        order.SetSecondId(defender->GetIdWord());
        unit->SetOrderRecord(order);
        // Beside the facility, outside its rectangle, one attacker a side.
        const POINT square = defender->GetSquarePosition();
        const RECT rect = defender->GetMapRect();
        const int reach = (rect.right - rect.left) / 10 + 2;
        const int dx[] = {0, reach, 0, -reach};
        const int dy[] = {reach, 0, -reach, 0};
        unit->MoveToSquareXY(square.x + dx[a], square.y + dy[a]);
        ++aimed;
    }
    return aimed;
}

void CombatProcesses(benchmark::State& state)
{
    RecordingDisplay display;
    InstallStoreReferenceLinks();
    InstallMapCaches();
    std::vector<BYTE> buffer(kSaveBodySize);
    double combatTime = 0;
    double saveTime = 0;
    long long steps = 0;
    int fought = 0;
    int iterations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        display.Clear();
        if (!fullworld::Load()) {
            state.SkipWithError("world not loaded");
            break;
        }
        game_srand(kSeed);
        const std::vector<CChiikiBuildingData*> facilities = Facilities();
        state.ResumeTiming();
        const double t0 = Now();
        if (!BuildSaveBody(buffer.data(), buffer.size(), "bench"))
            state.SkipWithError("save body not built");
        const double t1 = Now();
        double combat = 0;
        fought = 0;
        for (int p = 0; p < kProcesses && !facilities.empty(); ++p) {
            CChiikiBuildingData* defender = facilities[(p * 7) % facilities.size()];
            if (!IsGameObjectValid(defender) || Aim(p, defender) == 0)
                continue;
            const double c0 = Now();
            CKougekiExec process(nullptr, defender);
            if (process.Check()) {
                while (!process.StepCombat())
                    ++steps;
                ++fought;
            }
            combat += Now() - c0;
        }
        benchmark::DoNotOptimize(buffer.data());
        saveTime += t1 - t0;
        combatTime += combat;
        ++iterations;
    }
    if (iterations == 0 || saveTime <= 0)
        return;
    state.counters["combat_ms"] = combatTime / iterations * 1e3;
    state.counters["save_ms"] = saveTime / iterations * 1e3;
    state.counters["processes"] = fought;
    state.counters["steps"] = static_cast<double>(steps) / iterations;
    state.counters["x_save"] = combatTime / saveTime;
    ClearWorld();
    ReleaseMapCaches();
}
BENCHMARK(CombatProcesses)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// Times 100 combat processes of 4 attackers each, every one run to its end
// (the attack executor in kind 3: attackers sorted by morale, engagement,
// siege, losses, rout), against building the save body of the same world in
// memory (BuildSaveBody, no file), in the same iterations. The counter
// "x_save" is the ratio (combat time / the time of one save body); the goal is
// at most 1.
//   The world is the full-size world of the tests. Every process starts from
// the world as read (with the cities' adjacency built, as a game keeps it),
// so that each has its four attackers: a process that ran in the world left
// by the ones before would find many of its units wiped out, garrisoned in a
// captured facility or destroyed with their force. Process p aims at a live
// facility of another force the first four field units in the order p,
// p + 25, p + 50, p + 75, p + 1, p + 26, ... that are on a field order and of
// another force, and stands them beside it, one on each side just outside
// its rectangle. The reading, the seeding and the aiming stay outside the
// timing; what the fights show goes to the recording display.
//   "attackers" counts the units aimed per iteration (400 when every
// process has its four), "steps" the combat steps, and "body" folds the save
// bodies left by the processes into one checksum, so that a change meant to
// be faster alone can be seen to leave every result as it was (exact figures
// with --benchmark_format=json).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "commands/UnitCommandExec.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RecordingDisplay.h"
#include "tests/support/StillClock.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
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
constexpr int kCandidates = fullworld::kFieldUnits;

// Reads the world and builds the cities' adjacency table, which a game
// builds once after reading (at its first use) and keeps until the next read:
// the old benchmark, which ran all processes in one world, built it once, and
// here each process starts in a world just read.
bool LoadWorld()
{
    if (!fullworld::Load())
        return false;
    CCityList around;
    GetCityByIndex(0)->GetAroundCities(around);
    return true;
}

// The live facilities, in map-object order.
std::vector<CChiikiBuildingData*> Facilities()
{
    std::vector<CChiikiBuildingData*> list;
    for (int id = 0; id < 250; ++id)
        if (CChiikiBuildingData* f = GetRegionalBuildingByMapId(id); IsGameObjectValid(f) && !f->IsVacant())
            list.push_back(f);
    return list;
}

// The attackers of process p aim at the defender and stand beside it;
// answers how many did (four while enough field units of other forces are
// on a field order).
int Aim(int p, CChiikiBuildingData* defender)
{
    const int stride = kCandidates / kAttackers;
    int aimed = 0;
    for (int k = 0; k < kCandidates && aimed < kAttackers; ++k) {
        CUnitData* unit = GetUnitByIndex((p + (k % kAttackers) * stride + k / kAttackers) % kCandidates);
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
        unit->MoveToSquareXY(square.x + dx[aimed], square.y + dy[aimed]);
        ++aimed;
    }
    return aimed;
}

// Folds the bytes into the checksum (FNV-1a, 32 bits).
std::uint32_t Fold(std::uint32_t hash, const std::vector<BYTE>& bytes)
{
    for (const BYTE b : bytes)
        hash = (hash ^ b) * 16777619u;
    return hash;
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
    int attackers = 0;
    std::uint32_t body = 2166136261u;
    for (auto _ : state) {
        state.PauseTiming();
        if (!LoadWorld()) {
            state.SkipWithError("world not loaded");
            break;
        }
        const int facilityCount = static_cast<int>(Facilities().size());
        state.ResumeTiming();
        const double t0 = Now();
        if (!BuildSaveBody(buffer.data(), buffer.size(), "bench"))
            state.SkipWithError("save body not built");
        saveTime += Now() - t0;
        benchmark::DoNotOptimize(buffer.data());
        fought = 0;
        attackers = 0;
        body = 2166136261u;
        for (int p = 0; p < kProcesses && facilityCount > 0; ++p) {
            state.PauseTiming();
            display.Clear();
            if (p > 0 && !LoadWorld()) {
                state.SkipWithError("world not loaded");
                break;
            }
            game_srand(kSeed + p);
            CChiikiBuildingData* defender = Facilities()[(p * 7) % facilityCount];
            const int aimed = Aim(p, defender);
            attackers += aimed;
            state.ResumeTiming();
            const double c0 = Now();
            if (aimed > 0) {
                CKougekiExec process(nullptr, defender);
                if (process.Check()) {
                    while (!process.StepCombat())
                        ++steps;
                    ++fought;
                }
            }
            combatTime += Now() - c0;
            state.PauseTiming();
            // The head's wall-clock stamp stays out of the checksum.
            ScopedStillClock still;
            if (BuildSaveBody(buffer.data(), buffer.size(), "bench"))
                body = Fold(body, buffer);
            state.ResumeTiming();
        }
        ++iterations;
    }
    if (iterations == 0 || saveTime <= 0)
        return;
    state.counters["combat_ms"] = combatTime / iterations * 1e3;
    state.counters["save_ms"] = saveTime / iterations * 1e3;
    state.counters["processes"] = fought;
    state.counters["attackers"] = attackers;
    state.counters["body"] = body;
    state.counters["steps"] = static_cast<double>(steps) / iterations;
    state.counters["x_save"] = combatTime / saveTime;
    ClearWorld();
    ReleaseMapCaches();
}
BENCHMARK(CombatProcesses)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Times the daily march of 200 units on a 200 x 200 map (MarchUnit with the
// map's own searches: the whole-map route toward the target, the block step
// along it, the move and the engagement tests) against the 200 route
// searches the march makes (CUnitSquareMapping from each unit to its goal,
// alone), interleaved unit by unit in the same iterations. The counter
// "x_route" is the ratio (march time / route time); the goal is at most 1.3.
//   Each unit attacks a facility of another force on the far side of the
//   map; before each iteration, outside the timing, every unit is put back
//   on its first square with its first order and no waypoint, so that every
//   iteration marches the same day.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "commands/UnitCommandExec.h"
#include "tests/support/ScenarioBuilder.h"
#include "world/lists/TypedLists.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;

constexpr int kSide = 200;
constexpr int kUnits = 200;
constexpr int kFacilities = 60;
constexpr WORD kNoRecord = 0xFFFF;

std::uint32_t g_state = 88;
int Draw(int n)
{
    g_state = g_state * 22695477u + 1u;
    return static_cast<int>((g_state >> 10) % static_cast<std::uint32_t>(n));
}

struct Marcher {
    CUnitData* unit;
    POINT square;
    CChiikiBuildingData* target;
};

// Three forces, the first two at odds; facilities spread over the map, each
// on a region of nine squares; hills, rock and two rivers with fords; the
// formations every unit marches in.
bool MakeMarchWorld(std::vector<Marcher>& marchers)
{
    ScenarioBuilder world;
    world.mapWidth = kSide;
    world.mapHeight = kSide;
    world.cities.clear();
    world.buildings.clear();
    world.units.clear();
    world.persons.clear();
    world.forces.clear();
    for (int f = 0; f < 3; ++f) {
        world.forces.push_back({f, f, kNoRecord, 8000, 8000, 0, kNoRecord, 100, 8, f + 1});
        world.persons.push_back({f, 20 + f, 200 + f, 0, kNoRecord, 60, 60, 60, 60, 160, 1});
    }
    // Every formation marches 4 squares' worth a day (its value D).
    world.formations.clear();
    for (int i = 0; i < 28; ++i) {
        ScenarioFormation f {};
        f.valueA = f.valueB = f.valueC = 100;
        for (int& v : f.valuesEFGHDIJK)
            v = 10;
        f.valuesEFGHDIJK[4] = 4;
        world.formations.push_back(f);
    }
    std::vector<int> regions(kSide * kSide, kNoRecord);
    for (int i = 0; i < kFacilities; ++i) {
        // Force f holds the facilities of its third of the map.
        const int corps = i % 3;
        const int x = 4 + corps * (kSide / 3) + Draw(kSide / 3 - 8);
        const int y = 4 + Draw(kSide - 8);
        world.buildings.push_back({i, 7 + Draw(3), corps, kNoRecord, x, y, 800, 100});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                regions[(y + dy) * kSide + x + dx] = 50 + i;
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool river = (x == 66 || x == 133) && y % 30 != 7;
            const int terrain = river ? 10 : (Draw(50) == 0 ? 1 : Draw(3));
            world.squareChanges.push_back({x, y, 0, regions[y * kSide + x], 1 + Draw(3), terrain});
        }
    }
    for (int i = 0; i < kUnits; ++i)
        world.units.push_back({i, i % 3, 2000 + Draw(3000), 60, 1, 0, Draw(kSide), Draw(kSide)});
    const std::vector<BYTE> body = world.Body();
    ClearWorld();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    if (!ParseScenarioBody(cursor))
        return false;
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    for (int i = 0; i < kUnits; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        unit->SetFlagWord(CUnitData::kFlagOnField);
        // The target: a facility of the next force, from the far end.
        CChiikiBuildingData* target = GetBuildingByIndex(kFacilities - 1 - (3 * (i % 20) + (i + 1) % 3));
        marchers.push_back({unit, unit->GetSquarePosition(), target});
    }
    return true;
}

void Restore(const std::vector<Marcher>& marchers)
{
    for (const Marcher& m : marchers) {
        m.unit->MoveToSquareXY(m.square.x, m.square.y);
        m.unit->SetStepSquare(nullptr);
        m.unit->SetStopSquare(nullptr);
        m.unit->SetOrderRecord(CKougekiOrderRecord(m.target));
    }
}

void UnitMarch(benchmark::State& state)
{
    InstallStoreReferenceLinks();
    std::vector<Marcher> marchers;
    if (!MakeMarchWorld(marchers)) {
        state.SkipWithError("world not made");
        return;
    }
    double marchTime = 0;
    double routeTime = 0;
    long long squares = 0;
    int moved = 0;
    CSquareList route;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(marchers);
        moved = 0;
        state.ResumeTiming();
        for (const Marcher& m : marchers) {
            CUnitData* unit = m.unit;
            const POINT before = unit->GetMapPosition();
            const double t0 = Now();
            CUnitSquareMapping mapping;
            mapping.InitFromMapObject(unit, GetSquareAtPoint(m.target->GetSquarePosition()));
            squares += mapping.SearchList(route);
            const double t1 = Now();
            CKougekiOrderRecord order;
            MarchUnit(nullptr, unit, order);
            const double t2 = Now();
            routeTime += t1 - t0;
            marchTime += t2 - t1;
            const POINT now = unit->GetMapPosition();
            moved += now.x != before.x || now.y != before.y ? 1 : 0;
        }
        benchmark::DoNotOptimize(squares);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["march_ms"] = marchTime / n * 1e3;
    state.counters["route_ms"] = routeTime / n * 1e3;
    state.counters["moved"] = moved;
    state.counters["x_route"] = routeTime > 0 ? marchTime / routeTime : 0;
}
BENCHMARK(UnitMarch)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

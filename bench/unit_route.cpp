// Times the whole-map unit route (CUnitSquareMapping::SearchList from a
// unit to the far corner of a 200 x 200 map: the terrain costs from the
// cached template, the facility, unit and corridor terms, the search and the
// traced path) against Dijkstra's algorithm of the Boost Graph Library on
// the same step costs, from the same start to the same goal, interleaved in
// the same iterations. The graph is built once, before timing, from the
// costs the route itself used. The counter "x_boost" is the ratio (route
// time / Boost time).
//
// The map holds walls (single sides and walled-in squares), lakes, rises,
// facilities of three forces (two of them hostile to each other) and units
// on the field.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "tests/support/ScenarioBuilder.h"
#include "world/lists/TypedLists.h"
#include "world/records/ByteCursor.h"
#include "world/records/ForceData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
    boost::property<boost::edge_weight_t, int>>;

constexpr int kSide = 200;
constexpr WORD kNone = 0xFFFF;

std::uint32_t g_seed = 2026;
int Roll(int n)
{
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<int>((g_seed >> 8) % static_cast<std::uint32_t>(n));
}

bool MakeWorld()
{
    ScenarioBuilder builder;
    builder.mapWidth = kSide;
    builder.mapHeight = kSide;
    builder.cities.clear();
    builder.buildings.clear();
    builder.units.clear();
    builder.persons.clear();
    builder.forces = {
        {0, 0, kNone, 5000, 5000, 0, kNone, 100, 8, 1},
        {1, 1, kNone, 5000, 5000, 0, kNone, 100, 8, 2},
        {2, 2, kNone, 5000, 5000, 0, kNone, 100, 8, 3},
    };
    for (int i = 0; i < 3; ++i)
        builder.persons.push_back({i, 10 + i, 100 + i, 0, kNone, 50, 50, 50, 50, 150, 1});
    for (int i = 0; i < 120; ++i) {
        const int kinds[] = {7, 8, 9, 10, 12};
        builder.buildings.push_back(
            {i, kinds[Roll(5)], Roll(3), kNone, 5 + Roll(kSide - 10), 5 + Roll(kSide - 10), 1000, 100});
    }
    std::vector<int> region(kSide * kSide, kNone);
    for (const ScenarioBuilding& b : builder.buildings)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                region[(b.y + dy) * kSide + b.x + dx] = 50 + b.index;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            WORD walls = 0;
            const int r = Roll(100);
            if (r < 5)
                walls = static_cast<WORD>(1 << (1 + Roll(8)));
            else if (r < 7)
                walls = 0x1FE;
            // Lakes: a band of water every forty rows, with fords.
            const bool water = (y % 40 == 20 || y % 40 == 21) && x % 25 != 0;
            builder.squareChanges.push_back({x, y, walls, region[y * kSide + x], Roll(4), water ? 10 : Roll(3)});
        }
    }
    for (int i = 0; i < 150; ++i)
        builder.units.push_back({i, Roll(3), 1000, 50, 1, 0, Roll(kSide), Roll(kSide)});
    const std::vector<BYTE> body = builder.Body();
    ClearWorld();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    if (!ParseScenarioBody(cursor))
        return false;
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    for (int i = 0; i < 150; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        unit->SetFlagWord(CUnitData::kFlagOnField);
        unit->SetSquare(GetSquareAtXY(Roll(kSide), Roll(kSide)));
    }
    // The marching unit stands in the first corner.
    CUnitData* walker = GetUnitByIndex(0);
    walker->MoveToSquareXY(1, 1);
    return true;
}

// The search starts at the goal square and stops on reaching the unit.
class RouteProbe : public CUnitSquareMapping {
public:
    using CUnitSquareMapping::CUnitSquareMapping;
    int StartNode() { return GetObjectNode(GetTarget())->nodeIndex; }
    int GoalNode() { return GetObjectNode(GetSource())->nodeIndex; }
};

void UnitRoute(benchmark::State& state)
{
    if (!MakeWorld()) {
        state.SkipWithError("world not made");
        return;
    }
    CUnitData* walker = GetUnitByIndex(0);
    CSquareData* goal = GetSquareAtXY(kSide - 2, kSide - 2);

    // The step costs the route uses, for the graph.
    RouteProbe probe;
    probe.InitFromMapObject(walker, goal);
    CSquareList path;
    probe.SearchList(path);
    const int count = probe.GetNodeCount();
    const int start = probe.StartNode();
    const int target = probe.GoalNode();
    Graph graph(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x = i % kSide;
        const int neighbours[4]
            = {x + 1 < kSide ? i + 1 : -1, i + kSide < count ? i + kSide : -1, x > 0 ? i - 1 : -1, i - kSide};
        for (int n : neighbours)
            if (n >= 0 && probe.GetNode(n)->step != kStepBlocked)
                boost::add_edge(static_cast<size_t>(i), static_cast<size_t>(n), probe.GetNode(n)->step, graph);
    }
    std::vector<int> distance(static_cast<size_t>(count));
    std::vector<size_t> previous(static_cast<size_t>(count));

    double routeTime = 0;
    double boostTime = 0;
    int squares = 0;
    for (auto _ : state) {
        const double t0 = Now();
        RouteProbe route;
        route.InitFromMapObject(walker, goal);
        squares = route.SearchList(path);
        const double t1 = Now();
        boost::dijkstra_shortest_paths(
            graph, static_cast<size_t>(start), boost::predecessor_map(previous.data()).distance_map(distance.data()));
        int steps = 0;
        for (size_t v = static_cast<size_t>(target); v != static_cast<size_t>(start) && steps <= count; v = previous[v])
            ++steps;
        const double t2 = Now();
        routeTime += t1 - t0;
        boostTime += t2 - t1;
        benchmark::DoNotOptimize(steps);
        // Both routes cost the same: the route's first step from the unit
        // is its cheapest neighbour, reached at its final cost.
        const int second = path.GetCount() > 1 ? path.GetAtIndex(1)->GetIndex() : target;
        if (route.GetNode(second)->cost + route.GetNode(target)->step != distance[static_cast<size_t>(target)])
            state.SkipWithError("the two routes differ in cost");
    }
    state.counters["x_boost"] = boostTime > 0 ? routeTime / boostTime : 0;
    state.counters["squares"] = squares;
}
BENCHMARK(UnitRoute)->Unit(benchmark::kMillisecond);

} // namespace

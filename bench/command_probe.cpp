// Times the availability probe of a city's command menu (menu 0) as the menu
// asks it when it opens: for every command entry a probe turn of the city's
// force is made, the entry's front-end made, its start test run, its refusal
// text composed and the front-end freed; against one frame of the main map
// with 300 figures (bench/MapFrame.h), in the same iterations. The counter
// "x_frame" is the ratio (probe time / frame time); the goal is at most 2,
// so that a click on a city never stalls the map. The three slowest
// front-ends are printed with their time per probe.
//   The city is city 0 of the full-size world, its force made the player's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/MapFrame.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "game/turn/CommandBase.h"
#include "tests/support/FullWorld.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/search/MapCaches.h"
#include "world/store/StoreReferenceLinks.h"

namespace {

using bench::MapFrame;
using bench::Now;

constexpr double kGoal = 2.0;

// The command ids of the menu's items and of their sub-items, in menu order.
void CollectCommands(const MenuItem& item, std::vector<int>& ids)
{
    if (IsCommandTypeNumber(item.commandId - CPlayerTurnTask::kFirstCommandId))
        ids.push_back(item.commandId);
    for (int i = 0; i < item.subItemCount; ++i)
        if (item.subItems[i])
            CollectCommands(*item.subItems[i], ids);
}

std::vector<int> CityMenuCommands()
{
    int count = 0;
    const MenuEntry* entries = GetCommandMenuEntries(kCityMenu, count);
    std::vector<int> ids;
    for (int i = 0; entries && i < count; ++i)
        if (entries[i].kind == kMenuEntryItem)
            CollectCommands(*static_cast<const MenuItem*>(entries[i].pointer), ids);
    return ids;
}

void CityMenuProbe(benchmark::State& state)
{
    // The map frame loads the demo scenario for its terrain; the full-size
    // world replaces it for the probe.
    MapFrame frame;
    InstallStoreReferenceLinks();
    // The program keeps the map's adjacency tables while a game is loaded.
    InstallMapCaches();
    CCityData* city = fullworld::Load() ? GetCityByIndex(0) : nullptr;
    CForceData* force = city ? city->GetForce() : nullptr;
    const std::vector<int> ids = CityMenuCommands();
    if (!IsGameObjectValid(force) || ids.empty()) {
        state.SkipWithError("no city of a force in the full-size world, or no command in menu 0");
        return;
    }
    force->SetPlayerControlled(true);
    // The tables are built on the first question, as in play.
    const auto probeAll = [&](std::vector<double>* times) {
        int on = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const double e0 = Now();
            std::unique_ptr<CPlayerTurnTask> probe(new CPlayerTurnTask(nullptr, force, city));
            CString hint;
            BOOL enabled = TRUE;
            probe->IsCommandAvailable(hint, enabled, ids[i]);
            on += enabled ? 1 : 0;
            if (times)
                (*times)[i] += Now() - e0;
        }
        return on;
    };
    probeAll(nullptr);
    std::vector<double> entryTime(ids.size(), 0);
    double probeTime = 0, frameTime = 0;
    int enabled = 0;
    int n = 0;
    for (auto _ : state) {
        const double t0 = Now();
        enabled += probeAll(&entryTime);
        const double t1 = Now();
        frame.view->LockUpdate();
        frame.Update(n++);
        frame.view->UnlockUpdate();
        benchmark::ClobberMemory();
        const double t2 = Now();
        probeTime += t1 - t0;
        frameTime += t2 - t1;
        benchmark::DoNotOptimize(enabled);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double ratio = frameTime > 0 ? probeTime / frameTime : 0;
    state.counters["entries"] = static_cast<double>(ids.size());
    state.counters["probe_us"] = probeTime / iterations * 1e6;
    state.counters["frame_us"] = frameTime / iterations * 1e6;
    state.counters["x_frame"] = ratio;
    state.counters["goal"] = kGoal;
    std::vector<size_t> order(ids.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entryTime[a] > entryTime[b]; });
    std::printf("menu 0 probe: %.2f x one map frame (goal at most %.1f x): %s\n", ratio, kGoal,
        ratio <= kGoal ? "met" : "not met");
    for (size_t k = 0; k < std::min<size_t>(3, order.size()); ++k) {
        const int command = ids[order[k]] - CPlayerTurnTask::kFirstCommandId;
        std::printf("  slowest %zu: command %d %s, %.1f us per probe\n", k + 1, command, GetCommandName(command),
            entryTime[order[k]] / iterations * 1e6);
    }
    ReleaseMapCaches();
}
BENCHMARK(CityMenuProbe)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

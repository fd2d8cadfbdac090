// Times a list dialog's header sort of the 850 persons of the full-size
// world against std::stable_sort of the same keys extracted once, in the
// same iterations: by a numeric column (the sort values) and by the name
// column (the byte strings; the dialog with its text cache on). The counters
// "x_numeric" and "x_name" are the ratios (dialog time / reference time);
// the goals are at most 4 and 2.
//   Before each timed sort the rows, and the reference's copy, go back to
//   the world's order, outside the timing. A header sort ends by marking the
//   visible rows; their texts are made when they are next drawn, which
//   "DrawVisibleRows" times on its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "panels/list/ListDlg.h"
#include "tests/support/FullWorld.h"
#include "world/records/PersonData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;

constexpr int kNameParam = 5;
constexpr int kNumericParam = 6;
const BYTE kColumns[] = {kNumericParam};
const ListDlgTemplate kTemplate {"", 405, kColumns, 1, kNameParam, nullptr, 0};

// A person list whose name column sorts by text through the cache.
class CNameListDlg : public CGameListDlg {
public:
    using CGameListDlg::CGameListDlg;
    bool IsTextSortColumn(int id) const override { return id == kNameParam; }
    int GetTextCacheParam() const override { return kNameParam; }
};

struct World {
    World()
    {
        InstallStoreReferenceLinks();
        loaded = fullworld::Load();
        for (int i = 0; i < kPersonCount; ++i)
            if (IsGameObjectValid(GetPersonByIndex(i)))
                persons.push_back(GetPersonByIndex(i));
    }
    bool loaded = false;
    std::vector<CGameData*> persons;
};

World& GetWorld()
{
    static World world;
    return world;
}

void Restore(CGameListDlg& dlg, const std::vector<CGameData*>& persons)
{
    for (size_t i = 0; i < persons.size(); ++i)
        dlg.GetTable().SetRow(static_cast<int>(i), ListRow {persons[i], 0});
}

template <class Key, class Less>
void Run(benchmark::State& state, int header, std::vector<std::pair<Key, CGameData*>> keys, Less less,
    const char* counter)
{
    World& world = GetWorld();
    if (!world.loaded) {
        state.SkipWithError("the full-size world did not load");
        return;
    }
    CGameDataList list;
    for (CGameData* p : world.persons)
        list.Add(p);
    std::vector<ListRow> rows(world.persons.size());
    CNameListDlg dlg(rows.data(), static_cast<int>(rows.size()), &kTemplate, &list, 0, 0);
    CGameListDlg::BuildTextCache(dlg.GetTable(), kNameParam);
    dlg.SetupColumns(0);
    double dialogTime = 0, referenceTime = 0;
    for (auto _ : state) {
        Restore(dlg, world.persons);
        std::vector<std::pair<Key, CGameData*>> copy = keys;
        const double t0 = Now();
        dlg.HandleListControl(CGameListDlg::kFirstHeader + header);
        const double t1 = Now();
        std::stable_sort(copy.begin(), copy.end(), less);
        const double t2 = Now();
        dialogTime += t1 - t0;
        referenceTime += t2 - t1;
        benchmark::DoNotOptimize(copy.data());
    }
    CGameListDlg::DropTextCache();
    const double n = static_cast<double>(state.iterations());
    state.counters["dialog_us"] = dialogTime / n * 1e6;
    state.counters["stable_sort_us"] = referenceTime / n * 1e6;
    state.counters[counter] = dialogTime / referenceTime;
}

void SortByNumericColumn(benchmark::State& state)
{
    std::vector<std::pair<int, CGameData*>> keys;
    for (CGameData* p : GetWorld().persons)
        keys.emplace_back(p->GetSortValue(kNumericParam), p);
    // A plain numeric column's first click: largest first.
    Run(state, 1, keys, [](const auto& a, const auto& b) { return a.first > b.first; }, "x_numeric");
}

void SortByName(benchmark::State& state)
{
    std::vector<std::pair<std::string, CGameData*>> keys;
    for (CGameData* p : GetWorld().persons) {
        CString text;
        p->GetParamText(kNameParam, text);
        keys.emplace_back(static_cast<LPCSTR>(text), p);
    }
    // A text column's first click: ascending.
    Run(state, 0, keys, [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; },
        "x_name");
}

// The 15 visible rows marked and their texts made, as the paint after a
// sort does.
void DrawVisibleRows(benchmark::State& state)
{
    World& world = GetWorld();
    CGameDataList list;
    for (CGameData* p : world.persons)
        list.Add(p);
    std::vector<ListRow> rows(world.persons.size());
    CNameListDlg dlg(rows.data(), static_cast<int>(rows.size()), &kTemplate, &list, 0, 0);
    dlg.SetupColumns(0);
    for (auto _ : state) {
        dlg.RequestRefresh(2, true);
        for (int i = 0; i < CGameListDlg::kRows; ++i)
            dlg.GetRowControl(i).MakePendingText();
    }
}
BENCHMARK(DrawVisibleRows)->Unit(benchmark::kMicrosecond)->Iterations(400);

BENCHMARK(SortByNumericColumn)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(SortByName)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

// Times the terrain of the main map against memcpy of one 1024 x 768 16-bit
// frame, interleaved in the same iterations; the counter "x_memcpy" is the
// ratio (terrain time / memcpy time).
//   FullView: the whole 1024 x 768 view composed into the view's 1024 x 888
//     back buffer: the records near the view collected, then drawn.
//   Collection, OwnTiles, Blends: the three parts of FullView apart.
// Each runs on the demo map as the demo data makes it ("demo") and on the
// same map with every square blending all eight neighbours ("blends
// everywhere"), with the demo data's terrain archives (the build's demo-data
// folder) and again with synthetic pictures of simple shapes ("synthetic").

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "map/ground/MainmapGround.h"
#include "map/ground/TerrainTables.h"
#include "tests/support/MapSquareFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TerrainFixtures.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

using bench::Now;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Terrain {
    CFrameBuffer registry;
    CMainmapGround ground;
    CMemDIB buffer;
    RECT view {};
    std::vector<const LandRegionRecord*> table;
    std::vector<const LandRegionRecord*> own, blends;

    Terrain(bool blendEverywhere, bool synthetic)
    {
        const ScenarioBuilder demo = demodata::MakeDemoScenario();
        SetMapSize(demo.mapWidth, demo.mapHeight);
        for (int i = 0; i < demo.mapWidth * demo.mapHeight; ++i) {
            CSquareData* square = GetSquareByIndex(i);
            square->Clear();
            square->SetIndex(i);
        }
        for (int y = 0; y < demo.mapHeight; ++y)
            for (int x = 0; x < demo.mapWidth; ++x) {
                const ScenarioSquare& q = demo.squares[static_cast<size_t>(y * demo.mapWidth + x)];
                SquareFields f;
                f.terrain = q.terrain;
                f.height = q.height;
                f.slope = q.cornerLifts;
                f.connection = blendEverywhere ? 0xFF : q.blendBits;
                f.variant = q.variant;
                f.bridge = q.bridgeType;
                f.flags = static_cast<WORD>(q.flags);
                SetSquareFields(x, y, f);
            }
        ground.RegisterTerrainPictures();
        ScopedAppFolders folders(VORN_DEMO_DATA "/");
        if (synthetic || !ground.LoadTerrainArchives())
            FillSyntheticTerrainSheets();
        ground.BuildLandRegions();
        buffer.Create(16, kWidth, kHeight + 120, nullptr, true);
        const int centreX = (GetMapWidth() + GetMapWidth()) * 16, centreY = (GetMapWidth() + GetMapHeight()) * 8;
        view = RECT {centreX - kWidth / 2, centreY - kHeight / 2, centreX + kWidth / 2, centreY + kHeight / 2};
        ground.CollectRecords(view, table);
        for (const LandRegionRecord* r : table)
            (r->direction == kOwnTileDirection ? own : blends).push_back(r);
        // Blended pixels per pixel of the view: every mask pixel of the blends
        // drawn, over the view's area.
        for (const LandRegionRecord* r : blends) {
            const CPictureSurface* mask
                = registry.GetPictureSurface(static_cast<PictureId>(GetLandMask(r->lift, r->flags, r->direction)));
            for (int y = 0; mask && y < mask->m_height; ++y)
                for (int x = 0; x < mask->m_width; ++x)
                    mixes += *mask->PixelAddress(x, y) != 0;
        }
    }
    double mixes = 0;
};

template <class Step> void Run(benchmark::State& state, Step step)
{
    Terrain terrain(state.range(0) != 0, state.range(1) != 0);
    std::vector<WORD> a(static_cast<size_t>(kWidth) * kHeight, 0x1234), b(a.size());
    const size_t bytes = a.size() * sizeof(WORD);
    double pathSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const double t0 = Now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
        const double t1 = Now();
        step(terrain);
        benchmark::ClobberMemory();
        const double t2 = Now();
        copySeconds += t1 - t0;
        pathSeconds += t2 - t1;
        state.SetIterationTime(t2 - t1);
    }
    state.counters["x_memcpy"] = copySeconds > 0 ? pathSeconds / copySeconds : 0;
    state.counters["records"] = static_cast<double>(terrain.table.size());
    state.counters["blends"] = static_cast<double>(terrain.blends.size());
    state.counters["mixes_per_pixel"] = terrain.mixes / (kWidth * kHeight);
}

void FullView(benchmark::State& state)
{
    Run(state, [](Terrain& t) { t.ground.ComposeTerrainRect(nullptr, &t.buffer, t.view, t.view); });
}
BENCHMARK(FullView)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"blends_everywhere", "synthetic"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void Collection(benchmark::State& state)
{
    Run(state, [](Terrain& t) { t.ground.CollectRecords(t.view, t.table); });
}
BENCHMARK(Collection)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"blends_everywhere", "synthetic"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void OwnTiles(benchmark::State& state)
{
    Run(state, [](Terrain& t) {
        for (const LandRegionRecord* r : t.own)
            t.ground.DrawLandRecord(*r, &t.buffer, POINT {t.view.left, t.view.top});
    });
}
BENCHMARK(OwnTiles)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"blends_everywhere", "synthetic"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void Blends(benchmark::State& state)
{
    Run(state, [](Terrain& t) {
        for (const LandRegionRecord* r : t.blends)
            t.ground.DrawLandRecord(*r, &t.buffer, POINT {t.view.left, t.view.top});
    });
}
BENCHMARK(Blends)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"blends_everywhere", "synthetic"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Times one frame of the main map against memcpy of one 1024 x 768 16-bit
// frame, interleaved in the same iterations; the counter "x_memcpy" is the
// ratio (frame time / memcpy time).
//   MarchingFigures: 300 unit figures of twelve units (with their flags and
//     information plates) march over the demo map's terrain, composed once into a 16-bit
//     background of the view: each frame the units move on, the object
//     manager's tick places the figures again (the leaders jump, the others
//     walk their trails, marching figures bob and raise dust), the view's
//     motion list advances every object on the clock, and the view redraws
//     its dirty area and presents it. "update_share" is the part of the
//     frame spent before the redraw (tick and motion update).
// The figures (in the foot kinds' 17 x 28 picture cells), the dust, the
// flags and the plates' bars are synthetic pictures of the demo data's
// sizes; the terrain and the fonts of the plates' texts are the demo data's
// own.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchScreen.h"
#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "map/ground/MainmapGround.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/motion/MapVOManager.h"
#include "map/display/UnitLayout.h"
#include "platform/win32/Clock.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/font/GameFonts.h"
#include "ui/motion/MotionVOList.h"
#include "world/records/MapGeometry.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::Now;

// The view of the benchmark: its objects are a motion list.
using MapFrameView = bench::MotionView;

// The manager's view services answered by the view.
class FrameManager : public CMapVOManager {
public:
    explicit FrameManager(MapFrameView& view)
        : m_view(view)
    {
    }
    void GetViewRect(RECT& rect) override { rect = m_view.m_rcView; }
    CMotionVOList* GetObjectList() override { return &m_view.objects; }
    CVornMapData* GetHighlighted() override { return nullptr; }
    int GetSeason() override { return 0; }
    BOOL QueueEffect(int, POINT, int, int, int) override { return TRUE; }
    void CancelEffects(int) override { }

private:
    MapFrameView& m_view;
};

using bench::Sheet;

// A figure of the foot kinds' cell (17 x 28): a body and a head on a
// transparent cell, standing on the cell's bottom-right corner's row.
BYTE FigurePixel(int x, int y)
{
    const int cx = x % 17 - 8;
    if (y > 10 && y < 27 && cx > -4 && cx < 4)
        return static_cast<BYTE>(60 + x / 17);
    return cx * cx + (y - 6) * (y - 6) < 12 ? 200 : 0;
}

struct MapFrame {
    static constexpr int kUnits = 12;

    CFrameBuffer registry;
    CManualClock clock;
    CScopedClock scopedClock {&clock};
    MapFrameView* view = new MapFrameView;
    bench::BenchScreen screen {view};
    FrameManager manager {*view};
    std::unique_ptr<CVornMapDisplayTable> table = std::make_unique<CVornMapDisplayTable>();
    CMainmapGround ground;
    int figures = 0;
    int plates = 0;

    MapFrame()
    {
        CMotionVO::InitPool();
        CMapUnitMotionVO::InitPool();
        ScopedAppFolders folders(VORN_DEMO_DATA "/");
        LoadScenarioByNumber(0);
        ground.RegisterTerrainPictures();
        ground.LoadTerrainArchives();
        ground.LoadLandRegions();
        const int centreX = GetMapWidth() * 32, centreY = (GetMapWidth() + GetMapHeight()) * 8;
        const RECT rect {centreX - kScreenWidth / 2, centreY - kScreenHeight / 2, centreX + kScreenWidth / 2,
            centreY + kScreenHeight / 2};
        view->m_rcView = rect;
        auto* terrain = new CMemDIB;
        terrain->Create(16, kScreenWidth, kScreenHeight, nullptr, true);
        ground.ComposeTerrainRect(nullptr, terrain, rect, rect);
        terrain->AddRef();
        auto* background = new CDIB;
        background->SetMemDIB(terrain);
        background->AddRef();
        view->SetOwnBackground(background);
        view->m_bBackgroundFollowsView = TRUE;

        // Every figure sheet, the dust and a flag with its pole.
        for (int sheet = 5000; sheet < 5608; ++sheet)
            Sheet(registry, sheet, 8 * 17, 28, FigurePixel);
        Sheet(registry, 5635, 4 * 64, 64, [](int x, int y) {
            const int cx = x % 64 - 32, cy = y - 40;
            return static_cast<BYTE>(cx * cx + cy * cy < 150 ? 90 : 0);
        });
        Sheet(registry, 491, 4, 40, [](int, int) { return static_cast<BYTE>(30); });
        // The plates' bars: two frames and their segments.
        for (int sheet = 390; sheet <= 397; ++sheet)
            Sheet(registry, sheet, sheet <= 391 ? 74 : 68, sheet <= 391 ? 11 : 5,
                [sheet](int, int) { return static_cast<BYTE>(sheet - 250); });
        LoadGameFonts();
        Sheet(registry, 492 + 4, 4 * 32, 8 * 40,
            [](int x, int y) { return static_cast<BYTE>(x % 32 < 28 ? 120 + y / 40 : 0); });

        // Ten units of 29 figures and two of 5: 300 figures, marching.
        for (int i = 0; i < kUnits; ++i) {
            CVornMapUnitData* unit = table->GetUnitSlot(100 + i);
            unit->Clear();
            unit->m_object = 100 + i;
            unit->m_x = unit->m_targetX = rect.left + 120 + (i % 4) * 240;
            unit->m_y = unit->m_targetY = rect.top + 140 + (i / 4) * 220;
            unit->m_flags = kDisplayShown;
            unit->m_state = 0;
            unit->m_width = i < 10 ? 3 : 0;
            unit->m_facing = 1;
            unit->m_colour = 4;
            unit->m_emblem = -1;
            unit->m_percentage = 40;
            unit->m_troops = 5000 + 250 * i;
            for (int g = 0; g < 5; ++g) {
                unit->m_figureKinds[g] = 0;
                unit->m_groupMarks[g] = 0;
            }
            manager.CreateUnitObjects(unit, TRUE);
            manager.ShakeUnit(unit);
        }
        CObList selected;
        view->objects.SelectByFlags(selected, kMapVOUnitFigure, 2);
        figures = static_cast<int>(selected.GetCount());
        selected.RemoveAll();
        view->objects.SelectByFlags(selected, kMapVOUnitPlate, 2);
        plates = static_cast<int>(selected.GetCount());
        view->InvalidateAll();
        view->UnlockUpdate();
    }
    ~MapFrame()
    {
        view->objects.RemoveAll(TRUE);
        ClearWorld();
    }

    // The units move on, the manager places the figures, the list advances.
    void Update(int n)
    {
        clock.Advance(100);
        const int step = (n / 40) % 2 ? -3 : 3;
        for (int i = 0; i < kUnits; ++i) {
            CVornMapUnitData* unit = table->GetUnitSlot(100 + i);
            unit->m_x += step;
            unit->m_targetX = unit->m_x;
        }
        manager.Tick();
        view->objects.Update(FALSE);
    }
};

void MarchingFigures(benchmark::State& state)
{
    MapFrame frame;
    std::vector<WORD> a(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0x1234), b(a.size());
    const size_t bytes = a.size() * sizeof(WORD);
    double frameSeconds = 0, updateSeconds = 0, copySeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const double t0 = Now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
        const double t1 = Now();
        frame.view->LockUpdate();
        frame.Update(n++);
        const double t2 = Now();
        frame.view->UnlockUpdate();
        benchmark::ClobberMemory();
        const double t3 = Now();
        copySeconds += t1 - t0;
        updateSeconds += t2 - t1;
        frameSeconds += t3 - t1;
        state.SetIterationTime(t3 - t1);
    }
    state.counters["x_memcpy"] = copySeconds > 0 ? frameSeconds / copySeconds : 0;
    state.counters["update_share"] = frameSeconds > 0 ? updateSeconds / frameSeconds : 0;
    state.counters["figures"] = static_cast<double>(frame.figures);
    state.counters["objects"] = static_cast<double>(frame.view->objects.GetCount());
    state.counters["plates"] = static_cast<double>(frame.plates);
}
BENCHMARK(MarchingFigures)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

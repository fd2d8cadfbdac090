// The main map frame of the map-frame benchmark, for every benchmark that
// compares its work with one frame: 300 unit figures of twelve units (with
// their flags and information plates) over the demo map's terrain, composed
// once into a 16-bit background of the view. Update moves the units on, the
// object manager places the figures and the view's motion list advances;
// the frame is drawn and presented when the view's update lock is released.
// Constructing it loads the demo scenario; destroying it clears the world.
#pragma once

#include <memory>

#include "bench/BenchScreen.h"
#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "map/display/MapDisplayData.h"
#include "map/display/UnitLayout.h"
#include "map/ground/MainmapGround.h"
#include "map/motion/MapUnitMotionVO.h"
#include "map/motion/MapVOManager.h"
#include "platform/win32/Clock.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/font/GameFonts.h"
#include "ui/motion/MotionVOList.h"
#include "world/records/MapGeometry.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace bench {

// The view of the benchmark: its objects are a motion list.
using MapFrameView = MotionView;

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


// A figure of the foot kinds' cell (17 x 28): a body and a head on a
// transparent cell, standing on the cell's bottom-right corner's row.
inline BYTE FigurePixel(int x, int y)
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

} // namespace bench

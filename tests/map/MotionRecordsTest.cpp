// Animation records played with the real object manager over the demo
// world: what they put on the map, and when.
#include "tests/map/MotionFixture.h"

#include "map/anime/AnimeData.h"
#include "map/anime/AnimeQueue.h"
#include "map/motion/ArrowMotionVO.h"
#include "map/ground/MapGrid.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/map/DemoMapFixture.h"

namespace {

class DemoMotionTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        ASSERT_TRUE(LoadDemoMapWorld(table));
        manager.view = RECT {0, 0, 4096, 2048};
    }
    void TearDown() override
    {
        queue.DisposeAll();
        ResetAnimeArena();
        MotionTest::TearDown();
        ClearWorld();
    }

    CAnimeQueue queue;
    CVornMapDisplayTable table;
};

} // namespace

TEST_F(DemoMotionTest, AUnitOfFigureKind13AttacksWithExactlyOneMissileHalfToNineTenthsOfASecondLater)
{
    CVornMapUnitData* attacker = table.GetUnitSlot(0);
    ASSERT_TRUE(attacker->TestFlags(kDisplayShown));
    attacker->m_figureKinds[0] = 13;
    for (int g = 1; g < 5; ++g)
        attacker->m_figureKinds[g] = -1;
    for (int seed = 0; seed < 10; ++seed) {
        manager.list.RemoveAll(TRUE);
        ASSERT_EQ(manager.CreateUnitObjects(attacker, TRUE), 1);
        disp_srand(seed);
        queue.AppendAttack(GetUnitByIndex(0), GetUnitByIndex(1), 0);
        RunAnimeQueue(queue, table, manager);
        auto missiles = manager.OfClass<CMapArrowMotionVO>();
        ASSERT_EQ(missiles.size(), 1u) << seed;
        CMapArrowMotionVO* stone = missiles[0];
        EXPECT_EQ(stone->m_pictureKind, 1) << "a stone";
        EXPECT_EQ(stone->m_dwFlags, kMapVOFreeWaitingEffect);
        const DWORD delay = stone->m_wait.m_duration;
        EXPECT_TRUE(delay >= 500 && delay <= 900 && delay % 100 == 0) << delay;
        // It does not move before its delay, and flies after it.
        manager.list.Update(FALSE);
        const LONG x = stone->m_x;
        clock.Advance(delay - 1);
        manager.list.Update(FALSE);
        EXPECT_EQ(stone->m_x, x);
        EXPECT_TRUE(stone->m_dwFlags & kMapVOWaiting);
        // The step that finds the delay over still waits; the next one flies.
        for (int step = 0; step < 3; ++step) {
            clock.Advance(64);
            manager.list.Update(FALSE);
        }
        EXPECT_NE(stone->m_x, x) << "in flight";
    }
}

namespace {

// The first shown city record of the program's display table.
CVornMapBuildingData* ShownCity()
{
    for (int id = 0; id < kDisplayBuildingCount; ++id) {
        CVornMapBuildingData* record = GetMapDisplayTable().GetBuildingSlot(id);
        if (record->TestFlags(kDisplayShown) && record->m_fixedBuilding == 0)
            return record;
    }
    return nullptr;
}

} // namespace

TEST_F(DemoMotionTest, AFigureBehindAFacilityIsCoveredAndACityHidesOnlyAtItsRim)
{
    GetMapDisplayTable().RefreshAll();
    CVornMapUnitData* unit = table.GetUnitSlot(0);
    auto* figure = new CMapUnitMotionVO(unit, 0, 0);
    ASSERT_TRUE(figure->Place());
    manager.AddObject(figure, kMapVOUnitFigure);
    // Stands the figure on the square up-left of (x, y) and tests it.
    auto coveredAt = [&](LONG x, LONG y) {
        figure->m_bob = POINT {0, 0};
        figure->m_current = MapSquareCenterToPixel(x - 1, y - 1);
        figure->UpdateCover();
        return figure->GetUnitSprite()->m_overlay == 0x1;
    };
    CVornMapBuildingData* city = ShownCity();
    ASSERT_NE(city, nullptr);
    const RECT c = city->m_rect;
    EXPECT_TRUE(coveredAt(c.left, c.top)) << "the city's rim";
    EXPECT_TRUE(coveredAt(c.left + 1, c.top)) << "still the rim";
    if (c.right - c.left > 3 && c.bottom - c.top > 3) {
        EXPECT_FALSE(coveredAt(c.left + 1, c.top + 1)) << "inside its walls a city hides nobody";
    }
    EXPECT_FALSE(coveredAt(c.left - 3, c.top - 3)) << "far in front";
    // The demo map's squares carry only the cities' regions: the city's
    // record stands in for a fort on the same ground.
    city->m_fixedBuilding = 7;
    EXPECT_TRUE(coveredAt(c.left + 1, c.top + 1)) << "a fort hides whoever stands behind it";
    city->SetFlags(kDisplayShown, FALSE);
    EXPECT_FALSE(coveredAt(c.left + 1, c.top + 1)) << "a facility that is not shown hides nothing";
    for (int id = 0; id < kDisplayBuildingCount; ++id)
        GetMapDisplayTable().GetBuildingSlot(id)->Clear();
}

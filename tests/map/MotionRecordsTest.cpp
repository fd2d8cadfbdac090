// Animation records played with the real object manager over the demo
// world: what they put on the map, and when.
#include "tests/map/MotionFixture.h"

#include "map/AnimeData.h"
#include "map/AnimeQueue.h"
#include "map/ArrowMotionVO.h"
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
        game_srand(seed);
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

// Motion visual objects on the manual clock: frame counters, sequences,
// loops, start offsets, the pools, the owning list and the clock helpers.
#include <gtest/gtest.h>

#include <vector>

#include "framework/draw/Sprite.h"
#include "platform/win32/Clock.h"
#include "ui/motion/MotionClock.h"
#include "ui/motion/MotionVO.h"
#include "ui/motion/MotionVOList.h"

namespace {

// A picture of one row of 16 cells, counted once for the object that takes it.
CDIB* SixteenFrames()
{
    auto* sprite = new CPhasedSprite;
    sprite->m_columns = 16;
    sprite->AddRef();
    return sprite;
}

// Starts each test with a fresh pool and a manual clock, so time moves only when a test advances
// it and a block still in use at the end counts as a failure.
class MotionVOTest : public ::testing::Test {
protected:
    void SetUp() override { CMotionVO::InitPool(); }
    void TearDown() override
    {
        // The list member is destroyed only after TearDown, so its objects must be deleted here,
        // before the pool is counted.
        list.RemoveAll(TRUE);
        EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0) << "every block back in its pool";
    }

    // A new object in the list with a pass of passLength frames.
    CMotionVO* Make(LONG passLength, DWORD interval, LONG loops, LONG startOffset = 0)
    {
        auto* object = new CMotionVO(startOffset, loops);
        EXPECT_NE(object, nullptr);
        EXPECT_TRUE(object->Setup(SixteenFrames(), passLength, 1, 10, 20));
        object->SetInterval(interval);
        // From here the list deletes the object, either when it finishes in an update or in
        // TearDown, so callers of Make must not delete it themselves.
        list.Add(object);
        return object;
    }

    CManualClock clock;
    // Declared after the clock whose address it holds, so it is destroyed before that clock.
    CScopedClock scopedClock {&clock};
    CMotionVOList list;
};

struct Tick {
    DWORD advance; // milliseconds before the update
    int frame; // the frame afterwards; -1 when the update removes the object
};

struct TimelineCase {
    const char* name;
    LONG passLength;
    DWORD interval;
    LONG loops;
    LONG startOffset;
    // Left empty, the object plays its frames 0 to passLength - 1 in order.
    std::vector<LONG> sequence;
    BOOL force;
    // Wider than the 32-bit motion clock, so a case can start just below the wrap or just past it.
    ULONGLONG clockStart;
    int frameAfterFirstUpdate;
    std::vector<Tick> ticks;
};

// Four entries make a pass of four steps even though the case gives a pass length of 3: after
// frame 0 come 1, 2, 1 and then 0 again.
const LONG kBackAndForth[] = {0, 1, 2, 1};
// An entry of -1 keeps the frame that is showing, so the first advance stays on 0, the second
// shows 2 and the third wraps to 0.
const LONG kHolding[] = {0, -1, 2};

class MotionTimeline : public MotionVOTest, public ::testing::WithParamInterface<TimelineCase> { };

TEST_P(MotionTimeline, FramesAndEnd)
{
    const TimelineCase& c = GetParam();
    clock.m_now = c.clockStart;
    CMotionVO* object = Make(c.passLength, c.interval, c.loops, c.startOffset);
    if (!c.sequence.empty())
        object->SetSequence(c.sequence.data(), static_cast<LONG>(c.sequence.size()));
    object->SetForceAdvance(c.force);
    // The first update starts the object's timing, and the ticks below are measured from it. With
    // an offset of -250 and an interval of 100 two whole frames are already due, so it shows frame
    // 2 at once.
    ASSERT_EQ(list.Update(FALSE), 0);
    EXPECT_EQ(object->GetFrame(), c.frameAfterFirstUpdate);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
        const Tick& t = c.ticks[i];
        clock.Advance(t.advance);
        const int removed = list.Update(FALSE);
        // The update has deleted the object, so the test returns without reading it again.
        if (t.frame < 0) {
            EXPECT_EQ(removed, 1) << "tick " << i;
            EXPECT_EQ(list.GetCount(), 0) << "tick " << i;
            EXPECT_EQ(list.GetMotionCount(), 0) << "tick " << i;
            return;
        }
        ASSERT_EQ(removed, 0) << "tick " << i;
        EXPECT_EQ(object->GetFrame(), t.frame) << "tick " << i;
    }
}

std::vector<Tick> Every100(std::vector<int> frames)
{
    std::vector<Tick> ticks;
    for (int f : frames)
        ticks.push_back({100, f});
    return ticks;
}

// A late update counts whole intervals and restarts from the present time: 350 ms gives frame 3,
// then 50 and 49 ms make only 99, and one more gives frame 4. The stall of 2,500 ms is 25 frames,
// more than the 12 that three loops of 4 hold, so the object ends. 0xFFFFFFC0 is 64 ms below the
// wrap, which the first tick crosses. A delay of 300 ms is followed by a full interval, so frame 1
// comes after 400 ms.
INSTANTIATE_TEST_SUITE_P(OnTheManualClock, MotionTimeline,
    ::testing::Values(
        TimelineCase {"EndlessOneFramePer100ms", 8, 100, -1, 0, {}, FALSE, 0, 0, Every100({1, 2, 3, 4, 5, 6, 7, 0, 1})},
        TimelineCase {"OnePassEndsAtTheWrap", 8, 100, 1, 0, {}, FALSE, 0, 0, Every100({1, 2, 3, 4, 5, 6, 7, -1})},
        TimelineCase {
            "LateUpdateDropsTheRemainder", 8, 100, -1, 0, {}, FALSE, 0, 0, {{350, 3}, {50, 3}, {49, 3}, {1, 4}}},
        TimelineCase {"StallUsesSeveralLoopsAtOnce", 4, 100, 3, 0, {}, FALSE, 0, 0, {{2500, -1}}},
        TimelineCase {"SequencePlaysBackAndForth", 3, 100, -1, 0, {kBackAndForth, kBackAndForth + 4}, FALSE, 0, 0,
            Every100({1, 2, 1, 0, 1})},
        TimelineCase {
            "MinusOneEntryHoldsTheFrame", 3, 100, -1, 0, {kHolding, kHolding + 3}, FALSE, 0, 0, Every100({0, 2, 0})},
        TimelineCase {"StillPictureIsNeverAdvanced", 1, 100, 1, 0, {}, FALSE, 0, 0, {{5000, 0}}},
        TimelineCase {"ForcedStillPictureEndsAtItsFirstWrap", 1, 100, 1, 0, {}, TRUE, 0, 0, {{99, 0}, {1, -1}}},
        TimelineCase {
            "FrozenIntervalNeverMoves", 8, CMotionVO::kFrozenInterval, 1, 0, {}, FALSE, 0, 0, {{4000000000u, 0}}},
        TimelineCase {"AcrossTheClocksWrap", 8, 100, -1, 0, {}, FALSE, 0xFFFFFFC0u, 0, Every100({1, 2})},
        TimelineCase {"NegativeOffsetRunsAsIfStartedEarlier", 8, 100, -1, -250, {}, FALSE, 1000, 2, {{49, 2}, {51, 3}}},
        TimelineCase {"NegativeOffsetReachesBackAcrossTheClocksWrap", 8, 100, -1, -250, {}, FALSE, 0x100000064u, 2,
            {{49, 2}, {51, 3}}},
        TimelineCase {"PositiveOffsetDelaysTheFirstAdvance", 8, 100, -1, 300, {}, FALSE, 1000, 0,
            {{300, 0}, {99, 0}, {1, 1}, {100, 2}}},
        TimelineCase {
            "PositiveOffsetAcrossTheClocksWrap", 8, 100, -1, 300, {}, FALSE, 0xFFFFFF00u, 0, {{299, 0}, {101, 1}}}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

TEST_F(MotionVOTest, AFinishedObjectLeavesItsListAndItsBlockIsFilledWithTheFreedPattern)
{
    CMotionVO* object = Make(2, 100, 1);
    // Taken while the object lives. The block belongs to the pool, which outlasts the object, so
    // its bytes can still be read after the removal.
    const BYTE* block = reinterpret_cast<const BYTE*>(object);
    list.Update(FALSE);
    // 200 ms are two frames of 100 ms, exactly the one pass of 2 that the object may play.
    clock.Advance(200);
    EXPECT_EQ(list.Update(FALSE), 1);
    EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0);
    for (size_t i = 0; i < kMotionPoolBlockSize; ++i)
        ASSERT_EQ(block[i], kMotionBlockFreedFill) << i;
}

TEST_F(MotionVOTest, ThePoolRefusesTheObjectAfterTheLastAndReusesAFreedBlock)
{
    // Must come before the loop below, which takes the blocks and overwrites this fill.
    EXPECT_EQ(GetMotionObjectPool().BlockAt(77)[5], kMotionBlockUnusedFill) << "never-used blocks";
    std::vector<CObject*> objects;
    for (int i = 0; i < kMotionPoolBlocks; ++i) {
        CObject* object = RUNTIME_CLASS(CMotionVO)->CreateObject();
        ASSERT_NE(object, nullptr) << i;
        objects.push_back(object);
    }
    EXPECT_EQ(RUNTIME_CLASS(CMotionVO)->CreateObject(), nullptr);
    // The class's own operator new returns null when the pool is full, and the constructor is then
    // skipped.
    EXPECT_EQ(new CMotionVO(0, 1), nullptr) << "full: not shown";

    CObject* freed = objects[1234];
    // The destructor of CObject is virtual, so deleting through the base pointer still reaches the
    // class's operator delete and gives the block back to its pool.
    delete freed;
    CMotionVO* again = new CMotionVO(0, 1);
    // Every other block is taken, so the freed one is the only one the pool can give.
    EXPECT_EQ(static_cast<CObject*>(again), freed) << "exactly the freed block";
    EXPECT_EQ(again->m_loopsLeft, 1) << "constructed in it";
    objects[1234] = again;
    for (CObject* object : objects)
        delete object;
}

TEST_F(MotionVOTest, PoolBlocksAreTakenInOrderAndStrayPointersAreIgnored)
{
    auto* first = new CMotionVO;
    auto* second = new CMotionVO;
    EXPECT_EQ(reinterpret_cast<const BYTE*>(first), GetMotionObjectPool().BlockAt(0));
    EXPECT_EQ(reinterpret_cast<const BYTE*>(second), GetMotionObjectPool().BlockAt(1));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % kMotionBlockAlign, 0u);
    EXPECT_EQ(first->m_interval, 1000u);
    EXPECT_EQ(first->m_loopsLeft, -1);
    // Bit 16 marks an offset that is zero or positive and the low 16 bits hold its size, so 0
    // packs to 0x10000 while -5 packs to plain 5.
    EXPECT_EQ(first->m_referenceTime, 0x10000u) << "start offset 0, packed";

    LONG notPooled = 0;
    // The address of a local variable lies in no block, so the release must leave the count at 2.
    GetMotionObjectPool().Release(&notPooled);
    CMotionVO::operator delete(nullptr);
    EXPECT_EQ(GetMotionObjectPool().CountInUse(), 2);
    // A pointer into the middle of a block frees that block.
    GetMotionObjectPool().Release(reinterpret_cast<BYTE*>(second) + 40);
    EXPECT_FALSE(GetMotionObjectPool().IsInUse(1));
    EXPECT_TRUE(GetMotionObjectPool().IsInUse(0));
    // Called directly to ask for one byte more than a block holds, as a derived class that has
    // grown too large would.
    EXPECT_EQ(CMotionVO::operator new(kMotionPoolBlockSize + 1), nullptr) << "a class too large gets no block";
    // The block of second has already been released above, so only first is left to delete.
    delete first;
}

TEST_F(MotionVOTest, TheMapUnitPoolKeepsItsOwnBlocks)
{
    CMapUnitMotionPool& pool = GetMapUnitMotionPool();
    pool.Init();
    std::vector<void*> blocks;
    for (int i = 0; i < kMapUnitMotionPoolBlocks; ++i)
        blocks.push_back(pool.Allocate());
    // Blocks are handed out in ascending order, so the last allocation is the highest block and
    // the next one finds nothing free.
    EXPECT_EQ(blocks.back(), pool.BlockAt(kMapUnitMotionPoolBlocks - 1));
    EXPECT_EQ(pool.Allocate(), nullptr);
    for (void* block : blocks)
        pool.Release(block);
    EXPECT_EQ(pool.CountInUse(), 0);
    EXPECT_EQ(GetMotionObjectPool().CountInUse(), 0) << "the other pool untouched";
}

TEST_F(MotionVOTest, SettersKeepTheirBounds)
{
    // The magnitude 70,000 is cut to 65,535, or 0xFFFF, and bit 16 stays clear because the offset
    // is negative.
    auto* object = new CMotionVO(-70000, 2);
    EXPECT_EQ(object->m_referenceTime, 0xFFFFu) << "a negative offset keeps its magnitude up to 65,535";
    object->SetInterval(5);
    EXPECT_EQ(object->m_interval, 10u);
    // As a DWORD this is the largest value. A signed comparison with the lower bound would take it
    // for -1 and raise it to 10.
    object->SetInterval(static_cast<DWORD>(-1));
    EXPECT_EQ(object->m_interval, 0xFFFFFFFFu) << "compared unsigned";
    // The setter returns the previous flag, which is FALSE on a new object and TRUE on the next
    // call.
    EXPECT_FALSE(object->SetForceAdvance(TRUE));
    EXPECT_TRUE(object->SetForceAdvance(FALSE));
    object->SetSteps(3, 4);
    EXPECT_EQ(object->m_passLength, 12);
    EXPECT_FALSE(object->Setup(nullptr, 5, 5, 1, 1));
    EXPECT_EQ(object->m_passLength, 12) << "nothing changes without a picture";
    // Bit 16 for a positive offset plus the capped 0xFFFF gives 0x1FFFF.
    EXPECT_EQ(CMotionVO::PackStartOffset(70000), 0x1FFFFu);
    EXPECT_EQ(CMotionVO::PackStartOffset(-5), 5u);
    delete object;
}

// Sinks by its depth step per advance and notes the order of its advances.
class CSinkingVO : public CMotionVO {
public:
    CSinkingVO(int id, LONG depthStep, std::vector<int>* order)
        : m_id(id)
        , m_depthStep(depthStep)
        , m_order(order)
    {
    }
    // Changes the position and depth through the references, then lets the base class count the
    // frames. The changes end up in the object's m_x and m_z, which the list uses for its depth
    // order.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override
    {
        m_order->push_back(m_id);
        depth += m_depthStep;
        position.x += 1;
        return CMotionVO::Advance(frame, position, depth, frames);
    }
    int m_id;
    LONG m_depthStep;
    // Not owned. It points to a local vector of the test, so the object must not advance once the
    // test body has ended.
    std::vector<int>* m_order;
};
// An object too large for its block would get null from operator new at run time; this turns that
// into a compile error.
static_assert(FitsMotionBlock<CSinkingVO, kMotionPoolBlockSize>());

TEST_F(MotionVOTest, ObjectsThatChangeTheirDepthKeepTheirTurnInTheUpdate)
{
    std::vector<int> order;
    CSinkingVO* sinking[2] = {new CSinkingVO(0, 10, &order), new CSinkingVO(1, 0, &order)};
    for (CSinkingVO* object : sinking) {
        object->Setup(SixteenFrames(), 8, 1, 0, 0);
        object->SetInterval(100);
        list.Add(object);
    }
    // Writing m_z directly does not move the object in the list, so Reorder has to follow. At 15
    // it lies between the depths 10 and 20 that the other object reaches, which therefore passes
    // it on the second advance, in the middle of an update.
    sinking[1]->m_z = 15;
    list.Reorder(sinking[1]);
    // Starts the timing of both objects without advancing them, so order holds just the four
    // entries of the two ticks below.
    list.Update(FALSE);
    for (int i = 0; i < 2; ++i) {
        clock.Advance(100);
        list.Update(FALSE);
    }
    EXPECT_EQ(order, (std::vector<int> {0, 1, 0, 1})) << "each once per update, in the order they came";
    EXPECT_EQ(sinking[0]->m_z, 20);
    EXPECT_EQ(sinking[0]->m_x, 2);
    EXPECT_EQ(list.GetMotionCount(), 2);
    EXPECT_EQ(list.GetTail(), sinking[0]) << "the depth order follows the depths";
}

TEST_F(MotionVOTest, TheListKeepsItsMotionObjectsApart)
{
    // A plain visual object counts towards GetCount but not towards GetMotionCount.
    auto* still = new CVisualObject;
    list.Add(still);
    CMotionVO* moving = Make(8, 100, -1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetMotionCount(), 1);
    list.Add(moving);
    EXPECT_EQ(list.GetMotionCount(), 1) << "added again, listed once";

    CMotionVOList other;
    other.Add(moving);
    EXPECT_EQ(list.GetMotionCount(), 0) << "moving to another list leaves this one";
    EXPECT_EQ(other.GetMotionCount(), 1);
    // FALSE removes the object without deleting it, which is needed because it is added to the
    // first list again below.
    EXPECT_EQ(other.Remove(moving, FALSE), moving);
    EXPECT_EQ(other.GetMotionCount(), 0);
    list.Add(moving);
    list.RemoveAll(TRUE);
    EXPECT_EQ(list.GetMotionCount(), 0);
}

TEST_F(MotionVOTest, ANegativePauseWordStopsOnlyUnforcedUpdates)
{
    CMotionVO* object = Make(8, 100, -1);
    list.Update(FALSE);
    list.m_pause = -1;
    clock.Advance(300);
    EXPECT_EQ(list.Update(FALSE), 0);
    EXPECT_EQ(object->GetFrame(), 0);
    // The paused update left the reference time alone, so the forced one finds the whole 300 ms
    // and advances three frames at once.
    list.Update(TRUE);
    EXPECT_EQ(object->GetFrame(), 3);
}

TEST_F(MotionVOTest, ShowingAndHidingBySignOfTheDepth)
{
    CVisualObject object;
    SetVisualObjectShown(&object, FALSE);
    EXPECT_EQ(object.m_z, -1);
    SetVisualObjectShown(&object, FALSE);
    EXPECT_EQ(object.m_z, -1) << "hiding a hidden object changes nothing";
    SetVisualObjectShown(&object, TRUE);
    EXPECT_EQ(object.m_z, 0);
    SetVisualObjectShown(&object, TRUE);
    EXPECT_EQ(object.m_z, 0);
    object.m_z = 1409;
    SetVisualObjectShown(&object, FALSE);
    // Hiding turns a depth z into -z - 1, so depth 0 also has a negative counterpart, -1. Showing
    // applies the same step backwards.
    EXPECT_EQ(object.m_z, -1410);
    SetVisualObjectShown(nullptr, FALSE);
}

TEST_F(MotionVOTest, ClockHelpersHoldAcrossTheWrap)
{
    // 16 ms below the 32-bit wrap.
    clock.m_now = 0xFFFFFFF0u;
    const DWORD start = GetMotionClock();
    EXPECT_FALSE(HasClockElapsed(start, 1));
    EXPECT_TRUE(HasClockElapsed(start, 0));
    clock.Advance(0x30); // the 32-bit clock now reads 0x20
    EXPECT_EQ(GetMotionClock(), 0x20u);
    EXPECT_EQ(ClockElapsedSince(start), 0x30u);
    EXPECT_TRUE(HasClockElapsed(start, 0x30)) << "a wait that spans the wrap ends on time";
    // The end time would be 0xFFFFFFF8 while the clock reads 0x20, so comparing the two would say
    // the wait still runs. The unsigned difference, 0x30, is compared with the duration instead.
    EXPECT_TRUE(HasClockElapsed(start, 0x08)) << "also when start + duration does not wrap";
    EXPECT_FALSE(HasClockElapsed(start, 0x31));
}

TEST_F(MotionVOTest, AWaitTimerReportsItsEndOnceMore)
{
    clock.m_now = 500;
    CWaitTimer timer(100);
    EXPECT_EQ(timer.m_start, 500u);
    EXPECT_TRUE(timer.IsWaiting());
    clock.Advance(100);
    // The call that finds the time over still answers TRUE and makes the timer idle; the next call
    // answers FALSE. Code polling it therefore sees the end one call late.
    EXPECT_TRUE(timer.IsWaiting()) << "the call that notices the end";
    EXPECT_FALSE(timer.IsWaiting());
    // Start returns the clock's time, 500 + 100, and a duration of 0 leaves the timer idle without
    // that extra TRUE.
    EXPECT_EQ(timer.Start(0), 600u);
    EXPECT_FALSE(timer.IsWaiting()) << "idle";
}

} // namespace

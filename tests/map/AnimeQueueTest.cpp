/*
 * Checks the anime record queue, the arena its builders draw on and RunAnimeQueue, with test
 * records that log a number when they play and count their destruction. A fixture test fills
 * m_queue through Add or the Append builders, calls Run, then compares m_played, the counters and
 * what is still queued. Battles and duels are caught by a RecordingMapScenes that lives in the
 * test. The arena and the static counters are shared between tests, so SetUp puts them back to
 * zero and TearDown disposes the queue before it resets the arena.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "tests/support/MapStoryFakes.h"

namespace {

// A record that logs its number when it plays and counts its destruction.
class CountedRecord : public CAnimeData {
public:
    static inline int destroyed = 0;

    // The kind 99 passed to the base is how this record shows up in RecordingMapScenes::subList in
    // the battle test.
    CountedRecord(std::vector<int>& played, int number, int result)
        : CAnimeData(99)
        , m_played(played)
        , m_number(number)
        , m_result(result)
    {
    }
    ~CountedRecord() override { ++destroyed; }
    // The result goes back to RunAnimeQueue and decides whether the run goes on; with Add's
    // default, kAnimeNextRecord, the next record plays in the same run.
    int Execute(CVornMapDisplayTable&, CMapVOManager&) override
    {
        m_played.push_back(m_number);
        return m_result;
    }

private:
    // A reference, so that all records of a test write to one list in playing order; the list must
    // outlive the last Execute.
    std::vector<int>& m_played;
    int m_number;
    int m_result;
};

class CountedScript : public CIkkiScript {
public:
    static inline int destroyed = 0;
    ~CountedScript() override { ++destroyed; }
};

// Rounds up to a multiple of the alignment by integer division. With an alignment of 16, 17 gives
// (17 + 15) / 16 * 16 = 32, and 16 stays 16.
size_t Rounded(size_t size)
{
    return (size + kAnimeRecordAlign - 1) / kAnimeRecordAlign * kAnimeRecordAlign;
}

// Uses up the arena until exactly rest bytes are left.
void LeaveInArena(size_t rest)
{
    // The first request is rounded up too, so the second check holds only if kAnimeArenaSize -
    // rest is a multiple of the alignment. The function returns void because ASSERT_* needs that;
    // a failed check leaves this helper, not the test that called it.
    ResetAnimeArena();
    ASSERT_NE(AllocAnimeRecord(kAnimeArenaSize - rest), nullptr);
    ASSERT_EQ(kAnimeArenaSize - GetAnimeArenaUsed(), rest);
}

class AnimeQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAnimeArena();
        CountedRecord::destroyed = 0;
        CountedScript::destroyed = 0;
    }
    // Disposal comes first: records made by the builders lie in arena memory, which the reset
    // hands out again.
    void TearDown() override
    {
        m_queue.DisposeAll();
        ResetAnimeArena();
    }

    // The queue takes over the record and destroys it once it has played or is disposed, so no
    // test deletes one.
    void Add(int number, int result = kAnimeNextRecord) { m_queue.Append(new CountedRecord(m_played, number, result)); }
    int Run() { return RunAnimeQueue(m_queue, m_table, m_manager); }

    CAnimeQueue m_queue;
    std::vector<int> m_played;
    CVornMapDisplayTable m_table;
    RecordingMapVOManager m_manager;
};

} // namespace

TEST_F(AnimeQueueTest, ArenaRefusesWhatPassesTheEndButServesASmallerRequestAfterwards)
{
    LeaveInArena(96);
    const size_t used = GetAnimeArenaUsed();
    EXPECT_EQ(AllocAnimeRecord(97), nullptr);
    EXPECT_EQ(GetAnimeArenaUsed(), used) << "a refused request leaves the fill pointer";
    // 80 of the 96 bytes go here. 17 is then one too many for the 16 left, and 16 fills the arena
    // to the last byte.
    EXPECT_NE(AllocAnimeRecord(80), nullptr);
    EXPECT_EQ(AllocAnimeRecord(17), nullptr) << "80 rounds up to 80, 16 left";
    EXPECT_NE(AllocAnimeRecord(16), nullptr);
    EXPECT_EQ(AllocAnimeRecord(1), nullptr);
    // Rounding SIZE_MAX up by a plain addition would wrap to a small number, and the request would
    // seem to fit.
    EXPECT_EQ(AllocAnimeRecord(SIZE_MAX), nullptr) << "no wrap-around";
    ResetAnimeArena();
    EXPECT_EQ(GetAnimeArenaUsed(), 0u);
    EXPECT_NE(AllocAnimeRecord(kAnimeArenaSize), nullptr) << "the whole arena after a reset";
}

TEST_F(AnimeQueueTest, EveryAllocationIsAlignedForRecordsWithVirtualTables)
{
    // The sizes run over and between multiples of the alignment. If the fill pointer moved on by
    // the bare size, the allocation after the one of size 1 would already be off.
    for (size_t size = 1; size <= 70; ++size) {
        void* p = AllocAnimeRecord(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kAnimeRecordAlign, 0u) << size;
    }
    m_queue.AppendNarration("text", -1, 27);
    m_queue.AppendNotify(kNotifyDate, 0);
    for (POSITION pos = m_queue.GetHeadPosition(); pos;)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m_queue.GetNext(pos)) % alignof(CAnimeMessageData), 0u);
}

TEST_F(AnimeQueueTest, RecordsPlayInOrderAndAreDisposedOnceEach)
{
    Add(1);
    Add(2);
    Add(3);
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_EQ(m_played, (std::vector<int> {1, 2, 3}));
    EXPECT_TRUE(m_queue.IsEmpty());
    // Exactly 3: a record disposed twice would raise the count, a forgotten one would lower it.
    EXPECT_EQ(CountedRecord::destroyed, 3);
    EXPECT_EQ(Run(), kAnimeNextRecord) << "an empty queue";
}

TEST_F(AnimeQueueTest, AYieldEndsTheTickAndTheRestPlaysAtTheNext)
{
    Add(1);
    Add(2);
    m_queue.AppendYield();
    Add(3);
    // The yield is used up by the run it ends, so of the four records only number 3 stays queued
    // and the next run starts with it.
    EXPECT_EQ(Run(), kAnimeNextTick);
    EXPECT_EQ(m_played, (std::vector<int> {1, 2}));
    EXPECT_EQ(m_queue.GetCount(), 1);
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_EQ(m_played, (std::vector<int> {1, 2, 3}));
}

TEST_F(AnimeQueueTest, AUnitStepStopsTheQueueForTheStepPhase)
{
    Add(1);
    m_queue.AppendUnitStep();
    Add(2);
    // As with a yield, the step record itself is gone and record 2 waits, but the result tells the
    // caller to run the step phase.
    EXPECT_EQ(Run(), kAnimeRunUnitStep);
    EXPECT_EQ(m_played, (std::vector<int> {1}));
    EXPECT_EQ(m_queue.GetCount(), 1);
}

TEST_F(AnimeQueueTest, ABattleTakesTheRecordsUpToItsEndMarkerAndPlayGoesOnBehindIt)
{
    RecordingMapScenes scenes;
    Add(1);
    // AppendZoomIn queues three notifications of its own behind the battle, seen below as 1014 to
    // 1016. The code 31 reaches the scene as kind 12.
    m_queue.AppendZoomIn(nullptr, nullptr, 31, 120, 80, TRUE, FALSE, FALSE, FALSE);
    m_queue.AppendNarration("during the battle", -1, 27);
    Add(2);
    m_queue.AppendBattleMarker17();
    m_queue.AppendBattleEnd();
    Add(3);
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_EQ(m_played, (std::vector<int> {1, 3})) << "the battle's records are not played by the map";
    ASSERT_EQ(scenes.log, (std::vector<std::string> {"RunZoomInScene 12 120 80"}));
    EXPECT_EQ(scenes.subList, (std::vector<int> {1014, 1015, 1016, kAnimeKindMessage, 99, 1017, 1019}))
        << "exactly the records behind the battle, the end marker included";
    // Record 2 never played, yet it is destroyed with the list the battle took.
    EXPECT_EQ(CountedRecord::destroyed, 3);
    EXPECT_TRUE(m_queue.IsEmpty());
}

TEST_F(AnimeQueueTest, ABattleWithoutItsEndMarkerLosesTheRestOfTheQueueAndShowsNoScene)
{
    RecordingMapScenes scenes;
    Add(1);
    // With no AppendBattleEnd behind it, the search for the marker empties the queue, taking
    // records 2 and 3 along. The run still returns kAnimeNextRecord.
    m_queue.AppendZoomIn(nullptr, nullptr, 0, 0, 0, FALSE, FALSE, FALSE, FALSE);
    Add(2);
    Add(3);
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_EQ(m_played, (std::vector<int> {1}));
    EXPECT_TRUE(scenes.log.empty());
    EXPECT_TRUE(m_queue.IsEmpty());
    EXPECT_EQ(CountedRecord::destroyed, 3) << "the lost records are disposed unplayed";
}

TEST_F(AnimeQueueTest, TheDuelScriptAndTheBattleBlockGoWithTheirRecords)
{
    RecordingMapScenes scenes;
    // The duel record owns its script. The second duel stands behind the battle's end marker, so
    // it is the map that plays it.
    m_queue.AppendDuel(nullptr, nullptr, new CountedScript);
    m_queue.AppendZoomIn(nullptr, nullptr, 1, 0, 0, FALSE, FALSE, FALSE, FALSE);
    m_queue.AppendBattleEnd();
    m_queue.AppendDuel(nullptr, nullptr, new CountedScript);
    EXPECT_EQ(Run(), kAnimeNextRecord);
    EXPECT_EQ(scenes.log, (std::vector<std::string> {"RunDuelScene", "RunZoomInScene 1 0 0", "RunDuelScene"}));
    EXPECT_EQ(CountedScript::destroyed, 2);

    // Still queued when the queue goes: disposed with it.
    {
        // This queue is never run; leaving the block destroys it, and the count goes from 2 to 3.
        CAnimeQueue queue;
        queue.AppendDuel(nullptr, nullptr, new CountedScript);
        queue.AppendZoomIn(nullptr, nullptr, 1, 0, 0, FALSE, FALSE, FALSE, FALSE);
    }
    EXPECT_EQ(CountedScript::destroyed, 3);
}

TEST_F(AnimeQueueTest, MoveUntilStopsAtTheFirstRecordThatHoldsOrRunsEmpty)
{
    Add(1);
    m_queue.AppendBattleEnd();
    Add(2);
    CAnimeQueue target;
    // The record that meets the test moves along, so target holds record 1 and the marker. The
    // second call adds record 2 behind them and returns FALSE, because the source ran out without
    // a match.
    EXPECT_TRUE(m_queue.MoveUntil(target, IsZoomInEndMarker));
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_EQ(m_queue.GetCount(), 1);
    EXPECT_FALSE(m_queue.MoveUntil(target, IsZoomInEndMarker));
    EXPECT_EQ(target.GetCount(), 3);
    EXPECT_TRUE(m_queue.IsEmpty());
}

TEST_F(AnimeQueueTest, ABuilderOnAFullArenaAppendsNothing)
{
    LeaveInArena(0);
    EXPECT_EQ(m_queue.AppendNarration("lost", -1, 27), nullptr);
    EXPECT_EQ(m_queue.AppendYield(), nullptr);
    // AppendDuel takes the script over even when it fails: it deletes the script and returns null,
    // so the caller must not delete it again.
    EXPECT_EQ(m_queue.AppendDuel(nullptr, nullptr, new CountedScript), nullptr);
    EXPECT_EQ(CountedScript::destroyed, 1) << "the script of a duel that could not be queued is not leaked";
    EXPECT_TRUE(m_queue.IsEmpty());
}

TEST_F(AnimeQueueTest, MultiRecordBuildersAppendWhatFits)
{
    // Room for the battle and one of its three notifications. The builder still returns non-null,
    // so its result does not tell that the other two were dropped.
    LeaveInArena(Rounded(sizeof(CAnimeZoomInData)) + Rounded(sizeof(CAnimeNotifyData)));
    EXPECT_NE(m_queue.AppendZoomIn(nullptr, nullptr, 1, 0, 0, FALSE, FALSE, FALSE, FALSE), nullptr);
    ASSERT_EQ(m_queue.GetCount(), 2);
    EXPECT_NE(DynamicDowncast<CAnimeZoomInData>(static_cast<CAnimeData*>(m_queue.GetHead())), nullptr);
    EXPECT_EQ(static_cast<CAnimeNotifyData*>(m_queue.GetTail())->GetCode(), kNotifyBattle14);
}

// A plain TEST without the fixture, so it resets the arena and disposes its queue itself. It tries
// the right code, another notification, a record of another type and null.
TEST(AnimeEndMarker, OnlyANotificationWithCodeNineteenEndsABattle)
{
    ResetAnimeArena();
    CAnimeQueue queue;
    queue.AppendBattleEnd();
    queue.AppendBattleMarker18();
    queue.AppendNarration("", -1, 27);
    POSITION pos = queue.GetHeadPosition();
    EXPECT_TRUE(IsZoomInEndMarker(static_cast<CAnimeData*>(queue.GetNext(pos))));
    EXPECT_FALSE(IsZoomInEndMarker(static_cast<CAnimeData*>(queue.GetNext(pos))));
    EXPECT_FALSE(IsZoomInEndMarker(static_cast<CAnimeData*>(queue.GetNext(pos))));
    EXPECT_FALSE(IsZoomInEndMarker(nullptr));
    queue.DisposeAll();
    ResetAnimeArena();
}

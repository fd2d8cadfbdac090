/*
 * Exercises a block that is allocated once, filled and read through clamped offsets and then
 * freed, and afterwards the heap that all such blocks share. The heap's existence, live count and
 * generation are static state, so the last test depends on no other block being alive while it
 * runs. The blocks of the first two tests are locals and are gone by then.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/file/HeapBuffer.h"

namespace {

TEST(HeapBufferTest, AllocatesOnceAndFreesToZero)
{
    CHeapBuffer block;
    EXPECT_EQ(block.PointerAt(0), nullptr);
    EXPECT_EQ(block.Read(0, nullptr, 4), 0u);
    ASSERT_EQ(block.Alloc(10), TRUE);
    BYTE* data = block.PointerAt(0);
    EXPECT_GE(block.GetSize(), 10u);
    EXPECT_EQ(block.Alloc(20), FALSE); // already allocated: the block stays
    EXPECT_EQ(block.PointerAt(0), data);
    EXPECT_EQ(block.GetSize(), 10u);
    block.Free();
    EXPECT_FALSE(block.IsAllocated());
    EXPECT_EQ(block.GetSize(), 0u);
    block.Free(); // an unallocated block is left alone
}

TEST(HeapBufferTest, TransfersAreClampedToTheBlock)
{
    CHeapBuffer block;
    ASSERT_TRUE(block.Alloc(16));
    const BYTE source[20] = {0x12, 0x34, 0x56, 0x78, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(block.Transfer(CHeapBuffer::kTransferIn, 0, const_cast<BYTE*>(source), 20), 16u);
    EXPECT_EQ(block.GetCursor(), 16u);

    BYTE out[100] = {};
    struct Case {
        DWORD offset, length, moved;
    } cases[] = {{12, 100, 4}, {16, 100, 0}, {1000, 4, 0}, {0, 0, 0}, {2, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(block.Read(c.offset, out, c.length), c.moved);
    }
    // With 1 the first byte takes the highest place, with 0 the lowest, so 12 34 56 78 gives two
    // different values.
    EXPECT_EQ(block.ReadUInt32(0, 1), 0x12345678u);
    EXPECT_EQ(block.ReadUInt32(0, 0), 0x78563412u);
    EXPECT_EQ(block.ReadUInt32(14, 0), 0x0000100Fu); // bytes past the end count as 0
    BYTE* start = block.PointerAt(0);
    // An offset beyond the block is clamped to its end, one past the last byte, so the pointer may
    // be compared but not read through.
    EXPECT_EQ(block.PointerAt(99), start + 16);
    EXPECT_EQ(block.GetCursor(), 16u);
    EXPECT_EQ(block.Transfer(3, 0, out, 4), 0u);
}

TEST(HeapBufferTest, TheLastLiveBlockTakesTheHeapWithIt)
{
    // A number tells a new heap from the old one even if both were placed at the same address.
    const int generation = CHeapBuffer::HeapGeneration();
    {
        auto a = std::make_unique<CHeapBuffer>();
        auto b = std::make_unique<CHeapBuffer>();
        ASSERT_TRUE(a->Alloc(8));
        ASSERT_TRUE(b->Alloc(8));
        EXPECT_TRUE(CHeapBuffer::HeapExists());
        EXPECT_EQ(CHeapBuffer::LiveBlocks(), 2);
        a.reset();
        EXPECT_TRUE(CHeapBuffer::HeapExists());
        b.reset();
        EXPECT_FALSE(CHeapBuffer::HeapExists());
        EXPECT_EQ(CHeapBuffer::LiveBlocks(), 0);
    }
    CHeapBuffer next;
    EXPECT_TRUE(CHeapBuffer::HeapExists());
    EXPECT_GT(CHeapBuffer::HeapGeneration(), generation);
}

} // namespace

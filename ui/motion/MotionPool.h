// The two fixed pools that every motion object comes from: motion objects
// never touch the general heap. A pool is a row of equal blocks and a map
// with one bit per block (bit 0x80 >> (k % 8) of byte k / 8 for block k, set
// while the block is in use). A full pool answers null, and the effect that
// wanted the object is simply not shown.
//
// The blocks are twice the size the game's 32-bit classes were fitted to
// (256 and 512 bytes), so that the same classes fit with 64-bit pointers;
// every pooled class states that it fits (FitsMotionBlock below).
#pragma once

#include <cstddef>

#include "platform/win32/Types.h"

constexpr int kMotionPoolBlocks = 5120;
constexpr size_t kMotionPoolBlockSize = 512;
constexpr int kMapUnitMotionPoolBlocks = 1024;
constexpr size_t kMapUnitMotionPoolBlockSize = 1024;
// Every block starts at this alignment.
constexpr size_t kMotionBlockAlign = alignof(std::max_align_t);

// Never-used blocks after InitPool, and blocks given back.
constexpr BYTE kMotionBlockUnusedFill = 0xCC;
constexpr BYTE kMotionBlockFreedFill = 0xDD;

template <int BlockCount, size_t BlockSize> class CMotionPool {
    static_assert(BlockCount % 8 == 0 && BlockSize % kMotionBlockAlign == 0);

public:
    static constexpr int kBlockCount = BlockCount;
    static constexpr size_t kBlockSize = BlockSize;

    // Fills every block with the unused pattern and frees them all.
    void Init();
    // The first free block, taken and zeroed; null when none is free.
    void* Allocate();
    // Gives back the block that p points into (its start or anywhere inside);
    // null and pointers outside the pool are ignored. The block is filled
    // with the freed pattern.
    void Release(void* p);

    bool IsInUse(int block) const
    {
        return block >= 0 && block < BlockCount && (m_map[block / 8] & (0x80 >> (block % 8))) != 0;
    }
    int CountInUse() const;
    const BYTE* BlockAt(int block) const { return m_blocks[block]; }

private:
    alignas(kMotionBlockAlign) BYTE m_blocks[BlockCount][BlockSize] = {};
    BYTE m_map[BlockCount / 8] = {};
};

using CMotionObjectPool = CMotionPool<kMotionPoolBlocks, kMotionPoolBlockSize>;
using CMapUnitMotionPool = CMotionPool<kMapUnitMotionPoolBlocks, kMapUnitMotionPoolBlockSize>;

// The pool of CMotionVO and every class derived from it but the map's unit
// figures, and the pool of the map's unit figures (their class gives its
// own operator new and delete and InitPool over this one).
CMotionObjectPool& GetMotionObjectPool();
CMapUnitMotionPool& GetMapUnitMotionPool();

// True when objects of T fit one block of the pool: every pooled class
// asserts it, static_assert(FitsMotionBlock<T, kMotionPoolBlockSize>()).
template <class T, size_t BlockSize> constexpr bool FitsMotionBlock()
{
    return sizeof(T) <= BlockSize && alignof(T) <= kMotionBlockAlign;
}

/*
 * Hands out fixed-size blocks from two static arrays, using a bitmap to find and mark them.
 * Allocation takes the lowest free block and release clears its bit, so a block given back can be
 * reused at once. No constructors or destructors run here; callers do that around these calls.
 */
#include "ui/motion/MotionPool.h"

#include <cstdint>
#include <cstring>

namespace {

CMotionObjectPool g_motionPool;
CMapUnitMotionPool g_mapUnitPool;

} // namespace

template <int BlockCount, size_t BlockSize> void CMotionPool<BlockCount, BlockSize>::Init()
{
    // Blocks still held lose their contents and their claim, so no live object may remain.
    std::memset(m_blocks, kMotionBlockUnusedFill, sizeof(m_blocks));
    std::memset(m_map, 0, sizeof(m_map));
}

template <int BlockCount, size_t BlockSize> void* CMotionPool<BlockCount, BlockSize>::Allocate()
{
    for (int i = 0; i < BlockCount / 8; ++i) {
        // Eight blocks in use: skip the byte whole.
        if (m_map[i] == 0xFF)
            continue;
        for (int bit = 0; bit < 8; ++bit) {
            const BYTE mask = static_cast<BYTE>(0x80 >> bit);
            if (m_map[i] & mask)
                continue;
            m_map[i] = static_cast<BYTE>(m_map[i] | mask);
            BYTE* block = m_blocks[i * 8 + bit];
            std::memset(block, 0, BlockSize);
            return block;
        }
    }
    return nullptr;
}

template <int BlockCount, size_t BlockSize> void CMotionPool<BlockCount, BlockSize>::Release(void* p)
{
    if (!p)
        return;
    // Compared as addresses: a pointer from elsewhere is no block of ours.
    const auto start = reinterpret_cast<std::uintptr_t>(&m_blocks[0][0]);
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    if (at < start || at >= start + sizeof(m_blocks))
        return;
    // Division rounds down, so an inner pointer finds its block: with 512-byte blocks, offset 5200
    // gives block 10, which is bit 0x20 of byte 1.
    const int block = static_cast<int>((at - start) / BlockSize);
    m_map[block / 8] = static_cast<BYTE>(m_map[block / 8] & ~(0x80 >> (block % 8)));
    std::memset(m_blocks[block], kMotionBlockFreedFill, BlockSize);
}

template <int BlockCount, size_t BlockSize> int CMotionPool<BlockCount, BlockSize>::CountInUse() const
{
    int count = 0;
    for (BYTE byte : m_map)
        count += __builtin_popcount(byte);
    return count;
}

// The template bodies live in this .cpp, so each pool size used elsewhere must be instantiated
// here to link.
template class CMotionPool<kMotionPoolBlocks, kMotionPoolBlockSize>;
template class CMotionPool<kMapUnitMotionPoolBlocks, kMapUnitMotionPoolBlockSize>;

CMotionObjectPool& GetMotionObjectPool()
{
    return g_motionPool;
}

CMapUnitMotionPool& GetMapUnitMotionPool()
{
    return g_mapUnitPool;
}

/*
 * Gives out zeroed blocks from the C++ allocator and keeps the state of a nominal heap in
 * file-wide counters. Alloc raises the block count and Free lowers it; a destructor that finds the
 * count at 0 marks the heap as gone, even if other unallocated objects remain. Reads and writes go
 * through Transfer, which clamps them and moves the cursor behind the bytes moved.
 */
#include "framework/file/HeapBuffer.h"

#include <cstring>
#include <new>

namespace {
// The private heap is the process heap under a name of its own: what it
// keeps is whether it exists and how many blocks live in it.
bool g_heapExists = false;
int g_liveBlocks = 0;
int g_heapGeneration = 0;

void EnsureHeap()
{
    if (!g_heapExists) {
        g_heapExists = true;
        ++g_heapGeneration;
    }
}
} // namespace

CHeapBuffer::CHeapBuffer()
{
    EnsureHeap();
}

CHeapBuffer::~CHeapBuffer()
{
    if (m_allocated)
        Free();
    if (g_liveBlocks == 0 && g_heapExists)
        g_heapExists = false;
}

BOOL CHeapBuffer::Alloc(DWORD size)
{
    if (m_allocated)
        return FALSE;
    // Another object's destructor may have dropped the heap since this one was constructed.
    EnsureHeap();
    // One byte at least, so that an empty block has an address of its own.
    BYTE* data = new (std::nothrow) BYTE[size ? size : 1]();
    if (!data) {
        m_size = 0;
        return FALSE;
    }
    m_data = data;
    m_size = size;
    m_cursor = 0;
    m_allocated = TRUE;
    ++g_liveBlocks;
    return TRUE;
}

void CHeapBuffer::Free()
{
    if (!m_allocated)
        return;
    delete[] m_data;
    m_data = nullptr;
    --g_liveBlocks;
    m_size = 0;
    m_cursor = 0;
    m_allocated = FALSE;
}

BYTE* CHeapBuffer::PointerAt(DWORD offset)
{
    if (!m_allocated)
        return nullptr;
    // An offset at or past the end gives the address just behind the block, which must not be
    // read.
    m_cursor = offset < m_size ? offset : m_size;
    return m_data + m_cursor;
}

DWORD CHeapBuffer::Transfer(int mode, DWORD offset, void* buffer, DWORD length)
{
    if (!m_allocated)
        return 0;
    if (offset > m_size)
        offset = m_size;
    // The offset is clamped first, so this subtraction cannot wrap: size 10, offset 8, length 5
    // moves 2 bytes.
    if (length > m_size - offset)
        length = m_size - offset;
    // Tested before PointerAt, so an unknown mode leaves the cursor alone.
    if (mode != kTransferOut && mode != kTransferIn)
        return 0;
    BYTE* at = PointerAt(offset);
    if (length) {
        if (mode == kTransferIn)
            std::memmove(at, buffer, length);
        else
            std::memmove(buffer, at, length);
    }
    m_cursor += length;
    return length;
}

DWORD CHeapBuffer::ReadUInt32(DWORD offset, BOOL swap)
{
    // Zeroed because Read may fill only part: with just 01 02 left, the value is 0x0201, or
    // 0x01020000 swapped.
    BYTE b[4] = {};
    Read(offset, b, 4);
    if (swap)
        return static_cast<DWORD>(b[0]) << 24 | static_cast<DWORD>(b[1]) << 16 | static_cast<DWORD>(b[2]) << 8 | b[3];
    return static_cast<DWORD>(b[3]) << 24 | static_cast<DWORD>(b[2]) << 16 | static_cast<DWORD>(b[1]) << 8 | b[0];
}

bool CHeapBuffer::HeapExists()
{
    return g_heapExists;
}
int CHeapBuffer::LiveBlocks()
{
    return g_liveBlocks;
}
int CHeapBuffer::HeapGeneration()
{
    return g_heapGeneration;
}

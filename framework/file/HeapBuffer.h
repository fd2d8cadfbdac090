// A memory block of the program's private heap for file and message buffers.
// Offsets and lengths are clamped to the block: no access ever leaves it.
#pragma once

#include "platform/win32/Types.h"

class CHeapBuffer {
public:
    // Makes sure the private heap exists; the block starts unallocated.
    CHeapBuffer();
    // Frees the block; the last live block takes the heap with it.
    ~CHeapBuffer();
    CHeapBuffer(const CHeapBuffer&) = delete;
    CHeapBuffer& operator=(const CHeapBuffer&) = delete;

    // 1 on success; 0 when memory is short or the block is already allocated
    // (that block stays as it is). The new block's bytes are zero.
    BOOL Alloc(DWORD size);
    void Free();
    BOOL IsAllocated() const { return m_allocated; }
    DWORD GetSize() const { return m_size; }
    DWORD GetCursor() const { return m_cursor; }

    // data + min(offset, size); the cursor becomes that offset. Null when unallocated.
    BYTE* PointerAt(DWORD offset);
    // Mode 1 copies out of the block into buffer, mode 2 from buffer into the
    // block; answers the bytes moved (clamped to the block).
    DWORD Transfer(int mode, DWORD offset, void* buffer, DWORD length);
    DWORD Read(DWORD offset, void* buffer, DWORD length) { return Transfer(kTransferOut, offset, buffer, length); }
    // The four bytes at offset as a little-endian value, reversed when swap is
    // non-zero; bytes beyond the end of the block count as 0.
    DWORD ReadUInt32(DWORD offset, BOOL swap);

    static constexpr int kTransferOut = 1;
    static constexpr int kTransferIn = 2;

    // The private heap's state, for tests: whether it exists, how many blocks
    // live in it, and how many times it has been made.
    static bool HeapExists();
    static int LiveBlocks();
    static int HeapGeneration();

private:
    DWORD m_size = 0;
    DWORD m_cursor = 0;
    BYTE* m_data = nullptr;
    BOOL m_allocated = FALSE;
};

// The file object under the game's own data loaders: the platform file with
// the game's open flags and 32-bit reads in either byte order.
#pragma once

#include "platform/mfc/File.h"

class CGameFile : public CFile {
public:
    // Open flags (the game's own bits, not the platform's).
    static constexpr UINT kOpenRead = 0x1; // always taken as set
    static constexpr UINT kOpenWrite = 0x2; // read and write; else read only
    static constexpr UINT kOpenCreate = 0x4; // made anew (an existing file is emptied)
    static constexpr UINT kOpenSearch = 0x8; // look on every drive; here the name without its drive

    CGameFile() = default;
    ~CGameFile() override;

    // 1 on success, 0 on failure (a null name fails at once); raises nothing.
    BOOL Open(LPCSTR fileName, UINT flags);
    // Closes the file when it is open; a closed file is left alone.
    void Close() override;

    using CFile::Read;
    using CFile::Write;
    // Four bytes at the current position as a little-endian value, reversed
    // (a big-endian value) when swap is non-zero. Fewer than four bytes left
    // raises the file exception with the cause endOfFile.
    DWORD ReadUInt32(BOOL swap);
    UINT ReadAt(DWORD offset, void* buffer, UINT count);
    DWORD ReadUInt32At(DWORD offset, BOOL swap);
};

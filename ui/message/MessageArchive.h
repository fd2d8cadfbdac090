// Reader of the compressed message archives ("M_MsgVX.r7", "M_RtdnVX.r7").
//
// File layout (numbers big-endian): bytes 16..271 the symbol table, from 276
// the entry table of 12-byte rows {decoded size, offset of the coded data,
// unused}; the count is (offset of entry 0 - 276) / 12. Coded data is a bit
// stream (most significant bit first) of codes: k one-bits, a zero-bit and
// k + 1 bits n give 2^(k+1) - 2 + n. A code c <= 255 is the literal
// symbol[c]; a code p >= 256 followed by a code q copies q + 3 bytes from
// p - 256 bytes behind the output position, byte by byte.
//
// Damaged archives are refused, never half-trusted: a table outside the file,
// coded data that runs off the end of the file, codes longer than any legal
// value, a back-reference before the start of the output or past the decoded
// size, or an entry larger than the caller's buffer all make the read fail.
#pragma once

#include <memory>

#include "framework/file/GameFile.h"

struct MessageArchiveEntry {
    DWORD offset = 0; // of the coded data, from the start of the file
    DWORD decodedSize = 0;
};

class CMessageArchive : public CGameFile {
public:
    // Offsets of the file layout.
    static constexpr DWORD kSymbolTableOffset = 16;
    static constexpr DWORD kEntryTableOffset = 276;
    static constexpr DWORD kEntryRowSize = 12;
    static constexpr int kChunkSize = 1024;

    CMessageArchive() = default;
    ~CMessageArchive() override;

    // Opens the archive and reads its tables: 1 on success, 0 when the file
    // is missing or its tables do not lie inside it.
    BOOL Open(LPCSTR fileName, UINT flags);
    // Decodes entry index into output, which holds capacity bytes. Answers the
    // decoded size; 0 when the index is not below the count (output untouched),
    // when the entry does not fit, or when its coded data is damaged.
    int ReadEntry(int index, BYTE* output, DWORD capacity);
    // Closes the file and frees both tables; the count becomes 0.
    void Close() override;

    int GetCount() const { return m_count; }
    const MessageArchiveEntry* GetEntry(int index) const;

private:
    bool Decode(BYTE* output, DWORD size);
    void FreeTables();

    std::unique_ptr<MessageArchiveEntry[]> m_entries;
    std::unique_ptr<BYTE[]> m_symbols;
    int m_count = 0;
};

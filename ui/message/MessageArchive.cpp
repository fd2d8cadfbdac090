/*
 * Opens an archive by reading its entry and symbol tables into memory, and decodes single entries
 * from the file on demand. ReadEntry checks the table row and seeks; Decode then takes codes from
 * a BitReader, which reads on from that position in chunks. m_count stays 0 until both tables are
 * complete, and this keeps GetEntry and ReadEntry away from a half-read table.
 */
#include "ui/message/MessageArchive.h"

#include <cstring>
#include <new>

#include "framework/file/HeapBuffer.h"

namespace {

// The longest code prefix any legal value needs: every value of an entry of
// at most kMaxDecodedSize bytes is below 2^28, which takes at most 27 one-bits.
constexpr int kMaxPrefix = 27;
constexpr DWORD kMaxDecodedSize = 1u << 28;

// Bits of the coded data, taken from the file a chunk at a time. The reserve
// holds the next bits left-aligned; bits below `count` may already hold the
// following bytes, which is harmless since they are the same bytes.
class BitReader {
public:
    BitReader(CGameFile& file, BYTE* chunk)
        : m_file(file)
        , m_chunk(chunk)
    {
    }

    // Takes one code; false when the data ends first or the code is longer
    // than any legal value.
    bool ReadCode(DWORD& value)
    {
        // The longest legal code has 2 * 27 + 2 = 56 bits and Refill goes on to at least 56, so
        // one refill is enough unless the data ends.
        if (m_count < 2 * kMaxPrefix + 2)
            Refill();
        const std::uint64_t inverse = ~m_bits;
        // The leading one-bits of the reserve are the leading zeros of its inverse. An inverse of
        // 0 is handled apart because __builtin_clzll is undefined for it.
        const int k = inverse ? __builtin_clzll(inverse) : 64;
        if (k > kMaxPrefix)
            return false;
        const int total = 2 * k + 2;
        // At the end of the file the reserve runs low, and the zeros below m_count must not pass
        // for data.
        if (total > m_count)
            return false;
        // Shifting out the prefix and its zero-bit leaves n on top. The bits 1011 give k = 1, n =
        // 3 and the value 4 - 2 + 3 = 5.
        const std::uint64_t n = (m_bits << (k + 1)) >> (63 - k);
        value = static_cast<DWORD>((std::uint64_t {1} << (k + 1)) - 2 + n);
        m_bits <<= total;
        m_count -= total;
        return true;
    }

private:
    void Refill()
    {
        while (m_count < 56) {
            if (m_pos == m_end) {
                if (m_exhausted)
                    return;
                const UINT got = m_file.Read(m_chunk, CMessageArchive::kChunkSize);
                if (got == 0) {
                    // Remembered so that later refills do not read again; the codes left in the
                    // reserve can still be taken.
                    m_exhausted = true;
                    return;
                }
                m_pos = m_chunk;
                m_end = m_chunk + got;
            }
            if (m_end - m_pos >= 8) {
                std::uint64_t word;
                std::memcpy(&word, m_pos, 8);
                word = __builtin_bswap64(word);
                // With m_count = 10 the word goes in behind the 10 bits held, (63 - 10) >> 3 = 6
                // whole bytes count as taken, and m_count becomes 58.
                m_bits |= word >> m_count;
                const int take = (63 - m_count) >> 3;
                m_pos += take;
                m_count += take * 8;
            } else {
                m_bits |= static_cast<std::uint64_t>(*m_pos++) << (56 - m_count);
                m_count += 8;
            }
        }
    }

    CGameFile& m_file;
    BYTE* m_chunk;
    const BYTE* m_pos = nullptr;
    const BYTE* m_end = nullptr;
    std::uint64_t m_bits = 0;
    int m_count = 0;
    bool m_exhausted = false;
};

} // namespace

CMessageArchive::~CMessageArchive()
{
    FreeTables();
    CloseOnDestruction();
}

void CMessageArchive::FreeTables()
{
    m_entries.reset();
    m_symbols.reset();
    m_count = 0;
}

void CMessageArchive::Close()
{
    CGameFile::Close();
    FreeTables();
}

const MessageArchiveEntry* CMessageArchive::GetEntry(int index) const
{
    return index >= 0 && index < m_count ? &m_entries[index] : nullptr;
}

BOOL CMessageArchive::Open(LPCSTR fileName, UINT flags)
{
    Close();
    if (!CGameFile::Open(fileName, flags))
        return FALSE;
    auto fail = [this] {
        FreeTables();
        Abort();
        return FALSE;
    };
    try {
        const ULONGLONG length = GetLength();
        if (length < kEntryTableOffset + kEntryRowSize || length > 0xFFFFFFFFu)
            return fail();
        // The coded data of entry 0 starts right behind the table.
        const DWORD first = ReadUInt32At(kEntryTableOffset + 4, TRUE);
        if (first < kEntryTableOffset + kEntryRowSize)
            return fail();
        // The table ends where the data of entry 0 begins: an offset of 300 means (300 - 276) / 12
        // = 2 entries.
        const DWORD count = (first - kEntryTableOffset) / kEntryRowSize;
        if (kEntryTableOffset + ULONGLONG {kEntryRowSize} * count > length)
            return fail();

        m_entries.reset(new (std::nothrow) MessageArchiveEntry[count]);
        if (!m_entries)
            return fail();
        // One read of the whole file when memory allows, else word by word.
        CHeapBuffer whole;
        const DWORD size = static_cast<DWORD>(length);
        if (whole.Alloc(size) && ReadAt(0, whole.PointerAt(0), size) == size) {
            for (DWORD i = 0; i < count; ++i) {
                m_entries[i].decodedSize = whole.ReadUInt32(kEntryTableOffset + kEntryRowSize * i, TRUE);
                m_entries[i].offset = whole.ReadUInt32(kEntryTableOffset + kEntryRowSize * i + 4, TRUE);
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                m_entries[i].decodedSize = ReadUInt32At(kEntryTableOffset + kEntryRowSize * i, TRUE);
                m_entries[i].offset = ReadUInt32At(kEntryTableOffset + kEntryRowSize * i + 4, TRUE);
            }
        }
        whole.Free();

        m_symbols.reset(new (std::nothrow) BYTE[256]);
        if (!m_symbols || ReadAt(kSymbolTableOffset, m_symbols.get(), 256) != 256)
            return fail();
        m_count = static_cast<int>(count);
        return TRUE;
    } catch (const CFileException&) {
        return fail();
    }
}

int CMessageArchive::ReadEntry(int index, BYTE* output, DWORD capacity)
{
    if (index < 0 || index >= m_count || !output)
        return 0;
    const MessageArchiveEntry& entry = m_entries[index];
    // Checked before anything is written, so Decode needs no bound but the entry's own size.
    if (entry.decodedSize > capacity || entry.decodedSize > kMaxDecodedSize)
        return 0;
    try {
        if (entry.offset >= GetLength() && entry.decodedSize != 0)
            return 0;
        Seek(entry.offset, CFile::begin);
        // A failed decode may already have written part of the output. An entry of size 0 also
        // answers 0, just like a failure.
        if (!Decode(output, entry.decodedSize))
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    return static_cast<int>(entry.decodedSize);
}

bool CMessageArchive::Decode(BYTE* output, DWORD size)
{
    BYTE chunk[kChunkSize];
    BitReader reader(*this, chunk);
    const BYTE* const symbols = m_symbols.get();
    BYTE* out = output;
    BYTE* const stop = output + size;
    while (out != stop) {
        DWORD p;
        if (!reader.ReadCode(p))
            return false;
        if (p < 256) {
            *out++ = symbols[p];
            continue;
        }
        DWORD q;
        if (!reader.ReadCode(q))
            return false;
        // p = 260 and q = 2 copy 5 bytes from 4 back. p = 256 would give distance 0, which names
        // no earlier byte and is refused.
        const size_t distance = p - 256;
        const size_t length = size_t {q} + 3;
        if (distance == 0 || distance > static_cast<size_t>(out - output) || length > static_cast<size_t>(stop - out))
            return false;
        const BYTE* from = out - distance;
        if (distance >= length) {
            std::memcpy(out, from, length);
        } else if (distance == 1) {
            std::memset(out, *from, length);
        } else {
            // Source and target overlap, so the copy must run forward byte by byte: from 4 back,
            // the fifth byte repeats the first one just written. memcpy does not allow overlap.
            for (size_t i = 0; i < length; ++i)
                out[i] = from[i];
        }
        out += length;
    }
    return true;
}

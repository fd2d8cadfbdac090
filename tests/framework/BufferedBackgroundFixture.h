// Helpers of the buffered-background tests: small BMP files whose pixel at
// (x, y) is a known value, tile files for map backgrounds, a file that records
// its reads, and the pixel a background's buffer holds for a picture point.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/draw/BufferedDIB.h"
#include "platform/mfc/File.h"

namespace bgtest {

using Pattern = std::function<DWORD(int x, int y)>;

inline void PutLe(std::string& s, size_t at, DWORD v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline long Stride(int width, int bits)
{
    return ((width * bits + 7) / 8 + 3) & ~3L;
}

// The headers of a BMP file of width x height at bits, pixels right after
// them (a full grey table for 8 bits: entry i is grey i).
inline std::string BmpHeaders(int width, int height, int bits, DWORD pixelBytes)
{
    const DWORD table = bits <= 8 ? 4u << bits : 0;
    std::string s(54 + table, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutLe(s, 2, 54 + table + pixelBytes, 4);
    PutLe(s, 10, 54 + table, 4);
    PutLe(s, 14, 40, 4);
    PutLe(s, 18, static_cast<DWORD>(width), 4);
    PutLe(s, 22, static_cast<DWORD>(height), 4);
    PutLe(s, 26, 1, 2);
    PutLe(s, 28, static_cast<DWORD>(bits), 2);
    for (DWORD i = 0; i < table / 4; ++i)
        PutLe(s, 54 + 4 * i, i * 0x010101u, 4);
    return s;
}

// A whole BMP file: rows bottom first, pixel (x, y) = pattern(x, y).
inline std::string MakeBmp(int width, int height, int bits, const Pattern& pattern)
{
    const long stride = Stride(width, bits);
    std::string rows(static_cast<size_t>(stride) * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            PutLe(rows, static_cast<size_t>(height - 1 - y) * stride + x * bits / 8, pattern(x, y), bits / 8);
    return BmpHeaders(width, height, bits, static_cast<DWORD>(rows.size())) + rows;
}

// A tile file of a map background: BMP headers for a picture of
// width x height, then `tiles` 8-bit tiles one after the other, rows bottom
// first; pixel (x, y) of stored tile k is tile(k, x, y).
inline std::string MakeTileFile(
    int width, int height, int tileWidth, int tileHeight, int tiles, const std::function<BYTE(int, int, int)>& tile)
{
    const long stride = Stride(tileWidth, 8);
    const size_t tileBytes = static_cast<size_t>(stride) * tileHeight;
    std::string body(tileBytes * tiles, '\0');
    for (int k = 0; k < tiles; ++k)
        for (int y = 0; y < tileHeight; ++y)
            for (int x = 0; x < tileWidth; ++x)
                body[k * tileBytes + static_cast<size_t>(tileHeight - 1 - y) * stride + x]
                    = static_cast<char>(tile(k, x, y));
    return BmpHeaders(width, height, 8, static_cast<DWORD>(body.size())) + body;
}

// A file opened for reading that records every read: (position, bytes asked).
class CRecordingFile : public CFile {
public:
    UINT Read(void* buffer, UINT count) override
    {
        m_reads.emplace_back(GetPosition(), count);
        return CFile::Read(buffer, count);
    }
    ULONGLONG BytesRead() const
    {
        ULONGLONG n = 0;
        for (const auto& r : m_reads)
            n += r.second;
        return n;
    }
    std::vector<std::pair<ULONGLONG, UINT>> m_reads;
};

// The value the buffer holds for picture point (x, y); -1 outside the window.
inline long long Held(const CBufferedDIB& background, int x, int y)
{
    const BYTE* p = background.BufferAddress(x, y);
    if (!p)
        return -1;
    DWORD v = 0;
    std::memcpy(&v, p, static_cast<size_t>(background.GetBitCount() / 8));
    return v;
}

// The first point of the window whose held value differs from pattern, as
// "x,y"; empty when the whole window matches.
inline std::string FirstMismatch(const CBufferedDIB& background, const Pattern& pattern, DWORD mask)
{
    const RECT& w = background.GetWindow();
    for (int y = w.top; y < w.bottom; ++y)
        for (int x = w.left; x < w.right; ++x)
            if (Held(background, x, y) != static_cast<long long>(pattern(x, y) & mask))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

} // namespace bgtest

/*
 * Holds a bitmap in memory as a header with its colour table plus a block of pixels, and creates,
 * loads, saves, draws on and shows it. Create, Adopt and Load build the new contents first and
 * replace the old ones only once nothing more can fail. Drawing turns a colour into a pixel value
 * of the bitmap's depth and finds its place through PixelAddress, which hides whether rows run
 * top-down or bottom-up; blended fills go to the shared blitter instead. Files are read and
 * written through a small file interface, bottom row first. Output to a device context and message
 * boxes go through one process-wide device that can be exchanged.
 */
#include "MemDIB.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/draw/Blitter.h"
#include "framework/draw/FrameBuffer.h"
#include "platform/win32/FileSystem.h"

IMPLEMENT_DYNAMIC(CMemDIB, CObject)

namespace {

// Files are refused beyond this many pixel bytes: no picture of the game comes near it.
constexpr ULONGLONG kMaxImageBytes = 256ull << 20;
constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kPixelOffset = 1078; // both headers and a table of 256 entries

// Stands in while no real device is installed: drawing and deleting do nothing, and messages go to
// the standard error stream.
class CDefaultDevice final : public IDIBDevice {
public:
    int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) override
    {
        return 0;
    }
    void DeleteBitmap(HBITMAP) override { }
    void MessageBox(const char* text) override { std::fprintf(stderr, "%s\n", text); }
};

CDefaultDevice g_defaultDevice;
// Never null, so callers use it without a check; SetDIBDevice falls back to the default device.
IDIBDevice* g_device = &g_defaultDevice;

long StrideOf(long width, int bits)
{
    // Rounds the bits up to whole bytes, then to a multiple of four: 3 pixels at 24 bits are 72
    // bits, 9 bytes, so 12; 5 pixels at 8 bits take 8.
    return ((width * bits + 7) / 8 + 3) & ~3L;
}

// Room for the colour table: a full table for every depth up to 8 bits (zero
// beyond the entries the header counts), so that code reading the whole table
// of an indexed bitmap never reads past the block.
DWORD TableBytes(int bits, DWORD entries)
{
    const DWORD full = bits <= 8 ? 1u << bits : 0;
    // An 8-bit header that counts 16 entries still gets 4 * 256 = 1024 bytes; a 16-bit one that
    // counts 16 gets 64.
    return 4 * (entries > full ? entries : full);
}

bool SupportedDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24;
}

// The block is allocated as bytes because the table's length varies, and zeroed so that unset
// fields and colours are 0. It must be released with DeleteHeader, which undoes the cast; null
// means no memory.
BITMAPINFO* NewHeader(size_t size)
{
    BYTE* block = new (std::nothrow) BYTE[size]();
    return reinterpret_cast<BITMAPINFO*>(block);
}

void DeleteHeader(BITMAPINFO* header)
{
    delete[] reinterpret_cast<BYTE*>(header);
}

// Little-endian fields of the file header.
DWORD ReadDword(const BYTE* p)
{
    // The top byte is widened to an unsigned type before the shift; as a plain int, a value of
    // 0x80 or more would be shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
void PutDword(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// A file opened for reading with the standard library.
class CStdBitmapFile final : public IBitmapFile {
public:
    // Takes over an open file, which must not be null, and closes it on destruction.
    explicit CStdBitmapFile(std::FILE* f)
        : m_file(f)
    {
    }
    ~CStdBitmapFile() override { std::fclose(m_file); }
    UINT Read(void* buffer, UINT count) override { return static_cast<UINT>(std::fread(buffer, 1, count, m_file)); }
    bool Write(const void*, UINT) override { return false; }
    ULONGLONG GetPosition() const override { return static_cast<ULONGLONG>(std::ftell(m_file)); }
    bool Seek(ULONGLONG position) override { return std::fseek(m_file, static_cast<long>(position), SEEK_SET) == 0; }
    ULONGLONG GetLength() const override
    {
        // The length is found by seeking to the end, so the read position is saved and put back; a
        // failed query counts as length 0.
        const long here = std::ftell(m_file);
        std::fseek(m_file, 0, SEEK_END);
        const long end = std::ftell(m_file);
        std::fseek(m_file, here, SEEK_SET);
        return end < 0 ? 0 : static_cast<ULONGLONG>(end);
    }

private:
    std::FILE* m_file;
};

// A file written through the atomic writer: the old file survives any failure.
class CAtomicBitmapFile final : public IBitmapFile {
public:
    explicit CAtomicBitmapFile(CAtomicFileWriter& writer)
        : m_writer(writer)
    {
    }
    // Reading and seeking are refused: the output can only be appended to, so a bitmap has to be
    // written in file order.
    UINT Read(void*, UINT) override { return 0; }
    bool Write(const void* data, UINT count) override
    {
        if (!m_writer.Write(data, count)) {
            return false;
        }
        // Only bytes the writer accepted are counted; the count serves as both position and
        // length.
        m_position += count;
        return true;
    }
    ULONGLONG GetPosition() const override { return m_position; }
    bool Seek(ULONGLONG) override { return false; }
    ULONGLONG GetLength() const override { return m_position; }

private:
    CAtomicFileWriter& m_writer;
    ULONGLONG m_position = 0;
};

} // namespace

IDIBDevice* SetDIBDevice(IDIBDevice* device)
{
    // The default device is reported as null, so passing the result back later restores exactly
    // what was installed before. The device is not owned and must outlive its installation.
    IDIBDevice* previous = g_device == &g_defaultDevice ? nullptr : g_device;
    g_device = device ? device : &g_defaultDevice;
    return previous;
}

DWORD ColourCount(const BITMAPINFOHEADER* header)
{
    if (header->biSize == 12) {
        // Core header: bit count at the same place as the 16-bit word after width and height.
        const BYTE* p = reinterpret_cast<const BYTE*>(header);
        const int bits = p[10] | (p[11] << 8);
        return bits >= 32 ? 0xFFFFFFFFu : 1u << bits;
    }
    const int bits = header->biBitCount;
    // Shifting by 32 would be undefined, hence the separate case. A 16-bit header without a used
    // count gives 65536, which callers take as having no table.
    const DWORD full = bits >= 32 ? 0xFFFFFFFFu : 1u << bits;
    // The used count matters only when it is smaller than the full table: at 8 bits, 16 gives 16,
    // while 0 or 300 gives 256.
    return header->biClrUsed != 0 && header->biClrUsed < full ? header->biClrUsed : full;
}

CMemDIB::~CMemDIB()
{
    Free();
}

// Borrowed pixels are only let go of; their owner frees them.
void CMemDIB::FreePixels()
{
    if (m_ownsPixels) {
        delete[] m_pixels;
    }
    m_pixels = nullptr;
    m_ownsPixels = FALSE;
}

// The size, depth and area keep their old values, so the null pixel pointer is what tells drawing
// code that nothing is there.
void CMemDIB::Free()
{
    FreePixels();
    DeleteHeader(m_header);
    m_header = nullptr;
    if (m_bitmap) {
        g_device->DeleteBitmap(m_bitmap);
        m_bitmap = nullptr;
    }
    delete m_dc;
    m_dc = nullptr;
}

WORD CMemDIB::Release()
{
    // A bitmap that was never counted up is left alone, since decrementing 0 would wrap round.
    if (m_refCount == 0) {
        return 0;
    }
    // The count is kept in a local because the object may be gone by the time it is returned.
    const WORD count = --m_refCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

// Takes ownership of both handles. An earlier one is released unless the same one is passed again,
// which would otherwise leave a dead handle attached.
void CMemDIB::AttachDevice(CObject* dc, HBITMAP bitmap)
{
    if (m_dc != dc) {
        delete m_dc;
    }
    if (m_bitmap && m_bitmap != bitmap) {
        g_device->DeleteBitmap(m_bitmap);
    }
    m_dc = dc;
    m_bitmap = bitmap;
}

// The area sets which coordinates count as inside and how long a row is; here it covers the whole
// bitmap.
void CMemDIB::ResetArea()
{
    m_area = RECT {0, 0, m_width, m_height};
}

long CMemDIB::Stride() const
{
    // Follows the width of the area, not m_width; the two agree while the area covers the whole
    // bitmap, as ResetArea leaves it.
    return StrideOf(m_area.right - m_area.left, m_bitCount);
}

// Replaces the header but leaves the pixels to the caller, which must then set the real depth,
// because 8 bits is entered here. A negative height asks for top-down rows: the header keeps the
// positive height and m_topDown alone records the direction. When it fails, the old header is
// untouched.
bool CMemDIB::SetHeader(int width, int height, int headerSize)
{
    const int h = height < 0 ? -height : height;
    if (width < 0 || width > kMaxSide || h > kMaxSide || headerSize < static_cast<int>(kInfoHeaderSize)) {
        return false;
    }
    BITMAPINFO* header = NewHeader(static_cast<size_t>(headerSize));
    if (!header) {
        return false;
    }
    DeleteHeader(m_header);
    m_header = header;
    m_topDown = height < 0;
    BITMAPINFOHEADER& bi = header->bmiHeader;
    bi.biSize = kInfoHeaderSize;
    bi.biWidth = width;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 8;
    m_width = static_cast<WORD>(width);
    m_height = static_cast<WORD>(h);
    m_bitCount = 8;
    return true;
}

// Makes a top-down bitmap with a zeroed colour table. With copy it owns its pixels, zeroed if
// source is null; without copy it uses source itself, which must then outlive it. A failure leaves
// the earlier contents as they were.
bool CMemDIB::Create(int depth, int width, int height, const void* source, bool copy)
{
    if (!SupportedDepth(depth) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    const ULONGLONG size = static_cast<ULONGLONG>(StrideOf(width, depth)) * static_cast<ULONGLONG>(height);
    BYTE* pixels = nullptr;
    if (copy) {
        pixels = new (std::nothrow) BYTE[size]();
        if (!pixels) {
            return false;
        }
        if (source) {
            // source must hold height full rows, padding included.
            std::memcpy(pixels, source, size);
        }
    }
    // The table has 2^depth entries of four bytes: 4 << 8 = 1024 bytes at 8 bits, 4 << 1 = 8 at 1
    // bit, and none above 8.
    if (!SetHeader(width, -height, static_cast<int>(kInfoHeaderSize + (depth <= 8 ? 4u << depth : 0u)))) {
        delete[] pixels;
        return false;
    }
    m_header->bmiHeader.biBitCount = static_cast<WORD>(depth);
    m_bitCount = static_cast<WORD>(depth);
    // The old pixels are freed only now, after the copy, so source may lie within them when
    // copying.
    FreePixels();
    m_pixels = copy ? pixels : static_cast<BYTE*>(const_cast<void*>(source));
    m_ownsPixels = copy;
    ResetArea();
    return true;
}

// Takes over a foreign header and its pixels, either copying the block or borrowing it. The table
// is read from directly behind the first 40 bytes of the header.
bool CMemDIB::Adopt(const BITMAPINFO* header, void* pixels, bool copy)
{
    if (!header) {
        return false;
    }
    const BITMAPINFOHEADER& in = header->bmiHeader;
    const int height = in.biHeight < 0 ? -in.biHeight : in.biHeight;
    if (!SupportedDepth(in.biBitCount) || in.biWidth <= 0 || height <= 0 || in.biWidth > kMaxSide
        || height > kMaxSide) {
        return false;
    }
    DWORD n = ColourCount(&in);
    // At 16 and 24 bits the count normally exceeds 256, which means there is no table to copy.
    if (n > 256) {
        n = 0;
    }
    const ULONGLONG size = static_cast<ULONGLONG>(StrideOf(in.biWidth, in.biBitCount)) * height;
    BYTE* block = nullptr;
    if (copy) {
        block = new (std::nothrow) BYTE[size]();
        if (!block) {
            return false;
        }
        if (pixels) {
            std::memcpy(block, pixels, size);
        }
    }
    // A negative header height (a top-down section) makes the bitmap top-down.
    if (!SetHeader(in.biWidth, in.biHeight, static_cast<int>(kInfoHeaderSize + TableBytes(in.biBitCount, n)))) {
        delete[] block;
        return false;
    }
    // This brings in the source's own size and height, so both are set again: the new header is 40
    // bytes long and its height stays positive.
    std::memcpy(&m_header->bmiHeader, &in, kInfoHeaderSize);
    m_header->bmiHeader.biSize = kInfoHeaderSize;
    m_header->bmiHeader.biHeight = height;
    std::memcpy(DibColours(m_header), DibColours(header), 4 * n);
    m_bitCount = in.biBitCount;
    FreePixels();
    m_pixels = copy ? block : static_cast<BYTE*>(pixels);
    m_ownsPixels = copy;
    ResetArea();
    return true;
}

bool CMemDIB::CopyFrom(const CMemDIB& other)
{
    // Copying onto itself must be refused: SetHeader would delete the header that Adopt is still
    // reading.
    if (&other == this || !Adopt(other.m_header, other.m_pixels, true)) {
        return false;
    }
    // The other header holds a positive height, so Adopt takes its rows as bottom-up; the real
    // direction has to be carried over separately.
    m_topDown = other.m_topDown;
    return true;
}

DWORD CMemDIB::GetColourCount() const
{
    if (!m_header) {
        return 0;
    }
    const DWORD n = ColourCount(&m_header->bmiHeader);
    return n > 256 ? 0 : n;
}

DWORD CMemDIB::ImageSize() const
{
    // Row padding is included: 5 by 10 pixels at 8 bits are 8 * 10 = 80 bytes.
    return static_cast<DWORD>(StrideOf(m_width, m_bitCount) * m_height);
}

// Returns null outside the area or without pixels, which callers use as their bounds check. Below
// 8 bits the byte found is shared by several pixels: at 4 bits, x = 5 lies in byte 5 * 4 / 8 = 2.
BYTE* CMemDIB::PixelAddress(int x, int y) const
{
    if (!m_pixels || x < m_area.left || x >= m_area.right || y < m_area.top || y >= m_area.bottom) {
        return nullptr;
    }
    // In a bottom-up bitmap with an area 10 rows high, y = 0 is stored as row 9.
    const long row = m_topDown ? y - m_area.top : m_area.bottom - 1 - y;
    return m_pixels + row * Stride() + static_cast<long>(x - m_area.left) * m_bitCount / 8;
}

BYTE* CMemDIB::RowPointer(int x, int y, int rows, long* rowStep) const
{
    BYTE* p = PixelAddress(x, y);
    if (!p || rows < 0 || rows > m_area.bottom - m_area.top) {
        return nullptr;
    }
    // Adding the step moves one row down the picture, so it is negative when rows are stored
    // bottom-up.
    if (rowStep) {
        *rowStep = m_topDown ? Stride() : -Stride();
    }
    return p;
}

// Turns a 0x00BBGGRR colour into the value SetPixel expects at this depth; 1-bit bitmaps get 0.
DWORD CMemDIB::ColourToPixel(DWORD colour) const
{
    switch (m_bitCount) {
    case 4:
        return NearestColourIndex(colour) & 0xF;
    case 8:
        return NearestColourIndex(colour);
    case 16:
        return ColourTo555(colour);
    case 24:
        // Red and blue change places because SetPixelRaw stores the low byte first and the bitmap
        // keeps blue first: 0x00332211 becomes 0x112233, stored as 33, 22, 11.
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    default:
        return 0;
    }
}

DWORD CMemDIB::NearestColourIndex(DWORD colour) const
{
    if (m_bitCount > 8) {
        return colour;
    }
    const DWORD count = GetColourCount();
    int bits = 1;
    // Finds the largest power of two within the count, which limits the search: 256 entries give 8
    // bits and a last index of 255; 20 entries give 4 bits and a last index of 15.
    for (DWORD c = count; c > 3; c /= 2) {
        ++bits;
    }
    const DWORD last = std::min<DWORD>((1u << bits) - 1, count - (count > 0 ? 1 : 0));
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const RGBQUAD* table = GetColours();
    DWORD best = 0;
    long bestDistance = -1;
    // The search starts at entry 1, so 0 is returned only when there is nothing to search. Of
    // equally near colours the lowest index wins.
    for (DWORD i = 1; table && i <= last; ++i) {
        const long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The meaning of value depends on the depth: up to 8 bits it is a raw pattern or index, at 16 and
// 24 bits a 0x00BBGGRR colour. SetPixel, by contrast, takes a finished pixel value at each depth.
void CMemDIB::Fill(DWORD value)
{
    if (!m_pixels) {
        return;
    }
    const long stride = StrideOf(m_width, m_bitCount);
    switch (m_bitCount) {
    case 1:
    case 8:
        std::memset(m_pixels, static_cast<int>(value & 0xFF), ImageSize());
        break;
    case 4:
        // Multiplying by 0x11 puts the index into both halves of the byte: 0xA becomes 0xAA.
        std::memset(m_pixels, static_cast<int>((value & 0xF) * 0x11), ImageSize());
        break;
    case 16: {
        const WORD pixel = ColourTo555(value);
        for (int y = 0; y < m_height; ++y) {
            WORD* row = reinterpret_cast<WORD*>(m_pixels + y * stride);
            std::fill(row, row + m_width, pixel);
        }
        break;
    }
    case 24:
        for (int y = 0; y < m_height; ++y) {
            BYTE* p = m_pixels + y * stride;
            for (int x = 0; x < m_width; ++x, p += 3) {
                p[0] = static_cast<BYTE>(value >> 16);
                p[1] = static_cast<BYTE>(value >> 8);
                p[2] = static_cast<BYTE>(value);
            }
        }
        break;
    default:
        break;
    }
}

void CMemDIB::SetPixelRaw(BYTE* p, int x, DWORD value)
{
    switch (m_bitCount) {
    // Even columns use the high half of the byte: writing 0xA into 0x35 gives 0xA5 for an even x
    // and 0x3A for an odd one. The neighbour's half must survive.
    case 4:
        *p = (x & 1) ? static_cast<BYTE>((*p & 0xF0) | (value & 0xF))
                     : static_cast<BYTE>((*p & 0x0F) | ((value & 0xF) << 4));
        break;
    case 8:
        *p = static_cast<BYTE>(value);
        break;
    case 16: {
        const WORD w = static_cast<WORD>(value);
        std::memcpy(p, &w, 2);
        break;
    }
    case 24:
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        break;
    default:
        break;
    }
}

// Takes a value already converted by ColourToPixel. Points outside the bitmap or its area are
// ignored, so the line functions may pass them.
void CMemDIB::SetPixel(int x, int y, DWORD value)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    if (BYTE* p = PixelAddress(x, y)) {
        SetPixelRaw(p, x, value);
    }
}

// Both ends are drawn, and x0 must not exceed x1 or nothing appears. The ends are clamped first so
// that a long line does not loop over columns outside the bitmap; SetPixel checks y.
void CMemDIB::DrawHLine(int x0, int x1, int y, DWORD colour)
{
    const DWORD value = ColourToPixel(colour);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width - 1);
    for (int x = x0; x <= x1; ++x) {
        SetPixel(x, y, value);
    }
}

void CMemDIB::DrawVLine(int y0, int y1, int x, DWORD colour)
{
    const DWORD value = ColourToPixel(colour);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, m_height - 1);
    for (int y = y0; y <= y1; ++y) {
        SetPixel(x, y, value);
    }
}

void CMemDIB::DrawLine(int x0, int y0, int x1, int y1, DWORD colour)
{
    if (y0 == y1) {
        DrawHLine(std::min(x0, x1), std::max(x0, x1), y0, colour);
        return;
    }
    if (x0 == x1) {
        DrawVLine(std::min(y0, y1), std::max(y0, y1), x0, colour);
        return;
    }
    const long w = std::labs(static_cast<long>(x1) - x0) + 1, h = std::labs(static_cast<long>(y1) - y0) + 1;
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const DWORD value = ColourToPixel(colour);
    // The line is stepped with whole numbers: a grows by h for each column and b by w for each
    // row, and the shorter axis moves when its sum falls behind. From (0, 0) to (3, 1), w = 4 and
    // h = 2: a goes 2, 4, 6 and passes b = 4 at the third column, giving (0, 0), (1, 0), (2, 1),
    // (3, 1).
    long a = h, b = w;
    int x = x0, y = y0;
    // The longer side sets the number of pixels, so both end points are drawn and the line has no
    // gaps.
    for (long n = std::max(w, h); n > 0; --n) {
        SetPixel(x, y, value);
        if (h >= w) {
            y += sy;
            b += w;
            if (a < b) {
                x += sx;
                a += h;
            }
        } else {
            x += sx;
            a += h;
            if (b < a) {
                y += sy;
                b += w;
            }
        }
    }
}

void CMemDIB::DrawRect(int x, int y, int width, int height, DWORD colour, bool filled)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // The last column and row are inclusive: x = 10 with a width of 5 ends at 14.
    const int right = x + width - 1, bottom = y + height - 1;
    if (filled) {
        for (int row = std::max(y, 0); row <= bottom && row < m_height; ++row) {
            DrawHLine(x, right, row, colour);
        }
        return;
    }
    DrawVLine(y, bottom, x, colour);
    DrawHLine(x, right, bottom, colour);
    DrawVLine(y, bottom, right, colour);
    DrawHLine(x, right, y, colour);
}

namespace {

// The part of a rectangle inside the area; false when nothing is left.
bool ClipToArea(const RECT& area, int& x, int& y, int& width, int& height)
{
    // The arguments are changed only on success. With an area from 0 to 100, x = -5 and width 20
    // become x = 0 and width 15.
    const long left = std::max<long>(x, area.left), top = std::max<long>(y, area.top);
    const long right = std::min<long>(static_cast<long>(x) + width, area.right);
    const long bottom = std::min<long>(static_cast<long>(y) + height, area.bottom);
    if (width <= 0 || height <= 0 || left >= right || top >= bottom) {
        return false;
    }
    x = static_cast<int>(left);
    y = static_cast<int>(top);
    width = static_cast<int>(right - left);
    height = static_cast<int>(bottom - top);
    return true;
}

} // namespace

void CMemDIB::FillRect16(int x, int y, int width, int height, DWORD colour)
{
    if (m_bitCount != 16 || !ClipToArea(m_area, x, y, width, height)) {
        return;
    }
    const WORD pixel = ColourTo555(colour);
    for (int row = y; row < y + height; ++row) {
        // The address is looked up afresh for each row, so the fill works for both row directions.
        WORD* p = reinterpret_cast<WORD*>(PixelAddress(x, row));
        std::fill(p, p + width, pixel);
    }
}

void CMemDIB::MeshFillRect16(int x, int y, int width, int height, DWORD colour)
{
    if (m_bitCount != 16 || !ClipToArea(m_area, x, y, width, height)) {
        return;
    }
    const WORD pixel = ColourTo555(colour);
    for (int row = y; row < y + height; ++row) {
        WORD* p = reinterpret_cast<WORD*>(PixelAddress(x, row));
        // Paints the pixels whose x + row is even: at x = 3, row 4 the first one is column 4. The
        // pattern hangs on the bitmap's coordinates, so clipping does not shift it and adjoining
        // meshes fit together.
        for (int i = (x + row) & 1; i < width; i += 2) {
            p[i] = pixel;
        }
    }
}

// Each edge is a strip one pixel wide, clipped on its own, so a frame that is partly outside shows
// only the edges that lie inside.
void CMemDIB::FrameRect16(int x, int y, int width, int height, DWORD colour)
{
    if (m_bitCount != 16 || width <= 0 || height <= 0) {
        return;
    }
    const int right = x + width - 1, bottom = y + height - 1;
    FillRect16(x, y, 1, height, colour);
    FillRect16(x, bottom, width, 1, colour);
    FillRect16(right, y, 1, height, colour);
    FillRect16(x, y, width, 1, colour);
}

void CMemDIB::BlendFillRect(int x, int y, int width, int height, DWORD colour, int level)
{
    if (m_bitCount != 16 || !ClipToArea(m_area, x, y, width, height)) {
        return;
    }
    // The colour comes from a band of it on the stack, blended under the
    // rectangle a band of rows (a piece of a row, for very wide ones) at a time:
    // every source pixel is the same, so the pixels are those of one blend of
    // the whole rectangle, without a bitmap of its size to make and fill.
    constexpr int kBandPixels = 2048;
    WORD band[kBandPixels];
    const int pieceWidth = std::min(width, kBandPixels);
    const int rowPixels = (pieceWidth + 1) & ~1; // 16-bit rows are padded to four bytes
    // A width of 801 is padded to 802 pixels, so the band holds 2048 / 802 = 2 rows. A width of
    // 3000 is split into pieces of 2048 and 952, one row at a time.
    const int rows = kBandPixels / rowPixels;
    std::fill(band, band + rows * rowPixels, ColourTo555(colour));
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = pieceWidth;
    header.biHeight = rows;
    header.biPlanes = 1;
    header.biBitCount = 16;
    const ZvSurface source {&header, pieceWidth, rows, band, 1, 0, 0};
    IBlitter& blitter = GetBlitter();
    for (int top = 0; top < height; top += rows) {
        for (int left = 0; left < width; left += pieceWidth) {
            // The last piece of a row and the last band are cut to what remains, so the blend
            // stays within the clipped rectangle.
            blitter.BitBltAlphablend(Descriptor(x + left, y + top), source, std::min(pieceWidth, width - left),
                std::min(rows, height - top), level, -1);
        }
    }
}

void CMemDIB::TilePicture(CPictureSurface* surface, const RECT& rect, const RECT& clip)
{
    // The size check also keeps the loops below from standing still on a zero step.
    if (!surface || !surface->m_pixels || surface->m_width <= 0 || surface->m_height <= 0) {
        return;
    }
    const long tw = surface->m_width, th = surface->m_height;
    // Only the part of rect inside the bitmap needs tiles.
    const long right = std::min<long>(rect.right, m_area.right), bottom = std::min<long>(rect.bottom, m_area.bottom);
    for (long ty = rect.top; ty < bottom; ty += th) {
        for (long tx = rect.left; tx < right; tx += tw) {
            // Tiles are anchored to the corner of rect and clip only cuts them. With tiles 64 wide
            // from 10 and a clip from 100, the tile at 74 is drawn from 100 on, starting at its
            // own column 26.
            const long left = std::max({tx, static_cast<long>(clip.left), static_cast<long>(m_area.left)});
            const long top = std::max({ty, static_cast<long>(clip.top), static_cast<long>(m_area.top)});
            const long r = std::min({tx + tw, static_cast<long>(clip.right), right});
            const long b = std::min({ty + th, static_cast<long>(clip.bottom), bottom});
            if (left >= r || top >= b) {
                continue;
            }
            surface->DrawCell(this, static_cast<int>(left), static_cast<int>(top), static_cast<int>(r - left),
                static_cast<int>(b - top), static_cast<int>(left - tx), static_cast<int>(top - ty));
        }
    }
}

ZvSurface CMemDIB::Descriptor(int x, int y) const
{
    // The blitter gets the area as its surface, so the position is made relative to the area's
    // corner.
    return ZvSurface {m_header, static_cast<std::int32_t>(m_area.right - m_area.left),
        static_cast<std::int32_t>(m_area.bottom - m_area.top), m_pixels, m_topDown ? 1 : 0, x - m_area.left,
        y - m_area.top};
}

// ---- Files --------------------------------------------------------------------

bool CMemDIB::LoadFile(const char* path)
{
    const std::string posix = MapWindowsPath(path);
    // A path that cannot be mapped is treated like a file that does not open. Once it is open, the
    // wrapper closes it on return, and a failure in Load is only returned, not reported.
    std::FILE* f = posix.empty() ? nullptr : std::fopen(posix.c_str(), "rb");
    if (!f) {
        ReportFileOpenFailure(path);
        return false;
    }
    CStdBitmapFile file(f);
    return Load(file);
}

BYTE* CMemDIB::ReadBits(IBitmapFile& file, const BITMAPINFOHEADER& header, ULONGLONG size)
{
    const ULONGLONG bytes = static_cast<ULONGLONG>(StrideOf(header.biWidth, header.biBitCount)) * header.biHeight;
    // size is what remains of the file behind the pixel offset. Checking the size the header
    // claims before allocating keeps a damaged header from requesting a huge block.
    if (bytes == 0 || bytes > size || bytes > kMaxImageBytes) {
        return nullptr;
    }
    BYTE* pixels = new (std::nothrow) BYTE[bytes];
    if (!pixels) {
        return nullptr;
    }
    // A short read discards the block; on success the caller owns it.
    if (file.Read(pixels, static_cast<UINT>(bytes)) != bytes) {
        delete[] pixels;
        return nullptr;
    }
    return pixels;
}

bool CMemDIB::Load(IBitmapFile& file)
{
    // Offsets in the file header count from here, so a bitmap may also begin in the middle of a
    // larger file.
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();
    BYTE fileHeader[kFileHeaderSize];
    if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M') {
        return false;
    }
    BITMAPINFOHEADER info {};
    if (file.Read(&info, kInfoHeaderSize) != kInfoHeaderSize || info.biSize != kInfoHeaderSize) {
        return false;
    }
    // Only what this class can hold: uncompressed rows of a supported depth and a sane size.
    if (!SupportedDepth(info.biBitCount) || info.biCompression != BI_RGB || info.biWidth <= 0 || info.biHeight <= 0
        || info.biWidth > kMaxSide || info.biHeight > kMaxSide) {
        return false;
    }
    DWORD n = ColourCount(&info);
    const DWORD colourBytes = n <= 256 ? 4 * n : 0;
    const DWORD pixelOffset = ReadDword(fileHeader + 10);
    // The pixels may not begin before the end of the table: with 256 colours that is 14 + 40 +
    // 1024 = 1078 at the earliest. Nor may they begin beyond the end of the file.
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize + colourBytes || start + pixelOffset > length) {
        return false;
    }
    BITMAPINFO* header = NewHeader(kInfoHeaderSize + TableBytes(info.biBitCount, n <= 256 ? n : 0));
    if (!header) {
        return false;
    }
    header->bmiHeader = info;
    // The seek skips whatever lies between the table and the pixels.
    if (file.Read(DibColours(header), colourBytes) != colourBytes || !file.Seek(start + pixelOffset)) {
        DeleteHeader(header);
        return false;
    }
    BYTE* pixels = ReadBits(file, info, length - (start + pixelOffset));
    if (!pixels) {
        DeleteHeader(header);
        return false;
    }
    // Everything has been read by now, so a failed load leaves the earlier bitmap intact.
    FreePixels();
    DeleteHeader(m_header);
    m_header = header;
    m_pixels = pixels;
    m_ownsPixels = TRUE;
    m_width = static_cast<WORD>(info.biWidth);
    m_height = static_cast<WORD>(info.biHeight);
    m_bitCount = info.biBitCount;
    // The rows were read as the file holds them, bottom row first.
    m_topDown = FALSE;
    ResetArea();
    return true;
}

bool CMemDIB::WriteFileHeader(IBitmapFile& file)
{
    if (!m_header) {
        return false;
    }
    // The header block has the same 1078 bytes at each depth; unused table entries stay zero, and
    // Load skips them by the pixel offset.
    BYTE head[kPixelOffset] = {};
    head[0] = 'B';
    head[1] = 'M';
    PutDword(head + 2, ImageSize() + kPixelOffset);
    PutDword(head + 10, kPixelOffset);
    // The stored height is positive, which in a file means bottom row first, the order WriteBits
    // produces.
    std::memcpy(head + kFileHeaderSize, &m_header->bmiHeader, kInfoHeaderSize);
    const DWORD colours = std::min<DWORD>(GetColourCount(), 256);
    std::memcpy(head + kFileHeaderSize + kInfoHeaderSize, GetColours(), 4 * colours);
    return file.Write(head, kPixelOffset);
}

bool CMemDIB::WriteBits(IBitmapFile& file)
{
    if (!m_pixels) {
        return false;
    }
    // Rows already stored bottom-up match the file and go out in one piece.
    if (!m_topDown) {
        return file.Write(m_pixels, ImageSize());
    }
    // Files hold the bottom row first.
    const long stride = StrideOf(m_width, m_bitCount);
    for (int y = m_height - 1; y >= 0; --y) {
        if (!file.Write(m_pixels + y * stride, static_cast<UINT>(stride))) {
            return false;
        }
    }
    return true;
}

bool CMemDIB::Save(IBitmapFile& file)
{
    // The header must come first because the output cannot seek back, and the pixels are left out
    // if it fails.
    return WriteFileHeader(file) && WriteBits(file);
}

bool CMemDIB::SaveFile(const char* path)
{
    CAtomicFileWriter writer;
    const std::string posix = MapWindowsPath(path);
    if (posix.empty() || !writer.Open(posix)) {
        g_device->MessageBox("Failed to open file");
        return false;
    }
    CAtomicBitmapFile file(writer);
    // Commit is reached only after header and pixels were written in full; otherwise the writer is
    // aborted and the user told.
    if (!Save(file) || !writer.Commit()) {
        writer.Abort();
        g_device->MessageBox("Failed to save file");
        return false;
    }
    return true;
}

void CMemDIB::DrawRectToDC(HDC dc, int x, int y, int sx, int sy, int width, int height)
{
    if (!m_header || !m_pixels) {
        return;
    }
    LONG& headerHeight = m_header->bmiHeader.biHeight;
    if (m_topDown) {
        // Windows reads a negative height as top-down rows. The sign is turned only for this call
        // and then restored, since the rest of the class relies on a positive height.
        headerHeight = -headerHeight;
    }
    g_device->StretchDIBits(
        dc, x, y, width, height, sx, sy, width, height, m_pixels, m_header, DIB_RGB_COLORS, SRCCOPY);
    if (m_topDown) {
        headerHeight = -headerHeight;
    }
}

void CMemDIB::DrawToDC(HDC dc, int x, int y)
{
    DrawRectToDC(dc, x, y, 0, 0, m_width, m_height);
}

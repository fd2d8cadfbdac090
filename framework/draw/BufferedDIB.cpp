/*
 * Maps points of a picture to places in its file and in a memory buffer, and moves pixels between
 * the two as the view scrolls. Load checks the headers, fits the buffer and leaves the file at the
 * pixel rows; the virtual Attach then checks the layout and passes on to AttachWindow, which
 * records the offset and calls the virtual ReadRect. ScrollBy reads through the same ReadRect, so
 * the tiled class changes the file layout by overriding those two. The window rectangle must be
 * set before a read, because it decides where each pixel lands. A tiled picture needs SetGrid
 * before Load.
 */
#include "framework/draw/BufferedDIB.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/draw/RectMath.h"
#include "platform/mfc/File.h"

IMPLEMENT_DYNCREATE(CBufferedDIB, CDIB)
IMPLEMENT_DYNAMIC(CMapInfo, CObject)
IMPLEMENT_DYNCREATE(CMapDIB, CBufferedDIB)

namespace {

constexpr UINT kFileHeaderSize = 14;
constexpr UINT kInfoHeaderSize = 40;
// A window is about a screen; far larger buffers or tiles are refused rather
// than taken from memory.
constexpr ULONGLONG kMaxBufferBytes = 64ull << 20;
constexpr ULONGLONG kMaxTileBytes = 16ull << 20;

// Rounds the row up to whole bytes and then to a multiple of four, as BMP rows are padded. Five
// pixels at 24 bits are 15 bytes, giving a stride of 16.
LONG StrideOf(LONG width, int bits)
{
    return ((width * bits + 7) / 8 + 3) & ~3;
}

// Depths whose pixels are whole bytes: the window may then start at any
// column, and the buffer's columns line up with the file's.
bool StreamableDepth(int bits)
{
    return bits == 8 || bits == 16 || bits == 24;
}

// Builds the value byte by byte, so the pointer needs no alignment. The top byte is widened to
// unsigned first, since shifting a set high bit into a signed int would go wrong.
DWORD ReadDword(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// Reads exactly count bytes at offset; false on a short read or a file error.
bool ReadExactly(CFile* file, ULONGLONG offset, void* buffer, UINT count)
{
    try {
        file->Seek(static_cast<LONGLONG>(offset), CFile::begin);
        return file->Read(buffer, count) == count;
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

// ---- CBufferedDIB -------------------------------------------------------------

CBufferedDIB::CBufferedDIB()
{
    m_fillColour = kFillColour;
}

// The side limits alone still allow about 3 GB at 24 bits, hence the separate byte limit. The new
// bitmap is complete before the old one is released, so every failure leaves the old buffer in
// use.
bool CBufferedDIB::MakeBuffer(int width, int height, int depth)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !StreamableDepth(depth)
        || static_cast<ULONGLONG>(StrideOf(width, depth)) * height > kMaxBufferBytes)
        return false;
    auto* buffer = new (std::nothrow) CMemDIB;
    if (!buffer)
        return false;
    if (!buffer->Create(depth, width, height, nullptr, true)) {
        delete buffer;
        return false;
    }
    // Rows in the file's order, bottom row first, so that bands are read in one go.
    buffer->SetTopDown(false);
    // This reference belongs to the drawable and is given back when the buffer is replaced or the
    // drawable is destroyed.
    buffer->AddRef();
    if (m_pMemDIB)
        m_pMemDIB->Release();
    m_pMemDIB = buffer;
    return true;
}

BOOL CBufferedDIB::Setup(int width, int height, int depth)
{
    if (!MakeBuffer(width, height, depth))
        return FALSE;
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_fillColour = kFillColour;
    m_pictureId = kNoPicture;
    m_pSurface = nullptr;
    // The cell is in buffer coordinates, not picture coordinates, so drawing takes its source from
    // the buffer's own corner.
    m_rcCell = {0, 0, width, height};
    return TRUE;
}

void CBufferedDIB::GetRect(RECT* rect) const
{
    if (rect)
        *rect = m_rcWindow;
}

void CBufferedDIB::GetVisibleRect(RECT* rect) const
{
    if (rect)
        *rect = m_rcWindow;
}

DWORD CBufferedDIB::GetWindowBytes() const
{
    return m_pMemDIB ? m_pMemDIB->ImageSize() : 0;
}

LONG CBufferedDIB::WindowStride() const
{
    return m_pMemDIB ? m_pMemDIB->Stride() : 0;
}

LONG CBufferedDIB::FileStride() const
{
    return StrideOf(m_width, GetBitCount());
}

BOOL CBufferedDIB::InWindow(int x, int y) const
{
    return x >= m_rcWindow.left && x < m_rcWindow.right && y >= m_rcWindow.top && y < m_rcWindow.bottom;
}

// Picture coordinates become buffer coordinates by subtracting the window's corner. With the
// window at (100, 50), picture point (103, 52) is buffer pixel (3, 2).
BYTE* CBufferedDIB::BufferAddress(int x, int y) const
{
    if (!m_pMemDIB || x < 0 || y < 0 || x >= m_width || y >= m_height || !InWindow(x, y))
        return nullptr;
    return m_pMemDIB->PixelAddress(x - m_rcWindow.left, y - m_rcWindow.top);
}

LONGLONG CBufferedDIB::FileOffset(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return -1;
    // Rows are stored bottom first, so the last row has offset 0. In an 8-bit picture of 100 x 50,
    // point (3, 48) is one row up: 100 * 1 + 3 = 103. The pixel offset of the file is added by the
    // caller.
    return static_cast<LONGLONG>(FileStride()) * (m_height - 1 - y) + static_cast<LONGLONG>(x) * GetBitCount() / 8;
}

bool CBufferedDIB::InsideWindow(const RECT& rect) const
{
    return !IsRectEmpty(&rect) && rect.left >= m_rcWindow.left && rect.top >= m_rcWindow.top
        && rect.right <= m_rcWindow.right && rect.bottom <= m_rcWindow.bottom && rect.left >= 0 && rect.top >= 0
        && rect.right <= m_width && rect.bottom <= m_height;
}

bool CBufferedDIB::ReadHeaders(CFile* file, BITMAPINFOHEADER* header, ULONGLONG* pixelSize)
{
    if (!file || !m_pMemDIB)
        return false;
    try {
        // Offsets in the header count from the start of the BMP, which need not be the start of
        // the file.
        const ULONGLONG start = file->GetPosition();
        const ULONGLONG length = file->GetLength();
        BYTE fileHeader[kFileHeaderSize];
        if (file->Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || fileHeader[0] != 'B' || fileHeader[1] != 'M')
            return false;
        BITMAPINFOHEADER info {};
        if (file->Read(&info, kInfoHeaderSize) != kInfoHeaderSize || info.biSize != kInfoHeaderSize)
            return false;
        // Uncompressed bottom-up rows of whole-byte pixels, of a size the drawable can hold.
        if (!StreamableDepth(info.biBitCount) || info.biCompression != BI_RGB || info.biWidth <= 0 || info.biHeight <= 0
            || info.biWidth > kMaxSide || info.biHeight > kMaxSide)
            return false;
        const DWORD count = ColourCount(&info);
        const DWORD colourBytes = count <= 256 ? 4 * count : 0;
        RGBQUAD colours[256] = {};
        if (file->Read(colours, colourBytes) != colourBytes)
            return false;
        // The pixel rows may not begin inside the headers or the colour table: with 256 colours
        // the earliest offset is 14 + 40 + 1024 = 1078 from the start. The upper limits keep
        // length - pixels from wrapping and let the offset fit the 32-bit member.
        const ULONGLONG pixels = start + ReadDword(fileHeader + 10);
        if (pixels < start + kFileHeaderSize + kInfoHeaderSize + colourBytes || pixels > length || pixels > 0xFFFFFFFFu)
            return false;
        // The buffer takes the picture's depth and is never larger than the picture.
        const int bufferWidth = std::min<int>(m_pMemDIB->GetWidth(), info.biWidth);
        // A 640 x 480 buffer given a 300 x 1000 picture becomes 300 x 480. A new buffer is made
        // only when the size or depth differs; otherwise the present one is reused.
        const int bufferHeight = std::min<int>(m_pMemDIB->GetHeight(), info.biHeight);
        if ((bufferWidth != m_pMemDIB->GetWidth() || bufferHeight != m_pMemDIB->GetHeight()
                || info.biBitCount != m_pMemDIB->GetBitCount())
            && !MakeBuffer(bufferWidth, bufferHeight, info.biBitCount))
            return false;
        m_rcCell = {0, 0, bufferWidth, bufferHeight};
        if (info.biBitCount <= 8)
            std::memcpy(m_pMemDIB->GetColours(), colours, 4 * std::min<DWORD>(count, 1u << info.biBitCount));
        // AttachWindow takes the pixel offset from the file position, so this must be the last
        // move of the file before Attach.
        file->Seek(static_cast<LONGLONG>(pixels), CFile::begin);
        *header = info;
        *pixelSize = length - pixels;
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

BOOL CBufferedDIB::Load(CFile* file)
{
    BITMAPINFOHEADER header {};
    ULONGLONG pixelSize = 0;
    if (!ReadHeaders(file, &header, &pixelSize))
        return FALSE;
    // The size has to be in place before Attach, because ReadRect checks its rectangle against it
    // and FileOffset counts rows from the height.
    m_width = static_cast<SHORT>(header.biWidth);
    m_height = static_cast<SHORT>(header.biHeight);
    const BOOL attached = Attach(file, header, pixelSize);
    // Called even when attaching failed, as the size has changed by then.
    OnChanged();
    return attached;
}

BOOL CBufferedDIB::Attach(CFile* file, const BITMAPINFOHEADER& header, ULONGLONG pixelSize)
{
    // A file shorter than its rows is refused before anything is read.
    const ULONGLONG rows = static_cast<ULONGLONG>(StrideOf(header.biWidth, header.biBitCount)) * header.biHeight;
    // Extra bytes after the last row are accepted; only a shortage is refused.
    if (rows > pixelSize)
        return FALSE;
    return AttachWindow(file);
}

BOOL CBufferedDIB::AttachWindow(CFile* file)
{
    if (!file || !m_pMemDIB)
        return FALSE;
    try {
        const ULONGLONG position = file->GetPosition();
        if (position > 0xFFFFFFFFu)
            return FALSE;
        m_dwPixelOffset = static_cast<DWORD>(position);
    } catch (const CFileException&) {
        return FALSE;
    }
    // ReadRect accepts only rectangles inside the window, so the window is set first. It starts at
    // the top-left and has exactly the buffer's size.
    m_rcWindow = {0, 0, m_pMemDIB->GetWidth(), m_pMemDIB->GetHeight()};
    m_pFile = file;
    return ReadRect(file, m_rcWindow);
}

BOOL CBufferedDIB::ReadRect(CFile* file, const RECT& rect)
{
    if (!file || !m_pMemDIB || !InsideWindow(rect))
        return FALSE;
    const int bits = GetBitCount();
    const LONG rows = rect.bottom - rect.top;
    const UINT rowBytes = static_cast<UINT>(((rect.right - rect.left) * bits + 7) / 8);
    const LONG stride = WindowStride();
    // A full-width band whose rows lie back to back both in the file and in
    // the buffer is read at once (rows are bottom first in both).
    if (static_cast<LONG>(rowBytes) == stride && stride == FileStride()) {
        BYTE* target = BufferAddress(rect.left, rect.bottom - 1);
        return target
            && ReadExactly(file, m_dwPixelOffset + FileOffset(rect.left, rect.bottom - 1), target,
                static_cast<UINT>(stride * rows));
    }
    bool ok = true;
    for (LONG y = rect.bottom - 1; y >= rect.top; --y) {
        BYTE* target = BufferAddress(rect.left, y);
        // The earlier result is tested last, so the remaining rows are still read after one has
        // failed.
        ok = target && ReadExactly(file, m_dwPixelOffset + FileOffset(rect.left, y), target, rowBytes) && ok;
    }
    return ok;
}

BOOL CBufferedDIB::ScrollBy(int dx, int dy)
{
    if ((dx == 0 && dy == 0) || !m_pFile || !m_pMemDIB)
        return FALSE;
    // A move that would cross the picture's edge is refused whole, not shortened to fit.
    const RECT next = RectOffset(m_rcWindow, dx, dy);
    if (next.left < 0 || next.top < 0 || next.right > m_width || next.bottom > m_height)
        return FALSE;
    const RECT kept = RectIntersect(next, m_rcWindow);
    // The jump was at least a window's width or height, so no pixel can be reused.
    if (IsRectEmpty(&kept)) {
        m_rcWindow = next;
        return ReadRect(m_pFile, next);
    }
    // The kept pixels move by (-dx, -dy) in the buffer; rows are walked so that
    // none is overwritten before it is read.
    const int bits = GetBitCount();
    const size_t rowBytes = static_cast<size_t>(((kept.right - kept.left) * bits + 7) / 8);
    const LONG keptWidth = kept.right - kept.left, keptHeight = kept.bottom - kept.top;
    const LONG sx = kept.left - m_rcWindow.left, sy = kept.top - m_rcWindow.top;
    for (LONG i = 0; i < keptHeight; ++i) {
        // Moving down the picture shifts rows up in the buffer, so the top row goes first; moving
        // up starts at the bottom. With dy = 10, row 10 goes to row 0 before row 20 is written to
        // row 10. A sideways move overlaps only within a row, which memmove handles.
        const LONG row = dy > 0 ? i : keptHeight - 1 - i;
        const BYTE* from = m_pMemDIB->PixelAddress(sx, sy + row);
        BYTE* to = m_pMemDIB->PixelAddress(sx - dx, sy + row - dy);
        if (from && to)
            std::memmove(to, from, rowBytes);
    }
    // The exposed bands: A across the whole window below or above the kept
    // part, B beside it without A's rows.
    RECT across = next, beside = next;
    // For a 640 x 480 window moved from (0, 0) by (5, 10), 635 x 470 pixels are kept. The band
    // across is x 5 to 645, y 480 to 490; the band beside is x 640 to 645, y 10 to 480. The corner
    // is therefore read once.
    if (dy > 0)
        across.top += keptHeight;
    else if (dy < 0)
        across.bottom -= keptHeight;
    else
        across = {0, 0, 0, 0};
    if (dx > 0)
        beside.left += keptWidth;
    else if (dx < 0)
        beside.right -= keptWidth;
    else
        beside = {0, 0, 0, 0};
    // From here the buffer is addressed by the new window. The rows had to be moved before this,
    // and the bands can only be read after it.
    m_rcWindow = next;
    bool ok = true;
    if (!IsRectEmpty(&across)) {
        ok = ReadRect(m_pFile, across);
        if (dy > 0)
            beside.bottom = across.top;
        else
            beside.top = across.bottom;
    }
    if (!IsRectEmpty(&beside))
        ok = ReadRect(m_pFile, beside) && ok;
    return ok;
}

// ---- CMapDIB ------------------------------------------------------------------

BOOL CMapDIB::SetGrid(const MapGridInfo& grid)
{
    if (grid.columns <= 0 || grid.rows <= 0 || grid.tileWidth <= 0 || grid.tileHeight <= 0 || grid.tileWidth > kMaxSide
        || grid.tileHeight > kMaxSide || static_cast<long>(grid.columns) * grid.rows > kMaxCells)
        return FALSE;
    m_info.m_columns = grid.columns;
    m_info.m_rows = grid.rows;
    m_info.m_tileWidth = grid.tileWidth;
    m_info.m_tileHeight = grid.tileHeight;
    m_info.m_mask = grid.mask;
    m_info.m_tileBytes = 0;
    // The caller's map must hold 8 bytes for each cell. It is copied, so it may be freed after the
    // call.
    if (grid.tileMap)
        m_info.m_map.assign(grid.tileMap, grid.tileMap + static_cast<size_t>(grid.columns) * grid.rows * 8);
    else
        m_info.m_map.clear();
    // The tile size may have changed: the next Attach makes a new tile buffer.
    m_tileBuffer.clear();
    // An empty tile buffer also makes LoadTile refuse to read until Attach has sized it for the
    // new grid.
    m_tileBuffer.shrink_to_fit();
    return TRUE;
}

BOOL CMapDIB::Attach(CFile* file, const BITMAPINFOHEADER& header, ULONGLONG)
{
    // A column count of zero means no grid was set. A mask needs 8 bits because CopyTile then
    // moves one byte per pixel.
    if (m_info.m_columns <= 0 || (m_info.m_mask && header.biBitCount != 8))
        return FALSE;
    const ULONGLONG tileBytes
        = static_cast<ULONGLONG>(StrideOf(m_info.m_tileWidth, header.biBitCount)) * m_info.m_tileHeight;
    if (tileBytes > kMaxTileBytes)
        return FALSE;
    // Stored tiles have padded rows: an 8-bit tile of 62 x 32 takes 64 * 32 = 2048 bytes.
    m_info.m_tileBytes = static_cast<DWORD>(tileBytes);
    if (m_tileBuffer.size() != m_info.m_tileBytes) {
        try {
            m_tileBuffer.assign(m_info.m_tileBytes, 0);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    return AttachWindow(file);
}

DWORD CMapDIB::StoredTile(int column, int row) const
{
    // With 10 columns, column 3 of row 2 is cell 23. Without a map that is the tile number; with
    // one, the number is read from bytes 184 to 187.
    const size_t cell = static_cast<size_t>(row) * m_info.m_columns + column;
    if (m_info.m_map.empty())
        return static_cast<DWORD>(cell);
    return ReadDword(m_info.m_map.data() + cell * 8);
}

BOOL CMapDIB::LoadTile(CFile* file, DWORD number, CMemDIB* tile)
{
    if (!file || !tile || m_tileBuffer.empty() || !m_pMemDIB)
        return FALSE;
    // Tiles lie one after another from the pixel offset. The product is taken in 64 bits so that a
    // large number from the map cannot wrap to an earlier tile; one beyond the file's end fails as
    // a short read.
    const ULONGLONG offset = static_cast<ULONGLONG>(number) * m_info.m_tileBytes + m_dwPixelOffset;
    if (!ReadExactly(file, offset, m_tileBuffer.data(), m_info.m_tileBytes))
        return FALSE;
    const int bits = GetBitCount();
    if (!tile->Create(bits, m_info.m_tileWidth, m_info.m_tileHeight, m_tileBuffer.data(), false))
        return FALSE;
    tile->SetTopDown(false);
    // Stored tiles carry no colour table, so the tile gets the picture's, which ReadHeaders put in
    // the buffer.
    if (bits <= 8)
        std::memcpy(tile->GetColours(), m_pMemDIB->GetColours(), 4u << bits);
    return TRUE;
}

bool CMapDIB::InDiamond(int x, int y, int width, int height)
{
    // |2x + 1 - w| / w + |2y + 1 - h| / h <= 1, without division.
    const long long across = std::llabs(2LL * x + 1 - width) * height;
    // In a 4 x 2 tile the limit is 8. Pixel (0, 0) gives 3 * 2 + 1 * 4 = 10 and is outside; pixel
    // (1, 0) gives 1 * 2 + 1 * 4 = 6 and is inside.
    const long long down = std::llabs(2LL * y + 1 - height) * width;
    return across + down <= static_cast<long long>(width) * height;
}

void CMapDIB::CopyTile(CMemDIB* tile, const RECT& tileRect, const RECT& rect)
{
    const RECT part = RectIntersect(tileRect, rect);
    if (!tile || !m_pMemDIB || IsRectEmpty(&part))
        return;
    // The shared part is expressed twice: from the tile's corner for reading, and from the
    // window's corner for writing.
    const int tx = part.left - tileRect.left, ty = part.top - tileRect.top;
    const int bx = part.left - m_rcWindow.left, by = part.top - m_rcWindow.top;
    const int width = part.right - part.left, height = part.bottom - part.top;
    if (!m_info.m_mask) {
        // Mode 0 and key -1 ask for a plain copy with no blending or colour key.
        tile->SetBlendMode(0);
        tile->Transfer(m_pMemDIB, bx, by, width, height, tx, ty, -1);
        return;
    }
    // Pixels outside the diamond are not written and keep what the buffer held.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (InDiamond(tx + x, ty + y, m_info.m_tileWidth, m_info.m_tileHeight)) {
                const BYTE* from = tile->PixelAddress(tx + x, ty + y);
                BYTE* to = m_pMemDIB->PixelAddress(bx + x, by + y);
                if (from && to)
                    *to = *from;
            }
}

BOOL CMapDIB::ReadRect(CFile* file, const RECT& rect)
{
    if (!file || !m_pMemDIB || m_info.m_columns <= 0 || !InsideWindow(rect))
        return FALSE;
    const int tw = m_info.m_tileWidth, th = m_info.m_tileHeight;
    // The cells covering the window, of which those meeting rect are read.
    const int firstColumn = m_rcWindow.left / tw, lastColumn = (m_rcWindow.right + tw - 1) / tw;
    const int firstRow = m_rcWindow.top / th, lastRow = (m_rcWindow.bottom + th - 1) / th;
    bool ok = true;
    for (int row = firstRow; row < lastRow && row < m_info.m_rows; ++row)
        for (int column = firstColumn; column < lastColumn && column < m_info.m_columns; ++column) {
            const RECT tileRect {column * tw, row * th, (column + 1) * tw, (row + 1) * th};
            const RECT meet = RectIntersect(tileRect, rect);
            if (IsRectEmpty(&meet))
                continue;
            CMemDIB tile;
            if (!LoadTile(file, StoredTile(column, row), &tile)) {
                // An unreadable tile makes the result false, but the other tiles are still loaded.
                ok = false;
                continue;
            }
            CopyTile(&tile, tileRect, rect);
        }
    return ok;
}

// Backgrounds larger than memory should hold. The picture stays in its open
// file; only the part under the view (the window) is kept in a memory bitmap,
// the buffer. When the view scrolls, the pixels that stay visible move inside
// the buffer and only the newly exposed bands are read from the file.
//
// CBufferedDIB streams a plain BMP file; CMapDIB streams a picture stored as a
// grid of tiles. The width and height of the drawable are the whole picture's;
// GetRect and GetVisibleRect answer the window.
#pragma once

#include <vector>

#include "framework/draw/DIB.h"

class CFile;

class CBufferedDIB : public CDIB {
    DECLARE_DYNCREATE(CBufferedDIB)
public:
    // The fill colour of a buffered background.
    static constexpr DWORD kFillColour = 0x80080808u;
    // Largest side of a picture: the drawable's sizes are signed 16-bit.
    static constexpr int kMaxSide = 0x7FFF;

    CBufferedDIB();

    // Replaces the buffer by a new bitmap of width x height at depth (8, 16 or
    // 24 bits); the drawable takes that size until a picture is loaded. False,
    // with the drawable unchanged, for a size or depth it cannot hold.
    BOOL Setup(int width, int height, int depth);

    void GetRect(RECT* rect) const override;
    void GetVisibleRect(RECT* rect) const override;
    // Moves the window by (dx, dy) within the picture: the pixels that stay
    // are moved, the exposed bands read. False, with nothing changed, for
    // (0, 0), a window that would leave the picture, or no open file; false
    // also when a band cannot be read (the window has moved then).
    BOOL ScrollBy(int dx, int dy) override;

    // Bytes of the buffer (its stride times its height).
    virtual DWORD GetWindowBytes() const;
    // Reads the BMP file's headers at its current position and fills the
    // window from it. The file stays open and is not owned: its owner closes
    // it after the background has let go of it (DetachFile). False for a file
    // that is not an uncompressed bottom-up BMP of 8, 16 or 24 bits with a
    // 40-byte header, or that holds fewer pixel bytes than its header says.
    virtual BOOL Load(CFile* file);
    // Takes the file positioned at the first pixel row (pixelSize bytes
    // follow) and reads the window, which starts at the picture's top-left.
    virtual BOOL Attach(CFile* file, const BITMAPINFOHEADER& header, ULONGLONG pixelSize);
    // The buffer's address of picture point (x, y); null outside the picture or the window.
    virtual BYTE* BufferAddress(int x, int y) const;
    // Offset of picture point (x, y) from the first pixel row in the file; -1 outside the picture.
    virtual LONGLONG FileOffset(int x, int y) const;
    virtual BOOL InWindow(int x, int y) const;
    // Reads rect (picture coordinates, within the window) from the file into the buffer.
    virtual BOOL ReadRect(CFile* file, const RECT& rect);
    virtual LONG WindowStride() const;

    // The file's owner is about to close it: the background keeps what its
    // buffer holds but reads and scrolls no more.
    void DetachFile() { m_pFile = nullptr; }
    CFile* GetFile() const { return m_pFile; }
    const RECT& GetWindow() const { return m_rcWindow; }
    int GetBitCount() const { return m_pMemDIB ? m_pMemDIB->GetBitCount() : 0; }

protected:
    // Validates the headers at the file's position (leaving the file at the
    // first pixel row) and prepares the buffer for the picture; the pixel
    // bytes the file holds go to pixelSize.
    bool ReadHeaders(CFile* file, BITMAPINFOHEADER* header, ULONGLONG* pixelSize);
    // The window at the picture's top-left, the file and its pixel offset; then the window is read.
    BOOL AttachWindow(CFile* file);
    // Stride of a picture row in the file.
    LONG FileStride() const;
    // rect within the window and the picture, or false.
    bool InsideWindow(const RECT& rect) const;

    CFile* m_pFile = nullptr; // not owned
    DWORD m_dwPixelOffset = 0; // file offset of the pixel rows
    RECT m_rcWindow {0, 0, 0, 0}; // picture coordinates

private:
    // A new bottom-up buffer; false (nothing changed) when it cannot be made.
    bool MakeBuffer(int width, int height, int depth);
};

// The tile grid of a map background, as the document's hook describes it.
struct MapGridInfo {
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    BOOL mask = FALSE; // copy only the diamond inscribed in each tile (8-bit pictures)
    // columns x rows cells of 8 bytes whose first little-endian 32-bit word is
    // the stored tile number; null: the stored number is column + row x columns.
    const BYTE* tileMap = nullptr;
};

// The grid a map background keeps.
class CMapInfo : public CObject {
    DECLARE_DYNAMIC(CMapInfo)
public:
    int m_columns = 0;
    int m_rows = 0;
    int m_tileWidth = 0;
    int m_tileHeight = 0;
    DWORD m_tileBytes = 0; // one stored tile: padded rows times the tile height
    BOOL m_mask = FALSE;
    std::vector<BYTE> m_map; // empty: tiles are stored in grid order
};

class CMapDIB : public CBufferedDIB {
    DECLARE_DYNCREATE(CMapDIB)
public:
    // Cells of a tile map above this many are refused.
    static constexpr long kMaxCells = 1L << 22;

    CMapDIB() = default;

    // Takes the grid (copying the tile map); false, with the grid unchanged,
    // for sizes out of range.
    BOOL SetGrid(const MapGridInfo& grid);

    // Needs a grid; a mask needs an 8-bit picture. The tiles are checked as
    // they are read.
    BOOL Attach(CFile* file, const BITMAPINFOHEADER& header, ULONGLONG pixelSize) override;
    BOOL ReadRect(CFile* file, const RECT& rect) override;
    // Reads stored tile `number` into the tile buffer and presents it as a
    // bottom-up bitmap of the tile's size; false on a short read.
    virtual BOOL LoadTile(CFile* file, DWORD number, CMemDIB* tile);
    // Copies the part of the tile at tileRect (picture coordinates) that lies
    // inside rect to its place in the buffer.
    virtual void CopyTile(CMemDIB* tile, const RECT& tileRect, const RECT& rect);

    const CMapInfo& GetInfo() const { return m_info; }

    // Whether tile pixel (x, y) lies inside the diamond inscribed in a tile of
    // width x height: its centre within the diamond, edges included.
    static bool InDiamond(int x, int y, int width, int height);

private:
    DWORD StoredTile(int column, int row) const;

    CMapInfo m_info;
    std::vector<BYTE> m_tileBuffer;
};

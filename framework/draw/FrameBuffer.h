// The picture registry: every picture sheet the game shows from its archives,
// indexed by sheet number, each an 8- or 16-bit pixel block with an assigned
// palette from the table of 350 palettes; and the transfers from a sheet into a
// memory bitmap under a drawable's blend mode.
#pragma once

#include "framework/draw/BlendMode.h"
#include "framework/draw/DibFormat.h"
#include "platform/mfc/Object.h"
#include "platform/win32/Types.h"
#include "platform/zoravare/Zoravare.h"

class CMemDIB;

// bits 0-15 the sheet number. Registered under: bit 31 set for a grid with the
// columns in bits 16-23 and the rows in bits 24-30. As a reference: bit 31 clear
// names the whole sheet, bit 31 set one cell, 1-based column in bits 16-23 and
// row in bits 24-30 (0 = all).
using PictureId = DWORD;

constexpr DWORD kPictureGrid = 0x80000000u;
constexpr int kSheetCount = 65535; // sheet numbers 0..65534
constexpr int kPaletteCount = 350;

constexpr PictureId PictureGridId(WORD sheet, BYTE columns, BYTE rows)
{
    return kPictureGrid | (static_cast<DWORD>(rows & 0x7F) << 24) | (static_cast<DWORD>(columns) << 16) | sheet;
}
// A cell reference; column or row 0 means all of them.
constexpr PictureId PictureCellId(WORD sheet, BYTE column, BYTE row)
{
    return PictureGridId(sheet, column, row);
}
constexpr int PictureSheetNumber(PictureId id)
{
    return static_cast<int>(id & 0xFFFF);
}

// One sheet's pixels (rows top-down; 8-bit rows are exactly width bytes long).
class CPictureSurface {
public:
    CPictureSurface() = default;
    ~CPictureSurface() { Free(); }
    CPictureSurface(const CPictureSurface&) = delete;
    CPictureSurface& operator=(const CPictureSurface&) = delete;

    // The header's bit count (8 or 16) is the depth. false for another depth, a
    // size out of range or when memory runs out.
    bool Init(BITMAPINFO* header, int width, int height, const void* source, bool copy);
    void Free();
    // The byte that holds pixel (x, y); callers keep (x, y) inside the sheet.
    BYTE* PixelAddress(int x, int y) const;
    int BitCount() const;
    void CopyPaletteTo(CMemDIB* bitmap) const;
    bool CopyToMemDIB(CMemDIB* bitmap);
    bool CopyRectToMemDIB(CMemDIB* bitmap, int x, int y, int width, int height);

    // Transfers into a bitmap at the current blend mode; see PictureTransfer.cpp.
    bool DrawCell(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy);
    bool DrawCellKeyed(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy);
    bool DrawFrame(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy, int a, DWORD b, int c);
    bool ClearUnderMask(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy);

    ZvSurface Descriptor(int x, int y) const;

    BITMAPINFO* m_header = nullptr; // the palette slot (red, green, blue, opacity per entry)
    BYTE* m_pixels = nullptr;
    BOOL m_ownsPixels = FALSE;
    BOOL m_ownsHeader = FALSE;
    LONG m_width = 0;
    LONG m_height = 0;
    LONG m_stride = 0;
    BlendMode m_blendMode = 0; // set by the drawing drawable just before each draw
};

// The registration pair of a sheet.
struct PictureSheetEntry {
    PictureId id;
    LONG palette;
};

class CFrmBufElement : public CObject {
    DECLARE_DYNAMIC(CFrmBufElement)
public:
    CFrmBufElement() = default;
    ~CFrmBufElement() override; // clears its sheet-table slot and frees the pixels

    PictureId m_id = 0;
    LONG m_palette = 0;
    CPictureSurface m_surface;
    BOOL m_resident = FALSE;
};

class CFrameBuffer : public CObject {
    DECLARE_DYNAMIC(CFrameBuffer)
public:
    CFrameBuffer();
    ~CFrameBuffer() override;
    CFrameBuffer(const CFrameBuffer&) = delete;
    CFrameBuffer& operator=(const CFrameBuffer&) = delete;

    // null for a sheet number of 65,535, a palette number outside 0..349 or no
    // memory. Registering a number again frees the earlier sheet.
    CFrmBufElement* RegisterPictureSheet(const PictureSheetEntry& entry, bool resident);
    bool RegisterPictureSheets(int count, const PictureSheetEntry* entries, bool resident);
    int FreePictureSheet(PictureId id);
    void FreePictureSheets(bool keepResident);

    // The cell rectangle is clipped to the sheet: a cell beyond the grid is empty.
    CPictureSurface* LookupPicture(PictureId id, RECT* cell) const;
    bool GetPictureCellRect(PictureId id, RECT* cell) const;
    CPictureSurface* GetPictureSurface(PictureId id) const;
    CFrmBufElement* GetPictureElement(PictureId id) const;
    BITMAPINFO* GetPicturePalette(PictureId id) const;
    CMemDIB* CopyPictureToMemDIB(PictureId id, CMemDIB* bitmap, int x, int y, int width, int height);

    // A palette slot (0..349) for the loaders to fill; null outside the table.
    static BITMAPINFO256* GetPaletteSlot(int number);

    // A number no other registry of this run had: work done once per
    // registry (the resident sheets) is keyed by it.
    unsigned GetSerial() const { return m_serial; }

private:
    unsigned m_serial;
};

// The process-wide registry (the last one constructed), or null.
CFrameBuffer* GetFrameBuffer();

/*
 * Keeps the process-wide tables of picture sheets and palettes, and turns a picture id into a
 * sheet's pixels, palette or cell rectangle. Registering a sheet makes an element whose surface
 * points at a palette slot but has no pixels until Init is called on it; lookups hand out that
 * surface, and the copy functions turn all or part of it into a memory bitmap. The sheet table
 * owns the elements, so a surface obtained here dies with its registration. The tables lie outside
 * the registry object: constructing a registry empties them and makes it the current one.
 */
#include "FrameBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/draw/MemDIB.h"

IMPLEMENT_DYNAMIC(CFrmBufElement, CObject)
IMPLEMENT_DYNAMIC(CFrameBuffer, CObject)

namespace {

// The process-wide tables: sheets by number (null = unregistered) and palettes.
// The sheet table owns its elements; it is also the registry's list of sheets.
CFrmBufElement* g_sheets[kSheetCount];
// Surfaces point into these slots instead of copying them, so a change to a slot shows in all
// sheets registered with its number.
BITMAPINFO256 g_palettes[kPaletteCount];
CFrameBuffer* g_frameBuffer = nullptr;

int SheetOf(PictureId id)
{
    return PictureSheetNumber(id);
}

} // namespace

CFrameBuffer* GetFrameBuffer()
{
    return g_frameBuffer;
}

// ---- CPictureSurface ----------------------------------------------------------

bool CPictureSurface::Init(BITMAPINFO* header, int width, int height, const void* source, bool copy)
{
    // The old pixels go first, so a call that fails leaves the surface with no pixels and a size
    // of 0.
    Free();
    if (!header) {
        return false;
    }
    const int bits = header->bmiHeader.biBitCount;
    if ((bits != 8 && bits != 16) || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        return false;
    }
    m_header = header;
    m_width = width;
    m_height = height;
    // 8-bit rows are packed, 16-bit rows padded to four bytes: a width of 5 gives 5 bytes at 8
    // bits, but (80 + 31) / 32 * 4 = 12 at 16 bits.
    m_stride = bits == 8 ? width : ((width * bits + 31) / 32) * 4;
    const size_t size = static_cast<size_t>(m_stride) * static_cast<size_t>(height);
    // Without a copy the surface only borrows source, which must outlive its use here and already
    // have rows of this stride.
    if (!copy) {
        m_pixels = static_cast<BYTE*>(const_cast<void*>(source));
        m_ownsPixels = FALSE;
        return true;
    }
    m_pixels = new (std::nothrow) BYTE[size]();
    if (!m_pixels) {
        m_width = m_height = m_stride = 0;
        return false;
    }
    if (source) {
        std::memcpy(m_pixels, source, size);
    }
    m_ownsPixels = TRUE;
    return true;
}

// A header that is not owned stays attached, so a registered sheet keeps its palette slot and can
// be given pixels again.
void CPictureSurface::Free()
{
    if (m_ownsPixels) {
        delete[] m_pixels;
    }
    if (m_ownsHeader) {
        delete[] reinterpret_cast<BYTE*>(m_header);
        m_header = nullptr;
    }
    m_pixels = nullptr;
    m_ownsPixels = FALSE;
    m_ownsHeader = FALSE;
    m_width = m_height = m_stride = 0;
}

int CPictureSurface::BitCount() const
{
    return m_header ? m_header->bmiHeader.biBitCount : 0;
}

BYTE* CPictureSurface::PixelAddress(int x, int y) const
{
    return m_pixels + static_cast<long>(y) * m_stride + static_cast<long>(x) * BitCount() / 8;
}

void CPictureSurface::CopyPaletteTo(CMemDIB* bitmap) const
{
    if (!bitmap || !m_header || !bitmap->GetColours() || bitmap->GetColourCount() < 256) {
        return;
    }
    // Slots hold red first while RGBQUAD holds blue first, hence p[2] for blue; the fourth byte is
    // carried over unchanged.
    const BYTE* p = reinterpret_cast<const BYTE*>(DibColours(m_header));
    RGBQUAD* t = bitmap->GetColours();
    for (int i = 0; i < 256; ++i, p += 4) {
        t[i] = RGBQUAD {p[2], p[1], p[0], p[3]};
    }
}

namespace {

// The colour table of a bitmap made from an 8-bit sheet: red and blue swapped,
// each component cut to the five bits a 16-bit pixel keeps, fourth byte 0.
void CopyMaskedPalette(const CPictureSurface& sheet, CMemDIB* bitmap)
{
    // Writes 256 entries unchecked, so the bitmap must already have a full table, as Create gives
    // an 8-bit one. A component of 0x87 becomes 0x80.
    const BYTE* p = reinterpret_cast<const BYTE*>(DibColours(sheet.m_header));
    RGBQUAD* t = bitmap->GetColours();
    for (int i = 0; i < 256; ++i, p += 4) {
        t[i] = RGBQUAD {
            static_cast<BYTE>(p[2] & 0xF8), static_cast<BYTE>(p[1] & 0xF8), static_cast<BYTE>(p[0] & 0xF8), 0};
    }
}

} // namespace

bool CPictureSurface::CopyToMemDIB(CMemDIB* bitmap)
{
    if (!bitmap || !m_pixels || !m_header) {
        return false;
    }
    bitmap->Free();
    const int bits = BitCount();
    // At 16 bits both classes pad rows to four bytes, so the block is copied whole. At 8 bits the
    // strides differ (width 5: 5 bytes here, 8 in the bitmap), so the pixels go through DrawCell.
    if (bits == 16) {
        return bitmap->Create(16, m_width, m_height, m_pixels, true);
    }
    if (!bitmap->Create(bits, m_width, m_height, nullptr, true)) {
        return false;
    }
    CopyMaskedPalette(*this, bitmap);
    // The blend mode belongs to whoever drew last; it is set to 0 for a plain copy and then put
    // back.
    const BlendMode saved = m_blendMode;
    m_blendMode = 0;
    const bool drawn = DrawCell(bitmap, 0, 0, m_width, m_height, 0, 0);
    m_blendMode = saved;
    return drawn;
}

bool CPictureSurface::CopyRectToMemDIB(CMemDIB* bitmap, int x, int y, int width, int height)
{
    // The bitmap is remade at the sheet's depth and the size asked for, with its pixel (0, 0)
    // drawn from (x, y) of the sheet. Create refuses a width or height of 0 or less.
    if (!bitmap || !m_pixels || !m_header || !bitmap->Create(BitCount(), width, height, nullptr, true)) {
        return false;
    }
    if (BitCount() == 8) {
        CopyMaskedPalette(*this, bitmap);
    }
    return DrawCell(bitmap, 0, 0, width, height, x, y);
}

// ---- CFrmBufElement -----------------------------------------------------------

CFrmBufElement::~CFrmBufElement()
{
    const int sheet = SheetOf(m_id);
    // The slot is cleared only if it holds this very element; one that was never entered in the
    // table must not wipe out another's registration.
    if (sheet < kSheetCount && g_sheets[sheet] == this) {
        g_sheets[sheet] = nullptr;
    }
    m_surface.Free();
}

// ---- CFrameBuffer -------------------------------------------------------------

CFrameBuffer::CFrameBuffer()
{
    static unsigned serials = 0;
    m_serial = ++serials;
    g_frameBuffer = this;
    // The tables may still hold the sheets of an earlier registry, so they are freed before the
    // slots are cleared.
    FreePictureSheets(false);
    std::memset(g_sheets, 0, sizeof(g_sheets));
    for (BITMAPINFO256& palette : g_palettes) {
        palette = BITMAPINFO256 {};
        palette.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        palette.bmiHeader.biPlanes = 1;
        palette.bmiHeader.biBitCount = 8;
        // Entries are red, green, blue, opacity: a grey ramp, opaque.
        BYTE* p = reinterpret_cast<BYTE*>(palette.bmiColors);
        for (int i = 0; i < 256; ++i, p += 4) {
            p[0] = p[1] = p[2] = static_cast<BYTE>(i);
            p[3] = 0x80;
        }
    }
}

CFrameBuffer::~CFrameBuffer()
{
    FreePictureSheets(false);
    if (g_frameBuffer == this) {
        g_frameBuffer = nullptr;
    }
}

BITMAPINFO256* CFrameBuffer::GetPaletteSlot(int number)
{
    return number >= 0 && number < kPaletteCount ? &g_palettes[number] : nullptr;
}

CFrmBufElement* CFrameBuffer::RegisterPictureSheet(const PictureSheetEntry& entry, bool resident)
{
    const int sheet = SheetOf(entry.id);
    if (sheet >= kSheetCount || entry.palette < 0 || entry.palette >= kPaletteCount) {
        return nullptr;
    }
    // The new element is allocated before the old one is deleted, so running out of memory leaves
    // the earlier registration in place.
    CFrmBufElement* element = new (std::nothrow) CFrmBufElement;
    if (!element) {
        return nullptr;
    }
    // A second registration of a number replaces the first, which is freed with its picture.
    delete g_sheets[sheet];
    // The destructor finds the table slot through this id, so it must be set before the element is
    // entered.
    element->m_id = entry.id;
    element->m_palette = entry.palette;
    element->m_resident = resident;
    element->m_surface.m_header = reinterpret_cast<BITMAPINFO*>(&g_palettes[entry.palette]);
    g_sheets[sheet] = element;
    return element;
}

bool CFrameBuffer::RegisterPictureSheets(int count, const PictureSheetEntry* entries, bool resident)
{
    // Stops at the first entry that fails; the entries before it stay registered.
    for (int i = 0; i < count; ++i) {
        if (!RegisterPictureSheet(entries[i], resident)) {
            return false;
        }
    }
    return true;
}

// Returns 0 whether or not a sheet was registered; deleting an empty slot does nothing.
int CFrameBuffer::FreePictureSheet(PictureId id)
{
    const int sheet = SheetOf(id);
    if (sheet < kSheetCount) {
        delete g_sheets[sheet]; // its destructor clears the slot
    }
    return 0;
}

void CFrameBuffer::FreePictureSheets(bool keepResident)
{
    for (CFrmBufElement*& element : g_sheets) {
        if (element && !(keepResident && element->m_resident)) {
            delete element;
            element = nullptr;
        }
    }
}

CFrmBufElement* CFrameBuffer::GetPictureElement(PictureId id) const
{
    const int sheet = SheetOf(id);
    return sheet < kSheetCount ? g_sheets[sheet] : nullptr;
}

bool CFrameBuffer::GetPictureCellRect(PictureId id, RECT* cell) const
{
    const CFrmBufElement* element = GetPictureElement(id);
    if (!element) {
        return false;
    }
    // With a null cell the call only tells whether the sheet is registered.
    if (!cell) {
        return true;
    }
    const long w = element->m_surface.m_width, h = element->m_surface.m_height;
    RECT r {0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
    if (id & kPictureGrid) {
        // A sheet registered without a grid counts as one column and one row.
        const long columns = std::max<long>(1, (element->m_id >> 16) & 0xFF);
        const long rows = std::max<long>(1, (element->m_id >> 24) & 0x7F);
        const long column = (id >> 16) & 0xFF, row = (id >> 24) & 0x7F;
        // Cells are whole-number parts of the sheet: with a width of 100 and 3 columns, column 2
        // runs from 100 * 1 / 3 = 33 to 66, and column 3 from 66 to 99. Column 0 keeps the full
        // width.
        if (column != 0) {
            r.left = static_cast<LONG>(w * (column - 1) / columns);
            r.right = static_cast<LONG>(r.left + w / columns);
        }
        if (row != 0) {
            r.top = static_cast<LONG>(h * (row - 1) / rows);
            r.bottom = static_cast<LONG>(r.top + h / rows);
        }
        // A cell beyond the grid lies outside the sheet: clipped to nothing.
        r.left = std::min<LONG>(r.left, static_cast<LONG>(w));
        // For example, column 5 of 4 in a sheet 100 wide gives 100 to 125, cut to 100 to 100.
        r.right = std::min<LONG>(r.right, static_cast<LONG>(w));
        r.top = std::min<LONG>(r.top, static_cast<LONG>(h));
        r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(h));
    }
    *cell = r;
    return true;
}

CPictureSurface* CFrameBuffer::LookupPicture(PictureId id, RECT* cell) const
{
    CFrmBufElement* element = GetPictureElement(id);
    if (!element) {
        return nullptr;
    }
    GetPictureCellRect(id, cell);
    return &element->m_surface;
}

CPictureSurface* CFrameBuffer::GetPictureSurface(PictureId id) const
{
    CFrmBufElement* element = GetPictureElement(id);
    return element ? &element->m_surface : nullptr;
}

BITMAPINFO* CFrameBuffer::GetPicturePalette(PictureId id) const
{
    const CFrmBufElement* element = GetPictureElement(id);
    return element ? reinterpret_cast<BITMAPINFO*>(&g_palettes[element->m_palette]) : nullptr;
}

CMemDIB* CFrameBuffer::CopyPictureToMemDIB(PictureId id, CMemDIB* bitmap, int x, int y, int width, int height)
{
    CPictureSurface* surface = GetPictureSurface(id);
    if (!surface || !bitmap) {
        return nullptr;
    }
    // A rectangle of four zeros stands for the whole sheet.
    if (x == 0 && y == 0 && width == 0 && height == 0) {
        surface->CopyToMemDIB(bitmap);
    } else {
        surface->CopyRectToMemDIB(bitmap, x, y, width, height);
    }
    // The bitmap is returned whatever the copy reported; null means only that the sheet is not
    // registered or no bitmap was given.
    return bitmap;
}

/*
 * Captures the screen as a dialog background, hides and restores the windows around it, and loads
 * single pictures from an indexed archive. A snapshot forces a full redraw and copies the back
 * buffer. CHiddenWindowList keeps two parallel arrays, handles and earlier show states, from
 * HideAll until ShowAll. The picture loader checks the palette, the offset table and the record
 * head before it replaces the target bitmap, and DrawArchivePicture runs it on a temporary bitmap
 * that it then blends onto the target.
 */
#include "ui/dialog/ScreenHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/draw/DIB.h"
#include "framework/draw/PictureArchive.h"
#include "framework/file/AppFolders.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "platform/mfc/File.h"
#include "platform/win32/WindowApi.h"

int SnapshotScreen(CMemDIB* dib)
{
    if (!dib)
        return 0;
    // The old pixels are dropped before the copy, so a failure leaves the bitmap empty.
    dib->Free();
    // Every view redrawn into the back buffer; nothing reaches the window.
    SetScreenDirtyRect(GetScreenRect());
    // The dirty rectangle must already span the screen here, so that the redraw covers all of it.
    RedrawAll();
    const CMemDIB* back = GetBackBuffer();
    return back && dib->CopyFrom(*back) ? 1 : 0;
}

bool SetScreenSnapshot(CDIB& drawable)
{
    // Capturing into a new bitmap keeps the drawable's present picture intact if the capture
    // fails.
    auto* snapshot = new CMemDIB;
    if (!SnapshotScreen(snapshot)) {
        delete snapshot;
        return false;
    }
    snapshot->AddRef();
    drawable.SetMemDIB(snapshot);
    return true;
}

// Hidden windows ----------------------------------------------------------------

CHiddenWindowList::~CHiddenWindowList()
{
    Free();
}

void CHiddenWindowList::Free()
{
    // Resetting the pointers and the count makes a repeated call harmless, as when the destructor
    // follows ShowAll.
    delete[] m_pWindows;
    delete[] m_pShown;
    m_pWindows = nullptr;
    m_pShown = nullptr;
    m_nCount = 0;
}

void CHiddenWindowList::HideAll()
{
    // Windows hidden by an earlier call would be missing from the new list, and overwriting the
    // arrays would lose their states.
    if (m_nCount > 0)
        ShowAll();
    const HWND root = GetMainWindowHandle();
    // The main window, the windows beside it and, depth first, the shown
    // windows inside every shown one.
    const int count = ListVisibleWindows();
    // The handles are copied out before any window is hidden, since hiding changes the visibility
    // the listing rests on.
    std::vector<HWND> collected;
    for (int i = 0; i < count; ++i)
        if (const EmuWindow* w = GetWindowSlot(i))
            collected.push_back(w->hwnd);
    if (collected.empty())
        return;
    m_nCount = static_cast<int>(collected.size());
    m_pWindows = new HWND[static_cast<size_t>(m_nCount)];
    m_pShown = new BOOL[static_cast<size_t>(m_nCount)]();
    for (int i = 0; i < m_nCount; ++i) {
        m_pWindows[i] = collected[static_cast<size_t>(i)];
        // ShowWindow returns nonzero if the window was visible before. The main window stays in
        // the list with state 0, and ShowAll skips it.
        if (m_pWindows[i] != root)
            m_pShown[i] = ::ShowWindow(m_pWindows[i], SW_HIDE);
    }
}

void CHiddenWindowList::ShowAll()
{
    if (m_nCount > 0 && m_pWindows && m_pShown) {
        const HWND root = GetMainWindowHandle();
        // A window may have been destroyed since HideAll, so each handle is checked before use.
        for (int i = 0; i < m_nCount; ++i)
            if (m_pWindows[i] != root && ::IsWindow(m_pWindows[i]))
                ::ShowWindow(m_pWindows[i], m_pShown[i] ? SW_SHOW : SW_HIDE);
    }
    Free();
}

// Archive pictures ----------------------------------------------------------------

void SwapPaletteRedBlue(BYTE* record)
{
    if (!record)
        return;
    // The colours follow the header; bytes 1 and 3 of each entry stay put, and a second call
    // restores the original order.
    BYTE* entry = record + sizeof(BITMAPINFOHEADER);
    for (int i = 0; i < 256; ++i, entry += 4)
        std::swap(entry[0], entry[2]);
}

namespace {

bool ReadDword(CFile& file, DWORD* value)
{
    // The value is assembled lowest byte first, whatever the host's byte order; a short read
    // leaves it unchanged.
    BYTE b[4];
    if (file.Read(b, sizeof b) != sizeof b)
        return false;
    *value = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16)
        | (static_cast<DWORD>(b[3]) << 24);
    return true;
}

} // namespace

bool DrawArchivePicture(
    CMemDIB* target, LPCSTR archiveName, DWORD index, LPCSTR paletteName, int paletteIndex, int x, int y)
{
    if (!target)
        return false;
    auto* picture = new CMemDIB;
    // Holding a reference from the start lets the one Release below serve success and failure
    // alike.
    picture->AddRef();
    const bool loaded = LoadArchivePicture(picture, archiveName, index, paletteName, paletteIndex) != 0;
    if (loaded) {
        picture->SetBlendMode(BLEND_PALETTE_ALPHA);
        picture->Transfer(target, x, y, picture->GetWidth(), picture->GetHeight(), picture->GetArea().left,
            picture->GetArea().top, -1);
    }
    picture->Release();
    return loaded;
}

int LoadArchivePicture(CMemDIB* dib, LPCSTR archiveName, DWORD index, LPCSTR paletteName, int paletteIndex)
{
    if (!dib || !archiveName || !paletteName)
        return 0;
    BITMAPINFO256 palette {};
    // The palette is read before the bitmap is touched, so a bad palette leaves the old picture in
    // place.
    if (!ReadPaletteRecord(paletteName, &palette, paletteIndex))
        return 0;
    static_assert(sizeof(BITMAPINFO256) == kPaletteRecordSize);
    BYTE* record = reinterpret_cast<BYTE*>(&palette);
    SwapPaletteRedBlue(record);
    try {
        CString path;
        CFile file;
        if (!file.Open(GetDataPath(archiveName, path), CFile::modeRead | CFile::typeBinary))
            return 0;
        const ULONGLONG length = file.GetLength();
        DWORD count = 0;
        if (!ReadDword(file, &count) || index >= count)
            return 0;
        // Only the one offset is read: a count from a damaged file is never trusted further.
        const ULONGLONG slot = 4 + 4 * static_cast<ULONGLONG>(index);
        // The offsets follow the four-byte count: index 3 sits at byte 16 and needs a file of at
        // least 20 bytes.
        if (slot + 4 > length)
            return 0;
        file.Seek(static_cast<LONGLONG>(slot), CFile::begin);
        DWORD offset = 0;
        if (!ReadDword(file, &offset) || static_cast<ULONGLONG>(offset) + 16 > length)
            return 0;
        file.Seek(offset, CFile::begin);
        DWORD head[4] = {};
        for (DWORD& word : head)
            if (!ReadDword(file, &word))
                return 0;
        // The record length includes the 16-byte head. The third word is read to keep the position
        // right but is not used.
        const DWORD recordLength = head[0], width = head[1], height = head[3];
        if (recordLength < 16 || width == 0 || height == 0 || width > CMemDIB::kMaxSide || height > CMemDIB::kMaxSide)
            return 0;
        // The check for at least 16 above keeps this subtraction from wrapping.
        const ULONGLONG pixels = recordLength - 16ULL;
        if (pixels > static_cast<ULONGLONG>(width) * height)
            return 0; // a record longer than its picture is damaged
        // From here on the bitmap is replaced.
        dib->Free();
        if (!dib->Create(8, static_cast<int>(width), static_cast<int>(height), nullptr, true))
            return 0;
        // The offset check guarantees that the head lies within the file, so the remainder cannot
        // wrap either.
        const ULONGLONG available = std::min(pixels, length - (static_cast<ULONGLONG>(offset) + 16));
        std::vector<BYTE> bytes(static_cast<size_t>(available));
        const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        // Archive rows are width bytes long; the bitmap's rows are padded.
        for (DWORD y = 0; y < height; ++y) {
            // With width 10 and 25 bytes read, rows 0 and 1 are full, row 2 gets 5 bytes and row 3
            // ends the loop.
            const ULONGLONG from = static_cast<ULONGLONG>(y) * width;
            if (from >= read)
                break;
            BYTE* row = dib->PixelAddress(0, static_cast<int>(y));
            if (row)
                std::memcpy(row, bytes.data() + from, static_cast<size_t>(std::min<ULONGLONG>(width, read - from)));
        }
        if (RGBQUAD* colours = dib->GetColours())
            std::memcpy(colours, record + sizeof(BITMAPINFOHEADER), 256 * sizeof(RGBQUAD));
        return 1;
    } catch (const CFileException&) {
        // A read that throws after the bitmap was replaced also ends here, so 0 does not prove
        // that the old picture survived.
        return 0;
    }
}

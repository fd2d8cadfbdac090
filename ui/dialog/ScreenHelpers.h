// What a full-screen modal dialog does to the screen behind it: it takes a
// snapshot of the screen as its own background, then hides every other
// window it covers and shows them again when it goes. And the loader of one
// picture of an indexed picture archive into a memory bitmap.
#pragma once

#include "framework/draw/DIB.h"
#include "framework/draw/MemDIB.h"
#include "platform/win32/Window.h"

// Makes the bitmap a copy of the whole screen as it now looks (every view
// redrawn into the back buffer, nothing presented): 1, or 0 for a null bitmap
// or a failed copy.
int SnapshotScreen(CMemDIB* dib);
// The drawable shows a snapshot of the whole screen from now on: true, or
// false with the drawable left as it was.
bool SetScreenSnapshot(CDIB& drawable);

// The windows a dialog hid, with the show state each had.
class CHiddenWindowList {
public:
    CHiddenWindowList() = default;
    // Frees the list without showing anything (call ShowAll first).
    ~CHiddenWindowList();
    CHiddenWindowList(const CHiddenWindowList&) = delete;
    CHiddenWindowList& operator=(const CHiddenWindowList&) = delete;

    // Hides every shown window but the main window, remembering their show
    // states; a list that holds a set shows it again first.
    void HideAll();
    // Gives every remembered window its show state back and empties the list.
    void ShowAll();
    int GetCount() const { return m_nCount; }

private:
    void Free();

    HWND* m_pWindows = nullptr;
    BOOL* m_pShown = nullptr;
    int m_nCount = 0;
};

// The size of a palette record: a 40-byte header and 256 four-byte colours.
constexpr int kPaletteRecordSize = 1064;
// Exchanges the first and third byte of each colour of a palette record.
void SwapPaletteRedBlue(BYTE* record);
// Picture index (0-based) of an indexed picture archive of the data folder
// into the bitmap as an 8-bit picture, with the colours of palette record
// paletteIndex of the palette file. 1 on success. 0 with the bitmap
// untouched for a null argument, a palette record or archive that cannot be
// read, an index at or past the count, an offset or head that lies outside
// the file, a size the bitmap cannot have, or pixels longer than the
// picture. Pixels cut short by the end of the file leave the rest 0.
int LoadArchivePicture(CMemDIB* dib, LPCSTR archiveName, DWORD index, LPCSTR paletteName, int paletteIndex);
// The same picture drawn into the target bitmap with its palette's alpha,
// its top left at (x, y); false, with nothing drawn, when it cannot be read.
bool DrawArchivePicture(
    CMemDIB* target, LPCSTR archiveName, DWORD index, LPCSTR paletteName, int paletteIndex, int x, int y);

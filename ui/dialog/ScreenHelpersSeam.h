// Temporary stand-in for the shared screen helpers that the dialog kit
// provides (the screen snapshot and the list of windows a full-screen
// dialog hides); removed once they are in place.
#pragma once

#include <utility>
#include <vector>

#include "platform/win32/Window.h"

class CMemDIB;

int SnapshotScreen(CMemDIB* dib);

class CHiddenWindowList {
public:
    CHiddenWindowList() = default;
    ~CHiddenWindowList() = default;
    CHiddenWindowList(const CHiddenWindowList&) = delete;
    CHiddenWindowList& operator=(const CHiddenWindowList&) = delete;

    void HideAll();
    void ShowAll();

private:
    std::vector<std::pair<HWND, BOOL>> m_windows;
};

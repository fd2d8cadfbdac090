// Icons: small pictures with an alpha channel that a window shows as its
// own (in its title bar and in the desktop's task list), and that a program
// may draw itself where it wants one.
#pragma once

#include "platform/win32/Types.h"

// The icon messages: wParam ICON_SMALL or ICON_BIG, lParam the icon;
// WM_SETICON answers the icon it replaces, WM_GETICON the one in use.
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
// Asked of a minimised window that is dragged: the icon to drag (0: none of its own).
constexpr UINT WM_QUERYDRAGICON = 0x0037;

// Largest side an icon may have.
constexpr int kMaxIconSide = 256;

// A new icon from width x height pixels 0xAARRGGBB, rows top to bottom.
// Null for a size outside 1..kMaxIconSide or no pixels.
HICON CreateIconFromPixels(int width, int height, const DWORD* argb);
BOOL DestroyIcon(HICON icon);

// An icon's picture, valid while the icon lives.
struct IconPicture {
    int width = 0;
    int height = 0;
    const DWORD* argb = nullptr;
};
// false for a handle that is no live icon.
bool GetIconPicture(HICON icon, IconPicture& out);

/*
 * Turns dirty areas into pixels on the real window. Views collect their own areas in scene
 * coordinates, while g_dirty collects screen areas; RedrawDirtyArea merges both into one
 * rectangle, resets them and lets the views draw into the back buffer. PresentDirty then hands
 * that rectangle to the window backend. CreateScreenBuffers has to succeed before anything can be
 * presented. A running fade blocks PresentDirty and shows its own frames through ShowScreenLevel.
 */
#include "framework/view/ScreenPresent.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/DIB.h"
#include "framework/draw/RectMath.h"
#include "framework/view/VOWindow.h"
#include "framework/window/WndHook.h"
#include "platform/win32/Backend.h"

namespace {

RECT g_screen {0, 0, 1024, 768};
WORD g_depth = 16;
CMemDIB* g_backBuffer = nullptr;
int g_holdCount = 0;
// Moves from none to out, dark, in and back to none; StartFade begins the two moving states and
// StepFade ends them.
int g_fadeState = kFadeNone;
WORD g_fadeCounter = 0;
RECT g_dirty {0, 0, 0, 0};
ScreenshotHandler g_screenshot = nullptr;

constexpr int kFadeSteps = 5;
constexpr DWORD kClearColour = 0x80080808u;

// Needs an existing back buffer; the callers check for one first.
const WORD* BackPixels()
{
    return reinterpret_cast<const WORD*>(g_backBuffer->GetPixels());
}

} // namespace

void SetScreenRect(const RECT& rect)
{
    g_screen = rect;
}
const RECT& GetScreenRect()
{
    return g_screen;
}
void SetScreenColourDepth(WORD depth)
{
    g_depth = depth;
}
WORD GetScreenColourDepth()
{
    return g_depth;
}
int GetScreenWidth()
{
    return g_screen.right - g_screen.left;
}
int GetScreenHeight()
{
    return g_screen.bottom - g_screen.top;
}

BOOL CreateScreenBuffers()
{
    // The old buffer goes first, so a failure below leaves no back buffer at all.
    FreeScreenBuffers();
    // The fade and the real window's frames work on 5:5:5 pixels only.
    if (g_depth != 16 || GetScreenWidth() <= 0 || GetScreenHeight() <= 0)
        return FALSE;
    auto* buffer = new CMemDIB;
    // Top-down rows: the backend takes frames top row first.
    if (!buffer->Create(16, GetScreenWidth(), GetScreenHeight(), nullptr, true)) {
        delete buffer;
        return FALSE;
    }
    buffer->Fill(kClearColour);
    g_backBuffer = buffer;
    SetBackBuffer(buffer);
    return TRUE;
}

void FreeScreenBuffers()
{
    // A buffer that someone else has registered meanwhile stays registered.
    if (GetBackBuffer() == g_backBuffer)
        SetBackBuffer(nullptr);
    delete g_backBuffer;
    g_backBuffer = nullptr;
}

BOOL RedrawDirtyArea(RECT* out)
{
    // Leaving here keeps g_dirty, so its area waits until a window is visible.
    const int count = ListVisibleWindows();
    if (count <= 0)
        return FALSE;
    // Taken and cleared before any drawing, so that an area marked while views draw counts for the
    // next pass.
    RECT rect = g_dirty;
    g_dirty = {0, 0, 0, 0};

    struct Shown {
        HWND hwnd;
        RECT rect; // real-client coordinates
    };
    Shown shown[kEmuWindowCount];
    int shownCount = 0;
    HWND listed[kEmuWindowCount];
    int listedCount = 0;
    for (int i = 0; i < count && listedCount < kEmuWindowCount; ++i)
        if (const EmuWindow* w = GetWindowSlot(i))
            listed[listedCount++] = w->hwnd;

    for (int i = 0; i < listedCount; ++i) {
        auto* view = DynamicDowncast<CVOWindow>(CWnd::FromHandlePermanent(listed[i]));
        RECT own;
        if (!view || !GetWindowRectInRealClient(listed[i], &own))
            continue;
        const RECT onScreen = RectIntersect(own, g_screen);
        if (IsRectEmpty(&onScreen))
            continue;
        // Moves the area from scene to real-client coordinates. With the window at 10,20 and the
        // view rectangle starting at 300,0, a dirty corner at 350,5 becomes 60,25.
        if (!IsRectEmpty(&view->m_rcDirty)) {
            const RECT moved
                = RectOffset(view->m_rcDirty, own.left - view->m_rcView.left, own.top - view->m_rcView.top);
            rect = RectUnion(rect, moved);
        }
        // This also ends the "whole view" state of -1, so the view collects single rectangles
        // again. Views skipped above as off screen keep what they collected.
        view->m_nDirtyCount = 0;
        view->m_rcDirty = {0, 0, 0, 0};
        shown[shownCount++] = {listed[i], own};
    }
    rect = RectIntersect(rect, g_screen);
    if (IsRectEmpty(&rect))
        return FALSE;
    if (out)
        *out = rect;
    // Every shown view that touches the merged rectangle draws its part, even if it was not dirty
    // itself, because views may overlap. They draw in listed order, so a later one paints over an
    // earlier one.
    for (int i = 0; i < shownCount; ++i) {
        const RECT part = RectIntersect(shown[i].rect, rect);
        if (IsRectEmpty(&part))
            continue;
        // A view destroyed by an earlier view's drawing is skipped.
        if (auto* view = DynamicDowncast<CVOWindow>(CWnd::FromHandlePermanent(shown[i].hwnd)))
            view->DrawRect(shown[i].rect.left, shown[i].rect.top, part);
    }
    return TRUE;
}

void RedrawAll()
{
    RECT ignored;
    RedrawDirtyArea(&ignored);
}

BOOL PresentDirty()
{
    // The dirty areas stay untouched here and are picked up by the first present after the fade or
    // hold.
    if (g_fadeState != kFadeNone || g_holdCount > 0)
        return TRUE;
    if (!GetRealWindow() || !g_backBuffer)
        return FALSE;
    try {
        RECT rect;
        if (!RedrawDirtyArea(&rect))
            return FALSE;
        GetWindowBackend().PresentRect(BackPixels(), g_backBuffer->GetWidth(), g_backBuffer->GetHeight(),
            static_cast<int>(g_backBuffer->Stride()), rect);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL PresentWhole()
{
    if (!g_backBuffer || !GetRealWindow())
        return FALSE;
    // SetScreenRect may have changed the size since the buffer was made; the smaller size keeps
    // the backend from reading past the buffer.
    GetWindowBackend().Present(BackPixels(), std::min(GetScreenWidth(), g_backBuffer->GetWidth()),
        std::min(GetScreenHeight(), g_backBuffer->GetHeight()), static_cast<int>(g_backBuffer->Stride()));
    return TRUE;
}

BOOL PresentScreenRect(const RECT& rect)
{
    // Unlike PresentDirty, this one goes ahead while presents are held.
    if (!g_backBuffer || !GetRealWindow() || g_fadeState != kFadeNone)
        return FALSE;
    const RECT part = RectIntersect(rect, g_screen);
    if (IsRectEmpty(&part))
        return FALSE;
    GetWindowBackend().PresentRect(BackPixels(), g_backBuffer->GetWidth(), g_backBuffer->GetHeight(),
        static_cast<int>(g_backBuffer->Stride()), part);
    return TRUE;
}

void HoldPresent()
{
    ++g_holdCount;
}

void ReleasePresent()
{
    // Holds nest: after two holds only the second release presents. A surplus release leaves the
    // count at 0 and presents nothing.
    if (g_holdCount > 0 && --g_holdCount == 0)
        PresentDirty();
}

int GetPresentHoldCount()
{
    return g_holdCount;
}

BOOL StartFade(int kind)
{
    if (kind == kFadeOut && g_fadeState == kFadeNone) {
        g_fadeState = kFadeOut;
        g_fadeCounter = kFadeSteps;
        return TRUE;
    }
    if (kind == kFadeIn && g_fadeState == kFadeDark) {
        g_fadeState = kFadeIn;
        g_fadeCounter = kFadeSteps;
        return TRUE;
    }
    return FALSE;
}

int GetFadeState()
{
    return g_fadeState;
}

// The step counter is not touched. Setting kFadeOut with the counter at 0 therefore makes the next
// StepFade go straight to dark.
int SetFadeState(int state)
{
    const int previous = g_fadeState;
    g_fadeState = state;
    return previous;
}

BOOL StepFade()
{
    // The five steps out take the counter from 5 to 0 and show levels 1, 2, 3, 4, 5; the sixth
    // call shows nothing, switches to dark and answers FALSE. The way back shows 4, 3, 2, 1, 0 and
    // ends likewise.
    if (g_fadeState == kFadeOut) {
        if (g_fadeCounter > 0) {
            --g_fadeCounter;
            ShowScreenLevel(kFadeSteps - g_fadeCounter);
            return TRUE;
        }
        g_fadeState = kFadeDark;
        return FALSE;
    }
    if (g_fadeState == kFadeIn) {
        if (g_fadeCounter > 0) {
            --g_fadeCounter;
            ShowScreenLevel(g_fadeCounter);
            return TRUE;
        }
        g_fadeState = kFadeNone;
        return FALSE;
    }
    return FALSE;
}

void DarkenPixels(WORD* pixels, size_t count, int level)
{
    if (!pixels)
        return;
    // A shift by 5 empties a five-bit channel anyway, so black is written directly.
    if (level >= 5) {
        std::memset(pixels, 0, count * sizeof(WORD));
        return;
    }
    const unsigned n = static_cast<unsigned>(std::max(level, 0));
    for (size_t i = 0; i < count; ++i) {
        const unsigned p = pixels[i];
        // Each mask after the shift drops bits that slid into the neighbouring channel. At level
        // 1, 0x7FFF becomes 0x3DEF: every channel goes from 31 to 15.
        pixels[i] = static_cast<WORD>(
            (((p & 0x7C00u) >> n) & 0x7C00u) | (((p & 0x03E0u) >> n) & 0x03E0u) | ((p & 0x001Fu) >> n));
    }
}

void ShowScreenLevel(int level)
{
    // The views must be redrawn for every level because the darkening overwrites the back buffer.
    // Without it levels would add up: 1 followed by 2 would shift by 3.
    SetScreenDirtyRect(g_screen);
    RedrawAll();
    if (g_backBuffer && g_backBuffer->GetPixels()) {
        // The stride is in bytes, so half of it is the row length in pixels, padding included.
        const size_t count = static_cast<size_t>(g_backBuffer->Stride() / 2) * g_backBuffer->GetHeight();
        DarkenPixels(reinterpret_cast<WORD*>(g_backBuffer->GetPixels()), count, level);
    }
    PresentWhole();
}

void AddScreenDirtyRect(const RECT& rect)
{
    const RECT part = RectIntersect(rect, g_screen);
    if (!IsRectEmpty(&part))
        g_dirty = RectUnion(g_dirty, part);
}

void SetScreenDirtyRect(const RECT& rect)
{
    // Replaces the collected area without clipping; RedrawDirtyArea clips it to the screen.
    g_dirty = rect;
}

const RECT& GetScreenDirtyRect()
{
    return g_dirty;
}

ScreenshotHandler SetScreenshotHandler(ScreenshotHandler handler)
{
    const ScreenshotHandler previous = g_screenshot;
    g_screenshot = handler;
    return previous;
}

void SaveScreenshotOfBackBuffer()
{
    if (g_screenshot)
        g_screenshot();
}

/*
 * Stands in for a real window by recording state in plain members and queueing scripted messages.
 * The input helpers all end in Post, and the queue reaches the program only at the next
 * PollEvents, in the order posted. In the other direction, Present and PresentRect keep a packed
 * copy of the picture and log each accepted rectangle. Composition text takes a side path through
 * SetImeCompositionString, with messages announcing the change.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Ime.h"

bool CHeadlessBackend::OpenWindow(const char* title, int x, int y, int width, int height, bool fullScreen)
{
    // A refused open changes nothing, and m_opened does not count it.
    if (m_refuseOpen)
        return false;
    m_open = true;
    m_visible = false;
    m_fullScreen = fullScreen;
    m_title = title ? title : "";
    m_clientOrigin = {x, y};
    m_width = width;
    m_height = height;
    ++m_opened;
    return true;
}

void CHeadlessBackend::CloseWindow()
{
    m_open = false;
    m_visible = false;
    m_captured = false;
}

void CHeadlessBackend::PollEvents(std::vector<BackendEvent>& out)
{
    // Events are added after whatever the caller's vector already holds, then dropped here so that
    // each is delivered once.
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

void CHeadlessBackend::Present(const WORD* pixels, int width, int height, int pitch)
{
    // Pitch is in bytes and a pixel takes two, so a width of 640 needs a pitch of at least 1280. A
    // bad call is neither counted nor logged.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 2)
        return;
    // The kept frame has no padding: row r starts at r * width, whatever the source pitch was.
    m_frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(&m_frame[static_cast<size_t>(row) * static_cast<size_t>(width)],
            reinterpret_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(row) * pitch,
            static_cast<size_t>(width) * 2);
    m_frameWidth = width;
    m_frameHeight = height;
    ++m_framesPresented;
    m_presentedRects.push_back({0, 0, width, height});
}

void CHeadlessBackend::PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect)
{
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 2)
        return;
    // A frame of another size than the kept one is taken whole.
    if (width != m_frameWidth || height != m_frameHeight) {
        Present(pixels, width, height, pitch);
        // Present has just logged the full rectangle; it is replaced by the one asked for. The
        // entry is sure to exist, since Present makes the same argument checks that passed above.
        m_presentedRects.back() = rect;
        return;
    }
    // Clips the copy to the frame: left -5 and right 10 on a frame 8 wide copy columns 0 to 7. A
    // rectangle wholly outside copies nothing.
    const LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
    const LONG right = std::min<LONG>(rect.right, width), bottom = std::min<LONG>(rect.bottom, height);
    for (LONG row = top; row < bottom && left < right; ++row)
        std::memcpy(&m_frame[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(left)],
            reinterpret_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(row) * pitch + left * 2,
            static_cast<size_t>(right - left) * 2);
    ++m_framesPresented;
    // The log takes the rectangle as passed, before clipping, and even when nothing was copied.
    m_presentedRects.push_back(rect);
}

void CHeadlessBackend::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_pending.push_back({message, wParam, lParam});
}

void CHeadlessBackend::MouseMove(int x, int y, WPARAM keys)
{
    // Each coordinate keeps its low 16 bits, so -1 travels as 0xFFFF and reads as -1 again when
    // the receiver takes it as a signed short.
    Post(WM_MOUSEMOVE, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CHeadlessBackend::MouseDown(int button, int x, int y, bool doubleClick)
{
    static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    // A press reports its own button as held, and no other buttons or modifier keys.
    static const WPARAM keys[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    if (button < 0 || button > 2)
        return;
    Post(
        doubleClick ? dbl[button] : down[button], keys[button], MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CHeadlessBackend::MouseUp(int button, int x, int y)
{
    static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    if (button < 0 || button > 2)
        return;
    // The key state is 0 because the button is no longer down at its release.
    Post(up[button], 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CHeadlessBackend::KeyDown(UINT vk)
{
    Post(WM_KEYDOWN, vk, 1);
}
void CHeadlessBackend::KeyUp(UINT vk)
{
    // The low word is a repeat count of 1; the two top bits say that the key was down before and
    // is now being released, as Windows sends it.
    Post(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}
void CHeadlessBackend::Char(BYTE c)
{
    Post(WM_CHAR, c, 1);
}
void CHeadlessBackend::Activate(bool active)
{
    Post(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}
void CHeadlessBackend::Close()
{
    Post(WM_CLOSE, 0, 0);
}

void CHeadlessBackend::EnableTextInput(bool on)
{
    m_textInput = on;
    // Stopping text input cancels a composition, as the input method does.
    if (!on && m_composing)
        EndComposition();
}

void CHeadlessBackend::Compose(const char* text, int cursor)
{
    if (!m_composing)
        Post(WM_IME_STARTCOMPOSITION);
    m_composing = true;
    // The message carries only flags, so the text is stored before it is posted. Two calls before
    // one poll queue two messages, but the second text has been set by the time either is handled.
    SetImeCompositionString(text, text ? std::strlen(text) : 0, cursor);
    Post(WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS));
}

void CHeadlessBackend::EndComposition()
{
    // Clearing the flag lets the next Compose post a start message again. The end message is
    // posted even if no composition was shown.
    m_composing = false;
    SetImeCompositionString(nullptr, 0, 0);
    Post(WM_IME_ENDCOMPOSITION);
}

void CHeadlessBackend::SetIcon(const DWORD* argb, int width, int height)
{
    ++m_iconsSet;
    // Missing pixels or an empty size clear the icon through an empty range, yet the call still
    // counts in m_iconsSet. Otherwise a 32 by 32 icon copies 1024 values.
    const bool none = !argb || width <= 0 || height <= 0;
    m_iconWidth = none ? 0 : width;
    m_iconHeight = none ? 0 : height;
    m_icon.assign(argb, none ? argb : argb + static_cast<size_t>(width) * static_cast<size_t>(height));
}

#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win32/Caret.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Ime.h"

namespace {

// The length of the UTF-8 sequence that starts with this byte (1 for a byte
// that starts none).
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    return 1;
}

// Text crosses between the program's code page (950, or 936 for the tool)
// and SDL's UTF-8. A character the other side lacks is dropped whole (from
// UTF-8, all bytes of its sequence), so that it never turns into stray bytes.
std::string Convert(const char* from, const char* to, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text;
    const bool fromUtf8 = std::strcmp(from, "UTF-8") == 0;
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
            if (errno != EILSEQ)
                break; // no room (cannot happen at four bytes a byte) or a cut-off last character
            const size_t skip = fromUtf8 ? std::min(Utf8Length(static_cast<unsigned char>(*in)), inLeft) : 1;
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// The bytes of the first `count` characters of a UTF-8 text.
size_t Utf8Prefix(const char* text, int count)
{
    size_t at = 0;
    const size_t length = std::strlen(text);
    for (int i = 0; i < count && at < length; ++i)
        at += std::min(Utf8Length(static_cast<unsigned char>(text[at])), length - at);
    return at;
}

UINT VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_QUOTE:
        return 0xDE;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_BACKQUOTE:
        return 0xC0;
    default:
        return 0;
    }
}

WPARAM MouseKeys(Uint32 buttons)
{
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

LPARAM Point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// 5:5:5 pixels as opaque 8:8:8 (alpha in the top byte): each channel's five
// bits repeated into eight, so that full intensity stays full.
void WidenRow(const WORD* from, Uint32* to, int count)
{
    for (int x = 0; x < count; ++x) {
        const Uint32 p = from[x];
        const Uint32 r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        to[x] = 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
    }
}

} // namespace

CSdlBackend::~CSdlBackend()
{
    CloseWindow();
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CSdlBackend::InitVideo()
{
    if (m_videoStarted)
        return true;
    // SIGINT and SIGTERM are the program's own (platform/win32/StopSignal.h):
    // SDL must not turn them into a quit event, which reads as the close button.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    m_videoStarted = true;
    // The drivers without a display have no event wait of their own (SDL's
    // wait would look at the queue every millisecond) and no input.
    const char* driver = SDL_GetCurrentVideoDriver();
    m_noDisplay = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    return true;
}

bool CSdlBackend::GetDisplayMode(int index, int& width, int& height, int& bitsPerPixel)
{
    if (index < -1 || !InitVideo())
        return false;
    SDL_DisplayMode mode {};
    const int result = index < 0 ? SDL_GetCurrentDisplayMode(0, &mode) : SDL_GetDisplayMode(0, index, &mode);
    if (result != 0)
        return false;
    width = mode.w;
    height = mode.h;
    // Depth as the system counts it: the bytes a pixel takes (a padded 24-bit
    // colour is a 32-bit mode, 5:5:5 is 16); palette modes by their bits.
    const int bytes = static_cast<int>(SDL_BYTESPERPIXEL(mode.format));
    bitsPerPixel = bytes >= 2 ? bytes * 8 : static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return true;
}

bool CSdlBackend::OpenWindow(const char* title, int, int, int width, int height, bool fullScreen)
{
    if (m_window || width <= 0 || height <= 0)
        return false;
    if (!InitVideo()) {
        m_error = SDL_GetError();
        return false;
    }
    const std::string utf8 = Convert(m_codePage.c_str(), "UTF-8", title ? title : "");
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        m_error = SDL_GetError();
        return false;
    }
    ApplyIcon();
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer) {
        // The logical size keeps the picture whole and its aspect in any window
        // size, and maps mouse positions back to picture coordinates.
        SDL_RenderSetLogicalSize(m_renderer, width, height);
        // The texture holds 32-bit pixels in the window's own order where it
        // has one: the picture's 5:5:5 rows are widened here, only where they
        // changed, and showing the texture is a plain copy, not a conversion
        // of the whole picture at every present.
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(m_window);
        const Uint32 format
            = windowFormat == SDL_PIXELFORMAT_ARGB8888 ? windowFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGB888);
        m_texture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (m_texture)
            SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    }
    if (!m_renderer || !m_texture) {
        m_error = SDL_GetError();
        CloseWindow();
        return false;
    }
    m_width = width;
    m_height = height;
    m_frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // SDL starts with text input on; it runs only while a field takes input.
    SDL_StopTextInput();
    m_textInput = false;
    m_composing = false;
    return true;
}

void CSdlBackend::CloseWindow()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(m_window);
    }
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_textInput = false;
    m_composing = false;
    m_caretShown = false;
    m_caretDrawn = false;
}

void CSdlBackend::ShowWindow(bool show)
{
    if (!m_window)
        return;
    if (show)
        SDL_ShowWindow(m_window);
    else
        SDL_HideWindow(m_window);
}

void CSdlBackend::SetTitle(const char* title)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, Convert(m_codePage.c_str(), "UTF-8", title ? title : "").c_str());
}

POINT CSdlBackend::GetClientOrigin()
{
    int x = 0;
    int y = 0;
    if (m_window)
        SDL_GetWindowPosition(m_window, &x, &y);
    return {x, y};
}

RECT CSdlBackend::GetDesktopRect()
{
    SDL_DisplayMode mode;
    if (InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        return {0, 0, mode.w, mode.h};
    return {0, 0, 1024, 768};
}

void CSdlBackend::PollEvents(std::vector<BackendEvent>& out)
{
    if (!m_videoStarted)
        return;
    bool closeSent = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Also follows the close button of the last window: one WM_CLOSE is enough.
            if (!closeSent)
                out.push_back({WM_CLOSE, 0, 0});
            closeSent = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                if (!closeSent)
                    out.push_back({WM_CLOSE, 0, 0});
                closeSent = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.push_back({WM_ACTIVATEAPP, 1, 0});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.push_back({WM_ACTIVATEAPP, 0, 0});
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                out.push_back({WM_PAINT, 0, 0});
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            m_pointer = {e.motion.x, e.motion.y};
            out.push_back({WM_MOUSEMOVE, MouseKeys(e.motion.state), Point(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const bool dbl = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
            UINT message = 0;
            switch (e.button.button) {
            case SDL_BUTTON_LEFT:
                message = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
                break;
            case SDL_BUTTON_RIGHT:
                message = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
                break;
            case SDL_BUTTON_MIDDLE:
                message = down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
                break;
            default:
                break;
            }
            m_pointer = {e.button.x, e.button.y};
            if (message)
                out.push_back({message, MouseKeys(SDL_GetMouseState(nullptr, nullptr)), Point(e.button.x, e.button.y)});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // One notch is 120; away from the user is positive. The point is
            // the screen's, as the system gives it with the wheel.
            const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches == 0)
                break;
            const POINT origin = GetClientOrigin();
            const auto delta = static_cast<WORD>(static_cast<SHORT>(notches * 120));
            const WPARAM keys = MouseKeys(SDL_GetMouseState(nullptr, nullptr));
            out.push_back({WM_MOUSEWHEEL, (static_cast<WPARAM>(delta) << 16) | keys,
                Point(origin.x + m_pointer.x, origin.y + m_pointer.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const UINT vk = VirtualKey(e.key.keysym.sym);
            if (!vk)
                break;
            const bool down = e.type == SDL_KEYDOWN;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU || vk == VK_F1 + 9;
            DWORD bits = 1 | (static_cast<DWORD>(e.key.keysym.scancode & 0xFF) << 16);
            if (e.key.repeat || !down)
                bits |= 1u << 30;
            if (!down)
                bits |= 1u << 31;
            const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
            out.push_back({message, vk, static_cast<LPARAM>(bits)});
            // Control characters come as characters too, as after the system's translation.
            if (down && !alt && (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB))
                out.push_back({WM_CHAR, vk, static_cast<LPARAM>(bits)});
            break;
        }
        case SDL_TEXTINPUT: {
            // A committed composition ends before its characters arrive.
            if (m_composing)
                EndComposition(out);
            const std::string bytes = Convert("UTF-8", m_codePage.c_str(), e.text.text);
            for (unsigned char c : bytes)
                out.push_back({WM_CHAR, c, 1});
            break;
        }
        case SDL_TEXTEDITING:
            Compose(e.edit.text, e.edit.start, out);
            break;
        case SDL_TEXTEDITING_EXT:
            Compose(e.editExt.text ? e.editExt.text : "", e.editExt.start, out);
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
    }
    // The caret blinks on the program's clock.
    if (m_caretShown && CaretPhaseVisible() != m_caretDrawn)
        Render();
}

void CSdlBackend::Compose(const char* utf8, int cursorChars, std::vector<BackendEvent>& out)
{
    if (!m_textInput)
        return;
    if (!*utf8) {
        if (m_composing)
            EndComposition(out);
        return;
    }
    const std::string text = Convert("UTF-8", m_codePage.c_str(), utf8);
    const std::string before = Convert("UTF-8", m_codePage.c_str(), std::string(utf8, Utf8Prefix(utf8, cursorChars)));
    if (!m_composing)
        out.push_back({WM_IME_STARTCOMPOSITION, 0, 0});
    m_composing = true;
    SetImeCompositionString(text.data(), text.size(), static_cast<int>(before.size()));
    out.push_back({WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS)});
}

void CSdlBackend::EndComposition(std::vector<BackendEvent>& out)
{
    m_composing = false;
    SetImeCompositionString(nullptr, 0, 0);
    out.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
}

void CSdlBackend::WaitEvents(DWORD timeoutMs)
{
    // The time is measured on the installed clock: a test's clock, which real
    // time does not move, is never waited for.
    if (!m_videoStarted || !dynamic_cast<CSystemClock*>(&GetClock()))
        return;
    // A shown caret wakes the wait when its blink phase changes.
    if (m_caretShown) {
        const ULONGLONG blink = GetCaretBlinkTime();
        const ULONGLONG elapsed = GetClock().NowMilliseconds() - m_caretSince;
        timeoutMs = static_cast<DWORD>(std::min<ULONGLONG>(timeoutMs, blink - elapsed % blink));
    }
    if (!m_noDisplay) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<DWORD>(timeoutMs, INT32_MAX)));
        return;
    }
    // Without a display nobody gives input: events come from the program
    // itself (pushed on this thread, seen at the next look), so after one
    // look the wait sleeps its whole time instead of SDL's look every
    // millisecond.
    SDL_PumpEvents();
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        SDL_Delay(timeoutMs);
}

void CSdlBackend::SetMouseCapture(bool capture)
{
    if (m_window)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void CSdlBackend::SetCodePage(UINT codePage)
{
    m_codePage = codePage == 936 ? "CP936" : "CP950";
}

bool CSdlBackend::ResizeClient(int width, int height)
{
    if (!m_window || !m_renderer || width <= 0 || height <= 0)
        return false;
    // The new texture keeps the pixel format of the one it replaces.
    Uint32 format = SDL_PIXELFORMAT_RGB888;
    if (m_texture)
        SDL_QueryTexture(m_texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
        m_error = SDL_GetError();
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture = texture;
    SDL_SetWindowSize(m_window, width, height);
    SDL_RenderSetLogicalSize(m_renderer, width, height);
    m_width = width;
    m_height = height;
    m_frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
}

void CSdlBackend::Present(const WORD* pixels, int width, int height, int pitch)
{
    PresentRect(pixels, width, height, pitch, RECT {0, 0, width, height});
}

void CSdlBackend::Render()
{
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    m_caretDrawn = m_caretShown && CaretPhaseVisible();
    if (m_caretDrawn)
        DrawCaret();
    SDL_RenderPresent(m_renderer);
}

bool CSdlBackend::CaretPhaseVisible() const
{
    const ULONGLONG blink = GetCaretBlinkTime();
    return ((GetClock().NowMilliseconds() - m_caretSince) / blink) % 2 == 0;
}

void CSdlBackend::DrawCaret()
{
    // In picture coordinates: the renderer's logical size scales them.
    const int left = std::max<int>(m_caretRect.left, 0), right = std::min<int>(m_caretRect.right, m_width);
    const int top = std::max<int>(m_caretRect.top, 0), bottom = std::min<int>(m_caretRect.bottom, m_height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const WORD p
                = static_cast<WORD>(~m_frame[static_cast<size_t>(y) * static_cast<size_t>(m_width) + x] & 0x7FFF);
            SDL_SetRenderDrawColor(m_renderer, static_cast<Uint8>(((p >> 10) & 31) << 3),
                static_cast<Uint8>(((p >> 5) & 31) << 3), static_cast<Uint8>((p & 31) << 3), 255);
            SDL_RenderDrawPoint(m_renderer, x, y);
        }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
}

void CSdlBackend::SetCaret(bool shown, const RECT& rect)
{
    m_caretShown = shown;
    m_caretRect = rect;
    m_caretSince = GetClock().NowMilliseconds();
    if (m_texture && (shown || m_caretDrawn))
        Render();
}

void CSdlBackend::EnableTextInput(bool on)
{
    if (!m_window || on == m_textInput)
        return;
    m_textInput = on;
    if (on) {
        SDL_StartTextInput();
        ApplyTextInputRect();
    } else {
        SDL_StopTextInput();
        // Whatever the input method still composed is dropped with it.
        m_composing = false;
        SetImeCompositionString(nullptr, 0, 0);
    }
}

void CSdlBackend::SetTextInputRect(const RECT& rect)
{
    m_textInputRect = rect;
    if (m_textInput)
        ApplyTextInputRect();
}

RECT CSdlBackend::TextInputRectInWindow() const
{
    if (!m_renderer)
        return m_textInputRect;
    // The picture is scaled into the window: the input method needs window coordinates.
    int left = 0, top = 0, right = 0, bottom = 0;
    SDL_RenderLogicalToWindow(
        m_renderer, static_cast<float>(m_textInputRect.left), static_cast<float>(m_textInputRect.top), &left, &top);
    SDL_RenderLogicalToWindow(m_renderer, static_cast<float>(m_textInputRect.right),
        static_cast<float>(m_textInputRect.bottom), &right, &bottom);
    return {left, top, std::max(right, left + 1), std::max(bottom, top + 1)};
}

void CSdlBackend::ApplyTextInputRect()
{
    const RECT r = TextInputRectInWindow();
    SDL_Rect rect {r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_SetTextInputRect(&rect);
}

void CSdlBackend::PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect)
{
    if (!m_texture || !pixels || width != m_width || height != m_height)
        return;
    // Only the changed rows go to the texture; the whole texture is shown.
    const int left = rect.left < 0 ? 0 : static_cast<int>(rect.left);
    const int top = rect.top < 0 ? 0 : static_cast<int>(rect.top);
    const int right = rect.right > width ? width : static_cast<int>(rect.right);
    const int bottom = rect.bottom > height ? height : static_cast<int>(rect.bottom);
    if (left >= right || top >= bottom)
        return;
    const SDL_Rect part {left, top, right - left, bottom - top};
    void* texels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(m_texture, &part, &texels, &texturePitch) != 0)
        return;
    for (int row = top; row < bottom; ++row) {
        const WORD* from
            = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(row) * pitch)
            + left;
        auto* to
            = reinterpret_cast<Uint32*>(static_cast<BYTE*>(texels) + static_cast<ptrdiff_t>(row - top) * texturePitch);
        WidenRow(from, to, right - left);
        std::memcpy(&m_frame[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(left)], from,
            static_cast<size_t>(right - left) * 2);
    }
    SDL_UnlockTexture(m_texture);
    Render();
}

void CSdlBackend::SetFullScreen(bool fullScreen)
{
    if (!m_window)
        return;
    const bool now = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (now == fullScreen)
        return;
    SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen)
        SDL_SetWindowSize(m_window, m_width, m_height);
}

void CSdlBackend::MoveWindow(int x, int y)
{
    if (m_window && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowPosition(m_window, x, y);
}

void CSdlBackend::SetTopmost(bool topmost)
{
    if (m_window)
        SDL_SetWindowAlwaysOnTop(m_window, topmost ? SDL_TRUE : SDL_FALSE);
}

void CSdlBackend::Minimize()
{
    if (m_window)
        SDL_MinimizeWindow(m_window);
}

void CSdlBackend::Restore()
{
    if (m_window)
        SDL_RestoreWindow(m_window);
}

bool CSdlBackend::IsMinimized()
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void CSdlBackend::SetIcon(const DWORD* argb, int width, int height)
{
    const bool none = !argb || width <= 0 || height <= 0;
    m_iconWidth = none ? 0 : width;
    m_iconHeight = none ? 0 : height;
    m_icon.assign(argb, none ? argb : argb + static_cast<size_t>(width) * static_cast<size_t>(height));
    ApplyIcon();
}

void CSdlBackend::ApplyIcon()
{
    // SDL has no call that takes a window's icon away: an empty icon leaves it.
    if (!m_window || m_icon.empty())
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        m_icon.data(), m_iconWidth, m_iconHeight, 32, m_iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void CSdlBackend::RequestClose()
{
    if (!m_window)
        return;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(m_window);
    SDL_PushEvent(&e);
}

// The real window on SDL2: one window showing the 5:5:5 picture through a
// 32-bit streaming texture scaled to the window, and SDL's mouse, keyboard,
// text and window events turned into the Windows messages the
// window-emulation layer expects.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CSdlBackend : public IWindowBackend {
public:
    CSdlBackend() = default;
    ~CSdlBackend() override;
    CSdlBackend(const CSdlBackend&) = delete;
    CSdlBackend& operator=(const CSdlBackend&) = delete;

    bool OpenWindow(const char* title, int x, int y, int width, int height, bool fullScreen) override;
    void CloseWindow() override;
    void ShowWindow(bool show) override;
    void SetTitle(const char* title) override;
    POINT GetClientOrigin() override;
    RECT GetDesktopRect() override;
    void PollEvents(std::vector<BackendEvent>& out) override;
    // SDL's event wait. The drivers without a display (dummy, offscreen)
    // have neither an event wait nor input: there it looks at the queue once
    // and sleeps the time. Only on the system clock: with a test's clock
    // installed it answers at once.
    void WaitEvents(DWORD timeoutMs) override;
    void SetMouseCapture(bool capture) override;
    void Present(const WORD* pixels, int width, int height, int pitch) override;
    void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect) override;
    // Full screen is the desktop's own mode without a border, the picture
    // scaled to fit with its aspect kept (nearest pixels, bars at the sides);
    // a window shows the picture at its own size.
    void SetFullScreen(bool fullScreen) override;
    void SetTopmost(bool topmost) override;
    // A window in full screen stays where it is.
    void MoveWindow(int x, int y) override;
    bool ResizeClient(int width, int height) override;
    // The program's code page for window titles and typed text: 950 (the
    // game's, and the start) or 936 (the companion tool's).
    void SetCodePage(UINT codePage);
    void Minimize() override;
    void Restore() override;
    bool IsMinimized() override;
    // Kept until a window opens when none is open.
    void SetIcon(const DWORD* argb, int width, int height) override;
    // SDL's text input runs only while this is on; its rectangle follows the
    // picture's scale and place in the window.
    void EnableTextInput(bool on) override;
    void SetTextInputRect(const RECT& rect) override;
    // The caret is drawn over the picture in the inverse of the pixels under
    // it, blinking on the program's clock.
    void SetCaret(bool shown, const RECT& rect) override;
    // The first display's modes, from SDL's list (video starts when needed).
    bool GetDisplayMode(int index, int& width, int& height, int& bitsPerPixel) override;

    bool IsOpen() const { return m_window != nullptr; }
    // Queues the same event as the window's close button (tests and scripted runs).
    void RequestClose();
    // Why the window could not be opened (empty when it could).
    const std::string& LastError() const { return m_error; }
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }

    bool IsCaretDrawn() const { return m_caretDrawn; }
    // The text-input rectangle in window coordinates (the picture's scale and place applied).
    RECT TextInputRectInWindow() const;

private:
    bool InitVideo();
    // Shows the texture, with the caret when it is in its visible phase.
    void Render();
    bool CaretPhaseVisible() const;
    void DrawCaret();
    void ApplyTextInputRect();
    // SDL's composition events as the composition messages.
    void Compose(const char* utf8, int cursorChars, std::vector<BackendEvent>& out);
    void EndComposition(std::vector<BackendEvent>& out);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_videoStarted = false;
    bool m_noDisplay = false; // a video driver without a display (dummy, offscreen)
    std::string m_error;
    std::string m_codePage = "CP950";
    // The icon the window shows (empty: the system's own).
    std::vector<DWORD> m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    void ApplyIcon();
    // The last presented picture: the caret inverts the pixels under it.
    std::vector<WORD> m_frame;
    bool m_textInput = false;
    RECT m_textInputRect {0, 0, 0, 0};
    bool m_composing = false;
    bool m_caretShown = false;
    RECT m_caretRect {0, 0, 0, 0};
    ULONGLONG m_caretSince = 0; // the blink restarts visible when the caret is placed
    bool m_caretDrawn = false;
    // The pointer's last place in the picture, where a wheel turn happens.
    POINT m_pointer {0, 0};
};

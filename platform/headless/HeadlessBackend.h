// The real-window backend without a window: input is scripted by tests and
// every presented frame is kept in memory to be read back.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Backend.h"

class CHeadlessBackend : public IWindowBackend {
public:
    bool OpenWindow(const char* title, int x, int y, int width, int height, bool fullScreen) override;
    void CloseWindow() override;
    void ShowWindow(bool show) override { m_visible = show; }
    void SetTitle(const char* title) override { m_title = title ? title : ""; }
    POINT GetClientOrigin() override { return m_clientOrigin; }
    void MoveWindow(int x, int y) override { m_clientOrigin = {x, y}; }
    RECT GetDesktopRect() override { return m_desktop; }
    void PollEvents(std::vector<BackendEvent>& out) override;
    // Never blocks: tests run on a manual clock that nothing would move
    // while it waited. Each wait asked for is noted.
    void WaitEvents(DWORD timeoutMs) override
    {
        ++m_waits;
        m_lastWaitMs = timeoutMs;
    }
    void SetMouseCapture(bool capture) override { m_captured = capture; }
    bool ResizeClient(int width, int height) override
    {
        m_width = width;
        m_height = height;
        return m_open;
    }
    void Present(const WORD* pixels, int width, int height, int pitch) override;
    void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect) override;
    void Minimize() override { m_minimized = true; }
    void Restore() override { m_minimized = false; }
    bool IsMinimized() override { return m_minimized; }
    // The icon is kept as it was last set.
    void SetIcon(const DWORD* argb, int width, int height) override;
    // Text input, its rectangle and the caret are kept as they were last set.
    void EnableTextInput(bool on) override;
    void SetTextInputRect(const RECT& rect) override { m_textInputRect = rect; }
    void SetCaret(bool shown, const RECT& rect) override
    {
        m_caretShown = shown;
        m_caretRect = rect;
    }

    // Scripted input, delivered at the next poll. Positions are real-client coordinates.
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void MouseMove(int x, int y, WPARAM keys = 0);
    // button 0 left, 1 right, 2 middle.
    void MouseDown(int button, int x, int y, bool doubleClick = false);
    void MouseUp(int button, int x, int y);
    void KeyDown(UINT vk);
    void KeyUp(UINT vk);
    void Char(BYTE c);
    void Activate(bool active);
    // The window's close button.
    void Close();
    // The input method shows a composition (code page 950 bytes, the cursor a
    // byte offset): the start message when none was shown, then the
    // composition message. EndComposition takes it away.
    void Compose(const char* text, int cursor);
    void EndComposition();

    bool m_refuseOpen = false; // tests: no window can be made
    bool m_open = false;
    bool m_visible = false;
    bool m_fullScreen = false;
    bool m_captured = false;
    bool m_minimized = false;
    // The window's icon (empty: none) and how many times one was set.
    std::vector<DWORD> m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_iconsSet = 0;
    int m_opened = 0; // how many times a window was opened
    std::string m_title;
    int m_width = 0;
    int m_height = 0;
    POINT m_clientOrigin {0, 0};
    RECT m_desktop {0, 0, 1024, 768};
    // The last presented frame, rows packed (width pixels each).
    std::vector<WORD> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_framesPresented = 0;
    // The rectangle of every present, in order (a whole frame gives its full rectangle).
    std::vector<RECT> m_presentedRects;
    bool m_textInput = false;
    RECT m_textInputRect {0, 0, 0, 0};
    bool m_caretShown = false;
    RECT m_caretRect {0, 0, 0, 0};
    bool m_composing = false;
    int m_waits = 0; // WaitEvents calls
    DWORD m_lastWaitMs = 0; // the longest wait the last of them allowed

private:
    std::vector<BackendEvent> m_pending;
};

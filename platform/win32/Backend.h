// The real-window backend: what stands behind the program's one real window.
// The SDL backend opens a system window; the headless backend keeps frames
// in memory and takes scripted input. Input arrives as the Windows messages
// the window-emulation layer expects (mouse positions in real-client
// coordinates, Windows virtual-key numbers, WM_CHAR with the program's code page
// bytes, WM_ACTIVATEAPP, WM_CLOSE for the window's close button).
#pragma once

#include <vector>

#include "platform/win32/Window.h"

struct BackendEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;

    // Opens the window with a client area of width x height at screen
    // position (x, y), hidden. Answers false when no window can be made.
    virtual bool OpenWindow(const char* title, int x, int y, int width, int height, bool fullScreen) = 0;
    virtual void CloseWindow() = 0;
    virtual void ShowWindow(bool show) = 0;
    virtual void SetTitle(const char* title) = 0;
    // Screen position of the client area's top-left corner.
    virtual POINT GetClientOrigin() = 0;
    virtual RECT GetDesktopRect() = 0;
    // Appends the input that arrived since the last call.
    virtual void PollEvents(std::vector<BackendEvent>& out) = 0;
    // Blocks until input arrives or the time runs out (the headless backend
    // returns at once).
    virtual void WaitEvents(DWORD timeoutMs) = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    // Shows a 16-bit 5:5:5 frame (pitch in bytes).
    virtual void Present(const WORD* pixels, int width, int height, int pitch) = 0;
    // Shows the part rect of such a frame; the rest of the window keeps what
    // it showed. Backends that cannot update a part show the whole frame.
    virtual void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& rect)
    {
        (void)rect;
        Present(pixels, width, height, pitch);
    }
    // The display mode of the open window: full screen (the picture scaled
    // to fit the display) or back to a window of the client size.
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }
    // Keeps the window above every other one, or no longer.
    virtual void SetTopmost(bool topmost) { (void)topmost; }
    // Moves the client area's top-left corner to screen (x, y).
    virtual void MoveWindow(int x, int y)
    {
        (void)x;
        (void)y;
    }
    // Gives the open window a client area of width x height (the picture's
    // size from now on). false when the backend cannot.
    virtual bool ResizeClient(int width, int height)
    {
        (void)width;
        (void)height;
        return false;
    }
    virtual void Minimize() { }
    // Brings a minimised window back.
    virtual void Restore() { }
    // Whether the window is minimised now (by the program or the user).
    virtual bool IsMinimized() { return false; }
    // The window's icon: width x height pixels 0xAARRGGBB, rows top to
    // bottom; null takes it away. The backend keeps its own copy.
    virtual void SetIcon(const DWORD* argb, int width, int height)
    {
        (void)argb;
        (void)width;
        (void)height;
    }
    // Typed text, on while a text field takes input: the backend then turns
    // typed text into WM_CHAR (bytes of the program's code page) and the input method's
    // compositions into the composition messages (platform/win32/Ime.h).
    // Off, keys arrive as keys only.
    virtual void EnableTextInput(bool on) { (void)on; }
    // Where the input method shows its composition and candidates: a
    // rectangle of the picture in real-client coordinates.
    virtual void SetTextInputRect(const RECT& rect) { (void)rect; }
    // The system caret over the picture, in real-client coordinates; shown
    // false takes it away.
    virtual void SetCaret(bool shown, const RECT& rect)
    {
        (void)shown;
        (void)rect;
    }
    // The display's modes: index -1 the mode in use, 0, 1, ... the modes the
    // display offers. false past the last one, and for every index where
    // there is no display.
    virtual bool GetDisplayMode(int index, int& width, int& height, int& bitsPerPixel)
    {
        (void)index;
        (void)width;
        (void)height;
        (void)bitsPerPixel;
        return false;
    }
};

// Installs the backend (null: a built-in one with no window and no input)
// and answers the previous one. The backend must outlive its use.
IWindowBackend* SetWindowBackend(IWindowBackend* backend);
IWindowBackend& GetWindowBackend();

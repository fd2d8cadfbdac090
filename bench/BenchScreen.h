// The screen of the drawing benchmarks: the window layer over a backend that
// copies every presented rectangle into a frame of its own (as a texture
// upload would), the back buffer, and one full-screen view of the main id
// attached to a document.
#pragma once

#include <cstring>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "framework/window/WndHook.h"
#include "platform/win32/Backend.h"
#include "platform/win32/WindowApi.h"
#include "ui/motion/MotionVOList.h"

namespace bench {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class CopyingBackend : public IWindowBackend {
public:
    bool OpenWindow(const char*, int, int, int, int, bool) override { return true; }
    void CloseWindow() override { }
    void ShowWindow(bool) override { }
    void SetTitle(const char*) override { }
    POINT GetClientOrigin() override { return {0, 0}; }
    RECT GetDesktopRect() override { return {0, 0, kScreenWidth, kScreenHeight}; }
    void PollEvents(std::vector<BackendEvent>&) override { }
    void WaitEvents(DWORD) override { }
    void SetMouseCapture(bool) override { }
    void Present(const WORD* pixels, int width, int height, int pitch) override
    {
        PresentRect(pixels, width, height, pitch, RECT {0, 0, width, height});
    }
    void PresentRect(const WORD* pixels, int width, int height, int pitch, const RECT& r) override
    {
        if (width != kScreenWidth || height != kScreenHeight)
            return;
        m_presented.push_back(r);
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(&m_frame[static_cast<size_t>(y) * kScreenWidth + r.left],
                reinterpret_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(y) * pitch + r.left * 2,
                static_cast<size_t>(r.right - r.left) * 2);
    }
    std::vector<WORD> m_frame = std::vector<WORD>(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    std::vector<RECT> m_presented; // since the last step began
};

// Opens the screen with the view (made by the caller, owned by the window
// layer from here on) under the document's main id.
class BenchScreen {
public:
    explicit BenchScreen(CVOWindow* view)
        : m_view(view)
    {
        SetWindowBackend(&backend);
        InitWndHook();
        HWND main = ::CreateWindowEx(
            0, "DefaultClass", "", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight, nullptr, nullptr, nullptr, nullptr);
        SetRealWindow(CreateRealWindow(0, "DefaultClass", "bench", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight, nullptr,
            nullptr, nullptr, nullptr));
        ::ShowWindow(main, SW_SHOW);
        SetScreenRect(RECT {0, 0, kScreenWidth, kScreenHeight});
        CreateScreenBuffers();
        doc = new CGameDoc;
        CWnd frame;
        frame.Attach(main);
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT {0, 0, kScreenWidth, kScreenHeight}, &frame, 0xE900);
        frame.Detach();
        doc->AttachView(view, 0xE900);
        view->m_rcView = {0, 0, kScreenWidth, kScreenHeight};
    }
    ~BenchScreen()
    {
        ::DestroyWindow(m_view->m_hWnd);
        delete doc;
        FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
    }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

    CopyingBackend backend;
    CGameDoc* doc = nullptr;

private:
    CVOWindow* m_view;
};

// A view whose objects are a motion list.
class MotionView : public CVOWindow {
public:
    MotionView() { objects.m_pView = this; }
    CVisualObjectList* GetObjectList() override { return &objects; }
    CMotionVOList objects;
};

// Registers sheet number (palette 0) of width x height with the pattern's pixels.
template <class Pattern> void Sheet(CFrameBuffer& registry, int number, int width, int height, Pattern pattern)
{
    CFrmBufElement* e = registry.RegisterPictureSheet(PictureSheetEntry {static_cast<PictureId>(number), 0}, false);
    e->m_surface.Init(registry.GetPicturePalette(static_cast<PictureId>(number)), width, height, nullptr, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            e->m_surface.m_pixels[y * e->m_surface.m_stride + x] = pattern(x, y);
}

} // namespace bench

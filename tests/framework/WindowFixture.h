// A window-emulation layer on the headless backend with a manual clock, a
// recording window procedure, and helpers to make the main frame with its
// real window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<RecordedMessage>& Recorded()
{
    static std::vector<RecordedMessage> list;
    return list;
}

// Records every message and does the layer's default processing.
inline LRESULT RecordingProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorded().push_back({h, message, wParam, lParam});
    return DefWindowProc(h, message, wParam, lParam);
}

class WindowLayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        Recorded().clear();
        WNDCLASS wc {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Rec";
        ASSERT_NE(RegisterClass(&wc), 0);
    }

    void TearDown() override
    {
        ShutdownWndHook();
        SetWindowBackend(nullptr);
        Recorded().clear();
    }

    // The main frame (handle 2) with the real window behind it; the real
    // client area lies at screen (100, 50) and the layer is told it is windowed.
    HWND MakeMainWindow(bool windowed = true)
    {
        HWND main = CreateWindowEx(0, "Rec", "main", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(HandleToInt(main), 2);
        SetMainWindowHandle(main);
        HWND real
            = CreateRealWindow(0, "Rec", "VornVX", WS_POPUP, 100, 50, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(real, nullptr);
        SetRealWindow(real);
        SetDisplayModeQuery(windowed ? +[]() -> BOOL { return TRUE; } : nullptr);
        ShowWindow(main, SW_SHOW);
        Recorded().clear();
        return main;
    }

    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD exStyle = 0, int id = 0)
    {
        return CreateWindowEx(exStyle, "Rec", "", style, x, y, w, h, parent,
            reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    }

    std::vector<RecordedMessage> Received(HWND h, UINT message) const
    {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : Recorded())
            if (m.hwnd == h && m.message == message)
                out.push_back(m);
        return out;
    }

    CHeadlessBackend m_backend;
    CManualClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
};

// One system window over the headless backend, with the default window
// procedure; the system forgets it after the test.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/System.h"

class SystemWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&m_backend);
        WNDCLASS wc {};
        wc.lpfnWndProc = [](HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
            return sys::DefWindowProc(h, message, wParam, lParam);
        };
        wc.lpszClassName = "Plain";
        ASSERT_NE(sys::RegisterClass(&wc), 0);
        m_window = sys::CreateWindowEx(0, "Plain", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        sys::ResetSystem();
        SetWindowBackend(nullptr);
    }

    CHeadlessBackend m_backend;
    HWND m_window = nullptr;
};

// A whole screen for the view and presentation tests: the window layer on the
// headless backend with the main window and its real window, the back buffer,
// a picture registry, a document, and views made as children of the main window.
#pragma once

#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        m_main = ::CreateWindowEx(0, "DefaultClass", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(m_main, GetMainWindowHandle());
        HWND real = CreateRealWindow(
            0, "DefaultClass", "VornVX", WS_POPUP, 100, 50, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(real, nullptr);
        SetRealWindow(real);
        ::ShowWindow(m_main, SW_SHOW);
        SetScreenRect(RECT {0, 0, 1024, 768});
        ASSERT_TRUE(CreateScreenBuffers());
        m_doc = new CGameDoc;
    }

    void TearDown() override
    {
        for (HWND h : m_views)
            if (::IsWindow(h))
                ::DestroyWindow(h); // the view deletes itself with its window
        delete m_doc;
        FreeScreenBuffers();
        SetFadeState(kFadeNone);
        while (GetPresentHoldCount() > 0)
            ReleasePresent();
        SetScreenDirtyRect(RECT {0, 0, 0, 0});
        ShutdownWndHook();
        SetWindowBackend(nullptr);
    }

    // A visible view as a child of the main window, attached to the document under id.
    template <class View = CVOWindow> View* MakeView(const RECT& rect, UINT id = CGameDoc::kMainViewId)
    {
        auto* view = new View;
        CWnd frame;
        frame.Attach(m_main);
        const BOOL made = view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &frame, id);
        frame.Detach();
        EXPECT_TRUE(made);
        if (!made)
            return nullptr;
        m_views.push_back(view->m_hWnd);
        m_doc->AttachView(view, id);
        view->m_rcView = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
        return view;
    }

    // A counted sprite of sheet `picture` at (x, y), added to the list.
    CVisualObject* AddSprite(CVisualObjectList* list, PictureId picture, LONG x, LONG y, LONG z = 0)
    {
        auto* sprite = new CSprite;
        sprite->SetPicture(picture);
        sprite->AddRef();
        auto* o = new CVisualObject;
        o->SetSprite(sprite);
        o->m_x = x;
        o->m_y = y;
        o->m_z = z;
        list->Add(o);
        return o;
    }

    WORD Shown(int x, int y) const
    {
        return m_backend.m_frame.empty() ? 0xFFFF : m_backend.m_frame[static_cast<size_t>(y) * 1024 + x];
    }
    WORD Back(int x, int y) const
    {
        const BYTE* p = GetBackBuffer() ? GetBackBuffer()->PixelAddress(x, y) : nullptr;
        return p ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0xFFFF;
    }

    CHeadlessBackend m_backend;
    CManualClock m_clock;
    CScopedClock m_scopedClock {&m_clock};
    CFrameBuffer m_registry;
    HWND m_main = nullptr;
    CGameDoc* m_doc = nullptr;
    std::vector<HWND> m_views;
};

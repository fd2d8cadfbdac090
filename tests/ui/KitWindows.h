// The dialog kit's windows for a fixture that derives from another fixture
// (the world's): the window layer on the headless backend with a manual
// clock, the main window with its real window, the back buffer, a document
// and a synthetic picture registry. Start in SetUp, Stop in TearDown.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "framework/window/WndHook.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/SyntheticPictures.h"

// An application whose document is the test's: dialogs that open dialogs
// find it through the application.
class CKitApp : public CGameApp {
public:
    CKitApp()
        : CGameApp("KitWindows")
    {
    }
    void AdoptDocument(CGameDoc* doc)
    {
        m_docTemplate = new CSingleDocTemplate(0, RUNTIME_CLASS(CGameDoc), nullptr, nullptr);
        AddDocTemplate(m_docTemplate);
        m_docTemplate->AddDocument(doc);
        m_doc = doc;
    }
    void ReleaseDocument()
    {
        if (!m_docTemplate)
            return;
        m_docTemplate->RemoveDocument(m_doc);
        AddDocTemplate(nullptr); // deletes the template
        m_docTemplate = nullptr;
    }

private:
    CSingleDocTemplate* m_docTemplate = nullptr;
    CGameDoc* m_doc = nullptr;
};

class CKitWindows {
public:
    void Start()
    {
        m_scopedClock = std::make_unique<CScopedClock>(&clock);
        SetWindowBackend(&backend);
        ASSERT_TRUE(InitWndHook());
        WNDCLASS wc {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "KitWindows";
        ASSERT_NE(RegisterClass(&wc), 0);
        main = CreateWindowEx(0, "KitWindows", "main", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        SetMainWindowHandle(main);
        HWND real = CreateRealWindow(
            0, "KitWindows", "VornVX", WS_POPUP, 100, 50, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(real, nullptr);
        SetRealWindow(real);
        SetDisplayModeQuery(+[]() -> BOOL { return TRUE; });
        ShowWindow(main, SW_SHOW);
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
        app.AdoptDocument(&doc);
        m_started = true;
    }
    void Stop()
    {
        app.ReleaseDocument();
        if (m_started)
            FreeScreenBuffers();
        ShutdownWndHook();
        SetWindowBackend(nullptr);
        m_scopedClock.reset();
        m_started = false;
    }

    CHeadlessBackend backend;
    CManualClock clock;
    CKitApp app;
    CGameDoc doc;
    CSyntheticPictures pictures;
    HWND main = nullptr;

private:
    std::unique_ptr<CScopedClock> m_scopedClock;
    bool m_started = false;
};

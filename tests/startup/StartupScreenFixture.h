// The start-up screens' tests: the game's application on the headless
// backend over the demo data, its frame showing the start-up view, and the
// ways a test drives a screen.
#pragma once

#include <functional>

#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "startup/StartupDlg.h"
#include "startup/StartupView.h"
#include "tests/game/AppShellFixture.h"
#include "tests/ui/CommonDialogFixture.h"

class StartupScreenTest : public AppShellTest {
public:
    static void Command(CDialog& dialog, int id) { ::SendMessage(dialog.m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    static void PressEscape(CDialog& dialog)
    {
        ::SendMessage(dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessage(dialog.m_hWnd, WM_KEYUP, VK_ESCAPE, 0);
    }
    // The pointer moved over a point of the screen (the screen covers it).
    static void MoveTo(CDialog& dialog, POINT at)
    {
        ::SendMessage(dialog.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    static POINT CentreOf(CDialog& dialog, int id)
    {
        RECT r {};
        if (CVisualObject* o = dialog.GetControlObject(id))
            o->GetRect(&r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Runs the screen with the script on its first pass; a screen still
    // open after it is left with its close button.
    template <class Screen> static void RunScripted(Scripted<Screen>& screen, const std::function<void()>& firstPass)
    {
        screen.script = [&](int pass) {
            if (pass == 1 && firstPass)
                firstPass();
            if (pass == 2 && screen.IsInModalLoop())
                Command(screen, CStartupDlg::kCloseButton);
        };
        screen.DoModal();
    }

protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        ASSERT_TRUE(m_app.InitInstance());
        LoadDemoCommonPictures();
        InstallMainViewPictures();
        CMainFrame* frame = GetMainFrame();
        ASSERT_TRUE(frame && frame->SwitchView(RUNTIME_CLASS(CStartupView)));
        m_view = DynamicDowncast<CStartupView>(m_app.GetGameDoc()->FindView(CGameDoc::kMainViewId));
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override
    {
        m_app.ExitInstance();
        SetMainViewPictures(nullptr);
        AppShellTest::TearDown();
    }

    CTracedApp m_app;
    CStartupView* m_view = nullptr;
};

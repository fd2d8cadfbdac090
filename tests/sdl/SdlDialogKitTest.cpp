// The game's base dialog on the SDL backend (run with SDL_VIDEODRIVER=dummy):
// pushed SDL events click a dialog's button, which ends it, and turn the
// wheel over it, which moves its scroll bar; a click on an order dialog's
// 執行 confirms it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameFrame.h"
#include "framework/window/WndHook.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/win32/WindowApi.h"
#include "tests/support/ControlCentre.h"
#include "tests/support/OrderLeafDlg.h"
#include "tests/support/SdlEvents.h"
#include "ui/dialog/MessageDlg.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/StaticTexts.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"

namespace {

// The main frame hands the wheel to the dialog, as the game's frame hands it
// to the window under the pointer.
class CWheelFrame : public CGameFrame {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // With no target set, the wheel takes the frame's normal route. The test sets target only
        // once its dialog has a window, and the handle is not owned here.
        if (message == WM_MOUSEWHEEL && target) {
            *result = ::SendMessage(target, message, wParam, lParam);
            return TRUE;
        }
        return CGameFrame::OnWndMsg(message, wParam, lParam, result);
    }
    HWND target = nullptr;
};

// A dialog whose controls are its own members and whose modal loop runs the test's script. The
// script pushes events from inside DoModal, which would otherwise block the test until the dialog
// closed.
class CSdlKitDialog : public CVornDlg {
public:
    CSdlKitDialog(DialogTemplate* t, CGameDoc* doc)
        : CVornDlg(t)
    {
        m_pDoc = doc;
    }
    ~CSdlKitDialog() override
    {
        // The window goes while button and bar still exist, since members are destroyed only after
        // this body has run.
        if (m_hWnd)
            DestroyWindow();
    }
    CDIB* GetControlPicture(int id) override
    {
        // The ids must match those in the test's dialog template: 1 for the push button, 50 for
        // the scroll bar.
        if (id == 1)
            return &button;
        if (id == 50)
            return &bar;
        return nullptr;
    }
    void OnModalIdle() override
    {
        ++passes;
        if (script)
            script(passes);
        // A bound on the loop: if the pushed click never ends the dialog, DoModal returns 99,
        // which no test expects, so the test fails instead of hanging.
        if (passes > 2000)
            EndModalLoop(99);
        CVornDlg::OnModalIdle();
    }
    void OnScrollChanged() override { ++scrollChanges; }

    CVornTextBtn button;
    CVornScrollBarCtrl bar;
    std::function<void(int)> script;
    int passes = 0;
    int scrollChanges = 0;
};

// A dialog with a script on each pass of its loop.
template <class Dialog> class CSdlScripted : public Dialog {
public:
    using Dialog::Dialog;
    void OnModalIdle() override
    {
        ++passes;
        if (script)
            script(passes);
        // The base depends on the template parameter, so its member has to be reached through
        // this.
        if (passes > 2000)
            this->EndModalLoop(99);
        Dialog::OnModalIdle();
    }
    std::function<void(int)> script;
    int passes = 0;
};
// The game's message box and the order dialogs' test leaf.
using CSdlMessageBox = CSdlScripted<CMessageDlg>;
using CSdlOrderLeaf = CSdlScripted<COrderLeafDlg>;

// Queues one wheel event holding all the notches; a negative count turns the wheel towards the
// user.
void PushWheel(SDL_Window* window, int notches)
{
    SDL_Event e {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

class SdlDialogKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is installed first because the frame's window is created through it further
        // down.
        SetWindowBackend(&m_backend);
        ASSERT_TRUE(InitWndHook());
        SetDisplayMode(FALSE, 0, 0, 1024, 768, 16);
        m_frame = new CWheelFrame;
        ASSERT_TRUE(m_frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, nullptr)) << m_backend.LastError();
        ShowWindow(m_frame->m_hWnd, SW_SHOW);
        SetScreenRect({0, 0, 1024, 768});
        SetScreenColourDepth(16);
        ASSERT_TRUE(CreateScreenBuffers());
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so m_frame may still be null here.
        if (m_frame && IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        FreeScreenBuffers();
        ShutdownWndHook();
        // m_backend is a member of the fixture and dies with it, so the global pointer to it is
        // dropped first.
        SetWindowBackend(nullptr);
        SetDisplayMode(TRUE, 0, 0, 0, 0, 16);
    }

    CSdlBackend m_backend;
    CWheelFrame* m_frame = nullptr;
};

} // namespace

TEST_F(SdlDialogKit, PushedClickEndsTheDialogAndTheWheelMovesItsScrollBar)
{
    CGameDoc doc;
    DialogControl controls[] = {MakeGameControl(0, kCtlPushButton, 1, 30, 40, 60, 24, "OK"),
        MakeGameControl(kKindScrollBar, 0, 50, 200, 10, 16, 200)};
    DialogTemplate t {0x7003, "", WS_POPUP, 0, 1, 2, controls, {200, 100, 600, 400}};
    CSdlKitDialog dialog(&t, &doc);
    int positionAfterWheel = -1;
    dialog.script = [&](int pass) {
        if (pass == 2) {
            m_frame->target = dialog.m_hWnd;
            // Starting at 10 of 20 leaves room for the whole move: two notches of three lines give
            // 10 + 6 = 16, short of the maximum, so clamping cannot hide a wrong step.
            dialog.bar.SetMaximum(20);
            dialog.bar.SetPosition(10);
            // Over the dialog: the pointer moves there, then two notches towards the user.
            SDL_Event move {};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = SDL_GetWindowID(m_backend.Window());
            move.motion.x = 500;
            move.motion.y = 300;
            SDL_PushEvent(&move);
            PushWheel(m_backend.Window(), -2);
        } else if (pass == 20) {
            // Read eighteen passes after the wheel was pushed, so the loop has had time to deliver
            // it, and before the click that closes the dialog.
            positionAfterWheel = dialog.bar.GetPosition();
            // The button lies at (230, 140) of the screen.
            PushClick(m_backend.Window(), 240, 150);
        }
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(positionAfterWheel, 16) << "two notches of three lines";
    // Both notches travel in a single event, so the six lines count as one change.
    EXPECT_EQ(dialog.scrollChanges, 1);
}

TEST_F(SdlDialogKit, YesNoBoxAnsweredByAPushedClickOnNoAnswersNo)
{
    CGameDoc doc;
    const LPCSTR buttons[3] = {kTextYes, kTextNo, nullptr};
    CSdlMessageBox box("Question?", 2, buttons);
    box.m_pDoc = &doc;
    box.script = [&](int pass) {
        if (pass != 2)
            return;
        RECT no {};
        box.GetControlObject(1001)->GetRect(&no);
        // The middle of the button's rectangle is clicked, so the test doesn't depend on where the
        // box lays out its buttons.
        PushClick(m_backend.Window(), (no.left + no.right) / 2, (no.top + no.bottom) / 2);
    };
    EXPECT_EQ(box.DoModal(), IDNO);
}

TEST_F(SdlDialogKit, PushedClickOnExecuteOfAnOrderDialogReturnsOne)
{
    CGameDoc doc;
    CSdlOrderLeaf dialog;
    dialog.m_pDoc = &doc;
    dialog.script = [&](int pass) {
        if (pass != 2)
            return;
        // The centre comes packed in one LPARAM, x in the low word and y in the high word.
        const LPARAM execute = ControlCentre(dialog, kOrderExecuteId);
        PushClick(m_backend.Window(), GET_X_LPARAM(execute), GET_Y_LPARAM(execute));
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(dialog.IsClosing());
}

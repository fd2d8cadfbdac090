/*
 * Runs the frame that shows one view at a time and swaps it for another. SwitchView makes the new
 * view first, then moves the main view id from the old view to the new one, trades them in the
 * document and destroys the old window last, with fades around the exchange. Window messages pass
 * the sound manager's movie filter before the frame sees them. Wheel messages are then routed to a
 * virtual window, and a system close is swallowed while the application forbids it.
 */
#include "game/app/MainFrame.h"

#include "framework/draw/PictureArchive.h"
#include "framework/view/GameDoc.h"
#include "framework/view/ScreenPresent.h"
#include "framework/view/VOWindow.h"
#include "framework/window/WndHook.h"
#include "game/app/MovieView.h"
#include "game/app/VornApp.h"
#include "game/display/DisplayDialogs.h"
#include "game/task/GameScenes.h"
#include "platform/mfc/Document.h"
#include "platform/win32/WindowApi.h"
#include "ui/dialog/VornView.h"
#include "ui/message/MessageText.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrame)

namespace {

constexpr int kPlayModeTrialStory = 9;
constexpr int kBlackBackStyle = 7;

CGameDoc* FrameDocument(CFrameWnd* frame)
{
    // The frame's active document comes first; the application's own document serves when the
    // frame has none of the game's kind, as can happen before a view is active.
    if (auto* doc = DynamicDowncast<CGameDoc>(frame->GetActiveDocument()))
        return doc;
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    return app ? app->GetGameDoc() : nullptr;
}

// The id lives both in the window and, for scene windows, in m_nViewId; changing one without the
// other would leave them disagreeing.
void SetViewId(CView* view, UINT id)
{
    ::SetWindowLong(view->m_hWnd, GWL_ID, static_cast<LONG>(id));
    if (auto* scene = DynamicDowncast<CVOWindow>(view))
        scene->m_nViewId = id;
}

} // namespace

const CRuntimeClass* GetMovieViewClass()
{
    return RUNTIME_CLASS(CMovieView);
}

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CGameFrame::OnCreate(cs) == -1)
        return -1;
    ::SetWindowText(m_hWnd, kTitle);
    return 0;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kExitCommand) {
        // Sent as WM_CLOSE, not as a system command, so the SC_CLOSE test in WindowProc does not
        // apply to it.
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    return CGameFrame::OnCommand(wParam, lParam);
}

void CMainFrame::OnActivateApp(bool active)
{
    // The two branches mirror each other: sound comes on after the base frame is active and goes
    // off before the base frame is deactivated.
    CVornApp* app = GetGameApp();
    if (active) {
        CGameFrame::OnActivateApp(true);
        if (app)
            app->GetSoundManager().SetActive(TRUE);
    } else {
        if (app)
            app->GetSoundManager().SetActive(FALSE);
        CGameFrame::OnActivateApp(false);
    }
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CVornApp* app = GetGameApp(); app && app->GetSoundManager().FilterMovieMessage(message, wParam, lParam))
        return 1;
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 &
    // 0xFFF0 gives 0xF060, SC_CLOSE.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && app && !app->m_bCloseAllowed)
        return 1;
    if (message == WM_MOUSEWHEEL)
        return RouteMouseWheel(wParam, lParam);
    return CGameFrame::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::RouteMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // A window holding the capture gets the wheel wherever the cursor is; the search below runs
    // only without one.
    HWND target = ::GetCapture();
    if (!target) {
        POINT point {static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
        ::ScreenToClient(m_hWnd, &point);
        // Later entries lie above, so walking from the end meets the topmost window first.
        for (int i = ListVisibleWindows(); i-- > 0;) {
            const EmuWindow* w = GetWindowSlot(i);
            RECT r;
            if (!w || w->hwnd == m_hWnd || !GetWindowRectInRealClient(w->hwnd, &r))
                continue;
            // Left and top belong to the window, right and bottom do not: with 100 to 200, 199
            // hits and 200 misses. A disabled window still ends the search, so the wheel does not
            // fall through to a window beneath it.
            if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
                if (::IsWindowEnabled(w->hwnd))
                    target = w->hwnd;
                break;
            }
        }
    }
    // The wheel's point stays a screen point: the window takes it into its
    // own coordinates as every window does with this message.
    if (target && target != m_hWnd)
        return ::SendMessage(target, WM_MOUSEWHEEL, wParam, lParam);
    // Handed straight to the base class, since sending the message to the frame's own window would
    // enter this method again.
    return CGameFrame::WindowProc(WM_MOUSEWHEEL, wParam, lParam);
}

BOOL CMainFrame::SwitchView(const CRuntimeClass* viewClass)
{
    CGameDoc* doc = FrameDocument(this);
    if (!viewClass || !doc)
        return FALSE;
    CView* oldView = doc->FindView(kMainViewId);
    if (oldView && oldView->IsKindOf(viewClass))
        return TRUE;
    FadeOutView(FALSE, oldView);

    CObject* made = viewClass->CreateObject();
    auto* newView = DynamicDowncast<CView>(made);
    if (!newView) {
        delete made;
        return FALSE;
    }
    const RECT rect {0, 0, 1024, 768};
    if (!newView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, kMainViewId, nullptr)) {
        delete newView; // never attached, so nothing else deletes it
        return FALSE;
    }
    ShowTrialStageMessage(oldView, newView, FALSE);

    if (oldView) {
        oldView->ShowWindow(SW_HIDE);
        if (auto* leaving = DynamicDowncast<CVornView>(oldView))
            leaving->OnLeave(0);
        // Both windows carry the main id since Create, so the old view gives it up before the new
        // one is confirmed in it.
        SetViewId(oldView, kLeavingViewId);
    }
    SetViewId(newView, kMainViewId);

    // Adding before removing keeps the document from being without a view during the exchange.
    doc->AddView(newView);
    SetActiveView(newView);
    if (oldView)
        doc->RemoveView(oldView);

    PrepareScreenPictures();

    newView->OnInitialUpdate();
    newView->ShowWindow(SW_SHOW);
    if (auto* arriving = DynamicDowncast<CVornView>(newView))
        arriving->OnLeave(1);
    ShowTrialStageMessage(oldView, newView, TRUE);
    FadeInView(FALSE, newView);

    // The old view goes last because the second ShowTrialStageMessage still asks for its class.
    if (oldView)
        oldView->DestroyWindow();
    return TRUE;
}

void CMainFrame::FadeOutView(BOOL sameKind, CView* view)
{
    // Kind 4 of the same-kind switch starts no fade.
    if (auto* scene = DynamicDowncast<CVornView>(view); scene && !sameKind)
        scene->RunScreenFade(kFadeOut, kFadeDark);
}

void CMainFrame::FadeInView(BOOL sameKind, CView* view)
{
    if (auto* scene = DynamicDowncast<CVornView>(view); scene && !sameKind)
        scene->RunScreenFade(kFadeIn, kFadeNone);
}

void CMainFrame::ShowTrialStageMessage(CView* oldView, CView* newView, BOOL after)
{
    IGameScenes& scenes = GetGameScenes();
    const CRuntimeClass* startupView = scenes.GetStartupViewClass();
    const CRuntimeClass* mainmapView = scenes.GetMainmapViewClass();
    const WorldHeader& header = GetWorldHeader();
    if (!oldView || !newView || !startupView || !mainmapView || !oldView->IsKindOf(startupView)
        || !newView->IsKindOf(mainmapView) || header.scenarioKind != kPlayModeTrialStory)
        return;
    // The fade state is set to 0 while the message runs and put back afterwards, so the switch's
    // own fade continues from the state it had.
    const int fade = SetFadeState(0);
    CString text;
    GetTrialStageSecondText(text, header.scenarioNumber);
    GetDisplayDialogs().RunBlackBackMessage(text, kBlackBackStyle, after);
    SetFadeState(fade);
}

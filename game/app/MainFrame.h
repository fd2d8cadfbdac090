// The game's main frame: one full-screen view at a time (movie, start-up
// screens, main map, ending, maker logo), swapped with a fade. It also keeps
// the system close command away while closing is not allowed and brings the
// mouse wheel to the window under the cursor.
#pragma once

#include "framework/window/GameFrame.h"

class CView;

// The scene under the movies: the run-time class of CMovieView.
const CRuntimeClass* GetMovieViewClass();

class CMainFrame : public CGameFrame {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // The main view's id, and the id the leaving view takes for its last moments.
    static constexpr UINT kMainViewId = 0xE900;
    static constexpr UINT kLeavingViewId = 0xE901;
    // The exit command.
    static constexpr UINT kExitCommand = 0xE141;
    // The title of the real window.
    static constexpr LPCSTR kTitle = "VornVX";

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCT* cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Replaces the current view by a new view of the class, with a fade; true
    // when done or when the current view is of that class already. A view
    // that cannot be made leaves the old one (faded out) and answers false.
    BOOL SwitchView(const CRuntimeClass* viewClass);
    // The fades around a switch; with the same-kind flag no fade starts. The
    // frame never calls a switch same-kind, so every switch fades.
    void FadeOutView(BOOL sameKind, CView* view);
    void FadeInView(BOOL sameKind, CView* view);
    // From the start-up screens to the main map view in a story stage, the
    // stage's second text on a black back, before (after 0) and after the switch.
    void ShowTrialStageMessage(CView* oldView, CView* newView, BOOL after);

protected:
    void OnActivateApp(bool active) override;

private:
    LRESULT RouteMouseWheel(WPARAM wParam, LPARAM lParam);
};

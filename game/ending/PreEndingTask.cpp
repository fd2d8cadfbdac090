/*
 * Plays the pre-ending as a chain of steps: the ending view with its modal dialog, the ending
 * movie, then the change to the logo mode. Step handles one m_state per call; the starting state,
 * kStateDialog, has no case of its own and runs through default. The completed flag is set once
 * the dialog has closed, before the movie starts.
 */
#include "game/ending/PreEndingTask.h"

#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "game/app/VornApp.h"
#include "game/ending/PreEndingDlg.h"
#include "game/task/GameScenes.h"
#include "game/task/ModeTask.h"
#include "world/store/GameConfig.h"

void CPreEndingTask::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateMovie:
        GetGameConfig().PlayMusicAndUnlockAuto(kEndingMovie, TRUE);
        m_state = kStateWaitForMovie;
        return;
    case kStateWaitForMovie: {
        CVornApp* app = GetGameApp();
        // Without an app the movie counts as over, so the task does not wait for ever.
        if (!app || !app->GetSoundManager().IsMoviePlaying())
            m_state = kStateLogo;
        return;
    }
    case kStateLogo:
        RequestGameMode(kLogoMode);
        SetNext(FindRoot(), FALSE);
        return;
    default: {
        CMainFrame* frame = GetMainFrame();
        if (frame)
            frame->SwitchView(GetGameScenes().GetEndingViewClass());
        {
            CPreEndingDlg dialog;
            dialog.DoModal();
        }
        GetGameConfig().SetFlagDataBits(kCompletedFlag, TRUE);
        if (frame)
            frame->SwitchView(GetMovieViewClass());
        m_state = kStateMovie;
        return;
    }
    }
}

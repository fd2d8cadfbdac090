/*
 * Runs the opening as a state machine that moves on by at most one state per scheduler step:
 * change the view, request three movies in turn, then poll until none is playing and name the
 * parent. Without an application the play calls do nothing and the poll answers false, so the
 * states run straight through.
 */
#include "game/task/OpeningTask.h"

#include "game/app/MainFrame.h"
#include "game/app/VornApp.h"
#include "world/store/GameConfig.h"

namespace {

// The movies of the opening.
constexpr int kLogoMovie = 0; // "MOVIE\RLOGO_VX.MPG"
constexpr int kThemeMovie = 1; // "MOVIE\THEME.MPG"
constexpr int kOpeningMovie = 2; // "MOVIE\OP_VX.MPG"

// Plays to its end (or until skipped); nothing without an application.
void PlayMovie(int movie, BOOL skippable)
{
    if (CVornApp* app = GetGameApp())
        app->GetSoundManager().PlayMovie(movie, skippable, 0);
}

bool IsMoviePlaying()
{
    CVornApp* app = GetGameApp();
    return app && app->GetSoundManager().IsMoviePlaying();
}

} // namespace

void COpeningTask::Step()
{
    switch (m_state) {
    case 0:
    case 1:
    case 2:
    case kStateEnd:
        SetNext(GetParent(), FALSE);
        return;
    case kStateLogoMovie:
        PlayMovie(kLogoMovie, FALSE);
        m_state = kStateThemeMovie;
        return;
    case kStateThemeMovie: {
        CGameConfig& config = GetGameConfig();
        // The seen bit is read before it is set below; the other order would make the theme
        // skippable at its very first showing.
        PlayMovie(kThemeMovie, (config.GetFlagData() & kThemeSeenFlag) ? TRUE : FALSE);
        config.SetFlagDataBits(kThemeSeenFlag, TRUE);
        m_state = kStateOpeningMovie;
        return;
    }
    case kStateOpeningMovie:
        PlayMovie(kOpeningMovie, TRUE);
        m_state = kStateWaitForMovie;
        return;
    case kStateWaitForMovie:
        m_state = IsMoviePlaying() ? kStateWaitForMovie : kStateEnd;
        return;
    default:
        // The movie view is the scene under the movies.
        if (CMainFrame* frame = GetMainFrame())
            frame->SwitchView(GetMovieViewClass());
        m_state = kStateLogoMovie;
        return;
    }
}

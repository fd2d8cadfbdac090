// Movies through the sound manager: the full-screen playback that blocks
// while the movie library runs its own loop, the filter that keeps the main
// window quiet meanwhile, and the lookup of the movie files.
#include "framework/file/AppFolders.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/GameApp.h"
#include "framework/window/WndHook.h"
#include "platform/mfc/File.h"
#include "platform/mfc/Wnd.h"
#include "platform/reroviro/Reroviro.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"

namespace {

// FilterMovieMessage answers 0 for these four while a movie runs, the same answer it gives when
// none is playing.
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
// The movie library's own message to its owner.
constexpr UINT kMovieCheckMessage = WM_USER + 13;

// Tries the file by opening it for reading. Abort closes it again without throwing, which Close
// could do. A file that exists but cannot be opened counts as missing.
bool CanOpen(LPCSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    file.Abort();
    return true;
}

// Null without an installed map view or while the map scene is not shown; PlayMovie then has no
// dialog to disable.
HWND MainDialogWindow()
{
    IMainMapView* view = GetMainMapView();
    return view ? view->GetMainDialogWindow() : nullptr;
}

} // namespace

// Answers 1 when the movie was played or left out on purpose (movies switched off, manager
// inactive) and 0 when it cannot be played: no window, another movie running, or no file. The file
// is looked up before the active test, so a missing file gives 0 even while inactive.
int CSoundManager::PlayMovie(int movie, BOOL skippable, DWORD mode)
{
    ISoundSettings* settings = GetSoundSettings();
    if (!settings || settings->GetPlayMovie() <= 0)
        return 1;
    if (!m_hWnd || IsMoviePlaying())
        return 0;
    LPCSTR name = GetMovieFileName(movie);
    CString path;
    if (!name || !*name || !FindMovieFile(path, name))
        return 0;
    if (!m_bActive)
        return 1;
    // The movie takes over the music volume, converted as for music: 50 percent becomes -693.
    if (m_engine.IsMusicOpen())
        MPEGMovieSetSoundVolume(VolumeToDecibels(m_nMusicVolume));

    // What the movie disturbs is noted first. The track and its loop setting have to be read
    // before StopMusic, because the music is started again from them afterwards.
    auto* app = DynamicDowncast<CGameApp>(AfxGetApp());
    const BOOL closeAllowed = app ? app->EnableClose(FALSE) : TRUE;
    const BOOL musicLoop = m_engine.GetMusicLoop();
    const bool musicPlayed = IsMusicPlaying();
    const int musicTrack = GetCurrentMusic();
    if (musicPlayed)
        StopMusic(m_nFadeLength, 0);
    StopAllEffects();
    if (HWND dialog = MainDialogWindow())
        ::EnableWindow(dialog, FALSE);
    // Only the low word is a level to show before the movie, but any non-zero mode brings level 0
    // back afterwards: 0x10000 shows nothing here and still resets at the end.
    if (LOWORD(mode))
        ShowScreenLevel(LOWORD(mode));

    // Waiting messages are handled before the start. The skippable flag must be set before
    // MPEGMoviePlay, since FilterMovieMessage reads it while that call blocks.
    MovieMessageLoop();
    m_bMovieSkippable = skippable;
    MPEGMovieSetVornMsgLoop(&CSoundManager::MovieMessageLoop);
    MPEGMoviePlay(m_hWnd, path, skippable, settings->GetPlayBGM() > 0);
    MovieMessageLoop();

    if (mode)
        ShowScreenLevel(0);
    // Asked for again instead of kept, as the messages handled during the movie may have changed
    // the map scene.
    if (HWND dialog = MainDialogWindow())
        ::EnableWindow(dialog, TRUE);
    if (musicPlayed && musicTrack >= 0 && musicTrack < kTrackCount)
        PlayMusic(musicTrack, musicLoop);
    if (app)
        app->EnableClose(closeAllowed);
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::UpdateWindow(m_hWnd);
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    return 1;
}

BOOL CSoundManager::IsMoviePlaying()
{
    return MPEGMovieIsPlaying();
}

// FALSE means that nothing was playing, so a repeated call does not reach the library's exit.
BOOL CSoundManager::EndMovie()
{
    if (!MPEGMovieIsPlaying())
        return FALSE;
    MPEGMovieExit();
    return TRUE;
}

// With 1 the message is dealt with here, with 0 it is left to the caller. Cases that break go on
// to the default window procedure and then to the movie library; those that return skip both.
int CSoundManager::FilterMovieMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsMoviePlaying())
        return 0;
    switch (message) {
    case WM_ACTIVATEAPP:
        SetActive(wParam != 0);
        return 0;
    case WM_GETTEXT:
    case WM_GETICON:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return 0;
    case WM_CLOSE:
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off: 0xF063
        // still compares equal to SC_CLOSE, 0xF060.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 1;
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        if (m_bMovieSkippable)
            EndMovie();
        break;
    case WM_DESTROY:
        EndMovie();
        break;
    case WM_ACTIVATE:
        PresentWhole();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    case kMovieCheckMessage:
        MPEGMovieCheckFinish();
        break;
    default:
        break;
    }
    // The message may belong to another window than the main one, so its own handle is used, and
    // m_hWnd only when it has none.
    const MSG* current = CWnd::GetCurrentMessage();
    HWND window = current->hwnd ? current->hwnd : m_hWnd;
    ::DefWindowProc(window, message, wParam, lParam);
    MPEGMovieNotifyOwnerMessage(window, message, wParam, lParam);
    Sleep(1);
    return 1;
}

// The name is tried as it stands, then in the data folder. On FALSE the caller's path is
// unchanged.
BOOL CSoundManager::FindMovieFile(CString& path, LPCSTR name)
{
    if (!name || !*name)
        return FALSE;
    if (CanOpen(name)) {
        path = name;
        return TRUE;
    }
    // The data folder is where the disc's files are found as well.
    CString inData;
    GetDataPath(name, inData);
    if (CanOpen(inData)) {
        path = inData;
        return TRUE;
    }
    return FALSE;
}

// Used as the library's message loop during playback and called by PlayMovie on either side of it.
// When the pump answers false, msg holds the quit message, whose wParam is the exit code.
void CSoundManager::MovieMessageLoop()
{
    MSG msg {};
    if (HookPumpMessages(&msg))
        return;
    // The program is ending: the movie stops, and the quit goes on to the
    // application's loop instead of being lost here.
    MPEGMovieExit();
    PostQuitMessage(static_cast<int>(msg.wParam));
}

/*
 * Runs a movie inside one blocking call, with the other functions steering it through shared
 * flags. MPEGMoviePlay points g_video at its local player and loops: it calls the message
 * callback, looks at the exit and pause flags, advances the movie and presents a changed picture.
 * The callback is where the program gets to call the pause, restart and exit functions, which do
 * nothing while g_video is null.
 */
#include "platform/reroviro/Reroviro.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/reroviro/MpegVideo.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// Longest single wait between two calls of the message loop.
constexpr int kLongestWaitMs = 10;

MPEGMovieMsgLoop g_loop = nullptr;
CMpegVideo* g_video = nullptr; // the playing movie
bool g_exit = false;
bool g_paused = false;
bool g_ended = false;
LONG g_level = 0;

void PresentPicture()
{
    if (!g_video || g_video->GetPicture().empty())
        return;
    // The last argument is the row length in bytes, at two bytes a pixel.
    GetWindowBackend().Present(g_video->GetPicture().data(), g_video->GetTargetWidth(), g_video->GetTargetHeight(),
        g_video->GetTargetWidth() * 2);
}

void Pump()
{
    if (g_loop)
        g_loop();
}

} // namespace

void MPEGMovieSetVornMsgLoop(MPEGMovieMsgLoop loop)
{
    g_loop = loop;
}

BOOL MPEGMoviePlay(HWND window, LPCSTR path, BOOL, BOOL soundOn)
{
    // The callback can call back in here while a movie runs; the second call is refused.
    if (g_video)
        return FALSE;
    CMpegVideo video;
    if (!video.Open(path, soundOn != 0))
        return FALSE;
    RECT client {};
    // Without a usable client area the picture is scaled to the default size.
    if (!window || !GetClientRect(window, &client) || IsRectEmpty(&client))
        client = {0, 0, kDefaultWidth, kDefaultHeight};
    video.SetTargetSize(client.right - client.left, client.bottom - client.top);
    CAudioMixer& mixer = GetAudioMixer();
    // The movie's sound needs the output even while music and effects are off.
    const bool output = soundOn && mixer.Open();
    mixer.SetMovieGain(LevelToGain(g_level));
    g_video = &video;
    g_exit = g_paused = g_ended = false;

    IClock& clock = GetClock();
    const ULONGLONG start = clock.NowMilliseconds();
    ULONGLONG pausedTotal = 0, pausedAt = 0;
    bool wasPaused = false;
    PresentPicture(); // black until the first picture
    for (;;) {
        Pump();
        if (g_exit)
            break;
        const ULONGLONG now = clock.NowMilliseconds();
        if (g_paused) {
            // The start of a pause is noted once, on the first pass that sees it.
            if (!wasPaused)
                pausedAt = now;
            wasPaused = true;
            Sleep(kLongestWaitMs);
            continue;
        }
        if (wasPaused) {
            pausedTotal += now - pausedAt;
            wasPaused = false;
        }
        // Paused time does not count: started at 1000, paused from 1500 to 1800, the movie at 2000
        // is 700 ms in. Without this it would jump ahead after a pause.
        const auto elapsed = static_cast<int64_t>(now - start - pausedTotal);
        bool changed = false;
        if (!video.Advance(elapsed, &changed)) {
            g_ended = true;
            break;
        }
        if (changed)
            PresentPicture();
        // A picture due in 15 ms gives a wait of 10, so the callback is still called often; an
        // overdue one gives 1.
        const int64_t wait = std::clamp<int64_t>(video.GetNextTime() - elapsed, 1, kLongestWaitMs);
        Sleep(static_cast<DWORD>(wait));
    }
    // The sound still queued plays out, unless the movie was ended early.
    if (!g_exit) {
        // Turns the queued frames into milliseconds and adds a little. The limit keeps the wait
        // from lasting forever if the output stops taking sound.
        const ULONGLONG until
            = clock.NowMilliseconds() + mixer.GetMovieAudioQueued() * 1000 / kMixerRate + kLongestWaitMs;
        while (!g_exit && mixer.GetMovieAudioQueued() > 0 && clock.NowMilliseconds() < until) {
            Pump();
            Sleep(kLongestWaitMs);
        }
    }
    video.Close();
    mixer.ClearMovieAudio();
    if (output)
        mixer.Close();
    // The player lives on this call's stack, so the pointer must be gone before returning.
    g_video = nullptr;
    g_paused = false;
    return TRUE;
}

BOOL MPEGMovieIsPlaying()
{
    return g_video != nullptr;
}

void MPEGMovieExit()
{
    if (g_video)
        g_exit = true;
}

void MPEGMoviePause()
{
    if (!g_video)
        return;
    g_paused = true;
    GetAudioMixer().PauseMovieAudio(true);
}

void MPEGMovieReStart()
{
    if (!g_video)
        return;
    g_paused = false;
    GetAudioMixer().PauseMovieAudio(false);
}

void MPEGMovieSetSoundVolume(LONG level)
{
    // Kept even when nothing plays, and applied to the next movie as it starts.
    g_level = std::clamp<LONG>(level, -10000, 0);
    GetAudioMixer().SetMovieGain(LevelToGain(g_level));
}

LRESULT MPEGMovieNotifyOwnerMessage(HWND, UINT message, WPARAM, LPARAM)
{
    if (g_video && message == WM_PAINT)
        PresentPicture();
    return 0;
}

void MPEGMovieCheckFinish()
{
    // The end flag is set once no picture is left, so this cuts short the wait for the remaining
    // sound and does nothing earlier.
    if (g_video && g_ended)
        g_exit = true;
}

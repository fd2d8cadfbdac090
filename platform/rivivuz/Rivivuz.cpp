/*
 * Plays one music track through the shared audio mixer and keeps its state in file-level
 * variables. Playing a track builds a stream around a decoder, sets its loop, end and start, and
 * hands it to the mixer, which then pulls frames from it through Read. The control calls and the
 * mixer share the stream's position. Apart from initialising and the fade formula, the calls do
 * nothing useful until the output is open.
 */
#include "platform/rivivuz/Rivivuz.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MediaDecoder.h"
#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"

namespace {

constexpr LONG kSilent = -10000;
constexpr int kFadeStepMs = 33;
constexpr LONGLONG kUnitsPerSecond = 10000000;

// The playing track: read by the mixer on the audio thread only.
class CMusicStream : public IAudioSource {
public:
    CMediaDecoder m_decoder;
    bool m_loop = false;
    int64_t m_end = 0; // frame where playback ends; 0 = the file's end
    // Atomic because Read stores it while WmaAudioGetCurrentPositionTime loads it from the
    // caller's side.
    std::atomic<int64_t> m_position {0};

    int Read(float* out, int frames) override
    {
        int written = 0;
        bool rewound = false;
        int64_t position = m_position.load();
        while (written < frames) {
            int want = frames - written;
            // With m_end 1000 and position 900, a request for 512 frames is cut to 100; the next
            // pass wants 0 and falls through to the loop check.
            if (m_end > 0)
                want = static_cast<int>(std::clamp<int64_t>(m_end - position, 0, want));
            const int got
                = want > 0 ? m_decoder.ReadAudio(out + static_cast<size_t>(written) * kMixerChannels, want) : 0;
            written += got;
            position += got;
            if (got > 0)
                rewound = false;
            if (want > 0 && got == want)
                continue;
            // The track is over: from the top again, unless even the top gave
            // nothing (a file with no sound left in it ends instead).
            if (!m_loop || rewound || !m_decoder.Rewind())
                break;
            rewound = true;
            // A loop restarts at frame 0, not at the start position given for the playback.
            position = 0;
        }
        m_position.store(position);
        return written;
    }
};

bool g_open = false;
LONG g_level = 0;
LONGLONG g_delayStart = 0;
LONGLONG g_delayEnd = 0;
CMusicStream* g_stream = nullptr;

int64_t UnitsToFrames(LONGLONG units)
{
    // Dividing first drops any part below a millisecond: 15009999 units count as 1500 ms.
    return units <= 0 ? 0 : units / (kUnitsPerSecond / 1000) * kMixerRate / 1000;
}

void ApplyLevel(LONG level)
{
    GetAudioMixer().SetMusicGain(LevelToGain(level));
}

void DropStream()
{
    if (!g_stream)
        return;
    // The mixer must let go of the pointer before the stream is deleted.
    GetAudioMixer().SetMusicSource(nullptr);
    delete g_stream;
    g_stream = nullptr;
}

} // namespace

LONG WmaFadeLevel(LONG current, LONG target, int step, int steps)
{
    if (steps <= 0)
        return target;
    const double amplitude = current + 10000.0;
    const double drop = static_cast<double>(current) - target;
    const double remaining = amplitude - step * drop / steps;
    // The logarithm needs a positive argument. From 0 to -10000 in 10 steps, step 5 leaves 5000
    // and gives -693, while step 10 leaves 0 and ends here.
    if (remaining <= 0)
        return kSilent;
    const double level = std::trunc(current + 1000.0 * std::log(remaining / 10000.0));
    return static_cast<LONG>(std::clamp(level, -10000.0, 0.0));
}

BOOL WmaAudioInitialize(HWND)
{
    return TRUE;
}

BOOL WmaAudioOpen()
{
    if (g_open)
        return TRUE;
    if (!GetAudioMixer().Open())
        return FALSE;
    g_open = true;
    // g_level outlives a close, so a reopened output gets the last level back.
    ApplyLevel(g_level);
    return TRUE;
}

void WmaAudioTerminate()
{
    if (!g_open)
        return;
    DropStream();
    GetAudioMixer().Close();
    g_open = false;
}

BOOL WmaAudioPlay(LPCSTR path, BOOL loop)
{
    if (!g_open)
        return FALSE;
    DropStream();
    const int64_t start = UnitsToFrames(g_delayStart);
    const int64_t end = UnitsToFrames(g_delayEnd);
    // Cleared before anything can fail, so a failed play uses them up too.
    g_delayStart = g_delayEnd = 0;
    if (!path)
        return FALSE;
    auto* stream = new CMusicStream;
    if (!stream->m_decoder.Open(MapWindowsPath(path), "asf", false, true, true)) {
        delete stream;
        return FALSE;
    }
    stream->m_loop = loop != 0;
    // An end at or before the start counts as no end.
    stream->m_end = end > start ? end : 0;
    if (start > 0 && stream->m_decoder.SeekAudio(start))
        stream->m_position.store(start);
    g_stream = stream;
    ApplyLevel(g_level);
    // Handed over last, since the mixer may read the loop flag, end and position from here on.
    GetAudioMixer().SetMusicSource(stream);
    return TRUE;
}

BOOL WmaAudioStop(int fade, LONG level)
{
    if (!g_open)
        return FALSE;
    if (g_stream && fade > 0 && WmaAudioIsPlaying()) {
        const LONG kept = g_level;
        // The upper bound keeps a fade from raising the level.
        const LONG target = std::clamp<LONG>(level, kSilent, kept);
        for (int k = 0; k < fade; ++k) {
            g_level = WmaFadeLevel(kept, target, k, fade);
            ApplyLevel(g_level);
            SleepEx(kFadeStepMs, FALSE);
        }
        g_level = kept;
    }
    // Dropped before the kept level returns, or the faded music would jump back to its old
    // loudness.
    DropStream();
    ApplyLevel(g_level);
    return TRUE;
}

BOOL WmaAudioIsPlaying()
{
    return g_open && g_stream && !GetAudioMixer().IsMusicEnded();
}

BOOL WmaAudioGetCurrentPositionTime(LONGLONG* position)
{
    if (!g_open || !position)
        return FALSE;
    const int64_t frames = g_stream ? g_stream->m_position.load() : 0;
    *position = frames * kUnitsPerSecond / kMixerRate;
    return TRUE;
}

BOOL WmaAudioSetDelayTime(LONGLONG start, LONGLONG end)
{
    if (!g_open)
        return FALSE;
    g_delayStart = start;
    g_delayEnd = end;
    return TRUE;
}

BOOL WmaAudioSetVolume(LONG level)
{
    if (!g_open)
        return FALSE;
    g_level = std::clamp<LONG>(level, kSilent, 0);
    ApplyLevel(g_level);
    return TRUE;
}

BOOL WmaAudioGetVolume(LONG* level)
{
    if (!g_open || !level)
        return FALSE;
    *level = g_level;
    return TRUE;
}

BOOL WmaAudioGetMinMaxVolume(LONG* minimum, LONG* maximum)
{
    if (!g_open)
        return FALSE;
    if (minimum)
        *minimum = kSilent;
    if (maximum)
        *maximum = 0;
    return TRUE;
}

/*
 * Turns channel, level and fade requests into calls on the music and effect libraries.
 * AttachWindow comes first, since both sides are started with its window. Music calls work once
 * StartMusic has succeeded. Effect calls need the device from OpenEffects, which is held at file
 * level and shared by every engine object. PlayEffect replaces a channel's buffer, and the later
 * level, pan and state calls reach that buffer through Handle. Effect paths and the preload set
 * come from callbacks, so InstallEffectSource must run before any effect can be found.
 */
#include "framework/media/SoundEngine.h"

#include <algorithm>
#include <new>

#include "framework/file/AppFolders.h"
#include "platform/rivivuz/Rivivuz.h"
#include "platform/win32/Clock.h"

namespace {
// The effect side is one device for the whole program.
HDSDEVICE g_device = nullptr;
// A buffer of its own outside the channels, so StopAllChannels leaves it running.
HDSBUFFER g_keepRunning = nullptr;
int g_keepRunningEffect = 0;
EffectFileNameSource g_name = nullptr;
EffectPreloadTest g_inSet = nullptr;
EffectPreloadRemoval g_remove = nullptr;

constexpr int kStopFade = 30;

// Wider than the manager's check of the same name: 0..16 here takes in the spare and ambient
// channels.
bool ValidChannel(int channel)
{
    return channel >= 0 && channel < CSoundEngine::kChannelCount;
}
} // namespace

void InstallEffectSource(EffectFileNameSource name, EffectPreloadTest inSet, EffectPreloadRemoval remove)
{
    g_name = name;
    g_inSet = inSet;
    g_remove = remove;
}

CSoundEngine::CSoundEngine()
{
    // -1 marks an empty channel because 0 is a valid effect number.
    std::fill(std::begin(m_nChannelEffect), std::end(m_nChannelEffect), -1);
    std::fill(std::begin(m_lChannelLevel), std::end(m_lChannelLevel), kSilent);
}

CSoundEngine::~CSoundEngine()
{
    // Virtual dispatch in a destructor stops at this class, so an override in a derived class is
    // not reached from here.
    StopMusicEngine();
    CloseEffects();
}

BOOL CSoundEngine::AttachWindow(HWND window)
{
    // On a version mismatch the stored window stays as it was.
    if (DSoundGetVersion() != kDSoundVersion)
        return FALSE;
    m_hWnd = window;
    return TRUE;
}

// --- music ------------------------------------------------------------------

BOOL CSoundEngine::StartMusic()
{
    if (!WmaAudioInitialize(m_hWnd) || !WmaAudioOpen())
        return FALSE;
    // Set only after both library calls succeed, because the other music calls rely on it through
    // IsMusicOpen.
    m_nMusicState = 1;
    WmaAudioGetMinMaxVolume(&m_lMinLevel, &m_lMaxLevel);
    return TRUE;
}

void CSoundEngine::StopMusicEngine()
{
    // The state test makes a second call harmless: the library is terminated only while it is
    // open.
    if (m_nMusicState == 1)
        WmaAudioTerminate();
    m_nMusicState = -1;
    m_strMusicFile.Empty();
    m_bMusicLoop = m_bMusicPlaying = FALSE;
}

BOOL CSoundEngine::IsMusicOpen()
{
    return m_nMusicState == 1;
}

BOOL CSoundEngine::PlayMusicFile(LPCSTR name, BOOL loop)
{
    if (!IsMusicOpen())
        return FALSE;
    m_strMusicFile.Empty();
    if (WmaAudioIsPlaying())
        StopMusic(kStopFade, kSilent);
    CString path;
    GetDataPath(name, path);
    if (!WmaAudioPlay(path, loop))
        return FALSE;
    // The name is kept as it was passed in, not the full path, and only after playback has
    // started.
    m_strMusicFile = name;
    m_bMusicLoop = loop;
    m_bMusicPlaying = TRUE;
    return TRUE;
}

BOOL CSoundEngine::StopMusic(int fade, LONG level)
{
    if (!IsMusicOpen())
        return FALSE;
    m_strMusicFile.Empty();
    m_bMusicLoop = m_bMusicPlaying = FALSE;
    return WmaAudioStop(fade, level);
}

BOOL CSoundEngine::IsMusicPlaying()
{
    return IsMusicOpen() && WmaAudioIsPlaying();
}

BOOL CSoundEngine::GetMusicPosition(LONGLONG* position)
{
    return IsMusicOpen() && WmaAudioGetCurrentPositionTime(position);
}

BOOL CSoundEngine::SetMusicStart(LONGLONG start, LONGLONG end)
{
    return IsMusicOpen() && WmaAudioSetDelayTime(start, end);
}

BOOL CSoundEngine::SetMusicLevel(LONG level)
{
    if (!IsMusicOpen())
        return FALSE;
    m_lMusicLevel = level;
    return WmaAudioSetVolume(level);
}

BOOL CSoundEngine::GetMusicLevel(LONG* level)
{
    return IsMusicOpen() && WmaAudioGetVolume(level);
}

// Lowers the level step by step and blocks for steps times 33 ms, so 30 steps take about a second.
void CSoundEngine::FadeMusicDown(int steps, LONG target)
{
    LONG current = 0;
    if (!GetMusicLevel(&current))
        return;
    // Limits the target to between silence and the present level, so this fade can never raise the
    // music.
    target = std::clamp(target, kSilent, current);
    for (int k = 0; k < steps; ++k) {
        SetMusicLevel(WmaFadeLevel(current, target, k, steps));
        SleepEx(kFadeStepMs, FALSE);
    }
    // The loop ends at step steps - 1, so the target itself is set here. With 0 steps this is the
    // whole fade.
    SetMusicLevel(target);
}

void CSoundEngine::FadeMusicUp(int steps, LONG target)
{
    LONG current = 0;
    if (!GetMusicLevel(&current))
        return;
    // The mirror of FadeMusicDown: the target lies between the present level and full, so the
    // music never gets quieter.
    target = std::clamp<LONG>(target, current, 0);
    // Evenly in decibels: a rise sounds even that way.
    const int n = std::max(steps, 0);
    for (int k = 0; k <= n; ++k) {
        // From -3000 to 0 in 3 steps the levels are -3000, -2000, -1000 and 0. With n at 0 the
        // single pass jumps straight to the target and avoids dividing by zero.
        const long long step = n ? static_cast<long long>(target - current) * k / n : target - current;
        SetMusicLevel(static_cast<LONG>(current + step));
        SleepEx(kFadeStepMs, FALSE);
    }
    SetMusicLevel(target);
}

// --- effects ----------------------------------------------------------------

BOOL CSoundEngine::IsEffectsOpen()
{
    return g_device != nullptr;
}

BOOL CSoundEngine::OpenEffects()
{
    FreePreloads();
    if (g_device) {
        // An open device is closed with all its channels first, so a reopened one starts empty and
        // needs PreloadEffects again.
        CloseEffects();
    }
    g_device = DSoundInitialize(m_hWnd, 0);
    return g_device != nullptr;
}

void CSoundEngine::CloseEffects()
{
    FreePreloads();
    if (!g_device)
        return;
    // Channel buffers and the keep-running buffer are closed before the device they were opened on
    // is terminated.
    for (int c = 0; c < kChannelCount; ++c) {
        DSoundClose(m_hChannel[c]);
        m_hChannel[c] = nullptr;
        m_nChannelEffect[c] = -1;
    }
    StopKeepRunningEffect();
    DSoundTerminate(g_device);
    g_device = nullptr;
}

// Null when the channel is out of range or no device is open; the callers hand it on to the
// library as it is.
HDSBUFFER CSoundEngine::Handle(int channel) const
{
    return ValidChannel(channel) && g_device ? m_hChannel[channel] : nullptr;
}

BOOL CSoundEngine::PlayEffect(int channel, int effect, BOOL loop, LONG level, LONG pan)
{
    if (!ValidChannel(channel) || !g_device || effect < 0 || effect >= kEffectCount)
        return FALSE;
    // The channel is emptied before anything is opened, so a failure further down leaves it
    // without an effect number.
    m_nChannelEffect[channel] = -1;
    DSoundClose(m_hChannel[channel]);
    m_hChannel[channel] = nullptr;
    HDSBUFFER handle = nullptr;
    // Memory is used only for an effect that is still in the set and was read successfully;
    // anything else is opened from its file.
    if (m_bPreloaded && g_inSet && g_inSet(effect) && m_pPreload[effect]) {
        handle = DSoundOpenMem(g_device, m_pPreload[effect], m_dwPreloadSize[effect]);
    } else {
        CString path;
        if (g_name && g_name(effect, path))
            handle = DSoundOpen(g_device, path, 0);
    }
    if (!handle)
        return FALSE;
    // Stored before playing, so a buffer that fails to play is still closed by the next PlayEffect
    // or by CloseEffects.
    m_hChannel[channel] = handle;
    // Level and pan go in before playback, so the first moment is already heard as asked.
    DSoundSetVolume(handle, level);
    DSoundSetPan(handle, pan);
    if (!DSoundPlay(handle, loop))
        return FALSE;
    m_nChannelEffect[channel] = effect;
    m_lChannelLevel[channel] = level;
    return TRUE;
}

BOOL CSoundEngine::StopChannel(int channel, int fade)
{
    if (!ValidChannel(channel) || !g_device)
        return FALSE;
    // The number goes at once even when the sound still fades, so PlayEffectAt does not count a
    // fading effect as a copy. The buffer stays open until it is replaced or the effects are
    // closed.
    m_nChannelEffect[channel] = -1;
    return DSoundStop(m_hChannel[channel], fade);
}

void CSoundEngine::StopAllChannels()
{
    for (int c = 0; c < kChannelCount; ++c)
        StopChannel(c, 0);
}

BOOL CSoundEngine::PauseChannel(int channel, BOOL pause)
{
    return DSoundPause(Handle(channel), pause);
}

LONG CSoundEngine::GetChannelLevel(int channel)
{
    return DSoundGetVolume(Handle(channel));
}

BOOL CSoundEngine::SetChannelLevel(int channel, LONG level)
{
    if (!DSoundSetVolume(Handle(channel), level))
        return FALSE;
    m_lChannelLevel[channel] = level;
    return TRUE;
}

LONG CSoundEngine::GetChannelPan(int channel)
{
    return DSoundGetPan(Handle(channel));
}

BOOL CSoundEngine::SetChannelPan(int channel, LONG pan)
{
    return DSoundSetPan(Handle(channel), pan);
}

BOOL CSoundEngine::IsChannelPlaying(int channel)
{
    return DSoundIsPlaying(Handle(channel));
}

BOOL CSoundEngine::IsChannelPausing(int channel)
{
    return DSoundIsPausing(Handle(channel));
}

BOOL CSoundEngine::IsChannelLooping(int channel)
{
    return DSoundIsLoop(Handle(channel));
}

// A one-shot effect keeps its number after it has ended, so callers pair this with
// IsChannelPlaying to learn what is really heard.
int CSoundEngine::GetChannelEffect(int channel) const
{
    return ValidChannel(channel) ? m_nChannelEffect[channel] : -1;
}

BOOL CSoundEngine::PreloadEffects()
{
    if (!g_device)
        return FALSE;
    // Effects added to the set after loading are not read until FreePreloads has cleared this
    // flag.
    if (m_bPreloaded)
        return TRUE;
    for (int e = 0; e < kEffectCount; ++e) {
        if (!g_inSet || !g_inSet(e) || m_pPreload[e])
            continue;
        CString path;
        DWORD size = 0;
        HDSMMIO file = g_name && g_name(e, path) ? DSoundOpenMMIOFile(path, &size) : nullptr;
        BYTE* bytes = file && size ? new (std::nothrow) BYTE[size] : nullptr;
        // A short read counts as a failure, so a partly filled buffer is never kept.
        if (bytes && DSoundReadMMIOFile(file, bytes, size) == size) {
            m_pPreload[e] = bytes;
            m_dwPreloadSize[e] = size;
        } else {
            delete[] bytes;
            // Only this effect is lost: it plays from its file from now on.
            if (g_remove)
                g_remove(e);
        }
        DSoundCloseMMIOFile(file);
    }
    // Set even when some effects failed; they have left the set and are not tried again.
    m_bPreloaded = TRUE;
    return TRUE;
}

void CSoundEngine::FreePreloads()
{
    for (int e = 0; e < kEffectCount; ++e) {
        delete[] m_pPreload[e];
        m_pPreload[e] = nullptr;
        m_dwPreloadSize[e] = 0;
    }
    m_bPreloaded = FALSE;
}

// Loops one effect in its own buffer. Does nothing when it already runs, when no device is open or
// when the name source gives no path.
void CSoundEngine::StartKeepRunningEffect()
{
    if (g_keepRunning || !g_device)
        return;
    CString path;
    if (!g_name || !g_name(g_keepRunningEffect, path))
        return;
    g_keepRunning = DSoundOpen(g_device, path, 0);
    if (g_keepRunning)
        DSoundPlay(g_keepRunning, TRUE);
}

void CSoundEngine::StopKeepRunningEffect()
{
    if (!g_keepRunning)
        return;
    DSoundStop(g_keepRunning, 0);
    DSoundClose(g_keepRunning);
    g_keepRunning = nullptr;
}

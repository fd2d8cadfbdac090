// The sound manager's set-up, settings, music and saved state.
#include "framework/media/SoundManager.h"

#include <algorithm>
#include <utility>

#include "framework/media/SoundServices.h"
#include "platform/mfc/WinApp.h"
#include "platform/reroviro/Reroviro.h"

namespace {

// The preload set of the effect side: one flag per effect.
bool g_preloadSet[CSoundManager::kEffectCount] = {};

BOOL InPreloadSet(int effect)
{
    // The engine calls this with its own effect numbers, so the range is tested before the table
    // is read.
    return effect >= 0 && effect < CSoundManager::kEffectCount && g_preloadSet[effect];
}

void RemoveFromPreloadSet(int effect)
{
    if (effect >= 0 && effect < CSoundManager::kEffectCount)
        g_preloadSet[effect] = false;
}

bool ValidTrack(int track)
{
    return track >= 0 && track < CSoundManager::kTrackCount;
}

} // namespace

CSoundManager::~CSoundManager()
{
    // Runs while m_engine still exists; the engine's own destructor then finds both sides closed.
    Shutdown();
}

// --- set-up and settings ---------------------------------------------------

BOOL CSoundManager::Init(HWND window)
{
    if (!window)
        return FALSE;
    m_hWnd = window;
    if (!m_engine.AttachWindow(window)) {
        Shutdown();
        return FALSE;
    }
    return TRUE;
}

void CSoundManager::ApplySoundSettings(BOOL report)
{
    ISoundSettings* settings = GetSoundSettings();
    // Without a settings object all three switches count as off, so whatever is running gets shut
    // down.
    bool music = settings && settings->GetPlayBGM() > 0;
    bool effects = settings && settings->GetPlaySound() >= 1;
    const bool movies = settings && settings->GetPlayMovie() > 0;

    // The multimedia libraries want COM on their thread while any of them runs.
    if ((music || effects || movies) && m_nComState == 1)
        m_nComState = 0;
    else if (!music && !effects && !movies && m_nComState == 0)
        m_nComState = 1;

    // Only a difference between the wanted and the actual state leads to action, so music that
    // already runs is not interrupted by applying the settings again.
    if (music != static_cast<bool>(m_engine.IsMusicOpen())) {
        if (!music) {
            m_engine.StopMusicEngine();
        } else if (!InitMusic()) {
            if (report)
                AfxMessageBox("BGM初始化失敗，\n無法以現在的環境設定演奏BGM。", MB_ICONERROR);
            m_engine.StopMusicEngine();
            // Clearing the local flag is what turns the player's setting off in the write-back
            // below.
            music = false;
        }
    }
    if (effects != static_cast<bool>(m_engine.IsEffectsOpen())) {
        if (!effects) {
            m_engine.CloseEffects();
        } else if (!InitEffects()) {
            if (report)
                AfxMessageBox("音效初始化失敗，\n無法以現在的環境設定發出音效。", MB_ICONERROR);
            m_engine.CloseEffects();
            effects = false;
        }
    }
    if (!music && !effects && !movies && m_nComState == 0)
        m_nComState = 1;
    if (settings) {
        // Any positive setting comes back as plain true, and one whose start failed as false.
        settings->SetPlayBGM(music);
        settings->SetPlaySound(effects);
        settings->SetPlayMovie(movies);
    }
}

BOOL CSoundManager::InitMusic()
{
    if (!m_engine.StartMusic())
        return FALSE;
    m_engine.SetTrackCount(kTrackCount);
    // A fresh start sets the remembered volume back to 100, though nothing is heard yet if the
    // application is in the background.
    SetMusicVolume(100);
    return TRUE;
}

BOOL CSoundManager::InitEffects()
{
    // Must come before StartKeepRunningEffect, which asks the installed name source for its file.
    InstallEffectSource(&GetEffectFileName, &InPreloadSet, &RemoveFromPreloadSet);
    if (!m_engine.OpenEffects())
        return FALSE;
    m_engine.StartKeepRunningEffect();
    return TRUE;
}

// Can be called repeatedly, as Init and the destructor may both do: each engine side checks
// whether it is open before it is terminated.
BOOL CSoundManager::Shutdown()
{
    m_hWnd = nullptr;
    m_nComState = 1;
    m_engine.StopMusicEngine();
    m_engine.CloseEffects();
    return TRUE;
}

void CSoundManager::SetActive(BOOL active)
{
    // Reduced to TRUE or FALSE so that the comparison holds for any nonzero value; a 2 would
    // otherwise differ from a stored TRUE.
    active = active ? TRUE : FALSE;
    if (active == m_bActive)
        return;
    m_bActive = active;
    if (active) {
        if (MPEGMovieIsPlaying())
            MPEGMovieReStart();
        SetMusicVolume(m_nMusicVolume);
    } else {
        if (MPEGMovieIsPlaying())
            MPEGMoviePause();
        // Goes straight to the engine, not through SetMusicVolume, so m_nMusicVolume keeps the
        // percent to return to.
        m_engine.SetMusicLevel(CSoundEngine::kSilent);
    }
}

// --- music ------------------------------------------------------------------

BOOL CSoundManager::PlayMusic(int track, BOOL loop)
{
    // Both values are taken before the first return, so even a refused request uses them up.
    const DWORD start = std::exchange(m_dwMusicStart, 0);
    const LONG end = std::exchange(m_lMusicEnd, 0);
    if (!m_engine.IsMusicOpen())
        return FALSE;
    // A track outside the table is a request for silence, not an error, and therefore answers
    // TRUE.
    if (!ValidTrack(track)) {
        StopMusic(m_nFadeLength, 0);
        return TRUE;
    }
    // GetCurrentMusic answers -1 for a tune that has ended, so asking for that tune again does
    // start it.
    if (track == GetCurrentMusic() && static_cast<bool>(loop) == static_cast<bool>(m_engine.GetMusicLoop()))
        return TRUE;
    // The engine fades the old track out before it tries the new one, so
    // from here on a failure leaves nothing playing.
    m_nCurrentMusic = -1;
    LPCSTR name = GetMusicFileName(track);
    if (!name || !*name)
        return FALSE;
    // Milliseconds become 100-nanosecond units: 1500 turns into 15000000. Widening before the
    // multiplication matters, since a 32-bit end would overflow beyond about 214 seconds. An end
    // of -1 is passed as -10000.
    m_engine.SetMusicStart(static_cast<LONGLONG>(start) * 10000, static_cast<LONGLONG>(end) * 10000);
    if (!m_engine.PlayMusicFile(name, loop))
        return FALSE;
    m_nCurrentMusic = track;
    return TRUE;
}

int CSoundManager::ChangeMusic(int track, BOOL loop)
{
    // Read before PlayMusic, which overwrites the current track.
    const int previous = GetCurrentMusic();
    if (!PlayMusic(track, loop))
        StopMusic(m_nFadeLength, 0);
    return previous;
}

BOOL CSoundManager::StopMusic(int fade, int volume)
{
    const LONG level = VolumeToDecibels(volume);
    // Cleared whatever the engine answers, so no track is current after a stop request.
    m_nCurrentMusic = -1;
    return m_engine.StopMusic(fade, level);
}

int CSoundManager::GetCurrentMusic()
{
    // A tune heard once is over when its file ends; it is not current then.
    if (m_nCurrentMusic >= 0 && !m_engine.IsMusicPlaying())
        m_nCurrentMusic = -1;
    return m_nCurrentMusic;
}

BOOL CSoundManager::IsMusicPlaying()
{
    return m_engine.IsMusicPlaying();
}

// In the background only the percent is stored; SetActive applies it when the application returns.
void CSoundManager::SetMusicVolume(int percent)
{
    m_nMusicVolume = percent;
    m_engine.SetMusicLevel(m_bActive ? VolumeToDecibels(percent) : CSoundEngine::kSilent);
}

DWORD CSoundManager::GetMusicPosition()
{
    LONGLONG position = 0;
    if (!m_engine.GetMusicPosition(&position) || position < 0)
        return 0;
    // The reverse of the conversion in PlayMusic: 15000000 units give 1500 milliseconds.
    return static_cast<DWORD>(position / 10000);
}

void CSoundManager::SetMusicStart(DWORD milliseconds, LONG end)
{
    m_dwMusicStart = milliseconds;
    m_lMusicEnd = end;
}

void CSoundManager::FadeMusicDown(int steps, LONG level)
{
    // In the background the music is held silent, so a fade is skipped altogether. The level here
    // is already in library units, and m_nMusicVolume is not changed by the fade.
    if (m_bActive)
        m_engine.FadeMusicDown(steps, level);
}

void CSoundManager::FadeMusicTo(int steps, int percent)
{
    if (m_bActive)
        m_engine.FadeMusicUp(steps, VolumeToDecibels(percent));
}

// --- state ------------------------------------------------------------------

void CSoundManager::SaveMusicState(CMusicRecord& record)
{
    record.valid = TRUE;
    if (!IsMusicPlaying()) {
        // The record stays valid with track -1, which makes RestoreMusicState stop the music, not
        // leave it alone.
        record.track = -1;
        return;
    }
    record.track = GetCurrentMusic();
    record.loop = m_engine.GetMusicLoop();
    record.position = GetMusicPosition();
    record.volume = m_nMusicVolume;
}

void CSoundManager::RestoreMusicState(const CMusicRecord& record)
{
    if (!record.valid)
        return;
    if (!ValidTrack(record.track)) {
        StopMusic(m_nFadeLength, 0);
        return;
    }
    SetMusicVolume(record.volume);
    // The position has to be set right before PlayMusic, which consumes it. If the same track
    // already plays with the same loop flag, it simply goes on and the saved position is dropped.
    SetMusicStart(record.position, -1);
    PlayMusic(record.track, record.loop);
}

// Fills in only what the engine knows about the channel; the stored percent and pan come from the
// caller.
void CSoundManager::SaveChannel(int channel, CSoundSnapshot::Channel& out)
{
    out.effect = -1;
    if (!m_engine.IsChannelPlaying(channel))
        return;
    out.effect = m_engine.GetChannelEffect(channel);
    out.loop = m_engine.IsChannelLooping(channel);
    out.paused = m_engine.IsChannelPausing(channel);
    out.level = m_engine.GetChannelLevel(channel);
    out.pan = m_engine.GetChannelPan(channel);
}

void CSoundManager::SaveState(CSoundSnapshot& snapshot)
{
    // Marked invalid first, so a snapshot taken while effects are off makes RestoreState do
    // nothing.
    snapshot.valid = FALSE;
    if (!m_engine.IsEffectsOpen())
        return;
    for (int c = 0; c < kChannelCount; ++c) {
        CSoundSnapshot::Channel& out = snapshot.channels[c];
        // Saved for silent channels too, because these settings apply to the next effect played
        // there.
        out.storedPan = m_channel[c].pan;
        out.volume = m_channel[c].volume;
        SaveChannel(c, out);
    }
    snapshot.ambient.volume = m_nAmbientVolume;
    SaveChannel(kAmbientChannel, snapshot.ambient);
    snapshot.ambientVolume = m_nAmbientVolume;
    snapshot.valid = TRUE;
}

void CSoundManager::RestoreState(const CSoundSnapshot& snapshot)
{
    if (!m_engine.IsEffectsOpen() || !snapshot.valid)
        return;
    // Only looping effects come back; a one-shot effect has had its moment.
    auto restore = [this](int channel, const CSoundSnapshot::Channel& in) -> int {
        if (in.effect < 0 || !in.loop)
            return -1;
        // Uses the saved library level and pan directly, since a positional effect's level came
        // from its place on the map and not from the channel's percent.
        if (!m_engine.PlayEffect(channel, in.effect, TRUE, in.level, in.pan))
            return -1;
        // PlayEffect always starts the sound, so a paused loop has to be paused again afterwards.
        if (in.paused)
            m_engine.PauseChannel(channel, TRUE);
        return in.effect;
    };
    for (int c = 0; c < kChannelCount; ++c) {
        const CSoundSnapshot::Channel& in = snapshot.channels[c];
        m_channel[c].pan = in.storedPan;
        m_channel[c].volume = in.volume;
        m_channel[c].effect = restore(c, in);
    }
    m_nAmbientEffect = restore(kAmbientChannel, snapshot.ambient);
    m_nAmbientVolume = snapshot.ambientVolume;
}

void CSoundManager::SaveAll(BOOL stop)
{
    // Both states are taken before anything is stopped; afterwards there would be nothing left to
    // record.
    SaveMusicState(m_music);
    SaveState(m_snapshot);
    if (stop) {
        StopMusic(m_nFadeLength, 0);
        StopAllEffects();
    }
}

void CSoundManager::RestoreAll()
{
    // Neither record is cleared by restoring, so the same state can be restored again until the
    // next SaveAll.
    RestoreState(m_snapshot);
    RestoreMusicState(m_music);
}

BOOL CSoundManager::SetPreloadEffects(const int* effects, int count)
{
    // Unloading comes first because PreloadEffects returns at once while the loaded flag is set.
    UnloadEffects();
    // A null list adds nothing, and numbers outside the table are skipped; loading still runs in
    // both cases.
    for (int i = 0; effects && i < count; ++i)
        if (effects[i] >= 0 && effects[i] < kEffectCount)
            g_preloadSet[effects[i]] = true;
    return m_engine.PreloadEffects();
}

// The thin driver between the sound manager and the two audio libraries:
// music through the WMA library, effects through the effect library. It owns
// the library handles, 17 effect channels, the in-memory copies of the
// preloaded effects, the current music file and the fades of the music level.
// Levels are hundredths of a decibel (-10000 silent .. 0 full), pans -10000
// (left) .. 10000 (right). A side that is not running answers FALSE or 0 and
// does nothing.
#pragma once

#include "platform/mfc/String.h"
#include "platform/viroro/Viroro.h"

// What the engine asks of the effect table, installed by the sound manager:
// an effect's file path, whether it belongs to the preload set, and taking it
// out of the set (its file could not be read).
using EffectFileNameSource = BOOL (*)(int effect, CString& path);
using EffectPreloadTest = BOOL (*)(int effect);
using EffectPreloadRemoval = void (*)(int effect);
void InstallEffectSource(EffectFileNameSource name, EffectPreloadTest inSet, EffectPreloadRemoval remove);

class CSoundEngine {
public:
    static constexpr int kChannelCount = 17;
    static constexpr int kEffectCount = 170;
    static constexpr LONG kSilent = -10000;
    static constexpr DWORD kFadeStepMs = 33;

    CSoundEngine();
    // Stops the music engine, then closes the effects.
    virtual ~CSoundEngine();
    CSoundEngine(const CSoundEngine&) = delete;
    CSoundEngine& operator=(const CSoundEngine&) = delete;

    virtual BOOL StartMusic();
    virtual void StopMusicEngine();
    virtual BOOL IsMusicOpen();
    virtual BOOL IsEffectsOpen();

    // Stores the window only when the effect library is the version the
    // engine was written for (130).
    BOOL AttachWindow(HWND window);
    HWND GetWindow() const { return m_hWnd; }
    void SetTrackCount(int count) { m_nTrackCount = count; }

    // --- music
    // Plays the data-folder file of name; music that plays first fades out
    // over 30 steps to silence.
    BOOL PlayMusicFile(LPCSTR name, BOOL loop);
    BOOL StopMusic(int fade, LONG level);
    BOOL IsMusicPlaying();
    // 100-nanosecond units.
    BOOL GetMusicPosition(LONGLONG* position);
    BOOL SetMusicStart(LONGLONG start, LONGLONG end);
    BOOL SetMusicLevel(LONG level);
    BOOL GetMusicLevel(LONG* level);
    BOOL GetMusicLoop() const { return m_bMusicLoop; }
    const CString& GetMusicFile() const { return m_strMusicFile; }
    // Blocking fades in 33 ms steps without pumping messages.
    void FadeMusicDown(int steps, LONG target);
    void FadeMusicUp(int steps, LONG target);

    // --- effects (channels 0..16)
    BOOL OpenEffects();
    void CloseEffects();
    BOOL PlayEffect(int channel, int effect, BOOL loop, LONG level, LONG pan);
    BOOL StopChannel(int channel, int fade);
    void StopAllChannels();
    BOOL PauseChannel(int channel, BOOL pause);
    LONG GetChannelLevel(int channel);
    BOOL SetChannelLevel(int channel, LONG level);
    LONG GetChannelPan(int channel);
    BOOL SetChannelPan(int channel, LONG pan);
    BOOL IsChannelPlaying(int channel);
    BOOL IsChannelPausing(int channel);
    BOOL IsChannelLooping(int channel);
    // The effect the channel plays (-1 none).
    int GetChannelEffect(int channel) const;
    // Reads every effect of the preload set into memory, once per device.
    BOOL PreloadEffects();
    void FreePreloads();
    void StartKeepRunningEffect();
    void StopKeepRunningEffect();

private:
    HDSBUFFER Handle(int channel) const;

    HWND m_hWnd = nullptr;
    int m_nTrackCount = 0;
    int m_nMusicState = -1; // 1 open, -1 closed
    LONG m_lMusicLevel = kSilent;
    LONG m_lMinLevel = kSilent;
    LONG m_lMaxLevel = 0;
    CString m_strMusicFile;
    BOOL m_bMusicLoop = FALSE;
    BOOL m_bMusicPlaying = FALSE;
    HDSBUFFER m_hChannel[kChannelCount] {};
    int m_nChannelEffect[kChannelCount];
    LONG m_lChannelLevel[kChannelCount];
    BYTE* m_pPreload[kEffectCount] {};
    DWORD m_dwPreloadSize[kEffectCount] {};
    BOOL m_bPreloaded = FALSE;
};

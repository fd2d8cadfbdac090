// The one object through which the game plays music, sound effects and
// movies. The application holds it for the whole run. It owns the sound
// engine, keeps the numbered music tracks (0..26), effects (0..169) and
// movies (0..37) as name tables, manages 13 numbered effect channels for the
// game's code (0..12), three spare channels for one-shot effects (13..15)
// and one ambient channel (16), places effects in stereo by their position
// on the map, and saves and restores the whole sound state around scenes.
//
// Volumes are percents (0..100) and pans -100 (left) .. 100 (right); the
// libraries take hundredths of a decibel. Every operation answers false (or
// -1) and changes nothing when the part of the engine it needs is not
// running, so the game runs silent without music or effects.
#pragma once

#include "framework/media/SoundEngine.h"
#include "platform/win32/Window.h"

// Percent (clamped to 0..100) to hundredths of a decibel: 0 gives -10000,
// 100 gives 0, else trunc(1000 x ln(percent / 100)).
LONG VolumeToDecibels(int percent);
// Pan -100..100 to the library's -10000..10000.
LONG PanToLibraryPan(int pan);
// Effects 30..47 come in six families of three; every effect is of its own family.
bool IsSameEffectFamily(int a, int b);
// Relative names ("BGM\BGM_01.WMA"); null outside the table.
LPCSTR GetMusicFileName(int track);
LPCSTR GetMovieFileName(int movie);
// The full path of an effect: 0..164 from the data folder, 165..169 from the
// program's folder. FALSE outside 0..169.
BOOL GetEffectFileName(int effect, CString& path);

// The state of the effect channels, kept by scenes that take over the sound.
struct CSoundSnapshot {
    struct Channel {
        int effect = -1; // -1 silent
        BOOL loop = FALSE;
        BOOL paused = FALSE;
        LONG level = 0; // the library's
        LONG pan = 0;
        int volume = 100; // the stored percent
        int storedPan = 0;
    };
    BOOL valid = FALSE;
    Channel channels[13];
    Channel ambient;
    int ambientVolume = 100;
};

// The music as it was, for RestoreMusicState.
struct CMusicRecord {
    BOOL valid = FALSE;
    int track = -1;
    BOOL loop = FALSE;
    DWORD position = 0; // milliseconds
    int volume = 100;
};

class CSoundManager {
public:
    static constexpr int kTrackCount = 27;
    static constexpr int kEffectCount = 170;
    static constexpr int kMovieCount = 38;
    static constexpr int kChannelCount = 13;
    static constexpr int kAmbientChannel = 16;
    static constexpr int kDefaultFade = 30;

    CSoundManager() = default;
    // The requests the game's rules make (music changes, channel effects) are
    // virtual so that a test can stand in a manager that writes them down.
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // --- set-up and settings
    // Takes the main window; fails (and forgets it) when the effect library
    // is not the version the engine was written for.
    BOOL Init(HWND window);
    // Brings music and effects in line with the three sound switches; a
    // start that fails switches its setting off and, with report, tells the
    // player. The switches are written back as they finally are.
    void ApplySoundSettings(BOOL report);
    BOOL InitMusic();
    BOOL InitEffects();
    BOOL Shutdown();
    // The application came to the foreground or left it: a playing movie
    // resumes or pauses, the music returns to its volume or falls silent.
    void SetActive(BOOL active);
    BOOL IsActive() const { return m_bActive; }
    CSoundEngine& GetEngine() { return m_engine; }
    HWND GetWindow() const { return m_hWnd; }

    // --- music
    // The track asked for is skipped only while it still plays with the same
    // loop flag; a failed change leaves no track current.
    virtual BOOL PlayMusic(int track, BOOL loop);
    // Answers the track that was current before.
    virtual int ChangeMusic(int track, BOOL loop);
    BOOL StopMusic(int fade, int volume);
    BOOL IsMusicPlaying();
    // The track last started while it still plays; -1 once it has ended,
    // been stopped or failed to start.
    int GetCurrentMusic();
    int GetMusicVolume() const { return m_nMusicVolume; }
    void SetMusicVolume(int percent);
    DWORD GetMusicPosition();
    // Where the playback of the next PlayMusic request starts (and ends; -1
    // at the end of the file). The request takes it whether it plays a
    // track or not, so it never reaches a later one.
    void SetMusicStart(DWORD milliseconds, LONG end);
    void FadeMusicDown(int steps, LONG level);
    void FadeMusicTo(int steps, int percent);

    // --- effects (channels 0..12)
    virtual BOOL PlayEffect(int channel, int effect, BOOL loop);
    BOOL StopEffect(int channel, int fade);
    BOOL SetChannelVolume(int channel, int percent);
    int GetChannelVolume(int channel) const;
    BOOL SetChannelPan(int channel, int pan);
    BOOL IsChannelPlaying(int channel);
    BOOL IsChannelLooping(int channel);
    void SetEffectVolume(int percent);
    BOOL PlayEffectOnSpareChannel(int effect);
    BOOL PlayAmbientEffect(int effect, BOOL loop);
    BOOL StopAmbientEffect(int fade);
    BOOL SetAmbientVolume(int percent);
    void StopAllEffects();
    void UnloadEffects();
    BOOL SetPreloadEffects(const int* effects, int count);

    // --- positional effects (the map view's visible area and objects)
    // Answers the channel used, or -1.
    int PlayEffectAt(int effect, POINT point, int key, BOOL loop);
    void UpdatePositionalEffect(int channel);
    // One key, or -1 for every channel that has a key.
    void UpdatePositionalEffects(int key);
    void StopEffectsByKey(int key, int fade);
    void SetGroupVolumeA(int percent);
    void SetGroupVolumeB(int percent);
    // Pan and volume of a map point, false when it cannot be heard.
    bool GetPositionalPanVolume(POINT point, int& pan, int& volume);
    int PickEffectChannel();

    // --- state
    void SaveMusicState(CMusicRecord& record);
    void RestoreMusicState(const CMusicRecord& record);
    void SaveState(CSoundSnapshot& snapshot);
    void RestoreState(const CSoundSnapshot& snapshot);
    // Keeps music and effects in the manager's own record and snapshot; with
    // stop, silences both.
    void SaveAll(BOOL stop);
    void RestoreAll();

    // --- movies
    // Plays a movie to its end: 1, or 1 without playing when movies are off
    // or the application is in the background; 0 when it cannot be played.
    // mode's low 16 bits: the darkness level the screen shows meanwhile.
    int PlayMovie(int movie, BOOL skippable, DWORD mode);
    BOOL IsMoviePlaying();
    BOOL EndMovie();
    // The first stop of the main window's and the scene views' messages
    // while a movie plays: 1 handled, 0 go on as usual.
    int FilterMovieMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL FindMovieFile(CString& path, LPCSTR name);
    // One pass of the application's message pump (the movie library's callback).
    static void MovieMessageLoop();

private:
    struct EffectChannel {
        int effect = -1;
        int pan = 0;
        int volume = 100;
    };
    void MoveToPositionalEnd(int channel);
    void RemovePositional(int channel);
    int ScaleGroupVolume(int effect, int volume) const;
    void SaveChannel(int channel, CSoundSnapshot::Channel& out);

    HWND m_hWnd = nullptr;
    int m_nComState = 1; // 1 while no COM initialisation is held, 0 while one is
    CSoundEngine m_engine;
    BOOL m_bActive = TRUE;
    int m_nCurrentMusic = -1;
    DWORD m_dwMusicStart = 0; // milliseconds, for the next PlayMusic request
    LONG m_lMusicEnd = 0;
    int m_nMusicVolume = 100;
    int m_nFadeLength = kDefaultFade;
    EffectChannel m_channel[kChannelCount];
    int m_nAmbientVolume = 100;
    int m_nAmbientEffect = -1;
    BOOL m_bMovieSkippable = FALSE;
    CSoundSnapshot m_snapshot;
    CMusicRecord m_music;
    int m_positional[kChannelCount]; // channel numbers, oldest first
    int m_nPositionalCount = 0;
    int m_nKey[kChannelCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nGroupVolumeA = 100;
    int m_nGroupVolumeB = 100;
};

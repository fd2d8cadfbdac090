// The sound as the dialogs use it: an effect when a dialog opens, and a
// narration's own music piece, for which the music and the effects that were
// playing step aside and come back afterwards; the settings dialog's music
// switch; the training effect's sounds and the wait for them to end. The
// answer plays through the application's sound manager (nothing without
// one); tests install a recorder.
#pragma once

#include "framework/media/SoundManager.h"

class IDialogSound {
public:
    virtual ~IDialogSound() = default;
    virtual void PlayEffect(int channel, int effect, BOOL loop) = 0;
    virtual void PlayEffectOnSpareChannel(int effect) = 0;
    virtual void SetEffectVolume(int percent) = 0;
    virtual void StopAllEffects() = 0;
    virtual void SaveEffects(CSoundSnapshot& snapshot) = 0;
    virtual void RestoreEffects(const CSoundSnapshot& snapshot) = 0;
    // The music now playing: its position (ms), volume (percent) and loop flag.
    virtual DWORD GetMusicPosition() = 0;
    virtual int GetMusicVolume() = 0;
    virtual BOOL GetMusicLoop() = 0;
    virtual BOOL IsMusicPlaying() = 0;
    // Plays the piece; answers the piece that was current before (-1 none).
    virtual int ChangeMusic(int piece, BOOL loop) = 0;
    // A piece outside 0..26 stops the music.
    virtual void PlayMusic(int piece, BOOL loop) = 0;
    // Where the next piece played starts.
    virtual void SetMusicStart(DWORD milliseconds) = 0;
    virtual void SetMusicVolume(int percent) = 0;
    // Fades over the steps (about 33 ms each) to the volume; these block.
    virtual void FadeMusicOut(int steps) = 0;
    virtual void FadeMusicTo(int steps, int percent) = 0;
    // Stops the music, fading over the steps down to the volume (percent).
    virtual void StopMusic(int fade, int volume) = 0;
    // Takes up the player's sound switches again; report: say so when the
    // music cannot be started.
    virtual void ApplySoundSettings(BOOL report) = 0;
    virtual BOOL IsChannelPlaying(int channel) = 0;
    // pan -100 (left) .. 100 (right).
    virtual void SetChannelPan(int channel, int pan) = 0;
    virtual void StopAmbientEffect(int fade) = 0;
    // Frees the effects loaded on demand.
    virtual void UnloadEffects() = 0;
};

// Installs the sound (null: the application's sound manager) and answers
// the one it replaces (null for the built-in one).
IDialogSound* SetDialogSound(IDialogSound* sound);
// Never null.
IDialogSound& GetDialogSound();

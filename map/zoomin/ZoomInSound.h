// The sound as the battle scene uses it: numbered effect channels with
// their volumes, the ambient channel, the effects kept loaded while the
// scene runs and the sound state it puts back when it ends. The answer plays
// through the application's sound manager (silent without one); tests
// install a recorder.
#pragma once

#include "framework/media/SoundManager.h"

class IZoomInSound {
public:
    virtual ~IZoomInSound() = default;
    virtual void PlayEffect(int channel, int effect, BOOL loop) = 0;
    virtual void StopEffect(int channel, int fade) = 0;
    virtual void SetChannelVolume(int channel, int percent) = 0;
    virtual BOOL IsChannelPlaying(int channel) = 0;
    // Pan -100..100 of an effect channel; 0 the centre. The battle scene
    // leaves the pans alone, so a sound that records only it need not.
    virtual void SetChannelPan(int, int) { }
    virtual void SetEffectVolume(int percent) = 0;
    virtual void StopAllEffects() = 0;
    virtual void PlayAmbientEffect(int effect, BOOL loop) = 0;
    virtual void StopAmbientEffect(int fade) = 0;
    virtual void SetAmbientVolume(int percent) = 0;
    virtual void SetPreloadEffects(const int* effects, int count) = 0;
    virtual void UnloadEffects() = 0;
    virtual void SaveState(CSoundSnapshot& snapshot) = 0;
    virtual void RestoreState(const CSoundSnapshot& snapshot) = 0;
};

// Installs the sound (null: the application's sound manager) and answers
// the one replaced (null for the built-in one).
IZoomInSound* SetZoomInSound(IZoomInSound* sound);
// Never null.
IZoomInSound& GetZoomInSound();

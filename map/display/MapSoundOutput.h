// Where the map's records make their sound: the running application's sound
// manager, unless another output is installed (tests install recorders).
// Without an application the map is silent.
#pragma once

#include "platform/win32/Types.h"

class IMapSoundOutput {
public:
    virtual ~IMapSoundOutput() = default;
    // A positional effect at a map pixel, owned by the key (-1 none).
    virtual void PlayEffectAt(int effect, POINT point, int key, BOOL loop) = 0;
    // Every effect the key owns fades out over fade steps.
    virtual void StopEffectsByKey(int key, int fade) = 0;
    virtual void ChangeMusic(int track, BOOL loop) = 0;
    virtual BOOL IsMusicPlaying() = 0;
    // Keeps music and effects aside (silencing them with stop) and brings
    // them back.
    virtual void SaveAll(BOOL stop) = 0;
    virtual void RestoreAll() = 0;

    // --- what the map view keeps in step with its map
    virtual void PlayEffectOnSpareChannel(int effect) = 0;
    // The key's positional effects (every keyed one for -1) take their pan
    // and volume again; those gone or out of hearing stop.
    virtual void UpdatePositionalEffects(int key) = 0;
    virtual void StopAllEffects() = 0;
    // The volume of every effect channel, in percent.
    virtual void SetEffectVolume(int percent) = 0;
    // The ambient channel (the battle's background noise).
    virtual void PlayAmbientEffect(int effect, BOOL loop) = 0;
    virtual void StopAmbientEffect(int fade) = 0;
    virtual void SetAmbientVolume(int percent) = 0;
    // The volume of the marching effects 30..47 (group A) and of effects 21
    // and 22 (group B).
    virtual void SetGroupVolumeA(int percent) = 0;
    virtual void SetGroupVolumeB(int percent) = 0;
};

// Answers the output replaced (null: the application's sound manager).
IMapSoundOutput* SetMapSoundOutput(IMapSoundOutput* output);
// The installed output, else the application's sound manager; never null.
IMapSoundOutput& GetMapSoundOutput();

// Where the map's records make their sound: the application's sound
// manager, as the program installs it at start (CMapSoundManagerOutput).
// Uninstalled, the map is silent.
#pragma once

#include "platform/win32/Types.h"

class CSoundManager;

class IMapSoundOutput {
public:
    virtual ~IMapSoundOutput() = default;
    // A positional effect at a map pixel, owned by the key (-1 none).
    virtual void PlayEffectAt(int effect, POINT point, int key, BOOL loop) = 0;
    // Every effect the key owns fades out over fade steps.
    virtual void StopEffectsByKey(int key, int fade) = 0;
    virtual void ChangeMusic(int track, BOOL loop) = 0;
    // Keeps music and effects aside (silencing them with stop) and brings
    // them back.
    virtual void SaveAll(BOOL stop) = 0;
    virtual void RestoreAll() = 0;
};

class CMapSoundManagerOutput : public IMapSoundOutput {
public:
    explicit CMapSoundManagerOutput(CSoundManager& sound)
        : m_sound(sound)
    {
    }
    void PlayEffectAt(int effect, POINT point, int key, BOOL loop) override;
    void StopEffectsByKey(int key, int fade) override;
    void ChangeMusic(int track, BOOL loop) override;
    void SaveAll(BOOL stop) override;
    void RestoreAll() override;

private:
    CSoundManager& m_sound;
};

// Answers the output replaced.
IMapSoundOutput* SetMapSoundOutput(IMapSoundOutput* output);
// Null while none is installed.
IMapSoundOutput* GetMapSoundOutput();

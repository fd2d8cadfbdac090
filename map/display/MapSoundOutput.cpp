/*
 * Carries the map's sound and music requests to the application's sound manager, or to another
 * output installed in its place. Callers ask GetMapSoundOutput for the current output; with none
 * installed they get the default one here, which looks up the manager on each call and forwards
 * the arguments unchanged. Without an application the requests do nothing.
 */
#include "map/display/MapSoundOutput.h"

#include "framework/media/SoundManager.h"
#include "game/app/GameAccessors.h"
#include "game/app/VornApp.h"

namespace {

// The running application's sound manager; nothing without an application.
class CApplicationSound : public IMapSoundOutput {
public:
    void PlayEffectAt(int effect, POINT point, int key, BOOL loop) override
    {
        if (CSoundManager* sound = Sound())
            sound->PlayEffectAt(effect, point, key, loop);
    }
    void StopEffectsByKey(int key, int fade) override
    {
        if (CSoundManager* sound = Sound())
            sound->StopEffectsByKey(key, fade);
    }
    void ChangeMusic(int track, BOOL loop) override
    {
        if (CSoundManager* sound = Sound())
            sound->ChangeMusic(track, loop);
    }
    // Without an application the answer is FALSE, the same as when no music plays.
    BOOL IsMusicPlaying() override
    {
        CSoundManager* sound = Sound();
        return sound ? sound->IsMusicPlaying() : FALSE;
    }
    void SaveAll(BOOL stop) override
    {
        if (CSoundManager* sound = Sound())
            sound->SaveAll(stop);
    }
    void RestoreAll() override
    {
        if (CSoundManager* sound = Sound())
            sound->RestoreAll();
    }

    void PlayEffectOnSpareChannel(int effect) override
    {
        if (CSoundManager* sound = Sound())
            sound->PlayEffectOnSpareChannel(effect);
    }
    void UpdatePositionalEffects(int key) override
    {
        if (CSoundManager* sound = Sound())
            sound->UpdatePositionalEffects(key);
    }
    void StopAllEffects() override
    {
        if (CSoundManager* sound = Sound())
            sound->StopAllEffects();
    }
    void SetEffectVolume(int percent) override
    {
        if (CSoundManager* sound = Sound())
            sound->SetEffectVolume(percent);
    }
    void PlayAmbientEffect(int effect, BOOL loop) override
    {
        if (CSoundManager* sound = Sound())
            sound->PlayAmbientEffect(effect, loop);
    }
    void StopAmbientEffect(int fade) override
    {
        if (CSoundManager* sound = Sound())
            sound->StopAmbientEffect(fade);
    }
    void SetAmbientVolume(int percent) override
    {
        if (CSoundManager* sound = Sound())
            sound->SetAmbientVolume(percent);
    }
    void SetGroupVolumeA(int percent) override
    {
        if (CSoundManager* sound = Sound())
            sound->SetGroupVolumeA(percent);
    }
    void SetGroupVolumeB(int percent) override
    {
        if (CSoundManager* sound = Sound())
            sound->SetGroupVolumeB(percent);
    }

private:
    // Looked up afresh each time and not kept, so the default output works before the application
    // exists and after it is gone.
    static CSoundManager* Sound()
    {
        CVornApp* app = GetGameApp();
        return app ? &app->GetSoundManager() : nullptr;
    }
};

CApplicationSound g_applicationSound;
// Null stands for the default output above.
IMapSoundOutput* g_output = nullptr;

} // namespace

// Answers null if the default was in use; passing that answer back later restores it. Only the
// pointer is kept, so the caller must keep the output alive until it is replaced.
IMapSoundOutput* SetMapSoundOutput(IMapSoundOutput* output)
{
    IMapSoundOutput* old = g_output;
    g_output = output;
    return old;
}

// Fetch this anew for each use: a reference held across SetMapSoundOutput still leads to the
// former output.
IMapSoundOutput& GetMapSoundOutput()
{
    return g_output ? *g_output : g_applicationSound;
}

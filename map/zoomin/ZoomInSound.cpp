/*
 * Passes the battle scene's sound requests on to the application's sound manager, or to a
 * replacement set in its place. The built-in forwarder keeps no state: it looks the manager up
 * anew in each call and drops the request when there is none, so a manager may appear or go while
 * the scene runs. GetZoomInSound picks between the replacement and the forwarder at the time of
 * the call.
 */
#include "map/zoomin/ZoomInSound.h"

#include "framework/media/SoundServices.h"

namespace {

// Every call goes to the application's sound manager when there is one.
class CApplicationZoomInSound : public IZoomInSound {
public:
    void PlayEffect(int channel, int effect, BOOL loop) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->PlayEffect(channel, effect, loop);
    }
    void StopEffect(int channel, int fade) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->StopEffect(channel, fade);
    }
    void SetChannelVolume(int channel, int percent) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SetChannelVolume(channel, percent);
    }
    BOOL IsChannelPlaying(int channel) override
    {
        CSoundManager* m = GetAppSoundManager();
        // Without a manager the channel counts as not playing, so a caller that waits for the end
        // of a sound does not wait for ever.
        return m ? m->IsChannelPlaying(channel) : FALSE;
    }
    void SetChannelPan(int channel, int pan) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SetChannelPan(channel, pan);
    }
    void SetEffectVolume(int percent) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SetEffectVolume(percent);
    }
    void StopAllEffects() override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->StopAllEffects();
    }
    void PlayAmbientEffect(int effect, BOOL loop) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->PlayAmbientEffect(effect, loop);
    }
    void StopAmbientEffect(int fade) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->StopAmbientEffect(fade);
    }
    void SetAmbientVolume(int percent) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SetAmbientVolume(percent);
    }
    void SetPreloadEffects(const int* effects, int count) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SetPreloadEffects(effects, count);
    }
    void UnloadEffects() override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->UnloadEffects();
    }
    void SaveState(CSoundSnapshot& snapshot) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->SaveState(snapshot);
    }
    void RestoreState(const CSoundSnapshot& snapshot) override
    {
        if (CSoundManager* m = GetAppSoundManager())
            m->RestoreState(snapshot);
    }
};

// Borrowed, not owned: nothing here deletes it, so it must be taken out with SetZoomInSound before
// it is destroyed.
IZoomInSound* g_installed = nullptr;

} // namespace

IZoomInSound* SetZoomInSound(IZoomInSound* sound)
{
    IZoomInSound* previous = g_installed;
    g_installed = sound;
    return previous;
}

IZoomInSound& GetZoomInSound()
{
    // Built on first use and kept until the program ends. A reference got before SetZoomInSound
    // still points at the earlier sound, so ask again after a change.
    static CApplicationZoomInSound application;
    return g_installed ? *g_installed : application;
}

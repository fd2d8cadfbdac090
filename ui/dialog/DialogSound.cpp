/*
 * Gives the dialogs one place to reach the sound: an installed IDialogSound or, without one, a
 * built-in object that forwards to the application's sound manager. The built-in object holds no
 * state and looks the manager up at each call, so the manager may be created or removed between
 * calls. While there is none, playback requests are dropped and queries answer 0, FALSE or -1.
 */
#include "ui/dialog/DialogSound.h"

#include "framework/media/SoundServices.h"

namespace {

// Through the application's sound manager; nothing while there is none.
class CAppDialogSound : public IDialogSound {
public:
    void PlayEffect(int channel, int effect, BOOL loop) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->PlayEffect(channel, effect, loop);
    }
    void PlayEffectOnSpareChannel(int effect) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->PlayEffectOnSpareChannel(effect);
    }
    void SetEffectVolume(int percent) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->SetEffectVolume(percent);
    }
    void StopAllEffects() override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->StopAllEffects();
    }
    void SaveEffects(CSoundSnapshot& snapshot) override
    {
        // Without a manager the snapshot is marked as invalid, so that it does not keep an old
        // flag from the caller.
        if (CSoundManager* sound = GetAppSoundManager())
            sound->SaveState(snapshot);
        else
            snapshot.valid = FALSE;
    }
    void RestoreEffects(const CSoundSnapshot& snapshot) override
    {
        // The valid flag is not tested here; the snapshot goes to the manager as it is.
        if (CSoundManager* sound = GetAppSoundManager())
            sound->RestoreState(snapshot);
    }
    DWORD GetMusicPosition() override
    {
        CSoundManager* sound = GetAppSoundManager();
        return sound ? sound->GetMusicPosition() : 0;
    }
    int GetMusicVolume() override
    {
        CSoundManager* sound = GetAppSoundManager();
        return sound ? sound->GetMusicVolume() : 0;
    }
    BOOL GetMusicLoop() override
    {
        CSoundManager* sound = GetAppSoundManager();
        // The loop flag is read from the manager's engine, unlike the position and the volume.
        return sound ? sound->GetEngine().GetMusicLoop() : FALSE;
    }
    BOOL IsMusicPlaying() override
    {
        CSoundManager* sound = GetAppSoundManager();
        return sound ? sound->IsMusicPlaying() : FALSE;
    }
    int ChangeMusic(int piece, BOOL loop) override
    {
        CSoundManager* sound = GetAppSoundManager();
        // -1 means that no piece was current. It also lies outside 0..26, so passing it back to
        // PlayMusic asks for silence.
        return sound ? sound->ChangeMusic(piece, loop) : -1;
    }
    void PlayMusic(int piece, BOOL loop) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->PlayMusic(piece, loop);
    }
    void SetMusicStart(DWORD milliseconds) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->SetMusicStart(milliseconds, -1);
    }
    void SetMusicVolume(int percent) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->SetMusicVolume(percent);
    }
    void FadeMusicOut(int steps) override
    {
        // FadeMusicDown is given its target in decibels, hence the conversion of volume 0;
        // FadeMusicTo below passes the percentage on unchanged.
        if (CSoundManager* sound = GetAppSoundManager())
            sound->FadeMusicDown(steps, VolumeToDecibels(0));
    }
    void FadeMusicTo(int steps, int percent) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->FadeMusicTo(steps, percent);
    }
    void StopMusic(int fade, int volume) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->StopMusic(fade, volume);
    }
    void ApplySoundSettings(BOOL report) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->ApplySoundSettings(report);
    }
    BOOL IsChannelPlaying(int channel) override
    {
        CSoundManager* sound = GetAppSoundManager();
        // FALSE without a manager lets a wait for the end of a sound finish at once.
        return sound ? sound->IsChannelPlaying(channel) : FALSE;
    }
    void SetChannelPan(int channel, int pan) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->SetChannelPan(channel, pan);
    }
    void StopAmbientEffect(int fade) override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->StopAmbientEffect(fade);
    }
    void UnloadEffects() override
    {
        if (CSoundManager* sound = GetAppSoundManager())
            sound->UnloadEffects();
    }
};

CAppDialogSound g_appSound;
IDialogSound* g_sound = nullptr;

} // namespace

// Callers restore the earlier sound by passing the answer back: the first installation answers
// null, and installing null brings back the built-in object. Nothing is deleted here, so ownership
// stays with the caller.
IDialogSound* SetDialogSound(IDialogSound* sound)
{
    IDialogSound* previous = g_sound;
    g_sound = sound;
    return previous;
}

// An installed object must outlive its installation, as this reference points straight at it.
IDialogSound& GetDialogSound()
{
    return g_sound ? *g_sound : g_appSound;
}

/*
 * Lets the sound manager read and change the music, effect and movie switches by forwarding each
 * call to the game configuration or its setter functions.
 */
#include "world/store/SoundSettings.h"

#include "framework/media/SoundServices.h"
#include "world/store/GameConfig.h"

namespace {

class CGameConfigSoundSettings : public ISoundSettings {
public:
    int GetPlayBGM() override { return GetGameConfig().GetPlayBGM(); }
    int GetPlaySound() override { return GetGameConfig().GetPlaySound(); }
    int GetPlayMovie() override { return GetGameConfig().GetPlayMovie(); }
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    void SetPlayBGM(int on) override { ::SetPlayBGM(on); }
    void SetPlaySound(int on) override { ::SetPlaySound(on); }
    void SetPlayMovie(int on) override { ::SetPlayMovie(on); }
};

} // namespace

void InstallGameConfigSoundSettings()
{
    // Static, so the address handed over stays valid after this function returns.
    static CGameConfigSoundSettings settings;
    SetSoundSettings(&settings);
}

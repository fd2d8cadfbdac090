// The sound manager's three switches read from and written to the settings object.
#include "world/store/SoundSettings.h"

#include <gtest/gtest.h>

#include "framework/media/SoundServices.h"
#include "world/store/GameConfig.h"

TEST(SoundSettings, SwitchesAreTheSettingsObjectsOwn)
{
    CGameConfig& config = GetGameConfig();
    // The config object outlives this test, so the switches found here are kept and put back at
    // the end.
    const int bgm = config.GetPlayBGM(), sound = config.GetPlaySound(), movie = config.GetPlayMovie();
    InstallGameConfigSoundSettings();
    ISoundSettings* settings = GetSoundSettings();
    ASSERT_NE(settings, nullptr);
    config.SetPlayBGM(1);
    config.SetPlaySound(0);
    config.SetPlayMovie(1);
    EXPECT_EQ(settings->GetPlayBGM(), 1);
    EXPECT_EQ(settings->GetPlaySound(), 0);
    EXPECT_EQ(settings->GetPlayMovie(), 1);
    // Each switch is flipped through the interface and read back from the config, so a settings
    // object that kept its own copy would fail.
    settings->SetPlayBGM(0);
    settings->SetPlaySound(7); // any other value than 0 is on
    settings->SetPlayMovie(0);
    EXPECT_EQ(config.GetPlayBGM(), 0);
    EXPECT_EQ(config.GetPlaySound(), 1);
    EXPECT_EQ(config.GetPlayMovie(), 0);
    // Null uninstalls the settings, so later tests do not inherit them.
    SetSoundSettings(nullptr);
    config.SetPlayBGM(bgm);
    config.SetPlaySound(sound);
    config.SetPlayMovie(movie);
}

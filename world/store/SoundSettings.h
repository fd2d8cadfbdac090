// The player's music, effect and movie switches of the settings object, as
// the sound manager reads and writes them.
#pragma once

// Makes the settings object the sound manager's source of its three switches.
void InstallGameConfigSoundSettings();

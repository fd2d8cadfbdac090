// The scenes above the application shell as far as they exist: the program
// installs them into the game flow at start.
#pragma once

void InstallGameScenes();

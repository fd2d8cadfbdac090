// The answers the program installs before its application runs: the world's
// records, the message engine, the screens, the sound settings, the scenes
// and the main map view reach one another through them. The game program
// calls it once at start; tests that run the whole game do the same.
#pragma once

void InstallProgramServices();

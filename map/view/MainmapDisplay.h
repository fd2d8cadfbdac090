// The main map view's answers to the layers below it: the display requests'
// main map (records appended to the view's animation queue, or the view
// changed at once), the game processes' main map (playback, the view and
// its panel at once, the records of the turn) and the world records' map
// pictures (rebuilt, taken away and announced through the display requests,
// so that they are queued while queued display is on and done at once
// otherwise).
#pragma once

// Installs the four answers (the display requests' IMainMapDisplay, the
// processes' IProcessMapView, the world records' IMapObjectView and the
// menus' IMenuMapPump, which pumps the frames of the main map view while a
// menu is open); the program does it at start.
void InstallMainmapDisplay();
// Takes them back where they are still installed.
void WithdrawMainmapDisplay();

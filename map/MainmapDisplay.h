// The main map view's answers to the layers below it: the display requests'
// main map (records appended to the view's animation queue, or the view
// changed at once) and the world records' map pictures (rebuilt, taken away
// and announced through the display requests, so that they are queued while
// queued display is on and done at once otherwise).
#pragma once

// Installs both answers (the display requests' IMainMapDisplay and the world
// records' IMapObjectView); the program does it at start.
void InstallMainmapDisplay();
// Takes them back where they are still installed.
void WithdrawMainmapDisplay();

// Two program-wide words of the main map view that its motion objects read:
// the hold flag, set while the main panel keeps the map's story waiting
// (the view sets and clears it; marching figures stand still meanwhile), and
// the overlay-pass flag, set while the view draws the unit figures a second
// time over the facilities that cover them (the figures then draw their
// silhouettes only).
#pragma once

#include "platform/win32/Types.h"

BOOL GetMapHoldFlag();
void SetMapHoldFlag(BOOL hold);

BOOL IsUnitOverlayPass();
void SetUnitOverlayPass(BOOL on);

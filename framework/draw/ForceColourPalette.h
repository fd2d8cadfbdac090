// The one colour table of the forces' colours, shared by everything that
// marks a force by its colour (the colour swatches of menus and lists, the
// small maps): entry k + 1 is the colour of force colour index k (0..49) and
// entry 51 the colour of no owner (index 50). The colours are the program's
// own: fifty hues far apart from one another, and grey for no owner.
#pragma once

#include "framework/draw/DibFormat.h"

constexpr int kForceColourCount = 51; // indices 0..49 and 50 for none
constexpr int kNoForceColour = 50;

// The 256 entries.
const RGBQUAD* GetForceColourPalette();
// The colour (0x00BBGGRR) of force colour index 0..50; any other index is 50's.
DWORD GetForceColour(int colourIndex);

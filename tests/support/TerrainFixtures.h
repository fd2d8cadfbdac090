// Synthetic terrain pictures for tests and benchmarks of the map ground:
// every terrain sheet the ground registers gets pixels and every terrain
// palette colours, with shapes simple enough to predict pixel by pixel.
//   textures   192 x 64 (repeating every 128 columns), pixel (x, y) =
//              (sheet x 7 + x + 2y) & 255 through a palette of distinct colours;
//   own masks  (10806 + 9 x lifts) 64 x 32 diamonds of value 1, with a hole
//              of four zero pixels in the middle of row 16;
//   blend masks 128 x 64, value 1 + (x + y) mod 200 over a quarter of a
//              64 x 32 diamond (edge directions 1..4) or a 32 x 16 diamond
//              in a corner (5..8), else 0; their palette's entry i is
//              (i, i, i), the blend level i;
//   the rest   water strips of six 64 x 32 frames, 128 x 64 bridges, 96 x 64
//              decorations, the 384 x 192 border fill and 16 x 16 markers.
#pragma once

#include "platform/win32/Types.h"

constexpr int kSyntheticTextureWidth = 192;
constexpr int kSyntheticTextureHeight = 64;

// Fills the sheets 10000..11069 that are registered (register them first)
// and the palettes 89..114.
void FillSyntheticTerrainSheets();
// The texture pixel of a sheet at (x, y) of the sheet, and its palette colour.
BYTE SyntheticTexturePixel(int sheet, int x, int y);

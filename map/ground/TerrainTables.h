// The terrain's placement and mask tables, shared by the records' drawing
// and the tests that check it.
#pragma once

#include "platform/win32/Types.h"

class CDIB;
class CVisualObject;
class CVisualObjectList;

// (dx, dy) of a tile draw: by corner lift bits and column (0 the own tile,
// else the blend direction 1..8).
POINT GetTilePlacement(int lift, int column);
// 10 pixels more upward for lift bits 14, else 0.
int GetTileExtraShift(int lift);
// The mask sheet of a draw: the own tile's, or the blend's by direction;
// squares without lifts take the two flat transition groups by the flags.
int GetLandMask(int lift, int flags, int direction);

// The non-negative remainder of a map pixel coordinate in a picture's
// repeat (pictures repeat across the map in both directions).
int WrapPixel(int value, int period);
// Puts the drawable (its reference taken over) on the list as a still object
// of the ground: no owner, frame none.
CVisualObject* AddGroundObject(CVisualObjectList* list, CDIB* sprite, LONG x, LONG y, LONG depth, LONG key);

// The square a unit is moved to when it must leave a facility: of the
// squares the whole-map unit search reaches from an object, the nearest one
// that suits. Most answers lie beside the unit, so the squares around it are
// looked at first, nearest first, and a short walk over the map's open
// squares shows that the search would reach the one found; only when that
// does not settle it does the whole search run.
#pragma once

#include <functional>

#include "platform/win32/Types.h"

class CMapObjectData;
class CSquareData;

// Of the squares that CUnitSquareMapping run from the object (no target)
// reaches within its limit, the one without walls that the test accepts
// (given the square's centre in map units) and that lies nearest to the
// origin square (map distance between the squares' centres); of equal
// distances the first in square order. Without a valid origin every
// distance counts as equal. Null when no square suits.
CSquareData* FindNearestReachedSquare(
    CMapObjectData* from, CSquareData* origin, const std::function<bool(POINT centre)>& accepts);

// How a unit stands on the main map: its soldiers are drawn as small
// figures in five groups (the centre, the two sides across and the two sides
// along the facing), fewer or more of them by the unit's size level; each
// figure kind has a picture cell of its own size and an anchor for the
// unit's flag in each of the eight directions. The unit's figure kind (its
// "type", 0..19) decides the figures' class: foot (0), mounted (1) or large
// (2, engines and vessels).
#pragma once

#include "platform/win32/Types.h"

constexpr int kUnitFigureKinds = 20;
constexpr int kUnitSizeLevels = 7;
constexpr int kUnitFigureGroups = 5;

// 0, 1 or 2 for a type 0..19; a type of class 0 counts as class 2 when the
// type of group 0 is of class 2. -1 outside 0..19.
int GetUnitClass(int type, int groupZeroType);
// The figures of a group at a size level: the front count for group 0, the
// rear count for groups 1..4; 0 for a level, group or type outside the table.
int GetUnitFigureCount(int sizeLevel, int group, int type, int groupZeroType);
// Where figure index of the group stands, as an offset from the unit's
// position; false (point unchanged) when the type is outside 0..19, the
// level or group outside the table, or the index not below the count.
BOOL GetUnitFigureOffset(POINT& point, int sizeLevel, int type, int group, int index, int groupZeroType);
// The figure picture's cell size (the point of the cell that stands on the
// map point); (0, 0) outside 0..19.
SIZE GetUnitCellSize(int type);
// Adds the flag's anchor for the type and direction (0..7) to the point and
// the depth; type 19 has a second set of anchors (alternate). False,
// nothing changed, for a type outside 0..19 or a direction outside 0..7.
BOOL GetUnitFlagAnchor(int& x, int& y, int& depth, int type, int direction, BOOL alternate);

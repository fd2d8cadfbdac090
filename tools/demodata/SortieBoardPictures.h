// The demo pictures of the sortie's formation board: each formation's three
// board pictures (sheets 915-965; plain, member and drop-target looks, each
// a 3 x 3 grid of 144 x 88 cells), the officer markers (966, the
// commander's 967: a normal and a highlighted face side by side), the
// vision fans by display kind (968-979) and the board's background (980).
#pragma once

#include "tools/demodata/PictureArt.h"

namespace demodata {

// The sheet's picture when it is one of theirs; false for any other sheet.
bool DrawSortieBoardSheet(int sheet, Canvas* out);

} // namespace demodata

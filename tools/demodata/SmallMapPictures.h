// The small overview maps' resident sheets (999-1219 hold their markers,
// backgrounds and layers), drawn from the demo map so that the markers fall
// on its land: every square shows at the small map's projection
// (2 (x - y) + 401, x + y) of the main screen.
#pragma once

#include <optional>

#include "tools/demodata/PictureArt.h"

namespace demodata {

// The sheet's picture when it is one of the small maps' own, else nothing.
std::optional<Canvas> DrawSmallMapSheet(int sheet);

} // namespace demodata

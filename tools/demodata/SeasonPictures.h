// The pictures of the change of season and of the map's status icons: the
// flash that covers the map, the season badges behind the season's name and
// the icons' eight frames.
#pragma once

#include "tools/demodata/PictureArt.h"
#include "tools/demodata/PictureLayout.h"

namespace demodata {

// The flash covers the whole screen; the slide show centres it there.
constexpr Size kMapCover {1024, 768};
constexpr int kFirstMapCover = 10968; // 10968..10971: a growing glow, then the whole cover
// The season badge: the season's name (16 x 16) stands 6 pixels in from its
// left and 7 from its top, in the season change as on the main panel.
constexpr Size kSeasonBadge {28, 30};
constexpr int kFirstSeasonBadge = 6039; // 6039..6042, seasons 0..3
// The status icons 1246..1250: one row of 8 cells of this size.
constexpr int kFirstStatusIcon = 1246;
constexpr int kLastStatusIcon = 1250;

// Stage 0..3 of the flash: a grey glow (drawn additively) around the centre,
// the last one reaching every corner.
Canvas DrawMapCover(int stage);
Canvas DrawSeasonBadge(int season);
// Frame 0..7 of status icon 0..4 into a cell: the badge swells over frames
// 0..3 and rests on the swollen form after them.
void DrawStatusIconFrame(Canvas& c, int x, int y, int w, int h, int icon, int frame);

} // namespace demodata

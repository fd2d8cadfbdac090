// The demo pictures of the information panels, drawn in the sizes the
// panels build from them: the side list's frames (53-58), the framed
// plates' nine parts (59-67), the label and value plates (69-77, 95-97,
// 101-103), the separators (78-83), the name plates (90-92), the frames
// behind faces, items and cards (87-89, 93, 94, 98, 99), the related-list
// button (100), the tactic badges (104-112), the title's small fields
// (114, 115) and the unit panel's board (982); and the editor's frame, plates, map picture and label plates
// (1282, 1285-1292, 1303-1310, 1360-1364), its controls' plates (1254,
// 1263-1274, 1284, 1293, 1327-1359), decorations (1365, 1366) and the
// start-up layout's background and panel rims (1368, 1255-1262).
#pragma once

#include "tools/demodata/PictureArt.h"

namespace demodata {

// The sheet's picture when it is one of theirs; false for any other sheet.
bool DrawInfoPanelSheet(int sheet, Canvas* out);

} // namespace demodata

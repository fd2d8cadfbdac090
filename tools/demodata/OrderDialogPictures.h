// The demo pictures of the order dialogs' own controls: the two picture
// buttons' five states (sheets 181 and 182), the separator line (185) and
// the toggle button's caps and middles (190-198).
#pragma once

#include "tools/demodata/PictureArt.h"

namespace demodata {

// The sheet's picture when it is one of theirs; false for any other sheet.
bool DrawOrderDialogSheet(int sheet, Canvas* out);

} // namespace demodata

// The battle scene's picture and palette archives and the dynamic effects'
// overlays, with every record the scene's tables name.
#pragma once

#include <vector>

#include "tools/demodata/Pictures.h"

namespace demodata {

void AddZoomInArchives(std::vector<PictureArchiveFile>& files);

} // namespace demodata

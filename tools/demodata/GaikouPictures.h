// The diplomacy scene's picture and palette archives, with every record the
// scene reads.
#pragma once

#include <vector>

#include "tools/demodata/Pictures.h"

namespace demodata {

void AddGaikouArchives(std::vector<PictureArchiveFile>& files);

} // namespace demodata

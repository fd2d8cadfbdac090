// The duel scene's picture and palette archives, with every record the
// scene reads.
#pragma once

#include <vector>

#include "tools/demodata/Pictures.h"

namespace demodata {

void AddIkkiArchives(std::vector<PictureArchiveFile>& files);

} // namespace demodata

// The demo pictures of the screens around a game: the start-up view and
// main menu, the gallery and the music room, the title, the ending's sheets
// and the maker's logo shown at closing.
#pragma once

#include <vector>

#include "tools/demodata/Pictures.h"

namespace demodata {

void AddStartupArchives(std::vector<PictureArchiveFile>& files);

// A sheet of the tutorial and story screens' range of "G_Start2.r7" (the
// archive itself is written with the alternate-look pictures it also holds).
picarchive::Picture DrawStart2Sheet(int sheet);

} // namespace demodata

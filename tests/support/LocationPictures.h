// A location-picture archive ("G_LocMVX.r7") for tests: stage 0's two
// pictures, the ending's and the time-up's (64..67), with their six
// palettes. The other stages' records hold one-pixel blanks, so that the
// records keep their places.
#pragma once

#include <string>

// Writes the archive at the path; false when it could not be written.
bool WriteLocationPictureArchive(const std::string& path);

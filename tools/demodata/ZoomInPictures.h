// The battle scene's picture and palette archives and the dynamic effects'
// overlays, with every record the scene's tables name.
#pragma once

#include <vector>

#include "tools/demodata/PictureArt.h"
#include "tools/demodata/Pictures.h"

namespace demodata {

void AddZoomInArchives(std::vector<PictureArchiveFile>& files);

// Frames cells of size x size side by side: a round effect that grows and fades.
Canvas EffectStrip(int frames, int size, int r, int g, int b);
// The general colours with colour 0 clear, for scenes that draw through
// each colour's own opacity.
picarchive::Palette ClearZeroPalette();

} // namespace demodata

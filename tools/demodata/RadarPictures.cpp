/*
 * Paints a square of diamond-shaped rings that darken outwards from the centre pixel and saves it
 * as a bitmap in the data folder. A failed create or save returns false with the reason in error.
 */
#include "tools/demodata/RadarPictures.h"

#include <cstdlib>

#include "framework/draw/MemDIB.h"

namespace demodata {

namespace {

constexpr int kRadius = 25;
constexpr int kSide = 2 * kRadius + 1;

} // namespace

bool WriteRadarTemplate(const std::string& dataFolder, std::string& error)
{
    CMemDIB dib;
    if (!dib.Create(24, kSide, kSide, nullptr, true)) {
        error = "cannot make the radar chart template";
        return false;
    }
    // Rings from a bright centre to a darker rim, so that the cut shows.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int ring = std::abs(x - kRadius) + std::abs(y - kRadius);
            // The corners lie at ring 50, so level runs from 240 down to 90 and the unsigned value
            // cannot wrap.
            const DWORD level = static_cast<DWORD>(240 - 3 * ring);
            dib.SetPixel(x, y, (level / 3) << 16 | (level * 2 / 3) << 8 | level);
        }
    const std::string path = dataFolder + "/G_Radar.r7";
    if (!dib.SaveFile(path.c_str())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace demodata

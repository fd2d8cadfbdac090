/*
 * Writes one picture per template index: the index picks both the file name and the radius, and a
 * shaded diamond is drawn into a fresh bitmap before it is saved. The first failure ends the loop,
 * so templates written before it stay on disk.
 */
#include "tools/demodata/RadarTemplates.h"

#include <cstdlib>

#include "framework/draw/MemDIB.h"
#include "framework/draw/RadarChart.h"

namespace demodata {

namespace {

constexpr const char* kNames[kRadarTemplateCount] = {"G_Radar.r7", "G_RadarL.r7", "G_RadarM.r7"};

} // namespace

bool WriteRadarTemplates(const std::string& dataFolder, std::string& error)
{
    for (int t = 0; t < kRadarTemplateCount; ++t) {
        const int r = RadarTemplateRadius(t);
        const int side = 2 * r + 1;
        CMemDIB dib;
        if (!dib.Create(24, side, side, nullptr, true)) {
            error = std::string("cannot make ") + kNames[t];
            return false;
        }
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int distance = std::abs(x - r) + std::abs(y - r);
                BYTE* p = dib.PixelAddress(x, y);
                if (!p || distance > r)
                    continue;
                // Blue, green, red: bright at the centre, deeper at the rim.
                const int shade = 255 - 128 * distance / r;
                // Shade falls from 255 at the centre to 127 at distance r, so the three bytes go
                // from 85, 255, 127 to 42, 127, 63.
                p[0] = static_cast<BYTE>(shade / 3);
                p[1] = static_cast<BYTE>(shade);
                p[2] = static_cast<BYTE>(shade / 2);
            }
        const std::string path = dataFolder + "/" + kNames[t];
        if (!dib.SaveFile(path.c_str())) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace demodata

/*
 * Draws a radial grey glow, a badge of nested ellipses and a disc-shaped icon frame as palette
 * indices. The first two return a canvas of their own, while the icon frame is painted into a cell
 * of the caller's canvas. Stage, season and icon are clamped before they index a table, so a
 * number out of range takes the nearest entry.
 */
#include "tools/demodata/SeasonPictures.h"

#include <algorithm>
#include <cmath>

namespace demodata {

namespace {

// The general palette's greys run 1 (black) to 15 (white).
constexpr int kDarkestGrey = 1;
constexpr int kGreySteps = 14;
const std::uint8_t kBorder = 1, kWhite = 15;

// The season's colour: spring green, summer blue, autumn orange, winter white.
constexpr int kSeasonColours[4][3] = {{120, 200, 90}, {70, 150, 220}, {230, 140, 50}, {225, 230, 240}};
// The status icons' colours.
constexpr int kIconColours[5][3] = {{230, 60, 40}, {240, 200, 40}, {70, 160, 230}, {120, 210, 90}, {200, 110, 220}};

} // namespace

Canvas DrawMapCover(int stage)
{
    Canvas c(kMapCover.width, kMapCover.height);
    const double reach[4] = {160, 320, 520, 800};
    const double radius = reach[std::clamp(stage, 0, 3)];
    const double cx = kMapCover.width / 2.0, cy = kMapCover.height / 2.0;
    for (int y = 0; y < kMapCover.height; ++y)
        for (int x = 0; x < kMapCover.width; ++x) {
            // Grey falls linearly from 15 at the centre towards 1 at the radius. At stage 3 a
            // corner is 640 pixels out and gets 1 + round(14 * 160 / 800) = 4.
            const double d = std::hypot(x - cx, y - cy);
            if (d < radius)
                c.Set(x, y, static_cast<std::uint8_t>(kDarkestGrey + std::lround(kGreySteps * (radius - d) / radius)));
        }
    return c;
}

Canvas DrawSeasonBadge(int season)
{
    const int* rgb = kSeasonColours[std::clamp(season, 0, 3)];
    Canvas c(kSeasonBadge.width, kSeasonBadge.height);
    const int w = kSeasonBadge.width, h = kSeasonBadge.height;
    c.Ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kBorder);
    c.Ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, CubeColour(rgb[0], rgb[1], rgb[2]));
    c.Ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, CubeColour(rgb[0] / 2, rgb[1] / 2, rgb[2] / 2));
    return c;
}

void DrawStatusIconFrame(Canvas& c, int x, int y, int w, int h, int icon, int frame)
{
    const int* rgb = kIconColours[std::clamp(icon, 0, 4)];
    const int swell = std::min(frame, 3);
    // A 32 x 32 cell gives radii 8, 10, 12 and 14 for frames 0..3, then stays at 14. The floor of
    // 2 leaves the inner disc a radius of at least 1.
    const int r = std::max(2, std::min(w, h) / 4 + 2 * swell);
    const int cx = x + w / 2, cy = y + h / 2;
    c.Disc(cx, cy, r, kBorder);
    c.Disc(cx, cy, r - 1, CubeColour(rgb[0], rgb[1], rgb[2]));
    // The icon's sign: a bar, a cross or a dot by its number.
    const int arm = std::max(1, r / 2);
    c.FillRect(cx - arm, cy - 1, 2 * arm, 2, kWhite);
    // Odd icons cross the bar with an upright; even ones keep the bar alone.
    if (icon % 2)
        c.FillRect(cx - 1, cy - arm, 2, 2 * arm, kWhite);
}

} // namespace demodata

#include "tools/demodata/SmallMapPictures.h"

#include <cmath>
#include <vector>

#include "framework/draw/ForceColourPalette.h"
#include "tools/demodata/DemoWorld.h"

namespace demodata {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr int kPlacementHeight = 480;
constexpr std::uint8_t kBorderLine = 64; // opaque on every layer palette
constexpr std::uint8_t kRiverLine = 65;
constexpr int kWaterFirst = 10; // the demo's water kinds: 9, 10, 12, 15, 16
constexpr int kNoRegion = 0xFFFF;

bool IsWaterKind(int terrain)
{
    return terrain == 9 || terrain == kWaterFirst || terrain == 12 || terrain == 15 || terrain == 16;
}

const std::vector<ScenarioSquare>& DemoSquares()
{
    static const std::vector<ScenarioSquare> squares = MakeDemoScenario().squares;
    return squares;
}

// The square a pixel of the small map shows, or null off the map: the
// projection's inverse, x - y = (px - 401) / 2 and x + y = py.
const ScenarioSquare* SquareAt(int px, int py)
{
    const double u = (px - 401) / 2.0;
    const int x = static_cast<int>(std::lround((py + u) / 2.0));
    const int y = static_cast<int>(std::lround((py - u) / 2.0));
    if (x < 0 || y < 0 || x >= kDemoMapSize || y >= kDemoMapSize)
        return nullptr;
    return &DemoSquares()[static_cast<size_t>(y * kDemoMapSize + x)];
}

// The land under the sea.
Canvas DrawLand(int height)
{
    Canvas c(kWidth, height, CubeColour(0, 51, 102));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < kWidth; ++px)
            if (const ScenarioSquare* q = SquareAt(px, py))
                c.Set(px, py,
                    IsWaterKind(q->terrain) ? CubeColour(51, 102, 204)
                        : q->height > 1     ? CubeColour(153, 153, 102)
                                            : CubeColour(102, 153, 51));
    return c;
}

// The territories: city c's region as c + 1, a line where regions meet.
Canvas DrawTerritories(int height)
{
    Canvas c(kWidth, height, 0);
    auto regionAt = [](int px, int py) {
        const ScenarioSquare* q = SquareAt(px, py);
        return q && q->region != kNoRegion && q->region < kDemoCityCount ? q->region + 1 : 0;
    };
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < kWidth; ++px) {
            const int v = regionAt(px, py);
            if (!v)
                continue;
            const bool edge = regionAt(px + 1, py) != v || regionAt(px, py + 1) != v;
            c.Set(px, py, edge && regionAt(px + 1, py) && regionAt(px, py + 1) ? kBorderLine
                                                                                 : static_cast<std::uint8_t>(v));
        }
    return c;
}

// The rivers and lakes as opaque lines over the territories.
Canvas DrawWaterLayer(int height)
{
    Canvas c(kWidth, height, 0);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < kWidth; ++px)
            if (const ScenarioSquare* q = SquareAt(px, py); q && IsWaterKind(q->terrain))
                c.Set(px, py, kRiverLine);
    return c;
}

std::uint8_t ForceCube(int colourIndex)
{
    const DWORD rgb = GetForceColour(colourIndex);
    return CubeColour(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
        static_cast<int>((rgb >> 16) & 0xFF));
}

// A list map's city marker: four 8 x 8 cells for the states normal,
// current, pressed and disabled.
Canvas DrawListMarker(int colourIndex)
{
    Canvas c(32, 8);
    const std::uint8_t fill = ForceCube(colourIndex);
    const std::uint8_t rims[4] = {CubeColour(0, 0, 0), CubeColour(255, 255, 255), CubeColour(255, 255, 0),
        CubeColour(102, 102, 102)};
    for (int state = 0; state < 4; ++state) {
        c.FillRect(8 * state, 0, 8, 8, rims[state]);
        c.FillRect(8 * state + 2, 2, 4, 4, state == 3 ? rims[3] : fill);
    }
    return c;
}

Canvas DrawSquareMarker(int side, int colourIndex)
{
    Canvas c(side, side, CubeColour(0, 0, 0));
    c.FillRect(1, 1, side - 2, side - 2, ForceCube(colourIndex));
    return c;
}

Canvas DrawRing()
{
    Canvas c(16, 16);
    c.Disc(8, 8, 7, CubeColour(255, 255, 0));
    c.Disc(8, 8, 5, 0);
    return c;
}

} // namespace

std::optional<Canvas> DrawSmallMapSheet(int sheet)
{
    if (sheet >= 999 && sheet <= 1049) // facility markers
        return DrawSquareMarker(6, sheet - 999);
    if (sheet >= 1050 && sheet <= 1101) // the main screen's city markers
        return DrawSquareMarker(8, sheet - 1050);
    if (sheet >= 1103 && sheet <= 1154) // the list maps' city markers
        return DrawListMarker(sheet - 1103);
    if (sheet >= 1170 && sheet <= 1219) // unit markers
        return DrawSquareMarker(4, sheet - 1170);
    switch (sheet) {
    case 1155:
        return DrawRing();
    case 1161:
        return DrawTerritories(kHeight);
    case 1162:
        return DrawWaterLayer(kHeight);
    case 1163:
        return DrawLand(kHeight);
    case 1164: { // the placement template's inset
        Canvas inset(64, 64, CubeColour(0, 51, 102));
        inset.Disc(32, 32, 20, CubeColour(102, 153, 51));
        return inset;
    }
    case 1165:
        return DrawTerritories(kPlacementHeight);
    case 1166:
        return DrawWaterLayer(kPlacementHeight);
    case 1167:
        return DrawLand(kPlacementHeight);
    default:
        return std::nullopt;
    }
}

} // namespace demodata

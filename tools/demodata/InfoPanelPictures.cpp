#include "tools/demodata/InfoPanelPictures.h"

#include <algorithm>

namespace demodata {

namespace {

const std::uint8_t kFrameDark = CubeColour(60, 40, 20);
const std::uint8_t kFrameLight = CubeColour(220, 190, 120);
const std::uint8_t kFill = CubeColour(40, 40, 60);

// A face with a bevel: the pieces of plates and frames.
Canvas Face(int width, int height, std::uint8_t face, bool bevel = true)
{
    Canvas c(width, height, face);
    if (bevel)
        c.Bevel(0, 0, width, height, kFrameLight, kFrameDark);
    return c;
}

// One piece of a three-part plate: the ends carry the bevel's side.
Canvas PlatePart(int part, int width, int height, std::uint8_t face)
{
    Canvas c(width, height, face);
    c.FillRect(0, 0, width, 1, kFrameLight);
    c.FillRect(0, height - 1, width, 1, kFrameDark);
    if (part == 0)
        c.FillRect(0, 0, 1, height, kFrameLight);
    if (part == 2)
        c.FillRect(width - 1, 0, 1, height, kFrameDark);
    return c;
}

// A piece of a nine-part frame: 0 top left, 1 top, 2 top right, 3 left,
// 4 right, 5 bottom left, 6 bottom, 7 bottom right, 8 the fill. Corners and
// edges are `edge` pixels thick, edges and the fill 16 long.
Canvas FramePiece(int piece, int edge, std::uint8_t fill)
{
    if (piece == 8)
        return Canvas(16, 16, fill);
    const bool corner = piece == 0 || piece == 2 || piece == 5 || piece == 7;
    const bool across = piece == 1 || piece == 6;
    Canvas c(corner || !across ? edge : 16, corner || across ? edge : 16, fill);
    if (piece <= 2)
        c.FillRect(0, 0, c.Width(), 2, kFrameLight);
    if (piece >= 5)
        c.FillRect(0, c.Height() - 2, c.Width(), 2, kFrameDark);
    if (piece == 0 || piece == 3 || piece == 5)
        c.FillRect(0, 0, 2, c.Height(), kFrameLight);
    if (piece == 2 || piece == 4 || piece == 7)
        c.FillRect(c.Width() - 2, 0, 2, c.Height(), kFrameDark);
    return c;
}

// The nine parts of the framed plates (59 the fill, 60-67 the rim): 8 pixels thick.
Canvas FramePart(int sheet)
{
    return FramePiece(sheet == 59 ? 8 : sheet - 60, 8, kFill);
}

// Four button states side by side, each `width` wide: normal, highlighted,
// down, disabled.
Canvas States(int width, int height, int red, int green, int blue)
{
    Canvas c(4 * width, height);
    static constexpr int kLift[4] = {0, 40, -20, -50};
    for (int s = 0; s < 4; ++s) {
        const auto level = [s](int v) { return std::clamp(v + kLift[s], 0, 255); };
        c.Blit(Face(width, height, CubeColour(level(red), level(green), level(blue))), s * width, 0);
    }
    return c;
}

// The editor's controls and decorations: the start-up close and back plates
// (1254), the start-up panels' rims (1255-1262), value plate (1263) and
// label plates (1264-1274), the in-game × and ？ (1284, 1293), value plate
// (1325 its body, 1326 its right end), the in-game
// label plates' three parts for eleven looks (1327-1359), the chart's
// backdrop (1365), the face's frame (1366) and the start-up background (1368).
bool DrawEditorControlSheet(int sheet, Canvas* out)
{
    if (sheet == 1254)
        *out = States(104, 56, 120, 80, 50);
    else if (sheet >= 1255 && sheet <= 1262)
        *out = FramePiece(sheet - 1255, 12, CubeColour(90, 70, 40));
    else if (sheet == 1263)
        *out = Face(68, 24, CubeColour(30, 30, 40));
    else if (sheet == 1325 || sheet == 1326)
        *out = PlatePart(sheet == 1325 ? 1 : 2, 8, 24, CubeColour(30, 30, 40));
    else if (sheet >= 1264 && sheet <= 1274)
        *out = States(56, 28, 60 + 15 * (sheet - 1264), 70, 110 - 5 * (sheet - 1264));
    else if (sheet == 1284 || sheet == 1293)
        *out = States(40, 36, sheet == 1284 ? 150 : 60, 60, sheet == 1284 ? 50 : 140);
    else if (sheet >= 1327 && sheet <= 1359) {
        // Each part holds four states of 8 pixels; the look's colour runs through its three.
        const int look = (sheet - 1327) / 3, part = (sheet - 1327) % 3;
        Canvas c(32, 28);
        static constexpr int kLift[4] = {0, 40, -20, -50};
        for (int s = 0; s < 4; ++s) {
            const int red = std::clamp(70 + 12 * look + kLift[s], 0, 255);
            const int blue = std::clamp(120 - 8 * look + kLift[s], 0, 255);
            c.Blit(PlatePart(part, 8, 28, CubeColour(red, std::clamp(60 + kLift[s], 0, 255), blue)), 8 * s, 0);
        }
        *out = c;
    } else if (sheet == 1365) {
        Canvas c(128, 130);
        c.Disc(64, 65, 60, CubeColour(70, 90, 120));
        *out = c;
    } else if (sheet == 1366) {
        // Open inside: the face (96 x 120) shows through.
        constexpr int kRim = 4, kWidth = 96 + 2 * kRim, kHeight = 120 + 2 * kRim;
        Canvas c(kWidth, kHeight);
        c.FillRect(0, 0, kWidth, kRim, kFrameLight);
        c.FillRect(0, kHeight - kRim, kWidth, kRim, kFrameDark);
        c.FillRect(0, 0, kRim, kHeight, kFrameLight);
        c.FillRect(kWidth - kRim, 0, kRim, kHeight, kFrameDark);
        *out = c;
    } else if (sheet == 1368)
        *out = Face(1024, 768, CubeColour(40, 35, 30));
    else
        return false;
    return true;
}

// The editor's pictures: its frame around the dialog (1285-1292 around
// 1282), its plates (1303-1310 around 1360), the picture the map shows in
// (1361) and the display-only rows' label plates (1362-1364).
bool DrawEditorSheet(int sheet, Canvas* out)
{
    const std::uint8_t frameFill = CubeColour(50, 40, 30);
    const std::uint8_t plateFill = CubeColour(60, 60, 80);
    if (sheet == 1282)
        *out = FramePiece(8, 16, frameFill);
    else if (sheet >= 1285 && sheet <= 1292)
        *out = FramePiece(sheet - 1285, 16, frameFill);
    else if (sheet >= 1303 && sheet <= 1310)
        *out = FramePiece(sheet - 1303, 8, plateFill);
    else if (sheet == 1360)
        *out = FramePiece(8, 8, plateFill);
    else if (sheet == 1361)
        *out = Face(522, 266, kFill); // the map (512 x 256) shows 5 pixels inside it
    else if (sheet >= 1362 && sheet <= 1364)
        *out = PlatePart(sheet - 1362, 8, 28, CubeColour(120, 90, 50));
    else
        return DrawEditorControlSheet(sheet, out);
    return true;
}

// A groove along or across: dark over light.
Canvas Separator(int part, bool horizontal)
{
    const int length = part == 1 ? 8 : 4;
    Canvas c(horizontal ? length : 4, horizontal ? 4 : length);
    if (horizontal) {
        c.FillRect(0, 1, length, 1, kFrameDark);
        c.FillRect(0, 2, length, 1, kFrameLight);
    } else {
        c.FillRect(1, 0, 1, length, kFrameDark);
        c.FillRect(2, 0, 1, length, kFrameLight);
    }
    return c;
}

// The related-list button: four states of 120 x 40 side by side.
Canvas RelatedButton()
{
    Canvas c(4 * 120, 40);
    for (int s = 0; s < 4; ++s) {
        const int level = s == 3 ? 90 : s == 1 ? 190 : s == 2 ? 120 : 150;
        c.Blit(Face(120, 40, CubeColour(level, level - 30, 60)), s * 120, 0);
    }
    return c;
}

// A badge: the troop kind's colour with a dark rim.
Canvas Badge(int sheet)
{
    const int k = sheet - 104;
    Canvas c(64, 24, CubeColour(80 + 20 * k, 160 - 10 * k, 60 + 15 * k));
    c.FrameRect(0, 0, 64, 24, kFrameDark);
    return c;
}

} // namespace

bool DrawInfoPanelSheet(int sheet, Canvas* out)
{
    if (sheet >= 53 && sheet <= 58) {
        // The side list's frame: the upper part as tall as 25 rows, the lower a closing strip.
        const int width = sheet <= 54 ? 104 : sheet <= 56 ? 120 : 136;
        *out = sheet % 2 == 1 ? Face(width, 520, kFill) : PlatePart(1, width, 16, kFill);
    } else if (sheet >= 59 && sheet <= 67)
        *out = FramePart(sheet);
    else if (sheet >= 69 && sheet <= 77)
        *out = PlatePart(
            (sheet - 69) % 3, (sheet - 69) % 3 == 1 ? 8 : 16, 24, CubeColour(120 + 30 * ((sheet - 69) / 3), 80, 60));
    else if (sheet >= 78 && sheet <= 83)
        *out = Separator((sheet - 78) % 3, sheet <= 80);
    else if (sheet == 87)
        *out = Face(548, 292, kFill);
    else if (sheet == 88)
        *out = Face(272, 276, kFill);
    else if (sheet == 89)
        *out = Face(408, 236, CubeColour(60, 60, 90));
    else if (sheet >= 90 && sheet <= 92)
        *out = PlatePart(sheet - 90, 8, 28, CubeColour(90, 60, 40));
    else if (sheet == 93 || sheet == 99)
        *out = Face(96, 64, CubeColour(70, 90, 70));
    else if (sheet == 94)
        *out = Canvas(200, 120);
    else if (sheet >= 95 && sheet <= 97)
        *out = PlatePart(sheet - 95, sheet == 96 ? 8 : 4, 24, CubeColour(30, 30, 40));
    else if (sheet == 98)
        *out = Face(120, 64, CubeColour(100, 80, 40));
    else if (sheet == 100)
        *out = RelatedButton();
    else if (sheet >= 101 && sheet <= 103)
        *out = PlatePart(sheet - 101, sheet == 102 ? 8 : 12, 24, CubeColour(140, 110, 50));
    else if (sheet >= 104 && sheet <= 112)
        *out = Badge(sheet);
    else if (sheet == 982)
        *out = Face(500, 290, CubeColour(70, 60, 40)); // the unit panel's board, under its 3 x 3 cells
    else if (sheet == 114 || sheet == 115)
        *out = Face(sheet == 114 ? 70 : 118, 32, CubeColour(80, 50, 30));
    else
        return DrawEditorSheet(sheet, out);
    return true;
}

} // namespace demodata

/*
 * Turns a sheet number into a picture: the public function tests the number ranges and hands the
 * sheet, a flag or an offset within the range to a drawing helper, whose canvas it assigns to the
 * caller's. The helpers share only the size constants and build a whole canvas on each call. An
 * unknown number returns false and leaves the caller's canvas as it was; a known one needs a valid
 * pointer.
 */
#include "tools/demodata/SortieBoardPictures.h"

namespace demodata {

namespace {

constexpr int kCellWidth = 144;
constexpr int kCellHeight = 88;
constexpr int kMarkerWidth = 120;
constexpr int kMarkerHeight = 80;
constexpr int kCutHeight = 30;
constexpr int kCutWidth = 28;
constexpr int kVision = 144;
constexpr int kBackgroundWidth = 512;
constexpr int kBackgroundHeight = 320;

// Look 0 plain ground, 1 a member's post (a banner on it), 2 the drop target.
Canvas DrawBoard(int sheet)
{
    const int look = (sheet - 915) % 3;
    // The tint varies the red of the ground by formation: sheet 919 is formation 1 with look 1, so
    // its tint is 1 * 7 % 40 = 7 and its red 117.
    const int tint = ((sheet - 915) / 3) * 7 % 40;
    Canvas c(3 * kCellWidth, 3 * kCellHeight);
    const std::uint8_t ground = look == 2 ? CubeColour(210, 190, 110) : CubeColour(110 + tint, 130, 80);
    const std::uint8_t edge = CubeColour(40, 50, 30);
    for (int n = 0; n < 9; ++n) {
        const int x = (n % 3) * kCellWidth, y = (n / 3) * kCellHeight;
        c.FillRect(x, y, kCellWidth, kCellHeight, ground);
        c.FrameRect(x, y, kCellWidth, kCellHeight, edge);
        // The drop target carries the banner too, in a brighter red.
        if (look >= 1) {
            c.FillRect(x + kCellWidth / 2 - 2, y + 12, 4, kCellHeight - 24, CubeColour(90, 60, 30));
            c.FillRect(x + kCellWidth / 2 + 2, y + 12, 26, 18, look == 2 ? CubeColour(230, 60, 40) : CubeColour(200, 40, 40));
        }
    }
    return c;
}

// A plate with its two top corners cut off, normal and highlighted.
Canvas DrawMarker(bool commander)
{
    Canvas c(2 * kMarkerWidth, kMarkerHeight);
    for (int face = 0; face < 2; ++face) {
        const int x = face * kMarkerWidth;
        const std::uint8_t body = commander ? CubeColour(face ? 240 : 190, face ? 200 : 150, 60)
                                            : CubeColour(face ? 200 : 140, face ? 170 : 110, face ? 120 : 80);
        c.FillRect(x + kCutWidth, 0, kMarkerWidth - 2 * kCutWidth, kCutHeight, body);
        c.FillRect(x, kCutHeight, kMarkerWidth, kMarkerHeight - kCutHeight, body);
        const std::uint8_t line = CubeColour(30, 20, 10);
        // One row taller than the upper part, so that its bottom line falls on row 30, where the
        // lower frame has its top line.
        c.FrameRect(x + kCutWidth, 0, kMarkerWidth - 2 * kCutWidth, kCutHeight + 1, line);
        c.FrameRect(x, kCutHeight, kMarkerWidth, kMarkerHeight - kCutHeight, line);
    }
    return c;
}

// A fan opening towards the top, its width by the display kind.
Canvas DrawVision(int kind)
{
    Canvas c(kVision, kVision);
    // The fan's half width at the top is 2 * spread: 20 pixels for kind 0, 152 for kind 11. From
    // kind 5 on it exceeds cx = 72, so the top corners lie outside the canvas.
    const int spread = 10 + kind * 6;
    const int cx = kVision / 2, cy = kVision - 12;
    c.Polygon({cx, cx - spread * 2, cx + spread * 2}, {cy, 12, 12}, CubeColour(120, 170, 220));
    c.Disc(cx, cy, 8, CubeColour(200, 40, 40));
    return c;
}

} // namespace

bool DrawSortieBoardSheet(int sheet, Canvas* out)
{
    if (sheet >= 915 && sheet <= 965)
        *out = DrawBoard(sheet);
    else if (sheet == 966 || sheet == 967)
        *out = DrawMarker(sheet == 967);
    else if (sheet >= 968 && sheet <= 979)
        *out = DrawVision(sheet - 968);
    else if (sheet == 980) {
        Canvas c(kBackgroundWidth, kBackgroundHeight);
        c.FillRect(0, 0, kBackgroundWidth, kBackgroundHeight, CubeColour(80, 64, 40));
        c.Bevel(0, 0, kBackgroundWidth, kBackgroundHeight, CubeColour(150, 120, 80), CubeColour(30, 20, 10));
        *out = c;
    } else
        return false;
    return true;
}

} // namespace demodata

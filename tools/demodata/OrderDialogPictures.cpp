#include "tools/demodata/OrderDialogPictures.h"

namespace demodata {

namespace {

constexpr int kButtonStates = 5;
constexpr int kStateWidth = 100;
constexpr int kButtonHeight = 40;
constexpr int kToggleHeight = 32;
constexpr int kTogglePart = 20;

// Normal, under the pointer, pressed, disabled, disabled under the pointer;
// each state a bevelled face with a mark in the middle.
Canvas DrawPictureButton(int sheet)
{
    Canvas c(kButtonStates * kStateWidth, kButtonHeight);
    const int tint = sheet == 181 ? 0 : 60;
    for (int s = 0; s < kButtonStates; ++s) {
        const int x = s * kStateWidth;
        const bool disabled = s >= 3;
        const int level = disabled ? 110 : s == 1 ? 200 : s == 2 ? 120 : 160;
        c.FillRect(x, 0, kStateWidth, kButtonHeight,
            disabled ? CubeColour(level, level, level) : CubeColour(level, level - tint, 80 + tint));
        const std::uint8_t light = CubeColour(240, 240, 240), dark = CubeColour(20, 20, 20);
        if (s == 2)
            c.Bevel(x, 0, kStateWidth, kButtonHeight, dark, light);
        else
            c.Bevel(x, 0, kStateWidth, kButtonHeight, light, dark);
        if (s == 4)
            c.FrameRect(x + 2, 2, kStateWidth - 4, kButtonHeight - 4, CubeColour(240, 200, 60));
        c.Disc(x + kStateWidth / 2, kButtonHeight / 2, 8, disabled ? CubeColour(80, 80, 80) : CubeColour(250, 220, 80));
    }
    return c;
}

// A groove: a dark line over a light one, the rows below left clear.
Canvas DrawSeparator()
{
    Canvas c(16, 8);
    c.FillRect(0, 1, 16, 2, CubeColour(40, 30, 20));
    c.FillRect(0, 3, 16, 1, CubeColour(200, 170, 120));
    return c;
}

// Phase 0 (on: pressed in, lit), 1 (off at rest), 2 (off under the
// pointer), each a left cap, a middle and a right cap.
Canvas DrawTogglePart(int sheet)
{
    const int phase = sheet >= 196 ? 2 : sheet >= 193 ? 0 : 1;
    const int part = (sheet - 190) % 3; // left, middle, right
    Canvas c(kTogglePart, kToggleHeight);
    const std::uint8_t face = phase == 0 ? CubeColour(220, 170, 60)
        : phase == 2                     ? CubeColour(170, 130, 80)
                                         : CubeColour(120, 90, 60);
    const std::uint8_t light = CubeColour(240, 230, 200), dark = CubeColour(30, 20, 10);
    c.FillRect(0, 0, kTogglePart, kToggleHeight, face);
    const std::uint8_t top = phase == 0 ? dark : light, bottom = phase == 0 ? light : dark;
    c.FillRect(0, 0, kTogglePart, 1, top);
    c.FillRect(0, kToggleHeight - 1, kTogglePart, 1, bottom);
    if (part == 0)
        c.FillRect(0, 0, 1, kToggleHeight, top);
    if (part == 2)
        c.FillRect(kTogglePart - 1, 0, 1, kToggleHeight, bottom);
    return c;
}

} // namespace

bool DrawOrderDialogSheet(int sheet, Canvas* out)
{
    if (sheet == 181 || sheet == 182)
        *out = DrawPictureButton(sheet);
    else if (sheet == 185)
        *out = DrawSeparator();
    else if (sheet >= 190 && sheet <= 198)
        *out = DrawTogglePart(sheet);
    else
        return false;
    return true;
}

} // namespace demodata

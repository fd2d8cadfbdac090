#include "framework/draw/ForceColourPalette.h"

#include <array>

namespace {

// A hue (0..359) at full saturation and the brightness, as red, green, blue.
RGBQUAD HueColour(int hue, int brightness)
{
    const int sector = hue / 60, within = hue % 60;
    const int rising = brightness * within / 60, falling = brightness - rising;
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = brightness, g = rising;
        break;
    case 1:
        r = falling, g = brightness;
        break;
    case 2:
        g = brightness, b = rising;
        break;
    case 3:
        g = falling, b = brightness;
        break;
    case 4:
        r = rising, b = brightness;
        break;
    default:
        r = brightness, b = falling;
        break;
    }
    return RGBQUAD {static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

std::array<RGBQUAD, 256> MakePalette()
{
    std::array<RGBQUAD, 256> palette {};
    // Neighbouring indices lie far apart on the colour wheel, and every
    // second one is a little darker, so that forces side by side differ.
    for (int k = 0; k < kNoForceColour; ++k)
        palette[static_cast<size_t>(k + 1)] = HueColour((k * 137) % 360, k % 2 == 0 ? 240 : 176);
    palette[kNoForceColour + 1] = RGBQUAD {128, 128, 128, 0};
    return palette;
}

const std::array<RGBQUAD, 256> g_palette = MakePalette();

} // namespace

const RGBQUAD* GetForceColourPalette()
{
    return g_palette.data();
}

DWORD GetForceColour(int colourIndex)
{
    if (colourIndex < 0 || colourIndex >= kForceColourCount)
        colourIndex = kNoForceColour;
    const RGBQUAD& c = g_palette[static_cast<size_t>(colourIndex + 1)];
    return static_cast<DWORD>(c.rgbRed) | (static_cast<DWORD>(c.rgbGreen) << 8) | (static_cast<DWORD>(c.rgbBlue) << 16);
}

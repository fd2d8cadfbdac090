// A picture registry made in memory, for tests of drawables: pictures are
// registered straight into sheets (no archive) with pixels the test chooses,
// and one palette whose colours are known, so that a pixel of the headless
// screen tells which picture, frame and colour index was drawn.
#pragma once

#include <functional>

#include "framework/draw/BlendMode.h"
#include "framework/draw/FrameBuffer.h"

class CSyntheticPictures {
public:
    // The palette every synthetic picture uses: index 0 is transparent
    // (opacity 0), every other index i opaque (128) with red i, green
    // 255 - i and blue (i * 7) & 0xFF.
    static constexpr int kPalette = 1;

    // A fresh registry (the process-wide one from now on) with the palette set.
    CSyntheticPictures();

    // An 8-bit picture whose pixel (x, y) is pixel(x, y). False when the
    // registry refuses the sheet.
    bool Add(PictureId id, int width, int height, const std::function<BYTE(int x, int y)>& pixel);
    // Every pixel the value.
    bool AddFilled(PictureId id, int width, int height, BYTE value);
    // frames cells side by side of frameWidth x height; cell f filled with
    // value + f (the picture's frames tell themselves apart on screen).
    bool AddFrames(PictureId id, int frameWidth, int height, int frames, BYTE value);

    // The 5:5:5 colour of a palette index as the screen shows it opaque.
    static WORD Colour(BYTE index);

    CFrameBuffer& Registry() { return m_registry; }

private:
    CFrameBuffer m_registry;
};

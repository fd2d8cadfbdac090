// Pictures drawn by code for the demo data: an 8-bit canvas, the palettes it
// draws with, and a few shapes. Everything is a function of its arguments:
// the same call draws the same bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/archive/PictureArchiveWriter.h"

namespace demodata {

// An 8-bit picture being drawn; index 0 is the transparent colour of the
// game's blits.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill = 0);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint8_t Get(int x, int y) const;
    void Set(int x, int y, std::uint8_t c);
    void FillRect(int x, int y, int w, int h, std::uint8_t c);
    void FrameRect(int x, int y, int w, int h, std::uint8_t c);
    // A rectangle shaded from top to bottom over the palette run first..last.
    void Gradient(int x, int y, int w, int h, int first, int last);
    // Raised edges: light on top and left, dark on bottom and right.
    void Bevel(int x, int y, int w, int h, std::uint8_t light, std::uint8_t dark);
    void Disc(int cx, int cy, int r, std::uint8_t c);
    void Ellipse(int cx, int cy, int rx, int ry, std::uint8_t c);
    void Line(int x0, int y0, int x1, int y1, std::uint8_t c);
    // A filled convex polygon (points in order).
    void Polygon(const std::vector<int>& xs, const std::vector<int>& ys, std::uint8_t c);
    // Copies another canvas in, index 0 of the source left out.
    void Blit(const Canvas& from, int x, int y);
    picarchive::Picture ToPicture() const;

private:
    int m_width, m_height;
    std::vector<std::uint8_t> m_pixels;
};

// A repeatable scramble of a few numbers.
unsigned Mix(unsigned a, unsigned b = 0, unsigned c = 0);

// The general palette: 0 black (transparent to the blits), 1..15 greys,
// 16..231 a 6 x 6 x 6 colour cube, 232..255 a warm ramp. Every entry opaque.
picarchive::Palette GeneralPalette();
// Index of the cube colour nearest to r, g, b (each 0..255).
std::uint8_t CubeColour(int r, int g, int b);
// A palette whose entries 1..255 run from dark to light through a base colour.
picarchive::Palette RampPalette(int r, int g, int b);

} // namespace demodata

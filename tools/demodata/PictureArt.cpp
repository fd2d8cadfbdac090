/*
 * Draws palette-index pictures in memory and builds the palettes that give those indices their
 * colours. The shapes end in FillRect or Set, which clip to the canvas, so callers may draw partly
 * outside it. Pixels lie row by row without padding, and ToPicture hands out a copy, so a canvas
 * can be drawn on further afterwards. CubeColour depends on the layout GeneralPalette sets up; the
 * two must change together.
 */
#include "tools/demodata/PictureArt.h"

#include <algorithm>
#include <cstdlib>

namespace demodata {

Canvas::Canvas(int width, int height, std::uint8_t fill)
    : m_width(width)
    , m_height(height)
    , m_pixels(static_cast<size_t>(width) * height, fill)
{
}

// Outside the canvas this gives 0, the transparent index.
std::uint8_t Canvas::Get(int x, int y) const
{
    return x < 0 || y < 0 || x >= m_width || y >= m_height ? 0 : m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::Set(int x, int y, std::uint8_t c)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void Canvas::FillRect(int x, int y, int w, int h, std::uint8_t c)
{
    for (int j = std::max(0, y); j < std::min(m_height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_width, x + w); ++i)
            m_pixels[static_cast<size_t>(j) * m_width + i] = c;
}

void Canvas::FrameRect(int x, int y, int w, int h, std::uint8_t c)
{
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Gradient(int x, int y, int w, int h, int first, int last)
{
    for (int j = 0; j < h; ++j) {
        // Both ends are reached exactly: 5 rows from 16 to 24 give 16, 18, 20, 22, 24. A single
        // row takes first, which avoids dividing by zero.
        const int c = h > 1 ? first + (last - first) * j / (h - 1) : first;
        FillRect(x, y + j, w, 1, static_cast<std::uint8_t>(c));
    }
}

void Canvas::Bevel(int x, int y, int w, int h, std::uint8_t light, std::uint8_t dark)
{
    FillRect(x, y, w, 1, light);
    FillRect(x, y, 1, h, light);
    // Drawn after the light edges, so dark wins the top right and bottom left corners.
    FillRect(x, y + h - 1, w, 1, dark);
    FillRect(x + w - 1, y, 1, h, dark);
}

void Canvas::Disc(int cx, int cy, int r, std::uint8_t c)
{
    Ellipse(cx, cy, r, r, c);
}

void Canvas::Ellipse(int cx, int cy, int rx, int ry, std::uint8_t c)
{
    if (rx <= 0 || ry <= 0)
        return;
    // The ellipse equation multiplied out to stay in integers. With both radii 2, (2, 0) gives 16
    // <= 16 and is drawn; (2, 1) gives 20 and is not.
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (static_cast<long>(i) * i * ry * ry + static_cast<long>(j) * j * rx * rx
                <= static_cast<long>(rx) * rx * ry * ry)
                Set(cx + i, cy + j, c);
}

// Bresenham's line with both end points drawn. From (0, 0) to (2, 1) it sets (0, 0), (1, 1) and
// (2, 1).
void Canvas::Line(int x0, int y0, int x1, int y1, std::uint8_t c)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Taken once, before err changes, so both tests see the same value and a diagonal step can
        // move x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Needs as many ys as xs; fewer than three points draw nothing.
void Canvas::Polygon(const std::vector<int>& xs, const std::vector<int>& ys, std::uint8_t c)
{
    const size_t n = xs.size();
    if (n < 3)
        return;
    const int top = *std::min_element(ys.begin(), ys.end()), bottom = *std::max_element(ys.begin(), ys.end());
    for (int y = std::max(0, top); y <= std::min(m_height - 1, bottom); ++y) {
        // Crossings of the pixel row's centre line with the edges.
        std::vector<double> cross;
        const double cy = y + 0.5;
        for (size_t k = 0; k < n; ++k) {
            const double x0 = xs[k], y0 = ys[k], x1 = xs[(k + 1) % n], y1 = ys[(k + 1) % n];
            // Corners are whole numbers and cy ends in .5, so a row never passes through a corner.
            // Level edges never match, which keeps the division from meeting zero.
            if ((y0 <= cy && y1 > cy) || (y1 <= cy && y0 > cy))
                cross.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(cross.begin(), cross.end());
        // Fills between pairs of crossings, the right end left out: crossings at 0 and 3.5 set
        // pixels 0 to 3.
        for (size_t k = 0; k + 1 < cross.size(); k += 2)
            for (int x = static_cast<int>(cross[k] + 0.5); x < static_cast<int>(cross[k + 1] + 0.5); ++x)
                Set(x, y, c);
    }
}

void Canvas::Blit(const Canvas& from, int x, int y)
{
    for (int j = 0; j < from.Height(); ++j)
        for (int i = 0; i < from.Width(); ++i)
            if (const std::uint8_t c = from.Get(i, j))
                Set(x + i, y + j, c);
}

picarchive::Picture Canvas::ToPicture() const
{
    picarchive::Picture p;
    p.width = m_width;
    p.height = m_height;
    p.bitCount = 8;
    p.pixels = m_pixels;
    return p;
}

unsigned Mix(unsigned a, unsigned b, unsigned c)
{
    // The added constants let b and c take part even when they are 0. Unsigned overflow wraps and
    // is intended; changing a constant changes what is drawn from the result.
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

picarchive::Palette GeneralPalette()
{
    picarchive::Palette p;
    p.bitCount = 8;
    for (int i = 0; i < 256; ++i) {
        int r = 0, g = 0, b = 0;
        if (i >= 1 && i <= 15) {
            r = g = b = i * 17;
        } else if (i >= 16 && i <= 231) {
            // Red counts slowest and blue fastest, in steps of 51: index 16 is an opaque black,
            // 231 white.
            const int k = i - 16;
            r = (k / 36) * 51;
            g = (k / 6 % 6) * 51;
            b = (k % 6) * 51;
        } else if (i >= 232) {
            const int k = i - 232; // 0..23: dark brown to gold
            r = 80 + k * 7;
            g = 40 + k * 7;
            b = 10 + k * 3;
        }
        p.colours[static_cast<size_t>(i)]
            = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 128};
    }
    return p;
}

std::uint8_t CubeColour(int r, int g, int b)
{
    // Rounds to the nearest of six levels: (250, 220, 80) gives 5, 4, 2 and index 222. The result
    // is never below 16, so even black drawn this way is not transparent.
    auto level = [](int v) { return std::clamp((v + 25) / 51, 0, 5); };
    return static_cast<std::uint8_t>(16 + 36 * level(r) + 6 * level(g) + level(b));
}

picarchive::Palette RampPalette(int r, int g, int b)
{
    picarchive::Palette p;
    p.bitCount = 8;
    for (int i = 0; i < 256; ++i) {
        // 1..127 from near black to the colour, 128..255 from it towards white.
        auto channel = [i](int v) { return i < 128 ? v * i / 128 : v + (255 - v) * (i - 128) / 160; };
        p.colours[static_cast<size_t>(i)] = {static_cast<std::uint8_t>(channel(r)),
            static_cast<std::uint8_t>(channel(g)), static_cast<std::uint8_t>(channel(b)), 128};
    }
    return p;
}

} // namespace demodata

/*
 * Keeps the tool's picture as 5:5:5 pixels in memory and paints rectangles, text and icons into
 * it. Frame and Edge are built from Fill, which does their clipping, while DrawIcon clips pixel by
 * pixel. Text and its measurements use the same cached font for a height, so a measured width fits
 * what is drawn. Painting stays in memory until Present hands the whole buffer to the window
 * backend.
 */
#include "platform/toolkit/Canvas.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/win32/Backend.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Icon.h"

namespace tk {

CFontText& GetToolFont(int pixelHeight)
{
    static std::map<int, std::unique_ptr<CFontText>> fonts;
    std::unique_ptr<CFontText>& font = fonts[pixelHeight];
    if (!font) {
        font = std::make_unique<CFontText>();
        font->Load(DefaultOutlineFontFile(), pixelHeight);
    }
    return *font;
}

Canvas& GetCanvas()
{
    static Canvas canvas;
    return canvas;
}

void Canvas::Resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Old pixels are dropped, so the caller has to repaint after a resize. A zero width or height
    // leaves the buffer empty.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, kFace);
}

void Canvas::Fill(const RECT& r, WORD colour)
{
    // Clipping to the canvas lets callers pass rectangles that hang over its edges. A rectangle
    // with right at or before left fills nothing, because the end of each row's span is never
    // before its start.
    const int left = std::max<int>(0, r.left), right = std::min<int>(m_width, r.right);
    const int top = std::max<int>(0, r.top), bottom = std::min<int>(m_height, r.bottom);
    for (int y = top; y < bottom; ++y)
        std::fill(m_pixels.begin() + y * m_width + left, m_pixels.begin() + y * m_width + std::max(left, right), colour);
}

void Canvas::Frame(const RECT& r, WORD colour)
{
    Fill({ r.left, r.top, r.right, r.top + 1 }, colour);
    Fill({ r.left, r.bottom - 1, r.right, r.bottom }, colour);
    Fill({ r.left, r.top, r.left + 1, r.bottom }, colour);
    Fill({ r.right - 1, r.top, r.right, r.bottom }, colour);
}

void Canvas::Edge(const RECT& r, bool sunken)
{
    const WORD topLeft = sunken ? kShadow : kLight;
    const WORD bottomRight = sunken ? kLight : kDark;
    Fill({ r.left, r.top, r.right, r.top + 1 }, topLeft);
    Fill({ r.left, r.top, r.left + 1, r.bottom }, topLeft);
    // These two come last, so the top-right and bottom-left corner pixels take the bottom-right
    // colour.
    Fill({ r.left, r.bottom - 1, r.right, r.bottom }, bottomRight);
    Fill({ r.right - 1, r.top, r.right, r.bottom }, bottomRight);
}

void Canvas::Text(int x, int y, LPCSTR text, WORD colour, const RECT& clip, int pixelHeight)
{
    GetToolFont(pixelHeight).Draw(m_pixels.data(), m_width, m_height, x, y, text, CP_GBK, colour, clip);
}

int Canvas::TextWidth(LPCSTR text, int pixelHeight) const
{
    return GetToolFont(pixelHeight).Measure(text, CP_GBK);
}

int Canvas::LineHeight(int pixelHeight) const
{
    return GetToolFont(pixelHeight).LineHeight();
}

void Canvas::DrawIcon(int x, int y, HICON icon)
{
    IconPicture picture;
    if (!GetIconPicture(icon, picture))
        return;
    for (int row = 0; row < picture.height; ++row) {
        const int py = y + row;
        for (int col = 0; col < picture.width; ++col) {
            const int px = x + col;
            if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                continue;
            const DWORD c = picture.argb[row * picture.width + col];
            const int a = static_cast<int>(c >> 24);
            if (a == 0)
                continue;
            WORD& under = m_pixels[py * m_width + px];
            // Each 5-bit channel of the picture blended from the icon's 8-bit one.
            const auto mix = [a](int icon8, int under5) {
                // With alpha 128, an icon value of 255 over a black pixel gives 255 * 128 / 255 =
                // 128, and 128 >> 3 = 16 of 31.
                return (icon8 * a / 255 + (under5 << 3) * (255 - a) / 255) >> 3;
            };
            const int r = mix(static_cast<int>((c >> 16) & 0xFF), (under >> 10) & 31);
            const int g = mix(static_cast<int>((c >> 8) & 0xFF), (under >> 5) & 31);
            const int b = mix(static_cast<int>(c & 0xFF), under & 31);
            under = static_cast<WORD>((r << 10) | (g << 5) | b);
        }
    }
}

void Canvas::Present() const
{
    // The pitch is in bytes, two for each pixel.
    if (!m_pixels.empty())
        GetWindowBackend().Present(m_pixels.data(), m_width, m_height, m_width * 2);
}

} // namespace tk

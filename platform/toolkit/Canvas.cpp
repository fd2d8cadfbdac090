#include "platform/toolkit/Canvas.h"

#include <algorithm>

#include "platform/win32/Backend.h"
#include "platform/win32/CodePage.h"

namespace tk {

namespace {
constexpr int kFontPixels = 12;
}

CFontText& GetToolFont()
{
    static CFontText font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        font.Load(DefaultOutlineFontFile(), kFontPixels);
    }
    return font;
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
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, kFace);
}

void Canvas::Fill(const RECT& r, WORD colour)
{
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
    Fill({ r.left, r.bottom - 1, r.right, r.bottom }, bottomRight);
    Fill({ r.right - 1, r.top, r.right, r.bottom }, bottomRight);
}

void Canvas::Text(int x, int y, LPCSTR text, WORD colour, const RECT& clip)
{
    GetToolFont().Draw(m_pixels.data(), m_width, m_height, x, y, text, CP_GBK, colour, clip);
}

int Canvas::TextWidth(LPCSTR text) const
{
    return GetToolFont().Measure(text, CP_GBK);
}

int Canvas::LineHeight() const
{
    return GetToolFont().LineHeight();
}

void Canvas::Present() const
{
    if (!m_pixels.empty())
        GetWindowBackend().Present(m_pixels.data(), m_width, m_height, m_width * 2);
}

} // namespace tk

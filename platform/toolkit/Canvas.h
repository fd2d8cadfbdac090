// The picture of the tool's one real window: 16-bit 5:5:5 pixels that the
// dialogs and their controls paint into, shown through the window backend.
#pragma once

#include <vector>

#include "platform/fonttext/FontText.h"
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

namespace tk {

constexpr WORD Rgb(int r, int g, int b)
{
    return static_cast<WORD>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
constexpr WORD kFace = Rgb(212, 208, 200);
constexpr WORD kLight = Rgb(255, 255, 255);
constexpr WORD kShadow = Rgb(128, 128, 128);
constexpr WORD kDark = Rgb(64, 64, 64);
constexpr WORD kText = Rgb(0, 0, 0);
constexpr WORD kGreyText = Rgb(128, 128, 128);
constexpr WORD kWindow = Rgb(255, 255, 255);

// The dialogs' font height in pixels; a control may have a font of its own.
constexpr int kDialogFontPixels = 12;

class Canvas {
public:
    void Resize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const WORD* Pixels() const { return m_pixels.data(); }
    WORD At(int x, int y) const { return m_pixels[y * m_width + x]; }

    void Fill(const RECT& r, WORD colour);
    // A 3-D edge: raised (light top-left) or sunken (shadow top-left).
    void Edge(const RECT& r, bool sunken);
    void Frame(const RECT& r, WORD colour);
    // Text in the tool's code page (936), top-left at (x, y), clipped to
    // clip, in the dialogs' font or the tool's font of another pixel height.
    void Text(int x, int y, LPCSTR text, WORD colour, const RECT& clip, int pixelHeight = kDialogFontPixels);
    int TextWidth(LPCSTR text, int pixelHeight = kDialogFontPixels) const;
    int LineHeight(int pixelHeight = kDialogFontPixels) const;
    // An icon with its top-left corner at (x, y), blended by its alpha.
    void DrawIcon(int x, int y, HICON icon);

    // Shows the pixels in the real window.
    void Present() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<WORD> m_pixels;
};

// The one canvas of the program; its fonts are the tool's outline font at
// each height asked for, each loaded on first use.
Canvas& GetCanvas();
CFontText& GetToolFont(int pixelHeight = kDialogFontPixels);

} // namespace tk

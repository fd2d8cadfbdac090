// Text drawn from an outline font with FreeType into 16-bit 5:5:5 pixels:
// the companion tool's captions and fields. Texts are byte strings of a code
// page (936 for the tool), each character drawn from its glyph in the font,
// smoothed against the pixels underneath.
#pragma once

#include <memory>

#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

// The CJK outline font that script/setup installs.
const char* DefaultOutlineFontFile();

class CFontText {
public:
    CFontText();
    ~CFontText();
    CFontText(const CFontText&) = delete;
    CFontText& operator=(const CFontText&) = delete;

    // false (and nothing is drawn) when the font cannot be read.
    bool Load(const char* fontFile, int pixelHeight);
    bool IsLoaded() const;
    int LineHeight() const;
    // Width in pixels of the text.
    int Measure(LPCSTR text, UINT codePage) const;
    // Draws the text with its top-left corner at (x, y), within clip.
    void Draw(WORD* pixels, int width, int height, int x, int y, LPCSTR text, UINT codePage, WORD colour,
        const RECT& clip) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

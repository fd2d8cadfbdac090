/*
 * Text in a given code page is widened to characters, and each is loaded in turn into the face's
 * single glyph slot, which Measure reads for its advance and Draw also for its bitmap. Load has to
 * succeed first; until then Measure answers 0 and Draw leaves the pixels alone. Although both are
 * const, they overwrite that shared slot, so one object serves one call at a time.
 */
#include "platform/fonttext/FontText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "platform/win32/CodePage.h"

const char* DefaultOutlineFontFile()
{
    return "/usr/share/fonts/truetype/arphic/uming.ttc";
}

struct CFontText::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelHeight = 0;
    // The face goes first because closing the library also destroys its faces. The null tests
    // cover a Load that stopped halfway.
    ~Face()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// Defined here, where Face is complete, because unique_ptr needs the full type to delete it.
CFontText::CFontText() = default;
CFontText::~CFontText() = default;

bool CFontText::Load(const char* fontFile, int pixelHeight)
{
    // Built aside and moved in only on success, so a failed Load keeps the font loaded before.
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, fontFile, 0, &face->face) != 0
        || FT_Set_Pixel_Sizes(face->face, 0, pixelHeight) != 0)
        return false;
    face->pixelHeight = pixelHeight;
    m_face = std::move(face);
    return true;
}

bool CFontText::IsLoaded() const
{
    return m_face != nullptr;
}

int CFontText::LineHeight() const
{
    return m_face ? m_face->pixelHeight + 2 : 0;
}

namespace {

std::vector<WCHAR> Wide(LPCSTR text, UINT codePage)
{
    // A length of -1 counts the terminating zero too, so empty text gives n = 1 and an empty
    // result.
    const int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(n > 0 ? n : 1);
    // On failure a lone zero is left for pop_back to remove, so the caller gets no characters.
    if (n <= 0 || MultiByteToWideChar(codePage, 0, text, -1, wide.data(), n) <= 0)
        wide.assign(1, 0);
    wide.pop_back(); // the terminating zero
    return wide;
}

int Channel(WORD p, int shift)
{
    return (p >> shift) & 0x1F;
}

WORD Blend(WORD under, WORD over, int alpha)
{
    WORD out = 0;
    for (int shift : { 0, 5, 10 }) {
        // Adding 127 rounds to nearest: 0 under 31 at alpha 128 gives 4095 / 255 = 16, not 15. The
        // mean never exceeds 31, so no channel spills into its neighbour.
        const int c = (Channel(under, shift) * (255 - alpha) + Channel(over, shift) * alpha + 127) / 255;
        out |= static_cast<WORD>(c << shift);
    }
    return out;
}

} // namespace

int CFontText::Measure(LPCSTR text, UINT codePage) const
{
    if (!m_face || !text)
        return 0;
    int width = 0;
    // Advances are in 1/64 pixel: 832 >> 6 is 13. A character that fails to load adds nothing,
    // matching the pen in Draw.
    for (WCHAR c : Wide(text, codePage))
        if (FT_Load_Char(m_face->face, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(m_face->face->glyph->advance.x >> 6);
    return width;
}

void CFontText::Draw(WORD* pixels, int width, int height, int x, int y, LPCSTR text, UINT codePage, WORD colour,
    const RECT& clip) const
{
    if (!m_face || !text || !pixels)
        return;
    FT_Face face = m_face->face;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // Clip cut to the buffer's bounds; the pixel tests below rely on it to keep writes inside.
    const RECT area { std::max<LONG>(0, clip.left), std::max<LONG>(0, clip.top), std::min<LONG>(width, clip.right),
        std::min<LONG>(height, clip.bottom) };
    int penX = x;
    for (WCHAR c : Wide(text, codePage)) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        const int left = penX + g->bitmap_left;
        // bitmap_top counts upward from the baseline: y = 100, ascender 14 and bitmap_top 12 put
        // the first row at 102.
        const int top = y + ascender - g->bitmap_top;
        for (unsigned row = 0; row < b.rows; ++row) {
            const int py = top + static_cast<int>(row);
            if (py < area.top || py >= area.bottom)
                continue;
            for (unsigned col = 0; col < b.width; ++col) {
                const int px = left + static_cast<int>(col);
                if (px < area.left || px >= area.right)
                    continue;
                // Rows are pitch bytes apart, which may differ from the width. In a one-bit row
                // the leftmost pixel is the high bit: column 10 is bit 5 of byte 1.
                const unsigned char* line = b.buffer + static_cast<long>(row) * b.pitch;
                // The font's own small bitmaps are one bit a pixel; outlines render in 256 greys.
                const int alpha = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((line[col / 8] >> (7 - col % 8)) & 1) * 255
                    : b.pixel_mode == FT_PIXEL_MODE_GRAY             ? line[col]
                                                                     : 0;
                if (alpha)
                    pixels[py * width + px] = Blend(pixels[py * width + px], colour, alpha);
            }
        }
        // Reached for clipped glyphs too, so the text after them keeps its place.
        penX += static_cast<int>(g->advance.x >> 6);
    }
}

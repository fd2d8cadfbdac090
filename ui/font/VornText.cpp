/*
 * Places text inside a box and passes it to the base text sprite, with fonts and glyph sizes
 * supplied by the game's font tables. The setters measure the text in half-width columns and
 * lines, work out its start from the alignment, call Setup and then store the box size. The
 * ChangeText calls repeat this with the box, colour and font already held, so these have to be set
 * beforehand. The rendering overrides supply gradient palettes from registered pictures and draw
 * the two rank-change arrows.
 */
#include "ui/font/VornText.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/RectMath.h"
#include "ui/font/GameFonts.h"

IMPLEMENT_DYNCREATE(CVornText, CTextBase)

namespace {
constexpr int kHintWidth = 1024;
constexpr int kHintHeight = 32;
constexpr int kHintFont = 1;
constexpr int kHintColour = 7;
constexpr int kHintDimColour = 2;
} // namespace

// clang-format off
const PictureId CVornText::kGradientPictures[kGradientTableSize] = {
    // group 0: colours 29, 30, 33..39
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, 32, 33, kNoPicture,
    kNoPicture, 34, 35, 36, 37, 38, 39, 40,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    // group 1: colours 29, 30, 32..39
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, 41, 42, kNoPicture,
    43, 44, 45, 46, 47, 48, 49, 50,
    kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture, kNoPicture,
};
// clang-format on

BOOL CVornText::GetFontData(
    int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore, WORD font)
{
    // On failure the caller's variables are left untouched.
    GameFontData data {};
    if (!GetGameFontData(font, &data))
        return FALSE;
    *glyphSize = data.glyphSize;
    *doubleByteData = data.doubleBytes;
    *singleByteData = data.singleBytes;
    *glyphStore = data.store;
    return TRUE;
}

int CVornText::GetGlyphSize(WORD font)
{
    return GetGameFontGlyphSize(font);
}

void CVornText::Draw(int x, int y, const RECT& clip)
{
    const RECT box {x, y, x + m_width, y + m_height};
    // The box decides just whether anything is drawn: the base class gets the caller's whole clip,
    // not the common part.
    const RECT common = RectIntersect(box, clip);
    if (IsRectEmpty(&common))
        return;
    CTextBase::Draw(x, y, clip);
}

bool CVornText::GetGradientPalette(CMemDIB* bitmap, int colour, int group)
{
    // Each group has 48 slots, one per colour: colour 33 of group 1 is slot 81, which holds
    // picture 44.
    const int index = colour + 48 * group;
    if (!bitmap || index < 0 || index >= kGradientTableSize || kGradientPictures[index] == kNoPicture)
        return false;
    const CFrameBuffer* registry = GetFrameBuffer();
    const CPictureSurface* surface = registry ? registry->GetPictureSurface(kGradientPictures[index]) : nullptr;
    if (!surface || !surface->m_header)
        return false;
    // The registry keeps red first; the bitmap's table blue first.
    surface->CopyPaletteTo(bitmap);
    return true;
}

void CVornText::SetText(LPCSTR text, int width, int height, int colour, int font, int alignment)
{
    // A column is half a glyph wide, so the longest line takes half * longest pixels.
    const int g = GetGameFontGlyphSize(font);
    const int half = g / 2;
    const int indent = GetTextIndent(font);
    const int longest = TextMaxLineWidth(text, TRUE);
    const int lines = TextLineCount(text);
    // "Smaller than the width" is an unsigned test: a negative amount is not.
    const auto fits = [width](int amount) { return static_cast<unsigned>(amount) < static_cast<unsigned>(width); };
    int x = 0;
    switch (alignment) {
    case kAlignTextLeft:
    case kAlignTextLeftTop:
        x = fits(indent) ? indent : 0;
        break;
    case kAlignTextRight: {
        // In font 1, 10 columns in a box 200 wide start at 200 - (8 * 10 + 4) = 116. A text too
        // wide for the box gives a negative amount and starts at 0.
        const int amount = width - (half * longest + indent);
        x = fits(amount) ? amount : 0;
        break;
    }
    case kAlignTextCentre:
        // A text wider than the box gets a negative start and hangs over on both sides: 20 columns
        // of font 1 in 100 pixels start at -30.
        x = (width - half * longest) / 2;
        break;
    default:
        break;
    }
    int y = 0;
    // The top gap is dropped when a line and the gap do not fit: font 1 needs a height of 20.
    // Other alignments centre the whole block of lines, so one 16-pixel line in a height of 32
    // starts at 8.
    if (alignment == kAlignTextLeftTop)
        y = height < g + indent ? 0 : indent;
    else
        y = (height - g * lines) / 2;
    Setup(text, colour, x, y, static_cast<WORD>(font));
    // The size is stored after Setup, so the box given here is what later ChangeText and Draw
    // calls work with.
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
}

// Unlike SetText this leaves no indent, and kAlignTextLeftTop is centred vertically like the rest.
// A right-aligned text as wide as the box or wider starts at 0.
void CVornText::SetTextPlain(LPCSTR text, int width, int height, int colour, int font, int alignment)
{
    const int g = GetGameFontGlyphSize(font);
    const int textWidth = (g / 2) * TextMaxLineWidth(text, TRUE);
    int x = 0;
    if (alignment == kAlignTextCentre)
        x = (width - textWidth) / 2;
    else if (alignment == kAlignTextRight && textWidth < width)
        x = width - textWidth;
    const int y = (height - g * TextLineCount(text)) / 2;
    Setup(text, colour, x, y, static_cast<WORD>(font));
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
}

void CVornText::ChangeText(LPCSTR text, int alignment)
{
    SetText(text, m_width, m_height, m_mainColour, m_font, alignment);
}

void CVornText::ChangeTextPlain(LPCSTR text, int alignment)
{
    SetTextPlain(text, m_width, m_height, m_mainColour, m_font, alignment);
}

void CVornText::SetInsetText(LPCSTR text)
{
    // The box size is saved and put back around Setup, so the label keeps its box whatever Setup
    // does to it.
    const SHORT width = m_width, height = m_height;
    Setup(text, 7, 14, 14, 1);
    m_width = width;
    m_height = height;
}

// The argument comes back even when it is not taken: SetStyle(5) returns 5 and leaves m_nStyle
// alone.
int CVornText::SetStyle(int style)
{
    if (style == 2 || style == 3 || style == -1)
        m_nStyle = style;
    return style;
}

void CVornText::SetHintText(LPCSTR text, BOOL highlighted)
{
    SetText(text, kHintWidth, kHintHeight, highlighted ? kHintColour : kHintDimColour, kHintFont, kAlignTextCentre);
    SetOutlineColor(0);
    // The plate gets 8 for each byte, half a glyph of font 1, plus 8 more: 10 bytes give 88, and a
    // null text gives 8. Bytes of escape sequences count as well.
    BuildPlate(8 * static_cast<int>(text ? std::strlen(text) : 0) + 8);
}

// The base class renders first and the arrow is drawn over its result. Bitmaps that are not 8-bit
// are left alone, because the arrow is made of palette index 1.
void CVornText::RenderPictureRun(CMemDIB* bitmap, int picture, WORD font)
{
    CTextBase::RenderPictureRun(bitmap, picture, font);
    if (!bitmap || bitmap->GetBitCount() != 8 || (picture != kPromotionPicture && picture != kDemotionPicture))
        return;
    const bool up = picture == kPromotionPicture;
    if (RGBQUAD* colours = bitmap->GetColours()) {
        // The blitter reads the table red first.
        colours[1] = up ? RGBQUAD {0xE0, 0x30, 0x20, 0} : RGBQUAD {0x20, 0x50, 0xE0, 0};
    }
    // A triangle filling the cell less a margin of an eighth: its point up
    // for a promotion, down for a demotion.
    const int g = bitmap->GetWidth();
    // The cell is taken as square, since just its width is read. A width of 16 gives a margin of 2
    // and 12 rows.
    const int margin = std::max(1, g / 8);
    const int height = g - 2 * margin;
    for (int row = 0; row < height; ++row) {
        // The half width grows from 0 at the point to its full size at the base: with a width of
        // 16, row 11 gives 11 * 12 / 11 / 2 = 6. That row covers x 2 to 13, leaving the margin on
        // both sides. The inner max avoids a division by zero when there is a single row.
        const int half = (row * (g - 2 * margin) / std::max(1, height - 1)) / 2;
        // Row 0 is the point, so a demotion counts its rows from the bottom up.
        const int y = margin + (up ? row : height - 1 - row);
        // An even width has its centre between two pixels, so one pixel is taken off the right to
        // keep the sides equal.
        for (int x = g / 2 - half; x <= g / 2 + half - (g % 2 == 0 ? 1 : 0); ++x)
            bitmap->SetPixel(x, y, 1);
    }
}

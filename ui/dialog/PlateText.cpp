/*
 * Draws texts over plates that are put together beforehand from registered pictures. The Create
 * methods hand the text to CVornText, store the size, and then build the plate into a sprite of
 * its own, because the builders read m_width, m_height and, for three-part plates, m_inset. Draw
 * puts that sprite down first and the text over it. A plate that could not be built is left null,
 * and the text is then drawn alone.
 */
#include "ui/dialog/PlateText.h"

#include <cstring>

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CVornBasePlateText, CVornText)
IMPLEMENT_DYNAMIC(CVornCaptionPlateText, CVornText)
IMPLEMENT_DYNAMIC(CVornPartsPlateText, CVornText)
IMPLEMENT_DYNAMIC(CVornHeaderPlateText, CVornPartsPlateText)
IMPLEMENT_DYNAMIC(CVornParamPlateText, CVornPartsPlateText)

namespace {

constexpr int kPlateFont = 1;
constexpr int kPlateFontSize = 16;
constexpr int kPlateTextColour = 7;
constexpr int kNoColour = -1;
constexpr int kHeaderInset = 8;

// Counts bytes, not characters, so a two-byte character counts twice; a null text counts as 0.
int ByteLength(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int CellWidth(PictureId id)
{
    return static_cast<int>(PictureSizeOr0(id).cx);
}

// The plate, when there is one, and the text on it in colour 7, outlined in 0.
void DrawOnPlate(CVornText& text, CSprite* plate, int x, int y, const RECT& clip)
{
    if (!RectMeetsClip(x, y, text.GetWidth(), text.GetHeight(), clip))
        return;
    // The colours are forced at each draw, but only over a plate: a colour given to the text
    // earlier has no effect there, while a text without a plate keeps its own colours.
    if (plate) {
        plate->Draw(x, y, clip);
        text.SetTextColor(kPlateTextColour);
        text.SetShadowColor(kNoColour);
        text.SetOutlineColor(0);
    }
    // The qualified call bypasses the override. A plain text.Draw would reach the plate class's
    // Draw again, which calls this function, without end.
    text.CVornText::Draw(x, y, clip);
}

} // namespace

// Value plate -----------------------------------------------------------------------

void CVornBasePlateText::Create(LPCSTR text, int width, int height, int colour, int alignment, int lineStyle)
{
    SetText(text, width, height, colour, kPlateFont, alignment);
    m_plate.CreateStyled(width, height, 0);
    m_lineStyle = lineStyle;
    // Dropped before the style is looked at, so that going to kNoLine, or a failed build, does not
    // leave the former line behind.
    m_pLine.reset();
    if (lineStyle != kNoLine)
        BuildLine();
}

void CVornBasePlateText::BuildLine()
{
    const int w = m_width;
    CPartsBitmapBuilder line(w, kLineHeight);
    if (!line.IsBuilding())
        return;
    if (m_lineStyle == kPlainLine) {
        const int cw = CellWidth(kPlainLinePicture);
        line.Part(kPlainLinePicture, 0, 0, -1, kLineHeight);
        // The first and last cells are laid separately, so the loop fills what lies between them.
        // With w = 200 and cw = 32 it runs i = 1 to 4, at x = 32 to 128. A cell width of 0 ends
        // the loop before the division.
        for (int i = 1; cw > 0 && i <= (w - 2 * cw) / cw; ++i)
            line.Part(kPlainLinePicture, i * cw, 0, -1, kLineHeight);
        line.Part(kPlainLinePicture, w - cw - 2, 0, -1, kLineHeight);
    } else if (m_lineStyle == kEndedLine) {
        const int cw = CellWidth(kLineMiddle);
        for (int i = 1; cw > 0 && i <= (w - 2 * cw) / cw; ++i)
            line.Part(kLineMiddle, i * cw, 0, -1, kLineHeight);
        // The ends go on after the middle copies, so an end piece wider than one middle cell
        // covers the copies beneath it.
        line.Part(kLineLeft, 0, 0, -1, kLineHeight);
        line.Part(kLineRight, w - CellWidth(kLineRight) - 2, 0, -1, kLineHeight);
    } else {
        // A style outside the enumeration leaves m_pLine null, which Draw tests before it draws
        // the lines.
        return;
    }
    m_pLine = line.Finish(0);
}

void CVornBasePlateText::Draw(int x, int y, const RECT& clip)
{
    if (!RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    m_plate.Draw(x, y, clip);
    if (m_lineStyle != kNoLine && m_pLine) {
        m_pLine->Draw(x, y, clip);
        m_pLine->Draw(x, y + m_height - kLineHeight, clip);
    }
    // The text keeps the colour it was given: 7 as a rule, another where a
    // dialog marks a value (such as funds that fall short).
    SetShadowColor(kNoColour);
    // With kNoLine neither branch runs, and the outline stays as it was last set.
    if (m_lineStyle == kPlainLine)
        SetOutlineColor(kNoColour);
    else if (m_lineStyle == kEndedLine)
        SetOutlineColor(0);
    CVornText::Draw(x, y, clip);
}

// Caption plate ---------------------------------------------------------------------

const CVornCaptionPlateText::Parts CVornCaptionPlateText::kStyles[kStyleCount] = {
    {256, 257, 258},
    {239, 240, 241},
};

void CVornCaptionPlateText::Create(LPCSTR text, int width, int height, int colour, int style)
{
    const int length = ByteLength(text);
    // The text gets a box of its own length, 96 pixels for 6 bytes, so centring happens within
    // that box and not across the plate. The plate's size is written to m_width and m_height
    // afterwards, in time for the rebuild in SetStyle.
    SetText(text, length * kPlateFontSize, kPlateFontSize, colour, kPlateFont, kAlignTextCentre);
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    SetStyle(style);
    SetShadowColor(0);
}

void CVornCaptionPlateText::SetStyle(int style)
{
    // The starting style of -1 differs from both table entries, so the first style 0 or 1 does
    // build a plate.
    if (style == m_captionStyle)
        return;
    m_captionStyle = style;
    Rebuild();
}

void CVornCaptionPlateText::SetWidth(int width)
{
    m_width = static_cast<SHORT>(width);
    Rebuild();
}

void CVornCaptionPlateText::Rebuild()
{
    // Reset ahead of the checks: a style outside the table or a failed bitmap ends with no plate
    // instead of the previous one.
    m_pPlate.reset();
    if (m_captionStyle < 0 || m_captionStyle >= kStyleCount)
        return;
    const Parts& parts = kStyles[m_captionStyle];
    const int w = m_width;
    CPartsBitmapBuilder plate(w, m_height);
    if (!plate.IsBuilding())
        return;
    const int left = CellWidth(parts.left), right = CellWidth(parts.right);
    plate.Part(parts.left, 0, 0);
    plate.Part(parts.right, w - right, 0);
    // The middle fills what the ends leave. For w = 200 with ends of 20 and 24 it starts at 20 and
    // runs for 156 pixels, up to the right end at 176.
    plate.Tile(parts.middle, left, 0, w - left - right, true);
    m_pPlate = plate.Finish(kPlateBlend);
}

void CVornCaptionPlateText::Draw(int x, int y, const RECT& clip)
{
    DrawOnPlate(*this, m_pPlate.get(), x, y, clip);
}

// Three-part plates -------------------------------------------------------------------

void CVornPartsPlateText::SetTextCentred(LPCSTR text, int width, int height, int font)
{
    SetText(text, width, height, kPlateTextColour, font, kAlignTextCentre);
    SetShadowColor(0);
}

void CVornPartsPlateText::Create(
    LPCSTR text, int width, int height, int font, PictureId left, PictureId middle, PictureId right)
{
    SetTextCentred(text, width, height, font);
    SetParts(left, middle, right);
}

void CVornPartsPlateText::SetParts(PictureId left, PictureId middle, PictureId right)
{
    m_left = left;
    m_middle = middle;
    m_right = right;
    if (left != kNoPicture && middle != kNoPicture && right != kNoPicture)
        Rebuild();
}

void CVornPartsPlateText::Rebuild()
{
    m_pPlate.reset();
    const int w = m_width, inset = m_inset;
    CPartsBitmapBuilder plate(w, m_height);
    if (!plate.IsBuilding())
        return;
    // The inset is cut from the outer side of both ends. With cells 32 wide, an inset of 8 and w =
    // 200, the left end shows its columns 8 to 31 at x = 0, the right end its columns 0 to 23 at x
    // = 176, and the middle runs 152 pixels from x = 24.
    const int left = CellWidth(m_left) - inset, right = CellWidth(m_right) - inset;
    // An end whose cell is no wider than the inset has nothing left to show and is left out.
    if (left > 0)
        plate.Part(m_left, 0, 0, left, -1, inset, 0);
    if (right > 0)
        plate.Part(m_right, w - right, 0, right, -1, 0, 0);
    plate.Tile(m_middle, left, 0, w - left - right, true);
    m_pPlate = plate.Finish(0);
}

void CVornPartsPlateText::CreateSingle(LPCSTR text, int width, int height, int font, PictureId picture)
{
    SetTextCentred(text, width, height, font);
    m_left = kNoPicture;
    m_middle = picture;
    m_right = kNoPicture;
    m_pPlate.reset();
    if (picture == kNoPicture)
        return;
    // The sprite becomes the plate only once the picture is bound; otherwise it is freed at the
    // end of the method and the text has no plate.
    auto sprite = std::make_unique<CSprite>();
    if (sprite->SetPicture(picture))
        m_pPlate = std::move(sprite);
}

// Changes the present sprite only. Rebuild and CreateSingle replace that sprite, so the blend has
// to be set again after them.
void CVornPartsPlateText::SetPlateBlend(BlendMode blend)
{
    if (m_pPlate)
        m_pPlate->m_blendMode = blend;
}

void CVornPartsPlateText::Draw(int x, int y, const RECT& clip)
{
    DrawOnPlate(*this, m_pPlate.get(), x, y, clip);
}

void CVornHeaderPlateText::CreateHeader(LPCSTR text, int width, int height)
{
    // Set before Create, whose rebuild already cuts the ends by m_inset.
    m_inset = kHeaderInset;
    Create(text, width, height, kPlateFont, kLeft, kMiddle, kRight);
}

// Takes the size from m_width and m_height, which must therefore be set beforehand, and builds the
// plate anew along with the text.
void CVornParamPlateText::SetParamText(LPCSTR text)
{
    Create(text, m_width, m_height, kPlateFont, kLeft, kMiddle, kRight);
}

void CVornParamPlateText::CreateParamPlate(LPCSTR text, int width, int height)
{
    // Size and inset come first, because SetParamText reads the one and the rebuild it sets off
    // reads the other.
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_inset = kHeaderInset;
    SetParamText(text);
    SetShadowColor(0);
}

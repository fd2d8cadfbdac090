/*
 * Paints a plate afresh from stored values: Set records size, kind, colour and picture, and Draw
 * turns them into pixels. The picture kind centres a registered picture and stops there; the other
 * kinds fill a box and may lay one-pixel strips over it. Fill and strips all go through Box, which
 * clips each on its own.
 */
#include "ui/dialog/PlateCtrl.h"

#include <algorithm>

#include "ui/dialog/PartsBitmapBuilder.h"

IMPLEMENT_DYNAMIC(CVornPlateCtrl, CSprite)

namespace {

// Works in whole tenths and replaces the source's top byte with 0x80. With numerator 14 a
// component of 200 comes to 280 and is held at 255, since a ninth bit would spill into the next
// component.
DWORD Shade(DWORD colour, int numerator)
{
    DWORD result = 0x80000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int component = static_cast<int>((colour >> shift) & 0xFF) * numerator / 10;
        result |= static_cast<DWORD>(std::min(component, 255)) << shift;
    }
    return result;
}

void Box(int x, int y, int width, int height, DWORD colour, BlendMode blend, const RECT& clip)
{
    // On a plate 2 pixels wide the inner strips have length w - 2 = 0 and end here.
    if (width <= 0 || height <= 0)
        return;
    CDIB box;
    box.SetBlank(width, height, colour);
    box.m_blendMode = blend;
    box.Draw(x, y, clip);
}

} // namespace

DWORD CVornPlateCtrl::DarkShade(DWORD colour)
{
    return Shade(colour, 7);
}

DWORD CVornPlateCtrl::LightShade(DWORD colour)
{
    return Shade(colour, 14);
}

void CVornPlateCtrl::Set(int width, int height, int kind, DWORD colour, PictureId picture)
{
    m_width = static_cast<SHORT>(width);
    m_height = static_cast<SHORT>(height);
    m_kind = kind;
    m_colour = colour;
    m_picture = picture;
}

void CVornPlateCtrl::Draw(int x, int y, const RECT& clip)
{
    const int w = m_width, h = m_height;
    if (IsHidden() || !RectMeetsClip(x, y, w, h, clip))
        return;
    if (m_kind == kPicture) {
        if (m_picture == kNoPicture)
            return;
        const SIZE size = PictureSizeOr0(m_picture);
        // A picture larger than the plate hangs over on both sides: 20 wide on a plate of 10
        // starts 5 pixels to the left.
        DrawPictureAt(m_picture, x + (w - static_cast<int>(size.cx)) / 2, y + (h - static_cast<int>(size.cy)) / 2, clip,
            kPictureBlend);
        return;
    }
    Box(x, y, w, h, m_colour, m_fillBlend, clip);
    const DWORD light = LightShade(m_colour), dark = DarkShade(m_colour);
    if (m_kind == kRaised) {
        // The strips use blend 0 whatever m_fillBlend is. The outer ones stop one pixel short, so
        // the bottom right corner pixel keeps the fill.
        Box(x, y, w - 1, 1, light, 0, clip);
        Box(x, y, 1, h - 1, light, 0, clip);
        Box(x + 1, y + h - 2, w - 2, 1, dark, 0, clip);
        Box(x + w - 2, y + 1, 1, h - 2, dark, 0, clip);
        Box(x, y + h - 1, w - 1, 1, kBevelBlack, 0, clip);
        Box(x + w - 1, y, 1, h - 1, kBevelBlack, 0, clip);
    } else if (m_kind == kSunken) {
        Box(x, y + h - 1, w - 1, 1, light, 0, clip);
        Box(x + w - 1, y, 1, h - 1, light, 0, clip);
        Box(x + 1, y + 1, w - 2, 1, dark, 0, clip);
        Box(x, y, w - 1, 1, kBevelBlack, 0, clip);
        Box(x + 1, y + 1, 1, h - 2, dark, 0, clip);
        Box(x, y, 1, h - 1, kBevelBlack, 0, clip);
    }
}

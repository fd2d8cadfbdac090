// A flat plate control: a filled box, raised or sunken by a one-pixel bevel
// in lighter and darker shades of its colour, or a picture centred in the
// box with no fill at all.
#pragma once

#include "framework/draw/Sprite.h"

class CVornPlateCtrl : public CSprite {
    DECLARE_DYNAMIC(CVornPlateCtrl)
public:
    enum Kind { kRaised = 0, kSunken = 1, kPicture = 3 };
    static constexpr DWORD kBevelBlack = 0x80101010u;
    static constexpr BlendMode kPictureBlend = BLEND_PALETTE_ALPHA;

    CVornPlateCtrl() = default;

    // colour: 0x80BBGGRR; picture: kNoPicture for none. Any kind other than
    // those above is a flat box.
    void Set(int width, int height, int kind, DWORD colour, PictureId picture);
    void Draw(int x, int y, const RECT& clip) override;

    // The bevel's shades of a colour: each component x 7 / 10, and x 14 / 10
    // at most 255, with 0x80 in the top byte.
    static DWORD DarkShade(DWORD colour);
    static DWORD LightShade(DWORD colour);

    DWORD m_colour = 0x80000000u;
    LONG m_kind = kRaised;
    BlendMode m_fillBlend = 0;
    PictureId m_picture = kNoPicture;
};

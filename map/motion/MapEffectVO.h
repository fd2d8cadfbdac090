// The small objects the map puts over units and facilities: numbers that
// rise or sink over a unit when a value changes, the formation marker under
// a marching unit, the idle wake around a vessel, a status icon above an
// object, and the puffs around the drawn parts of a busy object. They are map
// motion objects; the object manager and the damage record create them
// through the map's scenes and add them to the view's list.
#pragma once

#include "map/motion/MapMotionVO.h"

class CMapVOManager;
class CSprite;
class CUnitMotionVO;
class CVornMapData;
class CVornMapUnitData;

// The formation marker's picture: 2 x size adjacent ring segments (pictures
// 1222..1237) centred on the direction, with the palette-alpha transfer;
// null for a size outside 1..8, a direction outside 0..7 or a missing picture.
CSprite* MakeJinkeiArcSprite(int size, int direction);

// A signed number (its text "%+d") that moves 4 pixels a frame for eight
// frames of 125 ms: up for a positive value, down for a negative one, not at
// all for 0. Its glyphs come from picture 5662, in the row pair of its
// colour variant.
class CMapUpDownNumberVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CMapUpDownNumberVO)
public:
    static constexpr PictureId kGlyphPicture = 5662;
    static constexpr int kGlyphWidth = 12;
    static constexpr int kGlyphHeight = 20;
    static constexpr int kPlusX = 120;
    static constexpr int kMinusX = 132;
    static constexpr int kFrames = 8;
    static constexpr int kStep = 4;
    static constexpr DWORD kInterval = 125;

    CMapUpDownNumberVO() = default;
    ~CMapUpDownNumberVO() override;

    // A new number set up as below, or null when it cannot be made.
    static CMapUpDownNumberVO* Create(int variant, LPCSTR text, POINT point, LONG depth, int value, int delay);

    // False (the object to be deleted by its creator) when the picture
    // cannot be built: an empty text, a character other than a sign or a
    // digit, or no glyph picture.
    BOOL Setup(int variant, LPCSTR text, POINT point, LONG depth, int value, int delay);
    // Waits out the start delay; then moves by the step each frame and
    // finishes after the eighth move.
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;

    int m_step = 0;
    int m_framesLeft = kFrames;
};
static_assert(FitsMotionBlock<CMapUpDownNumberVO, kMotionPoolBlockSize>());

// The formation marker under a unit: rebuilt when the unit's formation or
// direction changes, centred on the unit's point just behind its figures.
class CJinkeiShikaiVO : public CMapAddAlphaMotionVO {
    DECLARE_DYNAMIC(CJinkeiShikaiVO)
public:
    static constexpr LONG kDepthOffset = 20000;
    static constexpr BlendMode kBlend = 128 * 256 + BLEND_ADDITIVE;

    CJinkeiShikaiVO() = default;
    ~CJinkeiShikaiVO() override;

    // A new marker of the unit, or null when it has none.
    static CJinkeiShikaiVO* Create(CVornMapUnitData& unit);

    // False when the unit's formation gives no marker.
    BOOL Setup(CVornMapUnitData& unit);
    // Follows the unit; a changed formation or direction rebuilds the
    // picture first. Nothing (kept) when the unit is gone.
    BOOL Reposition(BOOL rebuild) override;

    int m_formation = -1;
    int m_direction = -1;

private:
    bool BuildMarker(const CVornMapUnitData& unit);
};
static_assert(FitsMotionBlock<CJinkeiShikaiVO, kMotionPoolBlockSize>());

// The idle wake around a vessel, by its size class 0..2.
class CTaikiNamiVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CTaikiNamiVO)
public:
    static constexpr PictureId kFirstPicture = 5643;
    static constexpr int kFrames = 8;
    static constexpr LONG kDepthOffset = 20000;
    static constexpr BlendMode kBlend = 83 * 256 + BLEND_ADDITIVE;

    CTaikiNamiVO() = default;
    ~CTaikiNamiVO() override;

    // A new wake of the unit, or null when it is not a vessel.
    static CTaikiNamiVO* Create(CVornMapUnitData& unit);

    // False for a unit that is not a vessel or a missing picture.
    BOOL Setup(CVornMapUnitData& unit);
    // Centred on the unit's point plus its size class's offset.
    BOOL Reposition(BOOL rebuild) override;
};
static_assert(FitsMotionBlock<CTaikiNamiVO, kMotionPoolBlockSize>());

// The vessel size class of a unit display kind: 16 and 17 give 0, 18 gives
// 1, 19 gives 2; -1 for any other kind.
int GetVesselSizeClass(int displayKind);

// A status icon 0..4 as a looping motion object (null for -1, any index
// outside 0..4 or a missing picture); the caller binds and places it.
CMapMotionVO* CreateMapStatusIcon(int index);

// Where things shown above a map object stand, from its screen point.
POINT MapEffectAnchor(const CVornMapData& record);

// Puffs around one drawn part of a busy map object, by the part's display
// kind; answers how many were added.
int AddMapPartPuffs(CMapVOManager& manager, CUnitMotionVO& part);

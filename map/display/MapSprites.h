// The drawables of the main map's facility pictures and information bars:
// a facility part that can be tinted (marked as a candidate, dimmed,
// highlighted) and the visual object that carries it; the value bar of the
// information pictures, which blinks when its value runs low.
#pragma once

#include "framework/draw/Sprite.h"
#include "framework/draw/VisualObject.h"

class CClipSprite;
class CVornMapData;

// Tint bits of a facility part, strongest first.
enum : DWORD {
    kTintCandidate = 0x1,
    kTintDimmed = 0x2,
    kTintHighlight = 0x4,
};

class CBuildingSprite : public CSprite {
    DECLARE_DYNCREATE(CBuildingSprite)
public:
    CBuildingSprite() = default;

    // Nothing when hidden or outside the clip; otherwise the cell drawn in
    // the drawing mode of the first tint bit set (1, 2, 4), or in its own.
    void Draw(int x, int y, const RECT& clip) override;
    // Sets (on) or clears the bits; true when the tint word changed.
    BOOL SetTint(DWORD bits, BOOL on);
    DWORD GetTint() const { return m_tint; }
    // The drawing mode the tint gives, or the sprite's own.
    BlendMode GetTintedMode() const;

    DWORD m_tint = 0;
};

class CMapBuildingVO : public CVisualObject {
    DECLARE_DYNAMIC(CMapBuildingVO)
public:
    CMapBuildingVO() = default;
};

// When the object shows a facility part whose tint changed, the object is
// redrawn.
void SetObjectTint(CVisualObject* object, DWORD bits, BOOL on);
// A new facility part for the picture with the tint and drawing mode, put
// into the object, which takes the position, depth, the record's kind as key,
// the record as owner and the flags. False (the object untouched) when the
// picture cannot be bound.
BOOL SetupBuildingObject(CVisualObject* object, CVornMapData* record, PictureId picture, POINT position, LONG depth,
    DWORD tint, BlendMode mode, DWORD flags);

// The value bar: a frame picture (the sprite itself) with three segment
// pictures clipped to the value's share of 68 pixels. Normal (state 0) the
// first segment alone; below 40 % of the maximum (state 1) the second pulses
// over it; below 20 % (state 2) the first and third cross-fade.
class CMapInfoBarDIB : public CSprite {
    DECLARE_DYNAMIC(CMapInfoBarDIB)
public:
    static constexpr int kBarWidth = 68;

    CMapInfoBarDIB() = default;
    ~CMapInfoBarDIB() override;

    // Style 0 (troops) or 1 (durability); the phase starts at seed x 11, so
    // that neighbouring bars blink out of step. False when the frame picture
    // cannot be bound.
    BOOL Setup(int value, int maximum, int style, DWORD phaseSeed);
    void SetValue(int value, int maximum, BOOL resetPhase);
    void Advance(int frames);
    void Draw(int x, int y, const RECT& clip) override;

    int GetState() const { return m_state; }
    int GetFillWidth() const { return m_fillWidth; }
    int GetPhase() const { return m_phase; }

private:
    void DrawSegment(int segment, int x, int y, const RECT& clip, int level);

    CClipSprite* m_segments[3] = {};
    int m_state = 0;
    int m_phase = 0;
    int m_fillWidth = 0;
};

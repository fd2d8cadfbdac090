// The waving unit flag of the map and the scenes (eight directions down its
// picture, four animation steps across), with its pole and the force's
// emblem on the cloth; and the relay-point marker that a march shows at its
// waypoint.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"

// The drawn size of a flag kind: (68, 52) for kind 0 and true; false (the
// point untouched) for any other kind.
bool GetFlagSize(POINT* point, int kind);

class CFlagPhasedSprite : public CPhasedSprite {
    DECLARE_DYNAMIC(CFlagPhasedSprite)
public:
    static constexpr int kDirections = 8; // the picture's rows, the frames
    static constexpr int kSteps = 4; // the picture's columns
    static constexpr PictureId kFirstFlagPicture = 492; // + flag colour
    static constexpr PictureId kPolePicture = 491;
    static constexpr POINT kPoleOffset {31, 8};
    static constexpr PictureId kFirstEmblemPicture = 543; // + emblem number
    static constexpr PictureId kFirstVariantEmblemPicture = 729;
    static constexpr int kEmblemCount = 186; // 0..185
    static constexpr int kEmblemRows = 6;
    static constexpr BlendMode kEmblemBlend = BLEND_PALETTE_ALPHA;
    // Where the cloth (and its emblem) stands in each direction, which row
    // of the emblem picture it shows (-1: the cloth is seen edge-on), and
    // whether the pole stands in front of it.
    static const POINT kClothOffsets[kDirections];
    static const int kEmblemRowOf[kDirections];
    static bool IsPoleInFront(int frame) { return frame >= 2 && frame <= 5; }

    CFlagPhasedSprite() = default;
    ~CFlagPhasedSprite() override;

    // The flag of a colour with an emblem (0..185; any other value: none).
    // False when the flag picture is not registered (the old emblem and pole
    // then stay), when the emblem's picture is not registered (no emblem;
    // the pole is still made) or when the pole's picture is not.
    BOOL Create(int kind, int colour, int emblem);

    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTest(int x, int y) const override;
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    void GetRect(RECT* rect) const override;

    const CPhasedSprite* GetEmblem() const { return m_pEmblem.get(); }
    const CSprite* GetPole() const { return m_pPole.get(); }
    int GetKind() const { return m_kind; }

private:
    void DrawCloth(int x, int y, int frame, const RECT& clip);

    std::unique_ptr<CPhasedSprite> m_pEmblem;
    std::unique_ptr<CSprite> m_pPole;
    LONG m_kind = 0;
};

class CFlagRelayPointSprite : public CPhasedSprite {
    DECLARE_DYNAMIC(CFlagRelayPointSprite)
public:
    static constexpr int kMarkerCount = 2;
    static constexpr int kSteps = 4;
    struct Marker {
        PictureId picture;
        POINT offset; // where the picture is drawn from the object's point
    };
    static const Marker kMarkers[kMarkerCount];

    CFlagRelayPointSprite() = default;

    // False for an unknown index or an unregistered picture.
    BOOL Create(int index);
    void Draw(int x, int y, const RECT& clip) override;
    // The sprite's own test at the point, without the marker's offset.
    BOOL HitTest(int x, int y) const override { return CPhasedSprite::HitTest(x, y); }

    int GetMarker() const { return m_marker; }

private:
    LONG m_marker = -1;
};

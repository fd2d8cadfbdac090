// The framed panels of the dialogs: a base plate assembled from nine parts
// (four corners, four edges and a centre) and the thin vertical separator of
// the parameter tables. Each is built once into its own sprite by its create
// call and then only drawn.
#pragma once

#include <array>
#include <memory>

#include "framework/draw/Sprite.h"

class CVornBasePlate : public CSprite {
    DECLARE_DYNAMIC(CVornBasePlate)
public:
    // Parts in reading order.
    enum Part {
        kTopLeft = 0,
        kTopEdge,
        kTopRight,
        kLeftEdge,
        kCentre,
        kRightEdge,
        kBottomLeft,
        kBottomEdge,
        kBottomRight,
        kPartCount,
    };
    struct Style {
        PictureId first; // the nine parts are first .. first + 8
        LONG marginX;
        LONG marginY;
    };
    static constexpr int kStyleCount = 2;
    static const Style kStyles[kStyleCount];
    // Every built plate is drawn with each colour's own opacity.
    static constexpr BlendMode kPlateBlend = BLEND_PALETTE_ALPHA;

    CVornBasePlate();

    // Margins 0 x 0 and the given parts (kNoPicture: none).
    void Create(int width, int height, const PictureId* parts);
    // The parts and margins of a style row; an unknown style leaves no plate.
    void CreateStyled(int width, int height, int style);
    // Margins 0 x 0, parts first .. first + 8.
    void CreateFromFirst(int width, int height, PictureId first);

    void Draw(int x, int y, const RECT& clip) override;

    const CSprite* GetPlate() const { return m_pPlate.get(); }

    std::array<PictureId, kPartCount> m_parts;
    LONG m_marginX = 8;
    LONG m_marginY = 8;

private:
    void SetSize(int width, int height);
    void Build();

    std::unique_ptr<CSprite> m_pPlate;
};

// A two-pixel vertical line between the columns of a parameter table: a top
// end, a middle tiled down and a bottom end, each cut from its picture.
class CVornBasePlateSeparator : public CSprite {
    DECLARE_DYNAMIC(CVornBasePlateSeparator)
public:
    static constexpr int kWidth = 2;
    static constexpr PictureId kTopPicture = 279;
    static constexpr PictureId kMiddlePicture = 280;
    static constexpr PictureId kBottomPicture = 281;

    CVornBasePlateSeparator() = default;

    void Create(int height);
    void Draw(int x, int y, const RECT& clip) override;

    const CSprite* GetLine() const { return m_pLine.get(); }

private:
    std::unique_ptr<CSprite> m_pLine;
};

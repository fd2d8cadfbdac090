// Texts on plates: a value plate (a base plate behind the text, with an
// optional line along its top and bottom), a caption plate (left end,
// tiled middle, right end), and the three-part plates that the parameter
// tables use for their headers and the dialogs for their parameter names.
// Each plate is built once into its own sprite and drawn behind its text.
#pragma once

#include <memory>

#include "ui/dialog/BasePlate.h"
#include "ui/font/VornText.h"

class CVornBasePlateText : public CVornText {
    DECLARE_DYNAMIC(CVornBasePlateText)
public:
    enum LineStyle { kNoLine = 0, kPlainLine = 1, kEndedLine = 2 };
    static constexpr PictureId kPlainLinePicture = 189;
    static constexpr PictureId kLineLeft = 186;
    static constexpr PictureId kLineMiddle = 187;
    static constexpr PictureId kLineRight = 188;
    static constexpr int kLineHeight = 4;

    CVornBasePlateText() = default;

    // The text in font 1 and the colour (negative: 7) in a box of width x
    // height, the style-0 base plate of that size behind it, and the line of
    // the style.
    void Create(LPCSTR text, int width, int height, int colour, int alignment, int lineStyle);
    // The plate, the line at the top and the bottom, then the text without
    // shadow (no outline for the plain line, outline 0 for the ended one) in
    // the colour last given to it, by Create or SetTextColor.
    void Draw(int x, int y, const RECT& clip) override;

    const CVornBasePlate& GetPlate() const { return m_plate; }
    const CSprite* GetLine() const { return m_pLine.get(); }
    int GetLineStyle() const { return m_lineStyle; }

private:
    void BuildLine();

    CVornBasePlate m_plate;
    std::unique_ptr<CSprite> m_pLine;
    LONG m_lineStyle = kNoLine;
};

class CVornCaptionPlateText : public CVornText {
    DECLARE_DYNAMIC(CVornCaptionPlateText)
public:
    static constexpr int kStyleCount = 2;
    struct Parts {
        PictureId left, middle, right;
    };
    static const Parts kStyles[kStyleCount];
    static constexpr BlendMode kPlateBlend = BLEND_PALETTE_ALPHA;

    CVornCaptionPlateText() = default;

    // The text in font 1 at the left of a box of its own length (16 pixels a
    // byte), the drawable width x height, on the plate of the style.
    void Create(LPCSTR text, int width, int height, int colour, int style);
    // Rebuilds when the style changes; a style other than 0 and 1 has no plate.
    void SetStyle(int style);
    void SetWidth(int width);
    void Draw(int x, int y, const RECT& clip) override;

    int GetCaptionStyle() const { return m_captionStyle; }
    const CSprite* GetPlateSprite() const { return m_pPlate.get(); }

private:
    void Rebuild();

    LONG m_captionStyle = -1;
    std::unique_ptr<CSprite> m_pPlate;
};

class CVornPartsPlateText : public CVornText {
    DECLARE_DYNAMIC(CVornPartsPlateText)
public:
    CVornPartsPlateText() = default;

    // The text centred in width x height in colour 7 and the font, shadow 0;
    // the plate is built when all three parts are given.
    virtual void Create(
        LPCSTR text, int width, int height, int font, PictureId left, PictureId middle, PictureId right);
    virtual void SetParts(PictureId left, PictureId middle, PictureId right);
    // The left end from its column `inset` on, the right end its first
    // columns less the inset, the middle tiled between.
    virtual void Rebuild();

    // As Create, with the plate a sprite bound to the one picture.
    void CreateSingle(LPCSTR text, int width, int height, int font, PictureId picture);
    void SetPlateBlend(BlendMode blend);
    // The plate, then the text in colour 7 without shadow, outlined in 0.
    void Draw(int x, int y, const RECT& clip) override;

    const CSprite* GetPlateSprite() const { return m_pPlate.get(); }

    PictureId m_left = kNoPicture;
    PictureId m_middle = kNoPicture;
    PictureId m_right = kNoPicture;
    LONG m_inset = 0;

protected:
    void SetTextCentred(LPCSTR text, int width, int height, int font);

    std::unique_ptr<CSprite> m_pPlate;
};

// A column header of a parameter table.
class CVornHeaderPlateText : public CVornPartsPlateText {
    DECLARE_DYNAMIC(CVornHeaderPlateText)
public:
    static constexpr PictureId kLeft = 273;
    static constexpr PictureId kMiddle = 274;
    static constexpr PictureId kRight = 275;

    CVornHeaderPlateText() = default;

    virtual void CreateHeader(LPCSTR text, int width, int height);
};

// The name of a parameter beside its value.
class CVornParamPlateText : public CVornPartsPlateText {
    DECLARE_DYNAMIC(CVornParamPlateText)
public:
    static constexpr PictureId kLeft = 276;
    static constexpr PictureId kMiddle = 277;
    static constexpr PictureId kRight = 278;

    CVornParamPlateText() = default;

    // Another text on the plate of the current size.
    void SetParamText(LPCSTR text);
    void CreateParamPlate(LPCSTR text, int width, int height);
};

// The drawables the information panels are built from: plates, bars and
// frames assembled once from registered pictures, the labelled texts on
// their plates and the tactic badges.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"
#include "platform/mfc/String.h"
#include "ui/font/VornText.h"

// Half-transparent: the blend word of plates, frames and bars.
constexpr BlendMode kInfoPlateBlend = 64;

// A bar from pictures b (left), b + 1 (middle, repeated) and b + 2 (right)
// to the wanted width: the middle repeats ceil((width - left - right) /
// middle) times, cut to the width unless exact, where the width becomes
// left + n x middle + right. Null for a middle without width or unregistered
// ends.
std::unique_ptr<CSprite> NewThreePartBar(PictureId first, int width, bool exact, BlendMode blend);
// The same top to bottom.
std::unique_ptr<CSprite> NewThreePartColumn(PictureId first, int height, bool exact, BlendMode blend);
// The upper picture cut to upperHeight rows with the lower one below it.
std::unique_ptr<CSprite> NewJoinedPictures(PictureId upper, int upperHeight, PictureId lower, BlendMode blend);
// A nine-part frame over width x height: corners 60, 62, 65, 67, edges 61
// (top), 63 (left), 64 (right), 66 (bottom), filled with 59.
std::unique_ptr<CSprite> NewNinePartFrame(int width, int height, BlendMode blend);
// The pictures of a nine-part frame: corners, edges and the fill tiled inside.
struct NinePartPictures {
    PictureId topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight, fill;
};
std::unique_ptr<CSprite> NewNinePartFrame(const NinePartPictures& pictures, int width, int height, BlendMode blend);
// The same into the caller's sprite; false (the sprite untouched) for a size below 1.
bool BuildNinePartFrame(CSprite& into, const NinePartPictures& pictures, int width, int height, BlendMode blend);

// A text drawn on its own plate: width, height and rectangle are the
// plate's, the text sits at an offset inside it.
class CInfoParamText : public CVornText {
    DECLARE_DYNAMIC(CInfoParamText)
public:
    CInfoParamText() = default;

    void SetPlate(std::unique_ptr<CSprite> plate, POINT offset);
    const CSprite* GetPlate() const { return m_plate.get(); }
    POINT GetTextOffset() const { return m_offset; }
    // What the text shows now.
    const CString& GetShownText() const { return m_shown; }
    void ShowText(LPCSTR text, int alignment);

    int GetWidth() const override;
    int GetHeight() const override;
    void GetRect(RECT* rect) const override;
    void Draw(int x, int y, const RECT& clip) override;

private:
    std::unique_ptr<CSprite> m_plate;
    POINT m_offset {0, 0};
    CString m_shown;
};

// A tactic's badge: the picture of its troop kind with its name (message
// 4999 + tactic) centred on it in a 65-pixel box; dimmed, the picture is
// greyed and the name takes colour 15.
class CInfoTacticBadge : public CSprite {
    DECLARE_DYNAMIC(CInfoTacticBadge)
public:
    static constexpr int kNameWidth = 65;
    static constexpr int kNormalColour = 7;
    static constexpr int kDimColour = 15;

    CInfoTacticBadge() = default;

    // False (nothing shown) for a tactic outside 0..40.
    bool SetTactic(int tactic);
    int GetTactic() const { return m_tactic; }
    void SetDimmed(bool dimmed);
    bool IsDimmed() const { return m_dimmed; }
    void Draw(int x, int y, const RECT& clip) override;

    // The picture of a troop kind 0..8 (步兵 .. 策略); 104 for another.
    static PictureId PictureOfTroopKind(int kind);

private:
    void SetNameText();

    int m_tactic = -1;
    bool m_dimmed = false;
    CVornText m_name;
};

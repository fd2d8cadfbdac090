// Live messages: the small speech plates that pop up beside units on the map
// while the turn plays (a face, a colour chip, a title and a line of text).
// A message waits its delay hidden, then picks the corner of its point
// where it overlaps the other plates least, closes the plates it still
// covers and any earlier plate of the same owner, follows its owner while
// shown, and goes after five seconds.
#pragma once

#include <memory>

#include "framework/draw/Sprite.h"
#include "map/motion/MapMotionVO.h"

class CMapVOManager;
class CVornText;

// The plate's drawable: the corner frame and its four members, all drawn in
// the plate's own drawing mode (nothing at all while hidden).
class CLiveMessagePlate : public CSprite {
    DECLARE_DYNAMIC(CLiveMessagePlate)
public:
    static constexpr PictureId kFirstFramePicture = 5650; // + 3 x corner
    static constexpr int kHeight = 108;
    static constexpr int kMarginWidth = 148; // beside the text

    CLiveMessagePlate();
    ~CLiveMessagePlate() override;

    // Face -1 shows none; a colour index outside 0..255 no chip.
    void Build(int face, LPCSTR title, LPCSTR text, int colour);
    // The corner's frame picture.
    void SetCorner(int corner);
    int GetTextWidth() const;

    void Draw(int x, int y, const RECT& clip) override;
    int GetWidth() const override { return GetTextWidth() + kMarginWidth; }
    int GetHeight() const override { return kHeight; }
    void GetRect(RECT* rect) const override;
    BOOL HitTest(int x, int y) const override;

private:
    void DrawMember(CDIB* member, int x, int y, const RECT& clip);

    std::unique_ptr<CSprite> m_frame;
    CDIB* m_face = nullptr; // a copy of the tiny face, counted for the plate
    std::unique_ptr<CDIB> m_chipRim;
    std::unique_ptr<CDIB> m_chip;
    std::unique_ptr<CVornText> m_title;
    std::unique_ptr<CVornText> m_text;
};

class CMapLiveMessageVO : public CMapMotionVO {
    DECLARE_DYNAMIC(CMapLiveMessageVO)
public:
    static constexpr LONG kLifeTicks = 50;
    static constexpr DWORD kTickInterval = 100;
    static constexpr LONG kDepthOffset = 110000;
    static constexpr int kTitleFont = 1;
    static constexpr int kTextFont = 2;

    explicit CMapLiveMessageVO(CMapVOManager* manager)
        : CMapMotionVO(0, -1)
        , m_manager(manager)
    {
    }

    // Builds the plate for the point and corner, shown after delay seconds
    // (at once, and placed, for 0). False when the plate cannot be made.
    BOOL Setup(int face, LPCSTR title, LPCSTR text, POINT point, int corner, int colour, int delay);
    // The record it follows and whose earlier messages it closes.
    void SetOwner(CVornMapData* record);
    // Hidden, and gone at its next step.
    void Close();
    // The plate's rectangle without its rims.
    RECT GetTextRect() const;
    // Picks its corner and shows itself there (see the class comment).
    void Place();
    bool IsVisible() const { return m_showDelay <= 0 && m_life > 0; }

    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override;
    void Draw(int dx, int dy, const RECT& clip, POINT origin) override;
    // While shown, follows an owner record that still shows the same object.
    BOOL Reposition(BOOL rebuild) override;

    // The offset of a corner's placement from the point, for a plate this wide.
    static POINT CornerOffset(int corner, int plateWidth);

    CMapVOManager* m_manager;
    int m_corner = 3;
    CLiveMessagePlate* m_plate = nullptr; // the bound drawable
    CVornMapData* m_ownerRecord = nullptr;
    LONG m_ownerKey = -1;
    POINT m_point {0, 0};
    POINT m_offset {0, 0};
    LONG m_showDelay = 0;
    LONG m_life = 0;
};
static_assert(FitsMotionBlock<CMapLiveMessageVO, kMotionPoolBlockSize>());

// The corner of a message beside a unit facing the direction (0..7): 0, 0,
// 1, 1, 2, 2, 3, 3; 0 for any other direction.
int LiveMessageCornerFor(int direction);

// The game's vertical scroll bar: 16 pixels wide, an arrow at each end, a
// track and a thumb whose length shows the page against the range. A press
// on an arrow steps by one and, held for 200 ms, repeats on the owning
// dialog's 256 ms timer; a press on the track steps by a page; the thumb can
// be dragged. Every change of the position is reported to the owner
// (CVornDlg::OnScrollChanged); a release over an arrow or the thumb is a
// click of the bar's control.
#pragma once

#include "framework/draw/Sprite.h"

class CVornDlg;

class CVornScrollBarCtrl : public CSprite {
    DECLARE_DYNAMIC(CVornScrollBarCtrl)
public:
    enum State { kIdle = 0, kPressed = 1, kRepeating = 2, kReleased = 3 };
    enum Part { kPartNone = 0, kPartUpArrow = 1, kPartDownArrow = 2, kPartThumb = 3, kPartTrack = 4 };
    // Sprites in drawing order.
    enum Sprite { kUpperTrack = 0, kLowerTrack = 1, kUpArrow = 2, kDownArrow = 3, kThumb = 4, kSpriteCount = 5 };
    // Picture parts of a style: tracks, arrows, then the thumb's middle, top and bottom.
    enum PicturePart {
        kPicUpperTrack = 0,
        kPicLowerTrack = 1,
        kPicUpArrow = 2,
        kPicDownArrow = 3,
        kPicThumbMiddle = 4,
        kPicThumbTop = 5,
        kPicThumbBottom = 6,
        kPicturePartCount = 7,
    };
    static constexpr int kBarWidth = 16;
    static constexpr int kArrowLength = 16;
    static constexpr int kMinThumbLength = 32;
    static constexpr int kThumbDrawTop = 18; // the thumb never overlaps the up arrow's edge
    static constexpr UINT kRepeatPeriod = 256;
    static constexpr DWORD kRepeatDelay = 200;
    static constexpr int kPressedArrowFrame = 2;
    // The pictures of the two styles.
    static const PictureId kStylePictures[2][kPicturePartCount];

    CVornScrollBarCtrl() = default;
    ~CVornScrollBarCtrl() override;

    // Stores the values (the position as given), width 16, a 32-pixel thumb
    // and the pictures of the style (non-zero: style 1), and builds the sprites.
    virtual void SetupWithPictures(int height, int minimum, int maximum, int page, int position,
        const PictureId* style0, const PictureId* style1, int style);
    virtual void Setup(int height, int minimum, int maximum, int page, int position, int style);
    // The previous position becomes the current one; the position is taken as given.
    virtual void SetPosition(int position);
    virtual void SetMinimum(int minimum);
    // The maximum and the page recompute the thumb's length.
    virtual void SetMaximum(int maximum);
    virtual void SetPage(int page);
    virtual int GetPage() const { return m_page; }
    virtual int GetPosition() const { return m_position; }
    virtual int GetMinimum() const { return m_minimum; }
    virtual int GetMaximum() const { return m_maximum; }
    // The position less the previous one.
    virtual int GetDelta() const { return m_position - m_previousPosition; }
    // A press at (x, y) of the bar.
    virtual void OnPress(int x, int y);
    // A release at (x, y) of the bar: 1 (a click) over an arrow or the thumb.
    virtual BOOL OnRelease(int x, int y);

    void SetHeight(int height);
    // The pointer moved with the button held: point relative to the bar, bar
    // the bar's rectangle. Answers 1 when the bar acted on it.
    BOOL OnDrag(POINT point, const RECT& bar);
    // The owner's timer.
    void OnRepeatTimer();
    // The button went up somewhere: a held bar lets go (its timer stops on
    // the next tick).
    void StopHolding();
    void ResetFrames();

    void SetOwner(CVornDlg* owner) { m_pOwner = owner; }
    CVornDlg* GetOwner() const { return m_pOwner; }
    int GetState() const { return m_state; }
    int GetPressedPart() const { return m_pressedPart; }
    int GetThumbLength() const { return m_thumbLength; }
    // The thumb's top from the bar's top (16 while the range is empty).
    int GetThumbTop() const;
    // The part under a point of the bar (kPartNone outside).
    int PartAt(int x, int y) const;

    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTest(int x, int y) const override;

private:
    void RecomputeThumb();
    void BuildSprites();
    void BuildThumb();
    void FreeSprites();
    void Clamp();
    void Notify();
    void ClearFrames();
    // Sends a message to the owner's window, else to the main window.
    void SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);

    int m_state = kIdle;
    int m_pressedPart = kPartNone;
    DWORD m_pressTime = 0xFFFFFFFFu; // -1: none
    int m_thumbLength = kMinThumbLength;
    POINT m_drag {0, 0}; // x, and y relative to the thumb's top
    CVornDlg* m_pOwner = nullptr;
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_previousPosition = 0;
    int m_page = 0;
    CPhasedSprite* m_sprites[kSpriteCount] = {};
    int m_pictureStyle = 0;
    PictureId m_pictures[kPicturePartCount * 2] = {};
};

// A sprite that shows a movable rectangular window of its picture: the
// window's size is the sprite's size, its origin the point of the picture
// shown at the sprite's top-left corner. Hit tests read the pixel under the
// point within the window.
#pragma once

#include "framework/draw/Sprite.h"

class CClipSprite : public CSprite {
    DECLARE_DYNAMIC(CClipSprite)
public:
    CClipSprite() = default;

    // False (nothing changed) unless 0 <= width <= the picture's width and
    // 0 <= height <= its height.
    BOOL SetClipSize(int width, int height);
    // False (nothing changed) when the window would leave the picture.
    BOOL SetClipOrigin(int x, int y);

    int GetWidth() const override { return m_clipWidth; }
    int GetHeight() const override { return m_clipHeight; }
    void GetRect(RECT* rect) const override;
    // The window within the picture's cell; false when it lies outside the picture.
    BOOL GetPictureRect(RECT* rect) const override;
    void Draw(int x, int y, const RECT& clip) override;

    // The picture's (or own bitmap's) size.
    int GetPictureWidth() const { return m_rcCell.right - m_rcCell.left; }
    int GetPictureHeight() const { return m_rcCell.bottom - m_rcCell.top; }

    LONG m_clipX = 0;
    LONG m_clipY = 0;
    LONG m_clipWidth = 0;
    LONG m_clipHeight = 0;

private:
    bool WindowInsidePicture() const;
};

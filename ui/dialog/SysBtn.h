// A dialog's small picture buttons (a close button, for example): a picture
// of four frames side by side (normal, highlighted, pressed, disabled). The
// dialog tracks them itself: a press, the pointer moving with or without the
// button held, and the release that clicks.
#pragma once

#include "framework/draw/Sprite.h"

class CVornSysBtn : public CSprite {
    DECLARE_DYNAMIC(CVornSysBtn)
public:
    enum State { kNormal = 0, kHighlighted = 1, kPressed = 2, kDisabled = 3 };
    static constexpr int kFrameCount = 4;

    // Both forget the pressed button of all dialogs.
    CVornSysBtn();
    ~CVornSysBtn() override;

    // Replaces the picture (one row of four frames, drawn with the
    // palette's opacity); the button takes one frame's size.
    void SetPicture(PictureId id);
    void Enable(BOOL enable) { m_enabled = enable; }
    BOOL IsEnabled() const { return m_enabled; }
    int GetState() const { return m_state; }

    // Enabled: pressed inside the button, else normal.
    void OnPress(int x, int y);
    // Enabled: back to normal; 1 (a click) when the point lies in the button.
    BOOL OnRelease(int x, int y);
    // Enabled: inside pressed (held) or highlighted, outside normal.
    void Track(int x, int y, BOOL pressed);

    void Draw(int x, int y, const RECT& clip) override;
    BOOL HitTest(int x, int y) const override;

    // The system button pressed in any dialog, from the press to the next
    // release of any button; null when none.
    static CVornSysBtn* GetPressed();
    static void SetPressed(CVornSysBtn* button);

private:
    bool Inside(int x, int y) const;

    BOOL m_enabled = TRUE;
    int m_state = kNormal;
    CPhasedSprite* m_pFrames = nullptr; // owned
};

// The nine-part frame of the narration, speech and message-box dialogs: four
// corners, edges repeated along the sides and a centre repeated over the
// inside, the inside always a whole number of 24-pixel steps. An 8-bit
// bitmap of the frame's size, all 0, marks the frame as built.
#pragma once

#include "framework/draw/Sprite.h"

class CNarrationDIB : public CSprite {
    DECLARE_DYNCREATE(CNarrationDIB)
public:
    static constexpr int kStep = 24;
    static constexpr int kExtraWidth = 192; // the corners' share of the width
    static constexpr int kExtraHeight = 112;
    static constexpr int kCornerWidth = 96;
    static constexpr int kCornerHeight = 56;
    static constexpr PictureId kFirstPicture = 172; // top-left .. bottom-right in reading order
    static constexpr BlendMode kElementBlend = BLEND_PALETTE_ALPHA;

    CNarrationDIB() = default;

    // A length of the inside rounded up to whole steps (0 for none).
    static int RoundUpToStep(int length);
    // The inside rounded up to whole steps, plus the corners.
    void Create(int width, int height);
    void Draw(int x, int y, const RECT& clip) override;
};

// The ornamented frame of the order dialogs and the guidance dialog: an
// inner picture (a tiled background with its corners cut out) a little
// larger than the dialog's client area, a title plate on its top edge, a
// strip for the buttons at the bottom right, edges and four corner
// ornaments. The drawable stands at the client area's top-left corner and
// its frame reaches beyond that area on every side. Dialogs smaller than
// 416 x 312 take the small elements.
#pragma once

#include "framework/draw/Sprite.h"

// 1 (small frame) when width < 416 or height < 312, else 0.
int GetDialogFrameSizeClass(int width, int height);
// Where the frame's buttons stand relative to the client area's bottom-right
// corner, by size class.
void GetDialogFrameButtonOffset(POINT* point, int sizeClass);
// A rectangle of the source's size centred on the source: the source itself.
void CopyRectCentred(RECT* target, const RECT& source);

class CDialogDIB : public CSprite {
    DECLARE_DYNCREATE(CDialogDIB)
public:
    // The inner picture's margin around the client area.
    static constexpr int kInnerLeft = 32;
    static constexpr int kInnerTop = 64;
    static constexpr int kInnerExtraWidth = 64;
    static constexpr int kInnerExtraHeight = 128;
    static constexpr PictureId kBackgroundPicture = 270; // + style
    static constexpr BlendMode kElementBlend = BLEND_PALETTE_ALPHA;

    // The pictures and offsets of one size class.
    struct Elements {
        PictureId maskA, maskB, maskC;
        PictureId titleLeft, titleMiddle, titleRight, topEdge;
        PictureId stripRight, stripMiddle, stripLeft, bottomEdge;
        PictureId leftEdge, rightEdge;
        PictureId cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight;
        int topEdgeEnd; // from the inner picture's right end
        int stripRightX; // from the inner picture's right end
        int bottomEdgeLimit; // from the inner picture's left end
        int leftEdgeStart, leftEdgeEnd; // from the inner picture's top, bottom
        int rightEdgeStart, rightEdgeEnd;
        POINT buttonOffset;
    };
    static const Elements kElements[2];

    CDialogDIB() = default;

    // width x height: the client area; titleWidth, stripWidth: the runs of
    // the title plate and the button strip; style: the background (0 or 1).
    void Create(int width, int height, int titleWidth, int stripWidth, int style);
    void Draw(int x, int y, const RECT& clip) override;

    int GetSizeClass() const { return GetDialogFrameSizeClass(m_width, m_height); }

    LONG m_titleWidth = 0;
    LONG m_stripWidth = 0;
};

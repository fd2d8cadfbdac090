// The game's text label: a text laid out in a box, left, right or centred and
// vertically centred, in one of the game's three fonts. Every text class of
// the game (labels, plate texts, button texts, the explanation line) derives
// from it and so answers the text engine's font questions from the fonts
// LoadGameFonts read.
#pragma once

#include "framework/draw/TextBase.h"

class CMemDIB;

// Text alignments in a box.
enum TextAlignment : int {
    kAlignTextLeft = 0,
    kAlignTextRight = 1,
    kAlignTextCentre = 2,
    kAlignTextLeftTop = 3, // left, indented from the top too
};

class CVornText : public CTextBase {
    DECLARE_DYNCREATE(CVornText)
public:
    // The text colours drawn through a picture's palette: colour c of group g
    // is entry c + 48 g of the table (-1: none).
    static constexpr int kGradientTableSize = 96;
    static const PictureId kGradientPictures[kGradientTableSize];

    CVornText() = default;

    BOOL GetFontData(int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore,
        WORD font) override;
    int GetGlyphSize(WORD font) override;
    // Draws only when the box meets the clip.
    void Draw(int x, int y, const RECT& clip) override;
    // The pictures the game's texts show inline: 29 the promotion mark (an
    // upward red triangle), 30 the demotion mark (a downward blue one);
    // any other picture is the engine's empty square.
    static constexpr int kPromotionPicture = 29;
    static constexpr int kDemotionPicture = 30;
    void RenderPictureRun(CMemDIB* bitmap, int picture, WORD font) override;
    // The palette of the picture of a gradient colour into the bitmap's
    // colour table; false for a colour without a picture or an unregistered one.
    virtual bool GetGradientPalette(CMemDIB* bitmap, int colour, int group);
    // The plate behind a hint text; text classes with a plate build it here.
    virtual void BuildPlate(int) { }

    using CTextBase::SetText;
    // Lays the text out in a box of width x height with the colour (negative:
    // the default), font and alignment; the drawable takes the box's size.
    void SetText(LPCSTR text, int width, int height, int colour, int font, int alignment);
    // The same without the indent.
    void SetTextPlain(LPCSTR text, int width, int height, int colour, int font, int alignment);
    // Another text in the same box, colour and font.
    void ChangeText(LPCSTR text, int alignment);
    void ChangeTextPlain(LPCSTR text, int alignment);
    // The text in colour 7 and font 1, 14 pixels in from the left and the
    // top; the box keeps its size.
    void SetInsetText(LPCSTR text);
    // Takes 2, 3 or -1 (other values leave the style) and answers the value given.
    int SetStyle(int style);
    int GetStyle() const { return m_nStyle; }
    // The hint look: 1,024 x 32, font 1, centred, colour 7 when highlighted
    // else 2, outline 0, and a plate for 8 x length + 8 pixels.
    void SetHintText(LPCSTR text, BOOL highlighted);

protected:
    int m_nStyle = -1;
};

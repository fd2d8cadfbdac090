// Texts drawn as sprites: a text is laid out once into glyph runs (position,
// glyph, style) of the text engine's layout table, and drawn glyph by glyph
// into a 16-bit bitmap, each glyph blended through a 16-step colour ramp and
// optionally with a shadow or an outline. The font (glyph data, glyph store
// and sizes) comes from the game's text class, which answers GetFontData and
// GetGlyphSize.
//
// Texts are code page 950 bytes: a lead byte 0xA1..0xFA and the byte after it
// make one full-width glyph, any other byte a half-width one. Inline escapes
// (ESC '[' digits letter) change the colour ("m"), the outline ("b") or the
// shadow ("s") of the glyphs after them; ESC "[u" goes back to the main colour.
#pragma once

#include "framework/draw/Sprite.h"
#include "framework/draw/TextEngine.h"

class CTextBase : public CSprite {
    DECLARE_DYNAMIC(CTextBase)
public:
    CTextBase();
    ~CTextBase() override;

    // The font's data: the glyph size g; the double-byte glyphs (g x g / 2
    // bytes each, in code-table order); the 256 single-byte glyphs (g x g / 4
    // bytes each, the left half of a cell); the glyph store its glyphs are
    // rendered into (null: the engine's). Font data rows hold the left pixel
    // in the low nibble. FALSE when there is no such font.
    virtual BOOL GetFontData(
        int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore, WORD font)
        = 0;
    virtual int GetGlyphSize(WORD font) = 0;
    // Lays the text out into runs (ended by a run of kNoGlyph) and sets the
    // sprite's size.
    virtual void Layout(LPCSTR text, TextRun* runs, int glyphSize);
    // The picture of a picture run (the bytes 0xFA 0xB0..0xFC: pictures 0..76) as an 8-bit
    // bitmap whose colour table is in the blitter's order (red first); index 0
    // is transparent. Here: an empty 8-bit square of the glyph size.
    virtual void RenderPictureRun(CMemDIB* bitmap, int picture, WORD font);

    // RenderTo into the engine's draw target.
    void Draw(int x, int y, const RECT& clip) override;

    // A negative colour is the default text colour. Sets the colour, margins
    // and font, gives up the old layout and lays out the text: SetText's
    // answer, 0 without text.
    int Setup(LPCSTR text, int colour, int marginX, int marginY, WORD font);
    // Lays the text out: 1, or 0 when no layout could take it (1,024 bytes or
    // more, or every layout of its size busy); the sprite then draws nothing
    // and keeps its size.
    int SetText(LPCSTR text);
    void SetTextColor(int colour);
    // A colour 0..31 turns the shadow (outline) on in that colour; any other
    // value turns it off.
    void SetShadowColor(int colour);
    void SetOutlineColor(int colour);
    void SetUnderline(BOOL on);
    // Answers the previous style word.
    WORD SetStyle(WORD style);
    void SetMargins(int marginX, int marginY);
    void SetLineSpacing(int spacing);
    // Draws the laid-out text at (x, y) of the bitmap (16-bit), within clip.
    void RenderTo(int x, int y, const RECT& clip, CMemDIB* bitmap);
    // The glyph-cache entry of (code, font), rendered into its cell when new.
    int GetGlyph(WORD code, WORD font);

    // The runs of the layout, null without one.
    TextRun* GetRuns() const { return GetLayoutRuns(m_nLayout); }

    int m_nLayout = -1;
    LONG m_mainColour = kDefaultTextColour;
    LONG m_marginX = 0;
    LONG m_marginY = 0;
    LONG m_lineSpacing = 0;
    WORD m_font = 0;
    WORD m_style = 0;

private:
    struct FontData {
        int glyphSize = 0;
        const BYTE* doubleBytes = nullptr;
        const BYTE* singleBytes = nullptr;
        BYTE* store = nullptr;
    };
    // The font's data with its store (the engine's when the font names none);
    // false when the font has no usable glyphs.
    bool GetFont(WORD font, FontData* out);
    void ReleaseLayout();
    void RenderGlyph(int entry, WORD code, WORD font);
    // The shadow (kTextShadow) or outline (kTextOutline) in a colour, or off.
    void SetEffectColour(int colour, WORD bit);
    // Plain runs (no escape bits, not a picture) take the style word; the
    // others are handed to the function.
    template <class F> void ForEachRun(F&& escaped);
};

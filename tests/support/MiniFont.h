// A small generated font for the text tests: font 0 of glyph size 24 and
// font 1 of glyph size 16, each with its own glyph store; every ASCII letter
// and digit and four double-byte characters ("中", "許", "國", "一") have a
// glyph; the colour ramps are known colours. CMiniText answers the text
// sprite's font questions from the installed font.
#pragma once

#include <vector>

#include "framework/draw/TextBase.h"

class MiniFont {
public:
    static constexpr int kFontCount = 2;
    static constexpr int kSizes[kFontCount] = {24, 16};
    static constexpr int kStoreWidth = 768;

    // The glyph of a letter or digit is lit (intensity 15) in columns 3..8
    // and rows 2..(g - 3) of its half-width cell; a double-byte glyph in
    // columns 2..(g - 3) of the same rows. Other glyphs are empty.
    static constexpr int kLetterLeft = 3;
    static constexpr int kLetterRight = 8;
    static constexpr int kTop = 2;

    // Colour ramps by colour index: 3 red with entry 14 green; 5 blue; 6
    // white; 7 (the default) yellow; 31 cyan; the others grey. Every entry 1..15
    // is opaque (128).
    static constexpr WORD kRed = 0x7C00;
    static constexpr WORD kGreen = 0x03E0;
    static constexpr WORD kBlue = 0x001F;
    static constexpr WORD kWhite = 0x7FFF;
    static constexpr WORD kYellow = 0x7FE0;
    static constexpr WORD kCyan = 0x03FF;
    // White at a quarter of full opacity over black.
    static constexpr WORD kQuarterWhite = (7 << 10) | (7 << 5) | 7;

    MiniFont();
    ~MiniFont();
    MiniFont(const MiniFont&) = delete;
    MiniFont& operator=(const MiniFont&) = delete;
    // Hands the tables to the text engine (draw target null: the back buffer).
    bool Install(CMemDIB** drawTarget = nullptr);

    static MiniFont* Installed();

    std::vector<WORD> m_codes;
    std::vector<BYTE> m_ramps;
    std::vector<BYTE> m_singleBytes[kFontCount];
    std::vector<BYTE> m_doubleBytes[kFontCount];
    std::vector<BYTE> m_stores[kFontCount];
};

class CMiniText : public CTextBase {
public:
    BOOL GetFontData(int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore,
        WORD font) override;
    int GetGlyphSize(WORD font) override;
};

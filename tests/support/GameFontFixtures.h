// Font files for tests in the layout of ui/font/GameFontFiles.h, made
// without any outline font: a colour file whose ramps have known colours and
// a glyph file whose glyphs are lit blocks, for a chosen set of double-byte
// codes. The glyph file is as long as its tables need (about 9.7 MB).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

struct TestFontColours {
    // Colour index 7 (the default) is yellow, 2 red, 9 green; every other
    // index grey. Entries 1..15 of a ramp are opaque, entry 0 transparent.
    static constexpr WORD kYellow = 0x7FE0;
    static constexpr WORD kRed = 0x7C00;
    static constexpr WORD kGreen = 0x03E0;
    static constexpr WORD kGrey = (16 << 10) | (16 << 5) | 16;
};

// The 2,048-byte colour file, in the file's order.
std::vector<BYTE> BuildTestColourFile();
// The glyph file for the codes (lead << 8 | trail). Every letter and digit
// and every listed double-byte character is lit (intensity 15) in rows 2..g-3
// and columns 1..(width - 2) of its glyph; other glyphs are empty.
std::vector<BYTE> BuildTestGlyphFile(const std::vector<WORD>& codes);
// Both files into a folder as "P_Font.r7" and "F_Font.r7".
void WriteTestGameFonts(const std::string& folder, const std::vector<WORD>& codes);

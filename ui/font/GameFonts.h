// The game's three fonts (0: 24 pixels, 1: 16, 2: 12) and the two font files
// of the data folder they are read from: the colour file gives the text
// colours, the glyph file the glyphs of every font. LoadGameFonts hands both
// to the text engine once, after the window and the back buffer exist.
#pragma once

#include "platform/win32/Types.h"
#include "ui/font/GameFontFiles.h"

constexpr int kGameFontCount = gamefont::kFontCount;
// The glyph store of each font: 768 x 768 4-bit pixels, one after the other.
constexpr int kGlyphStoreWidth = 768;
constexpr std::size_t kGlyphStoreBytes = 294912;
// The colour table: 512 values (32 ramps of 16 blue, green, red, opacity).
constexpr int kFontColourCount = gamefont::kColourGroups * gamefont::kColoursPerGroup;

// Fonts outside 0..2 (as unsigned 16-bit numbers) use font 0.
int GetGameFontIndex(int font);
// The line height of a font, which is also its full-width character's width.
int GetGameFontGlyphSize(int font);
// The gap kept before a text and above it in a box: 4 for fonts 0..2, 0 otherwise.
int GetTextIndent(int font);

// Reads the colour file, then the glyph file whole, and starts the text
// engine on them: 1 when it accepted them. 0, with the engine untouched,
// when the glyph file cannot be opened, is longer than the glyph buffer, or
// is too short for the code table and the font tables its code count
// declares.
BOOL LoadGameFonts();
// Reads byteCount bytes of the colour file into target (byteCount / 4
// values) with each group of 32 put in the text engine's order. A file that
// cannot be opened or holds fewer bytes leaves the target as it was.
void LoadFontColours(LPCSTR fileName, DWORD* target, int byteCount);

// The colour table the engine draws with (zero until the colour file was read).
const DWORD* GetGameFontColours();
// Font data handed out to the text sprites; null while no glyph file is loaded.
struct GameFontData {
    int glyphSize;
    const BYTE* doubleBytes;
    const BYTE* singleBytes;
    BYTE* store;
};
bool GetGameFontData(int font, GameFontData* out);

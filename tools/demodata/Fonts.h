// The game's two font files, drawn from a CJK outline font with FreeType:
// the colour ramps and the glyphs of the three game fonts (24, 16 and 12
// pixels, 16 intensity levels) for every code page 950 character the outline
// font draws.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace demodata {

// The outline font the glyphs are drawn from (the Debian package
// fonts-arphic-uming).
extern const char* const kOutlineFontPath;

// The 32 colour ramps in the colour file's order.
std::vector<BYTE> BuildColourFile();

// Every double-byte code of code page 950 (lead << 8 | trail, in code order)
// whose character the outline font has a glyph for.
bool DrawableCodes(const std::string& outlineFont, std::vector<WORD>& codes, std::string& error);

// The glyph file. With codes null: the drawable codes; otherwise exactly the given codes (lead << 8 | trail). false
// with the reason when the font cannot be read or there are more codes than the file holds.
bool BuildGlyphFile(
    const std::string& outlineFont, const std::vector<WORD>* codes, std::vector<BYTE>& file, std::string& error);

// Writes both files into the data folder.
bool WriteGameFonts(const std::string& dataFolder, const std::string& outlineFont, std::string& error);

// One line of text drawn from the outline font, for the captions that
// pictures carry: the coverage (0..255) of every pixel of a box as wide as
// the text's advance and as high as the pixel size, the text on the font's
// baseline as the glyph file places it.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> levels;
    BYTE At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : levels[static_cast<size_t>(y) * width + x];
    }
};
// text: code page 950 bytes. false with the reason when the font cannot be
// read, the text is not code page 950 or the font lacks one of its characters.
bool DrawTextImage(
    const std::string& outlineFont, const std::string& text, int pixelSize, TextImage& image, std::string& error);

} // namespace demodata

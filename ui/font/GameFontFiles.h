// The layout of the two font files of the data folder, shared by the game's
// font loader and the demo data generator that writes them.
//
// "P_Font.r7", the colour file: 512 32-bit colour values (blue, green, red,
// opacity 0..128 from the low byte up) in 16 groups of 32. The text system's
// colour table is 32 ramps of 16 entries: ramp r, entry i at 16 r + i. Inside
// each group of 32 the file keeps positions 8-15 and 16-23 exchanged.
//
// "F_Font.r7", the glyph file, read whole into a buffer of kGlyphFileBufferSize
// bytes: a 32-bit little-endian code count, then that many 16-bit
// little-endian codes lead byte << 8 | trail byte (the k-th names the k-th
// double-byte glyph of every font), then each font's two tables at fixed
// offsets counted from the byte behind the count word:
//   - the single-byte table: 256 glyphs of g rows of g / 4 bytes (g / 2 pixels);
//   - the double-byte table: one glyph per code of g rows of g / 2 bytes.
// g is the font's glyph size. Pixels are 4-bit intensities 0..15, two to a byte,
// the left pixel in the low nibble.
#pragma once

#include <cstddef>

namespace gamefont {

constexpr const char* kColourFileName = "P_Font.r7";
constexpr const char* kGlyphFileName = "F_Font.r7";

// The colour file.
constexpr int kColourGroups = 16;
constexpr int kColoursPerGroup = 32;
constexpr std::size_t kColourFileBytes = kColourGroups * kColoursPerGroup * 4;
// Target position t of a group takes the file's position kColourFileOrder[t].
constexpr int kColourFileOrder[kColoursPerGroup] = {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10,
    11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr int kRampCount = 32;
constexpr int kRampEntries = 16;
constexpr int kOpaque = 128;

// The glyph file.
constexpr std::size_t kGlyphFileBufferSize = 11352080;
constexpr std::size_t kCodeCountOffset = 0;
constexpr std::size_t kGlyphDataOffset = 4; // the code table, and the base of the font offsets

constexpr int kFontCount = 3;
struct FontTables {
    int glyphSize; // line height and full-width glyph width
    std::size_t singleByteData; // from kGlyphDataOffset
    std::size_t doubleByteData; // from kGlyphDataOffset
};
constexpr FontTables kFonts[kFontCount] = {
    {24, 46096, 82960},
    {16, 6718480, 6734864},
    {12, 9683984, 9693200},
};
constexpr int kSingleByteGlyphs = 256;
constexpr std::size_t SingleByteGlyphBytes(int g)
{
    return static_cast<std::size_t>(g) * g / 4;
}
constexpr std::size_t DoubleByteGlyphBytes(int g)
{
    return static_cast<std::size_t>(g) * g / 2;
}

// The most codes the tables leave room for: the code table must end before
// font 0's single-byte table, and every font's double-byte table before the
// next table (the last one before the end of the buffer).
constexpr std::size_t MaxCodeCount()
{
    std::size_t most = (kFonts[0].singleByteData) / 2;
    for (int f = 0; f < kFontCount; ++f) {
        const std::size_t end
            = f + 1 < kFontCount ? kFonts[f + 1].singleByteData : kGlyphFileBufferSize - kGlyphDataOffset;
        const std::size_t room = (end - kFonts[f].doubleByteData) / DoubleByteGlyphBytes(kFonts[f].glyphSize);
        if (room < most)
            most = room;
    }
    return most;
}
static_assert(kFonts[0].singleByteData + kSingleByteGlyphs * SingleByteGlyphBytes(24) == kFonts[0].doubleByteData);
static_assert(kFonts[1].singleByteData + kSingleByteGlyphs * SingleByteGlyphBytes(16) == kFonts[1].doubleByteData);
static_assert(kFonts[2].singleByteData + kSingleByteGlyphs * SingleByteGlyphBytes(12) == kFonts[2].doubleByteData);

} // namespace gamefont

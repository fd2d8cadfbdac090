/*
 * Builds a colour file and a glyph file as byte vectors and writes them to a folder. The colour
 * ramps are laid out in the engine's order first and then moved to the file's order. The glyph
 * file gets its full length from the font tables before anything is stored, because the helpers
 * write at offsets and never grow the vector. The two builders share no state, so a test can use
 * either one without touching the disk.
 */
#include "tests/support/GameFontFixtures.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

#include "ui/font/GameFontFiles.h"

namespace {

// Puts the low byte first: 0x01020304 becomes 04 03 02 01. The vector must already reach at + 4.
void PutLe32(std::vector<BYTE>& out, std::size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// Pixel (x, y) of a glyph whose rows are rowBytes long; the left pixel of
// each byte sits in the low nibble.
void Light(std::vector<BYTE>& file, std::size_t glyph, std::size_t rowBytes, int x, int y)
{
    // Two pixels share a byte, so with 8-byte rows pixel (5, 3) lies in byte 3 * 8 + 2 = 26 of the
    // glyph, in the high nibble since 5 is odd.
    BYTE& b = file[glyph + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 2];
    b |= (x & 1) ? 0xF0 : 0x0F;
}

void LightBlock(std::vector<BYTE>& file, std::size_t glyph, int g, int width)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) / 2;
    // A 16-row glyph 8 pixels wide is lit in rows 2..13 and columns 1..6, which leaves an empty
    // margin around the block.
    for (int y = 2; y <= g - 3; ++y)
        for (int x = 1; x <= width - 2; ++x)
            Light(file, glyph, rowBytes, x, y);
}

void Write(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays in the failed state, so this check after the write
    // reports that case as well.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::vector<BYTE> BuildTestColourFile()
{
    using namespace gamefont;
    // The ramps in the engine's order: ramp r, entry i at 16 r + i.
    std::vector<DWORD> ramps(kRampCount * kRampEntries, 0);
    for (int r = 0; r < kRampCount; ++r) {
        // Cut to five bits, 0x80 is 16 and 0xFF is 31, which are the levels of the constants in
        // TestFontColours.
        BYTE blue = 0x80, green = 0x80, red = 0x80;
        if (r == 7) {
            blue = 0;
            green = red = 0xFF;
        } else if (r == 2) {
            blue = green = 0;
            red = 0xFF;
        } else if (r == 9) {
            blue = red = 0;
            green = 0xFF;
        }
        // Starting at 1 leaves entry 0 at zero, alpha included, so it stays transparent.
        for (int i = 1; i < kRampEntries; ++i)
            ramps[static_cast<std::size_t>(r * kRampEntries + i)] = static_cast<DWORD>(blue) | (green << 8)
                | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(kOpaque) << 24);
    }
    // The file keeps positions 8-15 and 16-23 of each group exchanged; the
    // exchange is its own inverse.
    std::vector<BYTE> file(kColourFileBytes, 0);
    for (int k = 0; k < kColourGroups; ++k)
        for (int t = 0; t < kColoursPerGroup; ++t)
            PutLe32(file, static_cast<std::size_t>(k * kColoursPerGroup + kColourFileOrder[t]) * 4,
                ramps[static_cast<std::size_t>(k * kColoursPerGroup + t)]);
    return file;
}

std::vector<BYTE> BuildTestGlyphFile(const std::vector<WORD>& codes)
{
    using namespace gamefont;
    std::size_t length = kGlyphDataOffset + 2 * codes.size();
    // The fonts' tables start at different offsets, so the one that ends farthest decides the
    // length.
    for (const FontTables& f : kFonts)
        length
            = std::max(length, kGlyphDataOffset + f.doubleByteData + codes.size() * DoubleByteGlyphBytes(f.glyphSize));
    std::vector<BYTE> file(length, 0);
    PutLe32(file, kCodeCountOffset, static_cast<DWORD>(codes.size()));
    // The place of a code in this list is also the number of its glyph in the double-byte tables
    // filled below. Code 0xB0A1 is stored as A1 B0.
    for (std::size_t k = 0; k < codes.size(); ++k) {
        file[kGlyphDataOffset + 2 * k] = static_cast<BYTE>(codes[k]);
        file[kGlyphDataOffset + 2 * k + 1] = static_cast<BYTE>(codes[k] >> 8);
    }
    for (const FontTables& f : kFonts) {
        const int g = f.glyphSize;
        // The glyph number is the character code itself. Single-byte glyphs are half as wide as
        // they are high.
        for (int c = 0; c < kSingleByteGlyphs; ++c)
            if (std::isalnum(c))
                LightBlock(file,
                    kGlyphDataOffset + f.singleByteData + static_cast<std::size_t>(c) * SingleByteGlyphBytes(g), g,
                    g / 2);
        for (std::size_t k = 0; k < codes.size(); ++k)
            LightBlock(file, kGlyphDataOffset + f.doubleByteData + k * DoubleByteGlyphBytes(g), g, g);
    }
    return file;
}

// The folder must exist already. A failed write throws, so the glyph file is not attempted after a
// failed colour file.
void WriteTestGameFonts(const std::string& folder, const std::vector<WORD>& codes)
{
    Write(folder + "/" + gamefont::kColourFileName, BuildTestColourFile());
    Write(folder + "/" + gamefont::kGlyphFileName, BuildTestGlyphFile(codes));
}

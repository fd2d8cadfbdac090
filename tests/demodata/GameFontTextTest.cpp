// The generated font files read the way the game's loader reads them, handed
// to the text engine, and a text drawn with them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/draw/MemDIB.h"
#include "framework/draw/TextBase.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/SourceFiles.h"
#include "ui/font/GameFontFiles.h"

namespace {

// The two files as the game keeps them: the colour table in ramp order and
// the glyph file in a buffer of the loader's fixed size.
struct LoadedFonts {
    std::vector<BYTE> ramps = std::vector<BYTE>(gamefont::kColourFileBytes);
    // A glyph file shorter than the buffer leaves zeros behind its last byte.
    std::vector<BYTE> glyphs = std::vector<BYTE>(gamefont::kGlyphFileBufferSize);
    std::vector<BYTE> stores[gamefont::kFontCount];
    DWORD codeCount = 0;
};
// Points to the running fixture's fonts without owning them. It is set in SetUp and cleared in
// TearDown, and GetFontData uses it unchecked, so a CDemoText may ask for font data only in
// between.
LoadedFonts* g_fonts = nullptr;

// Gives the text engine its glyph tables straight from the loaded buffers. The pointers handed out
// go into those vectors, which therefore must not be resized while texts are drawn.
class CDemoText : public CTextBase {
public:
    BOOL GetFontData(
        int* glyphSize, const BYTE** doubleByteData, const BYTE** singleByteData, BYTE** glyphStore, WORD font) override
    {
        // A WORD cannot be negative, so the upper bound is enough; a number beyond the last font
        // falls back to font 0.
        const int f = font < gamefont::kFontCount ? font : 0;
        const gamefont::FontTables& t = gamefont::kFonts[f];
        *glyphSize = t.glyphSize;
        *doubleByteData = &g_fonts->glyphs[gamefont::kGlyphDataOffset + t.doubleByteData];
        *singleByteData = &g_fonts->glyphs[gamefont::kGlyphDataOffset + t.singleByteData];
        *glyphStore = g_fonts->stores[f].data();
        return TRUE;
    }
    int GetGlyphSize(WORD font) override { return gamefont::kFonts[font < gamefont::kFontCount ? font : 0].glyphSize; }
};

class DemoFontTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string colours, glyphs;
        const std::string folder = DemoDataCopy::SourceFolder();
        ASSERT_TRUE(demodata::ReadWholeFile(folder + "/" + gamefont::kColourFileName, colours));
        ASSERT_TRUE(demodata::ReadWholeFile(folder + "/" + gamefont::kGlyphFileName, glyphs));
        // Both sizes are checked before the copying: the loop reads the colours by fixed
        // positions, and std::copy would run past the glyph buffer if the file were larger.
        ASSERT_EQ(colours.size(), gamefont::kColourFileBytes);
        ASSERT_LE(glyphs.size(), gamefont::kGlyphFileBufferSize);
        for (int group = 0; group < gamefont::kColourGroups; ++group)
            for (int t = 0; t < gamefont::kColoursPerGroup; ++t)
                for (int c = 0; c < 4; ++c)
                    fonts.ramps[static_cast<size_t>((group * 32 + t) * 4 + c)] = static_cast<BYTE>(
                        colours[static_cast<size_t>((group * 32 + gamefont::kColourFileOrder[t]) * 4 + c)]);
        std::copy(glyphs.begin(), glyphs.end(), fonts.glyphs.begin());
        // The file's first four bytes hold the number of codes, lowest byte first.
        fonts.codeCount = fonts.glyphs[0] | fonts.glyphs[1] << 8 | fonts.glyphs[2] << 16
            | static_cast<DWORD>(fonts.glyphs[3]) << 24;
        // Each store has 294,912 bytes, half a byte for each point of a 768 by 768 square; the
        // same 768 is passed to InitTextEngine.
        for (int f = 0; f < gamefont::kFontCount; ++f)
            fonts.stores[f].assign(768 * 768 / 2, 0);
        g_fonts = &fonts;
        // The code table starts at kGlyphDataOffset, the point from which the glyph tables'
        // offsets are counted too.
        ASSERT_TRUE(InitTextEngine(fonts.stores[0].data(), 768, fonts.ramps.data(), static_cast<int>(fonts.codeCount),
            reinterpret_cast<const WORD*>(&fonts.glyphs[gamefont::kGlyphDataOffset]), nullptr));
    }
    void TearDown() override { g_fonts = nullptr; }

    LoadedFonts fonts;
};

TEST_F(DemoFontTextTest, CityNameDrawsGlyphPixelsOverItsWidth)
{
    for (WORD font = 0; font < gamefont::kFontCount; ++font) {
        const int g = gamefont::kFonts[font].glyphSize;
        auto text = std::make_unique<CDemoText>();
        text->Setup("建業", -1, 0, 0, font);
        // Two double-byte characters, each as wide as the glyph size: 24 pixels for size 12.
        ASSERT_EQ(text->GetWidth(), 2 * g);
        CMemDIB target;
        ASSERT_TRUE(target.Create(16, 2 * g, g, nullptr, true));
        text->RenderTo(0, 0, RECT {0, 0, 2 * g, g}, &target);
        // Ink in every quarter of the width: both characters drawn whole.
        int quarters[4] = {};
        for (int y = 0; y < g; ++y)
            for (int x = 0; x < 2 * g; ++x) {
                const BYTE* p = target.PixelAddress(x, y);
                // Maps x to a quarter: with g = 12, columns 0 to 5 give 0 and 18 to 23 give 3, so
                // each character covers two quarters. A pixel counts as ink when its 16-bit value
                // is not zero, and each quarter then needs more than 6 of them.
                quarters[x * 4 / (2 * g)] += (p[0] | p[1] << 8) != 0;
            }
        for (int q = 0; q < 4; ++q)
            EXPECT_GT(quarters[q], g / 2) << "font " << font << " quarter " << q;
    }
}

} // namespace

/*
 * Checks the generated font files at three levels: their byte layout, their coverage of the
 * message texts, and their loading by the game. The layout tests build the glyph and colour files
 * in memory and read them back with the offsets from gamefont, so builder and game must agree on
 * those tables. The coverage test converts both message sources to code page 950 and looks up each
 * double-byte code among the drawable ones. The last test loads the fonts from the built demo
 * folder.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedAppFolders.h"
#include "tools/demodata/Fonts.h"
#include "tools/demodata/MessageBanks.h"
#include "tools/demodata/SourceFiles.h"
#include "ui/font/GameFontFiles.h"
#include "ui/font/GameFonts.h"

namespace {

WORD Code(const char* text)
{
    // The lead byte goes into the high half: 0xA4 and 0x40 give 0xA440. Without the casts to BYTE,
    // a char above 0x7F could be negative and spoil the result.
    return static_cast<WORD>(static_cast<BYTE>(text[0]) << 8 | static_cast<BYTE>(text[1]));
}

DWORD Le32(const std::vector<BYTE>& b, size_t at)
{
    // The lowest byte comes first, so 2, 0, 0, 0 reads as 2. The top byte is widened to DWORD so
    // its shift cannot reach an int's sign bit. The caller must make sure four bytes exist at the
    // offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

// The lit pixels of one double-byte glyph, by column.
std::vector<int> LitColumns(const std::vector<BYTE>& file, int font, size_t k)
{
    const gamefont::FontTables& f = gamefont::kFonts[font];
    const int g = f.glyphSize;
    const BYTE* glyph = &file[gamefont::kGlyphDataOffset + f.doubleByteData + k * gamefont::DoubleByteGlyphBytes(g)];
    std::vector<int> columns(g, 0);
    for (int y = 0; y < g; ++y)
        for (int x = 0; x < g; ++x) {
            // A byte holds two pixels, the left one in its low four bits. With g = 12 a row takes
            // 6 bytes, so pixel x = 5 of row 1 is in the high half of byte 8. Values from 8 to 15
            // count as lit.
            const BYTE b = glyph[y * g / 2 + x / 2];
            columns[x] += (x % 2 == 0 ? b & 0x0F : b >> 4) > 7;
        }
    return columns;
}

TEST(DemoFontsTest, GlyphFileHoldsCodeTableAndEachFontsTablesAtTheirOffsets)
{
    const std::vector<WORD> codes = {Code("建"), Code("業")};
    std::vector<BYTE> file;
    std::string error;
    ASSERT_TRUE(demodata::BuildGlyphFile(demodata::kOutlineFontPath, &codes, file, error)) << error;
    ASSERT_LE(file.size(), gamefont::kGlyphFileBufferSize);
    EXPECT_EQ(Le32(file, 0), 2u);
    EXPECT_EQ(file[4] | file[5] << 8, Code("建"));
    EXPECT_EQ(file[6] | file[7] << 8, Code("業"));
    for (int font = 0; font < gamefont::kFontCount; ++font) {
        // Both glyphs of every size have ink spread over their width, not in one spot.
        for (size_t k = 0; k < codes.size(); ++k) {
            const std::vector<int> columns = LitColumns(file, font, k);
            const int g = gamefont::kFonts[font].glyphSize;
            int leftInk = 0, rightInk = 0;
            // For g = 12, columns 0 to 5 are left and 6 to 11 right, and each half needs more than
            // 3 lit pixels.
            for (int x = 0; x < g; ++x)
                (x < g / 2 ? leftInk : rightInk) += columns[x];
            EXPECT_GT(leftInk, g / 4) << "font " << font << " glyph " << k;
            EXPECT_GT(rightInk, g / 4) << "font " << font << " glyph " << k;
        }
        // "A" in the single-byte table is half width and lit; a space is blank.
        const gamefont::FontTables& f = gamefont::kFonts[font];
        const size_t bytes = gamefont::SingleByteGlyphBytes(f.glyphSize);
        // The single-byte table is indexed by the character code itself, with no code table
        // between: 'A' is glyph 65.
        const BYTE* a = &file[gamefont::kGlyphDataOffset + f.singleByteData + 'A' * bytes];
        const BYTE* space = &file[gamefont::kGlyphDataOffset + f.singleByteData + ' ' * bytes];
        int ink = 0, spaceInk = 0;
        for (size_t i = 0; i < bytes; ++i) {
            // This counts bytes that are not zero, not single pixels.
            ink += a[i] != 0;
            spaceInk += space[i] != 0;
        }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(spaceInk, 0);
    }
}

TEST(DemoFontsTest, EveryCharacterOfTheMessageSourcesHasAGlyph)
{
    std::vector<WORD> drawable;
    std::string error;
    ASSERT_TRUE(demodata::DrawableCodes(demodata::kOutlineFontPath, drawable, error)) << error;
    EXPECT_LE(drawable.size(), gamefont::MaxCodeCount());
    const std::set<WORD> table(drawable.begin(), drawable.end());
    for (const demodata::MessageBankSpec* spec : {&demodata::kMainBank, &demodata::kBiographyBank}) {
        std::string utf8, cp950;
        ASSERT_TRUE(demodata::ReadWholeFile(std::string(VORN_DEMODATA_SOURCES) + "/" + spec->source, utf8));
        ASSERT_TRUE(demodata::ConvertToCodePage950(utf8, cp950, error)) << error;
        for (size_t i = 0; i + 1 < cp950.size(); ++i) {
            const BYTE lead = static_cast<BYTE>(cp950[i]);
            if (!IsDBCSLeadByte(lead))
                continue;
            const WORD code = static_cast<WORD>(lead << 8 | static_cast<BYTE>(cp950[i + 1]));
            EXPECT_TRUE(table.count(code)) << spec->source << " code " << std::hex << code;
            // Steps over the trail byte as well, since its value could pass for a lead byte and
            // shift every later pair.
            ++i;
        }
    }
}

TEST(DemoFontsTest, ColourFileKeepsTheMiddleQuartersOfEachGroupExchanged)
{
    const std::vector<BYTE> file = demodata::BuildColourFile();
    ASSERT_EQ(file.size(), gamefont::kColourFileBytes);
    // Read back as the loader does: ramp 7 (the default text colour) lies at
    // target positions 112..127, group 3, positions 16..31.
    std::vector<BYTE> table(file.size());
    // Each colour takes four bytes and each group 32 colours; kColourFileOrder[t] tells where in
    // the file's group colour t lies.
    for (int group = 0; group < gamefont::kColourGroups; ++group)
        for (int t = 0; t < gamefont::kColoursPerGroup; ++t)
            for (int c = 0; c < 4; ++c)
                table[(group * 32 + t) * 4 + c] = file[(group * 32 + gamefont::kColourFileOrder[t]) * 4 + c];
    // Ramp 7 starts at colour 7 * 16 = 112, which is byte 448.
    const BYTE* ramp7 = &table[7 * 16 * 4];
    EXPECT_EQ(ramp7[3], 0); // intensity 0 is transparent
    EXPECT_EQ(ramp7[15 * 4 + 3], 128); // intensity 15 is opaque
    EXPECT_GT(ramp7[15 * 4 + 2], 200); // and light
    EXPECT_NE(file, table); // the file order differs from the table order
}

} // namespace

TEST(DemoFontsTest, TheGameLoadsTheDemoFonts)
{
    // The folder has to be set first, because LoadGameFonts is given no path.
    ScopedAppFolders folders(DemoDataCopy::SourceFolder());
    EXPECT_EQ(LoadGameFonts(), 1);
    GameFontData font {};
    ASSERT_TRUE(GetGameFontData(2, &font));
    EXPECT_EQ(font.glyphSize, 12);
}

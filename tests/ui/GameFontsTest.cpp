// The game fonts: the font files of the data folder and what the loader
// refuses, the colour file's order, the text label's layout in its box, and
// a glyph of a loaded font on the headless screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "framework/draw/MemDIB.h"
#include "framework/draw/TextEngine.h"
#include "tests/support/GameFontFixtures.h"
#include "tests/support/ScopedAppFolders.h"
#include "tests/support/TempDir.h"
#include "ui/font/GameFonts.h"
#include "ui/font/VornText.h"

namespace {

// Writes font files into a temporary folder, has the loader read them, and checks the glyph codes,
// font data and colours it then reports. What the loader has read outlives the call, and one test
// relies on this when it loads twice. The layout tests need no files: they set a text in a box and
// read the margins worked out for it. The last test renders the row marks into a bitmap and counts
// the pixels that are not zero.
const std::vector<WORD> kCodes {0xA4A4, 0xB0EA}; // "中", "國"

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    // Binary mode keeps every byte as given, and opening truncates an older file, so a loop can
    // reuse one path. The stream closes when the function returns, before the loader reads the
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class GameFontsTest : public ::testing::Test {
protected:
    TempDir m_dir;
    // Built from the path of m_dir, so it has to be declared after it; it is also destroyed first,
    // while the folder object still exists.
    ScopedAppFolders m_folders {m_dir.Path()};
};

} // namespace

TEST_F(GameFontsTest, GoodFilesStartTheTextEngine)
{
    WriteTestGameFonts(m_dir.Path(), kCodes);
    ASSERT_EQ(LoadGameFonts(), 1);
    EXPECT_EQ(GetTextGlyphCodeCount(), 2);
    // The result is the position in the code list, where 0xB0EA is the second entry.
    EXPECT_EQ(FindGlyphCode(0xB0EA), 1);
    GameFontData font {};
    ASSERT_TRUE(GetGameFontData(1, &font));
    EXPECT_EQ(font.glyphSize, 16);
    GameFontData other {};
    ASSERT_TRUE(GetGameFontData(5, &other));
    EXPECT_EQ(other.glyphSize, 24) << "a font outside 0..2 is font 0";
    // font still holds font 1 at this point. The conditional refills it with font 0 before its
    // store is read.
    EXPECT_EQ(other.store, GetGameFontData(0, &font) ? font.store : nullptr);
}

TEST_F(GameFontsTest, GlyphFilesTheLoaderRefuses)
{
    const std::vector<BYTE> good = BuildTestGlyphFile(kCodes);
    struct Case {
        const char* what;
        std::vector<BYTE> file;
    };
    std::vector<Case> cases;
    // The end iterator leaves out just the last byte, so the size check has to be exact.
    cases.push_back({"one byte short of its last table", std::vector<BYTE>(good.begin(), good.end() - 1)});
    cases.push_back({"shorter than its count word", std::vector<BYTE>(good.begin(), good.begin() + 3)});
    std::vector<BYTE> huge = good;
    // The file begins with its four-byte code count. Setting all its bits gives the largest
    // unsigned value, which would also overflow a careless size calculation.
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
    cases.push_back({"a code count past every table", huge});
    std::vector<BYTE> longer = good;
    // The good file is padded with zeros to one byte more than the buffer holds, so its beginning
    // is still valid and only its length is wrong.
    longer.resize(gamefont::kGlyphFileBufferSize + 1, 0);
    cases.push_back({"longer than the buffer", longer});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(m_dir.File(gamefont::kGlyphFileName), c.file);
        EXPECT_EQ(LoadGameFonts(), 0);
    }
    std::remove(m_dir.File(gamefont::kGlyphFileName).c_str());
    EXPECT_EQ(LoadGameFonts(), 0) << "no glyph file";
}

TEST_F(GameFontsTest, ColourFileGroupsAreReorderedAndAShortFileChangesNothing)
{
    std::vector<BYTE> file(2048);
    // Each entry is four bytes, so 2048 bytes make 512 entries. The value wraps at 256, which is
    // why the checks stay in the low entries.
    for (std::size_t i = 0; i < file.size(); i += 4)
        file[i] = static_cast<BYTE>(i / 4); // value n at file position n (low byte)
    WriteBytes(m_dir.File("colours"), file);
    DWORD target[512] = {};
    LoadFontColours(m_dir.File("colours").c_str(), target, 2048);
    EXPECT_EQ(target[7], 7u);
    // In each block of 32 entries the second and third groups of eight change places: 8 takes 16,
    // 16 takes 8, and 24 stays. In the next block 32 + 9 takes 32 + 17.
    EXPECT_EQ(target[8], 16u);
    EXPECT_EQ(target[16], 8u);
    EXPECT_EQ(target[24], 24u);
    EXPECT_EQ(target[32 + 9], 32u + 17);

    // Filled with a marker so that even a partial write by the short or the missing file would be
    // seen.
    DWORD kept[512];
    for (DWORD& v : kept)
        v = 0xABCDEF;
    WriteBytes(m_dir.File("short"), std::vector<BYTE>(file.begin(), file.end() - 1));
    LoadFontColours(m_dir.File("short").c_str(), kept, 2048);
    LoadFontColours(m_dir.File("missing").c_str(), kept, 2048);
    for (DWORD v : kept)
        ASSERT_EQ(v, 0xABCDEFu);
}

TEST_F(GameFontsTest, ShortColourFileKeepsTheColoursOfTheLastLoad)
{
    WriteTestGameFonts(m_dir.Path(), kCodes);
    ASSERT_EQ(LoadGameFonts(), 1);
    // Copied by value, because the pointer leads to the loader's own table and the second load
    // could change what it shows.
    const std::vector<DWORD> before(GetGameFontColours(), GetGameFontColours() + kFontColourCount);
    WriteBytes(m_dir.File(gamefont::kColourFileName), std::vector<BYTE>(2047, 0));
    // A short colour file does not fail the load, as long as the glyph file is good.
    ASSERT_EQ(LoadGameFonts(), 1);
    EXPECT_EQ(std::vector<DWORD>(GetGameFontColours(), GetGameFontColours() + kFontColourCount), before);
}

TEST(VornTextLayout, BoxLayoutCases)
{
    struct Case {
        const char* what;
        const char* text;
        int width;
        int height;
        int font;
        int alignment;
        int x;
        int y;
    };
    const Case cases[] = {
        {"two letters centred", "AB", 100, 40, 1, kAlignTextCentre, 42, 12},
        {"right, wider than the box", "ABCDEFGHIJKLMN", 100, 40, 1, kAlignTextRight, 0, 12},
        {"right", "AB", 100, 40, 1, kAlignTextRight, 80, 12},
        {"left", "AB", 100, 40, 1, kAlignTextLeft, 4, 12},
        {"left-top in a low box", "AB", 100, 18, 1, kAlignTextLeftTop, 4, 0},
        {"left-top", "AB", 100, 20, 1, kAlignTextLeftTop, 4, 4},
        {"two lines centred, font 0", "AB\nC", 100, 60, 0, kAlignTextCentre, 38, 6},
        {"font 5: font 0's metrics, no indent", "AB", 100, 40, 5, kAlignTextLeft, 0, 8},
        {"an indent no smaller than the box", "A", 4, 40, 1, kAlignTextLeft, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVornText text;
        text.SetText(c.text, c.width, c.height, -1, c.font, c.alignment);
        EXPECT_EQ(text.m_marginX, c.x);
        EXPECT_EQ(text.m_marginY, c.y);
        EXPECT_EQ(text.GetWidth(), c.width);
        EXPECT_EQ(text.GetHeight(), c.height);
        // The colour passed is -1, which stands for the default, 7.
        EXPECT_EQ(text.m_mainColour, 7);
    }
}

TEST(VornTextLayout, PlainLayoutHasNoIndentAndChangeTextKeepsTheBox)
{
    CVornText text;
    text.SetTextPlain("AB", 100, 40, 3, 1, kAlignTextRight);
    // Without the indent of 4 the text ends at the box's edge: 100 - 16 = 84.
    EXPECT_EQ(text.m_marginX, 84);
    text.ChangeTextPlain("ABCD", kAlignTextCentre);
    // Four letters are 32 wide, so (100 - 32) / 2 = 34. The box, the font and the colour are those
    // given to SetTextPlain.
    EXPECT_EQ(text.m_marginX, 34);
    EXPECT_EQ(text.m_mainColour, 3);
    text.ChangeText("AB", kAlignTextLeft);
    EXPECT_EQ(text.m_marginX, 4);
    EXPECT_EQ(text.m_font, 1);
    EXPECT_EQ(text.GetHeight(), 40);
}

TEST(VornTextLayout, StyleTakesOnlyItsThreeValues)
{
    CVornText text;
    EXPECT_EQ(text.GetStyle(), -1);
    EXPECT_EQ(text.SetStyle(2), 2);
    // A refused value is still returned as passed, so only GetStyle tells whether it was taken.
    EXPECT_EQ(text.SetStyle(5), 5);
    EXPECT_EQ(text.GetStyle(), 2);
    text.SetStyle(3);
    EXPECT_EQ(text.GetStyle(), 3);
    EXPECT_EQ(GetTextIndent(2), 4);
    EXPECT_EQ(GetTextIndent(3), 0);
}

TEST(VornTextLayout, TheRowMarkPicturesArePointedTrianglesAndOtherPicturesStayEmpty)
{
    struct Case {
        const char* what;
        int picture;
        bool drawn;
        bool pointUp;
    };
    const Case cases[] = {
        {"29: the promotion mark", CVornText::kPromotionPicture, true, true},
        {"30: the demotion mark", CVornText::kDemotionPicture, true, false},
        {"another picture: the empty square", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVornText text;
        CMemDIB picture;
        // The call creates the bitmap, so its size is known only afterwards. Index 0 is empty
        // ground.
        text.RenderPictureRun(&picture, c.picture, 1);
        const int g = picture.GetWidth();
        ASSERT_GT(g, 0);
        ASSERT_EQ(picture.GetBitCount(), 8);
        // Drawn pixels in the top and bottom rows of the mark, and in all.
        auto countRow = [&](int y) {
            int n = 0;
            for (int x = 0; x < g; ++x)
                n += *picture.PixelAddress(x, y) != 0;
            return n;
        };
        int all = 0;
        for (int y = 0; y < g; ++y)
            all += countRow(y);
        if (!c.drawn) {
            EXPECT_EQ(all, 0);
            continue;
        }
        EXPECT_GT(all, g);
        // The two rows lie equally far from their edges: with a side of 24 they are rows 4 and 19.
        // The row nearer the point has fewer pixels.
        const int top = countRow(g / 8 + 1), bottom = countRow(g - g / 8 - 2);
        EXPECT_EQ(top < bottom, c.pointUp) << top << " pixels near the top, " << bottom << " near the bottom";
        const RGBQUAD ink = picture.GetColours()[1];
        // The colour table holds red in the byte that RGBQUAD calls rgbBlue, so a red mark has the
        // larger rgbBlue.
        EXPECT_EQ(ink.rgbBlue > ink.rgbRed, c.pointUp) << "red first: promotion red, demotion blue";
    }
}

/*
 * Checks that traditional text in code page 950 is turned, in its own buffer, into simplified text
 * in code page 936. Inputs are raw bytes or UTF-8 recoded through iconv, and the results are
 * compared with literals in code page 936. The last test runs the names of the demo scenario's
 * message file through the same path.
 */
#include "hardtool/ConvertGameText.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <string>

#include "platform/win32/CodePage.h"

namespace {

// Four output bytes for each input byte, plus four, leave ample room; what iconv did not use is
// cut off at the end. Text that cannot be converted fails the test but does not stop it.
std::string Recode(const char* from, const char* to, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(text.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(text.data());
    char* dst = out.data();
    size_t in = text.size(), room = out.size();
    const size_t r = iconv(cd, &src, &in, &dst, &room);
    iconv_close(cd);
    EXPECT_NE(static_cast<size_t>(-1), r) << text;
    out.resize(out.size() - room);
    return out;
}

// The game's bytes of a text written here (the tests' literals are code page 936).
std::string Big5(const char8_t* utf8)
{
    return Recode("UTF-8", "CP950", reinterpret_cast<const char*>(utf8));
}

// Takes a copy because the conversion writes over its argument, and returns the text up to the
// first NUL.
std::string Converted(std::string text)
{
    ConvertGameText(text.data());
    return text.c_str();
}

TEST(ConvertGameText, TraditionalFamilyNameReadsSimplified)
{
    // The second byte is also ASCII 'B', so the pair has to be read as one character.
    EXPECT_EQ("刘", Converted("\xBC\x42")); // 劉 in code page 950
    EXPECT_EQ("刘备", Converted(Big5(u8"劉備")));
}

TEST(ConvertGameText, AsciiIsUnchanged)
{
    EXPECT_EQ("Cao Cao 2", Converted("Cao Cao 2"));
    EXPECT_EQ("", Converted(""));
}

TEST(ConvertGameText, UndefinedBytesBecomeQuestionMarksWithinTheBuffer)
{
    // The literal is split because B would otherwise be read as a further hex digit of the escape.
    char text[] = "A\xFF\xFF" "B";
    ConvertGameText(text);
    EXPECT_EQ(std::string("A??B"), text);
}

TEST(ConvertGameText, MappingWithoutTheFlagCopies)
{
    EXPECT_EQ("国", Converted(Big5(u8"國")));
    // Without the simplification flag the text is copied as it is.
    char out[8];
    // With length -1 the terminator is counted: two bytes and the NUL make 3.
    EXPECT_EQ(3, LCMapStringA(LOCALE_ZH_CN, 0, "\x87\xF8", -1, out, sizeof out)); // 國 in code page 936
    EXPECT_STREQ("\x87\xF8", out);
    EXPECT_EQ(3, LCMapStringA(LOCALE_ZH_CN, LCMAP_SIMPLIFIED_CHINESE, "\x87\xF8", -1, out, sizeof out));
    EXPECT_STREQ("国", out);
}

// Every name of the demo scenario (areas, facilities, cities, persons) comes
// through whole: no character is lost to a '?'.
TEST(ConvertGameText, EveryDemoScenarioNameConverts)
{
    std::ifstream in(VORN_DEMODATA_SOURCES "/messages.txt");
    ASSERT_TRUE(in) << VORN_DEMODATA_SOURCES;
    const char* const sections[] = { "# Areas", "# Facility names", "# City names", "# Scenario persons" };
    std::string line;
    bool inNames = false;
    int names = 0;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) {
            inNames = false;
            for (const char* s : sections)
                inNames |= line.rfind(s, 0) == 0;
            continue;
        }
        const size_t space = line.find(' ');
        if (!inNames || space == std::string::npos)
            continue;
        const std::string name = line.substr(space + 1);
        const std::string game = Recode("UTF-8", "CP950", name);
        const std::string shown = Converted(game);
        // A plain byte search is enough, as no second byte in code page 936 is 0x3F.
        EXPECT_EQ(std::string::npos, shown.find('?')) << name;
        EXPECT_EQ(game.size(), shown.size()) << name;
        EXPECT_FALSE(Recode("CP936", "UTF-8", shown).empty()) << name;
        ++names;
    }
    // Keeps the test from passing with no names read, as after a change of the section headings.
    EXPECT_GT(names, 100);
}

} // namespace

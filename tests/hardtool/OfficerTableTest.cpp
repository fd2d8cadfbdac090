/*
 * Checks the officer file from both ends: what WriteOfficerFile puts on its lines and what
 * ReadOfficerFile makes of complete, excessive and short input. The layout is one value per line:
 * 800 officer words, 116 packed pairs and the proficiency cap, 917 in all. ToolFolder is set up
 * before a file is touched, and the last test reads a file through the main dialog as it is
 * created.
 */
#include "hardtool/OfficerTable.h"

#include <gtest/gtest.h>

#include <string>

#include "hardtool/CompanionMainDialog.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/TempDir.h"

namespace {

std::string LineOf(const std::string& text, int line)
{
    size_t at = 0;
    for (int i = 1; i < line; ++i)
        at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
}

// Counts line ends, so text after the last "\r\n" adds nothing: "a\r\nb" gives 1.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

TEST(OfficerTableFile, DefaultsWrite917LinesWithTheDefaultWordsAndPackedPairs)
{
    ToolFolder folder;
    OfficerTable table;
    EXPECT_EQ(2, table.Level(0, 0));
    EXPECT_EQ(3, table.Level(0, 8));
    // An empty string means success; otherwise the result is the message to show.
    ASSERT_EQ(CString(), WriteOfficerFile(kOfficerFileName, table));
    const std::string text = TempDir::ReadText(kOfficerFileName);
    EXPECT_EQ(917, CountLines(text));
    for (int line : { 1, 400, 800 })
        EXPECT_EQ("261802", LineOf(text, line)) << line;
    // Ten bits for each officer and the intimacy above them: 621 + 95 * 1024 + 45 * 1048576 =
    // 47283821.
    EXPECT_EQ(std::to_string(621 | 95 << 10 | 45 << 20), LineOf(text, 801));
    EXPECT_EQ("0", LineOf(text, 801 + 58)); // entries 58..115 are empty
    EXPECT_EQ("1500", LineOf(text, 917));
    EXPECT_EQ((IntimacyPair { 621, 95, 45 }), OfficerTable::UnpackPair(621 | 95 << 10 | 45 << 20));
}

TEST(OfficerTableFile, SavedTableReadsBackEqual)
{
    ToolFolder folder;
    OfficerTable saved;
    // Level 1 in all nine rows. With the last pair and the highest cap this puts changed values at
    // the ends of the file's sections.
    saved.words[799] = 0x15555;
    saved.pairs[115] = { 799, 1, 60 };
    saved.proficiencyCap = 3000;
    ASSERT_EQ(CString(), WriteOfficerFile(kOfficerFileName, saved));
    OfficerTable loaded;
    // Without this, words that were never read would still match, since both tables start with the
    // same defaults.
    loaded.words.fill(0);
    EXPECT_EQ(TableReadResult::Complete, ReadOfficerFile(kOfficerFileName, loaded).kind);
    EXPECT_EQ(saved, loaded);
}

TEST(OfficerTableFile, ValuesBeyondTheDialogLimitsAreClampedIntoThem)
{
    ToolFolder folder;
    std::string text = std::to_string(0xFFFFFFFF & 0x7FFFFFFF) + "\r\n";
    for (int line = 2; line <= 800; ++line)
        text += "0\r\n";
    text += std::to_string(1023 | 900 << 10 | 63 << 20) + "\r\n";
    for (int line = 802; line <= 916; ++line)
        text += "0\r\n";
    text += "5000\r\n";
    TempDir::WriteText(kOfficerFileName, text);
    OfficerTable table;
    ASSERT_EQ(TableReadResult::Complete, ReadOfficerFile(kOfficerFileName, table).kind);
    // Only the 18 bits of the nine rows are kept.
    EXPECT_EQ(0x3FFFFu, table.words[0]);
    EXPECT_EQ((IntimacyPair { 799, 799, 60 }), table.pairs[0]);
    EXPECT_EQ(3000, table.proficiencyCap);
    TempDir::WriteText(kOfficerFileName, std::string(916, '\n') + "7\r\n");
    ReadOfficerFile(kOfficerFileName, table);
    EXPECT_EQ(1200, table.proficiencyCap);
}

TEST(OfficerTableFile, FailedSaveReportsAndKeepsTheOldFile)
{
    ToolFolder folder;
    const CString message
        = SaveOverOldWithNoRoom(kOfficerFileName, [] { return WriteOfficerFile(kOfficerFileName, OfficerTable()); });
    // Position 0 means the message starts with this text; what follows the bracket is left open.
    EXPECT_EQ(0, message.Find("写入武将配置文件失败!("));
    EXPECT_EQ("old", TempDir::ReadText(kOfficerFileName));
    EXPECT_EQ(CString("打开武将配置文件失败!"), WriteOfficerFile("no-such-folder/x.txt", OfficerTable()));
}

using OfficerFileAtStart = ToolWindowTest;

TEST_F(OfficerFileAtStart, ShortFileIsReportedAndKeepsWhatItRead)
{
    TempDir::WriteText(kOfficerFileName, "1\r\n2\r\n");
    CompanionMainDialog dialog(link);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(std::vector<std::string> { "武将配置参数不完整!" }, messages);
    // Values read before the file ended stay, and the rest keep their defaults.
    EXPECT_EQ(1u, dialog.Officers().words[0]);
    EXPECT_EQ(2u, dialog.Officers().words[1]);
    EXPECT_EQ(kDefaultLearnableLevelWord, dialog.Officers().words[2]);
}

} // namespace

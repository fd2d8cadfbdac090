#include "hardtool/ToolSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gamelink/HardRecord.h"
#include "platform/win32/FileSystem.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/support/TempDir.h"

namespace {

std::string Lines(const std::vector<int>& values)
{
    std::string text;
    for (int v : values)
        text += std::to_string(v) + "\r\n";
    return text;
}

// The lines of a complete file, 28 in all; line n stands at index n - 1.
std::vector<int> DefaultLines()
{
    const ToolSettings defaults;
    std::vector<int> lines;
    for (int line = 1; line <= kSettingsFileLines; ++line)
        lines.push_back(defaults.GetLineValue(line));
    return lines;
}

// The file and its folder last only for this call, and a read that isn't Complete fails the
// calling test.
ToolSettings LoadLines(const std::vector<int>& lines)
{
    ToolFolder folder;
    TempDir::WriteText(kSettingsFileName, Lines(lines));
    ToolSettings settings;
    EXPECT_EQ(TableReadResult::Complete, ReadSettingsFile(kSettingsFileName, settings).kind);
    return settings;
}

TEST(ToolSettingsFile, MissingFileKeepsTheDefaults)
{
    ToolFolder folder;
    ToolSettings settings;
    // A value other than the default, so that SetDefaults has something to undo before the read.
    settings.numbers[0] = 7;
    settings.SetDefaults();
    EXPECT_EQ(TableReadResult::Missing, ReadSettingsFile(kSettingsFileName, settings).kind);
    EXPECT_EQ(ToolSettings(), settings);
    EXPECT_EQ(12, settings.numbers[kFundsSplit]);
    EXPECT_EQ(10, settings.numbers[NumberIndexOfLine(13)]);
}

TEST(ToolSettingsFile, ShortFileKeepsTheLinesItHolds)
{
    ToolFolder folder;
    std::vector<int> lines = DefaultLines();
    lines[11] = -7; // line 12
    lines[26] = 33; // line 27
    lines.pop_back();
    TempDir::WriteText(kSettingsFileName, Lines(lines));
    ToolSettings settings;
    const TableReadResult r = ReadSettingsFile(kSettingsFileName, settings);
    EXPECT_EQ(TableReadResult::Incomplete, r.kind);
    EXPECT_EQ(27, r.linesRead);
    EXPECT_EQ(-7, settings.GetLineValue(12));
    EXPECT_EQ(33, settings.GetLineValue(27));
    EXPECT_EQ(5, settings.GetLineValue(28)); // its default
}

TEST(ToolSettingsFile, ReadErrorGivesCauseAndSystemError)
{
    ToolFolder folder;
    // Reading the process's own memory at offset 0 fails with an I/O error.
    ASSERT_EQ(0, symlink("/proc/self/mem", kSettingsFileName));
    ToolSettings settings;
    const TableReadResult r = ReadSettingsFile(kSettingsFileName, settings);
    EXPECT_EQ(TableReadResult::ReadError, r.kind);
    EXPECT_NE(0, r.osError);
    EXPECT_EQ(ToolSettings(), settings);
}

TEST(ToolSettingsFile, SavedValuesComeBackIdentically)
{
    ToolFolder folder;
    ToolSettings saved;
    for (int i = 0; i < kToolOptionCount; ++i)
        saved.options[i] = (i % 3) != 1;
    // Numbers at their maximum must pass the load's limits unchanged. Index 9 has the maximum
    // 3000, so 3000 - 3005 gives -5 and covers the minus sign.
    for (int i = 0; i < kToolNumberCount; ++i)
        saved.numbers[i] = kToolNumbers[i].maxValue - (i == 9 ? 3005 : 0); // year offset -5
    ASSERT_EQ(CString(), WriteSettingsFile(kSettingsFileName, saved));
    const std::string text = TempDir::ReadText(kSettingsFileName);
    size_t at = 0;
    for (int line = 1; line < 12; ++line)
        at = text.find("\r\n", at) + 2;
    EXPECT_EQ("-5\r\n", text.substr(at, 4)); // line 12
    ToolSettings loaded;
    EXPECT_EQ(TableReadResult::Complete, ReadSettingsFile(kSettingsFileName, loaded).kind);
    EXPECT_EQ(saved, loaded);
    EXPECT_EQ(saved.GetLineValue(kOptionMaskLine1), loaded.GetLineValue(kOptionMaskLine1));
    EXPECT_EQ(saved.GetLineValue(kOptionMaskLine2), loaded.GetLineValue(kOptionMaskLine2));
}

TEST(ToolSettingsFile, MaskBitsAboveTheListedOnesAreIgnored)
{
    std::vector<int> lines = DefaultLines();
    lines[9] = 0x5 | static_cast<int>(0xFFFF8000u);
    lines[10] = 0x1000002 | static_cast<int>(0xFE000000u);
    const ToolSettings loaded = LoadLines(lines);
    EXPECT_EQ(0x5, loaded.GetLineValue(kOptionMaskLine1));
    EXPECT_EQ(0x1000002, loaded.GetLineValue(kOptionMaskLine2));
    EXPECT_EQ(1, loaded.options[0]); // 小兵培养
    EXPECT_EQ(1, loaded.options[39]); // 雁行利于兵法联动
}

// One value put in the file at a line counted from 1, and what GetLineValue must answer for that
// line after the load.
struct LoadCase {
    int line;
    int inFile;
    int loaded;
};

class ToolSettingsLimits : public testing::TestWithParam<LoadCase> { };

TEST_P(ToolSettingsLimits, ValueReadFromTheFileLandsWithinItsLimits)
{
    std::vector<int> lines = DefaultLines();
    lines[GetParam().line - 1] = GetParam().inFile;
    EXPECT_EQ(GetParam().loaded, LoadLines(lines).GetLineValue(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Lines, ToolSettingsLimits,
    testing::Values(LoadCase { 19, 25, 20 }, // officer-count factors out of 8..20 take their default
        LoadCase { 23, -1, 8 }, LoadCase { 19, 7, 20 }, LoadCase { 20, 7, 14 }, LoadCase { 21, 20, 20 },
        LoadCase { 12, -3000, -3000 }, LoadCase { 12, -3001, -3000 }, LoadCase { 12, 4000, 3000 },
        LoadCase { 13, 0, 5 }, // 兵法伤害系数
        LoadCase { 13, 11, 10 }, LoadCase { 14, -1, 10 }, // an unsigned field reads -1 as above its maximum
        LoadCase { 24, 10, 30 }, LoadCase { 26, 91, 90 }, LoadCase { 3, 124, 123 }));

// One decreasing pair resets the triple it belongs to and no other. Equal neighbours, such as 49
// and 49, are in order.
TEST(ToolSettingsFile, DecreasingSplitTripleTakesItsDefaults)
{
    std::vector<int> lines = DefaultLines();
    lines[3] = 49; // provisions 49, 49, 98 stay
    lines[0] = 30; // funds 30, 24, 49 decrease
    const ToolSettings loaded = LoadLines(lines);
    EXPECT_EQ(12, loaded.GetLineValue(1));
    EXPECT_EQ(24, loaded.GetLineValue(2));
    EXPECT_EQ(49, loaded.GetLineValue(4));
}

// The save must leave the old content in place until the new one is fully written; here not one
// byte of it can be.
TEST(ToolSettingsFile, FailedSaveReportsAndKeepsTheOldFile)
{
    ToolFolder folder;
    const CString message
        = SaveOverOldWithNoRoom(kSettingsFileName, [] { return WriteSettingsFile(kSettingsFileName, ToolSettings()); });
    EXPECT_EQ(0, message.Find("写入设置参数文件失败!("));
    EXPECT_EQ("old", TempDir::ReadText(kSettingsFileName));
}

TEST(ToolSettingsFile, SaveIntoMissingFolderCannotOpen)
{
    ToolFolder folder;
    EXPECT_EQ(CString("打开设置参数文件失败!"), WriteSettingsFile("no-such-folder/x.txt", ToolSettings()));
}

// Nine split points as three triples, and the control to be named, or 0 when none decreases.
struct SplitCase {
    std::vector<int> values; // lines 1..9
    int faultControl;
};

class SplitPoints : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitPoints, FirstDecreasingPairNamesItsLeftControl)
{
    ToolSettings s;
    for (int i = 0; i < 9; ++i)
        s.numbers[i] = GetParam().values[i];
    EXPECT_EQ(GetParam().faultControl, FindSplitPointFault(s));
}

// The control is 1020 plus the index of the pair's left value: 49, 24 at indices 3 and 4 gives
// 1023. Pairs across two triples aren't compared, as the first case shows: 98 is followed by 9,
// yet the answer is 0.
INSTANTIATE_TEST_SUITE_P(Triples, SplitPoints,
    testing::Values(SplitCase { { 12, 12, 12, 24, 49, 98, 9, 24, 49 }, 0 },
        SplitCase { { 24, 12, 49, 24, 49, 98, 9, 24, 49 }, 1020 },
        SplitCase { { 12, 49, 24, 24, 49, 98, 9, 24, 49 }, 1021 },
        SplitCase { { 12, 24, 49, 49, 24, 98, 9, 24, 49 }, 1023 },
        SplitCase { { 12, 24, 49, 24, 49, 48, 9, 24, 49 }, 1024 },
        SplitCase { { 12, 24, 49, 24, 49, 98, 9, 8, 49 }, 1026 },
        SplitCase { { 12, 24, 49, 24, 49, 98, 9, 24, 23 }, 1027 }));

} // namespace

// The game finds this option by its index, so reordering kToolOptions without changing the index
// would make it read another option.
TEST(ToolOptions, TheRegionOwnerOptionTheGameReadsIsTheDialogsOwn)
{
    EXPECT_STREQ("修正地域所属都市", kToolOptions[gamelink::kOptionRegionOwners].caption);
    EXPECT_EQ(1061, kToolOptions[gamelink::kOptionRegionOwners].control);
}

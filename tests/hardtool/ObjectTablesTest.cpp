/*
 * Checks how the city, tactic and formation tables are written to text files and read back, one
 * packed number a line. The first tests call the read and write functions directly in a temporary
 * tool folder; the last two put short files in place and let the main dialog read them on
 * creation. Reading also sets marks on a table, so a comparison with the written one has to allow
 * for them. Values outside the dialogs' limits are brought within them on reading.
 */
#include "hardtool/ObjectTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hardtool/CompanionMainDialog.h"
#include "tests/hardtool/ToolFolder.h"
#include "tests/hardtool/ToolWindowFixture.h"
#include "tests/support/TempDir.h"

using namespace gamelink;

namespace {

// Lines count from 1, as in the file layouts the tests describe, and each ends in CR LF, the last
// one too.
std::string Lines(int count, const std::function<long long(int line)>& value)
{
    std::string text;
    for (int line = 1; line <= count; ++line)
        text += std::to_string(value(line)) + "\r\n";
    return text;
}

// Skips line - 1 line ends and returns the text before the next. The line has to exist, since a
// failed search is not caught.
std::string LineOf(const std::string& text, int line)
{
    size_t at = 0;
    for (int i = 1; i < line; ++i)
        at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
}

TEST(ObjectTableFiles, EntriesRoundTripThroughTheirFilesInTheirPackedLines)
{
    ToolFolder folder;
    CityTable cities;
    cities.entries[0][kCityCommerce] = 7;
    cities.entries[0][kCityAgriculture] = 9;
    cities.entries[49][kCityTacticByte] = 10 | kCityRocks | kCityMerchant;
    cities.relations[49][7] = 3;
    cities.attackDays[49] = 99;
    ASSERT_EQ(CString(), WriteCityFile(kCityFileName, cities));
    const std::string cityText = TempDir::ReadText(kCityFileName);
    // A city's second line has commerce in the low byte and agriculture above it: 7 + 9 * 256 =
    // 2311.
    EXPECT_EQ("2311", LineOf(cityText, 2));
    CityTable cityBack;
    EXPECT_EQ(TableReadResult::Complete, ReadCityFile(kCityFileName, cityBack).kind);
    // Reading a city file sets this mark, so the written table needs it before the two can be
    // equal.
    cities.synchronised = true;
    EXPECT_EQ(cities, cityBack);

    TacticTable tactics;
    tactics.rows[5] = { 12, 3, 800 };
    ASSERT_EQ(CString(), WriteTacticFile(kTacticFileName, tactics));
    EXPECT_EQ(std::to_string(12 | 3 << 8 | 800 << 16), LineOf(TempDir::ReadText(kTacticFileName), 6));
    TacticTable tacticsBack;
    EXPECT_EQ(TableReadResult::Complete, ReadTacticFile(kTacticFileName, tacticsBack).kind);
    EXPECT_EQ(kTableFromFile, tacticsBack.state);
    // Clears the mark that reading set, which leaves just the rows to compare.
    tacticsBack.state = 0;
    EXPECT_EQ(tactics, tacticsBack);

    FormationTable formations;
    for (auto& row : formations.rows) {
        // Five strengths of six bits each. They need values within the limits, or reading would
        // change them and the comparison would fail.
        row.strengths = 10 | 10 << 6 | 10 << 12 | 10 << 18 | 10 << 24;
        row.rangeAndSight |= 1 << 8; // sight angle 1, the least the dialog takes
    }
    formations.rows[26].rangeAndSight = 5 | 10 << 4 | 8 << 8;
    formations.rows[26].cost = 10000;
    EXPECT_EQ(2213, formations.rows[26].rangeAndSight);
    ASSERT_EQ(CString(), WriteFormationFile(kFormationFileName, formations));
    EXPECT_EQ(std::to_string(2213 | 10000 << 16), LineOf(TempDir::ReadText(kFormationFileName), 54));
    FormationTable formationsBack;
    EXPECT_EQ(TableReadResult::Complete, ReadFormationFile(kFormationFileName, formationsBack).kind);
    formationsBack.state = 0;
    EXPECT_EQ(formations, formationsBack);
}

// Each file has its full number of lines, so what is tested is the limits and not a short file.
// Numbers too low are raised and numbers too high lowered; a relation that is no city becomes
// kNoCity.
TEST(ObjectTableFiles, ValuesBeyondTheDialogLimitsAreClampedIntoThem)
{
    ToolFolder folder;
    // City 0: tactic nibble 15 with bit 6, soldiers 0, durability 99; relation 51; days 0.
    TempDir::WriteText(kCityFileName, Lines(kCityFileLines, [](int line) -> long long {
        if (line == 1)
            return 0x4F | 0 << 8 | 99 << 16 | 10 << 24;
        if (line == 101)
            return 51 | 200 << 8;
        if (line == 103)
            return 0;
        return line <= 100 ? (line % 2 ? 11 | 50 << 8 | 7 << 16 | 10 << 24 : 7 | 7 << 8) : 50;
    }));
    CityTable cities;
    ASSERT_EQ(TableReadResult::Complete, ReadCityFile(kCityFileName, cities).kind);
    EXPECT_EQ(kNoCityTactic, cities.entries[0][kCityTacticByte]);
    EXPECT_EQ(10, cities.entries[0][kCitySoldiers]);
    EXPECT_EQ(15, cities.entries[0][kCityDurability]);
    EXPECT_EQ(kNoCity, cities.relations[0][0]);
    EXPECT_EQ(kNoCity, cities.relations[0][1]);
    EXPECT_EQ(20, cities.attackDays[0]);

    // Tactic 0: power 255, interval 31, proficiency 60000.
    TempDir::WriteText(kTacticFileName, Lines(kTacticFileLines, [](int line) -> long long {
        // 60000 shifted by 16 is 3932160000, more than an int holds, hence the LL.
        return line == 1 ? 255 | 31 << 8 | 60000LL << 16 : 1;
    }));
    TacticTable tactics;
    ReadTacticFile(kTacticFileName, tactics);
    EXPECT_EQ(kMaxTacticPower, tactics.rows[0].power);
    EXPECT_EQ(kMaxTacticInterval, tactics.rows[0].interval);
    EXPECT_EQ(kMaxTacticProficiency, tactics.rows[0].proficiency);

    // Formation 0: every strength 0, range 15, sight 15, angle 0, cost 65535.
    TempDir::WriteText(kFormationFileName, Lines(kFormationFileLines, [](int line) -> long long {
        return line == 2 ? 0xF | 0xF << 4 | 65535LL << 16 : 0;
    }));
    FormationTable formations;
    ReadFormationFile(kFormationFileName, formations);
    HardTablesRecord record;
    record.present = kFormationTablePresent;
    std::copy(std::begin(formations.rows), std::end(formations.rows), std::begin(record.formations));
    // Asks the check on a whole tables record, which also covers the strengths that were 0 in the
    // file.
    EXPECT_EQ(kRefusedNone, CheckTablesRecord(record).code) << "every formation within its limits";
    // Range 15 falls to 5, sight 15 to 10, and angle 0 rises to 1.
    EXPECT_EQ(5 | 10 << 4 | 1 << 8, formations.rows[0].rangeAndSight);
    EXPECT_EQ(kMaxFormationCost, formations.rows[0].cost);
}

TEST(ObjectTableFiles, EachFailedSaveReportsItsTextAndKeepsTheOldFile)
{
    ToolFolder folder;
    struct Case {
        const char* file;
        std::function<CString(LPCSTR)> save;
        const char* writeFailed;
        const char* openFailed;
    };
    const Case cases[] = {
        { kCityFileName, [](LPCSTR name) { return WriteCityFile(name, CityTable()); }, "写入都市配置文件失败!(",
            "打开都市配置文件失败!" },
        { kTacticFileName, [](LPCSTR name) { return WriteTacticFile(name, TacticTable()); }, "写入兵法配置文件失败!(",
            "打开兵法配置文件失败!" },
        { kFormationFileName, [](LPCSTR name) { return WriteFormationFile(name, FormationTable()); },
            "写入阵型配置文件失败!(", "打开阵型配置文件失败!" },
    };
    for (const Case& c : cases) {
        // The helper saves over a file holding "old" with no room to write, and returns the
        // message of the failed save.
        const CString message = SaveOverOldWithNoRoom(c.file, [&] { return c.save(c.file); });
        // Only the start is compared, as more text follows the bracket.
        EXPECT_EQ(0, message.Find(c.writeFailed)) << c.file;
        EXPECT_EQ("old", TempDir::ReadText(c.file)) << c.file;
        EXPECT_EQ(CString(c.openFailed), c.save("no-such-folder/x.txt")) << c.file;
    }
}

using ObjectFilesAtStart = ToolWindowTest;

TEST_F(ObjectFilesAtStart, AShortCityFileSetsSynchronisationAndKeepsTheLinesItRead)
{
    const CityTable defaults;
    TempDir::WriteText(kCityFileName, Lines(150, [](int line) -> long long {
        return line <= 100 ? (line % 2 ? 3 | 40 << 8 | 9 << 16 | 8 << 24 : 5 | 6 << 8) : line % 3 == 2 ? 7 : 30;
    }));
    CompanionMainDialog main(link);
    ASSERT_TRUE(main.Create());
    EXPECT_EQ(std::vector<std::string> { "都市配置参数不完整!" }, messages);
    const CityTable& cities = main.Cities();
    // The mark is set even for a short file.
    EXPECT_TRUE(cities.synchronised);
    EXPECT_EQ(40, cities.entries[49][kCitySoldiers]);
    for (int c = 0; c < kHardCities; ++c) {
        const bool relationsRead = c <= 16, daysRead = c <= 15;
        EXPECT_EQ(relationsRead ? 7 : defaults.relations[c][0], cities.relations[c][0]) << c;
        EXPECT_EQ(relationsRead ? 30 : defaults.relations[c][4], cities.relations[c][4]) << c;
        EXPECT_EQ(daysRead ? 30 : defaults.attackDays[c], cities.attackDays[c]) << c;
    }
}

TEST_F(ObjectFilesAtStart, ShortTacticAndFormationFilesAreReportedAndLeaveTheirTablesUnmarked)
{
    TempDir::WriteText(kTacticFileName, "1\r\n2\r\n");
    // One line short, the smallest lack that has to be noticed.
    TempDir::WriteText(kFormationFileName, Lines(kFormationFileLines - 1, [](int) { return 0; }));
    CompanionMainDialog main(link);
    ASSERT_TRUE(main.Create());
    EXPECT_EQ((std::vector<std::string> { "兵法配置参数不完整!", "阵型配置参数不完整!" }), messages);
    EXPECT_EQ(0, main.Tactics().state);
    // The second line was read into row 1 and is kept, though the table is not marked as coming
    // from a file.
    EXPECT_EQ(2, main.Tactics().rows[1].power);
    EXPECT_EQ(0, main.Formations().state);
}

} // namespace

/*
 * Tests scenario and save files end to end: a builder writes a small scenario, the loaders read it
 * into the global world tables, and saves made from that world are read back, compared byte for
 * byte or deliberately damaged. The tables outlive a test, so the fixture clears them before and
 * after and supplies a temporary folder and a stopped clock. A save is loaded on top of its
 * scenario, so tests load the scenario first, except through the slot loader, which finds it
 * itself. A refused load must leave either the old world or a cleared one.
 */
#include "world/store/WorldIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/RiffFixtures.h"
#include "tests/support/ScenarioBuilder.h"
#include "tests/support/ScopedHome.h"
#include "tests/world/StoreFakes.h"
#include "world/lists/TypedLists.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/RiffFile.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldStore.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps Windows from
// translating line ends, which would change both content and length.
std::vector<BYTE> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    // Truncating matters where one path is rewritten with shorter content: no tail of the longer
    // file may remain.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a little-endian word; the caller makes sure that four bytes exist at the offset. The bytes
// 00 03 03 20 give 0x20030300. The top byte is widened to DWORD first, because a byte of 128 or
// more shifted by 24 would not fit the int it is promoted to.
DWORD U32At(const std::vector<BYTE>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

::testing::AssertionResult SameBytes(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    // The sizes must match before the loop, which indexes both vectors by the length of the first.
    // The loop then stops at the first differing byte, so the message gives an offset that can be
    // looked up in the record layout.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " != " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "byte " << i << ": " << int(a[i]) << " != " << int(b[i]);
    return ::testing::AssertionSuccess();
}

// The joined save body of a file.
std::vector<BYTE> SaveBodyOf(const std::string& path)
{
    std::vector<BYTE> body;
    CSaveDataFile file;
    EXPECT_TRUE(file.ReadAll(path.c_str(), body));
    return body;
}

// Cuts a body into save chunks: the fixed sizes where the body has them, the
// rest into the last chunk.
std::vector<RiffFixtureChunk> CutIntoChunks(
    const std::vector<BYTE>& body, const std::vector<const char*>& ids, const std::vector<size_t>& sizes)
{
    std::vector<RiffFixtureChunk> chunks;
    size_t at = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The last chunk takes whatever is left and its entry in sizes is ignored, so callers may
        // pass 0 there. Earlier sizes are clipped to what remains: a 10-byte body with sizes 4, 4,
        // 0 gives 4, 4 and 2 bytes, while a 6-byte body gives 4, 2 and 0.
        const size_t n = i + 1 == ids.size() ? body.size() - at : std::min(sizes[i], body.size() - at);
        chunks.push_back({ids[i], std::vector<BYTE>(body.begin() + at, body.begin() + at + n)});
        at += n;
    }
    return chunks;
}

class WorldIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reports 4 GiB free whatever the real disk holds, so that saving does not depend on the
        // machine.
        SetFreeSpaceForTesting(1LL << 32);
        previousClock = SetClock(&clock);
        // SYSTEMTIME has the day of the week as its third field, so 14 is the day of the month, 9
        // the hour and 41 the minute. The time stands still, which is why two saves of one world
        // can be compared byte for byte although the head holds the time of saving.
        clock.m_localTime = SYSTEMTIME {2026, 3, 0, 14, 9, 41, 0, 0};
        ClearWorld();
        scenarioPath = dir.File("D_Sce004.R7");
        ASSERT_TRUE(builder.Write(scenarioPath));
    }
    void TearDown() override
    {
        ClearWorld();
        // The installed clock is a member of the fixture, so the earlier one must be back before
        // the fixture is destroyed.
        SetClock(previousClock);
        SetFreeSpaceForTesting(-1);
    }

    // Loads the builder's scenario and makes a little play state on top.
    void LoadPlayedWorld()
    {
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        CGameProgress& progress = GetGameProgress();
        progress.SetDayCount(1300);
        progress.SetHandicapPercent(120);
        progress.SetVXOptions(0x13);
        progress.SetMarkedDay(1250);
        progress.SetMonthlyDivisor(3);
        // An order other than 0, 1, 2 shows that the list itself is stored and not rebuilt from
        // the force indices. Its first entry, force 1, is the acting force that the save head
        // describes.
        CForceList order;
        order.Add(GetForceByIndex(1));
        order.Add(GetForceByIndex(0));
        order.Add(GetForceByIndex(2));
        progress.SetForceTurnOrder(order);
        GetCityByIndex(0)->SetMaxCommerce(950);
        GetGameConfig().SetEditionFlag(16, FALSE);
    }

    std::string Save(const char* name, const char* title = "first")
    {
        const std::string path = dir.File(name);
        // ASSERT_TRUE needs a function returning void, so this helper, which returns the path,
        // records a failure with EXPECT_TRUE and carries on.
        EXPECT_TRUE(SaveGameFile(path.c_str(), title));
        return path;
    }

    // Members are built in the order they are declared, and shell takes its folder from dir, so
    // dir must stay above it.
    TempDir dir;
    FakeStoreShell shell {dir.Path()};
    CManualClock clock;
    IClock* previousClock = nullptr;
    ScenarioBuilder builder;
    std::string scenarioPath;
};

// Counts the valid records among the first count slots. The getter must return exactly CGameData*,
// since function pointers with different return types do not convert to each other even when the
// classes are related. The small adapters below exist for that reason.
int CountValid(int count, CGameData* (*get)(int))
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += IsGameObjectValid(get(i)) ? 1 : 0;
    return n;
}
CGameData* ForceAt(int i)
{
    return GetForceByIndex(i);
}
CGameData* PersonAt(int i)
{
    return GetPersonByIndex(i);
}
CGameData* UnitAt(int i)
{
    return GetUnitByIndex(i);
}
CGameData* ItemAt(int i)
{
    return GetItemByIndex(i);
}

// --- scenarios ---------------------------------------------------------------------------

TEST_F(WorldIoTest, ScenarioLoadsTheBuildersWorld)
{
    ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));

    const WorldHeader& header = GetWorldHeader();
    EXPECT_EQ(header.formatStamp, builder.formatStamp);
    EXPECT_EQ(header.scenarioNumber, 3);
    EXPECT_EQ(header.headerByte, 5);
    EXPECT_EQ(header.startDayCount, 1234);
    EXPECT_STREQ(header.name, "msg6");
    EXPECT_STREQ(header.description, "msg7");
    EXPECT_EQ(header.forceBytes[1], 1);
    EXPECT_EQ(GetGameProgress().GetDayCount(), 1234);
    EXPECT_EQ(GetGameProgress().GetEventFlagWord(2), 0x80000000u);
    EXPECT_EQ(GetMapWidth(), 4);
    EXPECT_EQ(GetMapHeight(), 3);

    EXPECT_EQ(CountValid(kForceCount, ForceAt), 3);
    EXPECT_EQ(CountValid(kPersonCount, PersonAt), 6);
    EXPECT_EQ(CountValid(kUnitCount, UnitAt), 2);
    EXPECT_EQ(CountValid(kItemCount, ItemAt), 3);
    // Compares the loaded records with the builder's own lists, so a change to the builder's
    // values needs no change here. Main force and leader are compared as pointers, which proves
    // that the stored indices were resolved to table entries.
    for (const ScenarioForce& f : builder.forces) {
        CForceData* force = GetForceByIndex(f.index);
        EXPECT_EQ(force->GetMainForce(), GetForceByIndex(f.mainIndex));
        EXPECT_EQ(force->GetLeader(), GetPersonByIndex(f.leader));
        EXPECT_EQ(force->GetFunds(), f.funds);
        EXPECT_EQ(force->GetColor(), f.color);
    }
    for (const ScenarioPerson& p : builder.persons) {
        const CPersonData* person = GetPersonByIndex(p.index);
        EXPECT_EQ(person->GetPersonNumber(), p.personNumber);
        EXPECT_EQ(person->GetFaceNumber(), p.faceNumber);
        EXPECT_EQ(person->GetStatus(), p.status);
        EXPECT_EQ(person->GetSurnameGroup(), p.surnameGroup);
    }
    EXPECT_EQ(GetPersonByIndex(2)->GetUnit(), GetUnitByIndex(0));

    // Every record with a scenario writer writes back the builder's bytes:
    // the whole square and item tables, and the builder's buildings, cities
    // and units (the writers put an empty slot's missing square as square 0).
    const std::vector<RiffFixtureChunk> chunks = builder.Chunks();
    // Cuts count records of size bytes out of a chunk, starting at record from: building 2 with
    // 28-byte records is bytes 56 to 83. An unknown chunk id gives an empty vector, which
    // SameBytes then reports as a size mismatch.
    auto slice = [&](const char* id, size_t size, int from, int count) {
        for (const RiffFixtureChunk& c : chunks)
            if (c.id == id)
                return std::vector<BYTE>(c.data.begin() + from * size, c.data.begin() + (from + count) * size);
        return std::vector<BYTE>();
    };
    // Runs a record writer over a buffer of exactly count times size bytes. The overrun check
    // catches a writer that puts out too much; one that puts out too little shows up as zero bytes
    // wherever the builder's bytes are not zero.
    auto written = [](int from, int count, size_t size, auto write) {
        std::vector<BYTE> bytes(static_cast<size_t>(count) * size);
        ByteCursor cursor(static_cast<void*>(bytes.data()), bytes.size());
        for (int i = from; i < from + count; ++i)
            write(cursor, i);
        EXPECT_FALSE(cursor.Overrun());
        return bytes;
    };
    EXPECT_TRUE(
        SameBytes(written(0, kSquareCount, 14, [](ByteCursor& c, int i) { GetSquareByIndex(i)->WriteToScenario(&c); }),
            slice(ChunkId::kSquare, 14, 0, kSquareCount)));
    EXPECT_TRUE(SameBytes(written(0, kItemCount, 22, [](ByteCursor& c, int i) { GetItemByIndex(i)->WriteScenario(c); }),
        slice(ChunkId::kItem, 22, 0, kItemCount)));
    for (const ScenarioBuilding& b : builder.buildings)
        EXPECT_TRUE(
            SameBytes(written(b.index, 1, 28, [](ByteCursor& c, int i) { GetBuildingByIndex(i)->WriteToStream(&c); }),
                slice(ChunkId::kBuilding, 28, b.index, 1)));
    for (const ScenarioCity& city : builder.cities)
        EXPECT_TRUE(
            SameBytes(written(city.index, 1, 56, [](ByteCursor& c, int i) { GetCityByIndex(i)->WriteToStream(&c); }),
                slice(ChunkId::kCity, 56, city.index, 1)));
    for (const ScenarioUnit& u : builder.units)
        EXPECT_TRUE(
            SameBytes(written(u.index, 1, 40, [](ByteCursor& c, int i) { GetUnitByIndex(i)->WriteToScenario(&c); }),
                slice(ChunkId::kUnit, 40, u.index, 1)));
    EXPECT_TRUE(GetBuildingByIndex(2)->IsVacant());
    EXPECT_EQ(GetBuildingByIndex(0)->GetSquare(), GetSquareAtXY(2, 0));
    EXPECT_EQ(GetCityByIndex(1)->GetCorps(), GetForceByIndex(1));
}

// The builder writes the city slots it does not fill as empty but valid
// records, or marked unused: then only its own cities load as cities, and a
// save keeps the others unused.
TEST_F(WorldIoTest, CityRecordsMarkedUnusedLoadAsNoCities)
{
    CGameData* (*cityAt)(int) = [](int i) -> CGameData* { return GetCityByIndex(i); };
    struct Case {
        bool unused;
        int valid;
    };
    // The builder fills three cities. Left as empty but valid records, the other 47 count too and
    // make 50; marked unused, they leave 3.
    for (const Case& c : {Case {false, 50}, Case {true, 3}}) {
        SCOPED_TRACE(c.unused);
        builder.emptyCitiesUnused = c.unused;
        ASSERT_TRUE(builder.Write(scenarioPath));
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        EXPECT_EQ(CountValid(50, cityAt), c.valid);
        for (const ScenarioCity& city : builder.cities)
            EXPECT_TRUE(IsGameObjectValid(GetCityByIndex(city.index))) << city.index;

        const std::string saved = Save("unused.sav");
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        // Gives all the slots an ordinary garrison state first. The scenario has already marked
        // some of them unused, so without this the count after loading could be right even if the
        // save restored nothing.
        for (int i = 0; i < 50; ++i)
            GetCityByIndex(i)->SetGarrisonState(CUnitData::kStateNormal);
        ASSERT_TRUE(LoadSaveFile(saved.c_str()));
        EXPECT_EQ(CountValid(50, cityAt), c.valid) << "through a save";
    }
}

TEST_F(WorldIoTest, ScenarioKindDecidesHeadSizeAndTexts)
{
    struct Case {
        int kind;
        // Kind 9 carries 1024 more bytes than the others: 719566 + 1024 = 720590. Kind 2 has the
        // usual size but takes its name from another message.
        size_t bodySize;
        const char* name;
    } cases[] = {{0, 719566, "msg6"}, {2, 719566, "msg66"}, {9, 720590, "msg6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        builder.kind = c.kind;
        EXPECT_EQ(builder.Body().size(), c.bodySize);
        ASSERT_TRUE(builder.Write(scenarioPath));
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        EXPECT_EQ(GetWorldHeader().scenarioKind, c.kind);
        EXPECT_STREQ(GetWorldHeader().name, c.name);
        // Funds and persons come after the head in the body, so a head read with the wrong length
        // would shift them and give other values here.
        EXPECT_EQ(GetForceByIndex(1)->GetFunds(), 3000);
        EXPECT_EQ(CountValid(kPersonCount, PersonAt), 6);
    }
}

TEST_F(WorldIoTest, ScenarioByNumberAndHeadChunkComeFromTheDataFolder)
{
    ScopedHome home; // a new game reads the registered persons and user items there
    BYTE head[1200] = {};
    // Number 3 is served by D_Sce004.R7, the one scenario the fixture wrote: the file name counts
    // one higher than the number. Number 5 has no file and so stands for the missing case.
    EXPECT_TRUE(ReadScenarioHeadChunk(head, sizeof(head), 3));
    EXPECT_EQ(head[20], 3);
    EXPECT_FALSE(ReadScenarioHeadChunk(nullptr, 0, 3));
    EXPECT_FALSE(ReadScenarioHeadChunk(head, sizeof(head), 5));
    EXPECT_TRUE(NewGameFromScenario(3));
    EXPECT_EQ(CountValid(kForceCount, ForceAt), 3);
    EXPECT_FALSE(NewGameFromScenario(5));
    // A failed new game does not bring back the game started just before it; the world stays
    // cleared.
    EXPECT_EQ(CountValid(kForceCount, ForceAt), 0);
}

TEST_F(WorldIoTest, TutorialsAndStoryStagesStartNewGames)
{
    ScopedHome home;
    struct Passes : IPostLoadPasses {
        void AfterNewGame() override { ++newGames; }
        void AfterLoadedGame() override { ++loadedGames; }
        int newGames = 0;
        int loadedGames = 0;
    } passes;
    SetPostLoadPasses(&passes);
    builder.kind = 9;
    // A tutorial's file carries its number unchanged, so tutorial 1 is D_Ttrl01. A story stage's
    // file counts one higher, so stage 28 is D_Trst29.
    ASSERT_TRUE(builder.Write(dir.File("D_Ttrl01.R7")));
    char story[kPathBufferSize];
    ASSERT_TRUE(GetEditionScedataPath("D_Trst29.R7", story, sizeof(story)));
    ASSERT_TRUE(builder.Write(MapWindowsPath(story)));

    EXPECT_TRUE(NewGameFromTutorial(1));
    EXPECT_EQ(GetWorldHeader().scenarioKind, 9);
    EXPECT_TRUE(NewGameFromStory(28));
    EXPECT_EQ(CountValid(kForceCount, ForceAt), 3);
    BYTE head[1200] = {};
    EXPECT_TRUE(ReadStoryHeadChunk(head, sizeof(head), 28));
    // Two games were started, by the tutorial and by the story stage. Reading the head chunk in
    // between runs no pass, and neither do the two failed starts below, so the count stays at 2.
    EXPECT_EQ(passes.newGames, 2);
    // A missing file starts nothing and leaves the world cleared.
    EXPECT_FALSE(NewGameFromTutorial(2));
    EXPECT_FALSE(NewGameFromStory(29));
    EXPECT_EQ(CountValid(kForceCount, ForceAt), 0);
    EXPECT_EQ(passes.newGames, 2);
    EXPECT_EQ(passes.loadedGames, 0);
    // The passes object lives in this function, so the global pointer to it must not outlast the
    // test.
    SetPostLoadPasses(nullptr);
}

// --- saves ---------------------------------------------------------------------------------

TEST_F(WorldIoTest, SaveWritesTheFixedChunks)
{
    LoadPlayedWorld();
    const std::string path = Save("a.R7");
    CSaveDataFile file;
    ASSERT_TRUE(file.OpenForRead(path.c_str()));
    std::vector<BYTE> buffer(200000);
    // ReadChunk returns the number of bytes it read, so this checks the length of each chunk in
    // the table as it stands in the file, before the joined body is looked at.
    for (const SaveChunkSpec& chunk : kSaveChunks)
        EXPECT_EQ(file.ReadChunk(chunk.id, nullptr, buffer.data(), buffer.size()), chunk.size) << chunk.id;
    file.Close();

    const std::vector<BYTE> body = SaveBodyOf(path);
    ASSERT_EQ(body.size(), static_cast<size_t>(kSaveBodySize));
    EXPECT_EQ(SaveBodyBytes(kSaveFormatStamp), 202542u);
    // The offsets from here on are those of the joined body. The head takes bytes 0 to 111 and the
    // work chunk the next 1024, so the wrld chunk starts at 112 + 1024 = 1136.
    EXPECT_EQ(U32At(body, 0), kSaveFormatStamp);
    EXPECT_EQ(U32At(body, 4), builder.formatStamp);
    EXPECT_EQ(U32At(body, 8), 1300u);
    EXPECT_EQ(body[14] | body[15] << 8, 101); // the acting force's ruler's face
    EXPECT_EQ(body[16] | body[17] << 8, 2026);
    EXPECT_EQ(body[22], 1); // one player force
    EXPECT_EQ(body[23], 3);
    EXPECT_EQ(body[25], 9);
    EXPECT_EQ(body[27], 7); // the colour of force 1, the first in the turn order
    EXPECT_STREQ(reinterpret_cast<const char*>(&body[29]), "first");
    EXPECT_STREQ(reinterpret_cast<const char*>(&body[80]), "msg6");
    // The turn order: three indices, then 255 to the end.
    const BYTE* order = &body[1136 + 32];
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    for (int i = 3; i < kTurnOrderBytes; ++i)
        EXPECT_EQ(order[i], 255);
    // The records end at 202542, and the rest of the fixed-size body must be zero. ASSERT stops at
    // the first stray byte instead of reporting thousands.
    for (size_t i = 202542; i < body.size(); ++i)
        ASSERT_EQ(body[i], 0) << i;
}

TEST_F(WorldIoTest, SaveHeadWithoutActingForce)
{
    // A freshly loaded scenario has no turn order and so no acting force. The head then holds
    // marker values for the ruler's face and the force's colour, and the whole turn order is 255.
    ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
    const std::vector<BYTE> body = SaveBodyOf(Save("a.R7", nullptr));
    EXPECT_EQ(body[14] | body[15] << 8, kNoRulerFaceNumber);
    EXPECT_EQ(body[27], 255);
    EXPECT_EQ(body[28], 255);
    for (size_t i = 29; i < 80; ++i)
        EXPECT_EQ(body[i], 0) << i; // no title, no ruler's name
    for (int i = 0; i < kTurnOrderBytes; ++i)
        EXPECT_EQ(body[1136 + 32 + i], 255);
}

TEST_F(WorldIoTest, LoadedSaveSavesToTheSameBody)
{
    LoadPlayedWorld();
    const std::vector<BYTE> first = SaveBodyOf(Save("a.R7"));

    // Clearing and reloading the scenario puts the day back to 1234 and drops the turn order, so
    // the values checked below can have come only from the save.
    ClearWorld();
    ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
    ASSERT_TRUE(LoadSaveFile(dir.File("a.R7").c_str()));
    const CGameProgress& progress = GetGameProgress();
    EXPECT_EQ(progress.GetDataVersion(), kSaveFormatStamp);
    EXPECT_EQ(progress.GetDayCount(), 1300);
    EXPECT_EQ(progress.GetHandicapPercent(), 120);
    EXPECT_EQ(progress.GetVXOptions(), 0x13);
    EXPECT_EQ(progress.GetMarkedDay(), 1250);
    ASSERT_EQ(progress.GetTurnOrder().GetCount(), 3);
    EXPECT_EQ(progress.GetTurnOrder().GetAtIndex(0), GetForceByIndex(1));
    EXPECT_FALSE(GetGameConfig().TestEditionFlag(16));

    // Saving again under the same default title and the same stopped clock leaves no lawful
    // difference between the two bodies. A field that is written but not read back, or the other
    // way round, shows up as a differing byte.
    const std::vector<BYTE> second = SaveBodyOf(Save("b.R7"));
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "byte " << i;
}

TEST_F(WorldIoTest, GarrisonPersonsComeBackToTheirFacilities)
{
    // Map ids run through the 50 cities first and then the buildings, so 0 is city 0 and 51 is
    // building 1.
    builder.persons[4].unitMapId = 0; // in city 0's garrison
    builder.persons[5].unitMapId = 51; // in building 1's garrison
    ASSERT_TRUE(builder.Write(scenarioPath));
    ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
    ASSERT_EQ(GetPersonByIndex(4)->GetUnit(), GetMapObjectById(0));
    ASSERT_EQ(GetPersonByIndex(5)->GetUnit(), GetMapObjectById(51));
    Save("a.R7");

    ClearWorld();
    ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
    ASSERT_TRUE(LoadSaveFile(dir.File("a.R7").c_str()));
    EXPECT_EQ(GetPersonByIndex(4)->GetUnit(), GetMapObjectById(0));
    EXPECT_EQ(GetPersonByIndex(5)->GetUnit(), GetMapObjectById(51));
    EXPECT_EQ(GetPersonByIndex(2)->GetUnit(), GetUnitByIndex(0)) << "a field unit's member stays in it";
}

TEST_F(WorldIoTest, SaveSlotSummaryAndLoad)
{
    ScopedHome home;
    LoadPlayedWorld();
    ASSERT_TRUE(SaveGameToSlot(2, "A title of more than forty bytes, cut short"));
    SaveSummary summary;
    ASSERT_TRUE(ReadSaveSummary(&summary, 2));
    EXPECT_EQ(summary.formatStamp, kSaveFormatStamp);
    EXPECT_EQ(summary.scenarioNumber, 3);
    EXPECT_EQ(summary.minute, 41);
    // The title has 43 characters and comes back with 37, ending at the word "cut".
    EXPECT_EQ(std::string(summary.title), std::string("A title of more than forty bytes, cut short").substr(0, 37));
    EXPECT_STREQ(summary.scenarioName, "msg6");
    // Slot 7 was never saved, so there is nothing to summarise. A null summary is refused even
    // though slot 2 has a file.
    EXPECT_FALSE(ReadSaveSummary(&summary, 7));
    EXPECT_FALSE(ReadSaveSummary(nullptr, 2));

    ClearWorld();
    ASSERT_TRUE(LoadGameFromSlot(2));
    EXPECT_EQ(GetGameProgress().GetDayCount(), 1300);
    EXPECT_EQ(CountValid(kPersonCount, PersonAt), 6);

}

TEST_F(WorldIoTest, ASlotRefusedBeforeReadingLeavesTheGameInPlayByteForByte)
{
    ScopedHome home;
    LoadPlayedWorld();
    ASSERT_TRUE(SaveGameToSlot(2, "good"));
    const std::string slotFile = MapWindowsPath(SaveFileName(2));
    std::vector<BYTE> whole;
    {
        std::ifstream in(slotFile, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that both cuts used below, to 2048 bytes and by 64 bytes, really shorten the
    // file.
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        const char* name;
        size_t keptBytes; // of the slot file; 0 keeps it whole
        bool removeScenario;
    };
    const Case cases[] = {
        {"save cut after its head chunk", 2048, false},
        {"save cut near its end", 0, false},
        {"scenario gone", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string scenarioCopy;
        {
            std::ofstream out(slotFile, std::ios::binary | std::ios::trunc);
            // The first case writes 2048 bytes, the second everything but the last 64, and the
            // third the whole file, because there it is the scenario that is missing. The file is
            // rewritten from the copy in memory for each case, so one cut does not carry over into
            // the next.
            const size_t n = c.removeScenario ? whole.size() : c.keptBytes ? c.keptBytes : whole.size() - 64;
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(n));
        }
        if (c.removeScenario) {
            scenarioCopy = scenarioPath + ".kept";
            std::rename(scenarioPath.c_str(), scenarioCopy.c_str());
        }
        // Something of the game in play that the slot does not hold.
        GetGameProgress().SetDayCount(1301);
        // The game in play is compared through its save body, since that covers all saved state in
        // one go. Both bodies use the same title and the stopped clock, so a difference can come
        // only from the world.
        std::vector<BYTE> before(kSaveBodySize);
        ASSERT_TRUE(BuildSaveBody(before.data(), before.size(), "t"));
        // Starts as true so that the loader has to write false itself; a flag left alone would
        // fail the check.
        bool cleared = true;
        EXPECT_FALSE(LoadGameFromSlot(2, &cleared));
        EXPECT_FALSE(cleared) << "refused before the world was cleared";
        std::vector<BYTE> after(kSaveBodySize);
        ASSERT_TRUE(BuildSaveBody(after.data(), after.size(), "t"));
        EXPECT_TRUE(SameBytes(before, after));
        if (c.removeScenario)
            std::rename(scenarioCopy.c_str(), scenarioPath.c_str());
    }
}

TEST_F(WorldIoTest, AutoSaveFileFollowsTheDays)
{
    ScopedHome home;
    LoadPlayedWorld();
    struct Case {
        int daysSinceStart;
        // The expected names fit days / 10 % 5: a file serves ten days, and after five files the
        // first is used again. Day 49 gives 4, and day 50 gives 5 % 5 = 0.
        const char* file;
    } cases[] = {{0, "D_Auto00.R7"}, {10, "D_Auto01.R7"}, {50, "D_Auto00.R7"}, {49, "D_Auto04.R7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysSinceStart);
        GetGameProgress().SetDayCount(1234 + c.daysSinceStart);
        ASSERT_TRUE(AutoSave());
        char path[kPathBufferSize];
        ASSERT_TRUE(GetSavePath(c.file, path, sizeof(path)));
        std::vector<BYTE> body;
        CSaveDataFile file;
        ASSERT_TRUE(file.ReadAll(path, body));
        // Day 50 writes to the same file as day 0, so the day count inside it proves that the file
        // was written anew and not merely found.
        EXPECT_EQ(U32At(body, 8), static_cast<DWORD>(1234 + c.daysSinceStart));
        EXPECT_EQ(body[29], 0); // no title
    }
}

// --- older stamps --------------------------------------------------------------------------

// A current body rewritten in the form of an older stamp.
std::vector<BYTE> OlderBody(const std::vector<BYTE>& current, DWORD stamp)
{
    std::vector<BYTE> out;
    auto copy
        = [&](size_t from, size_t n) { out.insert(out.end(), current.begin() + from, current.begin() + from + n); };
    // Rebuilds the body piece by piece and leaves out what the older form lacked. The offsets are
    // those of the current layout and have to follow any change to it. The copy appends from one
    // vector to another, so current must not be the vector being built.
    copy(0, 112);
    // The stamp is stored low byte first and must be replaced, because the reader chooses its
    // branches by it.
    out[0] = static_cast<BYTE>(stamp);
    out[1] = static_cast<BYTE>(stamp >> 8);
    out[2] = static_cast<BYTE>(stamp >> 16);
    out[3] = static_cast<BYTE>(stamp >> 24);
    const bool world = SaveStamp::IsCurrentWorldForm(stamp);
    if (SaveStamp::HasWorkChunk(stamp))
        copy(112, 1024);
    // The wrld chunk has 82 bytes, 16 + 4 + 62. Older forms lack the 4 in the middle and so have
    // 78.
    copy(1136, 16);
    if (world)
        copy(1152, 4);
    copy(1156, 62);
    copy(1218, 9600);
    // A city record has 66 bytes, 46 + 4 + 16. The 4 bytes are the maxima, and leaving them out
    // makes the table 50 * 4 = 200 bytes shorter.
    for (int i = 0; i < 50; ++i) {
        const size_t at = 10818 + static_cast<size_t>(i) * 66;
        copy(at, 46);
        if (SaveStamp::CityHasMaxima(stamp))
            copy(at + 46, 4);
        copy(at + 50, 16);
    }
    copy(14118, 4600 + 1200);
    // Older forms may hold fewer persons and units than now, and both tables use the same count.
    // The source offsets still assume the full current tables, so the unit table is found at
    // 115118 whatever the count.
    const size_t people = static_cast<size_t>(SaveStamp::PersonAndUnitRecordCount(stamp));
    copy(19918, people * 112);
    for (size_t i = 0; i < people; ++i) {
        // A unit record has 44 bytes, 26 + 2 + 16, and the older form goes without the 2.
        const size_t at = 115118 + i * 44;
        copy(at, 26);
        if (world)
            copy(at + 26, 2);
        copy(at + 28, 16);
    }
    copy(152518, 17800 + 2360);
    if (world)
        copy(172678, 1408 + 7600 + 20856);
    return out;
}

TEST_F(WorldIoTest, OlderStampsLoadThroughTheirBranches)
{
    LoadPlayedWorld();
    // A stop square is set so that the test can see it dropped by the loads that upgrade and kept
    // by the others.
    GetUnitByIndex(0)->SetStopSquare(GetSquareByIndex(5));
    const std::vector<BYTE> current = SaveBodyOf(Save("a.R7"));

    const DWORD stamps[] = {0x20029800, 0x20029801, 0x20029900, 0x20029901, 0x20030200, 0x20030201, 0x20030300,
        0x20030301, 0x20030499, 0x20030500, 0x20030520, 0x20030521};
    for (DWORD stamp : stamps) {
        SCOPED_TRACE(testing::Message() << std::hex << stamp);
        std::vector<BYTE> body = OlderBody(current, stamp);
        // Checks this file's idea of the old layout against the size the program computes for the
        // same stamp, before anything is loaded.
        ASSERT_EQ(body.size(), SaveBodyBytes(stamp));
        // A hundred spare zero bytes at the end show that a body longer than its records is
        // accepted.
        body.resize(body.size() + 100, 0);
        std::vector<const char*> ids = {"head"};
        std::vector<size_t> sizes = {112};
        if (SaveStamp::HasWorkChunk(stamp)) {
            ids.push_back("work");
            sizes.push_back(1024);
        }
        for (const char* id : {"wrld", "bldg", "city", "forc", "item", "prsn", "unit", "turk", "trki"}) {
            ids.push_back(id);
            // The cuts need not fall on table borders, because the loader joins the chunks before
            // parsing. The city table, for instance, is at least 3100 bytes and does not fit its
            // 3000-byte chunk. The 0 given for the last chunk means it takes the rest.
            sizes.push_back(std::strcmp(id, "wrld") == 0 ? (SaveStamp::IsCurrentWorldForm(stamp) ? 82 : 78) : 3000);
        }
        if (SaveStamp::HasUhesChunk(stamp)) {
            ids.push_back("uhes");
            sizes.push_back(944);
        }
        if (SaveStamp::HasHesiChunk(stamp)) {
            ids.push_back("hesi");
            sizes.push_back(7600);
        }
        ids.push_back("nenp");
        sizes.push_back(0);
        const std::string path = dir.File("old.R7");
        ASSERT_TRUE(WriteRiffFixture(path, ChunkId::kSaveForm, CutIntoChunks(body, ids, sizes)));

        ClearWorld();
        // The flag is cleared before each round, so a set flag afterwards can only come from this
        // round's upgrade and not from the stamp before.
        GetGameConfig().SetEditionFlag(16, FALSE);
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        ASSERT_TRUE(LoadSaveFile(path.c_str()));
        const CGameProgress& progress = GetGameProgress();
        EXPECT_EQ(progress.GetDataVersion(), stamp);
        EXPECT_EQ(progress.GetDayCount(), 1300);
        EXPECT_EQ(progress.GetTurnOrder().GetCount(), 3);
        EXPECT_EQ(CountValid(kPersonCount, PersonAt), 6);
        EXPECT_EQ(GetUnitByIndex(0)->GetTroops(), 3000);
        EXPECT_EQ(GetCityByIndex(0)->GetCommerceValue(), 400);
        EXPECT_EQ(GetCityByIndex(1)->GetAgricultureValue(), 350);
        const bool upgraded = SaveStamp::NeedsEditionUpgrade(stamp);
        EXPECT_EQ(GetUnitByIndex(0)->GetStopSquare(), upgraded ? nullptr : GetSquareByIndex(5));
        // An upgraded save drops the stored 0x13 for the default options with the low three bits
        // set and bit 16 cleared. The handicap likewise falls from the saved 120 to 0.
        EXPECT_EQ(progress.GetVXOptions(), upgraded ? (CGameProgress::kDefaultVXOptions | 7) & ~16 : 0x13);
        EXPECT_EQ(progress.GetHandicapPercent(), upgraded ? 0 : 120);
        EXPECT_EQ(GetGameConfig().TestEditionFlag(16), upgraded);
        // 950 was set by hand in the played world and is not in the scenario, so it can only come
        // from the save. Without stored maxima the city ends up with 900.
        EXPECT_EQ(GetCityByIndex(0)->GetMaxCommerceValue(), SaveStamp::CityHasMaxima(stamp) ? 950 : 900);
    }
}

// --- bad input -----------------------------------------------------------------------------

TEST_F(WorldIoTest, BadScenariosAreRefusedAndLeaveTheWorld)
{
    // Each case spoils the builder's chunks in one way. The functions capture nothing, which lets
    // them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(std::vector<RiffFixtureChunk>&);
    } cases[] = {
        {"missing chunk", [](std::vector<RiffFixtureChunk>& c) { c.pop_back(); }},
        {"short chunk", [](std::vector<RiffFixtureChunk>& c) { c.back().data.resize(1000); }},
        {"short head",
            [](std::vector<RiffFixtureChunk>& c) {
                // The later chunks are emptied too, so that their bytes cannot fill up the missing
                // part of the head once the chunks are joined.
                c[0].data.resize(40);
                for (size_t i = 1; i < c.size(); ++i)
                    c[i].data.clear();
            }},
        {"width 0", [](std::vector<RiffFixtureChunk>& c) { c[0].data[28] = c[0].data[29] = 0; }},
        {"height 0", [](std::vector<RiffFixtureChunk>& c) { c[0].data[30] = c[0].data[31] = 0; }},
        {"over 40,000 squares",
            [](std::vector<RiffFixtureChunk>& c) {
                // The builder's map is 4 by 3, so the high bytes are zero and changing the low
                // ones gives 201 * 200 = 40200 squares, just above the limit.
                c[0].data[28] = 201;
                c[0].data[30] = 200;
            }},
        {"65535 x 65535 squares",
            [](std::vector<RiffFixtureChunk>& c) { std::fill_n(c[0].data.begin() + 28, 4, BYTE {0xFF}); }},
        {"kind 9 without its reserve", [](std::vector<RiffFixtureChunk>& c) { c[0].data[23] = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RiffFixtureChunk> chunks = builder.Chunks();
        c.spoil(chunks);
        const std::string path = dir.File("bad.R7");
        ASSERT_TRUE(WriteRiffFixture(path, ChunkId::kScenarioForm, chunks));
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        EXPECT_FALSE(LoadScenarioFile(path.c_str()));
        // Funds of 5000 and a width of 4 belong to the good scenario loaded just before, so the
        // refusal came before anything in the tables was changed.
        EXPECT_EQ(GetForceByIndex(0)->GetFunds(), 5000);
        EXPECT_EQ(GetMapWidth(), 4);
    }
    ByteCursor null;
    EXPECT_FALSE(ParseScenarioBody(null));
}

TEST_F(WorldIoTest, BadSavesAreRefusedAndLeaveTheWorld)
{
    LoadPlayedWorld();
    const std::vector<BYTE> body = SaveBodyOf(Save("a.R7"));
    struct Case {
        const char* what;
        void (*spoil)(std::vector<BYTE>&);
    } cases[] = {
        {"short body", [](std::vector<BYTE>& b) { b.resize(202541); }},
        {"short for an older stamp's work chunk",
            [](std::vector<BYTE>& b) {
                b[2] = 0x03; // 0x20039800: no work chunk, but 800 records of shorter forms
                b.resize(100);
            }},
        {"width 0", [](std::vector<BYTE>& b) { b[1136 + 24] = b[1136 + 25] = 0; }},
        {"over 40,000 squares",
            [](std::vector<BYTE>& b) {
                // The low bytes alone are enough: 255 * 255 is 65025 squares.
                b[1136 + 24] = 0xFF;
                b[1136 + 26] = 0xFF;
            }},
        {"65535 x 65535 squares", [](std::vector<BYTE>& b) { std::fill_n(b.begin() + 1136 + 24, 4, BYTE {0xFF}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> spoilt = body;
        c.spoil(spoilt);
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        ByteCursor cursor(static_cast<const void*>(spoilt.data()), spoilt.size());
        EXPECT_FALSE(ParseSaveBody(cursor));
        // The stamp and the day are still the scenario's, 1234 and not the save's 1300, so a
        // refused body leaves none of its progress values behind.
        EXPECT_EQ(GetGameProgress().GetDataVersion(), CGameProgress::kCurrentDataVersion);
        EXPECT_EQ(GetGameProgress().GetDayCount(), 1234);
        EXPECT_EQ(GetMapWidth(), 4);
    }
    // A save without its chunk.
    std::vector<RiffFixtureChunk> chunks;
    size_t at = 0;
    for (const SaveChunkSpec& spec : kSaveChunks) {
        if (std::strcmp(spec.id, ChunkId::kTrainee) != 0)
            chunks.push_back({spec.id, std::vector<BYTE>(body.begin() + at, body.begin() + at + spec.size)});
        // The offset moves on for the left-out chunk as well; otherwise all the chunks after it
        // would be cut from the wrong place.
        at += static_cast<size_t>(spec.size);
    }
    ASSERT_TRUE(WriteRiffFixture(dir.File("gap.R7"), ChunkId::kSaveForm, chunks));
    EXPECT_FALSE(LoadSaveFile(dir.File("gap.R7").c_str()));
    EXPECT_EQ(GetGameProgress().GetDayCount(), 1234);
    EXPECT_FALSE(LoadSaveFile(dir.File("missing.R7").c_str()));
}

// Truncated and corrupted files at many points: each load either succeeds or
// fails cleanly, and a failure leaves the scenario world or a cleared one.
TEST_F(WorldIoTest, TruncatedAndCorruptSavesNeverHalfLoad)
{
    LoadPlayedWorld();
    const std::string good = Save("a.R7");
    const std::vector<BYTE> file = ReadFileBytes(good);
    const std::string path = dir.File("spoilt.R7");
    // Each call starts from a fresh scenario world, so a result does not depend on the damage
    // tried before. The content after a successful load is not compared, because scrambled bytes
    // can still form a lawful save; only the map limits and the ability to save again are
    // required.
    auto check = [&](const std::vector<BYTE>& bytes) {
        WriteFileBytes(path, bytes);
        ClearWorld();
        ASSERT_TRUE(LoadScenarioFile(scenarioPath.c_str()));
        if (!LoadSaveFile(path.c_str())) {
            // Day 1234 with width 4 is the scenario as loaded, while a 1 by 1 map without persons
            // is what ClearWorld leaves. Anything between the two would be a half-loaded world.
            const bool untouched = GetGameProgress().GetDayCount() == 1234 && GetMapWidth() == 4;
            const bool cleared = GetMapWidth() == 1 && CountValid(kPersonCount, PersonAt) == 0;
            EXPECT_TRUE(untouched || cleared);
        }
        EXPECT_GE(GetMapWidth(), 1);
        EXPECT_LE(GetMapWidth() * GetMapHeight(), kMaxMapSquares);
        // Whatever was read, writing the world again stays inside its body.
        std::vector<BYTE> out(kSaveBodySize);
        EXPECT_TRUE(BuildSaveBody(out.data(), out.size(), "x"));
    };
    // The first round writes an empty file. The step of 13001 matches no record size, so the cuts
    // land at varying places within the records.
    for (size_t cut = 0; cut < file.size(); cut += 13001) {
        SCOPED_TRACE(cut);
        check(std::vector<BYTE>(file.begin(), file.begin() + cut));
    }
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The generator
    // keeps running from one position to the next, so repeating a late position needs the earlier
    // ones as well.
    std::uint32_t seed = 7;
    auto scramble = [&](std::vector<BYTE>& bytes, size_t at, size_t n) {
        for (size_t i = at; i < std::min(at + n, bytes.size()); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat after very few
            // steps.
            bytes[i] = static_cast<BYTE>(seed >> 24);
        }
    };
    for (size_t at = 0; at < file.size(); at += 7019) {
        SCOPED_TRACE(at);
        std::vector<BYTE> bytes = file;
        scramble(bytes, at, 24);
        check(bytes);
    }
}

// The same on the joined body, straight into the parser: every record
// reader meets cut-off and scrambled fields.
TEST_F(WorldIoTest, TruncatedAndCorruptBodiesNeverHalfLoad)
{
    LoadPlayedWorld();
    const std::vector<BYTE> body = SaveBodyOf(Save("a.R7"));
    // Unlike the file test, nothing is reloaded between calls: the world left by one body is the
    // start for the next. The day count is therefore read just before parsing, as it may be any
    // value by then.
    auto parse = [&](const std::vector<BYTE>& bytes) {
        ByteCursor cursor(static_cast<const void*>(bytes.data()), bytes.size());
        const int before = GetGameProgress().GetDayCount();
        if (!ParseSaveBody(cursor)) {
            const bool untouched = GetGameProgress().GetDayCount() == before;
            const bool cleared = GetMapWidth() == 1 && CountValid(kPersonCount, PersonAt) == 0;
            EXPECT_TRUE(untouched || cleared);
        }
        EXPECT_LE(GetMapWidth() * GetMapHeight(), kMaxMapSquares);
    };
    for (size_t cut = 0; cut < body.size(); cut += 2003) {
        SCOPED_TRACE(cut);
        parse(std::vector<BYTE>(body.begin(), body.begin() + cut));
    }
    std::uint32_t seed = 11;
    // Stops where the records end, since the bytes after that are zero padding with no field in
    // them.
    for (size_t at = 0; at < 202542; at += 1511) {
        SCOPED_TRACE(at);
        std::vector<BYTE> bytes = body;
        for (size_t i = at; i < at + 40 && i < bytes.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            bytes[i] = static_cast<BYTE>(seed >> 24);
        }
        parse(bytes);
    }
    // Whatever was read, writing the world again stays inside its body.
    std::vector<BYTE> out(kSaveBodySize);
    EXPECT_TRUE(BuildSaveBody(out.data(), out.size(), "x"));
}

TEST_F(WorldIoTest, FailedSaveKeepsThePreviousFile)
{
    LoadPlayedWorld();
    const std::string path = Save("a.R7");
    const std::vector<BYTE> before = ReadFileBytes(path);
    // 196,607 bytes, less than the 202,542 that the records alone take up.
    SetFreeSpaceForTesting(0x2FFFF);
    // With another day and another title the new save would differ from the old one, so equal
    // bytes prove that the file was not touched.
    GetGameProgress().SetDayCount(2000);
    EXPECT_FALSE(SaveGameFile(path.c_str(), "second"));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(SaveGameFile(nullptr, "x"));
    EXPECT_FALSE(BuildSaveBody(nullptr, 0, "x"));
    // A buffer too small for the body has to be refused, not filled part of the way.
    std::vector<BYTE> small(1000);
    EXPECT_FALSE(BuildSaveBody(small.data(), small.size(), "x"));
}

TEST_F(WorldIoTest, ClearWorldEmptiesTheTables)
{
    LoadPlayedWorld();
    SetUserItemText(100, "text");
    ClearWorld();
    EXPECT_EQ(CountValid(kForceCount, ForceAt), 0);
    EXPECT_EQ(CountValid(kPersonCount, PersonAt), 0);
    EXPECT_EQ(CountValid(kUnitCount, UnitAt), 0);
    // A cleared map is 1 by 1 and not 0 by 0; the tests above rely on this to recognise a cleared
    // world.
    EXPECT_EQ(GetMapWidth(), 1);
    EXPECT_EQ(GetMapHeight(), 1);
    EXPECT_EQ(GetWorldHeader().scenarioNumber, 0);
    EXPECT_EQ(GetGameProgress().GetDayCount(), 0);
    EXPECT_EQ(GetGameProgress().GetTurnOrder().GetCount(), 0);
    EXPECT_TRUE(GetUserItemText(100).IsEmpty());
}

TEST_F(WorldIoTest, ANewGameKeepsNoPolicyOrPlanningWordOfTheLastOne)
{
    LoadPlayedWorld();
    // The three records get different nonzero words, so a zero afterwards shows that ClearWorld
    // reached the force, city and building tables one by one.
    GetForceByIndex(1)->SetSpareWord(0x2123);
    GetCityByIndex(0)->SetSpareWord(0x1000000);
    GetBuildingByIndex(3)->SetSpareWord(0x50);
    ClearWorld();
    EXPECT_EQ(GetForceByIndex(1)->GetSpareWord(), 0u);
    EXPECT_EQ(GetCityByIndex(0)->GetSpareWord(), 0u);
    EXPECT_EQ(GetBuildingByIndex(3)->GetSpareWord(), 0u);
}

} // namespace

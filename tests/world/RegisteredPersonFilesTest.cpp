/*
 * Tests the file of registered persons and the file of per-person edit data, from saving and
 * loading to their effect on the person table. Registered person i is placed in the world as
 * person 700 + i, and loading that file also does the placing, even when the load fails. Edit data
 * is captured from the persons, written, read back and applied to them. The fixture gives the
 * tests a scratch home, a fake shell that records messages, and a settable amount of free space.
 * The tables are global, so they are reset before and after a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/FileNames.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/StoreFileIo.h"
#include "world/store/WorldStore.h"

namespace {

using Bytes = std::vector<BYTE>;

// Returns the raw bytes in a string, zero bytes included, so that sizes and offsets can be
// checked. The store's path is first turned into one the host can open.
std::string ReadGameFile(const char* path)
{
    return TempDir::ReadText(StorePosixPath(path));
}

void WriteGameFile(const char* path, const std::string& bytes)
{
    TempDir::WriteText(StorePosixPath(path), bytes);
}

class RegisteredPersonFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegisteredPersons(); }
    void TearDown() override
    {
        ResetRegisteredPersons();
        GetBiographyStore().Reset();
        ClearPersonEditData();
        // -1 lifts the write limit. Without this, a test that stops halfway would leave later
        // saves failing.
        CAtomicFileWriter::SetWriteLimitForTesting(-1);
    }

    // Registered person i in use, with a name and a biography of its own.
    static CTourokuPersonData* Register(int i, const char* family)
    {
        CTourokuPersonData* r = GetRegisteredPersonByIndex(i);
        r->SetStatusValue(kPersonStandby);
        r->SetFamilyName(family);
        // The ability tells the records apart: person 99 gets 50 + 99 = 149.
        r->SetBaseAbility(kAbilityWar, 50 + i);
        r->SetBiography(("story " + std::to_string(i)).c_str());
        return r;
    }

    static CPersonData* Valid(int index)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(kPersonOfficer);
        return p;
    }

    // Members are destroyed only after TearDown has run, so the person tables are still in place
    // when it resets them. The free space starts at 1 GiB, and tests narrow it with a scoped
    // object of their own.
    ScopedForcePersonTables tables;
    ScopedHome home;
    FakeStoreShell shell;
    ScopedFreeSpace room {1 << 30};
};

TEST_F(RegisteredPersonFilesTest, FileHoldsPackedRecordsAndRoundTrips)
{
    Register(0, "甲");
    Register(1, "乙");
    Register(99, "丙")->SetParentIndex(700);
    ASSERT_TRUE(SaveRegisteredPersonsFile());

    const std::string file = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    // The size is a header of 4 bytes, 100 records of 231 and a tail of 100 zero bytes: 4 + 23100
    // + 100 = 23204. Record 1 therefore starts at 4 + 231 = 235 and the tail at 23104.
    ASSERT_EQ(file.size(), 23204u);
    Bytes record1(CTourokuPersonData::kRecordSize);
    ByteCursor cursor(static_cast<void*>(record1.data()), record1.size());
    GetRegisteredPersonByIndex(1)->WriteRecord(cursor);
    EXPECT_EQ(file.substr(235, record1.size()), std::string(record1.begin(), record1.end())) << "record 1 at 235";
    EXPECT_EQ(file.substr(23104), std::string(100, '\0'));

    ResetRegisteredPersons();
    ASSERT_TRUE(LoadRegisteredPersonsFile());
    EXPECT_STREQ(GetRegisteredPersonByIndex(1)->GetFamilyName(), "乙");
    EXPECT_EQ(GetRegisteredPersonByIndex(99)->GetParentIndex(), 700);
    EXPECT_EQ(CountUsedRegisteredPersons(), 3);

    // Placed in the world.
    CPersonData* world = GetPersonByIndex(799);
    EXPECT_EQ(world->GetKind(), kGameDataPerson);
    EXPECT_EQ(world->GetIndex(), 799);
    EXPECT_STREQ(world->GetFamilyName(), "丙");
    EXPECT_EQ(world->GetBaseAbility(kAbilityWar), 149);
    EXPECT_EQ(std::string(world->GetBiography()), "story 99");
    EXPECT_EQ(world->GetFamilyId(), 700) << "the parent's id handed down";

    // Saving what was loaded gives the same file.
    ASSERT_TRUE(SaveRegisteredPersonsFile());
    EXPECT_EQ(ReadGameFile(BuiltPath(GetRegisteredPersonsPath)), file);
}

TEST_F(RegisteredPersonFilesTest, MissingForeignOrShortFilePlacesResetRecords)
{
    Register(0, "甲");
    ASSERT_TRUE(SaveRegisteredPersonsFile());
    const std::string good = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    std::string foreign = good;
    foreign[1] = 0;
    // A bare header, a file one byte short of its last record, a changed header byte and an empty
    // file. Person 0 is registered anew in each round, so the empty name afterwards shows that a
    // failed load wipes the table instead of leaving the old records.
    const std::string files[] = {good.substr(0, 4), good.substr(0, 4 + 231 * 100 - 1), foreign, ""};
    for (const std::string& bytes : files) {
        Register(0, "乙");
        WriteGameFile(BuiltPath(GetRegisteredPersonsPath), bytes);
        EXPECT_FALSE(LoadRegisteredPersonsFile()) << bytes.size();
        EXPECT_STREQ(GetRegisteredPersonByIndex(0)->GetFamilyName(), "") << bytes.size();
        EXPECT_EQ(CountUsedRegisteredPersons(), 0);
        EXPECT_STREQ(GetPersonByIndex(700)->GetFamilyName(), "") << "the reset records are placed";
        EXPECT_FALSE(GetPersonByIndex(700)->IsValid());
    }
}

TEST_F(RegisteredPersonFilesTest, CorruptRecordsLoadWithinTheirFields)
{
    Register(0, "甲");
    ASSERT_TRUE(SaveRegisteredPersonsFile());
    std::string file = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    // Every byte of the records set to 0xFF or a lead byte: foreign indexes,
    // unterminated texts, double-byte characters cut at the field's end.
    for (const char fill : {'\xFF', '\x81'}) {
        std::string bad = file;
        // Starts behind the four header bytes, so the file is still recognised and the load
        // succeeds; the damage has to be caught field by field.
        for (size_t at = 4; at < 4 + 231 * 100; ++at)
            bad[at] = fill;
        WriteGameFile(BuiltPath(GetRegisteredPersonsPath), bad);
        ASSERT_TRUE(LoadRegisteredPersonsFile());
        for (int i = 0; i < 100; ++i) {
            const CTourokuPersonData* r = GetRegisteredPersonByIndex(i);
            ASSERT_LE(std::strlen(r->GetFamilyName()), 4u);
            ASSERT_LE(std::strlen(r->GetFourthName()), 10u);
            ASSERT_LE(r->GetBiography().GetLength(), 151);
            ASSERT_EQ(r->GetModelPerson(), -1);
            ASSERT_EQ(r->GetParentIndex(), -1);
            ASSERT_EQ(r->GetStatus(), -1);
            ASSERT_FALSE(r->IsValid());
        }
    }
}

TEST_F(RegisteredPersonFilesTest, SaveWithoutRoomOrFailingWriteKeepsOldFile)
{
    Register(0, "甲");
    ASSERT_TRUE(SaveRegisteredPersonsFile());
    const std::string before = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    Register(0, "乙");
    {
        // Room equal to the file's size is not enough: 23204 bytes free fail and 23205 succeed, so
        // the check asks for strictly more than the file needs.
        ScopedFreeSpace shortRoom(23204);
        EXPECT_FALSE(SaveRegisteredPersonsFile());
    }
    ASSERT_EQ(shell.Narrations().size(), 1u);
    EXPECT_EQ(shell.Narrations()[0], "msg7561/170/27");
    // Here there is room, but writing breaks off after 10000 of 23204 bytes. The old file must
    // survive that too, so it may be replaced only once the new one is complete.
    CAtomicFileWriter::SetWriteLimitForTesting(10000);
    EXPECT_FALSE(SaveRegisteredPersonsFile());
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    EXPECT_EQ(ReadGameFile(BuiltPath(GetRegisteredPersonsPath)), before);
    {
        ScopedFreeSpace justEnough(23205);
        EXPECT_TRUE(SaveRegisteredPersonsFile());
    }
}

TEST_F(RegisteredPersonFilesTest, PlacingHandsFamilyIdsDown)
{
    CPersonData* scenarioParent = Valid(5);
    scenarioParent->SetFamilyId(42);
    Register(0, "A"); // no parent: own family
    Register(1, "B")->SetParentIndex(700);
    Register(2, "C")->SetParentIndex(701); // grandchild
    Register(3, "D")->SetParentIndex(5); // a scenario parent's family
    Register(4, "E")->SetParentIndex(705); // a registered parent placed later
    Register(5, "F");
    Register(6, "G")->SetParentIndex(600); // an invalid parent counts as none
    Register(10, "H")->SetParentIndex(711); // a loop of parents
    Register(11, "I")->SetParentIndex(710);
    Register(12, "J")->SetParentIndex(712); // his own parent
    GetRegisteredPersonByIndex(20)->SetParentIndex(700); // dormant: not placed as valid

    PlaceRegisteredPersons();
    struct Case {
        int index;
        int family;
    };
    // Person 702 reaches 700 through 701, so a family id passes down more than one generation.
    // Person 704 gets 705 although his parent is placed after him, so the result does not depend
    // on table order. Persons in a loop, 710 to 712, have no founder and end with -1. Dormant 720
    // still takes his parent's id.
    const Case cases[] = {
        {700, 700},
        {701, 700},
        {702, 700},
        {703, 42},
        {704, 705},
        {705, 705},
        {706, 706},
        {710, -1},
        {711, -1},
        {712, -1},
        {720, 700},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPersonByIndex(c.index)->GetFamilyId(), c.family) << c.index;

    // Handing down follows the parent chain among 700..799 only.
    PropagateFamilyId(710, 7);
    EXPECT_EQ(GetPersonByIndex(711)->GetFamilyId(), 7);
    EXPECT_EQ(GetPersonByIndex(710)->GetFamilyId(), 7) << "the loop ends after one round";
}

// --- per-person edit data ---------------------------------------------------------

void SetEditedFields(CPersonData* p, int seed)
{
    // The values derive from the seed, so two seeds give different persons, and the remainders
    // bound the small fields: seed 20 gives righteousness 20 % 7 = 6 and lifespan 20 % 9 = 2.
    // ExpectEditedFields repeats these formulas and has to change with them.
    for (int i = 0; i < 4; ++i) {
        p->SetBaseAbility(i, seed + i);
        p->SetAbility(i, seed + i);
    }
    p->SetRighteousness(seed % 7);
    p->SetAmbition(seed % 5);
    p->SetCompatibility(seed % 150);
    p->SetLifespan(seed % 9);
    p->SetPersonality(seed % 4);
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        p->SetHeihouProficiency(g, seed * 3 + g);
        p->SetHeihouGroupMastered(g, (g + seed) % 2 == 0);
    }
    for (int t = 0; t < CPersonData::kTacticCount; ++t)
        p->SetLearnedHeihou(t, (t + seed) % 3 == 0);
}

void ExpectEditedFields(const CPersonData* p, int seed)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->GetBaseAbility(i), seed + i) << p->GetIndex();
        EXPECT_EQ(p->GetAbility(i), seed + i) << p->GetIndex();
    }
    EXPECT_EQ(p->GetRighteousness(), seed % 7);
    EXPECT_EQ(p->GetAmbition(), seed % 5);
    EXPECT_EQ(p->GetCompatibility(), seed % 150);
    EXPECT_EQ(p->GetLifespan(), seed % 9);
    EXPECT_EQ(p->GetPersonality(), seed % 4);
    for (int g = 0; g < CPersonData::kTacticGroups; ++g) {
        EXPECT_EQ(p->GetHeihouProficiency(g), seed * 3 + g);
        EXPECT_EQ(p->IsHeihouGroupMastered(g), (g + seed) % 2 == 0) << g;
    }
    for (int t = 0; t < CPersonData::kTacticCount; ++t)
        EXPECT_EQ(p->HasLearnedHeihou(t), (t + seed) % 3 == 0) << t;
}

TEST_F(RegisteredPersonFilesTest, EditDataCapturesAndAppliesCountingRecords)
{
    CPersonData* scenario = Valid(10);
    CPersonData* registered = Valid(750);
    CPersonData* flagged = Valid(751);
    SetEditedFields(scenario, 20);
    SetEditedFields(registered, 30);
    SetEditedFields(flagged, 40);
    // Persons 750 and 751 are both registered ones, but only 751 is flagged. Scenario person 10 is
    // captured without a flag, 750 is not, and so 750 keeps the later seed 2 when the data is
    // applied.
    SetPersonEditFlag(751, 1);
    CapturePersonEditData();
    EXPECT_EQ(GetPersonEditRecord(10).baseAbility[0], 20);
    EXPECT_EQ(GetPersonEditRecord(750).baseAbility[0], 0) << "no edited flag: not captured";
    EXPECT_EQ(GetPersonEditRecord(751).baseAbility[0], 40);
    EXPECT_EQ(GetPersonEditFlag(751), 1) << "flags stay";

    SetEditedFields(scenario, 1);
    SetEditedFields(registered, 2);
    SetEditedFields(flagged, 3);
    ApplyPersonEditData();
    ExpectEditedFields(scenario, 20);
    ExpectEditedFields(registered, 2);
    ExpectEditedFields(flagged, 40);
}

TEST_F(RegisteredPersonFilesTest, EditDataFileRoundTripsAndSnapshotsFirst)
{
    CPersonData* p = Valid(10);
    SetEditedFields(p, 20);
    ASSERT_TRUE(SavePersonEditData());
    // 4 header bytes and 850 records of 40 bytes: 4 + 34000 = 34004.
    EXPECT_EQ(ReadGameFile(BuiltPath(GetPersonEditPath)).size(), 34004u);

    SetEditedFields(p, 5);
    ASSERT_TRUE(LoadPersonEditData());
    ExpectEditedFields(p, 20);
    // Loading copies the persons to the snapshot before it applies the file, so the snapshot shows
    // seed 5 and the person seed 20. Taken afterwards, it would lose the earlier values.
    EXPECT_EQ(GetSnapshotPersonByIndex(10)->GetBaseAbility(0), 5) << "the snapshot holds the persons before";
    EXPECT_EQ(FindSnapshotPersonByIndex(10), GetSnapshotPersonByIndex(10));

    SetEditedFields(p, 6);
    ReapplyPersonEditData();
    ExpectEditedFields(p, 20);
}

TEST_F(RegisteredPersonFilesTest, CutEditFileNeverWipesPersonsBehindItsEnd)
{
    CPersonData* early = Valid(1);
    CPersonData* late = Valid(500);
    SetEditedFields(early, 20);
    SetEditedFields(late, 30);
    ASSERT_TRUE(SavePersonEditData());
    const std::string whole = ReadGameFile(BuiltPath(GetPersonEditPath));
    SetEditedFields(early, 7);
    SetEditedFields(late, 8);
    // Cut inside record 500.
    WriteGameFile(BuiltPath(GetPersonEditPath), whole.substr(0, 4 + 40 * 500 + 12));
    ASSERT_TRUE(LoadPersonEditData());
    EXPECT_EQ(GetPersonEditRecordsRead(), 500);
    ExpectEditedFields(early, 20);
    ExpectEditedFields(late, 8);

    // A missing or foreign file changes nobody.
    WriteGameFile(BuiltPath(GetPersonEditPath), "\x01\x02\x03\x04" + whole.substr(4));
    EXPECT_FALSE(LoadPersonEditData());
    ExpectEditedFields(late, 8);
}

TEST_F(RegisteredPersonFilesTest, EditDataSaveWithoutRoomKeepsOldFile)
{
    Valid(3);
    ASSERT_TRUE(SavePersonEditData());
    const std::string before = ReadGameFile(BuiltPath(GetPersonEditPath));
    SetEditedFields(GetPersonByIndex(3), 9);
    // Exactly the file's size, which is one byte too little here as well.
    ScopedFreeSpace shortRoom(34004);
    EXPECT_FALSE(SavePersonEditData());
    EXPECT_EQ(shell.Narrations().back(), "msg7561/170/27");
    EXPECT_EQ(ReadGameFile(BuiltPath(GetPersonEditPath)), before);
}

} // namespace

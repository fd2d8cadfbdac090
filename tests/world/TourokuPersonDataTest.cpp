/*
 * Tests registered persons: their numbering, the fixed byte record, copies between them and the
 * world's persons, export and import files, and the tables that hold them. FillRegistered gives a
 * record recognisable values and WriteRecordBytes turns it into bytes, so that a whole record can
 * be compared before and after a step. Reads and imports that fail must leave both the record and
 * the world as they were. The fixture supplies the person tables, a home folder, a fake shell and
 * plenty of free space, and undoes shared state after a test.
 */
#include "world/records/TourokuPersonData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/HeishiPersonData.h"
#include "world/store/FileNames.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/StoreFileIo.h"

namespace {

using Bytes = std::vector<BYTE>;

// Serialises a record into a buffer of exactly the record size. Besides giving the bytes for
// comparisons, it checks that the writer neither runs past the end nor stops short of it.
Bytes WriteRecordBytes(const CTourokuPersonData& record)
{
    Bytes bytes(CTourokuPersonData::kRecordSize);
    ByteCursor cursor(static_cast<void*>(bytes.data()), bytes.size());
    record.WriteRecord(cursor);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_FALSE(cursor.Overrun());
    EXPECT_EQ(cursor.Offset(), bytes.size());
    return bytes;
}

// A registered person with every field of the record set to a distinct value.
void FillRegistered(CTourokuPersonData& r, int index)
{
    // The reset comes first, since it sets the numbers and name ids that the setters below partly
    // replace.
    r.ResetToIndex(index);
    r.SetPersonNumber(800 + index);
    r.SetFaceNumber(1234);
    r.SetParentIndex(702);
    r.SetModelPerson(15);
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        r.SetHeihouProficiency(g, 100 * g + 7);
    r.SetBirthYear(170);
    // The order is that of the ability indexes, not that of the record bytes: the layout test
    // finds 92 at byte 27 and 81 at byte 30.
    const int abilities[4] = {81, 92, 63, 74};
    for (int i = 0; i < 4; ++i)
        r.SetBaseAbility(i, abilities[i]);
    r.SetFemale(true);
    r.SetOriginClassValue(3);
    r.SetPersonality(2);
    r.SetRighteousness(11);
    r.SetAmbition(12);
    r.SetLifespan(13);
    r.SetStatusValue(kPersonStandby);
    r.SetHeihouGroupMastered(1, true);
    r.SetHeihouGroupMastered(8, true);
    // Tactics 0, 17 and 40 fall into different bytes of the packed bits, so a wrong byte or bit
    // step shows up in the layout test.
    r.SetLearnedHeihou(0, true);
    r.SetLearnedHeihou(17, true);
    r.SetLearnedHeihou(40, true);
    r.SetFamilyName("司馬");
    r.SetGivenName("懿");
    r.SetCourtesyName("仲達");
    r.SetFourthName("Fourth");
    r.SetBiography("A long story.");
}

// The members are built before SetUp and destroyed after TearDown, so the tables are there for
// both resets of the registered persons.
class TourokuPersonTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegisteredPersons(); }
    void TearDown() override
    {
        ResetRegisteredPersons();
        GetBiographyStore().Reset();
        // A failed ASSERT leaves a test early, so the write limit is lifted here as well;
        // otherwise later tests would inherit it.
        CAtomicFileWriter::SetWriteLimitForTesting(-1);
    }

    ScopedForcePersonTables tables;
    ScopedHome home;
    FakeStoreShell shell;
    // One gibibyte keeps exports from being refused for lack of room, unless a test sets a smaller
    // figure in an inner scope.
    ScopedFreeSpace room {1 << 30};
};

TEST_F(TourokuPersonTest, ResetToIndexGivesNumbersAndNameIds)
{
    CTourokuPersonData r;
    // The numbers follow from the index 5: 700 + 5 for the person and his name ids, 800 + 5 for
    // the person number and 686 + 5 for the face.
    r.ResetToIndex(5);
    EXPECT_EQ(r.GetKind(), kGameDataTourokuPerson);
    EXPECT_EQ(r.GetIndex(), 5);
    EXPECT_EQ(r.GetPersonIndex(), 705);
    EXPECT_TRUE(r.IsTourokuPerson());
    EXPECT_EQ(r.GetPersonNumber(), 805);
    EXPECT_EQ(r.GetFaceNumber(), 691);
    EXPECT_EQ(r.GetFamilyNameId(), 705);
    EXPECT_EQ(r.GetGivenNameId(), 705);
    EXPECT_EQ(r.GetCourtesyNameId(), 705);
    EXPECT_EQ(r.GetFourthNameId(), 705);
    EXPECT_EQ(r.GetModelPerson(), -1);
    EXPECT_EQ(r.GetOriginClass(), 0);
    EXPECT_FALSE(r.IsValid()) << "a reset record is dormant";
    r.SetStatusValue(kPersonOfficer);
    EXPECT_TRUE(r.IsValid());
    // Erasing makes the record invalid again, but its person number stays 805.
    r.Erase();
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.GetPersonNumber(), 805);
}

// Pins the places of single fields in the record, then reads the bytes into another record and
// writes them again. The final comparison also covers the fields that have no check of their own.
TEST_F(TourokuPersonTest, RecordRoundTripsInItsLayout)
{
    CTourokuPersonData r;
    FillRegistered(r, 3);
    const Bytes bytes = WriteRecordBytes(r);
    // Fixed places of the layout.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 803);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 702) << "parent";
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 15) << "model person";
    // The year 170 is stored as 40, which is 130 less, so that it fits a byte.
    EXPECT_EQ(bytes[26], 40) << "birth year, stored form";
    EXPECT_EQ(bytes[27], 92) << "war";
    EXPECT_EQ(bytes[30], 81) << "leadership";
    EXPECT_EQ(bytes[31], 1) << "female";
    EXPECT_EQ(bytes[37], kPersonStandby);
    EXPECT_EQ(bytes[39], 1) << "group 1 mastered";
    // Tactic n sits in byte 47 + n / 8 at bit n % 8. Tactic 17 gives byte 49, bit 1, hence 0x02;
    // tactic 40 gives byte 52, bit 0.
    EXPECT_EQ(bytes[47], 0x01) << "tactic 0";
    EXPECT_EQ(bytes[49], 0x02) << "tactic 17";
    EXPECT_EQ(bytes[52], 0x01) << "tactic 40";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[53])), "司馬");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[79])), "A long story.");

    CTourokuPersonData back;
    // The record starts at index 9 and is read for index 3, which shows that the index comes from
    // the argument and the old one does not survive.
    back.ResetToIndex(9);
    ByteCursor cursor(static_cast<const void*>(bytes.data()), bytes.size());
    ASSERT_TRUE(back.ReadRecord(cursor, 3));
    EXPECT_EQ(back.GetIndex(), 3);
    EXPECT_EQ(back.GetKind(), kGameDataTourokuPerson);
    EXPECT_EQ(back.GetAppearanceYear(), 184) << "birth year + 14";
    EXPECT_EQ(back.GetAbility(kAbilityWar), 92) << "current abilities follow the base";
    EXPECT_STREQ(back.GetCourtesyName(), "仲達");
    EXPECT_EQ(std::string(back.GetBiography()), "A long story.");
    EXPECT_EQ(WriteRecordBytes(back), bytes);
}

TEST_F(TourokuPersonTest, ForeignValuesAndUnterminatedTextsReadSafely)
{
    // Filling with 'A' leaves no zero byte in the text fields, so the reader has to end the texts
    // itself.
    Bytes bytes(CTourokuPersonData::kRecordSize, 'A');
    // Stores a 16-bit value low byte first, the byte order of the record.
    auto put16 = [&](size_t at, int v) {
        bytes[at] = static_cast<BYTE>(v);
        bytes[at + 1] = static_cast<BYTE>(v >> 8);
    };
    put16(4, 850); // parent
    put16(6, 900); // model person
    bytes[37] = 12; // status
    CTourokuPersonData r;
    ByteCursor cursor(static_cast<const void*>(bytes.data()), bytes.size());
    // The read succeeds in spite of the bad values: parent, model person and status turn into -1
    // one by one and do not make the record fail.
    ASSERT_TRUE(r.ReadRecord(cursor, 0));
    EXPECT_EQ(r.GetParentIndex(), -1);
    EXPECT_EQ(r.GetModelPerson(), -1);
    EXPECT_EQ(r.GetStatus(), -1);
    EXPECT_EQ(std::strlen(r.GetFamilyName()), 4u) << "the field's last byte ends the text";
    EXPECT_EQ(std::strlen(r.GetFourthName()), 10u);
    EXPECT_EQ(r.GetBiography().GetLength(), CPersonData::kBiographySize - 1);
}

// A body that is one byte short and a cursor without a buffer are both refused. The index passed
// in, 7, must not be taken over either, so the record still answers 2.
TEST_F(TourokuPersonTest, ShortOrNullBodyIsRefusedWithoutChange)
{
    CTourokuPersonData r;
    FillRegistered(r, 2);
    const Bytes before = WriteRecordBytes(r);
    Bytes shortBody(before.begin(), before.end() - 1);
    ByteCursor cut(static_cast<const void*>(shortBody.data()), shortBody.size());
    EXPECT_FALSE(r.ReadRecord(cut, 7));
    ByteCursor null;
    EXPECT_FALSE(r.ReadRecord(null, 7));
    EXPECT_EQ(r.GetIndex(), 2);
    EXPECT_EQ(WriteRecordBytes(r), before);
}

// Follows three ways of copying: from one registered person to another, from a plain person, and
// from a registered person into the world. In each the target keeps its own index and kind.
TEST_F(TourokuPersonTest, CopyKeepsOwnIdentityAndCopiesRegisteredFields)
{
    CTourokuPersonData source;
    FillRegistered(source, 4);
    CTourokuPersonData target;
    target.ResetToIndex(6);
    target.Assign(source);
    EXPECT_EQ(target.GetIndex(), 6);
    EXPECT_EQ(target.GetKind(), kGameDataTourokuPerson);
    EXPECT_EQ(target.GetModelPerson(), 15);
    EXPECT_EQ(target.GetOriginClass(), 3);
    EXPECT_EQ(std::string(target.GetBiography()), "A long story.");

    // From a plain person only the person's fields come along.
    CPersonData* plain = GetPersonByIndex(12);
    plain->SetFamilyName("X");
    target.CopyFrom(*plain);
    EXPECT_EQ(target.GetIndex(), 6);
    EXPECT_EQ(target.GetKind(), kGameDataTourokuPerson);
    EXPECT_STREQ(target.GetFamilyName(), "X");
    // The plain person has no model person to give, so the 15 from the earlier Assign must still
    // be there.
    EXPECT_EQ(target.GetModelPerson(), 15);

    // Into the world: the world person keeps his kind and index and answers
    // the biography from the store.
    source.CopyToWorld();
    CPersonData* world = GetPersonByIndex(704);
    ASSERT_EQ(source.GetPersonData(), world);
    EXPECT_EQ(world->GetKind(), kGameDataPerson);
    EXPECT_EQ(world->GetIndex(), 704);
    EXPECT_STREQ(world->GetGivenName(), "懿");
    EXPECT_EQ(world->GetBaseAbility(kAbilityPolitics), 74);
    EXPECT_EQ(std::string(world->GetBiography()), "A long story.");
}

// Runs pairs of inputs through the two mappings, which use the same pair but answer independently.
// From (11, 10) to (11, 11) the origin class drops from 1 to 0 while the personality stays 1; from
// (2, 5) to (2, 4) the origin stays 4 and the personality goes from 0 to 3.
TEST_F(TourokuPersonTest, CreationMappings)
{
    struct Case {
        int a, b, origin, personality;
    };
    const Case cases[] = {
        {11, 4, 1, 2},
        {11, 10, 1, 1},
        {11, 11, 0, 1},
        {10, 10, 2, 1},
        {6, 11, 3, 1},
        {5, 0, 4, 2},
        {2, 5, 4, 0},
        {2, 4, 4, 3},
        {3, 4, 4, 2},
        {0, 20, 4, 0},
    };
    for (const Case& c : cases) {
        CTourokuPersonData r;
        r.SetOriginClass(c.a, c.b);
        SetPersonalityFrom(r, c.a, c.b);
        EXPECT_EQ(r.GetOriginClass(), c.origin) << c.a << "," << c.b;
        EXPECT_EQ(r.GetPersonality(), c.personality) << c.a << "," << c.b;
    }
}

// --- officer export files -------------------------------------------------------

std::string FolderOf(const char* gamePath)
{
    return std::filesystem::path(StorePosixPath(gamePath)).parent_path().string();
}

// Gives the export folder in host form. It goes through the same path conversion as FolderOf, so
// the two strings can be compared directly.
std::string RegisteredFolder()
{
    char folder[kPathBufferSize];
    EXPECT_TRUE(GetRegisteredPersonsFolder(folder, sizeof(folder)));
    return std::filesystem::path(StorePosixPath(folder)).string();
}

// Exports a record, checks the file's name, folder, size and fixed bytes, and imports it twice:
// once under another index without touching the world, once under its own index with a copy to the
// world.
TEST_F(TourokuPersonTest, ExportFileIs236BytesAndImportsBack)
{
    CTourokuPersonData r;
    FillRegistered(r, 3);
    ASSERT_EQ(r.ExportFile(), 1);
    char path[kPathBufferSize];
    ASSERT_TRUE(r.GetExportPath(path, sizeof(path)));
    EXPECT_EQ(std::filesystem::path(StorePosixPath(path)).filename().string(), std::string("司馬懿.R7P"));
    EXPECT_EQ(FolderOf(path), RegisteredFolder());
    const std::string file = TempDir::ReadText(StorePosixPath(path));
    ASSERT_EQ(file.size(), 236u);
    EXPECT_EQ(static_cast<BYTE>(file[0]), 0x11);
    EXPECT_EQ(static_cast<BYTE>(file[3]), 0x39);
    EXPECT_EQ(file[235], 0) << "padding byte";

    CTourokuPersonData into;
    into.ResetToIndex(8);
    // An index of 0 or more replaces the record's own; false keeps the import out of the world
    // table.
    ASSERT_EQ(into.ImportFile(path, false, 8), 1);
    EXPECT_EQ(into.GetIndex(), 8);
    EXPECT_STREQ(into.GetFamilyName(), "司馬");
    EXPECT_EQ(into.GetModelPerson(), 15);

    CTourokuPersonData same;
    same.ResetToIndex(3);
    ASSERT_EQ(same.ImportFile(path, true, -1), 1) << "-1 keeps the own index";
    EXPECT_EQ(WriteRecordBytes(same), WriteRecordBytes(r));
    EXPECT_EQ(same.GetAppearanceYear(), 184);
    EXPECT_STREQ(GetPersonByIndex(703)->GetGivenName(), "懿") << "copied into the world";
}

TEST_F(TourokuPersonTest, ExportNameCannotLeaveItsFolder)
{
    // The two parts are joined into the file name, so the pairs form parent steps, separators, a
    // drive prefix and an empty name.
    const char* const names[][2] = {
        {"..\\", "x"},
        {"../", "ab"},
        {"/", "/"},
        {"..", ""},
        {"", ""},
        {"C:", "\\"},
    };
    for (const auto& name : names) {
        CTourokuPersonData r;
        r.ResetToIndex(1);
        r.SetFamilyName(name[0]);
        r.SetGivenName(name[1]);
        // Such names are not refused: the export must succeed and still land in the folder.
        ASSERT_EQ(r.ExportFile(), 1) << name[0] << name[1];
        char path[kPathBufferSize];
        ASSERT_TRUE(r.GetExportPath(path, sizeof(path)));
        EXPECT_EQ(FolderOf(path), RegisteredFolder()) << path;
        EXPECT_TRUE(std::filesystem::exists(StorePosixPath(path))) << path;
    }
    // Nothing landed beside the folder.
    const std::filesystem::path base = std::filesystem::path(RegisteredFolder()).parent_path();
    // The parent folder should hold nothing but folders, so a plain file there would have come
    // from a name that climbed out. The walk looks at this one level and does not descend.
    for (const auto& entry : std::filesystem::directory_iterator(base))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
}

// Covers the two ways an export can fail. Too little room is reported through the shell and leaves
// no file; a write that breaks off leaves the earlier file byte for byte as it was.
TEST_F(TourokuPersonTest, ExportRefusedWithoutRoomOrOnWriteFailureKeepsOldFile)
{
    CTourokuPersonData r;
    FillRegistered(r, 3);
    char path[kPathBufferSize];
    ASSERT_TRUE(r.GetExportPath(path, sizeof(path)));
    {
        // The free space must exceed the file's 236 bytes: 236 is refused here and 237 is enough
        // below.
        ScopedFreeSpace full(236);
        EXPECT_EQ(r.ExportFile(), 0);
        ASSERT_EQ(shell.Narrations().size(), 1u);
        EXPECT_EQ(shell.Narrations()[0], "msg7562/170/27");
        EXPECT_FALSE(std::filesystem::exists(StorePosixPath(path)));
    }
    {
        ScopedFreeSpace enough(237);
        ASSERT_EQ(r.ExportFile(), 1);
    }
    const std::string before = TempDir::ReadText(StorePosixPath(path));
    r.SetBiography("changed");
    // A limit of 100 lies below the 236 bytes of the file, so the write stops partway. The names
    // are unchanged, so the export aims at the same path as before.
    CAtomicFileWriter::SetWriteLimitForTesting(100);
    EXPECT_EQ(r.ExportFile(), 0);
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    EXPECT_EQ(TempDir::ReadText(StorePosixPath(path)), before);
}

TEST_F(TourokuPersonTest, BadImportFilesAreRefusedWithoutChange)
{
    CTourokuPersonData source;
    FillRegistered(source, 3);
    ASSERT_EQ(source.ExportFile(), 1);
    char path[kPathBufferSize];
    ASSERT_TRUE(source.GetExportPath(path, sizeof(path)));
    const std::string good = TempDir::ReadText(StorePosixPath(path));

    CTourokuPersonData target;
    FillRegistered(target, 6);
    // The given name differs from the one in the file, so an import that got through by mistake
    // would change the compared bytes.
    target.SetGivenName("Z");
    const Bytes before = WriteRecordBytes(target);
    const std::string bad = StorePosixPath(path) + ".bad";
    // One file under two names: the test writes it through the host path, while ImportFile expects
    // the game's path. Nothing has been written there yet, which the first check needs.
    const std::string badGame = std::string(path) + ".bad";

    EXPECT_EQ(target.ImportFile(badGame.c_str(), true, 6), 0) << "missing";
    std::string foreign = good;
    foreign[0] = 0x12;
    TempDir::WriteText(bad, foreign);
    EXPECT_EQ(target.ImportFile(badGame.c_str(), true, 6), 0) << "wrong magic";
    // The lengths lie on both sides of the first four bytes and reach 235, one byte short of a
    // whole file.
    for (size_t size : {0, 3, 4, 5, 100, 232, 235}) {
        TempDir::WriteText(bad, good.substr(0, size));
        ASSERT_EQ(target.ImportFile(badGame.c_str(), true, 6), 0) << size;
    }
    TempDir::WriteText(bad, good);
    // The file itself is good here, so the refusal is due to the index alone; the table ends at
    // 99.
    EXPECT_EQ(target.ImportFile(badGame.c_str(), false, 100), 0) << "index outside the table";
    EXPECT_EQ(WriteRecordBytes(target), before);
    EXPECT_EQ(target.GetIndex(), 6);
    EXPECT_STREQ(GetPersonByIndex(706)->GetGivenName(), "") << "nothing reached the world";
}

// --- the tables -------------------------------------------------------------------

TEST_F(TourokuPersonTest, TablesAnswerNullOutsideTheirRanges)
{
    EXPECT_EQ(GetRegisteredPersonByIndex(-1), nullptr);
    EXPECT_EQ(GetRegisteredPersonByIndex(100), nullptr);
    EXPECT_EQ(GetTraineeByIndex(8), nullptr);
    EXPECT_EQ(GetGeneratedBiographyByIndex(50), nullptr);
    EXPECT_STREQ(GetGeneratedBiographyText(-1), "");
    EXPECT_STREQ(GetGeneratedBiographyText(50), "");
    SetGeneratedBiographyText(50, "x"); // ignored
    ASSERT_NE(GetRegisteredPersonByIndex(99), nullptr);
    EXPECT_EQ(GetRegisteredPersonByIndex(99)->GetPersonIndex(), 799);
    // World person 799 leads back to table slot 99, and 800 is the first number past the
    // registered range.
    EXPECT_EQ(GetTourokuPersonData(GetPersonByIndex(799)), GetRegisteredPersonByIndex(99));
    EXPECT_EQ(GetTourokuPersonData(GetPersonByIndex(800)), nullptr);

    EXPECT_EQ(FindFreeRegisteredPerson(), GetRegisteredPersonByIndex(0));
    EXPECT_EQ(CountUsedRegisteredPersons(), 0);
    // A slot counts as used once its status makes the record valid, so the search for a free one
    // moves on to slot 1.
    GetRegisteredPersonByIndex(0)->SetStatusValue(kPersonOfficer);
    EXPECT_EQ(FindFreeRegisteredPerson(), GetRegisteredPersonByIndex(1));
    EXPECT_EQ(CountUsedRegisteredPersons(), 1);
}

// Writes the table of 100 records, empties it and reads it back. A body one byte short must not
// fill even the first slot, although the bytes of that slot are complete.
TEST_F(TourokuPersonTest, WholeTableReadIsAllOrNothing)
{
    FillRegistered(*GetRegisteredPersonByIndex(0), 0);
    Bytes body(100 * CTourokuPersonData::kRecordSize);
    ByteCursor writer(static_cast<void*>(body.data()), body.size());
    WriteRegisteredPersons(writer);
    EXPECT_FALSE(writer.Overrun());
    EXPECT_EQ(writer.Offset(), body.size());

    // Without this reset the name checked later could be left over from the filling above instead
    // of coming from the body.
    ResetRegisteredPersons();
    ByteCursor shortBody(static_cast<const void*>(body.data()), body.size() - 1);
    EXPECT_FALSE(ReadRegisteredPersons(shortBody));
    EXPECT_STREQ(GetRegisteredPersonByIndex(0)->GetFamilyName(), "");
    ByteCursor null;
    EXPECT_FALSE(ReadRegisteredPersons(null));

    ByteCursor whole(static_cast<const void*>(body.data()), body.size());
    ASSERT_TRUE(ReadRegisteredPersons(whole));
    EXPECT_STREQ(GetRegisteredPersonByIndex(0)->GetFamilyName(), "司馬");
    EXPECT_EQ(GetRegisteredPersonByIndex(1)->GetPersonNumber(), 801);
}

} // namespace

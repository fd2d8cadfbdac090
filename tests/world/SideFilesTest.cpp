/*
 * Checks the small files kept beside the saves: registered persons, user items, person edits and
 * face points, and the routine that reads a whole file. Most checks write bytes under the path the
 * game itself would use, load them and look at the result, or let the game write and inspect the
 * bytes. Person edits and face points live in shared state, so the fixture clears them after each
 * test. A scoped home folder and a temporary data folder hold the files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/ItemData.h"
#include "world/store/FileNames.h"
#include "world/store/ReferenceTables.h"
#include "world/store/SideFiles.h"
#include "world/store/StoreFileIo.h"

namespace {

using Bytes = std::vector<BYTE>;

// Game paths are turned into paths of the host system first, so a test sees the same file as the
// store code.
Bytes ReadGameFile(const char* path)
{
    const std::string text = TempDir::ReadText(StorePosixPath(path));
    return Bytes(text.begin(), text.end());
}

void WriteGameFile(const char* path, const Bytes& bytes)
{
    TempDir::WriteText(StorePosixPath(path), std::string(bytes.begin(), bytes.end()));
}

// Puts the four-byte stamp that opens the stamped side files, low byte first, in front of a body.
Bytes Stamped(DWORD stamp, const Bytes& body)
{
    Bytes out(4);
    ByteCursor cursor(static_cast<void*>(out.data()), out.size());
    WriteUInt32(cursor, stamp);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

class SideFilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The limit, the edit records and the face points all outlive the fixture object and would
        // otherwise reach the next test.
        CAtomicFileWriter::SetWriteLimitForTesting(-1);
        ClearPersonEditData();
        FreeFacePoints();
    }

    ScopedHome home;
    TempDir data;
    // Takes its path from data, so data has to stay declared before it; members are built in the
    // order of declaration.
    FakeStoreShell shell {data.Path()};
    ScopedFreeSpace room {1 << 30};
};

TEST_F(SideFilesTest, RegisteredPersonsFileLayoutAndRoundTrip)
{
    Bytes buffer(kRegisteredPersonsBufferSize, 0);
    // Record i is filled with i + 1, so a shifted record is noticed and the first cannot be taken
    // for the zeros of the tail.
    for (int i = 0; i < kRegisteredPersonFileRecords; ++i)
        std::memset(buffer.data() + i * kRegisteredPersonRecordSize, i + 1, kRegisteredPersonRecordSize);
    ASSERT_TRUE(WriteRegisteredPersonsFile(buffer.data()));

    const Bytes file = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    ASSERT_EQ(file.size(), static_cast<size_t>(kRegisteredPersonsFileSize));
    EXPECT_EQ(file.size(), 23204u);
    EXPECT_EQ(file[0], 0x11);
    EXPECT_EQ(file[3], 0x39);
    // The 4 bytes of stamp and 231 bytes of record 0 take up bytes 0 to 234.
    EXPECT_EQ(file[234], 1) << "last byte of record 0";
    EXPECT_EQ(file[235], 2) << "record 1 begins at byte 235";
    // The last 100 bytes of the file are a tail of zeros that belongs to no record.
    for (size_t at = 23104; at < 23204; ++at)
        ASSERT_EQ(file[at], 0) << at;

    Bytes records;
    ASSERT_TRUE(ReadRegisteredPersonsFile(records));
    EXPECT_EQ(records, buffer);
}

TEST_F(SideFilesTest, RegisteredPersonsFileThatIsForeignOrShortIsIgnored)
{
    Bytes records;
    EXPECT_FALSE(ReadRegisteredPersonsFile(records)) << "missing";
    const Bytes body(kRegisteredPersonFileRecords * kRegisteredPersonRecordSize, 7);
    // Three ways to be unfit: a different stamp, records that end one byte early, and a file too
    // short to hold even the stamp.
    for (const Bytes& file : {Stamped(0x39221212, body),
             Stamped(kRegisteredPersonsStamp, Bytes(body.begin(), body.end() - 1)), Bytes {0x11, 0x12, 0x22}}) {
        WriteGameFile(BuiltPath(GetRegisteredPersonsPath), file);
        EXPECT_FALSE(ReadRegisteredPersonsFile(records));
        EXPECT_TRUE(records.empty());
    }
    // Stamp and records without the tail are accepted, so the length needed for reading is less
    // than the length that is written.
    WriteGameFile(BuiltPath(GetRegisteredPersonsPath), Stamped(kRegisteredPersonsStamp, body));
    EXPECT_TRUE(ReadRegisteredPersonsFile(records)) << "the unread tail may be missing";
}

TEST_F(SideFilesTest, SideFileWritesKeepTheOldFileWhenRefusedOrFailing)
{
    const Bytes oldBuffer(kRegisteredPersonsBufferSize, 1);
    ASSERT_TRUE(WriteRegisteredPersonsFile(oldBuffer.data()));
    const Bytes oldFile = ReadGameFile(BuiltPath(GetRegisteredPersonsPath));
    const Bytes newBuffer(kRegisteredPersonsBufferSize, 2);
    {
        // As many free bytes as the file is long are still too few; one more is needed, as the
        // scope below shows with 23,205.
        ScopedFreeSpace tight(23204);
        EXPECT_FALSE(WriteRegisteredPersonsFile(newBuffer.data()));
        EXPECT_FALSE(WritePersonEditFile()) << "needs 34,005 bytes";
    }
    EXPECT_EQ(shell.Narrations(), (std::vector<std::string> {"msg7561/170/27", "msg7561/170/27"}));
    {
        ScopedFreeSpace exact(23205);
        // Space is now sufficient, but the write breaks after 10,000 bytes. Such a failure leaves
        // the old file in place and adds no narration.
        CAtomicFileWriter::SetWriteLimitForTesting(10000);
        EXPECT_FALSE(WriteRegisteredPersonsFile(newBuffer.data()));
        CAtomicFileWriter::SetWriteLimitForTesting(-1);
    }
    EXPECT_EQ(ReadGameFile(BuiltPath(GetRegisteredPersonsPath)), oldFile);
    EXPECT_EQ(shell.Narrations().size(), 2u);
}

TEST_F(SideFilesTest, UserItemsComeFromTheRegisteredItemRecords)
{
    Bytes body(kUserItemCount * kRegisteredItemSize, 0);
    CItemData item;
    ByteCursor cursor(static_cast<void*>(body.data()), body.size());
    // One item object is used again for each record and written through the same cursor, so the
    // records follow one another without gaps.
    for (int n = kFirstUserItem; n < kFirstUserItem + kUserItemCount; ++n) {
        item.SetIndex(n);
        item.SetName(("Item" + std::to_string(n)).c_str());
        item.WriteRegistered(cursor);
    }
    ASSERT_FALSE(cursor.Overrun());

    // Gives an item a known name first, to prove that a refused file leaves the table as it was.
    GetItemByIndex(100)->SetName("Before");
    WriteGameFile(BuiltPath(GetUserItemsPath), Stamped(kUserItemsStamp, Bytes(body.begin(), body.end() - 1)));
    EXPECT_FALSE(LoadUserItemsFile()) << "one byte short";
    EXPECT_STREQ(GetItemByIndex(100)->GetName(), "Before");
    // Here the length is right and only the stamp differs by one.
    WriteGameFile(BuiltPath(GetUserItemsPath), Stamped(kUserItemsStamp + 1, body));
    EXPECT_FALSE(LoadUserItemsFile());

    WriteGameFile(BuiltPath(GetUserItemsPath), Stamped(kUserItemsStamp, body));
    EXPECT_EQ(ReadGameFile(BuiltPath(GetUserItemsPath)).size(), static_cast<size_t>(kUserItemsFileSize));
    ASSERT_TRUE(LoadUserItemsFile());
    EXPECT_STREQ(GetItemByIndex(100)->GetName(), "Item100");
    EXPECT_STREQ(GetItemByIndex(119)->GetName(), "Item119");
    EXPECT_EQ(GetItemByIndex(119)->GetIndex(), 119);
}

TEST_F(SideFilesTest, PersonEditFlagsAndWhichRecordsCount)
{
    // Index 849 is the last valid one. Flags of 2 and -1 are not stored, and writing outside the
    // table has no effect that can be read back.
    struct {
        int n;
        int flag;
        int stored;
    } cases[] = {{0, 1, 1}, {849, 1, 1}, {10, 2, 0}, {10, -1, 0}, {850, 1, 0}, {-1, 1, 0}};
    for (const auto& c : cases) {
        ClearPersonEditData();
        SetPersonEditFlag(c.n, c.flag);
        EXPECT_EQ(GetPersonEditFlag(c.n), c.stored) << c.n << " " << c.flag;
    }
    ClearPersonEditData();
    // Records 10 and 800 count without being edited, record 750 only once its flag is set, and 850
    // lies beyond the table.
    EXPECT_TRUE(PersonEditRecordCounts(10));
    EXPECT_TRUE(PersonEditRecordCounts(800));
    EXPECT_FALSE(PersonEditRecordCounts(750));
    SetPersonEditFlag(750, 1);
    EXPECT_TRUE(PersonEditRecordCounts(750));
    EXPECT_FALSE(PersonEditRecordCounts(850));
}

TEST_F(SideFilesTest, PersonEditRecordLayout)
{
    // Distinct values in the fields make it possible to see where each one lands in the file.
    PersonEditRecord record;
    record.edited = 1;
    record.baseAbility[0] = 71;
    record.baseAbility[3] = 74;
    record.righteousness = 5;
    record.ambition = 6;
    record.compatibility = 7;
    record.lifespan = 8;
    record.personality = 10;
    record.proficiency[0] = 0x1234;
    record.proficiency[8] = 0xABCD;
    record.masteredBits = 1u << 11;
    record.learnedTactics[5] = 0x01; // tactic 40
    SetPersonEditRecord(3, record);
    ASSERT_TRUE(WritePersonEditFile());

    const Bytes file = ReadGameFile(BuiltPath(GetPersonEditPath));
    ASSERT_EQ(file.size(), static_cast<size_t>(kPersonEditFileSize));
    EXPECT_EQ(file.size(), 34004u);
    // Skips the stamp and three records of 40 bytes, which puts record 3 at byte 124.
    const BYTE* r = file.data() + 4 + 3 * kPersonEditRecordSize;
    const Bytes expected = {1, 71, 0, 0, 74, 5, 6, 7, 8, 0, 10, 0, 0x34, 0x12};
    EXPECT_EQ(Bytes(r, r + expected.size()), expected);
    // The nine proficiencies are 16-bit words from byte 12 on, so number 8 lies at 12 + 2 * 8 =
    // 28, low byte first.
    EXPECT_EQ(r[28], 0xCD);
    EXPECT_EQ(r[29], 0xAB);
    // The mastered word begins at byte 30. Bit 11 is bit 3 of its second byte, hence 0x08.
    EXPECT_EQ(r[31], 0x08) << "bit 11 of the mastered word";
    EXPECT_EQ(r[39], 0x01);

    // Memory is emptied first, so the values that follow can only come from the file.
    ClearPersonEditData();
    ASSERT_TRUE(ReadPersonEditFile());
    const PersonEditRecord back = GetPersonEditRecord(3);
    EXPECT_EQ(back.baseAbility[3], 74);
    EXPECT_EQ(back.personality, 10);
    EXPECT_EQ(back.proficiency[8], 0xABCD);
    EXPECT_EQ(back.masteredBits, 1u << 11);
    EXPECT_EQ(back.learnedTactics[5], 0x01);
}

TEST_F(SideFilesTest, ShortOrForeignPersonEditFile)
{
    Bytes body(2 * kPersonEditRecordSize + 3, 0);
    body[0] = 1;
    body[kPersonEditRecordSize] = 1;
    body[2 * kPersonEditRecordSize] = 1; // a partial third record
    WriteGameFile(BuiltPath(GetPersonEditPath), Stamped(kPersonEditStamp, body));
    // Sets a flag that the file does not cover, to show that loading replaces the whole table and
    // does not merge into it.
    SetPersonEditFlag(500, 1);
    ASSERT_TRUE(ReadPersonEditFile());
    EXPECT_EQ(GetPersonEditFlag(1), 1);
    EXPECT_EQ(GetPersonEditFlag(2), 1);
    EXPECT_EQ(GetPersonEditFlag(500), 0) << "the rest stays zero";

    WriteGameFile(BuiltPath(GetPersonEditPath), Stamped(0x20030726, body));
    // A wrong stamp still empties the table, unlike the user items, which keep their old contents
    // when a file is refused.
    EXPECT_FALSE(ReadPersonEditFile());
    EXPECT_EQ(GetPersonEditFlag(1), 0) << "cleared";

    // A file longer than the table is read up to the table's end, and the 100 bytes after it are
    // ignored.
    Bytes longer(kPersonEditCount * kPersonEditRecordSize + 100, 1);
    WriteGameFile(BuiltPath(GetPersonEditPath), Stamped(kPersonEditStamp, longer));
    EXPECT_TRUE(ReadPersonEditFile());
    EXPECT_EQ(GetPersonEditFlag(849), 1);
}

TEST_F(SideFilesTest, FacePointsRunOnFromTheFirstFileIntoTheSecond)
{
    WriteGameFile(BuiltPath(GetFacePointPath), Bytes {10, 11, 20, 21, 30, 31});
    // Each face takes two bytes, x then y. The first file holds faces 0 to 2, so the second begins
    // at face 3; its odd last byte makes no face, and face 5 reads as 0, 0.
    WriteGameFile(BuiltPath(GetVXFacePointPath), Bytes {200, 201, 210, 211, 99});
    LoadFacePoints();
    struct {
        int face;
        LONG x, y;
    } cases[] = {{0, 10, 11}, {2, 30, 31}, {3, 200, 201}, {4, 210, 211}, {5, 0, 0}, {-1, 0, 0}, {1000000, 0, 0}};
    for (const auto& c : cases) {
        const POINT p = GetFacePoint(c.face);
        EXPECT_EQ(p.x, c.x) << c.face;
        EXPECT_EQ(p.y, c.y) << c.face;
    }
    FreeFacePoints();
    EXPECT_EQ(GetFacePoint(0).x, 0);
}

TEST_F(SideFilesTest, FirstFacePointFileFallsBackToTheDataFolder)
{
    WriteGameFile(BuiltPath(GetVXFacePointPath), Bytes {200, 201});
    LoadFacePoints();
    // The numbering of the second file builds on the first, so without a first file it is not
    // loaded by itself.
    EXPECT_EQ(GetFacePoint(0).x, 0) << "no first file: neither is read";

    TempDir::WriteText(data.File("D_FacPnt.r7"), std::string("\x05\x06", 2));
    LoadFacePoints();
    EXPECT_EQ(GetFacePoint(0).x, 5);
    // The fallback file holds one face, so the second file now begins at face 1.
    EXPECT_EQ(GetFacePoint(1).y, 201);
}

TEST_F(SideFilesTest, SecondFacePointFileFallsBackToTheDataFolderToo)
{
    // The first file is in its usual place this time, and only the second has to be found in the
    // data folder.
    WriteGameFile(BuiltPath(GetFacePointPath), Bytes {1, 2});
    TempDir::WriteText(data.File("D_FcPtVX.r7"), std::string("\x07\x08", 2));
    LoadFacePoints();
    EXPECT_EQ(GetFacePoint(1).x, 7);
    EXPECT_EQ(GetFacePoint(1).y, 8);
}

} // namespace

TEST(StoreFileRead, WholeFilesOfEverySizeUpToTheLimitInEitherBuffer)
{
    // Sizes around the pieces the reader asks for, a file in a folder whose
    // name is spelled in other letters, and the limit on either side.
    TempDir dir;
    std::filesystem::create_directory(dir.File("Save"));
    struct Case {
        const char* name;
        size_t size;
        size_t limit;
        bool read;
    };
    const Case cases[] = {
        {"empty", 0, kLargestStoreFile, true},
        {"one byte", 1, kLargestStoreFile, true},
        {"a save's size", 205110, kLargestStoreFile, true},
        {"exactly the first piece", 256 * 1024, kLargestStoreFile, true},
        {"past several pieces", 1000003, kLargestStoreFile, true},
        {"exactly the limit", 5000, 5000, true},
        {"one byte over the limit", 5001, 5000, false},
    };
    for (const Case& c : cases) {
        std::string text(c.size, '\0');
        // Each byte depends on its position and on the file's size, so misplaced pieces are
        // noticed.
        for (size_t i = 0; i < c.size; ++i)
            text[i] = static_cast<char>(i * 31 + c.size);
        TempDir::WriteText(dir.File("Save/file.bin"), text);
        // Backslashes and capitals differ from the folder created above, so the path must be
        // matched without regard to case.
        const std::string path = dir.Path() + "\\SAVE\\file.bin";
        // Both buffers start with something in them. A successful read must replace it and a
        // refused one must clear it, not append to it or leave it.
        std::vector<BYTE> plain {1, 2, 3};
        StoreBytes uninitialised(7);
        EXPECT_EQ(ReadWholeStoreFile(path.c_str(), plain, c.limit), c.read) << c.name;
        EXPECT_EQ(ReadWholeStoreFile(path.c_str(), uninitialised, c.limit), c.read) << c.name;
        const std::string expected = c.read ? text : std::string();
        EXPECT_EQ(std::string(plain.begin(), plain.end()), expected) << c.name;
        EXPECT_EQ(std::string(uninitialised.begin(), uninitialised.end()), expected) << c.name;
    }
    std::vector<BYTE> missing {1};
    EXPECT_FALSE(ReadWholeStoreFile((dir.Path() + "\\Save\\none.bin").c_str(), missing));
    EXPECT_TRUE(missing.empty());
}

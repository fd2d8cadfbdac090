/*
 * Checks the reading and writing of chunked save and scenario files, and the low-level chunk calls
 * beneath them, against the bytes that really lie on disk. Files put together by hand go through a
 * temporary folder to the reader, and files from the writer are taken apart by hand, so reader and
 * writer are not only compared with each other. Patterned chunk contents make a lost, swapped or
 * shifted chunk show up in the comparison. A faked amount of free space and an artificial write
 * limit provoke refusals and broken writes. The write limit outlives a single test, so the fixture
 * resets it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/RiffFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/store/RiffFile.h"
#include "world/store/SaveFormat.h"

namespace {

using Bytes = std::vector<BYTE>;

// Appends the value low byte first, as RIFF stores its sizes: 0x12345678 goes out as 78 56 34 12.
void PutU32(Bytes& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Reads a little-endian word and checks no bounds, so the caller must know that at + 3 lies inside
// the vector.
DWORD GetU32(const Bytes& in, size_t at)
{
    // The last byte is widened to DWORD before the shift; as a plain int, a byte of 0x80 or more
    // would be shifted into the sign bit.
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<DWORD>(in[at + 3]) << 24;
}

struct Chunk {
    std::string id;
    Bytes data;
    Chunk(std::string i, Bytes d)
        : id(std::move(i))
        , data(std::move(d))
    {
    }
    // Left implicit so that a whole vector of fixture chunks can be turned into a vector of these
    // from an iterator pair, which lets one chunk list feed both the fixture writer and MakeRiff.
    Chunk(const RiffFixtureChunk& c)
        : id(c.id)
        , data(c.data)
    {
    }
};

// A RIFF file put together by hand, the way another writer might have.
Bytes MakeRiff(const char* form, const std::vector<Chunk>& chunks)
{
    Bytes body;
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        PutU32(body, static_cast<DWORD>(c.data.size()));
        body.insert(body.end(), c.data.begin(), c.data.end());
        // RIFF keeps chunks at even offsets. The pad byte follows odd data but is not counted in
        // the chunk's own size, only in that of the form around it.
        if (c.data.size() & 1)
            body.push_back(0);
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    // The outer size covers the four letters of the form type and the chunks, but not the eight
    // bytes of "RIFF" and the size itself.
    PutU32(out, static_cast<DWORD>(body.size() + 4));
    // Takes exactly four characters, so form must point to at least four.
    out.insert(out.end(), form, form + 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Fills a buffer with bytes that depend on both seed and position. The i * 7 part alone would
// repeat after 256 bytes; the i >> 8 part moves each block on by one. With seed 1, byte 0 is 1 and
// byte 256 is 2, so data displaced by a whole block is still noticed.
Bytes Pattern(size_t size, BYTE seed)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<BYTE>(seed + i * 7 + (i >> 8));
    return b;
}

// Builds a 112-byte head whose first four bytes are the format stamp, low byte first: 0x20029800
// becomes 00 98 02 20. The reader picks its set of chunks from this stamp, so the rest can be
// pattern.
Bytes HeadWithStamp(DWORD stamp)
{
    Bytes head = Pattern(112, 1);
    head[0] = static_cast<BYTE>(stamp);
    head[1] = static_cast<BYTE>(stamp >> 8);
    head[2] = static_cast<BYTE>(stamp >> 16);
    head[3] = static_cast<BYTE>(stamp >> 24);
    return head;
}

// A save body of the current format: a stamped head and a pattern behind it.
Bytes SaveBody()
{
    Bytes body = Pattern(kSaveBodySize, 3);
    const Bytes head = HeadWithStamp(kSaveFormatStamp);
    std::copy(head.begin(), head.end(), body.begin());
    return body;
}

// The text helper also serves for binary data, because the string is built from a range and so
// keeps zero bytes.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    TempDir::WriteText(path, std::string(bytes.begin(), bytes.end()));
}

Bytes ReadFile(const std::string& path)
{
    const std::string text = TempDir::ReadText(path);
    return Bytes(text.begin(), text.end());
}

class RiffFileTest : public ::testing::Test {
protected:
    // The write limit is static. Without the reset, a test that stops at a failed ASSERT while a
    // limit is set would make later writes fail too.
    void TearDown() override { CAtomicFileWriter::SetWriteLimitForTesting(-1); }

    TempDir dir;
    FakeStoreShell shell;
    // Pretends that 1,073,741,824 bytes are free, so results do not depend on the disk of the
    // machine. Tests about space put their own value over it.
    ScopedFreeSpace room {1 << 30};
};

// Takes the written file apart by hand before reading it back, so that a mistake shared by writer
// and reader cannot cancel itself out.
TEST_F(RiffFileTest, SaveIsWrittenInFourteenChunksOfFixedSizesAndReadBack)
{
    const std::string path = dir.File("D_Sav001.R7");
    const Bytes body = SaveBody();
    CSaveDataFile writer;
    ASSERT_TRUE(writer.WriteAll(path.c_str(), body.data()));
    EXPECT_FALSE(writer.IsOpen());

    const Bytes file = ReadFile(path);
    // 12 bytes of form header, 8 bytes of header for each chunk and the body itself. The sum
    // leaves no room for pad bytes, which is why the walk below steps by 8 + size alone.
    ASSERT_EQ(file.size(), 12u + 8u * kSaveChunkCount + kSaveBodySize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(GetU32(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "R7SV");
    // Two positions run side by side: at counts through the file with its headers, offset through
    // the bare body. After a first chunk of 112 bytes, at is 132 and offset is 112.
    size_t at = 12;
    size_t offset = 0;
    for (const SaveChunkSpec& chunk : kSaveChunks) {
        EXPECT_EQ(std::string(file.begin() + at, file.begin() + at + 4), chunk.id);
        EXPECT_EQ(GetU32(file, at + 4), static_cast<DWORD>(chunk.size)) << chunk.id;
        EXPECT_TRUE(std::equal(body.begin() + offset, body.begin() + offset + chunk.size, file.begin() + at + 8));
        at += 8 + chunk.size;
        offset += chunk.size;
    }

    Bytes read;
    CSaveDataFile reader;
    ASSERT_TRUE(reader.ReadAll(path.c_str(), read));
    EXPECT_EQ(read, body);

    BYTE head[112];
    ASSERT_TRUE(reader.ReadHead(path.c_str(), head, sizeof(head)));
    EXPECT_EQ(std::memcmp(head, body.data(), sizeof(head)), 0);
    EXPECT_FALSE(reader.ReadHead(path.c_str(), head, sizeof(head) - 1)) << "a head larger than the buffer";
}

// Every chunk of a current save at its full size, in file order; the body
// they join into.
Bytes FullSaveChunks(std::vector<Chunk>& chunks)
{
    Bytes joined;
    for (const SaveChunkSpec& spec : kSaveChunks) {
        Bytes data = std::string(spec.id) == "head" ? HeadWithStamp(kSaveFormatStamp) : Pattern(spec.size, spec.id[0]);
        chunks.push_back({spec.id, data});
        joined.insert(joined.end(), data.begin(), data.end());
    }
    return joined;
}

// The file is written back to front, yet the body has to come out in the order of the table, so
// the order must come from the chunk names and not from their places in the file.
TEST_F(RiffFileTest, ChunksAreFoundByNameInAnyOrder)
{
    std::vector<Chunk> chunks;
    const Bytes expected = FullSaveChunks(chunks);
    std::reverse(chunks.begin(), chunks.end());
    const std::string path = dir.File("reversed.R7");
    WriteFile(path, MakeRiff("R7SV", chunks));
    Bytes read;
    ASSERT_TRUE(CSaveDataFile().ReadAll(path.c_str(), read));
    EXPECT_EQ(read, expected);
}

TEST_F(RiffFileTest, ChunksJoinedInPlaceAroundTheLargestGiveTheSameBody)
{
    // In file order the largest chunk stays where it lies and the others
    // close up to it from both sides; in any other order they are copied.
    for (const bool reversed : {false, true}) {
        std::vector<Chunk> chunks;
        const Bytes expected = FullSaveChunks(chunks);
        if (reversed)
            std::reverse(chunks.begin(), chunks.end());
        const std::string path = dir.File("joined.R7");
        WriteFile(path, MakeRiff("R7SV", chunks));
        StoreBytes file;
        // Starts at a value that is neither 0 nor likely to be right, so the reversed case passes
        // only if ReadJoined really sets the start to 0.
        size_t at = 7;
        ASSERT_TRUE(CSaveDataFile().ReadJoined(path.c_str(), file, at)) << reversed;
        ASSERT_LE(at, file.size());
        // The joined body runs from at to the end of the buffer. What lies before at is left over
        // from closing the chunks up and is not part of it.
        EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.end()), expected) << reversed;
        EXPECT_EQ(at == 0, reversed) << "only chunks in file order are joined around the largest";
    }
}

// One file to try: the stamp in its head, the chunks that follow, and what should come of it. Both
// chunk lists are four-letter names with a single space between them; an unreadable file has an
// empty joined list.
struct StampCase {
    DWORD stamp;
    const char* present; // chunks in the file besides head
    bool readable;
    const char* joined; // chunks expected in the body behind head
};

class SaveStampTest : public RiffFileTest, public ::testing::WithParamInterface<StampCase> { };

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    // Steps by five, four letters and a space, so "work wrld" gives "work" at 0 and "wrld" at 5.
    // An empty text gives an empty list.
    for (size_t i = 0; i + 4 <= text.size(); i += 5)
        out.push_back(text.substr(i, 4));
    return out;
}

// Builds a file with the given stamp and chunks, then reads it by both routes. They must agree on
// whether it is readable and, if it is, on the same body.
TEST_P(SaveStampTest, StampDecidesWhichChunksAreRead)
{
    const StampCase& c = GetParam();
    std::vector<Chunk> chunks = {{"head", HeadWithStamp(c.stamp)}};
    // Sizes run from 6 to 10 bytes: the 'o' of "work" is 111, and 111 % 5 = 1 makes 7 bytes. Being
    // shorter than the table's sizes, they also show that a chunk's own length is used when the
    // body is joined.
    for (const std::string& id : Split(c.present))
        chunks.push_back({id, Pattern(6 + id[1] % 5, id[0])}); // short odd and even chunks
    const std::string path = dir.File("stamp.R7");
    WriteFile(path, MakeRiff("R7SV", chunks));

    Bytes read;
    ASSERT_EQ(CSaveDataFile().ReadAll(path.c_str(), read), c.readable);
    StoreBytes file;
    size_t at = 0;
    ASSERT_EQ(CSaveDataFile().ReadJoined(path.c_str(), file, at), c.readable);
    if (!c.readable) {
        // A refused file must hand back nothing, not the chunks found before the missing one.
        EXPECT_TRUE(read.empty());
        return;
    }
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.end()), read);
    Bytes expected = HeadWithStamp(c.stamp);
    for (const std::string& id : Split(c.joined)) {
        // Repeats the size and seed used when the file was built, so only the choice and order of
        // the chunks can make a difference.
        const Bytes data = Pattern(6 + id[1] % 5, id[0]);
        expected.insert(expected.end(), data.begin(), data.end());
    }
    EXPECT_EQ(read, expected);
}

constexpr const char* kAllButWork = "wrld bldg city forc item prsn unit turk trki uhes hesi nenp";
constexpr const char* kAll = "work wrld bldg city forc item prsn unit turk trki uhes hesi nenp";
// The list without work, uhes and hesi, the three chunks whose presence depends on the stamp.
constexpr const char* kNoExtras = "wrld bldg city forc item prsn unit turk trki nenp";

// Stamps come in neighbours on both sides of a limit, such as 0x20030520 and 0x20030521. Refused
// cases leave out a chunk that the stamp still demands; at 0x20030200 this is hesi.
INSTANTIATE_TEST_SUITE_P(Boundaries, SaveStampTest,
    ::testing::Values(
        // The current stamp: every chunk.
        StampCase {0x20029800, kAll, true, kAll}, StampCase {0x20029800, kAllButWork, false, ""},
        // 0x20030520 has a work chunk but neither uhes nor hesi.
        StampCase {0x20030520, "work wrld bldg city forc item prsn unit turk trki nenp", true,
            "work wrld bldg city forc item prsn unit turk trki nenp"},
        StampCase {0x20030520, kNoExtras, false, ""},
        // Above it, no work chunk is looked for; one that is there is left out.
        StampCase {0x20030521, kNoExtras, true, kNoExtras}, StampCase {0x20030521, kAll, true, kNoExtras},
        // uhes up to 0x20030300, hesi up to 0x20030200.
        StampCase {0x20030300, "work wrld bldg city forc item prsn unit turk trki uhes nenp", true,
            "work wrld bldg city forc item prsn unit turk trki uhes nenp"},
        StampCase {0x20030301, "work wrld bldg city forc item prsn unit turk trki nenp", true,
            "work wrld bldg city forc item prsn unit turk trki nenp"},
        StampCase {0x20030200, "work wrld bldg city forc item prsn unit turk trki uhes nenp", false, ""},
        // nenp is required in every save.
        StampCase {0x20029800, "work wrld bldg city forc item prsn unit turk trki uhes hesi", false, ""}));

// Asks the stamp helpers at the last value on one side of a limit and the first on the other.
// Records number 850 up to 0x200304FF and 800 from 0x20030500 on, so a comparison that is off by
// one fails here.
TEST_F(RiffFileTest, StampBranchesMatchTheFormatTable)
{
    EXPECT_EQ(SaveStamp::PersonAndUnitRecordCount(0x200304FF), 850);
    EXPECT_EQ(SaveStamp::PersonAndUnitRecordCount(0x20030500), 800);
    EXPECT_TRUE(SaveStamp::IsCurrentWorldForm(0x20029900));
    EXPECT_FALSE(SaveStamp::IsCurrentWorldForm(0x20029901));
    EXPECT_TRUE(SaveStamp::CityHasMaxima(0x20029800));
    EXPECT_FALSE(SaveStamp::CityHasMaxima(0x20029801));
    EXPECT_FALSE(SaveStamp::NeedsEditionUpgrade(0x20029900));
    EXPECT_TRUE(SaveStamp::NeedsEditionUpgrade(0x39030131));
}

TEST_F(RiffFileTest, ScenarioNeedsAllSeventeenChunks)
{
    std::vector<RiffFixtureChunk> chunks;
    Bytes expected;
    for (const char* id : kScenarioChunks) {
        // Sizes of 5 to 11 bytes mix odd and even chunks, so padding is exercised, and each one
        // fits the 64-byte buffer used further down.
        chunks.push_back({id, Pattern(5 + id[2] % 7, id[1])});
        expected.insert(expected.end(), chunks.back().data.begin(), chunks.back().data.end());
    }
    const std::string path = dir.File("D_Sce001.R7");
    ASSERT_TRUE(WriteRiffFixture(path, "R7SC", chunks));
    // Holds the fixture writer against the hand-built layout first. The reads that follow can then
    // rely on the file, pad bytes included.
    EXPECT_EQ(ReadFile(path), MakeRiff("R7SC", std::vector<Chunk>(chunks.begin(), chunks.end())))
        << "the game's writer gives the standard layout";

    CScenarioDataFile scenario;
    Bytes read;
    ASSERT_TRUE(scenario.ReadAll(path.c_str(), read));
    EXPECT_EQ(read, expected);
    BYTE buffer[64];
    // The return value is the chunk's length, without any pad byte. Entry 10 of the chunk table
    // has to be "squa" for this comparison to hold.
    EXPECT_EQ(scenario.ReadNamedChunk("squa", path.c_str(), buffer, sizeof(buffer)),
        static_cast<int>(chunks[10].data.size()));
    EXPECT_EQ(std::memcmp(buffer, chunks[10].data.data(), chunks[10].data.size()), 0);
    // A chunk name known from saves but absent from scenarios gives -1, which differs from an
    // empty chunk's length of 0.
    EXPECT_EQ(scenario.ReadNamedChunk("wrld", path.c_str(), buffer, sizeof(buffer)), -1);
    EXPECT_TRUE(scenario.ReadHead(path.c_str(), buffer, sizeof(buffer)));
    EXPECT_FALSE(CSaveDataFile().ReadAll(path.c_str(), read)) << "a scenario is no save";

    // Dropping a single chunk from the middle must spoil the whole scenario, and the result of the
    // earlier read must not remain in the output.
    chunks.erase(chunks.begin() + 3);
    ASSERT_TRUE(WriteRiffFixture(path, "R7SC", chunks));
    EXPECT_FALSE(scenario.ReadAll(path.c_str(), read));
    EXPECT_TRUE(read.empty());
}

TEST_F(RiffFileTest, OpenRefusesWhatIsNoFormOfItsType)
{
    CSaveDataFile save;
    EXPECT_FALSE(save.Open("", MMIO_READ));
    EXPECT_FALSE(save.Open(nullptr, MMIO_READ));
    EXPECT_FALSE(save.Open(dir.File("missing.R7").c_str(), MMIO_READ));
    WriteFile(dir.File("text.R7"), Bytes {'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(save.Open(dir.File("text.R7").c_str(), MMIO_READ));
    // A well-formed RIFF file with a head chunk, so the form type alone is the reason to refuse
    // it.
    WriteFile(dir.File("other.R7"), MakeRiff("WAVE", {{"head", Bytes(4)}}));
    EXPECT_FALSE(save.Open(dir.File("other.R7").c_str(), MMIO_READ));
    // After the refused attempts the object must look untouched, with no open handle and no file
    // name kept.
    EXPECT_FALSE(save.IsOpen());
    EXPECT_TRUE(save.GetFileName().IsEmpty());
    EXPECT_FALSE(save.Open(dir.Path().c_str(), MMIO_READ)) << "a folder";
    EXPECT_TRUE(save.Close()) << "closing a closed file";
    // On a closed file the calls answer -1 before they need their arguments, which is why a null
    // buffer can be passed here.
    EXPECT_EQ(save.Read(nullptr, 4), -1);
    EXPECT_EQ(save.Write("x", 1), -1);
    EXPECT_EQ(save.Seek(0, 0), -1);
}

// Writes one list with an odd and an even chunk, checks the raw offsets, then searches the same
// file through the low-level calls.
TEST_F(RiffFileTest, LowLevelChunksPadAndSearchWithinTheirParent)
{
    const std::string path = dir.File("list.riff");
    {
        CRiffDataFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        MMCKINFO form;
        form.fccType = StringToFourCC("TEST");
        ASSERT_TRUE(file.Descend(&form, nullptr, 0) == false); // an empty file has nothing to descend into
        ASSERT_TRUE(file.CreateList("abcd"));
        EXPECT_EQ(file.WriteChunk("odd", "xyz", 3), 3); // padded to four bytes
        EXPECT_EQ(file.WriteChunk("even", "wxyz", 4), 4);
        ASSERT_TRUE(file.Close());
    }
    const Bytes bytes = ReadFile(path);
    // 12 bytes of list header, then twice 8 bytes of chunk header with 4 bytes of data, the odd
    // chunk being filled up by its pad.
    ASSERT_EQ(bytes.size(), 12u + 12u + 12u);
    EXPECT_EQ(GetU32(bytes, 4), 4u + 12u + 12u) << "the list's size was patched on close";
    // The first chunk starts at 12 and its data at 20, so the third letter lies at 22 and the pad
    // byte at 23.
    EXPECT_EQ(bytes[8 + 3 + 8 + 3], 'z');
    EXPECT_EQ(bytes[12 + 8 + 3], 0) << "pad byte";

    // Read it back through the low-level calls: find the list, then a chunk in it.
    CRiffDataFile file;
    ASSERT_TRUE(file.Open(path.c_str(), MMIO_READ));
    MMCKINFO list;
    // A list search goes by the list's type in fccType, a chunk search by ckid, so the matching
    // field has to be set before Descend.
    list.fccType = StringToFourCC("abcd");
    ASSERT_TRUE(file.Descend(&list, nullptr, MMIO_FINDLIST));
    MMCKINFO chunk;
    chunk.ckid = StringToFourCC("even");
    // Getting to this chunk means stepping over the odd one before it, which works only if the
    // search allows for the pad byte.
    ASSERT_TRUE(file.Descend(&chunk, &list, MMIO_FINDCHUNK));
    EXPECT_EQ(chunk.cksize, 4u);
    char text[5] = {};
    EXPECT_EQ(file.Read(text, 4), 4);
    EXPECT_STREQ(text, "wxyz");
    MMCKINFO missing;
    missing.ckid = StringToFourCC("none");
    // A search starts from the current position, so the file is first moved back. dwDataOffset
    // points at the list's four-letter type, and the first subchunk begins 4 bytes later, here at
    // 8 + 4 = 12.
    file.Seek(static_cast<int>(list.dwDataOffset + 4), 0);
    EXPECT_FALSE(file.Descend(&missing, &list, MMIO_FINDCHUNK));
    // Moving by 0 from the current position is a way to ask for that position.
    EXPECT_EQ(file.Seek(0, 1), static_cast<int>(list.dwDataOffset + 4)) << "back at the parent's first subchunk";
    EXPECT_FALSE(file.DescendChunk("even", 32)) << "only chunk and list searches";
    EXPECT_TRUE(file.Close());
}

// Nothing may appear under the final name until Close. Going out of scope with the file still open
// gives the write up and takes the temporary file with it.
TEST_F(RiffFileTest, AFileIsWrittenOnlyWhenClosedAndDeletedThroughTheDeleteMode)
{
    const std::string path = dir.File("pending.R7");
    {
        CRiffDataFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_EQ(file.WriteChunk("head", "abcd", 4), 4);
    } // dropped without Close
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0) << "no temporary left";

    CRiffDataFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_TRUE(file.Close());
    EXPECT_TRUE(std::filesystem::exists(path));
    // With the delete mode, Open reports success for having removed the file and leaves the object
    // closed, so no Close follows.
    EXPECT_TRUE(file.Open(path.c_str(), MMIO_DELETE));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(CRiffFile::DeleteFile(path.c_str())) << "already gone";
}

// Tries both sides of the limit: 196,607 free bytes refuse the save with one narration, 196,608
// allow it and add none.
TEST_F(RiffFileTest, TooLittleRoomRefusesTheSaveWithItsNarration)
{
    const std::string path = dir.File("D_Sav002.R7");
    const Bytes body = SaveBody();
    {
        ScopedFreeSpace tight(0x2FFFF);
        EXPECT_FALSE(CSaveDataFile().WriteAll(path.c_str(), body.data()));
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(shell.Narrations().size(), 1u);
        EXPECT_EQ(shell.Narrations()[0], "msg7564/170/27");
    }
    ScopedFreeSpace enough(0x30000);
    EXPECT_TRUE(CSaveDataFile().WriteAll(path.c_str(), body.data()));
    EXPECT_EQ(shell.Narrations().size(), 1u);
}

TEST_F(RiffFileTest, RealFreeSpaceAllowsASaveInATemporaryFolder)
{
    // Takes the fixture's faked value away, so the amount of free space comes from the real disk.
    SetFreeSpaceForTesting(-1);
    const Bytes body = SaveBody();
    EXPECT_TRUE(CSaveDataFile().WriteAll(dir.File("real.R7").c_str(), body.data()));
    EXPECT_TRUE(shell.Narrations().empty());
}

TEST_F(RiffFileTest, AFailedWriteKeepsTheOldSave)
{
    const std::string path = dir.File("D_Sav003.R7");
    const Bytes oldBody = SaveBody();
    ASSERT_TRUE(CSaveDataFile().WriteAll(path.c_str(), oldBody.data()));
    const Bytes oldFile = ReadFile(path);

    Bytes newBody = SaveBody();
    // One changed byte is enough for the comparisons with the old file to tell whether any of the
    // new body got through.
    newBody[500] ^= 0xFF;
    // The limits break the write at its very start, early, midway and one byte before the end.
    // Each time the complete old file must still be there.
    for (long long limit : {0LL, 1000LL, 100000LL, static_cast<long long>(oldFile.size()) - 1}) {
        CAtomicFileWriter::SetWriteLimitForTesting(limit);
        EXPECT_FALSE(CSaveDataFile().WriteAll(path.c_str(), newBody.data())) << limit;
        EXPECT_EQ(ReadFile(path), oldFile) << limit;
    }
    // Lifted before the last check, so that the failure there comes from the missing folder and
    // not from the limit.
    CAtomicFileWriter::SetWriteLimitForTesting(-1);
    // The one entry left is the old save, so four failed writes in a row have cleaned up after
    // themselves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";

    // A folder that cannot be written to fails at once and creates nothing.
    EXPECT_FALSE(CSaveDataFile().WriteAll(dir.File("missing/D_Sav004.R7").c_str(), newBody.data()));
}

TEST_F(RiffFileTest, TruncatedAndCorruptSavesAreRefusedOrReadInBounds)
{
    const std::string good = dir.File("good.R7");
    const Bytes body = SaveBody();
    ASSERT_TRUE(CSaveDataFile().WriteAll(good.c_str(), body.data()));
    const Bytes file = ReadFile(good);
    const std::string path = dir.File("bad.R7");

    // Every cut below the last chunk's end loses a chunk or part of one.
    std::vector<size_t> cuts = {0, 3, 4, 8, 11, 12, 16, 20, 124, 128, 132, file.size() - 1};
    for (size_t cut = 1; cut < file.size(); cut += 4099)
        cuts.push_back(cut);
    for (size_t cut : cuts) {
        // Only the data is cut. The sizes in the headers still promise the full file, so the
        // reader has to check them against what is there.
        WriteFile(path, Bytes(file.begin(), file.begin() + static_cast<long>(cut)));
        Bytes read;
        EXPECT_FALSE(CSaveDataFile().ReadAll(path.c_str(), read)) << cut;
        EXPECT_TRUE(read.empty());
    }

    // Corrupt header bytes: the form's header, and each chunk's id and the
    // low and high bytes of its size. The reader either refuses the file or
    // joins chunks that lie inside it.
    std::vector<size_t> spots = {0, 3, 4, 7, 8, 11};
    size_t at = 12;
    for (const SaveChunkSpec& chunk : kSaveChunks) {
        for (size_t offset : {0, 4, 5, 7})
            spots.push_back(at + offset);
        at += 8 + chunk.size;
    }
    for (size_t spot : spots) {
        // A spot may already hold the value written to it. The file is then unchanged and reads
        // well, which is one reason why success is accepted below.
        for (BYTE value : {BYTE {0x00}, BYTE {0xFF}}) {
            Bytes corrupt = file;
            corrupt[spot] = value;
            WriteFile(path, corrupt);
            Bytes read;
            if (CSaveDataFile().ReadAll(path.c_str(), read)) {
                // Body bytes can only come from inside the file, so a longer result would mean
                // that a corrupt size had been believed.
                EXPECT_LE(read.size(), corrupt.size());
            } else {
                EXPECT_TRUE(read.empty());
            }
        }
    }
}

} // namespace

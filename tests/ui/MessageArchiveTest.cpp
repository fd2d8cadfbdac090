/*
 * Checks that packed message archives decode to the right bytes and that damaged ones are refused
 * without writing past the buffer. Hand-made archives, built from strings of bits around a known
 * symbol table, pin down single codes and table fields. Archives from the bank writer then make
 * the round trip through the reader, with fixed and with random content. In both cases the bytes
 * go to a file in a temporary directory, are opened as an archive and are read entry by entry. A
 * result of 0 from a read means refusal.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageArchive.h"

namespace {

using msgbank::Bytes;

// Bytes from a string of '0' and '1', padded with zero-bits.
Bytes PackBits(const std::string& bits)
{
    // The size is rounded up to whole bytes, and the first character becomes the highest bit:
    // "0001" takes (4 + 7) / 8 = 1 byte with the value 0x10.
    Bytes out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            out[i / 8] |= static_cast<BYTE>(0x80 >> (i % 8));
    return out;
}

void PutBe32(Bytes& b, size_t at, DWORD v)
{
    // The highest byte goes first. For example, 288 is 0x120 and is stored as 00 00 01 20.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (24 - 8 * i));
}

// A one-entry archive with symbol table c -> 'a' + c % 26 around hand-made coded data.
Bytes HandMadeArchive(DWORD decodedSize, const Bytes& coded)
{
    // The symbol table fills bytes 16 to 271. The entry's row starts at 272, with the decoded size
    // at 276 and the data offset at 280, and the coded data follows at 288.
    Bytes file(288, 0);
    for (int c = 0; c < 256; ++c)
        file[16 + c] = static_cast<BYTE>('a' + c % 26);
    PutBe32(file, 276, decodedSize);
    PutBe32(file, 280, 288);
    file.insert(file.end(), coded.begin(), coded.end());
    return file;
}

class MessageArchiveTest : public ::testing::Test {
protected:
    std::string Write(const Bytes& bytes, const std::string& name = "bank.r7")
    {
        // Without a name of its own, each call writes to the same path and replaces the previous
        // archive. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        const std::string path = dir.File(name);
        EXPECT_TRUE(WriteFileAtomically(path, bytes.data(), bytes.size()));
        return path;
    }
    // The entry decoded into a buffer of exactly its size (so that any write
    // past it is caught), or the reader's refusal as an empty optional.
    bool Decode(const std::string& path, int index, Bytes& out, DWORD capacity)
    {
        CMessageArchive archive;
        if (!archive.Open(path.c_str(), 1))
            return false;
        // The capacity also sets the size of the buffer, so a caller passing less than the decoded
        // size tests the refusal of a small buffer.
        out.assign(capacity, 0xEE);
        const int got = archive.ReadEntry(index, out.data(), capacity);
        if (got <= 0)
            return false;
        out.resize(static_cast<size_t>(got));
        return true;
    }
    TempDir dir;
};

// A code is k ones, a zero and k + 1 more bits, and its value is those bits plus 2^(k+1) - 2. So
// 1011 is 2 + 3 = 5, which the table turns into f, and seven ones, a zero and 00000011 give 254 +
// 3 = 257. Values above 256 are a distance plus 256, followed by a code for the length less 3. In
// the second example the run overlaps its own output: one a is copied five times from one byte
// back.
TEST_F(MessageArchiveTest, DecodesTheWorkedExamples)
{
    struct Case {
        const char* name;
        DWORD size;
        std::string bits;
        std::string expected;
    } cases[] = {
        {"two literals in one byte", 2, "0001", "ab"},
        // literal 0, then distance 1 (code 257) and length 5 (code 2)
        {"a run by a short distance", 6,
            "00"
            "1111111000000011"
            "1000",
            "aaaaaa"},
        {"longer literal codes", 3,
            "1011"
            "110000"
            "1110"
            "0000",
            "fgo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = HandMadeArchive(c.size, PackBits(c.bits));
        EXPECT_EQ(file[283], 0x20); // one entry: the word at 280 is 288
        Bytes out;
        ASSERT_TRUE(Decode(Write(file), 0, out, c.size));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

// With distance 0 the length code 00 means 3, and 1 + 3 fits the size of 4, so the distance alone
// must cause the refusal. In the case of size 9, the one padded byte holds four two-bit codes and
// can give no more than 4 bytes.
TEST_F(MessageArchiveTest, RefusesDamagedCodedData)
{
    struct Case {
        const char* name;
        DWORD size;
        std::string bits;
    } cases[] = {
        {"back-reference before the start", 4,
            "1111111000000011"
            "1000"},
        {"back-reference past the decoded size", 3,
            "00"
            "1111111000000011"
            "1000"},
        {"distance 0 (code 256)", 4,
            "00"
            "1111111000000010"
            "00"},
        {"the data ends inside the entry", 9, "0001"},
        {"a code longer than any value", 1, std::string(64, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        // The buffer is as large as the declared size, so a refusal cannot come from too little
        // capacity.
        EXPECT_FALSE(Decode(Write(HandMadeArchive(c.size, PackBits(c.bits))), 0, out, c.size));
    }
}

// The entry count follows from the offset of the first entry's data, as (offset - 276) / 12: 288
// gives 1 row, 300 gives 2 and 287 not even one. Open must refuse an offset that leaves no whole
// row or a table larger than the file.
TEST_F(MessageArchiveTest, RefusesTablesOutsideTheFile)
{
    Bytes good = HandMadeArchive(2, PackBits("0001"));
    struct Case {
        const char* name;
        size_t at;
        DWORD value;
        bool opens;
    } cases[] = {
        {"entry 0 offset inside the header", 280, 100, false},
        {"entry 0 offset before a whole row", 280, 287, false},
        {"table running past the end of the file", 280, 276 + 12 * 1000, false},
        {"table of wrapped size", 280, 0xFFFFFFFF, false},
        {"entry data beyond the file", 280, 288, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = good;
        PutBe32(file, c.at, c.value);
        CMessageArchive archive;
        ASSERT_EQ(archive.Open(Write(file).c_str(), 1), c.opens ? TRUE : FALSE);
    }
    // An entry whose coded data lies behind the end of the file.
    Bytes file = good;
    // Twelve more bytes make room for a second row at 284, with its size at 288 and its offset at
    // 292. The file is then 301 bytes long, so offset 5000 lies outside it. Open accepts this, and
    // the refusal comes when that entry is read.
    file.resize(file.size() + 12, 0);
    PutBe32(file, 280, 300);
    PutBe32(file, 288, 2);
    PutBe32(file, 292, 5000);
    CMessageArchive archive;
    ASSERT_TRUE(archive.Open(Write(file).c_str(), 1));
    EXPECT_EQ(archive.GetCount(), 2);
    BYTE out[2];
    EXPECT_EQ(archive.ReadEntry(1, out, 2), 0);

    CMessageArchive none;
    EXPECT_FALSE(none.Open(dir.File("missing.r7").c_str(), 1));
    // A file of 100 bytes ends inside the symbol table, before any row.
    Bytes tiny(100, 0);
    EXPECT_FALSE(none.Open(Write(tiny).c_str(), 1));
}

TEST_F(MessageArchiveTest, EntriesAreIndependentAndBoundsAreKept)
{
    const std::vector<Bytes> entries = {Bytes {'x', 'y', 'x', 'y', 'x', 'y'}, Bytes(300, 'q'), Bytes {'z'}};
    const std::string path = Write(msgbank::EncodeArchive(entries));
    CMessageArchive archive;
    ASSERT_TRUE(archive.Open(path.c_str(), 1));
    ASSERT_EQ(archive.GetCount(), 3);
    // Reading forwards and then backwards shows that an entry does not depend on the one decoded
    // before it.
    for (int order : {0, 1}) {
        for (int k = 0; k < 3; ++k) {
            const int i = order ? 2 - k : k;
            Bytes out(entries[i].size());
            ASSERT_EQ(
                archive.ReadEntry(i, out.data(), static_cast<DWORD>(out.size())), static_cast<int>(entries[i].size()));
            EXPECT_EQ(out, entries[i]);
        }
    }
    // An index not below the count, and a buffer too small, leave the output alone.
    Bytes out(400, 0x55);
    EXPECT_EQ(archive.ReadEntry(3, out.data(), 400), 0);
    EXPECT_EQ(archive.ReadEntry(-1, out.data(), 400), 0);
    // Entry 1 has 300 bytes, so this capacity is one short.
    EXPECT_EQ(archive.ReadEntry(1, out.data(), 299), 0);
    EXPECT_EQ(out, Bytes(400, 0x55));
    archive.Close();
    EXPECT_EQ(archive.GetCount(), 0);
    EXPECT_EQ(archive.ReadEntry(0, out.data(), 400), 0);
}

TEST_F(MessageArchiveTest, RandomBuffersRoundTripThroughWriterAndReader)
{
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<Bytes> entries(1 + round % 3);
        for (Bytes& e : entries) {
            // The first 20 rounds use entries of 0 to 63 bytes, the rest up to 19999. The copy
            // further down reaches back at most 8 bytes, which the test for i > 8 keeps inside the
            // entry.
            const size_t size = random() % (round < 20 ? 64 : 20000);
            const int alphabet = 1 + static_cast<int>(random() % 256);
            e.resize(size);
            for (size_t i = 0; i < size; ++i) {
                // Mixed runs, repeats and noise.
                if (i > 8 && random() % 4 == 0)
                    e[i] = e[i - 1 - random() % 8];
                else
                    e[i] = static_cast<BYTE>(random() % alphabet);
            }
        }
        const std::string path = Write(msgbank::EncodeArchive(entries));
        CMessageArchive archive;
        ASSERT_TRUE(archive.Open(path.c_str(), 1));
        for (size_t i = 0; i < entries.size(); ++i) {
            Bytes out(entries[i].size());
            // An empty entry has no bytes to compare, and its size of 0 could not be told from a
            // refusal.
            if (out.empty())
                continue;
            ASSERT_EQ(archive.ReadEntry(static_cast<int>(i), out.data(), static_cast<DWORD>(out.size())),
                static_cast<int>(out.size()));
            ASSERT_EQ(out, entries[i]);
        }
    }
}

TEST_F(MessageArchiveTest, CutAndFlippedArchivesFailCleanly)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "message " + std::to_string(i * 7) + " of the bank; ";
    const Bytes entry(text.begin(), text.end());
    const Bytes good = msgbank::EncodeArchive({entry});

    // Every cut shorter than the whole archive is refused.
    for (size_t length = 0; length < good.size(); length += (length < 300 ? 1 : 7)) {
        SCOPED_TRACE(length);
        Bytes out;
        EXPECT_FALSE(Decode(Write(Bytes(good.begin(), good.begin() + length)), 0, out, entry.size()));
    }
    Bytes out;
    ASSERT_TRUE(Decode(Write(good), 0, out, static_cast<DWORD>(entry.size())));
    EXPECT_EQ(out, entry);

    // A flipped byte gives a refusal or some bytes of the declared size, never more.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Bytes file = good;
        // The flips start at 272, behind the symbol table, and so hit the rows or the coded data.
        // The mask is 1 to 255, never 0, so the byte really changes.
        const size_t at = 272 + random() % (file.size() - 272);
        file[at] ^= static_cast<BYTE>(1 + random() % 255);
        CMessageArchive archive;
        if (!archive.Open(Write(file).c_str(), 1))
            continue;
        const MessageArchiveEntry* e = archive.GetEntry(0);
        ASSERT_NE(e, nullptr);
        // The buffer keeps the original size. If a flip raises the declared size above it, the
        // read has to return 0.
        Bytes buffer(entry.size());
        const int got = archive.ReadEntry(0, buffer.data(), static_cast<DWORD>(buffer.size()));
        EXPECT_TRUE(got == 0 || static_cast<DWORD>(got) == e->decodedSize);
    }
}

} // namespace

/*
 * Pins how a byte cursor moves over a fixed body: little-endian values advance the offset by their
 * size, and an access that does not fit marks the cursor as overrun and leaves the offset alone.
 * The mark stays for the cursor's life here, so a reader can fetch a whole record and look at
 * Overrun once at the end. The last two tests cover the path slash helpers and the ring of
 * temporary string buffers.
 */
#include "world/records/ByteCursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ByteCursor, ReadsLittleEndian)
{
    // The lowest byte comes first: 34 12 reads as 0x1234 and 78 56 34 12 as 0x12345678.
    const BYTE body[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB, 'h', 'i'};
    ByteCursor c(body, sizeof body);
    EXPECT_EQ(ReadUInt16(c), 0x1234);
    EXPECT_EQ(c.Offset(), 2u);
    EXPECT_EQ(ReadUInt32(c), 0x12345678u);
    EXPECT_EQ(c.Offset(), 6u);
    EXPECT_EQ(ReadByte(c), 0xAB);
    char text[3] = {};
    ReadBytes(c, text, 2);
    EXPECT_STREQ(text, "hi");
    // All nine bytes are used up by now (2 + 4 + 1 + 2), so these calls also show that a zero or
    // negative length needs no room and sets no overrun mark.
    ReadBytes(c, text, 0);
    ReadBytes(c, text, -4);
    EXPECT_EQ(c.Remaining(), 0u);
    EXPECT_FALSE(c.Overrun());
}

TEST(ByteCursor, WritesLittleEndian)
{
    BYTE body[11] = {};
    ByteCursor c(body, sizeof body);
    WriteUInt32(c, static_cast<DWORD>(-1));
    // Values wider than the field lose their upper bits: 0xABCD1234 is stored as 34 12, and 0x1FF
    // below as FF.
    WriteUInt16(c, 0xABCD1234u);
    WriteByte(c, 0x1FF);
    WriteBytes(c, "xyzw", 4);
    // The body is exactly full at this point (4 + 2 + 1 + 4 = 11), and an empty write there is
    // still no overrun.
    WriteBytes(c, "q", 0);
    const BYTE expected[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xFF, 'x', 'y', 'z', 'w'};
    EXPECT_EQ(0, std::memcmp(body, expected, sizeof body));
    EXPECT_FALSE(c.Overrun());
}

TEST(ByteCursor, PastTheEndFailsCleanly)
{
    // Each read needs more than is left: the answer is zero, the cursor stays and is marked.
    const BYTE body[] = {1, 2, 3};
    {
        ByteCursor c(body, sizeof body);
        EXPECT_EQ(ReadUInt16(c), 0x0201);
        // One byte is left and two are needed. The offset stays at 2, so the ReadByte below would
        // fit; it answers 0 only because the mark is already set.
        EXPECT_EQ(ReadUInt16(c), 0);
        EXPECT_TRUE(c.Overrun());
        EXPECT_EQ(c.Offset(), 2u);
        EXPECT_EQ(ReadByte(c), 0) << "once overrun, every later read fails as well";
    }
    {
        ByteCursor c(body, sizeof body);
        char buffer[8];
        // Filled beforehand so that the zero checked below can only come from the failed read.
        std::memset(buffer, 'x', sizeof buffer);
        ReadBytes(c, buffer, 8);
        EXPECT_TRUE(c.Overrun());
        EXPECT_EQ(buffer[0], 0) << "the buffer holds no stale bytes";
        EXPECT_EQ(ReadUInt32(c), 0u);
    }
    {
        BYTE out[3] = {9, 9, 9};
        ByteCursor c(out, sizeof out);
        WriteUInt32(c, 0x01020304);
        EXPECT_TRUE(c.Overrun());
        EXPECT_EQ(out[0], 9) << "a write that does not fit writes nothing";
    }
    {
        ByteCursor readOnly(body, sizeof body);
        // One byte would fit here, so the mark comes from the body being const and not from a lack
        // of room.
        WriteByte(readOnly, 7);
        EXPECT_TRUE(readOnly.Overrun()) << "a read-only body is never written";
        EXPECT_EQ(body[0], 1);
    }
    {
        ByteCursor none;
        EXPECT_TRUE(none.IsNull());
        EXPECT_EQ(ReadUInt32(none), 0u);
        EXPECT_TRUE(none.Overrun());
    }
}

TEST(PathHelpers, SlashAndBackslash)
{
    // An empty path stays empty, since a slash alone would name the root directory.
    struct Case {
        const char* in;
        const char* slashed;
    } cases[] = {
        {"save", "save/"},
        {"save/", "save/"},
        {"save\\", "save\\"},
        {"", ""},
        {"\xB3\x5C", "\xB3\x5C/"},  // "許": a trailing second byte 0x5C is not a separator
        {"\xA4/", "\xA4/"},          // '/' can never be a second byte: it ends the path already
    };
    for (const Case& c : cases) {
        char path[MAX_PATH] = {};
        std::strcpy(path, c.in);
        AppendPathSlash(path, sizeof path);
        EXPECT_STREQ(path, c.slashed) << c.in;
    }
    char path[MAX_PATH] = "docs/game/save";
    AppendPathSlash(path, sizeof path);
    ToBackslashPath(path);
    EXPECT_STREQ(path, "docs\\game\\save\\");
    // Three letters and the terminator fill the four bytes.
    char full[4] = "abc";  // no room for the slash: left alone rather than overrun
    AppendPathSlash(full, sizeof full);
    EXPECT_STREQ(full, "abc");
}

TEST(TempStrings, TenBufferRing)
{
    char* first = GetTempStringBuffer();
    std::strcpy(first, "kept");
    // The first call and these nine use up the ten buffers; the next call hands out the first one
    // again, emptied. Text that must outlive nine further calls has to be copied.
    for (int i = 0; i < 9; ++i) {
        char* other = GetTempStringBuffer();
        EXPECT_NE(other, first);
        EXPECT_EQ(other[0], '\0');
    }
    EXPECT_STREQ(first, "kept") << "intact for nine further calls";
    char* eleventh = GetTempStringBuffer();
    EXPECT_EQ(eleventh, first);
    EXPECT_EQ(eleventh[0], '\0');
}

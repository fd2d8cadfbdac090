// The archive writer's three layouts, read back byte by byte: what the demo
// data and every archive fixture rely on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/archive/PictureArchiveWriter.h"

namespace {

using picarchive::Bytes;

// Builds small archives in memory with the writer and checks the resulting bytes at computed
// offsets, so a change in layout shows up as a wrong field. Le32 reads the little-endian counts,
// lengths and offsets. Blocks are appended in call order, so a later block's position is worked
// out from the size of the one before it.
std::uint32_t Le32(const Bytes& b, size_t at)
{
    // The top byte is cast before the shift because a promoted int would overflow into its sign
    // bit for values from 0x80.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

TEST(PictureArchiveWriter, PaletteAndPictureBlocksFollowEachOther)
{
    picarchive::ArchiveWriter w;
    picarchive::Palette p = picarchive::GreyPalette(16);
    p.colours[7] = {1, 2, 3, 0x40};
    w.AddPaletteBlock({p, picarchive::GreyPalette()});
    w.AddPictureBlock(
        {picarchive::MakePicture8(5, 2, [](int x, int y) { return static_cast<std::uint8_t>(x + 10 * y); }),
            picarchive::MakePicture16(3, 1, [](int x, int) { return static_cast<std::uint16_t>(0x7C00 + x); })});
    const Bytes& b = w.GetBytes();

    ASSERT_EQ(Le32(b, 0), 2u);
    EXPECT_EQ(Le32(b, 4), 40u) << "header size";
    EXPECT_EQ(b[4 + 14], 16) << "bit count of the first palette";
    EXPECT_EQ(b[4 + 1064 + 14], 8);
    EXPECT_EQ((Bytes {b.begin() + 4 + 40 + 7 * 4, b.begin() + 4 + 40 + 8 * 4}), (Bytes {1, 2, 3, 0x40}));

    // A count, then two palettes of 40 header bytes and 256 four-byte colours: 40 + 1024 = 1064.
    const size_t block = 4 + 2 * 1064;
    const size_t first = 16 + 10, second = 16 + 8; // 16-bit rows padded to four bytes
    EXPECT_EQ(Le32(b, block), 4 + first + second) << "total length counts itself";
    EXPECT_EQ(Le32(b, block + 4), first);
    EXPECT_EQ(Le32(b, block + 8), 5u);
    EXPECT_EQ(Le32(b, block + 12), 0u);
    EXPECT_EQ(Le32(b, block + 16), 2u);
    // Pixels follow a 16-byte record header, and 8-bit rows are not padded: 5 bytes skip row 0,
    // and 3 + 10 * 1 gives 13.
    EXPECT_EQ(b[block + 20 + 5 + 3], 13) << "row 1, column 3";
    EXPECT_EQ(Le32(b, block + 4 + first + 12), 1u);
    EXPECT_EQ(b[block + 4 + first + 16 + 2 * 2 + 1], 0x7C);
    EXPECT_EQ(b.size(), block + 4 + first + second);
}

TEST(PictureArchiveWriter, IndexedOffsetsCountFromTheStartOfTheFile)
{
    picarchive::ArchiveWriter w;
    w.AddPaletteBlock({picarchive::GreyPalette()});
    w.AddIndexedBlock({picarchive::MakePicture8(2, 2, [](int, int) { return 1; }),
        picarchive::MakePicture8(4, 1, [](int, int) { return 2; })});
    const Bytes& b = w.GetBytes();
    const size_t start = 4 + 1064;
    ASSERT_EQ(Le32(b, start), 2u);
    const std::uint32_t a = Le32(b, start + 4), c = Le32(b, start + 8);
    // The count and two offsets take 12 bytes, so the first record starts at 1068 + 12 = 1080.
    EXPECT_EQ(a, start + 12);
    EXPECT_EQ(Le32(b, a), 20u);
    EXPECT_EQ(c, a + 20);
    EXPECT_EQ(Le32(b, c + 4), 4u);
    EXPECT_EQ(b[c + 16], 2);
}

TEST(PictureArchiveWriter, RefusesPicturesItCannotDescribe)
{
    // One byte short of the 4 * 4 that 8-bit pixels need.
    picarchive::Picture wrong {4, 4, 8, Bytes(15)};
    // 48 bytes do fit 4 x 4 at 24 bits, so the depth alone causes the refusal.
    picarchive::Picture deep {4, 4, 24, Bytes(48)};
    picarchive::Palette palette = picarchive::GreyPalette(4);
    picarchive::ArchiveWriter w;
    EXPECT_THROW(w.AddPictureBlock({wrong}), std::invalid_argument);
    EXPECT_THROW(w.AddIndexedBlock({deep}), std::invalid_argument);
    EXPECT_THROW(w.AddPaletteBlock({palette}), std::invalid_argument);
    EXPECT_TRUE(w.GetBytes().empty()) << "a refused block adds nothing";
}

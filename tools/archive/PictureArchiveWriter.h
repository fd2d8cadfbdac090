// Writes the game's picture archives, for the demo data builder, the tests and
// the benchmarks. An archive is a plain run of blocks, all numbers 32-bit
// little-endian, no magic number and no compression:
//
//   palette block   count, then count records of 1,064 bytes: a 40-byte
//                   bitmap header (its bit count, 8 or 16, is the depth of
//                   every sheet drawn with that palette) and 256 colours
//                   stored red, green, blue, opacity (0..128, 128 opaque).
//   picture block   total length (these 4 bytes included), then records:
//                   length (the 16-byte head included), width, an unused
//                   word (0), height, and the pixels, top row first.
//   indexed block   count n, n absolute file offsets, then n picture records
//                   as above; the game fetches them one at a time.
//
// The game loads an archive as an optional palette block followed by a
// picture block, or reads an indexed archive record by record. Record k of a
// picture block goes to the k-th sheet from the base the game chooses, so the
// pictures must have the depth of those sheets' palettes.
//
// Use:
//   picarchive::ArchiveWriter w;
//   w.AddPaletteBlock({picarchive::GreyPalette()});
//   w.AddPictureBlock({picarchive::MakePicture8(64, 80, [](int x, int y) { return x ^ y; })});
//   w.WriteFile("/some/folder/G_Example.r7");
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picarchive {

using Bytes = std::vector<std::uint8_t>;

constexpr int kPaletteRecordSize = 1064;
constexpr int kRecordHeadSize = 16;

// One palette slot's content.
struct Palette {
    int bitCount = 8; // 8 or 16
    std::array<std::array<std::uint8_t, 4>, 256> colours {}; // red, green, blue, opacity
};
// Colour i = (i, i, i), opaque.
Palette GreyPalette(int bitCount = 8);

// One picture. 8-bit rows are exactly width bytes; 16-bit rows hold 5:5:5
// pixels (little-endian, bit 15 zero) padded to a multiple of four bytes.
struct Picture {
    int width = 0;
    int height = 0;
    int bitCount = 8;
    Bytes pixels; // height x RowBytes(width, bitCount)
};
int RowBytes(int width, int bitCount);
Picture MakePicture8(int width, int height, const std::function<std::uint8_t(int x, int y)>& pixel);
Picture MakePicture16(int width, int height, const std::function<std::uint16_t(int x, int y)>& pixel);

// The bytes of one record and of each block, for callers that assemble odd files.
Bytes PaletteRecord(const Palette& palette);
Bytes PictureRecord(const Picture& picture);

// Builds an archive block by block. Every Add throws std::invalid_argument for
// a palette depth other than 8 or 16, a picture whose size or pixel count does
// not match, and std::length_error when the file would pass 4 GB.
class ArchiveWriter {
public:
    ArchiveWriter& AddPaletteBlock(const std::vector<Palette>& palettes);
    ArchiveWriter& AddPictureBlock(const std::vector<Picture>& pictures);
    // Offsets are counted from the start of the file, so the block may follow others.
    ArchiveWriter& AddIndexedBlock(const std::vector<Picture>& pictures);

    const Bytes& GetBytes() const { return m_bytes; }
    // Written through a temporary and renamed over the target; false on failure.
    bool WriteFile(const std::string& posixPath) const;

private:
    Bytes m_bytes;
};

} // namespace picarchive

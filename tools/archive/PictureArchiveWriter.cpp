/*
 * Encodes palettes and pictures into an archive held in memory, which WriteFile then saves in one
 * go. The record functions check and encode one item, and the Add methods join records into
 * blocks. Each Add completes its block in a local buffer before appending it to m_bytes, so an
 * invalid item throws while the archive is still unchanged. Blocks lie in the order of the calls,
 * and the offsets of an indexed block depend on what was added before it.
 */
#include "tools/archive/PictureArchiveWriter.h"

#include <limits>
#include <stdexcept>

#include "platform/win32/FileSystem.h"

namespace picarchive {

namespace {

// Keeps the low 16 bits of v; higher bits are dropped without a check.
void PutLe16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Takes 64 bits so that an oversized length arrives whole and throws instead of wrapping to a
// small number.
void PutLe32(Bytes& out, std::uint64_t v)
{
    if (v > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("picture archive: a number does not fit 32 bits");
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes that must already exist; it never grows the buffer.
void SetLe32(Bytes& out, size_t at, std::uint64_t v)
{
    if (v > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("picture archive: a number does not fit 32 bits");
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void CheckDepth(int bitCount)
{
    if (bitCount != 8 && bitCount != 16)
        throw std::invalid_argument("picture archive: depth must be 8 or 16");
}

void CheckPicture(const Picture& p)
{
    CheckDepth(p.bitCount);
    // Must come before the pixel count check: with both sides within 1 to 65535, the row
    // arithmetic in RowBytes cannot overflow an int.
    if (p.width <= 0 || p.height <= 0 || p.width > 0xFFFF || p.height > 0xFFFF)
        throw std::invalid_argument("picture archive: picture size out of range");
    if (p.pixels.size() != static_cast<size_t>(p.height) * static_cast<size_t>(RowBytes(p.width, p.bitCount)))
        throw std::invalid_argument("picture archive: pixel count does not match the size");
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace

// The depth is not checked here; PaletteRecord rejects a wrong one.
Palette GreyPalette(int bitCount)
{
    Palette p;
    p.bitCount = bitCount;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        p.colours[i] = {v, v, v, 0x80};
    }
    return p;
}

int RowBytes(int width, int bitCount)
{
    // A 16-bit row is rounded up to whole 32-bit words: width 3 gives (48 + 31) / 32 = 2 words, or
    // 8 bytes.
    return bitCount == 8 ? width : ((width * bitCount + 31) / 32) * 4;
}

Picture MakePicture8(int width, int height, const std::function<std::uint8_t(int x, int y)>& pixel)
{
    Picture p {width, height, 8, {}};
    p.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(pixel(x, y));
    return p;
}

Picture MakePicture16(int width, int height, const std::function<std::uint16_t(int x, int y)>& pixel)
{
    Picture p {width, height, 16, {}};
    const int row = RowBytes(width, 16);
    p.pixels.reserve(static_cast<size_t>(row) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            PutLe16(p.pixels, pixel(x, y) & 0x7FFFu);
        // At width 3 the pixels take 6 of the 8 bytes, so two zeros follow; even widths need none.
        for (int pad = width * 2; pad < row; ++pad)
            p.pixels.push_back(0);
    }
    return p;
}

Bytes PaletteRecord(const Palette& palette)
{
    CheckDepth(palette.bitCount);
    Bytes out;
    out.reserve(kPaletteRecordSize);
    // BITMAPINFOHEADER: size, width, height, planes, bit count, then zeros.
    PutLe32(out, 40);
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe16(out, 1);
    PutLe16(out, static_cast<unsigned>(palette.bitCount));
    // The fields above fill 16 bytes, and this adds the other 24 as zeros. The 256 colours of 4
    // bytes then bring the record to 1064.
    out.resize(40, 0);
    for (const auto& c : palette.colours)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

Bytes PictureRecord(const Picture& picture)
{
    CheckPicture(picture);
    Bytes out;
    out.reserve(kRecordHeadSize + picture.pixels.size());
    // The length counts the head too: a 64 x 80 picture of 8 bits gives 5120 + 16 = 5136.
    PutLe32(out, kRecordHeadSize + static_cast<std::uint64_t>(picture.pixels.size()));
    PutLe32(out, static_cast<std::uint64_t>(picture.width));
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint64_t>(picture.height));
    Append(out, picture.pixels);
    return out;
}

ArchiveWriter& ArchiveWriter::AddPaletteBlock(const std::vector<Palette>& palettes)
{
    Bytes block;
    PutLe32(block, palettes.size());
    for (const Palette& p : palettes)
        Append(block, PaletteRecord(p));
    Append(m_bytes, block);
    return *this;
}

ArchiveWriter& ArchiveWriter::AddPictureBlock(const std::vector<Picture>& pictures)
{
    Bytes block;
    // Holds the place of the block length, which is known only once the records are in. A block
    // without pictures ends up with length 4.
    PutLe32(block, 0);
    for (const Picture& p : pictures)
        Append(block, PictureRecord(p));
    SetLe32(block, 0, block.size());
    Append(m_bytes, block);
    return *this;
}

ArchiveWriter& ArchiveWriter::AddIndexedBlock(const std::vector<Picture>& pictures)
{
    // The records are encoded first because the offsets written ahead of them depend on their
    // sizes.
    std::vector<Bytes> records;
    records.reserve(pictures.size());
    for (const Picture& p : pictures)
        records.push_back(PictureRecord(p));
    Bytes block;
    PutLe32(block, records.size());
    // The first record follows the count and the offset table: two pictures in an empty archive
    // start at 0 + 4 + 8 = 12.
    std::uint64_t offset = m_bytes.size() + 4 + 4 * static_cast<std::uint64_t>(records.size());
    for (const Bytes& r : records) {
        PutLe32(block, offset);
        offset += r.size();
    }
    for (const Bytes& r : records)
        Append(block, r);
    // PutLe32 has checked only where each record starts; this also catches a last record that runs
    // past the limit.
    if (m_bytes.size() + block.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("picture archive: file would pass 4 GB");
    Append(m_bytes, block);
    return *this;
}

bool ArchiveWriter::WriteFile(const std::string& posixPath) const
{
    return WriteFileAtomically(posixPath, m_bytes.data(), m_bytes.size());
}

} // namespace picarchive

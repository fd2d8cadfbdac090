/*
 * Builds and parses the little-endian bodies and frames of the channel. CByteWriter appends to its
 * own vector; CByteReader walks a vector it only refers to, which must outlive it, and tests no
 * bounds, so each decoder here compares lengths before it reads. For a stream, Feed appends the
 * bytes as they come and Next cuts one frame at a time from the front of the same buffer.
 */
#include "platform/gamelink/LinkFrame.h"

#include <cstring>

namespace gamelink {

// U8 keeps the low eight bits, so anything above bit 15 is dropped.
void CByteWriter::U16(uint32_t v)
{
    U8(v);
    U8(v >> 8);
}

void CByteWriter::U32(uint32_t v)
{
    U16(v);
    U16(v >> 16);
}

uint32_t CByteReader::U16()
{
    // Read in a separate statement to fix the order: within one expression the two U8 calls could
    // run either way round.
    const uint32_t low = U8();
    return low | U8() << 8;
}

uint32_t CByteReader::U32()
{
    const uint32_t low = U16();
    return low | U16() << 16;
}

void CByteReader::Bytes(uint8_t* p, size_t n)
{
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (n == 0)
        return;
    std::memcpy(p, m_bytes.data() + m_at, n);
    m_at += n;
}

std::vector<uint8_t> EncodeFrame(uint16_t kind, const std::vector<uint8_t>& body)
{
    CByteWriter w;
    w.U32(kFrameMagic);
    w.U16(kProtocol);
    w.U16(kind);
    w.U32(static_cast<uint32_t>(body.size()));
    w.Bytes(body.data(), body.size());
    return std::move(w.Result());
}

std::vector<uint8_t> EncodeRefusal(const Refusal& refusal)
{
    CByteWriter w;
    w.U16(refusal.kind);
    w.U16(refusal.code);
    w.U32(refusal.field);
    return std::move(w.Result());
}

bool DecodeRefusal(const std::vector<uint8_t>& body, Refusal& out)
{
    if (body.size() != 8)
        return false;
    CByteReader r(body);
    out.kind = static_cast<uint16_t>(r.U16());
    out.code = static_cast<uint16_t>(r.U16());
    out.field = r.U32();
    return true;
}

std::vector<uint8_t> EncodeWord(uint32_t value)
{
    CByteWriter w;
    w.U32(value);
    return std::move(w.Result());
}

bool DecodeWord(const std::vector<uint8_t>& body, uint32_t& out)
{
    if (body.size() != 4)
        return false;
    CByteReader r(body);
    out = r.U32();
    return true;
}

std::vector<uint8_t> EncodeForces(const std::vector<ListedForce>& forces)
{
    CByteWriter w;
    w.U16(static_cast<uint32_t>(forces.size()));
    for (const ListedForce& f : forces) {
        // The length travels in one byte, so a longer name is cut to 255 bytes.
        const size_t length = f.rulerName.size() < 255 ? f.rulerName.size() : 255;
        w.U8(f.index);
        w.U8(f.player ? 1 : 0);
        w.U8(static_cast<uint32_t>(length));
        w.Bytes(f.rulerName.data(), length);
    }
    return std::move(w.Result());
}

bool DecodeForces(const std::vector<uint8_t>& body, std::vector<ListedForce>& out)
{
    out.clear();
    if (body.size() < 2)
        return false;
    CByteReader r(body);
    const uint32_t count = r.U16();
    for (uint32_t i = 0; i < count; ++i) {
        // The offset never passes the size, so the subtraction cannot wrap. Three bytes are the
        // index, the player flag and the name length.
        if (body.size() - r.Offset() < 3)
            return false;
        ListedForce f;
        f.index = static_cast<uint8_t>(r.U8());
        f.player = r.U8() != 0;
        const size_t length = r.U8();
        if (body.size() - r.Offset() < length)
            return false;
        f.rulerName.resize(length);
        r.Bytes(f.rulerName.data(), length);
        out.push_back(std::move(f));
    }
    // Bytes left after the last force also make the body wrong. 01 00 05 01 02 41 42 is whole: one
    // force, index 5, a player, with a two-byte name.
    return r.Offset() == body.size();
}

void CFrameReader::Feed(const uint8_t* data, size_t size)
{
    m_buffer.insert(m_buffer.end(), data, data + size);
}

// One Feed may complete several frames, so a caller repeats this until NeedMore. Broken leaves the
// buffer as it is, and further calls fail the same way until Clear.
CFrameReader::Result CFrameReader::Next(Frame& out, RefusalCode& fault)
{
    fault = kRefusedNone;
    if (m_buffer.size() < kFrameHeaderSize)
        return Result::NeedMore;
    CByteReader header(m_buffer);
    const uint32_t magic = header.U32();
    const uint32_t protocol = header.U16();
    const uint16_t kind = static_cast<uint16_t>(header.U16());
    const uint32_t length = header.U32();
    if (magic != kFrameMagic || protocol != kProtocol) {
        fault = kRefusedBadHeader;
        return Result::Broken;
    }
    // Tested before waiting for the body, so an oversized length breaks the stream at once instead
    // of letting the buffer grow towards it.
    if (length > kMaxFrameBody) {
        fault = kRefusedOversized;
        return Result::Broken;
    }
    if (m_buffer.size() < kFrameHeaderSize + length)
        return Result::NeedMore;
    out.kind = kind;
    out.body.assign(m_buffer.begin() + kFrameHeaderSize, m_buffer.begin() + kFrameHeaderSize + length);
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + kFrameHeaderSize + length);
    return Result::Frame;
}

} // namespace gamelink

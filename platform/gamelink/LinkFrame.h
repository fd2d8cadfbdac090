// The frames of the local channel between the game and the companion tool.
// Every frame is a 12-byte header (magic, protocol, kind, body length, all
// little-endian) and a body of at most kMaxFrameBody bytes. A reader never
// trusts a length: a header it cannot believe breaks the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gamelink {

constexpr uint32_t kFrameMagic = 0x4C485856; // "VXHL" as it lies in the stream
constexpr uint16_t kProtocol = 1;
constexpr size_t kFrameHeaderSize = 12;
constexpr uint32_t kMaxFrameBody = 40960; // the largest body is the snapshot of 800 persons

// The game build the tool is written for; the program has no version
// resource, so the game states it in its hello.
constexpr uint32_t kGameVersion = 0x01000100; // 1.0.1.0, one byte a part from the top

enum FrameKind : uint16_t {
    // tool to game
    kHelloFrame = 1, // body: none; the game answers with its own hello
    kSettingsFrame = 2, // body: the settings record (HardRecord.h)
    kTablesFrame = 3, // body: the tables record (HardRecord.h)
    kPlayerForceFrame = 4, // body: 16-bit force index
    kRestoreFrame = 5, // body: none
    kForcesRequestFrame = 6, // body: none; the game answers with its forces
    kSnapshotRequestFrame = 7, // body: 8-bit table (GameSnapshot.h); the game answers with a snapshot
    kReportHandledFrame = 8, // body: 16-bit kind of the game's report the tool has handled
    kRegionOwnersFrame = 9, // body: 8-bit 1 on, 0 off: the region-owner correction
    // game to tool
    kGameHelloFrame = 0x81, // body: 32-bit game version
    kLoadResultFrame = 0x82, // body: 32-bit result, 1 loaded, 0 failed
    kStartupModeFrame = 0x83, // body: 32-bit start-up controller mode
    kRefusalFrame = 0x84, // body: 16-bit refused kind, 16-bit code, 32-bit field
    kForcesFrame = 0x85, // body: the forces the player-force menu lists (EncodeForces)
    kSnapshotFrame = 0x86, // body: 8-bit table, 16-bit count, the records (GameSnapshot.h)
};

// A force as the tool's player-force menu lists it.
struct ListedForce {
    uint8_t index = 0; // 0..49
    bool player = false;
    std::vector<uint8_t> rulerName; // the game's bytes (code page 950), at most 255
};

std::vector<uint8_t> EncodeForces(const std::vector<ListedForce>& forces);
// false when the body does not hold exactly what its counts say.
bool DecodeForces(const std::vector<uint8_t>& body, std::vector<ListedForce>& out);

// Why the game refused a frame. The field of a refusal is the byte offset of
// the faulty value in the refused body (0 when the whole frame is at fault).
enum RefusalCode : uint16_t {
    kRefusedNone = 0,
    kRefusedForeignUser = 1, // the peer runs under another user id
    kRefusedUnknownKind = 2,
    kRefusedWrongLength = 3, // the body's length is not the kind's
    kRefusedOversized = 4, // the header names a body over the cap
    kRefusedTruncated = 5, // the stream ended inside a frame
    kRefusedBadHeader = 6, // wrong magic or protocol
    kRefusedNoHello = 7, // a request before the hello
    kRefusedOutOfRange = 8, // a value outside its limits
    kRefusedBadIndex = 9, // an index outside its table
    kRefusedSplitOrder = 10, // a growth split triple decreases
    kRefusedForce = 11, // a force the player-force menu may not list
    kRefusedNinthPlayer = 12, // the switch would make a ninth player force
    kRefusedBusy = 13, // another tool is linked
};

struct Frame {
    uint16_t kind = 0;
    std::vector<uint8_t> body;
};

struct Refusal {
    uint16_t kind = 0;
    uint16_t code = kRefusedNone;
    uint32_t field = 0;
};

std::vector<uint8_t> EncodeFrame(uint16_t kind, const std::vector<uint8_t>& body = {});
std::vector<uint8_t> EncodeRefusal(const Refusal& refusal);
bool DecodeRefusal(const std::vector<uint8_t>& body, Refusal& out);
std::vector<uint8_t> EncodeWord(uint32_t value);
// A body of exactly four bytes; false for any other length.
bool DecodeWord(const std::vector<uint8_t>& body, uint32_t& out);

// Gathers a byte stream and cuts it into frames.
class CFrameReader {
public:
    enum class Result { NeedMore, Frame, Broken };

    void Feed(const uint8_t* data, size_t size);
    // The next whole frame, if there is one. Broken (with its code in
    // `fault`) when a header is not believable; the stream is then lost.
    Result Next(Frame& out, RefusalCode& fault);
    // Bytes of an unfinished frame are waiting.
    bool HasPartialFrame() const { return !m_buffer.empty(); }
    void Clear() { m_buffer.clear(); }

private:
    std::vector<uint8_t> m_buffer;
};

// Little-endian reading and writing of record bodies.
class CByteWriter {
public:
    void U8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v);
    void U32(uint32_t v);
    void Bytes(const uint8_t* p, size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    std::vector<uint8_t>& Result() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(const std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    uint32_t U8() { return m_bytes[m_at++]; }
    uint32_t U16();
    uint32_t U32();
    void Bytes(uint8_t* p, size_t n);
    size_t Offset() const { return m_at; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

} // namespace gamelink

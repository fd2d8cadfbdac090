/*
 * Parses the text source of a message bank, lays messages out as a bank, and packs byte entries
 * into a compressed archive. The messages from ParseSource are in the form BuildBank takes, and a
 * finished bank can serve as an entry for EncodeArchive. EncodeArchive ranks the byte values over
 * all entries together, then has EncodeEntry code each entry separately as literals and
 * back-references. Bank numbers are little-endian, while the archive's entry table is big-endian.
 */
#include "tools/bankwriter/MessageBankWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "platform/win32/FileSystem.h"

namespace msgbank {

namespace {

void PutLe16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void PutLe32(Bytes& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Fills in four bytes already reserved at the given place, highest byte first.
void SetBe32(Bytes& out, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<BYTE>(v >> (24 - 8 * i));
}

// v must not be zero, for which __builtin_clzll is undefined; the callers pass v + 2.
int BitLength(std::uint64_t v)
{
    return 64 - __builtin_clzll(v);
}

// Bits that the code of v takes: L - 2 one-bits, a zero-bit and L - 1 digits
// of v + 2, whose base-2 form has L digits.
int CodeBits(std::uint64_t v)
{
    // Small values are cheapest: 0 and 1 take 2 bits, 2 to 5 take 4, and 6 to 13 take 6.
    return 2 * (BitLength(v + 2) - 1);
}

// Appends codes to a byte buffer, the first bit in the highest place of each byte. Up to seven
// bits wait in m_byte, so Finish must follow the last code or they are lost.
class BitWriter {
public:
    explicit BitWriter(Bytes& out)
        : m_out(out)
    {
    }
    // For v = 3, m is 5 (binary 101) with length 3, so the code is 1, 0, then 01. The leading
    // digit is left out because it is always 1, and adding 2 ensures that at least one digit
    // follows it.
    void PutCode(std::uint64_t v)
    {
        const std::uint64_t m = v + 2;
        const int length = BitLength(m);
        for (int i = 0; i < length - 2; ++i)
            PutBit(1);
        PutBit(0);
        for (int i = length - 2; i >= 0; --i)
            PutBit(static_cast<int>((m >> i) & 1));
    }
    // Pads the last byte with zero-bits.
    void Finish()
    {
        while (m_count != 0)
            PutBit(0);
    }

private:
    void PutBit(int bit)
    {
        m_byte = static_cast<BYTE>(m_byte << 1 | bit);
        if (++m_count == 8) {
            m_out.push_back(m_byte);
            m_byte = 0;
            m_count = 0;
        }
    }
    Bytes& m_out;
    BYTE m_byte = 0;
    int m_count = 0;
};

constexpr int kHashBits = 16;
// Limits how many earlier positions are tried for each match, trading some compression for speed.
constexpr int kChainDepth = 48;
constexpr size_t kMaxCompare = 1 << 16;

// Reads three bytes from p and gives an index into the 65536 chain heads. Different triples can
// share a value, so a candidate still has to be compared byte by byte.
unsigned Hash3(const BYTE* p)
{
    return ((p[0] << 16 | p[1] << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

// Works greedily: at each position it writes either the longest match found or one literal.
// Literals use the codes 0 to 255 and a distance is written as 256 + distance, so the first code
// tells a reader which of the two follows.
void EncodeEntry(const Bytes& data, const std::array<int, 256>& rank, Bytes& out)
{
    BitWriter writer(out);
    const size_t n = data.size();
    // head holds the latest position for each hash and prev links each position to the one before
    // it with the same hash; -1 ends a chain.
    std::vector<int> head(size_t {1} << kHashBits, -1);
    std::vector<int> prev(n, -1);
    auto insert = [&](size_t i) {
        // The last two positions have no three bytes left to hash.
        if (i + 3 <= n) {
            const unsigned h = Hash3(&data[i]);
            prev[i] = head[h];
            head[h] = static_cast<int>(i);
        }
    };
    size_t i = 0;
    while (i < n) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + 3 <= n) {
            const size_t limit = std::min(n - i, kMaxCompare);
            int candidate = head[Hash3(&data[i])];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth, candidate = prev[candidate]) {
                const size_t j = static_cast<size_t>(candidate);
                size_t length = 0;
                // The match may run past i into the bytes it describes. In a run of 100 equal
                // bytes, the second one matches at distance 1 for length 99, so decoding has to
                // copy byte by byte.
                while (length < limit && data[j + length] == data[i + length])
                    ++length;
                // Chains run from newest to oldest, so requiring a strictly longer match keeps the
                // nearest of equals, whose distance code is no longer than the others.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - j;
                    if (length == limit)
                        break;
                }
            }
        }
        if (bestLength >= 3) {
            int literalBits = 0;
            // Adds up the price of the same bytes as literals, stopping at 64 bits so that a long
            // match need not be scanned to its end.
            for (size_t k = 0; k < bestLength && literalBits < 64; ++k)
                literalBits += CodeBits(static_cast<std::uint64_t>(rank[data[i + k]]));
            // A reference must be cheaper than its literals. Three bytes of rank 0 cost 6 bits,
            // while the cheapest reference costs 16 + 2 = 18, so they stay literals.
            if (CodeBits(256 + bestDistance) + CodeBits(bestLength - 3) < literalBits) {
                writer.PutCode(256 + bestDistance);
                writer.PutCode(bestLength - 3);
                // Positions inside the match join the chains too, so later matches can start in
                // its middle.
                for (size_t k = 0; k < bestLength; ++k)
                    insert(i + k);
                i += bestLength;
                continue;
            }
        }
        writer.PutCode(static_cast<std::uint64_t>(rank[data[i]]));
        insert(i);
        ++i;
    }
    // Padding to a whole byte lets the next entry start at a byte offset.
    writer.Finish();
}

} // namespace

Bytes BuildBank(const std::vector<std::string>& messages)
{
    if (messages.size() > 0xFFFF)
        throw std::length_error("a bank holds at most 65535 messages");
    Bytes bank;
    PutLe16(bank, static_cast<unsigned>(messages.size()));
    // The first message follows the count and the table of starts: with two messages of 5 and 3
    // bytes the starts are 2 + 8 = 10 and 15.
    DWORD at = static_cast<DWORD>(2 + 4 * messages.size());
    for (const std::string& m : messages) {
        PutLe32(bank, at);
        at += static_cast<DWORD>(m.size());
    }
    for (const std::string& m : messages)
        bank.insert(bank.end(), m.begin(), m.end());
    return bank;
}

Bytes EncodeArchive(const std::vector<Bytes>& entries)
{
    std::array<std::uint64_t, 256> frequency {};
    for (const Bytes& e : entries)
        for (BYTE b : e)
            ++frequency[b];
    std::array<int, 256> order;
    for (int b = 0; b < 256; ++b)
        order[b] = b;
    // The stable sort keeps equally frequent bytes in numeric order, so the same input gives the
    // same archive.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return frequency[a] > frequency[b]; });
    std::array<int, 256> rank;
    // Inverts order: order gives the byte for a rank and is stored in the file, while rank gives
    // the code for a byte.
    for (int r = 0; r < 256; ++r)
        rank[order[r]] = r;

    // The byte table fills 16 to 271 and the 12-byte entry rows begin at 276; with two entries the
    // coded data starts at 300. Bytes 0 to 15 and 272 to 275 stay zero.
    const size_t tableEnd = 276 + 12 * entries.size();
    Bytes out(tableEnd, 0);
    for (int r = 0; r < 256; ++r)
        out[16 + r] = static_cast<BYTE>(order[r]);
    for (size_t e = 0; e < entries.size(); ++e) {
        const size_t offset = out.size();
        EncodeEntry(entries[e], rank, out);
        // Each row holds the plain size, the offset and the coded size, the last being known only
        // after encoding.
        SetBe32(out, 276 + 12 * e, static_cast<DWORD>(entries[e].size()));
        SetBe32(out, 276 + 12 * e + 4, static_cast<DWORD>(offset));
        SetBe32(out, 276 + 12 * e + 8, static_cast<DWORD>(out.size() - offset));
    }
    return out;
}

bool WriteArchiveFile(const std::string& posixPath, const std::vector<Bytes>& entries)
{
    const Bytes bytes = EncodeArchive(entries);
    return WriteFileAtomically(posixPath, bytes.data(), bytes.size());
}

bool ParseSource(const std::string& source, std::vector<std::string>& messages, std::string& error)
{
    static const std::map<std::string, std::string> keywords = {
        {"end", kEnd},
        {"if", kIf},
        {"begin", kBegin},
        {"blockend", kBlockEnd},
        {"else", kElse},
        {"elseif", kElseIf},
    };
    // Sorted by number, so lines may come in any order and the last key gives the size of the
    // bank.
    std::map<unsigned, std::string> found;
    size_t lineStart = 0;
    int lineNumber = 0;
    // Returns false so that a caller can report and leave in one statement. Since messages is
    // assigned only after the loop, a bad source leaves it untouched.
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (lineStart < source.size()) {
        size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = source.size();
        std::string line = source.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t i = 0;
        unsigned number = 0;
        // Stops once the number passes 65535, so a long string of digits cannot overflow it.
        while (i < line.size() && line[i] >= '0' && line[i] <= '9' && number <= 0xFFFF)
            number = number * 10 + static_cast<unsigned>(line[i++] - '0');
        if (i == 0)
            return bad("a message starts with its number");
        // With 65534 as the top number the bank has at most 65535 messages, the most BuildBank
        // accepts.
        if (number > 0xFFFE)
            return bad("message number above 65534");
        if (i < line.size() && line[i] != ' ' && line[i] != '\t')
            return bad("a space must follow the number");
        // Skips a single separator; further blanks belong to the text. A number alone gives a
        // message with just the end keyword.
        if (i < line.size())
            ++i;
        std::string text;
        while (i < line.size()) {
            const BYTE c = static_cast<BYTE>(line[i]);
            // Both bytes are copied together because the second can have the value of a backslash.
            if (IsDBCSLeadByte(c) && i + 1 < line.size()) {
                text += line.substr(i, 2);
                i += 2;
                continue;
            }
            if (c != '\\') {
                text += line[i++];
                continue;
            }
            if (i + 1 >= line.size())
                return bad("a backslash ends the line");
            const char e = line[i + 1];
            i += 2;
            if (e == '\\') {
                text += '\\';
            } else if (e == 'n') {
                text += '\n';
            } else if (e == 't') {
                text += '\t';
            } else if (e == 'x') {
                auto hex = [](char h) {
                    return h >= '0' && h <= '9' ? h - '0'
                        : h >= 'a' && h <= 'f'  ? h - 'a' + 10
                        : h >= 'A' && h <= 'F'  ? h - 'A' + 10
                                                : -1;
                };
                if (i + 2 > line.size() || hex(line[i]) < 0 || hex(line[i + 1]) < 0)
                    return bad("\\x needs two hexadecimal digits");
                text += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
                i += 2;
            } else if (e == '{') {
                const size_t close = line.find('}', i);
                if (close == std::string::npos)
                    return bad("\\{ without }");
                const auto k = keywords.find(line.substr(i, close - i));
                if (k == keywords.end())
                    return bad("unknown keyword " + line.substr(i, close - i));
                text += k->second;
                i = close + 1;
            } else {
                return bad(std::string("unknown escape \\") + e);
            }
        }
        if (!found.emplace(number, text + kEnd).second)
            return bad("message " + std::to_string(number) + " given twice");
    }
    messages.clear();
    if (!found.empty()) {
        // Numbers 2 and 5 alone give six messages, with 0, 1, 3 and 4 holding only the end
        // keyword.
        messages.assign(found.rbegin()->first + 1, kEnd);
        for (auto& [number, text] : found)
            messages[number] = std::move(text);
    }
    return true;
}

} // namespace msgbank

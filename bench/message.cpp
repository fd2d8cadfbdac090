// Message banks: decoding a bank of the main bank's size, timed against
// zlib's inflate of the same bytes in the same run, and building messages
// with the text engine.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/MessageText.h"

namespace {

// Must stay at or above the 10,000 messages built below, and within the two bytes a call has for
// its message number.
constexpr int kMessages = 12500;

class BenchPerson : public CGameData {
public:
    BenchPerson()
    {
        SetKind(kGameDataPerson);
        SetIndex(7);
    }
    int GetParam(int id) override { return id * 3; }
    BOOL GetParamText(int id, CString& text) override
    {
        if (id != 3)
            return FALSE;
        text = "\xB1\x69\xB6\xB3"; // a two-character name
        return TRUE;
    }
};

// A bank of exactly kMainMessageBankSize bytes: text of double-byte words
// from a fixed vocabulary, with placeholders, numbers, conditions and calls
// at the rates a game's texts have them.
std::vector<std::string> MakeMessages()
{
    // A fixed seed and plain remainders, with no library distributions, give the same bank on
    // every run and platform.
    std::mt19937 random(20);
    std::vector<std::string> words(3000);
    for (std::string& w : words) {
        const int characters = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < characters; ++c) {
            w += static_cast<char>(0xA4 + random() % 0x22);
            const int trail = static_cast<int>(random() % 157);
            // The 157 trail values fall in two ranges, skipping 0x7F to 0xA0: 0 to 62 give 0x40 to
            // 0x7E, and 63 to 156 give 0xA1 to 0xFE.
            w += static_cast<char>(trail < 63 ? 0x40 + trail : 0xA1 + trail - 63);
        }
    }
    // Returns one random piece for message n. The longest is 21 bytes (10 + an 8-byte word + 3),
    // and the filling loop's margin relies on that.
    auto part = [&](int n) {
        const int r = static_cast<int>(random() % 100);
        // Frequent words are far more frequent than rare ones.
        const size_t w = static_cast<size_t>(static_cast<double>(words.size()) * std::pow(random() / 4294967296.0, 3));
        if (r < 8)
            return std::string("\x02\x01\x35"); // the person's name
        if (r < 10)
            return std::string("\x02\x01") + static_cast<char>(60 + random() % 40);
        if (r < 12)
            return std::string("\x05\x05\x04\x02%1\x04=%1") + words[w] + "\x05\x05\x05";
        // A call names the message just before this one, low byte first: n = 300 gives 299, bytes
        // 0x2B 0x01. Calls only ever point backwards, so they cannot loop; message 0 has none
        // before it and gets a newline instead. The literal is split because C is a hex digit and
        // would be read as part of the escape.
        if (r < 13 && n > 0)
            return std::string("\x01"
                               "C")
                + static_cast<char>((n - 1) & 0xFF) + static_cast<char>((n - 1) >> 8);
        if (r < 20)
            return std::string("\n");
        return words[w];
    };
    std::vector<std::string> messages(kMessages);
    // Counts what the bank holds besides text: 2 bytes, 4 for each message and each end mark. This
    // must agree with the layout BuildBank writes, or the size check in Fixture throws.
    size_t total = 2 + 4 * kMessages + msgbank::kEnd.size() * kMessages;
    // Parts go to the messages in turn until the bank is nearly full.
    for (int n = 0; total + 64 < kMainMessageBankSize; n = (n + 1) % kMessages) {
        const std::string piece = part(n);
        messages[n] += piece;
        total += piece.size();
    }
    // The loop stops with 44 to 64 bytes left, so this unsigned difference cannot wrap. The end
    // marks are added afterwards, so the filler stays inside the last message.
    messages.back() += std::string(kMainMessageBankSize - total, 'x');
    for (std::string& m : messages)
        m += msgbank::kEnd;
    return messages;
}

// The data the benchmarks share, made in full by the constructor, which throws if any step fails.
// The directory is declared first, so it outlives the other members.
struct Fixture {
    Fixture()
    {
        bank = msgbank::BuildBank(MakeMessages());
        if (bank.size() != kMainMessageBankSize)
            throw std::runtime_error("bench bank has the wrong size: " + std::to_string(bank.size()));
        path = dir.File("M_MsgVX.r7");
        if (!msgbank::WriteArchiveFile(path, {bank}))
            throw std::runtime_error("cannot write the bench archive");
        archiveSize = TempDir::ReadText(path).size();
        // compress2 takes the buffer's capacity in size and leaves the real length there, hence
        // the second resize.
        uLongf size = compressBound(bank.size());
        deflated.resize(size);
        if (compress2(deflated.data(), &size, bank.data(), bank.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::runtime_error("compress2 failed");
        deflated.resize(size);
    }
    TempDir dir;
    std::string path;
    msgbank::Bytes bank;
    msgbank::Bytes deflated;
    size_t archiveSize = 0;
};

// Built on the first call and kept until exit. The benchmarks call it before their loops, so the
// set-up is not timed.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The output must already have the exact inflated length; a shorter result counts as a failure
// too.
void Inflate(const msgbank::Bytes& in, msgbank::Bytes& out)
{
    uLongf size = out.size();
    if (uncompress(out.data(), &size, in.data(), in.size()) != Z_OK || size != out.size())
        throw std::runtime_error("inflate failed");
}

void Decode(CMessageArchive& archive, msgbank::Bytes& out)
{
    if (archive.ReadEntry(0, out.data(), static_cast<DWORD>(out.size())) != static_cast<int>(out.size()))
        throw std::runtime_error("decode failed");
}

void BM_DecodeBank(benchmark::State& state)
{
    Fixture& f = Shared();
    CMessageArchive archive;
    archive.Open(f.path.c_str(), 1);
    msgbank::Bytes out(f.bank.size());
    for (auto _ : state) {
        Decode(archive, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Compared once after the loop, on the last output, to keep the check out of the timing.
    if (out != f.bank)
        state.SkipWithError("decoded bank differs");
    // Counts decoded bytes, as BM_InflateBank does, so the two rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["archive_bytes"] = static_cast<double>(f.archiveSize);
}
BENCHMARK(BM_DecodeBank)->Unit(benchmark::kMillisecond);

void BM_InflateBank(benchmark::State& state)
{
    Fixture& f = Shared();
    msgbank::Bytes out(f.bank.size());
    for (auto _ : state) {
        Inflate(f.deflated, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["deflated_bytes"] = static_cast<double>(f.deflated.size());
}
BENCHMARK(BM_InflateBank)->Unit(benchmark::kMillisecond);

// Both in turn in one loop: the ratio decode time / inflate time.
void BM_DecodeOverInflate(benchmark::State& state)
{
    Fixture& f = Shared();
    CMessageArchive archive;
    archive.Open(f.path.c_str(), 1);
    msgbank::Bytes out(f.bank.size());
    // Milliseconds on a clock that setting the system time does not move: 2 s and 500,000,000 ns
    // give 2500.
    auto now = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    double decode = 0, inflate = 0;
    for (auto _ : state) {
        const double t0 = now();
        Decode(archive, out);
        // One reading ends the decode and starts the inflate, so both see nearly the same machine
        // conditions.
        const double t1 = now();
        Inflate(f.deflated, out);
        const double t2 = now();
        decode += t1 - t0;
        inflate += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_ms"] = decode / n;
    state.counters["inflate_ms"] = inflate / n;
    state.counters["ratio"] = decode / inflate;
}
BENCHMARK(BM_DecodeOverInflate)->Unit(benchmark::kMillisecond);

void BM_Build10000Messages(benchmark::State& state)
{
    Fixture& f = Shared();
    CGameMessageManager engine(f.path.c_str());
    if (!engine.Init(0, kMainMessageBankSize, kMessageWorkSize)) {
        state.SkipWithError("engine init failed");
        return;
    }
    // GetMessageText takes no engine and depends on this installation, which is undone after the
    // loop, before the local engine is destroyed.
    InstallMessageBanks(&engine, nullptr);
    BenchPerson person;
    size_t bytes = 0;
    for (auto _ : state) {
        for (DWORD n = 0; n < 10000; ++n)
            bytes += std::char_traits<char>::length(GetMessageText(n, 1, &person));
    }
    InstallMessageBanks(nullptr, nullptr);
    // The inverted rate is time divided by messages, in seconds: 10 ms for an iteration gives
    // 0.000001.
    state.counters["us_per_message"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["text_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 10000;
}
BENCHMARK(BM_Build10000Messages)->Unit(benchmark::kMillisecond);

} // namespace

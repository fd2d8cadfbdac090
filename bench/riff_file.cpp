// Times the RIFF layer of saving and loading: CSaveDataFile::WriteAll of a
// full save body (204,986 bytes in 14 chunks, through a temporary file that
// is flushed, renamed over the target, and its folder flushed) against a
// plain write of the same number of bytes doing the same flushes and rename,
// and CSaveDataFile::ReadAll against a plain read of the same file,
// interleaved in the same iterations. The counter "x_plain" is the ratio
// (RIFF time / plain time). SaveWrite "/0" writes to the disk, "/1" to a
// folder in memory, where the flushes cost nothing in either.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "world/store/RiffFile.h"
#include "world/store/SaveFormat.h"

namespace {

using bench::Folder;
using bench::MemoryFolder;
using bench::Now;
using bench::PlainRead;
using bench::PlainWrite;

std::vector<BYTE> Body()
{
    std::vector<BYTE> body(kSaveBodySize);
    std::uint32_t seed = 12345;
    for (BYTE& b : body) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<BYTE>(seed >> 24);
    }
    body[0] = 0x00;
    body[1] = 0x98;
    body[2] = 0x02;
    body[3] = 0x20;
    return body;
}

void SaveWrite(benchmark::State& state)
{
    const std::vector<BYTE> body = Body();
    const std::string folder = state.range(0) != 0 ? MemoryFolder() : Folder();
    if (folder.empty()) {
        state.SkipWithError("no folder in memory");
        return;
    }
    const std::string save = folder + "/save.R7";
    const std::string plain = folder + "/plain.bin";
    const std::vector<BYTE> same(12 + 8 * kSaveChunkCount + kSaveBodySize, 1);
    double riffTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        double t0 = Now();
        CSaveDataFile file;
        if (!file.WriteAll(save.c_str(), body.data()))
            state.SkipWithError("save failed");
        double t1 = Now();
        if (!PlainWrite(plain, same))
            state.SkipWithError("plain write failed");
        double t2 = Now();
        riffTime += t1 - t0;
        plainTime += t2 - t1;
    }
    state.counters["x_plain"] = plainTime > 0 ? riffTime / plainTime : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSaveBodySize);
}

void SaveRead(benchmark::State& state)
{
    const std::vector<BYTE> body = Body();
    const std::string save = Folder() + "/read.R7";
    CSaveDataFile writer;
    if (!writer.WriteAll(save.c_str(), body.data())) {
        state.SkipWithError("save failed");
        return;
    }
    std::vector<BYTE> plainBuffer(std::filesystem::file_size(save));
    std::vector<BYTE> read;
    double riffTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        double t0 = Now();
        CSaveDataFile file;
        if (!file.ReadAll(save.c_str(), read))
            state.SkipWithError("load failed");
        double t1 = Now();
        if (!PlainRead(save, plainBuffer))
            state.SkipWithError("plain read failed");
        double t2 = Now();
        benchmark::DoNotOptimize(read.data());
        benchmark::DoNotOptimize(plainBuffer.data());
        riffTime += t1 - t0;
        plainTime += t2 - t1;
    }
    state.counters["x_plain"] = plainTime > 0 ? riffTime / plainTime : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSaveBodySize);
}

BENCHMARK(SaveWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveRead)->Unit(benchmark::kMicrosecond);

} // namespace

// Times saving and loading a full world, interleaved in the same iterations
// with the plain file operations they are measured against; the counter
// "x_plain" is the ratio (world time / plain time).
//   WorldSave: SaveGameFile (the body built from every table, then written as
//     14 chunks through a temporary file that is flushed, renamed over the
//     target, and its folder flushed) against a plain write of as many bytes
//     doing the same flushes and rename. "/0" writes to the disk; "/1" to a
//     folder in memory, where the flushes cost nothing in either, so the
//     ratio shows the cost of building the save.
//   WorldLoad: LoadSaveFile (the chunks read, joined and parsed into every
//     table) against a plain read of the same file.
//
// The world is a 200 x 200 map with every record of the scenario tables
// filled from pseudo-random bytes, so every reader and writer does its full
// work.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "world/records/ByteCursor.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"

namespace {

using bench::Folder;
using bench::MemoryFolder;
using bench::Now;
using bench::PlainRead;
using bench::PlainWrite;

// Fills the world from a scenario body of pseudo-random records.
bool MakeFullWorld()
{
    std::vector<BYTE> body(ScenarioBodyBytes(0));
    std::uint32_t seed = 2026;
    for (BYTE& b : body) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<BYTE>(seed >> 24);
    }
    body[22] = 0; // header byte
    body[23] = 0; // kind 0
    body[28] = 200; // 200 x 200 squares
    body[29] = 0;
    body[30] = 200;
    body[31] = 0;
    ClearWorld();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    return ParseScenarioBody(cursor);
}

void WorldSave(benchmark::State& state)
{
    if (!MakeFullWorld()) {
        state.SkipWithError("world not made");
        return;
    }
    const std::string folder = state.range(0) != 0 ? MemoryFolder() : Folder();
    if (folder.empty()) {
        state.SkipWithError("no folder in memory");
        return;
    }
    const std::string save = folder + "/world.R7";
    const std::string plain = folder + "/plain.bin";
    const std::vector<BYTE> same(12 + 8 * kSaveChunkCount + kSaveBodySize, 1);
    double worldTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        double t0 = Now();
        if (!SaveGameFile(save.c_str(), "bench"))
            state.SkipWithError("save failed");
        double t1 = Now();
        if (!PlainWrite(plain, same))
            state.SkipWithError("plain write failed");
        double t2 = Now();
        worldTime += t1 - t0;
        plainTime += t2 - t1;
    }
    state.counters["x_plain"] = plainTime > 0 ? worldTime / plainTime : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSaveBodySize);
}

void WorldLoad(benchmark::State& state)
{
    const std::string save = Folder() + "/load.R7";
    if (!MakeFullWorld() || !SaveGameFile(save.c_str(), "bench")) {
        state.SkipWithError("save failed");
        return;
    }
    std::vector<BYTE> plainBuffer(std::filesystem::file_size(save));
    double worldTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        double t0 = Now();
        if (!LoadSaveFile(save.c_str()))
            state.SkipWithError("load failed");
        double t1 = Now();
        if (!PlainRead(save, plainBuffer))
            state.SkipWithError("plain read failed");
        double t2 = Now();
        benchmark::DoNotOptimize(plainBuffer.data());
        worldTime += t1 - t0;
        plainTime += t2 - t1;
    }
    state.counters["x_plain"] = plainTime > 0 ? worldTime / plainTime : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSaveBodySize);
}

BENCHMARK(WorldSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(WorldLoad)->Unit(benchmark::kMicrosecond);

} // namespace

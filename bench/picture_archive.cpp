// Times loading a full-size picture archive (16 palettes and 400 sheets of
// 160 x 96 pixels, about 6 MB) into the picture registry with
// LoadPictureArchiveFile, against a plain read of the same file into a new
// buffer, interleaved in the same iterations. The counter "x_plain" is the
// ratio (load time / plain time); the goal is at most 3.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureArchive.h"
#include "tools/archive/PictureArchiveWriter.h"

namespace {

constexpr int kSheets = 400;
constexpr int kPalettes = 16;
constexpr int kFirstSheet = 2000;
constexpr int kFirstPalette = 100;

std::string WriteArchive()
{
    picarchive::ArchiveWriter w;
    std::vector<picarchive::Palette> palettes;
    for (int i = 0; i < kPalettes; ++i)
        palettes.push_back(picarchive::GreyPalette());
    std::vector<picarchive::Picture> pictures;
    for (int n = 0; n < kSheets; ++n)
        pictures.push_back(picarchive::MakePicture8(
            160, 96, [n](int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 5 + n) & 0xFF); }));
    w.AddPaletteBlock(palettes).AddPictureBlock(pictures);
    const std::string path = bench::Folder() + "/G_Bench.r7";
    return w.WriteFile(path) ? path : std::string();
}

void LoadArchive(benchmark::State& state)
{
    const std::string path = WriteArchive();
    if (path.empty()) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    CFrameBuffer registry;
    for (int n = 0; n < kSheets; ++n)
        registry.RegisterPictureSheet(
            PictureSheetEntry {static_cast<PictureId>(kFirstSheet + n), kFirstPalette + n % kPalettes}, false);
    const size_t size = std::filesystem::file_size(path);
    double loadTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        double t0 = bench::Now();
        if (!LoadPictureArchiveFile(path.c_str(), kFirstPalette, kFirstSheet))
            state.SkipWithError(GetPictureArchiveError());
        double t1 = bench::Now();
        std::vector<BYTE> bytes(size);
        if (!bench::PlainRead(path, bytes))
            state.SkipWithError("plain read failed");
        benchmark::DoNotOptimize(bytes.data());
        double t2 = bench::Now();
        loadTime += t1 - t0;
        plainTime += t2 - t1;
    }
    state.counters["x_plain"] = plainTime > 0 ? loadTime / plainTime : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

} // namespace

BENCHMARK(LoadArchive)->Unit(benchmark::kMillisecond);

// Times every blit of the blitter library over a full 1024 x 768 16-bit frame
// against memcpy of the frame's bytes, interleaved in the same iterations; the
// counter "x_memcpy" is the ratio (blit time / memcpy time). "/0" runs the
// loops the library chooses for this processor, "/1" the baseline loops, "/2"
// the wide loops with palette colours looked up in memory (what an AVX2
// processor without AVX-512BW runs).
// HighColor without a key is a row-by-row memmove, the same operation as its
// reference: its ratio (about 1) checks the measurement and is no goal.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/zoravare/Zoravare.h"

namespace {

using bench::Now;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Frame {
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(40 + 1024);
    std::vector<std::uint8_t> pixels;
    Frame(int bits)
    {
        header[14] = static_cast<std::uint8_t>(bits);
        pixels.resize(static_cast<size_t>(kWidth) * kHeight * bits / 8);
        std::uint32_t seed = 12345;
        for (auto& b : pixels) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<std::uint8_t>(seed >> 24);
        }
        for (int i = 0; i < 256; ++i) {
            header[40 + 4 * i] = static_cast<std::uint8_t>(i);
            header[40 + 4 * i + 1] = static_cast<std::uint8_t>(255 - i);
            header[40 + 4 * i + 2] = static_cast<std::uint8_t>(i * 7);
            header[40 + 4 * i + 3] = static_cast<std::uint8_t>(i / 2);
        }
        if (bits == 16) {
            for (size_t i = 1; i < pixels.size(); i += 2) {
                pixels[i] &= 0x7F;
            }
        }
    }
    ZvSurface At() { return ZvSurface {header.data(), kWidth, kHeight, pixels.data(), 1, 0, 0}; }
};

using Blit = std::function<int(ZvSurface, ZvSurface)>;

void Run(benchmark::State& state, int srcBits, const Blit& blit)
{
    // Argument 1: the loops for the processor the build targets instead of the
    // wide ones the library picks at run time; 2: the wide loops without the
    // palette held in registers.
    ZvUseBaseKernelsForTesting(state.range(0) == 1);
    ZvUseMemoryLookUpForTesting(state.range(0) == 2);
    Frame dst(16), src(srcBits), copy(16);
    const size_t bytes = dst.pixels.size();
    double blitSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const double t0 = Now();
        std::memcpy(copy.pixels.data(), dst.pixels.data(), bytes);
        benchmark::ClobberMemory();
        const double t1 = Now();
        benchmark::DoNotOptimize(blit(dst.At(), src.At()));
        benchmark::ClobberMemory();
        const double t2 = Now();
        const double b = t2 - t1;
        copySeconds += t1 - t0;
        blitSeconds += b;
        state.SetIterationTime(b);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["x_memcpy"] = copySeconds > 0 ? blitSeconds / copySeconds : 0;
    ZvUseBaseKernelsForTesting(false);
    ZvUseMemoryLookUpForTesting(false);
}

#define VORN_BLEND_BENCH(name, bits, call)                                                                             \
    void name(benchmark::State& state)                                                                                 \
    {                                                                                                                  \
        Run(state, bits, [](ZvSurface d, ZvSurface s) { return call; });                                               \
    }                                                                                                                  \
    BENCHMARK(name)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond)

VORN_BLEND_BENCH(HighColor, 16, BitBltHighColor(d, s, kWidth, kHeight, -1));
VORN_BLEND_BENCH(HighColorKeyed, 16, BitBltHighColor(d, s, kWidth, kHeight, 0));
VORN_BLEND_BENCH(Alphablend, 16, BitBltAlphablend(d, s, kWidth, kHeight, 100, -1));
VORN_BLEND_BENCH(AlphablendKeyed, 16, BitBltAlphablend(d, s, kWidth, kHeight, 100, 0));
VORN_BLEND_BENCH(AddblendAlpha, 16, BitBltAddblendAlpha(d, s, kWidth, kHeight, -1, 100));
VORN_BLEND_BENCH(ColorAlphablend, 16, BitBltColorAlphablend(d, s, kWidth, kHeight, 0x80F8F8A0u, 0x50, 0x30, -1));
VORN_BLEND_BENCH(Screenblend, 16, BitBltScreenblend(d, s, kWidth, kHeight, -1));
VORN_BLEND_BENCH(GrayScale, 16, BitBltGrayScale(d, s, kWidth, kHeight, 200, 30, -1));
VORN_BLEND_BENCH(FrameBlt2, 16, FrameBlt2(d, s, kWidth, kHeight, 200, 0, 0x80F8F8A0u, 0));
VORN_BLEND_BENCH(RBMPHighColor, 8, BitBltRBMPHighColor(d, s, kWidth, kHeight, 0));
VORN_BLEND_BENCH(RBMPAlphablend, 8, BitBltRBMPAlphablend(d, s, kWidth, kHeight, 100, 0));
VORN_BLEND_BENCH(RBMPAddblendAlpha, 8, BitBltRBMPAddblendAlpha(d, s, kWidth, kHeight, 0, 100));
VORN_BLEND_BENCH(RBMPColorAlphablend, 8, BitBltRBMPColorAlphablend(d, s, kWidth, kHeight, 0x80F8F8A0u, 0x50, 0x30, 0));
VORN_BLEND_BENCH(RBMPScreenblend, 8, BitBltRBMPScreenblend(d, s, kWidth, kHeight, 0));
VORN_BLEND_BENCH(RBMPGrayScale, 8, BitBltRBMPGrayScale(d, s, kWidth, kHeight, 200, 30, 0));
VORN_BLEND_BENCH(RBMPPaletteAlpha, 8, BitBltRBMPPaletteAlpha(d, s, kWidth, kHeight, 0));
VORN_BLEND_BENCH(RBMPFrameBlt2, 8, RBMPFrameBlt2(d, s, kWidth, kHeight, 200, 0, 0x80F8F8A0u, 0));

} // namespace

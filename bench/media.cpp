// Times the media decoding against the play time of what is decoded; the
// counter "x_playtime" is the ratio (decoding time / play time).
//   MusicDecode: a generated 60-second WMA track (wmav2, 44.1 kHz stereo)
//     played through the music library and rendered by the mixer, as its
//     audio thread pulls it: decoding, resampling and mixing. Goal: at most 0.02.
//   MovieDecode: a generated 10-second 640 x 480 MPEG-1 movie with sound,
//     every picture decoded and scaled to the 1,024 x 768 frame and its sound
//     decoded and queued, as the movie player does. Goal: at most 0.25.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/reroviro/MpegVideo.h"
#include "platform/rivivuz/Rivivuz.h"
#include "tests/support/MediaWriter.h"

namespace {

constexpr double kMusicSeconds = 60.0;
constexpr int kMovieSeconds = 10;
constexpr int kMovieFps = 25;

const std::string& MusicFile()
{
    static const std::string path = [] {
        const std::string file = bench::Folder() + "/music.wma";
        return WriteWmaFile(file, kMusicSeconds) ? file : std::string();
    }();
    return path;
}

const std::string& MovieFile()
{
    static const std::string path = [] {
        MovieSpec spec;
        spec.width = 640;
        spec.height = 480;
        spec.framesPerSecond = kMovieFps;
        spec.frames = kMovieSeconds * kMovieFps;
        spec.leftColours = {0xE02020, 0x20E020, 0x2020E0, 0xE0E020};
        spec.rightColours = {0x202020, 0x808080, 0xE0E0E0};
        const std::string file = bench::Folder() + "/movie.mpg";
        return WriteMpegMovie(file, spec) ? file : std::string();
    }();
    return path;
}

// The mixer is rendered by hand here and never heard: SDL's dummy audio
// driver opens on any machine, with or without a sound device, and must be
// chosen before SDL's audio starts.
void UseDummyAudioDriver()
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void MusicDecode(benchmark::State& state)
{
    UseDummyAudioDriver();
    CAudioMixer& mixer = GetAudioMixer();
    mixer.SetManualRender(true);
    if (MusicFile().empty() || !WmaAudioOpen()) {
        state.SkipWithError("no music file or no audio output");
        return;
    }
    std::vector<float> out(1024 * kMixerChannels);
    double total = 0;
    for (auto _ : state) {
        const double start = bench::Now();
        WmaAudioPlay(MusicFile().c_str(), FALSE);
        long frames = 0;
        while (WmaAudioIsPlaying()) {
            mixer.RenderFrames(out.data(), 1024);
            frames += 1024;
        }
        const double seconds = bench::Now() - start;
        benchmark::DoNotOptimize(out.data());
        state.SetIterationTime(seconds);
        total += seconds;
        // The encoder's last partial block may be dropped; nothing more.
        if (frames < static_cast<long>(kMusicSeconds * kMixerRate * 0.99))
            state.SkipWithError("the track ended early");
    }
    WmaAudioTerminate();
    state.counters["x_playtime"] = total / static_cast<double>(state.iterations()) / kMusicSeconds;
}
BENCHMARK(MusicDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void MovieDecode(benchmark::State& state)
{
    UseDummyAudioDriver();
    CAudioMixer& mixer = GetAudioMixer();
    mixer.SetManualRender(true);
    const bool output = mixer.Open();
    double total = 0;
    for (auto _ : state) {
        const double start = bench::Now();
        CMpegVideo video;
        if (MovieFile().empty() || !video.Open(MovieFile().c_str(), true)) {
            state.SkipWithError("no movie");
            break;
        }
        video.SetTargetSize(1024, 768);
        int shown = 0;
        bool changed = false;
        // Every picture falls due in turn, as on a clock that keeps pace.
        for (int64_t t = 0; video.Advance(t, &changed); t = video.GetNextTime())
            shown += changed ? 1 : 0;
        mixer.ClearMovieAudio();
        const double seconds = bench::Now() - start;
        state.SetIterationTime(seconds);
        total += seconds;
        if (shown < kMovieSeconds * kMovieFps)
            state.SkipWithError("pictures were passed over");
    }
    if (output)
        mixer.Close();
    state.counters["x_playtime"] = total / static_cast<double>(state.iterations()) / kMovieSeconds;
}
BENCHMARK(MovieDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

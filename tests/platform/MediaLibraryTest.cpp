// The effect, music and movie libraries on the mixer: levels and pans,
// endings, loops, fades, positions, pictures on the window's frame, and
// damaged files. The mixer renders by hand, so no result depends on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/reroviro/Reroviro.h"
#include "platform/rivivuz/Rivivuz.h"
#include "platform/viroro/Viroro.h"
#include "platform/win32/Clock.h"
#include "tests/support/MediaWriter.h"
#include "tests/support/TempDir.h"

namespace {

// Peak of each channel over frames rendered by hand.
struct Peaks {
    float left = 0, right = 0;
};

// Frames are stereo pairs, left sample first. The peak is taken from absolute values, so it gives
// the amplitude whichever way the wave swings. Rendering also moves playback on: 44100 frames are
// one second of sound.
Peaks Render(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Peaks peaks;
    for (int done = 0; done < frames;) {
        // The mixer is asked for at most 1024 frames at a time, so 2500 frames are rendered as
        // 1024, 1024 and 452.
        const int n = std::min(1024, frames - done);
        GetAudioMixer().RenderFrames(out.data() + static_cast<size_t>(done) * 2, n);
        done += n;
    }
    for (int i = 0; i < frames; ++i) {
        peaks.left = std::max(peaks.left, std::fabs(out[static_cast<size_t>(i) * 2]));
        peaks.right = std::max(peaks.right, std::fabs(out[static_cast<size_t>(i) * 2 + 1]));
    }
    return peaks;
}

// A manual clock that runs a step at every sleep (movies call the loop
// between sleeps; tests act at a given time).
class CSteppingClock : public CManualClock {
public:
    void SleepMilliseconds(DWORD ms) override
    {
        // The clock moves on first, so the callback gets the time at which the sleeper wakes, not
        // the time it fell asleep.
        CManualClock::SleepMilliseconds(ms);
        if (onSleep)
            onSleep(m_now);
    }
    // May be left empty; the clock then behaves like a plain manual one.
    std::function<void(ULONGLONG)> onSleep;
};

// Gives each test its own folder, window backend and clock, with the mixer rendering on demand.
// The libraries and the mixer are reached through global calls, so TearDown has to close what a
// test opened before the next one starts.
class MediaLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetAudioMixer().SetManualRender(true);
        SetWindowBackend(&m_backend);
        MPEGMovieSetVornMsgLoop(nullptr);
    }
    // The music and the effect device are ended before the check on the mixer, because it is their
    // closing that has to shut the output.
    void TearDown() override
    {
        MPEGMovieSetVornMsgLoop(nullptr);
        WmaAudioTerminate();
        if (m_device)
            DSoundTerminate(m_device);
        SetWindowBackend(nullptr);
        EXPECT_FALSE(GetAudioMixer().IsOpen()) << "every opener closed the output again";
    }

    // The device is made at the first effect, so tests of music and movies run without one. Null
    // stands for a device that failed as well as for a file that was refused.
    HDSBUFFER OpenEffect(const std::string& path)
    {
        if (!m_device)
            m_device = DSoundInitialize(nullptr, 0);
        return m_device ? DSoundOpen(m_device, path.c_str(), 0) : nullptr;
    }

    // A second of a 440 Hz tone at half the full amplitude.
    HDSBUFFER OpenTone()
    {
        const std::string wav = m_dir.File("tone.wav");
        return WriteWaveFile(wav, 22050, 22050, 1, 440.0, 0.5) ? OpenEffect(wav) : nullptr;
    }

    TempDir m_dir;
    CHeadlessBackend m_backend;
    CSteppingClock m_clock;
    // Must be declared after m_clock: members are destroyed in reverse order, so the scope ends
    // while the clock it points to is still alive.
    CScopedClock m_scopedClock {&m_clock};
    // Null until a test needs effects; TearDown ends whatever device is stored here.
    HDSDEVICE m_device = nullptr;
};

// Frames per second of the mixer's output, so Render(kRate) plays one second.
constexpr int kRate = 44100;

} // namespace

TEST_F(MediaLibrary, EffectsReportTheVersionTheEngineExpects)
{
    EXPECT_EQ(DSoundGetVersion(), 130);
}

TEST_F(MediaLibrary, EffectSoundsAtItsLevelOnTheSideOfItsPan)
{
    HDSBUFFER buffer = OpenTone();
    ASSERT_NE(buffer, nullptr);
    // Levels and pans are hundredths of a decibel. -2000 is -20 dB, a factor of 10^(-20/20) = 0.1,
    // which takes the tone's 0.5 down to 0.05. A positive pan lowers the left side and a negative
    // one the right; 10000 is 100 dB, far below the tolerance of 0.01.
    struct Case {
        LONG level, pan;
        float left, right;
    } cases[] = {
        {0, 0, 0.5f, 0.5f},
        {0, 10000, 0.0f, 0.5f}, // hard right: the left side is silent
        {0, -2000, 0.5f, 0.05f}, // 20 dB off the right side
        {-2000, 0, 0.05f, 0.05f},
        {-10000, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        DSoundSetVolume(buffer, c.level);
        DSoundSetPan(buffer, c.pan);
        ASSERT_TRUE(DSoundPlay(buffer, FALSE));
        const Peaks p = Render(2048);
        EXPECT_NEAR(p.left, c.left, 0.01f) << c.level << "/" << c.pan;
        EXPECT_NEAR(p.right, c.right, 0.01f) << c.level << "/" << c.pan;
    }
    DSoundClose(buffer);
}

TEST_F(MediaLibrary, EffectEndsAtItsEndUnlessLooped)
{
    const std::string wav = m_dir.File("short.wav");
    ASSERT_TRUE(WriteWaveFile(wav, 2205, 22050)); // a tenth of a second
    HDSBUFFER buffer = OpenEffect(wav);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(DSoundPlay(buffer, FALSE));
    // 2205 frames are 50 ms, halfway through the sound. The 4410 that follow bring the total to
    // 150 ms, past its end at 100 ms.
    Render(kRate / 20);
    EXPECT_TRUE(DSoundIsPlaying(buffer));
    Render(kRate / 10);
    EXPECT_FALSE(DSoundIsPlaying(buffer));
    EXPECT_FALSE(DSoundIsLoop(buffer));

    ASSERT_TRUE(DSoundPlay(buffer, TRUE));
    // One second is ten times the length of the sound, so it has to have started over to be still
    // playing.
    Render(kRate);
    EXPECT_TRUE(DSoundIsPlaying(buffer));
    EXPECT_TRUE(DSoundIsLoop(buffer));
    EXPECT_GT(Render(1024).left, 0.3f);
    DSoundClose(buffer);
}

TEST_F(MediaLibrary, StoppedEffectCountsAsStoppedWhileItFadesOut)
{
    HDSBUFFER buffer = OpenTone();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(DSoundPlay(buffer, TRUE));
    Render(1024);
    ASSERT_TRUE(DSoundStop(buffer, 3)); // three steps of 33 ms
    EXPECT_FALSE(DSoundIsPlaying(buffer));
    // The fade lasts 3 * 33 = 99 ms. This renders the first 33 ms (1455 frames) and the next call
    // 70 ms (3087 frames), so 103 ms have passed when silence is expected.
    const Peaks fading = Render(kRate * 33 / 1000);
    EXPECT_GT(fading.left, 0.2f) << "the sound dies away rather than breaking off";
    Render(kRate * 70 / 1000);
    EXPECT_EQ(Render(1024).left, 0.0f);
    DSoundClose(buffer);
}

TEST_F(MediaLibrary, PausedEffectCountsAsPlayingAndIsSilent)
{
    HDSBUFFER buffer = OpenTone();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(DSoundPlay(buffer, TRUE));
    // A pause is separate from a stop: the effect still reports that it is playing, and letting go
    // of the pause brings the sound back without another DSoundPlay.
    ASSERT_TRUE(DSoundPause(buffer, TRUE));
    EXPECT_TRUE(DSoundIsPlaying(buffer));
    EXPECT_TRUE(DSoundIsPausing(buffer));
    EXPECT_EQ(Render(2048).left, 0.0f);
    ASSERT_TRUE(DSoundPause(buffer, FALSE));
    EXPECT_FALSE(DSoundIsPausing(buffer));
    EXPECT_GT(Render(2048).left, 0.3f);
    DSoundClose(buffer);
}

TEST_F(MediaLibrary, EffectKeptInMemoryPlaysLikeItsFile)
{
    const std::string wav = m_dir.File("tone.wav");
    ASSERT_TRUE(WriteWaveFile(wav, 22050, 22050, 2, 440.0, 0.5));
    DWORD size = 0;
    HDSMMIO file = DSoundOpenMMIOFile(wav.c_str(), &size);
    ASSERT_NE(file, nullptr);
    // A header of 44 bytes, then 22050 frames of two 16-bit samples, 4 bytes a frame.
    EXPECT_EQ(size, 44u + 22050u * 4u);
    std::vector<BYTE> bytes(size);
    EXPECT_EQ(DSoundReadMMIOFile(file, bytes.data(), size), size);
    DSoundCloseMMIOFile(file);
    // With the file gone, the sound can come only from the bytes in memory.
    std::remove(wav.c_str());
    // OpenEffect is not used here, so the device is made by hand; storing it in the member lets
    // TearDown end it.
    m_device = DSoundInitialize(nullptr, 0);
    HDSBUFFER buffer = DSoundOpenMem(m_device, bytes.data(), size);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(DSoundPlay(buffer, FALSE));
    EXPECT_NEAR(Render(2048).right, 0.5f, 0.01f);
    DSoundClose(buffer);
    EXPECT_EQ(DSoundOpenMMIOFile(m_dir.File("missing.wav").c_str(), &size), nullptr);
}

TEST_F(MediaLibrary, DamagedWaveFilesAreRefusedOrPlayCleanly)
{
    const std::string good = m_dir.File("good.wav");
    ASSERT_TRUE(WriteWaveFile(good, 4410, 22050));
    const std::string empty = m_dir.File("empty.wav");
    TempDir::WriteText(empty, "");
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("head.wav"), 20));
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("half.wav"), 44 + 4410));
    ASSERT_TRUE(WriteFlippedCopy(good, m_dir.File("format.wav"), 20, 1000000)); // the format tag
    ASSERT_TRUE(WriteFlippedCopy(good, m_dir.File("flipped.wav"), 4, 5));
    // Refused false means that the file may open, not that it must. One that does open has to play
    // to an end.
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"missing.wav", true},
        {"empty.wav", true},
        {"head.wav", true},
        {"format.wav", true},
        {"half.wav", false}, // whatever opens must play and end without harm
        {"flipped.wav", false},
    };
    for (const Case& c : cases) {
        HDSBUFFER buffer = OpenEffect(m_dir.File(c.name));
        if (c.refused) {
            EXPECT_EQ(buffer, nullptr) << c.name;
            continue;
        }
        if (!buffer)
            continue;
        DSoundPlay(buffer, FALSE);
        // The undamaged file holds 4410 samples at 22050 Hz, 0.2 seconds, so a full second leaves
        // ample time to finish.
        Render(kRate);
        EXPECT_FALSE(DSoundIsPlaying(buffer)) << c.name;
        DSoundClose(buffer);
    }
}

// A damaged rate would be converted into gigabytes (far too low) or
// overflow the converter's filter size (far too high).
TEST_F(MediaLibrary, AWaveFileOfARateNoDevicePlaysIsRefused)
{
    // Both limits are tried from either side: 4000 and 192000 still open, while 3999 and 192001 do
    // not.
    const struct {
        int rate;
        bool opens;
    } cases[] = { { 1, false }, { 3999, false }, { 4000, true }, { 192000, true }, { 192001, false },
        { 4194400, false } };
    for (const auto& c : cases) {
        const std::string path = m_dir.File("rate" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WriteWaveFile(path, 400, c.rate));
        HDSBUFFER buffer = OpenEffect(path);
        EXPECT_EQ(buffer != nullptr, c.opens) << c.rate;
        DSoundClose(buffer);
    }
}

TEST_F(MediaLibrary, MusicPositionFollowsTheSamplesPlayed)
{
    const std::string wma = m_dir.File("music.wma");
    ASSERT_TRUE(WriteWmaFile(wma, 2.0));
    ASSERT_TRUE(WmaAudioInitialize(nullptr));
    ASSERT_TRUE(WmaAudioOpen());
    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), FALSE));
    LONGLONG position = -1;
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_EQ(position, 0);
    const Peaks p = Render(22050);
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_EQ(position, 5000000) << "half a second in 100 ns units";
    EXPECT_GT(p.left, 0.2f);
    // 441 frames are 10 ms, or 100000 units of 100 ns, which moves the position from 5000000 to
    // 5100000. It advances by rendered frames; the manual clock is not touched here.
    Render(441);
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_EQ(position, 5100000);
    EXPECT_TRUE(WmaAudioIsPlaying());
}

TEST_F(MediaLibrary, MusicEndsAtItsEndUnlessLooped)
{
    const std::string wma = m_dir.File("music.wma");
    ASSERT_TRUE(WriteWmaFile(wma, 1.0));
    ASSERT_TRUE(WmaAudioOpen());
    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), FALSE));
    Render(kRate * 3 / 2);
    EXPECT_FALSE(WmaAudioIsPlaying());

    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), TRUE));
    // Half a second beyond the end of a one-second track. When looped, the position should be near
    // 5000000 instead of 15000000, hence the limit of 10000000 below.
    Render(kRate * 3 / 2);
    EXPECT_TRUE(WmaAudioIsPlaying());
    LONGLONG position = 0;
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_LT(position, 10000000) << "the position starts again at the top";
    EXPECT_GT(Render(1024).left, 0.2f);
}

TEST_F(MediaLibrary, MusicStartsOnceAtTheDelayPosition)
{
    const std::string wma = m_dir.File("music.wma");
    ASSERT_TRUE(WriteWmaFile(wma, 2.0));
    ASSERT_TRUE(WmaAudioOpen());
    // 12000000 units of 100 ns are 1.2 seconds, which leaves 0.8 of the two-second track. The
    // renders below cover 0.1 and 1 second, so they run past its end.
    ASSERT_TRUE(WmaAudioSetDelayTime(12000000, -10000));
    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), FALSE));
    LONGLONG position = 0;
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_EQ(position, 1200000 * 10);
    EXPECT_GT(Render(4410).left, 0.2f);
    Render(kRate);
    EXPECT_FALSE(WmaAudioIsPlaying()) << "0.8 s were left";
    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), FALSE));
    ASSERT_TRUE(WmaAudioGetCurrentPositionTime(&position));
    EXPECT_EQ(position, 0) << "the start position served one playback";
}

TEST_F(MediaLibrary, MusicStopFadesOnTheClockAndKeepsTheLevel)
{
    const std::string wma = m_dir.File("music.wma");
    ASSERT_TRUE(WriteWmaFile(wma, 2.0));
    ASSERT_TRUE(WmaAudioOpen());
    ASSERT_TRUE(WmaAudioSetVolume(-500));
    ASSERT_TRUE(WmaAudioPlay(wma.c_str(), TRUE));
    std::vector<LONG> levels;
    // WmaAudioStop sleeps between the steps of its fade, so reading the volume at each sleep
    // records the level of each step.
    m_clock.onSleep = [&](ULONGLONG) {
        LONG level = 0;
        WmaAudioGetVolume(&level);
        levels.push_back(level);
    };
    const ULONGLONG before = m_clock.m_now;
    ASSERT_TRUE(WmaAudioStop(4, -3000));
    // The stop does not return until the fade is over: four sleeps of 33 ms, 132 ms on the clock.
    EXPECT_EQ(m_clock.m_now - before, 4u * 33u);
    // Steps 0 to 3 of 4. Step 4 would be the end of the fade, where the music is stopped and the
    // volume goes back to -500.
    const std::vector<LONG> expected {WmaFadeLevel(-500, -3000, 0, 4), WmaFadeLevel(-500, -3000, 1, 4),
        WmaFadeLevel(-500, -3000, 2, 4), WmaFadeLevel(-500, -3000, 3, 4)};
    EXPECT_EQ(levels, expected);
    EXPECT_FALSE(WmaAudioIsPlaying());
    LONG level = 0;
    ASSERT_TRUE(WmaAudioGetVolume(&level));
    EXPECT_EQ(level, -500) << "the next track plays at the level set";
}

TEST_F(MediaLibrary, FadeLevelsFollowTheAmplitudeLogarithmically)
{
    // Halfway, k = 15 gives 1000 * ln(0.5) = -693.1, cut towards zero to -693. The last step, k =
    // 29, gives -3401; k = 30 is left out because the logarithm of 0 has no finite value.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(WmaFadeLevel(0, -10000, k, 30), static_cast<LONG>(std::trunc(1000.0 * std::log(1.0 - k / 30.0))))
            << k;
}

TEST_F(MediaLibrary, DamagedMusicFilesAnswerFalseOrEndCleanly)
{
    const std::string good = m_dir.File("good.wma");
    ASSERT_TRUE(WriteWmaFile(good, 1.0));
    TempDir::WriteText(m_dir.File("empty.wma"), "");
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("head.wma"), 100));
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("cut.wma"), 8000));
    ASSERT_TRUE(WriteFlippedCopy(good, m_dir.File("flipped.wma"), 3000, 7));
    ASSERT_TRUE(WriteFlippedCopy(good, m_dir.File("header.wma"), 0, 3));
    ASSERT_TRUE(WmaAudioOpen());
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"missing.wma", true},
        {"empty.wma", true},
        {"head.wma", true},
        {"header.wma", true},
        {"cut.wma", false},
        {"flipped.wma", false},
    };
    for (const Case& c : cases)
        for (BOOL loop : {FALSE, TRUE}) {
            const BOOL played = WmaAudioPlay(m_dir.File(c.name).c_str(), loop);
            if (c.refused) {
                EXPECT_FALSE(played) << c.name;
                EXPECT_FALSE(WmaAudioIsPlaying()) << c.name;
                continue;
            }
            Render(kRate * 2);
            // A looped track that opened may rightly go on for ever, so an end is demanded only
            // without the loop.
            if (!loop) {
                EXPECT_FALSE(WmaAudioIsPlaying()) << c.name;
            }
            // No fade steps: the track stops at once, and the next case starts with nothing
            // playing.
            WmaAudioStop(0, -10000);
        }
}

namespace {

// The left half is reddish and the right half bluish, so a picture that is mirrored or shifted
// sideways shows up in two sampled pixels.
MovieSpec SplitMovie(int width, int height)
{
    MovieSpec spec;
    spec.width = width;
    spec.height = height;
    spec.leftColours = {0xE02020};
    spec.rightColours = {0x2020E0};
    return spec;
}

// The frame is stored row by row in 16-bit pixels, so a pixel lies at y * width + x. The point
// must lie inside the frame.
uint32_t FrameColour(const CHeadlessBackend& backend, int x, int y)
{
    return PixelToRgb(
        backend.m_frame[static_cast<size_t>(y) * static_cast<size_t>(backend.m_frameWidth) + static_cast<size_t>(x)]);
}

} // namespace

TEST_F(MediaLibrary, MoviePicturesFillTheFrameWithTheirAspectKept)
{
    // 320 x 240 has the shape of the frame and fills it. 320 x 180 is scaled by 3.2 to 1024 x 576,
    // which leaves 768 - 576 = 192 rows, 96 above and 96 below.
    struct Case {
        int width, height;
        int top; // first row of the picture on the 1024 x 768 frame
    } cases[] = {{320, 240, 0}, {320, 180, 96}};
    for (const Case& c : cases) {
        const std::string movie = m_dir.File("movie.mpg");
        ASSERT_TRUE(WriteMpegMovie(movie, SplitMovie(c.width, c.height)));
        int calls = 0;
        std::vector<WORD> seen;
        // The plus sign turns the lambda into a plain function pointer, which works only because
        // it captures nothing.
        MPEGMovieSetVornMsgLoop(+[]() {});
        m_clock.onSleep = [&](ULONGLONG) {
            ++calls;
            // Takes a copy of the frame in the middle of the playback, at the twentieth sleep, so
            // the checks do not depend on what the frame holds once the movie is over.
            if (calls == 20)
                seen = m_backend.m_frame;
        };
        ASSERT_TRUE(MPEGMoviePlay(nullptr, movie.c_str(), FALSE, FALSE));
        ASSERT_EQ(m_backend.m_frameWidth, 1024);
        ASSERT_EQ(m_backend.m_frameHeight, 768);
        // Puts the saved picture back, because FrameColour reads from the backend.
        m_backend.m_frame = seen;
        // 256 and 768 are the middles of the two halves, well away from the edge between them. The
        // tolerance allows for lossy compression and the few bits a 16-bit pixel has for each
        // colour.
        EXPECT_TRUE(ColoursNear(FrameColour(m_backend, 256, 384), 0xE02020, 24))
            << std::hex << FrameColour(m_backend, 256, 384);
        EXPECT_TRUE(ColoursNear(FrameColour(m_backend, 768, 384), 0x2020E0, 24))
            << std::hex << FrameColour(m_backend, 768, 384);
        EXPECT_EQ(m_backend.m_frame[static_cast<size_t>(c.top) * 1024 + 256] & 0x8000, 0) << "bit 15 stays clear";
        if (c.top > 0) {
            // For a bar of 96 rows this looks at row 48, the middle of the upper bar, and below at
            // row 767 - 48 = 719, inside the lower one.
            EXPECT_EQ(FrameColour(m_backend, 256, c.top / 2), 0u) << "black bars above and below";
            EXPECT_EQ(FrameColour(m_backend, 256, 767 - c.top / 2), 0u);
        }
        EXPECT_FALSE(MPEGMovieIsPlaying());
    }
}

TEST_F(MediaLibrary, MoviePlaysOnTheClockCallingTheLoopUntilItsEnd)
{
    const std::string movie = m_dir.File("movie.mpg");
    MovieSpec spec = SplitMovie(160, 120);
    spec.frames = 50; // two seconds
    ASSERT_TRUE(WriteMpegMovie(movie, spec));
    // Static because the callback is a plain function pointer and cannot capture locals; both
    // outlive the call and are read after the movie.
    static int loops = 0;
    static bool playingInLoop = true;
    loops = 0;
    MPEGMovieSetVornMsgLoop(+[]() {
        ++loops;
        // Once false it stays false, so a single call of the loop outside the playback is enough
        // to fail the test.
        playingInLoop = playingInLoop && MPEGMovieIsPlaying();
    });
    const ULONGLONG start = m_clock.m_now;
    const int presentsBefore = m_backend.m_framesPresented;
    ASSERT_TRUE(MPEGMoviePlay(nullptr, movie.c_str(), FALSE, FALSE));
    const ULONGLONG took = m_clock.m_now - start;
    // 50 pictures in two seconds are 40 ms apart, so the last one is due at 49 * 40 = 1960 ms. The
    // upper limit leaves 100 ms beyond the two seconds.
    EXPECT_GE(took, 1960u);
    EXPECT_LE(took, 2100u);
    EXPECT_GT(loops, 100);
    EXPECT_TRUE(playingInLoop);
    EXPECT_GE(m_backend.m_framesPresented - presentsBefore, 50);
    EXPECT_FALSE(MPEGMovieIsPlaying());
}

TEST_F(MediaLibrary, MovieEndsWhenToldAndPausesOffTheClock)
{
    const std::string movie = m_dir.File("movie.mpg");
    MovieSpec spec = SplitMovie(160, 120);
    spec.frames = 50;
    ASSERT_TRUE(WriteMpegMovie(movie, spec));
    MPEGMovieSetVornMsgLoop(+[]() {});
    m_clock.onSleep = [&](ULONGLONG now) {
        // The time moves on by whole sleeps and may step over 500 itself, so a span of 10 ms is
        // tested instead of one exact value.
        if (now >= 500 && now < 510)
            MPEGMoviePause();
        if (now >= 1500 && now < 1510)
            MPEGMovieReStart();
    };
    // The callback compares absolute times, so the clock has to start from zero before each
    // playback.
    m_clock.m_now = 0;
    ASSERT_TRUE(MPEGMoviePlay(nullptr, movie.c_str(), FALSE, FALSE));
    // The last picture is due at 1960 ms; with the pause from about 500 to 1500 it moves to about
    // 2960.
    EXPECT_GE(m_clock.m_now, 2950u) << "a second of pause adds a second";

    m_clock.m_now = 0;
    m_clock.onSleep = [&](ULONGLONG now) {
        if (now >= 300)
            MPEGMovieExit();
    };
    // A movie that is ended early still answers true. The exit is asked for from 300 ms on, and
    // playback has to return before 400.
    ASSERT_TRUE(MPEGMoviePlay(nullptr, movie.c_str(), FALSE, FALSE));
    EXPECT_LT(m_clock.m_now, 400u);
}

TEST_F(MediaLibrary, MovieSoundGoesToTheMixerOnlyWhenAsked)
{
    const std::string movie = m_dir.File("movie.mpg");
    ASSERT_TRUE(WriteMpegMovie(movie, SplitMovie(160, 120)));
    for (BOOL sound : {FALSE, TRUE}) {
        size_t queued = 0;
        MPEGMovieSetVornMsgLoop(+[]() {});
        // Keeps the largest amount seen at any sleep, since the queue is empty again once the
        // movie has ended.
        m_clock.onSleep = [&](ULONGLONG) { queued = std::max(queued, GetAudioMixer().GetMovieAudioQueued()); };
        ASSERT_TRUE(MPEGMoviePlay(nullptr, movie.c_str(), FALSE, sound));
        // The test renders nothing while the movie runs, so the sound piles up in the mixer and
        // has to pass 22050.
        if (sound)
            EXPECT_GT(queued, static_cast<size_t>(kRate / 2));
        else
            EXPECT_EQ(queued, 0u);
        EXPECT_EQ(GetAudioMixer().GetMovieAudioQueued(), 0u) << "nothing is left behind";
    }
}

TEST_F(MediaLibrary, DamagedMoviesAnswerFalseOrEndCleanly)
{
    const std::string good = m_dir.File("good.mpg");
    ASSERT_TRUE(WriteMpegMovie(good, SplitMovie(160, 120)));
    TempDir::WriteText(m_dir.File("empty.mpg"), "");
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("head.mpg"), 30));
    ASSERT_TRUE(WriteTruncatedCopy(good, m_dir.File("cut.mpg"), 20000));
    ASSERT_TRUE(WriteFlippedCopy(good, m_dir.File("flipped.mpg"), 100, 11));
    MPEGMovieSetVornMsgLoop(+[]() {});
    for (const char* name : {"missing.mpg", "empty.mpg", "head.mpg"})
        EXPECT_FALSE(MPEGMoviePlay(nullptr, m_dir.File(name).c_str(), FALSE, TRUE)) << name;
    // Whether these two play at all is left open, so the answer is not checked. What counts is
    // that the call returns within five seconds on the clock and leaves no movie playing.
    for (const char* name : {"cut.mpg", "flipped.mpg"}) {
        m_clock.m_now = 0;
        MPEGMoviePlay(nullptr, m_dir.File(name).c_str(), FALSE, TRUE);
        EXPECT_FALSE(MPEGMovieIsPlaying()) << name;
        EXPECT_LT(m_clock.m_now, 5000u) << name;
    }
}

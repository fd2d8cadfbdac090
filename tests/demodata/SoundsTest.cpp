// The demo data's effects, music and movies, under the sound tables' names,
// played through the game's media libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/media/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/reroviro/Reroviro.h"
#include "platform/rivivuz/Rivivuz.h"
#include "platform/viroro/Viroro.h"
#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScopedAppFolders.h"
#include "tools/demodata/Sounds.h"

namespace {

// Renders the next frames from the mixer and returns the largest absolute sample. It also moves
// playback forward by that many frames, which the music test uses on its own.
float Peak(int frames)
{
    // Two samples for each frame, one for each of the two channels.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    GetAudioMixer().RenderFrames(out.data(), frames);
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

class DemoSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With manual rendering the mixer produces sound when Peak asks for it, so the result does
        // not depend on an audio device or on timing.
        GetAudioMixer().SetManualRender(true);
        SetWindowBackend(&backend);
        MPEGMovieSetVornMsgLoop(nullptr);
    }
    void TearDown() override
    {
        WmaAudioTerminate();
        // The device is created by the effects test alone; in the other tests it is still null
        // here.
        if (device)
            DSoundTerminate(device);
        SetWindowBackend(nullptr);
    }

    ScopedAppFolders folders {DemoDataCopy::SourceFolder() + "/", DemoDataCopy::ProgramSourceFolder() + "/"};
    CHeadlessBackend backend;
    // Declared before the scoped clock, which takes its address and must be gone before it.
    CManualClock clock; // each sleep moves it on: a movie plays through at once
    CScopedClock scopedClock {&clock};
    HDSDEVICE device = nullptr;
};

TEST_F(DemoSoundsTest, EveryEffectOpensAndSounds)
{
    device = DSoundInitialize(nullptr, 0);
    ASSERT_NE(device, nullptr);
    for (int effect = 0; effect < CSoundManager::kEffectCount; ++effect) {
        CString path;
        ASSERT_TRUE(GetEffectFileName(effect, path));
        HDSBUFFER buffer = DSoundOpen(device, path.GetString(), 0);
        ASSERT_NE(buffer, nullptr) << path.GetString();
        ASSERT_TRUE(DSoundPlay(buffer, FALSE));
        EXPECT_GT(Peak(1024), 0.05f) << path.GetString();
        // Closed before the next effect opens, so each peak is measured from one effect by itself.
        DSoundClose(buffer);
    }
}

TEST_F(DemoSoundsTest, EveryTrackPlaysATuneOfItsLength)
{
    ASSERT_TRUE(WmaAudioInitialize(nullptr));
    ASSERT_TRUE(WmaAudioOpen());
    for (int track = 0; track < CSoundManager::kTrackCount; ++track) {
        CString path;
        GetDataPath(GetMusicFileName(track), path);
        ASSERT_TRUE(WmaAudioPlay(path.GetString(), FALSE)) << path.GetString();
        // 8192 frames are a little under a fifth of a second at 44100 frames a second, so a tune
        // must be audible almost from its start.
        EXPECT_GT(Peak(8192), 0.1f) << path.GetString();
        ASSERT_TRUE(WmaAudioStop(0, 0));
    }
    CString path;
    GetDataPath(GetMusicFileName(0), path);
    ASSERT_TRUE(WmaAudioPlay(path.GetString(), FALSE));
    const int frames = static_cast<int>(demodata::kTuneNotes * demodata::kTuneNoteSeconds * 44100);
    // Renders in steps of 4096 and ignores the peaks. The last step can overshoot the mark by up
    // to 4095 frames, which still leaves about 0.9 seconds of the tune.
    for (int done = 0; done < frames - 44100; done += 4096)
        Peak(4096);
    EXPECT_TRUE(WmaAudioIsPlaying()) << "the tune is still playing a second before its end";
}

TEST_F(DemoSoundsTest, EveryMovieOpens)
{
    for (int movie = 0; movie < CSoundManager::kMovieCount; ++movie) {
        CString path;
        GetDataPath(GetMovieFileName(movie), path);
        // The game's path is in Windows form and has to be mapped to the host's before the
        // standard library can open it.
        FILE* f = std::fopen(MapWindowsPath(path.GetString()).c_str(), "rb");
        ASSERT_NE(f, nullptr) << path.GetString();
        std::fclose(f);
    }
    // The first one plays through on the clock.
    CString first;
    GetDataPath(GetMovieFileName(0), first);
    // The clock moves only when something sleeps on it, so the difference afterwards is the time
    // the player waited while showing the movie.
    const ULONGLONG start = clock.m_now;
    ASSERT_TRUE(MPEGMoviePlay(nullptr, first.GetString(), FALSE, FALSE));
    EXPECT_GE(clock.m_now - start, 1900u);
    // The call returned after the movie had ended, not while it was still running.
    EXPECT_FALSE(MPEGMovieIsPlaying());
}

} // namespace

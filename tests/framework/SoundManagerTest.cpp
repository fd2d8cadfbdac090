// The sound manager and its engine on the dummy audio driver: music tracks,
// fades, conversions, positional effects, snapshots, preloads and the
// settings that switch music and effects on and off.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/framework/SoundFixture.h"

namespace {

class SoundManagerTest : public SoundFixture {
protected:
    void StartSound()
    {
        // FALSE means that a failed start shows no message; the checks below catch it instead.
        m_sound.ApplySoundSettings(FALSE);
        ASSERT_TRUE(m_sound.GetEngine().IsMusicOpen());
        ASSERT_TRUE(m_sound.GetEngine().IsEffectsOpen());
    }
};

// The audio output cannot be opened while this is in place.
class ScopedNoAudio {
public:
    // SDL reads its driver name from this variable. The old value is copied before setenv, which
    // may invalidate the pointer from getenv.
    ScopedNoAudio()
    {
        if (const char* value = std::getenv("SDL_AUDIODRIVER"))
            m_previous = value;
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    ~ScopedNoAudio()
    {
        // An empty copy means there was no value to bring back, so the variable is removed.
        if (m_previous.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", m_previous.c_str(), 1);
    }

private:
    std::string m_previous;
};

} // namespace

TEST_F(SoundManagerTest, VolumesAndPansTurnIntoTheLibrariesLevels)
{
    // The level is 1000 * ln(percent / 100), cut toward zero: 50 gives -693 and 10 gives -2302.
    // The logarithm has no value at 0, so -10000 stands for silence, and percentages outside
    // 0..100 are clamped.
    struct Case {
        int percent;
        LONG level;
    } volumes[] = {{0, -10000}, {50, -693}, {100, 0}, {10, -2302}, {-5, -10000}, {150, 0}};
    for (const Case& c : volumes)
        EXPECT_EQ(VolumeToDecibels(c.percent), c.level) << c.percent;
    // Pan uses the same curve on the side being turned down: 50 leaves half, hence 693. The sign
    // gives the direction, and values beyond 100 are clamped.
    struct PanCase {
        int pan;
        LONG library;
    } pans[] = {{50, 693}, {-50, -693}, {0, 0}, {100, 10000}, {-100, -10000}, {300, 10000}};
    for (const PanCase& c : pans)
        EXPECT_EQ(PanToLibraryPan(c.pan), c.library) << c.pan;
}

TEST_F(SoundManagerTest, TrackTwentySixIsTheFirstFileAndOutsideTheTableStops)
{
    MakeMusic(26);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(26, TRUE));
    EXPECT_STREQ(m_sound.GetEngine().GetMusicFile(), "BGM\\BGM_00.WMA");
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 26);

    const ULONGLONG before = m_clock.m_slept;
    // A track number outside the table is a request for silence, so it succeeds although nothing
    // plays afterwards.
    EXPECT_TRUE(m_sound.PlayMusic(-1, TRUE));
    EXPECT_FALSE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), -1);
    EXPECT_EQ(m_clock.m_slept - before, 30u * 33u) << "the music faded out over 30 steps";
    // ChangeMusic returns the track that was current before the call, here none.
    EXPECT_EQ(m_sound.ChangeMusic(27, TRUE), -1);
}

TEST_F(SoundManagerTest, SameTrackAndLoopFlagDoesNotRestart)
{
    MakeMusic(3);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(3, TRUE));
    RenderMilliseconds(500);
    // An equal request returns success but leaves the playback alone. A restart would put the
    // position back to 0, well under the 490 checked for.
    ASSERT_TRUE(m_sound.PlayMusic(3, TRUE));
    EXPECT_GE(m_sound.GetMusicPosition(), 490u) << "still the first playback";
    ASSERT_TRUE(m_sound.PlayMusic(3, FALSE));
    EXPECT_EQ(m_sound.GetMusicPosition(), 0u) << "another loop flag starts it again";
    EXPECT_FALSE(m_sound.GetEngine().GetMusicLoop());
}

TEST_F(SoundManagerTest, TuneThatHasEndedIsNoLongerCurrentAndPlaysAgainWhenAsked)
{
    MakeMusic(3, 0.5);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(3, FALSE));
    // Rendering twice the tune's length takes it past its end.
    RenderMilliseconds(1000);
    ASSERT_FALSE(m_sound.IsMusicPlaying());
    // If the ended tune still counted as current, the same request below would be taken for one
    // already playing and nothing would be heard.
    EXPECT_EQ(m_sound.GetCurrentMusic(), -1);
    ASSERT_TRUE(m_sound.PlayMusic(3, FALSE));
    EXPECT_TRUE(m_sound.IsMusicPlaying()) << "heard a second time";
    EXPECT_EQ(m_sound.GetCurrentMusic(), 3);
}

TEST_F(SoundManagerTest, MissingTrackFailsLeavesNoTrackCurrentAndChangeMusicThenStops)
{
    MakeMusic(1);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(1, FALSE));
    // No file was made for track 2. The fade-out comes before the new file is opened, so a failure
    // leaves silence and not the old track.
    EXPECT_FALSE(m_sound.PlayMusic(2, FALSE));
    EXPECT_FALSE(m_sound.IsMusicPlaying()) << "the old track faded out before the change failed";
    EXPECT_EQ(m_sound.GetCurrentMusic(), -1);
    EXPECT_EQ(m_sound.ChangeMusic(1, FALSE), -1);
    EXPECT_TRUE(m_sound.IsMusicPlaying()) << "the old track asked for again plays";
    // The return value names the track that was playing, even though the new one has no file and
    // the music ends up stopped.
    EXPECT_EQ(m_sound.ChangeMusic(5, TRUE), 1);
    EXPECT_EQ(m_sound.GetCurrentMusic(), -1);
    EXPECT_FALSE(m_sound.IsMusicPlaying());
}

// Each request takes the start position set before it, whether it plays a
// track or not: the next track starts from the top.
TEST_F(SoundManagerTest, StartPositionAppliesOnlyToTheRequestItWasSetFor)
{
    MakeMusic(4, 3.0);
    MakeMusic(5, 3.0);
    StartSound();
    // Each case uses up a start position of 700 in a request that does not start a track there.
    // Track 5 afterwards would begin at 700 if the value were left over.
    const struct {
        const char* request;
        std::function<void()> run;
    } cases[] = {
        {"restoring the track still playing",
            [&] {
                CMusicRecord record;
                m_sound.SaveMusicState(record);
                ASSERT_EQ(record.track, 4);
                // The record holds the position 700 of the track that is playing now, so restoring
                // it must neither restart the track nor keep 700 for a later request.
                m_sound.RestoreMusicState(record);
                EXPECT_EQ(m_sound.GetMusicPosition(), 700u) << "the playing track went on";
            }},
        {"the track still playing",
            [&] {
                m_sound.SetMusicStart(700, -1);
                EXPECT_TRUE(m_sound.PlayMusic(4, TRUE));
            }},
        {"a track outside the table",
            [&] {
                m_sound.SetMusicStart(700, -1);
                EXPECT_TRUE(m_sound.PlayMusic(-1, TRUE));
            }},
        {"a missing track",
            [&] {
                m_sound.SetMusicStart(700, -1);
                // Even a request that fails consumes the start position.
                EXPECT_FALSE(m_sound.PlayMusic(2, TRUE));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        ASSERT_TRUE(m_sound.PlayMusic(4, TRUE));
        RenderMilliseconds(700);
        c.run();
        ASSERT_TRUE(m_sound.PlayMusic(5, TRUE));
        EXPECT_EQ(m_sound.GetMusicPosition(), 0u);
        // Leaves no track current, so the next case really starts track 4 from the beginning.
        m_sound.StopMusic(0, 0);
    }
}

TEST_F(SoundManagerTest, MusicPositionFollowsTheSamplesPlayed)
{
    MakeMusic(0, 3.0);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(0, FALSE));
    // Rendering does not move the manual clock, so the position can only come from the samples
    // handed out.
    RenderMilliseconds(1000);
    EXPECT_EQ(m_sound.GetMusicPosition(), 1000u);
    RenderMilliseconds(250);
    EXPECT_EQ(m_sound.GetMusicPosition(), 1250u);
}

TEST_F(SoundManagerTest, NewTrackFadesTheOldOneOutLogarithmicallyFirst)
{
    MakeMusic(0);
    MakeMusic(1);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(0, TRUE));
    std::vector<LONG> levels;
    // The fade waits once after each level it sets, so sampling at every sleep records the whole
    // curve.
    m_clock.onSleep = [&](ULONGLONG) {
        LONG level = 0;
        m_sound.GetEngine().GetMusicLevel(&level);
        levels.push_back(level);
    };
    const ULONGLONG before = m_clock.m_slept;
    ASSERT_TRUE(m_sound.PlayMusic(1, TRUE));
    // The callback refers to locals of this test while the clock outlives them, so it must be
    // removed before the body ends.
    m_clock.onSleep = nullptr;
    ASSERT_EQ(levels.size(), 30u);
    // Volume falls evenly in 30 parts and is turned into a logarithmic level: step 0 gives 0, step
    // 15 gives -693 and step 29 gives -3401. The last step stays above silence, and the track is
    // stopped after it.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(levels[static_cast<size_t>(k)], static_cast<LONG>(std::trunc(1000.0 * std::log(1.0 - k / 30.0))))
            << k;
    EXPECT_EQ(m_clock.m_slept - before, 990u);
    EXPECT_STREQ(m_sound.GetEngine().GetMusicFile(), "BGM\\BGM_02.WMA");
    // Starts at -1, so the 0 checked below must have been written by the call.
    LONG level = -1;
    ASSERT_TRUE(m_sound.GetEngine().GetMusicLevel(&level));
    EXPECT_EQ(level, 0) << "the new track plays at the music volume";
}

TEST_F(SoundManagerTest, FadesMoveTheMusicLevelInStepsOfThirtyThreeMilliseconds)
{
    MakeMusic(0);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(0, TRUE));
    // Ten steps of 33 ms make the 330 checked below. Starting the track added nothing to the
    // clock, as there was no older one to fade out.
    m_sound.FadeMusicDown(10, -4000);
    LONG level = 0;
    m_sound.GetEngine().GetMusicLevel(&level);
    EXPECT_EQ(level, -4000);
    EXPECT_EQ(m_clock.m_slept, 330u);
    std::vector<LONG> levels;
    m_clock.onSleep = [&](ULONGLONG) {
        LONG now = 0;
        m_sound.GetEngine().GetMusicLevel(&now);
        levels.push_back(now);
    };
    // Four steps have five levels, both ends included: from the present -4000 up to -693, the
    // level of 50 percent.
    m_sound.FadeMusicTo(4, 50);
    ASSERT_EQ(levels.size(), 5u) << "n + 1 levels, each followed by a wait";
    EXPECT_EQ(levels.front(), -4000);
    EXPECT_EQ(levels.back(), -693);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    m_clock.onSleep = nullptr;

    m_sound.SetActive(FALSE);
    m_sound.FadeMusicDown(5, -10000);
    m_sound.GetEngine().GetMusicLevel(&level);
    EXPECT_EQ(level, -10000) << "silent while in the background";
    EXPECT_EQ(levels.size(), 5u) << "no fade while inactive";
    // Coming back uses the music volume, still 100 percent, and not the -693 that the fade had
    // reached: a fade changes the level but not the setting.
    m_sound.SetActive(TRUE);
    m_sound.GetEngine().GetMusicLevel(&level);
    EXPECT_EQ(level, 0) << "back at the music volume";
}

TEST_F(SoundManagerTest, ThirdCopyOfAPositionalEffectIsRefused)
{
    MakeEffect(10);
    MakeEffect(31);
    StartSound();
    // The limit of two copies holds wherever they are heard: the third lies far from both and is
    // still refused.
    EXPECT_GE(m_sound.PlayEffectAt(10, POINT {100, 100}, -1, FALSE), 0);
    EXPECT_GE(m_sound.PlayEffectAt(10, POINT {900, 100}, -1, FALSE), 0);
    EXPECT_EQ(m_sound.PlayEffectAt(10, POINT {500, 500}, -1, FALSE), -1);

    // Effects 30..47 also keep apart from a copy at nearly the same pan.
    EXPECT_GE(m_sound.PlayEffectAt(31, POINT {500, 300}, -1, FALSE), 0);
    EXPECT_EQ(m_sound.PlayEffectAt(31, POINT {505, 300}, -1, FALSE), -1);
    // This second copy is accepted because its pan is far from the first, which shows that the
    // refusal above came from nearness and not from the number of copies.
    EXPECT_GE(m_sound.PlayEffectAt(31, POINT {1000, 300}, -1, FALSE), 0);
}

TEST_F(SoundManagerTest, PointOnePixelOutsideTheWidenedAreaPlaysNothing)
{
    MakeEffect(12);
    StartSound();
    FakeMainMapView view;
    // The visible area is widened by a tenth on each side: 1024 / 10 = 102 and 768 / 10 = 76. With
    // exclusive far edges, the last points heard are x 2024 + 102 - 1 = 2125 and y 1268 + 76 - 1 =
    // 1343.
    view.visible = {1000, 500, 2024, 1268}; // heard from (898, 424) to (2125, 1343)
    SetMainMapView(&view);
    const POINT outside[] = {{897, 800}, {2126, 800}, {1500, 423}, {1500, 1344}};
    for (POINT p : outside) {
        EXPECT_EQ(m_sound.PlayEffectAt(12, p, -1, FALSE), -1) << p.x << "," << p.y;
        for (int c = 0; c < CSoundManager::kChannelCount; ++c)
            EXPECT_FALSE(m_sound.IsChannelPlaying(c));
    }
    const POINT inside[] = {{898, 800}, {2125, 800}, {1500, 424}, {1500, 1343}};
    for (POINT p : inside) {
        const int channel = m_sound.PlayEffectAt(12, p, -1, FALSE);
        EXPECT_GE(channel, 0) << p.x << "," << p.y;
        // Without this the two-copy limit would refuse the third point for a reason that has
        // nothing to do with its position.
        m_sound.StopEffect(channel, 0);
    }
    int pan = 0, volume = 0;
    // At the left end of the widened area the pan is fully left and the volume has dropped to
    // half. The middle, (1000 + 2024) / 2 = 1512, gives pan 0 and full volume.
    ASSERT_TRUE(m_sound.GetPositionalPanVolume(POINT {898, 0 + 800}, pan, volume));
    EXPECT_EQ(pan, -100);
    EXPECT_EQ(volume, 50);
    ASSERT_TRUE(m_sound.GetPositionalPanVolume(POINT {1512, 800}, pan, volume));
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(volume, 100);
}

TEST_F(SoundManagerTest, AllChannelsBusyWithoutPositionalOnesGivesChannelTwelve)
{
    MakeEffect(5);
    MakeEffect(7);
    StartSound();
    // Fills channels 0..12 with loops that have no position, so there is no free or positional
    // channel to choose.
    for (int c = 0; c < CSoundManager::kChannelCount; ++c)
        ASSERT_TRUE(m_sound.PlayEffect(c, 5, TRUE));
    EXPECT_EQ(m_sound.PickEffectChannel(), 12);
    // The fallback channel is really taken over: the looping effect on 12 gives way to the new
    // one.
    EXPECT_EQ(m_sound.PlayEffectAt(7, POINT {512, 384}, -1, FALSE), 12);
    // Now channel 12 is positional but loops not: the oldest such is taken.
    ASSERT_TRUE(m_sound.PlayEffect(12, 5, TRUE));
    EXPECT_EQ(m_sound.PickEffectChannel(), 12);
}

TEST_F(SoundManagerTest, KeyedEffectsFollowTheirObjectAndStopWhenItGoes)
{
    MakeEffect(33);
    MakeEffect(34);
    StartSound();
    FakeMainMapView view;
    view.keys = {{(22 << 16) | 4, POINT {100, 300}}};
    SetMainMapView(&view);
    // The key packs two numbers, 22 in the high word and 4 in the low one. The map view must know
    // the same value to give the sound a position.
    const int key = (22 << 16) | 4;
    const int channel = m_sound.PlayEffectAt(33, POINT {100, 300}, key, TRUE);
    ASSERT_GE(channel, 0);
    const LONG leftPan = m_sound.GetEngine().GetChannelPan(channel);
    // The call returns the running channel instead of -1, so the caller still gets a channel it
    // can use, but effect 33 goes on and 34 is not started.
    EXPECT_EQ(m_sound.PlayEffectAt(34, POINT {100, 300}, key, TRUE), channel)
        << "a looping effect of the same family and key is kept";
    EXPECT_EQ(m_sound.GetEngine().GetChannelEffect(channel), 33);

    view.keys[0].second = POINT {900, 300};
    // Moving the object changes nothing until this call, which asks the map view for the position
    // again. With -1 the keyed effect is included without naming its key.
    m_sound.UpdatePositionalEffects(-1);
    EXPECT_GT(m_sound.GetEngine().GetChannelPan(channel), leftPan) << "the sound moved to the right";
    m_sound.SetGroupVolumeA(50);
    // Half volume alone is -693, so the level must lie below -600 whatever the position takes off
    // in addition.
    EXPECT_LT(m_sound.GetEngine().GetChannelLevel(channel), -600);

    view.keys.clear();
    // The view no longer finds the key, and an effect that has lost its object is stopped rather
    // than left at its last position.
    m_sound.UpdatePositionalEffects(key);
    EXPECT_FALSE(m_sound.IsChannelPlaying(channel)) << "the object is gone";

    view.keys = {{key, POINT {500, 300}}};
    ASSERT_GE(m_sound.PlayEffectAt(33, POINT {500, 300}, key, TRUE), 0);
    // With -1 the effect stops although its own key is not named.
    m_sound.StopEffectsByKey(-1, 0);
    for (int c = 0; c < CSoundManager::kChannelCount; ++c)
        EXPECT_FALSE(m_sound.IsChannelPlaying(c));
}

TEST_F(SoundManagerTest, SnapshotRestartsLoopingEffectsOnly)
{
    MakeEffect(5);
    // Four times the usual length, so the one-shot effect is still playing when the state is saved
    // and its absence later is due to the restore.
    MakeEffect(6, 22050 * 4);
    MakeEffect(8);
    StartSound();
    m_sound.SetChannelVolume(0, 50);
    m_sound.SetChannelPan(0, -30);
    ASSERT_TRUE(m_sound.PlayEffect(0, 5, TRUE));
    ASSERT_TRUE(m_sound.PlayEffect(1, 6, FALSE));
    ASSERT_TRUE(m_sound.PlayEffect(2, 5, TRUE));
    // A paused loop has to be recorded as paused; otherwise the restore would make it audible.
    ASSERT_TRUE(m_sound.GetEngine().PauseChannel(2, TRUE));
    ASSERT_TRUE(m_sound.PlayAmbientEffect(8, TRUE));
    CSoundSnapshot snapshot;
    m_sound.SaveState(snapshot);
    ASSERT_TRUE(snapshot.valid);

    m_sound.StopAllEffects();
    // Changed after saving, so the 50 found below can only come from the snapshot.
    m_sound.SetChannelVolume(0, 100);
    m_sound.RestoreState(snapshot);
    EXPECT_TRUE(m_sound.IsChannelPlaying(0));
    EXPECT_TRUE(m_sound.IsChannelLooping(0));
    EXPECT_EQ(m_sound.GetChannelVolume(0), 50);
    EXPECT_EQ(m_sound.GetEngine().GetChannelLevel(0), -693);
    EXPECT_EQ(m_sound.GetEngine().GetChannelPan(0), PanToLibraryPan(-30));
    EXPECT_FALSE(m_sound.IsChannelPlaying(1)) << "a one-shot effect is not restarted";
    EXPECT_TRUE(m_sound.GetEngine().IsChannelPausing(2)) << "paused again";
    EXPECT_TRUE(m_sound.GetEngine().IsChannelPlaying(CSoundManager::kAmbientChannel));
}

TEST_F(SoundManagerTest, SaveAllSilencesAndRestoreAllBringsBackMusicAndLoops)
{
    MakeMusic(4, 3.0);
    MakeEffect(5);
    StartSound();
    ASSERT_TRUE(m_sound.PlayMusic(4, TRUE));
    ASSERT_TRUE(m_sound.PlayEffect(3, 5, TRUE));
    RenderMilliseconds(700);
    // Unlike SaveState, which only records, this also stops the music and the effects. The manager
    // keeps the record itself, so RestoreAll needs no argument.
    m_sound.SaveAll(TRUE);
    EXPECT_FALSE(m_sound.IsMusicPlaying());
    EXPECT_FALSE(m_sound.IsChannelPlaying(3));
    m_sound.RestoreAll();
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 4);
    EXPECT_TRUE(m_sound.GetEngine().GetMusicLoop());
    // Nothing is rendered between saving and this check, so the position must match exactly.
    EXPECT_EQ(m_sound.GetMusicPosition(), 700u) << "the music goes on where it was";
    EXPECT_TRUE(m_sound.IsChannelPlaying(3));
}

TEST_F(SoundManagerTest, SpareAndAmbientChannelsStayOutsideTheNumberedOnes)
{
    MakeEffect(9, 22050 * 2);
    StartSound();
    // There are three spare channels, 13 to 15, so the fourth request finds them all busy and
    // still succeeds.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_sound.PlayEffectOnSpareChannel(9));
    for (int c : {13, 14, 15})
        EXPECT_TRUE(m_sound.GetEngine().IsChannelPlaying(c));
    for (int c = 0; c < CSoundManager::kChannelCount; ++c)
        EXPECT_FALSE(m_sound.IsChannelPlaying(c));
    // The general volume reaches the numbered channels and also the ambient one, whose level below
    // is that of 10 percent.
    m_sound.SetEffectVolume(10);
    EXPECT_EQ(m_sound.GetChannelVolume(7), 10);
    ASSERT_TRUE(m_sound.PlayAmbientEffect(9, TRUE));
    EXPECT_EQ(m_sound.GetEngine().GetChannelLevel(CSoundManager::kAmbientChannel), -2302);
    // Channel 13 exists in the engine but is refused here, which keeps callers off the spare and
    // ambient channels.
    EXPECT_FALSE(m_sound.PlayEffect(13, 9, FALSE)) << "the game's channels are 0..12";
    EXPECT_FALSE(m_sound.PlayEffect(0, 170, FALSE));
}

TEST_F(SoundManagerTest, EffectsOutsideThePreloadSetPlayFromTheirFiles)
{
    MakeEffect(5);
    MakeEffect(6);
    MakeEffect(7);
    StartSound();
    // 200 is no effect of the table. It is passed over and does not make the whole call fail.
    const int set[] = {5, 6, 200};
    ASSERT_TRUE(m_sound.SetPreloadEffects(set, 3));
    CString path;
    // Deleting the files separates the two sources: a preloaded effect can still play, while one
    // outside the set has nothing to read.
    for (int e : {5, 7}) {
        GetEffectFileName(e, path);
        std::string file(path.GetString());
        std::replace(file.begin(), file.end(), '\\', '/');
        std::remove(file.c_str());
    }
    EXPECT_TRUE(m_sound.PlayEffect(0, 5, FALSE)) << "played from memory";
    EXPECT_FALSE(m_sound.PlayEffect(1, 7, FALSE)) << "not preloaded: read from its file, now gone";
}

TEST_F(SoundManagerTest, MissingPreloadDropsOnlyItself)
{
    MakeEffect(5);
    StartSound();
    // Effect 6 has no file yet. The preload still succeeds, with 5 alone in memory.
    const int set[] = {5, 6};
    ASSERT_TRUE(m_sound.SetPreloadEffects(set, 2));
    MakeEffect(6); // appears after the preload: 6 left the set and plays from its file
    CString path;
    GetEffectFileName(5, path);
    std::string file(path.GetString());
    std::replace(file.begin(), file.end(), '\\', '/');
    std::remove(file.c_str());
    EXPECT_TRUE(m_sound.PlayEffect(0, 5, FALSE)) << "5 stayed preloaded";
    EXPECT_TRUE(m_sound.PlayEffect(1, 6, FALSE));
    // Frees the copy in memory, so effect 5 depends on its file again, which was deleted above.
    m_sound.UnloadEffects();
    EXPECT_FALSE(m_sound.PlayEffect(0, 5, FALSE)) << "unloaded: only the missing file is left";
}

TEST_F(SoundManagerTest, SettingsSwitchTheEnginesAndAreWrittenBack)
{
    m_settings = FakeSoundSettings {};
    m_settings.bgm = 0;
    m_settings.sound = 1;
    m_settings.movie = 0;
    m_sound.ApplySoundSettings(TRUE);
    EXPECT_FALSE(m_sound.GetEngine().IsMusicOpen());
    EXPECT_TRUE(m_sound.GetEngine().IsEffectsOpen());
    m_settings.bgm = 1;
    m_settings.sound = 0;
    // Applying again works on a running manager: it opens the music that was off and closes the
    // effects that were on, with no shutdown in between.
    m_sound.ApplySoundSettings(TRUE);
    EXPECT_TRUE(m_sound.GetEngine().IsMusicOpen());
    EXPECT_FALSE(m_sound.GetEngine().IsEffectsOpen());
    // Reports were asked for with TRUE, but switching a part off by its setting is not a failure
    // and shows none.
    EXPECT_TRUE(m_app->m_messages.empty());
    EXPECT_FALSE(m_sound.PlayEffect(0, 5, FALSE)) << "silent without the effect device";
}

TEST_F(SoundManagerTest, FailingStartSwitchesTheSettingOffAndTellsThePlayerWhenAsked)
{
    // Must be in place before the settings are applied, since that is when the output is opened.
    // The destructor restores the driver even if an ASSERT leaves the test early.
    ScopedNoAudio noAudio;
    m_sound.ApplySoundSettings(TRUE);
    EXPECT_EQ(m_settings.bgm, 0);
    EXPECT_EQ(m_settings.sound, 0);
    EXPECT_EQ(m_settings.movie, 1) << "movies keep their switch";
    // An ASSERT, because the lines below index both messages. Music and effects fail separately,
    // and music reports first.
    ASSERT_EQ(m_app->m_messages.size(), 2u);
    EXPECT_EQ(m_app->m_messages[0].first, "BGM初始化失敗，\n無法以現在的環境設定演奏BGM。");
    EXPECT_EQ(m_app->m_messages[0].second, MB_ICONERROR);
    EXPECT_EQ(m_app->m_messages[1].first, "音效初始化失敗，\n無法以現在的環境設定發出音效。");
    EXPECT_FALSE(m_sound.PlayMusic(0, TRUE));

    // The failed start has switched both off, so they are turned on again; otherwise the second
    // call would have nothing to open and could not fail.
    m_settings.bgm = m_settings.sound = 1;
    m_sound.ApplySoundSettings(FALSE);
    EXPECT_EQ(m_settings.bgm, 0);
    EXPECT_EQ(m_settings.sound, 0);
    EXPECT_EQ(m_app->m_messages.size(), 2u) << "no report asked";
}

TEST_F(SoundManagerTest, InitRefusesNoWindow)
{
    CSoundManager other;
    EXPECT_FALSE(other.Init(nullptr));
    // A refused Init leaves no window behind in the manager.
    EXPECT_EQ(other.GetWindow(), nullptr);
}

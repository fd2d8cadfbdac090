// The base scene view: the frame pump on the injected clock, the screen
// fade it drives, its objects, and the helpers of its module.
#include "tests/framework/PresentFixture.h"

#include "framework/draw/PictureArchive.h"
#include "framework/media/SoundManager.h"
#include "framework/media/SoundServices.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/dialog/VornView.h"
#include "ui/motion/MotionVO.h"

namespace {

// Records the lateness and the update-lock count at the start of each tick, then lets the base
// class do its own work, so motion objects still advance in these tests.
class CTickingView : public CVornView {
public:
    void OnTick(DWORD late) override
    {
        ticks.push_back(late);
        locksDuringTick.push_back(m_nLockCount);
        CVornView::OnTick(late);
    }
    std::vector<DWORD> ticks;
    std::vector<int> locksDuringTick;
};

class VornViewTest : public ScreenFixture {
protected:
    // Set the clock before calling this: the first due time comes from the clock, so a view made
    // at 1000 is due at 1000 and ticks at its first pump.
    CTickingView* View()
    {
        auto* view = MakeView<CTickingView>(RECT {0, 0, 1024, 768});
        view->OnInitialUpdate();
        return view;
    }
};

// A clock that moves one millisecond at every reading, as time passes on its
// own while the pump yields with zero-length sleeps.
class CSteppingClock : public CManualClock {
public:
    ULONGLONG NowMilliseconds() override { return ++m_now; }
};

// Counts the movie switch reads: every movie the manager is asked to play reads it once.
class CountingSoundSettings : public ISoundSettings {
public:
    int GetPlayBGM() override { return 0; }
    int GetPlaySound() override { return 0; }
    int GetPlayMovie() override
    {
        ++movieReads;
        return 0;
    }
    void SetPlayBGM(int) override { }
    void SetPlaySound(int) override { }
    void SetPlayMovie(int) override { }
    int movieReads = 0;
};

} // namespace

TEST_F(VornViewTest, LateTickCarriesTheMissedFramesAndKeepsTheGrid)
{
    m_clock.m_now = 1000;
    CTickingView* view = View();
    ASSERT_EQ(view->GetFrameInterval(), 100u) << "every scene view ticks every 100 ms";
    ASSERT_EQ(view->GetNextFrameTime(), 1000u);
    // At 250 ms past the due time, two whole frames have been missed. One tick makes up for both
    // by carrying 2, and the next due time is 1000 + 3 * 100 = 1300, not 1250 + 100, so the grid
    // does not drift.
    m_clock.m_now = 1250;
    EXPECT_EQ(view->PumpFrames(), 1);
    EXPECT_EQ(view->ticks, std::vector<DWORD> {2});
    EXPECT_EQ(view->GetNextFrameTime(), 1300u);
    EXPECT_EQ(view->locksDuringTick, std::vector<int> {1}) << "the tick runs inside an update lock";
    EXPECT_EQ(view->m_nLockCount, 0);
}

TEST_F(VornViewTest, TickExactlyOnTimeIsNotLate)
{
    m_clock.m_now = 1000;
    CTickingView* view = View();
    view->PumpFrames();
    EXPECT_EQ(view->ticks, std::vector<DWORD> {0});
    EXPECT_EQ(view->GetNextFrameTime(), 1100u);
}

TEST_F(VornViewTest, ViewThatDoesNotTickNeitherTicksNorSleeps)
{
    CTickingView* view = View();
    view->SetFrameInterval(0);
    const ULONGLONG slept = m_clock.m_slept;
    EXPECT_EQ(view->PumpFrames(), 0);
    EXPECT_TRUE(view->ticks.empty());
    EXPECT_EQ(m_clock.m_slept, slept);
}

TEST_F(VornViewTest, WaitingSleepsAMillisecondAtMostOnceIn30)
{
    m_clock.m_now = 1000;
    CTickingView* view = View();
    view->PumpFrames(); // the tick due now
    const ULONGLONG slept = m_clock.m_slept;
    // Until the next tick at 1100 every pass yields; the manual clock moves
    // only by the 1 ms sleeps and by the test.
    int passes = 0;
    // The cap of 1000 passes keeps a pump that never ticks from hanging the test. Each pass moves
    // the clock by at least 1 ms, so the tick at 1100 comes within about 100 passes.
    while (view->ticks.size() == 1 && passes < 1000) {
        view->PumpFrames();
        m_clock.Advance(1);
        ++passes;
    }
    EXPECT_EQ(view->ticks.size(), 2u);
    // Each sleep lasts 1 ms, so the milliseconds slept are also the number of sleeps; 100 / 30
    // gives about three, and the limit of four leaves room for one at the edge.
    const ULONGLONG sleeps = m_clock.m_slept - slept;
    EXPECT_GE(sleeps, 1u);
    EXPECT_LE(sleeps, 4u) << "about 100 ms of waiting, a 1 ms sleep in every 30";
}

TEST_F(VornViewTest, PumpKeepsTickingOnItsGridAcrossTheClocksWrap)
{
    m_clock.m_now = 0xFFFFFF60u;
    CTickingView* view = View();
    view->PumpFrames(); // the next tick is due at 0xFFFFFFC4
    // Taken modulo 2^32, 0x10 - 0xFFFFFFC4 is 0x4C, or 76 ms, less than one frame, so the tick
    // carries 0. A plain comparison of the two values would put 0x10 before the due time and hold
    // the tick back.
    m_clock.m_now = 0x100000010u; // the 32-bit clock has wrapped to 0x10, 76 ms after that
    view->PumpFrames();
    EXPECT_EQ(view->ticks, (std::vector<DWORD> {0, 0})) << "due across the wrap, and not late";
    // 0xFFFFFFC4 + 0x64 wraps to 0x28.
    EXPECT_EQ(view->GetNextFrameTime(), 0x28u) << "the grid of the first tick, past the wrap";
    m_clock.m_now = 0x100000020u;
    view->PumpFrames();
    EXPECT_EQ(view->ticks.size(), 2u) << "8 ms early";
    m_clock.Advance(8);
    view->PumpFrames();
    EXPECT_EQ(view->ticks.size(), 3u);
}

TEST_F(VornViewTest, TimeToTheNextFrameAcrossTheWrapAndWithoutTicking)
{
    m_clock.m_now = 0xFFFFFFF0u;
    CTickingView* view = View();
    view->PumpFrames(); // ticks; the next one is due at 0x54, past the wrap
    EXPECT_EQ(view->GetTimeToNextFrame(), 100u);
    // 0x30 is 48 ms, which leaves 100 - 48 = 52. The 60 ms added next put the clock 8 ms past the
    // due time, where a bare unsigned difference would come out huge instead of 0.
    m_clock.Advance(0x30);
    EXPECT_EQ(view->GetTimeToNextFrame(), 52u);
    m_clock.Advance(60);
    EXPECT_EQ(view->GetTimeToNextFrame(), 0u) << "overdue counts as due now";
    view->SetFrameInterval(0);
    EXPECT_EQ(view->GetTimeToNextFrame(), INFINITE);
}

TEST_F(VornViewTest, WaitingForTheNextFrameAsksTheBackendForTheTimeLeftUnlessAMessageWaits)
{
    m_clock.m_now = 1000;
    CTickingView* view = View();
    view->PumpFrames();
    MSG msg;
    // A queued message makes WaitForNextFrame return true without a wait, as the key press below
    // shows, so the paints have to go first.
    HookPumpMessages(&msg); // the paints of the new view
    // The tick at 1000 set the next one to 1100; at 1030 there are 70 ms left.
    m_clock.Advance(30);
    const int waits = m_backend.m_waits;
    EXPECT_FALSE(view->WaitForNextFrame());
    EXPECT_EQ(m_backend.m_waits, waits + 1);
    EXPECT_EQ(m_backend.m_lastWaitMs, 70u) << "until the next frame";
    EXPECT_EQ(m_clock.m_slept, 0u) << "the headless backend never waits on the manual clock";
    view->SetFrameInterval(0);
    view->WaitForNextFrame();
    EXPECT_EQ(m_backend.m_lastWaitMs, CVornView::kFrameInterval) << "a view that does not tick rests one interval";
    m_backend.KeyDown(VK_SPACE);
    EXPECT_TRUE(view->WaitForNextFrame()) << "input already there";
    EXPECT_EQ(m_backend.m_waits, waits + 2);
}

TEST_F(VornViewTest, ScreenFadeRunsToItsEndStateThroughThePump)
{
    CSteppingClock clock;
    // Installed before the view is made, so that its first due time and the pump's later readings
    // come from the same clock.
    CScopedClock scoped(&clock);
    CTickingView* view = View();
    // The result tells whether a fade ran: 1 here, but 0 for a fade-out when the screen is already
    // dark and for the unknown kind 4.
    EXPECT_EQ(view->RunScreenFade(1, kFadeDark), 1);
    EXPECT_EQ(GetFadeState(), kFadeDark);
    EXPECT_FALSE(view->ticks.empty());
    EXPECT_EQ(view->RunScreenFade(1, kFadeDark), 0) << "no fade-out from the dark";
    EXPECT_EQ(view->RunScreenFade(4, kFadeNone), 0) << "no such fade";
    EXPECT_EQ(view->RunScreenFade(3, kFadeNone), 1);
    EXPECT_EQ(GetFadeState(), kFadeNone);
}

TEST_F(VornViewTest, ScreenFadeRestsBetweenItsStepsUntilTheNextFrame)
{
    CSteppingClock clock;
    CScopedClock scoped(&clock);
    CTickingView* view = View();
    MSG msg;
    HookPumpMessages(&msg); // the paints of the new view
    ASSERT_EQ(view->RunScreenFade(1, kFadeDark), 1);
    EXPECT_GE(m_backend.m_waits, 5) << "a rest before each of the five steps after the first";
    EXPECT_LE(m_backend.m_lastWaitMs, CVornView::kFrameInterval);
    EXPECT_EQ(view->RunScreenFade(3, kFadeNone), 1);
}

TEST_F(VornViewTest, ScreenFadeEndsOnAViewThatDoesNotTick)
{
    CTickingView* view = View();
    view->SetFrameInterval(0);
    EXPECT_EQ(view->RunScreenFade(1, kFadeDark), 1);
    EXPECT_EQ(GetFadeState(), kFadeDark);
    // An end state the fade never reaches ends the run when the fade stops.
    EXPECT_EQ(view->RunScreenFade(3, kFadeDark), 1);
    EXPECT_EQ(GetFadeState(), kFadeNone);
}

TEST_F(VornViewTest, TickAdvancesMotionObjectsAndDestroyDeletesTheObjects)
{
    CMotionVO::InitPool();
    m_clock.m_now = 1000;
    CTickingView* view = View();
    auto* motion = new CMotionVO(0, 0); // finishes at its first wrap
    ASSERT_NE(motion, nullptr);
    motion->SetSteps(2, 1);
    motion->SetInterval(100);
    view->GetMotionList()->Add(motion);
    CVisualObject* still = view->AddVisualObject(nullptr, 5, 6, 7, 0x10);
    EXPECT_EQ(still->m_z, 7);
    // The motion object was added through the motion list alone, yet it counts here too: a motion
    // object sits in both lists.
    EXPECT_EQ(view->GetObjectList()->GetCount(), 2);
    // Six ticks at 100 ms, the motion's own interval, are enough to pass its first wrap. The
    // motion pointer must not be used after this loop.
    for (int i = 0; i < 6; ++i) {
        m_clock.m_now += 100;
        view->PumpFrames();
    }
    EXPECT_EQ(view->GetMotionList()->GetMotionCount(), 0) << "the finished motion object is gone";
    EXPECT_EQ(view->GetObjectList()->GetCount(), 1);
    view->SendMessage(WM_DESTROY);
    // WM_DESTROY also sets the interval to 0, which is the state of a view that does not tick.
    EXPECT_EQ(view->GetFrameInterval(), 0u);
    EXPECT_EQ(view->GetObjectList()->GetCount(), 0);
}

TEST_F(VornViewTest, PictureHooksOfTheBaseViewAndTheUnshownMainView)
{
    CVornView view;
    EXPECT_FALSE(view.RegisterPictures()) << "nothing to register";
    EXPECT_TRUE(view.LoadArchives());
    InstallMainViewPictures();
    // Passing nullptr hands back the hooks that were installed and leaves none behind, so the test
    // needs no further clean-up.
    IMainViewPictures* hooks = SetMainViewPictures(nullptr);
    ASSERT_NE(hooks, nullptr);
    // Without an application's document no view is shown under the main view id.
    EXPECT_TRUE(hooks->RegisterPictures());
    EXPECT_TRUE(hooks->LoadArchives());
}

TEST_F(VornViewTest, LoadPhasedSpriteKeepsTheGridOfAnUnregisteredPicture)
{
    ASSERT_NE(AddGreySheet(m_registry, 40, 64, 32, [](int x, int) { return x; }), nullptr);
    CPhasedSprite sprite;
    ASSERT_TRUE(LoadPhasedSprite(&sprite, 40, 2, 4, 1, 3));
    EXPECT_EQ(sprite.m_rows, 2);
    EXPECT_EQ(sprite.m_columns, 4);
    EXPECT_EQ(sprite.m_row, 1);
    EXPECT_EQ(sprite.m_column, 3);
    // The sheet is 64 pixels wide and has four columns, so one cell is 64 / 4 = 16.
    EXPECT_EQ(sprite.GetWidth(), 16);
    // Picture 41 was not added, so the load fails and the sprite keeps the grid and the id of its
    // last good load.
    EXPECT_FALSE(LoadPhasedSprite(&sprite, 41, 1, 1, 0, 0));
    EXPECT_EQ(sprite.m_columns, 4);
    EXPECT_EQ(sprite.m_pictureId, 40u);
    EXPECT_FALSE(LoadPhasedSprite(nullptr, 40, 1, 1, 0, 0));
    CPhasedSprite2 frames;
    const PictureId ids[2] = {40, 40};
    EXPECT_TRUE(SetPhasedSprite2Frames(&frames, ids, 2));
    EXPECT_FALSE(SetPhasedSprite2Frames(&frames, nullptr, 2));
}

TEST_F(VornViewTest, MoviesOutsideTheTableAreNotAskedFor)
{
    CSoundManager sound;
    CountingSoundSettings settings;
    SetSoundSettings(&settings);
    SetAppSoundManager(&sound);
    // The valid indexes run from 0 to 37, so 38 is the first one past the end, and 37 below is the
    // last that reaches the settings.
    PlayMovieByIndex(38, TRUE);
    PlayMovieByIndex(-1, TRUE);
    EXPECT_EQ(settings.movieReads, 0);
    PlayMovieByIndex(37, FALSE);
    EXPECT_EQ(settings.movieReads, 1);
    // Both globals refer to locals of this test, so they are cleared before sound and settings go
    // out of scope.
    SetAppSoundManager(nullptr);
    SetSoundSettings(nullptr);
}

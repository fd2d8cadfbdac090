// Movies played through the sound manager: when they are refused, their
// pictures on the window's frame, the music around them, and the main
// window's messages while they play.
#include "framework/draw/DIB.h"
#include "framework/draw/MemDIB.h"
#include "framework/window/WndHook.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"
#include "tests/framework/SoundFixture.h"

namespace {

class MoviePlayback : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        m_sound.ApplySoundSettings(FALSE);
    }

    // Plays the movie and answers how long it took on the clock.
    ULONGLONG TimedPlay(int movie, BOOL skippable, int* answer = nullptr)
    {
        // PlayMovie returns when the movie is over, and time passes on the test clock, so events
        // meant to happen during the movie have to be queued with m_clock.At before this call.
        const ULONGLONG start = m_clock.m_now;
        const int result = m_sound.PlayMovie(movie, skippable, 0);
        if (answer)
            *answer = result;
        return m_clock.m_now - start;
    }

    uint32_t FrameColour(const std::vector<WORD>& frame, int x, int y)
    {
        return PixelToRgb(frame[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]);
    }
};

} // namespace

TEST_F(MoviePlayback, MoviesOffOrInBackgroundAnswerOneAndLeaveTheMusic)
{
    MakeMusic(0);
    MakeMovie(1);
    ASSERT_TRUE(m_sound.PlayMusic(0, TRUE));
    // Changed without applying the settings again: the switch counts when a movie is asked for. A
    // movie skipped this way answers 1 as if played, while a refused one answers 0.
    m_settings.movie = 0;
    EXPECT_EQ(m_sound.PlayMovie(1, TRUE, 0), 1);
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 0);

    m_settings.movie = 1;
    m_sound.SetActive(FALSE);
    const int presented = m_backend.m_framesPresented;
    EXPECT_EQ(m_sound.PlayMovie(1, TRUE, 0), 1);
    EXPECT_EQ(m_backend.m_framesPresented, presented) << "nothing was shown";
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 0);
    EXPECT_TRUE(m_app->m_closeFlags.empty()) << "the close command was never touched";
}

TEST_F(MoviePlayback, MoviesWithoutANameOrFileAreRefused)
{
    // Names end at number 37, so these have none. Movie 5 below has a name but no file yet, which
    // is why its file is made after that check.
    for (int movie : {38, -1, 39, 1000})
        EXPECT_EQ(m_sound.PlayMovie(movie, TRUE, 0), 0) << movie;
    EXPECT_EQ(m_sound.PlayMovie(5, TRUE, 0), 0) << "no file in either folder";
    EXPECT_STREQ(GetMovieFileName(37), "MOVIE\\SOP_V09.MPG");
    EXPECT_EQ(GetMovieFileName(38), nullptr);
    CString path;
    MakeMovie(5);
    ASSERT_TRUE(m_sound.FindMovieFile(path, GetMovieFileName(5)));
    // EVENT01.MPG is 11 characters long, so finding it at length - 11 means that the path ends
    // with it.
    EXPECT_EQ(path.Find("EVENT01.MPG"), path.GetLength() - 11) << path.GetString();
}

TEST_F(MoviePlayback, GeneratedMoviePictureReachesTheWindowFrame)
{
    MakeMovie(1);
    std::vector<WORD> seen;
    // The frame is copied while the movie runs, since the views are shown again afterwards. If the
    // callback did not run, seen stays empty and the size check stops the test.
    m_clock.At(m_clock.m_now + 500, [&] { seen = m_backend.m_frame; });
    int answer = 0;
    const ULONGLONG took = TimedPlay(1, FALSE, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_GE(took, 1000u);
    ASSERT_EQ(seen.size(), 1024u * 768u);
    EXPECT_TRUE(ColoursNear(FrameColour(seen, 256, 384), 0xE02020, 24));
    EXPECT_TRUE(ColoursNear(FrameColour(seen, 768, 384), 0x2020E0, 24));
    EXPECT_FALSE(m_sound.IsMoviePlaying());
}

TEST_F(MoviePlayback, MusicResumesOnItsTrackAndLoopFlagAfterTheMovie)
{
    MakeMusic(2);
    MakeMovie(1);
    ASSERT_TRUE(m_sound.PlayMusic(2, FALSE));
    HWND dialog = ::CreateWindowEx(
        0, "DefaultClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, MainWindow(), nullptr, nullptr, nullptr);
    FakeMainMapView view;
    view.dialog = dialog;
    SetMainMapView(&view);
    // Both start as true, so a callback that did not run fails the checks below. PlayMovie has to
    // be still running 2000 ms in for it to run in time.
    bool musicDuring = true, dialogEnabledDuring = true;
    m_clock.At(m_clock.m_now + 2000, [&] {
        musicDuring = m_sound.IsMusicPlaying();
        dialogEnabledDuring = ::IsWindowEnabled(dialog);
    });
    EXPECT_EQ(m_sound.PlayMovie(1, TRUE, 0), 1);
    EXPECT_FALSE(musicDuring);
    EXPECT_FALSE(dialogEnabledDuring);
    EXPECT_TRUE(::IsWindowEnabled(dialog));
    EXPECT_TRUE(m_sound.IsMusicPlaying());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 2);
    // The music was started without looping, so the flag has to be kept over the movie as well as
    // the track.
    EXPECT_FALSE(m_sound.GetEngine().GetMusicLoop());
    EXPECT_EQ(m_app->m_closeFlags, (std::vector<BOOL> {FALSE, TRUE})) << "closing was barred meanwhile";

    ASSERT_TRUE(m_sound.StopMusic(0, 0));
    EXPECT_EQ(m_sound.PlayMovie(1, TRUE, 0), 1);
    EXPECT_FALSE(m_sound.IsMusicPlaying()) << "silent music stays silent";
}

TEST_F(MoviePlayback, ClickEndsOnlyASkippableMovie)
{
    MakeMovie(1);
    for (BOOL skippable : {TRUE, FALSE}) {
        // The click at 300 ms ends a skippable movie before 400 ms; the other runs its full length
        // of about 1000 ms.
        m_clock.At(m_clock.m_now + 300, [&] {
            m_backend.MouseDown(0, 500, 400);
            m_backend.MouseUp(0, 500, 400);
        });
        const ULONGLONG took = TimedPlay(1, skippable);
        if (skippable)
            EXPECT_LT(took, 400u);
        else
            EXPECT_GE(took, 1000u);
    }
}

TEST_F(MoviePlayback, CloseRequestsAreSwallowedWhileAMoviePlays)
{
    MakeMovie(1);
    // Both ways of asking to close are tried in a skippable movie, so they must neither close the
    // window nor count as a skip. The frame's own handler must not see them either.
    m_clock.At(m_clock.m_now + 300, [&] { m_backend.Close(); });
    m_clock.At(m_clock.m_now + 400, [&] { ::PostMessage(MainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_GE(TimedPlay(1, TRUE), 1000u);
    EXPECT_TRUE(::IsWindow(MainWindow()));
    for (UINT message : CSoundTestFrame::Handled()) {
        EXPECT_NE(message, WM_CLOSE);
        EXPECT_NE(message, WM_SYSCOMMAND);
    }
}

TEST_F(MoviePlayback, BackgroundPausesTheMovieAndTheForegroundResumesIt)
{
    MakeMusic(0);
    MakeMovie(1);
    ASSERT_TRUE(m_sound.PlayMusic(0, TRUE));
    m_clock.At(m_clock.m_now + 300, [&] { m_backend.Activate(false); });
    m_clock.At(m_clock.m_now + 1300, [&] { m_backend.Activate(true); });
    // Paused from 300 to 1300 ms, a movie of about 1000 ms ends near 2000; 1900 leaves some room.
    EXPECT_GE(TimedPlay(1, TRUE), 1900u) << "the second in the background did not count";
    EXPECT_TRUE(m_sound.IsActive());
    EXPECT_EQ(m_sound.GetCurrentMusic(), 0);
}

TEST_F(MoviePlayback, QuitDuringAMovieEndsItAndReachesTheApplicationLoop)
{
    MakeMovie(1);
    m_clock.At(m_clock.m_now + 300, [] { PostQuitMessage(3); });
    EXPECT_LT(TimedPlay(1, FALSE), 400u);
    MSG msg {};
    // The movie ends on WM_QUIT, but the message must still be in the queue afterwards with its
    // exit code, or the application's own loop would go on running.
    ASSERT_TRUE(sys::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MoviePlayback, DarknessLevelDarkensTheScreenForTheMovieOnly)
{
    MakeMovie(1);
    // A light grey scene under the movie.
    auto* background = new CDIB;
    ASSERT_TRUE(background->SetBlank(1024, 768, 0x00C0C0C0));
    background->AddRef(); // the document's reference
    m_app->GetGameDoc()->SetBackground(background, CGameDoc::kMainViewId);
    MainView()->InvalidateAll();
    MainView()->LockUpdate();
    MainView()->UnlockUpdate();
    // The low word alone is the darkness level: 0x50000 has a 5 in the high word and 0 in the low
    // one, so it must not darken.
    for (DWORD mode : {0u, 5u, 0x50000u}) {
        WORD during = 0xFFFF;
        // 0xFFFF in during means that no sample has been taken yet; the first sleep of the movie
        // reads pixel (10, 10) of the back buffer.
        m_clock.onSleep = [&](ULONGLONG) {
            if (during == 0xFFFF)
                during = reinterpret_cast<const WORD*>(GetBackBuffer()->GetPixels())[1024 * 10 + 10];
        };
        EXPECT_EQ(m_sound.PlayMovie(1, TRUE, mode), 1);
        // The callback refers to during, which ends with this round of the loop.
        m_clock.onSleep = nullptr;
        if (LOWORD(mode) == 5)
            EXPECT_EQ(during, 0) << "the screen under the movie is black";
        else
            EXPECT_NE(during, 0) << mode;
        EXPECT_NE(reinterpret_cast<const WORD*>(GetBackBuffer()->GetPixels())[1024 * 10 + 10], 0)
            << "the screen shows the views again after the movie";
        EXPECT_NE(m_backend.m_frame[1024 * 10 + 10], 0);
    }
}

// The movie control in the main view: playing at once, its picture on the
// screen, the notifications to its parent, playing again at the end, and
// windows made by the class name alone.
#include "framework/media/MovieCtrl.h"
#include "framework/window/WndHook.h"
#include "platform/win32/WindowApi.h"
#include "tests/framework/SoundFixture.h"

namespace {

class MovieControl : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        MakeMovie(1);
        m_path = DataFile(GetMovieFileName(1));
    }

    // Lets the clock run, pumping the messages (and so the timers) on the way.
    void Run(int ms)
    {
        // Time moves in steps of 10 ms with the messages handled after each, so a timer gets its
        // turn near its due time and not once after one big jump. The time is rounded up: Run(25)
        // advances 30 ms.
        for (int t = 0; t < ms; t += 10) {
            m_clock.Advance(10);
            Pump();
        }
    }

    uint32_t ScreenColour(int x, int y)
    {
        return PixelToRgb(m_backend.m_frame[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]);
    }

    std::string m_path;
};

WPARAM Notification(WORD code)
{
    // Laid out like the wParam of WM_COMMAND: the code in the high word and control id 100 in the
    // low word, so code 7 is 0x70064.
    return (static_cast<WPARAM>(code) << 16) | 100;
}

} // namespace

TEST_F(MovieControl, ChildWithStyleBitsFivePlaysAtOnceAndReportsClicks)
{
    CSoundTestView* view = MainView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->PlayMovie(m_path.c_str(), 0, 1, nullptr, 1000), 1);
    CMovieCtrl* control = view->m_pMovie;
    ASSERT_NE(control, nullptr);
    // 5 is 4 + 1. The control takes these bits from the low word of the style, which Windows
    // leaves to the window class, and then clears that word.
    EXPECT_EQ(control->m_dwStyleBits, 5u);
    EXPECT_EQ(static_cast<DWORD>(control->GetStyle()) & 0xFFFF, 0u) << "the control's bits stay off the window";
    EXPECT_TRUE(control->IsPlaying()) << "style bit 2 plays at once";
    // The 320 x 240 picture lies centred in the 1024 x 768 view.
    const RECT expected {352, 264, 672, 504};
    // (1024 - 320) / 2 = 352 and (768 - 240) / 2 = 264 give the corner.
    EXPECT_TRUE(EqualRect(&control->GetVideoWindowRect(), &expected));
    Run(200);
    // Offsets 80 and 240 are the middles of the picture's left and right halves. The tolerance of
    // 24 leaves room for the low bits that a colour loses in a 16-bit frame.
    EXPECT_TRUE(ColoursNear(ScreenColour(352 + 80, 384), 0xE02020, 24));
    EXPECT_TRUE(ColoursNear(ScreenColour(352 + 240, 384), 0x2020E0, 24));

    m_backend.MouseDown(0, 500, 400);
    m_backend.MouseUp(0, 500, 400);
    m_backend.MouseDown(1, 10, 10);
    Pump();
    // The whole list is compared, so playing for 200 ms must have sent nothing. Codes 1 and 2 are
    // the press and release of button 0, code 3 the press of button 1.
    const std::vector<std::pair<WPARAM, LPARAM>> expectedCommands {
        {Notification(1), 1}, {Notification(2), 1}, {Notification(3), 0}};
    EXPECT_EQ(CSoundTestView::Commands(), expectedCommands) << "off the picture the value is 0";
    EXPECT_EQ(view->m_pMovie, control) << "flags 0: a click does not stop the movie";
}

TEST_F(MovieControl, ParentAnsweringCodeSevenPlaysTheMovieAgain)
{
    CSoundTestView* view = MainView();
    ASSERT_EQ(view->PlayMovie(m_path.c_str(), 2, 1, nullptr, 1000), 1);
    Run(1200);
    ASSERT_FALSE(CSoundTestView::Commands().empty());
    EXPECT_EQ(CSoundTestView::Commands().back().first, Notification(7));
    ASSERT_NE(view->m_pMovie, nullptr);
    EXPECT_TRUE(view->m_pMovie->IsPlaying()) << "started again from the beginning";

    // Cleared so that the code 7 found below must come from the second end and not from the first.
    CSoundTestView::Commands().clear();
    // The flags count at the moment the movie ends, so changing them during the second play
    // decides what its end does.
    view->m_dwMovieFlags = 1; // the parent no longer asks for more
    Run(1200);
    ASSERT_FALSE(CSoundTestView::Commands().empty());
    EXPECT_EQ(CSoundTestView::Commands().back().first, Notification(7));
    EXPECT_EQ(view->m_pMovie, nullptr) << "the view stopped and deleted its movie";
}

TEST_F(MovieControl, ClickStopsTheMovieWhenTheParentSaysSo)
{
    CSoundTestView* view = MainView();
    ASSERT_EQ(view->PlayMovie(m_path.c_str(), 4, 1, nullptr, 1000), 1);
    // The press is enough, no release is sent. With flags 4 the view drops the control and sets
    // its flags back to 0.
    m_backend.MouseDown(0, 500, 400);
    Pump();
    EXPECT_EQ(view->m_pMovie, nullptr);
    EXPECT_EQ(view->m_dwMovieFlags, 0u);
}

TEST_F(MovieControl, WindowMadeByClassNameGetsItsOwnControl)
{
    HWND h = ::CreateWindowEx(0, "MovieCtrl", "", WS_CHILD | WS_VISIBLE | 5, 0, 0, 200, 100, MainView()->m_hWnd,
        reinterpret_cast<HMENU>(static_cast<LONG_PTR>(7)), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    // The permanent map holds windows that have a C++ object, so a hit proves that creating the
    // window by class name made a CMovieCtrl and attached it.
    auto* control = DynamicDowncast<CMovieCtrl>(CWnd::FromHandlePermanent(h));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->m_dwStyleBits, 5u);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & 0xFFFF, 0u);
    ASSERT_TRUE(control->Open(m_path.c_str()));
    EXPECT_TRUE(control->IsPlaying());
    m_backend.MouseMove(100, 50);
    Pump();
    ASSERT_FALSE(CSoundTestView::Commands().empty());
    EXPECT_EQ(CSoundTestView::Commands().back().first, Notification(6)) << "id 100 whatever the control's own";
    control->Close();
    ::DestroyWindow(h); // the control object goes with its window
    WNDCLASS wc {};
    ASSERT_TRUE(::GetClassInfo(nullptr, "MovieCtrl", &wc));
    EXPECT_TRUE(RegisterMovieCtrlClass()) << "registered already with the control's procedure";
}

TEST_F(MovieControl, ControlWithoutNotifyBitTakesTheMoviesSize)
{
    CMovieCtrl control;
    CWnd* parent = MainView();
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE, RECT {10, 20, 110, 70}, parent, 100));
    ASSERT_TRUE(control.Open(m_path.c_str()));
    EXPECT_FALSE(control.IsPlaying()) << "no style bit 2: opened, not played";
    RECT r {};
    // The 100 x 50 window has grown to the movie's 320 x 240. In the next test style bit 0 is set
    // and the window keeps its own size.
    control.GetClientRect(&r);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
    ASSERT_TRUE(control.Play());
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.Close(), 1);
    EXPECT_FALSE(control.Play());
    EXPECT_FALSE(control.PutDestination());
    // The object lives on the stack, so its window is destroyed before it goes out of scope.
    control.DestroyWindow();
}

TEST_F(MovieControl, DestinationFollowsTheClientWithOptionSixtyFour)
{
    CMovieCtrl control;
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | 1, RECT {0, 0, 400, 300}, MainView(), 100));
    control.SetPlayOptions(0x40, nullptr, 1000);
    ASSERT_TRUE(control.Open(m_path.c_str()));
    RECT video {};
    control.GetVideoRect(&video);
    EXPECT_EQ(video.right, 400);
    EXPECT_EQ(video.bottom, 300);
    // The picture is stretched to the client without keeping its proportions: 4 to 3 before the
    // move, 3 to 1 after it.
    control.MoveWindow(0, 0, 600, 200, TRUE);
    control.GetVideoRect(&video);
    EXPECT_EQ(video.right, 600);
    EXPECT_EQ(video.bottom, 200);
    const RECT window {0, 0, 600, 200};
    EXPECT_TRUE(EqualRect(&control.GetVideoWindowRect(), &window));
    control.Close();
    control.DestroyWindow();
}

TEST_F(MovieControl, MissingFileLeavesTheControlClosed)
{
    CMovieCtrl control;
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | 5, RECT {0, 0, 100, 100}, MainView(), 100));
    EXPECT_FALSE(control.Open(DataFile("MOVIE/NONE.MPG").c_str()));
    EXPECT_FALSE(control.m_bOpen);
    EXPECT_EQ(control.OnMciNotify(1, static_cast<LPARAM>(control.m_nDeviceId)), 0);
    control.DestroyWindow();
}

TEST_F(MovieControl, BackwardsPlayRunsFromTheEndToTheStart)
{
    MovieSpec spec;
    spec.withAudio = false;
    spec.leftColours.assign(25, 0xE02020);
    // Pictures 0 to 11 stay red and 12 to 24 turn green, so forward play would show red first;
    // green at 100 ms and red at 800 ms prove the reverse.
    std::fill(spec.leftColours.begin() + 12, spec.leftColours.end(), 0x20E020);
    MakeMovie(2, spec);
    CSoundTestView* view = MainView();
    ASSERT_EQ(view->PlayMovie(DataFile(GetMovieFileName(2)).c_str(), 0, 8, nullptr, 1000), 1);
    Run(100);
    EXPECT_TRUE(ColoursNear(ScreenColour(352 + 80, 384), 0x20E020, 24)) << "the last pictures first";
    Run(700);
    EXPECT_TRUE(ColoursNear(ScreenColour(352 + 80, 384), 0xE02020, 24));
    Run(400);
    ASSERT_FALSE(CSoundTestView::Commands().empty());
    EXPECT_EQ(CSoundTestView::Commands().back().first, Notification(7)) << "and it ends at the start";
}

// The slide-show scene on the headless screen and the manual clock: slides
// in order at their durations with their sounds, cells of a one-row grid,
// the blank slide outside the list, cancelling without music, the music's
// volume steps and its wait, and the installed scene playing the phases'
// lists.
#include <functional>
#include <optional>
#include <utility>

#include "map/anime/MapScenes.h"
#include "map/anime/SlideShowDlg.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/SceneApp.h"
#include "tests/support/SyntheticPictures.h"
#include "ui/motion/MotionClock.h"

namespace {

// The show with a script on every pass of its modal loop; it writes down
// each slide as it comes up, with the time.
class CScriptedSlideShow : public CSlideShowDlg {
public:
    using CSlideShowDlg::CSlideShowDlg;
    // Each pass notes the current slide, then runs the script, and only then lets the show do its
    // own work, so both see the state before this pass can change it.
    void OnModalIdle() override
    {
        ++passes;
        // An entry is added only when the index differs from the last one noted, so the gap
        // between two entries' times is how long a slide stayed up.
        if (shown.empty() || shown.back().first != GetIndex())
            shown.emplace_back(GetIndex(), GetMotionClock());
        if (script)
            script(*this);
        // A show that never closes would hang the test; this ends it after 100000 passes, and Run
        // then fails on the pass count. The script may have ended the loop already, hence the
        // second condition.
        if (passes > 100000 && IsInModalLoop())
            EndModalLoop(99);
        CSlideShowDlg::OnModalIdle();
    }
    std::function<void(CScriptedSlideShow&)> script;
    std::vector<std::pair<int, DWORD>> shown;
    int passes = 0;
};

class SlideShowTest : public MapViewFixture {
protected:
    void SetUp() override
    {
        MapViewFixture::SetUp();
        // The scene application is built on the fixture's document, so the base SetUp comes first;
        // TearDown goes the opposite way.
        m_sceneApp.emplace(*m_vornDoc);
        // Picture 500 is a row of four cells, each 20 wide; picture 501 is a single 64 x 32 image.
        ASSERT_TRUE(m_pictures.AddFrames(500, 20, 10, 4, 10));
        ASSERT_TRUE(m_pictures.AddFilled(501, 64, 32, 3));
    }
    // Runs the show; answers the result as the scene answers it.
    int Run(CScriptedSlideShow& show)
    {
        // The modal result only tells whether the dialog could be created. Whether the user broke
        // the show off is asked of the show itself.
        EXPECT_NE(show.DoModal(), CDialog::kCreateFailed);
        EXPECT_LT(show.passes, 100000) << "it closed by itself";
        return show.IsCancelled() ? 1 : 0;
    }
    bool Logged(const std::string& line) const
    {
        // The whole line has to match, so "PlaySpare 5" is not found in a longer line such as
        // "PlaySpare 50".
        return std::find(m_sound.log.begin(), m_sound.log.end(), line) != m_sound.log.end();
    }

    void TearDown() override
    {
        m_sceneApp.reset();
        MapViewFixture::TearDown();
    }

    std::optional<ScopedSceneApp> m_sceneApp;
    CSyntheticPictures m_pictures;
    // In order: picture, cell, number of cells, a field left at 0 here, milliseconds on screen,
    // and sound, where -1 plays nothing.
    const Slide m_slides[3] = {
        {500, 0, 4, 0, 100, 5},
        {500, 2, 4, 0, 200, -1},
        {501, 0, 1, 0, 50, 7},
    };
    const SlideList m_list {m_slides, 3};
};

} // namespace

TEST_F(SlideShowTest, SlidesComeInOrderAtTheirDurationsWithTheirSoundsAndTheShowClosesByItself)
{
    CScriptedSlideShow show(m_list, -1);
    EXPECT_EQ(Run(show), 0);
    ASSERT_EQ(show.shown.size(), 3u);
    EXPECT_EQ(show.shown[0].first, 0);
    EXPECT_EQ(show.shown[1].first, 1);
    EXPECT_EQ(show.shown[2].first, 2);
    // The time runs from the first pass on one slide to the first pass on the next. A change is
    // only noticed in a pass, so up to 10 ms over the duration is accepted.
    const DWORD first = show.shown[1].second - show.shown[0].second;
    const DWORD second = show.shown[2].second - show.shown[1].second;
    EXPECT_GE(first, 100u);
    EXPECT_LE(first, 110u);
    EXPECT_GE(second, 200u);
    EXPECT_LE(second, 210u);
    EXPECT_TRUE(Logged("PlaySpare 5"));
    EXPECT_TRUE(Logged("PlaySpare 7"));
    // Three slides give just two sounds, because the middle one has sound -1.
    EXPECT_EQ(std::count_if(m_sound.log.begin(), m_sound.log.end(),
                  [](const std::string& line) { return line.rfind("PlaySpare", 0) == 0; }),
        2);
}

TEST_F(SlideShowTest, CellCountOneShowsTheWholePictureAndFourShowsCellCOfAOneRowGrid)
{
    // With a cell count of 1 or 0 the picture is one column and the cell number is ignored, even
    // 3. With four cells the width is that of one cell, 20, and the cell number becomes the
    // column.
    struct Case {
        Slide slide;
        int width, columns, column;
    } cases[] = {
        {{501, 0, 1, 0, 50, -1}, 64, 1, 0},
        {{501, 3, 0, 0, 50, -1}, 64, 1, 0},
        {{500, 2, 4, 0, 50, -1}, 20, 4, 2},
        {{500, 3, 4, 0, 50, -1}, 20, 4, 3},
    };
    for (const Case& c : cases) {
        const SlideList list {&c.slide, 1};
        CScriptedSlideShow show(list, -1);
        // The start values match no case, so a script that never ran fails the test.
        int width = -1, columns = -1, column = -1;
        LONG x = -1;
        // The script overwrites these on every pass, so the values of the last pass are the ones
        // compared.
        show.script = [&](CScriptedSlideShow& s) {
            width = s.GetSlideSprite()->GetWidth();
            columns = s.GetSlideSprite()->m_columns;
            column = s.GetSlideSprite()->m_column;
            x = s.GetSlideObject()->m_x;
        };
        Run(show);
        EXPECT_EQ(width, c.width) << "picture " << c.slide.picture << " cell " << c.slide.cell;
        EXPECT_EQ(columns, c.columns) << "picture " << c.slide.picture << " cell " << c.slide.cell;
        EXPECT_EQ(column, c.column) << "picture " << c.slide.picture << " cell " << c.slide.cell;
        // On the 1024 wide screen the 64 wide picture starts at 480 and the 20 wide cell at 502.
        EXPECT_EQ(x, (1024 - c.width) / 2) << "centred";
    }
}

TEST_F(SlideShowTest, AnIndexOutsideTheListGivesTheBlankSlide)
{
    // One below the first index, one past the last, and one far beyond.
    for (int index : {-1, 3, 100}) {
        const Slide slide = GetSlideOf(m_list, index);
        EXPECT_EQ(slide.picture, 0) << index;
        EXPECT_EQ(slide.sound, -1) << index;
    }
    EXPECT_EQ(GetSlideOf(SlideList {}, 0).picture, 0);
    EXPECT_EQ(GetSlideOf(m_list, 2).picture, 501);
    // An empty list shows its blank slide and closes.
    CScriptedSlideShow show(SlideList {}, -1);
    EXPECT_EQ(Run(show), 0);
}

TEST_F(SlideShowTest, WithoutMusicAKeyOrALeftClickEndsTheShowAndReportsIt)
{
    for (bool key : {true, false}) {
        CScriptedSlideShow show(m_list, -1);
        show.script = [&](CScriptedSlideShow& s) {
            // Comparing for equality sends the input once only. Pass 20 still falls within the
            // first slide's 100 ms, which the index check below confirms.
            if (s.passes == 20) {
                if (key)
                    m_backend.KeyDown('A');
                else
                    m_backend.MouseDown(0, 500, 400);
            }
        };
        EXPECT_EQ(Run(show), 1) << (key ? "key" : "click");
        EXPECT_EQ(show.GetIndex(), 0) << "it ended on the first slide";
        if (key)
            m_backend.KeyUp('A');
        else
            m_backend.MouseUp(0, 500, 400);
        // The release is handled before the next round, so that round does not begin with the key
        // or button still down.
        Pump();
    }
}

TEST_F(SlideShowTest, WithMusicTheEffectsFadeOutInTimedStepsAndNeitherKeyNorClickEndsTheShowBeforeTheMusic)
{
    m_sound.musicPlaying = true;
    CScriptedSlideShow show(m_list, 3);
    // Zero means "not yet" for the two later times, so each is taken only once.
    DWORD start = 0, musicStarted = 0, lastSlide = 0;
    show.script = [&](CScriptedSlideShow& s) {
        if (s.passes == 1)
            start = GetMotionClock();
        if (musicStarted == 0 && Logged("ChangeMusic 3 0"))
            musicStarted = GetMotionClock();
        if (s.passes == 30) {
            m_backend.KeyDown('A');
            m_backend.MouseDown(0, 500, 400);
        }
        // Index 3 is one past the last slide: with music the show stays in its loop there until
        // the music stops.
        if (s.GetIndex() >= 3 && lastSlide == 0)
            lastSlide = GetMotionClock();
        // Two seconds after the slides the music ends.
        if (lastSlide != 0 && GetMotionClock() - lastSlide > 2000)
            m_sound.musicPlaying = false;
    };
    EXPECT_EQ(Run(show), 0);
    EXPECT_FALSE(show.IsCancelAllowed());
    std::vector<std::string> steps;
    for (const std::string& line : m_sound.log)
        if (line.rfind("EffectVolume", 0) == 0 || line == "StopAllEffects" || line.rfind("ChangeMusic", 0) == 0)
            steps.push_back(line);
    // The effects are stopped before their volume goes back to 100, and the new music comes last,
    // about 500 ms after the first pass.
    EXPECT_EQ(steps, (std::vector<std::string> {"EffectVolume 50", "EffectVolume 25", "StopAllEffects",
                         "EffectVolume 100", "ChangeMusic 3 0"}));
    EXPECT_GE(musicStarted - start, 500u);
    EXPECT_LE(musicStarted - start, 510u);
    EXPECT_GE(GetMotionClock() - lastSlide, 2000u) << "it waited for the music";
    m_backend.KeyUp('A');
    m_backend.MouseUp(0, 500, 400);
    Pump();
}

TEST_F(SlideShowTest, AMusicNumberOutsideZeroToTwentySixCountsAsNone)
{
    // 27 is the first number above the range. Each of these is stored as -1, and that also makes
    // the show cancellable.
    for (int music : {-1, 27, 1000, -7}) {
        CSlideShowDlg show(m_list, music);
        EXPECT_EQ(show.GetMusic(), -1) << music;
        EXPECT_TRUE(show.IsCancelAllowed()) << music;
    }
    EXPECT_EQ(CSlideShowDlg(m_list, 26).GetMusic(), 26);
}

// The change of season over the demo map on the headless screen: the tinted
// copies' colours, the one switch of the land palette at slide 4 with the
// date, the three pulses ending on the plain picture, the map animating
// behind the dialog, a frame of the pulse, and the month start playing it.
#include <cstring>
#include <functional>
#include <optional>

#include "map/anime/MapScenes.h"
#include "map/anime/SeasonChangeAnimeDlg.h"
#include "tests/map/MapViewFixture.h"
#include "tests/map/SceneApp.h"
#include "tests/support/ImageDiff.h"
#include "world/records/GameProgress.h"
#include "ui/font/GameFonts.h"
#include "platform/dovaded/Dovaded.h"

namespace {

// Where the map keeps the season's land colours.
constexpr int kLandPaletteSlot = 91;

class CScriptedSeasonChange : public CSeasonChangeAnimeDlg {
public:
    using CSeasonChangeAnimeDlg::CSeasonChangeAnimeDlg;
    void OnModalIdle() override
    {
        ++passes;
        if (script)
            script(*this);
        if (passes > 100000 && IsInModalLoop())
            EndModalLoop(99);
        CSeasonChangeAnimeDlg::OnModalIdle();
    }
    // Which of the season's objects shows: 0..2 a copy, 3 the plain
    // picture, -1 none of them.
    int ShownPicture() const
    {
        for (int which = 0; which <= kTintCopies; ++which)
            if (const CVisualObject* object = GetSeasonObject(which); object && object->m_z >= 0)
                return which;
        return -1;
    }
    std::function<void(CScriptedSeasonChange&)> script;
    int passes = 0;
};

class SeasonChangeTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        disp_srand(5);
        MainmapViewFixture::SetUp();
        m_sceneApp.emplace(*m_vornDoc);
        ASSERT_EQ(LoadGameFonts(), 1);
        m_view = MakeMainmap(true);
        ASSERT_NE(m_view, nullptr);
        m_panel.log.clear();
    }
    void Run(CScriptedSeasonChange& dialog)
    {
        EXPECT_NE(dialog.DoModal(), CDialog::kCreateFailed);
        EXPECT_LT(dialog.passes, 100000) << "it closed by itself";
    }
    void TearDown() override
    {
        m_sceneApp.reset();
        MainmapViewFixture::TearDown();
    }

    std::optional<ScopedSceneApp> m_sceneApp;
    CMainmapView* m_view = nullptr;
};

} // namespace

TEST(SeasonChangeColours, EveryChannelLosesItsLowThreeBitsIsScaledAndClamped)
{
    struct Case {
        BYTE in;
        int percent;
        BYTE out;
    } cases[] = {{0x07, 116, 0}, {0x47, 116, 74}, {0x80, 110, 140}, {0xFF, 116, 255}, {0xC8, 128, 255},
        {0x10, 100, 16}};
    for (const Case& c : cases) {
        CMemDIB bitmap;
        ASSERT_TRUE(bitmap.Create(8, 4, 4, nullptr, false));
        RGBQUAD* colours = bitmap.GetColours();
        colours[9] = RGBQUAD {c.in, c.in, c.in, 0};
        TintPaletteColours(bitmap, c.percent);
        EXPECT_EQ(colours[9].rgbRed, c.out) << int(c.in) << " at " << c.percent;
        EXPECT_EQ(colours[9].rgbGreen, c.out);
        EXPECT_EQ(colours[9].rgbBlue, c.out);
    }
}

TEST_F(SeasonChangeTest, EachSeasonsCopiesAreBrighterByItsTintSteps)
{
    for (int season = 0; season < 4; ++season) {
        CScriptedSeasonChange dialog(*m_view, season);
        const SeasonLook& look = GetSeasonLook(season);
        std::vector<int> reds;
        dialog.script = [&](CScriptedSeasonChange& d) {
            if (!reds.empty())
                return;
            const BITMAPINFO* palette = GetFrameBuffer()->GetPicturePalette(static_cast<PictureId>(look.picture));
            ASSERT_NE(palette, nullptr);
            const BYTE red = DibColours(palette)[1].rgbRed;
            for (int copy = 0; copy < CSeasonChangeAnimeDlg::kTintCopies; ++copy) {
                ASSERT_NE(d.GetTintSprite(copy), nullptr);
                reds.push_back(d.GetTintSprite(copy)->m_pMemDIB->GetColours()[1].rgbRed);
                EXPECT_EQ(reds.back(), std::min(255, (red & 0xF8) * (look.tintBase + copy * look.tintStep) / 100))
                    << "season " << season << " copy " << copy;
            }
            d.EndModalLoop(0);
        };
        Run(dialog);
        EXPECT_EQ(reds.size(), 3u) << "season " << season;
    }
}

TEST_F(SeasonChangeTest, TheLandPaletteSwitchesOnceAtSlideFourAfterTheDateIsShown)
{
    CScriptedSeasonChange dialog(*m_view, 2);
    int switchedAt = -1;
    size_t dateLines = 0;
    dialog.script = [&](CScriptedSeasonChange& d) {
        if (switchedAt < 0 && d.HasSwitchedSeason()) {
            switchedAt = d.GetIndex();
            dateLines = m_panel.log.size();
        }
    };
    Run(dialog);
    EXPECT_EQ(switchedAt, CSeasonChangeAnimeDlg::kShowIndex + 1) << "switched when slide 4 ended";
    EXPECT_EQ(std::count_if(m_panel.log.begin(), m_panel.log.end(),
                  [](const std::string& line) { return line.rfind("SetDate", 0) == 0; }),
        1);
    EXPECT_GE(dateLines, 1u) << "the date came first";
}

TEST_F(SeasonChangeTest, ThreePulsesEndOnThePlainPictureWhileTheMapKeepsAnimating)
{
    m_view->SetFrameInterval(CVornView::kFrameInterval);
    // Each tick of the map moves its next frame time on.
    int ticks = 0;
    DWORD nextFrame = m_view->GetNextFrameTime();
    CScriptedSeasonChange dialog(*m_view, 1);
    // What shows after each pulse step.
    std::vector<int> shown;
    int lastShown = -2;
    dialog.script = [&](CScriptedSeasonChange& d) {
        if (d.GetPulseStep() > static_cast<int>(shown.size()))
            shown.push_back(d.ShownPicture());
        lastShown = d.ShownPicture();
        if (m_view->GetNextFrameTime() != nextFrame) {
            nextFrame = m_view->GetNextFrameTime();
            ++ticks;
        }
    };
    const ULONGLONG start = m_clock.m_now;
    Run(dialog);
    const ULONGLONG took = m_clock.m_now - start;
    EXPECT_EQ(shown, (std::vector<int> {3, 0, 1, 0, 3, 0, 1, 0, 3, 0, 1, 0, 3}));
    EXPECT_EQ(dialog.GetPulseStep(), kSeasonPulseSteps);
    EXPECT_EQ(lastShown, 3) << "it settles on the plain picture";
    // 900 ms of slides and 1,740 ms of pulses; no refresh waits longer than
    // 180 ms, and each one that finds a 100 ms frame due ticks the map.
    EXPECT_GE(took, 2640u);
    EXPECT_GE(ticks, static_cast<int>(took / 180));
    EXPECT_LE(static_cast<LONG>(m_clock.m_now - nextFrame), 200) << "the map ticked to the end";
}

TEST_F(SeasonChangeTest, AFrameDuringThePulseMatchesTheStoredPicture)
{
    // The dialog over an empty screen: the map's own state stays out of the
    // picture, which is the map's corner where the season shows.
    ::ShowWindow(m_views.front(), SW_HIDE);
    GetBackBuffer()->Fill(0);
    CScriptedSeasonChange dialog(*m_view, 3);
    bool taken = false;
    RgbImage frame;
    dialog.script = [&](CScriptedSeasonChange& d) {
        // The second step of the first pulse: the brighter copy.
        if (!taken && d.GetPulseStep() == 3 && d.ShownPicture() == 1) {
            taken = true;
            const RgbImage screen = FrameToRgb(m_backend);
            frame.width = 128;
            frame.height = 96;
            for (int y = 0; y < frame.height; ++y)
                frame.rgb.insert(frame.rgb.end(), screen.At(0, y), screen.At(frame.width, y));
        }
    };
    Run(dialog);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(ImageDiff().Matches(frame, "season_change_pulse"));
}

namespace {

class SeasonScenes : public CMapSceneStandIns {
public:
    SeasonScenes() { m_previous = SetMapScenes(this); }
    ~SeasonScenes() override { SetMapScenes(m_previous); }
    void RunSeasonChangeScene(CMainmapView& view, int season) override
    {
        seasons.push_back(season);
        RunSeasonChangeDialog(view, season);
    }
    std::vector<int> seasons;

private:
    IMapScenes* m_previous = nullptr;
};

} // namespace

TEST_F(SeasonChangeTest, ASeasonBoundaryPlaysTheChangeAndLeavesTheNewPalette)
{
    SeasonScenes scenes;
    CGameProgress& progress = GetGameProgress();
    // The first day of the fourth month, a season after the start.
    while (!(progress.GetMonth() == 4 && progress.GetDay() == 1))
        progress.AddDays(1);
    const int season = progress.GetSeason();
    // The land palette of that season, then the one before it on the map.
    ASSERT_TRUE(m_view->LoadSeasonPalette(season));
    const BITMAPINFO256 expected = *CFrameBuffer::GetPaletteSlot(kLandPaletteSlot);
    ASSERT_TRUE(m_view->LoadSeasonPalette((season + 3) % 4));
    m_view->OnMonthStart();
    EXPECT_EQ(scenes.seasons, (std::vector<int> {season}));
    EXPECT_EQ(std::memcmp(CFrameBuffer::GetPaletteSlot(kLandPaletteSlot), &expected, sizeof expected), 0);
}

// The animation records that act on the main panel, played against the real
// panel: the log and mission lines, the date, the execution layout, the
// overview map's rebuild and a city's mark.
#include "tests/map/MainPanelFixture.h"

#include <cstring>

#include "framework/draw/ForceColourPalette.h"
#include "game/app/GameAccessors.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "ui/message/MessageLog.h"
#include "world/lists/UnitList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/UnitData.h"

namespace {

// The main map view as the records find it, with the real panel.
class CPanelStoryView : public IMainMapView, public IMapStoryView {
public:
    // Registers itself as the global main map view, so the records find the panel through it
    // without being handed one; the destructor clears the registration.
    explicit CPanelStoryView(CVornMainDlg& panel)
        : m_panel(panel)
    {
        SetMainMapView(this);
    }
    ~CPanelStoryView() override { SetMainMapView(nullptr); }

    bool GetVisibleArea(RECT& area) override
    {
        area = RECT {0, 0, 1024, 768};
        return true;
    }
    bool GetKeyPosition(POINT&, int) override { return false; }
    HWND GetMainDialogWindow() override { return m_panel.m_hWnd; }
    IMapStoryPanel* GetMainPanel() override { return &m_panel; }
    // Reports success without moving anything, as there is no map to centre here.
    BOOL CenterOnPoint(POINT, BOOL, BOOL) override { return TRUE; }
    void RefreshMainPanel(BOOL clearFirst) override { m_panel.RebuildOverviewMap(clearFirst); }
    BOOL ShowPointMarker(POINT square, int passes) override { return m_panel.MarkOverviewPoint(square, passes); }

private:
    // Not owned: the panel must outlive this view, which is why TearDown resets the story before
    // the base removes the panel.
    CVornMainDlg& m_panel;
};

// Takes a screen point, as SquareToOverview gives it, and moves it into the bitmap by the
// overview's corner: (803,111) reads pixel (160,80). The two bytes are joined low byte first into
// a 16-bit value that can be compared with ColourTo555. The point must lie on the overview, since
// no bounds are checked.
WORD OverviewPixel(const CVornMainDlg& panel, POINT at)
{
    const BYTE* p = panel.GetOverviewBitmap()->PixelAddress(at.x - 643, at.y - 31);
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

} // namespace

// Plays queued records against the real panel: a test appends to m_queue, calls Run, and then
// looks at the panel, the clock or the recorders.
class MainPanelStoryTest : public MainPanelTest {
protected:
    void SetUp() override
    {
        MainPanelTest::SetUp();
        // The panel must exist before the story view, which keeps a reference to it.
        MakePanel();
        m_story = std::make_unique<CPanelStoryView>(*m_panel);
        m_manager.view = RECT {0, 0, 4096, 2048};
    }
    void TearDown() override
    {
        // Taken down in reverse order: the remaining records first, then the view they act
        // through, then the panel.
        m_queue.DisposeAll();
        m_story.reset();
        MainPanelTest::TearDown();
    }
    int Run() { return RunAnimeQueue(m_queue, GetMapDisplayTable(), m_manager); }

    CAnimeQueue m_queue;
    RecordingMapVOManager m_manager;
    // As a member it exists before SetUp makes the panel, so its log also holds scenes asked for
    // at that time.
    RecordingMapScenes m_scenes;
    RecordingMapSound m_mapSound;
    std::unique_ptr<CPanelStoryView> m_story;
};

TEST_F(MainPanelStoryTest, LogLineAboveTheReportLevelReachesOnlyTheMessageLog)
{
    MessageLog log;
    // The log is a local object, so the previous one is put back at the end of the test; otherwise
    // the global would point at a dead object.
    MessageLog* previous = SetMessageLog(&log);
    GetGameConfig().SetGameReport(1);
    m_panel->SetPanelForce(Force());
    // Level 2 is above the report setting of 1, so the line is kept from the panel; the level 1
    // line below equals the setting and is shown.
    m_queue.AppendLog("detail", 2, GetMapSquare(3, 4), Force());
    Run();
    EXPECT_EQ(log.GetCount(), 1);
    EXPECT_FALSE(m_panel->IsControlShown(2000));
    EXPECT_FALSE(m_panel->IsExecutionMode()) << "a line the panel does not show changes nothing";

    m_queue.AppendLog("summary", 1, GetMapSquare(3, 4), Force());
    Run();
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_TRUE(m_panel->IsExecutionMode());
    EXPECT_TRUE(m_panel->IsControlShown(2000));
    EXPECT_NE(std::strstr(m_panel->GetShownText(2000), "summary"), nullptr);
    EXPECT_TRUE(m_sound.Logged("PlaySpare 2")) << "the overview marks the line's square";
    SetMessageLog(previous);
}

TEST_F(MainPanelStoryTest, DateOnTheFirstDayOfAPeriodIsLeftToThePanel)
{
    // Year, month and day all differ from those of the records, so a record that did reach the
    // panel would show.
    m_panel->SetDate((190u << 16) | (3u << 8) | 5u, FALSE);
    for (DWORD day : {1u, 11u, 21u}) {
        m_queue.AppendNotify(kNotifyDate, (191u << 16) | (4u << 8) | day);
        Run();
        EXPECT_EQ(m_panel->GetPanelDate(), (190u << 16) | (3u << 8) | 5u) << day;
    }
    // Day 12 lies inside the middle period rather than at its start, so this record does set the
    // panel's date and label.
    m_queue.AppendNotify(kNotifyDate, (191u << 16) | (4u << 8) | 12u);
    Run();
    EXPECT_EQ(m_panel->GetPanelDate(), (191u << 16) | (4u << 8) | 12u);
    EXPECT_STREQ(m_panel->GetShownText(CVornMainDlg::kPeriodLabel), "中旬");
}

TEST_F(MainPanelStoryTest, ExecutionBannerSlidesTheLogIn)
{
    m_panel->SetPanelForce(Force());
    ASSERT_FALSE(m_panel->IsExecutionMode());
    const ULONGLONG before = m_clock.m_now;
    m_queue.AppendExecutionBanner();
    Run();
    EXPECT_TRUE(m_panel->IsExecutionMode());
    // 564 is where the log pictures rest in the execution layout.
    EXPECT_EQ(m_panel->FirstOfGroup(kPanelGroupLogPictures)->m_y, 564);
    EXPECT_GT(m_clock.m_now, before) << "an animated slide";
    ASSERT_EQ(m_scenes.log.size(), 2u);
    EXPECT_EQ(m_scenes.log[0], "CreateMainScreenSmallMap 40 71 2") << "the panel's small map";
    // rfind with start 0 can match at the beginning alone, so this tests the prefix and ignores
    // the scene's arguments.
    EXPECT_EQ(m_scenes.log[1].rfind("RunSlideShowScene", 0), 0u);
}

TEST_F(MainPanelStoryTest, MissionRecordFillsTheMissionLines)
{
    CUnitList units;
    for (int i = 0; i < 4; ++i)
        units.Add(GetUnitByIndex(i));
    m_queue.AppendMissions(units);
    Run();
    // The lines fill from the bottom: four missions on five lines leave 2025 hidden and put the
    // first unit on 2026.
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(m_panel->IsControlShown(2025 + line) != FALSE, line >= 1) << line;
    const auto* leader = GetUnitByIndex(0)->GetLeader();
    ASSERT_NE(leader, nullptr);
    EXPECT_NE(std::strstr(m_panel->GetShownText(2026), leader->GetFullName()), nullptr);
}

TEST_F(MainPanelStoryTest, CityRecordRedrawsItsMark)
{
    CCityData* city = GetCityByIndex(0);
    CVornMapBuildingData* record = GetMapDisplayTable().GetBuildingSlot(0);
    const POINT at = CVornMainDlg::SquareToOverview(city->GetSquarePosition());
    const int owner = record->m_colour;
    // Gives the display record a colour that differs from the owner's, 8 if that is 7 and
    // otherwise 7. RefreshCity draws the record as it stands, while the queued building state
    // brings the city's own colour back.
    record->m_colour = owner == 7 ? 8 : 7;
    m_panel->RefreshCity(0);
    EXPECT_EQ(OverviewPixel(*m_panel, at), ColourTo555(GetForceColour(record->m_colour)));
    m_queue.AppendBuildingState(city);
    Run();
    EXPECT_EQ(OverviewPixel(*m_panel, at), ColourTo555(GetForceColour(owner)));
}

TEST_F(MainPanelStoryTest, OverviewRebuildRecordRedrawsTheMarks)
{
    CCityData* city = GetCityByIndex(0);
    const POINT at = CVornMainDlg::SquareToOverview(city->GetSquarePosition());
    CVornMapBuildingData* record = GetMapDisplayTable().GetBuildingSlot(0);
    const int owner = record->m_colour;
    record->m_colour = owner == 7 ? 8 : 7;
    m_queue.AppendOverviewRebuild();
    Run();
    // The rebuild draws from the display table and does not restore the record from the city, so
    // the changed colour is what appears.
    EXPECT_EQ(OverviewPixel(*m_panel, at), ColourTo555(GetForceColour(record->m_colour)));
}

TEST_F(MainPanelStoryTest, YearTextIsWrittenFromTheCalendar)
{
    m_panel->SetYearText(1);
    MainPanelYearText();
    CString year;
    // The year is padded to three places: 190 fills them, while 5 would get two leading spaces.
    year.Format("%3d%s", GetCurrentYear(), "年");
    EXPECT_STREQ(m_panel->GetShownText(CVornMainDlg::kYearLabel), year);
}

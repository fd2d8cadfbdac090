// The main panel over the demo scenario as the headless screen shows it, in
// the command layout and in the execution layout, against stored pictures.
#include "tests/map/MainPanelFixture.h"

#include "map/anime/AnimeStoryData.h"
#include "map/smallmap/SmallMap.h"
#include "tests/support/ImageDiff.h"
#include "world/lists/UnitList.h"
#include "world/records/UnitData.h"

class MainPanelPictureTest : public MainPanelTest {
protected:
    // The whole screen redrawn over black (the panel has no map beneath it here).
    void Present()
    {
        m_panel->LockUpdate();
        GetBackBuffer()->Fill(0);
        m_panel->InvalidateAll();
        m_panel->UnlockUpdate();
    }
    ImageDiff m_diff;
};

TEST_F(MainPanelPictureTest, CommandLayoutShowsTheForceAndItsOfficers)
{
    GetGameConfig().SetJumpList(1);
    CVornMainDlg& panel = MakePanel();
    panel.SetDate((190u << 16) | (4u << 8) | 11u, FALSE);
    panel.SetPanelForce(Force());
    ASSERT_EQ(panel.GetListPage(), CVornMainDlg::kPageOfficers);
    ASSERT_FALSE(panel.IsExecutionMode());
    Present();
    EXPECT_TRUE(m_diff.FrameMatches(m_backend, "main_panel_command"));
}

TEST_F(MainPanelPictureTest, ExecutionLayoutShowsTheLogAndTheMissions)
{
    for (int i = 0; i < 4; ++i)
        GetUnitByIndex(i)->SetOrderCode(38, FALSE);
    CVornMainDlg& panel = MakePanel();
    panel.SetDate((190u << 16) | (4u << 8) | 13u, TRUE);
    panel.SetExecutionMode(TRUE, FALSE);
    panel.SetPeriodGauge(34, 100);
    const char* lines[] = {"臨江的收入增加了。", "雲陽的兵士訓練完成。", "石門關修復完成。"};
    for (int i = 0; i < 3; ++i)
        panel.AddLogLine(lines[i], POINT {4 + 3 * i, 6 + i}, i);
    CUnitList units;
    for (int i = 0; i < 4; ++i)
        units.Add(GetUnitByIndex(i));
    CAnimeMissionData missions;
    missions.SetUnits(units);
    panel.ShowMissions(missions.GetCount(), &missions.GetEntry(0));
    // The markers the log lines started stand still in the picture.
    for (POSITION pos = panel.GetObjectList()->GetHeadPosition(); pos;) {
        auto* object = static_cast<CVisualObject*>(panel.GetObjectList()->GetNext(pos));
        if (object->m_z == CVornMainDlg::kMarkerDepth)
            object->m_z = -1 - object->m_z;
    }
    Present();
    EXPECT_TRUE(m_diff.FrameMatches(m_backend, "main_panel_execution"));
}

namespace {

// The program's small map beside the ranking.
class CProgramSmallMapScenes : public RecordingMapScenes {
public:
    IPanelSmallMap* CreateMainScreenSmallMap(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
        BOOL largeFrame, BOOL shown, BOOL units, BOOL layer, BOOL cities) override
    {
        return CreateSmallMapForMainScreen(window, x, y, depth, focus, largeFrame, shown, units, layer, cities);
    }
};

} // namespace

TEST_F(MainPanelPictureTest, TheRankingShowsTheSmallMapWithCitiesFacilitiesUnitsAndTheViewFrame)
{
    GetGameConfig().SetFlagDataBits(0x200 | 0x400 | 0x800, TRUE); // territories, cities, units
    for (int i = 0; i < 4; ++i)
        GetUnitByIndex(i)->SetOrderCode(38, FALSE);
    CProgramSmallMapScenes scenes;
    CVornMainDlg& panel = MakePanel();
    panel.SetDate((190u << 16) | (4u << 8) | 11u, FALSE);
    panel.SetPanelForce(Force());
    panel.SetRankingMode(TRUE);
    ASSERT_TRUE(panel.IsRankingMode());
    Present();
    EXPECT_TRUE(m_diff.FrameMatches(m_backend, "main_panel_small_map"));
}

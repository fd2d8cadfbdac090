// The map views on the headless screen: the window layer, the back buffer, a
// game document whose task tree takes the views' notifications, the manual
// clock, the motion pool and the recording sound output; with the demo world
// and its pictures for the main map view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/draw/PictureArchive.h"
#include "game/app/VornDoc.h"
#include "game/task/GameFlowTask.h"
#include "map/anime/AnimeData.h"
#include "map/view/MainmapPanel.h"
#include "map/view/MainmapView.h"
#include "map/display/MapSoundQueue.h"
#include "tests/framework/PresentFixture.h"
#include "tests/game/TaskProbe.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/MapStoryFakes.h"
#include "tests/support/ScopedAppFolders.h"
#include "ui/motion/MotionVO.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// A record that answers as it is told and writes its name when it plays.
class CScriptedRecord : public CAnimeData {
public:
    CScriptedRecord(std::vector<std::string>& journal, std::string name, int answer)
        : CAnimeData(kAnimeKindNotify)
        , m_journal(journal)
        , m_name(std::move(name))
        , m_answer(answer)
    {
    }
    int Execute(CVornMapDisplayTable&, CMapVOManager&) override
    {
        m_journal.push_back(m_name);
        return m_answer;
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
    int m_answer;
};

// A motion object that counts the frames of its list (the view's base tick).
class CCountingMotion : public CMotionVO {
public:
    explicit CCountingMotion(int* count)
        : CMotionVO(0, -1)
        , m_count(count)
    {
        SetInterval(kMinimumInterval);
        SetForceAdvance(TRUE);
    }
    BOOL Advance(int& frame, POINT& position, LONG& depth, DWORD frames) override
    {
        ++*m_count;
        return CMotionVO::Advance(frame, position, depth, frames);
    }

private:
    int* m_count;
};

// A still object that takes the given time to draw.
class CSlowObject : public CVisualObject {
public:
    CSlowObject(CManualClock& clock, ULONGLONG ms)
        : m_clock(clock)
        , m_ms(ms)
    {
        m_x = 0;
        m_y = 0;
        m_z = 1;
    }
    void Draw(int, int, const RECT&, POINT) override { m_clock.Advance(m_ms); }
    void GetRect(RECT* rect) const override { *rect = RECT {0, 0, 1024, 768}; }

private:
    CManualClock& m_clock;
    ULONGLONG m_ms;
};

// The main panel as the view drives it: every call is written down; the
// overview map answers hits inside its rectangle.
class CRecordingPanel : public IMainmapPanel {
public:
    std::vector<std::string> log;
    DWORD date = (190u << 16) | (4u << 8) | 13u;
    RECT overview {643, 31, 963, 191};
    bool destroyed = false;

    void AddLogLine(LPCSTR, POINT, int) override { log.push_back("AddLogLine"); }
    void ShowMissions(int count, const AnimeMissionEntry*) override
    {
        log.push_back("ShowMissions " + std::to_string(count));
    }
    void SetDate(DWORD value, BOOL) override
    {
        date = value;
        log.push_back(StoryLine("SetDate %u/%u/%u", value >> 16, (value >> 8) & 0xFF, value & 0xFF));
    }
    BOOL SetExecutionMode(BOOL, BOOL) override { return FALSE; }
    void RefreshCity(int city) override { log.push_back("RefreshCity " + std::to_string(city)); }
    void ShowObjectTip(int, int, CVornMapData* record, int kind) override
    {
        log.push_back(StoryLine("Tip %d ", kind) + RecordName(record));
    }
    HWND GetPanelWindow() override { return nullptr; }
    DWORD GetPanelDate() override { return date; }
    void SetPeriodGauge(int value, int maximum) override { log.push_back(StoryLine("Gauge %d/%d", value, maximum)); }
    void SetPanelForce(CForceData* force) override { log.push_back(force ? "PanelForce" : "PanelForce none"); }
    void RebuildOverviewMap(BOOL clear) override { log.push_back(StoryLine("RebuildOverviewMap %d", clear)); }
    void SetRankingMode(BOOL on) override { log.push_back(StoryLine("Ranking %d", on)); }
    void ShowRegion(CChiikiBuildingData* facility) override { log.push_back(facility ? "Region" : "Region none"); }
    BOOL ShowInfoBox(BOOL show) override
    {
        log.push_back(StoryLine("InfoBox %d", show));
        return FALSE;
    }
    BOOL MarkOverviewPoint(POINT square, int passes) override
    {
        log.push_back(StoryLine("Mark (%ld,%ld) %d", static_cast<long>(square.x), static_cast<long>(square.y), passes));
        return TRUE;
    }
    BOOL HitOverviewMap(POINT p) override
    {
        return p.x >= overview.left && p.x < overview.right && p.y >= overview.top && p.y < overview.bottom;
    }
    BOOL ClickOverviewMap(POINT p) override
    {
        const BOOL hit = HitOverviewMap(p);
        if (hit)
            log.push_back("ClickOverviewMap");
        return hit;
    }
    void Refresh() override { ++refreshes; }
    void GetArmedFlags(bool& quit, bool& takeOver) override
    {
        quit = armedQuit;
        takeOver = armedTakeOver;
    }
    void SetHiddenInput(BOOL on) override
    {
        log.push_back(StoryLine("HiddenInput %d", on));
        if (!on)
            armedQuit = armedTakeOver = false;
    }
    bool armedQuit = false;
    bool armedTakeOver = false;
    void Destroy() override { destroyed = true; }

    int refreshes = 0;
};

class MapViewFixture : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        delete m_doc;
        m_vornDoc = new CVornDoc;
        m_doc = m_vornDoc;
        CMotionVO::InitPool();
        CVornMapView::SetHoldFlag(FALSE);
        GetMapSoundQueue().Clear();
        ResetAnimeArena();
    }
    void TearDown() override
    {
        for (HWND h : m_views)
            if (::IsWindow(h))
                ::DestroyWindow(h);
        m_views.clear();
        for (int i = 0; i < kDisplayUnitCount; ++i)
            GetMapDisplayTable().GetUnitSlot(i)->Clear();
        for (int i = 0; i < kDisplayBuildingCount; ++i)
            GetMapDisplayTable().GetBuildingSlot(i)->Clear();
        CVornMapView::SetHoldFlag(FALSE);
        ResetAnimeArena();
        ScreenFixture::TearDown();
    }

    // A recording task at the leaf of the document's task tree.
    CProbeTask* RecordingTask()
    {
        auto* probe = new CProbeTask(m_journal, "task", m_vornDoc->GetRootTask());
        m_vornDoc->GetRootTask()->SetNext(probe, TRUE);
        m_vornDoc->StepTasks(0);
        m_journal.Take();
        return probe;
    }

    // Takes every waiting message out of the queue (key states follow).
    static void Pump()
    {
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&m);
    }

    CVornDoc* m_vornDoc = nullptr;
    TaskJournal m_journal;
    RecordingMapSound m_sound;
};

// The demo world and its pictures, for the main map view.
class MainmapViewFixture : public MapViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_copy.IsReady());
        MapViewFixture::SetUp();
        ClearWorld();
        ASSERT_TRUE(LoadScenarioByNumber(0));
        PostLoadPasses(true);
        m_previousMaker = SetMainmapPanelMaker(nullptr);
    }
    void TearDown() override
    {
        MapViewFixture::TearDown();
        SetMainmapPanelMaker(m_previousMaker);
        ClearWorld();
    }

    // The view with its pictures, entered into play (panel made when asked).
    template <class View = CMainmapView> View* MakeMainmap(bool withPanel = false, bool enter = true)
    {
        s_panel = withPanel ? &m_panel : nullptr;
        SetMainmapPanelMaker(withPanel ? +[](CMainmapView&) -> IMainmapPanel* { return s_panel; } : nullptr);
        auto* view = MakeView<View>(RECT {0, 0, 1024, 768});
        if (!view)
            return nullptr;
        // The screen's pictures as a view switch prepares them: the view's
        // sheets and archives, and the common ones.
        struct Hooks : IMainViewPictures {
            View* view;
            bool RegisterPictures() override { return view->RegisterPictures(); }
            bool LoadArchives() override { return view->LoadArchives(); }
        } hooks;
        hooks.view = view;
        IMainViewPictures* previous = SetMainViewPictures(&hooks);
        EXPECT_TRUE(PrepareScreenPictures()) << GetPictureArchiveError();
        SetMainViewPictures(previous);
        if (enter)
            view->OnLeave(1);
        return view;
    }

    DemoDataCopy m_copy;
    ScopedAppFolders m_folders {m_copy.Path() + "/", DemoDataCopy::ProgramSourceFolder() + "/"};
    CRecordingPanel m_panel;
    MainmapPanelMaker m_previousMaker = nullptr;
    static inline CRecordingPanel* s_panel = nullptr;
};

// The main map view's answers to the display requests and to the turn's
// processes: the queued forms append their records to the view's queue, the
// immediate forms change the view, and the panel's parts go to the panel.
#include "tests/map/MapViewFixture.h"

#include "game/display/MainMapDisplay.h"
#include "game/turn/Process.h"
#include "game/turn/ProcessMapView.h"
#include "map/anime/AnimeStoryData.h"
#include "map/view/MainmapDisplay.h"
#include "ui/dialog/MenuDlg.h"
#include "map/ground/MapGrid.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/UnitData.h"

namespace {

// The display and process answers are process-wide pointers, so each test runs between a save and
// a restore of both. The tests then reach the view only through GetMainMapDisplay and
// GetProcessMapView, as the game's code would.
class MainmapDisplayTest : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the two pointers are read before the install
        // replaces them; read afterwards they would name the test's own answers.
        MainmapViewFixture::SetUp();
        m_previousDisplay = GetMainMapDisplay();
        m_previousProcesses = GetProcessMapView();
        InstallMainmapDisplay();
    }
    void TearDown() override
    {
        // The withdrawal comes before the restore, so that the earlier answers are the ones left
        // in place when the base fixture is torn down.
        WithdrawMainmapDisplay();
        SetMainMapDisplay(m_previousDisplay);
        SetProcessMapView(m_previousProcesses);
        MainmapViewFixture::TearDown();
    }
    // The kinds of the view's queued records, notifications as 1000 + code.
    static std::vector<int> Queued(CMainmapView* view)
    {
        std::vector<int> kinds;
        CAnimeQueue& queue = view->GetAnimeQueue();
        // GetNext hands back the record at pos and moves pos on, so the queue is only read here
        // and stays as it was.
        for (POSITION pos = queue.GetHeadPosition(); pos;) {
            auto* record = static_cast<CAnimeData*>(queue.GetNext(pos));
            const auto* notify = DynamicDowncast<CAnimeNotifyData>(record);
            // The offset of 1000 keeps a notification's code from being mistaken for a record
            // kind: code 3 is listed as 1003.
            kinds.push_back(notify ? 1000 + notify->GetCode() : record->GetKind());
        }
        return kinds;
    }
    // Finds the first valid unit in index order that is not a garrison. Validity is tested before
    // IsGarrison is called, and the result is null when no unit qualifies, so callers assert on
    // it.
    CUnitData* FieldUnit()
    {
        for (int i = 0; i < kDisplayUnitCount; ++i)
            if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit) && !unit->IsGarrison())
                return unit;
        return nullptr;
    }

    IMainMapDisplay* m_previousDisplay = nullptr;
    IProcessMapView* m_previousProcesses = nullptr;
};

TEST_F(MainmapDisplayTest, QueuedRequestsBecomeTheirRecordsOnTheViewsQueue)
{
    CMainmapView* view = MakeMainmap();
    IMainMapDisplay* display = GetMainMapDisplay();
    ASSERT_NE(display, nullptr);
    CCityData* city = GetCityByIndex(0);
    ASSERT_TRUE(IsGameObjectValid(city));
    display->QueueNarration(view, "text", 3, -1);
    display->QueueCentre(view, CSquarePos(4, 7), TRUE);
    display->QueueMapLog(view, "line", 1, city, 5);
    display->QueueSoundSuspension(view, TRUE);
    display->QueuePanelMapRebuild(view);
    display->QueueBuildingSnapshot(view, city);
    EXPECT_EQ(Queued(view),
        (std::vector<int> {kAnimeKindMessage, 1000 + kNotifyCenterOn, kAnimeKindLog, 1000 + kNotifySoundHold,
            1000 + kNotifyOverviewRebuild, kAnimeKindBuilding}));
    CAnimeQueue& queue = view->GetAnimeQueue();
    POSITION pos = queue.FindIndex(1);
    // The static casts here and below rely on the order proven by the list above: index 1 is the
    // centring notification, index 2 the log line.
    const auto* centre = static_cast<CAnimeNotifyData*>(queue.GetAt(pos));
    const POINT pixel = MapSquareCenterToPixel(4, 7);
    // One 32-bit value carries the whole point, y in the upper 16 bits and x in the lower 16.
    EXPECT_EQ(centre->GetValue(), (static_cast<DWORD>(pixel.y) << 16) | static_cast<DWORD>(pixel.x));
    const auto* log = static_cast<CAnimeLogData*>(queue.GetAt(queue.FindIndex(2)));
    EXPECT_EQ(log->GetColour(), 5) << "the request's colour";
    EXPECT_STREQ(log->GetText(), "line");

    IProcessMapView* processes = GetProcessMapView();
    ASSERT_NE(processes, nullptr);
    // The queue is emptied so that the next list holds the processes' records alone.
    queue.DisposeAll();
    processes->QueueNotify(view, kNotifyUnitStep, 0);
    // A single zoom request adds four records: the zoom itself, then the notifications 14, 15 and
    // 16 in that order.
    processes->QueueZoomIn(view, city, city, 1, 2, 3, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(Queued(view), (std::vector<int> {1003, kAnimeKindZoomIn, 1014, 1015, 1016}));
}

TEST_F(MainmapDisplayTest, ImmediateRequestsChangeTheViewAtOnce)
{
    CMainmapView* view = MakeMainmap();
    IMainMapDisplay* display = GetMainMapDisplay();
    display->CenterOnSquare(view, CSquarePos(6, 15), FALSE);
    const POINT pixel = MapSquareCenterToPixel(6, 15);
    EXPECT_EQ(view->GetViewCenter().x, pixel.x);
    EXPECT_EQ(view->GetLastCenter().y, pixel.y) << "remembered";

    CUnitData* unit = FieldUnit();
    ASSERT_NE(unit, nullptr);
    CVornMapUnitData* record = GetMapDisplayTable().GetUnitSlot(unit->GetIndex());
    record->m_flags = kDisplayShown;
    // Both effects wait at the same point and differ in their owner: the first carries the unit's
    // typed id, the second 77. Only the first may go with the unit, which leaves a count of 1.
    GetMapSoundQueue().Add(40, POINT {1, 1}, static_cast<int>(record->GetTypedId()), -1, 500);
    GetMapSoundQueue().Add(41, POINT {1, 1}, 77, -1, 500);
    display->RemoveUnit(view, unit);
    EXPECT_FALSE(record->TestFlags(kDisplayShown));
    EXPECT_EQ(GetMapSoundQueue().CountUsed(), 1) << "the unit's delayed effects are called off";

    CCityData* city = GetCityByIndex(0);
    CVornMapData* building = GetMapDisplayTable().GetBuildingSlot(0);
    // The slot is cleared first, so the shown flag and the object id found below can only come
    // from the refresh.
    building->Clear();
    display->RefreshObject(view, city);
    EXPECT_TRUE(building->TestFlags(kDisplayShown)) << "the city's record is loaded again";
    EXPECT_EQ(building->m_object, city->GetId());
}

TEST_F(MainmapDisplayTest, TheProcessesPlaybackAndPanelGoToTheViewAndItsPanel)
{
    CMainmapView* view = MakeMainmap(true);
    IProcessMapView* processes = GetProcessMapView();
    EXPECT_TRUE(processes->IsPlaybackIdle(view));
    processes->StartPlayback(view);
    EXPECT_FALSE(processes->IsPlaybackIdle(view));
    EXPECT_TRUE(processes->HasMainPanel(view));
    m_panel.armedQuit = true;
    // Both flags start as the opposite of the expected answer, so a call that left either one
    // unwritten would fail.
    bool quit = false, takeOver = true;
    processes->GetArmedFlags(view, quit, takeOver);
    EXPECT_TRUE(quit);
    EXPECT_FALSE(takeOver);
    processes->SetHiddenInput(view, FALSE);
    EXPECT_EQ(m_panel.log.back(), "HiddenInput 0");

    view->CenterOnSquare(CSquarePos(9, 9), TRUE, FALSE);
    processes->RememberViewCenter(view);
    // The view moves away before the second point is asked for; without this step a call that did
    // nothing would pass.
    view->CenterOnSquare(CSquarePos(3, 20), TRUE, FALSE);
    processes->CenterOnSecondPoint(view);
    EXPECT_EQ(view->GetViewCenter().x, MapSquareCenterToPixel(9, 9).x);
    processes->RestoreLastCenter(view);
    EXPECT_EQ(view->GetViewCenter().x, MapSquareCenterToPixel(9, 9).x) << "the second point was remembered";

    // A plain view is no main map view, so the answers have to check the view's type before using
    // it as one.
    CVornView plain;
    EXPECT_TRUE(processes->IsPlaybackIdle(&plain)) << "another view answers the neutral value";
    EXPECT_FALSE(processes->HasMainPanel(&plain));
}

} // namespace

TEST_F(MainmapDisplayTest, TheViewPumpsTheMenusFramesWhileInstalledAndNothingWithoutAShownMainMap)
{
    IMenuMapPump* pump = GetMenuMapPump();
    ASSERT_NE(pump, nullptr) << "installed with the view's answers";
    pump->PumpMainMapFrames(); // no application shows a main map here
    // The fixture's TearDown withdraws once more after this, so a second withdrawal must do no
    // harm.
    WithdrawMainmapDisplay();
    EXPECT_EQ(GetMenuMapPump(), nullptr);
}

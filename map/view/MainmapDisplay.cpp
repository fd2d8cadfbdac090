/*
 * Turns requests made with a plain CVOWindow pointer into calls on the main map view. Such a
 * request is first narrowed to CMainmapView; a null or differently typed window makes it do
 * nothing or return a neutral answer, so callers need no map of their own. Queue requests append a
 * record to the view's animation queue, while the others change the view or its panel at once. The
 * answering objects are file-level globals that hold no state; installing hands out their
 * addresses, and withdrawing compares against those addresses before clearing a slot.
 */
#include "map/view/MainmapDisplay.h"

#include "game/display/DisplayRequests.h"
#include "game/display/MainMapDisplay.h"
#include "game/turn/ProcessMapView.h"
#include "map/anime/AnimeStoryData.h"
#include "map/anime/IkkiScript.h"
#include "map/view/MainmapPanel.h"
#include "map/view/MainmapView.h"
#include "map/ground/MapGrid.h"
#include "ui/dialog/MenuDlg.h"
#include "map/anime/SlideShow.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"

namespace {

// The cast does the null and type check for the whole file: a window of another class gives null,
// and the callers test just that.
CMainmapView* MapView(CVOWindow* view)
{
    return DynamicDowncast<CMainmapView>(view);
}

// The pointer refers to a member of the view, so it is good only as long as the view is. It is
// fetched anew for each request and not kept.
CAnimeQueue* Queue(CVOWindow* view)
{
    CMainmapView* map = MapView(view);
    return map ? &map->GetAnimeQueue() : nullptr;
}

// Two families share this class. The Queue methods append a record and leave the picture as it is
// for now, so they keep their order among other records; the methods from CenterOnSquare on act
// immediately and can overtake records still waiting in the queue.
class CMainmapRequests : public IMainMapDisplay {
public:
    void QueueNarration(CVOWindow* view, LPCSTR text, int sound, int music) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendNarration(text, sound, music);
    }
    void QueueOfficerMessage(
        CVOWindow* view, LPCSTR text, CPersonData* officer, int sound, int namePlate, int showForce) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendOfficerSpeech(officer, text, sound, namePlate, showForce);
    }
    // Differs from QueueOfficerMessage in naming its speaker by text and face number, so no
    // officer record is needed.
    void QueueSpeechByName(
        CVOWindow* view, LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendSpeechByName(speaker, face, text, sound, namePlate, secondName);
    }
    // The queue takes the text first, then picture and kind; the argument order changes here, and
    // the neighbouring ints would swap without a compile error.
    void QueueStillNarration(CVOWindow* view, int picture, int kind, LPCSTR text, int sound, int music) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendStillNarration(text, picture, kind, sound, music);
    }
    void QueueMovie(CVOWindow* view, int movie, BOOL) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMovie(movie);
    }
    // The queue wants map pixels, so the square is converted now and the record holds a fixed
    // point. QueueMapPoint, in contrast, passes column and row unchanged.
    void QueueCentre(CVOWindow* view, CSquarePos square, BOOL) override
    {
        if (CAnimeQueue* queue = Queue(view)) {
            const POINT centre = MapSquareCenterToPixel(square.x, square.y);
            queue->AppendCenterOn(centre.x, centre.y);
        }
    }
    // This request carries no cause, hence the null; the processes' own QueueHideUnit passes one
    // along.
    void QueueHideUnit(CVOWindow* view, CUnitData* unit) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendHideUnit(unit, nullptr);
    }
    void QueueHideBuilding(CVOWindow* view, CChiikiBuildingData* building) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendHideBuilding(building, nullptr);
    }
    // AppendUnitState is reached only with a unit, so a null unit adds no record.
    void QueueUnitSnapshot(CVOWindow* view, CUnitData* unit) override
    {
        if (CAnimeQueue* queue = Queue(view); queue && unit)
            queue->AppendUnitState(unit);
    }
    // Appends the same kind of record as the processes' QueueBuildingRefresh, not the one of
    // QueueBuildingState.
    void QueueBuildingSnapshot(CVOWindow* view, CChiikiBuildingData* building) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendBuildingRefresh(building);
    }
    // The queued counterpart of RebuildOverviewMap: the panel's map is rebuilt in turn with the
    // other records instead of at once.
    void QueuePanelMapRebuild(CVOWindow* view) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendOverviewRebuild();
    }
    void QueueMapPoint(CVOWindow* view, CSquarePos square) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendPointMark(square.x, square.y);
    }
    void QueueSoundSuspension(CVOWindow* view, BOOL suspend) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendSoundHold(suspend ? 1 : 0);
    }
    // The log line needs a place on the map. An object that is null or not a map object has no
    // square, so the whole line is dropped, text included.
    void QueueMapLog(CVOWindow* view, LPCSTR text, int level, CGameData* positioned, int colour) override
    {
        CAnimeQueue* queue = Queue(view);
        auto* object = DowncastGameObject<CMapObjectData>(positioned);
        // Both are tested before the position is read, because the object is dereferenced next.
        if (!queue || !object)
            return;
        // The colour is already the request's: the record is filled here.
        const POINT square = object->GetSquarePosition();
        if (auto* record = new CAnimeLogData) {
            // The square is read now and stored as numbers, so a later move of the object does not
            // change where this line points.
            record->SetText(text, level, square.x, square.y, colour);
            queue->Append(record);
        }
    }
    void QueueMissionList(CVOWindow* view, CUnitList& units) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMissions(units);
    }
    void QueueMapMessage(CVOWindow* view, LPCSTR text, CPersonData* speaker, CGameData* anchor, int colour, int delay,
        int style) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMapMessage(text, speaker, anchor, colour, delay, style);
    }
    // Goes to the queue's per-object effect, like the processes' QueueEffectForEach; the similarly
    // named QueueTacticEffects uses a different record.
    void QueueTacticEffect(CVOWindow* view, CGameData* object, CVornDataList& targets, int effect) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendEffectForEach(object, targets, effect);
    }
    void QueueUnitEncounter(CVOWindow* view, CGameData* unit, CGameData* other) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendEncounter(unit, other);
    }
    void QueueRulerMarker(CVOWindow* view, CPersonData* ruler) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendChronicle(ruler);
    }

    // The middle argument is fixed at TRUE here; callers choose only the refresh.
    void CenterOnSquare(CVOWindow* view, CSquarePos square, BOOL refresh) override
    {
        if (CMainmapView* map = MapView(view))
            map->CenterOnSquare(square, TRUE, refresh);
    }
    // Takes the pictures away at once with no cause given; QueueHideUnit is the way to do it in
    // sequence.
    void RemoveUnit(CVOWindow* view, CUnitData* unit) override
    {
        if (CMainmapView* map = MapView(view))
            map->RemoveUnit(unit, nullptr);
    }
    void RemoveFacility(CVOWindow* view, CChiikiBuildingData* building) override
    {
        if (CMainmapView* map = MapView(view))
            map->RemoveFacility(building, nullptr);
    }
    void RefreshUnit(CVOWindow* view, CUnitData* unit) override
    {
        if (CMainmapView* map = MapView(view))
            map->RefreshUnit(unit);
    }
    void RefreshObject(CVOWindow* view, CChiikiBuildingData* building) override
    {
        if (CMainmapView* map = MapView(view))
            map->RefreshObject(building);
    }
    void RebuildOverviewMap(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->RefreshMainPanel(FALSE);
    }
    // Passes the square's column and row, not pixels, although the type is POINT.
    void MarkOverviewPoint(CVOWindow* view, CSquarePos square) override
    {
        if (CMainmapView* map = MapView(view))
            map->ShowPointMarker(POINT {square.x, square.y}, 1);
    }
    // The map shows a capture's narration as any other: nothing to switch.
    void PrepareCityCaptureDisplay(CVOWindow*) override { }
    // Kept empty together with its partner above because the interface requires both.
    void EndCityCaptureDisplay(CVOWindow*) override { }
};

// The world records' map pictures go the display requests' way: queued while
// queued display is on, at once otherwise.
class CMainmapObjectView : public IMapObjectView {
public:
    // The bool is ignored: whether the change is queued or immediate is decided by the display
    // requests, not by the caller of this interface.
    void RefreshObjectPictures(CMapObjectData* object, bool) override { RefreshObjectDisplay(object); }
    // Follows the same route as the refresh, so a refresh and a removal of one object keep their
    // order when both are queued.
    void RemoveObjectPictures(CMapObjectData* object, bool) override { HideObjectDisplay(object); }
    // A unit's change of state shows as the effect of its code on the units.
    void NotifyUnitList(CMapObjectData* object, CMapObjectList& units, int code) override
    {
        // This is the display requests' free function, which takes no view; the class has no
        // method of that name.
        QueueTacticEffect(object, units, code);
    }
};

// What the turn's processes ask of the main map view.
class CMainmapProcesses : public IProcessMapView {
public:
    void StartPlayback(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->StartPlayback();
    }
    // Without a map view the answer is true, so a process waiting for playback to end does not
    // wait for a view that cannot play anything.
    bool IsPlaybackIdle(CVOWindow* view) override
    {
        CMainmapView* map = MapView(view);
        return !map || map->IsIdle();
    }
    void RefreshMainPanel(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->RefreshMainPanel(FALSE);
    }
    // A null force is handed on as it is; only the view is checked here.
    void SelectObject(CVOWindow* view, CForceData* force) override
    {
        if (CMainmapView* map = MapView(view))
            map->SelectObject(force);
    }
    void OnGameLoaded(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->OnGameLoaded();
    }
    void RedrawAll(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->RedrawAll();
    }
    void OnMonthStart(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->OnMonthStart();
    }
    void AddUnitPictures(CVOWindow* view, CUnitData* unit) override
    {
        if (CMainmapView* map = MapView(view))
            map->AddUnitPictures(unit);
    }
    void ShowForceRanking(CVOWindow* view, BOOL on) override
    {
        if (CMainmapView* map = MapView(view))
            map->ShowForceRanking(on);
    }
    // The point {-1, -1} means no view. Callers must test for it before using the result as a
    // position, as must those of the two getters below.
    POINT GetViewCenter(CVOWindow* view) override
    {
        CMainmapView* map = MapView(view);
        return map ? map->GetViewCenter() : POINT {-1, -1};
    }
    POINT GetLastCenter(CVOWindow* view) override
    {
        CMainmapView* map = MapView(view);
        return map ? map->GetLastCenter() : POINT {-1, -1};
    }
    POINT GetSecondPoint(CVOWindow* view) override
    {
        CMainmapView* map = MapView(view);
        return map ? map->GetSecondPoint() : POINT {-1, -1};
    }
    // Copies the present centre into the view's second point, which CenterOnSecondPoint later
    // returns to. There is one such point, so remembering twice loses the first.
    void RememberViewCenter(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->SetSecondPoint(map->GetViewCenter());
    }
    void RestoreLastCenter(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->RestoreLastCenter();
    }
    void CenterOnSecondPoint(CVOWindow* view) override
    {
        if (CMainmapView* map = MapView(view))
            map->CenterOnSecondPoint();
    }
    // The slides do not use the view; it serves only as the condition that a main map is there.
    void RunCommandPhaseSlides(CVOWindow* view) override
    {
        if (MapView(view))
            RunSlideShow(GetCommandPhaseSlides(), -1);
    }
    bool HasMainPanel(CVOWindow* view) override { return Panel(view) != nullptr; }
    // Both flags are cleared first, so the caller gets definite values even when there is no panel
    // to fill them in.
    void GetArmedFlags(CVOWindow* view, bool& quit, bool& takeOver) override
    {
        quit = takeOver = false;
        if (IMainmapPanel* panel = Panel(view))
            panel->GetArmedFlags(quit, takeOver);
    }
    void SetHiddenInput(CVOWindow* view, BOOL on) override
    {
        if (IMainmapPanel* panel = Panel(view))
            panel->SetHiddenInput(on);
    }
    void SetExecutionMode(CVOWindow* view, BOOL on, BOOL animated) override
    {
        if (IMainmapPanel* panel = Panel(view))
            panel->SetExecutionMode(on, animated);
    }

    // Unlike the display request of the same name, this one takes any game data and keeps the
    // cause for the record.
    void QueueHideUnit(CVOWindow* view, CGameData* unit, CGameData* cause) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendHideUnit(unit, cause);
    }
    void QueueMove(CVOWindow* view, int x, int y, CUnitData* unit) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMove(x, y, unit);
    }
    void QueueAttack(CVOWindow* view, CGameData* attacker, CGameData* target, int kind) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendAttack(attacker, target, kind);
    }
    void QueueWork(CVOWindow* view, CGameData* unit, CGameData* target, int kind) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendWork(unit, target, kind);
    }
    void QueueDestroy(CVOWindow* view, CGameData* attacker, CGameData* target, int kind) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendDestroy(attacker, target, kind);
    }
    // The script's ownership comes with the call. The queue takes it over when there is one;
    // otherwise it has to be deleted here, or it would leak, and in both cases the caller must not
    // use it afterwards.
    void QueueDuel(CVOWindow* view, CGameData* first, CGameData* second, CIkkiScript* script) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendDuel(first, second, script);
        else
            delete script;
    }
    // The four flags and the two values go through in the order received; only the queue gives
    // them a meaning, so a change of order must be made on both sides.
    void QueueZoomIn(CVOWindow* view, CGameData* attacker, CGameData* defender, int battle, int value1, int value2,
        BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendZoomIn(attacker, defender, battle, value1, value2, flag1, flag2, flag3, flag4);
    }
    void QueueSubjectTacticEffect(CVOWindow* view, CGameData* subject, CGameData* second) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendSubjectTacticEffect(subject, second);
    }
    void QueueTacticEffects(CVOWindow* view, CGameData* subject, CGameDataList& objects, int tactic) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendTacticEffects(subject, objects, tactic);
    }
    void QueueEffectForEach(CVOWindow* view, CGameData* subject, CGameDataList& objects, int effect) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendEffectForEach(subject, objects, effect);
    }
    // Ends up as the queue's disaster effect; the names differ between the two interfaces.
    void QueueDynamicEffect(CVOWindow* view, CGameData* subject, CGameData* second, int effect) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendDisasterEffect(subject, second, effect);
    }
    // The array must hold six values. As a parameter it is only a pointer, so the length is not
    // checked by the compiler.
    void QueueDamage(CVOWindow* view, CGameData* subject, CGameData* second, const int values[6]) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendDamage(subject, second, values);
    }
    void QueueDemonstration(CVOWindow* view, CGameData* facility, int demonstration) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendDemo(facility, demonstration);
    }
    void QueuePointMark(CVOWindow* view, CSquarePos square) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendPointMark(square.x, square.y);
    }
    void QueueBuildingRefresh(CVOWindow* view, CGameData* facility) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendBuildingRefresh(facility);
    }
    void QueueBuildingState(CVOWindow* view, CGameData* facility) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendBuildingState(facility);
    }
    // Guards against a null unit in the same way as QueueUnitSnapshot and appends the same record.
    void QueueUnitState(CVOWindow* view, CUnitData* unit) override
    {
        if (CAnimeQueue* queue = Queue(view); queue && unit)
            queue->AppendUnitState(unit);
    }
    void QueueMapSnapshot(CVOWindow* view) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMapSnapshot();
    }
    void QueueNotify(CVOWindow* view, int code, DWORD value) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendNotify(code, value);
    }

private:
    // Two things can be missing, the map view or its panel dialog, and both come back as null. The
    // panel methods above therefore need a single test.
    static IMainmapPanel* Panel(CVOWindow* view)
    {
        CMainmapView* map = MapView(view);
        return map ? map->GetMainPanelDialog() : nullptr;
    }
};

// While a menu is open, the map shown by the main frame keeps moving behind it.
class CMainmapMenuPump : public IMenuMapPump {
public:
    // The view is looked up on every call instead of being kept, so a view closed or replaced
    // while the menu is open is not reached through an old pointer.
    void PumpMainMapFrames() override
    {
        if (CMainmapView* map = MapView(FindMainMapView()))
            map->PumpFrames();
    }
};

// These objects have static lifetime because the layers below keep their bare addresses between
// install and withdrawal.
CMainmapRequests g_requests;
CMainmapProcesses g_processes;
CMainmapMenuPump g_menuPump;
CMainmapObjectView g_objectView;
// Stands in for the address comparison that the other three slots use: it tells the withdrawal
// whether the object view was set from here.
bool g_objectViewInstalled = false;

} // namespace

// Calling it again just stores the same addresses, so a repeated install does no harm.
void InstallMainmapDisplay()
{
    SetMainMapDisplay(&g_requests);
    SetProcessMapView(&g_processes);
    SetMapObjectView(&g_objectView);
    g_objectViewInstalled = true;
    SetMenuMapPump(&g_menuPump);
}

// A slot that has meanwhile been given to another implementation is left alone, since its address
// no longer matches.
void WithdrawMainmapDisplay()
{
    if (GetMainMapDisplay() == &g_requests)
        SetMainMapDisplay(nullptr);
    if (GetProcessMapView() == &g_processes)
        SetProcessMapView(nullptr);
    if (GetMenuMapPump() == &g_menuPump)
        SetMenuMapPump(nullptr);
    // Clearing the flag makes a second withdrawal leave the object view's slot untouched.
    if (g_objectViewInstalled) {
        SetMapObjectView(nullptr);
        g_objectViewInstalled = false;
    }
}

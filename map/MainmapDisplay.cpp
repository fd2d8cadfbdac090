/*
 * Carries the game's display requests to the main map window. Requests reach one registered object
 * together with the window they are meant for; those named Queue add an entry to that window's
 * animation queue, to be shown in turn, and the others act on the view directly. If the window is
 * not a main map view, the request is dropped without a report. A second object takes the world
 * records' picture changes and passes them back through the general display request functions.
 * Installing registers both objects, and withdrawing must undo that before they may no longer be
 * called.
 */
#include "map/MainmapDisplay.h"

#include "game/display/DisplayRequests.h"
#include "game/display/MainMapDisplay.h"
#include "map/AnimeStoryData.h"
#include "map/MainmapView.h"
#include "map/MapGrid.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"

namespace {

// Yields null for a window of another class, which is why each caller tests the result before
// using it.
CMainmapView* MapView(CVOWindow* view)
{
    return DynamicDowncast<CMainmapView>(view);
}

// The queue belongs to the view, so the pointer is looked up anew for each request and not kept;
// it would dangle once the view is gone.
CAnimeQueue* Queue(CVOWindow* view)
{
    CMainmapView* map = MapView(view);
    return map ? &map->GetAnimeQueue() : nullptr;
}

// Holds no state of its own: the window comes with each call, so one instance can serve any map
// view. A new request should keep the same pattern of looking up the queue or view and doing
// nothing when there is none.
class CMainmapRequests : public IMainMapDisplay {
public:
    void QueueNarration(CVOWindow* view, LPCSTR text, int sound, int music) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendNarration(text, sound, music);
    }
    // The queue takes the officer before the text, the reverse of the request's order.
    void QueueOfficerMessage(
        CVOWindow* view, LPCSTR text, CPersonData* officer, int sound, int namePlate, int showForce) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendOfficerSpeech(officer, text, sound, namePlate, showForce);
    }
    void QueueSpeechByName(
        CVOWindow* view, LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendSpeechByName(speaker, face, text, sound, namePlate, secondName);
    }
    void QueueStillNarration(CVOWindow* view, int picture, int kind, LPCSTR text, int sound, int music) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendStillNarration(text, picture, kind, sound, music);
    }
    // The unnamed flag is ignored; the movie is queued the same way whatever it says.
    void QueueMovie(CVOWindow* view, int movie, BOOL) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendMovie(movie);
    }
    void QueueCentre(CVOWindow* view, CSquarePos square, BOOL) override
    {
        if (CAnimeQueue* queue = Queue(view)) {
            // The square is turned into the pixel at its centre when the request is made, because
            // this queue entry takes pixels. CenterOnSquare below hands over the square itself,
            // and the flag is not used here.
            const POINT centre = MapSquareCenterToPixel(square.x, square.y);
            queue->AppendCenterOn(centre.x, centre.y);
        }
    }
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
    void QueueUnitSnapshot(CVOWindow* view, CUnitData* unit) override
    {
        // A null unit is dropped here and leaves no entry in the queue.
        if (CAnimeQueue* queue = Queue(view); queue && unit)
            queue->AppendUnitState(unit);
    }
    void QueueBuildingSnapshot(CVOWindow* view, CChiikiBuildingData* building) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendBuildingRefresh(building);
    }
    void QueuePanelMapRebuild(CVOWindow* view) override
    {
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendOverviewRebuild();
    }
    void QueueMapPoint(CVOWindow* view, CSquarePos square) override
    {
        // Passes square coordinates, with no conversion to pixels as there is for centring.
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendPointMark(square.x, square.y);
    }
    void QueueSoundSuspension(CVOWindow* view, BOOL suspend) override
    {
        // Brings any nonzero BOOL down to exactly 1.
        if (CAnimeQueue* queue = Queue(view))
            queue->AppendSoundHold(suspend ? 1 : 0);
    }
    void QueueMapLog(CVOWindow* view, LPCSTR text, int level, CGameData* positioned, int colour) override
    {
        CAnimeQueue* queue = Queue(view);
        // A log entry needs a place on the map, so an object that is not a map object has its
        // entry dropped, text included.
        auto* object = DowncastGameObject<CMapObjectData>(positioned);
        if (!queue || !object)
            return;
        // The colour is already the request's: the record is filled here.
        const POINT square = object->GetSquarePosition();
        // The square was read before queuing, so the entry keeps the position the object had when
        // logged, even if it moves before the entry is shown. The record is handed to the queue
        // and not deleted here.
        if (auto* record = new CAnimeLogData) {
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

    // From here on the requests bypass the queue and act on the view during the call, so they may
    // take effect ahead of entries still waiting in it.
    void CenterOnSquare(CVOWindow* view, CSquarePos square, BOOL refresh) override
    {
        if (CMainmapView* map = MapView(view))
            map->CenterOnSquare(square, TRUE, refresh);
    }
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
    void MarkOverviewPoint(CVOWindow* view, CSquarePos square) override
    {
        // The braces build a POINT from square coordinates, not pixels, just as the queued mark
        // does.
        if (CMainmapView* map = MapView(view))
            map->ShowPointMarker(POINT {square.x, square.y}, 1);
    }
    // The map shows a capture's narration as any other: nothing to switch.
    void PrepareCityCaptureDisplay(CVOWindow*) override { }
    void EndCityCaptureDisplay(CVOWindow*) override { }
};

// The world records' map pictures go the display requests' way: queued while
// queued display is on, at once otherwise.
class CMainmapObjectView : public IMapObjectView {
public:
    // No window is passed in here, so the call goes to the general request function instead of a
    // method of the class above. The bool makes no difference to either picture call.
    void RefreshObjectPictures(CMapObjectData* object, bool) override { RefreshObjectDisplay(object); }
    void RemoveObjectPictures(CMapObjectData* object, bool) override { HideObjectDisplay(object); }
    // A unit's change of state shows as the effect of its code on the units.
    void NotifyUnitList(CMapObjectData* object, CMapObjectList& units, int code) override
    {
        // This is the free request function and not the method of the same name in
        // CMainmapRequests, which would need a window. The state code is passed on unchanged as
        // the effect number.
        QueueTacticEffect(object, units, code);
    }
};

// Both objects are static because registration hands out their plain addresses, which must stay
// valid for as long as they are registered.
CMainmapRequests g_requests;
CMainmapObjectView g_objectView;
// Remembers that the object view was registered from here, since withdrawing relies on this flag
// rather than asking which view is current.
bool g_objectViewInstalled = false;

} // namespace

// Calling it again merely registers the same two objects once more.
void InstallMainmapDisplay()
{
    SetMainMapDisplay(&g_requests);
    SetMapObjectView(&g_objectView);
    g_objectViewInstalled = true;
}

void WithdrawMainmapDisplay()
{
    // The display is cleared only while it is still this one, so another display registered in the
    // meantime stays in place.
    if (GetMainMapDisplay() == &g_requests)
        SetMainMapDisplay(nullptr);
    // Without a prior install this leaves the object view alone, and clearing the flag makes a
    // repeated withdrawal do nothing.
    if (g_objectViewInstalled) {
        SetMapObjectView(nullptr);
        g_objectViewInstalled = false;
    }
}

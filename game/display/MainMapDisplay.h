// The main map view as the display requests see it: the records they append
// to its animation queue and the changes they make to it at once. The map
// views install the answer; without one there is no main map view, and every
// request runs its immediate form (or nothing where it has none).
//
// Every operation gets the main map view it works on (the document's view
// 0xE900, of the main map view's class).
#pragma once

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CChiikiBuildingData;
class CGameData;
class CPersonData;
class CUnitData;
class CUnitList;
class CVOWindow;
class CVornDataList;

class IMainMapDisplay {
public:
    virtual ~IMainMapDisplay() = default;

    // --- records of the animation queue
    virtual void QueueNarration(CVOWindow* view, LPCSTR text, int sound, int music) = 0;
    // The officer's full name, face and (with showForce) his force's name
    // go into the record with the text.
    virtual void QueueOfficerMessage(
        CVOWindow* view, LPCSTR text, CPersonData* officer, int sound, int namePlate, int showForce)
        = 0;
    virtual void QueueSpeechByName(
        CVOWindow* view, LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName)
        = 0;
    virtual void QueueStillNarration(CVOWindow* view, int picture, int kind, LPCSTR text, int sound, int music) = 0;
    // Notification code 9: plays the movie.
    virtual void QueueMovie(CVOWindow* view, int movie, BOOL firstTime) = 0;
    // Notification code 8: centres the map on the square's centre pixel.
    virtual void QueueCentre(CVOWindow* view, CSquarePos square, BOOL refresh) = 0;
    virtual void QueueHideUnit(CVOWindow* view, CUnitData* unit) = 0;
    virtual void QueueHideBuilding(CVOWindow* view, CChiikiBuildingData* building) = 0;
    virtual void QueueUnitSnapshot(CVOWindow* view, CUnitData* unit) = 0;
    virtual void QueueBuildingSnapshot(CVOWindow* view, CChiikiBuildingData* building) = 0;
    // Notification code 12: rebuilds the main panel's overview map.
    virtual void QueuePanelMapRebuild(CVOWindow* view) = 0;
    // A point record at the square (mark mode 1, effect 2).
    virtual void QueueMapPoint(CVOWindow* view, CSquarePos square) = 0;
    // Notification code 11: value 1 suspends the sound, 0 resumes it.
    virtual void QueueSoundSuspension(CVOWindow* view, BOOL suspend) = 0;
    // A log line at the object's map position in a force colour (-1 none);
    // the record adds itself to the application's message log.
    virtual void QueueMapLog(CVOWindow* view, LPCSTR text, int level, CGameData* positioned, int colour) = 0;
    // A mission record of up to five of the units.
    virtual void QueueMissionList(CVOWindow* view, CUnitList& units) = 0;
    // A speech bubble over the anchor.
    virtual void QueueMapMessage(
        CVOWindow* view, LPCSTR text, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7)
        = 0;
    virtual void QueueTacticEffect(CVOWindow* view, CGameData* object, CVornDataList& targets, int effect) = 0;
    virtual void QueueUnitEncounter(CVOWindow* view, CGameData* unit, CGameData* other) = 0;
    // The marker record (kind 13) of a player's ruler who fell.
    virtual void QueueRulerMarker(CVOWindow* view, CPersonData* ruler) = 0;

    // --- changes at once
    virtual void CenterOnSquare(CVOWindow* view, CSquarePos square, BOOL refresh) = 0;
    virtual void RemoveUnit(CVOWindow* view, CUnitData* unit) = 0;
    virtual void RemoveFacility(CVOWindow* view, CChiikiBuildingData* building) = 0;
    virtual void RefreshUnit(CVOWindow* view, CUnitData* unit) = 0;
    virtual void RefreshObject(CVOWindow* view, CChiikiBuildingData* building) = 0;
    virtual void RebuildOverviewMap(CVOWindow* view) = 0;
    virtual void MarkOverviewPoint(CVOWindow* view, CSquarePos square) = 0;
    // The view's special display around the narration of a city capture.
    virtual void PrepareCityCaptureDisplay(CVOWindow* view) = 0;
    virtual void EndCityCaptureDisplay(CVOWindow* view) = 0;
};

// Installs the answer (null: none) and answers the one replaced.
IMainMapDisplay* SetMainMapDisplay(IMainMapDisplay* display);
IMainMapDisplay* GetMainMapDisplay();

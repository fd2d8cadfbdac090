// The main map view as the game's processes see it: the records they append
// to its animation queue, the playback of that queue, the changes they make
// to the view and its main panel at once, and the points it remembers. The
// map views install the answer; without one (and whenever the document's
// view is not the main map view) every operation does nothing and every
// question answers its neutral value.
//
// Every operation gets the main map view it works on. The display requests
// keep their own seam (game/display/MainMapDisplay.h); the processes use that
// one for what the two share (centring, refreshing and hiding objects, the
// overview map's mark).
#pragma once

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CGameDataList;
class CIkkiScript;
class CUnitData;
class CVOWindow;

class IProcessMapView {
public:
    virtual ~IProcessMapView() = default;

    // --- playback of the animation queue
    virtual void StartPlayback(CVOWindow* view) = 0;
    // True while the view is not playing its queue.
    virtual bool IsPlaybackIdle(CVOWindow* view) = 0;

    // --- the view at once
    virtual void RefreshMainPanel(CVOWindow* view) = 0;
    virtual void SelectObject(CVOWindow* view, CForceData* force) = 0;
    // After a game was loaded: the season's palette, every object rebuilt,
    // the date and the panel.
    virtual void OnGameLoaded(CVOWindow* view) = 0;
    virtual void RedrawAll(CVOWindow* view) = 0;
    // The date display, or the change of season on the first day of a quarter.
    virtual void OnMonthStart(CVOWindow* view) = 0;
    // Reloads the unit's display slot and adds its pictures.
    virtual void AddUnitPictures(CVOWindow* view, CUnitData* unit) = 0;
    virtual void ShowForceRanking(CVOWindow* view, BOOL on) = 0;
    // Map pixels: the centre of the view rectangle, the last centred point
    // and the second remembered point ((-1, -1) while none).
    virtual POINT GetViewCenter(CVOWindow* view) = 0;
    virtual POINT GetLastCenter(CVOWindow* view) = 0;
    virtual POINT GetSecondPoint(CVOWindow* view) = 0;
    // The view's current centre becomes its second remembered point.
    virtual void RememberViewCenter(CVOWindow* view) = 0;
    // Centres on the last centred point (not remembered), on the second
    // remembered point (remembered).
    virtual void RestoreLastCenter(CVOWindow* view) = 0;
    virtual void CenterOnSecondPoint(CVOWindow* view) = 0;
    // The command phase's slide show, run at once.
    virtual void RunCommandPhaseSlides(CVOWindow* view) = 0;

    // --- the main panel; false / nothing while the view has none
    virtual bool HasMainPanel(CVOWindow* view) = 0;
    // The two inputs the player may have armed while he had no force.
    virtual void GetArmedFlags(CVOWindow* view, bool& quit, bool& takeOver) = 0;
    // Off also clears both armed flags.
    virtual void SetHiddenInput(CVOWindow* view, BOOL on) = 0;
    virtual void SetExecutionMode(CVOWindow* view, BOOL on, BOOL animated) = 0;

    // --- records of the animation queue
    virtual void QueueHideUnit(CVOWindow* view, CGameData* unit, CGameData* cause) = 0;
    // The target in fifths of a square.
    virtual void QueueMove(CVOWindow* view, int x, int y, CUnitData* unit) = 0;
    virtual void QueueAttack(CVOWindow* view, CGameData* attacker, CGameData* target, int kind) = 0;
    virtual void QueueWork(CVOWindow* view, CGameData* unit, CGameData* target, int kind) = 0;
    virtual void QueueDestroy(CVOWindow* view, CGameData* attacker, CGameData* target, int kind) = 0;
    // The record owns the script from here on.
    virtual void QueueDuel(CVOWindow* view, CGameData* first, CGameData* second, CIkkiScript* script) = 0;
    // The battle record and its opening markers; the battle's sub-list ends
    // with notification 19.
    virtual void QueueZoomIn(CVOWindow* view, CGameData* attacker, CGameData* defender, int battle, int value1,
        int value2, BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4)
        = 0;
    virtual void QueueSubjectTacticEffect(CVOWindow* view, CGameData* subject, CGameData* second) = 0;
    virtual void QueueTacticEffects(CVOWindow* view, CGameData* subject, CGameDataList& objects, int tactic) = 0;
    virtual void QueueEffectForEach(CVOWindow* view, CGameData* subject, CGameDataList& objects, int effect) = 0;
    virtual void QueueDynamicEffect(CVOWindow* view, CGameData* subject, CGameData* second, int effect) = 0;
    virtual void QueueDamage(CVOWindow* view, CGameData* subject, CGameData* second, const int values[6]) = 0;
    virtual void QueueDemonstration(CVOWindow* view, CGameData* facility, int demonstration) = 0;
    // A point record (mark mode 1, effect 2) at the square.
    virtual void QueuePointMark(CVOWindow* view, CSquarePos square) = 0;
    // The facility's pictures as they are now: rebuilt (a vacant slot hides
    // them), or its state alone.
    virtual void QueueBuildingRefresh(CVOWindow* view, CGameData* facility) = 0;
    virtual void QueueBuildingState(CVOWindow* view, CGameData* facility) = 0;
    // The unit's pictures as they are now (a garrison refreshes its facility).
    virtual void QueueUnitState(CVOWindow* view, CUnitData* unit) = 0;
    // The date, every unit on a field order and every facility brought up to
    // the world as it is now.
    virtual void QueueMapSnapshot(CVOWindow* view) = 0;
    // A notification record: 0 the execution banner, 2..5 and 7 the turn's
    // markers, 10 music (value: the track), 17..19 the battle markers.
    virtual void QueueNotify(CVOWindow* view, int code, DWORD value) = 0;
};

// Installs the answer (null: none) and answers the one replaced.
IProcessMapView* SetProcessMapView(IProcessMapView* view);
IProcessMapView* GetProcessMapView();

// The base of the game's processes: the turn loop, the month task, the
// command and execution phases and their sub-processes, the command
// executors and the tactic sequences. Besides the task interface it owns one
// queued-display scope and forwards to the main map view and its animation
// queue. Without a main map view every forwarder does nothing.
#pragma once

#include "game/task/Task.h"
#include "game/turn/NotifyCodes.h"
#include "ui/SquarePos.h"

class CChiikiBuildingData;
class CForceData;
class CGameData;
class CGameDataList;
class CIkkiScript;
class CPersonData;
class CQueuedDisplayScope;
class CUnitData;
class CVOWindow;

class CProcess : public CSubTask {
public:
    explicit CProcess(CTask* parent)
        : CSubTask(parent)
    {
    }
    // A process going away while it still holds queued display puts the
    // previous value back: nothing else would ever restore it.
    ~CProcess() override
    {
        if (m_queuedDisplay)
            EndQueuedDisplay();
    }

    // Queued display on for as long as the process holds it.
    void BeginQueuedDisplay();
    void EndQueuedDisplay();
    bool HoldsQueuedDisplay() const { return m_queuedDisplay != nullptr; }

    // The task's main view when it is the main map view; else null.
    CVOWindow* GetMainmapView() const;

    // --- playback
    void StartPlayback();
    // True when the view is not playing (and without a view).
    bool IsPlaybackIdle();

    // --- the view at once
    void RefreshMainPanel();
    void MarkOverviewPoint(CSquarePos square);
    void MarkOverviewPoint(CGameData* object);
    // With refresh the main panel follows.
    void CenterOnSquare(CSquarePos square, BOOL refresh);
    void CenterOnObject(CGameData* object, BOOL refresh);
    void CenterOnPerson(CPersonData* person, BOOL refresh);
    void SelectObject(CForceData* force);
    void OnGameLoaded(CForceData* selected);
    void RedrawAll();
    void OnMonthStart();
    void RefreshObject(CChiikiBuildingData* facility);
    // Both skip a unit that is engaging.
    void RefreshUnit(CUnitData* unit);
    void AddUnitPictures(CUnitData* unit);
    // (0, 0) without a view.
    POINT GetViewCenter();
    // The view's current centre is remembered as its second point.
    void RememberViewCentre();
    // When the last centred point (flag set) or the second remembered point
    // lies out of the window around the view's centre, the view goes back
    // to it.
    void EnsurePointVisible(BOOL lastCentred);

    // --- queue records
    // Only for a valid object.
    void QueueHideUnit(CGameData* unit, CGameData* cause);
    void QueueMove(int x, int y, CUnitData* unit);
    void QueueAttack(CGameData* attacker, CGameData* target, int kind);
    void QueueWork(CGameData* unit, CGameData* target, int kind);
    void QueueDestroy(CGameData* attacker, CGameData* target, int kind);
    // The record takes the script; with no view to take it the script is
    // freed through the installed deleter.
    void QueueDuel(CGameData* first, CGameData* second, CIkkiScript* script);
    void QueueZoomIn(CGameData* attacker, CGameData* defender, int battle, int value1, int value2, BOOL flag1,
        BOOL flag2, BOOL flag3, BOOL flag4);
    void QueueTacticEffect(CGameData* subject, CGameData* second);
    void QueueTacticEffects(CGameData* subject, CGameDataList& objects, int tactic);
    void QueueTacticEffects(CGameData* subject, CGameData* object, int tactic);
    void QueueEffectForEach(CGameData* subject, CGameDataList& objects, int effect);
    void QueueEffectForEach(CGameData* subject, CGameData* object, int effect);
    void QueueDynamicEffect(CGameData* subject, CGameData* second, int effect);
    void QueueDamage(CGameData* subject, CGameData* second, const int values[6]);
    void QueueDemonstration(CGameData* facility, int demonstration);
    void QueuePointMark(CSquarePos square);
    void QueuePointMark(CGameData* object);
    void QueueBuildingRefresh(CGameData* facility);
    void QueueBuildingState(CGameData* facility);
    // Both skip a unit that is engaging.
    void QueueUnitState(CUnitData* unit);
    void QueueUnitState(CGameData* object);
    // The date notification with the map brought up to the world.
    void QueueMapSnapshot();
    void QueueNotify(int code, DWORD value = 0);

private:
    CQueuedDisplayScope* m_queuedDisplay = nullptr;
};

// Frees a duel script that no view took. The script's class lives above the
// turn engine: whoever makes scripts installs its deleter.
using DuelScriptDeleter = void (*)(CIkkiScript* script);
void SetDuelScriptDeleter(DuelScriptDeleter deleter);
// Frees the script through the installed deleter (none installed: no
// script was ever made).
void FreeDuelScript(CIkkiScript* script);

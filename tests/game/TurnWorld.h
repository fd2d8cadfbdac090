// A small world for the turn engine's tests: the rules' test world with a
// fresh home (the auto-saves land there), no pending mode request, queued
// display off and a seeded generator; a root that runs one task to its end;
// and recorders for the main map view as the processes see it and for the
// event sets.
#pragma once

#include <string>
#include <vector>

#include "framework/view/GameDoc.h"
#include "framework/view/VOWindow.h"
#include "game/display/DisplayRequests.h"
#include "game/task/Event.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/Process.h"
#include "game/turn/ProcessMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/game/RecordingScenes.h"
#include "tests/game/TaskProbe.h"
#include "tests/support/RulesWorld.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/WaitingPlayerTurn.h"
#include "world/records/UnitData.h"

// A probe under parent that ends at its first step.
inline CTask* NewEndingProbe(TaskJournal& journal, const std::string& name, CTask* parent)
{
    auto* task = new CProbeTask(journal, name, parent);
    task->onStep = [](CProbeTask& self) { self.End(1); };
    return task;
}

// A root that starts one child at its first step and notes when the child
// has ended.
class CHostTask : public CTask {
public:
    explicit CHostTask(CGameDoc* document = nullptr)
        : CTask(document)
    {
    }
    void Step() override
    {
        if (m_child) {
            SetNext(m_child, TRUE);
            m_child = nullptr;
            return;
        }
        ended = true;
    }
    // The child must have this task as its parent.
    void Give(CTask* child)
    {
        m_child = child;
        ended = false;
    }
    // Steps until the child has ended; answers the steps taken, -1 when the
    // limit came first.
    int RunToEnd(int limit = 100000)
    {
        for (int n = 1; n <= limit; ++n) {
            RunStep();
            if (ended)
                return n;
        }
        return -1;
    }

    bool ended = false;

private:
    CTask* m_child = nullptr;
};

// The main map view's class for the tests: a plain view object.
class CTurnMapProbeView : public CVOWindow {
    DECLARE_DYNCREATE(CTurnMapProbeView)
};

// What the processes do to the main map view, written down.
class CRecordingProcessMap : public IProcessMapView {
public:
    CRecordingProcessMap() { m_previous = SetProcessMapView(this); }
    ~CRecordingProcessMap() override
    {
        SetProcessMapView(m_previous);
        for (CIkkiScript* script : duels)
            FreeDuelScript(script);
    }

    void StartPlayback(CVOWindow*) override { Log("playback"); }
    bool IsPlaybackIdle(CVOWindow*) override { return idle; }
    void RefreshMainPanel(CVOWindow*) override { Log("panel"); }
    void SelectObject(CVOWindow*, CForceData*) override { Log("select"); }
    void OnGameLoaded(CVOWindow*) override { Log("loaded"); }
    void RedrawAll(CVOWindow*) override { Log("redraw"); }
    void OnMonthStart(CVOWindow*) override { Log("month start"); }
    void AddUnitPictures(CVOWindow*, CUnitData*) override { Log("add unit"); }
    void ShowForceRanking(CVOWindow*, BOOL on) override { Log("ranking " + std::to_string(on)); }
    POINT GetViewCenter(CVOWindow*) override { return centre; }
    POINT GetLastCenter(CVOWindow*) override { return last; }
    POINT GetSecondPoint(CVOWindow*) override { return second; }
    void RememberViewCenter(CVOWindow*) override { Log("remember"); }
    void RestoreLastCenter(CVOWindow*) override { Log("restore last"); }
    void CenterOnSecondPoint(CVOWindow*) override { Log("centre second"); }
    void RunCommandPhaseSlides(CVOWindow*) override { Log("slides"); }
    bool HasMainPanel(CVOWindow*) override { return panel; }
    void GetArmedFlags(CVOWindow*, bool& quitArmed, bool& takeOverArmed) override
    {
        quitArmed = quit;
        takeOverArmed = takeOver;
    }
    void SetHiddenInput(CVOWindow*, BOOL on) override
    {
        Log("hidden input " + std::to_string(on));
        if (!on)
            quit = takeOver = false;
    }
    void SetExecutionMode(CVOWindow*, BOOL on, BOOL animated) override
    {
        Log("execution mode " + std::to_string(on) + " " + std::to_string(animated));
    }
    void QueueHideUnit(CVOWindow*, CGameData* unit, CGameData*) override { Log("hide " + Id(unit)); }
    void QueueMove(CVOWindow*, int, int, CUnitData*) override { Log("move"); }
    void QueueAttack(CVOWindow*, CGameData*, CGameData*, int) override { Log("attack"); }
    void QueueWork(CVOWindow*, CGameData*, CGameData*, int kind) override { Log("work " + std::to_string(kind)); }
    void QueueDestroy(CVOWindow*, CGameData*, CGameData*, int) override { Log("destroy"); }
    // The view takes the script: kept to be read, freed at the end.
    void QueueDuel(CVOWindow*, CGameData*, CGameData*, CIkkiScript* script) override
    {
        Log("duel");
        duels.push_back(script);
    }
    void QueueZoomIn(CVOWindow*, CGameData*, CGameData*, int, int, int, BOOL, BOOL, BOOL, BOOL) override
    {
        Log("zoom in");
    }
    void QueueSubjectTacticEffect(CVOWindow*, CGameData*, CGameData*) override { Log("tactic effect"); }
    void QueueTacticEffects(CVOWindow*, CGameData*, CGameDataList&, int) override { Log("tactic effects"); }
    void QueueEffectForEach(CVOWindow*, CGameData*, CGameDataList&, int) override { Log("effects"); }
    void QueueDynamicEffect(CVOWindow*, CGameData*, CGameData*, int) override { Log("dynamic effect"); }
    void QueueDamage(CVOWindow*, CGameData*, CGameData*, const int*) override { Log("damage"); }
    void QueueDemonstration(CVOWindow*, CGameData*, int) override { Log("demonstration"); }
    void QueuePointMark(CVOWindow*, CSquarePos square) override
    {
        Log("point " + std::to_string(square.x) + "," + std::to_string(square.y));
    }
    void QueueBuildingRefresh(CVOWindow*, CGameData*) override { Log("building refresh"); }
    void QueueBuildingState(CVOWindow*, CGameData*) override { Log("building state"); }
    void QueueUnitState(CVOWindow*, CUnitData* unit) override { Log("unit state " + Id(unit)); }
    void QueueMapSnapshot(CVOWindow*) override { Log("snapshot"); }
    void QueueNotify(CVOWindow*, int code, DWORD value) override
    {
        Log("notify " + std::to_string(code) + (value ? "=" + std::to_string(value) : ""));
    }

    // The calls since the last Take, joined by "; ".
    std::string Take()
    {
        std::string joined;
        for (const std::string& call : calls)
            joined += (joined.empty() ? "" : "; ") + call;
        calls.clear();
        return joined;
    }
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<CIkkiScript*> duels;
    bool idle = true;
    bool panel = true;
    bool quit = false;
    bool takeOver = false;
    POINT centre {0, 0};
    POINT last {-1, -1};
    POINT second {-1, -1};

private:
    static std::string Id(CGameData* record) { return record ? std::to_string(record->GetIndex()) : "-"; }
    void Log(const std::string& call) { calls.push_back(call); }
    IProcessMapView* m_previous = nullptr;
};

// A document whose main view is the probe view, known to the scenes as the
// main map view's class, with the process map recorder: the processes see a
// main map view.
class ScopedMainMapView {
public:
    explicit ScopedMainMapView(TaskJournal& journal)
        : m_scenes(journal)
    {
        m_scenes.mainmapView = RUNTIME_CLASS(CTurnMapProbeView);
        document.AttachView(&view, CGameDoc::kMainViewId);
    }
    ~ScopedMainMapView() { document.DetachView(CGameDoc::kMainViewId); }

    CGameDoc document;
    CTurnMapProbeView view;
    CRecordingProcessMap map;

private:
    CRecordingScenes m_scenes;
};

// Event sets that write their runs into the journal and end at once.
class CRecordingEvents : public IGameEvents {
public:
    explicit CRecordingEvents(TaskJournal& journal)
        : m_journal(journal)
    {
        m_previous = SetGameEvents(this);
    }
    ~CRecordingEvents() override { SetGameEvents(m_previous); }

    CTask* CreateTutorialEventSet(CTask* parent) override { return NewEndingProbe(m_journal, "tutorial", parent); }
    CTask* CreateTrialEventSet(CTask* parent) override { return NewEndingProbe(m_journal, "trial", parent); }
    void ShowStageLocationPicture() override { m_journal.lines.push_back("stage pictures"); }
    // The historical sets run no event, as the stand-ins do.
    CTask* CreateHistoricalEventSet(CTask* parent, const int* numbers, int count) override
    {
        return new CEventSet(parent, numbers, count);
    }
    void FailTrialStage() override { m_journal.lines.push_back("stage failed"); }

private:
    TaskJournal& m_journal;
    IGameEvents* m_previous = nullptr;
};

class TurnWorldTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        RequestGameMode(-1);
        SetQueuedDisplay(0);
        game_srand(20030208);
    }
    void TearDown() override
    {
        RequestGameMode(-1);
        SetQueuedDisplay(0);
        RulesWorldTest::TearDown();
    }

    ScopedHome m_home;
    ScopedWaitingPlayerTurns m_waitingTurns;
};

// A player's turn for the tests below the commands: its first step runs the
// guidance passes (unless the turn goes on from a loaded game) and shows the
// force on the main panel; then it waits for the panel's end-of-turn command
// (no question) and ignores every other. The commands it stands in for are
// installed for the double's lifetime; everything else goes to the answer
// that was there before.
#pragma once

#include "game/guidance/GuidanceCheck.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/GameCommands.h"
#include "world/records/ForceData.h"

class CWaitingPlayerTurn : public CForceTurnTask {
public:
    CWaitingPlayerTurn(CTask* parent, CForceData* force, BOOL resume)
        : CForceTurnTask(parent, force)
        , m_resume(resume)
    {
    }
    int CanRun() override { return CForceTurnTask::CanRun() && GetForce()->IsPlayerCorps() ? 1 : 0; }
    void Step() override
    {
        if (m_state != kStateFirst)
            return;
        if (!m_resume)
            RunGuidancePasses(GetForce());
        SelectObject(GetForce());
        m_state = kStateWaiting;
    }
    int OnCommand(UINT code) override
    {
        if (code != kTaskCommandEndTurn || m_state != kStateWaiting)
            return 0;
        m_state = 0;
        SetNext(GetParent(), FALSE);
        return 1;
    }

private:
    enum { kStateFirst = kTaskStateFirst, kStateWaiting = kTaskStateFirst + 1 };
    BOOL m_resume;
    int m_state = kStateFirst;
};

class ScopedWaitingPlayerTurns : public IGameCommands {
public:
    ScopedWaitingPlayerTurns()
        : m_previous(SetGameCommands(this))
    {
    }
    ~ScopedWaitingPlayerTurns() override { SetGameCommands(m_previous); }
    ScopedWaitingPlayerTurns(const ScopedWaitingPlayerTurns&) = delete;
    ScopedWaitingPlayerTurns& operator=(const ScopedWaitingPlayerTurns&) = delete;

    CTask* CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume) override
    {
        return new CWaitingPlayerTurn(parent, force, resume);
    }
    CTask* CreateUnitExecutor(CTask* runner, CUnitData* unit, int kind) override
    {
        return Previous().CreateUnitExecutor(runner, unit, kind);
    }
    CTask* CreateAttackExecutor(CTask* runner, CGameData* target) override
    {
        return Previous().CreateAttackExecutor(runner, target);
    }
    CTask* CreateRecallExecutor(CTask* runner, CUnitData* unit, int kind, BOOL flag) override
    {
        return Previous().CreateRecallExecutor(runner, unit, kind, flag);
    }
    CTask* CreateUnitTacticSequence(CTask* runner, CUnitData* unit) override
    {
        return Previous().CreateUnitTacticSequence(runner, unit);
    }

private:
    // The answer before, or the stand-ins when there was none.
    IGameCommands& Previous()
    {
        IGameCommands* self = SetGameCommands(m_previous);
        IGameCommands& answer = GetGameCommands();
        SetGameCommands(self);
        return answer;
    }

    IGameCommands* m_previous;
};

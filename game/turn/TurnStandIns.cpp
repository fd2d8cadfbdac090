// Stand-ins for the parts of a turn whose subsystems have not been built:
// the player's command turn, the computer player's tasks, the executors and
// the force selection. Each does the least the turn engine needs.
#include "game/guidance/GuidanceCheck.h"
#include "game/turn/ComputerPlayer.h"
#include "game/turn/ForceSelection.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/GameCommands.h"
#include "world/records/ForceData.h"

namespace {

// A computer force's turn: it ends at its first step.
class CForceTurnStandInTask : public CForceTurnTask {
public:
    CForceTurnStandInTask(CTask* parent, CForceData* force)
        : CForceTurnTask(parent, force)
    {
    }
    void Step() override { SetNext(GetParent(), FALSE); }
};

// The player's turn without its commands: its first step runs what the
// turn's start holds that needs no command (the guidance passes, unless the
// turn goes on from a loaded game) and shows the force on the main panel in
// the command layout; then it waits for the panel's end-of-turn command.
// Every other command is left to others (answered 0).
class CPlayerTurnStandInTask : public CForceTurnTask {
public:
    CPlayerTurnStandInTask(CTask* parent, CForceData* force, BOOL resume)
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

class CAssessmentStandInTask : public CProcess {
public:
    explicit CAssessmentStandInTask(CTask* parent)
        : CProcess(parent)
    {
    }
    void Step() override { SetNext(GetParent(), FALSE); }
};

class CStandInCommands : public IGameCommands {
public:
    CTask* CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume) override
    {
        return new CPlayerTurnStandInTask(parent, force, resume);
    }
    CTask* CreateUnitExecutor(CTask*, CUnitData*, int) override { return nullptr; }
    CTask* CreateAttackExecutor(CTask*, CGameData*) override { return nullptr; }
    CTask* CreateRecallExecutor(CTask*, CUnitData*, int, BOOL) override { return nullptr; }
    CTask* CreateUnitTacticSequence(CTask*, CUnitData*) override { return nullptr; }
};

class CStandInComputerPlayer : public IComputerPlayer {
public:
    CTask* CreateForceTask(CTask* parent, CForceData* force) override
    {
        return new CForceTurnStandInTask(parent, force);
    }
    CTask* CreateAssessmentTask(CTask* parent) override { return new CAssessmentStandInTask(parent); }
};

class CStandInForceSelection : public IForceSelection {
public:
    int SelectForces(CForceList&, CForceList&, int, int, DWORD) override { return 0; }
};

CStandInCommands g_standInCommands;
CStandInComputerPlayer g_standInPlayer;
CStandInForceSelection g_standInSelection;
IGameCommands* g_commands = nullptr;
IComputerPlayer* g_player = nullptr;
IForceSelection* g_selection = nullptr;

} // namespace

IGameCommands* SetGameCommands(IGameCommands* commands)
{
    IGameCommands* previous = g_commands;
    g_commands = commands;
    return previous;
}

IGameCommands& GetGameCommands()
{
    return g_commands ? *g_commands : g_standInCommands;
}

IComputerPlayer* SetComputerPlayer(IComputerPlayer* player)
{
    IComputerPlayer* previous = g_player;
    g_player = player;
    return previous;
}

IComputerPlayer& GetComputerPlayer()
{
    return g_player ? *g_player : g_standInPlayer;
}

IForceSelection* SetForceSelection(IForceSelection* selection)
{
    IForceSelection* previous = g_selection;
    g_selection = selection;
    return previous;
}

IForceSelection& GetForceSelection()
{
    return g_selection ? *g_selection : g_standInSelection;
}

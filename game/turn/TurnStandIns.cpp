// Stand-ins for the parts of a turn whose subsystems have not been built:
// the player's command turn, the executors and the force selection, and the
// answer of no computer player. Each does the least the turn engine needs.
#include "game/guidance/GuidanceCheck.h"
#include "game/turn/ComputerPlayer.h"
#include "game/turn/ForceSelection.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/GameCommands.h"
#include "world/records/ForceData.h"

namespace {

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

// Without the computer player (the turn engine on its own) the command
// phase runs no task for a computer force and no assessment.
class CNoComputerPlayer : public IComputerPlayer {
public:
    CTask* CreateForceTask(CTask*, CForceData*) override { return nullptr; }
    CTask* CreateAssessmentTask(CTask*) override { return nullptr; }
};

class CStandInForceSelection : public IForceSelection {
public:
    int SelectForces(CForceList&, CForceList&, int, int, DWORD) override { return 0; }
};

CStandInCommands g_standInCommands;
CNoComputerPlayer g_noComputerPlayer;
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
    return g_player ? *g_player : g_noComputerPlayer;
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

// Stand-ins for the parts of a turn whose subsystems are not installed: the
// commands (the player's command turn and the executors), the computer
// player's tasks and the force selection. Each does the least the turn
// engine needs.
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
    // Without the commands there is no player's turn: the command phase
    // goes on with the next force.
    CTask* CreatePlayerTurnTask(CTask*, CForceData*, BOOL) override { return nullptr; }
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

// Stand-ins for the parts of a turn whose subsystems are not installed: the
// commands (the player's command turn and the executors), the answer of no
// computer player and the force selection. Each does the least the turn
// engine needs.
#include "game/turn/ComputerPlayer.h"
#include "game/turn/ForceSelection.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/GameCommands.h"
#include "world/records/ForceData.h"

namespace {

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

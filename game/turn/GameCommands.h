// The commands as the turn engine sees them: the player's command turn and
// the executors that carry out the units' standing orders in the execution
// phase. The commands subsystem installs its answer; until then no player's
// turn is made (the command phase goes on with the next force) and no
// executor either (each runner goes on with its next unit).
#pragma once

#include "platform/win32/Types.h"

// The task command of the main panel's end-of-turn button.
constexpr UINT kTaskCommandEndTurn = 11008;

class CForceData;
class CGameData;
class CTask;
class CUnitData;

class IGameCommands {
public:
    virtual ~IGameCommands() = default;
    // The player's command turn of a player-controlled force or corps;
    // resume: the turn goes on from a loaded game.
    virtual CTask* CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume) = 0;
    // The executor of the unit's standing order (codes 21..52), made with the
    // runner's execution kind; null for other codes.
    virtual CTask* CreateUnitExecutor(CTask* runner, CUnitData* unit, int kind) = 0;
    // The attack executor on one targeted object (execution kind 3).
    virtual CTask* CreateAttackExecutor(CTask* runner, CGameData* target) = 0;
    // The recall executor of a unit.
    virtual CTask* CreateRecallExecutor(CTask* runner, CUnitData* unit, int kind, BOOL flag) = 0;
    // The battle tactics of the unit's members, one after another.
    virtual CTask* CreateUnitTacticSequence(CTask* runner, CUnitData* unit) = 0;
};

// Installs the commands (null: the stand-ins) and answers the ones replaced.
IGameCommands* SetGameCommands(IGameCommands* commands);
// The installed commands, or the stand-ins; never null.
IGameCommands& GetGameCommands();

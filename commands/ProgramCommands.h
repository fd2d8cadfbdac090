// The commands' answer to the turn engine: the player's command turn, the
// executors of the units' standing orders, the recall and the units' support
// tactics come from here. What the commands do not make is handed on to the
// answer that was installed before.
#pragma once

#include "game/turn/GameCommands.h"

class CCommandExec;

class CProgramCommands : public IGameCommands {
public:
    // previous: the answer the unbuilt requests go to.
    explicit CProgramCommands(IGameCommands& previous)
        : m_previous(&previous)
    {
    }
    void SetPrevious(IGameCommands& previous) { m_previous = &previous; }
    CTask* CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume) override;
    // Null for an invalid unit and for an order code without an executor.
    CTask* CreateUnitExecutor(CTask* runner, CUnitData* unit, int kind) override;
    // The combat process on the target; null for an object that is not valid.
    CTask* CreateAttackExecutor(CTask* runner, CGameData* target) override;
    // The recall executor (37) with the flag as its keep flag.
    CTask* CreateRecallExecutor(CTask* runner, CUnitData* unit, int kind, BOOL flag) override;
    // The support sequence of a valid unit (encouragement and treatment).
    CTask* CreateUnitTacticSequence(CTask* runner, CUnitData* unit) override;

private:
    IGameCommands* m_previous;
};

// How an order code's executor is made from a unit with the runner's kind.
using UnitExecutorMaker = CCommandExec* (*)(CTask* runner, CUnitData* unit, int kind);
// The maker of an order code 21..52; null for other codes and for codes
// whose executor does not exist yet.
UnitExecutorMaker GetUnitExecutorMaker(int orderCode);

// Installs the commands over the answer in place (the stand-ins at start),
// the combat's tactic sequences, and fills the command menus' captions;
// installing again keeps the answer they hand on to.
void InstallGameCommands();

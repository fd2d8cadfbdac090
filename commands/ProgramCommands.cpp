/*
 * Turns the turn engine's requests into command tasks. A unit's standing order is resolved through
 * its order code to a maker function, while the player turn, attack, recall and support requests
 * each build one fixed task class. Requests about a unit or target yield null when that object is
 * not valid. Requests arrive here only once InstallGameCommands has registered the single static
 * instance.
 */
#include "commands/ProgramCommands.h"

#include "commands/CommandExec.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "commands/PersonCommandExec.h"
#include "commands/UnitCommandExec.h"
#include "commands/HeihouFactory.h"
#include "commands/tactics/HeihouSequence.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kFirstOrderCode = 21;
constexpr int kLastOrderCode = 52;

// One maker per order code 21..52 (summons, moves, searches, recruiting,
// strategies, diplomacy, attacks, advances, constructions, transports and
// withdrawals); an order whose executor is not built makes none, and the
// runner goes on with its next unit.
const UnitExecutorMaker kUnitExecutorMakers[kLastOrderCode - kFirstOrderCode + 1] = {};

} // namespace

UnitExecutorMaker GetUnitExecutorMaker(int orderCode)
{
    // The bounds keep the table index below in range: code 21 gives index 0 and code 52 gives
    // index 31.
    if (orderCode < kFirstOrderCode || orderCode > kLastOrderCode)
        return nullptr;
    // The first maker found wins, so a person executor takes precedence over a unit order executor
    // for the same code.
    if (PersonExecutorMaker person = GetPersonExecutorMaker(orderCode))
        return person;
    if (UnitOrderExecutorMaker unit = GetUnitOrderExecutorMaker(orderCode))
        return unit;
    return kUnitExecutorMakers[orderCode - kFirstOrderCode];
}

CTask* CProgramCommands::CreatePlayerTurnTask(CTask* parent, CForceData* force, BOOL resume)
{
    return new CPlayerTurnTask(parent, force, resume);
}

CTask* CProgramCommands::CreateUnitExecutor(CTask* runner, CUnitData* unit, int kind)
{
    if (!IsGameObjectValid(unit))
        return nullptr;
    const UnitExecutorMaker make = GetUnitExecutorMaker(unit->GetOrderCode());
    return make ? make(runner, unit, kind) : nullptr;
}

CTask* CProgramCommands::CreateAttackExecutor(CTask* runner, CGameData* target)
{
    auto* defender = DowncastGameObject<CMapObjectData>(target);
    return IsGameObjectValid(defender) ? new CKougekiExec(runner, defender) : nullptr;
}

CTask* CProgramCommands::CreateRecallExecutor(CTask* runner, CUnitData* unit, int kind, BOOL flag)
{
    if (!IsGameObjectValid(unit))
        return nullptr;
    return new CTekkaiExec(runner, unit, kind, flag ? 1 : 0);
}

CTask* CProgramCommands::CreateUnitTacticSequence(CTask* runner, CUnitData* unit)
{
    return IsGameObjectValid(unit) ? new CHeihouSupportSequence(runner, unit) : nullptr;
}

void InstallGameCommands()
{
    InitCommandMenus();
    static CProgramCommands commands(GetGameCommands());
    // The static is built on the first call only, so a later call must pick up whatever answer has
    // been installed since. When this instance is already in place the step is skipped, or it
    // would become its own previous answer.
    if (&GetGameCommands() != &commands)
        commands.SetPrevious(GetGameCommands());
    SetGameCommands(&commands);
    SetHeihouSequenceMaker(&CreateCombatHeihouSequence);
}

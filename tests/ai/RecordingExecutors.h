// The executors the planners ask for, written down instead of run: each is a
// scripted executor whose start test, forecast and chance the test sets, and
// which ends at its first step.
#pragma once

#include <vector>

#include "ai/PlannerExecutors.h"
#include "commands/CommandExec.h"
#include "commands/DeployExec.h"
#include "commands/UnitCommandExec.h"
#include "game/turn/SupplyAmounts.h"
#include "world/records/ForceData.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

class CScriptedExec : public CCommandExec {
public:
    CScriptedExec(CTask* parent, int command, const CPersonList& persons, bool canRun, int forecast, int chance)
        : CCommandExec(parent, command, persons, kExecApplyEffect)
        , m_canRun(canRun)
        , m_forecast(forecast)
        , m_chance(chance)
    {
    }
    int CanRun() override { return m_canRun && CCommandExec::CanRun() ? 1 : 0; }
    int Forecast(bool) override { return m_forecast; }
    int GetSuccessChance() override { return m_chance; }

private:
    bool m_canRun;
    int m_forecast;
    int m_chance;
};

// Installed while it lives; each executor's start test and outcome are the
// maker's settings at the time.
class CRecordingExecutors : public IPlannerExecutors {
public:
    CRecordingExecutors()
        : m_previous(SetPlannerExecutors(this))
    {
    }
    ~CRecordingExecutors() override { SetPlannerExecutors(m_previous); }
    CCommandExec* CreateExecutor(CTask* parent, int command, const CPersonList& persons, CGameData* target) override
    {
        return Record(parent, command, persons, target, 0);
    }
    CCommandExec* CreateAmountExecutor(
        CTask* parent, int command, const CPersonList& persons, CGameData* target, int amount) override
    {
        return Record(parent, command, persons, target, amount);
    }
    CCommandExec* CreatePlanExecutor(
        CTask* parent, int command, CPersonData* person, const CHoushinKetteiData& plan) override
    {
        plans.push_back(plan);
        CPersonList persons;
        persons.Add(person);
        return Record(parent, command, persons, plan.target, plan.troops);
    }
    CCommandExec* CreateUnitOrderExecutor(
        CTask* parent, int order, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies) override
    {
        orders.push_back({order, unit, target, policies});
        CPersonList persons;
        persons.Add(unit->GetLeader());
        return Record(parent, order, persons, target, 0);
    }
    CCommandExec* CreateRumourExecutor(
        CTask* parent, CPersonData* person, CForceData* first, CForceData* second) override
    {
        CPersonList persons;
        persons.Add(person);
        CCommandExec* executor = Record(parent, 32, persons, first, 0);
        asked.back().other = second;
        return executor;
    }
    CCommandExec* CreateDiplomacyExecutor(CTask* parent, int command, CPersonData* person, CForceData* force,
        CGameData* object, const CSupplyAmounts& amounts) override
    {
        CPersonList persons;
        persons.Add(person);
        CCommandExec* executor = Record(parent, command, persons, force, amounts.GetFunds());
        asked.back().other = object;
        asked.back().provisions = amounts.GetProvisions();
        return executor;
    }
    struct UnitOrder {
        int order;
        CUnitData* unit;
        CMapObjectData* target;
        MarchPolicies policies;
    };
    // The unit orders asked for, in order.
    std::vector<UnitOrder> orders;
    struct Request {
        int command;
        CGameData* person;
        CGameData* target;
        bool withParent;
        int persons;
        int amount;
        // The second force of a rumour, the object of a diplomacy.
        CGameData* other = nullptr;
        // The provisions of a gift (its funds are the amount).
        int provisions = 0;
    };
    std::vector<Request> asked;
    // The decided plans of the sortie and construction executors, in order.
    std::vector<CHoushinKetteiData> plans;
    bool canRun = true;
    int forecast = -1;
    int chance = 40;

private:
    CCommandExec* Record(CTask* parent, int command, const CPersonList& persons, CGameData* target, int amount)
    {
        asked.push_back({command, persons.GetHead(), target, parent != nullptr, persons.GetCount(), amount});
        return new CScriptedExec(parent, command, persons, canRun, forecast, chance);
    }

    IPlannerExecutors* m_previous;
};

// The commands' own executors, with every one a planner starts (not the
// temporary ones it judges its candidates by) written down a line each:
// command, actor, target, amount. Installed while it lives.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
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

// Sits between the planners and the executor factory in force and keeps a text log of what the
// planners start. Each factory method has the real factory build the executor first, then passes
// the result through Log, which returns it unchanged. The constructor puts the object in place and
// the destructor puts back what stood there, so nested loggers must end in reverse order.
class CLoggingExecutors : public IPlannerExecutors {
public:
    // m_real must be read before SetPlannerExecutors installs this object, which the order of the
    // member declarations ensures. Read afterwards it would refer to the logger itself, and a
    // forwarded call would recurse without end.
    CLoggingExecutors()
        : m_real(GetPlannerExecutors())
        , m_previous(SetPlannerExecutors(this))
    {
    }
    ~CLoggingExecutors() override { SetPlannerExecutors(m_previous); }
    CCommandExec* CreateExecutor(CTask* parent, int command, const CPersonList& persons, CGameData* target) override
    {
        return Log(parent, command, persons.GetHead(), target, 0,
            m_real.CreateExecutor(parent, command, persons, target));
    }
    CCommandExec* CreateAmountExecutor(
        CTask* parent, int command, const CPersonList& persons, CGameData* target, int amount) override
    {
        return Log(parent, command, persons.GetHead(), target, amount,
            m_real.CreateAmountExecutor(parent, command, persons, target, amount));
    }
    CCommandExec* CreatePlanExecutor(
        CTask* parent, int command, CPersonData* person, const CHoushinKetteiData& plan) override
    {
        return Log(parent, command, person, plan.target, plan.troops,
            m_real.CreatePlanExecutor(parent, command, person, plan));
    }
    // The order code goes into the command column, so Count cannot tell a unit order from a
    // command of the same number.
    CCommandExec* CreateUnitOrderExecutor(
        CTask* parent, int order, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies) override
    {
        return Log(parent, order, unit, target, 0, m_real.CreateUnitOrderExecutor(parent, order, unit, target, policies));
    }
    // A rumour has no amount, so the last column holds the second force's id, or -1 without one.
    CCommandExec* CreateRumourExecutor(
        CTask* parent, CPersonData* person, CForceData* first, CForceData* second) override
    {
        return Log(parent, 32, person, first, second ? static_cast<int>(second->GetIdWord()) : -1,
            m_real.CreateRumourExecutor(parent, person, first, second));
    }
    CCommandExec* CreateDiplomacyExecutor(CTask* parent, int command, CPersonData* person, CForceData* force,
        CGameData* object, const CSupplyAmounts& gift) override
    {
        return Log(parent, command, person, force, gift.GetFunds(),
            m_real.CreateDiplomacyExecutor(parent, command, person, force, object, gift));
    }

    // How many of the started executors run the command.
    int Count(int command) const
    {
        int count = 0;
        // atoi stops at the blank after the first number, so a line starting with 10 counts for 10
        // and not for 1.
        for (const std::string& line : lines)
            count += std::atoi(line.c_str()) == command ? 1 : 0;
        return count;
    }

    std::vector<std::string> lines;

private:
    CCommandExec* Log(CTask* parent, int command, CGameData* actor, CGameData* target, int amount, CCommandExec* made)
    {
        // Without a parent the executor is one of the temporary ones, and a null result started
        // nothing; neither leaves a line.
        if (parent && made) {
            char line[64];
            std::snprintf(line, sizeof line, "%d %08X %08X %d", command, actor ? actor->GetIdWord() : 0u,
                target ? target->GetIdWord() : 0u, amount);
            lines.emplace_back(line);
        }
        return made;
    }

    IPlannerExecutors& m_real;
    IPlannerExecutors* m_previous;
};

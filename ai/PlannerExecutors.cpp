#include "ai/PlannerExecutors.h"

#include <memory>

#include "commands/DeployExec.h"
#include "commands/NaiseiExec.h"
#include "commands/PersonCommandExec.h"
#include "commands/PersonnelExec.h"
#include "commands/TekkyoExec.h"
#include "commands/UnitCommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"

namespace {

constexpr int kForecastSuccess = 1;
constexpr int kForecastFailure = 3;

class CCommandExecutors : public IPlannerExecutors {
public:
    CCommandExec* CreateExecutor(CTask* parent, int command, const CPersonList& persons, CGameData* target) override
    {
        switch (command) {
        case 0:
            return new CJunsatsuExec(parent, persons);
        case 1:
            return new CShougyouExec(parent, persons);
        case 2:
            return new CKaikonExec(parent, persons);
        case 3:
            return new CKaishuuExec(parent, persons);
        case 5:
            return new CKunrenExec(parent, persons);
        case 8: {
            CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
            auto* facility = DowncastGameObject<CChiikiBuildingData>(target);
            return person && facility ? new CTekkyoExec(parent, person, facility) : nullptr;
        }
        case 13: {
            CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
            CPersonData* strategist = DowncastGameObject<CPersonData>(target);
            return person && strategist ? new CGunshiExec(parent, person, strategist) : nullptr;
        }
        case 22: {
            auto* facility = DowncastGameObject<CChiikiBuildingData>(target);
            return facility ? new CIdouExec(parent, persons, facility) : nullptr;
        }
        default:
            // The others take more than persons and a target (amounts,
            // decisions); their planners build them when they come.
            return nullptr;
        }
    }
    CCommandExec* CreateAmountExecutor(
        CTask* parent, int command, const CPersonList& persons, CGameData*, int amount) override
    {
        switch (command) {
        case 4:
            return new CChouheiExec(parent, persons, amount);
        case 6:
            return new CKounyuuExec(parent, persons, amount);
        case 7:
            return new CBaikyakuExec(parent, persons, amount);
        default:
            return nullptr;
        }
    }
    CCommandExec* CreatePlanExecutor(
        CTask* parent, int command, CPersonData* person, const CHoushinKetteiData& plan) override
    {
        if (!person)
            return nullptr;
        switch (command) {
        case 9:
            return new CShutsujinExec(parent, person, plan);
        case 10:
            return new CKensetsuExec(parent, person, plan);
        case 51:
            return new CYusouExec(parent, person, plan);
        default:
            return nullptr;
        }
    }
};

CCommandExecutors g_commandExecutors;
IPlannerExecutors* g_executors = nullptr;

} // namespace

CCommandExec* IPlannerExecutors::CreateUnitOrderExecutor(
    CTask* parent, int order, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies)
{
    auto* facility = DowncastGameObject<CChiikiBuildingData>(target);
    switch (order) {
    case 38:
        return target ? new CKougekiExec(parent, unit, target, policies) : nullptr;
    case 39:
        return facility ? new CShingunExec(parent, unit, facility, policies) : nullptr;
    case 51:
        return facility ? new CYusouOrderExec(parent, unit, facility, policies.retreatAllowed, nullptr) : nullptr;
    case 52:
        return facility ? new CTettaiOrderExec(parent, unit, facility, policies) : nullptr;
    default:
        return nullptr;
    }
}

IPlannerExecutors* SetPlannerExecutors(IPlannerExecutors* executors)
{
    IPlannerExecutors* previous = g_executors;
    g_executors = executors;
    return previous;
}

IPlannerExecutors& GetPlannerExecutors()
{
    return g_executors ? *g_executors : g_commandExecutors;
}

int EstimateSuccess(int command, CGameData* person, CGameData* target)
{
    // Every executor built refills the program's executing persons: the
    // estimate puts them back.
    CPersonList saved;
    saved.CopyFrom(GetExecutingPersons());
    CPersonList persons;
    persons.Add(person);
    std::unique_ptr<CCommandExec> executor(
        GetPlannerExecutors().CreateExecutor(static_cast<CTask*>(nullptr), command, persons, target));
    int value = -1;
    if (executor && executor->CheckCanRun() && executor->GetExecutingPerson()) {
        const int outcome = executor->Forecast(false);
        value = outcome == kForecastSuccess ? 100 : outcome == kForecastFailure ? 0 : executor->GetSuccessChance();
    }
    executor.reset();
    GetExecutingPersons().CopyFrom(saved);
    return value;
}

/*
 * Turns command numbers into newly built executors, and builds short-lived ones to forecast how a
 * command would end. Callers go through GetPlannerExecutors, which answers the installed maker or,
 * when none is installed, the built-in one defined here. The previews build through that same
 * maker with a null parent, so an installed maker shapes forecasts as well as real runs. An
 * unknown number gives a null executor, as does a target of the wrong type where a command needs
 * one, so callers must test the result.
 */
#include "ai/PlannerExecutors.h"

#include <memory>

#include "commands/DasshuExec.h"
#include "commands/DeployExec.h"
#include "commands/GaikouExec.h"
#include "commands/KeiryakuExec.h"
#include "commands/KeiryakuForceExec.h"
#include "commands/KeiryakuUnitExec.h"
#include "commands/NaiseiExec.h"
#include "commands/PersonCommandExec.h"
#include "commands/PersonnelExec.h"
#include "commands/TansakuExec.h"
#include "commands/TekkyoExec.h"
#include "commands/TouyouExec.h"
#include "commands/UnitCommandExec.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// The executor of a command acted by one person on a target of one kind.
template <class Exec, class Target>
CCommandExec* MakeTargeted(CTask* parent, const CPersonList& persons, CGameData* target)
{
    // Only the head of the list acts; any further persons are ignored. Both casts must give a
    // record before anything is allocated, so a target of another kind ends in null.
    CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
    auto* typed = DowncastGameObject<Target>(target);
    return person && typed ? new Exec(parent, person, typed) : nullptr;
}

// The two preview outcomes that EstimateSuccess turns into fixed percentages. Any other outcome,
// kCannotRun included, leaves the executor's own chance to decide.
constexpr int kForecastSuccess = 1;
constexpr int kForecastFailure = 3;

class CCommandExecutors : public IPlannerExecutors {
public:
    CCommandExec* CreateExecutor(CTask* parent, int command, const CPersonList& persons, CGameData* target) override
    {
        // Commands 0 to 3 and 5 take the whole person list and ignore the target, and 22 takes the
        // list with a facility. The other numbers handled here use the head of the list alone,
        // together with a target whose type is checked first.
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
            // Both records are persons here: the head of the list acts and the target fills the
            // second role. Exchanging them would still pass both casts, so the order must be kept.
            CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
            CPersonData* strategist = DowncastGameObject<CPersonData>(target);
            return person && strategist ? new CGunshiExec(parent, person, strategist) : nullptr;
        }
        case 18:
            return MakeTargeted<CShodanExec, CPersonData>(parent, persons, target);
        case 19: {
            CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
            CPersonData* captive = DowncastGameObject<CPersonData>(target);
            if (!person || !captive)
                return nullptr;
            // The constructor takes a list, so the single target is wrapped in a list of one that
            // lives only until the return.
            CPersonList captives;
            captives.Add(captive);
            return new CTsuihouExec(parent, person, captives);
        }
        case 22: {
            auto* facility = DowncastGameObject<CChiikiBuildingData>(target);
            return facility ? new CIdouExec(parent, persons, facility) : nullptr;
        }
        case 23:
            return MakeTargeted<CTansakuExec, CChiikiBuildingData>(parent, persons, target);
        // Two command numbers share one executor class, which is therefore given the number as
        // well.
        case 24:
        case 56: {
            CPersonData* person = DowncastGameObject<CPersonData>(persons.GetHead());
            CPersonData* wanted = DowncastGameObject<CPersonData>(target);
            return person && wanted ? new CTouyouExec(parent, person, wanted, command) : nullptr;
        }
        case 25:
            return MakeTargeted<CGihouExec, CUnitData>(parent, persons, target);
        case 26:
            return MakeTargeted<CKakuranExec, CUnitData>(parent, persons, target);
        case 27:
            return MakeTargeted<CGekireiExec, CUnitData>(parent, persons, target);
        case 28:
            return MakeTargeted<CKyuuenExec, CUnitData>(parent, persons, target);
        case 29:
            return MakeTargeted<CRikanExec, CPersonData>(parent, persons, target);
        case 30:
            return MakeTargeted<CYakiuchiExec, CChiikiBuildingData>(parent, persons, target);
        case 31:
            return MakeTargeted<CDasshuExec, CChiikiBuildingData>(parent, persons, target);
        default:
            // The others take more than persons and a target (amounts,
            // decisions); their planners build them when they come.
            return nullptr;
        }
    }
    CCommandExec* CreateAmountExecutor(
        CTask* parent, int command, const CPersonList& persons, CGameData*, int amount) override
    {
        // The amount goes through unchanged, with no range test here. The target parameter has no
        // name because no case reads it.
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
        // Tested once ahead of the switch, since each plan command needs the person.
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
// Null stands for the built-in maker above. The pointer does not own what it points to: nothing
// here deletes a maker, so an installed one must outlive its use.
IPlannerExecutors* g_executors = nullptr;

} // namespace

CCommandExec* IPlannerExecutors::CreateUnitOrderExecutor(
    CTask* parent, int order, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies)
{
    // Cast once for the orders that need a facility. For a target that is not one this is null,
    // yet order 38 still builds because it tests the plain target, while 39, 51 and 52 answer
    // null.
    auto* facility = DowncastGameObject<CChiikiBuildingData>(target);
    switch (order) {
    case 38:
        return target ? new CKougekiExec(parent, unit, target, policies) : nullptr;
    case 39:
        return facility ? new CShingunExec(parent, unit, facility, policies) : nullptr;
    case 51:
        // Of the march policies only the retreat flag reaches this order; the others receive the
        // whole set.
        return facility ? new CYusouOrderExec(parent, unit, facility, policies.retreatAllowed, nullptr) : nullptr;
    case 52:
        return facility ? new CTettaiOrderExec(parent, unit, facility, policies) : nullptr;
    default:
        return nullptr;
    }
}

CCommandExec* IPlannerExecutors::CreateRumourExecutor(
    CTask* parent, CPersonData* person, CForceData* first, CForceData* second)
{
    // The order of the two forces carries meaning: the first is set against the second, and
    // CRyuugenPlanner exchanges them to turn the rumour round.
    return person && first && second ? new CRyuugenExec(parent, person, first, second) : nullptr;
}

CCommandExec* IPlannerExecutors::CreateDiplomacyExecutor(
    CTask* parent, int command, CPersonData* person, CForceData* force, CGameData* object, const CSupplyAmounts& gift)
{
    // Each diplomacy needs these two. The object is checked only by 34 and 35, and the gift is
    // read only by 33, so 33 and 36 accept a null object.
    if (!person || !force)
        return nullptr;
    switch (command) {
    case 33:
        return new CZouteiExec(parent, person, force, gift);
    case 34: {
        auto* place = DowncastGameObject<CChiikiBuildingData>(object);
        return place ? new CYouseiExec(parent, person, force, place) : nullptr;
    }
    case 35: {
        auto* captive = DowncastGameObject<CPersonData>(object);
        return captive ? new CHenkanExec(parent, person, force, captive) : nullptr;
    }
    case 36:
        return new CKankokuExec(parent, person, force);
    default:
        return nullptr;
    }
}

IPlannerExecutors* SetPlannerExecutors(IPlannerExecutors* executors)
{
    // The answer lets a caller put the former maker back later. It is null when the built-in one
    // was in use, and installing that null restores it.
    IPlannerExecutors* previous = g_executors;
    g_executors = executors;
    return previous;
}

IPlannerExecutors& GetPlannerExecutors()
{
    // Decided at each call, so a newly installed maker serves the very next request.
    return g_executors ? *g_executors : g_commandExecutors;
}

namespace {

// Takes a function that builds the executor rather than a finished one, because the executing
// persons must be saved before construction changes them.
template <class Make> int Preview(Make make, int* chance)
{
    // Every executor built refills the program's executing persons: the
    // preview puts them back.
    CPersonList saved;
    saved.CopyFrom(GetExecutingPersons());
    std::unique_ptr<CCommandExec> executor(make());
    // Stays so when the maker answers null. In that case the chance is not written either, so a
    // caller that reads it must give it a starting value.
    int outcome = kCannotRun;
    if (executor) {
        outcome = executor->PreviewOutcome();
        // An executor that cannot run still weighs its pair by its chance.
        if (chance)
            *chance = executor->GetSuccessChance();
    }
    // Destroyed by hand before the list is restored; left to the end of the scope, its destructor
    // would run after the restore and could have the last word on the list.
    executor.reset();
    GetExecutingPersons().CopyFrom(saved);
    return outcome;
}

} // namespace

int PreviewCommand(int command, CGameData* person, CGameData* target, int* chance)
{
    // Preview calls the function before it returns, so capturing the arguments by reference is
    // sound.
    return Preview(
        [&] {
            CPersonList persons;
            persons.Add(person);
            return GetPlannerExecutors().CreateExecutor(static_cast<CTask*>(nullptr), command, persons, target);
        },
        chance);
}

int PreviewRumour(CPersonData* person, CForceData* first, CForceData* second, int* chance)
{
    return Preview(
        [&] { return GetPlannerExecutors().CreateRumourExecutor(static_cast<CTask*>(nullptr), person, first, second); },
        chance);
}

int PreviewDiplomacy(
    int command, CPersonData* person, CForceData* force, CGameData* object, const CSupplyAmounts& gift, int* chance)
{
    return Preview(
        [&] {
            return GetPlannerExecutors().CreateDiplomacyExecutor(
                static_cast<CTask*>(nullptr), command, person, force, object, gift);
        },
        chance);
}

int EstimateSuccess(int command, CGameData* person, CGameData* target)
{
    // The zero is the answer when no executor exists, as the preview then leaves it untouched.
    // With a chance of 40, outcome 1 gives 100, outcome 3 gives 0 and any other outcome gives 40.
    int chance = 0;
    const int outcome = PreviewCommand(command, person, target, &chance);
    return outcome == kForecastSuccess ? 100 : outcome == kForecastFailure ? 0 : chance;
}

// Where planners get the command executors they run or only ask: one
// installed maker, whose default builds the commands' own executors. Tests
// install a recording maker to see which executor a planner asks for, with
// which persons and target, and to script its start test and outcome.
#pragma once

#include "platform/win32/Types.h"

class CCommandExec;
class CForceData;
class CGameData;
class CHoushinKetteiData;
class CPersonData;
class CPersonList;
class CSupplyAmounts;
class CMapObjectData;
class CTask;
class CUnitData;
struct MarchPolicies;

class IPlannerExecutors {
public:
    virtual ~IPlannerExecutors() = default;
    // The command's executor acted by the persons on the target, under the
    // parent (null: a temporary one only to be asked); null when the command
    // has no executor of that form.
    virtual CCommandExec* CreateExecutor(CTask* parent, int command, const CPersonList& persons, CGameData* target) = 0;
    // The same for the commands that carry an amount: conscription (4,
    // soldiers), buying (6) and selling (7) provisions; null for any other.
    virtual CCommandExec* CreateAmountExecutor(
        CTask* parent, int command, const CPersonList& persons, CGameData* target, int amount)
        = 0;
    // The commands that send a unit out with a decided plan, ordered by the
    // person: sortie (9), construction (10) and transport (51); null for any
    // other.
    virtual CCommandExec* CreatePlanExecutor(
        CTask* parent, int command, CPersonData* person, const CHoushinKetteiData& plan)
        = 0;
    // A field unit's new order from a decision with its march policies:
    // attack (38), advance (39), transport (51) or withdrawal (52); null
    // for any other code and for a target the order cannot take. The
    // orders' own executors unless a maker answers otherwise.
    virtual CCommandExec* CreateUnitOrderExecutor(
        CTask* parent, int order, CUnitData* unit, CMapObjectData* target, const MarchPolicies& policies);
    // The rumour (32) by the person that sets the first force against the
    // second.
    virtual CCommandExec* CreateRumourExecutor(
        CTask* parent, CPersonData* person, CForceData* first, CForceData* second);
    // The diplomacy by the envoy to the force: a gift of the amounts (33), a
    // request to attack the facility (34), the return of the captive (35),
    // an urge to surrender (36).
    virtual CCommandExec* CreateDiplomacyExecutor(CTask* parent, int command, CPersonData* person, CForceData* force,
        CGameData* object, const CSupplyAmounts& gift);
};

// Installs a maker (null: the commands' own) and answers the one replaced.
IPlannerExecutors* SetPlannerExecutors(IPlannerExecutors* executors);
IPlannerExecutors& GetPlannerExecutors();

// The outcome preview (CCommandExec::PreviewOutcome) of a temporary
// executor of the command by the person on the target; kCannotRun also
// when the command has no such executor. Its own chance is given when
// asked, also when it cannot run (left as it was when there is no
// executor). The executing persons of the program are as they were before.
constexpr int kCannotRun = -1;
int PreviewCommand(int command, CGameData* person, CGameData* target, int* chance = nullptr);
// The same for a temporary rumour and a temporary diplomacy.
int PreviewRumour(CPersonData* person, CForceData* first, CForceData* second, int* chance = nullptr);
int PreviewDiplomacy(int command, CPersonData* person, CForceData* force, CGameData* object, const CSupplyAmounts& gift,
    int* chance = nullptr);

// How likely the command by the person on the target is to succeed, in
// percent, from a temporary executor: a certain success 100, a certain
// failure 0, else (also when it cannot run) the executor's own chance. The
// executing persons of the program are as they were before.
int EstimateSuccess(int command, CGameData* person, CGameData* target);

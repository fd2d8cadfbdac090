/*
 * Runs the game's turn loop without a screen and judges the world it leaves behind. SetUp installs
 * the program's services, swaps in headless displays, loads the full-size world and seeds the
 * generator. StartTurnLoop must follow before turns are played, since PlayTurns and StepUntilState
 * work on the task tree it builds. Both advance that tree through Step and read the turn task's
 * state after it to learn how far play has come. WorldInvariantsHold is independent of the loop:
 * it reads the world's tables as they stand, so a test can call it before the first turn or
 * between turns.
 */
#include "tests/whole/WholeWorldRun.h"

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "app/vornvx/ProgramServices.h"
#include "game/task/ModeTask.h"
#include "game/turn/TurnTask.h"
#include "map/view/MainmapDisplay.h"
#include "platform/dovaded/Dovaded.h"
#include "tests/support/FullWorld.h"
#include "tests/support/RulesWorld.h"
#include "ui/dialog/ChronologicalDlg.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/search/MapCaches.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSeed = 20261216;
// Steps of the loop a turn may take before the run counts as hung.
constexpr int kStepsPerTurn = 200000;

// A record passes only if its own index leads back to the very same address, so a stray copy with
// a valid index fails. The range test comes first and keeps byIndex from being called with an
// index outside the table.
template <class Record> bool InTable(const Record* record, Record* (*byIndex)(int), int count)
{
    const int index = record->GetIndex();
    return index >= 0 && index < count && byIndex(index) == record;
}

// Null counts as outside the table. Callers for which having no force is legal test for null
// before asking.
bool ForceInTable(const CForceData* force) { return force && InTable(force, &GetForceByIndex, kForceCount); }

::testing::AssertionResult Fails(const std::string& what) { return ::testing::AssertionFailure() << what; }

::testing::AssertionResult ForcesHold()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force))
            continue;
        const std::string name = "force " + std::to_string(i);
        if (force->GetFunds() < 0 || force->GetProvisions() < 0)
            return Fails(name + " holds a negative amount");
        // Unlike the leader below, the main force is required: a valid force with none fails here.
        if (!ForceInTable(force->GetMainForce()))
            return Fails(name + " names a main force outside the table");
        if (CPersonData* leader = force->GetLeader(); leader && !InTable(leader, &GetPersonByIndex, kPersonCount))
            return Fails(name + " is led by a record outside the person table");
    }
    return ::testing::AssertionSuccess();
}

// A facility's garrison and counts: the city or building at map id `id`.
::testing::AssertionResult FacilityHolds(CChiikiBuildingData* facility, const std::string& name)
{
    if (facility->GetTroops() < 0 || facility->GetWounded() < 0 || facility->GetMorale() < 0
        || facility->GetDurability() < 0)
        return Fails(name + " has a negative count");
    if (CForceData* corps = facility->GetGarrison().GetCorps(); corps && !ForceInTable(corps))
        return Fails(name + " belongs to a record outside the force table");
    if (CCityData* owner = facility->GetOwningCity(); owner && !InTable(owner, &GetCityByIndex, kCityCount))
        return Fails(name + " is owned by a record outside the city table");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlacesHold()
{
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city))
            continue;
        const std::string name = "city " + std::to_string(i);
        if (auto held = FacilityHolds(city, name); !held)
            return held;
        if (city->GetCivilianPopulation() < 0 || city->GetRecruitPool() < 0 || city->GetPopularSupport() < 0
            || city->GetCommerce() < 0 || city->GetAgriculture() < 0)
            return Fails(name + " has a negative value");
    }
    for (int i = 0; i < kBuildingCount; ++i)
        if (CBuildingData* building = GetBuildingByIndex(i); IsGameObjectValid(building))
            if (auto held = FacilityHolds(building, "building " + std::to_string(i)); !held)
                return held;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit))
            continue;
        const std::string name = "unit " + std::to_string(i);
        if (unit->GetTroops() < 0 || unit->GetWounded() < 0 || unit->GetMorale() < 0)
            return Fails(name + " has a negative count");
        if (CForceData* corps = unit->GetCorps(); corps && !ForceInTable(corps))
            return Fails(name + " belongs to a record outside the force table");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PersonsHold()
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person))
            continue;
        if (CForceData* force = person->GetForce(); force && !ForceInTable(force))
            return Fails("person " + std::to_string(i) + " serves a record outside the force table");
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult WorldInvariantsHold()
{
    // The checks run in this order and the first failure is returned with its message, so later
    // ones may be broken too without being named.
    for (auto check : {&PersonsStandInOneList, &ForceListsMatchCorps, &ForcesHold, &PlacesHold, &PersonsHold})
        if (auto held = check(); !held)
            return held;
    return ::testing::AssertionSuccess();
}

int TurnsFromEnvironment(const char* variable, int fallback)
{
    // Unset, non-numeric, zero and negative values all end in the fallback, because atoi gives 0
    // for text without a leading number: "1000" gives 1000, "abc" and "-5" give the fallback.
    const char* value = std::getenv(variable);
    const int turns = value ? std::atoi(value) : 0;
    return turns > 0 ? turns : fallback;
}

void WholeWorldRun::SetUp()
{
    // Drawn before anything else here and handed back to game_srand in TearDown.
    m_seed = game_grand();
    InstallProgramServices();
    // No screen: the map's display, its processes' view and the chronicle
    // dialog give way to the recording display and the headless answers.
    WithdrawMainmapDisplay();
    WithdrawChronicleRuleDialog();
    SetDisplayRequests(&display);
    SetRuleDialogs(&dialogs);
    InstallMapCaches();
    // Drops a mode request left from before; PlayTurns would take it for the end of the game
    // before its first step.
    RequestGameMode(-1);
    ASSERT_TRUE(fullworld::Load());
    // Seeded after the load, so that draws made while loading cannot shift the ones the turns
    // make.
    game_srand(kSeed);
}

void WholeWorldRun::TearDown()
{
    // The tasks go before the world they work on is cleared.
    m_root.reset();
    RequestGameMode(-1);
    ClearWorld();
    ReleaseMapCaches();
    game_srand(m_seed);
}

void WholeWorldRun::StartTurnLoop()
{
    // Replacing the root drops the tree of an earlier loop, so one test can load a world and start
    // again several times.
    m_root = std::make_unique<CHostTask>();
    m_turn = new CTurnTask(m_root.get(), FALSE);
    m_root->Give(m_turn);
    m_gameEnded = false;
}

int WholeWorldRun::PlayTurns(int turns, const std::function<bool(int turn)>& afterTurn)
{
    int ended = 0;
    bool stopped = false;
    // Starts from the present state, so a call can take up a loop that StepUntilState or an
    // earlier call left midway.
    int previous = m_turn ? m_turn->GetState() : 0;
    for (int steps = 0; ended < turns && steps < kStepsPerTurn && !m_root->ended; ++steps) {
        if (IsGameModeRequested()) {
            m_gameEnded = true;
            break;
        }
        Step();
        const int state = m_turn->GetState();
        // The month task of the next turn was made: the last one's execution phase has ended.
        if (state == CTurnTask::kStateTutorialEvents && previous == CTurnTask::kStateMonth) {
            ++ended;
            // The step limit is per turn, not for the whole call.
            steps = 0;
            display.Clear();
            // The turn just ended is already counted: if the callback returns false after turn 7
            // of 48, the result is 7 and no failure is reported.
            if (afterTurn && !afterTurn(ended)) {
                stopped = true;
                break;
            }
        }
        previous = state;
    }
    // With the other reasons for stopping short ruled out, only the step limit remains.
    if (ended < turns && !stopped && !m_gameEnded && !m_root->ended) {
        // The turn went on past the step limit: name the tasks it was running.
        std::string chain;
        for (CTask* task = m_root.get(); task; task = task->GetChild())
            chain += std::string(typeid(*task).name()) + " ";
        ADD_FAILURE() << "turn " << ended + 1 << " did not end within " << kStepsPerTurn << " steps, running: " << chain;
    }
    return ended;
}

bool WholeWorldRun::StepUntilState(int state)
{
    // The state is tested before each step, so nothing is played when the loop already stands in
    // the wanted state.
    for (int steps = 0; steps < kStepsPerTurn && !m_root->ended && !IsGameModeRequested(); ++steps) {
        if (m_turn->GetState() == state)
            return true;
        Step();
    }
    return false;
}

int WholeWorldRun::GetTurnState() const { return m_turn ? m_turn->GetState() : 0; }

void WholeWorldRun::Step()
{
    // Runs before every step, the first included. LinkedWorldRun polls the companion link here, so
    // the tool's settings are applied between steps and not in the middle of one.
    if (betweenSteps)
        betweenSteps();
    m_root->RunStep();
}

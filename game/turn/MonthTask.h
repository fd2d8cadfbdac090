// The month task: the first phase of every turn. It decides whether the game
// is over, starts the historical event sets of the turn, the month, the
// quarter and the year, and moves the world on through its routines in a
// fixed order: fourteen at every turn, the risings at the first turn of a
// month, the quarterly routines at the first turn of months 1, 4, 7 and 10,
// the yearly routine at the first turn of month 1, and the closing step.
//
// Each routine is a public operation (virtual, so that a test can record the
// order) that works on the world tables; the routines turn the main map to
// what they show through the process's view helpers. The routines of the
// upkeep, the persons, the forces and the defections are in the sibling
// files MonthUpkeep.cpp, MonthPersons.cpp, MonthForces.cpp and
// MonthDefections.cpp.
#pragma once

#include <vector>

#include "game/turn/Process.h"
#include "world/lists/GameDataList.h"

class CChiikiBuildingData;
class CCityData;
class CForceData;
class CPersonData;
class CUnitData;

// Bits of the progress object's month-flag word.
constexpr WORD kMonthFlagLost = 0x1;
constexpr WORD kMonthFlagOneForceLeft = 0x2;
constexpr WORD kMonthFlagYearLimit = 0x4;
constexpr WORD kMonthFlagPlaceChanged = 0x8;
// The year whose arrival ends the game.
constexpr int kLastGameYear = 350;

class CMonthTask : public CProcess {
public:
    enum State {
        kStatePeriodFlags = 1000,
        kStateEndOfGame = 1001,
        kStateTurnEvents = 1002,
        kStateTurnRoutines = 1003,
        kStateMonthEvents = 1004,
        kStateRisings = 1005,
        kStateQuarterEvents = 1006,
        kStateSecondQuarterEvents = 1007,
        kStateQuarterRoutines = 1008,
        kStateYearRoutine = 1009,
        kStateClose = 1010,
        kStateBackToMenu = 1011,
        kStatePreEnding = 1012,
        kStateGameOver = 1013,
    };

    explicit CMonthTask(CTask* parent)
        : CProcess(parent)
    {
    }

    void Step() override;

    int GetState() const { return m_state; }
    bool IsYearlyTurn() const { return m_yearly != 0; }
    bool IsQuarterlyTurn() const { return m_quarterly != 0; }
    bool IsMonthlyTurn() const { return m_monthly != 0; }

    // --- the groups, in the order the turn runs them
    virtual void RunTurnRoutines();
    virtual void RunRisings();
    virtual void RunQuarterRoutines();
    virtual void RunYearRoutines();
    virtual void CloseTurn();

    // --- upkeep, economy and relations (MonthUpkeep.cpp)
    virtual void PaySalaries();
    virtual void UpdatePersonsPerTurn();
    virtual void RecoverWounded();
    virtual void CountDownForceLinks();
    virtual void ClearCityTurnFlags();
    virtual void CountDownCoalition();
    virtual void ClearFacilityTurnFlags();
    virtual void RollCitySecondFlag();
    virtual void RollMonthlyDivisor();
    virtual void DriftForeignLoyalties();
    virtual void DriftFriendships();
    virtual void GrowPopulation();
    virtual void CollectFundsIncome();
    virtual void CollectHarvest();
    virtual void ClearTurnMarks();
    virtual void CheckWardCityOwner();
    virtual void RecalcAllPrestige();

    // --- persons (MonthPersons.cpp)
    virtual void MoveFreePersons();
    virtual void CheckFreePersonOffers();
    virtual void CheckCaptiveEscapes();
    virtual void OfferTacticTrips();
    virtual void FinishTacticTrips();
    virtual void CheckOldAgeDeaths();
    virtual void BringInNewPersons();

    // --- new forces, risings and mergers (MonthForces.cpp)
    virtual void RaiseForceFromFreePersons();
    virtual void RaiseForcesInFacilities();
    virtual void MergeSmallForces();
    // The receiver takes the other force over whole.
    void AbsorbForce(CForceData* receiver, CForceData* other);

    // --- defections (MonthDefections.cpp)
    virtual void CheckUnitDefections();
    // The unit, its facility when it is a garrison, and the members who
    // follow their leader go over to the target.
    void DefectUnit(CUnitData* unit, CForceData* target);

private:
    // The state after the end-of-game checks.
    int CheckEndOfGame();
    void SetPeriodFlags();
    // The historical event set of the list becomes the next task.
    void StartEventSet(const int* numbers, int count);
    // The map (and the overview's mark) turned to the object.
    void TurnMapTo(CGameData* object);
    // Parts of the routines.
    void OfferServiceAt(CPersonData* person, CUnitData* unit, CForceData* force);
    void AdmitNewPerson(CPersonData* person, CChiikiBuildingData* facility, CPersonData* elder);
    void FormTacticTrip(CCityData* city, CPersonData* person, int tactic);
    void EndTacticTrip(CUnitData* unit, CPersonData* traveller);
    enum RisingOutcome { kNobodyThere, kNobodyLeft, kSomeoneLeft, kRose };
    RisingOutcome RaiseFacility(CChiikiBuildingData* facility);
    bool TryCutOffGarrison(CUnitData* unit, CForceData* force);
    // A unit on the map and its square.
    struct PlacedUnit {
        CUnitData* unit;
        POINT square;
    };
    void TrySurroundedUnit(CUnitData* unit, CForceData* force, const std::vector<PlacedUnit>& placed);

    int m_yearly = 0;
    int m_quarterly = 0;
    int m_monthly = 0;
    int m_state = kStatePeriodFlags;
};

// --- the end-of-game tests
// The force that has won: the only unmarked main force left, or the first
// force record whose force holds 45 or more of cities 0..44; null without
// one and in the tutorial and the trial story.
CForceData* FindWinningForce();
// From the last game year on: the narration, and outside the tutorial and
// the trial story the chronicle entry and every player ruler's chronicle;
// true then.
bool CheckYearLimit();

// --- helpers of the routines
// The play mode of the running game (the world header's kind): 1 persons of
// any age and no death of old age, 2 tutorial, 9 trial story.
int GetPlayMode();
// The tutorial or the trial story: no risings, no offers, no chronicle.
bool IsScriptedPlayMode();
// The chance (percent) that the person dies of old age this quarter.
int GetOldAgeDeathChance(const CPersonData* person);
// A tactic trip is based at the city.
bool HasTacticTripAt(const CCityData* city);
// Loyalty toward the force: 75 + half the compatibility left toward its
// ruler for a person of its own force, else 50.
void SetLoyaltyForForce(CPersonData* person, CForceData* force);
void SetLoyaltiesForAllForces(CPersonData* person);
// The list predicate of the free persons who may found a force in an
// unowned city, and their sort key.
int IsNewRulerCandidate(CListBlock* block);
int GetNewRulerKey(CListBlock* block);
// The chronicle entries of a place that passes from one force to another.
void RecordPlaceTransfer(CForceData* from, CForceData* to, CChiikiBuildingData* place);

/*
 * Runs the opening phase of a turn as a state machine that does one piece of work per Step. Step
 * first finds which periods begin, then tests for the end of the game, then alternates event sets
 * with groups of routines until the closing step, after which control returns to the parent task.
 * The three period flags decide how far a turn goes: without a new month it jumps from the turn
 * routines to the closing step. Each event set is made the next task while the state already
 * points past it, so the work resumes behind it.
 */
#include "game/turn/MonthTask.h"

#include "game/app/GameAccessors.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/SquareData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The historical event lists of the turn, the month and the quarter; the
// count includes a trailing -1 where there is one.
constexpr int kTurnEvents[] = {0, 1, 14, 15, 16, 18, 5, -1};
constexpr int kMonthEvents[] = {-1};
constexpr int kQuarterEvents[] = {24, 25};
constexpr int kSecondQuarterEvents[] = {26, 12, 13, 8, 11, 10, -1};
constexpr int kQuarterEndEvents[] = {20, 21, 22, 23};

// Takes the array by reference so that N comes from its type; a plain pointer would not compile.
// For kTurnEvents the result is 8, the -1 included.
template <size_t N> constexpr int CountOf(const int (&)[N])
{
    return static_cast<int>(N);
}

// The game modes the month task asks for when the game ends.
constexpr int kModeStartupMenu = 3;
constexpr int kModePreEnding = 6;
constexpr int kModeClosingLogo = 7;

constexpr int kWinningCityCount = 45; // of cities 0..44
constexpr int kQuarterEndEventDays = 30;

bool IsGameLost()
{
    return (GetGameProgress().GetMonthFlags() & (kMonthFlagLost | kMonthFlagOneForceLeft)) != 0;
}

} // namespace

int GetPlayMode()
{
    return GetWorldHeader().scenarioKind;
}

bool IsScriptedPlayMode()
{
    const int mode = GetPlayMode();
    return mode == WorldHeader::kKindTutorial || mode == WorldHeader::kKindTrialStory;
}

// --- the state machine -----------------------------------------------------

void CMonthTask::Step()
{
    switch (m_state) {
    // Of these three numbers Step itself sets only 2, after CloseTurn. The return to the parent
    // waits for a Step of its own because CloseTurn may have made an event set the next task.
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStateEndOfGame:
        m_state = CheckEndOfGame();
        return;
    case kStateTurnEvents:
        StartEventSet(kTurnEvents, CountOf(kTurnEvents));
        m_state = kStateTurnRoutines;
        return;
    case kStateTurnRoutines:
        RunTurnRoutines();
        m_state = kStateMonthEvents;
        return;
    case kStateMonthEvents:
        // Going straight to the closing step loses no quarterly or yearly work, because
        // SetPeriodFlags raises those flags only together with the monthly one.
        if (m_monthly) {
            StartEventSet(kMonthEvents, CountOf(kMonthEvents));
            m_state = kStateRisings;
        } else
            m_state = kStateClose;
        return;
    case kStateRisings:
        RunRisings();
        m_state = kStateQuarterEvents;
        return;
    case kStateQuarterEvents:
        if (m_quarterly) {
            StartEventSet(kQuarterEvents, CountOf(kQuarterEvents));
            m_state = kStateSecondQuarterEvents;
        } else
            m_state = kStateClose;
        return;
    case kStateSecondQuarterEvents:
        StartEventSet(kSecondQuarterEvents, CountOf(kSecondQuarterEvents));
        m_state = kStateQuarterRoutines;
        return;
    case kStateQuarterRoutines:
        RunQuarterRoutines();
        // The loss flags are read again because the game can be lost during the quarterly
        // routines. A loss here skips the closing step as well as the yearly routine.
        m_state = IsGameLost() ? kStateGameOver : kStateYearRoutine;
        return;
    case kStateYearRoutine:
        if (m_yearly)
            RunYearRoutines();
        m_state = kStateClose;
        return;
    case kStateClose:
        CloseTurn();
        m_state = 2;
        return;
    case kStateBackToMenu:
    case kStatePreEnding:
    case kStateGameOver:
        // Control goes to the root task and not to the parent, so the parent does not take the
        // turn up again.
        RequestGameMode(m_state == kStateBackToMenu ? kModeStartupMenu
                : m_state == kStatePreEnding        ? kModePreEnding
                                                    : kModeClosingLogo);
        SetNext(FindRoot(), FALSE);
        return;
    default:
        // A new task starts here, since kStatePeriodFlags has no case of its own.
        SetPeriodFlags();
        m_state = kStateEndOfGame;
        return;
    }
}

void CMonthTask::SetPeriodFlags()
{
    // The first turn of the calendar (day count 0) starts no period.
    if (GetGameProgress().GetDayCount() == 0 || GetCurrentDay() % 30 != 1)
        return;
    // Day 1 gets this far and day 11 does not. Month 5 raises only the monthly flag, month 4 the
    // quarterly one too, month 1 all three. Nothing here lowers them again, so a task object
    // serves one turn.
    const int month = GetCurrentMonth();
    m_monthly = 1;
    if (month == 1 || month == 4 || month == 7 || month == 10)
        m_quarterly = 1;
    if (month == 1)
        m_yearly = 1;
}

void CMonthTask::StartEventSet(const int* numbers, int count)
{
    // When no set is created, no next task is chosen; the caller still advances the state, so the
    // following Step goes on with the routines.
    if (CTask* set = GetGameEvents().CreateHistoricalEventSet(this, numbers, count))
        SetNext(set, TRUE);
}

int CMonthTask::CheckEndOfGame()
{
    // A recorded loss outranks a victory, and a victory outranks the year limit. CheckYearLimit
    // has to stay last because it shows its narration and writes the chronicle while answering.
    if (IsGameLost()) {
        if (GetPlayMode() != WorldHeader::kKindTrialStory)
            return kStateGameOver;
        GetGameEvents().FailTrialStage();
        return kStateBackToMenu;
    }
    if (CForceData* winner = FindWinningForce())
        return winner->IsPlayerForce() ? kStatePreEnding : kStateGameOver;
    if (CheckYearLimit()) {
        GetGameProgress().SetMonthFlag(kMonthFlagYearLimit, TRUE);
        return kStateGameOver;
    }
    return kStateTurnEvents;
}

// --- the routine groups ------------------------------------------------------

void CMonthTask::RunTurnRoutines()
{
    // Mergers and defections come before the salaries, so PaySalaries groups persons by the
    // records they belong to afterwards.
    MergeSmallForces();
    CheckUnitDefections();
    PaySalaries();
    UpdatePersonsPerTurn();
    RecoverWounded();
    CountDownForceLinks();
    ClearCityTurnFlags();
    CountDownCoalition();
    ClearFacilityTurnFlags();
    RollCitySecondFlag();
    RollMonthlyDivisor();
    MoveFreePersons();
    CheckFreePersonOffers();
    CheckCaptiveEscapes();
}

void CMonthTask::RunRisings()
{
    RaiseForceFromFreePersons();
    RaiseForcesInFacilities();
}

void CMonthTask::RunQuarterRoutines()
{
    OfferTacticTrips();
    FinishTacticTrips();
    CheckOldAgeDeaths();
    // A game lost meanwhile skips the rest of the quarter.
    if (IsGameLost())
        return;
    DriftForeignLoyalties();
    DriftFriendships();
    GrowPopulation();
    CollectFundsIncome();
    CollectHarvest();
}

void CMonthTask::RunYearRoutines()
{
    BringInNewPersons();
}

void CMonthTask::CloseTurn()
{
    ClearTurnMarks();
    CheckWardCityOwner();
    // Recalculated after the ward check, so that the prestige is worked out from the state which
    // that check leaves.
    RecalcAllPrestige();
    if (m_quarterly && GetDaysPlayed() >= kQuarterEndEventDays)
        StartEventSet(kQuarterEndEvents, CountOf(kQuarterEndEvents));
    RedrawAll();
}

void CMonthTask::TurnMapTo(CGameData* object)
{
    MarkOverviewPoint(object);
    CenterOnObject(object, TRUE);
}

// --- the end-of-game tests -----------------------------------------------------

CForceData* FindWinningForce()
{
    if (IsScriptedPlayMode())
        return nullptr;
    CForceData* only = nullptr;
    int unmarked = 0;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && !force->IsForceMarked()) {
            // Each match overwrites the pointer, so it is meaningful only if the count ends at 1.
            // Marked forces are not counted: one unmarked main force beside three marked ones has
            // won.
            only = force;
            ++unmarked;
        }
    }
    if (unmarked == 1)
        return only;
    // Cities 45..49 do not count: the first 45 decide. A force's cities
    // count together whichever of its records holds them.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force))
            continue;
        int held = 0;
        for (int c = 0; c < kWinningCityCount; ++c) {
            CCityData* city = GetCityByIndex(c);
            if (IsGameObjectValid(city) && city->IsOwnedByForce(force))
                ++held;
        }
        // All 45 cities are needed: 44 held and one invalid or foreign city is no victory.
        if (held >= kWinningCityCount)
            return force;
    }
    return nullptr;
}

bool CheckYearLimit()
{
    const int year = GetCurrentYear();
    // Year 349 plays on; 350 and anything later ends the game.
    if (year < kLastGameYear)
        return false;
    GetDisplayRequests().ShowNarration(DisplayText(7236).WithNumbers({year}), 170, 27);
    if (!IsScriptedPlayMode()) {
        AddChronicleEntryToPlayers(31, nullptr);
        for (int i = 0; i < kForceCount; ++i) {
            CForceData* force = GetForceByIndex(i);
            if (IsGameObjectValid(force) && force->IsPlayerCorps())
                GetRuleDialogs().RunChronologicalDlg(force->GetRuler());
        }
    }
    return true;
}

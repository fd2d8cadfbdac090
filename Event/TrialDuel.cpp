/*
 * Decides a duel from first blow to last before any of it is shown. TrialDuel turns person numbers
 * into records and hands them to RunTrialDuel, which fills a script with entries, spoken lines and
 * blows, queues that script for the map, and then applies the result to the loser, both morales
 * and the logs. ChooseDuelModes and DuelExchange supply each blow. The strengths ha and hb live
 * only inside this run, but a heavy blow also worsens the struck person's own health record.
 */
#include "Event/TrialDuel.h"

#include <algorithm>

#include "Event/EventScript.h"
#include "Event/TrialScript.h"
#include "Event/TrialStory.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/ValueReports.h"
#include "map/anime/IkkiScript.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/mfc/String.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kFullStrength = 100;
constexpr int kWarParam = 28;
constexpr int kInjuryLevel = 7;
constexpr int kLogLevel = 1;
// Pairs of blows in which nobody lands a blow end the duel undecided after
// so many (fair rolls never get there; it keeps a scripted run finite).
constexpr int kMostExchangePairs = 200;

void AddLine(CIkkiScript& script, int side, DWORD message, CPersonData* person)
{
    const CString line = ComposeDisplayText(DisplayText(message, {person}));
    script.AddMessage(side, static_cast<const char*>(line));
}

void AddSide(CIkkiScript& script, int side, CPersonData* person)
{
    script.AddEntry(side, person->GetFaceNumber(), person->GetFullName(), person->GetParam(kWarParam),
        person->IsFemale() ? 1 : 0, person->GetHealthGrade(), kFullStrength);
}

// A unit without a force counts as not the player's.
bool IsPlayers(CUnitData* unit)
{
    CForceData* force = unit->GetForce();
    return force && force->IsPlayerForce();
}

// The attacker's line for the blow's outcome (none for a plain hit).
DWORD StrikeLine(int outcome)
{
    switch (outcome) {
    case 2:
        return 7134;
    case 3:
        return 7148;
    case 0:
        // The second roll is made only when the first fails, so a miss brings at most one line.
        return kakuritsu(8, 11, 1) ? 7134 : kakuritsu(4, 11, 1) ? 7148 : 0;
    default:
        return 0;
    }
}

DWORD AnswerLine(int outcome)
{
    // A plain hit (1) gets no answer, while a miss (0) is answered with 7162.
    return outcome == 2 ? 7141 : outcome == 3 ? 7155 : outcome == 0 ? 7162 : 0;
}

} // namespace

CTrialDuelExec::CTrialDuelExec(CTask* parent, CPersonData* a, const HeihouContext& context)
    : CHeihouIkkiExec(parent, a, context)
{
}

CTrialDuelExec::~CTrialDuelExec() = default;

int CTrialDuelExec::RunTrialDuel(int kind, CPersonData* a, CPersonData* b, int style, int outcome)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b))
        return 0;
    CUnitData* unitA = a->GetUnitData();
    CUnitData* unitB = b->GetUnitData();
    if (!IsGameObjectValid(unitA) || !IsGameObjectValid(unitB))
        return 0;
    CForceData* forceA = unitA->GetForce();
    CForceData* forceB = unitB->GetForce();
    CSquareData* square = unitB->GetSquare();
    if (!IsGameObjectValid(forceA) || !IsGameObjectValid(forceB) || !square)
        return 0;

    const bool playerA = IsPlayers(unitA);
    const bool playerB = IsPlayers(unitB);
    auto* script = new CIkkiScript(true);
    // The second value is 2 when both units are the player's, 1 when only B's is, and 0 otherwise,
    // so also when only A's is.
    script->SetHeader(1, playerA && playerB ? 2 : playerB ? 1 : 0, square->GetTerrainClass(),
        DayCountToSeason(GetGameProgress().GetDayCount()), rnd(8, 11, 1), forceA->GetColor(),
        forceA->GetStateTitleEmblem(), forceB->GetColor(), forceB->GetStateTitleEmblem());
    // The notify calls receive the script between the two entries, so whatever they add stands
    // right after the side just introduced.
    AddSide(*script, 0, a);
    NotifyTrialDuelChallenge(kind, script, a, b);
    AddSide(*script, 1, b);
    NotifyTrialDuelAnswer(kind, script, a, b);
    script->AddReady();

    int ha = kFullStrength;
    int hb = kFullStrength;
    for (int pair = 0; pair < kMostExchangePairs && ha > 0 && hb > 0; ++pair) {
        int modeA = 4, modeB = 4;
        // Both modes are fixed from the strengths before A's blow, so B's reply keeps its mode
        // even when that blow changed the lead.
        ChooseDuelModes(style, ha, hb, modeA, modeB);
        int blow = 0;
        // Damage is cut to the strength left, so the strength stops at exactly 0: a blow of 30
        // against 12 is recorded as 12.
        int damage = std::min(DuelExchange(a, b, ha, hb, modeA, blow), hb);
        hb -= damage;
        if (DWORD line = StrikeLine(blow))
            AddLine(*script, 0, line, a);
        // The health grade is read after DuelExchange, so the script carries the grade as this
        // blow left it.
        script->AddExchange(0, blow, damage, b->GetParam(kWarParam), b->GetHealthGrade());
        if (hb <= 0) {
            NotifyTrialDuelEndA(kind, script, a, b);
            break;
        }
        if (DWORD line = AnswerLine(blow))
            AddLine(*script, 1, line, b);
        damage = std::min(DuelExchange(b, a, hb, ha, modeB, blow), ha);
        ha -= damage;
        if (DWORD line = StrikeLine(blow))
            AddLine(*script, 1, line, b);
        script->AddExchange(1, blow, damage, a->GetParam(kWarParam), a->GetHealthGrade());
        if (ha <= 0) {
            NotifyTrialDuelEndB(kind, script, a, b);
            break;
        }
        if (DWORD line = AnswerLine(blow))
            AddLine(*script, 0, line, a);
    }

    GetDefendingTeam().RemoveAll();
    GetDefendingTeam().Add(b);
    ReportStart();
    GetDisplayRequests().ShowNarration(DisplayText(7133, {a, unitA->GetLeader(), b, unitB->GetLeader()}), 170, 27);
    QueueDuel(HeihouSideObject(unitA), HeihouSideObject(unitB), script);

    // Both still stand when the pairs ran out: the duel is shown, but no fate, morale or result
    // log follows.
    if (ha > 0 && hb > 0)
        return 0;
    const bool aWon = ha > 0;
    CPersonData* winner = aWon ? a : b;
    CPersonData* loser = aWon ? b : a;
    CUnitData* winnerUnit = aWon ? unitA : unitB;
    CUnitData* loserUnit = aWon ? unitB : unitA;
    // Both War values are read before the loser is killed or wounded, so the comparison at the end
    // uses the values they fought with.
    const int winnerWar = winner->GetParam(kWarParam);
    const int loserWar = loser->GetParam(kWarParam);
    // The winner's remaining strength sets the morale change: 100 left gives 30, 57 gives 21, and
    // under 5 gives 10.
    const int amount = (aWon ? ha : hb) / 5 + 10;
    IDisplayRequests& display = GetDisplayRequests();
    if (IsPlayers(winnerUnit))
        display.AddMapLog(DisplayText(10098, {winner, loser}), kLogLevel, winnerUnit->GetSquare(), winnerUnit->GetForce());
    if (IsPlayers(loserUnit))
        display.AddMapLog(DisplayText(10099, {loser, winner}), kLogLevel, loserUnit->GetSquare(), loserUnit->GetForce());
    if (outcome == 2) {
        display.AddMapLog(DisplayText(10141, {loser}), kLogLevel, winnerUnit->GetSquare(), loserUnit->GetForce());
        display.ShowNarration(DisplayText(7167, {loser}), 169, 27);
        loser->Die(true, true, true);
    } else if (outcome == 1) {
        InjurePerson(loser, kInjuryLevel, false);
        if (IsPlayers(loserUnit))
            display.AddMapLog(DisplayText(9976, {loser}), kLogLevel, loserUnit->GetSquare(), loserUnit->GetForce());
    }
    int result = 0;
    // Gain and loss are cut to the room each morale has, so the amount reported fits the change: a
    // loser with 15 morale and an amount of 21 loses 15.
    ChangeUnitValueWithMessage(loserUnit->GetForce(), winnerUnit,
        std::min(amount, CUnitData::kMaxMorale - winnerUnit->GetMorale()), true);
    ChangeUnitValueWithMessage(winnerUnit->GetForce(), loserUnit, -std::min(amount, loserUnit->GetMorale()), true);
    if (loserUnit->GetMorale() < 1) {
        QueueHideUnit(loserUnit, loserUnit);
        loserUnit->CheckDestroyed(false, HeihouSideObject(winnerUnit), nullptr, false);
        result = 1;
    }
    // Only an upset earns the try: a winner with War 80 over a loser with 90 gets it, equal values
    // do not.
    if (winnerWar < loserWar && winner->GetStatus() != kPersonDead)
        winner->TryRaiseAbility(kAbilityWar, true);
    return result;
}

int TrialDuel(int kind, int personA, int personB, int style, int outcome)
{
    CPersonData* a = EventScript::Person(personA);
    CPersonData* b = EventScript::Person(personB);
    if (!a || !b)
        return 0;
    // The units go in untested; RunTrialDuel takes them from the persons again and returns 0 when
    // either is not valid.
    HeihouContext context;
    context.attacker = a->GetUnitData();
    context.defender = b->GetUnitData();
    CTrialDuelExec duel(nullptr, a, context);
    return duel.RunTrialDuel(kind, a, b, style, outcome);
}

/*
 * Runs one tactic of a fight as a task and holds the helpers that the different tactics share.
 * Step logs the tactic, runs Execute once, and lets Finish turn the outcome flags into two report
 * keys before control goes back to the parent. ApplyExchange sets the destroyed flags that Finish
 * and LearnFromHeihou read, so it has to come before them. Most methods work on the attacker and
 * defender in m_context, and a side that garrisons a facility is often replaced by that facility
 * for troops, damage and display. The remaining methods compute chances, choose speakers and queue
 * map messages.
 */
#include "commands/tactics/HeihouExec.h"

#include <algorithm>
#include <climits>

#include "commands/tactics/HeihouJournal.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Pairs of persons (by person number) whose relation adds to a joining
// chance; the first matching row wins.
struct RelationRow {
    short a, b, value;
};
// Rows match in either order of the two numbers, so a pair needs one row only.
constexpr RelationRow kRelations[] = {
    {36, 2, 45}, {36, 1, 45}, {2, 1, 45}, {91, 63, 45}, {2, 9, 45}, {2, 4, 45}, {2, 23, 45}, {1, 9, 45},
    {1, 4, 45}, {1, 23, 45}, {9, 4, 45}, {9, 23, 45}, {4, 23, 45}, {3, 104, 40}, {36, 538, 40}, {29, 137, 40},
    {9, 664, 40}, {45, 665, 40}, {10, 11, 40}, {81, 103, 40}, {192, 149, 40}, {2, 14, 30}, {36, 45, 30},
    {60, 7, 30}, {45, 108, 30}, {153, 19, 30}, {153, 161, 30}, {19, 161, 30}, {199, 126, 30}, {2, 20, 30},
    {22, 63, 20}, {4, 26, 20}, {14, 78, 20}, {14, 167, 20}, {78, 167, 20}, {42, 160, 20}, {23, 16, 20},
    {23, 113, 20}, {7, 6, 20}, {7, 24, 20}, {7, 47, 20}, {6, 24, 20}, {6, 47, 20}, {24, 47, 20}, {90, 212, 20},
    {36, 200, 20}, {18, 194, 20}, {12, 13, 20}, {239, 25, 20}, {17, 122, 20}, {9, 502, 20}, {94, 582, 20},
    {94, 273, 20}, {94, 486, 20}, {582, 273, 20}, {582, 486, 20}, {273, 486, 20}, {84, 80, 20},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(sizeof kRelations / sizeof kRelations[0] == 58);

// Siblings by record who are not related.
constexpr short kUnrelatedSiblings[][2] = {{34, 35}, {61, 48}, {287, 573}};

bool IsPair(int x, int y, int a, int b)
{
    return (x == a && y == b) || (x == b && y == a);
}

int ClampToInt(std::int64_t value)
{
    // Clamping comes before the narrowing cast, so 3,000,000,000 becomes 2,147,483,647 instead of
    // wrapping to a negative loss.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The loss of one side of the exchange; true when the side is destroyed.
bool TakeExchangeLoss(CUnitData* unit, std::int64_t loss, CUnitData* victor, int reach, bool mayKillOfficers)
{
    // A negative loss counts as zero, so an exchange cannot add troops. The victor is passed as
    // its facility when it is a garrison.
    return TakeCombatLoss(
        unit, ClampToInt(std::max<std::int64_t>(0, loss)), HeihouSideObject(victor), reach, mayKillOfficers);
}

std::int64_t WithHandicap(std::int64_t loss)
{
    // The handicap is a percentage added to the loss: with h = 20, a loss of 1000 becomes 1200,
    // and with h = -20 it becomes 800.
    const int h = GetGameProgress().GetHandicapPercent();
    return muldiv(ClampToInt(loss), 100 + h, 100);
}

} // namespace

bool IsSpecialFormationIndex(int index)
{
    // Units in these formations may use a tactic in CanFire without having it assigned.
    return index >= 20 && index <= 26;
}

bool IsProtectedFormationIndex(int index)
{
    return index == 12 || index == 13 || index == 14 || index == 24 || index == 25;
}

bool IsFacilityGarrison(const CUnitData* unit)
{
    // A null unit gives false, so callers may ask before checking the pointer.
    return unit && unit->TestFlags(CUnitData::kFlagGarrison);
}

// Counts the troops that stand behind a unit in an exchange. An invalid unit counts as 0, and a
// unit without a local facility falls back to its own troops.
std::int64_t ExchangeTroopsOf(CUnitData* unit)
{
    if (!IsGameObjectValid(unit))
        return 0;
    // A unit that is off the field order also fights with the facility's troops, even without the
    // garrison flag.
    if (IsFacilityGarrison(unit) || !unit->IsOnFieldOrder()) {
        if (CChiikiBuildingData* facility = unit->GetLocalChiikiBuilding())
            return facility->GetTroops();
    }
    return unit->GetTroops();
}

// Goes by the garrison flag alone, unlike ExchangeTroopsOf: a unit off the field order without
// that flag is still returned as itself. Null comes back as null.
CMapObjectData* HeihouSideObject(CUnitData* unit)
{
    if (IsFacilityGarrison(unit))
        if (CChiikiBuildingData* facility = unit->GetLocalChiikiBuilding())
            return facility;
    return unit;
}

bool TakeCombatLoss(CUnitData* unit, int loss, CMapObjectData* victor, int reach, bool mayKillOfficers)
{
    // For a garrison, the result of TakeDamage already says whether it fell. Other units need a
    // separate CheckDestroyed afterwards, and mayKillOfficers is handed to that call while
    // TakeDamage gets false. The unit is not checked here, so it must not be null.
    if (unit->IsGarrison())
        return unit->TakeDamage(loss, victor, reach, mayKillOfficers) != 0;
    unit->TakeDamage(loss, victor, reach, false);
    return unit->CheckDestroyed(false, victor, nullptr, mayKillOfficers) != 0;
}

int HeihouPower(const CHeihouData* tactic)
{
    // An invalid record has power 0, which WitsDivisor and GetWits rely on when the tactic number
    // has no record.
    return IsGameObjectValid(tactic) ? tactic->GetValue(0) : 0;
}

int CHeihouExec::GetHeihouGroup(int n)
{
    CHeihouData* tactic = GetHeihouByIndex(n);
    return IsGameObjectValid(tactic) ? tactic->GetGroup() : 0;
}

CPersonData* StandInPerson(CPersonData* person)
{
    // Gives messages a speaker when a search found nobody.
    return IsGameObjectValid(person) ? person : FindPersonByNumber(kStandInPersonNumber);
}

// Works in layers where a later one replaces the earlier: table row, HardPairIntimacy, sibling,
// then parent or child. The last step adds instead and depends on the order of the arguments: if
// the pair 2 and 9 keeps its 45, the result is 55 with 9 as b but 45 with 9 as a.
int HeihouRelationBonus(const CPersonData* a, const CPersonData* b)
{
    if (!IsGameObjectValid(a) || !IsGameObjectValid(b))
        return 0;
    const int x = a->GetPersonNumber();
    const int y = b->GetPersonNumber();
    int bonus = 0;
    // Table, sibling and parent values count in history mode 0 only; the addition for number 9
    // below applies in every mode.
    if (GetGameProgress().GetHistoryMode() == 0) {
        for (const RelationRow& row : kRelations) {
            if (IsPair(x, y, row.a, row.b)) {
                bonus = row.value;
                break;
            }
        }
        // The tool names officers by their row in the person table.
        bonus = HardPairIntimacy(a->GetIndex(), b->GetIndex(), bonus);
        // The sibling value replaces what was found so far, so a pair with 45 from the table drops
        // to 20.
        if (a->IsSibling(b)) {
            bool unrelated = false;
            for (const auto& pair : kUnrelatedSiblings)
                unrelated = unrelated || IsPair(x, y, pair[0], pair[1]);
            if (!unrelated)
                bonus = 20;
        }
        if (a->IsParentOrChildOf(b))
            bonus = 20;
    }
    if (y == 9)
        bonus += 10;
    return bonus;
}

// --- the task -----------------------------------------------------------------------------

CHeihouExec::CHeihouExec(CTask* parent, CPersonData* actor, int tactic, const HeihouContext& context, int followUp)
    : CProcess(parent)
    , m_actor(actor)
    , m_tactic(tactic)
    , m_context(context)
    , m_followUp(followUp ? 1 : 0)
{
    CUnitData* attacker = m_context.attacker;
    // On water, formations 21, 22 and 23 give ship tactics 12, 13 and 14. In other cases
    // m_shipTactic keeps its initial value.
    if (IsGameObjectValid(attacker) && attacker->IsOnWaterSquare()) {
        const int formation = attacker->GetEffectiveFormationIndex();
        if (formation >= 21 && formation <= 23)
            m_shipTactic = formation - 9;
    }
}

CHeihouData* CHeihouExec::GetTacticRecord() const
{
    // Turns an invalid record into null, so callers need only a null test.
    CHeihouData* tactic = GetHeihouByIndex(m_tactic);
    return IsGameObjectValid(tactic) ? tactic : nullptr;
}

// Checks the state of both sides first and the right to this particular tactic last. The validity
// test has to stay on top because everything after it dereferences the pointers.
bool CHeihouExec::CanFire()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    if (!IsGameObjectValid(m_actor) || !IsGameObjectValid(attacker) || !IsGameObjectValid(defender))
        return false;
    if (!attacker->IsOnFieldOrder() && !IsFacilityGarrison(attacker))
        return false;
    // Either of the two flags is enough to refuse.
    if (attacker->TestFlags(CUnitData::kFlagSentOutA | CUnitData::kFlagSentOutB))
        return false;
    const int formation = attacker->GetEffectiveFormationIndex();
    // The formation needs a valid record and must not be the disorder formation, even for a duel
    // or a garrison.
    if (!IsGameObjectValid(GetJinkeiByIndex(formation)) || formation == CUnitData::kDisorderFormation)
        return false;
    if (!defender->IsOnFieldOrder() && !IsFacilityGarrison(defender))
        return false;
    // These cases need no assigned tactic, so they return before the actor's assignment is looked
    // at.
    if (m_tactic == kHeihouDuel || IsFacilityGarrison(attacker) || IsSpecialFormationIndex(formation))
        return true;
    const int assigned = m_actor->GetAssignedTacticIndex();
    if (assigned == m_tactic || m_chosenForUnit)
        return true;
    // An actor assigned tactic 24 may also use 35 to 38; LearnFromHeihou counts those four as 24
    // again.
    return assigned == 24 && m_tactic >= 35 && m_tactic <= 38;
}

// The tactic itself runs in a single pass. If the state is already finished, control just returns
// to the parent, so the tactic is neither counted nor executed again.
void CHeihouExec::Step()
{
    if (IsTaskStateFinished(m_state)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    // The journal is optional, and the range test protects the array because the tactic number is
    // its index.
    if (HeihouJournal* journal = GetHeihouJournal(); journal && m_tactic >= 0 && m_tactic <= kHeihouDuel)
        ++journal->fired[m_tactic];
    Execute();
    Finish();
}

// The order of the tests sets the priority: a destroyed defender ends the fight even if the
// attacker fell too, and disorder counts only when both sides survive.
void CHeihouExec::Finish()
{
    if (m_defenderDestroyed) {
        SetKeyValue(kHeihouSequenceKey, kHeihouReportStop);
        SetKeyValue(kHeihouCombatKey, kHeihouReportFightOver);
    } else if (m_attackerDestroyed) {
        SetKeyValue(kHeihouSequenceKey, kHeihouReportStop);
        SetKeyValue(kHeihouCombatKey, kHeihouReportNextAttacker);
    } else if (!m_disorder) {
        SetKeyValue(kHeihouSequenceKey, kHeihouReportStop);
        SetKeyValue(kHeihouCombatKey, kHeihouReportFought);
    } else {
        // The combat key is left untouched here and keeps whatever value it had before.
        SetKeyValue(kHeihouSequenceKey, kHeihouReportFollowUp);
    }
    m_state = 2;
    SetNext(GetParent(), FALSE);
}

int CHeihouExec::GetRowFactor(const CPersonData* actor)
{
    // A missing actor is treated like row 3 and gets the lowest factor, 3.
    const int row = actor ? actor->GetFormationRow() : 3;
    return row == 0 ? 5 : row == 1 ? 4 : 3;
}

int CHeihouExec::GetMemberFactor()
{
    // Indexed by member count, capped at 5. The factor per member falls as the unit grows, but the
    // total still rises: 1 x 20 = 20, 2 x 14 = 28, 5 x 8 = 40. An invalid attacker uses entry 0.
    // HardOfficerCountFactor has the last word on the value.
    static constexpr int kFactors[6] = {0, 20, 14, 10, 9, 8};
    CPersonList members;
    const int n = IsGameObjectValid(m_context.attacker) ? m_context.attacker->GetMembers(members) : 0;
    return HardOfficerCountFactor(std::min(n, 5), kFactors[std::min(n, 5)]);
}

int CHeihouExec::GetFiringChance(int formationFactor)
{
    // Dividing last keeps precision: formation factor 10, member factor 10 and row factor 5 give
    // 2500 / 8 = 312.
    return formationFactor * GetMemberFactor() * GetRowFactor(m_actor) * 5 / 8;
}

// Asks about the player's corps, while IsPlayerForceInvolved asks about the whole force; the two
// are not interchangeable.
bool CHeihouExec::IsShownToPlayer() const
{
    return (m_context.attacker && m_context.attacker->IsPlayerCorps())
        || (m_context.defender && m_context.defender->IsPlayerCorps());
}

void CHeihouExec::SetRestCounters(CPersonList& list, CPersonData* actor)
{
    CHeihouData* tactic = GetTacticRecord();
    const int rest = tactic ? tactic->GetCooldown() : 0;
    for (auto pos = list.GetHeadPosition(); pos;) {
        // The actor rests for the full cooldown and the others for a third, rounded down: 10 gives
        // 3, and 2 gives 0. Without a tactic record everyone's counter is set to 0.
        if (auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)))
            person->SetTacticCooldown(person == actor ? rest : rest / 3);
    }
}

// Lets the surviving sides learn from the tactic. The defender can only pick up the tactic, while
// the attacker also gains group proficiency and a chance to raise one ability.
void CHeihouExec::LearnFromHeihou()
{
    const int n = m_tactic >= 35 && m_tactic <= 38 ? 24 : m_tactic;
    const int group = GetHeihouGroup(n);
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // A destroyed side learns nothing, so the flags from ApplyExchange must already be set.
    const bool defenderLearns = IsGameObjectValid(defender) && !m_defenderDestroyed;
    const bool attackerLearns = IsGameObjectValid(attacker) && !m_attackerDestroyed;
    // After a ship tactic both sides learn the ship's own tactic instead.
    const bool ship = n >= 31 && n <= 34;
    // A negative number means there is no tactic to teach. The attacker's proficiency still goes
    // to the group of the tactic that was used.
    const int learned = ship ? m_shipTactic : n;
    if (defenderLearns && learned >= 0)
        defender->MembersTryLearnHeihou(learned);
    if (!attackerLearns)
        return;
    // One random participant gets the chance: intelligence for groups 7 and 8, war for the rest.
    if (auto* person = DowncastGameObject<CPersonData>(m_participants.GetRandom()))
        person->TryRaiseAbility(group == 7 || group == 8 ? kAbilityIntelligence : kAbilityWar, false);
    attacker->AddMembersHeihouProficiency(group, 3);
    if (learned >= 0)
        attacker->MembersTryLearnHeihou(learned);
}

// Settles the losses in a fixed order: adjust the numbers, queue the display, then take the
// troops. Troop counts are read at the start because the later steps compare against the strength
// before the exchange. With an invalid side it returns early and leaves the destroyed flags as
// they were.
void CHeihouExec::ApplyExchange(CUnitData* attacker, CUnitData* defender, std::int64_t attackerLoss,
    std::int64_t defenderLoss, int grade, bool mayKillOfficers)
{
    if (!IsGameObjectValid(attacker) || !IsGameObjectValid(defender))
        return;
    const std::int64_t troopsA = ExchangeTroopsOf(attacker);
    const std::int64_t troopsD = ExchangeTroopsOf(defender);
    const bool playerA = attacker->IsPlayerForce() != FALSE;
    const bool playerD = defender->IsPlayerForce() != FALSE;
    // The handicap changes the player's loss only, and only against a force that is not the
    // player's.
    if (playerA && !playerD)
        attackerLoss = WithHandicap(attackerLoss);
    if (playerD && !playerA)
        defenderLoss = WithHandicap(defenderLoss);
    // Both sides would be wiped out: the attacker keeps one soldier.
    if (attackerLoss >= troopsA && defenderLoss >= troopsD)
        attackerLoss = std::max<std::int64_t>(0, attackerLoss - 1);
    // A tactic that worked costs at least one soldier, but the cap below comes later and wins:
    // against 1 soldier at grade 3 the loss is raised to 1 and then lowered to 0.
    if (grade > 0)
        defenderLoss = std::max<std::int64_t>(1, defenderLoss);
    // A weak tactic never wipes the defender out; the minimum loss yields.
    if (grade <= 3 && defenderLoss >= troopsD)
        defenderLoss = std::max<std::int64_t>(0, troopsD - 1);
    // The figure shown is negative and limited to the troops present: a loss of 500 against 300
    // troops shows -300.
    const int figure[6] = {-ClampToInt(std::min(defenderLoss, troopsD)), 0, 0, 0, 0, 0};
    QueueDamage(HeihouSideObject(defender), nullptr, figure);
    const bool fieldD = defender->IsOnFieldOrder() && !IsFacilityGarrison(defender);
    const bool fieldA = attacker->IsOnFieldOrder() && !IsFacilityGarrison(attacker);
    // Hiding is queued from the predicted result, before the damage is applied, and only for units
    // on the field; a facility garrison has no such request.
    if (fieldD && defenderLoss >= troopsD)
        QueueHideUnit(defender, HeihouSideObject(attacker));
    if (fieldA && attackerLoss >= troopsA)
        QueueHideUnit(attacker, HeihouSideObject(defender));
    // Read along with the adjacency before any damage, since losing troops may change the
    // defender's state.
    const bool inFacility = IsFacilityGarrison(defender) || !defender->IsOnFieldOrder();
    const bool adjacent = attacker->IsWithinReach(defender, 1) != FALSE;
    const int reachD = IsFacilityGarrison(defender) && !adjacent ? 0 : 1;
    // The defender must be settled first because its result decides the attacker's reach below.
    // Reach is 0 only for a garrison that is not adjacent.
    m_defenderDestroyed = TakeExchangeLoss(defender, defenderLoss, attacker, reachD, mayKillOfficers);
    // The condition groups as (destroyed or distant garrison) ? 0 : 1, so a defender that has
    // fallen always gives reach 0. Officers on the attacking side are not put at risk by this
    // call.
    const int reachA = m_defenderDestroyed || (IsFacilityGarrison(attacker) && !adjacent) ? 0 : 1;
    m_attackerDestroyed = TakeExchangeLoss(attacker, attackerLoss, defender, reachA, false);
    if (inFacility && !m_attackerDestroyed && IsGameObjectValid(attacker)) {
        // Fighting a defender in a facility raises the attacker's order value by a twentieth of
        // the loss, so 1000 adds 50, up to a ceiling of 65535.
        const std::int64_t value = attacker->GetOrderValue() + std::max<std::int64_t>(0, defenderLoss) / 20;
        attacker->SetOrderValue(ClampToInt(std::min<std::int64_t>(value, 65535)));
    }
}

// Announces the tactic on the map and in the log. Both units are dereferenced unchecked, so the
// caller must have made sure they are valid.
void CHeihouExec::ReportStart()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    QueuePointMark(attacker);
    QueueTacticEffect(HeihouSideObject(attacker), HeihouSideObject(defender));
    IDisplayRequests& display = GetDisplayRequests();
    CHeihouData* tactic = GetTacticRecord();
    CForceData* forceA = attacker->GetForce();
    CForceData* forceD = defender->GetForce();
    const bool playerA = attacker->IsPlayerForce() != FALSE;
    const bool playerD = defender->IsPlayerForce() != FALSE;
    CSquareData* squareA = attacker->GetSquare();
    CSquareData* squareD = defender->GetSquare();
    // A fight without the player's force gets at most one short line, and none for tactics above
    // 40.
    if (!playerA && !playerD) {
        if (m_tactic <= 40)
            display.AddMapLog(DisplayText(9972, {forceA, attacker, tactic}), 2, squareA, attacker);
        return;
    }
    if (m_tactic == 28 || m_tactic == 29) {
        display.AddMapLog(DisplayText(10083, {m_actor, attacker, tactic}), 1, squareA, playerA ? attacker : defender);
    } else if (m_tactic == kHeihouDuel) {
        CPersonData* champion = StandInPerson(DowncastGameObject<CPersonData>(m_second.GetHead()));
        if (playerA)
            display.AddMapLog(DisplayText(9975, {forceD, m_actor, champion}), 1, squareD, attacker);
        else
            display.AddMapLog(DisplayText(10092, {forceA, champion, m_actor}), 1, squareD, defender);
    } else {
        // Two separate tests rather than an either-or: if both sides belong to the player's force,
        // both lines are written.
        if (playerA)
            display.AddMapLog(IsFollowUp() ? DisplayText(10102, {m_actor, defender, tactic})
                                           : DisplayText(9970, {m_actor, attacker, defender, tactic}),
                1, squareA, attacker);
        if (playerD)
            display.AddMapLog(IsFollowUp() ? DisplayText(10103, {m_actor, defender, tactic})
                                           : DisplayText(9971, {m_actor, attacker, defender, tactic}),
                1, squareD, defender);
    }
    // The head of the list is skipped, and each remaining participant gets a line of their own.
    auto pos = m_participants.GetHeadPosition();
    if (pos)
        CPersonList::GetNext(pos);
    while (pos) {
        if (auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)))
            display.AddMapLog(DisplayText(9973, {person, tactic}), 1, squareA, attacker);
    }
}

void CHeihouExec::QueueHeihouEffect(CUnitData* attacker, CGameData* target, int tactic)
{
    // Only the attacker is mapped to its facility here; the caller has to map the target, as
    // ShowDefenderAnswer does.
    QueueTacticEffects(HeihouSideObject(attacker), target, tactic);
}

bool CHeihouExec::IsPlayerForceInvolved() const
{
    return (IsGameObjectValid(m_context.attacker) && m_context.attacker->IsPlayerForce())
        || (IsGameObjectValid(m_context.defender) && m_context.defender->IsPlayerForce());
}

CPersonData* CHeihouExec::GetDefenderBestBySkill() const
{
    CUnitData* defender = m_context.defender;
    // Best means the highest proficiency in this tactic's group, not the highest ability.
    CGameData* best = IsGameObjectValid(defender)
        ? defender->GetBestMemberByProficiency(nullptr, GetHeihouGroup(m_tactic))
        : nullptr;
    return StandInPerson(DowncastGameObject<CPersonData>(best));
}

void CHeihouExec::ReportSkillLog()
{
    CUnitData* defender = m_context.defender;
    if (!IsPlayerForceInvolved() || !IsGameObjectValid(defender))
        return;
    GetDisplayRequests().AddMapLog(DisplayText(10063, {GetDefenderBestBySkill()}), 1, defender->GetSquare(), defender);
}

void CHeihouExec::ReportDamageLog(CUnitData* defender, int grade, std::int64_t loss)
{
    if (grade < 10 || !IsPlayerForceInvolved() || !IsGameObjectValid(defender))
        return;
    // The cap uses the troops at the moment of the call, so this belongs before the loss is taken:
    // with 1000 troops and a loss of 800 it shows 800, but with 200 left it would show 200.
    const std::int64_t shown = std::min(loss, ExchangeTroopsOf(defender));
    GetDisplayRequests().AddMapLog(DisplayText(10064, {defender}).WithNumbers({static_cast<LONG>(ClampToInt(shown))}), 1,
        defender->GetSquare(), defender);
}

void CHeihouExec::ReportFailureLog()
{
    CUnitData* defender = m_context.defender;
    if (!IsPlayerForceInvolved() || !IsGameObjectValid(defender))
        return;
    CPersonData* wisest
        = StandInPerson(DowncastGameObject<CPersonData>(defender->GetBestMemberByAbility(nullptr, kAbilityIntelligence)));
    GetDisplayRequests().AddMapLog(DisplayText(10026, {wisest}), 1, defender->GetSquare(), defender);
}

// --- what the stratagems and traps share ----------------------------------------------------

CHeihouExec::Wits CHeihouExec::GetWits() const
{
    Wits wits;
    // Without a valid actor the default values of Wits are returned.
    if (!IsGameObjectValid(m_actor))
        return wits;
    wits.I = AbilityToEffect(m_actor->GetAbility(kAbilityIntelligence));
    wits.P = m_actor->GetHeihouProficiency(GetHeihouGroup(m_tactic));
    wits.W = HeihouPower(GetTacticRecord());
    // Integer steps of 250, offset by 100: a proficiency of 149 gives 0, 150 gives 1 and 400 gives
    // 2.
    wits.Q = (wits.P + 100) / 250;
    return wits;
}

int CHeihouExec::WitsDivisor(int c) const
{
    // The floor of 1 keeps the result usable as a divisor: c = 100 with power 60 gives 40, and c =
    // 30 with power 40 gives 1.
    return std::max(1, c - HeihouPower(GetTacticRecord()));
}

int CHeihouExec::GetDefenderBestIntelligence() const
{
    // Stays 0 when there is no valid defender.
    int best = 0;
    if (IsGameObjectValid(m_context.defender))
        m_context.defender->GetBestMemberByAbility(&best, kAbilityIntelligence);
    return best;
}

CPersonData* CHeihouExec::GetDefenderWisest() const
{
    CGameData* wisest = IsGameObjectValid(m_context.defender)
        ? m_context.defender->GetBestMemberByAbility(nullptr, kAbilityIntelligence)
        : nullptr;
    return StandInPerson(DowncastGameObject<CPersonData>(wisest));
}

bool CHeihouExec::RollOutwits(int intelligenceEffect)
{
    // The defender's raw intelligence is converted here, so the argument must already have gone
    // through AbilityToEffect, as Wits.I has. With 80 against 75 the chance passed on is 100; with
    // 70 against 85 it is -20 * 6 / 5 + 100 = 76.
    const int b = AbilityToEffect(GetDefenderBestIntelligence());
    return kakuritsu((intelligenceEffect - b - 5) * 6 / 5 + 100, 11, 1) != 0;
}

int CHeihouExec::RollPartialGrade(int proficiency)
{
    int v = 0;
    if (IsGameObjectValid(m_context.defender))
        m_context.defender->GetBestMemberByProficiency(&v, GetHeihouGroup(m_tactic));
    // The more the defender's best member exceeds the actor, the likelier the weak grade 3: 700
    // against 400 passes 30. Grade 3 cannot wipe the defender out in ApplyExchange, while 10
    // counts as full success in ShowDefenderAnswer.
    return kakuritsu((v - proficiency) / 10, 11, 1) ? 3 : 10;
}

void CHeihouExec::QueueBubble(const DisplayText& text, CPersonData* speaker, CUnitData* over)
{
    // The speaker may be null, and the bubble of a garrison appears over its facility.
    GetDisplayRequests().QueueMapMessage(text, StandInPerson(speaker), HeihouSideObject(over), 0, 0, 0);
}

CPersonData* CHeihouExec::RandomMemberAbleToUse(CUnitData* unit, int tactic)
{
    CPersonList able;
    if (IsGameObjectValid(unit))
        for (auto pos = unit->GetMemberList().GetHeadPosition(); pos;) {
            // GetNext also moves the position forward, so it has to run on each pass, before the
            // person is tested.
            auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
            if (person && person->CanUseHeihouIndex(tactic))
                able.Add(person);
        }
    return StandInPerson(DowncastGameObject<CPersonData>(able.GetRandom()));
}

// Picks the defender's reply by grade: 10 and above is full success, 1 to 9 partial, 0 or less
// failure. The partial and failed speakers come from m_context.defender, although the bubble goes
// over target. A text number of 0 for failed means no reply and no log.
void CHeihouExec::ShowDefenderAnswer(int grade, CUnitData* target, DWORD full, DWORD partial, DWORD failed)
{
    CHeihouData* tactic = GetTacticRecord();
    if (grade > 0)
        QueueHeihouEffect(m_context.attacker, HeihouSideObject(target), m_tactic);
    if (grade >= 10) {
        // Target is dereferenced here, so it must not be null when the grade is 10 or more.
        CPersonData* leader = StandInPerson(target->GetLeader());
        QueueBubble(DisplayText(full, {leader, m_actor, tactic}), leader, target);
    } else if (grade > 0) {
        CPersonData* best = GetDefenderBestBySkill();
        QueueBubble(DisplayText(partial, {best, m_actor, tactic}), best, target);
        if (m_tactic != 23)
            ReportSkillLog();
    } else if (failed) {
        CPersonData* wisest = GetDefenderWisest();
        QueueBubble(DisplayText(failed, {wisest, m_actor, tactic}), wisest, target);
        ReportFailureLog();
    }
}

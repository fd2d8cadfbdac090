// The stratagems and support tactics: confusion (23), heart attack (25),
// illusion (26), insult (27), encouragement (28), treatment (29) and sorcery
// (30). They act on morale, order and health instead of fighting the
// exchange. Every divisor built from the tactic's power stays at 1 or more,
// so a tactic of great power never divides by 0 or turns an effect around.
#include <algorithm>

#include "commands/tactics/HeihouTactics.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/GameDataList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kKonran = 23;
constexpr int kKoushin = 25;
constexpr int kGenjutsu = 26;
constexpr int kJokuba = 27;
constexpr int kKobu = 28;
constexpr int kChiryou = 29;
constexpr int kYoujutsu = 30;
constexpr int kKyouyu = 22; // the tactic that guards against disorder
// From this morale upwards encouragement (28) does not fire.
constexpr int kHighMorale = 80;

// The unit of a map object: a unit itself, a facility's garrison.
CUnitData* UnitOfObject(CGameData* object)
{
    auto* record = DynamicDowncast<CMapObjectData>(object);
    return record ? DynamicDowncast<CUnitData>(record->GetUnit()) : nullptr;
}

// An officer able to use 22 guards the unit, unless its formation is protected.
bool IsGuardedAgainstDisorder(CUnitData* unit)
{
    return unit->AnyMemberCanUseHeihou(kKyouyu) && !IsProtectedFormationIndex(unit->GetEffectiveFormationIndex());
}

bool HasValidLeader(CUnitData* unit)
{
    return IsGameObjectValid(unit->GetLeader());
}

CPersonData* PersonAt(CGameData* record)
{
    return DowncastGameObject<CPersonData>(record);
}

// The line a side speaks (a speech of the actor).
void Speak(CPersonData* speaker, const DisplayText& text)
{
    if (IsGameObjectValid(speaker))
        GetDisplayRequests().ShowOfficerMessage(text, speaker, 170, 0, 1);
}

} // namespace

CPersonData* CHeihouStratagemExec::OpenStratagem(DWORD speech, DWORD bubble)
{
    CPersonData* leader = StandInPerson(m_context.defender->GetLeader());
    ReportStart();
    Speak(m_actor, DisplayText(speech, {m_actor, leader}));
    QueueBubble(DisplayText(bubble, {m_actor, leader, GetTacticRecord()}), m_actor, m_context.attacker);
    return leader;
}

// --- grade and targets ----------------------------------------------------------------------

int CHeihouStratagemExec::RollStratagemGrade()
{
    // Returns the effect in tenths: callers multiply by grade / 10, treat 0 as failure and keep
    // some side effects for a full 10. Confusion has barriers of its own: a guarded or elated
    // defender stops it before any roll is made.
    CUnitData* defender = m_context.defender;
    if (m_tactic == kKonran
        && (IsGuardedAgainstDisorder(defender) || defender->GetState() == CUnitData::kStateElated))
        return 0;
    // Two separate rolls: the first decides whether the defender is outwitted at all, the last how
    // much of the effect comes through.
    const Wits wits = GetWits();
    if (!RollOutwits(wits.I))
        return 0;
    // Formation 7 gives confusion an extra chance of 50 to fail, even after the defender was
    // outwitted.
    if (m_tactic == kKonran && defender->GetEffectiveFormationIndex() == 7 && kakuritsu(50, 11, 1))
        return 0;
    return RollPartialGrade(wits.P);
}

// Accepts hostile units on the field and garrisons within range, never the attacker itself. A
// garrison counts only in an occupied, finished facility that is not a city facility, and it needs
// a leader to be outwitted.
bool CHeihouStratagemExec::IsAreaTarget(CUnitData* unit, int range)
{
    CUnitData* attacker = m_context.attacker;
    if (!IsGameObjectValid(unit) || unit == attacker)
        return false;
    if (!unit->TestFlags(CUnitData::kFlagOnField) && !IsFacilityGarrison(unit))
        return false;
    if (IsFacilityGarrison(unit)) {
        CChiikiBuildingData* facility = unit->GetLocalChiikiBuilding();
        if (!IsGameObjectValid(facility) || facility->IsVacant() || facility->IsUnderConstruction()
            || facility->IsCityFacility() || !HasValidLeader(unit))
            return false;
    }
    return attacker->IsHostileTo(unit) && attacker->IsWithinReach(HeihouSideObject(unit), range);
}

// Walks the map objects by id, so the targets come in id order and a facility is represented by
// its garrison's unit. Objects without a unit give null, which IsAreaTarget refuses.
int CHeihouStratagemExec::CollectAreaTargets(CGameDataList& targets, int range)
{
    targets.RemoveAll();
    for (int id = kMapObjectFirstCity; id < kMapObjectEnd; ++id) {
        CUnitData* unit = UnitOfObject(GetMapObjectById(id));
        if (IsAreaTarget(unit, range))
            targets.Add(unit);
    }
    return targets.GetCount();
}

// Holds two tests. Firing asks for a pressing need, while the treatment itself takes in lighter
// cases. With 5000 troops, a limit of 8000 and 2000 wounded, firing says no (5000 is not below
// 4000), but once the tactic runs the unit is treated. Confusion or rout is enough for both.
bool CHeihouStratagemExec::NeedsTreatment(CUnitData* unit, bool firing)
{
    if (!unit->TestFlags(CUnitData::kFlagOnField))
        return false;
    const int state = unit->GetState();
    if (state == CUnitData::kStateConfused || state == CUnitData::kStateRouted)
        return true;
    CPersonData* leader = unit->GetLeader();
    // Without a leader the limit is 0, so wounds alone never count as a need.
    const int limit = IsGameObjectValid(leader) ? leader->GetMaxTroops() : 0;
    const int troops = unit->GetTroops();
    // For firing only the leader's health matters; the loop further down looks at every member.
    if (firing)
        return (troops < 2 * unit->GetWounded() && troops < limit)
            || (IsGameObjectValid(leader) && leader->GetHealth() > 0);
    if (unit->GetWounded() > 0 && troops < limit)
        return true;
    for (auto pos = unit->GetMemberList().GetHeadPosition(); pos;) {
        CPersonData* member = PersonAt(CPersonList::GetNext(pos));
        if (member && member->GetHealth() > 0)
            return true;
    }
    return false;
}

// Gathers units of the actor's own force around the attacker's square, which can include the
// attacker itself at distance 0. Without a valid square or a force the list comes back empty.
int CHeihouStratagemExec::CollectHealTargets(CGameDataList& targets, bool firing)
{
    targets.RemoveAll();
    CUnitData* attacker = m_context.attacker;
    CSquareData* here = attacker->GetSquare();
    // The reach is 5, and 7 only for a garrison's firing test.
    const int reach = firing && IsFacilityGarrison(attacker) ? 7 : 5;
    CForceData* force = m_actor->GetForce();
    if (!IsGameObjectValid(here) || !force)
        return 0;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->GetForce() != force)
            continue;
        CSquareData* square = unit->GetSquare();
        if (IsGameObjectValid(square) && square->GetDistanceTo(here) <= reach && NeedsTreatment(unit, firing))
            targets.Add(unit);
    }
    return targets.GetCount();
}

void CHeihouStratagemExec::LearnKyouyu()
{
    // Only a defender who can see through stratagems teaches it, to his own
    // members and to the attacker's.
    if (!IsGameObjectValid(m_context.defender) || !m_context.defender->AnyMemberCanUseHeihou(kKyouyu))
        return;
    // Members of a destroyed unit are not asked to learn; either side can be skipped on its own.
    if (!m_defenderDestroyed)
        m_context.defender->MembersTryLearnHeihou(kKyouyu);
    if (IsGameObjectValid(m_context.attacker) && !m_attackerDestroyed)
        m_context.attacker->MembersTryLearnHeihou(kKyouyu);
}

// --- firing tests ---------------------------------------------------------------------------

bool CHeihouStratagemExec::CanFire()
{
    // The common conditions come first; what follows adds the rules of each tactic.
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    const bool garrison = IsFacilityGarrison(attacker);
    switch (m_tactic) {
    case kKonran:
        // Confusion has nothing to add to a unit already confused or routed. Otherwise it shares
        // the reach rules of the next two tactics.
        if (defender->GetState() == CUnitData::kStateConfused || defender->GetState() == CUnitData::kStateRouted)
            return false;
        [[fallthrough]];
    case kKoushin:
    case kJokuba:
        // A garrison facing a field unit fires whenever the unit is within reach 1, without a
        // firing roll. Garrison against garrison goes on to the common test.
        if (garrison && !IsFacilityGarrison(defender))
            return HeihouSideObject(attacker)->IsWithinReach(defender, 1) != FALSE;
        if (!attacker->IsWithinReach(HeihouSideObject(defender), 1))
            return false;
        // A garrison without a leader offers nobody to outwit.
        if (IsFacilityGarrison(defender) && !HasValidLeader(defender))
            return false;
        return RollFiring(false);
    case kGenjutsu:
    case kYoujutsu: {
        // The list is only counted here; Execute gathers it anew. At least one target must lie
        // within 2 for illusion or 4 for sorcery.
        CGameDataList targets;
        if (CollectAreaTargets(targets, m_tactic == kGenjutsu ? 2 : 4) == 0)
            return false;
        if (IsFacilityGarrison(defender) && !HasValidLeader(defender))
            return false;
        // A garrison skips the firing roll; a field unit must win it.
        return garrison || RollFiring(false);
    }
    case kKobu:
        if (attacker->GetMorale() >= kHighMorale)
            return false;
        return garrison || RollFiring(false);
    case kChiryou: {
        CGameDataList targets;
        // The need is tested first, so no roll is spent when nobody has to be treated.
        return CollectHealTargets(targets, true) > 0 && RollFiring(false);
    }
    default:
        return false;
    }
}

// --- the effects ----------------------------------------------------------------------------

void CHeihouStratagemExec::Execute()
{
    // The actor is the only participant, so he alone is listed when the rest counters are set.
    m_participants.Add(m_actor);
    switch (m_tactic) {
    case kKonran:
        ExecuteKonran();
        break;
    case kKoushin:
        ExecuteKoushin();
        break;
    case kGenjutsu:
    case kYoujutsu:
        ExecuteAreaTactic();
        break;
    case kJokuba:
        ExecuteJokuba();
        break;
    case kKobu:
        ExecuteKobu();
        break;
    case kChiryou:
        ExecuteChiryou();
        break;
    default:
        break;
    }
}

void CHeihouStratagemExec::ExecuteKonran()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // Rolled before anything is shown, because the defender's answer depends on the result.
    const int grade = RollStratagemGrade();
    CHeihouData* tactic = GetTacticRecord();
    if (IsShownToPlayer()) {
        CPersonData* leader = OpenStratagem(6794, 10781);
        ShowDefenderAnswer(grade, defender, 10799, 10808, 0);
        // The reasons are looked for in a fixed order and only the first that holds is shown:
        // elation, then an officer able to use 22, then formation 7. A plain lost roll gets the
        // failure log alone.
        if (grade == 0) {
            if (defender->GetState() == CUnitData::kStateElated) {
                QueueBubble(DisplayText(10745, {leader, m_actor}), leader, defender);
            } else if (defender->AnyMemberCanUseHeihou(kKyouyu)) {
                // One of the members with 22 assigned is drawn at random to speak for the unit.
                CPersonList guards;
                for (auto pos = defender->GetMemberList().GetHeadPosition(); pos;) {
                    CPersonData* member = PersonAt(CPersonList::GetNext(pos));
                    if (member && member->GetAssignedTacticIndex() == kKyouyu)
                        guards.Add(member);
                }
                CPersonData* guard = StandInPerson(PersonAt(guards.GetRandom()));
                QueueBubble(DisplayText(10754, {guard, m_actor, tactic}), guard, defender);
            } else if (defender->GetEffectiveFormationIndex() == 7) {
                QueueBubble(DisplayText(10729, {leader, m_actor}), leader, defender);
                QueueBubble(DisplayText(10790, {GetDefenderWisest(), m_actor, tactic}), GetDefenderWisest(), defender);
            }
            ReportFailureLog();
        }
    }
    SetRestCounters(m_participants, m_actor);
    if (grade > 0) {
        const Wits wits = GetWits();
        // Whole-number arithmetic. With wits.I 60 and wits.Q 2, n is 3 + 2 + 1 = 6; grade 10
        // passes 6 + 1 = 7 with the state and grade 5 passes 3 + 1 = 4. The closing + 1 keeps even
        // a weak success from passing 0.
        const int n = std::min(10, wits.I / 20 + wits.Q + 1);
        defender->ChangeState(HeihouSideObject(attacker), CUnitData::kStateConfused, grade * n / 10 + 1);
    }
    LearnFromHeihou();
    LearnKyouyu();
    // Asks for the state the defender is really in, not the grade. A garrison never reports a
    // disorder, so it sets off no follow-up this way.
    SetDisorder(!IsFacilityGarrison(attacker) && defender->GetState() == CUnitData::kStateConfused);
}

// Takes soldiers from the defender and hands them to the attacker; at full grade it may also break
// the defender's formation. The defender's loss is settled first, then the attacker's gain, then
// the formation.
void CHeihouStratagemExec::ExecuteKoushin()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    const int grade = RollStratagemGrade();
    const Wits wits = GetWits();
    const std::int64_t troopsD = ExchangeTroopsOf(defender);
    // A share of the troops in hundredths, then scaled by the grade. If wits.I / WitsDivisor(30)
    // is 2 and wits.Q is 1, the share is 2 + 4 + 1 + 1 = 8: of 10000 troops 800 go at grade 10 and
    // 400 at grade 5. The 64-bit product cannot overflow on large units.
    std::int64_t taken = grade * (((wits.I / WitsDivisor(30) + 4 + wits.Q + 1) * troopsD) / 100) / 10;
    if (IsFacilityGarrison(defender))
        taken = std::min<std::int64_t>(taken, 3000);
    // Cut down to the range of int before the cast, since TakeDamage takes an int.
    const int takenValue = static_cast<int>(std::min<std::int64_t>(taken, 0x7FFFFFFF));
    CHeihouData* tactic = GetTacticRecord();
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* attackerLeader = attacker->GetLeader();
    if (IsShownToPlayer()) {
        CPersonData* leader = StandInPerson(defender->GetLeader());
        ReportStart();
        Speak(m_actor, DisplayText(6844, {m_actor, leader, defender->GetForce()}));
        QueueBubble(DisplayText(10867, {m_actor, leader, tactic}), m_actor, attacker);
        ShowDefenderAnswer(grade, defender, 10885, 10892, 10876);
        // Only a full success is logged with its number; a partial one is left to the defender's
        // answer.
        if (grade == 10) {
            CGameData* colour = m_actor->IsPlayerForce() ? static_cast<CGameData*>(attacker) : defender;
            display.AddMapLog(DisplayText(9980, {defender, StandInPerson(attackerLeader)}).WithNumbers({takenValue}),
                1, defender->GetSquare(), colour);
        }
    } else if (grade == 10) {
        display.AddMapLog(DisplayText(9981, {defender, StandInPerson(attackerLeader)}).WithNumbers({takenValue}), 2,
            defender->GetSquare(), nullptr);
    }
    SetRestCounters(m_participants, m_actor);
    // The figure shown never exceeds the troops the defender had, although the computed number
    // may.
    const int figure[6] = {-static_cast<int>(std::min(taken, troopsD)), 0, 0, 0, 0, 0};
    QueueDamage(HeihouSideObject(defender), nullptr, figure);
    if (!IsFacilityGarrison(defender) && defender->IsOnFieldOrder() && taken >= troopsD)
        QueueHideUnit(defender, HeihouSideObject(attacker));
    // The display requests above are queued first, while the defender still has its place and
    // order; from here on it may be gone.
    m_defenderDestroyed = defender->TakeDamage(takenValue, HeihouSideObject(attacker), 1, false) != 0;
    if (!IsFacilityGarrison(defender) && !m_defenderDestroyed)
        m_defenderDestroyed = defender->CheckDestroyed(false, HeihouSideObject(attacker), nullptr, false) != 0;
    // The soldiers won over join the attacker up to its limit; the rest are wounded.
    CChiikiBuildingData* base = IsFacilityGarrison(attacker) ? attacker->GetLocalChiikiBuilding() : nullptr;
    const std::int64_t troopsA = attacker->GetTroops();
    const int limit = base ? base->GetMaxTroops() : attacker->GetMaxTroops();
    // With a limit of 10000, 9500 troops and 800 taken, 500 join and the other 300 are added as
    // wounded. An attacker already at its limit gets no new troops.
    const std::int64_t joined = std::max<std::int64_t>(0, std::min(limit - troopsA, taken));
    const std::int64_t wounded = troopsA + taken - limit;
    if (joined > 0)
        attacker->AddTroops(static_cast<int>(joined), limit);
    if (wounded > 0)
        attacker->AddWounded(static_cast<int>(std::min<std::int64_t>(wounded, 50000)), 50000);
    // Only a field defender that survived a full success can lose its formation; an officer able
    // to use 22 may prevent it.
    if (IsGameObjectValid(defender) && !m_defenderDestroyed && !IsFacilityGarrison(defender) && grade == 10) {
        if (!IsGuardedAgainstDisorder(defender)) {
            // The defender's best intelligence lowers the chance: 90 leaves 130 - 90 = 40.
            // Formation 7 then gives a further chance of 50 to hold, which is shown in a bubble
            // when the player has a part in it.
            if (defender->GetState() != CUnitData::kStateElated
                && kakuritsu(130 - GetDefenderBestIntelligence(), 11, 1)) {
                if (defender->GetEffectiveFormationIndex() != 7 || kakuritsu(50, 11, 1))
                    defender->ChangeState(HeihouSideObject(attacker), CUnitData::kStateNoFormation,
                        std::min(5, wits.I / 15 + wits.Q + 1));
                else if (m_actor->IsPlayerForce() || defender->IsPlayerForce())
                    QueueBubble(DisplayText(10736, {StandInPerson(defender->GetLeader()), m_actor}),
                        defender->GetLeader(), defender);
            }
        } else if (IsPlayerForceInvolved()) {
            display.AddMapLog(DisplayText(10101, {RandomMemberAbleToUse(defender, kKyouyu)}), 1,
                defender->GetSquare(), defender);
        }
    }
    LearnFromHeihou();
    // The validity test comes before the state is read, because the damage may have removed the
    // defender.
    SetDisorder(!IsFacilityGarrison(attacker) && IsGameObjectValid(defender) && !m_defenderDestroyed
        && defender->GetState() == CUnitData::kStateNoFormation);
}

// Strikes every target in range one after another, each with its own grade, loss and side effect.
// Illusion can confuse the target, sorcery lowers its morale.
void CHeihouStratagemExec::ExecuteAreaTactic()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* fightDefender = m_context.defender;
    const bool illusion = m_tactic == kGenjutsu;
    CGameDataList targets;
    CollectAreaTargets(targets, illusion ? 2 : 4);
    // The fight's defender is struck last.
    if (targets.Remove(fightDefender))
        targets.Add(fightDefender);
    CHeihouData* tactic = GetTacticRecord();
    const Wits wits = GetWits();
    bool first = true;
    bool restSet = false;
    for (auto pos = targets.GetHeadPosition(); pos;) {
        CUnitData* target = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(target))
            continue;
        // Each target takes the defender's place because the grade roll, the intelligence lookup
        // and LearnKyouyu read it from the context. It is not put back: after the loop the context
        // holds the last target struck. The destroyed flag starts afresh so that one loss does not
        // carry over to the next target.
        m_context.defender = target;
        m_defenderDestroyed = false;
        const int grade = RollStratagemGrade();
        CPersonData* leader = StandInPerson(target->GetLeader());
        if (IsShownToPlayer()) {
            // Speech, bubble and effect open the tactic once; later targets only add their
            // answers.
            if (first) {
                ReportStart();
                Speak(m_actor, DisplayText(illusion ? 6943 : 6965, {m_actor, leader, tactic}));
                QueueBubble(DisplayText(illusion ? 11037 : 11071, {m_actor, leader, tactic}), m_actor, attacker);
                QueueDynamicEffect(HeihouSideObject(attacker), HeihouSideObject(target), m_tactic);
            }
            if (illusion)
                ShowDefenderAnswer(grade, target, 11053, 11062, 11046);
            else
                ShowDefenderAnswer(grade, target, 11087, 11094, 11080);
        }
        first = false;
        // The actor rests once for the whole tactic, however many units it strikes.
        if (!restSet) {
            SetRestCounters(m_participants, m_actor);
            restSet = true;
        }
        const std::int64_t troops = ExchangeTroopsOf(target);
        // With 2 from the division and wits.Q 1, illusion takes 2 + 1 + 1 + 7 = 11 hundredths, so
        // 1100 of 10000 troops. The floor of 500 counts for small units: 300 troops would give 33,
        // are raised to 500, and the next line caps the loss at 300.
        const std::int64_t base
            = std::max<std::int64_t>(500, (wits.I / WitsDivisor(33) + wits.Q + 1 + (illusion ? 7 : 8)) * troops / 100);
        const std::int64_t loss = std::min(troops, grade * base / 10);
        ReportDamageLog(target, grade, loss);
        // The attacker loses nothing. The target may be destroyed here, which is why the side
        // effects test it again.
        ApplyExchange(attacker, target, 0, loss, grade, false);
        if (IsGameObjectValid(attacker) && IsGameObjectValid(target) && !m_defenderDestroyed
            && IsGameObjectValid(target->GetCorps()) && grade == 10) {
            if (illusion) {
                // An officer able to use 22 stops the confusion outright, and the log names one.
                // Without him the formation, elation and a roll can still prevent it.
                if (!target->AnyMemberCanUseHeihou(kKyouyu)) {
                    if (!IsProtectedFormationIndex(target->GetEffectiveFormationIndex())
                        && target->GetState() != CUnitData::kStateElated
                        && kakuritsu(150 - GetDefenderBestIntelligence(), 11, 1)) {
                        if (target->GetEffectiveFormationIndex() != 7 || kakuritsu(50, 11, 1))
                            target->ChangeState(HeihouSideObject(attacker), CUnitData::kStateConfused,
                                std::min(5, wits.I / 15 + wits.Q + 1));
                        else if (IsPlayerForceInvolved())
                            QueueBubble(DisplayText(10729, {leader, m_actor}), leader, target);
                    }
                } else if (IsPlayerForceInvolved()) {
                    GetDisplayRequests().AddMapLog(DisplayText(10100, {RandomMemberAbleToUse(target, kKyouyu)}), 1,
                        target->GetSquare(), target);
                }
            } else if (kakuritsu(150 - GetDefenderBestIntelligence(), 11, 1)) {
                // At grade 10, which this branch requires, a sum of 10 becomes 10 * 7 / 4 = 17.
                // The floor of 3 makes the smallest fall 21 / 4 = 5.
                int fall = (std::max(3, wits.I / WitsDivisor(10) + wits.Q + 1) * grade / 10) * 7 / 4;
                // A fall that exactly matches the morale of a garrison within reach 1 is made one
                // smaller: 17 against 17 becomes 16, which leaves 1, just enough to pass the test
                // below.
                if (fall == target->GetMorale() && IsFacilityGarrison(target) && attacker->IsWithinReach(
                                                                                      HeihouSideObject(target), 1))
                    --fall;
                ChangeUnitValueWithMessage(m_actor->GetForce(), target, -fall, true);
                // A unit without morale is lost. Its hiding is queued before CheckDestroyed, while
                // the unit is still there to be named.
                if (target->GetMorale() < 1) {
                    if (!IsFacilityGarrison(target))
                        QueueHideUnit(target, target);
                    target->CheckDestroyed(false, HeihouSideObject(attacker), nullptr, false);
                    m_defenderDestroyed = true;
                }
            }
        }
        // Learning is tried once for each target, so a wide strike gives more chances than a
        // single one.
        LearnFromHeihou();
        if (illusion)
            LearnKyouyu();
    }
    // Only the last target struck decides the disorder; sorcery never reports one.
    if (illusion) {
        CUnitData* last = m_context.defender;
        SetDisorder(!IsFacilityGarrison(attacker) && IsGameObjectValid(last) && !m_defenderDestroyed
            && last->GetState() == CUnitData::kStateConfused);
    }
}

// Works on morale alone and costs no troops, yet it can destroy the defender when the morale runs
// out.
void CHeihouStratagemExec::ExecuteJokuba()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    const int grade = RollStratagemGrade();
    if (IsShownToPlayer()) {
        OpenStratagem(6816, 10817);
        ShowDefenderAnswer(grade, defender, 10839, 10848, 10830);
    }
    SetRestCounters(m_participants, m_actor);
    const Wits wits = GetWits();
    // The floor of 3 applies before the grade: a sum of 9 at grade 5 lowers morale by 45 / 10 = 4,
    // and grade 0 lowers it by nothing.
    const int e = std::max(3, wits.I / WitsDivisor(10) + wits.Q + 1);
    ChangeUnitValueWithMessage(m_actor->GetForce(), defender, -(e * grade / 10), true);
    if (defender->GetMorale() < 1) {
        if (!IsFacilityGarrison(defender))
            QueueHideUnit(defender, defender);
        defender->CheckDestroyed(false, HeihouSideObject(attacker), nullptr, false);
        // Set whatever CheckDestroyed answers, so that the steps after it treat the defender as
        // gone.
        m_defenderDestroyed = true;
    }
    LearnFromHeihou();
}

// Has no opponent to outwit, so there is no grade. It reads only the attacker, which also lets it
// run in the support sequence, where attacker and defender are the same unit.
void CHeihouStratagemExec::ExecuteKobu()
{
    CUnitData* attacker = m_context.attacker;
    CHeihouData* tactic = GetTacticRecord();
    if (IsShownToPlayer()) {
        ReportStart();
        Speak(m_actor, DisplayText(6836, {m_actor}));
        QueueBubble(DisplayText(10857, {m_actor, tactic}), m_actor, attacker);
        QueueHeihouEffect(attacker, HeihouSideObject(attacker), m_tactic);
        QueueBubble(DisplayText(10866, {StandInPerson(nullptr), m_actor}), nullptr, attacker);
    }
    SetRestCounters(m_participants, m_actor);
    const Wits wits = GetWits();
    // The gain stays between 6 and 30. A division result of 5 with wits.Q 2 gives 5 + 4 + 2 = 11;
    // 1 with wits.Q 0 gives 3, raised to 6.
    const int gain = std::min(30, std::max(6, wits.I / WitsDivisor(15) + 2 * wits.Q + 2));
    ChangeUnitValueWithMessage(m_actor->GetForce(), attacker, gain, true);
    LearnFromHeihou();
}

void CHeihouStratagemExec::ExecuteChiryou()
{
    CUnitData* attacker = m_context.attacker;
    CGameDataList targets;
    // Gathered with the milder test, so units that could not have set the tactic off are treated
    // too. The same list serves the effects shown and the cures.
    CollectHealTargets(targets, false);
    CHeihouData* tactic = GetTacticRecord();
    if (IsShownToPlayer()) {
        ReportStart();
        Speak(m_actor, DisplayText(6973, {m_actor, tactic}));
        QueueBubble(DisplayText(11099, {m_actor, tactic}), m_actor, attacker);
        QueueTacticEffects(HeihouSideObject(attacker), targets, m_tactic);
        QueueBubble(DisplayText(11104, {StandInPerson(nullptr), m_actor}), nullptr, attacker);
    }
    SetRestCounters(m_participants, m_actor);
    const Wits wits = GetWits();
    // The share of the wounded to cure, in hundredths: 4 from the division and wits.Q 1 give 4 + 6
    // = 10.
    const int n = std::min(100, wits.I / WitsDivisor(20) + 3 * (wits.Q + 1));
    for (auto pos = targets.GetHeadPosition(); pos;) {
        CUnitData* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(unit))
            continue;
        const int wounded = unit->GetWounded();
        CPersonData* leader = unit->GetLeader();
        // Without a leader there is no troop limit to fill, so the wounded stay; the state and the
        // members' health are still restored below.
        if (wounded > 0 && IsGameObjectValid(leader)) {
            // Troops above the leader's limit cure nobody (never a negative amount).
            const std::int64_t room = std::max<std::int64_t>(0, std::int64_t(leader->GetMaxTroops()) - unit->GetTroops());
            // At 10 hundredths 20000 wounded give 2000 cured, while 1500 give 150, raised to 1000.
            // The next line holds this to the wounded there are and to the room under the leader's
            // limit: with room for 600, only 600 return.
            const std::int64_t wanted = std::max<std::int64_t>(1000, std::int64_t(n) * wounded / 100);
            const int cured = static_cast<int>(std::min({wanted, std::int64_t(wounded), room}));
            if (cured > 0) {
                // The cured move from wounded to troops by the same number, so both calls belong
                // together. The leader's limit is already kept by the room above.
                unit->AddTroops(cured, 60000);
                unit->SubWounded(cured);
                if (leader->IsPlayerForce())
                    GetDisplayRequests().AddMapLog(DisplayText(9982, {leader}).WithNumbers({cured}), 1,
                        attacker->GetSquare(), attacker);
            }
        }
        // Whatever other state the unit is in goes back to normal, whether or not anyone was
        // cured.
        if (unit->GetState() != CUnitData::kStateNormal)
            unit->SetState(CUnitData::kStateNormal);
        // Every ailing member is healed completely, not just the leader.
        for (auto member = unit->GetMemberList().GetHeadPosition(); member;) {
            CPersonData* person = PersonAt(CPersonList::GetNext(member));
            if (person && person->GetHealth() > 0)
                person->SetHealth(0, true);
        }
    }
    LearnFromHeihou();
}

// The combat process: the attack executor in kind 3 takes the attackers of
// one target in turn, highest morale first, and resolves each exchange.
#include "commands/UnitCommandExec.h"

#include <algorithm>
#include <vector>

#include "commands/HeihouFactory.h"
#include "commands/tactics/HeihouExec.h"
#include "commands/tactics/HeihouJournal.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The unit of a side: a unit itself, a facility's garrison.
CUnitData* UnitOf(CMapObjectData* side)
{
    // A null side gives null here, and so does an object whose unit is not a CUnitData. Callers
    // test the result with IsGameObjectValid or for null before using it.
    return side ? DynamicDowncast<CUnitData>(side->GetUnit()) : nullptr;
}

// Gives null for units in the field and for a null side, so the result serves both as a test for a
// facility and as the pointer to it.
CChiikiBuildingData* FacilityOf(CMapObjectData* side)
{
    return side && side->IsFacility() ? DynamicDowncast<CChiikiBuildingData>(side) : nullptr;
}

// A side without a valid formation counts as 0, which zeroes the terms built from it.
// GetCombatValues later lifts attack and defence to at least 1.
int FormationParam(CMapObjectData* side, int n)
{
    CJinkeiData* formation = side->GetFormation();
    return IsGameObjectValid(formation) ? formation->GetParam(n) : 0;
}

// Facilities, garrisons and null sides give -1, which matches none of the formation numbers that
// OpenEngagement and MayUseTactics compare against.
int FormationIndexOf(CMapObjectData* side)
{
    CUnitData* unit = UnitOf(side);
    return unit && !unit->IsGarrison() ? unit->GetEffectiveFormationIndex() : -1;
}

bool IsPlayers(CMapObjectData* side)
{
    return side && side->IsPlayerForce();
}

std::int64_t Clamp64(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return std::max(low, std::min(value, high));
}

// A side's facility level: the value its kind gives the defence formula.
int FacilityLevel(CChiikiBuildingData* facility)
{
    return facility->GetKindValue2();
}

} // namespace

// Reach depends on who strikes. A field unit tests its own reach to the object, while a garrison
// strikes through its facility, whose range must cover the other side's unit. A garrison whose
// base is null, or whose opponent has no unit, cannot strike.
bool CanStrike(CMapObjectData* side, CMapObjectData* other)
{
    CUnitData* unit = UnitOf(side);
    if (!IsGameObjectValid(unit) || !other)
        return false;
    if (!unit->IsGarrison())
        return unit->IsObjectInReach(other);
    CChiikiBuildingData* facility = unit->GetBase();
    CUnitData* target = UnitOf(other);
    return facility && target && facility->IsUnitInRange(target);
}

// Turns the gap between attack and defence into a multiplier that grows with its square. Equal
// values give 900 * 900 / 2000 = 405, an attack 300 higher gives 1200 * 1200 / 2000 = 720, and an
// attack 900 or more below the defence gives the floor of 1.
std::int64_t CombatFactor(std::int64_t attack, std::int64_t defence)
{
    const std::int64_t term = std::max<std::int64_t>(0, attack - defence + 900);
    return std::max<std::int64_t>(1, term * term / 2000);
}

// Fills one side's attack, defence and kind. The kind is written only when the side cannot strike
// (1) or is a facility with an influence area (2, which replaces a 1), so the caller must set it
// to 0 beforehand. ComputeLosses calls this twice with the sides swapped.
void GetCombatValues(CMapObjectData* side, CMapObjectData* opponent, int& attack, int& defence, int& kind, int n)
{
    if (!CanStrike(side, opponent))
        kind = 1;
    const int v = side->GetPower(std::max(1, n));
    if (CChiikiBuildingData* facility = FacilityOf(side)) {
        if (facility->HasInfluenceArea()) {
            const std::int64_t level = FacilityLevel(facility);
            // Troops beyond the cap add nothing to such a facility's attack. The halving is a
            // whole-number division made before the squaring: level 20 gives 50 * 50 = 2500, level
            // 5 gives 12 * 12 = 144.
            const std::int64_t cap = (5 * level / 2) * (5 * level / 2);
            const std::int64_t troops = std::min<std::int64_t>(facility->GetTroops(), cap);
            attack = static_cast<int>(((sqr(troops) / 6 + 2 * level + 30) * 4) / 5);
            kind = 2;
        } else {
            attack = muldiv(v, 2 * FormationParam(side, 3), 25);
        }
        // A facility's defence has two parts, its durability and the power of its troops, so one
        // with few soldiers still resists while its walls stand.
        defence = muldiv(facility->GetDurability(), HardDurabilityDefenceShare(2), 5) + muldiv(v, 2 * FormationParam(side, 6), 15);
    } else {
        // Formations carry separate attack ratings: parameter 4 counts against a facility,
        // parameter 3 against anything else. With a power of 500 and a rating of 10 the attack is
        // 500 * 20 / 25 = 400.
        const int rate = opponent && opponent->IsFacility() ? FormationParam(side, 4) : FormationParam(side, 3);
        attack = muldiv(v, 2 * rate, 25);
        defence = muldiv(v, 2 * FormationParam(side, 6), 15);
    }
    // Both values stay at 1 or more, even for a side with no power or no formation.
    attack = std::max(1, attack);
    defence = std::max(1, defence);
}

void CKougekiExec::EstimateCombatValues(
    CMapObjectData* attacker, CMapObjectData* defender, int& attack, int& defence, int& kind, int& count)
{
    CMapObjectList targeting;
    count = targeting.FillUnitsTargeting(attacker) + (targeting.Contains(defender) ? 0 : 1);
    // GetCombatValues leaves the kind alone in the ordinary case, so it must be cleared first or
    // the caller's old value would show through.
    kind = 0;
    GetCombatValues(attacker, defender, attack, defence, kind, count);
}

// Decides whether a side may start a tactic in this exchange. StepCombat asks twice: first for the
// attacker, then with answer set for the defender, who must pass further tests. A loss that
// already covers all the opponent's troops rules tactics out.
bool CKougekiExec::MayUseTactics(CMapObjectData* user, CMapObjectData* opponent, std::int64_t loss, bool answer)
{
    if (!user || !opponent || !IsGameObjectValid(opponent->GetCorps()) || loss >= opponent->GetTroops())
        return false;
    CUnitData* unit = UnitOf(user);
    if (!IsGameObjectValid(unit))
        return false;
    if (FormationIndexOf(user) == CUnitData::kDisorderFormation)
        return false;
    if (!unit->IsGarrison() && unit->TestFlags(CUnitData::kFlagSentOutA | CUnitData::kFlagSentOutB))
        return false;
    // A facility needs one of the listed types and a valid leader of health grade 0. A field unit
    // instead needs a member who is ready, and a garrison passed as the unit itself skips both
    // tests.
    if (CChiikiBuildingData* facility = FacilityOf(user)) {
        const int type = facility->GetFacilityType();
        if (type != 0 && type != 2 && type != 4 && type != 5 && type != 6)
            return false;
        CPersonData* leader = facility->GetLeader();
        if (!IsGameObjectValid(leader) || leader->GetHealthGrade() != 0)
            return false;
    } else if (!unit->IsGarrison()) {
        bool ready = false;
        // One member is enough, and the loop stops at the first who has both a usable tactic and
        // no cooldown left. The two must belong to the same person.
        for (auto pos = unit->GetMemberList().GetHeadPosition(); pos && !ready;) {
            auto* member = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
            ready = member && member->CountUsableHeihou() > 0 && member->GetTacticCooldown() == 0;
        }
        if (!ready)
            return false;
    }
    if (!answer)
        return true;
    // Only an answering side is held to these states; an attacker in another state can still pass.
    if (unit->GetState() != CUnitData::kStateNormal && unit->GetState() != CUnitData::kStateElated)
        return false;
    // The reach test comes first, so kakuritsu is called only for an opponent within reach.
    // Swapping the two would change how often it is called.
    return unit->IsInReach(opponent) && kakuritsu(50, 11, 1);
}

// Puts the opponent to rout when the forces aimed at it far outnumber it. Garrisons, units without
// a valid base and units with a member able to use tactic 22 are exempt. StepCombat calls it for
// both sides after an exchange that both survived.
void CKougekiExec::CheckRout(CMapObjectData* side, CMapObjectData* opponent)
{
    auto* target = DynamicDowncast<CUnitData>(opponent);
    if (!IsGameObjectValid(target) || target->IsGarrison() || !IsGameObjectValid(target->GetBase())
        || target->AnyMemberCanUseHeihou(22))
        return;
    // The troops engaged with the target are summed only where they could
    // rout it: a unit with men and low morale.
    const int troops = target->GetTroops();
    // This also keeps the division by troops below from dividing by zero.
    if (troops <= 0 || target->GetMorale() >= 40)
        return;
    CMapObjectList targeting;
    targeting.FillUnitsTargeting(target);
    std::int64_t total = 0;
    for (auto pos = targeting.GetHeadPosition(); pos;) {
        if (auto* object = DowncastGameObject<CMapObjectData>(CMapObjectList::GetNext(pos)))
            total += object->GetTroops();
    }
    // The division drops the remainder, so the total must be at least eight times the target's
    // troops: against 500 men, 3999 gives 7 and does nothing, while 4000 gives 8 and routs. All
    // who target the unit count towards the total, but the state change is credited to this side
    // alone.
    if (total / troops > 7)
        target->ChangeState(UnitOf(side), CUnitData::kStateRouted, rnd(5, 11, 1) + 5);
}

// Works out the plain exchange without applying it. Besides returning the losses it sets
// m_attackerKind and m_defenderKind, which ApplyLosses later passes to QueueAttack, so it must run
// before that step.
CombatLosses CKougekiExec::ComputeLosses(int attackerCount, int defenderCount)
{
    CombatLosses losses;
    CMapObjectData* a = m_attacker;
    CMapObjectData* d = m_target;
    int atkA = 1, defA = 1, atkD = 1, defD = 1;
    m_attackerKind = 0;
    m_defenderKind = 0;
    GetCombatValues(a, d, atkA, defA, m_attackerKind, attackerCount);
    GetCombatValues(d, a, atkD, defD, m_defenderKind, defenderCount);
    // Each factor sets one side's attack against the other side's defence, so the values cross
    // over here.
    const std::int64_t kA = CombatFactor(atkA, defD);
    const std::int64_t kD = CombatFactor(atkD, defA);
    const std::int64_t troopsA = std::max(0, a->GetTroops());
    const std::int64_t troopsD = std::max(0, d->GetTroops());
    // The size of the clash grows with the troops of both sides but never falls below 400. With
    // 7000 men each it is 200 + 400 = 600, and a factor of 405 then costs 600 * 405 / 1200 = 202
    // men.
    const std::int64_t base = (troopsA + troopsD) / 70 + 400;
    losses.defender = std::min(troopsD, base * kA / 1200);
    CUnitData* defenderUnit = UnitOf(d);
    // The attacker suffers nothing when the defender has no valid unit, cannot reach back, or is
    // confused or routed.
    const bool answers = IsGameObjectValid(defenderUnit) && CanStrike(d, a)
        && defenderUnit->GetState() != CUnitData::kStateConfused && defenderUnit->GetState() != CUnitData::kStateRouted;
    losses.attacker = answers ? std::min(troopsA, base * kD / 1200) : 0;
    // The computer forces' strength bonus weighs on the player's side only.
    const std::int64_t rate = GetGameProgress().GetHandicapPercent();
    // The bonus applies when exactly one side is the player's. At 20 percent a loss of 202 becomes
    // 202 * 120 / 100 = 242, and the limit to the side's troops is applied again because the raise
    // may pass it.
    if (IsPlayers(d) && !IsPlayers(a))
        losses.defender = std::min(troopsD, losses.defender * (100 + rate) / 100);
    if (IsPlayers(a) && !IsPlayers(d))
        losses.attacker = std::min(troopsA, losses.attacker * (100 + rate) / 100);
    return losses;
}

void CKougekiExec::QueueFacilityRecord(CMapObjectData* object)
{
    if (object && object->IsFacility())
        QueueBuildingState(object);
}

// Lets a field unit batter the facility's durability before any exchange of troops. The result
// steers StepCombat: 0 means the facility still stands or no siege took place, 1 that it fell, and
// 2 that the unit was destroyed by the facility's counterblow.
int CKougekiExec::SiegeStep(CMapObjectData* attacker, CChiikiBuildingData* facility)
{
    auto* unit = DynamicDowncast<CUnitData>(attacker);
    if (!IsGameObjectValid(unit) || unit->IsGarrison() || !IsGameObjectValid(facility))
        return 0;
    if (unit->GetState() != CUnitData::kStateNormal && unit->GetState() != CUnitData::kStateElated)
        return 0;
    // A unit that cannot strike the facility directly may still shoot at it, but only in formation
    // 10.
    const bool ranged = !CanStrike(unit, facility);
    if (ranged && unit->GetEffectiveFormationIndex() != 10)
        return 0;
    QueueDestroy(unit, facility, ranged ? 1 : 0);
    int leadership = 0;
    unit->GetBestMemberByAbility(&leadership, 0);
    // The durability before the blow is kept because the damage limits below are measured against
    // it.
    const std::int64_t durability = facility->GetDurability();
    const std::int64_t s = FormationParam(unit, 5);
    // The last part rises in steps of three, as the division drops the remainder: a formation
    // parameter of 10 adds 1, 11 adds 4 and 20 adds 7.
    const std::int64_t raw = (static_cast<std::int64_t>(sqr(100LL * AbilityToEffect(leadership)))
                                    * sqr(std::max(0, unit->GetTroopCount())))
            / 3000
        + 3 * ((s - 2) / 9) + 1;
    // A third of the raw value is used, at least 1 and at most the durability left.
    std::int64_t damage = std::min(durability, std::max<std::int64_t>(1, raw / 3));
    // Shooting from afar never brings a facility down.
    if (ranged && damage >= durability)
        damage = std::max<std::int64_t>(0, durability - 1);
    damage = HardDurabilityDamage(damage, durability, facility->IsCityFacility());
    facility->SubDurability(static_cast<int>(damage));
    if (facility->GetDurability() > 0) {
        QueueBuildingState(facility);
        unit->AddMembersHeihouProficiency(5, 1);
        // This kind of facility strikes back at the unit each time it survives a blow.
        if (facility->GetFacilityType() == kFacilityStoneMen) {
            QueueAttack(facility, unit, 2);
            int skill = 0;
            unit->GetBestMemberByProficiency(&skill, 6);
            // The best proficiency in 6 softens the counterblow: 400 costs (1000 - 400) / 10 = 60
            // men, and 1000 or more still costs 1. If this destroys the unit, the function returns
            // at once, so the confusion test below is not run on it.
            if (TakeCombatLoss(unit, std::max(1, (1000 - skill) / 10), facility, 0, false))
                return 2;
            int intelligence = 0;
            unit->GetBestMemberByAbility(&intelligence, 2);
            // Higher intelligence lowers the first argument: 70 gives 3, and 100 gives 0.
            if (kakuritsu(10 - intelligence / 10, 11, 1))
                unit->ChangeState(facility, CUnitData::kStateConfused, 5);
        }
        return 0;
    }
    // A work brought to nothing is razed by the capture, which also tells
    // the players (9914-9916); the siege adds the builders' reward once the
    // work is gone.
    const bool razed = facility->IsFortType();
    // The type is read before the capture because the reward needs it after the work has been
    // razed.
    const int type = facility->GetFacilityType();
    facility->CaptureFacility(unit, true);
    if (razed)
        RewardUnitMembers(unit, type, 0, 5);
    QueueBuildingRefresh(facility);
    return 1;
}

// Announces the clash and does its side effects: speech and log entries, the attack flags, and the
// effects on linked forces and friendship. It deals no losses. StepCombat runs it once for each
// attacker, before the siege step.
void CKougekiExec::OpenEngagement(CMapObjectData* attacker, CMapObjectData* defender)
{
    IDisplayRequests& display = GetDisplayRequests();
    CUnitData* attackerUnit = UnitOf(attacker);
    CPersonData* attackerLeader = attacker->GetLeader();
    CPersonData* defenderLeader = defender->GetLeader();
    if (CanStrike(attacker, defender)) {
        // The attacking flag is set further down, so an attacker that already carries it does not
        // repeat the speeches. The test must stay ahead of SetAttacking.
        if (!attacker->IsAttacking() && IsGameObjectValid(defender->GetCorps()) && attackerLeader) {
            const int a = attacker->GetTroops();
            const int d = defender->GetTroops();
            const int formation = FormationIndexOf(attacker);
            const bool special = IsSpecialFormationIndex(FormationIndexOf(defender));
            CChiikiBuildingData* facility = FacilityOf(defender);
            DisplayText bubble;
            // The first matching case wins, so the order is part of the rule: a facility as
            // attacker comes before any formation, and the general lines at the end are reached
            // only when no special case fits.
            if (attacker->IsFacility())
                bubble = DisplayText(10452, {attackerLeader, defenderLeader});
            else if (defender->IsCityFacilityObject())
                bubble = DisplayText(11330, {attackerLeader, defender});
            else if (formation == 9 && facility)
                bubble = DisplayText(10340, {attackerLeader, defender});
            else if ((formation == 8 || formation == 10 || formation == 11) && (facility || special))
                bubble = DisplayText(formation == 8 ? 10349 : formation == 10 ? 10358 : 10367, {attackerLeader});
            else if (facility && facility->CountPersonsHere() == 0)
                bubble = DisplayText(10376, {attackerLeader, defender});
            else if (formation == 20 || formation == 22 || formation == 23)
                bubble = DisplayText(10385, {attackerLeader, defenderLeader});
            else if (formation == 21 || formation == 26)
                bubble = DisplayText(10394, {attackerLeader, defenderLeader});
            else if (attackerLeader->GetFormationRow() != 0
                || (attackerLeader->GetPersonality() != 0 && attackerLeader->GetPersonality() != 1)) {
                DWORD number = 10441;
                // Attackers still waiting in the list take precedence over the comparison of
                // strength. With none waiting, 6000 men against 2500 choose 10419, and 3000
                // against 7000 choose 10430.
                if (m_attackers.GetCount() > 0)
                    number = 10410;
                else if (a >= 2 * d && a >= 3000)
                    number = 10419;
                else if (2 * a < d && a >= 3000)
                    number = 10430;
                bubble = DisplayText(number, {attackerLeader, defenderLeader});
            } else {
                bubble = DisplayText(10403, {attackerLeader, defenderLeader});
            }
            display.QueueMapMessage(bubble, attackerLeader, attacker, 0, 0, 0);
            if (defenderLeader) {
                const int own = FormationIndexOf(defender);
                const bool theirsSpecial = IsSpecialFormationIndex(formation);
                const bool facilityOrSpecial = attacker->IsFacility() || theirsSpecial;
                // The reply follows a similar ladder from the defender's point of view, with 10508
                // left when nothing else applies.
                DWORD number = 10508;
                if (defender->IsFacility())
                    number = 10452;
                else if (own == 8 && facilityOrSpecial)
                    number = 10349;
                else if (own == 9 && attacker->IsFacility())
                    number = 10340;
                else if ((own == 10 || own == 11) && facilityOrSpecial)
                    number = own == 10 ? 10358 : 10367;
                else if ((own == 20 || own == 22 || own == 23) && theirsSpecial)
                    number = 10461;
                else if (m_attackers.GetCount() > 0)
                    number = 10479;
                else if (d >= 2 * a && d >= 3000)
                    number = 10497;
                else if (2 * d < a && d >= 3000)
                    number = 10488;
                DisplayText answer(number, {defenderLeader, attackerLeader});
                // These messages take other arguments than the usual pair of leaders, so the text
                // is built again to match its number.
                if (number == 10340)
                    answer = DisplayText(number, {defenderLeader, attacker});
                else if (number == 10349 || number == 10358 || number == 10367)
                    answer = DisplayText(number, {defenderLeader});
                display.QueueMapMessage(answer, defenderLeader, defender, 0, 0, 0);
            }
        }
        // The log entries depend on neither side being marked by this clash yet, so each IsEngaged
        // test stands before the flag is set on that side.
        if (attacker->IsUnit() && !attacker->IsEngaged()) {
            if (attacker->IsPlayerCorps())
                display.AddMapLog(DisplayText(9906, {attackerLeader}), 1, attacker, attacker);
            else if (!defender->IsPlayerCorps()) {
                if (defender->IsGarrisonFacilityObject())
                    display.AddMapLog(DisplayText(9910, {attackerLeader, defender}), 2, attacker, attacker);
                else if (defender->IsUnit())
                    display.AddMapLog(DisplayText(9907, {attackerLeader, defenderLeader}), 2, attacker, attacker);
            }
        }
        attacker->SetAttacking(TRUE);
        if (!defender->IsEngaged() && defender->IsPlayerCorps()) {
            if (defender->IsUnit())
                display.AddMapLog(DisplayText(9906, {defenderLeader}), 1, defender, defender);
            else if (defender->IsGarrisonFacilityObject())
                display.AddMapLog(DisplayText(9908, {defender}), 1, defender, defender);
        }
        defender->SetAttacked(TRUE);
    }
    CForceData* attackerForce = attacker->GetForce();
    // Striking the facility that the attacker's own force is linked to is handled as an attack on
    // the linked force.
    if (m_target->IsFacility() && IsGameObjectValid(attackerForce) && attackerForce->GetLinkFacility() == m_target) {
        if (CForceData* linked = attackerForce->GetLinkedForce())
            attackerForce->HandleLinkAttack(linked);
    }
    CForceData* attackerCorps = attacker->GetCorps();
    CForceData* defenderCorps = defender->GetCorps();
    if (!defender->IsCityFacilityObject() && IsGameObjectValid(defenderCorps) && IsGameObjectValid(attackerCorps)) {
        const int friendship = attackerCorps->GetFriendship(defenderCorps);
        // Attacking costs friendship above 19. A value of 45 drops by 45 - 39 = 6, while values
        // from 20 to 40 drop by 1. City facilities are left out by the outer test.
        if (friendship > 19)
            attackerCorps->ChangeFriendship(defenderCorps, -std::max(1, friendship - 39), false);
    }
    if (attackerUnit && !attackerUnit->IsGarrison() && !attackerUnit->TestFlags(CUnitData::kFlagExecutorMark)) {
        CChiikiBuildingData* base = attackerUnit->GetBase();
        CMapObjectData* object = GetGameObjectByTypedId(attackerUnit->GetOrderObjectId());
        CSquareData* baseSquare = base ? base->GetSquare() : nullptr;
        CSquareData* objectSquare = object ? GetSquareAtPoint(object->GetSquarePosition()) : nullptr;
        // The unit is marked once its order's object lies in the same region as its base. Without
        // a base square the region is -1 and the mark is not set.
        const int region = baseSquare ? baseSquare->GetRegionFacilityId() : -1;
        if (region >= 0 && region < 187 && objectSquare && objectSquare->GetRegionFacilityId() == region)
            attackerUnit->SetFlag(CUnitData::kFlagExecutorMark, TRUE);
    }
}

// Applies the stored losses, the defender's first, and picks the next step: the end if the
// defender is destroyed, the next attacker if only the attacker is, and the rout test if both
// remain.
void CKougekiExec::ApplyLosses()
{
    CMapObjectData* a = m_attacker;
    CMapObjectData* d = m_target;
    // The attack displays are queued before the losses are taken. The defender's blow is shown
    // only if it cost the attacker men.
    QueueAttack(a, d, m_attackerKind);
    if (m_losses.attacker > 0)
        QueueAttack(d, a, m_defenderKind);
    // The troop numbers are taken before any loss is applied, so the tests for a wipe-out compare
    // with the state before the blow.
    const std::int64_t troopsA = a->GetTroops();
    const std::int64_t troopsD = d->GetTroops();
    // Both sides would be wiped out: the attacker keeps one soldier.
    if (m_losses.attacker >= troopsA && m_losses.defender >= troopsD && m_losses.attacker > 0)
        m_losses.attacker -= 1;
    // An exchange costs the defender at least one man, even where the computed loss was 0.
    m_losses.defender = std::max<std::int64_t>(1, m_losses.defender);
    CUnitData* unitA = UnitOf(a);
    CUnitData* unitD = UnitOf(d);
    // Hiding is queued ahead of TakeCombatLoss, while the beaten unit can still be asked about its
    // order.
    if (m_losses.defender >= troopsD && unitD && unitD->IsOnFieldOrder())
        QueueHideUnit(d, a);
    if (m_losses.attacker >= troopsA && unitA && unitA->IsOnFieldOrder())
        QueueHideUnit(a, d);
    // A garrison's facility may be taken with its last troops only where
    // the attacker reaches the defender, whichever side the garrison is.
    const bool defenderPursued = !(unitD && unitD->IsGarrison() && !CanStrike(a, d));
    const bool attackerPursued = !(unitA && unitA->IsGarrison() && !CanStrike(a, d));
    const int lossD = static_cast<int>(Clamp64(m_losses.defender, 0, 0x7FFFFFFF));
    const int lossA = static_cast<int>(Clamp64(m_losses.attacker, 0, 0x7FFFFFFF));
    // A side the plain exchange destroys is beaten, not slain: its officers
    // are captured or escape, none faces a death roll.
    if (unitD && TakeCombatLoss(unitD, lossD, a, defenderPursued ? 1 : 0, false)) {
        if (unitA)
            TakeCombatLoss(unitA, lossA, d, attackerPursued ? 1 : 0, false);
        QueueFacilityRecord(d);
        m_combat = 2;
        return;
    }
    if (unitA && TakeCombatLoss(unitA, lossA, d, attackerPursued ? 1 : 0, false)) {
        m_combat = kCombatNext;
        return;
    }
    m_combat = kCombatRout;
}

// Runs one step of the combat per call and returns true once m_combat is 2, the end. Each attacker
// goes from kCombatNext through opening, siege, counting, values, tactics, answer, losses, rout
// and place, then back to kCombatNext, with shortcuts where a side falls or no exchange is due.
bool CKougekiExec::StepCombat()
{
    CMapObjectData* d = m_target;
    switch (m_combat) {
    case kCombatSort: {
        // Highest morale first; equal morale keeps the list's order.
        std::vector<CMapObjectData*> order;
        for (auto pos = m_attackers.GetHeadPosition(); pos;) {
            if (auto* object = DowncastGameObject<CMapObjectData>(CMapObjectList::GetNext(pos)))
                order.push_back(object);
        }
        // The sort must be stable for equal morale to keep its order; a plain sort would not
        // promise that.
        std::stable_sort(order.begin(), order.end(),
            [](CMapObjectData* x, CMapObjectData* y) { return x->GetMorale() > y->GetMorale(); });
        m_attackers.RemoveAll();
        for (CMapObjectData* object : order)
            m_attackers.Add(object);
        m_combat = kCombatNext;
        break;
    }
    case kCombatNext: {
        // The target is checked again before every attacker, since an earlier one may have
        // destroyed it.
        if (m_attackers.GetCount() == 0 || !IsGameObjectValid(d)) {
            m_combat = 2;
            break;
        }
        m_attacker = DowncastGameObject<CMapObjectData>(m_attackers.RemoveHead());
        // An attacker that is gone by its turn is skipped: the step stays at kCombatNext, so the
        // next call takes the following one.
        if (!IsGameObjectValid(m_attacker))
            break;
        m_combat = GetTrialStoryNotifications().NotifyTrialUnitEngages(m_attacker, d) ? 2 : kCombatOpen;
        break;
    }
    case kCombatOpen:
        // A garrisoned facility with no troops left falls to a unit within reach without a siege
        // or an exchange, and the remaining attackers are not used.
        if (m_attacker->IsUnit() && d->IsGarrisonFacilityObject() && CanStrike(m_attacker, d)
            && d->GetTroops() <= 0) {
            auto* facility = FacilityOf(d);
            QueueHideUnit(m_attacker, d);
            facility->CaptureFacility(UnitOf(m_attacker), true);
            m_attacker->RefreshMapPictures();
            QueueBuildingRefresh(d);
            m_combat = 2;
            break;
        }
        OpenEngagement(m_attacker, d);
        m_combat = kCombatSiege;
        break;
    case kCombatSiege: {
        // Targets that are not facilities skip the siege and count as result 0.
        const int result = FacilityOf(d) ? SiegeStep(m_attacker, FacilityOf(d)) : 0;
        if (result == 1)
            m_combat = 2;
        else if (result == 2 || d->IsCityFacilityObject() || d->GetTroops() <= 0)
            m_combat = kCombatNext;
        else
            m_combat = kCombatCount;
        break;
    }
    case kCombatCount: {
        CMapObjectList onAttacker;
        CMapObjectList onDefender;
        CMapObjectList::FillUnitsTargetingEach(m_attacker, onAttacker, d, onDefender);
        // The opponent is counted exactly once: if three units target the attacker, the count is 3
        // when the defender is among them and 4 when it is not.
        m_attackerCount = onAttacker.GetCount() + (onAttacker.Contains(d) ? 0 : 1);
        m_defenderCount = onDefender.GetCount() + (onDefender.Contains(m_attacker) ? 0 : 1);
        m_combat = kCombatValues;
        break;
    }
    case kCombatValues:
        m_losses = ComputeLosses(m_attackerCount, m_defenderCount);
        m_combat = kCombatTactics;
        break;
    case kCombatTactics:
        // The next step is set before a tactic task may be started, so the following call goes on
        // with the answer instead of asking for the attacker's tactic again. Without a task the
        // combat simply moves on.
        m_combat = kCombatAnswer;
        NoteHeihouFight();
        if (MayUseTactics(m_attacker, d, m_losses.defender, false)) {
            NoteHeihouSequenceAsked();
            if (CTask* tactics = CreateHeihouSequence(this, m_attacker, d, static_cast<int>(m_losses.attacker),
                    static_cast<int>(m_losses.defender)))
                SetNext(tactics, TRUE);
        }
        break;
    case kCombatAnswer:
        // As above, the step moves on first, so the defender is asked only once for each exchange.
        m_combat = kCombatLosses;
        if (MayUseTactics(d, m_attacker, m_losses.defender, true)) {
            NoteHeihouSequenceAsked();
            if (CTask* tactics = CreateHeihouSequence(this, d, m_attacker, static_cast<int>(m_losses.defender),
                    static_cast<int>(m_losses.attacker)))
                SetNext(tactics, TRUE);
        }
        break;
    case kCombatLosses:
        ApplyLosses();
        break;
    case kCombatRout:
        CheckRout(m_attacker, d);
        CheckRout(d, m_attacker);
        m_combat = kCombatPlace;
        break;
    case kCombatPlace:
        if (d->IsFacility()) {
            // An exchange that both sides survive wears a city down by about one percent. The
            // division drops the remainder, so 850 becomes 841 and small values still lose a full
            // point: 50 becomes 49.
            if (CCityData* city = AsCity(d)) {
                city->SetPopularSupport(city->GetPopularSupport() * 99 / 100);
                city->SetCommerce(city->GetCommerce() * 99 / 100);
                city->SetAgriculture(city->GetAgriculture() * 99 / 100);
            }
            QueueBuildingState(d);
        }
        m_combat = kCombatNext;
        break;
    // A step value not handled above ends the combat rather than leaving it running.
    default:
        m_combat = 2;
        break;
    }
    return m_combat == 2;
}

/*
 * Works out the percentages for tricks on units, persons, facilities and forces, along with a
 * burn's damage and the captives a raid could free. Invalid records are turned away before a
 * formula runs, mostly with 0. Where a function takes an estimate flag, the flag skips the test of
 * the unit's present state or troops, while tactics and formations still count. Several formulas
 * are capped only from above, so a weak actor can yield a negative number.
 */
#include "commands/KeiryakuChances.h"

#include "commands/CommandExec.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// The tactic whose holder sees through every trick played on his unit.
constexpr int kTacticSeeThrough = 22;
// The tactic that makes encouragement easier.
constexpr int kTacticEncourage = 28;
// The formation that halves a false report's chance, and the one no
// disturbance reaches.
constexpr int kFormationHalvesReports = 7;
constexpr int kFormationUndisturbed = 27;
// A burn does nothing to a facility of this durability or less, and never
// takes one below the floor.
constexpr int kBurnDurabilityMin = 100;
constexpr int kBurnDurabilityFloor = 10;

// A missing person counts as 0, so a facility without a leader or a force without a ruler simply
// adds no defence.
int Ability(const CPersonData* person, int ability)
{
    return IsGameObjectValid(person) ? person->GetAbility(ability) : 0;
}

int BestOfMembers(CUnitData* unit, int ability)
{
    int best = 0;
    unit->GetBestMemberByAbility(&best, ability);
    return best;
}

// The trick on an enemy unit (25, 26): min(cap, max(0, INT - M + 10) x 3 /
// 4), halved for the formation that sees through reports.
int TrickChance(CPersonData* actor, CUnitData* target, int cap, int memberAbility)
{
    const int m = BestOfMembers(target, memberAbility);
    const int d = target->GetEffectiveFormationIndex() == kFormationHalvesReports ? 2 : 1;
    // The cap comes before the halving, so the halving formation also halves the ceiling.
    // Intelligence 90 against 70 gives 30 x 3 / 4 = 22, or 11 when halved; with cap 35 the halved
    // result never exceeds 17.
    return min(cap, max(0, Ability(actor, kAbilityIntelligence) - m + 10) * 3 / 4) / d;
}

} // namespace

int GetGihouChance(CPersonData* actor, CUnitData* target, bool estimate)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    const int state = target->GetState();
    // Outside an estimate only states 1 and 5 can be tricked; the tactic holder blocks the trick
    // in both cases.
    if ((!estimate && state != 1 && state != 5) || UnitHasTacticHolder(target, kTacticSeeThrough))
        return 0;
    return TrickChance(actor, target, 35, kAbilityIntelligence);
}

int GetKakuranChance(CPersonData* actor, CUnitData* target, bool estimate)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    if ((!estimate && target->GetState() != 1) || target->GetEffectiveFormationIndex() == kFormationUndisturbed
        || UnitHasTacticHolder(target, kTacticSeeThrough))
        return 0;
    // Here the actor's intelligence is set against the best leadership in the unit, not its best
    // intelligence.
    return TrickChance(actor, target, 30, kAbilityLeadership);
}

int GetGekireiChance(CPersonData* actor, CUnitData* target, bool estimate)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target) || (!estimate && target->GetState() == 8))
        return 0;
    // Without the tactic, intelligence 90 gives 30, and with it 50. Below 30 the second term turns
    // negative.
    return (actor->HasLearnedHeihou(kTacticEncourage) ? 20 : 0) + (Ability(actor, kAbilityIntelligence) - 30) / 2;
}

int GetKyuuenChance(CPersonData* actor, CUnitData* target, bool estimate)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    // A unit at full troops has nothing to regain, so only an estimate goes on to the formula.
    if (!estimate && target->GetTroops() >= target->GetMaxTroops())
        return 0;
    return (Ability(actor, kAbilityLeadership) - 30) * 5 / 4;
}

int GetRikanChance(CPersonData* actor, CPersonData* target)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    const CForceData* own = target->GetForce();
    CPersonData* ruler = own ? own->GetRuler() : nullptr;
    // Righteousness 5 and intelligence 70 against an actor's 85 give 10 - 70 + 85 = 25 before the
    // hard rule adjusts it. A distance of -1 tells that rule there is no valid ruler to compare
    // with.
    return HardDiscordChance(min(40, (7 - target->GetRighteousness()) * 5 - Ability(target, kAbilityIntelligence)
                                     + Ability(actor, kAbilityIntelligence)),
        IsGameObjectValid(ruler) ? target->GetCompatibilityDistance(ruler) : -1);
}

int GetYakiuchiChance(CPersonData* actor, CChiikiBuildingData* target)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    return GetYakiuchiChanceOfValid(*actor, *target);
}

// Takes references and tests no validity, so the caller must have checked both records, as
// GetYakiuchiChance does.
int GetYakiuchiChanceOfValid(const CPersonData& actor, CChiikiBuildingData& target)
{
    if (target.GetDurability() <= kBurnDurabilityMin)
        return 0;
    const int defence = 2 * Ability(target.GetLeader(), kAbilityLeadership) / 3;
    // War 95 against a leader's leadership of 75 gives 95 - 50 - 20 = 25. With no leader it would
    // be 75, cut to 50.
    return min(50, actor.GetAbility(kAbilityWar) - defence - 20);
}

int GetYakiuchiDurabilityLoss(CPersonData* actor, CChiikiBuildingData* target, int spread)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return 0;
    const int durability = target->GetDurability();
    const int loss = AbilityToEffect(Ability(actor, kAbilityWar)) / HardBurnDurabilityDivisor(7) + durability / 50 + spread - 3;
    // The inner limit keeps the floor: at durability 15 at most 5 is lost. Below the floor that
    // limit is negative, and the outer max turns it into 0.
    return max(0, min(durability - kBurnDurabilityFloor, loss));
}

int GetRyuugenChance(CPersonData* actor, CForceData* first, CForceData* second)
{
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(first) || !IsGameObjectValid(second))
        return 0;
    if (first->IsPlayerForce() && second->IsPlayerForce())
        return 0;
    const CPersonData* strategist = first->GetStrategist();
    const int s = IsGameObjectValid(strategist) ? strategist->GetAbility(kAbilityIntelligence) : 60;
    // Only the first force defends, so swapping the two forces changes the result. A ruler's 70
    // and a strategist's 80 average 75, leaving an actor of 95 with 20; without a strategist 60
    // stands in.
    return min(40, Ability(actor, kAbilityIntelligence) - (Ability(first->GetRuler(), kAbilityIntelligence) + s) / 2);
}

int DasshuChances::Best() const
{
    return max(item, max(people, funds));
}

// Empties the list before any test, so a failed call leaves no old entries behind.
int CollectOwnCaptivesAt(CPersonData* actor, CChiikiBuildingData* target, CPersonList& list)
{
    list.RemoveAll();
    CForceData* force = IsGameObjectValid(actor) ? actor->GetForce() : nullptr;
    if (!IsGameObjectValid(force) || !IsGameObjectValid(target))
        return 0;
    CPersonList here;
    here.FillAtLocation(target, false);
    for (auto pos = here.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        CForceData* home = person && person->GetStatus() == kPersonCaptive ? person->GetHomeForce() : nullptr;
        // Main forces are compared, so captives from another force under the same main force count
        // as the actor's own.
        if (IsGameObjectValid(home) && home->GetMainForce() == force->GetMainForce())
            list.Add(person);
    }
    return list.GetCount();
}

DasshuChances GetDasshuChances(CPersonData* actor, CChiikiBuildingData* target)
{
    DasshuChances c;
    if (!IsGameObjectValid(actor) || !IsGameObjectValid(target))
        return c;
    const int war = Ability(actor, kAbilityWar);
    // When this draw fails no item is looked for, and the loot and its holder stay unset.
    if (kakuritsu(50, 11, 1)) {
        CPersonList here;
        here.FillAtLocation(target, false);
        for (auto pos = here.GetHeadPosition(); pos;) {
            auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
            CItemList items;
            if (!person || person->GetItems(items) == 0)
                continue;
            for (auto at = items.GetHeadPosition(); at;) {
                auto* item = DowncastGameObject<CItemData>(CItemList::GetNext(at));
                // Picks the item of least worth among everyone present; on a tie the first one
                // found stays, and the holder always changes together with the loot.
                if (item && (!c.loot || item->GetWorth() < c.loot->GetWorth())) {
                    c.loot = item;
                    c.holder = person;
                }
            }
        }
        // War 90 against an item worth 10 and a holder whose best ability is 60 gives 90 - 20 - 60
        // = 10.
        if (c.loot)
            c.item = war - 2 * c.loot->GetWorth() - c.holder->GetHighestAbility();
    }
    CPersonList captives;
    // Two captives and war 90 give 2 + 4 = 6; with no captive the war bonus is not granted either.
    if (const int n = CollectOwnCaptivesAt(actor, target, captives))
        c.people = n + war / 20;
    CForceData* corps = target->GetCorps();
    if (IsGameObjectValid(corps) && corps->GetFunds() > 0) {
        const int defence = (2 * Ability(target->GetLeader(), kAbilityLeadership) + 30) / 3;
        // With leadership 60 the defence is 150 / 3 = 50, so war 90 against 5000 troops gives 35,
        // cut to 25.
        c.funds = min(25, war - target->GetTroops() / 1000 - defence);
    }
    return c;
}

int GetDasshuChance(CPersonData* actor, CChiikiBuildingData* target)
{
    return GetDasshuChances(actor, target).Best();
}

int ForecastFromChance(int chance, int accuracy, std::uint32_t seed)
{
    const bool ok = RollPercent(chance, 0, seed);
    const bool right = RollPercent(accuracy, 0, seed);
    // The second roll decides whether the first is reported faithfully or reversed: a success told
    // rightly and a failure told wrongly both answer 1, the other two cases 3.
    return ok != right ? 3 : 1;
}

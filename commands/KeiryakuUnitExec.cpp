/*
 * Carries out three strategies on a field unit: disturbing an enemy, encouraging an own unit and
 * rescuing one. CanRun decides whether the command may go ahead, GetSuccessChance gives the
 * estimate beforehand, and Arrive settles the result. Arrive compares the stored roll with a
 * chance computed afresh for the arriving actor, so the odds that count are those of the arrival.
 * It then changes m_target and reports through bubbles and log lines chosen by whether the player
 * is concerned. Arrive uses m_target without testing it, so the target must still be valid by
 * then.
 */
#include "commands/KeiryakuUnitExec.h"

#include "commands/KeiryakuChances.h"
#include "game/turn/ValueReports.h"
#include "map/view/VornMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// The formation that no disturbance reaches.
constexpr int kFormationUndisturbed = 27;
// The tactic effect shown from the rescuing agent to the unit.
constexpr int kRescueEffect = 13;

// Looks at the whole unit and not just its leader. The starting 0 gives a defined answer should no
// member's value be written.
int BestMemberIntelligence(CUnitData* unit)
{
    int best = 0;
    unit->GetBestMemberByAbility(&best, kAbilityIntelligence);
    return best;
}

} // namespace

// --- 26 擾亂 ------------------------------------------------------------------------

int CKakuranExec::CanRun()
{
    if (IsGameObjectValid(m_target) && m_target->GetEffectiveFormationIndex() == kFormationUndisturbed)
        return 0;
    // An invalid target reads as state 0, so the second argument is then false and
    // EnemyFieldUnitTest has the last word.
    const int state = IsGameObjectValid(m_target) ? m_target->GetState() : 0;
    return EnemyFieldUnitTest(m_target, state == CUnitData::kStateNormal);
}

// The estimate passes true where Arrive passes false, and uses the executing person in place of
// the arriving actor, so the two calls need not agree.
int CKakuranExec::GetSuccessChance()
{
    return GetKakuranChance(GetExecutingPerson(), m_target, true);
}

void CKakuranExec::Arrive(CPersonData* actor)
{
    CForceData* force = GetExecutingForce();
    CForceData* other = m_target->GetForce();
    CPersonData* leader = m_target->GetLeader();
    const bool playerActor = IsPlayers(GetExecutingCorps());
    if (playerActor)
        Bubble(DisplayText(10582, {actor, leader}), actor, m_target);
    if (StoredRoll() < GetKakuranChance(actor, m_target, false)) {
        // The duration is 20 less a term drawn from the unit's best intelligence, so one clever
        // member can change it whoever leads.
        const int days = 20 - sqr(AbilityToEffect(BestMemberIntelligence(m_target)));
        m_target->ChangeState(GetActingObject(), CUnitData::kStateNoFormation, days);
        // The 1 added before the sign is turned keeps the loss at one point or more even when rnd
        // gives 0.
        ChangeUnitValueWithMessage(actor, m_target, -(rnd(3, 11, 1) + 1), true);
        actor->TryRaiseAbility(kAbilityIntelligence, false);
        Bubble(DisplayText(10591, {leader}), leader, m_target);
        // The acting player is served first, then a player who owns the target; the last text is
        // for onlookers.
        if (playerActor)
            LogAt(DisplayText(9963, {actor, leader, m_target->GetCorps()}), m_target, force, other);
        else if (IsPlayers(other))
            LogAt(DisplayText(9964, {actor, leader}), m_target, force, other);
        else
            LogAt(DisplayText(9965, {leader, m_target->GetCorps()}), m_target, force, other);
    } else {
        CoolFriendship(force, other);
        Bubble(DisplayText(TrickFailureBubble(m_target, 10736, 10600), {leader, actor}), leader, m_target);
        if (playerActor)
            LogAt(DisplayText(9966, {actor, leader, m_target->GetCorps()}), m_target, force, other);
        else
            LogAt(DisplayText(10118, {leader, force}), m_target, force, other);
    }
}

// --- 27 激勵 ------------------------------------------------------------------------

int CGekireiExec::CanRun()
{
    if (!OwnFieldUnitTest(m_target))
        return 0;
    const int state = m_target->GetState();
    if (GetExecutionKind() == kExecSequence && state == CUnitData::kStateElated)
        return 0;
    // The condition groups as (morale or state) ? 1 : 0. Morale 100 in the normal state gives 0,
    // while morale 100 in another state or morale 80 in the normal state gives 1.
    return m_target->GetMorale() < 100 || state != CUnitData::kStateNormal ? 1 : 0;
}

int CGekireiExec::GetSuccessChance()
{
    return GetGekireiChance(GetExecutingPerson(), m_target, true);
}

void CGekireiExec::Arrive(CPersonData* actor)
{
    CForceData* force = GetExecutingForce();
    CPersonData* leader = m_target->GetLeader();
    CPersonData* narrator = SpeakerFor(nullptr);
    if (IsPlayers(GetExecutingCorps()))
        Bubble(DisplayText(10609, {actor, leader}), actor, m_target);
    if (StoredRoll() < GetGekireiChance(actor, m_target, false)) {
        // The duration rests on the target's leader, not on the actor: leadership 85 gives 85 / 10
        // + 3 = 11 days, and a unit without a valid leader gets 3.
        const int lead = IsGameObjectValid(leader) ? leader->GetAbility(kAbilityLeadership) : 0;
        m_target->ChangeState(GetActingObject(), CUnitData::kStateElated, lead / 10 + 3);
        ChangeUnitValueWithMessage(actor, m_target, 20, true);
        ResetMembersValue(m_target);
        actor->TryRaiseAbility(kAbilityIntelligence, false);
        Bubble(DisplayText(10618, {narrator, leader}), narrator, m_target);
        // The text depends on the whole force being the player's, while the opening bubble asked
        // about the executing corps.
        LogAt(DisplayText(IsPlayers(force) ? 9953 : 9954, {leader, actor}), m_target, force, nullptr);
    } else {
        ChangeUnitValueWithMessage(actor, m_target, -(rnd(5, 11, 1) + 1), true);
        Bubble(DisplayText(10621, {narrator, actor}), narrator, m_target);
        LogAt(DisplayText(9956, {actor, leader}), m_target, force, nullptr);
    }
}

// --- 28 救援 ------------------------------------------------------------------------

int CKyuuenExec::CanRun()
{
    if (!OwnFieldUnitTest(m_target))
        return 0;
    // Exactly 3000 troops in the base is enough. The unit's own shortage is tested in the sequence
    // case alone, so a full unit does not stop the other kinds.
    switch (GetExecutionKind()) {
    case kExecApplyEffect: {
        CChiikiBuildingData* base = GetExecutingBase();
        return base && base->GetTroops() >= kRescueTroops ? 1 : 0;
    }
    case kExecSequence:
        return m_target->GetTroops() < m_target->GetMaxTroops() ? 1 : 0;
    default:
        return 1;
    }
}

int CKyuuenExec::GetSuccessChance()
{
    return GetKyuuenChance(GetExecutingPerson(), m_target, true);
}

// Builds the rescue's own kind of order from the target and the roll; Arrive blanks its second id
// once the supply is handed over.
COrderRecord CKyuuenExec::MakeOrder(int roll) const
{
    return CKyuuenOrderRecord(m_target, roll);
}

void CKyuuenExec::Arrive(CPersonData* actor)
{
    CUnitData* agent = GetActingObject();
    // The agent's morale and standing order are both needed below, so nothing happens without it.
    if (!IsGameObjectValid(agent))
        return;
    CForceData* force = GetExecutingForce();
    CForceData* other = m_target->GetForce();
    CPersonData* leader = m_target->GetLeader();
    CPersonData* narrator = SpeakerFor(nullptr);
    const bool playerActor = IsPlayers(GetExecutingCorps());
    if (playerActor)
        Bubble(DisplayText(10622, {actor, leader}), actor, m_target);
    const bool success = StoredRoll() < GetKyuuenChance(actor, m_target, false);
    // A failed rescue still brings what the actor's leadership can gather.
    const int supply = success ? kRescueTroops : AbilityToEffect(actor->GetAbility(kAbilityLeadership)) * kRescueTroops / 200;
    // Troops and morale are read before AddTroops because the morale change below weighs the unit
    // as it was.
    const int before = m_target->GetTroops();
    const int morale = m_target->GetMorale();
    // Only the free room is filled: with a limit of 5000 and 4000 present, a supply of 3000 adds
    // 1000. A unit over its limit gets 0 and loses nothing.
    m_target->AddTroops(max(0, min(m_target->GetMaxTroops() - before, supply)), kUnitTroopCap);
    if (playerActor) {
        GetDisplayRequests().AddMapLog(
            DisplayText(9960, {leader}).WithNumbers({m_target->GetTroops()}), 1, m_target, force);
    }
    // With another kind of main view the cast gives null and the effect is skipped; the rescue
    // itself goes on.
    if (auto* view = dynamic_cast<CVornMapView*>(GetMainmapView())) {
        CUnitList rescued;
        rescued.Add(m_target);
        view->GetAnimeQueue().AppendEffectForEach(agent, rescued, kRescueEffect);
    }
    if (success)
        m_target->EndTimedState();
    // kajuu returns a new morale, but the call wants a change, so the old one is subtracted. The
    // whole supply is weighed, even the part that found no room.
    ChangeUnitValueWithMessage(actor, m_target, kajuu(morale, before, agent->GetMorale(), supply) - morale, true);
    if (success) {
        actor->TryRaiseAbility(kAbilityLeadership, false);
        Bubble(DisplayText(10631, {narrator, actor}), narrator, m_target);
        if (playerActor)
            LogAt(DisplayText(9958, {leader, actor}), m_target, force, other);
        else
            LogAt(DisplayText(9959, {other, leader}), m_target, force, other);
    } else {
        Bubble(DisplayText(10632, {narrator, actor}), narrator, m_target);
        // Onlookers get the same text as after a success, so the log does not tell them the
        // outcome.
        if (playerActor)
            LogAt(DisplayText(9961, {leader, actor}), m_target, force, other);
        else
            LogAt(DisplayText(9959, {other, leader}), m_target, force, other);
    }
    // The supply is delivered: the order carries it no more.
    COrderRecord order = StandingOrderOf(agent);
    // The order was copied into a local, so the change takes hold only when SetOrderRecord writes
    // it back.
    order.SetSecondId(0xFFFFFFFFu);
    agent->SetOrderRecord(order);
}

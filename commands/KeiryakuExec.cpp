/*
 * Carries a strategy from dispatch to its outcome. ApplyEffect draws a roll from the forecast seed
 * and stores it in the order of the agent it sends out. When the agent arrives, Perform hands the
 * actor to the command's Arrive, which reads that roll back through StoredRoll and succeeds when
 * it is below the chance as it stands then; Conclude follows in either case. The unit and facility
 * tests are shared by the commands' CanRun methods, which refuse a pair before dispatch and again
 * on arrival. Burn and false report are implemented here on top of that frame.
 */
#include "commands/KeiryakuExec.h"

#include "commands/KeiryakuChances.h"
#include "game/turn/MonthTask.h"
#include "game/turn/ValueReports.h"
#include "map/view/VornMapView.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The second id of an order aimed at one object.
constexpr DWORD kNoTargetId = 0xFFFFFFFFu;
// Who speaks a bubble when the target has no one to speak it.
constexpr int kNarratorNumber = 670;
// The tutorial's burn of this facility marks its arrival and its success.
constexpr int kTutorialPlayMode = 2;
constexpr int kTutorialBurnTarget = 27;
// Arrival and success are separate bits: the first is set before the roll is compared, so a burn
// that fails still records that the agent got there.
constexpr WORD kTutorialBurnArrived = 0x4000;
constexpr WORD kTutorialBurnDone = 0x8000;
// The tactic whose holder sees through every trick, the state of an elated
// unit and the formation that resists false reports.
constexpr int kTacticSeeThrough = 22;
// The same formation divides the false report's chance by 2, so the failure bubble can name it as
// the cause.
constexpr int kFormationHalvesReports = 7;

} // namespace

// --- the strategy level ------------------------------------------------------------

int CKeiryakuExec::Forecast(bool show)
{
    // Uses the same seed as ApplyEffect, so the forecast judges the very roll that will be stored.
    // With chance 30 and accuracy 80, a roll of 50 misses the chance but is below the accuracy,
    // giving 3; a roll of 90 is below neither and gives 1 although the command will fail; a roll
    // of 10 is below both and gives 1.
    const int result = ForecastFromChance(
        GetSuccessChance(), GetForecastAccuracy(), static_cast<std::uint32_t>(GetForecastSeed()));
    CPersonData* strategist = GetExecutingStrategist();
    // Without a strategist there is no one to speak, but the result is still returned to the
    // caller.
    if (show && strategist) {
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(result == 3 ? 7317 : 7313, {strategist, GetExecutingCorpsLeader()}), strategist, 170, 0, 0);
    }
    return result;
}

bool CKeiryakuExec::IsPlayers(const CGameData* record)
{
    return IsGameObjectValid(record) && record->IsPlayerForce();
}

CPersonData* CKeiryakuExec::SpeakerFor(CPersonData* person)
{
    return IsGameObjectValid(person) ? person : FindPersonByNumber(kNarratorNumber);
}

void CKeiryakuExec::Bubble(const DisplayText& text, CPersonData* speaker, CGameData* anchor)
{
    GetDisplayRequests().QueueMapMessage(text, speaker, anchor, -1, 0, -1);
}

void CKeiryakuExec::LogAt(const DisplayText& text, CGameData* anchor, CForceData* actorForce, CForceData* targetForce)
{
    // The actor's force is asked first, so when both sides are the player's the log takes the
    // actor's colour. With neither, the colouring stays null and the kind becomes 2.
    CForceData* colouring = IsPlayers(actorForce) ? actorForce : IsPlayers(targetForce) ? targetForce : nullptr;
    GetDisplayRequests().AddMapLog(text, colouring ? 1 : 2, anchor, colouring);
}

void CKeiryakuExec::CoolFriendship(CForceData* from, CForceData* toward)
{
    // The draw is 0..2, so friendship falls by 1 to 3. If either force is no longer valid the
    // change is skipped, which lets callers pass forces that may have fallen.
    if (IsGameObjectValid(from) && IsGameObjectValid(toward))
        from->ChangeFriendship(toward, -(rnd(3, 11, 1) + 1), true);
}

int CKeiryakuExec::TrickFailureBubble(CUnitData* target, int formationBubble, int plainBubble)
{
    // The first matching cause wins: an elated unit that also has a holder of the tactic gets the
    // elation bubble. Formation is looked at last because it lowers the chance without ruling out
    // success.
    if (target->GetState() == CUnitData::kStateElated)
        return 10745;
    if (UnitHasTacticHolder(target, kTacticSeeThrough))
        return 10754;
    return target->GetEffectiveFormationIndex() == kFormationHalvesReports ? formationBubble : plainBubble;
}

int CKeiryakuExec::EnemyFieldUnitTest(CUnitData* target, bool stateAccepted)
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(target) || !target->TestFlags(CUnitData::kFlagOnField))
        return 0;
    // The state counts on arrival alone. At dispatch a target in the wrong state still passes,
    // since it may change while the agent walks.
    if (GetExecutionKind() == kExecSequence && !stateAccepted)
        return 0;
    CForceData* force = GetExecutingForce();
    CForceData* other = target->GetForce();
    if (!force || !IsGameObjectValid(other) || other == force)
        return 0;
    // Coalition membership blocks the command when both sides have it; one side alone does not. A
    // direct link blocks it whatever the coalitions say.
    return (force->IsInCoalition() && other->IsInCoalition()) || force->IsLinkedWith(other) ? 0 : 1;
}

int CKeiryakuExec::OwnFieldUnitTest(CUnitData* target)
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(target) || !target->TestFlags(CUnitData::kFlagOnField))
        return 0;
    CForceData* force = GetExecutingForce();
    return force && target->IsSameForceAs(force) ? 1 : 0;
}

CPersonData* CKeiryakuExec::EnemyFacilityActor(CChiikiBuildingData* target, ListPredicate filter)
{
    CForceData* corps = nullptr;
    // One call yields both the person and his corps. The corps may stay null, which the owner
    // comparison below allows for by asking the person for his force instead.
    CPersonData* person = PersonTest(&corps);
    if (!person || !IsGameObjectValid(target) || !target->IsGarrisonFacility())
        return nullptr;
    // The owner is the force of the target's valid corps; a corps that is
    // its own main force (the usual case) has just been found valid.
    CForceData* targetCorps = target->GetCorps();
    if (!IsGameObjectValid(targetCorps))
        return nullptr;
    CForceData* owner = targetCorps->GetForce();
    if (owner != targetCorps && !IsGameObjectValid(owner))
        return nullptr;
    // The owner is valid, so comparing with the person's force as it is
    // answers as comparing with the executing force (null when invalid).
    // A serving person's force is that of his corps, which the person test
    // has already found valid for a decision.
    if (owner == (corps ? corps->GetForce() : person->GetForce()))
        return nullptr;
    CChiikiBuildingData* base = person->GetBase();
    if (!IsGameObjectValid(base))
        return nullptr;
    // The filter measures from the actor's base, so a person without a valid base has already been
    // refused above.
    CListRefTest fromBase(base);
    return TestListPredicate(filter, &fromBase, target) ? person : nullptr;
}

CGameData* CKeiryakuExec::GetTargetRecord() const
{
    return GetTargetObject();
}

COrderRecord CKeiryakuExec::MakeOrder(int roll) const
{
    CGameData* target = GetTargetRecord();
    // The second id stays empty because this order names one target. A command with two targets
    // has to override this method.
    return COrderRecord(GetCommand(), target ? target->GetIdWord() : kNoTargetId, kNoTargetId, roll);
}

void CKeiryakuExec::ApplyEffect()
{
    MarkAndSound();
    CPersonData* person = GetExecutingPerson();
    CMapObjectData* target = GetTargetObject();
    if (!person || !target)
        return;
    Announce(DisplayText(GetAnnouncement(), {person, GetExecutingCorpsLeader(), GetTargetRecord()}));
    // The roll is drawn once here and travels in the order. Drawing it anew on arrival would break
    // the tie between forecast and outcome.
    const int roll = GameRnd(100, 0, static_cast<std::uint32_t>(GetForecastSeed()));
    SendAgent(GetPersons(), MakeOrder(roll), target);
}

int CKeiryakuExec::GetForecastSeed()
{
    return static_cast<int>(CommandRollCode(true, GetTargetRecord(), GetExecutingPerson(), nullptr));
}

int CKeiryakuExec::StoredRoll() const
{
    CUnitData* agent = GetActingObject();
    // A value of 100 is not below any chance of 100 or less, so a missing agent counts as a
    // failure.
    if (!IsGameObjectValid(agent))
        return 100;
    COrderRecord order;
    agent->GetOrderRecord(order, TRUE);
    return order.GetRoll();
}

void CKeiryakuExec::Perform()
{
    CPersonData* actor = GetExecutingPerson();
    // If the actor or the target has been lost on the way, the outcome is skipped, but the agent
    // must still be concluded or its members would not be sent home.
    if (actor && IsGameObjectValid(GetTargetRecord()))
        Arrive(actor);
    Conclude();
}

void CKeiryakuExec::Conclude()
{
    CUnitData* agent = GetActingObject();
    if (!IsGameObjectValid(agent))
        return;
    // Practice is credited while the members still belong to the agent, so these calls have to
    // come before the scattering.
    agent->AddMembersHeihouProficiency(7, 2);
    agent->AddMembersHeihouProficiency(8, 2);
    agent->ScatterMembers(nullptr);
}

// --- 30 燒夷 ------------------------------------------------------------------------

int CYakiuchiExec::CanRun()
{
    return EnemyFacilityTest(m_target, &CChiikiBuildingList::IsHostileNear);
}

int CYakiuchiExec::GetSuccessChance()
{
    // The chance is 0 for a person who is not valid, as for none.
    return GetYakiuchiChance(GetHeadPerson(), m_target);
}

int CYakiuchiExec::GetSuccessChanceChecked()
{
    // The refusal left by an earlier test is cleared first, as this is asked of many pairs in a
    // row. The -2 for a failed test stays distinct from a real chance of 0.
    ClearRefusal();
    const CPersonData* actor = EnemyFacilityActor(m_target, &CChiikiBuildingList::IsHostileNear);
    return actor ? GetYakiuchiChanceOfValid(*actor, *m_target) : -2;
}


void CYakiuchiExec::Arrive(CPersonData* actor)
{
    CForceData* force = GetExecutingForce();
    CForceData* corps = GetExecutingCorps();
    IDisplayRequests& display = GetDisplayRequests();
    CPersonData* speaker = SpeakerFor(m_target->GetLeader());
    CForceData* targetForce = m_target->GetForce();
    const bool playerActor = IsPlayers(corps);
    const bool playerTarget = IsPlayers(targetForce);
    CForceData* colouring = playerActor ? force : targetForce;
    const int logKind = playerActor || playerTarget ? 1 : 2;
    if (playerActor)
        Bubble(DisplayText(10633, {actor, m_target}), actor, m_target);
    const bool tutorial
        = GetPlayMode() == kTutorialPlayMode && playerActor && m_target->GetId() == kTutorialBurnTarget;
    if (tutorial)
        GetGameProgress().SetTutorialFlag(kTutorialBurnArrived, TRUE);

    const int roll = StoredRoll();
    // The chance must be taken before the durability is reduced, because it depends on it: a
    // facility worn down to 100 or less while the agent walked gives 0, and the burn fails.
    const int chance = GetYakiuchiChance(actor, m_target);
    if (roll < chance) {
        // The animation needs the main map view; with another view the cast gives null and the
        // burn goes on without it.
        if (auto* view = dynamic_cast<CVornMapView*>(GetMainmapView()))
            view->GetAnimeQueue().AppendDemo(m_target, GetCommand());
        // The spread is 0..4. At durability 500, an ability effect of 140 and a spread of 2, the
        // loss is 20 + 10 + 2 - 3 = 29. The log below reads the durability after the subtraction,
        // so it shows 471 and 29.
        const int loss = GetYakiuchiDurabilityLoss(actor, m_target, rnd(5, 11, 1));
        m_target->SubDurability(loss);
        if (logKind == 1 && loss > 0) {
            display.AddMapLog(
                DisplayText(10017, {m_target}).WithNumbers({m_target->GetDurability(), loss}), 1, m_target, colouring);
        }
        CForceData* owner = m_target->GetCorps();
        // Provisions burn on a draw of their own, and they come out of the owning corps' stock, so
        // a facility without a valid corps loses durability alone.
        if (kakuritsu(HardBurnProvisionsChance(3), 11, 1) && IsGameObjectValid(owner)) {
            // Widened to 64 bits before multiplying, so that a large garrison times the ability
            // effect cannot overflow an int.
            const std::int64_t product = static_cast<std::int64_t>(m_target->GetTroops() + m_target->GetWounded())
                * AbilityToEffect(actor->GetAbility(kAbilityWar));
            const int burnt = static_cast<int>(HardBurntProvisions(product)) + rnd(100, 11, 1);
            ReportProvisionsLoss(m_target, corps, burnt, playerActor ? 5 : 6);
            owner->SubProvisions(burnt);
        }
        actor->TryRaiseAbility(kAbilityWar, false);
        Bubble(DisplayText(10642, {speaker, m_target}), speaker, m_target);
        if (playerActor)
            display.AddMapLog(DisplayText(9944, {actor}), 1, m_target, colouring);
        else if (playerTarget)
            display.AddMapLog(DisplayText(9945, {actor, m_target}), 1, m_target, colouring);
        else
            display.AddMapLog(DisplayText(9946, {actor, m_target}), 2, m_target, nullptr);
        if (tutorial)
            GetGameProgress().SetTutorialFlag(kTutorialBurnDone, TRUE);
    } else {
        // The wider the miss, the higher the value passed on: one for each full ten points, capped
        // at 7. Roll 85 against chance 30 adds 5, so health 1 gives 6, while health 4 would give 9
        // and is held at 7.
        InjurePerson(actor, min(7, actor->GetHealth() + (roll - chance) / 10), true);
        CoolFriendship(force, targetForce);
        Bubble(DisplayText(10651, {speaker, actor, m_target, corps}), speaker, m_target);
        display.AddMapLog(DisplayText(playerActor ? 9948 : 9949, {actor, m_target}), logKind, m_target, colouring);
    }
}

// --- 25 偽報 ------------------------------------------------------------------------

int CGihouExec::CanRun()
{
    // The 0 merely stands in for an invalid target, which the unit test refuses by itself. States
    // 1 and 5 are those for which the chance on arrival can be above 0.
    const int state = IsGameObjectValid(m_target) ? m_target->GetState() : 0;
    return EnemyFieldUnitTest(m_target, state == 1 || state == 5);
}

int CGihouExec::GetSuccessChance()
{
    // Asks for the estimate, so the forecast may show a chance that turns out to be 0 when Arrive
    // asks again with the target's real state and members.
    return GetGihouChance(GetExecutingPerson(), m_target, true);
}


void CGihouExec::Arrive(CPersonData* actor)
{
    CForceData* force = GetExecutingForce();
    CPersonData* leader = m_target->GetLeader();
    const bool playerActor = IsPlayers(GetExecutingCorps());
    if (playerActor)
        Bubble(DisplayText(10546, {actor, leader}), actor, m_target);
    const int chance = GetGihouChance(actor, m_target, false);
    if (StoredRoll() < chance) {
        // The last argument comes out as 5, 6 or 7.
        m_target->ChangeState(GetActingObject(), CUnitData::kStateFalseReport, rnd(3, 11, 1) + 5);
        actor->TryRaiseAbility(kAbilityIntelligence, false);
        Bubble(DisplayText(10555, {leader, m_target->GetBase()}), leader, m_target);
    } else {
        CForceData* other = m_target->GetForce();
        CoolFriendship(force, other);
        // The bubble is chosen from the unit's present state, which a failed report leaves as it
        // was.
        Bubble(DisplayText(TrickFailureBubble(m_target, 10573, 10564), {leader, actor}), leader, m_target);
        if (playerActor)
            GetDisplayRequests().AddMapLog(DisplayText(9926, {actor, leader, m_target->GetCorps()}), 1, m_target, force);
        else
            GetDisplayRequests().AddMapLog(DisplayText(9927, {leader, force}), IsPlayers(other) ? 1 : 2, m_target,
                IsPlayers(other) ? other : nullptr);
    }
}

/*
 * Carries a recruitment from dispatch to its consequences as a small state machine. ApplyEffect
 * fixes a roll from a seed shared with Forecast and sends an agent whose order record holds it.
 * When the sequence runs, Arrive notes the force the target comes from, Roll compares the stored
 * roll with a chance computed afresh, and Results moves the target or deals with a refusal; a
 * story event goes from Arrive straight to Results. The steps pass m_oldForce, m_chance and
 * m_success between them, so their order matters.
 */
#include "commands/TouyouExec.h"

#include <memory>

#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "game/task/Event.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/OrderRecord.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The recruitment of person number 177 may be a story of its own.
constexpr int kStoryRecruit = 177;
// The tutorial's note that a captive was won over.
constexpr DWORD kCaptiveWonTutorialFlag = 0x2000;

bool IsCaptive(const CPersonData* person)
{
    return person->GetStatus() == kPersonCaptive;
}

bool IsPlayers(const CGameData* record)
{
    return IsGameObjectValid(record) && record->IsPlayerForce();
}

// Folds an invalid record into null, so the later steps need only a null test.
CForceData* ValidOrNull(CForceData* force)
{
    return IsGameObjectValid(force) ? force : nullptr;
}

// The unit the person leads when he leads one that is no agent.
CUnitData* LedUnit(const CPersonData* person)
{
    auto* unit = DowncastGameObject<CUnitData>(person->GetUnit());
    if (!person->TestFlags(CPersonData::kFlagUnitLeader) || !IsGameObjectValid(unit) || unit->IsAgent())
        return nullptr;
    return unit;
}

// 50 stands in for a missing ruler, as in GetRecruitChance; the loyalty formula below then gives
// (50 - 50) / 2 + 75 = 75.
int DistanceToRuler(const CPersonData* person, const CForceData* force)
{
    CPersonData* ruler = force ? force->GetRuler() : nullptr;
    return IsGameObjectValid(ruler) ? person->GetCompatibilityDistance(ruler) : 50;
}

} // namespace

// Recruiter first, then target, the reverse of the search seed. ApplyEffect, GetForecastSeed and
// Forecast all come here, which keeps the draw and its forecast on one seed.
std::uint32_t GetRecruitSeed(const CPersonData* recruiter, const CPersonData* target)
{
    return CommandRollCode(true, recruiter, target, nullptr);
}

// Rebuilds the command from the agent alone: the target is read back from the agent's order
// record. With an invalid agent or target m_target stays null and CanRun refuses.
CTouyouExec::CTouyouExec(CTask* parent, CUnitData* agent, int kind)
    : CPersonActionExec(parent, 24, agent, kind)
{
    if (!IsGameObjectValid(agent))
        return;
    CTouyouOrderRecord order;
    COrderRecord stored;
    agent->GetOrderRecord(stored, TRUE);
    order.CopyFrom(stored);
    CPersonData* target = order.GetObjectPerson();
    m_target = IsGameObjectValid(target) ? target : nullptr;
}

int CTouyouExec::CanRun()
{
    if (!CPersonCommandExec::CanRun() || !IsGameObjectValid(m_target))
        return 0;
    // The same persons the command offers: a change of sides or of place
    // on the way can take the target out of reach.
    CListRefTest test(GetExecutingForce());
    return TestListPredicate(&CPersonList::IsRecruitTargetOf, &test, m_target) ? 1 : 0;
}

int CTouyouExec::GetSuccessChance()
{
    return GetRecruitChance(GetExecutingPerson(), m_target);
}

int CTouyouExec::GetForecastSeed()
{
    return static_cast<int>(GetRecruitSeed(GetExecutingPerson(), m_target));
}

void CTouyouExec::ApplyEffect()
{
    MarkAndSound();
    CPersonData* person = GetExecutingPerson();
    if (!person || !IsGameObjectValid(m_target))
        return;
    const int message = IsCaptive(m_target) ? 5778 : 5675;
    Announce(DisplayText(message, {person, GetExecutingCorpsLeader(), m_target, m_target->GetBase()}));
    // The roll falls in 0..99, so Roll's test of roll < chance cannot pass at a chance of 0 and
    // cannot fail at 100.
    const int roll = GameRnd(100, 0, GetRecruitSeed(person, m_target));
    SendAgent(GetPersons(), CTouyouOrderRecord(m_target, roll), m_target->GetBase());
}

int CTouyouExec::Forecast(bool show)
{
    const std::uint32_t seed = GetRecruitSeed(GetExecutingPerson(), m_target);
    const bool ok = RollPercent(GetRecruitChance(GetExecutingPerson(), m_target), 0, seed);
    const bool right = RollPercent(GetForecastAccuracy(), 0, seed);
    // A sound guess repeats the outcome and an unsound one turns it round: ok false with right
    // false foretells success. Unlike the search, no further test holds back such a false promise.
    const bool failure = ok != right;
    CPersonData* strategist = GetExecutingStrategist();
    if (show && strategist) {
        GetDisplayRequests().ShowOfficerMessage(
            DisplayText(failure ? 7309 : 7305, {strategist, GetExecutingCorpsLeader()}), strategist, 170, 0, 0);
    }
    return failure ? 3 : 1;
}

// Each call does one step and returns. Steps 0 to 2 hand control to the parent, so setting 2 is
// how a path ends.
void CTouyouExec::Step()
{
    switch (m_step) {
    case 0:
    case 1:
    case 2:
        SetNext(GetParent(), FALSE);
        return;
    case kStepStart:
        switch (GetExecutionKind()) {
        case kExecApplyEffect:
            ApplyEffectForEachChosen();
            break;
        case kExecAlternative:
            ApplyAlternative();
            break;
        case kExecSequence:
            // A false Check leaves the switch and ends the command at step 2 without an arrival.
            if (Check()) {
                m_step = kStepArrival;
                return;
            }
            break;
        default:
            break;
        }
        m_step = 2;
        return;
    case kStepArrival:
        Arrive();
        return;
    case kStepRoll:
        Roll();
        m_step = kStepResults;
        return;
    case kStepResults:
        Results();
        m_step = 2;
        return;
    default:
        m_step = 2;
        return;
    }
}

void CTouyouExec::Log(const DisplayText& text, CForceData* colouring) const
{
    GetDisplayRequests().AddMapLog(text, 1, m_target ? m_target->GetBase() : nullptr, colouring);
}

void CTouyouExec::Arrive()
{
    CPersonData* recruiter = GetExecutingPerson();
    CForceData* force = GetExecutingForce();
    if (!recruiter || !IsGameObjectValid(m_target)) {
        m_step = 2;
        return;
    }
    // A captive's old force is taken from his home force, another target's from GetForce. It is
    // stored now because Results changes the target's allegiance, after which it could no longer
    // be read from him.
    m_oldForce = ValidOrNull(IsCaptive(m_target) ? m_target->GetHomeForce() : m_target->GetForce());
    const int status = m_target->GetStatus();
    if (IsPlayers(force)) {
        Log(DisplayText(status == kPersonCaptive || status == kPersonFree ? 10084 : 10085, {recruiter, m_target}),
            force);
    } else if (status != kPersonCaptive && IsPlayers(m_target->GetForce())) {
        Log(DisplayText(9917, {m_target, force}), m_target->GetForce());
    }
    // The pointer frees an event whose condition fails; one that runs is released and handed over
    // through SetNext.
    std::unique_ptr<CEvent> story(GetCommandEvents().CreateStoryEvent(this, kStoryRecruit, recruiter, m_target, nullptr));
    if (story && story->Condition()) {
        // Success is set before the story takes over, so Results treats the target as won when
        // this command steps again. m_chance stays 0, and after this point only AfterFailure would
        // read it.
        m_success = true;
        m_step = kStepResults;
        SetNext(story.release(), TRUE);
        return;
    }
    m_step = kStepRoll;
}

void CTouyouExec::Roll()
{
    CPersonData* recruiter = GetExecutingPerson();
    CUnitData* agent = GetActingObject();
    // Leaves m_success false, and Step still goes on to Results, where an invalid agent therefore
    // counts as a refusal.
    if (!recruiter || !IsGameObjectValid(m_target) || !IsGameObjectValid(agent))
        return;
    CForceData* force = GetExecutingForce();
    CPersonData* ruler = GetExecutingRuler();
    // The chance is that of the arrival, the roll that of the dispatch. With a stored 40, a chance
    // of 45 that sank to 38 on the way means refusal.
    m_chance = GetRecruitChance(recruiter, m_target);
    COrderRecord order;
    agent->GetOrderRecord(order, TRUE);
    m_success = order.GetRoll() < m_chance;
    IDisplayRequests& display = GetDisplayRequests();
    auto say = [&](const DisplayText& text) { display.ShowOfficerMessage(text, m_target, 170, 0, 0); };
    CForceData* corps = GetExecutingCorps();
    const bool player = IsGameObjectValid(corps) && corps->IsPlayerCorps();
    if (m_success) {
        if (player && IsCaptive(m_target)) {
            say(DisplayText(5552, {m_target, ruler, force}));
            GetGameProgress().SetTutorialFlag(kCaptiveWonTutorialFlag, TRUE);
        } else if (player) {
            say(DisplayText(6302, {m_target, recruiter, ruler, force}));
        }
        CUnitData* unit = LedUnit(m_target);
        // Only a garrison leader leaving a force enters the chronicles. This runs before Results
        // hands the base over, while the unit is still the old force's garrison.
        if (unit && m_oldForce && unit->IsGarrison()) {
            CChiikiBuildingData* base = unit->GetBase();
            const bool city = base && base->GetFacilityType() == 0;
            const int baseId = base ? base->GetId() : -1;
            const int title = force ? force->GetStateTitleIndex() : 0;
            // The pair tells one event from both sides: 13 and 14 for a city, 15 and 16 for
            // another base, with the two forces swapped.
            AddChronicleEntryIfPlayer(city ? 13 : 15, m_oldForce, force, m_target->GetIndex(), baseId, title);
            AddChronicleEntryIfPlayer(city ? 14 : 16, force, m_oldForce, m_target->GetIndex(), baseId, title);
        }
    } else if (player) {
        if (IsCaptive(m_target))
            say(DisplayText(ValidOrNull(m_target->GetHomeForce()) ? 5478 : 5784, {m_target, recruiter}));
        else
            say(DisplayText(6318, {m_target, recruiter, ruler, force}));
    }
}

void CTouyouExec::Results()
{
    CPersonData* recruiter = GetExecutingPerson();
    CForceData* force = GetExecutingForce();
    CUnitData* agent = GetActingObject();
    if (!recruiter || !IsGameObjectValid(m_target))
        return;
    const bool playerRecruiter = IsPlayers(force);
    const bool playerOld = IsPlayers(m_oldForce);
    const int status = m_target->GetStatus();
    if (m_success) {
        // The first fitting line wins: a captive's change in which the player has a part, then the
        // player's gain, then his loss, then news of others.
        if (status == kPersonCaptive && m_oldForce && (playerRecruiter || playerOld)) {
            Log(DisplayText(playerRecruiter ? 10046 : 10047, {m_target, recruiter, force, m_oldForce}),
                playerRecruiter ? force : m_oldForce);
        } else if (playerRecruiter) {
            Log(DisplayText(9918, {m_target, recruiter, force}), force);
        } else if (playerOld) {
            GetDisplayRequests().ShowNarration(
                DisplayText(7165, {m_target, m_oldForce->GetRuler(), force}), 6, 27);
            Log(DisplayText(9921, {m_target, force, m_oldForce}), m_oldForce);
        } else if (status == kPersonCaptive || status == kPersonFree) {
            Log(DisplayText(9919, {m_target, force}), force);
        } else {
            Log(DisplayText(9922, {m_target, force, m_oldForce}), force);
        }
    } else if (playerRecruiter) {
        Log(DisplayText(9920, {recruiter, m_target}), force);
    }
    // The agent is broken up before the target enlists: TakeAlone reads the recruiter's unit
    // afterwards and so gets the one he belongs to once the agent has scattered.
    if (IsGameObjectValid(agent))
        agent->ScatterMembers(nullptr);
    if (!m_success) {
        AfterFailure();
        return;
    }
    const int d = DistanceToRuler(m_target, force);
    // A unit comes over only with a leader who leaves a valid force; a leader without one joins
    // alone.
    if (LedUnit(m_target) && m_oldForce)
        TakeUnit(m_oldForce);
    else
        TakeAlone(m_oldForce, d);
    recruiter->TryRaiseAbility(kAbilityPolitics, false);
}

// Takes over the target's unit, and its base too when it is a garrison. Persons are sorted first,
// then property changes hands, then the stayers leave, the joiners enlist and a leader is chosen;
// the later stages rely on the earlier ones.
void CTouyouExec::TakeUnit(CForceData* oldForce)
{
    CPersonData* recruiter = GetExecutingPerson();
    CForceData* force = GetExecutingForce();
    CForceData* corps = GetExecutingCorps();
    CUnitData* unit = LedUnit(m_target);
    if (!unit || !force || !corps)
        return;
    CChiikiBuildingData* base = m_target->GetBase();
    const bool garrison = unit->IsGarrison();
    if (IsPlayers(force))
        Log(DisplayText(unit->IsOnFieldOrder() ? 10048 : 10050, {m_target, unit, force, oldForce}), force);
    else if (IsPlayers(oldForce))
        Log(DisplayText(unit->IsOnFieldOrder() ? 10049 : 10051, {m_target, unit, force, oldForce}), oldForce);
    if (garrison)
        ShowListedPictureNarration(26, DisplayText(7111, {base, force, oldForce}), 12, 27);

    CPersonList joiners;
    joiners.Add(m_target);
    CPersonList stayers;
    CPersonList others;
    // Works on a copy, because enlisting and sending home would alter the unit's own member list
    // during the walk. The target joins without a draw; the other members draw one by one.
    others.CopyFrom(unit->GetMemberList());
    for (auto pos = others.GetHeadPosition(); pos;) {
        auto* member = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (!member || member == m_target)
            continue;
        if (kakuritsu(member->GetDefectionChance(force), 11, 1))
            joiners.Add(member);
        else
            stayers.Add(member);
    }
    unit->ReleaseCaptives(nullptr, nullptr);
    SeizeSupplies(unit, corps, true, base);
    // A garrison passes through its base, after the tasks aimed at that base are cancelled; a
    // field unit is transferred itself.
    if (garrison && IsGameObjectValid(base)) {
        CChiikiBuildingList places;
        places.Add(base);
        CancelCorpsTasksOnPlaces(places, true);
        base->TransferToCorps(corps, true);
    } else {
        unit->TransferToCorps(corps, true, recruiter);
    }
    // Those who stay go back once the base has left their force: before,
    // the nearest place of their force would be that very base.
    for (auto pos = stayers.GetHeadPosition(); pos;)
        if (auto* member = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
            member && !member->ReturnToForce(oldForce))
            member->BecomeFree(base, true);
    for (auto pos = joiners.GetHeadPosition(); pos;) {
        auto* joiner = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (!joiner)
            continue;
        joiner->EnlistInUnit(unit, true, oldForce);
        // Closeness to the new ruler sets the loyalty: distance 0 gives 100, 20 gives 90, 50 gives
        // 75, 100 gives 50.
        joiner->SetLoyaltyTo((50 - DistanceToRuler(joiner, force)) / 2 + 75, force);
        // 45 lies below the 50 that GetRecruitChance demands, so by the ordinary rules the old
        // force has no chance to win him back until that loyalty rises.
        joiner->SetLoyaltyTo(45, oldForce);
    }
    oldForce->CheckSurvival(false, nullptr, nullptr);
    UpdateAllForceRulers();
    unit->ChooseLeader(true);
    // A draw of 2 costs 7 points here. The fixed part is 5 for a whole unit, 3 for a lone recruit
    // and 1 for a refusal.
    force->ChangeFriendship(oldForce, -(rnd(3, 11, 1) + 5), true);
    // The members and the base changed sides, so orders on them may no
    // longer hold. A broadcast with no id makes every map object check its
    // own order, whatever record it names, so one pass serves them all
    // (named by the leader, a person, it leaves no map object out).
    BroadcastToOtherMapObjects(-1, m_target, 0);
    if (IsGameObjectValid(base))
        EndLinksInvolving(base->GetTypedId(), 7392);
}

void CTouyouExec::TakeAlone(CForceData* oldForce, int d)
{
    CPersonData* recruiter = GetExecutingPerson();
    CForceData* force = GetExecutingForce();
    // The old unit and corps are noted before EnlistInUnit puts the target elsewhere, since the
    // clean-up below is for the ones he left.
    auto* oldUnit = DowncastGameObject<CUnitData>(m_target->GetUnit());
    CForceData* oldCorps = ValidOrNull(m_target->GetCorps());
    // The drop is drawn for every lone recruit; it cools a friendship only
    // when he leaves a force.
    const int drop = rnd(3, 11, 1) + 3;
    if (oldForce && force)
        force->ChangeFriendship(oldForce, -drop, true);
    m_target->EnlistInUnit(DowncastGameObject<CUnitData>(recruiter->GetUnit()), true, oldForce);
    m_target->SetLoyaltyTo((50 - d) / 2 + 75, force);
    if (oldForce)
        m_target->SetLoyaltyTo(45, oldForce);
    if (oldCorps && oldCorps != ValidOrNull(m_target->GetCorps())) {
        oldCorps->CheckSurvival(false, nullptr, nullptr);
        oldCorps->ReplaceMissingLeader();
    }
    if (IsGameObjectValid(oldUnit) && oldUnit != m_target->GetUnit()) {
        // A field unit without troops is disbanded; a garrison or a unit with troops stays and
        // picks a new leader below if it still has members.
        if (oldUnit->GetTroops() <= 0 && !oldUnit->IsGarrison()) {
            // Those still in it (an agent's companions) go home first: a
            // unit disbanded with persons inside would leave them in no
            // list of a unit that exists.
            oldUnit->SendMembersHome(false);
            // If someone could not be sent home the unit is kept and goes on to the choice of a
            // leader.
            if (!oldUnit->HasMembers()) {
                oldUnit->RemoveFromCorps();
                oldUnit->Disband();
                return;
            }
        }
        if (oldUnit->HasMembers())
            oldUnit->ChooseLeader(true);
    }
}

void CTouyouExec::AfterFailure()
{
    CForceData* force = GetExecutingForce();
    CForceData* targetForce = ValidOrNull(m_target->GetForce());
    const int d = DistanceToRuler(m_target, force);
    // A captive's refusal costs no friendship, nor does that of a person without a force.
    if (!IsCaptive(m_target) && targetForce && force)
        force->ChangeFriendship(targetForce, -(rnd(3, 11, 1) + 1), false);
    // A refusal can still leave him a little better disposed: this draw depends on his distance to
    // the recruiter's ruler.
    if (kakuritsu(HardRecruitLoyaltyChance(d), 11, 1))
        m_target->AddLoyaltyTo(1, force);
    const int status = m_target->GetStatus();
    if (targetForce && status >= kPersonCommander && status <= kPersonOfficer
        && DistanceToRuler(m_target, targetForce) >= 1 && m_target->GetRighteousness() <= 14
        && kakuritsu(m_chance, 11, 1))
        m_target->SubLoyaltyTo(1, force);
}

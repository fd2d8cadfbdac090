// The traps: a pit (35), fire (36), water (37) or rock (38) trap by the
// ground under the enemy. A trap hurts the enemy without costing the
// attacker anything, may confuse it, and an enemy able to use 21 sees
// through it unless its formation is protected.
#include <algorithm>

#include "commands/tactics/HeihouTactics.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/DisplayRequests.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kHakan = 21; // the tactic that sees through traps
constexpr int kKyouyu = 22;
constexpr int kFirstTrap = 35;

// The texts of a trap kind (pit, fire, water, rock): the actor's speech, the
// bubble over the attacker, and the defender's answers at grades 0, 10, 3.
struct TrapTexts {
    int speech, bubble, failed, full, partial;
};
// Rows follow the trap numbers, so row m_tactic - kFirstTrap must match: tactic 36 reads row 1.
// The answer columns run failed, full, partial, which is not the order of the grades 0, 3, 10.
constexpr TrapTexts kTrapTexts[4] = {
    {6868, 10901, 10910, 10919, 10928},
    {6893, 10937, 10946, 10955, 10964},
    {6913, 10971, 10980, 10989, 10998},
    {6928, 11005, 11014, 11023, 11032},
};

bool SeesThroughTraps(CUnitData* unit)
{
    return unit->AnyMemberCanUseHeihou(kHakan) && !IsProtectedFormationIndex(unit->GetEffectiveFormationIndex());
}

} // namespace

bool CHeihouTrapExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // A garrison may set a trap for a field unit and a field unit for a garrison, but two
    // garrisons cannot trap each other.
    if (!defender->IsOnFieldOrder() || (IsFacilityGarrison(attacker) && IsFacilityGarrison(defender)))
        return false;
    // The ground under the enemy must suit this trap.
    if (ChooseTrapHeihou(defender) != m_tactic) {
        CSquareData* square = defender->GetSquare();
        if (!IsGameObjectValid(square))
            return false;
        const int terrain = square->GetTerrainClass();
        const bool suits = (m_tactic == 35 && (terrain == kTerrainEarth || terrain == kTerrainGrass))
            || (m_tactic == 36 && terrain == kTerrainForest) || (m_tactic == 37 && terrain == kTerrainWater);
        if (!suits)
            return false;
    }
    // A garrison skips the firing roll altogether; RollFiring is reached only for a field unit.
    return IsFacilityGarrison(attacker) || RollFiring(false);
}

int CHeihouTrapExec::RollTrapGrade()
{
    // Being seen through is settled before any dice, so neither roll can rescue the trap. Grade 0
    // then also means zero damage and no confusion.
    if (SeesThroughTraps(m_context.defender))
        return 0;
    const Wits wits = GetWits();
    if (!RollOutwits(wits.I))
        return 0;
    return RollPartialGrade(wits.P);
}

std::int64_t CHeihouTrapExec::CalcTrapDamage(int grade)
{
    const Wits wits = GetWits();
    const std::int64_t troops = ExchangeTroopsOf(m_context.defender);
    // The percentage of troops is the quotient plus 2 * Q plus 15, with a floor of 500. With 10000
    // troops, a quotient of 5 and Q of 2 it is 24 percent, 2400; grade 3 takes 720. With 400
    // troops the floor gives 500, and at grade 10 the cap brings it down to 400.
    const std::int64_t base = std::max<std::int64_t>(500, troops * (wits.I / WitsDivisor(20) + 2 * wits.Q + 15) / 100);
    return std::min(troops, grade * base / 10);
}

void CHeihouTrapExec::ShowTrapMessages(int grade)
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    const TrapTexts& texts = kTrapTexts[std::clamp(m_tactic - kFirstTrap, 0, 3)];
    CHeihouData* tactic = GetTacticRecord();
    CPersonData* leader = StandInPerson(defender->GetLeader());
    GetDisplayRequests().ShowOfficerMessage(DisplayText(texts.speech, {m_actor, leader, tactic}), m_actor, 170, 0, 1);
    QueueBubble(DisplayText(texts.bubble, {m_actor, leader, tactic}), m_actor, attacker);
    // The ordinary answer covers successes and failures against a unit without 21; what follows is
    // the special reply of a unit that has it.
    if (grade > 0 || !defender->AnyMemberCanUseHeihou(kHakan)) {
        ShowDefenderAnswer(grade, defender, texts.full, texts.partial, texts.failed);
        return;
    }
    // The first member assigned 21 saw through it.
    CPersonData* seer = nullptr;
    // The search goes by the assigned tactic while the test above goes by ability, so seer may
    // stay null; StandInPerson is applied before it is used.
    for (auto pos = defender->GetMemberList().GetHeadPosition(); pos && !seer;) {
        auto* member = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos));
        if (member && member->GetAssignedTacticIndex() == kHakan)
            seer = member;
    }
    seer = StandInPerson(seer);
    QueueBubble(DisplayText(10763, {seer, m_actor, tactic}), seer, defender);
    ReportFailureLog();
}

void CHeihouTrapExec::TrapConfusion(int grade)
{
    CUnitData* defender = m_context.defender;
    // Only the full grade 10 confuses; a partial 3 stops here.
    if (m_defenderDestroyed || !IsGameObjectValid(defender) || grade <= 9)
        return;
    if (defender->AnyMemberCanUseHeihou(kKyouyu) && !IsProtectedFormationIndex(defender->GetEffectiveFormationIndex())) {
        if (IsPlayerForceInvolved())
            GetDisplayRequests().AddMapLog(DisplayText(10100, {RandomMemberAbleToUse(defender, kKyouyu)}), 1,
                defender->GetSquare(), defender);
        return;
    }
    // An elated unit is immune. The chance falls as the defender's best intelligence rises: 90
    // leaves 40.
    if (defender->GetState() == CUnitData::kStateElated || !kakuritsu(130 - GetDefenderBestIntelligence(), 11, 1))
        return;
    // Formation 7 gets an extra roll at 50; if that fails, the unit keeps its order and only its
    // leader's bubble is shown.
    if (defender->GetEffectiveFormationIndex() != 7 || kakuritsu(50, 11, 1)) {
        const Wits wits = GetWits();
        const int n = std::min(10, wits.I / 20 + wits.Q + 1);
        defender->ChangeState(HeihouSideObject(m_context.attacker), CUnitData::kStateConfused, grade * n / 10 + 1);
    } else if (IsPlayerForceInvolved()) {
        CPersonData* leader = StandInPerson(defender->GetLeader());
        QueueBubble(DisplayText(10729, {leader, m_actor}), leader, defender);
    }
}

void CHeihouTrapExec::LearnHakan()
{
    if (IsGameObjectValid(m_context.defender) && !m_defenderDestroyed)
        m_context.defender->MembersTryLearnHeihou(kHakan);
    if (IsGameObjectValid(m_context.attacker) && !m_attackerDestroyed)
        m_context.attacker->MembersTryLearnHeihou(kHakan);
}

void CHeihouTrapExec::Execute()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    m_participants.Add(m_actor);
    // The grade is rolled once and shared by messages, log, damage and confusion; a second roll
    // could make them disagree.
    const int grade = RollTrapGrade();
    if (IsShownToPlayer()) {
        ReportStart();
        ShowTrapMessages(grade);
    }
    SetRestCounters(m_participants, m_actor);
    // Damage is a share of the defender's current troops, so it must be worked out before
    // ApplyExchange takes them away.
    const std::int64_t damage = CalcTrapDamage(grade);
    ReportDamageLog(defender, grade, damage);
    ApplyExchange(attacker, defender, 0, damage, grade, false);
    TrapConfusion(grade);
    LearnFromHeihou();
    LearnHakan();
    // The state is read again here, so a defender confused before this trap counts as well as one
    // confused by it.
    SetDisorder(!IsFacilityGarrison(attacker) && IsGameObjectValid(defender) && !m_defenderDestroyed
        && defender->GetState() == CUnitData::kStateConfused);
}

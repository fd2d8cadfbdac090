// The combat tactics: charges (0-5), mounted shots (6-8), volleys (9-11) and
// the ship tactics (31-34). A tactic replaces the normal exchange with a
// stronger one: officers may join the actor, the enemy may read and blunt
// it, it may strike critically, free a captive or wound an enemy officer.
#include <algorithm>
#include <initializer_list>

#include "commands/tactics/HeihouTactics.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kPresentationFlagBit = 16; // the edition flag of the tactic presentation
constexpr WORD kOfficersMayDie = 0x10;
constexpr int kShooterGroup = 3;

bool IsIn(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool IsDisorderState(int state)
{
    // A numeric range test: it depends on the order of the state values, and any state numbered
    // between these two counts as disorder.
    return state >= CUnitData::kStateNoFormation && state <= CUnitData::kStateRouted;
}

// The line a participant speaks, by his place in the list (table T).
int ParticipantLine(int k, int tactic)
{
    auto own = [](int n) {
        switch (n) {
        case 0: return 6691;
        case 1: return 6728;
        case 2: return 7121;
        case 3: return 7124;
        case 4: return 6734;
        case 5: return 6731;
        case 6: return 6737;
        case 7: return 6742;
        case 8: return 7127;
        case 9: return 6747;
        case 10: return 6752;
        case 11: return 6757;
        case 31: return 6764;
        case 32: return 6769;
        case 33: return 6775;
        case 34: return 6778;
        default: return 0;
        }
    };
    static constexpr int kJoinerLines[4] = {6694, 6697, 6700, 6703};
    // Place 0 is the actor, who speaks the tactic's own line, and places 1 to 4 have fixed joiner
    // lines. From 5 on the place itself picks a line: 5 gives own(0), which is 6691, and 36 gives
    // own(31), which is 6764.
    int line = 0;
    if (k >= 1 && k <= 4)
        line = kJoinerLines[k - 1];
    else if (k >= 5 && k < 46)
        line = own(k - 5);
    // Covers the gaps in the table. Place 17 asks for own(12), which is 0, so that speaker falls
    // back to the line of the tactic being used.
    return line ? line : own(tactic);
}

void Speak(CPersonData* speaker, const DisplayText& text)
{
    // An invalid speaker or an empty text is passed over silently, so callers need not test
    // either.
    if (IsGameObjectValid(speaker) && !text.IsEmpty())
        GetDisplayRequests().ShowOfficerMessage(text, speaker, 170, 0, 1);
}

CPersonData* PersonAt(CGameData* record)
{
    return DowncastGameObject<CPersonData>(record);
}

} // namespace

// --- firing tests ---------------------------------------------------------------------------

bool CHeihouChargeExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // A charge needs contact on land: the defender out in the field and within reach 1, the
    // attacker not a garrison, and neither side on water.
    if (!defender->IsOnFieldOrder() || IsFacilityGarrison(attacker) || !attacker->IsWithinReach(defender, 1)
        || attacker->IsOnWater() || defender->IsOnWater())
        return false;
    const int f = attacker->GetEffectiveFormationIndex();
    // The formation does not decide whether a charge is possible; it only raises the grade given
    // to GetFiringChance from 1 to 2. Tactics 0 to 2 and 3 to 5 each have their own favoured
    // formations.
    return RollFiring(m_tactic <= 2 ? IsIn(f, {0, 1, 15, 18, 19}) : IsIn(f, {2, 3, 16, 17}));
}

bool CHeihouRideShotExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    // Reach and the defender's position are not tested here, unlike for a charge.
    if (IsFacilityGarrison(attacker) || attacker->IsOnWater())
        return false;
    return RollFiring(IsIn(attacker->GetEffectiveFormationIndex(), {2, 5, 16}));
}

bool CHeihouVolleyExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    if (attacker->IsOnWater())
        return false;
    // A garrison fires without a roll, because the first condition already settles the result; a
    // field unit has to pass RollFiring.
    return IsFacilityGarrison(attacker) || RollFiring(IsIn(attacker->GetEffectiveFormationIndex(), {4, 5, 8}));
}

bool CHeihouShipRamExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // No roll takes place: once the sides are adjacent and both on water, the formation alone
    // decides. Here it is a firm condition and not a bonus as in the land tactics.
    return defender->IsOnFieldOrder() && attacker->IsWithinReach(defender, 1) && attacker->IsOnWater()
        && defender->IsOnWater() && IsIn(attacker->GetEffectiveFormationIndex(), {21, 23});
}

bool CHeihouShipShotExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    return attacker->IsOnWater() && IsIn(attacker->GetEffectiveFormationIndex(), {20, 22, 23});
}

bool CHeihouExec::RollFiring(bool favoured)
{
    const int morale = IsGameObjectValid(m_context.attacker) ? m_context.attacker->GetMorale() : 0;
    // A follow-up succeeds at once and skips the roll. Otherwise morale enters the chance, and an
    // invalid attacker counts as morale 0.
    return IsFollowUp() || kakuritsu(HardTacticFireChance(GetFiringChance(favoured ? 2 : 1), morale), 11, 1) != 0;
}

// --- the exchange of a combat tactic ------------------------------------------------------

int CHeihouExec::RollEffectGrade()
{
    const int group = GetHeihouGroup(m_tactic);
    CUnitData* defender = m_context.defender;
    // Grades are tenths of the damage: 15 is one and a half times, 10 is full and 1 is a tenth.
    // Against formation 11 a group 0 tactic always gets 15, so it cannot be blocked.
    if (group == 0 && defender->GetFormationIndex() == 11)
        return 15;
    const int a = m_actor->GetHeihouProficiency(group);
    int b = 0;
    // Writes the best proficiency among the defender's members into b. The block chance depends on
    // how far it exceeds the actor's.
    defender->GetBestMemberByProficiency(&b, group);
    return kakuritsu(HardBlockChance(b - a), 11, 1) ? 1 : 10;
}

bool CHeihouExec::IsJoiner(CPersonData* member)
{
    const bool ship = m_tactic >= 31 && m_tactic <= 34;
    // Ship tactics need no chaining tactic of the member. Every joiner must have no cooldown left
    // and be unhurt, since health counts upwards with injury and 0 means none.
    if (!(ship || HardTacticsChain(member->GetAssignedTacticIndex(), m_tactic)) || member->GetTacticCooldown() >= 1
        || member->GetHealth() >= 1)
        return false;
    const int c = member->GetCompatibilityDistance(m_actor);
    // The factor is used as m / 2, so 3 stands for one and a half times and 2 for no change. The
    // option decides which formation earns it.
    const int m = m_context.attacker->HasFormationIndex(GetHardRules().Option(hard::kGooseFormationChains) ? 4 : 2) ? 3 : 2;
    // Example: at distance 2 the base is 15 + 25 = 40, which the formation raises to 60. From
    // distance 5 on it stays 25, or 37 with the formation after rounding down. The relation bonus
    // is added afterwards.
    return kakuritsu(HeihouRelationBonus(m_actor, member) + (std::max(0, (5 - c) * 5) + 25) * m / 2, 11, 1) != 0;
}

CPersonData* CHeihouExec::PickRescuedCaptive(int grade)
{
    CUnitData* defender = m_context.defender;
    // Only the charges, 33 and 34 can free a captive, and only when the tactic was not blocked and
    // the defender is no garrison.
    if (!(m_tactic <= 5 || m_tactic == 33 || m_tactic == 34) || grade < 10 || IsFacilityGarrison(defender))
        return nullptr;
    CPersonList captives;
    if (defender->GetCaptives(captives) == 0 || defender->HasFormationIndex(1) || !kakuritsu(50, 11, 1))
        return nullptr;
    CListRefTest ownForce(m_actor->GetForce());
    CPersonList former;
    former.FilterFromWithArgs(captives, CPersonList::IsCaptiveOf, &ownForce);
    // Captives from the actor's own force go first; someone else's captive is picked only when
    // there are none.
    return PersonAt(former.IsEmpty() ? captives.GetRandom() : former.GetRandom());
}

CPersonData* CHeihouExec::PickWoundedOfficer(int grade, int& level)
{
    // Cleared before any return, so level is 0 whenever no victim comes back.
    level = 0;
    if (!((m_tactic >= 6 && m_tactic <= 11) || m_tactic == 31 || m_tactic == 32) || grade < 10)
        return nullptr;
    CPersonList shooters;
    // Searches the participants, so they must be complete before this method is called. A
    // proficiency of exactly 300 is not enough.
    for (auto pos = m_participants.GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        if (person && person->GetHeihouProficiency(kShooterGroup) > 300)
            shooters.Add(person);
    }
    if (shooters.IsEmpty())
        return nullptr;
    CUnitData* defender = m_context.defender;
    const bool field = defender->IsOnFieldOrder();
    CPersonList victims;
    for (auto pos = defender->GetMemberList().GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        // Officers already hurt are passed over, so the victim starts at health 0.
        if (!person || person->GetHealth() != 0)
            continue;
        // In the field only formation rows up to 1 are exposed; otherwise it is the members
        // without flag 0x1000.
        const bool exposed = field ? person->GetFormationRow() <= 1 : !person->TestFlags(0x1000);
        if (exposed)
            victims.Add(person);
    }
    if (victims.IsEmpty())
        return nullptr;
    CPersonData* shooter = PersonAt(shooters.GetRandom());
    const int p = shooter->GetHeihouProficiency(kShooterGroup);
    const int k = m_context.attacker->GetEffectiveFormationIndex() == 5 ? 30 : 0;
    // Division comes first and drops the remainder: a proficiency of 750 gives 7 * 7 / 2 = 24, and
    // 54 in formation 5. The shooter was drawn at random, so the best shot does not always decide.
    if (!kakuritsu(k + (p / 100) * (p / 100) / 2, 11, 1))
        return nullptr;
    CPersonData* victim = PersonAt(victims.GetRandom());
    const int warS = shooter->GetAbility(kAbilityWar);
    const int warV = victim->GetAbility(kAbilityWar);
    const int es = AbilityToEffectHigh(warS);
    const int ev = AbilityToEffectHigh(warV);
    // From here on a victim is certain and only the severity is open. Example: with effects 90
    // against 60 and the shooter ahead in war, the chance of level 7 is 30, else 4. With 60
    // against 90 and the shooter behind, the chance of level 4 is 40, else 1.
    if (warS >= warV)
        level = kakuritsu(es - ev, 11, 1) ? 7 : 4;
    else
        level = kakuritsu(std::max(0, es + 70 - ev), 11, 1) ? 4 : 1;
    return victim;
}

bool CHeihouExec::RollCritical()
{
    // The tail of the list counts, which is the actor himself when nobody joined.
    CPersonData* last = PersonAt(m_participants.GetTail());
    const int q = last ? last->GetHeihouProficiency(GetHeihouGroup(m_tactic)) : 0;
    const int f = IsFacilityGarrison(m_context.attacker) ? 2 : 1;
    // Proficiency 850 gives a chance of 9 in the field and 17 for a garrison. The added 1 keeps a
    // small chance even at proficiency 0.
    return kakuritsu((q / 100) * f + 1, 11, 1) != 0;
}

std::int64_t CHeihouExec::CalcCombatDamage(bool critical, int grade)
{
    const int group = GetHeihouGroup(m_tactic);
    const std::int64_t power = HeihouPower(GetTacticRecord());
    std::int64_t sum = 0;
    for (auto pos = m_participants.GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        if (!person)
            continue;
        // The floor of 70 means that an effect below 25 makes no further difference.
        const std::int64_t war = std::max(70, AbilityToEffect(person->GetAbility(kAbilityWar)) + 45);
        // Example: war 120 and proficiency 400 give 120 * 1200 / 1000, or 144 times the power. The
        // 64-bit type leaves room for the product before the division.
        const std::int64_t v = war * (person->GetHeihouProficiency(group) / 2 + 1000) * power / 1000;
        // The actor counts in full and each joiner half, so 144 becomes 72 for a joiner of equal
        // skill.
        sum += person == m_actor ? v : v / 2;
    }
    if (critical)
        sum *= 2;
    const std::int64_t t = IsDisorderState(m_context.defender->GetState()) ? 13 : 10;
    // Example: a loss of 500 and a sum of 1000 at grade 10 make 1500, or 1950 against a defender
    // in disorder. Blocked at grade 1 the same blow gives 150, or 195.
    return ((m_context.defenderLoss + sum) * grade / 10) * t / 10;
}

void CHeihouExec::ShowParticipantSpeeches()
{
    CPersonData* opponent = StandInPerson(m_context.defender->GetLeader());
    CHeihouData* tactic = GetTacticRecord();
    CForceData* force = m_actor->GetForce();
    int k = 0;
    for (auto pos = m_participants.GetHeadPosition(); pos; ++k) {
        CPersonData* speaker = PersonAt(CPersonList::GetNext(pos));
        // In a follow-up only the first speaker gets the special speech; the continue still
        // advances k, so the joiners keep their own lines.
        if (k == 0 && IsFollowUp()) {
            ShowFollowUpSpeech(speaker);
            continue;
        }
        Speak(speaker, DisplayText(ParticipantLine(k, m_tactic), {speaker, opponent, tactic, force}));
    }
}

void CHeihouExec::ShowFollowUpSpeech(CPersonData* speaker)
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    if (!attacker->IsPlayerCorps() && !defender->IsPlayerCorps())
        return;
    const int f = attacker->GetEffectiveFormationIndex();
    // The tactic named in the speech is normally the one assigned to the speaker. In the special
    // formations a ship tactic takes its place, chosen by formation and, for the remaining ones,
    // by whether the defender is adjacent on water.
    int shown = speaker ? speaker->GetAssignedTacticIndex() : -1;
    if (IsSpecialFormationIndex(f)) {
        if (f == 20)
            shown = 31;
        else if (f == 21)
            shown = 33;
        else if (f == 22)
            shown = 32;
        else
            shown = defender->IsOnWaterSquare() && attacker->IsWithinReach(defender, 1) ? 34 : 32;
    }
    const int state = defender->GetState();
    // Only these two defender states have a line; in any other state nothing is said.
    const int line = state == CUnitData::kStateConfused ? 7115 : state == CUnitData::kStateNoFormation ? 7118 : 0;
    if (line)
        Speak(speaker, DisplayText(line, {speaker, GetHeihouByIndex(shown)}));
}

void CHeihouExec::ShowCounterSpeech(int grade)
{
    CHeihouData* tactic = GetTacticRecord();
    CUnitData* defender = m_context.defender;
    // Below 10 means the tactic was read: the defender's best officer speaks and the actor
    // answers. Otherwise the defender's leader reacts to the blow.
    if (grade < 10) {
        CPersonData* reader = StandInPerson(
            PersonAt(defender->GetBestMemberByProficiency(nullptr, GetHeihouGroup(m_tactic))));
        Speak(reader, DisplayText(6716, {reader, m_actor, tactic}));
        Speak(m_actor, DisplayText(6725, {m_actor, reader, tactic}));
        return;
    }
    CPersonData* leader = StandInPerson(defender->GetLeader());
    Speak(leader, DisplayText(6706, {leader, m_context.attacker->GetLeader(), tactic}));
}

void CHeihouExec::ReportResultLog(int grade, std::int64_t value)
{
    CUnitData* defender = m_context.defender;
    if (grade >= 10) {
        ReportDamageLog(defender, grade, value);
        return;
    }
    // A blocked tactic is logged without a number, although its reduced damage is still applied in
    // Execute.
    if (IsPlayerForceInvolved())
        GetDisplayRequests().AddMapLog(DisplayText(9974, {GetDefenderBestBySkill()}), 1, defender->GetSquare(), defender);
}

void CHeihouExec::ReportRescue(CPersonData* captive)
{
    CUnitData* attacker = m_context.attacker;
    IDisplayRequests& display = GetDisplayRequests();
    // The message is queued whoever fights; the player's part in it only changes the text and kind
    // of the log entry.
    display.QueueMapMessage(DisplayText(10772, {m_actor, captive}), m_actor, attacker, 0, 0, 0);
    if (attacker->IsPlayerForce() || m_context.defender->IsPlayerForce())
        display.AddMapLog(DisplayText(9967, {captive, m_actor}), 1, attacker->GetSquare(), attacker);
    else
        display.AddMapLog(DisplayText(9968, {captive, m_actor}), 2, attacker->GetSquare(), nullptr);
}

void CHeihouExec::FreeRescuedCaptive(CPersonData* captive)
{
    // Called after the exchange, so the defender may be gone by now. A null captive is the usual
    // case and ends here.
    if (!IsGameObjectValid(captive) || m_defenderDestroyed || !IsGameObjectValid(m_context.defender))
        return;
    captive->ReturnToForce(nullptr);
    BroadcastToOtherMapObjects(-1, captive, 0);
}

void CHeihouExec::WoundOfficer(CPersonData* victim, int level)
{
    // The exchange may have killed the victim or destroyed a unit; no wound is then added or
    // logged.
    if (!IsGameObjectValid(victim) || victim->GetStatus() == kPersonDead || m_attackerDestroyed
        || m_defenderDestroyed)
        return;
    InjurePerson(victim, level, false);
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    const bool playerD = defender->IsPlayerForce() != FALSE;
    if (attacker->IsPlayerForce() || playerD) {
        const int h = std::min(7, limadd(victim->GetHealth(), level, 7));
        const int state = h == 0 ? 0 : h <= 4 ? 1 : 2;
        // The defender's view wins when both sides belong to the player: the text then names the
        // victim first, and the entry is tied to the defender.
        DisplayText text = playerD ? DisplayText(9969, {victim, m_actor}) : DisplayText(10119, {m_actor, victim});
        text.WithText(0, GetHealthStateName(state));
        GetDisplayRequests().AddMapLog(text, 1, attacker->GetSquare(), playerD ? defender : attacker);
    }
    // Outside the player test, so officers of other forces can die as well. It comes last, after
    // the wound has been logged.
    victim->TryDieInTactic(level);
}

void CHeihouExec::Execute()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // The actor goes in first: the speeches treat place 0 as his, and the critical roll needs him
    // when nobody joins.
    m_participants.Add(m_actor);
    const int grade = RollEffectGrade();
    // A garrison fights through the actor alone, without joiners.
    if (!IsFacilityGarrison(attacker)) {
        CPersonList members;
        members.CopyFrom(attacker->GetMemberList());
        for (auto pos = members.GetHeadPosition(); pos;) {
            CPersonData* member = PersonAt(CPersonList::GetNext(pos));
            if (member && member != m_actor && IsJoiner(member))
                m_participants.Add(member);
        }
    }
    // Captive and victim are chosen while both units are still whole, for the display needs them.
    // Their fate takes effect only after the exchange.
    CPersonData* captive = PickRescuedCaptive(grade);
    int level = 0;
    CPersonData* victim = PickWoundedOfficer(grade, level);
    const bool adjacent = attacker->IsWithinReach(defender, 1) != FALSE;
    const bool critical = RollCritical();
    if (critical && m_actor->IsPlayerForce() && m_tactic <= 11)
        AddGuidanceNotice(m_actor, m_tactic + 4);
    // The last argument is the durability of the defending base, or -1 when the defender is no
    // garrison or has no base.
    const std::int64_t damage = HardTacticDamage(CalcCombatDamage(critical, grade), attacker->GetTroopCount(),
        attacker->GetLeaderLeadership(), m_tactic, attacker->GetEffectiveFormationIndex(),
        IsFacilityGarrison(defender) && defender->GetBase() ? defender->GetBase()->GetDurability() : -1);
    // For display the damage is capped at the troops the defender has; ApplyExchange gets the full
    // figure.
    const std::int64_t shown = std::min<std::int64_t>(damage, ExchangeTroopsOf(defender));
    // All reporting comes before ApplyExchange, while both units still have their square, leader
    // and members.
    if (IsShownToPlayer()) {
        ReportStart();
        ShowParticipantSpeeches();
        if (GetGameConfig().TestEditionFlag(kPresentationFlagBit)) {
            // Damage is limited to the largest int before the cast, since the 64-bit value could
            // otherwise turn into a wrong number.
            QueueZoomIn(HeihouSideObject(attacker), HeihouSideObject(defender), m_tactic,
                static_cast<int>(std::min<std::int64_t>(damage, 0x7FFFFFFF)), static_cast<int>(shown), adjacent,
                grade > 1, critical, victim != nullptr);
            if (victim) {
                Speak(m_actor, DisplayText(6687, {m_actor, victim}));
                QueueNotify(kNotifyBattle17);
                // The three lines match the levels PickWoundedOfficer gives: 7, 4 and 1.
                const int line = level == 7 ? 6688 : level == 4 ? 6689 : 6690;
                Speak(victim, DisplayText(line, {victim, m_actor}));
            }
            QueueNotify(kNotifyBattle18);
            ShowCounterSpeech(grade);
            QueueNotify(kNotifyBattleEnd);
        }
        ReportResultLog(grade, shown);
        if (captive)
            ReportRescue(captive);
    }
    // A garrison puts only the actor on cooldown, for 3; in a field unit the joiners are passed
    // along too.
    if (IsFacilityGarrison(attacker))
        m_actor->SetTacticCooldown(3);
    else
        SetRestCounters(m_participants, m_actor);
    // Officers can die in the exchange itself only on a critical strike with the option switched
    // on.
    const bool mayKill = critical && (GetGameProgress().GetVXOptions() & kOfficersMayDie) != 0;
    // The attacker's loss comes unchanged from the context; the tactic strengthens only the blow
    // to the defender.
    ApplyExchange(attacker, defender, m_context.attackerLoss, damage, grade, mayKill);
    FreeRescuedCaptive(captive);
    WoundOfficer(victim, level);
    LearnFromHeihou();
}

// The duel: a challenger of the acting unit against the enemy's champion,
// each with a team of volunteers, up to five rounds of blows. The whole fight
// is decided here and written into a duel script for the map; morale,
// deaths, captures and wounds are applied at once.
#include <algorithm>
#include <vector>

#include "commands/tactics/HeihouJournal.h"
#include "commands/tactics/HeihouTactics.h"
#include "game/display/DisplayRequests.h"
#include "game/turn/ValueReports.h"
#include "map/anime/IkkiScript.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/mfc/String.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// An upper bound: the duel ends sooner when a side has lost its fighter and has no member left to
// send in.
constexpr int kRounds = 5;
constexpr int kFullHp = 100;
// A round in which neither fighter can land a blow ends undecided after so
// many blows (it cannot happen with fair rolls; it keeps a scripted run finite).
constexpr int kMostBlowsInARound = 200;
constexpr WORD kOfficersMayDie = 0x10;
// The low half of a person's spare word carries his war for the length of the duel. The round
// winner mark shares the same word, so it must stay outside these bits or the wars compared at the
// end would be wrong.
constexpr DWORD kWarMask = 0xFFFF;

int War(const CPersonData* person)
{
    return person->GetAbility(kAbilityWar);
}

CPersonData* PersonAt(CGameData* record)
{
    return DowncastGameObject<CPersonData>(record);
}

// The line into the script on the side, composed now.
void AddLine(CIkkiScript& script, int side, const DisplayText& text)
{
    const CString line = ComposeDisplayText(text);
    script.AddMessage(side, static_cast<const char*>(line));
}

// The script entry starts at the same stamina that Execute gives a fighter who steps in, so the
// numbers shown and the numbers fought begin alike.
void AddFighter(CIkkiScript& script, int side, CPersonData* person)
{
    script.AddEntry(side, person->GetFaceNumber(), person->GetFullName(), War(person), person->IsFemale() ? 1 : 0,
        person->GetHealthGrade(), kFullHp);
}

// One side of the duel while it is fought.
struct DuelSide {
    // Raw pointers to records and lists owned elsewhere: the team points at the task's own
    // m_participants or m_second, which must outlive the fight.
    CUnitData* unit = nullptr;
    CPersonList* team = nullptr;
    // Runs one ahead of the standing fighter; null means that nobody is left to replace him.
    CGameDataList::Position next = nullptr; // the next member to step in
    CPersonData* fighter = nullptr; // standing, or null
    int hp = 0;
    // Named in the line of the member who replaces him, because by then the fighter pointer
    // already belongs to the new man.
    CPersonData* lastLoser = nullptr;
    CPersonList losers;
    bool started = false;
};

// One decided round. The same person can stand in several pairs as winner, and he can be the loser
// of a later one.
struct DuelPair {
    CPersonData* winner;
    CPersonData* loser;
};

void FreeDuelScript(CIkkiScript* script)
{
    delete script;
}

// The duels are made here: a script that no view takes is freed here too.
[[maybe_unused]] const bool g_deleterInstalled = (SetDuelScriptDeleter(&FreeDuelScript), true);

} // namespace

// The follow-up argument is left unnamed and 0 is handed to the base, so a duel does not count as
// a follow-up whatever the caller passes.
CHeihouIkkiExec::CHeihouIkkiExec(CTask* parent, CPersonData* challenger, const HeihouContext& context, int)
    : CHeihouExec(parent, challenger, kHeihouDuel, context, 0)
{
}

// The head is the strongest candidate only after the list has been sorted by war, so callers sort
// first. Once Execute has formed the teams, the head is the champion because he was put there.
CPersonData* CHeihouIkkiExec::GetChampion() const
{
    return PersonAt(m_second.GetHead());
}

bool CHeihouIkkiExec::IsDuelDefender(CPersonData* person)
{
    return IsGameObjectValid(person) && person->GetHealth() == 0 && person->GetFormationRow() == 0;
}

// The fixed conditions come first, so a member who fails one costs no roll. The chance is the
// relation bonus plus a part that falls with the compatibility distance c. For c = 2 that part is
// 15 + 25 = 40, and 60 when the unit has formation index 2. From c = 5 on it stays at 25, or 37
// with the formation.
bool CHeihouIkkiExec::IsDuelTeammate(CPersonData* person, CPersonData* reference)
{
    if (!IsGameObjectValid(person) || person->GetFormationRow() != 0 || person->GetTacticCooldown() > 0
        || person->GetHealth() > 0 || person->TestFlags(0x1000))
        return false;
    const int c = person->GetCompatibilityDistance(reference);
    CUnitData* unit = DynamicDowncast<CUnitData>(reference->GetUnit());
    const int m = unit && unit->HasFormationIndex(2) ? 3 : 2;
    return kakuritsu(HeihouRelationBonus(reference, person) + (std::max(0, (5 - c) * 5) + 25) * m / 2, 11, 1) != 0;
}

// The roll stands last, so it is drawn only for a person whom no exemption covers. The round
// winner mark protects a team member who won a round and stood into the next one. It is read from
// the spare word, so this must run before Execute clears those words.
bool CHeihouIkkiExec::MayDieInDuel(CPersonData* person)
{
    const int mode = GetCurrentGameMode();
    return mode != 2 && mode != 9 && (GetGameProgress().GetVXOptions() & kOfficersMayDie) != 0
        && !(person->GetSpareWord() & kRoundWinner) && !person->IsForceMarked()
        && person->GetStatus() != kPersonRuler && !person->TestFlags(CPersonData::kFlagUnitLeader)
        && person->GetHighestBaseAbility() < HardDeathExemptAbility()
        && kakuritsu(HardDuelDeathChance(War(person)), 11, 1);
}

// The chance falls as war rises and is capped at 60: an effect of 90 gives 30, an effect of 50
// would give 70 and is cut to 60. The status test matters because the death rolls go over the same
// team just before.
bool CHeihouIkkiExec::MayBeCapturedInDuel(CPersonData* person)
{
    return person->GetStatus() != kPersonDead && GetCurrentGameMode() != 9
        && !(person->GetSpareWord() & kRoundWinner) && !person->IsForceMarked()
        && !person->TestFlags(CPersonData::kFlagUnitLeader) && !person->HasItemOfKind(0)
        && kakuritsu(std::min(60, 120 - AbilityToEffectHigh(War(person))), 11, 1);
}

// Decides one blow and returns its uncapped damage; the caller subtracts it. The result is 0 for a
// miss, 1 for a plain blow, 2 for a double blow and 3 for a wounding one. The rolls are made in
// the order miss, wound, double, so each later chance applies only to what the earlier ones left.
int CHeihouIkkiExec::DuelBlow(CPersonData* striker, CPersonData* target, int strikerHp, int targetHp, int& result)
{
    const int ws = War(striker);
    const int wt = War(target);
    const int d = ws - wt;
    const int ns = striker->GetPersonNumber();
    const int nt = target->GetPersonNumber();
    // The target's personality and a weaker striker raise the chance to miss. With war 90 against
    // 80 and a target personality of 2 it is 4 + 2 - 2 = 4.
    int miss = std::min(8, 2 * target->GetPersonality() + 2 - d / 5);
    if ((nt == 3 || nt == 9) && wt - ws >= 20)
        miss = 40;
    if (kakuritsu(miss, 11, 1)) {
        result = 0;
        return 0;
    }
    const int limit = ns == 3 && d >= 20 ? 33 : 22;
    // Equal fighters start from 20. The difference in effect moves that by a third, between 5 and
    // the limit, so a lead of 6 already reaches the usual 22. The random part widens as the
    // striker weakens: its argument is 2 at 100 hp and 6 at 20 hp.
    const int base = std::min(limit, std::max(5, (AbilityToEffectHigh(ws) - AbilityToEffectHigh(wt)) / 3 + 20))
        + rnd((100 - strikerHp) / 20 + 2, 11, 1);
    const int ps = striker->GetPersonality();
    // With a war lead of 5 and personality 3 the chance is 4 + 2 = 6. The wound goes straight into
    // the person's health, capped at 7, and remains after the duel. A striker who is behind hits
    // harder: at 40 hp against 100 with a base of 20 he deals 30 + 60 = 90.
    if (kakuritsu(std::min(8, 4 * d / 5 + 2 * (4 - ps)), 11, 1)) {
        result = 3;
        const int health = std::min(7, target->GetHealth() + rnd(2 + (d >= 0 ? 1 : 0), 11, 1) + 1);
        target->SetHealth(health, true);
        return std::max((targetHp - strikerHp) / 2, 10) + 3 * base;
    }
    const int doubleLimit = ns == 4 && d >= 20 ? 24 : 12;
    // A striker of personality 1 with a war lead of 10 has 9 + 2 = 11, just under the usual limit
    // of 12.
    if (kakuritsu(std::min(doubleLimit, 3 * (4 - ps) - (wt - ws) / 5), 11, 1)) {
        result = 2;
        return 2 * base;
    }
    result = 1;
    return base;
}

// Besides testing, this fills m_second with the defenders fit to duel and leaves them there sorted
// by war; Execute picks the champion from that list. It is emptied first so that a repeated test
// does not pile up candidates.
bool CHeihouIkkiExec::CanFire()
{
    if (!CHeihouExec::CanFire())
        return false;
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    if (attacker->IsOnWater() || defender->IsOnWater())
        return false;
    m_second.RemoveAll();
    for (auto pos = defender->GetMemberList().GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        if (IsDuelDefender(person))
            m_second.Add(person);
    }
    if (m_second.IsEmpty() || IsFacilityGarrison(defender) || !attacker->IsWithinReach(defender, 1))
        return false;
    int frontRow = 0;
    for (auto pos = attacker->GetMemberList().GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        frontRow += person && person->GetFormationRow() == 0 ? 1 : 0;
    }
    const int f = attacker->GetEffectiveFormationIndex() == 3 ? 2 : 1;
    // Four front row members give 12, or 24 in formation 3. With nobody in the front row the
    // chance is 0.
    if (!kakuritsu(frontRow * f * 3, 11, 1))
        return false;
    m_second.SortByKey(CPersonList::KeyWar, 0);
    CPersonData* champion = GetChampion();
    // Personality decides how strong a champion the challenger dares to face: at war 80 a
    // personality of 0 accepts up to 86, 2 accepts up to 80 and 4 only up to 74.
    return War(m_actor) + 6 - 3 * m_actor->GetPersonality() >= War(champion);
}

void CHeihouIkkiExec::Execute()
{
    CUnitData* attacker = m_context.attacker;
    CUnitData* defender = m_context.defender;
    // The candidates are normally left by CanFire; when the list is empty they are gathered here
    // by the same rule, so Execute does not depend on the test having run.
    if (m_second.IsEmpty())
        for (auto pos = defender->GetMemberList().GetHeadPosition(); pos;) {
            CPersonData* person = PersonAt(CPersonList::GetNext(pos));
            if (IsDuelDefender(person))
                m_second.Add(person);
        }
    m_second.SortByKey(CPersonList::KeyWar, 0);
    CPersonData* challenger = m_actor;
    CPersonData* champion = GetChampion();
    if (!champion)
        return;
    // From here on the list holds the champion's team instead of the candidates, so the champion
    // has to be picked before it is emptied.
    m_second.RemoveAll();
    // The teams: volunteers by war, the challenger and the champion at their
    // heads. Every member rolls in member order, the head too; the head
    // leads his team whatever his own roll gave.
    auto formTeam = [this](CPersonList& team, CUnitData* unit, CPersonData* head) {
        CPersonList members;
        members.CopyFrom(unit->GetMemberList());
        for (auto pos = members.GetHeadPosition(); pos;) {
            CPersonData* person = PersonAt(CPersonList::GetNext(pos));
            const bool volunteers = person && IsDuelTeammate(person, head);
            if (volunteers && person != head)
                team.Add(person);
        }
        team.SortByKey(CPersonList::KeyWar, 0);
        team.AddHead(head);
        for (auto pos = team.GetHeadPosition(); pos;) {
            CPersonData* person = PersonAt(CPersonList::GetNext(pos));
            // A plain assignment, so it also drops any round winner mark left in the word.
            person->SetSpareWord(static_cast<DWORD>(War(person)) & kWarMask);
        }
    };
    formTeam(m_participants, attacker, challenger);
    formTeam(m_second, defender, champion);

    CForceData* challengerForce = challenger->GetForce();
    CForceData* championForce = champion->GetForce();
    const bool playerA = challengerForce && challengerForce->IsPlayerForce();
    const bool playerD = championForce && championForce->IsPlayerForce();
    // Built even when nobody will watch, since the fight is decided while it is written. It is
    // owned here until it is either queued for the map or deleted below.
    auto* script = new CIkkiScript(true);
    CSquareData* square = defender->GetSquare();
    // The second value is 2 when both forces are players, 1 when only the champion's is, and 0
    // otherwise. Missing forces or an invalid square fall back to fixed values.
    script->SetHeader(1, playerA && playerD ? 2 : playerD ? 1 : 0,
        IsGameObjectValid(square) ? square->GetTerrainClass() : 0,
        DayCountToSeason(GetGameProgress().GetDayCount()), rnd(8, 11, 1),
        challengerForce ? challengerForce->GetColor() : 0, challengerForce ? challengerForce->GetStateTitleEmblem() : -1,
        championForce ? championForce->GetColor() : 1, championForce ? championForce->GetStateTitleEmblem() : -1);

    DuelSide sides[2];
    sides[0].unit = attacker;
    sides[0].team = &m_participants;
    sides[0].next = m_participants.GetHeadPosition();
    sides[1].unit = defender;
    sides[1].team = &m_second;
    sides[1].next = m_second.GetHeadPosition();
    std::vector<DuelPair> pairs;
    CPersonData* defenderLeader = StandInPerson(defender->GetLeader());
    for (int round = 0; round < kRounds; ++round) {
        bool ended = false;
        for (int s = 0; s < 2 && !ended; ++s) {
            DuelSide& side = sides[s];
            // The survivor of the last round stays in, rests for 20 hp up to the full 100 (37
            // becomes 57, 90 becomes 100) and gets the mark that spares him from death and
            // capture. Side 0 is handled first, so its fighter has already rested when side 1
            // turns out to have nobody left.
            if (side.fighter) {
                side.hp = std::min(kFullHp, side.hp + 20);
                side.fighter->SetSpareWord(side.fighter->GetSpareWord() | kRoundWinner);
                continue;
            }
            if (!side.next) {
                ended = true;
                break;
            }
            side.fighter = PersonAt(CPersonList::GetNext(side.next));
            side.hp = kFullHp;
            AddFighter(*script, s, side.fighter);
            // Null while the first challenger steps in, because side 1 has no fighter yet; his
            // line therefore names the defending leader instead.
            CPersonData* enemy = sides[1 - s].fighter;
            if (!side.started && s == 0)
                AddLine(*script, 0, DisplayText(6995, {side.fighter, defenderLeader, challengerForce}));
            else if (!side.started)
                AddLine(*script, 1, DisplayText(7029, {side.fighter, enemy, championForce}));
            else
                AddLine(*script, s, DisplayText(6995, {side.fighter, side.lastLoser, enemy}));
            side.started = true;
        }
        if (ended)
            break;
        // Collects everyone who actually fought, once each, for the rest counters set after the
        // fight.
        for (DuelSide& side : sides)
            if (!m_third.Contains(side.fighter))
                m_third.Add(side.fighter);
        script->AddReady();
        // The challenger's side strikes first in every round, whoever won the last one.
        int striker = 0;
        for (int blow = 0; blow < kMostBlowsInARound; ++blow, striker = 1 - striker) {
            DuelSide& hitting = sides[striker];
            DuelSide& hit = sides[1 - striker];
            int result = 0;
            // Capped at the hp left, so hp stops at 0 and the script shows what was really taken:
            // a blow of 45 against 30 hp counts as 30.
            const int damage
                = std::min(DuelBlow(hitting.fighter, hit.fighter, hitting.hp, hit.hp, result), hit.hp);
            hit.hp -= damage;
            // Double and wounding blows bring a remark for certain. A miss brings the first with a
            // chance of 8 and, failing that, the second with a chance of 4. A plain blow brings
            // none.
            int line = 0;
            if (result == 2 || (result == 0 && kakuritsu(8, 11, 1)))
                line = 7134;
            else if (result == 3 || (result == 0 && kakuritsu(4, 11, 1)))
                line = 7148;
            if (line)
                AddLine(*script, striker, DisplayText(line, {hitting.fighter}));
            // Written after the blow has been applied, so the health grade already includes a
            // fresh wound.
            script->AddExchange(striker, result, damage, War(hit.fighter), hit.fighter->GetHealthGrade());
            if (hit.hp < 1) {
                CForceData* fallenSide = striker == 0 ? championForce : challengerForce;
                AddLine(*script, striker, DisplayText(7057, {hitting.fighter, hit.fighter, fallenSide}));
                pairs.push_back({hitting.fighter, hit.fighter});
                hit.losers.Add(hit.fighter);
                hit.lastLoser = hit.fighter;
                // The empty place makes the next round call in a replacement, so it is cleared
                // last, after the lines and the pair have used the pointer.
                hit.fighter = nullptr;
                break;
            }
            const int reaction = result == 2 ? 7141 : result == 3 ? 7155 : result == 0 ? 7162 : 0;
            if (reaction)
                AddLine(*script, 1 - striker, DisplayText(reaction, {hit.fighter}));
        }
    }

    // The text has to be taken now, because the script is given away or deleted right after.
    if (HeihouJournal* journal = GetHeihouJournal())
        journal->duelScripts.push_back(DescribeDuelScript(*script));
    if (IsShownToPlayer()) {
        ReportStart();
        GetDisplayRequests().ShowNarration(
            DisplayText(7133, {challenger, StandInPerson(attacker->GetLeader()), champion, defenderLeader}), 170, 27);
        QueueDuel(HeihouSideObject(attacker), HeihouSideObject(defender), script);
    } else {
        delete script;
    }
    // Lower morale means a longer rest: an effect of 80 gives 20 / 10 + 5 = 7, an effect of 50 or
    // less gives 10. This runs before the captures and morale changes below, so it uses the morale
    // the duel was fought with.
    for (auto pos = m_third.GetHeadPosition(); pos;) {
        CPersonData* person = PersonAt(CPersonList::GetNext(pos));
        CUnitData* unit = person ? DynamicDowncast<CUnitData>(person->GetUnit()) : nullptr;
        const int morale = unit ? unit->GetMorale() : 0;
        if (person)
            person->SetTacticCooldown(std::min(10, (100 - AbilityToEffectHigh(morale)) / 10 + 5));
    }
    // Side 0 is asked first, so it wins if both still stand after the last round. With -1 no
    // morale, deaths, captures or further wounds follow.
    const int winnerSide = sides[0].fighter && sides[0].hp > 0 ? 0 : sides[1].fighter && sides[1].hp > 0 ? 1 : -1;
    if (winnerSide >= 0) {
        DuelSide& won = sides[winnerSide];
        DuelSide& lost = sides[1 - winnerSide];
        // Between 10 and 30, by the hp the winner has left: 60 hp gives 22.
        const int amount = won.hp / 5 + 10;
        // Both forces are read before anyone dies or is captured, so the later logs name the sides
        // as they were in the fight.
        CForceData* wonForce = won.unit->GetForce();
        CForceData* lostForce = lost.unit->GetForce();
        IDisplayRequests& display = GetDisplayRequests();
        for (const DuelPair& pair : pairs) {
            CForceData* winnerForce = pair.winner->GetForce();
            CForceData* loserForce = pair.loser->GetForce();
            if (winnerForce && winnerForce->IsPlayerForce())
                display.AddMapLog(DisplayText(10098, {pair.winner, pair.loser}), 1, attacker->GetSquare(), winnerForce);
            if (loserForce && loserForce->IsPlayerForce())
                display.AddMapLog(DisplayText(10099, {pair.loser, pair.winner}), 1, attacker->GetSquare(), loserForce);
        }
        const bool lostIsPlayer = lostForce && lostForce->IsPlayerForce();
        const bool wonIsPlayer = wonForce && wonForce->IsPlayerForce();
        // Those killed or captured below; the wound loop skips them.
        CPersonList fallen;
        CPersonList losingTeam;
        // The whole losing team, so members who had not yet stepped in face the death and capture
        // rolls too.
        losingTeam.CopyFrom(*lost.team);
        // Only a duel with a player's officer kills.
        if (playerA || playerD) {
            for (auto pos = losingTeam.GetHeadPosition(); pos;) {
                CPersonData* person = PersonAt(CPersonList::GetNext(pos));
                if (!person || !MayDieInDuel(person))
                    continue;
                display.AddMapLog(DisplayText(10141, {person}), 1, won.unit->GetSquare(), lostForce);
                AddChronicleEntryIfPlayer(87, wonForce, lostForce, person->GetPersonNumber());
                display.ShowNarration(DisplayText(7167, {person}), 169, 27);
                person->Die(true, true, true);
                fallen.Add(person);
            }
        }
        if (!won.unit->IsForceMarked()) {
            for (auto pos = losingTeam.GetHeadPosition(); pos;) {
                CPersonData* person = PersonAt(CPersonList::GetNext(pos));
                if (!person || !MayBeCapturedInDuel(person))
                    continue;
                person->BecomeCaptive(won.unit, true);
                fallen.Add(person);
                if (lostIsPlayer)
                    display.AddMapLog(DisplayText(9977, {person, wonForce}), 1, lost.unit->GetSquare(), lostForce);
                else if (wonIsPlayer)
                    display.AddMapLog(DisplayText(10116, {person}), 1, won.unit->GetSquare(), wonForce);
            }
        }
        // Beaten fighters of both sides are wounded, including those of the winning side, who face
        // no death or capture roll.
        for (DuelSide& side : sides) {
            for (auto pos = side.losers.GetHeadPosition(); pos;) {
                CPersonData* person = PersonAt(CPersonList::GetNext(pos));
                if (!person || fallen.Contains(person))
                    continue;
                InjurePerson(person, 7, false);
                CForceData* force = side.unit->GetForce();
                if (force && force->IsPlayerForce())
                    display.AddMapLog(DisplayText(9976, {person}), 1, side.unit->GetSquare(), force);
            }
        }
        // Both changes are limited by the unit's own morale. With an amount of 22, a winner at 15
        // gains 15 and a loser at 15 drops to 0 and not below.
        ChangeUnitValueWithMessage(lostForce, won.unit, std::min(won.unit->GetMorale(), amount), true);
        ChangeUnitValueWithMessage(wonForce, lost.unit, -std::min(lost.unit->GetMorale(), amount), true);
        // The duel does not go through ApplyExchange, so it has to set the destroyed flag itself.
        if (lost.unit->GetMorale() < 1) {
            QueueHideUnit(lost.unit, lost.unit);
            lost.unit->CheckDestroyed(false, HeihouSideObject(won.unit), nullptr, false);
            (winnerSide == 0 ? m_defenderDestroyed : m_attackerDestroyed) = true;
        }
        // A winner who has since died and had beaten a stronger opponent
        // gains war (each winner once); the war words still hold the war at
        // the start of the duel.
        CPersonList examined;
        for (const DuelPair& pair : pairs) {
            if (examined.Contains(pair.winner))
                continue;
            examined.Add(pair.winner);
            const DWORD warWinner = pair.winner->GetSpareWord() & kWarMask;
            const DWORD warLoser = pair.loser->GetSpareWord() & kWarMask;
            if (pair.winner->GetStatus() == kPersonDead && warWinner < warLoser)
                pair.winner->TryRaiseAbility(kAbilityWar, true);
        }
    }
    // The spare word is only borrowed. It is cleared whether or not the duel had a winner, once
    // the marks and wars have been read for the last time.
    for (CPersonList* team : {&m_participants, &m_second})
        for (auto pos = team->GetHeadPosition(); pos;)
            if (CPersonData* person = PersonAt(CPersonList::GetNext(pos)))
                person->SetSpareWord(0);
}

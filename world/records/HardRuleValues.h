// The values the game's rules take while the companion tool is linked. Each
// answers the game's own value while the tool's rules are inactive, so an
// unlinked game plays exactly as without them.
#pragma once

#include <cstdint>

// --- officers ------------------------------------------------------------

// An officer whose highest base ability reaches this bound never dies in
// battle or in a duel.
int HardDeathExemptAbility();
// The chance in percent that an officer of current war w dies in a duel.
int HardDuelDeathChance(int war);
// How many soldiers may be raised to officers at once (gameLimit unlinked;
// none while linked unless the tool trains soldiers).
int HardSoldierLimit(int gameLimit);
// The chance in percent that a base ability of value b grows.
int HardAbilityGrowthChance(int baseValue, bool playerOfficer);
// The proficiency gain n at the current proficiency of the group.
int HardProficiencyGain(int gain, int current);
// The tool's officer table has a row per person of the world's person table
// (the person's index, not his person number); persons from row 800 on,
// the officers made from soldiers, have none.
//
// The highest proficiency the officer of the row may reach in the group.
int HardProficiencyCap(int officerRow, int group);
// The mark an officer's sheet shows for a tactic group: "○" when he has
// mastered it, "◎" when besides the tool's officer table gives him its top
// level in the group; none when he has not mastered it.
const char* HardTacticGroupMark(int officerRow, int group, bool mastered);
// The pay an officer without a title draws.
int HardUntitledPay();
// The cap of a base ability that a search encounter raises.
int HardSearchAbilityCap();

// The most troops a facility holds: a city (its index given) by the tool's
// city table, any other facility (index -1) 250,000.
int HardMaxTroops(int cityIndex, int gameMax);
// The most wounded a facility's garrison keeps: half its troop cap while
// linked.
int HardFacilityWoundedCap(int maxTroops, int gameCap);
// The k-th city (0..7) of the city's attack-relation row while linked; -1
// for none, for the city itself, and unlinked.
int HardAttackRelation(int cityIndex, int k);
// Whether a source of the city with the given troops lies within the
// tool's attack days of its target (30 days for 3000 troops or fewer).
bool HardSourceWithinAttackDays(int cityIndex, int troops, int days);
// The intimacy of the officers of two rows of the officer table: linked, the
// tool's pair table replaces the game's, whose value is given; 0 without a
// pair.
int HardPairIntimacy(int a, int b, int gameValue);
// The highest public order of the city.
int HardCityOrderMax(int cityIndex, int gameMax);

// A strategist's judgement accuracy in percent from his intelligence while
// the tool is linked; a computer force's strategist judges a little better.
int HardJudgementAccuracy(int intelligence, bool playerStrategist);

// --- battle --------------------------------------------------------------

// A tactic's damage after the tool's chain: the attacking unit's troops and
// its leader's leadership, the ranged-tactic cut against a facility of the
// given durability (facilityDurability < 0: the target is a unit), and the
// damage coefficient.
std::int64_t HardTacticDamage(std::int64_t damage, int troops, int leadership, int tactic, int formation,
    int facilityDurability);
// The firing chance p of a tactic from a unit of the given morale.
int HardTacticFireChance(int chance, int morale);
// The tactic chance factor of a unit of n officers (game table's value given).
int HardOfficerCountFactor(int officers, int gameFactor);
// The chance in percent that a defender whose best proficiency leads the
// actor's by the given amount blocks the tactic.
int HardBlockChance(int proficiencyLead);
// Whether a member holding joinerTactic joins a unit's tactic: the same
// tactic, or with the tool's chaining rule one of the same group.
bool HardTacticsChain(int joinerTactic, int tactic);
class CPersonData;
// Whether the officer drawn to fire from a ship formation may fire: one
// fitted for the ship's tactics always, another one time in two under the
// tool's naval rule.
bool HardNavalOfficerMayFire(int formation, const CPersonData* officer);
// The reach in squares of a unit in the formation: while linked, the tool's
// formation table gives it for the first 27 formations; else the game's
// own by the formation's class.
int HardFormationReach(int formation, int gameReach);
// The formation a computer unit of a group sent against the player takes
// in place of the one chosen: under the tool's option formation 0 turns to
// 18 with a chance of 15 percent, formation 2 to 16 with one of 10; a unit
// whose fixed alternate bit is set takes 19 and 17 instead.
int HardBarbarianFormation(int formation, bool alternate);
// Whether an officer who has just fired the tactic gets the tool's second
// tactics: with the option, after a tactic of groups 6 to 8 by an officer
// whose war and a half reaches his intelligence.
bool HardQueuesSecondTactics(const CPersonData* officer, int firedTactic);
// The chance in percent that the next queued second tactic is taken after
// `tried` of them have been tried.
int HardSecondTacticChance(int tried);
// Discord's success chance against an officer of the given compatibility
// distance to his own ruler: lower for one close to him under the tool's
// compatibility option.
int HardDiscordChance(int chance, int distanceToRuler);
// The chance that a refused recruiter still wins a point of loyalty, from
// the target's distance to the recruiting ruler.
int HardRecruitLoyaltyChance(int distanceToRuler);
// The divisor that turns losses into wounded (gameDivisor 10).
int HardWoundedDivisor(bool facility, int gameDivisor);
// The numerator of durability in a facility's defence against normal attacks.
int HardDurabilityDefenceShare(int gameShare);
// Durability damage d to a facility of durability left: while linked, every
// facility but the obstacles that follow their city (cities included) keeps
// at least 1 unless the tool lets durability bring it down.
std::int64_t HardDurabilityDamage(std::int64_t damage, std::int64_t durability, bool cityFacility);
// The fire attack's divisor of durability damage, chance that provisions
// burn, and provisions burnt from the product the game divides by 2000.
int HardBurnDurabilityDivisor(int gameDivisor);
int HardBurnProvisionsChance(int gameChance);
std::int64_t HardBurntProvisions(std::int64_t product);

// --- economy and map -----------------------------------------------------

class CForceData;
enum HardResource { kHardFunds, kHardProvisions, kHardConscripts };
// The per-turn pass stores a main force's surplus funds (in 4096s, at most
// 112) and surplus provisions; the funds and provisions rules read them.
void HardStoreSurplus(int mainForceIndex, int fundsMeasure, int provisions);
// A city's growth multiplier (or the growth itself) cut by its owner's
// measure against the tool's split points; measure is the conscript measure
// for conscripts and unused otherwise. A city without an owner keeps it.
std::int64_t HardGrowthMultiplier(HardResource resource, const CForceData* owner, std::int64_t multiplier, int measure);
// A city's income product divided by 1000 the game's way, by multiplying
// with its fixed-point reciprocal of 1000; linked, that reciprocal is the
// multiplier the city's owner gets (above), so a doubled or cut income is
// rounded where the division falls, before the income's later terms.
std::int64_t HardThousandth(HardResource resource, const CForceData* owner, std::int64_t product);
// The pool a city keeps when amount is added to pool (capped by the game).
int HardRecruitPool(int pool, int amount, int cap);
// The loser's force total that divides seized supplies.
std::int64_t HardSeizeDivisor(std::int64_t total, bool receiverIsPlayer, bool facility);
// The year the panels show for game year y (below 0 it reads "前" and the
// number of years before).
int HardShownYear(int year);

// A person's year (of birth or first appearance) as his sheet shows it:
// shifted by the tool's year offset, without its sign.
int HardShownPersonYear(int year);

// --- fog of war --------------------------------------------------------------

class CMapObjectData;
// Whether the player may see the map object (the map id 0..1099 of a city,
// building or unit): always without the tool's fog. With it, an object is
// seen when it belongs to the player's main force, or when an object of
// that force holding 1024 troops or more has it within its sight.
bool HardIsSeenByPlayer(CMapObjectData* object);
// Whether the player's strategist of the given intelligence reports an
// attacker newly seen at one of the player's facilities: always without
// the tool's fog; with it, on a roll of his judgement accuracy times the
// tool's report coefficient over 6 percent.
bool HardStrategistReports(int intelligence);
// The troop figure shown for an object the player does not see: off by at
// most the tool's strength error in percent, the same while counter stays.
int HardShownTroops(int mapId, int troops, int counter);
// The object's troops as the player is shown them today.
int HardTroopsShownToPlayer(CMapObjectData* object);


/*
 * Answers the game's rule questions, each function choosing between the game's own value and one
 * from the hard rule settings. Callers pass in the game's value where it varies, and mostly get it
 * back when the rules are not active or the option is off. The functions keep no state apart from
 * the surplus table, which HardStoreSurplus fills and HardGrowthMultiplier reads, so the store
 * must run before the growth is worked out. The fog functions build on FogPlayerForce, whose null
 * answer means that nothing is hidden.
 */
#include "world/records/HardRuleValues.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/MapObjectData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

const CHardRules& Rules()
{
    return GetHardRules();
}

// The measures the per-turn pass last stored, by main force index, for the
// game being played: a new or loaded game starts without any.
struct SurplusTable {
    unsigned world = 0;
    int funds[gamelink::kHardCities] = {};
    int provisions[gamelink::kHardCities] = {};
};

SurplusTable& Surplus()
{
    static SurplusTable table;
    // A changed world generation empties the whole table before anyone reads or writes it, so
    // measures of one game never reach another.
    if (table.world != GetWorldGeneration()) {
        table = SurplusTable();
        table.world = GetWorldGeneration();
    }
    return table;
}

// How many of the three ascending split points from number first the
// measure q reaches.
int SplitsPassed(int q, int first)
{
    int passed = 0;
    // The number of the highest point reached is kept: points 100, 200 and 300 with q = 250 give
    // 2.
    for (int i = 0; i < 3; ++i)
        if (q >= Rules().Number(first + i, 0))
            passed = i + 1;
    return passed;
}

// The multiplier cut by the measure q against the split points: each point
// passed takes a quarter of it off, the quarter rounded down, so a cut
// reciprocal stays at or above its exact fraction (3/4 of 4000 thousandths
// stays 3).
std::int64_t CutBySplits(std::int64_t multiplier, int q, int first)
{
    return multiplier - SplitsPassed(q, first) * (multiplier / 4);
}

} // namespace

int HardDeathExemptAbility()
{
    return Rules().Option(hard::kAnyOfficerMayDie) ? 121 : 80;
}

// At setting 0, war 60 gives 20 and war 50 or less gives the cap of 30. There is no lower bound:
// war 90 gives -10.
int HardDuelDeathChance(int war)
{
    return std::min(30, 80 + 4 * Rules().Number(hard::kDuelDeath, 0) - war);
}

// Active rules without the training option give 0, not the game's limit.
int HardSoldierLimit(int gameLimit)
{
    if (!Rules().IsActive())
        return gameLimit;
    return Rules().Option(hard::kSoldierTraining) ? gameLimit : 0;
}

int HardAbilityGrowthChance(int baseValue, bool playerOfficer)
{
    if (!Rules().Option(hard::kGrowingAbilities))
        return 3;
    // The chance falls by one for each full 15 points above 35 but not below 1. A base of 80 gives
    // 5 - 3 = 2 for a player's officer and 3 for others.
    return std::max(5 - std::max(baseValue - 35, 0) / 15, 1) + (playerOfficer ? 0 : 1);
}

int HardProficiencyGain(int gain, int current)
{
    if (!Rules().Option(hard::kGrowingProficiency))
        return gain;
    // Gains shrink as proficiency rises: four thirds below 250, the plain gain below 500, two
    // thirds below 750, then one third. A gain of 10 at 600 becomes 6, and a gain of 1 from 500 on
    // rounds down to 0.
    const int k = std::clamp(4 - current / 250, 1, 4);
    return gain * k / 3;
}

namespace {

constexpr int kTopLevel = 3;
constexpr int kLevelGroups = 9; // the officer table's rows of two bits

// The officer's level in the group by the tool's officer table; 0 while
// unlinked and for rows the table does not hold.
int OfficerLevel(int officerRow, int group)
{
    if (!Rules().IsActive() || group < 0 || group >= kLevelGroups || officerRow < 0
        || officerRow >= gamelink::kHardOfficers)
        return 0;
    // Each group takes two bits from the low end up, so group 3 sits in bits 6 and 7 and a level
    // runs from 0 to 3.
    return static_cast<int>((Rules().Settings().officerLevels[officerRow] >> (2 * group)) & 3);
}

} // namespace

int HardProficiencyCap(int officerRow, int group)
{
    constexpr int kGameCap = 1000;
    constexpr int kTableGroups = 5;
    // Only groups 0 to 4 can have the raised cap; a negative group is turned away inside
    // OfficerLevel, which answers level 0.
    if (group >= kTableGroups || OfficerLevel(officerRow, group) != kTopLevel)
        return kGameCap;
    return Rules().Settings().proficiencyCap;
}

const char* HardTacticGroupMark(int officerRow, int group, bool mastered)
{
    if (!mastered)
        return "";
    return OfficerLevel(officerRow, group) == kTopLevel ? "◎" : "○";
}

int HardUntitledPay()
{
    return Rules().Number(hard::kUntitledPay, 1);
}

int HardSearchAbilityCap()
{
    return Rules().Option(hard::kHigherSearchCap) ? 115 : 100;
}

// The order of the tests matters: an index outside the city table gets the building figure even
// when the settings hold no city maxima. City entries count ten thousands, so 30 means 300000 and
// anything above 50 is held at 500000.
int HardMaxTroops(int cityIndex, int gameMax)
{
    constexpr int kBuildingTroops = 250000;
    constexpr int kMostTenThousands = 50;
    if (!Rules().IsActive())
        return gameMax;
    if (cityIndex < 0 || cityIndex >= gamelink::kHardCities)
        return kBuildingTroops;
    if (!Rules().Holds(gamelink::kCityMaximaPresent))
        return gameMax;
    return std::min<int>(Rules().Settings().citySoldiers[cityIndex], kMostTenThousands) * 10000;
}

int HardFacilityWoundedCap(int maxTroops, int gameCap)
{
    return Rules().IsActive() ? maxTroops / 2 : gameCap;
}

int HardAttackRelation(int cityIndex, int k)
{
    if (!Rules().IsActive() || cityIndex < 0 || cityIndex >= gamelink::kHardCities || k < 0 || k >= gamelink::kHardRelations)
        return -1;
    const int index = Rules().Settings().attackRelations[cityIndex][k];
    // An entry that is no city index, or that names the city itself, counts as no relation.
    return index < kCityCount && index != cityIndex ? index : -1;
}

bool HardSourceWithinAttackDays(int cityIndex, int troops, int days)
{
    constexpr int kSmallSource = 3000;
    constexpr int kSmallSourceDays = 30;
    if (!Rules().IsActive() || cityIndex < 0 || cityIndex >= gamelink::kHardCities)
        return true;
    // A source of 3000 troops or fewer gets a flat 30 days instead of its city's own limit; the
    // limit itself is still within reach.
    return days <= (troops <= kSmallSource ? kSmallSourceDays : Rules().Settings().attackDays[cityIndex]);
}

// The order of the two officers does not matter and the first matching pair decides. Under active
// rules a pair missing from the table gives 0, not the game's value.
int HardPairIntimacy(int a, int b, int gameValue)
{
    if (!Rules().IsActive())
        return gameValue;
    for (const gamelink::HardPair& pair : Rules().Settings().pairs)
        if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a))
            return pair.intimacy & 0xFF;
    return 0;
}

int HardCityOrderMax(int cityIndex, int gameMax)
{
    constexpr int kMostHundreds = 10;
    if (!Rules().Holds(gamelink::kCityMaximaPresent) || cityIndex < 0 || cityIndex >= gamelink::kHardCities)
        return gameMax;
    return std::min<int>(Rules().Settings().cityOrder[cityIndex], kMostHundreds) * 100;
}

// The pieces meet at their borders: x = 80 gives 70 by either formula and x = 90 gives 90. With
// the option, growth above 95 slows to a third, so 100 is reached only at 110. Anyone but the
// player's strategist is judged as 5 or 9 points more intelligent.
int HardJudgementAccuracy(int intelligence, bool playerStrategist)
{
    const bool sharper = Rules().Option(hard::kStrategistAt110);
    const int x = playerStrategist ? intelligence : intelligence + (sharper ? 9 : 5);
    if (x <= 80)
        return x - 10;
    if (x <= 90)
        return 2 * x - 90;
    if (x <= 95 || !sharper)
        return x;
    return 95 + (x - 95) / 3;
}

// --- battle --------------------------------------------------------------

std::int64_t HardTacticDamage(
    std::int64_t damage, int troops, int leadership, int tactic, int formation, int facilityDurability)
{
    if (!Rules().IsActive())
        return damage;
    constexpr int kFullTroops = 10000;
    if (troops < kFullTroops) {
        // sqr is a square root, so the factor reaches 1 at 10000 troops; 2500 troops give 50 /
        // 100, half the damage.
        if (Rules().Option(hard::kFewTroopsWeakenTactics))
            damage = sqr(std::max(0, troops)) * damage / 100;
    } else if (Rules().Option(hard::kTroopsLeadershipTactics)) {
        // The bonus is bounded by both leadership and troops. Leadership 80 with 15000 troops
        // gives x = 15000 and about 1.15 times the damage; leadership 60 or less gives x = 0 and
        // leaves it unchanged.
        const std::int64_t x = std::min<std::int64_t>(std::max(leadership - 60, 0) * 1000LL, troops);
        damage = ((x + 100000) / 16) * damage / 6250;
    }
    // Tactics 9 to 11 count as ranged except in formation 8; 6 to 8 count in any formation.
    const bool ranged = (tactic >= 6 && tactic <= 8) || (tactic >= 9 && tactic <= 11 && formation != 8);
    // A negative durability skips this cut. Otherwise the factor is in 2048ths: durability 512
    // leaves 1536 / 2048, three quarters, and from 1024 on half the damage remains.
    if (facilityDurability >= 0 && ranged && Rules().Option(hard::kLessRangedFacilityDamage))
        damage = damage * std::max(2048 - (facilityDurability & 0xFFFF), 1024) >> 11;
    // The setting is in tenths, so 10 keeps the damage and 12 adds a fifth.
    return damage * Rules().Number(hard::kTacticDamage, 10) / 10;
}

int HardTacticFireChance(int chance, int morale)
{
    // Morale 80 is neutral; 100 adds 20 and 60 takes 20 away, with no clamping here.
    return Rules().Option(hard::kMoraleTacticChance) ? chance + morale - 80 : chance;
}

int HardOfficerCountFactor(int officers, int gameFactor)
{
    if (officers < 1 || officers > 5)
        return gameFactor;
    // The settings for one to five officers must stay consecutive, since the count is used as an
    // offset.
    return Rules().Number(hard::kOfficerTacticChance + officers - 1, gameFactor);
}

int HardBlockChance(int proficiencyLead)
{
    constexpr int kGameDivisor = 20;
    constexpr int kMostBlockChance = 50;
    if (!Rules().IsActive())
        return proficiencyLead / kGameDivisor;
    // Clamping the setting keeps the divisor between 20 and 40. At setting 5 a lead of 605 gives
    // 600 / 30 = 20, where the game's own rule gives 30.
    const int v = std::clamp(Rules().Number(hard::kBlockChance, 5), 0, 10);
    const int x = std::max(0, proficiencyLead - 5);
    return std::min(kMostBlockChance, x / (40 - 2 * v));
}

// The same tactic chains with or without the option; different tactics need the option and a
// shared group.
bool HardTacticsChain(int joinerTactic, int tactic)
{
    if (joinerTactic == tactic)
        return true;
    if (!Rules().Option(hard::kSameTypeChain) || joinerTactic < 0)
        return false;
    const CHeihouData* a = GetHeihouByIndex(joinerTactic);
    const CHeihouData* b = GetHeihouByIndex(tactic);
    return IsGameObjectValid(a) && IsGameObjectValid(b) && a->GetGroup() == b->GetGroup();
}

int HardFormationReach(int formation, int gameReach)
{
    if (!Rules().Holds(gamelink::kFormationKindsPresent) || formation < 0 || formation >= gamelink::kHardFormations)
        return gameReach;
    return Rules().Settings().formationKinds[formation];
}

int HardBarbarianFormation(int formation, bool alternate)
{
    if (!Rules().Option(hard::kBarbarianFormations))
        return formation;
    // The formation is tested before the roll, so other formations draw no random number.
    if (formation == 0 && kakuritsu(15))
        return alternate ? 19 : 18;
    if (formation == 2 && kakuritsu(10))
        return alternate ? 17 : 16;
    return formation;
}

bool HardQueuesSecondTactics(const CPersonData* officer, int firedTactic)
{
    if (!Rules().Option(hard::kSecondTactic) || !IsGameObjectValid(officer))
        return false;
    const CHeihouData* tactic = GetHeihouByIndex(firedTactic);
    const int group = IsGameObjectValid(tactic) ? tactic->GetGroup() : -1;
    // An invalid tactic leaves the group at -1 and fails the range test. War counts one and a half
    // times, so war 60 is enough against intelligence up to 90.
    return group >= 6 && group <= 8
        && officer->GetAbility(kAbilityWar) * 3 / 2 >= officer->GetAbility(kAbilityIntelligence);
}

int HardSecondTacticChance(int tried)
{
    // Each further tactic of the same action is less likely than the one before.
    static constexpr int kChances[] = { 40, 25, 15, 10 };
    // The first try, numbered 0, has 40; from the fifth on the chance stays at 5.
    return tried >= 0 && tried < static_cast<int>(std::size(kChances)) ? kChances[tried] : 5;
}

bool HardNavalOfficerMayFire(int formation, const CPersonData* officer)
{
    constexpr int kTowerShipTactic = 12;
    constexpr int kFireShipTactic = 14;
    if (!Rules().Option(hard::kNavalTacticChance) || formation < 21 || formation > 23 || !officer)
        return true;
    // Tactic 12 helps only in formation 21, while tactic 14 fits all three formations, 21 to 23.
    const bool fitted = (formation == 21 && officer->CanUseHeihouIndex(kTowerShipTactic))
        || officer->CanUseHeihouIndex(kFireShipTactic);
    return fitted || rnd(2, 11, 1) != 0;
}

int HardDiscordChance(int chance, int distanceToRuler)
{
    constexpr int kCloseToRuler = 10;
    if (!Rules().Option(hard::kCompatibilityMatters) || distanceToRuler < 0 || distanceToRuler >= kCloseToRuler)
        return chance;
    // Distance 0 takes off 50 and distance 9 takes off 5; from 10 on, or when negative, the chance
    // is untouched.
    return chance - (kCloseToRuler - distanceToRuler) * 5;
}

int HardRecruitLoyaltyChance(int distanceToRuler)
{
    return (Rules().Option(hard::kCompatibilityMatters) ? 45 : 75) - distanceToRuler;
}

int HardWoundedDivisor(bool facility, int gameDivisor)
{
    if (!Rules().Option(hard::kFewerWounded))
        return gameDivisor;
    return facility ? 12 : 13;
}

int HardDurabilityDefenceShare(int gameShare)
{
    return Rules().Option(hard::kDurabilityDefence) ? 3 : gameShare;
}

std::int64_t HardDurabilityDamage(std::int64_t damage, std::int64_t durability, bool cityFacility)
{
    if (!Rules().IsActive() || cityFacility || Rules().Option(hard::kDurabilityFalls))
        return damage;
    // Without the option one point of durability is left: 500 damage against 300 becomes 299. The
    // outer bound keeps the damage at 0 when durability is already 0.
    return std::max<std::int64_t>(0, std::min(damage, durability - 1));
}

int HardBurnDurabilityDivisor(int gameDivisor)
{
    return Rules().Option(hard::kStrongerBurn) ? 2 * gameDivisor : gameDivisor;
}

int HardBurnProvisionsChance(int gameChance)
{
    return Rules().Option(hard::kStrongerBurn) ? 60 : gameChance;
}

// A product of 1000000 burns 1232 under the option and 500 without it.
std::int64_t HardBurntProvisions(std::int64_t product)
{
    // The tool's reciprocal of about 811.4 in the game's fixed-point form.
    if (Rules().Option(hard::kStrongerBurn))
        return (std::max<std::int64_t>(0, product) * 0x28624DD3LL) >> 39;
    return product / 2000;
}

// --- economy and map -----------------------------------------------------

void HardStoreSurplus(int mainForceIndex, int fundsMeasure, int provisions)
{
    if (mainForceIndex < 0 || mainForceIndex >= gamelink::kHardCities)
        return;
    Surplus().funds[mainForceIndex] = fundsMeasure;
    Surplus().provisions[mainForceIndex] = provisions;
}

// Funds and provisions ignore the measure argument and use the stored table, so only conscripts
// depend on what the caller passes. The conscript cut touches the player alone.
std::int64_t HardGrowthMultiplier(HardResource resource, const CForceData* owner, std::int64_t multiplier, int measure)
{
    if (!Rules().IsActive() || !owner)
        return multiplier;
    const CForceData* main = owner->GetMainForce();
    const bool player = main->IsPlayerCorps() != FALSE;
    if (resource == kHardConscripts)
        // The growth itself, in quarters of it.
        return player ? multiplier * (4 - SplitsPassed(measure / 16384, hard::kConscriptSplit)) / 4 : multiplier;
    if (main->IsForceMarked())
        return multiplier;
    // Doubling comes before the cuts, so these take quarters of the doubled value: 4000 becomes
    // 8000, and one split passed leaves 6000.
    if (!player && Rules().Option(hard::kDoubleComputerIncome))
        multiplier *= 2;
    const int index = main->GetIndex();
    const bool stored = index >= 0 && index < gamelink::kHardCities;
    if (resource == kHardFunds)
        return CutBySplits(multiplier, stored ? Surplus().funds[index] : 0, hard::kFundsSplit);
    // Provisions are stored raw and scaled down here, whereas the funds measure is compared as
    // stored.
    return CutBySplits(multiplier, stored ? Surplus().provisions[index] / 8192 : 0, hard::kProvisionsSplit);
}

std::int64_t HardThousandth(HardResource resource, const CForceData* owner, std::int64_t product)
{
    constexpr std::int64_t kReciprocal = 0x10624DD3; // 2^38 / 1000, rounded up
    constexpr int kShift = 38;
    if (!Rules().IsActive() || !owner || product < 0)
        return product / 1000;
    // The game's product is a 32-bit value.
    const std::int64_t x = std::min<std::int64_t>(product, INT32_MAX);
    // The multiplication comes before the shift. A product of 50000 gives 50 uncut and 37 after
    // one split; the cap on x keeps the 64-bit product from overflowing even with a doubled
    // multiplier.
    return x * HardGrowthMultiplier(resource, owner, kReciprocal, 0) >> kShift;
}

int HardRecruitPool(int pool, int amount, int cap)
{
    // The amount takes the pool's place instead of adding to it: pool 300, amount 200 and cap 400
    // give 200 here and 400 below.
    if (Rules().Option(hard::kRecruitPoolReplaced))
        return std::clamp(amount, 0, cap);
    return limadd(pool, amount, cap);
}

std::int64_t HardSeizeDivisor(std::int64_t total, bool receiverIsPlayer, bool facility)
{
    // All three conditions must hold; the fourfold divisor then leaves a quarter of the share.
    return Rules().Option(hard::kLessSeizedSupplies) && receiverIsPlayer && facility ? 4 * total : total;
}

int HardShownYear(int year)
{
    return year + Rules().Number(hard::kYearOffset, 0);
}

int HardShownPersonYear(int year)
{
    // The sign is dropped, so a year shifted below zero is shown as a positive number.
    return Rules().IsActive() ? std::abs(HardShownYear(year)) : year;
}

// --- fog of war --------------------------------------------------------------

namespace {

// These repeat the map id ranges of GameData.h and have to change with them.
constexpr int kFirstBuildingId = 50;
constexpr int kFirstUnitId = 250;
constexpr int kMapObjectIds = 1100;

// Null means either that the fog option is off or that no valid player corps exists; callers treat
// both as no fog.
const CForceData* FogPlayerForce()
{
    if (!Rules().Option(hard::kFogOfWar))
        return nullptr;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsPlayerCorps())
            return force;
    }
    return nullptr;
}

int SightOf(int mapId)
{
    if (mapId >= kFirstUnitId)
        return Rules().Number(hard::kUnitSight, 40);
    return Rules().Number(mapId >= kFirstBuildingId ? hard::kFacilitySight : hard::kCitySight, 60);
}

} // namespace

// The player's own side is seen at once; other objects need one of the player's map objects near
// enough. Invalid or ownerless objects count as unseen while fog is on.
bool HardIsSeenByPlayer(CMapObjectData* object)
{
    const CForceData* player = FogPlayerForce();
    if (!player)
        return true;
    if (!IsGameObjectValid(object))
        return false;
    const CForceData* owner = object->GetForce();
    if (!IsGameObjectValid(owner))
        return false;
    if (owner->IsSameMainForce(player))
        return true;
    constexpr int kSeeingTroops = 1024;
    const POINT at = object->GetSquarePosition();
    for (int id = 0; id < kMapObjectIds; ++id) {
        CMapObjectData* seer = GetMapRecordById(id);
        if (!IsGameObjectValid(seer) || seer == object)
            continue;
        const CForceData* side = seer->GetForce();
        // A place or unit with fewer than 1024 troops gives no sight, whatever its distance.
        if (!IsGameObjectValid(side) || !side->IsSameMainForce(player) || seer->GetTroops() < kSeeingTroops)
            continue;
        const POINT from = seer->GetSquarePosition();
        const std::int64_t dx = at.x - from.x;
        const std::int64_t dy = at.y - from.y;
        // This is the straight-line distance in squares, and the limit itself still sees. An
        // offset of 30 and 40 is 50 away: inside a sight of 60, outside one of 40.
        if (sqr(dx * dx + dy * dy) <= SightOf(id))
            return true;
    }
    return false;
}

bool HardStrategistReports(int intelligence)
{
    if (!FogPlayerForce())
        return true;
    const int v = Rules().Number(hard::kReportChance, 5);
    // At setting 5, intelligence 80 has accuracy 70 and a chance of 70 x 5 / 6 = 58.
    return kakuritsu(HardJudgementAccuracy(intelligence, true) * v / 6, 11, 1) != 0;
}

int HardShownTroops(int mapId, int troops, int counter)
{
    const int e = Rules().Number(hard::kStrengthError, 0);
    if (!FogPlayerForce() || e <= 0)
        return troops;
    // The error is a hash, not a random draw, so the same id and counter give the same figure
    // every time. Id 0 and counter 0 with e = 10 give an odd h and 10 percent, so 5000 troops are
    // shown as 4500.
    const std::uint32_t h = static_cast<std::uint32_t>(mapId + 1) * 2654435761u ^ static_cast<std::uint32_t>(counter) * 40503u;
    const std::int64_t off = static_cast<std::int64_t>(h % static_cast<std::uint32_t>(e + 1)) * troops / 100;
    return static_cast<int>((h & 1) ? troops - off : troops + off);
}

int HardTroopsShownToPlayer(CMapObjectData* object)
{
    const int troops = object->GetTroops();
    if (HardIsSeenByPlayer(object))
        return troops;
    // The day count is the counter, so the false figure holds still for a day however often it is
    // shown.
    return HardShownTroops(object->GetId(), troops, GetGameProgress().GetDayCount());
}

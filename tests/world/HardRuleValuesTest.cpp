// The rules a linked companion tool changes, on their own and in the records
// that read them; and the game's own values while no tool is linked.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/FixedRolls.h"
#include "tests/support/HardRecordFixtures.h"
#include "tests/support/HardRulesScope.h"
#include "tests/support/RulesWorld.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Gives each test a player's force 0 and a computer's force 1, each with a ruler and a city of the
// same index. A test links the tool by creating a HardRulesScope: Number and Option take effect at
// once, while values written straight into its record need Apply. HardRulesScope::While links when
// its argument is true and otherwise yields an empty result, so one table can hold linked and
// unlinked cases.
class HardRuleValuesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        player = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        computer = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        player->SetPlayerControlled(true);
        playerCity = NewCity(0, player, 2, 2);
        computerCity = NewCity(1, computer, 17, 13);
    }
    void TearDown() override
    {
        // The rules are one shared object, so a link left active here would change the values
        // later tests expect.
        GetHardRules().Deactivate();
        RulesWorldTest::TearDown();
    }

    CForceData* player = nullptr;
    CForceData* computer = nullptr;
    CCityData* playerCity = nullptr;
    CCityData* computerCity = nullptr;
};

TEST_F(HardRuleValuesTest, UnlinkedEveryRuleKeepsTheGamesOwnValue)
{
    // A link left over from another test would make the checks below meaningless, so the test
    // stops here.
    ASSERT_FALSE(GetHardRules().IsActive());
    EXPECT_EQ(HardDeathExemptAbility(), 80);
    EXPECT_EQ(HardDuelDeathChance(40), 30);
    EXPECT_EQ(HardSoldierLimit(50), 50);
    EXPECT_EQ(HardAbilityGrowthChance(50, true), 3);
    EXPECT_EQ(HardProficiencyGain(9, 100), 9);
    EXPECT_EQ(HardProficiencyCap(5, 0), 1000);
    EXPECT_EQ(HardUntitledPay(), 1);
    EXPECT_EQ(HardSearchAbilityCap(), 100);
    // Unlinked, the damage passes through whatever the troops, leadership and target are; the same
    // holds for the fire chance and the factors below, which return the game's value given to
    // them.
    EXPECT_EQ(HardTacticDamage(777, 100, 100, 9, 0, 500), 777);
    EXPECT_EQ(HardTacticFireChance(30, 100), 30);
    EXPECT_EQ(HardOfficerCountFactor(1, 20), 20);
    EXPECT_EQ(HardWoundedDivisor(true, 10), 10);
    EXPECT_EQ(HardDurabilityDefenceShare(2), 2);
    EXPECT_EQ(HardDurabilityDamage(5, 1, false), 5);
    EXPECT_EQ(HardBurntProvisions(4000), 2);
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 1000, 0), 1000);
    // The new recruits join the pool, 100 + 50 = 150; an option tested further down replaces the
    // pool instead.
    EXPECT_EQ(HardRecruitPool(100, 50, 500000), 150);
    EXPECT_EQ(HardSeizeDivisor(1000, true, true), 1000);
    EXPECT_EQ(HardShownYear(200), 200);
}

// --- officers ------------------------------------------------------------

TEST_F(HardRuleValuesTest, TheDuelDeathCoefficientAddsFourPointsUpToThirty)
{
    HardRulesScope rules;
    // The rows fit 80 - war + 4v, held to at most 30. War 90 with v 5 gives 80 - 90 + 20 = 10; war
    // 40 with v 10 gives 80 and is cut to 30. There is no lower bound, so war 100 with v 0 stays
    // at -20.
    struct Case {
        int v, war, chance;
    } const cases[] = { { 10, 40, 30 }, { 0, 100, -20 }, { 10, 100, 20 }, { 5, 90, 10 } };
    for (const Case& c : cases) {
        rules.Number(hard::kDuelDeath, c.v);
        EXPECT_EQ(HardDuelDeathChance(c.war), c.chance) << c.v << " at war " << c.war;
    }
}

TEST_F(HardRuleValuesTest, AnyOfficerMayDieRaisesTheSparedBoundAbove120)
{
    HardRulesScope rules;
    // Linking alone leaves this bound at the game's 80; it takes the option to move it.
    EXPECT_EQ(HardDeathExemptAbility(), 80);
    rules.Option(hard::kAnyOfficerMayDie);
    EXPECT_EQ(HardDeathExemptAbility(), 121);
}

TEST_F(HardRuleValuesTest, LinkedNoSoldierIsPromotedUnlessTheToolTrainsThem)
{
    HardRulesScope rules;
    // Here the link itself changes the rule: the limit is 0 until the option restores the game's
    // 50.
    EXPECT_EQ(HardSoldierLimit(50), 0);
    rules.Option(hard::kSoldierTraining);
    EXPECT_EQ(HardSoldierLimit(50), 50);
}

TEST_F(HardRuleValuesTest, GrowingAbilitiesRiseLessOftenTheHigherTheyAre)
{
    HardRulesScope rules;
    rules.Option(hard::kGrowingAbilities);
    // The player's chance falls a point at a time from 5 below 50 to 1 at 95 and above, and a
    // computer's officer has one point more in each row. Unlinked the chance at 50 is 3.
    struct Case {
        int base, player, computer;
    } const cases[] = { { 49, 5, 6 }, { 50, 4, 5 }, { 65, 3, 4 }, { 80, 2, 3 }, { 95, 1, 2 }, { 120, 1, 2 } };
    for (const Case& c : cases) {
        EXPECT_EQ(HardAbilityGrowthChance(c.base, true), c.player) << c.base;
        EXPECT_EQ(HardAbilityGrowthChance(c.base, false), c.computer) << c.base;
    }
}

TEST_F(HardRuleValuesTest, AnOfficerAtFiftyGrowsOnTheRollBelowHisChance)
{
    HardRulesScope rules;
    rules.Option(hard::kGrowingAbilities);
    CPersonData* own = NewPerson(20, kPersonOfficer, &playerCity->GetGarrison(), 50, 50);
    CPersonData* other = NewPerson(21, kPersonOfficer, &computerCity->GetGarrison(), 50, 50);
    {
        // Both officers stand at 50 and get the same roll of 4. Growth needs a roll below the
        // chance, so 4 fails against the player's 4 and passes against the computer's 5.
        FixedRolls roll(4);
        own->TryRaiseAbility(kAbilityWar, false);
        other->TryRaiseAbility(kAbilityWar, false);
    }
    EXPECT_EQ(own->GetBaseAbility(kAbilityWar), 50) << "the player's officer: 4 percent";
    EXPECT_EQ(other->GetBaseAbility(kAbilityWar), 51) << "a computer's officer: 5 percent";
}

TEST_F(HardRuleValuesTest, GrowingProficiencySlowsByQuarterThousands)
{
    HardRulesScope rules;
    rules.Option(hard::kGrowingProficiency);
    // The gain is multiplied by 4 less the full 250s already reached, at least 1, and divided by
    // 3: at 0 a gain of 9 gives 9 x 4 / 3 = 12, at 500 a gain of 3 gives 3 x 2 / 3 = 2. At 1200
    // the factor would be 0 and is held at 1.
    struct Case {
        int current, gain, taken;
    } const cases[] = { { 0, 9, 12 }, { 249, 3, 4 }, { 250, 3, 3 }, { 500, 3, 2 }, { 750, 3, 1 }, { 1200, 3, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(HardProficiencyGain(c.gain, c.current), c.taken) << c.current;
}

// An officer's sheet marks a mastered tactic group "◎" where the tool's
// officer table gives his row (his place in the person table, whatever his
// person number) its top level, else "○"; an unmastered group and rows of
// 800 and above keep the game's marks.
TEST_F(HardRuleValuesTest, TheSheetMarksAGroupAtTheOfficerTablesTopLevelForTheOfficersRow)
{
    const struct {
        bool linked;
        int row, group, level;
        bool mastered;
        const char* mark;
    } cases[] = {
        { false, 20, 6, 3, true, "○" },
        { true, 20, 6, 3, true, "◎" },
        { true, 20, 6, 2, true, "○" },
        { true, 20, 6, 3, false, "" },
        { true, 800, 6, 3, true, "○" },
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        // The officer table has no entry for row 800, so the bound must be tested before the array
        // is written.
        if (rules && c.row < gamelink::kHardOfficers) {
            // Levels are packed two bits to a group: level 3 of group 6 is 3 << 12.
            rules->record.officerLevels[c.row] = static_cast<uint32_t>(c.level) << (2 * c.group);
            rules->Apply();
        }
        CPersonData* officer = NewPerson(c.row, kPersonOfficer, &playerCity->GetGarrison());
        // The number differs from the row on purpose; a lookup by person number would miss the
        // level set for row 20.
        officer->SetPersonNumber(36);
        officer->SetHeihouGroupMastered(c.group, c.mastered);
        CString text;
        // Each group takes two parameter ids from 97 on, so group 6 is read as parameter 109.
        officer->GetParamText(97 + 2 * c.group, text);
        EXPECT_STREQ(static_cast<const char*>(text), c.mark) << c.linked << " row " << c.row << " level " << c.level;
    }
}

// The table's rows are the persons' places in the person table: a person
// numbered otherwise takes his row's level, and the officers from row 800 on
// are never looked up.
TEST_F(HardRuleValuesTest, AMasteredGroupOfTheOfficerTableGrowsToItsCapBelowRow800)
{
    HardRulesScope rules;
    rules.record.officerLevels[20] = 3u << 2; // group 1 at level 3
    rules.record.proficiencyCap = 1500;
    rules.Apply();
    CPersonData* mastered = NewPerson(20, kPersonOfficer, &playerCity->GetGarrison());
    mastered->SetPersonNumber(621);
    mastered->SetHeihouProficiency(1, 990);
    mastered->SetHeihouProficiency(0, 990);
    // 990 + 700 = 1690 is cut to the tool's cap of 1500 for the mastered group, and to the game's
    // 1000 for group 0 in the next line.
    EXPECT_EQ(mastered->AddHeihouProficiency(1, 700), 1500);
    EXPECT_EQ(mastered->AddHeihouProficiency(0, 700), 1000) << "group 0 is not at level 3";
    CPersonData* soldier = NewPerson(800, kPersonOfficer, &playerCity->GetGarrison());
    // He carries number 20, the row that holds level 3. A lookup by number instead of row would
    // raise his cap to 1500.
    soldier->SetPersonNumber(20);
    soldier->SetHeihouProficiency(1, 990);
    EXPECT_EQ(soldier->AddHeihouProficiency(1, 700), 1000) << "row 800 is never looked up";
    EXPECT_EQ(HardProficiencyCap(20, 5), 1000) << "groups above 4 keep the game's cap";
}

TEST_F(HardRuleValuesTest, AnUntitledOfficerDrawsTheToolsPay)
{
    HardRulesScope rules;
    rules.Number(hard::kUntitledPay, 7);
    CUnitData* unit = NewFieldUnit(10, computer, computerCity, 5, 5, 1000, 50, { NewPerson(22, kPersonOfficer, nullptr) });
    // The unit has a single officer, so the members' total is his pay alone. Unlinked it would be
    // 1.
    EXPECT_EQ(unit->GetMembersValue(10), 7);
}

TEST_F(HardRuleValuesTest, TheHigherSearchCapIs115)
{
    HardRulesScope rules;
    EXPECT_EQ(HardSearchAbilityCap(), 100);
    rules.Option(hard::kHigherSearchCap);
    EXPECT_EQ(HardSearchAbilityCap(), 115);
}

// --- battle --------------------------------------------------------------

TEST_F(HardRuleValuesTest, TheTacticDamageChainTakesTroopsLeadershipRangeAndCoefficientInTurn)
{
    HardRulesScope rules;
    rules.Option(hard::kFewTroopsWeakenTactics).Option(hard::kTroopsLeadershipTactics);
    // Troops come first: 100 men leave a tenth and 2500 a half. The leadership bonus follows:
    // leadership 100 allows up to 40 percent, but 10000 troops reach 10 and it takes 40000 for the
    // full 40; the 2500 row gets none. The coefficient counts in tenths and comes last: 1400 x 5 /
    // 10 = 700. Durability -1 stands for a unit as the target.
    struct Case {
        int troops, leadership, tactic, formation, durability, coefficient;
        std::int64_t damage;
    } const cases[] = {
        { 100, 100, 0, 0, -1, 10, 100 }, // a tenth
        { 2500, 100, 0, 0, -1, 10, 500 }, // half
        { 10000, 60, 0, 0, -1, 10, 1000 }, // the leadership rule, nothing over 60
        { 10000, 100, 0, 0, -1, 10, 1100 }, // troops bound the bonus
        { 40000, 100, 0, 0, -1, 10, 1400 }, // 40 percent
        { 40000, 100, 0, 0, -1, 5, 700 }, // halved last
        { 10000, 60, 7, 0, 3000, 10, 1000 }, // the ranged cut is off
    };
    for (const Case& c : cases) {
        rules.Number(hard::kTacticDamage, c.coefficient);
        EXPECT_EQ(HardTacticDamage(1000, c.troops, c.leadership, c.tactic, c.formation, c.durability), c.damage)
            << c.troops << " troops";
    }
    rules.Number(hard::kTacticDamage, 5);
    // 999 x 5 / 10 is 499.5, and the fraction is dropped.
    EXPECT_EQ(HardTacticDamage(999, 10000, 60, 0, 0, -1), 499) << "integer division";
}

TEST_F(HardRuleValuesTest, RangedTacticsAgainstAFacilityFallToAtMostHalf)
{
    HardRulesScope rules;
    rules.Option(hard::kLessRangedFacilityDamage).Number(hard::kTacticDamage, 10);
    // Durability 512 takes a quarter off 2048 and leaves 1536. At 5000 the cut stops at half,
    // 1024.
    EXPECT_EQ(HardTacticDamage(2048, 10000, 60, 6, 0, 512), 1536);
    EXPECT_EQ(HardTacticDamage(2048, 10000, 60, 6, 0, 5000), 1024);
    EXPECT_EQ(HardTacticDamage(2048, 10000, 60, 9, 8, 5000), 2048) << "tactic 9 in formation 8 is not cut";
    EXPECT_EQ(HardTacticDamage(2048, 10000, 60, 9, 0, 5000), 1024);
    EXPECT_EQ(HardTacticDamage(2048, 10000, 60, 6, 0, -1), 2048) << "a unit target is not cut";
}

TEST_F(HardRuleValuesTest, MoraleMovesTheFiringChanceAroundEighty)
{
    HardRulesScope rules;
    EXPECT_EQ(HardTacticFireChance(30, 100), 30);
    rules.Option(hard::kMoraleTacticChance);
    // Morale 80 is the neutral point, and each point above or below it moves the chance by one:
    // 100 gives 30 + 20 = 50, 60 gives 30 - 20 = 10. Without the option morale 100 changed
    // nothing.
    EXPECT_EQ(HardTacticFireChance(30, 80), 30);
    EXPECT_EQ(HardTacticFireChance(30, 100), 50);
    EXPECT_EQ(HardTacticFireChance(30, 60), 10);
}

TEST_F(HardRuleValuesTest, TheOfficerCountFactorsComeFromTheTool)
{
    HardRulesScope rules;
    // The factors lie in a row of numbers, one for each officer count: count 1 reads the first,
    // count 5 the one four places on. The game's own factor, the second argument below, is then
    // ignored.
    rules.Number(hard::kOfficerTacticChance, 8).Number(hard::kOfficerTacticChance + 4, 19);
    EXPECT_EQ(HardOfficerCountFactor(1, 20), 8);
    EXPECT_EQ(HardOfficerCountFactor(5, 8), 19);
    EXPECT_EQ(HardOfficerCountFactor(0, 0), 0) << "a unit without officers keeps 0";
}

TEST_F(HardRuleValuesTest, FewerWoundedDividesByTwelveAndThirteen)
{
    HardRulesScope rules;
    EXPECT_EQ(HardWoundedDivisor(true, 10), 10);
    rules.Option(hard::kFewerWounded);
    EXPECT_EQ(HardWoundedDivisor(true, 10), 12);
    EXPECT_EQ(HardWoundedDivisor(false, 10), 13);
    CUnitData* unit = NewFieldUnit(10, computer, computerCity, 5, 5, 1000, 50, { NewPerson(22, kPersonOfficer, nullptr) });
    // With the game's divisor of 10 the same blow would leave 130 x 5 / 10 = 65 wounded. This
    // shows that the damage code reads the rule for its false case, 13.
    unit->TakeDamage(130, nullptr, 0, false);
    EXPECT_EQ(unit->GetWounded(), 50) << "130 x 5 / 13";
}

// The block chance: the defender's proficiency lead over 20 in the game;
// linked, the lead less 5 over 40 - 2v, at most 50.
TEST_F(HardRuleValuesTest, TheBlockChanceFollowsTheToolsCoefficientUpToFifty)
{
    // Linked, a lead of 65 at v 5 gives 60 / 30 = 2. A lead of 4 gives -1 / 30, which integer
    // division turns into 0. At v 10 a lead of 2000 gives 1995 / 20 = 99 and is held at 50.
    const struct {
        bool linked;
        int v;
        int lead;
        int chance;
    } cases[] = {
        {false, 0, 400, 20}, {false, 0, -100, -5},
        {true, 5, 65, 2}, {true, 5, 4, 0}, {true, 10, 405, 20}, {true, 0, 405, 10},
        {true, 10, 2000, 50}, {true, 15, 405, 20}, // above 10 counts as 10
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules)
            rules->Number(hard::kBlockChance, c.v);
        EXPECT_EQ(HardBlockChance(c.lead), c.chance) << c.linked << " v " << c.v << " lead " << c.lead;
    }
}

// Chaining: the same tactic always; one of the same group only with the
// tool's option.
TEST_F(HardRuleValuesTest, TacticsOfOneGroupChainOnlyWithTheSameTypeOption)
{
    // Tactics 6 and 7 share group 1, while 20 sits in group 3. The records belong to a shared
    // table, so each is cleared before its index and group are set.
    for (int i : {6, 7, 20}) {
        CHeihouData* tactic = GetHeihouByIndex(i);
        tactic->Clear();
        tactic->SetIndex(i);
        tactic->SetGroup(i == 20 ? 3 : 1);
    }
    // The option widens chaining to the group and no further: 20 still does not join 6, and a
    // joiner of -1, no tactic, joins nothing.
    const struct {
        bool option;
        int joiner;
        int tactic;
        bool chains;
    } cases[] = {
        {false, 6, 6, true}, {false, 7, 6, false}, {true, 7, 6, true}, {true, 20, 6, false}, {true, -1, 6, false},
    };
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kSameTypeChain, c.option);
        EXPECT_EQ(HardTacticsChain(c.joiner, c.tactic), c.chains) << c.option << " " << c.joiner;
    }
}

// Ships: an officer fitted for the ship's tactics fires; another one only on
// an odd random bit under the naval option.
TEST_F(HardRuleValuesTest, AShipOfficerWithoutShipTacticsFiresOneTimeInTwoUnderTheNavalOption)
{
    CPersonData* plain = NewPerson(30, kPersonOfficer, nullptr);
    CPersonData* towers = NewPerson(31, kPersonOfficer, nullptr);
    towers->SetLearnedHeihou(12, true);
    CPersonData* fire = NewPerson(32, kPersonOfficer, nullptr);
    fire->SetLearnedHeihou(14, true);
    // Formation 20 is untouched by the option, so the officer without ship tactics fires there on
    // an even bit. Tactic 12 fits formation 21 but not 22, and 14 fits 22 and 23. The fitted
    // officers are given bit 0 to show that they fire without winning the roll.
    const struct {
        bool option;
        int formation;
        CPersonData* officer;
        int bit;
        bool fires;
    } cases[] = {
        {false, 21, plain, 0, true}, {true, 20, plain, 0, true}, {true, 21, plain, 0, false},
        {true, 21, plain, 1, true}, {true, 21, towers, 0, true}, {true, 22, towers, 0, false},
        {true, 22, fire, 0, true}, {true, 23, fire, 0, true},
    };
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kNavalTacticChance, c.option);
        FixedRolls rolls(c.bit);
        EXPECT_EQ(HardNavalOfficerMayFire(c.formation, c.officer), c.fires)
            << c.option << " formation " << c.formation << " bit " << c.bit;
    }
}

TEST_F(HardRuleValuesTest, LinkedANonCityFacilityNeverFallsToDurabilityDamageUnlessTheToolAllows)
{
    HardRulesScope rules;
    // With 1 point of durability left a damage of 5 would bring the facility down, so the damage
    // is dropped altogether, not cut to fit. With 100 left it goes through in full.
    EXPECT_EQ(HardDurabilityDamage(5, 1, false), 0);
    EXPECT_EQ(HardDurabilityDamage(5, 100, false), 5);
    EXPECT_EQ(HardDurabilityDamage(5, 1, true), 5) << "a city facility follows the game";
    rules.Option(hard::kDurabilityFalls);
    EXPECT_EQ(HardDurabilityDamage(5, 1, false), 5);
}

TEST_F(HardRuleValuesTest, TheStrongerBurnDoublesTheDivisorAndBurnsAboutTwoAndAHalfTimes)
{
    HardRulesScope rules;
    EXPECT_EQ(HardBurntProvisions(2000000), 1000);
    rules.Option(hard::kStrongerBurn);
    EXPECT_EQ(HardBurnDurabilityDivisor(7), 14);
    EXPECT_EQ(HardBurnProvisionsChance(3), 60);
    // The multiplication binds before the shift, and the LL constant keeps the product in 64 bits;
    // in 32 bits it would overflow. The result is 2464, against the 1000 that the game's division
    // by 2000 gives above.
    EXPECT_EQ(HardBurntProvisions(2000000), 2000000 * 0x28624DD3LL >> 39);
    EXPECT_NEAR(static_cast<double>(HardBurntProvisions(2000000)), 2000000 / 811.4, 1.0);
}

// --- economy ---------------------------------------------------------------

TEST_F(HardRuleValuesTest, SplitPointsAboveEveryMeasureLeaveIncomeAlone)
{
    HardRulesScope rules; // every split point at 123
    // The funds measure stops at 112; provisions and conscripts just below
    // the highest point.
    HardStoreSurplus(computer->GetIndex(), 112, 123 * 8192 - 1);
    // Provisions are measured in units of 8192 and conscripts in units of 16384, so one less than
    // 123 units still measures 122 and stays below the split point.
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 4096, 0), 4096);
    EXPECT_EQ(HardGrowthMultiplier(kHardProvisions, computer, 4096, 0), 4096);
    // The conscript surplus is passed in as the last argument, while funds and provisions are read
    // from what HardStoreSurplus kept for the force.
    EXPECT_EQ(HardGrowthMultiplier(kHardConscripts, player, 4096, 123 * 16384 - 1), 4096);
}

TEST_F(HardRuleValuesTest, SurplusFundsOfThirtyHalveTheMultiplier)
{
    HardRulesScope rules;
    // The nine numbers are three split points each for funds, provisions and conscripts. Reaching
    // the first leaves three quarters of the multiplier, the second a half, the third a quarter.
    for (int i = 0; i < 9; ++i)
        rules.record.numbers[i] = (const int[]) { 12, 24, 49, 24, 49, 98, 9, 24, 49 }[i];
    rules.Apply();
    HardStoreSurplus(computer->GetIndex(), 30, 0);
    HardStoreSurplus(player->GetIndex(), 30, 0);
    // A surplus of 30 lies between the second funds point, 24, and the third, 49, so half of 4096
    // remains.
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 4096, 0), 2048);
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, player, 4096, 0), 2048);
    rules.Option(hard::kDoubleComputerIncome);
    // 4096 is doubled to 8192 and then halved by the split. The option does not touch the player's
    // force, which stays at 2048.
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 4096, 0), 4096) << "doubled first";
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, player, 4096, 0), 2048);
    struct Case {
        int measure;
        std::int64_t multiplier;
    } const steps[] = { { 11, 4096 }, { 12, 3072 }, { 24, 2048 }, { 49, 1024 } };
    // Doubling goes off again so that the steps show the split alone; the first row, 11, is one
    // below the first point.
    rules.Option(hard::kDoubleComputerIncome, false);
    for (const Case& c : steps) {
        HardStoreSurplus(computer->GetIndex(), c.measure, 0);
        EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 4096, 0), c.multiplier) << c.measure;
    }
    EXPECT_EQ(HardGrowthMultiplier(kHardConscripts, computer, 4096, 49 * 16384), 4096)
        << "a computer's conscripts never split";
    EXPECT_EQ(HardGrowthMultiplier(kHardConscripts, player, 4096, 49 * 16384), 1024);
    EXPECT_EQ(HardGrowthMultiplier(kHardFunds, nullptr, 4096, 0), 4096) << "a city without an owner";
}

// The tool's multiplier takes the place of the division by 1000 (for
// provisions, the tenth) inside the income, so the later terms round the
// doubled or cut amount: a city of sqr(population) 400 with commerce and
// agriculture 500 over 10 days.
TEST_F(HardRuleValuesTest, LinkedIncomeIsDoubledOrCutAtItsDivisionBeforeItsLaterTerms)
{
    // The odd units show where the factor is applied. Doubling the finished 266 and 850 would give
    // 532 and 1700, not 533 and 1701, and three quarters of the finished 266 would be 199, not
    // 200.
    struct Case {
        const char* who;
        bool linked;
        bool computer;
        int gold, food;
    } const cases[] = {
        {"unlinked", false, true, 266, 850},
        {"a computer doubled", true, true, 533, 1701},
        {"the player at the first split points", true, false, 200, 638},
    };
    for (const Case& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules) {
            for (int i = 0; i < 6; ++i)
                rules->record.numbers[i] = (const int[]) { 12, 24, 49, 24, 49, 98 }[i];
            rules->Option(hard::kDoubleComputerIncome);
            // The player stands exactly at the first points, 12 for funds and 24 units for
            // provisions, and keeps three quarters. The computer has no surplus, so its income is
            // doubled without a split.
            HardStoreSurplus(player->GetIndex(), 12, 24 * 8192);
            HardStoreSurplus(computer->GetIndex(), 0, 0);
        }
        CCityData* city = c.computer ? computerCity : playerCity;
        // The recruit pool counts towards the population, so it is taken off here to bring the
        // total to 160000, whose square root is 400.
        city->SetCivilianPopulation(160000 - city->GetRecruitPool());
        city->SetCommerce(500);
        city->SetAgriculture(500);
        EXPECT_EQ(city->GetGoldIncome(10), c.gold) << c.who;
        EXPECT_EQ(city->GetFoodIncome(10), c.food) << c.who;
    }
}

// The surpluses belong to the game measured: a game begun or loaded after
// it (the world cleared) reads none until its own turn's pass.
TEST_F(HardRuleValuesTest, ANewGameReadsNoSurplusTheGameBeforeItStored)
{
    HardRulesScope rules;
    for (int i = 0; i < 3; ++i)
        rules.record.numbers[i] = (const int[]) { 12, 24, 49 }[i];
    rules.Apply();
    for (bool cleared : { false, true }) {
        HardStoreSurplus(computer->GetIndex(), 49, 0);
        if (cleared) {
            ClearWorld();
            // Clearing the world takes the old force with it, so the pointer is renewed. The new
            // force has the same index 1, and would find the old surplus if it had been kept.
            computer = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        }
        EXPECT_EQ(HardGrowthMultiplier(kHardFunds, computer, 4096, 0), cleared ? 4096 : 1024) << cleared;
    }
}

TEST_F(HardRuleValuesTest, TheRecruitPoolIsReplacedNotAddedWithTheOption)
{
    HardRulesScope rules;
    rules.Option(hard::kRecruitPoolReplaced);
    playerCity->SetRecruitPool(1000);
    // Without the option the pool would be 1000 + 300 = 1300.
    playerCity->AddRecruitPool(300);
    EXPECT_EQ(playerCity->GetRecruitPool(), 300);
}

TEST_F(HardRuleValuesTest, ThePlayerSeizesAQuarterFromAFacility)
{
    HardRulesScope rules;
    rules.Option(hard::kLessSeizedSupplies);
    // A larger divisor means a smaller haul: 4 x 1000 leaves a quarter. Both flags must be true;
    // with either one false the divisor stays at 1000.
    EXPECT_EQ(HardSeizeDivisor(1000, true, true), 4000);
    EXPECT_EQ(HardSeizeDivisor(1000, true, false), 1000);
    EXPECT_EQ(HardSeizeDivisor(1000, false, true), 1000);
}

TEST_F(HardRuleValuesTest, TheYearOffsetShiftsTheShownYear)
{
    HardRulesScope rules;
    rules.Number(hard::kYearOffset, -300);
    // The offset is added as it is and the result may be negative, unlike a person's years, which
    // lose their sign.
    EXPECT_EQ(HardShownYear(200), -100);
}

} // namespace

namespace {

// --- the tool's tables -------------------------------------------------------

TEST_F(HardRuleValuesTest, TheCityTableBoundsACitysTroopsAndPublicOrder)
{
    ASSERT_EQ(playerCity->GetMaxTroops(), CChiikiBuildingData::kCityTroopCapacity) << "unlinked";
    HardRulesScope rules;
    // The table counts troops in tens of thousands and public order in hundreds: 12 gives 120000
    // and 4 gives 400.
    rules.record.citySoldiers[playerCity->GetIndex()] = 12;
    rules.record.cityOrder[playerCity->GetIndex()] = 4;
    rules.Apply();
    EXPECT_EQ(playerCity->GetMaxTroops(), 120000);
    EXPECT_EQ(HardMaxTroops(-1, CChiikiBuildingData::kCityTroopCapacity), 250000) << "a building";
    playerCity->SetPopularSupport(390);
    // 390 + 50 = 440 is held at the city's own maximum of 400.
    playerCity->AddPopularSupport(50);
    EXPECT_EQ(playerCity->GetPopularSupport(), 400);
    EXPECT_EQ(playerCity->GetMaxPopularSupport(), 400);
    EXPECT_EQ(computerCity->GetMaxPopularSupport(), 1000);
}

TEST_F(HardRuleValuesTest, TheCityMaximaAndFormationReachStayAsLastWrittenBySettingsOrTablesUntilTheToolGoes)
{
    const int city = playerCity->GetIndex();
    HardRulesScope rules;
    rules.record.citySoldiers[city] = 12;
    rules.record.cityOrder[city] = 4;
    rules.record.formationKinds[4] = 3;
    rules.Apply();
    // A settings record that carries neither part leaves both as they were.
    rules.record.present = 0;
    rules.record.citySoldiers[city] = 50;
    rules.record.cityOrder[city] = 10;
    rules.record.formationKinds[4] = 1;
    rules.Apply();
    EXPECT_EQ(playerCity->GetMaxTroops(), 120000);
    EXPECT_EQ(playerCity->GetMaxPopularSupport(), 400);
    // The second argument, 2, is the game's own reach, which comes back at the end once the tool's
    // value is gone.
    EXPECT_EQ(HardFormationReach(4, 2), 3);
    // A table write brings its rows' maxima and ranges.
    gamelink::HardTablesRecord tables = hardfixture::ValidTables();
    tables.cities[city][1] = 20;
    tables.cities[city][3] = 6;
    // Several ranges are packed four bits apiece. The lowest four hold 5, the reach expected
    // below; the other two values must not leak into it.
    tables.formations[4].rangeAndSight = 5 | 3 << 4 | 4 << 8;
    GetHardRules().TakeTables(tables);
    EXPECT_EQ(playerCity->GetMaxTroops(), 200000);
    EXPECT_EQ(playerCity->GetMaxPopularSupport(), 600);
    EXPECT_EQ(HardFormationReach(4, 2), 5);
    rules.Apply();
    EXPECT_EQ(playerCity->GetMaxTroops(), 200000) << "settings without the maxima";
    // Linked anew by a record that carries neither: the game's own values.
    GetHardRules().Deactivate();
    rules.Apply();
    EXPECT_EQ(playerCity->GetMaxTroops(), CChiikiBuildingData::kCityTroopCapacity);
    EXPECT_EQ(playerCity->GetMaxPopularSupport(), 1000);
    EXPECT_EQ(HardFormationReach(4, 2), 2);
}

// A person's years follow the year offset without its sign while linked,
// on his sheet too.
TEST_F(HardRuleValuesTest, APersonsYearsShiftByTheOffsetWithoutTheirSign)
{
    const struct {
        bool linked;
        int offset;
        int year;
        int shown;
    } cases[] = {{false, 0, 180, 180}, {true, 0, 180, 180}, {true, -100, 180, 80}, {true, -300, 100, 200}};
    // The offset is added and the sign dropped: 180 - 100 = 80, and 100 - 300 = -200 is shown as
    // 200.
    CPersonData* person = NewPerson(40, kPersonOfficer, nullptr);
    person->SetBirthYear(150);
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules)
            rules->Number(hard::kYearOffset, c.offset);
        EXPECT_EQ(HardShownPersonYear(c.year), c.shown) << c.offset << " " << c.year;
        CString text;
        person->GetParamText(9, text);
        // The sheet's text is compared with the shifted raw parameter, so the stored year itself
        // must stay unshifted.
        EXPECT_EQ(std::string(text), std::to_string(HardShownPersonYear(person->GetParam(9)))) << c.offset;
    }
}

// The strategist's report roll under the fog: judgement accuracy times the
// coefficient over 6 percent; no roll without the fog.
TEST_F(HardRuleValuesTest, TheStrategistReportsOnHisAccuracyTimesTheCoefficientOverSix)
{
    // Accuracy 70 times 5 over 6 is 58, and the draw must be below it: 57 reports, 58 does not. A
    // coefficient of 0 refuses without drawing. The number of draws is checked as well, because an
    // extra draw would shift the random rolls after it.
    const struct {
        bool fog;
        int coefficient;
        int draw;
        bool reports;
        int draws;
    } cases[] = {
        {false, 5, 99, true, 0},
        {true, 5, 57, true, 1}, // 80 intelligence: accuracy 70, 58 percent
        {true, 5, 58, false, 1},
        {true, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.fog);
        if (rules)
            rules->Option(hard::kFogOfWar).Number(hard::kReportChance, c.coefficient);
        FixedRolls rolls(c.draw);
        EXPECT_EQ(HardStrategistReports(80), c.reports) << c.fog << " " << c.coefficient << " " << c.draw;
        EXPECT_EQ(rolls.draws, c.draws);
    }
}

// With the compatibility option discord is harder against an officer close
// to his ruler, and a refused recruiter wins loyalty less often.
TEST_F(HardRuleValuesTest, CloseCompatibilityLowersDiscordAndTheRecruitersLoyaltyChanceWithTheOption)
{
    // Discord loses 5 points for each step of distance short of 10: distance 0 gives 40 - 50 =
    // -10, distance 9 gives 35, and from 10 on nothing is lost. The loyalty chance is 45 less the
    // distance. At -1 discord is left alone, yet the loyalty chance follows the same sum and gives
    // 46.
    const struct {
        bool option;
        int distance;
        int discord; // from the game's 40
        int loyalty;
    } cases[] = {{false, 0, 40, 75}, {true, 0, -10, 45}, {true, 9, 35, 36}, {true, 10, 40, 35}, {true, -1, 40, 46}};
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kCompatibilityMatters, c.option);
        EXPECT_EQ(HardDiscordChance(40, c.distance), c.discord) << c.option << " " << c.distance;
        EXPECT_EQ(HardRecruitLoyaltyChance(c.distance), c.loyalty) << c.option << " " << c.distance;
    }
}

// A facility's garrison keeps at most half its troop cap in wounded while
// linked.
TEST_F(HardRuleValuesTest, AGarrisonKeepsWoundedUpToHalfItsTroopCapWhileLinked)
{
    CUnitData& garrison = playerCity->GetGarrison();
    for (bool linked : {false, true}) {
        auto rules = HardRulesScope::While(linked);
        if (rules) {
            // A table value of 2 means a cap of 20000 troops, so at most 10000 wounded are kept of
            // the 15000 that the unlinked round leaves.
            rules->record.citySoldiers[playerCity->GetIndex()] = 2;
            rules->Apply();
        }
        playerCity->SetTroops(20000, CChiikiBuildingData::kCityTroopCapacity);
        // Both rounds use the same garrison, so the wounded of the first must go before the second
        // blow.
        garrison.SubWounded(garrison.GetWounded());
        playerCity->DamageFacility(30000, nullptr, false);
        EXPECT_EQ(garrison.GetWounded(), linked ? 10000 : 15000) << linked;
    }
}

// The attack relations join a city's neighbours while linked; the city
// itself and cities already there are not added again.
TEST_F(HardRuleValuesTest, ACitysAttackRelationsJoinItsNeighboursWhileLinked)
{
    CCityData* third = NewCity(2, computer, 10, 8);
    for (bool linked : {false, true}) {
        auto rules = HardRulesScope::While(linked);
        if (rules) {
            // The row holds 1 twice, then the city's own index 0, and 2. The count of 2 below
            // shows that the repeat and the city itself are dropped.
            const uint8_t row[] = {1, 0, 1, 2};
            std::copy(std::begin(row), std::end(row), rules->record.attackRelations[0]);
            rules->Apply();
        }
        CCityList neighbours;
        playerCity->GetNeighbourCities(neighbours);
        EXPECT_EQ(neighbours.Contains(computerCity), linked);
        EXPECT_EQ(neighbours.Contains(third), linked);
        EXPECT_FALSE(neighbours.Contains(playerCity));
        EXPECT_EQ(neighbours.GetCount(), linked ? 2 : 0);
    }
}

// A sortie source farther from its target than its city's attack days is
// refused while linked; a small one of 3000 troops or fewer goes 30 days.
TEST_F(HardRuleValuesTest, ASourceBeyondItsCitysAttackDaysIsRefusedWhileLinked)
{
    // Both limits include their last day: 40 of 40 and 30 of 30 pass. One man above 3000 moves a
    // source to the city's own limit, so 3001 troops may go 35 days where 3000 may not go 31.
    const struct {
        bool linked;
        int troops;
        int days;
        bool within;
    } cases[] = {
        {false, 50000, 99, true},
        {true, 50000, 40, true}, {true, 50000, 41, false},
        {true, 3000, 30, true}, {true, 3000, 31, false}, {true, 3001, 35, true},
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules) {
            rules->record.attackDays[0] = 40;
            rules->Apply();
        }
        EXPECT_EQ(HardSourceWithinAttackDays(0, c.troops, c.days), c.within) << c.linked << " " << c.troops << " " << c.days;
    }
}

// The tool's pairs replace the game's intimacy table: either order, the
// value's low byte; two officers without a pair get the default 0.
TEST_F(HardRuleValuesTest, TheToolsIntimacyPairsReplaceTheGamesTable)
{
    const struct {
        bool linked;
        int a;
        int b;
        int intimacy;
    } cases[] = {{false, 5, 7, 25}, {true, 5, 7, 40}, {true, 7, 5, 40}, {true, 5, 8, 0}, {true, 9, 8, 12}};
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        if (rules) {
            rules->record.pairs[0] = {5, 7, 40};
            // Only the low byte of the value counts: 0x10C gives 0x0C, which is 12.
            rules->record.pairs[1] = {8, 9, 0x10C};
            rules->Apply();
        }
        // The last argument, 25, is the game's own value. It is returned while unlinked; linked,
        // even a pair missing from the list gets 0 and not 25.
        EXPECT_EQ(HardPairIntimacy(c.a, c.b, 25), c.intimacy) << c.linked << " " << c.a << " " << c.b;
    }
}

} // namespace

namespace {

TEST_F(HardRuleValuesTest, TheJudgementAccuracyRisesInStepsAndTheSharperOptionReachesAHundredAt110)
{
    HardRulesScope rules;
    // Without the option the player's accuracy is stepped lower down, 70 at 80 and 80 at 85, and
    // equals the intelligence at 93 and 110. A computer's strategist keeps his full 80. The 70 is
    // the accuracy behind the 58 percent report roll tested earlier.
    struct Case {
        int intelligence;
        bool player;
        int accuracy;
    } const plain[] = { { 80, true, 70 }, { 85, true, 80 }, { 93, true, 93 }, { 110, true, 110 }, { 80, false, 80 } };
    for (const Case& c : plain)
        EXPECT_EQ(HardJudgementAccuracy(c.intelligence, c.player), c.accuracy) << c.intelligence;
    rules.Option(hard::kStrategistAt110);
    // With the option 110 gives an accuracy of 100 instead of 110, and a computer's strategist
    // gains at the lower end, 88 instead of 80.
    const Case sharper[] = { { 110, true, 100 }, { 96, true, 95 }, { 80, false, 88 }, { 100, false, 99 } };
    for (const Case& c : sharper)
        EXPECT_EQ(HardJudgementAccuracy(c.intelligence, c.player), c.accuracy) << c.intelligence;
}

} // namespace

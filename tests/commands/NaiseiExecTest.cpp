// The domestic and trade executors: gains, bonuses, refusals, what Perform
// changes and shows, and the limit helpers.
#include <gtest/gtest.h>

#include <functional>

#include "commands/NaiseiExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"

namespace {

// Gives city A fixed maxima and a market rate of 20 so that the expected numbers can be worked out
// by hand. The tests build an executor for a list of officers and go through up to three steps:
// CanRun for the refusals, ComputeGain for the gain without bonuses, and Perform for the changes
// to city, force and officers. FixedRolls and ScriptedRolls decide whether the chance-based bonus
// and advice occur, with 0 making a chance hold and 99 making it fail.
class NaiseiExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        cityA->SetMaxCommerce(1000);
        cityA->SetMaxAgriculture(1000);
        // This is the provisions traded per unit of funds: 1000 provisions cost 50.
        GetGameProgress().SetMonthlyDivisor(20);
    }
};

} // namespace

// The executors here are only asked for their gain and never performed, so the same officers can
// be used for all three commands.
TEST_F(NaiseiExecTest, WorkedGainsBeforeBonuses)
{
    // Patrol at 500 by one officer of intelligence 80.
    cityA->SetPopularSupport(500);
    SetIntelligence(officers[0], 80);
    EXPECT_EQ(CJunsatsuExec(host, ListOf({officers[0]})).ComputeGain(), 6);
    // Commerce at 300 of 1000 by two officers of politics 70 and 90.
    cityA->SetCommerce(300);
    SetAbility(officers[0], kAbilityPolitics, 70);
    SetAbility(officers[1], kAbilityPolitics, 90);
    EXPECT_EQ(CShougyouExec(host, ListOf({officers[0], officers[1]})).ComputeGain(), 23);
    // Training 5000 troops at morale 60, prestige level 55, war 80.
    cityA->SetTroops(5000, 0);
    cityA->GetGarrison().SetMorale(60);
    forceA->SetPrestige(225);
    // The training gain depends on this level, so a change in how prestige maps to levels stops
    // the test here and not at a puzzling gain.
    ASSERT_EQ(forceA->GetPrestigeLevel(), 55);
    SetAbility(officers[0], kAbilityWar, 80);
    EXPECT_EQ(CKunrenExec(host, ListOf({officers[0]})).ComputeGain(), 5);
}

TEST_F(NaiseiExecTest, ManyOfficersNeverLowerTheGainBelowTheirNumber)
{
    // With more than 20 (patrol) or 10 (training) officers the ability term
    // stops at 0: the gain is the number of officers.
    CPersonList many;
    // 25 officers lie above both limits, so one list serves the patrol and the training.
    for (int i = 0; i < 25; ++i)
        many.Add(NewPerson(10 + i, kPersonOfficer, &cityA->GetGarrison()));
    cityA->SetPopularSupport(100);
    EXPECT_EQ(CJunsatsuExec(host, many).ComputeGain(), 25);
    cityA->GetGarrison().SetMorale(10);
    EXPECT_EQ(CKunrenExec(host, many).ComputeGain(), 25);
}

// Two officers give a chance of 10 when their compatibilities differ and 15 when both are 10; one
// officer alone gives 0 and leaves the advisor null.
TEST_F(NaiseiExecTest, AdvisorChanceCountsEqualCompatibilities)
{
    CPersonData* advisor = nullptr;
    officers[0]->SetCompatibility(10);
    officers[1]->SetCompatibility(40);
    EXPECT_EQ(CImprovementExec::GetAdvisorBonusChance(ListOf({officers[0]}), &advisor), 0);
    EXPECT_EQ(advisor, nullptr) << "a single officer has no advisor";
    EXPECT_EQ(CImprovementExec::GetAdvisorBonusChance(ListOf({officers[0], officers[1]}), &advisor), 10);
    EXPECT_EQ(advisor, officers[0]) << "the first on a tie";
    officers[1]->SetCompatibility(10);
    // The list is passed in reverse to show that a tie goes to the first in the list, not to a
    // fixed officer.
    EXPECT_EQ(CImprovementExec::GetAdvisorBonusChance(ListOf({officers[1], officers[0]}), &advisor), 15);
    EXPECT_EQ(advisor, officers[1]);
}

TEST_F(NaiseiExecTest, APatrolRaisesOrderChargesMarksAndTellsThePlayer)
{
    FixedRolls rolls(99); // no bonus, no advice
    cityA->SetPopularSupport(500);
    SetIntelligence(officers[0], 80);
    CJunsatsuExec exec(host, ListOf({officers[0]}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(cityA->GetPopularSupport(), 506);
    // A domestic command costs 50 for each officer sent, and one was sent.
    EXPECT_EQ(forceA->GetFunds(), 10000 - 50);
    EXPECT_TRUE(officers[0]->TestFlags(CPersonData::kFlagActed));
    EXPECT_TRUE(cityA->GetCityFlags() & 0x8);
    const DisplayRecord* speech = display.Find(5592);
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->objects[0], officers[0]);
    const DisplayRecord* narration = display.Find(5598);
    ASSERT_NE(narration, nullptr);
    // The narration carries the new level first and the gain second; the size is asserted so that
    // reading the second number stays within the vector.
    ASSERT_GE(narration->numbers.size(), 2u);
    EXPECT_EQ(narration->numbers[0], 506);
    EXPECT_EQ(narration->numbers[1], 6);
    EXPECT_EQ(exec.CanRun(), 0) << "patrolled, and the officer has acted";
}

TEST_F(NaiseiExecTest, TheSageWeighsTheCitiesAsTheyStoodBeforeTheGain)
{
    // Cities 17 and 18 hold 1999 order together: below 2000 before the
    // patrol, 2000 after it. The plain advice's roll fails, the order
    // advice's roll holds.
    CCityData* patrolled = NewCity(17, forceA, 8, 8);
    CCityData* neighbour = NewCity(18, forceA, 12, 8);
    patrolled->SetPopularSupport(999);
    neighbour->SetPopularSupport(1000);
    CPersonData* officer = NewPerson(30, kPersonOfficer, &patrolled->GetGarrison());
    SetIntelligence(officer, 80);
    NewPerson(31, kPersonFree, nullptr)->SetPersonNumber(669);
    // The rolls are handed out in order: 99 makes the plain advice fail, 0 then lets the order
    // advice hold.
    const ScriptedRolls rolls({99, 0});
    CJunsatsuExec exec(host, ListOf({officer}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    // Proves that the patrol really carried the total from 1999 to 2000; otherwise the advice
    // below would say nothing about which moment was weighed.
    ASSERT_EQ(patrolled->GetPopularSupport(), 1000);
    // Gives the position of the first record with that number, or -1 when it was not shown, so
    // positions can be compared as an order in time.
    auto at = [&](DWORD number) {
        for (std::size_t i = 0; i < display.records.size(); ++i)
            if (display.records[i].number == number)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(at(5874), 0);
    EXPECT_LT(at(5598), at(5874)) << "the advice follows the narration";
}

TEST_F(NaiseiExecTest, AnAdvisorDoublesTheGainAtMostAndAComputerCorpsShowsNothing)
{
    FixedRolls rolls(0); // every chance holds
    forceA->SetPlayerControlled(false);
    cityA->SetPopularSupport(500);
    officers[0]->SetCompatibility(10);
    officers[1]->SetCompatibility(10);
    SetIntelligence(officers[0], 80);
    SetIntelligence(officers[1], 80);
    CJunsatsuExec exec(host, ListOf({officers[0], officers[1]}));
    // Has to be read before Perform, which raises the order that the gain is worked out from.
    const int gain = exec.ComputeGain();
    exec.Perform();
    EXPECT_EQ(cityA->GetPopularSupport(), 500 + 2 * gain);
    EXPECT_TRUE(display.records.empty());
    EXPECT_EQ(forceA->GetFunds(), 10000 - 100);
}

// Roll 0 and equal compatibilities would grant the advisor bonus, so its absence is due to the cap
// alone: from 998 the patrol can add only 2. The city still counts as patrolled.
TEST_F(NaiseiExecTest, APatrolThatReachesTheCapGetsNoBonus)
{
    FixedRolls rolls(0);
    officers[0]->SetCompatibility(10);
    officers[1]->SetCompatibility(10);
    cityA->SetPopularSupport(998);
    CJunsatsuExec exec(host, ListOf({officers[0], officers[1]}));
    exec.Perform();
    EXPECT_EQ(cityA->GetPopularSupport(), 1000);
    EXPECT_FALSE(display.Has(5826)) << "no advisor message";
    EXPECT_TRUE(cityA->GetCityFlags() & 0x8);
}

TEST_F(NaiseiExecTest, RepairIsBoundByTheFundsButCostsItsPrice)
{
    FixedRolls rolls(99);
    // Room 20000 by leadership 100 would give 85 (sqr(80000) = 282, 282, 28, 1 + 84).
    cityA->SetMaxDurability(20000);
    cityA->SetDurability(0);
    // 60 lies between the price of 50 and the unbounded gain of 85. The gain is therefore cut to
    // 60, yet only 50 is charged and 10 remains.
    forceA->SetFunds(60);
    SetAbility(officers[0], kAbilityLeadership, 100);
    CKaishuuExec exec(host, ListOf({officers[0]}));
    ASSERT_EQ(exec.CanRun(), 1);
    EXPECT_EQ(exec.ComputeGain(), 60);
    exec.Perform();
    EXPECT_EQ(cityA->GetDurability(), 60);
    EXPECT_EQ(forceA->GetFunds(), 10);
    EXPECT_TRUE(cityA->GetFlagWord() & 0x1);
}

TEST_F(NaiseiExecTest, TrainingIsFreeAndTrainsTheOfficers)
{
    FixedRolls rolls(99);
    cityA->GetGarrison().SetMorale(60);
    CKunrenExec exec(host, ListOf({officers[0]}));
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(forceA->GetFunds(), 10000);
    EXPECT_GT(cityA->GetMorale(), 60);
    // One training session gives one point each in proficiencies 0 and 4.
    EXPECT_EQ(officers[0]->GetHeihouProficiency(0), 1);
    EXPECT_EQ(officers[0]->GetHeihouProficiency(4), 1);
    EXPECT_TRUE(cityA->GetFlagWord() & 0x2);
}

// Every round first restores all the conditions and checks that the patrol may run. The refusal
// after arrange can then only come from the one thing that was changed.
TEST_F(NaiseiExecTest, RefusalsOfTheDomesticCommands)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"an officer has acted", [&] { officers[0]->SetFlags(CPersonData::kFlagActed, true); }},
        {"the garrison is engaged", [&] { cityA->SetEngaged(TRUE); }},
        {"the garrison is confused", [&] { cityA->SetGarrisonState(CUnitData::kStateConfused); }},
        {"funds below 50 per officer", [&] { forceA->SetFunds(49); }},
        {"already patrolled", [&] { cityA->SetCityFlags(0x8, true); }},
        {"order at its maximum", [&] { cityA->SetPopularSupport(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        officers[0]->SetFlags(CPersonData::kFlagActed, false);
        cityA->SetEngaged(FALSE);
        cityA->SetGarrisonState(CUnitData::kStateNormal);
        forceA->SetFunds(10000);
        cityA->SetCityFlags(0x8, false);
        cityA->SetPopularSupport(500);
        EXPECT_EQ(CJunsatsuExec(host, ListOf({officers[0]})).CanRun(), 1);
        c.arrange();
        EXPECT_EQ(CJunsatsuExec(host, ListOf({officers[0]})).CanRun(), 0);
    }
}

// Conscripting 200 costs a tenth of that in funds, 20, and moves the 200 out of the recruit pool:
// 300 becomes 100 while the garrison grows from 5000 to 5200.
TEST_F(NaiseiExecTest, ConscriptionAddsTroopsTakesRecruitsAndCharges)
{
    FixedRolls rolls(99);
    cityA->SetTroops(5000, 0);
    cityA->SetRecruitPool(300);
    EXPECT_EQ(CChouheiExec(host, ListOf({officers[0]}), 0).CanRun(), 0) << "no amount";
    CChouheiExec exec(host, ListOf({officers[0]}), 200);
    ASSERT_EQ(exec.CanRun(), 1);
    exec.Perform();
    EXPECT_EQ(cityA->GetTroops(), 5200);
    EXPECT_EQ(cityA->GetRecruitPool(), 100);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 20);
    EXPECT_TRUE(cityA->GetCityFlags() & 0x4);
    const DisplayRecord* narration = display.Find(7173);
    ASSERT_NE(narration, nullptr);
    EXPECT_EQ(narration->numbers[0], 5200);
    EXPECT_EQ(narration->numbers[1], 200);
}

TEST_F(NaiseiExecTest, TradeMovesProvisionsAtTheMarketRate)
{
    FixedRolls rolls(99);
    // City flag 0x1 marks a merchant in the city; without it neither side of this test could
    // trade.
    cityA->SetCityFlags(0x1, true);
    CKounyuuExec buy(host, ListOf({officers[0]}), 1000);
    ASSERT_EQ(buy.CanRun(), 1);
    buy.Perform();
    EXPECT_EQ(forceA->GetProvisions(), 11000);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 50);
    EXPECT_TRUE(cityA->GetCityFlags() & 0x40);
    EXPECT_TRUE(display.Has(5777));

    // A purchase sets 0x40 in the city, so it is cleared before selling there, and the second
    // officer is used because the first has acted.
    cityA->SetCityFlags(0x40, false);
    officers[1]->SetFlags(CPersonData::kFlagActed, false);
    CBaikyakuExec sell(host, ListOf({officers[1]}), 1010);
    ASSERT_EQ(sell.CanRun(), 1);
    sell.Perform();
    EXPECT_EQ(forceA->GetProvisions(), 11000 - 1010);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 50 + 50) << "1010 / 20, rounded down";
}

TEST_F(NaiseiExecTest, TradeRefusals)
{
    cityA->SetCityFlags(0x1, true);
    EXPECT_EQ(CKounyuuExec(host, ListOf({officers[0]}), 0).CanRun(), 0) << "buying nothing";
    // 19 provisions at a rate of 20 would bring in 0 funds, so the sale is refused; one more
    // brings in 1 and is allowed.
    forceA->SetProvisions(19);
    EXPECT_EQ(CBaikyakuExec(host, ListOf({officers[0]}), 19).CanRun(), 0) << "provisions / rate is 0";
    forceA->SetProvisions(20);
    EXPECT_EQ(CBaikyakuExec(host, ListOf({officers[0]}), 20).CanRun(), 1);
    GetGameProgress().SetMonthlyDivisor(0);
    EXPECT_EQ(CBaikyakuExec(host, ListOf({officers[0]}), 20).CanRun(), 0) << "no market rate";
    EXPECT_EQ(CKounyuuExec(host, ListOf({officers[0]}), 20).CanRun(), 0);
    // The rate is restored so that the last refusal is due to the missing merchant alone.
    GetGameProgress().SetMonthlyDivisor(20);
    cityA->SetCityFlags(0x1, false);
    EXPECT_EQ(CKounyuuExec(host, ListOf({officers[0]}), 20).CanRun(), 0) << "no merchant";
}

TEST_F(NaiseiExecTest, LimitHelpers)
{
    // Pairs of conscripts and cost: one unit of funds per ten, rounded up, so 11 cost 2. Zero and
    // negative amounts cost nothing.
    const int costs[][2] = {{1, 1}, {10, 1}, {11, 2}, {0, 0}, {-5, 0}};
    for (const auto& c : costs)
        EXPECT_EQ(GetConscriptCost(c[0]), c[1]) << c[0];
    EXPECT_EQ(GetDomesticCost(3), 150);
    cityA->SetRecruitPool(1000000);
    forceA->SetFunds(1000000);
    // Pool and funds are far too large to matter here, so this shows the limit that comes from
    // neither of them.
    EXPECT_EQ(GetMaxConscripts(cityA, CPersonList()), 3450);
    cityA->SetRecruitPool(700);
    EXPECT_EQ(GetMaxConscripts(cityA, CPersonList()), 700);
    // 30 funds pay for 300 conscripts, which is now less than the pool of 700.
    forceA->SetFunds(30);
    EXPECT_EQ(GetMaxConscripts(cityA, CPersonList()), 300);
    // Prices round against the trader: buying 21 at a rate of 20 costs 2, while selling 39 brings
    // in only 1.
    EXPECT_EQ(GetFundsForProvisions(21), 2);
    EXPECT_EQ(GetFundsFromProvisions(39), 1);
    forceA->SetFunds(10);
    forceA->SetProvisions(999950);
    // 10 funds would buy 200 at this rate, but only 50 fit below the cap of 1,000,000.
    EXPECT_EQ(GetMaxProvisionsToBuy(ListOf({officers[0]})), 50) << "the provisions cap";
    // With no officers chosen neither the funds nor the cap limits the result, so it is higher
    // than the line above.
    EXPECT_EQ(GetMaxProvisionsToBuy(CPersonList()), 11500);
    forceA->SetFunds(999990);
    forceA->SetProvisions(5000);
    // Only 10 more funds fit, and 10 x 20 = 200 is less than the 5000 provisions in store.
    EXPECT_EQ(GetMaxProvisionsToSell(ListOf({officers[0]})), 200) << "the funds cap: (1,000,000 - funds) x rate";
    // A damaged save's market rate of 0 or below: every limit and price is 0.
    for (int rate : {0, -3}) {
        GetGameProgress().SetMonthlyDivisor(rate);
        EXPECT_EQ(GetMaxProvisionsToBuy(ListOf({officers[0]})), 0) << rate;
        EXPECT_EQ(GetMaxProvisionsToSell(ListOf({officers[0]})), 0) << rate;
        EXPECT_EQ(GetFundsForProvisions(21), 0) << rate;
        EXPECT_EQ(GetFundsFromProvisions(39), 0) << rate;
    }
}

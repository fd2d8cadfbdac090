// The month task's upkeep, economy and relations routines on small worlds.
#include <gtest/gtest.h>

#include "tests/game/MonthWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"

namespace {

// Each of the two forces has one city, with its ruler in the garrison. The tests call single
// routines on month directly instead of stepping it, so a result comes from the named routine and
// not from a whole turn. Set-up order matters: the city is made first without an owner, because
// the ruler needs its garrison and the force needs the ruler.
class MonthUpkeepTest : public MonthWorldTest {
protected:
    void SetUp() override
    {
        MonthWorldTest::SetUp();
        home = NewCity(0, nullptr, 3, 3);
        ruler = NewPerson(0, kPersonRuler, &home->GetGarrison());
        force = NewForce(0, ruler);
        force->AddCity(home);
        other = NewCity(1, nullptr, 15, 10);
        otherForce = NewForce(1, NewPerson(1, kPersonRuler, &other->GetGarrison()));
        otherForce->AddCity(other);
    }

    // A title paying the salary.
    static CShakuiData* Title(int index, int salary)
    {
        // The record is fetched by index and not created, so it is cleared before being filled and
        // nothing of an earlier title remains.
        CShakuiData* title = GetShakuiByIndex(index);
        title->Clear();
        title->SetIndex(index);
        title->SetValues(10000, 0, 0, -1, salary, 0, 0);
        return title;
    }

    CCityData* home = nullptr;
    CPersonData* ruler = nullptr;
    CForceData* force = nullptr;
    CCityData* other = nullptr;
    CForceData* otherForce = nullptr;
    CHostTask root;
    CMonthTask month {&root};
};

} // namespace

TEST_F(MonthUpkeepTest, ACorpsThatCannotPayItsHighestSalaryStillPaysTheLowerOnes)
{
    Title(10, 10);
    CPersonData* high = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    high->SetShakui(10);
    NewPerson(11, kPersonOfficer, &home->GetGarrison());
    NewPerson(12, kPersonStrategist, &home->GetGarrison());
    // A captive of the force is no one's charge.
    NewPerson(13, kPersonCaptive, &other->GetGarrison())->SetHomeCorps(force);
    // The titled officer's 10 is more than the 5 at hand and is passed over, not paid in part. The
    // officer and the strategist without titles still take 1 each, which leaves 3.
    force->SetFunds(5);
    month.PaySalaries();
    EXPECT_EQ(force->GetFunds(), 3) << "two officers without a title paid 1 each; the ruler costs nothing";

    // Now everyone can be paid: 25 - 10 - 1 - 1 = 13. The captive would have shown up as a further
    // deduction.
    force->SetFunds(25);
    month.PaySalaries();
    EXPECT_EQ(force->GetFunds(), 13);
}

TEST_F(MonthUpkeepTest, APlayerShortOfFundsHearsOfItOnlyWhenSomeSalaryWasPaid)
{
    force->SetPlayerControlled(true);
    Title(10, 10);
    NewPerson(10, kPersonOfficer, &home->GetGarrison())->SetShakui(10);
    NewPerson(11, kPersonOfficer, &home->GetGarrison());
    // Funds of 5 cover the untitled officer's 1 but not the titled one's 10, so some are paid and
    // some are not, and the message comes once.
    force->SetFunds(5);
    month.PaySalaries();
    EXPECT_EQ(display.Count(6226), 1);
    // Without this the message of the first call would still be counted after the second.
    display.Clear();
    force->SetFunds(0);
    month.PaySalaries();
    EXPECT_EQ(display.Count(6226), 0) << "nothing was paid at all";
}

TEST_F(MonthUpkeepTest, UnpaidOfficersLoseLoyaltyUnlessTheyAreSteadfast)
{
    Title(10, 10);
    CPersonData* loose = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    loose->SetShakui(10);
    loose->SetRighteousness(0); // (16 - 0) x 5 = 80 %
    CPersonData* steadfast = NewPerson(11, kPersonOfficer, &home->GetGarrison());
    steadfast->SetShakui(10);
    steadfast->SetRighteousness(16); // 0 %
    loose->SetLoyalty(80);
    steadfast->SetLoyalty(80);
    // The loss is a roll, so one turn proves little. At 80 % a turn, twenty turns without any loss
    // have a chance of about 0.2 to the 20th power, while at 0 % the loyalty must stay exactly 80.
    for (int turn = 0; turn < 20; ++turn) {
        // Funds are emptied before each payment, so neither officer can receive his salary in any
        // turn.
        force->SetFunds(0);
        month.PaySalaries();
    }
    EXPECT_LT(loose->GetLoyalty(), 80);
    EXPECT_EQ(steadfast->GetLoyalty(), 80);
}

TEST_F(MonthUpkeepTest, ACaptiveFarFromHisRulersHeartLosesLoyaltyEveryTurn)
{
    // Compatibility 75 apart: the largest distance, 50, a chance of 115.
    ruler->SetCompatibility(0);
    CPersonData* captive = NewPerson(20, kPersonCaptive, &other->GetGarrison());
    captive->SetHomeCorps(force);
    captive->SetCompatibility(75);
    captive->SetLoyalty(70);
    for (int turn = 1; turn <= 10; ++turn) {
        // A chance above 100 always succeeds, which is why exact values can be expected: 69 after
        // the first turn and 60 after the tenth.
        month.UpdatePersonsPerTurn();
        EXPECT_EQ(captive->GetLoyalty(), 70 - turn);
    }
}

TEST_F(MonthUpkeepTest, InjuriesHealAndTheTurnsFlagIsCleared)
{
    CPersonData* hurt = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    hurt->SetHealth(2, true);
    // Both bits are set but only 0x4000 may be cleared. The check masks with 0xC000, so other
    // flags of the person do not matter.
    hurt->SetFlags(0x4000 | 0x8000, true);
    month.UpdatePersonsPerTurn();
    EXPECT_EQ(hurt->GetHealth(), 1);
    EXPECT_EQ(hurt->GetFlags() & 0xC000u, 0x8000u);
    // Health counts down to 0, one step a turn: 2, 1, 0. The third call in all shows that it stops
    // there and does not go below.
    month.UpdatePersonsPerTurn();
    month.UpdatePersonsPerTurn();
    EXPECT_EQ(hurt->GetHealth(), 0);
}

TEST_F(MonthUpkeepTest, IdleGarrisonsRecoverDoubleButNeverMoreThanTheirWounded)
{
    // The kinds return nothing of their own: the share is a tenth of the
    // wounded (at most 1,000) and a roll of 0..99.
    struct Case {
        int wounded;
        bool busy;
        int least, most;
    } cases[] = {
        {2000, false, 400, 598},
        {2000, true, 200, 299},
        {100, false, 100, 100},
        {50000, false, 2000, 2198},
    };
    for (const Case& c : cases) {
        // Troops and wounded are set anew for each case, since the call before has moved men from
        // one to the other.
        home->SetTroops(1000, 0);
        home->SetWounded(c.wounded, CUnitData::kMaxWounded);
        home->GetGarrison().SetEngaged(c.busy ? TRUE : FALSE);
        month.RecoverWounded();
        // Reckoned from the case's own number, so SetWounded must have kept it in full; a
        // kMaxWounded below 50,000 would make the difference too large.
        const int back = c.wounded - home->GetWounded();
        EXPECT_GE(back, c.least) << c.wounded << (c.busy ? " busy" : " idle");
        EXPECT_LE(back, c.most) << c.wounded << (c.busy ? " busy" : " idle");
        // Whoever leaves the wounded joins the troops, so no man is lost or gained.
        EXPECT_EQ(home->GetTroops(), 1000 + back);
    }
}

TEST_F(MonthUpkeepTest, TheKindsRecoveryValueAddsHundredsAndFieldUnitsNeverRecover)
{
    // The last value, 3, adds 300 to the tenth of 5,000: 500 + 300 = 800, and with the roll at
    // most 899. The garrison is engaged so that the doubling for idle ones stays out of the sum.
    GetFixedBuildingByIndex(0)->SetValues(0, 0, 100, 0, 0, 3);
    home->SetWounded(5000, CUnitData::kMaxWounded);
    home->GetGarrison().SetEngaged(TRUE);
    // The field unit belongs to the same force and has wounded of its own, so only its being in
    // the field keeps it from recovering.
    CUnitData* field = NewFieldUnit(5, force, home, 8, 8, 3000, 50, {NewPerson(30, kPersonOfficer, nullptr)});
    field->SetWounded(800, CUnitData::kMaxWounded);
    month.RecoverWounded();
    const int back = 5000 - home->GetWounded();
    EXPECT_GE(back, 800);
    EXPECT_LE(back, 899);
    EXPECT_EQ(field->GetWounded(), 800);
}

TEST_F(MonthUpkeepTest, FriendshipDriftsTowardItsRestingBand)
{
    // The band is 39 to 50, and values inside it stay. Outside, an unmarked pair moves 1 a call,
    // as 20, 21, 22. With a marked force the step is 4: 60, 56, 52, while 35 reaches 39 and then
    // rests.
    struct Case {
        int start;
        bool marked;
        int first, second;
    } cases[] = {
        {38, false, 39, 39},
        {51, false, 50, 50},
        {50, false, 50, 50},
        {20, false, 21, 22},
        {35, true, 39, 39},
        {60, true, 56, 52},
    };
    for (const Case& c : cases) {
        otherForce->SetForceMarked(c.marked);
        force->SetFriendshipWith(otherForce, c.start);
        month.DriftFriendships();
        EXPECT_EQ(force->GetFriendship(otherForce), c.first) << c.start;
        // Friendship is read from both sides, as the drift must keep the two values equal.
        EXPECT_EQ(otherForce->GetFriendship(force), c.first) << "both directions";
        month.DriftFriendships();
        EXPECT_EQ(force->GetFriendship(otherForce), c.second) << c.start;
    }
}

TEST_F(MonthUpkeepTest, ACorpsDoesNotDriftItsForcesFriendshipTwice)
{
    // The corps belongs to the same main force. If it were handled as a force of its own, the pair
    // would move twice and 30 would become 32.
    NewForce(2, NewPerson(2, kPersonCommander, nullptr), force);
    force->SetFriendshipWith(otherForce, 30);
    month.DriftFriendships();
    EXPECT_EQ(force->GetFriendship(otherForce), 31);
}

TEST_F(MonthUpkeepTest, ForeignLoyaltiesDriftTowardFifty)
{
    // A third force is needed to have one foreign loyalty above fifty and one below it in the same
    // call.
    CForceData* third = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
    CPersonData* officer = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    officer->SetLoyaltyTo(90, force);
    officer->SetLoyaltyTo(60, otherForce);
    officer->SetLoyaltyTo(40, third);
    month.DriftForeignLoyalties();
    EXPECT_EQ(officer->GetLoyaltyTo(force), 90) << "his own force";
    EXPECT_EQ(officer->GetLoyaltyTo(otherForce), 59);
    EXPECT_EQ(officer->GetLoyaltyTo(third), 41);
    // Fifty is the resting point: a loyalty already there moves neither up nor down.
    officer->SetLoyaltyTo(50, third);
    month.DriftForeignLoyalties();
    EXPECT_EQ(officer->GetLoyaltyTo(third), 50);
}

TEST_F(MonthUpkeepTest, TheQuarterlyRoutinesWaitForTheFirstMonthOfPlay)
{
    SetDate(201, 4, 1, 29);
    // 60 lies outside the resting band, so an unwanted drift would show at once as 59.
    force->SetFriendshipWith(otherForce, 60);
    home->SetCivilianPopulation(10000);
    const int funds = force->GetFunds();
    month.DriftFriendships();
    month.GrowPopulation();
    month.CollectFundsIncome();
    EXPECT_EQ(force->GetFriendship(otherForce), 60);
    EXPECT_EQ(home->GetCivilianPopulation(), 10000);
    EXPECT_EQ(force->GetFunds(), funds);
}

TEST_F(MonthUpkeepTest, ALinkTermOfOneBreaksTheLinkThatTurn)
{
    force->SetLinkedForce(otherForce);
    // A term of 2 lasts through one call and ends with the second: the first leaves 1 with the
    // link intact, and the second finds 1 and breaks it.
    force->SetLinkTerm(2);
    month.CountDownForceLinks();
    EXPECT_EQ(force->GetLinkTerm(), 1);
    EXPECT_EQ(force->GetLinkedForce(), otherForce);
    month.CountDownForceLinks();
    EXPECT_EQ(force->GetLinkedForce(), nullptr);
}

TEST_F(MonthUpkeepTest, ACorpsDoesNotCountItsForcesLinkDownTwice)
{
    NewForce(2, NewPerson(2, kPersonCommander, nullptr), force);
    force->SetLinkedForce(otherForce);
    // A second count for the corps would leave 1 instead of 2.
    force->SetLinkTerm(3);
    month.CountDownForceLinks();
    EXPECT_EQ(force->GetLinkTerm(), 2);
}

TEST_F(MonthUpkeepTest, ACityOfTenThousandGrowsByAtLeastTwentyThousand)
{
    home->SetCivilianPopulation(10000);
    // Both cities get public support because growth depends on it; with none anywhere the
    // population stays as it is, as the next test shows.
    home->SetPopularSupport(500);
    other->SetPopularSupport(500);
    month.GrowPopulation();
    EXPECT_GE(home->GetCivilianPopulation(), 30000);
}

TEST_F(MonthUpkeepTest, WithoutAnyPublicOrderNothingIsShared)
{
    home->SetPopularSupport(0);
    other->SetPopularSupport(0);
    home->SetCivilianPopulation(10000);
    // The recruit pool is remembered as well, because neither it nor the population may change
    // when the support of all cities adds up to zero.
    const int pool = home->GetRecruitPool();
    month.GrowPopulation();
    EXPECT_EQ(home->GetCivilianPopulation(), 10000);
    EXPECT_EQ(home->GetRecruitPool(), pool);
}

TEST_F(MonthUpkeepTest, MarkedCorpsGetFixedFundsAndTheHarvestComesInTheSeventhMonth)
{
    // A marked force's stock is set, not added to: its 100 funds become 30,000, not 30,100, and
    // its 50 provisions become 100,000. The unmarked force keeps what it had and gains its city's
    // income on top.
    otherForce->SetForceMarked(true);
    otherForce->SetFunds(100);
    otherForce->SetProvisions(50);
    force->SetFunds(100);
    force->SetProvisions(50);
    home->SetCommerce(500);
    home->SetAgriculture(500);
    SetDate(201, 4, 1);
    month.CollectFundsIncome();
    month.CollectHarvest();
    EXPECT_EQ(otherForce->GetFunds(), 30000);
    EXPECT_EQ(force->GetFunds(), 100 + home->GetGoldIncome(90));
    EXPECT_EQ(force->GetProvisions(), 50) << "no harvest before the seventh month";
    // Only the date changes before the second harvest call, so the difference in provisions comes
    // from the month.
    SetDate(201, 7, 1);
    month.CollectHarvest();
    EXPECT_EQ(force->GetProvisions(), 50 + home->GetFoodIncome(360));
    EXPECT_EQ(otherForce->GetProvisions(), 100000);
}

TEST_F(MonthUpkeepTest, TheDivisorIsRolledFromTheMonthsRowEveryTurn)
{
    SetDate(201, 7, 11);
    for (int turn = 0; turn < 20; ++turn) {
        // Zero lies outside the expected 11 to 15, so a turn that rolled nothing would fail
        // instead of passing on the last value. The date is the 11th, which shows that the roll
        // does not wait for the start of a month.
        GetGameProgress().SetMonthlyDivisor(0);
        month.RollMonthlyDivisor();
        const int divisor = GetGameProgress().GetMonthlyDivisor();
        EXPECT_TRUE(divisor >= 11 && divisor <= 15) << divisor;
    }
}

TEST_F(MonthUpkeepTest, TheTurnsFlagsAreClearedAndTheSecondCityFlagRolled)
{
    // Every bit of the low byte but 0x2 is set. Afterwards 0x1 and 0x80 have been kept, 0x4 to
    // 0x40 are gone, and 0x2 can only have come from the roll.
    home->SetCityFlags(0x1 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80, true);
    // The city's other flag word is separate: of its three bits 0x1 and 0x2 are cleared and 0x4
    // stays.
    home->SetFlags(0x1 | 0x2 | 0x4, true);
    month.ClearCityTurnFlags();
    month.ClearFacilityTurnFlags();
    month.RollCitySecondFlag();
    EXPECT_EQ(home->GetCityFlags(), 0x1u | 0x2u | 0x80u);
    EXPECT_EQ(home->GetFlagWord(), 0x4);
}

TEST_F(MonthUpkeepTest, TheCoalitionEndsWhenItsTermRunsOut)
{
    force->SetCoalitionTarget(true);
    otherForce->SetCoalitionLeader(true);
    // One turn is left, so a single call takes the counter to 0, brings the message and strips
    // both the target and the leader of their roles.
    GetWorldHeader().coalitionCounter = 1;
    month.CountDownCoalition();
    EXPECT_EQ(GetWorldHeader().coalitionCounter, 0);
    EXPECT_TRUE(display.Has(9400));
    EXPECT_FALSE(force->IsCoalitionTarget());
    EXPECT_FALSE(otherForce->IsCoalitionLeader());
}

TEST_F(MonthUpkeepTest, TheClosingStepClearsTheMarksAndTheWardFlags)
{
    CPersonData* officer = NewPerson(10, kPersonOfficer, &home->GetGarrison());
    // One mark is set in each place that keeps them: a person, a garrison, a force and the game
    // progress. The checks come after both calls, so they prove the joint result and not which of
    // the two cleared a mark.
    officer->SetFlags(CPersonData::kFlagBecameFree, true);
    home->GetGarrison().SetFlag(CUnitData::kFlagShown70, TRUE);
    force->SetFlag12(true);
    GetGameProgress().SetMonthFlag(kMonthFlagPlaceChanged, TRUE);
    month.ClearTurnMarks();
    month.CheckWardCityOwner();
    EXPECT_FALSE(officer->TestFlags(CPersonData::kFlagBecameFree));
    EXPECT_FALSE(home->GetGarrison().TestFlags(CUnitData::kFlagShown70));
    EXPECT_FALSE(force->HasFlag12());
    EXPECT_FALSE(GetGameProgress().GetMonthFlags() & kMonthFlagPlaceChanged);
}

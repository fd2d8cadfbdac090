// The encounters at named places: the tigers, the donation, the visits to
// the sites and the figures of old, the training grounds and the
// merchants' investments.
#include <gtest/gtest.h>

#include <utility>

#include "tests/event/EncounterWorld.h"
#include "world/records/ItemData.h"

namespace {

// The sum the player types on the investment pad, and the range it showed.
int g_typed = 100;
// The pad's function captures nothing and works through these two globals. SetUp does not reset
// them, so a test that depends on the sum typed sets g_typed itself.
std::pair<int, int> g_range;

class SiteEncounterTest : public EncounterWorldTest {
protected:
    void SetUp() override
    {
        EncounterWorldTest::SetUp();
        forceA->SetBasePrestige(100);
        SetInvestmentPad([](int minimum, int maximum, int) {
            g_range = {minimum, maximum};
            return g_typed;
        });
    }
    void TearDown() override
    {
        // The pad and the mode source are set outside the fixture's objects and would carry over
        // into later tests, so both are cleared here, even though few tests set a mode.
        SetInvestmentPad(nullptr);
        SetGameModeSource(nullptr);
        EncounterWorldTest::TearDown();
    }
    CChiikiBuildingData* Place(int mapId)
    {
        // Map ids from 50 up are facilities and lower ones are cities. A city's square is worked
        // out from its id: 5 gives (3 + 5, 5 + 0) = (8, 5).
        if (mapId >= 50)
            return OwnFacility(mapId);
        return NewCity(mapId, forceA, 3 + mapId % 14, 5 + mapId / 14);
    }
    CItemData* Hold(int index, CPersonData* holder)
    {
        CItemData* item = LayItem(index, cityA);
        item->GiveTo(holder, FALSE);
        return item;
    }
    static bool Flag(int n) { return GetGameProgress().TestEventFlag(n); }
};

} // namespace

TEST_F(SiteEncounterTest, OnlyAnOfficerWhoFightsOnOrRousesHisMenMayBeatTheTigerWhichIsMetOncePerGame)
{
    // Answer 1 flees and answer 0 fights. The place decides which of the flags 17 to 19 is used,
    // so a tiger met in one case does not block the next.
    const struct {
        const char* name;
        int answer;
        int tactic; // learned before the hunt (-1 none)
        int place, flag;
        bool won;
    } cases[] = {
        {"fleeing", 1, -1, 73, 17, false},
        {"fighting without the tactics", 0, -1, 178, 18, false},
        {"fighting on", 0, 1, 128, 19, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChiikiBuildingData* place = Place(c.place);
        // One searcher goes through all the cases, so the harm from a lost fight has to be undone
        // first. The learned tactic is not taken back, which is why the case that needs it stands
        // last.
        searcher->SetHealth(0, true);
        searcher->SetLifespan(30);
        if (c.tactic >= 0)
            searcher->SetLearnedHeihou(c.tactic, true);
        display.Clear();
        dialogs.choices = {c.answer};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(56, place));
        EXPECT_TRUE(Flag(c.flag));
        EXPECT_EQ(display.Has(7974), c.won);
        EXPECT_EQ(display.Has(7975), c.answer == 0 && !c.won);
        // Only a fight that is lost costs a year of life, 30 to 29; fleeing and winning both leave
        // 30.
        EXPECT_EQ(searcher->GetLifespan(), c.answer == 0 && !c.won ? 29 : 30);
        EXPECT_FALSE(Meet(56, place)) << "the tiger is used up";
    }
}

TEST_F(SiteEncounterTest, ATigerThatWinsInPlayModeOneLeavesTheLifespan)
{
    // The mode changes just part of the price: health still ends at 7, but the lifespan stays at
    // 30 where the lost fight in the test above leaves 29.
    SetGameModeSource([] { return 1; });
    searcher->SetLifespan(30);
    dialogs.choices = {0};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(56, Place(73)));
    EXPECT_EQ(searcher->GetHealth(), 7);
    EXPECT_EQ(searcher->GetLifespan(), 30);
}

TEST_F(SiteEncounterTest, TheDonationIsNeverAskedOfARuler)
{
    CChiikiBuildingData* city = Place(5);
    Hold(81, rulerA);
    forceA->SetFunds(30000);
    forceA->SetKanshakuIndex(2);
    dialogs.answers = {true};
    const QueuedRolls rolls({}, 0);
    // Meet works with the fixture's searcher, so the ruler takes that place for one call and the
    // officer is put back for the second. All else is equal, so the refusal comes from his being
    // the ruler.
    CPersonData* officer = searcher;
    searcher = rulerA;
    EXPECT_FALSE(Meet(57, city));
    searcher = officer;
    ASSERT_TRUE(Meet(57, city));
    // The gift costs 10000 of the 30000 and raises prestige from 100 to 105.
    EXPECT_EQ(forceA->GetFunds(), 20000);
    EXPECT_EQ(forceA->GetBasePrestige(), 105);
    EXPECT_TRUE(Flag(20));
}

TEST_F(SiteEncounterTest, TheSiteAndTheFigureOfOneCityAreVisitedEachOnItsOwnFlag)
{
    CChiikiBuildingData* place = Place(110);
    Hold(32, searcher);
    // One yes for each of the two encounters, asked in the order in which they are met below.
    dialogs.answers = {true, true};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(58, place));
    EXPECT_TRUE(Flag(21));
    ASSERT_TRUE(Meet(59, place));
    EXPECT_TRUE(Flag(33 + 3));
    // The site costs 1500 and the figure 1000, leaving 7500. The flags are separate, so the first
    // visit does not use up the second.
    EXPECT_EQ(forceA->GetFunds(), 10000 - 1500 - 1000);
}

TEST_F(SiteEncounterTest, AVisitorWhoKnowsAllFiveTacticsGainsOnlyTheAbility)
{
    CChiikiBuildingData* place = Place(110);
    Hold(32, searcher);
    // With all five learned beforehand there is nothing left to teach, yet the visit still takes
    // place, costs 1000 and raises prestige by 1.
    for (int t : {22, 4, 27, 24, 28})
        searcher->SetLearnedHeihou(t, true);
    dialogs.answers = {true};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(59, place));
    EXPECT_FALSE(display.Has(7232)) << "no tactic told";
    EXPECT_EQ(searcher->GetBaseAbility(kAbilityLeadership), 52);
    EXPECT_EQ(forceA->GetFunds(), 9000);
    EXPECT_EQ(forceA->GetBasePrestige(), 101);
}

TEST_F(SiteEncounterTest, TheFleetTrainsOnTheWatersPicture)
{
    NewFieldUnit(0, forceA, cityA, 6, 6, 12000, 80, {officers[2]});
    // Places 149 and 50 share picture 3 while 62 shows picture 2, so the picture follows the place
    // and not the fleet, which is the same throughout.
    for (const auto& [place, still] : {std::pair {149, 3}, std::pair {50, 3}, std::pair {62, 2}}) {
        SCOPED_TRACE(place);
        // Without this, Find could return the training text of the place before and check its
        // picture instead.
        display.Clear();
        dialogs.choices = {0};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(60, Place(place)));
        const DisplayRecord* training = display.Find(7991);
        ASSERT_NE(training, nullptr);
        EXPECT_EQ(training->picture, still);
    }
}

TEST_F(SiteEncounterTest, AnInvestmentOfAFifthOfTheFundsReturnsHalfAgainAndFourTimesThePolitics)
{
    forceA->SetFunds(1500);
    g_typed = 300;
    dialogs.choices = {0};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(61, cityA)); // a trading city
    // The pad offers 100 up to a fifth of the funds: 1500 / 5 = 300.
    EXPECT_EQ(g_range, std::make_pair(100, 300));
    // The 650 is made of 300 * 3 / 2 = 450 and 200 for politics, so the force ends with 1850.
    EXPECT_EQ(forceA->GetFunds(), 1500 - 300 + 650);
    EXPECT_TRUE(display.Has(8001));
}

TEST_F(SiteEncounterTest, ATypedSumOutsideThePadsRangeIsKeptWithinIt)
{
    forceA->SetFunds(1500);
    g_typed = 5000;
    dialogs.choices = {0};
    const QueuedRolls rolls({0}, 99);
    ASSERT_TRUE(Meet(61, cityA));
    // The typed 5000 is cut to the upper end of 300, so 1200 remain; taken as typed, the sum would
    // exceed all the force owns.
    EXPECT_EQ(forceA->GetFunds(), 1500 - 300) << "the failed investment is lost";
}

TEST_F(SiteEncounterTest, ExecutingAMerchantClosesHisIndustryToThatForceOnly)
{
    dialogs.choices = {2, 1};
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(61, cityA));
    EXPECT_EQ(forceA->GetBasePrestige(), 95);
    // The closing is kept as flag 10 on the force, not as a flag of the whole game, so force B's
    // copy stays clear.
    EXPECT_TRUE(forceA->HasIndexedFlag(7 + 3));
    EXPECT_FALSE(forceB->HasIndexedFlag(7 + 3));
    EXPECT_FALSE(Meet(61, cityA));
    // Another industry is tried with the first one closed, which shows that the flag shuts out one
    // kind of merchant and not the whole encounter.
    EXPECT_TRUE(Meet(61, Place(53))) << "the salt fields' merchants still come";
}

// The encounters with named persons: who they meet where, what each answer
// leaves behind, and the flags that let them happen once or open the way
// to others.
#include <gtest/gtest.h>

#include <functional>

#include "tests/event/EncounterWorld.h"
#include "world/records/ItemData.h"

namespace {

class PersonEncounterTest : public EncounterWorldTest {
protected:
    void SetUp() override
    {
        EncounterWorldTest::SetUp();
        // Replaces the 60 of the base fixture. The prestige checks below measure gains and losses
        // from this 100.
        forceA->SetBasePrestige(100);
    }
    // Force A's city or facility of the map id.
    CChiikiBuildingData* Place(int mapId)
    {
        // Ids from 50 up are facilities, lower ones cities. Remainder and quotient by 14 give each
        // city its own square: 29 lands on (4, 7) and 34 on (9, 7). Every call sets the place up
        // anew, so a test that visits twice keeps the pointer.
        if (mapId >= 50)
            return OwnFacility(mapId);
        return NewCity(mapId, forceA, 3 + mapId % 14, 5 + mapId / 14);
    }
    CPersonData* Npc(int number) { return NewPerson(number, kPersonNpc, nullptr); }
    bool ForceFlag(int n) const { return forceA->HasIndexedFlag(n); }
    // The item of the index held by the person.
    CItemData* Hold(int index, CPersonData* holder)
    {
        // The item is first laid in city A and then passes to the holder, so it can also be taken
        // from whoever held it before.
        CItemData* item = LayItem(index, cityA);
        item->GiveTo(holder, FALSE);
        return item;
    }
};

} // namespace

TEST_F(PersonEncounterTest, TheHermitMakesOnlyOfficersOfLoyaltyEightyOrLessMoreLoyal)
{
    Npc(501);
    CPersonData* doubting = Officer(45, cityA);
    CPersonData* loyal = Officer(114, cityA);
    // 80 and 81 stand on either side of the limit.
    doubting->SetLoyaltyTo(80, forceA);
    loyal->SetLoyaltyTo(81, forceA);
    // Every draw comes out as 0, which keeps the encounter from depending on chance.
    const QueuedRolls rolls({}, 0);
    ASSERT_TRUE(Meet(31, Place(29)));
    EXPECT_TRUE(display.Has(7859));
    EXPECT_TRUE(display.Has(7869));
    EXPECT_EQ(doubting->GetLoyaltyTo(forceA), 83);
    EXPECT_EQ(loyal->GetLoyaltyTo(forceA), 81);
}

TEST_F(PersonEncounterTest, TheFirstMeetingHappensOncePerForceAndOpensTheImmortals)
{
    Npc(498);
    Npc(666);
    Npc(667);
    forceA->SetPrestige(100);
    CChiikiBuildingData* mountain = Place(34);
    const QueuedRolls rolls({}, 0);
    // Tried before the first meeting, with prestige and persons already in place, so that the
    // missing flag is what stops it.
    EXPECT_FALSE(Meet(37, mountain)) << "not before the first meeting";
    CChiikiBuildingData* meeting = Place(65);
    // Sets force flag 1, which bars a second meeting here and opens encounter 37.
    ASSERT_TRUE(Meet(32, meeting));
    EXPECT_TRUE(ForceFlag(1));
    EXPECT_FALSE(Meet(32, meeting)) << "once per force";

    // The yes costs 500 of the 10000 funds.
    dialogs.answers = {true};
    ASSERT_TRUE(Meet(37, mountain));
    EXPECT_EQ(searcher->GetLifespan(), 7);
    EXPECT_EQ(forceA->GetFunds(), 10000 - 500);
    EXPECT_TRUE(display.Has(7175));
}

TEST_F(PersonEncounterTest, TheTeacherOfPlaceFifteenWaitsForTheStudyBeforeTheYear208)
{
    CPersonData* master = Npc(569);
    forceA->SetPrestige(400);
    SetToday(200, 1, 1);
    CChiikiBuildingData* school = Place(15);
    const QueuedRolls rolls({}, 0);
    // Prestige, teacher and place are ready, but in the year 200 the force still lacks flag 6.
    EXPECT_FALSE(Meet(34, school));

    dialogs.answers = {true};
    // The study at place 96 sets flag 6 and teaches tactic 10; the same visit to the school then
    // succeeds.
    ASSERT_TRUE(Meet(43, Place(96)));
    EXPECT_TRUE(ForceFlag(6));
    EXPECT_EQ(forceA->GetFunds(), 10000) << "the tuition is never charged";
    EXPECT_TRUE(searcher->HasLearnedHeihou(10));

    // Removes the study's messages, so that what is found next belongs to the school.
    display.Clear();
    ASSERT_TRUE(Meet(34, school));
    EXPECT_TRUE(display.Has(7872));
    EXPECT_TRUE(searcher->HasLearnedHeihou(23)) << "the first of the teacher's four";
    EXPECT_TRUE(master->GetStatus() == kPersonNpc);
}

TEST_F(PersonEncounterTest, TheStudyIsOfferedOncePerGameWhateverTheAnswer)
{
    Npc(569);
    forceA->SetPrestige(400);
    SetToday(200, 1, 1);
    CChiikiBuildingData* study = Place(96);
    const QueuedRolls rolls({}, 0);
    dialogs.answers = {false};
    ASSERT_TRUE(Meet(43, study));
    EXPECT_TRUE(display.Has(7921));
    // Flag 16 belongs to the whole game and is set even by a no, while the force's own flag 6
    // needs a yes. The first bars any repeat, the second opens the teacher of place 15.
    EXPECT_TRUE(GetGameProgress().TestEventFlag(16));
    EXPECT_FALSE(ForceFlag(6));
    EXPECT_EQ(forceA->GetBasePrestige(), 100);
    EXPECT_FALSE(Meet(43, study));
}

TEST_F(PersonEncounterTest, TheSageIsSparedForATacticOrExecutedAtThePriceOfTheSearchersHealthAndLife)
{
    // Answer 0 spares him for 3 prestige and tactic 23. Answer 1 costs 2 prestige, leaves the
    // searcher with health 7, cuts his lifespan from 30 to 1 and removes the sage from the
    // persons.
    const struct {
        int answer;
        int prestige;
        bool learned, injured, sageRemains;
        int lifespan;
    } cases[] = {{0, +3, true, false, true, 30}, {1, -2, false, true, false, 1}};
    CChiikiBuildingData* place = Place(23);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Flag 2 is set by each meeting and would block the next case, so it is cleared along with
        // the searcher's changed state.
        forceA->SetIndexedFlag(2, false);
        forceA->SetBasePrestige(100);
        searcher->SetHealth(0, true);
        searcher->SetLifespan(30);
        searcher->SetLearnedHeihou(23, false);
        // Set up again in each pass, as an execution takes him out of the game.
        Npc(496);
        dialogs.choices = {c.answer};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(38, place));
        EXPECT_EQ(forceA->GetBasePrestige() - 100, c.prestige);
        EXPECT_EQ(searcher->HasLearnedHeihou(23), c.learned);
        EXPECT_EQ(searcher->GetHealth() == 7, c.injured);
        EXPECT_EQ(searcher->GetLifespan(), c.lifespan);
        EXPECT_EQ(FindPersonByNumber(496) != nullptr, c.sageRemains);
        EXPECT_TRUE(ForceFlag(2));
        // Health is restored first, so that the refusal comes from the flag and not from the
        // injury.
        searcher->SetHealth(0, true);
        EXPECT_FALSE(Meet(38, place)) << "once per force at that place";
        // Taking a person out must leave the lists of the others whole.
        EXPECT_TRUE(PersonsStandInOneList());
    }
}

TEST_F(PersonEncounterTest, TheBookIsAskedForOnlyWhileOneOfItsFourTacticsIsUnknown)
{
    Npc(500);
    Hold(76, searcher);
    // With all four known there is nothing to trade the book for, and the encounter does not take
    // place.
    for (int t : {26, 30, 29, 22})
        searcher->SetLearnedHeihou(t, true);
    CChiikiBuildingData* place = Place(172);
    const QueuedRolls rolls({}, 0);
    EXPECT_FALSE(Meet(40, place));
    // Forgetting the third of the four shows that the unknown one is taught, not simply the first.
    searcher->SetLearnedHeihou(29, false);
    dialogs.choices = {1};
    ASSERT_TRUE(Meet(40, place));
    EXPECT_TRUE(searcher->HasLearnedHeihou(29));
    EXPECT_TRUE(searcher->HasItemIndex(76)) << "he kept the book";
}

TEST_F(PersonEncounterTest, IgnoringTheSageRaisesIntelligenceToOneHundredOrEarnsPrestigeFromOneHundredFifteen)
{
    const struct {
        // 99 rises to the cap of 100. 110 is already above it and must not be pulled down, but
        // earns nothing; from 115 the reward is 2 prestige instead.
        int intelligence, after, prestige;
    } cases[] = {{99, 100, 0}, {110, 110, 0}, {115, 115, +2}};
    Npc(296);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intelligence);
        forceA->SetBasePrestige(100);
        SetIntelligence(searcher, c.intelligence);
        dialogs.choices = {0};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(41, cityA));
        EXPECT_EQ(searcher->GetBaseAbility(kAbilityIntelligence), c.after);
        EXPECT_EQ(forceA->GetBasePrestige() - 100, c.prestige);
    }
}

TEST_F(PersonEncounterTest, TheFeeIsOneHundredFromPoliticsOneHundredAndTwoHundredBelow)
{
    Npc(500);
    for (const auto& [politics, fee] : {std::pair {100, 100}, std::pair {99, 200}}) {
        SCOPED_TRACE(politics);
        // Find returns the first record with the message, so without this the second case would
        // read the fee of the first.
        display.Clear();
        forceA->SetFunds(10000);
        SetAbility(searcher, kAbilityPolitics, politics);
        dialogs.choices = {0};
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(42, cityB));
        const DisplayRecord* asked = display.Find(7908);
        ASSERT_NE(asked, nullptr);
        // The fee named in the question and the sum taken from the funds are checked separately,
        // as they must agree.
        EXPECT_EQ(asked->numbers.at(0), fee);
        EXPECT_EQ(forceA->GetFunds(), 10000 - fee);
    }
}

TEST_F(PersonEncounterTest, TheGiverTheHealerAndTheSellerLeaveWhatTheyOffer)
{
    CPersonData* wounded = officers[1];
    // Each case carries its own preparation and checks as functions. They capture by reference and
    // run only inside the loop, so they see the state left by the cases before them.
    const struct {
        const char* name;
        // Place 0 stands for city A; other values are map ids for Place.
        int kind, place;
        std::function<void()> arrange;
        std::function<void()> expect;
    } cases[] = {
        {"the giver hands over his item", 33, 124,
            [&] {
                forceA->SetBasePrestige(100);
                Hold(73, Npc(496));
            },
            [&] {
                EXPECT_EQ(GetItemByIndex(73)->GetHolder(), searcher);
                EXPECT_TRUE(display.Has(7871));
            }},
        {"the healer heals every injured officer", 36, 0,
            [&] {
                Npc(497);
                // The injured man is not the searcher, which shows that the cure reaches other
                // officers of the force.
                wounded->SetHealth(5, true);
            },
            [&] {
                EXPECT_EQ(wounded->GetHealthGrade(), 0);
                EXPECT_TRUE(display.Has(7877));
            }},
        {"the seller's book bought", 39, 172,
            [&] {
                Hold(76, Npc(500));
                dialogs.choices = {0};
            },
            [&] {
                EXPECT_EQ(GetItemByIndex(76)->GetHolder(), searcher);
                EXPECT_EQ(forceA->GetFunds(), 10000 - 500);
            }},
        {"the seller refused for a fee", 39, 172,
            [&] {
                // The previous case left the book with the searcher, so it has to go back to the
                // seller before he can offer it again.
                Hold(76, Npc(500));
                dialogs.choices = {1};
            },
            [&] {
                EXPECT_NE(GetItemByIndex(76)->GetHolder(), searcher);
                // Turning the offer down still costs 100, against 500 for the book.
                EXPECT_EQ(forceA->GetFunds(), 10000 - 100);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.Clear();
        // The cases check exact sums, so what an earlier one spent is refunded first.
        forceA->SetFunds(10000);
        c.arrange();
        const QueuedRolls rolls({}, 0);
        ASSERT_TRUE(Meet(c.kind, c.place == 0 ? cityA : Place(c.place)));
        c.expect();
    }
}

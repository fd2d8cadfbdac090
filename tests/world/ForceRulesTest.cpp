// Force relations, founding, absorption and destruction, leaders and
// captives, state titles: the rules of the force records on a small world.
// After every change each person stands in one unit list and each force's
// lists match the records' corps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/RulesWorld.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/search/GameDataAround.h"
#include "world/store/WorldStore.h"

namespace {

// Two main forces, each with a ruler and one city; force 0 is the player's. The tests add corps,
// officers or further forces to this start and mostly end with Whole(), which catches a change
// that left a person in two lists or a city in the wrong force's list.
class ForceRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // The rulers are made twice. A force needs its ruler, a city needs its force, and a
        // garrison exists only with its city, so the persons first stand in no unit and are made
        // again under the same index once there is a garrison to put them in.
        rulerA = NewPerson(0, kPersonRuler, nullptr);
        rulerB = NewPerson(1, kPersonRuler, nullptr);
        forceA = NewForce(0, rulerA);
        forceB = NewForce(1, rulerB);
        forceA->SetPlayerControlled(true);
        cityA = NewCity(0, forceA, 2, 2);
        cityB = NewCity(1, forceB, 17, 13);
        NewPerson(0, kPersonRuler, &cityA->GetGarrison());
        NewPerson(1, kPersonRuler, &cityB->GetGarrison());
    }

    ::testing::AssertionResult Whole()
    {
        ::testing::AssertionResult persons = PersonsStandInOneList();
        // The result converts to bool, so a failure is handed on with its own message, and the
        // force lists are compared only when the persons are in order.
        if (!persons)
            return persons;
        return ForceListsMatchCorps();
    }

    CPersonData* rulerA = nullptr;
    CPersonData* rulerB = nullptr;
    CForceData* forceA = nullptr;
    CForceData* forceB = nullptr;
    CCityData* cityA = nullptr;
    CCityData* cityB = nullptr;
};

// --- walking the forces ---------------------------------------------------------

TEST_F(ForceRulesTest, WalksValidForcesInTableOrderAndMainForcesWithoutTheirCorps)
{
    NewForce(4, NewPerson(4, kPersonCommander, nullptr), forceA); // a corps of force 0
    NewForce(2, nullptr); // no leader: dormant
    // Force 1 is ended by the step of force 0: it is passed over.
    std::vector<int> all;
    // The callback ends force 1 while the walk is still at force 0, so validity has to be tested
    // when the walk reaches a record, not gathered beforehand. Force 2 is dormant as well, which
    // leaves 0 and 4.
    ForEachValidForce([&](CForceData& force) {
        all.push_back(force.GetIndex());
        if (&force == forceA)
            forceB->SetRuler(nullptr);
    });
    EXPECT_EQ(all, (std::vector<int> {0, 4}));
    // With its ruler back force 1 is valid again, so the second walk finds it.
    forceB->SetRuler(rulerB);
    std::vector<int> mains;
    ForEachValidMainForce([&](CForceData& force) { mains.push_back(force.GetIndex()); });
    EXPECT_EQ(mains, (std::vector<int> {0, 1})) << "the corps is no main force";
}

// --- relations ------------------------------------------------------------------

TEST_F(ForceRulesTest, FriendshipChangesOnBothSidesAndTellsWhatReallyChanged)
{
    forceA->SetFriendshipWith(forceB, 90);
    // 90 + 30 stops at 100, and the call returns the new friendship, not the amount of the change.
    EXPECT_EQ(forceA->ChangeFriendship(forceB, 30, true), 100);
    EXPECT_EQ(forceA->GetFriendship(forceB), 100);
    EXPECT_EQ(forceB->GetFriendship(forceA), 100);
    const DisplayRecord* told = display.Find(7440);
    ASSERT_NE(told, nullptr) << "a rise within grade 4";
    EXPECT_EQ(told->numbers.at(0), 10) << "the rise that happened";

    // -1 tells that nothing was done: a change of zero, no force, or a record that is not valid.
    // The friendship stays at 100.
    EXPECT_EQ(forceA->ChangeFriendship(forceB, 0, true), -1);
    EXPECT_EQ(forceA->ChangeFriendship(nullptr, 10, true), -1);
    EXPECT_EQ(forceA->ChangeFriendship(GetForceByIndex(7), 10, true), -1) << "an invalid force";
    EXPECT_EQ(forceA->GetFriendship(forceB), 100);

    // The earlier message is removed so that the next check can only find one shown by the fall
    // from 100 to 30.
    display.Clear();
    EXPECT_EQ(forceA->ChangeFriendship(forceB, -70, true), 30);
    EXPECT_TRUE(display.Has(7238)) << "a fall to another grade names the new grade";
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, BreakingTwoLinksEndsBothAndCostsFriendshipTwice)
{
    forceA->SetFriendshipWith(forceB, 80);
    forceA->SetLinkedForce(forceB);
    forceA->SetLinkTerm(3);
    forceB->SetLinkedForce(forceA);
    forceB->SetLinkTerm(3);
    // Each force holds a link of its own, and one call ends both. Every link costs 20 friendship,
    // 80 to 40 in all, and 20 prestige, 100 to 60, charged to the force that makes the call.
    forceA->BreakLink(forceB, false);
    EXPECT_EQ(forceA->GetLinkedForce(), nullptr);
    EXPECT_EQ(forceB->GetLinkedForce(), nullptr);
    EXPECT_EQ(forceA->GetFriendship(forceB), 40);
    EXPECT_EQ(forceA->GetBasePrestige(), 60) << "the force that breaks loses prestige for each link";
    EXPECT_EQ(forceB->GetBasePrestige(), 100);

    // Without any link nothing changes.
    forceA->BreakLink(forceB, false);
    EXPECT_EQ(forceA->GetFriendship(forceB), 40);
}

TEST_F(ForceRulesTest, AnExpiredLinkMakesItsOwnerTheLoser)
{
    forceB->SetLinkedForce(forceA);
    forceB->SetLinkTerm(1);
    // The second argument marks the link as expired. Force A makes the call, but the only link
    // belongs to force B, so B's prestige falls from 100 to 80 and A's is left alone.
    forceA->BreakLink(forceB, true);
    EXPECT_EQ(forceB->GetLinkedForce(), nullptr);
    EXPECT_EQ(forceB->GetBasePrestige(), 80);
    EXPECT_EQ(forceA->GetBasePrestige(), 100);
}

TEST_F(ForceRulesTest, ForcesAreNeighboursWhenTheirRegionsBorder)
{
    CForceData* forceC = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
    NewCity(2, forceC, 18, 1);
    // Columns 0 to 9 go to region 0 and the rest to region 1, so the two regions touch between
    // columns 9 and 10. No square is given to region 2, even though city 2 stands among the
    // squares of region 1.
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            ShapeSquare(x, y, 1, 3, x < 10 ? 0 : 1);
    // The neighbour data is kept between calls, so it has to be marked stale once the squares have
    // changed. The same call at the end keeps later tests from reading neighbours worked out from
    // this map.
    CForceAround::MarkStale(true);
    EXPECT_TRUE(forceA->IsNeighbourOf(forceB));
    EXPECT_TRUE(forceB->IsNeighbourOf(forceA));
    EXPECT_FALSE(forceA->IsNeighbourOf(forceC)) << "city 2 has no region squares";
    EXPECT_FALSE(forceA->IsNeighbourOf(forceA));
    CForceAround::MarkStale(true);
}

// --- founding and absorption --------------------------------------------------------

TEST_F(ForceRulesTest, ANewForceStartsWithPrestigeFriendshipAndATreasuryFromItsCity)
{
    // City 2 stands unowned; its governor founds a force there.
    CCityData* city = NewCity(2, nullptr, 9, 8);
    city->SetCommerce(400);
    city->SetAgriculture(400);
    CPersonData* founder = NewPerson(5, kPersonFree, &city->GetGarrison());
    CPersonData* follower = NewPerson(6, kPersonFree, &city->GetGarrison());
    // The distance of 50 fixes the loyalty checked below: 95 - 50 / 2 is 70, and a random 0 to 4
    // on top gives 70 to 74.
    follower->SetCompatibility(founder->GetCompatibility() + 50);
    CPersonList followers;
    followers.Add(follower);
    CForceData* force = GetForceByIndex(3);
    // Founding starts from a blank record that carries its own table index, so the record is
    // cleared first and given its index afterwards.
    force->Clear();
    force->SetIndex(3);
    ASSERT_TRUE(force->FoundForce(founder, followers, city));
    EXPECT_EQ(force->GetRuler(), founder);
    EXPECT_EQ(force->GetBasePrestige(), 100);
    EXPECT_EQ(force->GetFriendship(forceA), 50);
    EXPECT_EQ(forceB->GetFriendship(force), 50);
    // Both sums rest on the commerce and agriculture set above, before the founding. Provisions
    // are compared with the cap applied, since the income plus 30000 may pass it.
    EXPECT_EQ(force->GetFunds(), city->GetGoldIncome(180) + 3000);
    EXPECT_EQ(force->GetProvisions(), min(city->GetFoodIncome(720) + 30000, CForceData::kTreasuryCap));
    EXPECT_EQ(city->GetCorps(), force);
    EXPECT_EQ(follower->GetStatus(), kPersonOfficer);
    const int loyalty = follower->GetLoyaltyTo(force);
    EXPECT_GE(loyalty, 70);
    EXPECT_LT(loyalty, 75) << "95 less half the distance 50, and 0..4";
    EXPECT_TRUE(Whole());

    // A facility that has a corps cannot be the seat of a new force.
    CForceData* another = GetForceByIndex(4);
    another->Clear();
    another->SetIndex(4);
    CPersonData* hopeful = NewPerson(7, kPersonFree, &cityA->GetGarrison());
    // A refused founding must leave no half-made force: the record stays invalid and the persons
    // stay in their lists.
    EXPECT_FALSE(another->FoundForce(hopeful, followers, cityA));
    EXPECT_FALSE(another->IsValid());
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, ABreakawayForceIsColdTowardTheForceItLeft)
{
    CPersonData* rebel = NewPerson(5, kPersonOfficer, &cityB->GetGarrison());
    CCityData* seat = NewCity(3, forceB, 12, 12);
    // Moving a person by hand takes three steps: leave the old list, point to the new garrison,
    // join its members. Without the first he would stand in two lists, and Whole() would fail.
    rebel->RemoveFromUnit();
    rebel->SetUnit(&seat->GetGarrison());
    seat->GetGarrison().AddMember(rebel, false);
    CForceData* force = GetForceByIndex(5);
    force->Clear();
    force->SetIndex(5);
    ASSERT_TRUE(force->FoundBreakawayForce(rebel, seat, forceB));
    // The friendship with the force that was left is drawn from 10 to 19, while a force that had
    // no part in the break gets the 50 of an ordinary founding.
    const int cold = force->GetFriendship(forceB);
    EXPECT_GE(cold, 10);
    EXPECT_LT(cold, 20);
    EXPECT_EQ(force->GetFriendship(forceA), 50);
    EXPECT_EQ(seat->GetCorps(), force);
    EXPECT_EQ(force->GetBasePrestige(), 100);
    EXPECT_TRUE(display.Has(7180));
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, ACorpsWithoutOfficersIsAbsorbedWithItsTreasuryCapped)
{
    CPersonData* commander = NewPerson(5, kPersonOfficer, &cityA->GetGarrison());
    CCityData* held = NewCity(3, forceA, 6, 6);
    commander->RemoveFromUnit();
    commander->SetUnit(&held->GetGarrison());
    held->GetGarrison().AddMember(commander, false);
    CForceData* corps = GetForceByIndex(6);
    corps->Clear();
    corps->SetIndex(6);
    CChiikiBuildingList places;
    places.Add(held);
    ASSERT_TRUE(corps->FormCorps(forceA, commander, places, 0, 0xFFFFFFFFu, 900000, 10));
    EXPECT_EQ(held->GetCorps(), corps);
    EXPECT_EQ(commander->GetStatus(), kPersonCommander);
    EXPECT_TRUE(Whole());

    // Force B's word names force A, not the corps. When the corps goes, only policies aimed at the
    // corps itself may be dropped, so this one has to survive.
    CPolicyWord aimedAtA;
    aimedAtA.SetPolicy(CPolicyWord::kPolicyForce, forceA->GetIndex());
    forceB->SetSpareWord(aimedAtA.GetWord());
    // Set after the corps was formed, so whatever the forming did to the main force's funds no
    // longer matters. The funds that come back with the corps then bring the sum up to the cap,
    // where it stops.
    forceA->SetFunds(500000);
    // No separate call absorbs the corps; the death of its last officer sets it off, and the city
    // goes back to force A.
    commander->Die(true, false, false);
    EXPECT_FALSE(corps->IsValid()) << "its last officer gone, the corps is absorbed";
    EXPECT_EQ(CPolicyWord(forceB->GetSpareWord()).GetTargetForce(), forceA)
        << "a policy on the main force outlives its corps";
    EXPECT_EQ(held->GetCorps(), forceA);
    EXPECT_EQ(forceA->GetFunds(), CForceData::kTreasuryCap);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, ADissolvedCorpsGoesBackToItsMainForceAndAMainForceTakesBackEveryCorps)
{
    // Makes a corps of force 0 with one city and one commander, and returns the corps with its
    // city so that the test can follow where the city goes.
    auto formCorps = [&](int index, int personIndex, int cityIndex, int x) {
        CPersonData* commander = NewPerson(personIndex, kPersonOfficer, &cityA->GetGarrison());
        CCityData* held = NewCity(cityIndex, forceA, x, 6);
        commander->RemoveFromUnit();
        commander->SetUnit(&held->GetGarrison());
        held->GetGarrison().AddMember(commander, false);
        CForceData* corps = GetForceByIndex(index);
        corps->Clear();
        corps->SetIndex(index);
        CChiikiBuildingList places;
        places.Add(held);
        // An ASSERT would not compile here, because it returns without a value and this lambda
        // returns a pair.
        EXPECT_TRUE(corps->FormCorps(forceA, commander, places, 0, 0xFFFFFFFFu, 100, 10));
        return std::pair {corps, held};
    };
    const auto [first, firstCity] = formCorps(6, 5, 3, 6);
    const auto [second, secondCity] = formCorps(7, 6, 4, 10);
    ASSERT_TRUE(Whole());

    first->DissolveCorps(0);
    EXPECT_FALSE(first->IsValid());
    EXPECT_EQ(firstCity->GetCorps(), forceA);
    EXPECT_TRUE(second->IsValid()) << "a corps takes only itself back";
    EXPECT_TRUE(Whole());

    // Called on the main force, the same method takes back the corps that are left. Corps 6 is
    // already gone, so corps 7 goes now, and the one record counted afterwards is force 0 itself.
    forceA->DissolveCorps(0);
    EXPECT_FALSE(second->IsValid());
    EXPECT_EQ(secondCity->GetCorps(), forceA);
    EXPECT_TRUE(forceA->IsValid());
    EXPECT_EQ(forceA->CountCorpsRecords(), 1);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, DestroyingAMarkedForceKillsItsOfficers)
{
    CPersonData* officer = NewPerson(5, kPersonOfficer, &cityB->GetGarrison());
    // The city is made without an owner so that the ruler has a garrison before his force exists;
    // AddCity then gives it to force 2. Two forces are left standing once B falls.
    NewForce(2, NewPerson(2, kPersonRuler, &NewCity(2, nullptr, 9, 9)->GetGarrison())); // a third force
    GetCityByIndex(2)->GetGarrison().SetCorps(nullptr);
    GetForceByIndex(2)->AddCity(GetCityByIndex(2));
    // The mark decides what becomes of the officers: here both the officer and the ruler die,
    // while the next test makes the same call on an unmarked force and finds them free.
    forceB->SetForceMarked(true);
    forceB->DestroyForce(forceA, nullptr);
    EXPECT_FALSE(forceB->IsValid());
    EXPECT_EQ(officer->GetStatus(), kPersonDead);
    EXPECT_EQ(rulerB->GetStatus(), kPersonDead);
    EXPECT_EQ(cityB->GetCorps(), nullptr);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, DestroyingAnUnmarkedForceFreesItsOfficers)
{
    CPersonData* officer = NewPerson(5, kPersonOfficer, &cityB->GetGarrison());
    forceB->DestroyForce(forceA, nullptr);
    EXPECT_EQ(officer->GetStatus(), kPersonFree);
    EXPECT_EQ(rulerB->GetStatus(), kPersonFree);
    EXPECT_TRUE(display.Has(7194));
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, TheLastForceStandingEndsTheGame)
{
    // Every other force is marked: only the player's counts.
    forceB->SetForceMarked(true);
    // Clears the month flags first, so that the two bits of 0x6 checked below can only come from
    // the end of the force.
    GetGameProgress().SetMonthFlag(0xFFFF, FALSE);
    forceA->DestroyForce(nullptr, nullptr);
    EXPECT_EQ(GetGameProgress().GetMonthFlags() & 0x6, 0x6);
    EXPECT_TRUE(display.Has(7195));
    EXPECT_EQ(dialogs.chronicles.size(), 1u) << "the player's chronicle is shown";
    EXPECT_FALSE(forceA->IsValid());
}

// --- leaders, captives, titles --------------------------------------------------------

TEST_F(ForceRulesTest, ACaptiveRulerKeepsHisForce)
{
    // Captivity does not take the office from a ruler. NeedsNewRuler() answers no, so
    // ReplaceMissingLeader() picks nobody and returns null.
    rulerB->BecomeCaptive(cityA, true);
    EXPECT_TRUE(rulerB->IsCapturedRuler());
    EXPECT_FALSE(forceB->NeedsNewRuler());
    EXPECT_EQ(forceB->ReplaceMissingLeader(), nullptr);
    EXPECT_EQ(forceB->GetRuler(), rulerB);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, ACancelledSuccessorChoiceGivesTheAutomaticOne)
{
    // Person numbers 10 and 11 carry no historical class.
    CPersonData* weak = NewPerson(10, kPersonOfficer, &cityA->GetGarrison(), 10, 10);
    CPersonData* strong = NewPerson(11, kPersonOfficer, &cityA->GetGarrison(), 90, 90);
    // A null in the queue plays the cancelled dialog. It has to be queued before the death,
    // because Die() runs the succession and asks within the call. The player is asked once, and
    // then the officer made with 90 and 90 wins over the one with 10 and 10.
    dialogs.persons.push_back(nullptr);
    rulerA->Die(true, false, false);
    EXPECT_EQ(dialogs.personDialogs, 1);
    EXPECT_EQ(forceA->GetRuler(), strong) << "the highest succession key";
    EXPECT_EQ(strong->GetStatus(), kPersonRuler);
    EXPECT_EQ(weak->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(Whole());

    // The player's own pick is taken.
    CPersonData* heir = weak;
    dialogs.persons.push_back(heir);
    strong->Die(true, false, false);
    EXPECT_EQ(forceA->GetRuler(), heir);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, ARulersDeathDestroysAForceWithoutOfficersOrCity)
{
    // Force B still holds a city here, but a city without an officer cannot carry the force on,
    // and it is left without an owner.
    rulerB->Die(true, false, false);
    EXPECT_FALSE(forceB->IsValid()) << "no officer left to succeed";
    EXPECT_EQ(cityB->GetCorps(), nullptr);
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, AComputerForceDecidesACaptivesFateByChance)
{
    CPersonData* captive = NewPerson(5, kPersonOfficer, &cityB->GetGarrison());
    captive->BecomeCaptive(cityA, true);
    forceB->SetFriendshipWith(forceA, 100);
    // The seed keeps the draw repeatable, though with a chance of 0 no draw can lead to anything
    // but release.
    game_srand(7);
    // Friendship 100 leaves a chance of 0: the captive is released.
    EXPECT_EQ(forceB->ComputerCaptiveDecision(captive, forceA), 0);
    // The player releases him home.
    dialogs.treatments.push_back(0);
    forceA->DisposeOfCaptive(captive, forceB);
    EXPECT_EQ(captive->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(captive->IsInSameForceAs(forceB));
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, AnExecutedCaptiveDiesAndHisForceResents)
{
    CPersonData* captive = NewPerson(5, kPersonOfficer, &cityB->GetGarrison());
    CPersonData* kin = NewPerson(6, kPersonOfficer, &cityB->GetGarrison());
    captive->SetFamilyId(40);
    kin->SetFamilyId(40);
    // He serves force B, but this is his loyalty toward force A, which will execute his relative.
    // It is first cut from 80 to 50 and then loses 10, which leaves 40.
    kin->SetLoyaltyTo(80, forceA);
    captive->BecomeCaptive(cityA, true);
    dialogs.treatments.push_back(1);
    EXPECT_EQ(forceA->DisposeOfCaptive(captive, forceB), 1);
    EXPECT_EQ(captive->GetStatus(), kPersonDead);
    EXPECT_EQ(kin->GetLoyaltyTo(forceA), 40) << "min(80, 50) less 10 for family not parent";
    EXPECT_TRUE(Whole());
}

TEST_F(ForceRulesTest, StateTitlesFollowFamilyFirstAndThePlayerMustChoose)
{
    // All titles are blanked so that none counts as taken when the choice is made, and again at
    // the end so that later tests do not find the ones chosen here.
    for (int i = 0; i < kKokugouCount; ++i) {
        GetKokugouByIndex(i)->Clear();
        GetKokugouByIndex(i)->SetIndex(i);
    }
    rulerB->SetFamilyId(326);
    forceB->SetStateTitleIndex(-1);
    EXPECT_TRUE(forceB->AutoChooseStateTitle());
    EXPECT_EQ(forceB->GetStateTitleIndex(), 0) << "family 326 takes title 0 first";

    // The player leaves the list twice and refuses once before a yes.
    forceA->SetStateTitleIndex(-1);
    // The two queues interlock: -1 leaves the list, 2 is picked but refused, -1 leaves it again, 3
    // is picked and confirmed. That makes four list dialogs and two answers, and the loop ends
    // only on a yes.
    dialogs.titles = {-1, 2, -1, 3};
    dialogs.answers = {false, true};
    EXPECT_TRUE(forceA->ChooseStateTitle());
    EXPECT_EQ(dialogs.titleDialogs, 4);
    EXPECT_EQ(forceA->GetStateTitleIndex(), 3);

    // Starts at -1, so the 10 can only have been written by the call.
    int reported = -1;
    forceA->SetStateTitleIndex(-1);
    dialogs.titles = {10};
    EXPECT_TRUE(forceA->ChooseStateTitle(&reported));
    EXPECT_EQ(reported, 10);
    EXPECT_EQ(forceA->GetStateTitleIndex(), -1) << "with out the force keeps its title";
    for (int i = 0; i < kKokugouCount; ++i)
        GetKokugouByIndex(i)->Clear();
}

} // namespace

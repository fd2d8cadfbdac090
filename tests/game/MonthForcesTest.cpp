// The month task's routines that found, raise and merge forces.
#include <gtest/gtest.h>

#include "tests/game/MonthWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// Sets up a small world by hand, calls one of the month task's force routines on it and checks the
// owners, statuses and messages it leaves. The fixture lays five cities in a row, and helpers put
// rulers and free persons into their garrisons. The merger fixture builds on that world, adding a
// player's force beside two small computer forces that are ready to join. Cities must exist before
// the persons placed in them, and a ruler before his force. Draws are kept out of most outcomes by
// values that make the result sure.
class MonthForcesTest : public MonthWorldTest {
protected:
    void SetUp() override
    {
        MonthWorldTest::SetUp();
        // Five cities side by side, four columns of squares each.
        for (int c = 0; c < 5; ++c) {
            NewCity(c, nullptr, 4 * c + 1, 5);
            // City 2, for instance, gets columns 8 to 11 and stands at column 9. Full-height
            // strips make cities with consecutive numbers border each other, which is what the
            // tests mean by "around" and "beside".
            ShapeRegion(4 * c, 0, 4 * c + 3, kMapHeight - 1, c);
        }
        // Runs once, after the last region is shaped, so that what it takes from the map covers
        // all five cities.
        RefreshMap();
    }

    CCityData* City(int c) { return GetCityByIndex(c); }

    // A force ruling the city from its garrison.
    CForceData* ForceAt(int index, int city, int rulerIndex)
    {
        // The ruler comes first because the force is created around him, and the city is added
        // last because it needs the finished force.
        CPersonData* ruler = NewPerson(rulerIndex, kPersonRuler, &City(city)->GetGarrison());
        CForceData* force = NewForce(index, ruler);
        force->AddCity(City(city));
        return force;
    }

    // A free person of the compatibility at the city.
    CPersonData* FreeAt(int index, int city, int ambition, int compatibility = 20)
    {
        // Persons made with the default of 20 are compatible with each other, so a test passes
        // another value only to set somebody apart.
        CPersonData* person = NewPerson(index, kPersonFree, &City(city)->GetGarrison());
        person->SetAmbition(ambition);
        person->SetCompatibility(compatibility);
        return person;
    }

    // Declared before the month task, which is built with its address; members are initialised in
    // the order of declaration.
    CHostTask root;
    CMonthTask month {&root};
};

int CountForces()
{
    int n = 0;
    // Walks the whole table and counts valid records only, so a force destroyed by a merger drops
    // out of the count.
    for (int i = 0; i < kForceCount; ++i)
        n += IsGameObjectValid(GetForceByIndex(i)) ? 1 : 0;
    return n;
}

} // namespace

// --- founding from the free persons ------------------------------------------

TEST_F(MonthForcesTest, AFollowerWithAHigherKeyFoundsTheForceAsItsRuler)
{
    // The follower of the highest key waits in an owned city around: no
    // candidate himself, he still follows and leads.
    ForceAt(0, 0, 0);
    CPersonData* candidate = FreeAt(40, 1, 12);
    // He stands in city 0, which force 0 owns, yet the expected ruler of the force founded in city
    // 1 is him and not the candidate.
    CPersonData* listed = FreeAt(32, 0, 0); // person number 32: key 500
    CPersonData* plain = FreeAt(41, 1, 3);
    month.RaiseForceFromFreePersons();
    ASSERT_EQ(CountForces(), 2);
    CForceData* founded = City(1)->GetForce();
    ASSERT_TRUE(IsGameObjectValid(founded));
    EXPECT_EQ(founded->GetRuler(), listed);
    EXPECT_EQ(candidate->GetStatus(), kPersonOfficer);
    EXPECT_EQ(plain->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(candidate->IsInSameForceAs(founded));
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthForcesTest, NoForceWithoutTwoCompatibleFollowersInAnUnownedCity)
{
    ForceAt(0, 4, 0);
    FreeAt(40, 1, 12);
    FreeAt(41, 1, 3);
    // That leaves person 41 as the only compatible follower, one short of the two that a founding
    // needs.
    FreeAt(42, 1, 3, 60); // too far from the candidate
    month.RaiseForceFromFreePersons();
    EXPECT_EQ(CountForces(), 1);

    // A candidate in an owned city never founds.
    FreeAt(43, 4, 12);
    // Two followers of the default compatibility would be enough, so here the owner of city 4 is
    // what stops person 43.
    FreeAt(44, 4, 0);
    FreeAt(45, 4, 0);
    month.RaiseForceFromFreePersons();
    EXPECT_EQ(CountForces(), 1);
}

TEST_F(MonthForcesTest, OnlyOneForceIsFoundedAMonth)
{
    ForceAt(0, 4, 0);
    // Both cities get a complete group, persons 40 to 42 at compatibility 20 and 60 to 62 at 120.
    // Either could found a force, so only the monthly limit keeps the count at two.
    for (int city : {0, 2})
        for (int k = 0; k < 3; ++k)
            FreeAt(40 + 10 * city + k, city, k == 0 ? 12 : 0, 20 + 50 * city);
    month.RaiseForceFromFreePersons();
    EXPECT_EQ(CountForces(), 2);
    // On two truth values the inequality is an exclusive or: exactly one of the cities has a
    // force, and the test leaves open which.
    EXPECT_TRUE(IsGameObjectValid(City(0)->GetForce()) != IsGameObjectValid(City(2)->GetForce()));
}

TEST_F(MonthForcesTest, NoFoundingWhileEveryForceRecordIsInUse)
{
    // The rulers are numbered from 100 to stay clear of persons 40 to 42, who would otherwise be a
    // candidate with two followers, enough to found a force.
    for (int i = 0; i < kForceCount; ++i)
        NewForce(i, NewPerson(100 + i, kPersonRuler, nullptr));
    FreeAt(40, 1, 12);
    FreeAt(41, 1, 0);
    FreeAt(42, 1, 0);
    month.RaiseForceFromFreePersons();
    EXPECT_FALSE(IsGameObjectValid(City(1)->GetForce()));
}

// --- risings in the facilities ----------------------------------------------------

TEST_F(MonthForcesTest, ACityRisesUnderItsDiscontentedLeader)
{
    CForceData* force = ForceAt(0, 0, 0);
    // The ruler sits in city 0, so city 1 is held by officers alone.
    force->AddCity(City(1));
    CUnitData& garrison = City(1)->GetGarrison();
    CPersonData* leader = NewPerson(10, kPersonOfficer, &garrison);
    CPersonData* rebel = NewPerson(11, kPersonOfficer, &garrison);
    CPersonData* loyal = NewPerson(12, kPersonOfficer, &garrison);
    garrison.ResetLeaderFlag();
    // The rising is expected under the garrison's leader, so the test is only meaningful if the
    // flag went to person 10.
    ASSERT_TRUE(leader->TestFlags(CPersonData::kFlagUnitLeader));
    // The sum is 32 + 69 = 101, above 100, so neither officer's discontent hangs on a draw.
    for (CPersonData* person : {leader, rebel}) {
        person->SetAmbition(16); // (16 - 0) x 2 - 0 + 69: always
        person->SetLoyaltyTo(0, force);
    }
    loyal->SetRighteousness(15);
    loyal->SetLoyaltyTo(200, force);
    month.RaiseForcesInFacilities();
    CForceData* risen = City(1)->GetForce();
    ASSERT_TRUE(IsGameObjectValid(risen));
    EXPECT_NE(risen, force);
    EXPECT_EQ(risen->GetRuler(), leader);
    EXPECT_TRUE(rebel->IsInSameForceAs(risen));
    EXPECT_TRUE(loyal->IsInSameForceAs(force)) << "the loyal officer goes back to his force";
    EXPECT_EQ(leader->GetWorkValue(), 0) << "the marks are reset";
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthForcesTest, WithoutALeaderOrOutsideACityTheDiscontentedLeave)
{
    CForceData* force = ForceAt(0, 0, 0);
    CBuildingData* fort = NewBuilding(0, 7, force, City(0), 2, 12);
    CPersonData* leader = NewPerson(10, kPersonOfficer, &fort->GetGarrison());
    CPersonData* follower = NewPerson(11, kPersonOfficer, &fort->GetGarrison());
    fort->GetGarrison().ResetLeaderFlag();
    // These are the values that make a city rise in the test above, so the different outcome comes
    // from the place alone.
    for (CPersonData* person : {leader, follower}) {
        person->SetAmbition(16);
        person->SetLoyaltyTo(0, force);
    }
    const int forces = CountForces();
    month.RaiseForcesInFacilities();
    EXPECT_EQ(CountForces(), forces) << "no rising outside a city";
    EXPECT_EQ(leader->GetStatus(), kPersonFree);
    EXPECT_EQ(follower->GetStatus(), kPersonFree);
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(MonthForcesTest, ThePlayerIsToldOfEachOfficerWhoLeaves)
{
    CForceData* force = ForceAt(0, 0, 0);
    force->SetPlayerControlled(true);
    force->AddCity(City(1));
    CPersonData* officer = NewPerson(10, kPersonOfficer, &City(1)->GetGarrison());
    officer->SetAmbition(16);
    officer->SetLoyaltyTo(0, force);
    officer->SetFlags(CPersonData::kFlagUnitLeader, false);
    NewPerson(11, kPersonOfficer, &City(1)->GetGarrison(), 90)->SetLoyaltyTo(200, force);
    // Person 11 has to win the choice: a discontented leader would raise the city instead of
    // leaving it, as an earlier test shows.
    City(1)->GetGarrison().ChooseLeader(false);
    ASSERT_FALSE(officer->TestFlags(CPersonData::kFlagUnitLeader));
    month.RaiseForcesInFacilities();
    EXPECT_EQ(officer->GetStatus(), kPersonFree);
    // One message for the one officer who left; the loyal leader causes none.
    EXPECT_EQ(display.Count(6140), 1);
}

// --- mergers ---------------------------------------------------------------------

class MonthMergerTest : public MonthForcesTest {
protected:
    void SetUp() override
    {
        MonthForcesTest::SetUp();
        player = ForceAt(0, 0, 0);
        player->AddCity(City(1));
        player->SetPlayerControlled(true);
        // These 40000 troops are the measure of "small": the units of 5000 and 3000 below pass,
        // while 20000 in a later test does not.
        NewFieldUnit(0, player, City(0), 1, 10, 40000, 60, {NewPerson(20, kPersonOfficer, nullptr)});
        a = ForceAt(1, 2, 1);
        b = ForceAt(2, 3, 2);
        a->SetFriendshipWith(b, 100);
        // Rulers of one mind: the merger is sure.
        a->GetRuler()->SetCompatibility(10);
        b->GetRuler()->SetCompatibility(10);
        NewFieldUnit(1, a, City(2), 9, 10, 5000, 50, {NewPerson(21, kPersonOfficer, nullptr)});
        NewFieldUnit(2, b, City(3), 13, 10, 3000, 50, {NewPerson(22, kPersonOfficer, nullptr)});
        // The merger runs only while this option bit is set.
        GetGameProgress().SetVXOption(0x20, TRUE);
    }

    CForceData* player = nullptr;
    CForceData* a = nullptr;
    CForceData* b = nullptr;
};

TEST_F(MonthMergerTest, TwoSmallForcesBesideThePlayerMergeOnceAGame)
{
    CPersonData* bRuler = b->GetRuler();
    // With more troops and more prestige, a is the stronger by either measure and should be the
    // receiver.
    a->SetBasePrestige(200);
    b->SetBasePrestige(100);
    a->SetFunds(1000);
    b->SetFunds(500);
    // An officer of the receiver held by the other force is freed.
    CPersonData* held = NewPerson(30, kPersonCaptive, &City(3)->GetGarrison());
    held->SetHomeCorps(a);
    month.MergeSmallForces();

    EXPECT_FALSE(IsGameObjectValid(b)) << "the weaker force went into the stronger";
    EXPECT_TRUE(City(3)->IsOwnedByForce(a));
    EXPECT_EQ(bRuler->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(bRuler->IsInSameForceAs(a));
    EXPECT_EQ(bRuler->GetLoyaltyTo(a), 100);
    EXPECT_EQ(a->GetFunds(), 1500);
    EXPECT_EQ(a->GetBasePrestige(), 200 + 50 + 10);
    EXPECT_EQ(GetUnitByIndex(2)->GetForce(), a);
    EXPECT_EQ(GetUnitByIndex(2)->GetMorale(), 100);
    EXPECT_EQ(held->GetStatus(), kPersonOfficer);
    // A completed merger clears the option bit, and this is how it stays a single event in a game.
    EXPECT_FALSE(GetGameProgress().GetVXOptions() & 0x20);
    for (DWORD message : {6245u, 6246u, 6253u, 6242u, 9324u, 6243u, 6244u})
        EXPECT_TRUE(display.Has(message)) << message;
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());

    // Once a game: another pair beside the player stays as it is.
    CForceData* c = ForceAt(3, 4, 3);
    // The new pair gets the same friendship and compatibility as the first, so the cleared option
    // is left as the reason that nothing happens.
    c->SetFriendshipWith(a, 100);
    c->GetRuler()->SetCompatibility(10);
    month.MergeSmallForces();
    EXPECT_TRUE(IsGameObjectValid(c));
}

TEST_F(MonthMergerTest, TwoNotableRulersNeverMergeAndANotableRulerAlwaysReceives)
{
    // Person numbers 5 and 3 both count as notable, and neither ruler can then serve the other.
    b->GetRuler()->SetPersonNumber(5);
    a->GetRuler()->SetPersonNumber(3);
    month.MergeSmallForces();
    EXPECT_TRUE(IsGameObjectValid(a));
    EXPECT_TRUE(IsGameObjectValid(b));
    // Without a merger the option stays set, which the second call below depends on.
    EXPECT_TRUE(GetGameProgress().GetVXOptions() & 0x20);

    // Number 1 is not notable, so b's ruler is now the only one who is, and b receives although it
    // is weaker.
    a->GetRuler()->SetPersonNumber(1);
    month.MergeSmallForces();
    EXPECT_FALSE(IsGameObjectValid(a)) << "the weaker force's notable ruler receives";
    EXPECT_TRUE(City(2)->IsOwnedByForce(b));
}

TEST_F(MonthMergerTest, NoMergerWithoutTheOptionOrWhenAForceIsNotSmall)
{
    GetGameProgress().SetVXOption(0x20, FALSE);
    month.MergeSmallForces();
    EXPECT_TRUE(IsGameObjectValid(b));
    GetGameProgress().SetVXOption(0x20, TRUE);
    GetUnitByIndex(2)->SetTroops(20000, CUnitData::kMaxTroops); // half the player's troops
    month.MergeSmallForces();
    EXPECT_TRUE(IsGameObjectValid(a));
    EXPECT_TRUE(IsGameObjectValid(b));
}

TEST_F(MonthMergerTest, ACaptiveOfTheMergedForceServesTheReceiverWithLoyaltyHeldTo255)
{
    // A person of the weaker force, held by the stronger, devoted to his own.
    CPersonData* captive = NewPerson(30, kPersonCaptive, &City(2)->GetGarrison());
    // He belongs to b but sits in a's city 2, so the merger makes his captor his own force.
    captive->SetHomeCorps(b);
    captive->SetCompatibility(a->GetRuler()->GetCompatibility());
    captive->SetLoyaltyTo(250, b);
    month.MergeSmallForces();
    ASSERT_FALSE(IsGameObjectValid(b));
    EXPECT_EQ(captive->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(City(2)->GetGarrison().HasMember(captive));
    // The sum is 275, which a byte would wrap to 19; the limit has to apply before the value is
    // stored.
    EXPECT_EQ(captive->GetLoyaltyTo(a), 255) << "25 + 250, not its low byte";
}

// Person rules (status changes, chances, keys, a trainee entering the
// world) and the world rule helpers (supplies, friendship notices, the
// random facility, the ward's city).
#include <gtest/gtest.h>

#include "platform/dovaded/Dovaded.h"
#include "tests/support/RulesWorld.h"
#include "world/records/BiographyComposer.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// Two forces, each with its ruler in a city of his own; force A is the player's. Messages shown
// are recorded by number in display, so a test can check what was told as well as what changed.
class PersonRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // A force needs its ruler and a city needs its force, so the rulers are first made without
        // a unit and passed to NewPerson again once their garrisons exist.
        forceA = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        forceB = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        forceA->SetPlayerControlled(true);
        cityA = NewCity(0, forceA, 2, 2);
        cityB = NewCity(1, forceB, 17, 13);
        NewPerson(0, kPersonRuler, &cityA->GetGarrison());
        NewPerson(1, kPersonRuler, &cityB->GetGarrison());
    }

    CForceData* forceA = nullptr;
    CForceData* forceB = nullptr;
    CCityData* cityA = nullptr;
    CCityData* cityB = nullptr;
};

// Takes one officer through captivity, release, freedom, service and death, checking after each
// stage that no old list still holds him.
TEST_F(PersonRulesTest, StatusChangesLeaveEachPersonInOneList)
{
    CPersonData* officer = NewPerson(20, kPersonOfficer, &cityB->GetGarrison());
    officer->BecomeCaptive(cityA, true);
    EXPECT_EQ(officer->GetStatus(), kPersonCaptive);
    EXPECT_EQ(officer->GetHomeCorps(), forceB);
    EXPECT_TRUE(PersonsStandInOneList());

    // Release does not place him anywhere: he is taken from the captives first and added as a
    // member afterwards. In between he stands in no garrison, so the check waits for the last
    // call.
    officer->RemoveFromUnit();
    officer->ReleaseCaptive();
    cityA->GetGarrison().AddMember(officer, false);
    EXPECT_TRUE(PersonsStandInOneList());

    officer->BecomeFree(cityB, true);
    EXPECT_EQ(officer->GetStatus(), kPersonFree);
    EXPECT_TRUE(cityB->GetGarrison().GetFreeList().Contains(officer));
    EXPECT_LE(officer->GetLoyaltyTo(forceA), 45);
    EXPECT_TRUE(PersonsStandInOneList());

    // Enlisting also takes him out of city B's list of free persons, so no RemoveFromUnit comes
    // before it.
    officer->EnlistInUnit(&cityA->GetGarrison(), true, forceA);
    EXPECT_EQ(officer->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(cityA->HasPersonHere(officer));
    EXPECT_TRUE(PersonsStandInOneList());

    officer->Die(true, true, false);
    EXPECT_EQ(officer->GetStatus(), kPersonDead);
    EXPECT_TRUE(display.Has(7193));
    EXPECT_TRUE(PersonsStandInOneList());
}

// A flag remembers that the captive was a ruler. Release gives him back that status and clears the
// flag.
TEST_F(PersonRulesTest, ACapturedRulerReleasedRulesAgain)
{
    CPersonData* ruler = GetPersonByIndex(1);
    ruler->BecomeCaptive(cityA, true);
    ASSERT_TRUE(ruler->IsCapturedRuler());
    ruler->ReleaseCaptive();
    EXPECT_EQ(ruler->GetStatus(), kPersonRuler);
    EXPECT_FALSE(ruler->TestFlags(CPersonData::kFlagCapturedRuler));
}

TEST_F(PersonRulesTest, APersonOfAMarkedForceDiesRatherThanGoFree)
{
    CPersonData* officer = NewPerson(20, kPersonOfficer, &cityB->GetGarrison());
    // The mark has to be set before the call: with it, BecomeFree ends in death and still answers
    // 1.
    forceB->SetForceMarked(true);
    EXPECT_EQ(officer->BecomeFree(nullptr, true), 1);
    EXPECT_EQ(officer->GetStatus(), kPersonDead);
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(PersonRulesTest, AReleasedCaptiveMarchesHomeInAUnitOfHisOwn)
{
    CPersonData* officer = NewPerson(20, kPersonOfficer, &cityB->GetGarrison());
    officer->BecomeCaptive(cityA, true);
    // A new unit is made to carry him home, with city B as its base and force B as its corps; it
    // must also be entered in the lists of that force.
    EXPECT_EQ(officer->ReturnToForce(nullptr), 1);
    EXPECT_EQ(officer->GetStatus(), kPersonOfficer);
    CUnitData* unit = officer->GetUnitData();
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->IsGarrison());
    EXPECT_TRUE(unit->IsAgent());
    EXPECT_EQ(unit->GetBase(), cityB);
    EXPECT_EQ(unit->GetOrderCode(), 37);
    EXPECT_EQ(unit->GetCorps(), forceB);
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(PersonRulesTest, TheRoutValueFollowsWarFormationAndRow)
{
    CPersonData* person = NewPerson(20, kPersonOfficer, nullptr, 50, 60);
    // The division comes before the multiplication by row 2, so the remainder is lost first: a
    // difference of 62 would give 20 x 2 = 40, not 41. Row 0 brings the value to 0.
    const int base = (limsub(120, AbilityToEffectHigh(60)) / 3) * 2;
    EXPECT_EQ(person->GetRoutValue(2, nullptr), base);
    EXPECT_EQ(person->GetRoutValue(0, nullptr), 0);
    CUnitData* victor = NewFieldUnit(10, forceA, cityA, 5, 5, 1000, 50, {NewPerson(21, kPersonOfficer, nullptr)});
    victor->SetFormationIndex(1);
    EXPECT_EQ(person->GetRoutValue(2, victor), base * 2) << "formation 1 doubles it";
}

TEST_F(PersonRulesTest, AnAbilityRisesOnceToldToThePlayer)
{
    // War starts at 99, so one rise reaches the cap of 100. The answer 0 here goes with a
    // successful rise; at the cap nothing is left to raise and the answer is the value itself.
    CPersonData* person = NewPerson(20, kPersonOfficer, &cityA->GetGarrison(), 50, 99);
    EXPECT_EQ(person->TryRaiseAbility(kAbilityWar, true), 0);
    EXPECT_EQ(person->GetBaseAbility(kAbilityWar), 100);
    ASSERT_TRUE(display.Has(7233));
    EXPECT_EQ(display.Find(7233)->second, 10001u);
    EXPECT_EQ(person->TryRaiseAbility(kAbilityWar, true), 100) << "at the cap the value is answered";
}

TEST_F(PersonRulesTest, ATraineeEntersTheStationedUnitAtHisRulersBase)
{
    CUserHeishiPersonData* trainee = GetTraineeByIndex(1);
    trainee->ResetToIndex(1);
    trainee->SetStatusValue(kPersonOfficer);
    trainee->SetForceSlot(0);
    // Equal compatibility makes the difference 0, so the loyalty expected below is 50 / 2 + 75 =
    // 100.
    trainee->SetCompatibility(GetPersonByIndex(0)->GetCompatibility());
    const int index = FindFreeNewPersonIndex();
    CPersonData* person = GetPersonByIndex(index);
    ASSERT_TRUE(CreateFromUserSoldier(*person, *trainee, index));
    EXPECT_TRUE(cityA->HasPersonHere(person));
    EXPECT_EQ(person->GetStatus(), kPersonOfficer);
    EXPECT_EQ(person->GetLoyaltyTo(forceA), 100) << "limsub(50, 0) / 2 + 75";
    EXPECT_TRUE(display.Has(12898));
    EXPECT_TRUE(trainee->IsDormant()) << "the trainee record is given up";
    EXPECT_TRUE(PersonsStandInOneList());
    // He leaves the garrison before his record is cleared, or the city would go on listing an
    // emptied person; the slot then gets its index again.
    person->RemoveFromUnit();
    person->Clear();
    person->SetIndex(index);
}

// Mode 0 gives the base value, 1 adds items, 2 applies health, 3 adds the title, and 4 combines
// them into the current ability: 80 halved to 40, plus 7, is 47.
TEST_F(PersonRulesTest, AbilitiesByModeTakeHealthItemsAndTitleApart)
{
    CShakuiData* title = GetShakuiByIndex(5);
    // The title table is shared, so the record is emptied before it is set up here and again at
    // the end.
    title->Clear();
    title->SetIndex(5);
    title->SetValues(10000, 0, 0, -1, 5, 0x2, 7); // war + 7
    CPersonData* person = NewPerson(20, kPersonOfficer, &cityA->GetGarrison(), 50, 80);
    person->SetShakui(5);
    person->SetHealth(5, true);
    EXPECT_EQ(person->GetWarFor(0), 80);
    EXPECT_EQ(person->GetWarFor(1), 80) << "no item";
    EXPECT_EQ(person->GetWarFor(2), 40) << "health 5 halves it";
    EXPECT_EQ(person->GetWarFor(3), 87);
    EXPECT_EQ(person->GetWarFor(4), person->GetAbility(kAbilityWar));
    EXPECT_EQ(person->GetWarFor(4), 47);
    EXPECT_EQ(person->GetLeadershipFor(3), 50) << "the title adds to war only";
    title->Clear();
}

// --- world rule helpers ----------------------------------------------------------------

TEST_F(PersonRulesTest, SuppliesFromAForceWithoutStrengthAreHalved)
{
    CForceData* poor = NewForce(3, NewPerson(3, kPersonRuler, nullptr));
    CUnitData* unit = NewFieldUnit(10, poor, nullptr, 8, 8, 0, 10, {GetPersonByIndex(3)});
    // Wounded do not count as strength: even with the greatest number of them the total stays 0,
    // the condition this test needs.
    unit->SetWounded(0, CUnitData::kMaxWounded);
    ASSERT_EQ(poor->GetStrengthTotal(), 0);
    poor->SetFunds(1000);
    poor->SetProvisions(3000);
    // Half of 1000 funds is 500, and 999500 + 500 brings the receiver up to the cap. Of the 3000
    // provisions 1500 move.
    forceA->SetFunds(999500);
    forceA->SetProvisions(0);
    SeizeSupplies(unit, forceA, true, nullptr);
    EXPECT_EQ(poor->GetFunds(), 500);
    EXPECT_EQ(poor->GetProvisions(), 1500);
    EXPECT_EQ(forceA->GetFunds(), CForceData::kTreasuryCap) << "capped";
    EXPECT_EQ(forceA->GetProvisions(), 1500);
    const DisplayRecord* told = display.Find(7196);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->numbers.at(0), 500) << "what the receiver really gained";
}

TEST_F(PersonRulesTest, TheRandomFacilityAvoidsTheReservedIdsAndEndsWithoutOne)
{
    // Garrison state 0 rules a facility out, so those set to 1 further down are the full set of
    // candidates.
    for (int i = 0; i < kCityCount; ++i)
        GetCityByIndex(i)->SetGarrisonState(0);
    for (int i = 0; i < kBuildingCount; ++i)
        GetBuildingByIndex(i)->SetGarrisonState(0);
    GetCityByIndex(45)->SetGarrisonState(1);
    GetBuildingByMapId(184)->SetGarrisonState(1);
    EXPECT_EQ(PickRandomFacility(), nullptr) << "only reserved facilities: none, and no endless draw";
    GetCityByIndex(12)->SetGarrisonState(1);
    // The pick is random, so it is repeated; with one candidate that is not reserved, each draw
    // has to find it.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PickRandomFacility(), GetCityByIndex(12));
}

// The answer is held between 0 and 100: 95 + 20 gives 100 and 3 - 10 gives 0. Storing it is left
// to the caller.
TEST_F(PersonRulesTest, FriendshipNoticesReportTheValueWithoutStoringIt)
{
    forceA->SetFriendshipWith(forceB, 95);
    EXPECT_EQ(ChangeFriendshipWithNotice(forceA, forceB, 20, true), 100);
    EXPECT_EQ(forceA->GetFriendship(forceB), 95);
    forceA->SetFriendshipWith(forceB, 3);
    EXPECT_EQ(ChangeFriendshipWithNotice(forceA, forceB, -10, true), 0);
    // Drops the notices of the two changes, so the empty check at the end speaks for
    // EndLinksInvolving alone.
    display.Clear();
    forceA->SetLinkedForce(forceB);
    EndLinksInvolving(forceB->GetTypedId(), 7446);
    EXPECT_EQ(forceA->GetLinkedForce(), forceB) << "7446 ends nothing";
    EXPECT_TRUE(display.records.empty());
}

TEST_F(PersonRulesTest, TheWardsCityIsThatOfTheFirstLivingWard)
{
    EXPECT_EQ(GetWardCity(), nullptr);
    // A dead person holds the first ward number, 563, so the search has to pass him and go on to
    // 564.
    CPersonData* first = NewPerson(40, kPersonDead, nullptr);
    first->SetPersonNumber(563);
    CPersonData* second = NewPerson(41, kPersonFree, &cityB->GetGarrison());
    second->SetPersonNumber(564);
    EXPECT_EQ(GetWardCity(), cityB);
    GetGameProgress().SetEventFlag(0);
    EXPECT_EQ(GetWardCity(), cityB) << "the ward's city stays known after his fate is settled";
    EXPECT_EQ(FindEmperorCity(), nullptr);
}

} // namespace

// The month task's defections: cut-off garrisons, surrounded units and empty
// garrisons in another force's region.
#include <gtest/gtest.h>

#include "tests/game/MonthWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// City 0 (the west half of the map) holds the fort of force 0 in a region
// of its own; cities 1 and 2 (the north-east and south-east quarters) border
// it. The enemy, force 1, owns all three cities.
class MonthDefectionsTest : public MonthWorldTest {
protected:
    // The order matters. The cities come first without an owner, because the enemy's ruler needs
    // the garrison of one of them to live in; only then does the force exist that can take them
    // over. The fort follows once its force and region are there.
    void SetUp() override
    {
        MonthWorldTest::SetUp();
        region = NewCity(0, nullptr, 5, 10);
        ShapeRegion(0, 0, 9, 15, 0);
        north = NewCity(1, nullptr, 15, 3);
        ShapeRegion(10, 0, 19, 7, 1);
        south = NewCity(2, nullptr, 15, 12);
        ShapeRegion(10, 8, 19, 15, 2);
        enemy = NewForce(1, NewPerson(1, kPersonRuler, &north->GetGarrison()));
        for (CCityData* city : {region, north, south})
            enemy->AddCity(city);
        enemy->SetPrestige(300);
        // This ruler is in no unit, so he doesn't stand in the fort unless a test puts him there.
        force = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        force->SetPrestige(300);
        fort = NewBuilding(0, 7, force, region, 3, 3);
        // The fort's squares lie inside the rectangle of city 0, so they must be marked after it.
        // RefreshMap follows when all regions are laid out.
        ShapeRegion(2, 2, 4, 4, fort->GetId());
        RefreshMap();
        // Makes the two forces enemies; a friendship of 60 counts as friendly in a test below.
        force->SetFriendshipWith(enemy, 0);
    }

    // The fort's commander, of the fidelity, with all his heart for the enemy.
    CPersonData* Commander(int fidelity)
    {
        CPersonData* commander = NewPerson(10, kPersonOfficer, &fort->GetGarrison());
        commander->SetRighteousness(fidelity);
        commander->SetLoyaltyTo(0, force);
        commander->SetLoyaltyTo(255, enemy);
        fort->GetGarrison().ChooseLeader(false);
        return commander;
    }

    CCityData* region = nullptr;
    CCityData* north = nullptr;
    CCityData* south = nullptr;
    CForceData* enemy = nullptr;
    CForceData* force = nullptr;
    CBuildingData* fort = nullptr;
    // The parent of the month task. It is declared first, so it is built before the task and
    // destroyed after it.
    CHostTask root;
    CMonthTask month {&root};
};

} // namespace

// --- the cut-off garrison --------------------------------------------------------

TEST_F(MonthDefectionsTest, ACutOffCommanderGoesOverWithHisFort)
{
    // The highest fidelity that still defects; the next test shows that 15 doesn't.
    CPersonData* commander = Commander(14);
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(enemy));
    EXPECT_EQ(commander->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(commander->IsInSameForceAs(enemy));
    // The new loyalty depends on how well he suits his new ruler: distance 0 gives 50 / 2 + 75 =
    // 100, distance 20 gives 90. The division drops halves before the 75 is added.
    EXPECT_EQ(commander->GetLoyaltyTo(enemy), (50 - commander->GetCompatibilityDistance(enemy->GetRuler())) / 2 + 75);
    EXPECT_TRUE(fort->GetGarrison().HasMember(commander));
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(MonthDefectionsTest, FidelityFifteenNeverDefects)
{
    Commander(15);
    // Repeated, so that a defection which depended on luck would most likely show itself.
    for (int turn = 0; turn < 20; ++turn)
        month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));
}

TEST_F(MonthDefectionsTest, OneOwnerlessOrFriendlyNeighbourCityKeepsTheGarrisonFromBothTests)
{
    Commander(0);
    // Two enemy units beside the fort would surround it.
    CForceData* third = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
    // The higher prestige would let the third force win the fort if the surrounded test were
    // reached.
    third->SetPrestige(900);
    force->SetFriendshipWith(third, 0);
    NewFieldUnit(10, enemy, north, 5, 3, 5000, 60, {NewPerson(20, kPersonOfficer, nullptr)});
    NewFieldUnit(11, third, north, 3, 5, 5000, 60, {NewPerson(21, kPersonOfficer, nullptr)});

    // The city is taken out of its corps and its own link is cleared too, so that both sides agree
    // that it has no owner. The map is refreshed before the task looks at it.
    south->RemoveFromCorps();
    south->SetCorps(nullptr);
    RefreshMap();
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force)) << "an ownerless neighbour";

    enemy->AddCity(south);
    // The city has its owner back, so it is now the friendship alone that keeps the fort from
    // being cut off.
    force->SetFriendshipWith(enemy, 60);
    RefreshMap();
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force)) << "a friendly neighbour";

    force->SetFriendshipWith(enemy, 0);
    month.CheckUnitDefections();
    // Only the loss is checked and not who gained the fort, since two enemies are near.
    EXPECT_FALSE(fort->IsOwnedByForce(force)) << "cut off at last";
}

TEST_F(MonthDefectionsTest, ARulerInPersonNeedsAScoreAboveMinus127)
{
    CPersonData* ruler = force->GetRuler();
    // The ruler has to be linked both ways: his record names the garrison, and the garrison lists
    // him as a member.
    ruler->SetUnit(&fort->GetGarrison());
    fort->GetGarrison().AddMember(ruler, true);
    ruler->SetAmbition(0); // the prestige counts three times
    // Equal prestige makes the first part of the score 0, however often it is counted.
    enemy->SetPrestige(300);
    // 0 - 127 + 120: never.
    region->SetRecruitPool(120000 - region->GetTroops());
    // The score is -7 here. Twenty months in a row make sure that it isn't mere luck that he
    // stays.
    for (int turn = 0; turn < 20; ++turn)
        month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));

    // 0 - 127 + 300: always.
    region->SetRecruitPool(300000 - region->GetTroops());
    // One month is enough, since the score is now 173.
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(enemy));
    EXPECT_TRUE(ruler->IsInSameForceAs(enemy));
}

TEST_F(MonthDefectionsTest, AndNeverGivesUpAPlayersForce)
{
    CPersonData* ruler = force->GetRuler();
    ruler->SetUnit(&fort->GetGarrison());
    fort->GetGarrison().AddMember(ruler, true);
    ruler->SetAmbition(0);
    force->SetPlayerControlled(true);
    // More than the amount that surely won the ruler over in the test before, so only the player's
    // control can save the fort.
    region->SetRecruitPool(400000);
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));
}

// --- the surrounded unit ------------------------------------------------------------

class MonthSurroundedTest : public MonthDefectionsTest {
protected:
    // Adds a unit of the force in the open field and two further enemies that differ only in
    // prestige, so that a test has just to place units round it.
    void SetUp() override
    {
        MonthDefectionsTest::SetUp();
        // A city in the north-east corner keeps the force alive when a unit
        // goes over.
        CCityData* corner = NewCity(3, force, 18, 1);
        ShapeRegion(17, 0, 19, 2, 3);
        RefreshMap();
        // Gives the ruler a home away from the unit, so the force has a living centre that the
        // defection doesn't touch.
        force->GetRuler()->SetUnit(&corner->GetGarrison());
        corner->GetGarrison().AddMember(force->GetRuler(), true);
        leader = NewPerson(30, kPersonOfficer, nullptr);
        // One below the fidelity that makes a commander immune.
        leader->SetRighteousness(14);
        unit = NewFieldUnit(20, force, fort, 17, 8, 3000, 60, {leader});
        leader->SetLoyaltyTo(0, force);
        weak = NewForce(2, NewPerson(2, kPersonRuler, nullptr));
        strong = NewForce(3, NewPerson(3, kPersonRuler, nullptr));
        weak->SetPrestige(300);
        strong->SetPrestige(500);
        // Both are enemies and the leader likes them equally, so his choice between them must come
        // from the prestige of 300 against 500.
        for (CForceData* other : {weak, strong}) {
            force->SetFriendshipWith(other, 0);
            leader->SetLoyaltyTo(255, other);
        }
    }
    CPersonData* leader = nullptr;
    CUnitData* unit = nullptr;
    CForceData* weak = nullptr;
    CForceData* strong = nullptr;
};

TEST_F(MonthSurroundedTest, TwoEnemyUnitsOfDifferentForcesWinItForTheMorePrestigious)
{
    // The two units stand directly beside the one at (17, 8), to its east and its south. The
    // stronger force comes second, so taking the first one found would give the wrong answer.
    NewFieldUnit(21, weak, north, 18, 8, 5000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    NewFieldUnit(22, strong, north, 17, 9, 5000, 60, {NewPerson(32, kPersonOfficer, nullptr)});
    month.CheckUnitDefections();
    EXPECT_EQ(unit->GetForce(), strong);
    EXPECT_TRUE(leader->IsInSameForceAs(strong));
    EXPECT_TRUE(ForceListsMatchCorps());
}

TEST_F(MonthSurroundedTest, ASingleEnemyUnitOrAnOwnUnitNearbyKeepsItLoyal)
{
    NewFieldUnit(21, weak, north, 18, 8, 5000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    month.CheckUnitDefections();
    EXPECT_EQ(unit->GetForce(), force) << "one enemy unit";

    NewFieldUnit(22, strong, north, 17, 9, 5000, 60, {NewPerson(32, kPersonOfficer, nullptr)});
    // Two squares away from the leader's unit. Both enemies now stand beside it, as in the test
    // before, so only this neighbour holds it back.
    NewFieldUnit(23, force, fort, 19, 8, 2000, 60, {NewPerson(33, kPersonOfficer, nullptr)});
    month.CheckUnitDefections();
    EXPECT_EQ(unit->GetForce(), force) << "a unit of his own force within ten squares";
}

TEST_F(MonthSurroundedTest, MembersWhoDoNotFollowGoBackToTheirForce)
{
    CPersonData* stubborn = NewPerson(34, kPersonOfficer, nullptr);
    // Set for his present force, in contrast to the leader, whose loyalty to it is 0.
    stubborn->SetLoyaltyTo(100, force); // a follow chance of 0
    stubborn->SetUnit(unit);
    unit->AddMember(stubborn, false);
    NewFieldUnit(21, weak, north, 18, 8, 5000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    NewFieldUnit(22, strong, north, 17, 9, 5000, 60, {NewPerson(32, kPersonOfficer, nullptr)});
    month.CheckUnitDefections();
    // Stops the test here if the unit stayed, since nobody would then have been sent back.
    ASSERT_EQ(unit->GetForce(), strong);
    // It isn't fixed which unit takes him in, only that it is another one, of his own force, and
    // that its member list knows him.
    EXPECT_NE(stubborn->GetUnitData(), unit);
    EXPECT_TRUE(stubborn->IsInSameForceAs(force));
    EXPECT_TRUE(stubborn->GetUnitData()->HasMember(stubborn));
}

// --- the empty garrison ------------------------------------------------------------

TEST_F(MonthDefectionsTest, AnEmptyGarrisonPassesToTheRegionsOwner)
{
    // No commander has been placed either, so loyalty plays no part: the fort falls to the owner
    // of city 0, in whose region it stands.
    fort->SetTroops(0, 0);
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(enemy));
}

TEST_F(MonthDefectionsTest, UnlessItsForceHasAnotherUnitInTheRegion)
{
    fort->SetTroops(0, 0);
    // The unit stands at (7, 8), inside the region of city 0 and outside the fort's own squares.
    NewFieldUnit(20, force, fort, 7, 8, 3000, 60, {NewPerson(30, kPersonOfficer, nullptr)});
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));
}

TEST_F(MonthDefectionsTest, AFacilityOfTypeZeroOrWithTroopsNeverPassesThisWay)
{
    CBuildingData* keep = NewBuilding(1, 0, force, region, 7, 12, 0);
    ShapeRegion(6, 11, 8, 13, keep->GetId());
    RefreshMap();
    // Makes sure of the premise: type 0 really gives the kind of facility that this rule leaves
    // out.
    ASSERT_EQ(keep->GetFacilityType(), kFacilityCity);
    // A single run covers both exceptions, the keep by its type and the fort by its troops.
    month.CheckUnitDefections();
    EXPECT_TRUE(keep->IsOwnedByForce(force));
    EXPECT_TRUE(fort->IsOwnedByForce(force)) << "the fort still has its troops";
}

TEST_F(MonthDefectionsTest, NoDefectionsInATrialStoryOrBeforeTheFirstMonth)
{
    // With fidelity 0 he would go over in an ordinary month, so each of the two conditions below
    // has to hold him back by itself.
    Commander(0);
    GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory;
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));
    // The story is switched off again before the date is set, so that the second check depends on
    // the date alone.
    GetWorldHeader().scenarioKind = 0;
    SetDate(201, 1, 21, 20);
    month.CheckUnitDefections();
    EXPECT_TRUE(fort->IsOwnedByForce(force));
}

TEST_F(MonthDefectionsTest, APlaceThatChangesHandsEntersTheChroniclesOfItsPlayers)
{
    // Being a player's force doesn't protect this fort: the ruler isn't in it, and it is an
    // ordinary commander who goes over.
    force->SetPlayerControlled(true);
    force->SetPlayerNumber(0);
    Commander(0);
    month.CheckUnitDefections();
    // Stops the test if the fort stayed, since the messages below belong to its change of hands.
    ASSERT_TRUE(fort->IsOwnedByForce(enemy));
    EXPECT_TRUE(display.Has(6127)) << "the commander speaks to the player";
    EXPECT_TRUE(display.Has(6136));
}

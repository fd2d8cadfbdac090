// The planners' shared questions about facilities, neighbours and what units
// are doing.
#include <vector>

#include "ai/HoushinPlanner.h"
#include "ai/Planner.h"
#include "tests/ai/AiWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/UnitData.h"

namespace {

// Force 0's city 0 borders force 1's city 1; force 1's fort (map id 50)
// borders only city 1; force 0 also holds a palisade (map id 51), a city
// facility, beside city 0.
class PlannerHelpersTest : public AiMapWorldTest {
protected:
    // The base set-up runs first, because the forces and buildings made here are placed in its
    // world. The buildings must exist before their regions are shaped, since ShapeRegion is given
    // the map ids they report.
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        own = MakeForce(0);
        other = MakeForce(1);
        fort = NewBuilding(0, 7, other, GetCityByIndex(1), 11, 4);
        palisade = NewBuilding(1, 10, own, GetCityByIndex(0), 1, 7);
        ShapeRegion(0, 0, 3);
        ShapeRegion(1, 5, 3);
        ShapeRegion(fort->GetId(), 10, 3);
        ShapeRegion(palisade->GetId(), 0, 6);
        // Friendship 10 makes the two forces enemies, so a test that expects "not hostile" must
        // find the reason elsewhere or raise this value.
        own->SetFriendshipWith(other, 10);
    }
    // The index picks both the unit slot and the leader's person slot (400 + index), so units of
    // one test need different indexes. The home city is looked up by the force's own index, which
    // fits forces 0 and 1 here.
    CUnitData* Unit(int index, CForceData* force, int code)
    {
        CPersonData* leader = NewPerson(400 + index, kPersonOfficer, nullptr);
        return NewFieldUnit(index, force, GetCityByIndex(force->GetIndex()), 8, 8, 1000, 50, {leader}, code);
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CBuildingData* fort = nullptr;
    CBuildingData* palisade = nullptr;
};

// Returns the ids in list order, so the comparisons below check the order as well as the contents.
// GetNext hands back the current entry and moves pos on, which is why the loop has no step of its
// own.
std::vector<int> Indexes(const CGameDataList& list)
{
    std::vector<int> indexes;
    for (CGameDataList::Position pos = list.GetHeadPosition(); pos;)
        indexes.push_back(CGameDataList::GetNext(pos)->GetId());
    return indexes;
}

TEST_F(PlannerHelpersTest, FacilitiesAreHostileOrFrontierByOwnerOrdinarinessAndNeighbours)
{
    CCityData* home = GetCityByIndex(0);
    CCityData* theirs = GetCityByIndex(1);
    EXPECT_TRUE(IsHostileFacility(own, theirs));
    EXPECT_TRUE(IsHostileFacility(own, fort));
    // The palisade belongs to the enemy of the asking force, so ownership alone would make it
    // hostile; its kind is what turns the answer to false.
    EXPECT_FALSE(IsHostileFacility(other, palisade)) << "a city facility is not ordinary";
    EXPECT_TRUE(IsFrontierFacilityOf(own, home)) << "own, next to another side";
    EXPECT_FALSE(IsFrontierFacilityOf(own, theirs)) << "not own";
    // The second variant asks about places the force does not hold: city 1 counts because it
    // touches city 0, while the fort touches only city 1, which is also the other side's.
    EXPECT_TRUE(IsFrontierFacilityOf2(own, theirs)) << "next to an own one";
    EXPECT_FALSE(IsFrontierFacilityOf2(own, fort));
    EXPECT_TRUE(HasFrontierFacilityInCity(own, home));
    EXPECT_FALSE(HasFrontierFacilityInCity(own, theirs));
    EXPECT_TRUE(IsNextToForce(theirs, own));
    EXPECT_FALSE(IsNextToForce(fort, own));
    // Nothing but the friendship changes, from 10 to 90, and the same city stops being hostile.
    own->SetFriendshipWith(other, 90);
    EXPECT_FALSE(IsHostileFacility(own, theirs)) << "a friend's";
}

TEST_F(PlannerHelpersTest, NeighboursComeFromTheAdjacencyTables)
{
    CChiikiBuildingList facilities;
    ListAdjacentFacilities(facilities, GetCityByIndex(1));
    // The facility list mixes cities and buildings, here city 0 followed by the fort.
    EXPECT_EQ(Indexes(facilities), (std::vector<int> {0, fort->GetId()}));
    CCityList cities;
    ListAdjacentCities(cities, GetCityByIndex(0));
    EXPECT_EQ(Indexes(cities), (std::vector<int> {1}));
    CForceList forces;
    ListAdjacentForces(forces, own);
    EXPECT_EQ(Indexes(forces), (std::vector<int> {1}));
    // The list still holds force 1 from the call above, so an empty result also shows that old
    // entries are cleared when the force is unusable.
    ListAdjacentCorps(forces, GetForceByIndex(7));
    EXPECT_TRUE(forces.IsEmpty()) << "an unusable force";
}

TEST_F(PlannerHelpersTest, AttackingMarchingAndTargetingFollowFlagsCodeAndTheOrdersTarget)
{
    CUnitData* attacker = Unit(0, own, 38);
    // Both order ids are set. The second one, the fort, decides what is attacked, and the city in
    // the first no longer counts.
    attacker->SetOrderObjectId(GetCityByIndex(1)->GetIdWord());
    attacker->SetOrderSecondId(fort->GetIdWord());
    EXPECT_TRUE(IsAttackingFacility(attacker, fort)) << "the second id when set";
    EXPECT_FALSE(IsAttackingFacility(attacker, GetCityByIndex(1)));
    attacker->SetFlags(TRUE, CUnitData::kFlagAgent);
    EXPECT_FALSE(IsAttackingFacility(attacker, fort)) << "an agent";

    CUnitData* marcher = Unit(1, other, 39);
    marcher->SetOrderObjectId(fort->GetIdWord());
    EXPECT_TRUE(IsMarchingToOwnFacility(marcher, fort));
    // City 0 is now the order's target, but it belongs to force 0 and the marcher to force 1.
    marcher->SetOrderObjectId(GetCityByIndex(0)->GetIdWord());
    EXPECT_FALSE(IsMarchingToOwnFacility(marcher, GetCityByIndex(0))) << "not its own";

    CUnitData* chaser = Unit(2, other, 38);
    chaser->SetOrderObjectId(attacker->GetIdWord());
    EXPECT_TRUE(IsTargetingUnit(chaser, attacker));
    EXPECT_FALSE(IsTargetingUnit(chaser, chaser)) << "not itself";
    EXPECT_FALSE(IsTargetingUnit(chaser, marcher));
    // A target id that leads to an unusable unit makes the chaser count as targeting a unit it was
    // never sent against.
    chaser->SetOrderObjectId(GetUnitByIndex(30)->GetIdWord()); // never formed
    EXPECT_TRUE(IsTargetingUnit(chaser, marcher)) << "a unit no longer usable";
    chaser->SetOrderObjectId(fort->GetIdWord());
    EXPECT_FALSE(IsTargetingUnit(chaser, attacker)) << "a facility";
}

TEST_F(PlannerHelpersTest, MemberAndGarrisonKeysReadTheLeadersAbilities)
{
    CPersonData* first = NewPerson(410, kPersonOfficer, nullptr, 70);
    CPersonData* second = NewPerson(411, kPersonOfficer, nullptr, 85);
    // The best intelligence sits with the first member and the best leadership with the second, so
    // the two maxima must be taken separately over all members, not read from one person.
    first->SetBaseIntelligence(90);
    first->RecalcAbilities();
    CUnitData* unit = NewFieldUnit(5, own, GetCityByIndex(0), 8, 8, 1000, 50, {first, second});
    EXPECT_EQ(GetMaxMemberLeadership(unit), 85);
    EXPECT_EQ(GetMaxMemberIntelligence(unit), 90);
    EXPECT_EQ(GetMaxMemberLeadership(GetUnitByIndex(31)), 0) << "no unit";
    NewPerson(412, kPersonOfficer, &fort->GetGarrison(), 66);
    fort->GetGarrison().ResetLeaderFlag();
    EXPECT_EQ(GetGarrisonLeadershipKey(fort), 66);
    // This officer has the same 66 as the fort's, so the 0 comes from the kind of facility.
    NewPerson(413, kPersonOfficer, &palisade->GetGarrison(), 66);
    palisade->GetGarrison().ResetLeaderFlag();
    EXPECT_EQ(GetGarrisonLeadershipKey(palisade), 0) << "not an ordinary facility";
}

TEST_F(PlannerHelpersTest, OwnPlacesAreTheActorCorpsStationedOnesAndItsOfficersThoseWhoHaveNotActed)
{
    // The planner has no parent and is only queried, never run.
    CHoushinPlanner planner(static_cast<CTask*>(nullptr), own);
    CCityList places;
    planner.GetOwnCities(places);
    EXPECT_EQ(Indexes(places), (std::vector<int> {0}));
    // The same list is passed again and ends as city 0 and the palisade, without a second city 0,
    // so the call replaces the contents.
    planner.GetOwnFacilities(places);
    EXPECT_EQ(Indexes(places), (std::vector<int> {0, palisade->GetId()}));
    CCityList both;
    both.Add(GetCityByIndex(1));
    both.Add(GetCityByIndex(0));
    planner.GetOwnCities(places, &both);
    EXPECT_EQ(Indexes(places), (std::vector<int> {0})) << "only the actor's, of the list";
    // A confused garrison takes its city off the planner's list, yet the officer queries below
    // still find the officer there.
    GetCityByIndex(0)->GetGarrison().SetState(CUnitData::kStateConfused);
    EXPECT_EQ(planner.GetOwnCities(places), 0) << "a garrison not stationed";

    CPersonList officers;
    CCityList home;
    home.Add(GetCityByIndex(0));
    EXPECT_EQ(GetAvailableOfficersIn(officers, home), 1);
    int count = 0;
    EXPECT_EQ(GetAvailableOfficersAt(officers, count, GetCityByIndex(0)), 1);
    EXPECT_EQ(count, 1);
    // Marking the leader as having acted drops the returned number to 0, while count still reads
    // 1: the two results answer different questions.
    own->GetLeader()->SetFlags(0x1000, true);
    EXPECT_EQ(GetAvailableOfficersAt(officers, count, GetCityByIndex(0)), 0) << "acted this turn";
    EXPECT_EQ(count, 1);

    CChiikiBuildingList near;
    ListFacilitiesNearOwn(near, own);
    EXPECT_EQ(Indexes(near), (std::vector<int> {0})) << "the one at the front";
}

} // namespace

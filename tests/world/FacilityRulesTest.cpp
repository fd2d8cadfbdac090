// Facility rules: capture and razing, release of an empty garrison, the
// striking range of towers and the influence area of castles.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/RulesWorld.h"
#include "world/lists/PersonList.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kFortKind = 7; // facility type 4
constexpr int kTowerKind = 8; // type 5
constexpr int kCastleKind = 9; // type 6

// Two forces with friendship 0, each with a ruler and a city. A belongs to the player, and the
// cities lie far enough apart to leave room for facilities and units between them.
class FacilityRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Each ruler is made twice because of a circle: the force needs a ruler, the city needs
        // the force, and the ruler needs the city's garrison to stand in. The second NewPerson
        // call, with the same index, puts him there.
        forceA = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        forceB = NewForce(1, NewPerson(1, kPersonRuler, nullptr));
        forceA->SetPlayerControlled(true);
        cityA = NewCity(0, forceA, 2, 2);
        cityB = NewCity(1, forceB, 17, 13);
        NewPerson(0, kPersonRuler, &cityA->GetGarrison());
        NewPerson(1, kPersonRuler, &cityB->GetGarrison());
        forceA->SetFriendshipWith(forceB, 0);
    }

    // Forms a unit of force A with 5000 troops whose two order ids both name the target, which is
    // how a capture finds the units gathered against it. The leader's index is offset by 100 to
    // stay clear of the persons the tests number themselves.
    CUnitData* Attacker(int index, CMapObjectData* target, int x, int y)
    {
        CPersonData* leader = NewPerson(100 + index, kPersonOfficer, nullptr, 60);
        CUnitData* unit = NewFieldUnit(index, forceA, cityA, x, y, 5000, 80, {leader});
        unit->SetOrderObjectId(target->GetIdWord());
        unit->SetOrderSecondId(target->GetIdWord());
        return unit;
    }

    ::testing::AssertionResult Whole()
    {
        ::testing::AssertionResult persons = PersonsStandInOneList();
        // If the first check fails, its own message is returned; the second runs only after the
        // first has passed.
        return persons ? ForceListsMatchCorps() : persons;
    }

    CForceData* forceA = nullptr;
    CForceData* forceB = nullptr;
    CCityData* cityA = nullptr;
    CCityData* cityB = nullptr;
};

TEST_F(FacilityRulesTest, AWorkWithoutDurabilityIsRazedWithTroopsInside)
{
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 12, 12, 4000);
    CPersonData* keeper = NewPerson(20, kPersonOfficer, &fort->GetGarrison());
    // Durability alone brings the work down: 4000 troops and a keeper are still inside.
    fort->SetDurability(0);
    CUnitData* attacker = Attacker(10, fort, 12, 13);
    EXPECT_EQ(fort->CaptureFacility(attacker, false), 1);
    EXPECT_TRUE(fort->IsVacant()) << "a razed work is gone";
    EXPECT_EQ(fort->GetTroops(), 0);
    EXPECT_FALSE(fort->HasPersonHere(keeper));
    EXPECT_TRUE(display.Has(9914)) << "the player's attacker razed it";
    EXPECT_TRUE(Whole());
}

TEST_F(FacilityRulesTest, RazingAWorkFreesTheCachedRouteCosts)
{
    CUnitData* unit = NewFieldUnit(10, forceA, cityA, 2, 8, 3000, 60, {NewPerson(30, kPersonOfficer, nullptr)});
    CUnitData* goal = NewFieldUnit(11, forceB, cityB, 10, 8, 3000, 60, {NewPerson(31, kPersonOfficer, nullptr)});
    // Fills the route cost cache and leaves the cost of reaching the goal in the goal's work
    // value, which serves as the baseline.
    unit->SetSearchCost(goal);
    const int overLand = goal->GetWorkValue();
    ASSERT_GT(overLand, 0);
    // The ground between them turns to water: the costs cached from the map
    // do not see it yet.
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 3; x <= 9; ++x)
            ShapeSquare(x, y, 0, 10, -1);
    // The unchanged result shows that the cache is in use; without that, the final comparison
    // would prove nothing about the razing.
    unit->SetSearchCost(goal);
    EXPECT_EQ(goal->GetWorkValue(), overLand);

    // The fort stands well away from row 8, where the two units are, so a change in cost comes
    // from the dropped cache and not from the vanished fort.
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 15, 3, 4000);
    fort->SetDurability(0);
    CUnitData* attacker = Attacker(12, fort, 15, 4);
    ASSERT_EQ(fort->CaptureFacility(attacker, false), 1);
    unit->SetSearchCost(goal);
    EXPECT_GT(goal->GetWorkValue(), overLand) << "the razing dropped the cached costs: water costs more";
}

TEST_F(FacilityRulesTest, ACapturedCityKeepsAQuarterOfItsDurability)
{
    // Without troops and with morale 0 the garrison cannot hold, so the city falls although 10
    // durability is left.
    CCityData* city = NewCity(2, forceB, 10, 8, 0);
    CPersonData* governor = NewPerson(20, kPersonOfficer, &city->GetGarrison());
    city->GetGarrison().SetMorale(0);
    city->SetDurability(10);
    CUnitData* attacker = Attacker(10, city, 10, 9);
    EXPECT_EQ(city->CaptureFacility(attacker, false), 1);
    // The durability goes up from 10, so the quarter is set anew and not taken from what was left.
    EXPECT_EQ(city->GetDurability(), 100) << "a quarter of 400";
    EXPECT_EQ(city->GetCorps(), forceA);
    EXPECT_FALSE(city->HasPersonHere(governor)) << "taken or fled to his force's other city";
    EXPECT_TRUE(display.Has(7387));
    EXPECT_TRUE(Whole());
}

// A story that, told of the fall, ends one of the units gathered to take
// the facility (its members sent home, the unit disbanded).
class CUnitEndingStory : public RecordingTrialStory {
public:
    void NotifyTrialFacilityFalling(CChiikiBuildingData* facility, CForceData* owner) override
    {
        RecordingTrialStory::NotifyTrialFacilityFalling(facility, owner);
        CPersonList members;
        // Sending a member home takes him out of the unit's list, so the loop walks over a copy.
        members.CopyFrom(ended->GetMemberList());
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
            if (auto* member = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                member->ReturnToForce(nullptr);
        // The unit leaves its force before it is disbanded, so that the force's list does not keep
        // an empty record.
        ended->RemoveFromCorps();
        ended->Disband();
        // Runs when the record is already empty, which allows the callback to form a new unit in
        // it.
        if (afterEnding)
            afterEnding();
    }
    void NotifyTrialUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility) override
    {
        RecordingTrialStory::NotifyTrialUnitEntersFacility(unit, facility);
        // Keeps the units in order of entry, so a test can compare the whole sequence.
        entered.push_back(unit);
    }
    CUnitData* ended = nullptr;
    // What the story does next, such as forming a unit in the ended record.
    std::function<void()> afterEnding;
    std::vector<CUnitData*> entered;
};

TEST_F(FacilityRulesTest, AGatheredUnitTheStoryEndsAtTheFallIsNotTakenIntoTheFacility)
{
    CCityData* city = NewCity(2, forceB, 10, 8, 0);
    city->GetGarrison().SetMorale(0);
    CUnitData* first = Attacker(10, city, 10, 9);
    // Both units have orders against the city and are gathered for its capture; the story ends
    // this one before the entering begins.
    CUnitData* second = Attacker(11, city, 11, 9);
    CUnitEndingStory story;
    story.ended = second;
    ASSERT_EQ(city->CaptureFacility(first, false), 1);
    EXPECT_EQ(city->GetCorps(), forceA);
    EXPECT_EQ(story.entered, std::vector<CUnitData*> {first}) << "only the unit still standing enters";
    // The pointer still refers to the record in the table, so it can be examined after the unit is
    // gone.
    EXPECT_FALSE(IsGameObjectValid(second));
    EXPECT_EQ(second->GetBase(), nullptr) << "the ended unit's record stays empty";
    EXPECT_FALSE(second->HasMembers());
    EXPECT_TRUE(Whole());
}

TEST_F(FacilityRulesTest, AUnitTheStoryFormsInTheRecordOfAnEndedGatheredUnitStaysInTheField)
{
    CCityData* city = NewCity(2, forceB, 10, 8, 0);
    city->GetGarrison().SetMorale(0);
    CUnitData* first = Attacker(10, city, 10, 9);
    CUnitData* second = Attacker(11, city, 11, 9);
    CPersonData* newcomer = NewPerson(40, kPersonOfficer, nullptr);
    CUnitEndingStory story;
    // Index 11 is the record of the ended unit, so the pointer held by the capture becomes valid
    // again but means a different unit. Checking validity or force would not be enough to tell
    // them apart.
    story.ended = second;
    // Of the taking force, so that only its record's new life keeps it out.
    story.afterEnding = [&] { NewFieldUnit(11, forceA, cityA, 14, 9, 2000, 60, {newcomer}); };
    ASSERT_EQ(city->CaptureFacility(first, false), 1);
    ASSERT_TRUE(IsGameObjectValid(second)) << "the record holds the story's new unit";
    EXPECT_EQ(story.entered, std::vector<CUnitData*> {first});
    EXPECT_TRUE(second->TestFlags(CUnitData::kFlagOnField)) << "the new unit was not taken in";
    // 2000 are the new unit's troops; the ended one had 5000.
    EXPECT_EQ(second->GetTroops(), 2000);
    EXPECT_FALSE(city->HasPersonHere(newcomer));
    EXPECT_TRUE(Whole());
}

TEST_F(FacilityRulesTest, WithoutAnAttackerOnlyAnEmptyOrForcedGarrisonIsReleased)
{
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 12, 12, 4000);
    const int pool = cityB->GetRecruitPool();
    // With neither an attacker nor force, troops whose morale is left stay, and the call answers
    // 0.
    EXPECT_EQ(fort->CaptureFacility(nullptr, false), 0);
    EXPECT_EQ(fort->GetTroops(), 4000);
    fort->GetGarrison().SetMorale(0);
    EXPECT_EQ(fort->CaptureFacility(nullptr, false), 1);
    EXPECT_EQ(fort->GetTroops(), 0);
    // The released troops are not lost: all 4000 go to the recruit pool of the city the fort
    // belongs to.
    EXPECT_EQ(cityB->GetRecruitPool(), pool + 4000);
    fort->SetTroops(100, 0);
    fort->GetGarrison().SetMorale(50);
    // The last argument overrides the morale of 50, so the troops leave all the same.
    EXPECT_EQ(fort->CaptureFacility(nullptr, true), 1) << "forced";
    EXPECT_EQ(fort->GetCorps(), forceB) << "a release changes no hands";
}

TEST_F(FacilityRulesTest, ATowerStrikesFartherDownhillAndOnlyUnitsInTheField)
{
    CBuildingData* tower = NewBuilding(3, kTowerKind, forceB, cityB, 10, 10);
    ShapeSquare(10, 10, 3, 0, 53);
    CUnitData* unit = NewFieldUnit(10, forceA, cityA, 12, 10, 3000, 60, {NewPerson(30, kPersonOfficer, nullptr)});
    // The tower stands at height 3. A target on the same height gives level 3, one step down gives
    // 4, and two or three steps down both give 5. Off the field the level is 0 whatever the
    // height.
    struct Case {
        int height;
        bool onField;
        int level;
    } cases[] = {{2, true, 4}, {1, true, 5}, {0, true, 5}, {3, true, 3}, {1, false, 0}};
    for (const Case& c : cases) {
        ShapeSquare(12, 10, c.height, 0, 53);
        // The unit is matched to its square again after each change of the ground, before the
        // level is asked for.
        unit->SyncSquare();
        unit->SetFlags(c.onField, CUnitData::kFlagOnField);
        EXPECT_EQ(tower->GetReachLevel(unit), c.level) << "height " << c.height;
    }
}

TEST_F(FacilityRulesTest, TheInfluenceAreaNeverClimbs)
{
    CBuildingData* castle = NewBuilding(3, kCastleKind, forceB, cityB, 10, 10);
    // Level ground at the castle's own height gives a plain background, so the two squares changed
    // next are the only differences. The ground must be finished before the influence is built.
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            ShapeSquare(x, y, 2, 0, -1);
    ShapeSquare(11, 10, 3, 0, -1); // higher than the castle's square
    ShapeSquare(12, 10, 1, 0, -1);
    castle->BuildInfluenceSquares();
    EXPECT_FALSE(castle->IsInInfluenceList(GetSquareAtXY(11, 10)));
    EXPECT_TRUE(castle->IsInInfluenceList(GetSquareAtXY(9, 10)));
    // The castle is at x = 10, so x = 5 is the last square within reach in this direction and x =
    // 4 the first outside.
    EXPECT_TRUE(castle->IsInInfluenceList(GetSquareAtXY(5, 10))) << "five squares beyond";
    EXPECT_FALSE(castle->IsInInfluenceList(GetSquareAtXY(4, 10))) << "not six";
    EXPECT_FALSE(castle->IsInInfluenceList(GetSquareAtXY(10, 10))) << "its own square is not influence";
    for (int i = 0; i < castle->GetInfluenceSquares().GetCount(); ++i) {
        const CSquareData* square = DynamicDowncast<CSquareData>(castle->GetInfluenceSquares().GetAtIndex(i));
        EXPECT_LE(square->GetHeight(), 2);
        // Membership is kept in two places, the castle's list and a flag on the square, and they
        // have to agree.
        EXPECT_TRUE(square->GetFlags() & CSquareData::kFlagFacilityMark);
    }
    // A fort without the tactic projects nothing.
    CBuildingData* fort = NewBuilding(4, kFortKind, forceB, cityB, 15, 5);
    fort->BuildInfluenceSquares();
    EXPECT_EQ(fort->GetInfluenceSquares().GetCount(), 0);
}

TEST_F(FacilityRulesTest, APalisadeReceivesNoUnit)
{
    CBuildingData* palisade = NewBuilding(3, 10, forceA, cityA, 6, 6);
    CUnitData* unit = NewFieldUnit(10, forceA, cityA, 6, 7, 3000, 60, {NewPerson(30, kPersonOfficer, nullptr)}, 52);
    // The refusal leaves the unit whole, which lets the same unit be used for the fort below.
    EXPECT_EQ(palisade->ReceiveUnit(unit, true), 0);
    EXPECT_TRUE(unit->IsValid());

    // A fort takes the unit, its troops and its persons.
    CBuildingData* fort = NewBuilding(4, kFortKind, forceA, cityA, 6, 8, 1000);
    EXPECT_EQ(fort->ReceiveUnit(unit, true), 1);
    EXPECT_FALSE(unit->IsValid());
    // 1000 already in the fort and 3000 from the unit, whose record is no longer valid afterwards.
    EXPECT_EQ(fort->GetTroops(), 4000);
    EXPECT_TRUE(fort->HasPersonHere(GetPersonByIndex(30)));
    EXPECT_TRUE(Whole());
}

TEST_F(FacilityRulesTest, DamageWoundsHalfOfTheLoss)
{
    CBuildingData* fort = NewBuilding(3, kFortKind, forceB, cityB, 12, 12, 4000);
    // Starts the wounded at 0 so that the count below comes from this damage alone.
    fort->GetGarrison().SetWounded(0, CUnitData::kMaxWounded);
    // Of the 100 troops lost, 50 are counted as wounded. The call needs no attacker and answers 0,
    // with 3900 troops still in the fort.
    EXPECT_EQ(fort->DamageFacility(100, nullptr, false), 0);
    EXPECT_EQ(fort->GetTroops(), 3900);
    EXPECT_EQ(fort->GetWounded(), 50);
}

} // namespace

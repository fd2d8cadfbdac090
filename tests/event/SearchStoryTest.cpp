// The stories the player's searchers find: the visits to the recluse, the
// sacred mountain and the deposed emperor's fate, each at its own place and
// only with its own persons; otherwise the search gives its ordinary result.
#include <gtest/gtest.h>

#include "Event/ObjectEvent.h"
#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "tests/event/StoryWorld.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/PersonData.h"

namespace {

class SearchStoryTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        InstallCommandEvents();
    }
    void TearDown() override
    {
        SetCommandEvents(nullptr);
        StoryWorldTest::TearDown();
    }
    // The player's search of the facility with map id: its index + 50.
    void Search(CPersonData* searcher, int mapId)
    {
        CBuildingData* place = NewBuilding(mapId - 50, 1, forceA, cityA, 4, 4);
        RunAsChild(CreatePlayerSearchEventGroup(host, searcher, place));
    }
    // Person 36 rules force A; persons 1 and 2 serve it; the recluse waits.
    CPersonData* SetUpRecluse()
    {
        rulerB->RemoveFromUnit();
        Ruler(7, forceB, cityB);
        CPersonData* searcher = Ruler(36, forceA, cityA);
        Officer(1, cityA); // person 2 serves A already
        NewPerson(45, kPersonNpc, &cityB->GetGarrison());
        SetFlags({3});
        return searcher;
    }
};

} // namespace

TEST_F(SearchStoryTest, TheFirstVisitNeedsItsPersonsInTheSearchersForce)
{
    CPersonData* searcher = SetUpRecluse();
    GetPersonByIndex(1)->SetStatusValue(kPersonFree);
    const FixedRolls rolls(99);
    Search(searcher, 138);
    EXPECT_FALSE(Flag(4));
    EXPECT_FALSE(display.Has(7522));
    EXPECT_TRUE(display.Has(6350)) << "nothing found instead";
}

TEST_F(SearchStoryTest, OneSearchMakesOneVisitAndTheSecondWinsTheRecluse)
{
    CPersonData* searcher = SetUpRecluse();
    Search(searcher, 138);
    EXPECT_TRUE(Flag(4));
    EXPECT_TRUE(display.Has(7522));
    EXPECT_FALSE(Flag(5)) << "the second visit waits for another search";
    EXPECT_FALSE(display.Has(7523));

    Search(searcher, 138);
    EXPECT_TRUE(Flag(5));
    CPersonData* recluse = GetPersonByIndex(45);
    EXPECT_EQ(recluse->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(recluse->IsInSameForceAs(forceA));
    EXPECT_EQ(music.tracks, std::vector<int>({6, 7}));
}

TEST_F(SearchStoryTest, TheMountainShowsEachAbilitysGainUpToOneHundred)
{
    CPersonData* searcher = Ruler(36, forceA, cityA);
    forceA->SetKanshakuIndex(0);
    for (int a = 0; a < 4; ++a)
        searcher->SetBaseAbility(a, a == 1 ? 97 : 100);
    Search(searcher, 82);
    ASSERT_EQ(display.Count(9417), 1);
    EXPECT_EQ(display.Find(9417)->numbers.at(1), 3);
    EXPECT_EQ(searcher->GetBaseAbility(1), 100);
    EXPECT_EQ(searcher->GetBaseAbility(0), 100);
    EXPECT_TRUE(Flag(7));
}

TEST_F(SearchStoryTest, ExecutingTheDeposedEmperorKeepsTheRankAndGivesNoTitle)
{
    // Both areas of the world belong to force A.
    for (int a = 0; a < 2; ++a) {
        CAreaData* area = GetAreaByIndex(a);
        area->Clear();
        area->SetIndex(a);
    }
    cityA->SetArea(GetAreaByIndex(0));
    cityB->SetArea(GetAreaByIndex(1));
    forceB->RemoveCity(cityB);
    forceA->AddCity(cityB);
    CPersonData* emperor = NewPerson(565, kPersonFree, &cityB->GetGarrison());
    forceA->SetPrestige(800);
    forceA->SetKanshakuIndex(3);
    SetFlags({0});
    dialogs.choices = {1};
    Search(officers[0], 95);
    EXPECT_TRUE(display.Has(9363));
    EXPECT_EQ(emperor->GetStatus(), kPersonDead);
    EXPECT_EQ(forceA->GetKanshakuIndex(), 3);
    EXPECT_EQ(forceA->GetStateTitleIndex(), -1);
    EXPECT_TRUE(Flag(9));
}

TEST_F(SearchStoryTest, RecruitingTheDefectorRunsHisStoryOnlyAgainstAHostOfThirtyThousand)
{
    // Person 60 holds the crossing (map id 98) for the player; person 5's
    // force stands in the region of map id 9 with the defector 177.
    CPersonData* holder = Ruler(60, forceA, cityA);
    CBuildingData* crossing = NewBuilding(48, 1, forceA, cityA, 6, 6);
    holder->RemoveFromUnit();
    holder->EnlistInUnit(&crossing->GetGarrison(), false, forceA);
    rulerB->RemoveFromUnit();
    Ruler(5, forceB, cityB);
    CCityData* front = NewCity(9, forceB, 12, 12);
    forceB->SetProvisions(5000);
    CPersonData* defector = NewPerson(177, kPersonOfficer, &front->GetGarrison());
    defector->SetLoyalty(60);
    defector->SetFlags(CPersonData::kFlagUnitLeader, false);
    forceA->SetFriendshipWith(forceB, 10);
    for (auto [troops, story] : {std::pair {29999, false}, {30000, true}}) {
        SCOPED_TRACE(troops);
        front->SetTroops(troops, 0);
        EXPECT_EQ(StoryEventMayRun(177, officers[0], defector, nullptr), story);
        EXPECT_EQ(GetRecruitChance(officers[0], defector) == 100, story);
    }
}

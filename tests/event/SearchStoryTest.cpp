// The stories the player's searchers find: the visits to the recluse, the
// sacred mountain and the deposed emperor's fate, each at its own place and
// only with its own persons; otherwise the search gives its ordinary result.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Event/ObjectEvent.h"
#include "Event/SearchStoryEvents.h"
#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "tests/event/StoryWorld.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/KokugouData.h"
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
        // The place is built anew on every call, so map id 138 gives building 88 both times a test
        // searches it. It belongs to force A, which makes it the searcher's own ground.
        CBuildingData* place = NewBuilding(mapId - 50, 1, forceA, cityA, 4, 4);
        RunAsChild(CreatePlayerSearchEventGroup(host, searcher, place));
    }
    // Person 36 rules force A; persons 1 and 2 serve it; the recluse waits.
    CPersonData* SetUpRecluse()
    {
        // The former ruler leaves his unit before person 7 takes over force B, so the two do not
        // both stand there as its ruler.
        rulerB->RemoveFromUnit();
        Ruler(7, forceB, cityB);
        CPersonData* searcher = Ruler(36, forceA, cityA);
        Officer(1, cityA); // person 2 serves A already
        NewPerson(45, kPersonNpc, &cityB->GetGarrison());
        // Flag 3 opens the visits; flags 4 and 5 then record the first and the second one.
        SetFlags({3});
        return searcher;
    }
    // Person 60 holds the crossing (map id 98) for the player; person 5's
    // force stands in the region of map id 9 (the front city, of the troops
    // given) with the defector 177, who may be recruited.
    CPersonData* SetUpDefector(int frontTroops)
    {
        CPersonData* holder = Ruler(60, forceA, cityA);
        CBuildingData* crossing = NewBuilding(48, 1, forceA, cityA, 6, 6);
        // Ruler() has put him into the city, so he must leave that unit before he enlists at the
        // crossing; otherwise he would stand in two units.
        holder->RemoveFromUnit();
        holder->EnlistInUnit(&crossing->GetGarrison(), false, forceA);
        rulerB->RemoveFromUnit();
        Ruler(5, forceB, cityB);
        front = NewCity(9, forceB, 12, 12, frontTroops);
        forceB->SetProvisions(5000);
        CPersonData* defector = NewPerson(177, kPersonOfficer, &front->GetGarrison());
        defector->SetLoyalty(60);
        defector->SetFlags(CPersonData::kFlagUnitLeader, false);
        forceA->SetFriendshipWith(forceB, 10);
        return defector;
    }
    // The world's two areas both belong wholly to force A, which holds
    // prestige 800.
    void GiveForceATheWholeLand()
    {
        // Both areas are emptied and numbered again before the cities are assigned, so nothing
        // from an earlier set-up can decide who holds them.
        for (int a = 0; a < 2; ++a) {
            CAreaData* area = GetAreaByIndex(a);
            area->Clear();
            area->SetIndex(a);
        }
        cityA->SetArea(GetAreaByIndex(0));
        cityB->SetArea(GetAreaByIndex(1));
        // City B leaves force B before force A takes it, so it is not on the lists of both forces.
        // Force B itself stays in the world without this city.
        forceB->RemoveCity(cityB);
        forceA->AddCity(cityB);
        forceA->SetPrestige(800);
    }
    // City 45 and its harbour (map id 184) out of play, their three persons
    // dead, the island's waters the squares of row 8.
    CCityData* HideTheIsland()
    {
        CCityData* island = NewCity(45, forceB, 9, 8);
        // The city is made with an owner and then taken from him, which leaves it without a force;
        // the harbour keeps the link to the island as its city.
        forceB->RemoveCity(island);
        CBuildingData* harbour = NewBuilding(134, 1, forceB, island, 10, 8);
        // City and harbour both count as out of play through their garrisons: no corps and the
        // empty state. The story has to bring both back.
        for (CUnitData* garrison : {&island->GetGarrison(), &harbour->GetGarrison()}) {
            garrison->SetCorps(nullptr);
            garrison->SetState(CUnitData::kStateEmpty);
        }
        for (int number = 675; number <= 677; ++number)
            NewPerson(number, kPersonDead, nullptr);
        // The last argument ties all twenty squares of the row to map id 45, so a unit anywhere on
        // row 8 stands in the island's waters.
        for (int x = 0; x < 20; ++x)
            ShapeSquare(x, 8, 0, 0, 45);
        return island;
    }

    CCityData* front = nullptr;
};

} // namespace

TEST_F(SearchStoryTest, TheFirstVisitNeedsItsPersonsInTheSearchersForce)
{
    CPersonData* searcher = SetUpRecluse();
    // Changing the status alone breaks the condition: person 1 stays in the city but no longer
    // serves as an officer, and the rest of the set-up remains complete.
    GetPersonByIndex(1)->SetStatusValue(kPersonFree);
    // The high roll makes the ordinary search come up empty, so the text for nothing found shows
    // that the search went on past the story.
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

    // The same searcher goes to the same place again; flag 4 from the first search is what makes
    // this one the second visit.
    Search(searcher, 138);
    EXPECT_TRUE(Flag(5));
    CPersonData* recluse = GetPersonByIndex(45);
    EXPECT_EQ(recluse->GetStatus(), kPersonOfficer);
    EXPECT_TRUE(recluse->IsInSameForceAs(forceA));
    // One list covers both searches, so it also proves the order: track 6 came before track 7 and
    // nothing else was played.
    EXPECT_EQ(music.tracks, std::vector<int>({6, 7}));
}

TEST_F(SearchStoryTest, TheMountainShowsEachAbilitysGainUpToOneHundred)
{
    CPersonData* searcher = Ruler(36, forceA, cityA);
    forceA->SetKanshakuIndex(0);
    // Ability 1 starts at 97 and the other three at 100, so the gain is cut to 100 - 97 = 3 for
    // the one and to 0 for the rest. The text must show the 3 that was really added.
    for (int a = 0; a < 4; ++a)
        searcher->SetBaseAbility(a, a == 1 ? 97 : 100);
    Search(searcher, 82);
    // Exactly one such text is required before Find's result is dereferenced; an ability already
    // at 100 therefore gets no line of its own.
    ASSERT_EQ(display.Count(9417), 1);
    EXPECT_EQ(display.Find(9417)->numbers.at(1), 3);
    EXPECT_EQ(searcher->GetBaseAbility(1), 100);
    EXPECT_EQ(searcher->GetBaseAbility(0), 100);
    EXPECT_TRUE(Flag(7));
}

TEST_F(SearchStoryTest, ExecutingTheDeposedEmperorKeepsTheRankAndGivesNoTitle)
{
    GiveForceATheWholeLand();
    CPersonData* emperor = NewPerson(565, kPersonFree, &cityB->GetGarrison());
    forceA->SetKanshakuIndex(3);
    // Flag 0 marks the court as ended, which is what makes person 565 a deposed emperor here.
    SetFlags({0});
    // Choice 1 executes him and choice 0, used in the next test, protects him.
    dialogs.choices = {1};
    Search(officers[0], 95);
    EXPECT_TRUE(display.Has(9363));
    EXPECT_EQ(emperor->GetStatus(), kPersonDead);
    EXPECT_EQ(forceA->GetKanshakuIndex(), 3);
    EXPECT_EQ(forceA->GetStateTitleIndex(), -1);
    EXPECT_TRUE(Flag(9));
}

TEST_F(SearchStoryTest, ProtectingTheDeposedEmperorGivesTheChosenTitleToTheRulersChronicle)
{
    // The title records are cleared and numbered so that index 2 names a record free to be given.
    // The loop at the end clears them again for the tests that follow.
    for (int i = 0; i < kKokugouCount; ++i) {
        GetKokugouByIndex(i)->Clear();
        GetKokugouByIndex(i)->SetIndex(i);
    }
    GiveForceATheWholeLand();
    NewPerson(565, kPersonFree, &cityB->GetGarrison());
    forceA->SetKanshakuIndex(3);
    forceA->SetStateTitleIndex(-1);
    SetFlags({0});
    // Three scripted replies are lined up for one search: protect him, pick title 2 and say yes to
    // the question asked.
    dialogs.choices = {0};
    dialogs.titles = {2};
    dialogs.answers = {true};
    Search(officers[0], 95);
    EXPECT_EQ(forceA->GetStateTitleIndex(), 2);
    EXPECT_EQ(forceA->GetKanshakuIndex(), 0);
    CChronicleLog& chronicle = GetChronicleLog();
    // The slot is looked up through the ruler, so this checks that the title was written to his
    // own entry and not just to the force.
    EXPECT_EQ(chronicle.GetStateTitle(chronicle.FindSlot(forceA->GetRuler())), 2);
    for (int i = 0; i < kKokugouCount; ++i)
        GetKokugouByIndex(i)->Clear();
}

TEST_F(SearchStoryTest, RecruitingTheDefectorRunsHisStoryOnlyAgainstAHostOfThirtyThousandAndQueuesItsMusic)
{
    CPersonData* defector = SetUpDefector(5000);
    // The two values lie on either side of the limit: 29999 must fail and 30000 must pass. The
    // loop ends on 30000, which leaves the front ready for the story run below.
    for (auto [troops, story] : {std::pair {29999, false}, {30000, true}}) {
        SCOPED_TRACE(troops);
        front->SetTroops(troops, 0);
        EXPECT_EQ(StoryEventMayRun(177, officers[0], defector, nullptr), story);
        // The chance is exactly 100 when the story may run and something else when it may not, so
        // the recruit command and the story must agree on the same condition.
        EXPECT_EQ(GetRecruitChance(officers[0], defector) == 100, story);
    }
    // The music waits its turn behind the defector's speech.
    const std::unique_ptr<CEvent> story(CreateKantoEvent(host, officers[0], defector));
    story->Run();
    const auto speech = std::find_if(
        display.records.begin(), display.records.end(), [](const DisplayRecord& r) { return r.number == 9377; });
    ASSERT_NE(speech, display.records.end());
    // The record after the speech is read next, so the speech must not be the last one.
    ASSERT_NE(speech + 1, display.records.end());
    EXPECT_EQ((speech + 1)->kind, "music");
    EXPECT_EQ((speech + 1)->music, 8);
    EXPECT_TRUE(music.tracks.empty()) << "nothing plays ahead of the queue";
}

TEST_F(SearchStoryTest, TheDefectorsHostCountsTheGarrisonOfAFacilityUnderConstructionInItsRegions)
{
    CPersonData* defector = SetUpDefector(29000);
    // A fresh event is made for each check, so the second answer comes from the troops then
    // standing and not from anything kept by the first.
    EXPECT_FALSE(std::make_unique<CEventKantoNoTatakai>(host, officers[0], defector)->Condition());
    // Works at map id 65, one of the host's regions, are still being built.
    CBuildingData* works = NewBuilding(15, 1, forceB, front, 14, 12, 1000);
    works->SetUnderConstruction(true);
    EXPECT_TRUE(std::make_unique<CEventKantoNoTatakai>(host, officers[0], defector)->Condition())
        << "29000 in the city and 1000 in the works make the 30000 the story needs";
}

TEST_F(SearchStoryTest, TheHiddenIslandComesIntoPlayAsANewForce)
{
    GiveForceATheWholeLand();
    CCityData* island = HideTheIsland();
    // Read after the land has changed hands, so that the difference of 10 at the end comes from
    // the search alone.
    const int prestige = forceA->GetBasePrestige();
    Search(officers[0], 86);
    EXPECT_TRUE(display.Has(7526));
    EXPECT_TRUE(Flag(6));
    // The city must be back in play before its force is asked for, and that force must be valid
    // before its ruler is read.
    ASSERT_TRUE(IsGameObjectValid(island));
    CForceData* islanders = island->GetForce();
    ASSERT_TRUE(IsGameObjectValid(islanders));
    // Comparing the main forces rules out that the islanders are merely a part of force A.
    EXPECT_NE(islanders->GetMainForce(), forceA->GetMainForce());
    EXPECT_EQ(islanders->GetRuler()->GetPersonNumber(), 675);
    for (int number : {676, 677}) {
        CPersonData* officer = FindPersonByNumber(number);
        EXPECT_EQ(officer->GetStatus(), kPersonOfficer) << number;
        EXPECT_TRUE(officer->IsInSameForceAs(islanders)) << number;
    }
    EXPECT_TRUE(IsGameObjectValid(GetBuildingByMapId(184)));
    EXPECT_EQ(GetBuildingByMapId(184)->GetForce(), islanders);
    EXPECT_EQ(forceA->GetBasePrestige(), prestige + 10);
    EXPECT_EQ(music.tracks, std::vector<int>({10}));
}

TEST_F(SearchStoryTest, TheHiddenIslandStaysHiddenWhileTroopsOnAFieldOrderStandInItsWaters)
{
    GiveForceATheWholeLand();
    CCityData* island = HideTheIsland();
    // The unit stands at (5, 8), on the row given to the island, with force B's ruler in it. This
    // is the one difference from the test above, so it alone keeps the story from running.
    NewFieldUnit(0, forceB, cityB, 5, 8, 1000, 80, {rulerB});
    Search(officers[0], 86);
    EXPECT_FALSE(display.Has(7526));
    EXPECT_FALSE(Flag(6));
    EXPECT_FALSE(IsGameObjectValid(island));
}

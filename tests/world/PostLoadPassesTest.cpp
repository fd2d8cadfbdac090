// The passes run after a world is read, and the set-ups of a new game, a
// tutorial and a story stage, on worlds made by the scenario builder.
#include "world/store/PostLoadPasses.h"

#include <gtest/gtest.h>

#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/RulesWorld.h"
#include "tests/support/ScenarioBuilder.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/records/ChronicleLog.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

// Each test adjusts the builder, loads its bytes as a world and then calls the pass it wants to
// see. The fixture clears the world on both sides of a test, because the records are global and
// would otherwise carry over.
class PostLoadPassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFreeSpaceForTesting(1LL << 32);
        // The links go in before the world is cleared and loaded. TearDown keeps the reverse order
        // and clears the world while they are still installed.
        InstallStoreReferenceLinks();
        ClearWorld();
        builder.eventFlags[0] = 0;
        // Every person of the builder stands in a unit: rulers in their
        // cities, the others in a unit or a city.
        builder.persons[0].unitMapId = 0;
        builder.persons[1].unitMapId = 1;
        builder.persons[4].unitMapId = 2;
        builder.persons[5].unitMapId = 0;
    }
    void TearDown() override
    {
        SetPostLoadPasses(nullptr);
        ClearWorld();
        SetReferenceLinks(nullptr);
        SetFreeSpaceForTesting(-1);
    }

    // Serialises the builder as it stands now and parses the result without running any pass. A
    // test may change the builder and call this again to get a fresh world. The byte vector has to
    // outlive the parse, since the cursor reads straight from it.
    bool Load()
    {
        const std::vector<BYTE> body = builder.Body();
        ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
        return ParseScenarioBody(cursor);
    }

    // Counts the cities from the records themselves, as an independent figure to hold against the
    // count stored in the game progress.
    static int ValidCities()
    {
        int count = 0;
        for (int i = 0; i < kCityCount; ++i)
            count += GetCityByIndex(i)->IsValid() ? 1 : 0;
        return count;
    }

    ScenarioBuilder builder;
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;
};

TEST_F(PostLoadPassesTest, HistoricalFlagsFollowTheStartDate)
{
    // The two loads lie on either side of a boundary. On 220-10-23 flag 0 is still clear, and on
    // 220-10-24 it is set, so the start day itself already counts.
    builder.startDayCount = DateToDayCount(220, 10, 23);
    ASSERT_TRUE(Load());
    SetHistoricalEventFlags();
    EXPECT_FALSE(GetGameProgress().TestEventFlag(0));
    EXPECT_TRUE(GetGameProgress().TestEventFlag(1)) << "192-4-1 has passed";

    builder.startDayCount = DateToDayCount(220, 10, 24);
    ASSERT_TRUE(Load());
    SetHistoricalEventFlags();
    EXPECT_TRUE(GetGameProgress().TestEventFlag(0));
}

TEST_F(PostLoadPassesTest, ItemsGoToLivingHoldersOrLieAtAPlace)
{
    builder.items[0].holder = 4;
    builder.items[1].holder = 5;
    ASSERT_TRUE(Load());
    // The holder dies after the load and before PlaceItems, so item 1 names a holder who can no
    // longer keep it.
    GetPersonByIndex(5)->SetStatusValue(kPersonDead);
    CItemData* kept = GetItemByIndex(0);
    CItemData* dropped = GetItemByIndex(1);
    CItemData* idle = GetItemByIndex(2);
    dropped->SetState(CItemData::kStateHeld);
    // With no location beforehand, a valid one afterwards can only come from PlaceItems. The idle
    // item starts the same way and must still have none at the end.
    dropped->SetLocation(-1);
    idle->SetState(CItemData::kStateDormant);
    idle->SetLocation(-1);
    PlaceItems();
    EXPECT_TRUE(GetPersonByIndex(4)->HasItem(kept));
    EXPECT_EQ(dropped->GetState(), CItemData::kStateAtPlace);
    EXPECT_EQ(dropped->GetHolder(), nullptr);
    EXPECT_TRUE(IsGameObjectValid(dropped->GetLocation())) << "a random facility";
    EXPECT_EQ(idle->GetState(), CItemData::kStateDormant) << "an item out of play is left alone";
    EXPECT_EQ(idle->GetLocationId(), -1);
}

TEST_F(PostLoadPassesTest, AfterTheNewGamePassesEveryPersonIsListedAndEveryCityCounted)
{
    ASSERT_TRUE(Load());
    PostLoadPasses(true);
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
    EXPECT_EQ(GetGameProgress().GetCityCount(), ValidCities());
    EXPECT_NE(GetPersonByIndex(0)->GetNameOrder(), -1);
    // Person 0 was put at map id 0 by SetUp, so the passes should find that ruler in city 0 and
    // make him its leader.
    EXPECT_EQ(GetCityByIndex(0)->GetLeader(), GetPersonByIndex(0));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(GetUnitByIndex(i)->TestFlags(CUnitData::kFlagOnField)) << "new-game units stand in the field";
}

TEST_F(PostLoadPassesTest, ANewGameStartsWithoutTheChronicleOfAnEarlierGame)
{
    ASSERT_TRUE(Load());
    GetChronicleLog().AddEntry(68, nullptr, GetPersonByIndex(0), 0, 3, 0, 0);
    // Proves that the entry really arrived. Without this the empty slot expected below would say
    // nothing about the passes.
    ASSERT_FALSE(GetChronicleLog().IsSlotEmpty(GetPersonByIndex(0)));
    PostLoadPasses(true);
    EXPECT_TRUE(GetChronicleLog().IsSlotEmpty(GetPersonByIndex(0)));
}

TEST_F(PostLoadPassesTest, TheHandicapMultipliesTheComputersTreasuryEvenWithoutBonus)
{
    ASSERT_TRUE(Load());
    PostLoadPasses(true);
    GetGameProgress().SetDifficulty(0);
    // The baseline is read after the passes, so whatever they do to the treasury is already in it
    // and only the handicap is measured.
    const int funds = GetForceByIndex(1)->GetFunds();
    const int provisions = GetForceByIndex(1)->GetProvisions();
    const int player = GetForceByIndex(0)->GetFunds();
    ApplyHandicap(0, 0, 0, 0, 0);
    // The factor is 12/10 in whole numbers, multiplied first and then cut: 1001 gives 12012 / 10 =
    // 1201. Every argument of ApplyHandicap is 0, so the factor does not depend on them.
    EXPECT_EQ(GetForceByIndex(1)->GetFunds(), funds * 12 / 10);
    EXPECT_EQ(GetForceByIndex(1)->GetProvisions(), provisions * 12 / 10);
    EXPECT_EQ(GetForceByIndex(0)->GetFunds(), player) << "the player's force is left alone";
}

TEST_F(PostLoadPassesTest, ARegisteredPersonOverNinetyDiesOutsideTheAgelessKind)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        builder.kind = kind;
        ASSERT_TRUE(Load());
        PostLoadPasses(true);
        GetGameProgress().SetDayCount(DateToDayCount(230, 1, 1));
        CPersonData* old = GetPersonByIndex(700);
        old->Clear();
        old->SetIndex(700);
        old->SetStatusValue(kPersonOfficer);
        // The birth year counts as the first year of age. Born in 140 and seen in 230, the person
        // is 91, just past the limit of ninety.
        old->SetBirthYear(GetGameProgress().GetYear() - 90);
        // Membership has two sides, the person's pointer to the unit and the unit's member list.
        // Both are set here so that the list check holds before the pass as well as after it.
        old->SetUnit(&GetCityByIndex(0)->GetGarrison());
        GetCityByIndex(0)->GetGarrison().AddMember(old, false);
        ASSERT_EQ(old->GetAge(), 91);
        PrepareRegisteredPersons();
        // Compares two truths, so one line covers both rounds: under kind 0 the person must be
        // dead, under kind 1 alive.
        EXPECT_EQ(old->GetStatus() == kPersonDead, kind == 0);
        EXPECT_TRUE(PersonsStandInOneList());
    }
}

TEST_F(PostLoadPassesTest, TutorialAndStorySetupsMakeTheirPlayerForce)
{
    builder.persons[1].personNumber = 36;
    builder.kind = 2;
    builder.scenarioNumber = 1;
    ASSERT_TRUE(Load());
    PostLoadPasses(true);
    TutorialSetup();
    EXPECT_TRUE(GetForceByIndex(1)->IsPlayerCorps());
    EXPECT_EQ(GetForceByIndex(1)->GetPlayerNumber(), 0);
    EXPECT_EQ(GetGameProgress().GetTutorialForce(), GetForceByIndex(1));
    EXPECT_TRUE(PersonsStandInOneList());

    // The builder keeps person 1's number from the first half. The new load replaces the tutorial
    // world, so the story set-up starts from unplayed records.
    builder.kind = 9;
    builder.scenarioNumber = 16;
    ASSERT_TRUE(Load());
    PostLoadPasses(true);
    StorySetup();
    EXPECT_EQ(GetGameProgress().GetStoryForce(), GetForceByIndex(1));
    EXPECT_EQ(GetUnitByIndex(0)->GetMorale(), 100);
    EXPECT_EQ(GetCityByIndex(2)->GetMorale(), 100);
    EXPECT_TRUE(GetCityByIndex(7)->HasHeihou(9)) << "city tactics assigned";
    EXPECT_TRUE(PersonsStandInOneList());
}

TEST_F(PostLoadPassesTest, StoryStageThirtyOneKeepsTheSpecialForce)
{
    // Both rounds build the same world, so the stage number alone decides whether force 1 keeps
    // city 45. In stage 30 the set-up must take the city away.
    for (int stage : {31, 30}) {
        SCOPED_TRACE(stage);
        builder.kind = 9;
        builder.scenarioNumber = stage;
        ASSERT_TRUE(Load());
        PostLoadPasses(true);
        // Force 1 rules city 45 under state title 4.
        CCityData* special = GetCityByIndex(45);
        // The city is made by hand after the passes have run. It needs its index and a garrison in
        // the normal state before it can join the force.
        special->SetIndex(45);
        special->GetGarrison().SetState(CUnitData::kStateNormal);
        GetForceByIndex(1)->AddCity(special);
        GetForceByIndex(1)->SetStateTitleIndex(4);
        StorySetup();
        EXPECT_EQ(special->GetCorps() == GetForceByIndex(1), stage == 31);
        EXPECT_TRUE(PersonsStandInOneList());
    }
}

TEST_F(PostLoadPassesTest, ANewGameFromAScenarioRunsTheInstalledPasses)
{
    // The folder is made first because the shell takes its path. Locals are destroyed in reverse
    // order, so the folder also outlives the shell.
    TempDir dir;
    FakeStoreShell shell {dir.Path()};
    ScopedHome home;
    builder.items[0].holder = 4;
    // Scenario numbers count from 0 and file names from 1, so scenario 3 is read from the file
    // numbered 004.
    ASSERT_TRUE(builder.Write(dir.File("D_Sce004.R7")));
    // Must come before the new game starts. The test never calls PostLoadPasses itself, so the
    // results below show that the installed hook was run. TearDown removes the hook again.
    InstallPostLoadPasses();
    ASSERT_TRUE(NewGameFromScenario(3));
    EXPECT_TRUE(GetPersonByIndex(4)->HasItem(GetItemByIndex(0)));
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
    EXPECT_EQ(GetGameProgress().GetCityCount(), ValidCities());
    EXPECT_NE(GetPersonByIndex(3)->GetNameOrder(), -1);
}

TEST_F(PostLoadPassesTest, TheDemoScenarioIsWholeAfterTheNewGamePasses)
{
    const std::string path = DemoDataCopy::SourceFolder() + "/D_Sce001.R7";
    if (!LoadScenarioFile(path.c_str()))
        GTEST_SKIP() << "no demo data built";
    PostLoadPasses(true);
    EXPECT_TRUE(PersonsStandInOneList());
    EXPECT_TRUE(ForceListsMatchCorps());
    int leaders = 0;
    // Counts the live main forces that do not need a new ruler. One is enough, so the test does
    // not depend on how many forces the demo has.
    for (int i = 0; i < kForceCount; ++i)
        if (GetForceByIndex(i)->IsValid() && GetForceByIndex(i)->IsMainForce())
            leaders += GetForceByIndex(i)->NeedsNewRuler() ? 0 : 1;
    EXPECT_GT(leaders, 0) << "the demo forces are ruled";
}

} // namespace

// The trial stories' base: one story a turn, the current stage's; the order
// of defeat, victory and the deadline; the stage's end; the resident object
// that hears the world, made for a new or a loaded stage and replaced for
// another; and the entry points' defaults outside a story game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Event/TrialStoriesFirst.h"
#include "Event/TrialStoriesFourth.h"
#include "Event/TrialStoriesSecond.h"
#include "Event/TrialStoriesThird.h"
#include "Event/TrialStory.h"
#include "game/task/ModeTask.h"
#include "game/turn/GameEvents.h"
#include "game/turn/TurnTask.h"
#include "tests/event/StoryWorld.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempDir.h"
#include "world/store/WorldIo.h"
#include "world/records/UnitData.h"

namespace {

// What the test stories did, in order.
std::vector<std::string> g_story;

// A story of one stage whose answers the test sets.
class CTestStory : public CEvtTrialBase {
public:
    // The answers are static because the set and the resident object create their stories
    // themselves, and a test never holds an instance to configure. Every instance shares them, so
    // SetUp has to reset them before each test.
    static inline bool defeated = false;
    static inline bool victory = false;
    static inline bool defeatedOther = false;
    static inline bool stageOver = false;
    static inline int engages = 0;

    CTestStory(CTask* parent, int stage)
        : CEvtTrialBase(parent, kFirstTrialEventNumber + stage)
        , m_stage(stage)
    {
        g_story.push_back("made " + std::to_string(stage));
    }
    int Condition() override
    {
        // The stage number narrows the base's own condition to a single story. A stage such as 40,
        // which no instance carries, leaves every story refusing to run.
        return CEvtTrialBase::Condition() && GetWorldHeader().scenarioNumber == m_stage;
    }
    bool IsDefeated() override { return defeated; }
    bool IsVictory() override { return victory; }
    bool IsDefeatedOther() override { return defeatedOther; }
    bool IsStageOver() override { return stageOver; }
    void SetStageOver() override
    {
        // Recording the call as well as the state lets the tests check that the stage is closed
        // after the defeat or victory, not before it.
        stageOver = true;
        g_story.push_back("stage over");
    }
    int OnDefeat() override
    {
        g_story.push_back("defeat " + std::to_string(m_stage));
        // The log entry is made here, but the guide's speech and the picture checked by the tests
        // come from the base, so the call must stay.
        return CEvtTrialBase::OnDefeat();
    }
    int OnVictory() override
    {
        g_story.push_back("victory " + std::to_string(m_stage));
        // The cleared bit is set before the base finishes the stage, so a test can tell whether it
        // survives what the base does at the end.
        GetGameConfig().SetStoryCleared(m_stage, TRUE);
        return CEvtTrialBase::OnVictory();
    }
    int RunTurn() override
    {
        g_story.push_back("turn " + std::to_string(m_stage));
        return 0;
    }
    bool OnUnitEngages(CMapObjectData*, CMapObjectData*) override
    {
        ++engages;
        return true;
    }
    // 7 and 9 differ from what the entry points answer by default (0, or the value handed in), so
    // a test can tell a call that reached the story from one that did not. The true above and the
    // false below serve the same end.
    int OnUnitDestroyed(CUnitData*, CMapObjectData*) override { return 7; }
    int OnForceDestroyed(int, CPersonData*, CForceData*) override { return 9; }
    bool ShowMemberFateReport(int, int, CUnitData*, CPersonData*) override { return false; }

private:
    int m_stage;
};

CEvtTrialBase* MakeTestStory(int stage, CTask* parent)
{
    return new CTestStory(parent, stage);
}

class TrialStoryTest : public StoryWorldTest {
protected:
    void SetUp() override
    {
        StoryWorldTest::SetUp();
        g_story.clear();
        CTestStory::defeated = CTestStory::victory = CTestStory::defeatedOther = CTestStory::stageOver = false;
        CTestStory::engages = 0;
        SetTrialStoryMaker(&MakeTestStory);
        // The mode is read from the world header at each call, so EnterStage alone is enough to
        // move a test into or out of a story game.
        SetGameModeSource([] { return GetWorldHeader().scenarioKind; });
        InstallGameEvents();
        EnterStage(5);
    }
    void TearDown() override
    {
        // The resident object goes first, while the test maker and the game events are still
        // installed. The rest puts back global hooks that would otherwise outlive this fixture and
        // reach other tests in the same process.
        DeleteTrialStoryObject();
        SetTrialStoryMaker(nullptr);
        SetGameEvents(nullptr);
        SetTrialStoryNotifications(nullptr);
        SetGameModeSource(nullptr);
        GetWorldHeader().scenarioKind = 0;
        GetWorldHeader().scenarioNumber = 0;
        // Several tests leave mode 3 requested; -1 withdraws it, so that a later test asking
        // whether a mode was requested starts from none.
        RequestGameMode(-1);
        StoryWorldTest::TearDown();
    }
    // Only the header is written. A resident object made for an earlier stage stays as it is until
    // the turn loop starts again or a test deletes it.
    static void EnterStage(int stage, int mode = WorldHeader::kKindTrialStory)
    {
        GetWorldHeader().scenarioKind = mode;
        GetWorldHeader().scenarioNumber = stage;
    }
    void RunTrialSet() { RunAsChild(new CEvtTrialSet(host)); }
    // The last stage is included: Made(5) lists six entries, "made 0" to "made 5".
    static std::vector<std::string> Made(int last)
    {
        std::vector<std::string> made;
        for (int stage = 0; stage <= last; ++stage)
            made.push_back("made " + std::to_string(stage));
        return made;
    }
};

} // namespace

TEST_F(TrialStoryTest, TheSetDropsTheEarlierStagesAndRunsOnlyTheCurrentOne)
{
    RunTrialSet();
    // The set makes the stories in stage order and stops at the first whose condition holds, so
    // nothing after stage 5 may be made. An ordinary turn also asks for no change of game mode.
    std::vector<std::string> expected = Made(5);
    expected.push_back("turn 5");
    EXPECT_EQ(g_story, expected);
    EXPECT_FALSE(IsGameModeRequested());
}

TEST_F(TrialStoryTest, OutsideAStoryGameTheSetRunsNoStory)
{
    // Two ways to have no story are tried: a header of kind 0 with a valid stage, then a story
    // game whose stage 40 is out of range. Both make all 32 stories, 0 to 31, and no "turn" entry
    // follows.
    EnterStage(5, 0);
    RunTrialSet();
    EXPECT_EQ(g_story, Made(31)) << "every stage is made and dropped";
    EnterStage(40);
    g_story.clear();
    RunTrialSet();
    EXPECT_EQ(g_story, Made(31)) << "no stage's story holds outside 0..31";
}

TEST_F(TrialStoryTest, DefeatWinsOverVictoryAndEndsTheStage)
{
    // The guide has to exist in the world for his speech to be shown; 496 is the one for stages 0
    // to 7.
    NewPerson(496, kPersonFree, nullptr);
    CTestStory::defeated = true;
    CTestStory::victory = true;
    RunTrialSet();
    std::vector<std::string> expected = Made(5);
    // With both answers true, the log must hold neither a victory nor a turn, so the defeat is
    // tested first and ends the story's work for that turn.
    expected.insert(expected.end(), {"defeat 5", "stage over"});
    EXPECT_EQ(g_story, expected);
    const DisplayRecord* guide = display.Find(14155);
    ASSERT_NE(guide, nullptr) << "group 0's guide speaks";
    EXPECT_EQ(guide->kind, "speech");
    const DisplayRecord* picture = display.Find(14163);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture, 34);
    EXPECT_EQ(GetRequestedGameMode(), 3) << "the start-up screens return";
}

TEST_F(TrialStoryTest, VictoryAloneRunsTheVictoryAndTheOtherDefeatComesAfterIt)
{
    CTestStory::victory = true;
    CTestStory::defeatedOther = true;
    RunTrialSet();
    EXPECT_EQ(g_story.back(), "stage over");
    // The entry just before the stage's end decides the test. A defeat taken ahead of the victory
    // would have left "defeat 5" there instead.
    EXPECT_EQ(g_story[g_story.size() - 2], "victory 5");
    EXPECT_EQ(GetRequestedGameMode(), 3);
}

TEST_F(TrialStoryTest, TheDefeatSceneSpeaksTheGuideOfTheStagesGroup)
{
    struct Case {
        int stage;
        DWORD line;
        int guide;
    };
    // The stages sit at the edges of the groups: 0 and 7 share a line, 8 starts the next group, 23
    // still has 14157 and 24 has 14158. The last eight stages are split in two, with 28 to 31
    // using 14159.
    const Case cases[] = {{0, 14155, 496}, {7, 14155, 496}, {8, 14156, 498}, {23, 14157, 500}, {24, 14158, 667},
        {27, 14158, 667}, {28, 14159, 666}, {31, 14159, 666}};
    for (int guide : {496, 498, 500, 666, 667})
        NewPerson(guide, kPersonFree, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EnterStage(c.stage);
        display.Clear();
        // The story stands alone on the stack and its defeat is called directly, so no set,
        // condition or turn order affects what is displayed.
        CTestStory story(nullptr, c.stage);
        EXPECT_EQ(story.OnDefeat(), 0);
        // The count is asserted because the next lines index both records. The speech comes first
        // and the picture 14163 second.
        ASSERT_EQ(display.records.size(), 2u);
        EXPECT_EQ(display.records[0].number, c.line);
        EXPECT_EQ(display.records[0].objects.size(), 0u);
        EXPECT_EQ(display.records[1].number, 14163u);
    }
    EnterStage(32);
    display.Clear();
    CTestStory outside(nullptr, 32);
    outside.OnDefeat();
    ASSERT_EQ(display.records.size(), 1u) << "no guide outside 0..31";
    EXPECT_EQ(display.records[0].number, 14163u);
}

TEST_F(TrialStoryTest, ADeadlineIsReachedOnItsDayAndEveryDayAfter)
{
    CTestStory story(nullptr, 5);
    EXPECT_FALSE(story.IsDeadlineReached()) << "no deadline";
    story.SetDeadline(194, 1, 1);
    // The expected day is derived with the same conversion the calendar uses, and the cases go one
    // day before it, the day itself, one day after and 400 days after. This shows a test of "on or
    // after", not of equality.
    const int day = DateToDayCount(194, 1, 1);
    for (auto [today, reached] : {std::pair {day - 1, false}, {day, true}, {day + 1, true}, {day + 400, true}}) {
        GetGameProgress().SetDayCount(today);
        EXPECT_EQ(story.IsDeadlineReached(), reached) << today;
    }
}

TEST_F(TrialStoryTest, TheStagesBitsOutliveTheSettingsReload)
{
    // The bit is cleared first, so finding it set at the end proves that this run set it and that
    // the reload at the stage's end did not wipe it.
    GetGameConfig().SetStoryCleared(5, FALSE);
    CTestStory::victory = true;
    RunTrialSet();
    EXPECT_TRUE(GetGameConfig().IsStoryCleared(5)) << "ReloadSettings leaves the story words";
}

TEST_F(TrialStoryTest, OutsideAStoryGameEveryEntryPointAnswersItsDefault)
{
    CreateTrialStoryObject();
    ASSERT_NE(GetTrialStoryObject(), nullptr);
    CUnitData* unit = &cityA->GetGarrison();
    // The resident object exists in all three modes, so in modes 0 and 2 the default answers come
    // from the mode alone.
    for (int mode : {0, 2, WorldHeader::kKindTrialStory}) {
        SCOPED_TRACE(mode);
        EnterStage(5, mode);
        const bool story = mode == WorldHeader::kKindTrialStory;
        EXPECT_EQ(NotifyTrialUnitEngages(unit, cityB), story);
        EXPECT_EQ(NotifyTrialUnitDestroyed(unit, cityB), story ? 7 : 0);
        // The test story does not override this hook, so a story game gives the base's answer 0,
        // while the other modes hand back the 4 they were given.
        EXPECT_EQ(NotifyTrialUnitDestroyedAfter(4, unit, cityB), story ? 0 : 4);
        EXPECT_EQ(NotifyTrialForceDestroyed(4, rulerA, forceB), story ? 9 : 4);
        EXPECT_EQ(NotifyTrialMemberFate(0, 1, unit, rulerA), !story);
        EXPECT_TRUE(NotifyTrialDestroyedReport(0, 1, unit, cityB));
        // The world's rules reach the same answers through their seam.
        EXPECT_EQ(GetTrialStoryNotifications().NotifyTrialUnitDestroyed(unit, cityB), story ? 7 : 0);
    }
    DeleteTrialStoryObject();
    EXPECT_EQ(GetTrialStoryObject(), nullptr);
    // The loop ended in story mode, so this false can come only from the object having been
    // deleted.
    EXPECT_FALSE(NotifyTrialUnitEngages(unit, cityB)) << "no resident object";
}

namespace {

// C++ cannot take the address of a constructor, so this template wraps each class in an ordinary
// function and gives all of them one type for the table below.
template <class Story> CEvtTrialBase* MakeByClassName(CTask* parent)
{
    return new Story(parent);
}

} // namespace

TEST_F(TrialStoryTest, EachStagesBuiltStoryIsItsNamedClassWithItsNameAndEventNumber)
{
    // With the test maker removed, CreateTrialStoryEvent builds the game's own classes.
    SetTrialStoryMaker(nullptr);
    using Maker = CEvtTrialBase* (*)(CTask*);
    // The index is the stage, which counts from 0, while the class names count from 1: entry 0 is
    // CEvtTrial01 and entry 31 is CEvtTrial32. A wrong order here would show up as a type
    // mismatch.
    const Maker byClassName[kTrialStageCount] = {&MakeByClassName<CEvtTrial01>, &MakeByClassName<CEvtTrial02>,
        &MakeByClassName<CEvtTrial03>, &MakeByClassName<CEvtTrial04>, &MakeByClassName<CEvtTrial05>,
        &MakeByClassName<CEvtTrial06>, &MakeByClassName<CEvtTrial07>, &MakeByClassName<CEvtTrial08>,
        &MakeByClassName<CEvtTrial09>, &MakeByClassName<CEvtTrial10>, &MakeByClassName<CEvtTrial11>,
        &MakeByClassName<CEvtTrial12>, &MakeByClassName<CEvtTrial13>, &MakeByClassName<CEvtTrial14>,
        &MakeByClassName<CEvtTrial15>, &MakeByClassName<CEvtTrial16>, &MakeByClassName<CEvtTrial17>,
        &MakeByClassName<CEvtTrial18>, &MakeByClassName<CEvtTrial19>, &MakeByClassName<CEvtTrial20>,
        &MakeByClassName<CEvtTrial21>, &MakeByClassName<CEvtTrial22>, &MakeByClassName<CEvtTrial23>,
        &MakeByClassName<CEvtTrial24>, &MakeByClassName<CEvtTrial25>, &MakeByClassName<CEvtTrial26>,
        &MakeByClassName<CEvtTrial27>, &MakeByClassName<CEvtTrial28>, &MakeByClassName<CEvtTrial29>,
        &MakeByClassName<CEvtTrial30>, &MakeByClassName<CEvtTrial31>, &MakeByClassName<CEvtTrial32>};
    for (int stage = 0; stage < kTrialStageCount; ++stage) {
        SCOPED_TRACE(stage);
        const std::unique_ptr<CEvtTrialBase> named(byClassName[stage](nullptr));
        const std::unique_ptr<CEvtTrialBase> made(CreateTrialStoryEvent(stage, nullptr));
        ASSERT_NE(made, nullptr);
        const CEvtTrialBase& namedStory = *named;
        const CEvtTrialBase& madeStory = *made;
        // Through a reference to a polymorphic class, typeid gives the type of the actual object,
        // so this compares the classes really built and not the common base.
        EXPECT_EQ(typeid(madeStory), typeid(namedStory)) << "the factory makes the stage's own class";
        const int number = stage + 1;
        // Numbers below ten get a leading zero: stage 8 is "EvtTrial09" and stage 9 is
        // "EvtTrial10".
        const std::string name = (number < 10 ? "EvtTrial0" : "EvtTrial") + std::to_string(number);
        EXPECT_EQ(named->GetName(), name);
        EXPECT_EQ(named->GetValue(), kFirstTrialEventNumber + stage);
        EXPECT_EQ(made->GetValue(), named->GetValue());
    }
}

TEST_F(TrialStoryTest, ALostStoryGameRunsTheResidentDefeatOnce)
{
    CreateTrialStoryObject();
    GetGameEvents().FailTrialStage();
    // Only "made 5" appears, because the resident object is made straight for the current stage,
    // unlike the set, which works its way up from stage 0.
    EXPECT_EQ(g_story, std::vector<std::string>({"made 5", "defeat 5", "stage over"}));
}

TEST_F(TrialStoryTest, TheTurnLoopMakesTheResidentObjectOfALoadedStageAndReplacesAnothers)
{
    // A stage loaded from a save: no resident object yet.
    EnterStage(2);
    // No test code creates the resident object here; starting the loop has to do it. Its event
    // number then shows that it belongs to stage 2 from the header.
    CTurnTask* loop = new CTurnTask(host, TRUE);
    loop->Start();
    CEvtTrialBase* resident = GetTrialStoryObject();
    ASSERT_NE(resident, nullptr);
    EXPECT_EQ(resident->GetValue(), kFirstTrialEventNumber + 2);
    EXPECT_TRUE(NotifyTrialUnitEngages(&cityA->GetGarrison(), cityB));
    EXPECT_EQ(CTestStory::engages, 1) << "a hook reaches it";

    loop->Start();
    // The same pointer proves that a second start keeps the object, and with it whatever state a
    // story may hold, instead of building a new one.
    EXPECT_EQ(GetTrialStoryObject(), resident) << "the same stage keeps its object";

    EnterStage(6);
    loop->Start();
    ASSERT_NE(GetTrialStoryObject(), nullptr);
    // The event number is compared here instead of the pointer, since a new object may be given
    // the address of the one just deleted.
    EXPECT_EQ(GetTrialStoryObject()->GetValue(), kFirstTrialEventNumber + 6) << "another stage's is replaced";
    delete loop;

    GetGameEvents().DeleteTrialStoryObject();
    EXPECT_EQ(GetTrialStoryObject(), nullptr);
}

namespace {
// The save file a child process loads, named by the parent.
constexpr const char* kTrialSaveVariable = "VORN_TRIAL_SAVE";
} // namespace

TEST_F(TrialStoryTest, AStageSavedAndLoadedInAFreshProcessHearsTheWorldAgain)
{
    TempDir dir;
    const std::string save = dir.File("stage5.sav");
    CreateTrialStoryObject();
    ASSERT_TRUE(SaveGameFile(save.c_str(), "stage 5"));
    // The parent's object is removed once the file is written. The child has its own memory, so
    // only what the save file holds can bring the stage back.
    DeleteTrialStoryObject();

    const pid_t child = SpawnTestChild("TrialStoryTest.ChildLoadsTheSavedStage", kTrialSaveVariable, save);
    ASSERT_GT(child, 0);
    // The wait must stay inside this scope, because the temporary folder with the save belongs to
    // dir and has to last until the child has read it. The child's exit code carries the outcome
    // of its checks.
    EXPECT_EQ(WaitTestChild(child), 0) << "the child made the resident object and a hook reached it";
}

// Run by the test above in its own process: nothing of the parent's
// resident object lives here.
TEST_F(TrialStoryTest, ChildLoadsTheSavedStage)
{
    // In an ordinary run of the suite the variable is not set and the test skips itself, so it
    // does its work only when the parent starts it.
    const char* save = std::getenv(kTrialSaveVariable);
    if (!save)
        GTEST_SKIP() << "runs as the child of the saved-stage test";
    // SetUp has already entered stage 5 in this process too. Clearing the header first makes sure
    // that the kind and the stage 5 checked below come from the file.
    EnterStage(0, 0);
    ASSERT_EQ(GetTrialStoryObject(), nullptr);
    ASSERT_TRUE(LoadSaveFile(save));
    ASSERT_EQ(GetWorldHeader().scenarioKind, WorldHeader::kKindTrialStory);
    ASSERT_EQ(GetWorldHeader().scenarioNumber, 5);
    EXPECT_EQ(GetTrialStoryObject(), nullptr) << "a load makes no resident object";
    // As the load leaves no resident object, the turn loop's start is the step that makes it, just
    // as when a player continues a saved game.
    CTurnTask* loop = new CTurnTask(host, TRUE);
    loop->Start();
    CEvtTrialBase* resident = GetTrialStoryObject();
    ASSERT_NE(resident, nullptr);
    EXPECT_EQ(resident->GetValue(), kFirstTrialEventNumber + 5);
    // Cities are looked up again after the load instead of using the fixture's cityA and cityB,
    // which were set up before the world was read from the file.
    CUnitData* garrison = &GetCityByIndex(0)->GetGarrison();
    EXPECT_TRUE(NotifyTrialUnitEngages(garrison, GetCityByIndex(1)));
    EXPECT_EQ(CTestStory::engages, 1) << "a hook reaches it";
    delete loop;
    GetGameEvents().DeleteTrialStoryObject();
    EXPECT_EQ(GetTrialStoryObject(), nullptr) << "shutdown deletes it";
}

/*
 * Drives events, event sets and mode tasks through the scheduler and compares what they did with
 * expected strings. The test events and sets write a line to a shared TaskJournal from their
 * hooks, a probe root sits above them, and RunUntilRootSteps steps the tree until control is back
 * at that root. A string such as "E7.cond E7.prep E7.run" therefore fixes both which hooks ran and
 * in what order. Tasks are created with new and handed to the tree through SetNext, and TearDown
 * checks that none is left. The mode task tests need no tree; they share the pending mode request,
 * which lives outside the tasks.
 */
#include "game/task/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "TaskProbe.h"
#include "game/task/ModeTask.h"

namespace {

class CTestEvent : public CEvent {
public:
    CTestEvent(TaskJournal& journal, CTask* parent, int number)
        : CEvent(parent, number)
        , m_journal(journal)
    {
        ++m_journal.alive;
    }
    ~CTestEvent() override
    {
        --m_journal.alive;
        Log("del");
    }

    int Condition() override
    {
        Log("cond");
        return condition;
    }
    void Prepare() override { Log("prep"); }
    int Run() override
    {
        Log("run");
        // Counts down before comparing: with runs = 3 the calls answer 1, 1, 0, so the third call
        // ends the event. The default of 1 ends it on its first call.
        return --runs > 0 ? 1 : 0;
    }
    void AfterStep() override { Log("after"); }

    int condition = 1;
    int runs = 1; // Run answers non-zero until this many calls

private:
    void Log(const char* what) { m_journal.lines.push_back("E" + std::to_string(GetValue()) + "." + what); }
    TaskJournal& m_journal;
};

// An event set over a test table: Accept takes the numbers in `accepted`;
// CreateEvent makes an event that passes its condition unless its number is
// in `failing`.
class CTestEventSet : public CEventSet {
public:
    CTestEventSet(TaskJournal& journal, CTask* parent, const int* numbers, int count)
        : CEventSet(parent, numbers, count)
        , m_journal(journal)
    {
        ++m_journal.alive;
    }
    ~CTestEventSet() override
    {
        --m_journal.alive;
        m_journal.lines.push_back("set.del");
    }

    int Accept(int number) override
    {
        m_journal.lines.push_back("accept" + std::to_string(number));
        return accepted.count(number) ? 1 : 0;
    }
    CTask* CreateEvent(int number) override
    {
        // Checked before anything is built, so a number without an event leaves nothing to delete.
        if (noEvent.count(number))
            return nullptr;
        auto* event = new CTestEvent(m_journal, this, number);
        event->condition = failing.count(number) ? 0 : 1;
        return event;
    }

    std::set<int> accepted;
    std::set<int> failing;
    std::set<int> noEvent;

private:
    TaskJournal& m_journal;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_unique<CProbeTask>(journal, "R", nullptr);
        // Starts the root and takes its first step; the Take that follows drops those lines, so a
        // test's journal begins with its own tasks.
        root->RunStep();
        journal.Take();
    }
    void TearDown() override
    {
        root.reset();
        EXPECT_EQ(journal.alive, 0) << "tasks leaked";
    }
    // Runs scheduler steps until the root steps again; answers the journal.
    std::string RunUntilRootSteps()
    {
        const int before = root->steps;
        // The cap of 50 turns a task that never ends into a failed comparison instead of an
        // endless loop.
        for (int i = 0; i < 50 && root->steps == before; ++i)
            root->RunStep();
        return journal.Take();
    }

    // Declared before root so that it is destroyed after it; the destructors of tasks still write
    // here.
    TaskJournal journal;
    std::unique_ptr<CProbeTask> root;
};

} // namespace

TEST_F(EventTest, EventPreparesOnceRunsUntilDoneThenEndsWithResult3)
{
    auto* event = new CTestEvent(journal, root.get(), 7);
    event->runs = 3;
    root->SetNext(event, TRUE);
    // Condition and Prepare are called once, while the three calls of Run are spread over three
    // steps. AfterStep follows the Run that answers 0.
    EXPECT_EQ(RunUntilRootSteps(), "E7.cond E7.prep E7.run E7.run E7.run E7.after E7.del R.step");
    EXPECT_EQ(root->GetLastChildResult(), 3);
}

TEST_F(EventTest, ForcedEventStartsDespiteItsConditionAndSkipsAfterStep)
{
    auto* event = new CTestEvent(journal, root.get(), 7);
    event->condition = 0;
    event->SetForced(true);
    root->SetNext(event, TRUE);
    EXPECT_EQ(RunUntilRootSteps(), "E7.prep E7.run E7.del R.step");
    EXPECT_EQ(root->GetLastChildResult(), 3);
}

TEST_F(EventTest, EventWhoseConditionFailsIsDeletedUnrun)
{
    auto* event = new CTestEvent(journal, root.get(), 7);
    event->condition = 0;
    root->SetNext(event, TRUE);
    EXPECT_EQ(RunUntilRootSteps(), "E7.cond E7.del R.step");
    // The event never started, so it hands up no result and the root still holds its initial -1.
    EXPECT_EQ(root->GetLastChildResult(), -1);
}

TEST_F(EventTest, EventStates)
{
    struct Case {
        int state;
        const char* journal;
    } cases[] = {
        {0, "E1.del R.step"}, // finished: names its parent without running
        {2, "E1.del R.step"},
        {1001, "E1.run E1.after E1.del R.step"}, // already prepared
        {1000, "E1.prep E1.run E1.after E1.del R.step"},
        {500, "E1.prep E1.run E1.after E1.del R.step"}, // restarts
        {1002, "E1.prep E1.run E1.after E1.del R.step"},
    };
    for (const Case& c : cases) {
        auto* event = new CTestEvent(journal, root.get(), 1);
        event->SetForced(true); // no condition line in the journal
        // The starting step below uses up the first of the two runs. That leaves one for the state
        // under test, so a further Run answers 0 and the event ends.
        event->runs = 2;
        root->SetNext(event, TRUE);
        root->RunStep(); // starts the event; it steps once
        journal.Take();
        // Must be undone before the state is tried, since a forced event skips AfterStep and the
        // "E1.after" lines would be missing.
        event->SetForced(false);
        event->SetState(c.state);
        EXPECT_EQ(RunUntilRootSteps(), c.journal) << c.state;
    }
}

TEST_F(EventTest, EventBaseAnswers)
{
    auto* event = new CTestEvent(journal, root.get(), 42);
    EXPECT_STREQ(event->GetName(), "** Unknown");
    EXPECT_EQ(event->GetResult(), 3);
    EXPECT_EQ(event->GetState(), 1000);
    EXPECT_FALSE(event->IsForced());
    EXPECT_EQ(event->GetDocument(), root->GetDocument());
    // This event was not given to SetNext, so no tree frees it. Raising its count to 1 and
    // dropping it again deletes it.
    event->AddRef();
    event->Release();
}

namespace {

// Static storage, so the table outlives the sets that are given a pointer to it.
constexpr int kNumbers[] = {10, 11, 12, 13};

} // namespace

TEST_F(EventTest, EventSetPasses)
{
    // In the fifth row 10 and 11 are accepted but fail their conditions, so the set moves on to
    // 12, which Accept refuses; 13 would be accepted but is not reached.
    struct Case {
        const char* what;
        int count;
        std::set<int> accepted;
        std::set<int> failing;
        std::set<int> noEvent;
        const char* journal;
    } cases[] = {
        {"empty list ends at its first step", 0, {}, {}, {}, "set.del R.step"},
        {"first number refused ends without trying the others", 4, {11, 12, 13}, {}, {}, "accept10 set.del R.step"},
        {"runs the first event and ends after it (result 3)", 4, {10, 11, 12, 13}, {}, {},
            "accept10 E10.cond E10.prep E10.run E10.after E10.del set.del R.step"},
        {"an event whose condition fails is skipped", 4, {10, 11, 12, 13}, {10}, {},
            "accept10 E10.cond E10.del accept11 E11.cond E11.prep E11.run E11.after E11.del set.del R.step"},
        {"stops at the first refused number after skipped events", 4, {10, 11, 13}, {10, 11}, {},
            "accept10 E10.cond E10.del accept11 E11.cond E11.del accept12 set.del R.step"},
        {"all conditions fail: ends at the end of the list", 4, {10, 11, 12, 13}, {10, 11, 12, 13}, {},
            "accept10 E10.cond E10.del accept11 E11.cond E11.del accept12 E12.cond E12.del accept13 E13.cond "
            "E13.del set.del R.step"},
        {"no event made ends the set", 4, {10, 11}, {}, {10}, "accept10 set.del R.step"},
    };
    for (const Case& c : cases) {
        auto* set = new CTestEventSet(journal, root.get(), kNumbers, c.count);
        set->accepted = c.accepted;
        set->failing = c.failing;
        set->noEvent = c.noEvent;
        root->SetNext(set, TRUE);
        EXPECT_EQ(RunUntilRootSteps(), c.journal) << c.what;
        EXPECT_EQ(root->GetLastChildResult(), 1) << c.what; // a set ends normally
    }
}

TEST_F(EventTest, EventSetEachStepStartsOneEventOrEnds)
{
    auto* set = new CTestEventSet(journal, root.get(), kNumbers, 4);
    set->accepted = {10, 11};
    set->failing = {10};
    root->SetNext(set, TRUE);
    root->RunStep();
    EXPECT_EQ(journal.Take(), "accept10"); // set started and named its first event
    root->RunStep();
    EXPECT_EQ(journal.Take(), "E10.cond E10.del accept11"); // refused: the set steps again at once
    root->RunStep();
    EXPECT_EQ(journal.Take(), "E11.cond E11.prep E11.run E11.after");
    root->RunStep();
    EXPECT_EQ(journal.Take(), "E11.del"); // result 3: the set ends
    root->RunStep();
    EXPECT_EQ(journal.Take(), "set.del R.step");
}

TEST_F(EventTest, EventSetWithoutATableIsEmpty)
{
    // The count of 5 has no table behind it. No "accept" line appears, so the set takes a null
    // table as empty rather than reading numbers through it.
    auto* set = new CTestEventSet(journal, root.get(), nullptr, 5);
    set->accepted = {10};
    root->SetNext(set, TRUE);
    EXPECT_EQ(RunUntilRootSteps(), "set.del R.step");
}

TEST_F(EventTest, EventSetBaseAcceptsNothing)
{
    class CBareSet : public CEventSet {
    public:
        CBareSet(CTask* parent)
            : CEventSet(parent, kNumbers, 4)
        {
        }
        int BaseAccept(int n) { return CEventSet::Accept(n); }
        CTask* BaseCreate(int n) { return CEventSet::CreateEvent(n); }
    };
    CBareSet* set = new CBareSet(root.get());
    EXPECT_EQ(set->BaseAccept(10), 0);
    EXPECT_EQ(set->BaseCreate(10), nullptr);
    root->SetNext(set, TRUE);
    root->RunStep();
    root->RunStep();
    // CBareSet writes no journal lines, so the root's step is the sole trace: the first RunStep
    // starts the set, which ends on the refused 10, and the second deletes it.
    EXPECT_EQ(journal.Take(), "R.step");
    EXPECT_EQ(root->GetChild(), nullptr);
}

namespace {

class CTestModeTask : public CModeTask {
public:
    explicit CTestModeTask(CGameDoc* doc)
        : CModeTask(doc)
    {
    }
    int RunMode(int mode) override
    {
        seen.push_back(mode);
        // Maps -1 to 1, 1 to 2 and 6 to 7, so the mode after a step shows which mode was run.
        return mode < 0 ? 1 : mode + 1;
    }
    std::vector<int> seen;
};

// The request is shared between tests, so it is cleared on leaving one, even if an assertion
// returns early.
struct ModeRequestReset {
    ~ModeRequestReset() { RequestGameMode(-1); }
};

} // namespace

TEST(ModeTask, RequestsAreTakenAtTheNextStep)
{
    ModeRequestReset reset;
    RequestGameMode(-1);
    EXPECT_FALSE(IsGameModeRequested());
    CTestModeTask task(static_cast<CGameDoc*>(nullptr));
    EXPECT_EQ(task.GetMode(), -1);
    task.RunStep(); // no request: the mode follows RunMode
    EXPECT_EQ(task.GetMode(), 1);
    task.RunStep();
    EXPECT_EQ(task.GetMode(), 2);
    // The task is at mode 2 here, but the next step runs 6: the request replaces the stored mode
    // before RunMode is called, and taking it clears it.
    RequestGameMode(6);
    EXPECT_TRUE(IsGameModeRequested());
    task.RunStep();
    EXPECT_FALSE(IsGameModeRequested());
    EXPECT_EQ(task.seen, (std::vector<int> {-1, 1, 6}));
    EXPECT_EQ(task.GetMode(), 7);
}

TEST(ModeTask, RequestValues)
{
    ModeRequestReset reset;
    struct Case {
        int request;
        bool pending;
    } cases[] = {{0, true}, {7, true}, {-1, false}, {-5, false}};
    for (const Case& c : cases) {
        RequestGameMode(3);
        RequestGameMode(c.request); // the last request wins; a negative one clears
        EXPECT_EQ(IsGameModeRequested(), c.pending) << c.request;
    }
}

/*
 * Checks the task scheduler itself: how a chain of tasks starts, steps, switches and ends, and how
 * references and results move along it. The TaskTree tests build a probe root, script the probes
 * through onStep and startResult, advance the tree with RunStep and compare the shared journal.
 * SetNext records a target; the start, refusal or deletion it leads to comes with the next
 * RunStep, which is why a test can still configure a child after naming it. The later tests use
 * small tasks of their own for keys, refusal texts, documents and state numbers.
 */
#include "game/task/Task.h"

#include <gtest/gtest.h>

#include <memory>

#include "TaskProbe.h"
#include "game/task/TaskHost.h"

namespace {

// A document is only ever held and compared by the tasks, so any distinct
// address serves as one.
CGameDoc* FakeDoc(int& token)
{
    // The address is that of an int, so the pointer may be compared but not dereferenced.
    return reinterpret_cast<CGameDoc*>(&token);
}

class TaskTree : public ::testing::Test {
protected:
    void TearDown() override
    {
        root.reset();
        EXPECT_EQ(journal.alive, 0) << "tasks leaked";
    }

    CProbeTask& MakeRoot()
    {
        root = std::make_unique<CProbeTask>(journal, "R", nullptr);
        return *root;
    }

    TaskJournal journal;
    std::unique_ptr<CProbeTask> root;
};

} // namespace

TEST_F(TaskTree, ThreeLevelsOnlyTheLeafStepsAndResultsReachTheParentAtOnce)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    CProbeTask* b = nullptr;
    int lastSeenByA = 0;
    int lastSeenByR = 0;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1) {
            // The child has not run yet when StartChild returns, so its onStep can still be set
            // here.
            a = self.StartChild("A");
            a->onStep = [&](CProbeTask& t) {
                lastSeenByA = t.GetLastChildResult();
                if (t.steps == 1) {
                    b = t.StartChild("B");
                    b->onStep = [&](CProbeTask& leaf) {
                        if (leaf.steps == 2)
                            leaf.End(7);
                    };
                } else if (t.steps == 2) {
                    t.End(9);
                }
            };
        } else {
            lastSeenByR = self.GetLastChildResult();
        }
    };

    // B ends with 7 in the fourth RunStep. In the fifth, B is deleted and A reads 7 and ends with
    // 9; in the sixth, A is deleted and the root reads 9.
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "R.start R.step");
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "A.start A.step"); // the new child steps in the step that started it
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "B.start B.step");
    EXPECT_EQ(r.FindLeaf(), b);
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "B.step"); // only the leaf steps
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "B.del A.step"); // the parent steps in the step its child ended
    EXPECT_EQ(lastSeenByA, 7);
    EXPECT_EQ(a->GetChild(), nullptr);
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "A.del R.step");
    EXPECT_EQ(lastSeenByR, 9);
    EXPECT_EQ(r.GetChild(), nullptr);
    // A started root holds one reference; a root that refused to start or has ended is at 0.
    EXPECT_EQ(r.GetRefCount(), 1);
}

TEST_F(TaskTree, RefusedChildIsDeletedAndTheParentStepsAtOnceWithItsResultUnchanged)
{
    struct Case {
        const char* what;
        int resultBefore; // -1: no child has ended before
    } cases[] = {{"first child refused", -1}, {"after a child that ended with 4", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProbeTask& r = MakeRoot();
        r.RunStep();
        if (c.resultBefore != -1) {
            // E ends with 4 in its first step; the second RunStep deletes it and lets the root
            // step, which leaves 4 as the last child result.
            r.StartChild("E")->onStep = [&](CProbeTask& e) { e.End(c.resultBefore); };
            r.RunStep();
            r.RunStep();
        }
        r.StartChild("X", 0);
        journal.Take();
        EXPECT_EQ(r.RunStep(), 1);
        EXPECT_EQ(journal.Take(), "X.start X.del R.step");
        EXPECT_EQ(journal.alive, 1);
        EXPECT_EQ(r.GetChild(), nullptr);
        EXPECT_EQ(r.FindLeaf(), &r);
        EXPECT_EQ(r.GetLastChildResult(), c.resultBefore);
        root.reset();
        journal.Take();
    }
}

TEST_F(TaskTree, RootThatRefusesToStartStepsNothingAndIsAskedAgain)
{
    CProbeTask& r = MakeRoot();
    r.startResult = 0;
    EXPECT_EQ(r.RunStep(), 0);
    EXPECT_EQ(r.RunStep(), 0);
    EXPECT_EQ(journal.Take(), "R.start R.start");
    EXPECT_EQ(r.GetRefCount(), 0);
    r.startResult = 1;
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "R.start R.step");
    EXPECT_EQ(r.GetRefCount(), 1);
}

TEST_F(TaskTree, EndedRootIsKeptAndStartsAgain)
{
    CProbeTask& r = MakeRoot();
    r.onStep = [](CProbeTask& self) {
        // Null as the next task ends a root. After the restart steps is 2, so the script does not
        // end it again.
        if (self.steps == 1)
            self.SetNext(nullptr, FALSE);
    };
    EXPECT_EQ(r.RunStep(), 1);
    // The ending takes effect here: nothing starts or steps, the answer is 0 and the count drops
    // to 0, but the object stays, since the unique_ptr owns it.
    EXPECT_EQ(r.RunStep(), 0);
    EXPECT_EQ(journal.Take(), "R.start R.step");
    EXPECT_EQ(r.GetRefCount(), 0);
    EXPECT_TRUE(r.IsUnstartedRoot());
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "R.start R.step");
}

TEST_F(TaskTree, RunStepsRunsARootToItsEnd)
{
    CProbeTask& r = MakeRoot();
    r.onStep = [](CProbeTask& self) {
        if (self.steps == 1)
            self.StartChild("A")->onStep = [](CProbeTask& a) {
                if (a.steps == 3)
                    a.End(1);
            };
        else
            self.SetNext(nullptr, FALSE);
    };
    // RunSteps returns when the root ends, so the script has to end it. Step 1 of the root starts
    // A, A ends in its third step, and step 2 of the root names null.
    r.RunSteps();
    EXPECT_EQ(journal.Take(), "R.start R.step A.start A.step A.step A.step A.del R.step");
}

TEST_F(TaskTree, SiblingReplacesTaskAndGetsItsResult)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    CProbeTask* s = nullptr;
    int seenBySibling = 0;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            a = self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    a->result = 5;
    s = new CProbeTask(journal, "S", &r);
    s->onStep = [&](CProbeTask& t) { seenBySibling = t.GetLastChildResult(); };
    a->SetNext(s, TRUE);
    journal.Take();
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "A.del S.start S.step");
    // The 5 arrives as the last child result although A was a sibling of S and not its child.
    EXPECT_EQ(seenBySibling, 5);
    EXPECT_EQ(r.GetChild(), s);
    EXPECT_EQ(s->GetRefCount(), 1);
}

TEST_F(TaskTree, RefusedSiblingLeavesTheParentAsLeaf)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            a = self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    auto* s = new CProbeTask(journal, "S", &r);
    s->startResult = 0;
    a->SetNext(s, TRUE);
    journal.Take();
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "A.del S.start S.del R.step");
    EXPECT_EQ(r.GetChild(), nullptr);
    EXPECT_EQ(r.GetLastChildResult(), -1); // a replaced task's result goes to its replacement only
}

TEST_F(TaskTree, NamingAnAncestorEndsEveryTaskBelowIt)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    CProbeTask* b = nullptr;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            a = self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    a->onStep = [&](CProbeTask& self) {
        // A's first step is already over, so steps == 2 is its next one; it names B, and the
        // RunStep after that starts B.
        if (self.steps == 2)
            b = self.StartChild("B");
    };
    r.RunStep();
    r.RunStep();
    ASSERT_EQ(r.FindLeaf(), b);
    a->result = 6;
    b->result = 2;
    // FALSE takes no reference, as fits a target already on the running path; the new tasks in
    // these tests are passed with TRUE.
    b->SetNext(b->FindRoot(), FALSE);
    journal.Take();
    EXPECT_EQ(r.RunStep(), 1);
    EXPECT_EQ(journal.Take(), "B.del A.del R.step");
    // The root reads 6 from A, its direct child, and not the 2 of B, where the switch was made.
    EXPECT_EQ(r.GetLastChildResult(), 6);
    EXPECT_EQ(r.GetChild(), nullptr);
}

TEST_F(TaskTree, SecondSetNextWinsAndTheFirstTargetIsReturnedUnreleased)
{
    CProbeTask& r = MakeRoot();
    r.RunStep();
    auto* first = new CProbeTask(journal, "F", &r);
    auto* second = new CProbeTask(journal, "G", &r);
    // SetNext answers the target it replaces. With no switch pending that is the task itself, so
    // the first call answers &r, and the second answers F with its reference still held.
    EXPECT_EQ(r.SetNext(first, TRUE), &r);
    EXPECT_EQ(r.SetNext(second, TRUE), first);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(r.GetChild(), nullptr); // the pending task that never started is nobody's child
    first->Release(); // the caller drops the reference it took
    r.RunStep();
    EXPECT_EQ(journal.Take(), "R.start R.step F.del G.start G.step");
    EXPECT_EQ(r.GetChild(), second);
}

TEST_F(TaskTree, DeletingTheRootDeletesItsChainAndAPendingTask)
{
    CProbeTask& r = MakeRoot();
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            self.StartChild("A")->onStep = [](CProbeTask& a) {
                if (a.steps == 1)
                    a.StartChild("B")->onStep = [](CProbeTask& b) { b.StartChild("P"); };
            };
    };
    for (int i = 0; i < 3; ++i)
        r.RunStep();
    // Four are alive after three steps: R, A, B and P, which B named in its first step but which
    // has not started.
    EXPECT_EQ(journal.alive, 4);
    journal.Take();
    root.reset();
    // The root's own destructor runs first, then its base lets go of the chain
    // from the bottom up, the task pending on the leaf first.
    EXPECT_EQ(journal.Take(), "R.del P.del B.del A.del");
    EXPECT_EQ(journal.alive, 0);
}

TEST_F(TaskTree, PendingTaskIsReleasedWithTheTaskThatNamedIt)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            a = self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    // A names a sibling and, in the same step, its parent: the sibling's
    // reference is the caller's; here the tree drops it when A ends.
    auto* sibling = new CProbeTask(journal, "S", &r);
    a->SetNext(sibling, TRUE);
    journal.Take();
    // A has one reference, so this deletes it. S.del precedes A.del here, while a direct delete of
    // the root logs R.del first: Release lets go of the pending task before A's destructor runs.
    a->Release(); // as when the tree lets go of A
    EXPECT_EQ(journal.Take(), "S.del A.del");
    // A is unlinked from the root as it goes, so deleting the root later does not reach it again.
    EXPECT_EQ(r.GetChild(), nullptr);
}

TEST_F(TaskTree, ChainQueries)
{
    CProbeTask& r = MakeRoot();
    CProbeTask* a = nullptr;
    r.onStep = [&](CProbeTask& self) {
        if (self.steps == 1)
            a = self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    auto* pending = a->StartChild("P");
    EXPECT_TRUE(r.IsRoot());
    EXPECT_FALSE(a->IsRoot());
    EXPECT_FALSE(r.IsUnstartedRoot());
    EXPECT_EQ(a->FindRoot(), &r);
    EXPECT_EQ(r.FindLeaf(), a);
    EXPECT_TRUE(r.IsAncestorOf(a));
    EXPECT_FALSE(a->IsAncestorOf(&r));
    EXPECT_TRUE(a->IsDescendantOf(&r));
    // The ancestor test excludes the task itself, while IsInChainOf includes it and looks both up
    // and down the path.
    EXPECT_FALSE(r.IsAncestorOf(&r));
    EXPECT_TRUE(a->IsInChainOf(a));
    EXPECT_TRUE(a->IsInChainOf(&r));
    EXPECT_TRUE(r.IsInChainOf(a));
    EXPECT_FALSE(a->IsInChainOf(nullptr));
    EXPECT_FALSE(a->IsInChainOf(pending)); // not started: not on the running path
    EXPECT_TRUE(a->IsSwitchPending());
    EXPECT_FALSE(r.IsSwitchPending());
}

TEST_F(TaskTree, OnlyATaskNamedFromOutsideTheChainIsToldItIsSwitchedTo)
{
    CProbeTask& r = MakeRoot();
    r.RunStep();
    CProbeTask* a = r.StartChild("A");
    // The notification comes from SetNext itself, before the child has started.
    EXPECT_EQ(a->switchedTo, 1);
    r.RunStep();
    auto* sibling = new CProbeTask(journal, "S", &r);
    a->SetNext(sibling, TRUE);
    EXPECT_EQ(sibling->switchedTo, 1);
    EXPECT_EQ(a->SetNext(&r, FALSE), sibling); // the parent is in the chain
    // Naming itself withdraws the switch, so nothing is pending afterwards; the answer is the
    // parent named just before.
    EXPECT_EQ(a->SetNext(a, FALSE), &r); // and so is the task itself
    EXPECT_EQ(r.switchedTo, 0);
    EXPECT_EQ(a->switchedTo, 1);
    EXPECT_FALSE(a->IsSwitchPending());
    // SetNext took a reference to the sibling and handed the task back when the parent replaced
    // it, so the reference is dropped here or the sibling would leak.
    sibling->Release();
}

TEST_F(TaskTree, PostedCommandsAndNotificationsReachTheLeaf)
{
    CProbeTask& r = MakeRoot();
    r.onStep = [](CProbeTask& self) {
        if (self.steps == 1)
            self.StartChild("A");
    };
    r.RunStep();
    r.RunStep();
    journal.Take();
    // The probe answers code + 1, so 11004 shows that the leaf's own answer comes back through the
    // root.
    EXPECT_EQ(r.PostCommand(11003), 11004);
    // The point packs two words: 30 in the low 16 bits and 40 in the high ones, which the probe
    // logs as "@30,40".
    EXPECT_EQ(r.PostNotify(2001, (40u << 16) | 30u, 8), 1);
    EXPECT_EQ(journal.Take(), "A.cmd11003 A.notify2001@30,40/8");
}

namespace {

// A task that just holds a key. Its empty Step names no successor, so it stays on the path until a
// test deletes the tree.
class CKeyed : public CTask {
public:
    CKeyed(CTask* parent, int key)
        : CTask(parent)
    {
        SetKey(key);
    }
    void Step() override { }
};

} // namespace

TEST(Task, SetKeyValueGivesTheValueToTheUppermostTaskWithTheKey)
{
    struct Case {
        int key;
        bool found;
        int rootValue, middleValue, leafValue;
    } cases[] = {
        {5, true, 99, 0, 0}, // the root has key 5
        {8, true, 0, 99, 0}, // middle and leaf share key 8: only the upper one
        {3, false, 0, 0, 0}, // nobody has it
        {-1, false, 0, 0, 0}, // no key matches none
    };
    for (const Case& c : cases) {
        CKeyed* rootTask = new CKeyed(static_cast<CTask*>(nullptr), 5);
        rootTask->RunStep();
        auto* middle = new CKeyed(rootTask, 8);
        rootTask->SetNext(middle, TRUE);
        rootTask->RunStep();
        auto* leaf = new CKeyed(middle, 8);
        middle->SetNext(leaf, TRUE);
        rootTask->RunStep();
        ASSERT_EQ(rootTask->FindLeaf(), leaf);
        // Asked from the leaf, yet the search reaches up to the root: key 5 sets the root's value.
        // With key 8 the middle task gets 99 and the leaf stays at 0.
        EXPECT_EQ(leaf->SetKeyValue(c.key, 99), c.found) << c.key;
        EXPECT_EQ(rootTask->GetUserValue(), c.rootValue) << c.key;
        EXPECT_EQ(middle->GetUserValue(), c.middleValue) << c.key;
        EXPECT_EQ(leaf->GetUserValue(), c.leafValue) << c.key;
        // The tree is rebuilt for each case so that the values start at 0 again; deleting the root
        // deletes middle and leaf too.
        delete rootTask;
    }
}

TEST(Task, SetUserValueAnswersThePreviousValue)
{
    CKeyed task(static_cast<CTask*>(nullptr), -1);
    EXPECT_EQ(task.SetUserValue(4), 0);
    EXPECT_EQ(task.SetUserValue(-2), 4);
    EXPECT_EQ(task.GetUserValue(), -2);
}

namespace {

class CRefusing : public CTask {
public:
    explicit CRefusing(CTask* parent)
        : CTask(parent)
    {
    }
    void Step() override { }
    int CanRun() override
    {
        // The id is tested first, so the row with both an id and a text hands over the id alone.
        if (messageId != -1)
            SetRefusalId(messageId);
        else if (text)
            SetRefusalText(text);
        return allow;
    }
    void FormatRefusal(CString& out, int id) override { out.Format("msg%d", id); }

    int allow = 0;
    int messageId = -1;
    LPCSTR text = nullptr;
};

} // namespace

TEST(Task, RefusalTexts)
{
    struct Case {
        int allow;
        int messageId;
        LPCSTR text;
        bool has;
        const char* want;
    } cases[] = {
        {0, 7208, nullptr, true, "msg7208"},
        {0, 7208, "literal", true, "msg7208"}, // the message id wins
        {0, -1, "literal", true, "literal"},
        {0, -1, nullptr, false, ""},
        {0, -1, "", false, ""},
        {1, -1, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        CRefusing task(static_cast<CTask*>(nullptr));
        task.allow = c.allow;
        task.messageId = c.messageId;
        task.text = c.text;
        EXPECT_EQ(task.CheckCanRun(), c.allow);
        // Prefilled so that a GetRefusalText which leaves the string untouched would show up.
        CString out("stale");
        EXPECT_EQ(task.GetRefusalText(out), c.has);
        EXPECT_EQ(out, c.want);
    }
}

// A refusal text made for the refusal alone (a message with a number in it)
// is gone once CanRun returns; the task answers its own copy.
TEST(Task, ARefusalTextBuiltForTheRefusalIsKeptAfterItsBuilderIsGone)
{
    class CBuiltRefusal : public CTask {
    public:
        // CTask can be built from a parent or from a document, so a bare nullptr would be
        // ambiguous; the cast selects the parent form.
        CBuiltRefusal()
            : CTask(static_cast<CTask*>(nullptr))
        {
        }
        void Step() override { }
        int CanRun() override
        {
            CString built;
            built.Format("funds below %d: a text far longer than a short string keeps inline", 100);
            SetRefusalText(built);
            return 0;
        }
    } task;
    EXPECT_EQ(task.CheckCanRun(), 0);
    CString out;
    EXPECT_TRUE(task.GetRefusalText(out));
    EXPECT_EQ(out, "funds below 100: a text far longer than a short string keeps inline");
}

TEST(Task, CheckCanRunClearsAnEarlierRefusal)
{
    CRefusing task(static_cast<CTask*>(nullptr));
    task.messageId = 12;
    EXPECT_EQ(task.CheckCanRun(), 0);
    task.messageId = -1;
    task.allow = 1;
    // The second CheckCanRun must drop the id 12 of the first; otherwise an allowed task would
    // still answer an old refusal.
    EXPECT_EQ(task.CheckCanRun(), 1);
    CString out;
    EXPECT_FALSE(task.GetRefusalText(out));
    EXPECT_EQ(task.GetRefusalMessageId(), -1);
}

namespace {

struct FakeHost : ITaskHost {
    CGameDoc* active = nullptr;
    CGameDoc* GetActiveGameDoc() override { return active; }
};

} // namespace

TEST(Task, DocumentOfANewTask)
{
    int tokenA = 0;
    int tokenB = 0;
    FakeHost host;
    host.active = FakeDoc(tokenB);

    // With no host there is nobody to ask for an active document, so a new task without a parent
    // gets null.
    SetTaskHost(nullptr);
    CKeyed lone(static_cast<CTask*>(nullptr), -1);
    EXPECT_EQ(lone.GetDocument(), nullptr);

    SetTaskHost(&host);
    CKeyed orphan(static_cast<CTask*>(nullptr), -1);
    EXPECT_EQ(orphan.GetDocument(), FakeDoc(tokenB)); // no parent, no document: the active one

    class CRoot : public CTask {
    public:
        explicit CRoot(CGameDoc* doc)
            : CTask(doc)
        {
        }
        void Step() override { }
    };
    CRoot withDoc(FakeDoc(tokenA));
    EXPECT_EQ(withDoc.GetDocument(), FakeDoc(tokenA));
    CRoot withoutDoc(static_cast<CGameDoc*>(nullptr));
    EXPECT_EQ(withoutDoc.GetDocument(), FakeDoc(tokenB));
    CKeyed child(&withDoc, -1);
    EXPECT_EQ(child.GetDocument(), FakeDoc(tokenA)); // the parent's, not the active one
    // The host is a local object, so the shared pointer to it is cleared before the function
    // returns.
    SetTaskHost(nullptr);
}

TEST(Task, StateConvention)
{
    // In these rows 0 to 2 count as finished and keep their value, other numbers below 1000,
    // negative ones included, become 1000, and 1000 and 1005 stay as they are.
    struct Case {
        int state;
        bool finished;
        int normal;
    } cases[] = {
        {0, true, 0},
        {1, true, 1},
        {2, true, 2},
        {3, false, 1000},
        {999, false, 1000},
        {-1, false, 1000},
        {1000, false, 1000},
        {1005, false, 1005},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTaskStateFinished(c.state), c.finished) << c.state;
        EXPECT_EQ(NormalizeTaskState(c.state), c.normal) << c.state;
    }
}

// Random sequences of task switches, refusals and endings: the tree must stay
// consistent after every scheduler step, no task may leak and none may be
// deleted twice.
#include "game/task/Task.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

struct Registry {
    std::set<const CTask*> live;
    int created = 0;
    int doubleDeletes = 0;
};

class CRandomTask : public CTask {
public:
    CRandomTask(Registry& registry, std::mt19937& random, CTask* parent)
        : CTask(parent)
        , m_registry(registry)
        , m_random(random)
    {
        m_registry.live.insert(this);
        ++m_registry.created;
        m_startResult = Roll(100) < 20 ? 0 : 1;
        m_result = static_cast<int>(Roll(5));
    }
    ~CRandomTask() override
    {
        if (m_registry.live.erase(this) != 1)
            ++m_registry.doubleDeletes;
    }

    int Start() override { return IsRoot() ? (Roll(100) < 10 ? 0 : 1) : m_startResult; }
    int GetResult() override { return m_result; }
    int OnCommand(UINT /*code*/) override
    {
        // A window message may make the leaf switch between two steps.
        Act();
        return 1;
    }
    void Step() override { Act(); }

private:
    unsigned Roll(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }

    CTask* NewTask(CTask* parent) { return new CRandomTask(m_registry, m_random, parent); }

    // Names a task; a target named earlier in the same step is dropped the way
    // its caller must drop it.
    void Name(CTask* task, BOOL addRef)
    {
        CTask* previous = SetNext(task, addRef);
        if (previous && previous != this && !IsInChainOf(previous))
            previous->Release();
    }

    void Act()
    {
        CTask* parent = GetParent();
        switch (Roll(9)) {
        case 0:
        case 1:
            break; // keep working
        case 2:
        case 3:
            Name(NewTask(this), TRUE); // start a child
            break;
        case 4:
            Name(parent, FALSE); // end (a root ends with null)
            break;
        case 5:
            if (parent)
                Name(NewTask(parent), TRUE); // replaced by a sibling
            break;
        case 6:
            if (parent && parent->GetParent())
                Name(parent->GetParent(), FALSE); // end up to the grandparent
            break;
        case 7:
            if (parent)
                Name(FindRoot(), FALSE); // end up to the root
            break;
        case 8:
            // Two names in one step: the second wins.
            Name(NewTask(this), TRUE);
            if (Roll(2))
                Name(parent, FALSE);
            else if (parent)
                Name(NewTask(parent), TRUE);
            break;
        }
    }

    Registry& m_registry;
    std::mt19937& m_random;
    int m_startResult;
    int m_result;
};

// The running path is consistent and every live task is on it or pending on it.
::testing::AssertionResult TreeIsConsistent(CTask& root, const Registry& registry)
{
    size_t reachable = 0;
    for (CTask* task = &root; task; task = task->GetChild()) {
        ++reachable;
        if (task->GetChild() && task->GetChild()->GetParent() != task)
            return ::testing::AssertionFailure() << "child link and parent link disagree";
        if (task != &root && task->GetRefCount() != 1)
            return ::testing::AssertionFailure() << "a task on the path holds " << task->GetRefCount() << " references";
        CTask* next = task->GetNext();
        if (next && !task->IsInChainOf(next)) {
            if (!registry.live.count(next))
                return ::testing::AssertionFailure() << "pending task already deleted";
            ++reachable;
        }
    }
    if (root.GetRefCount() < 0 || root.GetRefCount() > 1)
        return ::testing::AssertionFailure() << "root count " << root.GetRefCount();
    if (reachable != registry.live.size())
        return ::testing::AssertionFailure() << registry.live.size() << " live tasks, " << reachable << " reachable";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(TaskRandom, TenThousandSequencesLeaveNothingBehind)
{
    constexpr int kSequences = 10000;
    constexpr int kSteps = 40;
    int totalCreated = 0;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        std::mt19937 random(static_cast<unsigned>(sequence));
        Registry registry;
        auto* root = new CRandomTask(registry, random, nullptr);
        for (int step = 0; step < kSteps; ++step) {
            if (step % 7 == 3)
                root->PostCommand(11000);
            else
                root->RunStep();
            ASSERT_TRUE(TreeIsConsistent(*root, registry)) << "sequence " << sequence << " step " << step;
        }
        delete root;
        ASSERT_EQ(registry.doubleDeletes, 0) << "sequence " << sequence;
        ASSERT_TRUE(registry.live.empty()) << registry.live.size() << " tasks leaked in sequence " << sequence;
        totalCreated += registry.created;
    }
    // The sequences really build trees rather than ending at once.
    EXPECT_GT(totalCreated, kSequences * 10);
}

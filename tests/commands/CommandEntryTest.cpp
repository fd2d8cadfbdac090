// The command front-end base: its start test, its refusal texts, its one
// try (the order dialog, then the executor as its child) and the standard
// checks on a target facility.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/entries/CommandEntry.h"
#include "commands/entries/OrderDialogs.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"

namespace {

// The order dialog of a test command: answers its script's end code and
// writes down that it ran.
class CRecordingOrderDialogs : public IOrderDialogs {
public:
    // Not an override: the test entry calls this through its own reference to the recording
    // dialogs, not through the installed ones.
    int RunTestDlg()
    {
        ++runs;
        return answer;
    }
    int answer = kOrderDialogCancelled;
    int runs = 0;
};

// An executor whose start test says whether it may run.
class CTestExecutor : public CProbeTask {
public:
    using CProbeTask::CProbeTask;
    int CanRun() override { return canRun; }
    int canRun = 1;
};

// A front-end on one target facility that runs the recording dialog and, on
// confirmation, makes a probe executor.
class CTestEntry : public CCommandEntry {
public:
    CTestEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* target, CRecordingOrderDialogs& dialogs,
        TaskJournal& journal)
        : CCommandEntry(parent, 5, actor)
        , m_target(target)
        , m_dialogs(dialogs)
        , m_journal(journal)
    {
    }
    // The base test looks at the actor and comes first. The facility test then fills the officers
    // list with the persons who can still act, or stores the reason for refusing.
    int CanRun() override
    {
        if (!CCommandEntry::CanRun())
            return 0;
        return CheckTargetFacility(m_target, officers) ? 1 : 0;
    }
    // A null answer stands for a dialog that was not confirmed, and the command then ends with
    // result 0. Otherwise the executor is made with this entry as its parent, so control comes
    // back here when it ends.
    CTask* CreateExecutor() override
    {
        if (m_dialogs.RunTestDlg() != kOrderDialogConfirmed)
            return nullptr;
        executor = new CTestExecutor(m_journal, "executor", this);
        // The answer is copied only now, so a test must set executorRuns before the entry takes
        // its step.
        executor->canRun = executorRuns;
        executor->onStep = [](CProbeTask& self) { self.End(1); };
        return executor;
    }
    CPersonList officers;
    // Only a borrowed pointer: the executor is deleted once it has ended or been refused, so a
    // test may use it only before that.
    CTestExecutor* executor = nullptr;
    int executorRuns = 1;

private:
    CChiikiBuildingData* m_target;
    CRecordingOrderDialogs& m_dialogs;
    TaskJournal& m_journal;
};

class CommandEntryTest : public CommandFixtureWorld {
protected:
    CTestEntry* NewEntry(CChiikiBuildingData* target)
    {
        return new CTestEntry(&root, player, target, dialogs, journal);
    }
    // Gives the entry to the root and steps until the root has it back.
    int RunEntry(CTestEntry* entry, int limit = 20)
    {
        root.Give(entry);
        const int steps = root.RunToEnd(limit);
        return steps;
    }

    // The entries hold references to the journal and the dialogs. Both are declared before the
    // root, so they are destroyed after it.
    TaskJournal journal;
    CRecordingOrderDialogs dialogs;
    CHostTask root;
};

} // namespace

TEST_F(CommandEntryTest, UninstalledOrderDialogsCancelEveryCommand)
{
    EXPECT_EQ(kOrderDialogCancelled, 2);
    CRecordingOrderDialogs installed;
    // Installing returns the dialogs that were there before. They have to be put back, since the
    // recording ones live only as long as this test.
    IOrderDialogs* before = SetOrderDialogs(&installed);
    EXPECT_EQ(&GetOrderDialogs(), &installed);
    SetOrderDialogs(before);
    EXPECT_NE(&GetOrderDialogs(), &installed);
}

TEST_F(CommandEntryTest, ACancelledDialogEndsWithResultZeroInTheSameStep)
{
    dialogs.answer = kOrderDialogCancelled;
    CTestEntry* entry = NewEntry(city);
    // Giving only names the entry; the steps that follow are counted one by one, because the test
    // is about which step hands control back.
    root.Give(entry);
    root.RunStep(); // the root starts the entry
    root.RunStep(); // its one step: the dialog, cancelled
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(entry->GetState(), 1);
    EXPECT_EQ(entry->GetResult(), 0);
    EXPECT_EQ(entry->GetNext(), &root) << "control goes back in the same step";
    root.RunStep();
    EXPECT_TRUE(root.ended);
    EXPECT_EQ(root.GetLastChildResult(), 0);
}

TEST_F(CommandEntryTest, AConfirmedDialogRunsTheExecutorAsChildAndGivesOneOnlyAfterItEnds)
{
    dialogs.answer = kOrderDialogConfirmed;
    CTestEntry* entry = NewEntry(city);
    root.Give(entry);
    root.RunStep();
    root.RunStep(); // dialog confirmed, executor named
    ASSERT_NE(entry->executor, nullptr);
    EXPECT_EQ(entry->GetNext(), entry->executor);
    EXPECT_FALSE(root.ended);
    root.RunStep(); // the executor starts
    root.RunStep(); // and ends
    EXPECT_EQ(entry->GetLastChildResult(), 1);
    EXPECT_FALSE(root.ended) << "the entry has not handed back yet";
    // The first of these steps lets the entry take the executor's result and hand back; in the
    // second the root finds itself in control again and ends.
    root.RunStep();
    root.RunStep();
    EXPECT_TRUE(root.ended);
    EXPECT_EQ(root.GetLastChildResult(), 1);
    EXPECT_EQ(dialogs.runs, 1) << "one try";
}

TEST_F(CommandEntryTest, AnExecutorThatCannotRunIsDeletedAndTheCommandEndsWithZero)
{
    dialogs.answer = kOrderDialogConfirmed;
    CTestEntry* entry = NewEntry(city);
    // The dialog is still confirmed and the executor is made, but its own start test will refuse.
    entry->executorRuns = 0;
    ASSERT_GT(RunEntry(entry), 0);
    EXPECT_EQ(root.GetLastChildResult(), 0);
    EXPECT_EQ(journal.alive, 0) << "the executor was deleted";
    // Of the tasks here only the executor writes to this journal, so a start or a step would stand
    // before the deletion.
    EXPECT_EQ(journal.Take(), "executor.del") << "never started nor stepped";
}

TEST_F(CommandEntryTest, TheBaseStartTestRefusesAnInvalidOrComputerActorWithItsNote)
{
    // These entries are asked only for their start test and never stepped, so they can live on the
    // stack without a parent.
    CTestEntry valid(nullptr, player, city, dialogs, journal);
    EXPECT_EQ(valid.CheckCanRun(), 1);
    CTestEntry computer(nullptr, enemy, city, dialogs, journal);
    CString text;
    EXPECT_EQ(computer.CheckCanRun(), 0);
    EXPECT_TRUE(computer.GetRefusalText(text));
    EXPECT_EQ(std::string(text), "\x81\xA6\x83\x86\x81\x5B\x83\x55\x81\x5B\x8C\x52\x92\x63\x82\xC5\x82\xCD\x82\xC8\x82\xA2");
    CTestEntry invalid(nullptr, nullptr, city, dialogs, journal);
    EXPECT_EQ(invalid.CheckCanRun(), 0);
    EXPECT_TRUE(invalid.GetRefusalText(text)) << "the note of an invalid actor";
}

TEST_F(CommandEntryTest, TheFacilityChecksRefuseInTheirOrderWithTheirMessages)
{
    auto confuse = [this] { city->SetGarrisonState(6); };
    auto engage = [this] { city->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked); };
    auto allActed = [this] {
        ruler->SetFlags(CPersonData::kFlagActed, true);
        officer->SetFlags(CPersonData::kFlagActed, true);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool runs;
        int refusal; // -1: none stored
    };
    // Each case adds the causes that are checked later as well, so the stored refusal shows which
    // check came first: confused wins over engaged and everyone acted, engaged wins over everyone
    // acted. An invalid facility is refused without a stored message, hence -1.
    const Case cases[] = {
        {"all hold", [] {}, true, -1},
        {"F1 invalid facility", [this] { city->SetIndex(-1); }, false, -1},
        {"F3 confused before F4 engaged and F5",
            [&] {
                confuse();
                engage();
                allActed();
            },
            false, CCommandEntry::kGarrisonConfused},
        {"F4 engaged before F5",
            [&] {
                engage();
                allActed();
            },
            false, CCommandEntry::kFacilityEngaged},
        {"F5 everyone acted", allActed, false, CCommandEntry::kNoOfficersLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change the same city and persons, so everything is put back first. An index
        // left at -1, for instance, would make every later case fail at the first check.
        city->SetIndex(0);
        city->SetGarrisonState(CUnitData::kStateNormal);
        city->GetGarrison().SetFlags(FALSE, CUnitData::kFlagAttacked);
        ruler->SetFlags(CPersonData::kFlagActed, false);
        officer->SetFlags(CPersonData::kFlagActed, false);
        c.change();
        // A new entry for each case starts with no stored refusal and an empty officers list, so
        // nothing carries over from the last one.
        CTestEntry entry(nullptr, player, city, dialogs, journal);
        EXPECT_EQ(entry.CheckCanRun(), c.runs ? 1 : 0);
        EXPECT_EQ(entry.GetRefusalMessageId(), c.refusal);
        if (c.runs) {
            EXPECT_EQ(entry.officers.GetCount(), 2) << "the ruler and the officer who have not acted";
        }
    }
}

TEST_F(CommandEntryTest, OnlyTheKnownRefusalIdsHaveATextAndAnyOtherIsEmpty)
{
    // The bank does hold a text for 6001. The entry must still give an empty one, which shows that
    // it goes by its own list of ids and not by what the bank contains.
    CScopedMessageBank bank("5889 a\n5913 b\n5915 c\n5970 d\n5999 e\n6000 f\n6001 g\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CTestEntry entry(nullptr, player, city, dialogs, journal);
    for (int id : {5889, 5913, 5915, 5970, 5999, 6000, 6001, 0, -1}) {
        SCOPED_TRACE(id);
        // The old content shows that an unknown id empties the text and does not merely leave it
        // alone.
        CString text = "before";
        entry.FormatRefusal(text, id);
        const bool known = id == 5889 || id == 5913 || id == 5915 || id == 5970 || id == 5999 || id == 6000;
        EXPECT_EQ(std::string(text), known ? std::string(GetMessageText(static_cast<DWORD>(id))) : std::string());
        EXPECT_EQ(text.IsEmpty() != FALSE, !known);
    }
}

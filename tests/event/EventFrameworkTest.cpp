// The event sets run at most one event a pass: the first in list order
// whose condition holds; a number the set does not take, or one it makes
// nothing for, ends the pass. The shared helpers of the place-bound events.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "Event/HistoricalEvent.h"
#include "Event/ObjectEvent.h"
#include "commands/CommandEvents.h"
#include "tests/commands/CommandWorld.h"

namespace {

// An event whose condition the test decides; it writes its number when it runs.
class CTestEvent : public CHistoricalEvent {
public:
    // The outcome of the condition is fixed here. The list is held by reference, so events made by
    // one set all write to the test's own vector, in the order they run.
    CTestEvent(CTask* parent, int number, bool holds, std::vector<int>& ran)
        : CHistoricalEvent(parent, number)
        , m_holds(holds)
        , m_ran(ran)
    {
    }
    int Condition() override { return m_holds; }
    int Run() override
    {
        m_ran.push_back(GetValue());
        return 0;
    }

private:
    bool m_holds;
    std::vector<int>& m_ran;
};

// A numbered set whose events hold when their number is in holding.
class CTestEventSet : public CNumberedEventSet {
public:
    // The base receives a pointer into the caller's list and its length, so the vector should live
    // as long as the set. The cases below do, as their array lasts for the whole test.
    CTestEventSet(CTask* parent, const std::vector<int>& list, std::set<int> holding, std::vector<int>& ran)
        : CNumberedEventSet(parent, list.data(), static_cast<int>(list.size()))
        , m_holding(std::move(holding))
        , m_ran(ran)
    {
    }
    CTask* CreateEvent(int number) override
    {
        // 50 lies within the accepted range but yields no event, which separates a number that
        // makes nothing from one that is refused.
        return number == 50 ? nullptr : new CTestEvent(this, number, m_holding.count(number) > 0, m_ran);
    }

private:
    std::set<int> m_holding;
    std::vector<int>& m_ran;
};

class EventFrameworkTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
    }
};

} // namespace

TEST_F(EventFrameworkTest, ASetRunsOnlyTheFirstEventWhoseConditionHolds)
{
    struct Case {
        const char* name;
        std::vector<int> list;
        std::set<int> holding;
        std::vector<int> ran;
    };
    // In the two cases where the list breaks off, 2 would hold if it were reached. An empty result
    // thus shows that the pass ends there and does not skip to the next number.
    const Case cases[] = {
        {"the first fails, the second holds", {1, 2, -1}, {2}, {2}},
        {"both hold", {1, 2, -1}, {1, 2}, {1}},
        {"-1 first", {-1, 1, 2}, {1, 2}, {}},
        {"a number past 104 is refused and ends the list", {1, 105, 2}, {2}, {}},
        {"a number that makes nothing ends the list", {1, 50, 2}, {2}, {}},
        {"none holds", {1, 2, -1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ran;
        // Hides the fixture's journal of the same name inside the loop.
        std::vector<int> journal;
        SetEventJournal(&journal);
        RunAsChild(new CTestEventSet(host, c.list, c.holding, ran));
        // The journal is a local of this pass, so the pointer to it must be withdrawn before the
        // pass ends.
        SetEventJournal(nullptr);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(journal, c.ran) << "the journal lists what ran";
        EXPECT_EQ(host->GetChild(), nullptr) << "the set ended";
    }
}

TEST_F(EventFrameworkTest, EachSetTakesItsOwnRangeOfNumbers)
{
    // Accept judges the number alone, so empty lists will do.
    CHistoricalEventSet history(host, nullptr, 0);
    CTutorialEventSet tutorial(host);
    CNumberedEventSet numbered(host, nullptr, 0);
    // The numbers stand at the edges of the ranges: 29 and 30 for history, 72 and 73 for the
    // tutorial, 104 and 105 for the plain set, and -1 and 0 at the bottom.
    for (auto [number, historical, tutorialStep, any] : {std::tuple {-1, false, false, false}, {0, true, false, true},
             {29, true, false, true}, {30, false, false, true}, {67, false, true, true}, {72, false, true, true},
             {73, false, false, true}, {104, false, false, true}, {105, false, false, false}}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(history.Accept(number) != 0, historical);
        EXPECT_EQ(tutorial.Accept(number) != 0, tutorialStep);
        EXPECT_EQ(numbered.Accept(number) != 0, any);
    }
}

TEST_F(EventFrameworkTest, TheTutorialSetEndsWithoutAStepWhileNoneIsWritten)
{
    RunAsChild(new CTutorialEventSet(host));
    EXPECT_EQ(host->GetChild(), nullptr);
    EXPECT_TRUE(display.records.empty());
}

TEST_F(EventFrameworkTest, ASearcherWithoutAValidCorpsMakesNoGroup)
{
    InstallCommandEvents();
    // He is put in no unit, hence has no corps to search with.
    CPersonData* loner = NewPerson(40, kPersonFree, nullptr);
    EXPECT_EQ(GetCommandEvents().CreateSearchEventGroup(host, loner, cityA), nullptr);
    CTask* group = GetCommandEvents().CreateSearchEventGroup(host, officers[0], cityA);
    EXPECT_NE(dynamic_cast<CPlayerSearchEventGroup*>(group), nullptr);
    // This group is never run, so the test has to delete it.
    delete group;
    SetCommandEvents(nullptr);
}

TEST_F(EventFrameworkTest, RaisingAnAbilityStopsAtOneHundredAndTellsTheGain)
{
    CPersonData* person = officers[0];
    // From 95 a raise of 10 stops at 100 and counts as 5. From 100 nothing is gained, and then
    // neither message may appear.
    for (auto [start, amount, gain] : {std::tuple {100, 10, 0}, {95, 10, 5}, {50, 3, 3}}) {
        SCOPED_TRACE(start);
        // Messages of an earlier case would otherwise satisfy the checks of this one.
        display.Clear();
        SetAbility(person, kAbilityWar, start);
        EXPECT_EQ(CObjectEvent::RaiseAbility(person, kAbilityWar, amount), gain);
        EXPECT_EQ(person->GetBaseAbility(kAbilityWar), start + gain);
        EXPECT_EQ(display.Has(7233), gain > 0);
        EXPECT_EQ(display.Has(10001), gain > 0);
        // Without a gain there is no message whose numbers could be read.
        if (gain > 0) {
            EXPECT_EQ(display.Find(7233)->numbers.at(1), gain);
        }
    }
}

TEST_F(EventFrameworkTest, TheFirstUnlearnedTacticIsPickedElseTheLastOrNone)
{
    CPersonData* person = officers[0];
    // Tactics 3 to 6 are known; 7, 9 and 41 are not.
    for (int tactic : {3, 4, 5, 6})
        person->SetLearnedHeihou(tactic, true);
    CSearchEmptyEvent event(host, person, cityA);
    // 3 and 4 are passed over, and 7 is taken although it stands before the known 5.
    EXPECT_EQ(event.PickUnlearnedHeihou(3, 4, 7, 5, 41), 7);
    EXPECT_EQ(event.PickUnlearnedHeihou(3, 4, 5, 6, 41), 41);
    // 41 is also the answer for no tactic, so a last choice of 9 is what shows that the fifth
    // argument is really tried.
    EXPECT_EQ(event.PickUnlearnedHeihou(3, 4, 5, 6, 9), 9);
    EXPECT_EQ(event.PickUnlearnedHeihou(3, 4, 5, 6, 3), 41) << "a learned last tactic gives none";
}

TEST_F(EventFrameworkTest, APlaceKnowsItsIdAndItsSearcherHisNumber)
{
    // Searcher and place are fixed when the event is made; each check is paired with another city
    // or person that must not match.
    CSearchEmptyEvent event(host, officers[0], cityB);
    EXPECT_TRUE(event.IsObjectId(cityB->GetId()));
    EXPECT_FALSE(event.IsObjectId(cityA->GetId()));
    EXPECT_TRUE(event.IsPersonNumber(officers[0]->GetPersonNumber()));
    EXPECT_FALSE(event.IsPersonNumber(rulerA->GetPersonNumber()));
}

// The outcomes of a search: the group of the searched place runs the first
// outcome whose condition holds with the roll fixed at dispatch, and every
// outcome sends the searcher home.
#include <gtest/gtest.h>

#include <memory>

#include "Event/ObjectEvent.h"
#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// The player's answer to the found-person question.
class CScriptedAnswers : public ICommandAnswers {
public:
    explicit CScriptedAnswers(int answer)
        : m_answer(answer)
        , m_previous(SetCommandAnswers(this))
    {
    }
    ~CScriptedAnswers() override { SetCommandAnswers(m_previous); }
    int AskRecruitFoundPerson(CPersonData*, CPersonData*) override { return m_answer; }

private:
    int m_answer;
    ICommandAnswers* m_previous;
};

// Every roll answers its highest value: no chance below 100 holds, and a
// random pick takes the last of its list.
class HighRolls : public IRandomScript {
public:
    HighRolls()
        : m_previous(SetRandomScript(this))
    {
    }
    ~HighRolls() override { SetRandomScript(m_previous); }
    int Draw(int n, int, int) override { return n > 0 ? n - 1 : 0; }

private:
    IRandomScript* m_previous;
};

class SearchEventTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        InstallCommandEvents();
        playerSearcher = officers[0];
        computerSearcher = NewPerson(21, kPersonOfficer, &cityB->GetGarrison());
        for (CPersonData* p : {playerSearcher, computerSearcher})
            SetAbility(p, kAbilityPolitics, 80);
        // A force of high standing and small funds whose searcher leads few
        // meets no encounter, so the ordinary outcomes are what its searches
        // find.
        forceA->SetBasePrestige(1000);
        forceA->SetFunds(1000);
        SetAbility(playerSearcher, kAbilityLeadership, 30);
        freeCity = NewCity(2, nullptr, 10, 8);
    }
    void TearDown() override
    {
        SetCommandEvents(nullptr);
        CommandWorldTest::TearDown();
    }
    // The searcher's agent at the place, with the roll as its stored value.
    CUnitData* Searching(CPersonData* searcher, CCityData* place, int roll)
    {
        searcher->SetFlags(CPersonData::kFlagActed, false);
        CTansakuExec search(host, searcher, place);
        EXPECT_EQ(search.CanRun(), 1);
        search.ApplyEffect();
        auto* agent = DowncastGameObject<CUnitData>(searcher->GetUnit());
        agent->SetOrderRecord(CTansakuOrderRecord(place, roll));
        return agent;
    }
    void RunGroupOf(CPersonData* searcher, CCityData* place)
    {
        RunAsChild(GetCommandEvents().CreateSearchEventGroup(host, searcher, place));
    }
    // The searcher walks home in an agent of his own.
    static bool IsGoingHome(CPersonData* searcher, CUnitData* agent)
    {
        auto* unit = DowncastGameObject<CUnitData>(searcher->GetUnit());
        return unit && unit != agent && unit->GetOrderCode() == 37;
    }

    CPersonData* playerSearcher = nullptr;
    CPersonData* computerSearcher = nullptr;
    // A city nobody holds: both sides may search it.
    CCityData* freeCity = nullptr;
};

} // namespace

TEST_F(SearchEventTest, APlayersSearchFindsTheItemWhereAComputersFindsFunds)
{
    CItemData* item = LayItem(0, freeCity);
    const FixedRolls rolls(0);
    CUnitData* agent = Searching(playerSearcher, freeCity, 0);
    RunGroupOf(playerSearcher, freeCity);
    EXPECT_EQ(item->GetHolder(), rulerA);
    EXPECT_TRUE(display.Has(6343));
    EXPECT_TRUE(IsGoingHome(playerSearcher, agent));

    LayItem(1, freeCity);
    const int funds = forceB->GetFunds();
    agent = Searching(computerSearcher, freeCity, 0);
    RunGroupOf(computerSearcher, freeCity);
    EXPECT_EQ(GetItemByIndex(1)->GetHolder(), nullptr) << "a computer never finds an item";
    EXPECT_GT(forceB->GetFunds(), funds);
    EXPECT_TRUE(IsGoingHome(computerSearcher, agent));
}

TEST_F(SearchEventTest, AFoundPersonJoinsOrGoesFreeByTheRecruitRoll)
{
    for (bool joins : {true, false}) {
        SCOPED_TRACE(joins);
        CPersonData* found = NewPerson(joins ? 30 : 31, kPersonHidden, &freeCity->GetGarrison());
        found->SetLoyaltyTo(90, forceB);
        std::unique_ptr<FixedRolls> low(joins ? new FixedRolls(0) : nullptr);
        std::unique_ptr<HighRolls> high(joins ? nullptr : new HighRolls);
        CUnitData* agent = Searching(computerSearcher, freeCity, 0);
        RunGroupOf(computerSearcher, freeCity);
        const int d = found->GetCompatibilityDistance(rulerB);
        if (joins) {
            EXPECT_EQ(found->GetStatus(), kPersonOfficer);
            EXPECT_EQ(found->GetLoyaltyTo(forceB), (50 - d) / 2 + 75);
        } else {
            EXPECT_EQ(found->GetStatus(), kPersonFree);
            EXPECT_EQ(found->GetLoyaltyTo(forceB), 49);
        }
        EXPECT_TRUE(IsGoingHome(computerSearcher, agent));
        EXPECT_TRUE(PersonsStandInOneList());
    }
}

TEST_F(SearchEventTest, APlayerWhoDeclinesTheFoundPersonLeavesHimFree)
{
    CPersonData* found = NewPerson(30, kPersonHidden, &freeCity->GetGarrison());
    const CScriptedAnswers answers(0);
    const FixedRolls rolls(0);
    CUnitData* agent = Searching(playerSearcher, freeCity, 0);
    RunGroupOf(playerSearcher, freeCity);
    EXPECT_EQ(found->GetStatus(), kPersonFree);
    EXPECT_TRUE(display.Has(6340));
    EXPECT_FALSE(display.Has(6261)) << "no recruiting words";
    EXPECT_TRUE(IsGoingHome(playerSearcher, agent));
}

TEST_F(SearchEventTest, NothingFoundIsToldToThePlayer)
{
    const HighRolls rolls;
    CUnitData* agent = Searching(playerSearcher, freeCity, 99);
    RunGroupOf(playerSearcher, freeCity);
    EXPECT_TRUE(display.Has(6345));
    EXPECT_TRUE(display.Has(6350));
    EXPECT_TRUE(IsGoingHome(playerSearcher, agent));
}

// The search: its chances, the recruit chance, the dispatch with the roll
// and the strategist's forecast.
#include <gtest/gtest.h>

#include <vector>

#include "game/task/Event.h"

#include "commands/CommandEvents.h"
#include "commands/TansakuExec.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Fixture for the search. officers[0] gets politics 80, a strategist is appointed for the
// forecasts, and a city without a holder stands ready as the place to search. The host task is
// handed to every executor the tests build, so it must exist before the first of them.
class TansakuExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        strategist = AppointStrategist(20);
        SetAbility(officers[0], kAbilityPolitics, 80);
        // The null force is what leaves the city without a holder.
        freeCity = NewCity(2, nullptr, 10, 8);
    }
    // Places the hidden person with the city's garrison; that alone lifts the person chance of the
    // place above zero.
    CPersonData* Hide(int index, CCityData* city)
    {
        return NewPerson(index, kPersonHidden, &city->GetGarrison());
    }

    CPersonData* strategist = nullptr;
    // A city nobody holds: any side may search it.
    CCityData* freeCity = nullptr;
};

} // namespace

// Each chance starts at zero, and the number of things hidden enters as the whole square root of a
// hundred times that number: one gives 10, two give 14. A second find therefore adds less than the
// first.
TEST_F(TansakuExecTest, TheFindChancesGrowWithWhatThePlaceHides)
{
    const int effect = AbilityToEffectHigh(80);
    EXPECT_EQ(GetSearchPersonChance(officers[0], freeCity), 0);
    EXPECT_EQ(GetSearchItemChance(officers[0], freeCity), 0);
    Hide(30, freeCity);
    LayItem(0, freeCity);
    // Everything is multiplied before the single division, so rounding happens once. With an
    // effect of 50 this would be 10 * 50 * 2 / 30 = 33 for the person and 10 * 50 / 90 = 5 for the
    // item.
    EXPECT_EQ(GetSearchPersonChance(officers[0], freeCity), 10 * effect * 2 / 30);
    EXPECT_EQ(GetSearchItemChance(officers[0], freeCity), 10 * effect / 90);
    Hide(31, freeCity);
    LayItem(1, freeCity);
    EXPECT_EQ(GetSearchPersonChance(officers[0], freeCity), 14 * effect * 2 / 30) << "sqr(200) is 14";
    EXPECT_EQ(GetSearchItemChance(officers[0], freeCity), 14 * effect / 90);
    // Without a searcher the chance is zero although two persons are hidden here.
    EXPECT_EQ(GetSearchPersonChance(nullptr, freeCity), 0);
}

TEST_F(TansakuExecTest, TheRecruitChanceIsZeroBelowLoyaltyFiftyAndForAFullyLoyalServant)
{
    CPersonData* target = officers[2];
    CPersonData* recruiter = rulerB;
    // His own loyalty of 60 still leaves room for recruitment, so the zero comes from the 49
    // toward forceB. Raising only that value to 90 afterwards makes the chance appear.
    target->SetLoyaltyTo(49, forceB);
    target->SetLoyalty(60);
    EXPECT_EQ(GetRecruitChance(recruiter, target), 0) << "loyalty 49 toward the recruiter's force";
    target->SetLoyaltyTo(90, forceB);
    EXPECT_NE(GetRecruitChance(recruiter, target), 0);
    // The loyalty toward forceB is left at 90, so full loyalty to his own side is enough by itself
    // to bring the chance back to zero.
    target->SetLoyalty(100);
    EXPECT_EQ(GetRecruitChance(recruiter, target), 0) << "fully loyal to his own force";
}

TEST_F(TansakuExecTest, TheDispatchStoresTheSeededRollInTheAgentsOrder)
{
    CTansakuExec search(host, officers[0], freeCity);
    ASSERT_EQ(search.CanRun(), 1);
    search.ApplyEffect();
    // Applying the effect puts the officer into an agent unit, and the order hangs on that unit,
    // so the unit can be fetched only after ApplyEffect.
    auto* agent = DowncastGameObject<CUnitData>(officers[0]->GetUnit());
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->IsAgent());
    COrderRecord order;
    agent->GetOrderRecord(order, TRUE);
    EXPECT_EQ(order.GetCode(), 23);
    // Drawing again from the seed of the same officer and place must give the stored number. This
    // holds only as long as nothing in the dispatch changes what the seed is made from.
    EXPECT_EQ(order.GetRoll(), GameRnd(100, 0, GetSearchSeed(officers[0], freeCity)));
    EXPECT_TRUE(officers[0]->TestFlags(CPersonData::kFlagActed));
    EXPECT_TRUE(display.Has(5669));
}

TEST_F(TansakuExecTest, ASearchRunsOnlyAtAPlaceTheSearchersSideHoldsOrThatStandsEmptyOutsideAnotherSidesCity)
{
    CBuildingData* emptyInFreeCity = GetBuildingByIndex(20);
    // Only the owning city is set. The building itself gets no holder and stays vacant, which the
    // loop checks again in each round.
    emptyInFreeCity->SetOwningCity(freeCity);
    CBuildingData* emptyInEnemyCity = GetBuildingByIndex(21);
    emptyInEnemyCity->SetOwningCity(cityB);
    CBuildingData* enemyInFreeCity = NewBuilding(22, 1, forceB, freeCity, 12, 8);
    const struct {
        const char* place;
        CChiikiBuildingData* target;
        int runs;
    } cases[] = {
        {"own city", cityA, 1},
        {"a city nobody holds", freeCity, 1},
        {"an empty place in a city nobody holds", emptyInFreeCity, 1},
        {"another side's city", cityB, 0},
        {"an empty place in another side's city", emptyInEnemyCity, 0},
        {"another side's place in a city nobody holds", enemyInFreeCity, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_TRUE(emptyInFreeCity->IsVacant());
        // A new executor is built for each case, so no case inherits state from the one before.
        EXPECT_EQ(CTansakuExec(host, officers[0], c.target).CanRun(), c.runs);
    }
    // The same city passed above while nobody held it. Once it belongs to forceB a new check
    // refuses it, so the answer follows the present holder.
    forceB->AddCity(freeCity);
    EXPECT_EQ(CTansakuExec(host, officers[0], freeCity).CanRun(), 0) << "taken by another side on the way";
}

TEST_F(TansakuExecTest, TheForecastIsRightExactlyWhenTheStoredRollIsBelowTheAccuracy)
{
    // A person and an item are both hidden, so either of the two chances can make the search
    // succeed.
    Hide(30, freeCity);
    LayItem(0, freeCity);
    for (int intelligence : {60, 100}) {
        SetIntelligence(strategist, intelligence);
        const int accuracy = CTansakuExec(host, officers[0], freeCity).GetForecastAccuracy();
        ASSERT_EQ(accuracy, intelligence == 100 ? 100 : 60);
        for (int day = 1; day <= 30; ++day) {
            // The day count is set before the expected roll and the forecast are taken, so that
            // both are worked out for the same day.
            GetGameProgress().SetDayCount(day * 7);
            const int roll = GameRnd(100, 0, GetSearchSeed(officers[0], freeCity));
            // One roll is held against both chances, so something is found whenever it is below
            // the larger of the two.
            const bool finds = roll < GetSearchPersonChance(officers[0], freeCity)
                || roll < GetSearchItemChance(officers[0], freeCity);
            const int forecast = CTansakuExec(host, officers[0], freeCity).GetForecast();
            const bool right = (forecast == 1) == finds;
            // Example with accuracy 60: a roll of 75 with both chances lower finds nothing, and as
            // 75 is not below 60 the forecast must be wrong, so it must be 1. With accuracy 100
            // every roll below 100 must be forecast rightly.
            EXPECT_EQ(right, roll < accuracy) << "day " << day * 7 << " roll " << roll;
        }
    }
}

TEST_F(TansakuExecTest, TheStrategistsWordsComeOnlyWhenShown)
{
    Hide(30, freeCity);
    // The silent call has to come first: once ShowForecast has put a message on the display, the
    // check for no message could not pass.
    CTansakuExec(host, officers[0], freeCity).GetForecast();
    EXPECT_FALSE(display.Has(7297) || display.Has(7301));
    CTansakuExec(host, officers[0], freeCity).ShowForecast();
    // Either message will do, because the test does not fix the roll and so cannot know which
    // forecast is given.
    EXPECT_TRUE(display.Has(7297) || display.Has(7301));
}

namespace {

// A story event whose condition is given.
class CStoryProbe : public CEvent {
public:
    CStoryProbe(CTask* parent, int kind, int holds)
        : CEvent(parent, kind)
        , m_holds(holds)
    {
    }
    int Condition() override { return m_holds; }
    int Run() override { return 0; }

private:
    int m_holds;
};

// Logs each kind of story asked for and hands back an event whose condition holds only if that
// kind equals runs. The test reads the log to see the order of the questions and where they stop.
class CScriptedStories : public ICommandEvents {
public:
    CTask* CreateSearchEventGroup(CTask*, CPersonData*, CChiikiBuildingData*) override { return nullptr; }
    CEvent* CreateStoryEvent(CTask* parent, int kind, CPersonData*, CPersonData*, CGameData*) override
    {
        asked.push_back(kind);
        return new CStoryProbe(parent, kind, kind == runs);
    }
    int runs = 0;
    std::vector<int> asked;
};

} // namespace

TEST_F(TansakuExecTest, TheStoryOfTheSearchForecastAnswersSuccessWhenItsEventMayRun)
{
    CBuildingData* place = NewBuilding(88, 1, forceB, cityB, 15, 11);
    ASSERT_EQ(place->GetId(), 138);
    officers[0]->SetPersonNumber(36);
    strategist->SetPersonNumber(39);
    CScriptedStories stories;
    // The former handler is kept because stories is a local object and must not stay installed
    // after the test. The checks up to the restoring call are EXPECTs, which do not return early;
    // an ASSERT among them could skip it.
    ICommandEvents* before = SetCommandEvents(&stories);
    stories.runs = 2;
    EXPECT_EQ(CTansakuExec(host, officers[0], place).Forecast(true), 1);
    EXPECT_TRUE(display.Has(7405));
    stories.runs = 3;
    EXPECT_EQ(CTansakuExec(host, officers[0], place).Forecast(true), 1);
    EXPECT_TRUE(display.Has(7406));
    stories.runs = 0;
    EXPECT_EQ(CTansakuExec(host, officers[0], place).Forecast(true), 3) << "hides nothing";
    // With runs at 2 the first question is enough. With 3, kind 2 is asked and declined before
    // kind 3. With 0 both are declined, and the ordinary forecast gives 3.
    EXPECT_EQ(stories.asked, (std::vector<int> {2, 2, 3, 2, 3}));
    SetCommandEvents(before);
}

namespace {

// A search that notes who executes each time its effect is applied.
class CNotingSearch : public CTansakuExec {
public:
    using CTansakuExec::CTansakuExec;
    void ApplyEffect() override
    {
        // Noted before the base method runs, so the lists show who was executing when the effect
        // was about to be applied, not what it left behind.
        executing.push_back(GetExecutingPersons().GetCount());
        actors.push_back(GetExecutingPerson());
        CTansakuExec::ApplyEffect();
    }
    std::vector<int> executing;
    std::vector<CPersonData*> actors;
};

} // namespace

TEST_F(TansakuExecTest, ASearchByThreeChosenOfficersAppliesItsEffectOnceForEachAloneAndLeavesNoChoice)
{
    CPersonList chosen;
    for (CPersonData* officer : officers)
        chosen.Add(officer);
    ASSERT_EQ(chosen.GetCount(), 3);
    CNotingSearch search(host, officers[0], freeCity);
    // The choice has to be handed over before Start. It is headed by officers[0], the officer the
    // search was built for, which is what lets it count.
    search.SetChosenOfficers(chosen);
    ASSERT_EQ(search.Start(), 1);
    search.Step();
    // Three calls with one executing person each: the officers are taken one after another in list
    // order, not as one group of three.
    EXPECT_EQ(search.executing, (std::vector<int> {1, 1, 1}));
    EXPECT_EQ(search.actors, (std::vector<CPersonData*> {officers[0], officers[1], officers[2]}));
    for (CPersonData* officer : officers) {
        auto* agent = DowncastGameObject<CUnitData>(officer->GetUnit());
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->IsAgent());
        EXPECT_TRUE(officer->TestFlags(CPersonData::kFlagActed));
    }
    EXPECT_TRUE(search.GetChosenOfficers().IsEmpty()) << "used up";
}

TEST_F(TansakuExecTest, AChoiceHeadedByAnotherOfficerIsDroppedAndTheSearchGoesAlone)
{
    CPersonList others;
    others.Add(officers[1]);
    others.Add(officers[2]);
    CNotingSearch search(host, officers[0], freeCity);
    // The list begins with officers[1] while the search belongs to officers[0], so the whole
    // choice is discarded, not merely its first entry.
    search.SetChosenOfficers(others);
    ASSERT_EQ(search.Start(), 1);
    search.Step();
    EXPECT_EQ(search.actors, std::vector<CPersonData*> {officers[0]});
    EXPECT_FALSE(officers[1]->TestFlags(CPersonData::kFlagActed));
    EXPECT_TRUE(search.GetChosenOfficers().IsEmpty());
}

TEST_F(TansakuExecTest, TwoOrdersGivenBackToBackEachApplyTheirOwnChoice)
{
    // Choices of two and three officers need five persons, two more than the fixture's three.
    CPersonData* more[2] = {NewPerson(10, kPersonOfficer, &cityA->GetGarrison()),
        NewPerson(11, kPersonOfficer, &cityA->GetGarrison())};
    CPersonList first, second;
    first.Add(officers[0]);
    first.Add(officers[1]);
    second.Add(officers[2]);
    second.Add(more[0]);
    second.Add(more[1]);
    // Both orders are given before either takes effect; the later runs first.
    CNotingSearch one(host, officers[0], freeCity);
    one.SetChosenOfficers(first);
    CNotingSearch two(host, officers[2], freeCity);
    two.SetChosenOfficers(second);
    // Running the later order first would expose a choice shared between executors: one would then
    // find the list of two, or an emptied one.
    ASSERT_EQ(two.Start(), 1);
    two.Step();
    ASSERT_EQ(one.Start(), 1);
    one.Step();
    EXPECT_EQ(one.actors, (std::vector<CPersonData*> {officers[0], officers[1]}));
    EXPECT_EQ(two.actors, (std::vector<CPersonData*> {officers[2], more[0], more[1]}));
    EXPECT_EQ(two.executing, (std::vector<int> {1, 1, 1}));
}

TEST_F(TansakuExecTest, ARefusedOrderLeavesNoChoiceForTheOfficersNextOrder)
{
    CPersonList chosen;
    for (CPersonData* officer : officers)
        chosen.Add(officer);
    {
        // No target: the order is refused at its start and goes with its choice.
        CNotingSearch refused(host, officers[0], nullptr);
        refused.SetChosenOfficers(chosen);
        EXPECT_EQ(refused.Start(), 0);
    }
    // The refused executor is already destroyed at this point. If its choice had been kept
    // anywhere outside it, the next order of officers[0] would take the other two officers along.
    CNotingSearch next(host, officers[0], freeCity);
    ASSERT_EQ(next.Start(), 1);
    next.Step();
    EXPECT_EQ(next.actors, std::vector<CPersonData*> {officers[0]});
    EXPECT_FALSE(officers[1]->TestFlags(CPersonData::kFlagActed));
    EXPECT_FALSE(officers[2]->TestFlags(CPersonData::kFlagActed));
}

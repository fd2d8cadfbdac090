// The domestic planners: which places they work, which officers they send,
// how much conscription raises and what trade buys or sells.
#include <functional>
#include <memory>

#include "ai/NaiseiPlanners.h"
#include "ai/RegionShares.h"
#include "commands/NaiseiExec.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/ChiikiBuildingData.h"

namespace {

using NaiseiMarks::kCityPatrolled;

// Tests the planners that work a force's cities, and DecideTrade, which works out a trade from
// plain figures. The fixture gives force 0 ample funds and provisions and one developed city, so a
// test changes only what it is about. Tests of a start condition call Start on a planner of their
// own, tests of the choice of officers go on to PrepareTry, and tests of a whole run give the
// planner to the host and read what reached the recording executors. Fixed rolls decide the
// officers' chances: 0 succeeds and 99 fails.
class NaiseiPlannersTest : public AiWorldTest {
protected:
    void SetUp() override
    {
        AiWorldTest::SetUp();
        force = MakeForce(0);
        force->SetFunds(100000);
        force->SetProvisions(500000);
        city = GetCityByIndex(0);
        SetDevelopment(city, 50, 500);
    }

    // Persons 200.. of plain officer status in the city, each with the
    // ability at the value given (the others at 30).
    std::vector<CPersonData*> AddOfficers(CCityData* at, std::initializer_list<int> values, int ability)
    {
        std::vector<CPersonData*> made;
        for (int value : values) {
            CPersonData* person = NewPerson(m_next++, kPersonOfficer, &at->GetGarrison(), 30, 30);
            // All four abilities are set, so an officer stands out in the asked one alone.
            // RecalcAbilities comes after the loop, when all base values are in.
            for (int i = 0; i < 4; ++i)
                person->SetBaseAbility(i, i == ability ? value : 30);
            person->RecalcAbilities();
            made.push_back(person);
        }
        return made;
    }
    // The leader standing in city 0 never counts as a capable officer.
    void WeakenLeader()
    {
        CPersonData* leader = force->GetLeader();
        for (int i = 0; i < 4; ++i)
            leader->SetBaseAbility(i, 10);
        leader->RecalcAbilities();
    }
    // The city's one officer takes the next number of the counter AddOfficers uses, so neither
    // helper overwrites a person the other made.
    CCityData* AddCity(int index)
    {
        CCityData* added = NewCity(index, force, index, 5);
        SetDevelopment(added, 50, 500);
        NewPerson(m_next++, kPersonOfficer, &added->GetGarrison());
        return added;
    }

    CForceData* force = nullptr;
    CCityData* city = nullptr;

private:
    int m_next = 200;
};

TEST_F(NaiseiPlannersTest, PatrolSkipsACityAtFullOrderAndOnePatrolledThisMonth)
{
    CCityData* full = AddCity(1);
    full->SetPopularSupport(1000);
    // An order of 100 would put this city ahead of the one at 200, so only the mark can be what
    // keeps it out.
    CCityData* patrolled = AddCity(2);
    patrolled->SetPopularSupport(100);
    patrolled->SetCityFlags(kCityPatrolled, true);
    CCityData* open = AddCity(3);
    open->SetPopularSupport(999);
    city->SetPopularSupport(200);
    CJunsatsuPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    ASSERT_EQ(planner.GetPlaces().GetCount(), 2);
    EXPECT_EQ(planner.GetPlaces().GetHead(), city) << "same population: the lower order first";
    EXPECT_EQ(planner.GetPlaces().GetTail(), open);
}

// A linked city table's order column of 4 holds the city's public order at
// 400 wherever the game would stop it at 1000.
TEST_F(NaiseiPlannersTest, WithALinkedOrderColumnOfFourPublicOrderNeverPassesFourHundred)
{
    HardRulesScope rules;
    // The column counts in hundreds, so 4 stands for 400. It must be filled in before Apply.
    rules.record.cityOrder[city->GetIndex()] = 4;
    rules.Apply();
    CPersonData* officer = AddOfficers(city, {90}, kAbilityIntelligence)[0];
    CForceData* rival = MakeForce(1);
    rival->SetPrestige(300);
    force->SetPrestige(100);
    struct Case {
        const char* place;
        int order;
        std::function<int()> run;
        int expected;
    } const cases[] = {
        {"the patrol planner takes the city below it", 399,
            [&] { return CJunsatsuPlanner(host, force).Start() ? 1 : 0; }, 1},
        {"the patrol planner leaves the city at it", 400,
            [&] { return CJunsatsuPlanner(host, force).Start() ? 1 : 0; }, 0},
        {"a patrol raises it", 395,
            [&] {
                CPersonList officers;
                officers.Add(officer);
                CJunsatsuExec(host, officers).Perform();
                return city->GetPopularSupport();
            },
            400},
        {"a new owner lifts it", 390,
            [&] {
                // This case hands the city to the rival and so has to stay last: the cases above
                // need force to own it.
                city->GetGarrison().TransferToCorps(rival, true, nullptr);
                return city->GetPopularSupport();
            },
            400},
    };
    for (const Case& c : cases) {
        city->SetPopularSupport(c.order);
        // The mark is cleared for each case, since a patrolled city is left out of the planner's
        // list whatever its order.
        city->SetCityFlags(kCityPatrolled, false);
        EXPECT_EQ(c.run(), c.expected) << c.place;
    }
}

TEST_F(NaiseiPlannersTest, WithThreePersonsInACityOneCandidateIsAskedAndHisFailedRollEndsThePlanner)
{
    // The leader and two officers make three persons, and half of that, cut, is the one candidate
    // looked at. A single draw in the whole run shows that neither the second officer nor the
    // second city got a roll.
    WeakenLeader();
    AddOfficers(city, {90, 80}, kAbilityIntelligence);
    AddCity(1); // a second place that is never reached
    CRecordingExecutors executors;
    FixedRolls fail(99);
    host->Give(new CJunsatsuPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    EXPECT_EQ(fail.draws, 1);
    EXPECT_TRUE(executors.asked.empty());
}

// With a linked tool a place whose candidate fails his roll passes the
// planner on to the next place.
TEST_F(NaiseiPlannersTest, WithALinkedToolAFailedPlaceGoesOnToTheNext)
{
    WeakenLeader();
    AddOfficers(city, {90}, kAbilityIntelligence);
    AddOfficers(AddCity(1), {90}, kAbilityIntelligence);
    for (bool linked : {false, true}) {
        // The scope object must stay named until the end of the pass, because the linked rules
        // last only as long as it does.
        auto rules = HardRulesScope::While(linked);
        CRecordingExecutors executors;
        FixedRolls fail(99);
        host->Give(new CJunsatsuPlanner(host, force));
        ASSERT_GT(host->RunToEnd(), 0);
        // Unlinked, the failure in city 0 ends the run after one draw. Linked, city 1's candidate
        // rolls as well, which makes two.
        EXPECT_EQ(fail.draws, linked ? 2 : 1) << linked;
        EXPECT_TRUE(executors.asked.empty());
    }
}

TEST_F(NaiseiPlannersTest, TwelvePersonsWithEightCapableCandidatesLookAtSixAndSendAtMostFive)
{
    WeakenLeader();
    AddOfficers(city, {60, 61, 62, 63, 64, 65, 66, 67}, kAbilityIntelligence);
    AddOfficers(city, {20, 21, 22}, kAbilityIntelligence);
    // The leader, eight officers from 60 up and three around 20 make twelve persons, of whom half,
    // six, are looked at. With a roll of 99 all six draw and fail. With 0 the first five join, and
    // the limit of five stops the search before a sixth draw.
    struct Case {
        int roll;
        int draws;
        int joined;
    } const cases[] = {{99, 6, 0}, {0, 5, 5}};
    for (const Case& c : cases) {
        CJunsatsuPlanner planner(host, force);
        ASSERT_TRUE(planner.Start());
        FixedRolls rolls(c.roll);
        EXPECT_EQ(planner.PrepareTry(), c.joined > 0);
        EXPECT_EQ(rolls.draws, c.draws) << "roll " << c.roll;
        EXPECT_EQ(planner.GetChosen().GetCount(), c.joined) << "roll " << c.roll;
    }
}

TEST_F(NaiseiPlannersTest, ThePatrolSendsTheChosenOfficersOfTheBestCityAndGoesOnToTheNext)
{
    WeakenLeader();
    std::vector<CPersonData*> first = AddOfficers(city, {70, 90}, kAbilityIntelligence);
    CCityData* second = AddCity(1);
    // A population of 1000 puts this city behind city 0 in the order of places.
    second->SetCivilianPopulation(1000);
    AddOfficers(second, {80, 80}, kAbilityIntelligence);
    CRecordingExecutors executors;
    FixedRolls succeed(0);
    host->Give(new CJunsatsuPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    // Two requests from one planner: a place where officers were found does not end the run, while
    // a failed one does.
    ASSERT_EQ(executors.asked.size(), 2u);
    EXPECT_EQ(executors.asked[0].target, city) << "the larger city first";
    EXPECT_EQ(executors.asked[0].person, first[1]) << "the better officer leads";
    EXPECT_EQ(executors.asked[0].command, 0);
    EXPECT_EQ(executors.asked[1].target, second);
}

TEST_F(NaiseiPlannersTest, DomesticWorkWaitsForThePayOwedUntilTheSeasonsEnd)
{
    AddOfficers(city, {90}, kAbilityPolitics);
    // Taken after the officer is added, so the bound rests on the same staff that the planner
    // finds.
    const int owed = force->GetCorpsSalaryUntilSeasonEnd();
    // The planner wants 250 left over once the pay is met; 249 is one short.
    struct Case {
        int funds;
        bool starts;
    } const cases[] = {{owed + 249, false}, {owed + 250, true}};
    for (const Case& c : cases) {
        force->SetFunds(c.funds);
        EXPECT_EQ(CShougyouPlanner(host, force).Start() != 0, c.starts) << c.funds;
    }
}

TEST_F(NaiseiPlannersTest, TrainingAsksWarOrderedOfficersEvenBelowWarThirtyFiveAndNeedsNoFunds)
{
    WeakenLeader();
    std::vector<CPersonData*> weak = AddOfficers(city, {20, 30, 25, 10}, kAbilityWar);
    city->GetGarrison().SetMorale(50);
    // Funds of 0 would stop CShougyouPlanner, which has to cover the pay first. Training starts
    // all the same.
    force->SetFunds(0);
    CKunrenPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    FixedRolls succeed(0);
    ASSERT_TRUE(planner.PrepareTry());
    // The leader and four officers make five persons, and half of that, cut, is two. In war order
    // 30, 25, 20, 10 these are the officers at 30 and 25.
    ASSERT_EQ(planner.GetChosen().GetCount(), 2) << "five persons: two looked at";
    EXPECT_EQ(planner.GetChosen().GetHead(), weak[1]);
    EXPECT_EQ(planner.GetChosen().GetTail(), weak[2]);
}

// A garrison counts as large from 10,000 men. At that size morale 89 is refused and 90 is taken,
// while one man fewer lifts the bar altogether.
TEST_F(NaiseiPlannersTest, ConscriptionTakesALargeGarrisonOnlyAtMoraleNinety)
{
    AddOfficers(city, {80}, kAbilityLeadership);
    city->SetTroops(10000, 1000000);
    struct Case {
        int morale;
        bool place;
    } const cases[] = {{89, false}, {90, true}};
    for (const Case& c : cases) {
        city->GetGarrison().SetMorale(c.morale);
        EXPECT_EQ(CChouheiPlanner(host, force).Start() != 0, c.place) << "morale " << c.morale;
    }
    city->SetTroops(9999, 1000000);
    city->GetGarrison().SetMorale(10);
    EXPECT_TRUE(CChouheiPlanner(host, force).Start()) << "below 10,000 morale does not matter";
}

// With a linked tool a large garrison takes recruits at morale 75, or 94
// where recruits are few or it holds 27,500 or more, and only below the
// city's troop cap.
TEST_F(NaiseiPlannersTest, WithALinkedToolTheConscriptionBarsFollowTheRecruitPoolAndTheTroopCap)
{
    AddOfficers(city, {80}, kAbilityLeadership);
    // The linked rows come in pairs on either side of a bar. A pool of 5999 raises the morale bar
    // from 75 to 94, and so does a garrison of 27,500. With a table value of 1 the cap is 10,000:
    // 9999 troops pass at morale 10, while 10,000 are refused even at 100.
    const struct {
        bool linked;
        int troops;
        int pool;
        int soldiers; // the city table's cap in 10,000s
        int morale;
        bool place;
    } cases[] = {
        {false, 10000, 10000, 50, 89, false}, {true, 10000, 10000, 50, 74, false}, {true, 10000, 10000, 50, 75, true},
        {true, 10000, 5999, 50, 93, false}, {true, 10000, 5999, 50, 94, true},
        {true, 27500, 10000, 50, 93, false}, {true, 27500, 10000, 50, 94, true},
        {true, 9999, 10000, 1, 10, true}, {true, 10000, 10000, 1, 100, false},
    };
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        // Unlinked there is no scope and so no record to fill in, and the row's cap has no effect.
        if (rules) {
            rules->record.citySoldiers[0] = static_cast<uint8_t>(c.soldiers);
            rules->Apply();
        }
        city->SetTroops(c.troops, 1000000);
        city->SetRecruitPool(c.pool);
        city->GetGarrison().SetMorale(c.morale);
        EXPECT_EQ(CChouheiPlanner(host, force).Start() != 0, c.place)
            << c.linked << " " << c.troops << " pool " << c.pool << " cap " << c.soldiers << " morale " << c.morale;
    }
}

TEST_F(NaiseiPlannersTest, TheConscriptionStopMarkStopsConscriptionWhateverTheFunds)
{
    AddOfficers(city, {80}, kAbilityLeadership);
    force->SetFunds(1000000);
    // CPolicyWord is a working copy of the spare word, so a change counts only once it is written
    // back with SetSpareWord. Clearing the mark again on the same force shows that nothing else
    // had stopped the planner.
    CPolicyWord word(force->GetSpareWord());
    word.SetConscriptionStop(true);
    force->SetSpareWord(word.GetWord());
    EXPECT_FALSE(CChouheiPlanner(host, force).Start());
    word.SetConscriptionStop(false);
    force->SetSpareWord(word.GetWord());
    EXPECT_TRUE(CChouheiPlanner(host, force).Start());
}

TEST_F(NaiseiPlannersTest, ConscriptionRaisesWhatTheFirstFiveOfficersCanAndNeedsProvisionsInStore)
{
    WeakenLeader();
    AddOfficers(city, {90, 80, 70, 60, 50, 40}, kAbilityLeadership);
    CRecordingExecutors executors;
    host->Give(new CChouheiPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    ASSERT_EQ(executors.asked.size(), 1u);
    EXPECT_EQ(executors.asked[0].command, 4);
    // Six officers and the leader stand in the city, but one request takes no more than five.
    EXPECT_EQ(executors.asked[0].persons, 5);
    EXPECT_GT(executors.asked[0].amount, 0);

    // A store of 999 above one and a half times the need is still too little. Start lets it pass
    // and the refusal comes only in PrepareTry, so a planner that has started may still have
    // nothing to do.
    force->SetProvisions(force->GetCorpsProvisionsUntilSummerEnd() * 3 / 2 + 999);
    CChouheiPlanner hungry(host, force);
    ASSERT_TRUE(hungry.Start());
    EXPECT_FALSE(hungry.PrepareTry());
}

// Sample figures with fixed needs: funds must reach 1000 + 2000 = 3000, and provisions 20000 * 3 /
// 2 + 10000 = 40000. The limits of 1,000,000 lie far above the amounts in the table below, so they
// cut nothing there.
TradeFigures Figures(int funds, int provisions, int rate = 10)
{
    TradeFigures f;
    f.funds = funds;
    f.provisions = provisions;
    f.salary = 1000;
    f.provisionsUse = 20000;
    f.fundsNeeded = f.salary + 2000;
    f.provisionsNeeded = f.provisionsUse * 3 / 2 + 10000;
    f.rate = rate;
    f.maxBuy = 1000000;
    f.maxSell = 1000000;
    return f;
}

// When one store is empty and the other is short as well, there is no surplus, and what is there
// is split by need instead. 100 funds buy 20000 * 100 / 3000 = 666 provisions, and of 4000
// provisions 4000 * 1000 / 3000 = 1333 are sold. These amounts are not rounded to 500, and 50
// provisions are too few to trade at all.
TEST(DecideTrade, BuysShortProvisionsSellsShortFundsAndStartsFromNothing)
{
    // In the main case only what lies above the need is traded. Funds of 3777 leave 777, which is
    // 7770 provisions at rate 10, cut to 7500. Provisions of 45321 leave 5321 to sell, cut to
    // 5000. Funds of 3290 would buy 2900, under the least trade of 3000, so nothing is done.
    struct Case {
        const char* what;
        TradeFigures figures;
        int command;
        int amount;
    } const cases[] = {
        {"no funds and 50 provisions", Figures(0, 50), 0, 0},
        {"no provisions and 100 funds", Figures(100, 0), 6, 20000 * 100 / (20000 / 10 + 1000)},
        {"no funds and provisions", Figures(0, 4000), 7, 4000 * 1000 / (20000 / 10 + 1000)},
        {"short of provisions", Figures(3777, 1000), 6, 7500},
        {"short of funds", Figures(1000, 45321), 7, 5000},
        {"a buy below 3,000", Figures(3290, 1000), 0, 0},
        {"a rate of 0", Figures(100000, 1000, 0), 0, 0},
        {"a rate below 0", Figures(0, 4000, -5), 0, 0},
        {"enough of both", Figures(5000, 60000), 0, 0},
    };
    for (const Case& c : cases) {
        const TradeDecision trade = DecideTrade(c.figures);
        EXPECT_EQ(trade.command, c.command) << c.what;
        EXPECT_EQ(trade.amount, c.amount) << c.what;
    }
}

TEST(DecideTrade, MainCaseAmountsAreMultiplesOfFiveHundredOfAtLeastThreeThousand)
{
    for (int funds = 3000; funds < 40000; funds += 1237) {
        for (int rate : {1, 3, 7, 20}) {
            TradeFigures buy = Figures(funds, 1000, rate);
            // Limits that are no multiple of 500 would show up if an amount were set to the limit
            // without being rounded.
            buy.maxBuy = 123457;
            const TradeDecision bought = DecideTrade(buy);
            // No trade is a valid answer in this sweep, for example at funds of 3000, where
            // nothing is left above the need. Only real trades are checked.
            if (bought.command != 0) {
                EXPECT_EQ(bought.amount % 500, 0) << funds << " / " << rate;
                EXPECT_GE(bought.amount, 3000) << funds << " / " << rate;
            }
            // The mirror case: funds of 1000 are short, and provisions stand above their need of
            // 40000 by the loop's amount.
            TradeFigures sell = Figures(1000, 40000 + funds, rate);
            sell.maxSell = 98765;
            const TradeDecision sold = DecideTrade(sell);
            if (sold.command != 0) {
                EXPECT_EQ(sold.amount % 500, 0) << funds << " / " << rate;
                EXPECT_GE(sold.amount, 3000) << funds << " / " << rate;
            }
        }
    }
}

TEST_F(NaiseiPlannersTest, TradeBuysInAnInteriorMarketCityWithItsPoliticians)
{
    WeakenLeader();
    std::vector<CPersonData*> officers = AddOfficers(city, {80}, kAbilityPolitics);
    city->SetCityFlags(NaiseiMarks::kCityMerchant, true);
    GetGameProgress().SetMonthlyDivisor(10);
    // An empty store beside 100,000 funds still follows the main case, so the amount asked for is
    // rounded to 500 and not split by need.
    force->SetProvisions(0);
    CRecordingExecutors executors;
    host->Give(new CBaibaiPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    ASSERT_EQ(executors.asked.size(), 1u);
    EXPECT_EQ(executors.asked[0].command, 6);
    EXPECT_EQ(executors.asked[0].person, officers[0]);
    EXPECT_EQ(executors.asked[0].amount % 500, 0);
    EXPECT_GE(executors.asked[0].amount, 3000);

    executors.asked.clear();
    GetGameProgress().SetMonthlyDivisor(0);
    host->Give(new CBaibaiPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    EXPECT_TRUE(executors.asked.empty()) << "no trade at a market rate of 0";
}

TEST_F(NaiseiPlannersTest, ConstructionValuesAreRegionSizesAgainstTheAverageAndRenewedWithTheMapCaches)
{
    CCityData* small = NewCity(1, force, 3, 3);
    CCityData* large = NewCity(2, force, 6, 3);
    auto value = [](CGameData* facility) { return CPolicyWord(facility->GetSpareWord()).GetRating(); };
    // A starting value of 55 makes sure that the zeros below were written by the update and not
    // just left from before.
    for (CCityData* c : {city, small, large}) {
        CPolicyWord word(c->GetSpareWord());
        word.SetRating(55);
        c->SetSpareWord(word.GetWord());
    }
    UpdateRegionShares();
    EXPECT_EQ(value(city), 0) << "an average of 0 gives 0";
    EXPECT_EQ(value(large), 0);

    // Every facility slot of the world counts, vacant ones too: 20 squares
    // each keep the average at 20 whatever their number.
    int facilities = 0;
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (IsGameObjectValid(facility)) {
            facility->AddRegionSquare(20);
            ++facilities;
        }
    }
    // The two changes below add 40 squares to the total. Spread over more than 40 facilities that
    // is under one square each, so the average stays 20 when cut to a whole number.
    ASSERT_GT(facilities, 40);
    small->AddRegionSquare(-10);
    large->AddRegionSquare(50);
    // This time the values are renewed only through the updater that the cache call runs. It is
    // taken out right afterwards, so that later tests do not run it by accident.
    SetRegionShareUpdater(&UpdateRegionShares);
    InvalidateAllMapCaches();
    SetRegionShareUpdater(nullptr);
    // Against the average of 20, the city's 20 squares give 100, the small one's 10 give 50, and
    // the large one's 70 would give 350 but stop at 100.
    EXPECT_EQ(value(city), 100);
    EXPECT_EQ(value(small), 50);
    EXPECT_EQ(value(large), 100) << "never above 100";
}

} // namespace

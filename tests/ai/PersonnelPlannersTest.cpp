// The appointment and reward planners: delegation to corps, the strategist,
// titles, rewards, and items handed on or taken back.
#include "ai/IninPlanner.h"
#include "ai/PersonnelPlanners.h"
#include "commands/PersonnelExec.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/ItemData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"

namespace {

// Tests the planners that deal with a force's own people: corps and their leaders, the strategist,
// titles, rewards and items. A planner is looked at in three depths: Start alone for its
// conditions, CreateExecutor by hand for one decision whose executor is dropped without being run,
// and Run for the whole course under the host. The title fixtures build on the common one, and
// their linked variant keeps the hard rules on for the whole test. The area tests stand apart
// because they need shaped regions on a map.
class PersonnelPlannersTest : public AiWorldTest {
protected:
    void SetUp() override
    {
        AiWorldTest::SetUp();
        force = MakeForce(0);
        force->SetFunds(100000);
        city = GetCityByIndex(0);
        ruler = force->GetLeader();
    }

    // A plain officer in city 0 with the loyalty and the ability.
    CPersonData* Officer(int loyalty, int ability = kAbilityIntelligence, int value = 50)
    {
        // Numbers go up from 200 and are not used twice within a test, even after an earlier
        // officer has been cleared.
        CPersonData* person = NewPerson(m_next++, kPersonOfficer, &city->GetGarrison());
        person->SetLoyalty(loyalty);
        person->SetBaseAbility(ability, value);
        person->RecalcAbilities();
        return person;
    }
    // Builds the item from a cleared record, so nothing from an earlier use stays in it. The worth
    // is a parameter because confiscation compares it.
    CItemData* Hold(int index, int worth, CPersonData* holder)
    {
        CItemData* item = GetItemByIndex(index);
        item->Clear();
        item->SetIndex(index);
        item->SetState(CItemData::kStateHeld);
        item->SetWorth(worth);
        item->GiveTo(holder, TRUE);
        return item;
    }
    // Runs the planner under the host with the executors it builds.
    void Run(CTask* planner)
    {
        // With no recorder installed the commands' own executors do the work and the records
        // really change. The ASSERT leaves only this helper, so the calling test goes on after a
        // failed run.
        host->Give(planner);
        ASSERT_GT(host->RunToEnd(), 0);
    }

    CForceData* force = nullptr;
    CCityData* city = nullptr;
    CPersonData* ruler = nullptr;

private:
    int m_next = 200;
};

// --- 委任 ---

TEST(IninPlanner, SevenCitiesWantTwoCorpsAndFortyTwoSeven)
{
    // The numbers fit cities / 7 + 1, held at 7: 13 / 7 + 1 = 2, 14 / 7 + 1 = 3, and 50 would give
    // 8 but stays at 7.
    const int cases[][2] = {{6, 1}, {7, 2}, {13, 2}, {14, 3}, {41, 6}, {42, 7}, {50, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(CIninPlanner::GetWantedCorps(c[0]), c[1]) << c[0] << " cities";
}

TEST_F(PersonnelPlannersTest, SixCitiesAndNoCorpsNeverDelegate)
{
    // City 0 from SetUp makes the sixth. GetWantedCorps gives 1 for six cities, which alone is no
    // reason to start.
    for (int i = 1; i < 6; ++i)
        NewCity(i, force, i, 6);
    EXPECT_FALSE(CIninPlanner(host, force).Start());
}

TEST_F(PersonnelPlannersTest, AForceBelowSevenCitiesAbolishesItsCorpsOnePerTry)
{
    // The third argument makes each new force a corps of force, which has far fewer than seven
    // cities.
    NewForce(1, Officer(100), force);
    NewForce(2, Officer(100), force);
    CIninPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    EXPECT_EQ(planner.GetTriesLeft(), 2);
    for (int left : {1, 0}) {
        // The list loses its entry as soon as the executor is made: here the executor is dropped
        // without being run, and the count still falls.
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        EXPECT_NE(dynamic_cast<CIninExec*>(executor.get()), nullptr);
        EXPECT_EQ(planner.GetCorpsList().GetCount(), left);
    }
}

TEST_F(PersonnelPlannersTest, ANewCorpsTakesItsShareOfOfficersAndSoldiersCutTowardZero)
{
    CCityData* second = NewCity(1, force, 3, 6);
    NewCity(2, force, 6, 6);
    NewPerson(201, kPersonOfficer, &second->GetGarrison());
    NewPerson(202, kPersonOfficer, &GetCityByIndex(2)->GetGarrison());
    // The ruler counts as one of the three officers. 90001 / 3 leaves a remainder, and so does
    // 10000 * 5000 / 15000 = 3333, so both figures show the cut.
    force->SetFunds(90001);
    force->SetProvisions(10000);
    CIninPlanner planner(host, force);
    CIninData decision;
    decision.cities.Add(second);
    planner.ComputeCorpsSupplies(decision);
    EXPECT_EQ(decision.funds, 30000) << "one of three officers";
    EXPECT_EQ(decision.provisions, 3333) << "one of three garrisons of 5,000";
}

// Puts cities into areas on a shaped map, so that PlanCorps can tell which areas border another
// force. CityAt lays the ground, and StandIn adds the officials whose rank decides who leads an
// area.
class IninAreasTest : public AiMapWorldTest {
protected:
    // City index of the force at the region's corner, in the area.
    CCityData* CityAt(int index, CForceData* owner, int x, int y, int area)
    {
        // A city that already belongs to the owner is kept, such as the one MakeForce brings with
        // it; otherwise the slot is built anew. The city stands one square in from the region's
        // corner.
        CCityData* made = GetCityByIndex(index);
        if (!made->IsValid() || made->GetCorps() != owner)
            made = NewCity(index, owner, x + 1, y + 1);
        made->MoveToSquareXY(x + 1, y + 1);
        ShapeRegion(index, x, y);
        CAreaData* record = GetAreaByIndex(area);
        record->SetIndex(area);
        made->SetArea(record);
        return made;
    }
    // In the test below the unit leader flag makes a plain officer the governor, while the viceroy
    // is told by his status.
    CPersonData* StandIn(CCityData* at, int status, bool leadsUnit)
    {
        CPersonData* person = NewPerson(m_next++, status, &at->GetGarrison());
        person->SetFlags(CPersonData::kFlagUnitLeader, leadsUnit);
        return person;
    }

private:
    int m_next = 300;
};

TEST_F(IninAreasTest, AFrontierAreaGoesToItsGovernorAndAnAreaWithAViceroyStaysWithTheRuler)
{
    CForceData* main = MakeForce(0);
    CityAt(0, main, 0, 0, 0);
    // Area 1: two cities, a governor, and city 2 borders another force.
    CCityData* c1 = CityAt(1, main, 0, 4, 1);
    CCityData* c2 = CityAt(2, main, 5, 4, 1);
    CityAt(3, MakeForce(3), 10, 4, 3);
    CPersonData* governor = StandIn(c1, kPersonOfficer, true);
    StandIn(c2, kPersonOfficer, false);
    // Area 2: the same, but a viceroy stands in it.
    CCityData* c4 = CityAt(4, main, 0, 8, 2);
    CCityData* c5 = CityAt(5, main, 5, 8, 2);
    CityAt(6, MakeForce(6), 10, 8, 4);
    StandIn(c4, kPersonOfficer, true);
    StandIn(c5, kPersonCommander, false);

    CIninPlanner planner(host, main);
    // Only area 1 becomes a corps. Area 2 is built the same way but for the status of one person,
    // so his presence keeps both its cities with the ruler.
    EXPECT_EQ(planner.PlanCorps(0, 7), 1);
    for (int index : {1, 2})
        EXPECT_EQ(planner.GetCityEntry(index).leader, governor) << "city " << index;
    for (int index : {4, 5})
        EXPECT_EQ(planner.GetCityEntry(index).leader, main->GetLeader()) << "city " << index;
    CCityList group;
    // The call returns false and still fills the list, so false must not be read as an empty
    // group.
    EXPECT_FALSE(planner.TakeNextCityGroup(group));
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_TRUE(group.Contains(c1) && group.Contains(c2));
}

// --- 軍師 ---

TEST_F(PersonnelPlannersTest, TheStrategistNeedsMoreThanFourOfficersAndCleversThanThePresentOne)
{
    // The officers column counts neither the ruler nor the strategist: four officers beside the
    // ruler are still too few. Without a strategist the bar is 80. With the ones tested it is his
    // intelligence plus one, but not above 115, so 114 asks for 115, and 115 asks for 115 and not
    // 116.
    struct Case {
        const char* what;
        int officers;
        int strategist; // intelligence; 0 none
        int best;
        bool starts;
    } const cases[] = {
        {"four officers", 4, 0, 100, false},
        {"none above 80", 5, 0, 79, false},
        {"80 without a strategist", 5, 0, 80, true},
        {"114 raises the bar to 115", 5, 114, 114, false},
        {"115 clears it", 5, 114, 115, true},
        {"115 keeps the bar at 115", 5, 115, 115, true},
    };
    int index = 400;
    for (const Case& c : cases) {
        // Persons of the earlier cases are cleared so that they do not count again, while index
        // runs on and gives each case fresh numbers. The force's strategist is reset too, since he
        // may be one of them.
        for (int i = 400; i < index; ++i)
            GetPersonByIndex(i)->Clear();
        force->SetStrategist(nullptr);
        for (int i = 0; i < c.officers; ++i) {
            CPersonData* person = NewPerson(index++, kPersonOfficer, &city->GetGarrison());
            person->SetLoyalty(90);
            person->SetBaseAbility(kAbilityIntelligence, i == 0 ? c.best : 30);
            person->RecalcAbilities();
        }
        if (c.strategist) {
            CPersonData* strategist = NewPerson(index++, kPersonStrategist, &city->GetGarrison());
            strategist->SetBaseAbility(kAbilityIntelligence, c.strategist);
            strategist->RecalcAbilities();
            force->SetStrategist(strategist);
        }
        EXPECT_EQ(CGunshiPlanner(host, force).Start() != 0, c.starts) << c.what;
    }
}

TEST_F(PersonnelPlannersTest, TheStrategistPlannerAppointsTheBestAndLeavesABetterPresentOne)
{
    // Four weak officers bring the number up to the five that the planner asks for.
    for (int i = 0; i < 4; ++i)
        Officer(90, kAbilityIntelligence, 30);
    CPersonData* clever = Officer(90, kAbilityIntelligence, 90);
    CRecordingExecutors executors;
    Run(new CGunshiPlanner(host, force));
    ASSERT_EQ(executors.asked.size(), 1u);
    EXPECT_EQ(executors.asked[0].command, 13);
    EXPECT_EQ(executors.asked[0].person, ruler);
    EXPECT_EQ(executors.asked[0].target, clever);
}

// --- 爵位 ---

class ShakuiPlannerTest : public PersonnelPlannersTest {
protected:
    // A title open to a force without rank that raises neither troops nor
    // abilities.
    static CShakuiData* PlainTitle(int index)
    {
        CShakuiData* title = GetShakuiByIndex(index);
        title->Clear();
        title->SetIndex(index);
        title->SetValues(10000, 0, 0, CForceData::kNoRank, 10, 0, 0);
        return title;
    }
};

TEST_F(ShakuiPlannerTest, AFreeTitleGoesToAQualifyingOfficerThroughTheTitleExecutor)
{
    PlainTitle(10);
    CPersonData* officer = Officer(90, kAbilityLeadership, 70);
    Run(new CShakuiPlanner(host, force));
    EXPECT_EQ(officer->GetShakuiIndex(), 10);

    // The officer now holds title 10, so with a second free title this planner has to choose for a
    // man who already has one.
    PlainTitle(11);
    CShakuiPlanner planner(host, force);
    ASSERT_TRUE(planner.Start()) << "the candidate's own title joins the pool again";
    std::unique_ptr<CTask> executor(planner.CreateExecutor());
    EXPECT_NE(dynamic_cast<CShakuiExec*>(executor.get()), nullptr);
}

TEST_F(ShakuiPlannerTest, TheLeadersPhaseStopsAtLeadershipFiftyNine)
{
    PlainTitle(10);
    PlainTitle(11);
    force->SetFunds(0); // no phase for the plain titles
    struct Case {
        int leadership;
        bool granted;
    } const cases[] = {{59, false}, {60, true}};
    for (const Case& c : cases) {
        CPersonData* officer = Officer(90, kAbilityLeadership, c.leadership);
        CShakuiPlanner planner(host, force);
        ASSERT_TRUE(planner.Start());
        // Start succeeds in both passes, since a title and a candidate are there. The leadership
        // bar shows only here, where null means that nobody qualified.
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        EXPECT_EQ(executor != nullptr, c.granted) << "leadership " << c.leadership;
        // Cleared so that the next pass has no candidate but its own.
        officer->Clear();
    }
}

TEST_F(ShakuiPlannerTest, ALeaderWhoFallsShortOfTheLeadersTitlesIsOutOfTheMindsTitlesToo)
{
    PlainTitle(10);
    force->SetFunds(100000); // the phase of the plain titles is open
    CPersonData* officer = Officer(90, kAbilityLeadership, 59);
    // Intelligence 90 rules out a lack of it as the reason for the null below.
    officer->SetBaseAbility(kAbilityIntelligence, 90);
    officer->RecalcAbilities();
    CShakuiPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    std::unique_ptr<CTask> executor(planner.CreateExecutor());
    EXPECT_EQ(executor, nullptr) << "taken and turned away by the leaders' phase";
}

TEST_F(ShakuiPlannerTest, NoTitlesWithoutACandidate)
{
    PlainTitle(10);
    EXPECT_FALSE(CShakuiPlanner(host, force).Start()) << "the ruler alone";
}

TEST(ShakuiGrantClass, TitlesSplitIntoLeadersAndMindsByTheirIndex)
{
    // Class 1 takes in the leaders' titles and class 2 the minds': the linked tests below give
    // title 12 to a leader and title 8 to a man set aside for his intelligence. Several entries
    // sit on both sides of a change, such as 3 and 4, 7 and 8, or 67 and 68.
    const int cases[][2] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 1}, {16, 2}, {64, 2}, {67, 2},
        {68, 1}, {76, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TitleGrantClass(c[0]), c[1]) << "title " << c[0];
}

// A linked tool leaves a stationed officer's title in the pool, and it
// joins the pool again as a candidate's title: it is there twice. Unlinked,
// a held title is taken out first and comes back once.
TEST_F(ShakuiPlannerTest, AStationedCandidatesTitleIsTwiceInThePoolWhileLinked)
{
    CShakuiData* held = PlainTitle(12);
    PlainTitle(70); // the pool's last, which the linked planner drops
    Officer(90, kAbilityLeadership, 70)->SetShakui(12, true);
    for (bool linked : {false, true}) {
        const auto rules = HardRulesScope::While(linked);
        CShakuiPlanner planner(host, force);
        ASSERT_TRUE(planner.Start()) << linked;
        int copies = 0;
        // GetNext returns the entry and moves pos on, so the loop needs no step of its own.
        for (CGameDataList::Position pos = planner.GetPool().GetHeadPosition(); pos;)
            copies += CGameDataList::GetNext(pos) == held ? 1 : 0;
        EXPECT_EQ(copies, linked ? 2 : 1) << linked;
    }
}

// With a tool linked; title 70 is the pool's last, which the planner drops.
class LinkedShakuiPlannerTest : public ShakuiPlannerTest {
protected:
    void SetUp() override
    {
        ShakuiPlannerTest::SetUp();
        for (int index : {8, 12, 13, 70})
            PlainTitle(index);
    }
    // As a member it is built before SetUp runs and lives as long as the fixture, so the titles
    // and the planners both come under the linked rules.
    HardRulesScope rules;
};

TEST_F(LinkedShakuiPlannerTest, NoFreeTitleWhileThreeTimesThePayReachesTheFunds)
{
    Officer(90, kAbilityLeadership, 70);
    // Unlinked, the planner starts even at funds of 0, as the leadership test above shows. Here
    // the same funds keep it from starting.
    force->SetFunds(0);
    EXPECT_FALSE(CShakuiPlanner(host, force).Start());
    force->SetFunds(100000);
    EXPECT_TRUE(CShakuiPlanner(host, force).Start());
}

TEST_F(LinkedShakuiPlannerTest, LoyaltyBelowEightyLosesALeadersTitleAndUntitledBelowEightyFiveAreLeftOut)
{
    // Title 12 is a leader's title and is lost at loyalty 79, while 80 keeps it. Title 8 is not,
    // so its holder keeps it and stays a candidate even at 50. A man without a title, written as
    // -1, needs 85, and 84 leaves him out.
    const struct {
        int loyalty, title;
        bool keepsTitle, candidate;
    } cases[] = {{79, 12, false, false}, {80, 12, true, true}, {84, -1, true, false}, {85, -1, true, true},
        {50, 8, true, true}};
    for (const auto& c : cases) {
        CPersonData* officer = Officer(c.loyalty, kAbilityLeadership, 70);
        if (c.title >= 0)
            officer->SetShakui(c.title, true);
        CShakuiPlanner planner(host, force);
        // The result is not looked at, because some rows leave no candidate. What counts is what
        // Start did to the title and to the candidate list.
        planner.Start();
        EXPECT_EQ(officer->GetShakuiIndex() == c.title, c.keepsTitle || c.title < 0) << c.loyalty;
        EXPECT_EQ(planner.GetCandidates().Contains(officer), c.candidate) << c.loyalty;
        officer->Clear();
    }
}

TEST_F(LinkedShakuiPlannerTest, ALeaderWithEightMoreIntelligenceIsSetAsideForAMindsTitle)
{
    // Leadership is 60, so an intelligence of 68 is 8 more and leads to title 8, while 67 is only
    // 7 more and leads to title 12.
    const struct {
        int intelligence, title;
    } cases[] = {{68, 8}, {67, 12}};
    for (const auto& c : cases) {
        CPersonData* officer = Officer(90, kAbilityLeadership, 60);
        officer->SetBaseAbility(kAbilityIntelligence, c.intelligence);
        officer->RecalcAbilities();
        officer->SetBaseAbility(kAbilityPolitics, 70);
        officer->RecalcAbilities();
        CShakuiPlanner planner(host, force);
        ASSERT_TRUE(planner.Start());
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        ASSERT_NE(executor, nullptr);
        // The choice stands in the officer's spare word, as the title's typed id, once the
        // executor is made; the executor itself is not run here.
        EXPECT_EQ(officer->GetSpareWord(), static_cast<DWORD>(MakeTypedGameDataId(16, c.title)))
            << "intelligence " << c.intelligence;
        officer->Clear();
    }
}

// --- 褒獎 ---

TEST_F(PersonnelPlannersTest, RewardsCountOnePerHundredFundsAboveTwoThousandUpToTwenty)
{
    // The count is (funds - 2000) / 100, cut to a whole number and held at 20: 3050 gives 1050 /
    // 100 = 10, and 90000 would give 880.
    const int cases[][2] = {{2099, 0}, {2100, 1}, {3050, 10}, {4000, 20}, {90000, 20}};
    for (const auto& c : cases) {
        force->SetFunds(c[0]);
        CHoubiPlanner planner(host, force);
        EXPECT_EQ(planner.Start() != 0, c[1] > 0) << c[0];
        if (c[1] > 0) {
            EXPECT_EQ(planner.GetRewardCount(), c[1]) << c[0];
        }
    }
}

TEST_F(PersonnelPlannersTest, ARewardGoesToTheMostLoyalOfThoseNotYetRewarded)
{
    // Funds of 2100 pay for one reward of 100. The man at 98 has had his and the one at 100 is
    // passed over, so the one at 95 is next, and nothing is left for the man at 40.
    CPersonData* loyal = Officer(95);
    CPersonData* rewarded = Officer(98);
    rewarded->SetFlags(CPersonData::kFlagRewarded, true);
    Officer(100);
    CPersonData* doubtful = Officer(40);
    force->SetFunds(2100);
    const int before = doubtful->GetLoyalty();
    Run(new CHoubiPlanner(host, force));
    EXPECT_GT(loyal->GetLoyalty(), 95);
    EXPECT_EQ(doubtful->GetLoyalty(), before);
    EXPECT_EQ(force->GetFunds(), 2000);
}

// --- 授與 ---

TEST_F(PersonnelPlannersTest, AGreedyRulerOrACorpsNeverHandsOnAnItem)
{
    CPersonData* receiver = Officer(75);
    for (int i = 0; i < 4; ++i)
        Hold(50 + i, 10 + i, ruler);
    ruler->SetRighteousness(10);
    ruler->SetAmbition(5);
    CJuyoPlanner generous(host, force);
    ASSERT_TRUE(generous.Start());
    EXPECT_EQ(generous.GetReceiver(), receiver);
    // Start only picks the item; the ruler still holds it afterwards.
    EXPECT_TRUE(ruler->HasItem(generous.GetItem()));

    // The ruler's items and the receiver stay as they were, so these two values alone turn the
    // planner down.
    ruler->SetRighteousness(5);
    ruler->SetAmbition(11);
    EXPECT_FALSE(CJuyoPlanner(host, force).Start()) << "情義 5, 野心 11";

    ruler->SetRighteousness(10);
    CForceData* corps = NewForce(1, Officer(100), force);
    EXPECT_FALSE(CJuyoPlanner(host, corps).Start());
}

// --- 沒收 ---

TEST_F(PersonnelPlannersTest, ConfiscationTakesTheOnlyUntiedItemOrTheLessValuableOfTwo)
{
    CPersonData* holder = Officer(30);
    CItemData* cheap = Hold(50, 5, holder);
    CItemData* dear = Hold(51, 50, holder);
    CPersonData* tied = Officer(20);
    tied->SetPersonNumber(45); // item 5 is his own
    CItemData* own = Hold(5, 1, tied);
    CItemData* untied = Hold(52, 90, tied);
    // Installed before the planner is built, so its draw counter can show whether picking an item
    // used a roll.
    FixedRolls lastPick(99);
    CBosshuuPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    EXPECT_EQ(planner.GetHolders().GetHead(), tied) << "the least loyal first";
    EXPECT_EQ(planner.GetHolders().GetCount(), 2);
    {
        // The executor is dropped at the end of this block without being run, and the runs below
        // build planners of their own.
        const int draws = lastPick.draws;
        std::unique_ptr<CTask> made(planner.CreateExecutor());
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(lastPick.draws, draws) << "a single item is taken without a roll";
    }
    // The first run takes the item worth 90 from the man at loyalty 20, who is left with only his
    // own. The second run therefore comes to the man at 30 and takes the item worth 5, not the one
    // worth 50.
    Run(new CBosshuuPlanner(host, force)); // one try a turn
    EXPECT_FALSE(tied->HasItem(untied)) << "his only untied item, however dear";
    EXPECT_TRUE(tied->HasItem(own));
    Run(new CBosshuuPlanner(host, force));
    EXPECT_FALSE(holder->HasItem(cheap));
    EXPECT_TRUE(holder->HasItem(dear));
}

TEST_F(PersonnelPlannersTest, ConfiscationPassesOverLoyalOfficersAndTheRulersFamily)
{
    CPersonData* loyal = Officer(51);
    // Both men hold two items of the same worths, so their holdings make no difference. Loyalty 51
    // rules out the first, and the ruler's family id rules out the second even at loyalty 10.
    Hold(50, 5, loyal);
    Hold(51, 6, loyal);
    CPersonData* kin = Officer(10);
    ruler->SetFamilyId(7);
    kin->SetFamilyId(7);
    Hold(52, 5, kin);
    Hold(53, 6, kin);
    EXPECT_FALSE(CBosshuuPlanner(host, force).Start());
}

} // namespace

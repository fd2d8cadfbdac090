// The planners that put officers to work on persons and on idle time:
// search, recruitment, luring, the disposal of captives and idle officers.
#include <algorithm>
#include <vector>

#include "ai/EnranPlanner.h"
#include "ai/HoryoPlanner.h"
#include "ai/KanjinPlanner.h"
#include "ai/TansakuPlanner.h"
#include "ai/TouyouPlanner.h"
#include "commands/TansakuExec.h"
#include "tests/ai/AiWorld.h"
#include "tests/support/HardRulesScope.h"
#include "tests/ai/RecordingExecutors.h"
#include "world/records/BuildingData.h"

namespace {

constexpr DWORD kActed = 0x1000; // the person acted this turn

class SearchRecruitPlannersTest : public AiWorldTest {
protected:
    // The ruler is made too weak to serve as an envoy, since a test that counts actors would
    // otherwise find one more than the officers it added.
    void SetUp() override
    {
        AiWorldTest::SetUp();
        SetDay(540); // every one of these commands is due for force 0
        force = MakeForce(0);
        city = GetCityByIndex(0);
        ruler = force->GetLeader();
        // The ruler is nobody's envoy.
        ruler->SetBaseAbility(kAbilityIntelligence, 30);
        // Politics 30 lies below the 45 that the search and luring tests find to be the least for
        // an envoy.
        ruler->SetBaseAbility(kAbilityPolitics, 30);
        ruler->RecalcAbilities();
    }

    // Makes an available officer in the facility's garrison with one chosen ability; the others
    // keep the values NewPerson gives. Recalculation is needed before the planners can see the new
    // value.
    CPersonData* Officer(CChiikiBuildingData* at, int ability, int value)
    {
        CPersonData* person = NewPerson(m_next++, kPersonOfficer, &at->GetGarrison());
        person->SetBaseAbility(ability, value);
        person->RecalcAbilities();
        return person;
    }
    // Both marks are kept in the main force's word, so a corps passed here marks its main force.
    // The word is read, changed and written back, which leaves the rest of it, such as a policy
    // set earlier, as it was.
    static void Mark(CForceData* f, bool restrained, bool shielded)
    {
        CPolicyWord word(f->GetMainForce()->GetSpareWord());
        word.SetRestrained(restrained);
        word.SetForceFlag(shielded);
        f->GetMainForce()->SetSpareWord(word.GetWord());
    }

    CForceData* force = nullptr;
    CCityData* city = nullptr;
    CPersonData* ruler = nullptr;
    // As a member, the recorder is installed for the whole test, so the planners' requests end in
    // this list and no real command is carried out.
    CRecordingExecutors executors;

private:
    // Counting starts at 200, clear of the fixed person indexes from 300 and 400 that the tests
    // use.
    int m_next = 200;
};

// --- 探索 ---

TEST_F(SearchRecruitPlannersTest, SearchHasNoTargetInAWorldWithoutHiddenPersons)
{
    // Able officers are present, so the failed start can only come from the lack of a target.
    for (int i = 0; i < 5; ++i)
        Officer(city, kAbilityPolitics, 90);
    EXPECT_FALSE(CTansakuPlanner(host, force).Start());

    NewPerson(400, kPersonHidden, &city->GetGarrison());
    CTansakuPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    EXPECT_TRUE(planner.GetTargets().Contains(city));
}

TEST_F(SearchRecruitPlannersTest, SearchSendsTheBestPoliticianOfFortyFiveOrMoreOnePerFacility)
{
    // One hidden person in the city is enough for the fort to become a target too, although nobody
    // is hidden there.
    NewPerson(400, kPersonHidden, &city->GetGarrison());
    CBuildingData* fort = NewBuilding(0, 7, force, city, 3, 3);
    // With politics 50 this officer would qualify, but the fort is only a target here and sends
    // nobody.
    Officer(fort, kAbilityPolitics, 50);
    Officer(city, kAbilityPolitics, 44);
    CPersonData* good = Officer(city, kAbilityPolitics, 60);
    CPersonData* best = Officer(city, kAbilityPolitics, 80);
    CTansakuPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    ASSERT_EQ(planner.GetTargets().GetCount(), 2) << "the city and the manned fort";
    ASSERT_EQ(planner.GetActors().GetCount(), 2) << "only the city sends, only from 45";
    // The planner above serves to inspect the lists; a new one goes through the host to see what
    // is really asked for.
    host->Give(new CTansakuPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    // Requests without a parent come from temporary executors built for estimates, so they are
    // left out before counting.
    std::vector<CRecordingExecutors::Request> run;
    for (const auto& request : executors.asked)
        if (request.withParent)
            run.push_back(request);
    ASSERT_EQ(run.size(), 2u);
    // The best politician is paired with the first target, the city, and the next best with the
    // fort. The officer with 44 and the ruler with 30 are not used even though a target might need
    // them.
    EXPECT_EQ(run[0].command, 23);
    EXPECT_EQ(run[0].person, best);
    EXPECT_EQ(run[0].target, city);
    EXPECT_EQ(run[1].person, good);
    EXPECT_EQ(run[1].target, fort);
}

// A search whose executor cannot run is a pair as any other: the executor
// proper refuses it and the try is spent.
TEST_F(SearchRecruitPlannersTest, ASearchForeseenToFindNothingIsNoPairAnyOtherIsTriedEvenWhenItCannotRun)
{
    NewPerson(400, kPersonHidden, &city->GetGarrison());
    Officer(city, kAbilityPolitics, 80);
    // There is one envoy and one target, so a case gives one try or none. Forecast 3 amounts to a
    // chance of 0 and drops the pair. Forecast 1 and the undecided -1 keep it, and so does an
    // executor that cannot run, whose estimate falls back on the chance of 40.
    const struct {
        bool runs;
        int forecast;
        bool tried;
    } cases[] = {{true, 3, false}, {true, 1, true}, {true, -1, true}, {false, -1, true}};
    for (const auto& c : cases) {
        executors.canRun = c.runs;
        executors.forecast = c.forecast;
        // The recorder keeps requests from one run to the next, so the list is emptied to count
        // this case alone.
        executors.asked.clear();
        host->Give(new CTansakuPlanner(host, force));
        ASSERT_GT(host->RunToEnd(), 0);
        int tried = 0;
        for (const auto& request : executors.asked)
            tried += request.withParent ? 1 : 0;
        EXPECT_EQ(tried, c.tried ? 1 : 0) << "runs " << c.runs << ", forecast " << c.forecast;
    }
}

// --- 登庸 and 延攬 ---

TEST_F(SearchRecruitPlannersTest, RecruitmentTakesFreePersonsOnOwnOrUnownedLandAndCaptivesHeldHere)
{
    CForceData* other = MakeForce(1);
    CCityData* otherCity = GetCityByIndex(1);
    // A city without an owner, to set land that belongs to nobody apart from land held by another
    // force.
    CCityData* wild = NewCity(2, nullptr, 6, 6);
    CPersonData* freeHere = NewPerson(300, kPersonFree, &city->GetGarrison());
    CPersonData* freeThere = NewPerson(301, kPersonFree, &otherCity->GetGarrison());
    CPersonData* freeWild = NewPerson(302, kPersonFree, &wild->GetGarrison());
    CPersonData* heldHere = NewPerson(303, kPersonCaptive, &city->GetGarrison());
    CPersonData* heldThere = NewPerson(304, kPersonCaptive, &otherCity->GetGarrison());
    EXPECT_TRUE(CTouyouPlanner::IsRecruitTarget(force, freeHere));
    EXPECT_FALSE(CTouyouPlanner::IsRecruitTarget(force, freeThere));
    EXPECT_TRUE(CTouyouPlanner::IsRecruitTarget(force, freeWild));
    EXPECT_TRUE(CTouyouPlanner::IsRecruitTarget(force, heldHere));
    // A captive counts only where the asking force holds him, while a free person may also stand
    // on unowned land.
    EXPECT_FALSE(CTouyouPlanner::IsRecruitTarget(force, heldThere));
    // The person refused to force 0 is accepted for force 1, so the answer depends on who asks.
    EXPECT_TRUE(CTouyouPlanner::IsRecruitTarget(other, freeThere));
}

// A linked tool without its compatibility option leaves recruitment to
// free officers who stand out and are less than 20 from the ruler: no
// captive, however suited.
TEST_F(SearchRecruitPlannersTest, WithALinkedToolRecruitmentTakesOnlyFreeOfficersWhoStandOutAndSuitTheRuler)
{
    Officer(city, kAbilityPolitics, 80);
    // With the ruler at 0, a person's compatibility is also the distance from the ruler: 19 is
    // just under the limit of 20, and 20 is just outside.
    ruler->SetCompatibility(0);
    // The other abilities are kept at 30, so intelligence alone decides whether the person stands
    // out.
    auto person = [this](int index, int status, int intelligence, int compatibility) {
        CPersonData* person = NewPerson(index, status, &city->GetGarrison(), 30, 30);
        person->SetBaseAbility(kAbilityIntelligence, intelligence);
        person->SetBaseAbility(kAbilityPolitics, 30);
        person->RecalcAbilities();
        person->SetCompatibility(compatibility);
        return person;
    };
    // The other three each differ from this one in a single decisive point: far by one step of
    // distance, plain by one point of intelligence at the best possible distance, and captive by
    // status alone.
    CPersonData* suited = person(300, kPersonFree, 65, 19);
    CPersonData* far = person(301, kPersonFree, 65, 20);
    CPersonData* plain = person(302, kPersonFree, 64, 0);
    CPersonData* captive = person(303, kPersonCaptive, 65, 19);
    const struct {
        bool linked;
        bool option;
        bool suitedKept, farKept, plainKept, captiveKept;
    } cases[] = {{false, false, true, true, true, true}, {true, false, true, false, false, false},
        {true, true, true, true, true, true}};
    for (const auto& c : cases) {
        // The scope lasts until the end of the loop body, and the planner is made and started
        // inside it. When c.linked is false there is no scope to set an option on.
        auto rules = HardRulesScope::While(c.linked);
        if (rules)
            rules->Option(hard::kCompatibilityMatters, c.option);
        CTouyouPlanner planner(host, force);
        ASSERT_TRUE(planner.Start()) << c.linked << " " << c.option;
        EXPECT_EQ(planner.GetTargets().Contains(suited), c.suitedKept) << c.linked << " " << c.option;
        EXPECT_EQ(planner.GetTargets().Contains(far), c.farKept) << c.linked << " " << c.option;
        EXPECT_EQ(planner.GetTargets().Contains(plain), c.plainKept) << c.linked << " " << c.option;
        EXPECT_EQ(planner.GetTargets().Contains(captive), c.captiveKept) << c.linked << " " << c.option;
    }
}

TEST_F(SearchRecruitPlannersTest, ARestrainedForceRecruitsInHalfItsTurnsAndLuresAShieldedTargetInAQuarterOfTheRest)
{
    Officer(city, kAbilityPolitics, 80);
    NewPerson(300, kPersonFree, &city->GetGarrison());
    CForceData* target = MakeForce(1);
    // Loyalty 60 makes this officer open to luring, so a turn without a lure comes from the rolls
    // and not from a missing target.
    Officer(GetCityByIndex(1), kAbilityPolitics, 50)->SetLoyalty(60);
    force->SetFriendshipWith(target, 10);
    SetPolicyKind(force, CPolicyWord::kPolicyForce, target->GetIndex());
    Mark(force, true, false);
    Mark(target, false, true);
    int recruits = 0;
    int lures = 0;
    for (int turn = 0; turn < 1000; ++turn) {
        // A seed taken from the turn number makes the thousand turns differ from one another but
        // repeat exactly from run to run.
        game_srand(turn * 7919 + 1);
        recruits += CTouyouPlanner(host, force).Start() ? 1 : 0;
        lures += CEnranPlanner(host, force).Start() ? 1 : 0;
    }
    EXPECT_NEAR(recruits, 500, 40);
    // Half the turns pass the restraint and a quarter of those pass the shield: 1000 / 2 / 4 =
    // 125.
    EXPECT_NEAR(lures, 125, 40);
}

TEST_F(SearchRecruitPlannersTest, LuringCourtsTheLeastLoyalOfficersOfNinetyOrLessOfThePolicyTarget)
{
    Officer(city, kAbilityPolitics, 80);
    Officer(city, kAbilityPolitics, 44);
    CForceData* target = MakeForce(1);
    CCityData* there = GetCityByIndex(1);
    CPersonData* loyal = Officer(there, kAbilityWar, 50);
    // 91 is one above the limit and 90, given to fair below, is the last value still courted.
    loyal->SetLoyalty(91);
    CPersonData* wavering = Officer(there, kAbilityWar, 50);
    wavering->SetLoyalty(40);
    CPersonData* fair = Officer(there, kAbilityWar, 50);
    fair->SetLoyalty(90);
    for (CPersonData* p : {loyal, wavering, fair})
        p->SetLoyaltyTo(100, force); // open to the force's offers
    force->SetFriendshipWith(target, 10);
    SetPolicyKind(force, CPolicyWord::kPolicyForce, target->GetIndex());
    CEnranPlanner planner(host, force);
    ASSERT_TRUE(planner.Start());
    ASSERT_EQ(planner.GetTargets().GetCount(), 2);
    // The list runs from the least loyal upwards, 40 before 90, so the first tries go to the
    // officers easiest to win.
    EXPECT_EQ(planner.GetTargets().GetHead(), wavering);
    EXPECT_EQ(planner.GetTargets().GetTail(), fair);
    EXPECT_EQ(planner.GetActors().GetCount(), 1) << "politics 45 or more";

    host->Give(new CEnranPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    int run = 0;
    // The command is checked on estimates as well as real tries, but only requests with a parent
    // count as runs.
    for (const auto& request : executors.asked) {
        EXPECT_EQ(request.command, 56) << "the recruit executor under its own command";
        run += request.withParent ? 1 : 0;
    }
    // Two officers could be courted, but the single envoy of politics 45 or more limits the run to
    // one.
    EXPECT_EQ(run, 1) << "one envoy";
}

// --- 俘虜 ---

class HoryoPlannerTest : public SearchRecruitPlannersTest {
protected:
    // The ruler set up by the base class is too weak for these tests; politics 90 lets a captive's
    // own loyalty decide whether he can be won. Compatibility 0 again makes a captive's value
    // equal to the distance.
    void SetUp() override
    {
        SearchRecruitPlannersTest::SetUp();
        ruler->SetBaseAbility(kAbilityPolitics, 90);
        ruler->RecalcAbilities();
        ruler->SetCompatibility(0);
        enemy = MakeForce(1);
    }
    // A captive of the enemy held in city 0, whom the ruler can or cannot
    // win over.
    CPersonData* Captive(int index, bool recruitable, int ability = 50)
    {
        CPersonData* captive = NewPerson(index, kPersonCaptive, &city->GetGarrison(), ability, ability);
        // The friendship that decides a captive's fate is the one with his home force, so he must
        // belong to the enemy whose friendship the tests change.
        captive->SetHomeCorps(enemy);
        captive->SetLoyalty(recruitable ? 10 : 100);
        captive->SetLoyaltyTo(recruitable ? 100 : 0, force);
        captive->SetCompatibility(75); // as far from the ruler as can be
        return captive;
    }
    void Friendship(int value) { force->SetFriendshipWith(enemy, value); }

    CForceData* enemy = nullptr;
};

TEST_F(HoryoPlannerTest, CaptivesGoToTheListsByRecruitabilityFriendshipAbilityAndCloseness)
{
    // A captive who can be won stays from friendship 10 up and is executed below it. For the
    // others 60 or more means exile, 40 to 59 no change, and below 40 execution, unless an ability
    // reaches 90 or the distance from the ruler is 40 or less. The rows stand on both sides of
    // each limit.
    const struct {
        bool recruitable;
        int friendship;
        int ability;
        int compatibility;
        bool executed;
        bool exiled;
    } cases[] = {
        {true, 10, 50, 75, false, false}, // left for recruitment
        {true, 9, 50, 75, true, false},
        {false, 60, 50, 75, false, true},
        {false, 59, 50, 75, false, false}, // neutral: stays a captive
        {false, 40, 50, 75, false, false},
        {false, 39, 50, 75, true, false},
        {false, 0, 90, 75, false, false}, // too able to execute
        {false, 0, 89, 75, true, false},
        {false, 0, 50, 40, false, false}, // close to the ruler
        {false, 0, 50, 41, true, false},
    };
    int index = 300;
    for (const auto& c : cases) {
        // A new index for each case, because the earlier captives leave the garrison but keep
        // their person slots.
        CPersonData* captive = Captive(index++, c.recruitable, c.ability);
        captive->SetCompatibility(c.compatibility);
        ASSERT_EQ(GetRecruitChance(ruler, captive) >= 1, c.recruitable) << "fixture";
        Friendship(c.friendship);
        CHoryoPlanner planner(host, force);
        // The result is not checked, since several cases rightly leave both lists empty.
        planner.Start();
        EXPECT_EQ(planner.GetExecutionList().Contains(captive), c.executed)
            << "friendship " << c.friendship << " ability " << c.ability << " compatibility " << c.compatibility;
        EXPECT_EQ(planner.GetExileList().Contains(captive), c.exiled) << "friendship " << c.friendship;
        city->GetGarrison().RemoveCaptive(captive); // out of the next cases
    }
}

TEST_F(HoryoPlannerTest, ExecutionIsAFourPercentRollAgainstAComputerForceFortyAgainstThePlayerNoneFromFriendshipForty)
{
    const struct {
        bool player;
        int friendship;
        int roll;
        bool executes;
    } cases[] = {
        {false, 0, 3, true},
        {false, 0, 4, false},
        {true, 0, 39, true},
        {true, 0, 40, false},
        {true, 39, 0, true},
        {true, 40, 0, false},
        {false, 40, 0, false},
    };
    // This captive cannot be won, has ability 50 and is as far from the ruler as possible, so
    // below friendship 40 nothing but the roll can spare him.
    CPersonData* captive = Captive(300, false);
    for (const auto& c : cases) {
        enemy->SetPlayerControlled(c.player);
        Friendship(c.friendship);
        CHoryoPlanner planner(host, force);
        planner.Start();
        executors.asked.clear();
        // The fixed roll begins after Start, so it governs the decision in CreateExecutor and not
        // the building of the lists. A roll succeeds when it is below the percentage: 3 passes
        // against 4 and 4 fails; 39 passes against 40 and 40 fails.
        FixedRolls rolls(c.roll);
        // Called directly and not through the host, so no task takes over the result and the test
        // deletes it. Deleting null does nothing when the roll has failed.
        CTask* executor = planner.CreateExecutor();
        EXPECT_EQ(executor != nullptr, c.executes)
            << (c.player ? "player" : "computer") << " friendship " << c.friendship << " roll " << c.roll;
        if (executor) {
            EXPECT_EQ(executors.asked.back().command, 18);
            EXPECT_EQ(executors.asked.back().target, captive);
            EXPECT_EQ(executors.asked.back().person, force->GetLeader());
        }
        delete executor;
    }
}

TEST_F(HoryoPlannerTest, ExileIsAFairCoinForACaptiveOfAFriend)
{
    CPersonData* captive = Captive(300, false);
    // 80 is above the 60 from which a captive is exiled, so Start must succeed for both rolls.
    Friendship(80);
    for (int roll : {49, 50}) {
        CHoryoPlanner planner(host, force);
        ASSERT_TRUE(planner.Start());
        FixedRolls rolls(roll);
        CTask* executor = planner.CreateExecutor();
        // The chance is 50 percent: 49 is below it and exiles, 50 does not.
        EXPECT_EQ(executor != nullptr, roll < 50);
        if (executor) {
            EXPECT_EQ(executors.asked.back().command, 19);
            EXPECT_EQ(executors.asked.back().target, captive);
        }
        delete executor;
    }
}

// --- 閒人 ---

TEST_F(SearchRecruitPlannersTest, IdleOfficersWhereNoDrillIsPossibleKeepTheBestLeaderHomeAndSearchOneByOne)
{
    city->GetGarrison().SetMorale(100); // nothing to drill
    CPersonData* leader = Officer(city, kAbilityLeadership, 95);
    CPersonData* a = Officer(city, kAbilityWar, 80);
    CPersonData* b = Officer(city, kAbilityWar, 60);
    // While the ruler is busy the city is in use: every idle officer goes.
    ruler->SetFlags(kActed, true);
    CKanjinPlanner busyCase(host, force);
    ASSERT_TRUE(busyCase.Start());
    // PrepareTry picks the persons of the next try, so it must follow Start and come before the
    // persons are read.
    ASSERT_TRUE(busyCase.PrepareTry());
    EXPECT_EQ(busyCase.GetCurrentPersons().GetCount(), 3) << "someone is busy: all go";

    // With the ruler free again nobody in the city is busy, so one of the four idle persons stays
    // behind.
    ruler->SetFlags(kActed, false);
    host->Give(new CKanjinPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    std::vector<CGameData*> searchers;
    for (const auto& request : executors.asked) {
        EXPECT_EQ(request.command, 23);
        // Searching goes one person at a time, unlike drilling, so three searchers mean three
        // requests for the same city.
        EXPECT_EQ(request.persons, 1);
        EXPECT_EQ(request.target, city);
        searchers.push_back(request.person);
    }
    // The three are a, b and the ruler; the officer with leadership 95 is the one kept home.
    EXPECT_EQ(searchers.size(), 3u) << "all but the best leader";
    EXPECT_EQ(std::count(searchers.begin(), searchers.end(), leader), 0);
    EXPECT_EQ(std::count(searchers.begin(), searchers.end(), a), 1);
    EXPECT_EQ(std::count(searchers.begin(), searchers.end(), b), 1);
}

TEST_F(SearchRecruitPlannersTest, IdleOfficersDrillFiveAtATimeWhereTheGarrisonCanTrain)
{
    city->GetGarrison().SetMorale(50);
    // Six officers and the ruler make seven idle persons, which gives one group of five and one of
    // two. War rises from 40 to 45, so the strongest go into the first group.
    for (int i = 0; i < 6; ++i)
        Officer(city, kAbilityWar, 40 + i);
    host->Give(new CKanjinPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    ASSERT_GE(executors.asked.size(), 2u);
    EXPECT_EQ(executors.asked[0].command, 5);
    EXPECT_EQ(executors.asked[0].persons, 5);
    EXPECT_EQ(executors.asked[1].persons, 2) << "the ruler and the weakest";
}

TEST_F(SearchRecruitPlannersTest, IdleOfficersStopAtTheFirstFacilityWithoutAnAvailableOfficer)
{
    city->GetGarrison().SetMorale(100);
    CBuildingData* fort = NewBuilding(0, 7, force, city, 3, 3);
    fort->GetGarrison().SetMorale(100);
    // The fort has two idle officers who could search, so an empty result shows that the planner
    // never got past the city.
    Officer(fort, kAbilityWar, 50);
    Officer(fort, kAbilityWar, 50);
    ruler->SetFlags(kActed, true);
    host->Give(new CKanjinPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    EXPECT_TRUE(executors.asked.empty()) << "the city comes first and has nobody available";

    // With a second idle officer in the city, one of them searches there and
    // the planner goes on to the fort.
    ruler->SetFlags(kActed, false);
    // Now the ruler and this officer are both idle: one stays and the other searches, and having
    // found someone here the planner can move on.
    Officer(city, kAbilityWar, 50);
    host->Give(new CKanjinPlanner(host, force));
    ASSERT_GT(host->RunToEnd(), 0);
    // The search in the city is recorded as well, so the requests are scanned for one aimed at the
    // fort, whatever its place in the list.
    bool fortSearched = false;
    for (const auto& request : executors.asked)
        fortSearched = fortSearched || request.target == fort;
    EXPECT_TRUE(fortSearched);
}

} // namespace

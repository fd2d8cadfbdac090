// The diplomacy planners: what a force can spare as a gift and to whom it
// gives, whom it urges to surrender, when it asks its captives back, and
// which third force it asks to attack.
#include <memory>
#include <vector>

#include "ai/HenkanPlanner.h"
#include "ai/KankokuPlanner.h"
#include "ai/YouseiPlanner.h"
#include "ai/ZouteiPlanner.h"
#include "commands/GaikouExec.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"

namespace {

// Force 0's city 0 at the top left; force 1's city 1 right of it borders
// it; force 2's city 2 right of that borders force 1 only.
class DiplomacyPlannersTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        SetDay(540); // every diplomatic command is due for force 0
        own = MakeForce(0);
        neighbour = MakeForce(1);
        third = MakeForce(2);
        ShapeRegion(0, 0, 0);
        ShapeRegion(1, 5, 0);
        ShapeRegion(2, 10, 0);
        GetCityByIndex(1)->MoveToSquareXY(7, 1);
        GetCityByIndex(2)->MoveToSquareXY(12, 1);
        InvalidateAllMapCaches();
        Points(own, 50);
    }
    static void Points(CForceData* force, int points)
    {
        CPolicyWord word(force->GetSpareWord());
        word.SetRankingPoints(points);
        force->SetSpareWord(word.GetWord());
    }
    static void Restrain(CForceData* force)
    {
        CPolicyWord word(force->GetSpareWord());
        word.SetRestrained(true);
        force->SetSpareWord(word.GetWord());
    }
    // Runs the planner to its end: the executors it started.
    std::vector<CRecordingExecutors::Request> RunPlanner(CTask* planner)
    {
        executors.asked.clear();
        host->Give(planner);
        EXPECT_GT(host->RunToEnd(), 0);
        std::vector<CRecordingExecutors::Request> started;
        for (const auto& request : executors.asked)
            if (request.withParent)
                started.push_back(request);
        return started;
    }
    // The other force's friendship toward force 0.
    void Likes(CForceData* other, int value) { other->SetFriendshipByIndex(own->GetIndex(), value); }
    CPersonData* Envoy(int politics = 80, int intelligence = 80)
    {
        CPersonData* person = NewPerson(m_next++, kPersonOfficer, &GetCityByIndex(0)->GetGarrison());
        person->SetBaseAbility(kAbilityPolitics, politics);
        person->SetBaseAbility(kAbilityIntelligence, intelligence);
        person->RecalcAbilities();
        return person;
    }

    CForceData* own = nullptr;
    CForceData* neighbour = nullptr;
    CForceData* third = nullptr;
    CRecordingExecutors executors;

private:
    int m_next = 200;
};

// --- 贈與 ---

TEST_F(DiplomacyPlannersTest, AGiftIsHalfTheSpareFundsFromAThousandOrHalfTheSpareProvisionsWhenFundsGiveLessThanATenth)
{
    const int pay = own->GetCorpsSalaryUntilSeasonEnd();
    const int use = own->GetCorpsProvisionsUntilSummerEnd() * 3 / 2;
    const struct {
        int funds;
        int provisions;
        int giftFunds;
        int giftProvisions;
    } cases[] = {
        {pay + 3999, 0, 0, 0}, // 999 to spare
        {pay + 4000, 0, 1000, 0}, {pay + 1000000, 0, 10000, 0}, // never above 10,000
        {pay, use + 30000, 0, 10000}, {pay + 3999, use + 30000, 0, 10000}, // 999 is below a tenth of 10,000
        {pay + 4000, use + 30000, 1000, 0}, {pay, use + 29999, 0, 0}, // 9,999 provisions are too few
    };
    for (const auto& c : cases) {
        CSupplyAmounts budget;
        budget.Set(c.funds, c.provisions, 0, nullptr);
        CSupplyAmounts gift;
        const bool given = CZouteiPlanner::ComputeGift(own, budget, gift, true);
        EXPECT_EQ(gift.GetFunds(), c.giftFunds) << c.funds - pay << " funds to spare";
        EXPECT_EQ(gift.GetProvisions(), c.giftProvisions) << c.provisions - use << " provisions to spare";
        EXPECT_EQ(given, c.giftFunds + c.giftProvisions > 0);
        EXPECT_EQ(budget.GetFunds(), c.funds - c.giftFunds) << "taken from the budget";
    }
}

TEST_F(DiplomacyPlannersTest, GiftsGoOnlyToStrongerNeighboursOnCoolOrNeutralTermsOrFromACoalitionMemberToItsLeader)
{
    Envoy();
    own->SetFunds(own->GetCorpsSalaryUntilSeasonEnd() + 30000);
    const struct {
        int points;
        int likes;
        bool leader;
        bool target;
    } cases[] = {
        {51, 20, false, true},
        {51, 59, false, true},
        {51, 19, false, false},
        {51, 60, false, false},
        {50, 40, false, false}, // not stronger
        {51, 90, true, true},
        {50, 90, true, false},
    };
    for (const auto& c : cases) {
        Points(neighbour, c.points);
        Likes(neighbour, c.likes);
        own->SetCoalitionMember(c.leader);
        neighbour->SetCoalitionLeader(c.leader);
        CZouteiPlanner planner(host, own);
        EXPECT_EQ(planner.Start() != 0, c.target) << c.points << " points, liking " << c.likes;
        EXPECT_FALSE(planner.GetTargets().Contains(third)) << "not a neighbour";
    }
}

TEST_F(DiplomacyPlannersTest, AGiftIsOfferedByAnEnvoyAndTakenFromTheBudget)
{
    Envoy();
    own->SetFunds(own->GetCorpsSalaryUntilSeasonEnd() + 4000);
    // The envoy is weighed by a gift as large as the neighbour could spare.
    neighbour->SetFunds(neighbour->GetCorpsSalaryUntilSeasonEnd() + 22000);
    Points(neighbour, 60);
    Likes(neighbour, 30);
    const auto gifts = RunPlanner(new CZouteiPlanner(host, own));
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].command, 33);
    EXPECT_EQ(gifts[0].target, neighbour);
    EXPECT_EQ(gifts[0].amount, 1000);
}

// An empty-handed visit is previewed: a certain, likely or hopeless one
// gives 100, 50 or 0; else (the commands' own executor sends no envoy
// without a gift) the chance of the gift the target itself could spare.
// The key is the chance of the empty-handed visit.
TEST_F(DiplomacyPlannersTest, AnEnvoyIsWeighedByTheEmptyHandedPreviewOrElseByTheGiftTheTargetCouldSpare)
{
    struct Probe : CZouteiPlanner {
        using CZouteiPlanner::CZouteiPlanner;
        using CZouteiPlanner::Estimate;
    };
    CPersonData* envoy = Envoy();
    neighbour->SetFunds(neighbour->GetCorpsSalaryUntilSeasonEnd() + 22000);
    CSupplyAmounts spare;
    spare.Set(CZouteiPlanner::kMostGift, 0, 0, nullptr);
    const int chance = GetZouteiChance(envoy, neighbour, spare);
    const int emptyHanded = GetZouteiChance(envoy, neighbour, CSupplyAmounts());
    ASSERT_GT(chance, emptyHanded);
    ASSERT_LT(chance, 100);
    const struct {
        bool runs;
        int forecast;
        int estimate;
    } cases[] = {{false, -1, chance}, {true, 0, chance}, {true, 1, 100}, {true, 2, 50}, {true, 3, 0}};
    for (const auto& c : cases) {
        executors.canRun = c.runs;
        executors.forecast = c.forecast;
        int key = -1;
        EXPECT_EQ(Probe(host, own).Estimate(envoy, neighbour, key), c.estimate) << "forecast " << c.forecast;
        EXPECT_EQ(key, emptyHanded);
    }
    IPlannerExecutors* recording = SetPlannerExecutors(nullptr);
    int key = -1;
    EXPECT_EQ(Probe(host, own).Estimate(envoy, neighbour, key), chance) << "with the commands' own executor";
    SetPlannerExecutors(recording);
}

// --- 勸降 ---

TEST_F(DiplomacyPlannersTest, SurrenderIsUrgedOnlyOnWeakerNeighboursOnHostileOrCoolTermsAndNeverWhenRestrained)
{
    Envoy();
    const struct {
        int points;
        int likes;
        bool target;
    } cases[] = {{49, 0, true}, {49, 39, true}, {49, 40, false}, {50, 0, false}};
    for (const auto& c : cases) {
        Points(neighbour, c.points);
        Likes(neighbour, c.likes);
        EXPECT_EQ(CKankokuPlanner(host, own).Start() != 0, c.target) << c.points << " points, liking " << c.likes;
    }
    Points(neighbour, 10);
    Likes(neighbour, 0);
    Restrain(own);
    EXPECT_FALSE(CKankokuPlanner(host, own).Start());
}

// An envoy whose executor cannot run is weighed by the chance as for an
// open forecast; the executor proper then refuses and the try is spent.
TEST_F(DiplomacyPlannersTest, AnUrgeToSurrenderThatCannotRunIsWeighedByItsChance)
{
    CPersonData* envoy = Envoy();
    Points(neighbour, 10);
    Likes(neighbour, 0);
    executors.canRun = false;
    for (const int chance : {32, 33}) {
        executors.chance = chance;
        CKankokuPlanner planner(host, own);
        ASSERT_TRUE(planner.Start());
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        EXPECT_EQ(executor != nullptr, chance >= 33) << "chance " << chance;
        EXPECT_EQ(planner.GetActors().Contains(envoy), chance < 33);
    }
}

TEST_F(DiplomacyPlannersTest, TheWeakestNeighbourIsUrgedFirst)
{
    Envoy();
    CForceData* below = MakeForce(3);
    ShapeRegion(3, 0, 3);
    GetCityByIndex(3)->MoveToSquareXY(2, 4);
    InvalidateAllMapCaches();
    Points(neighbour, 30);
    Points(below, 20);
    Likes(neighbour, 10);
    Likes(below, 10);
    CKankokuPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    ASSERT_EQ(planner.GetTargets().GetCount(), 2);
    EXPECT_EQ(planner.GetTargets().GetHead(), below);
}

// --- 交還 ---

TEST_F(DiplomacyPlannersTest, ARestrainedForceStillAsksForItsCapturedOfficers)
{
    Envoy();
    CPersonData* captive = NewPerson(300, kPersonCaptive, &GetCityByIndex(1)->GetGarrison());
    captive->SetHomeCorps(own);
    Restrain(own);
    CHenkanPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    EXPECT_TRUE(planner.GetTargets().Contains(captive));
    EXPECT_EQ(CHenkanPlanner::GetCaptor(captive), neighbour);
}

// Without a forecast to read (here: the executor cannot run) a captive is
// asked back when the captor, holding none of ours, trusts us and asks
// nothing; a captor who would ask what we cannot give is not asked.
TEST_F(DiplomacyPlannersTest, WithoutAForecastACaptiveIsAskedBackOnlyWhenBothSidesWouldSettle)
{
    Envoy();
    CPersonData* captive = NewPerson(300, kPersonCaptive, &GetCityByIndex(1)->GetGarrison());
    captive->SetHomeCorps(own);
    own->SetFunds(0);
    executors.canRun = false;
    for (const int friendship : {79, 80}) {
        own->SetFriendshipWith(neighbour, friendship);
        CHenkanPlanner planner(host, own);
        ASSERT_TRUE(planner.Start());
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        EXPECT_EQ(executor != nullptr, friendship >= 80) << "friendship " << friendship;
    }
}

// --- 請求 ---

// Force 1 is the policy's target; force 2, on friendly terms with force 0
// and hostile to force 1, borders force 1's city, a strong frontier city.
TEST_F(DiplomacyPlannersTest, AThirdForceBorderingTheTargetsFrontierCityIsAskedToAttackIt)
{
    Envoy(80, 60);
    CCityData* frontier = GetCityByIndex(1);
    frontier->SetTroops(12000, 0);
    own->SetFriendshipWith(neighbour, 10);
    SetPolicyKind(own, CPolicyWord::kPolicyForce, neighbour->GetIndex());
    Likes(third, 60);
    third->SetFriendshipWith(neighbour, 10);
    third->SetProvisions(5000);
    ASSERT_TRUE(IsFrontierFacilityOf(neighbour, frontier)) << "fixture";
    // A request whose executor cannot run is weighed by its chance too.
    for (const bool runs : {true, false}) {
        executors.canRun = runs;
        const auto requests = RunPlanner(new CYouseiPlanner(host, own));
        ASSERT_EQ(requests.size(), 1u) << "runs " << runs;
        EXPECT_EQ(requests[0].command, 34);
        EXPECT_EQ(requests[0].target, third);
        EXPECT_EQ(requests[0].other, frontier);
    }
}

} // namespace

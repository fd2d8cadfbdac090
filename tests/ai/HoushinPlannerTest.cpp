// The policy planner: delegated corps, when a policy is reviewed, and the
// policy a computer force chooses from its neighbours and its cities.
#include "ai/HoushinPlanner.h"

#include <limits>

#include "tests/ai/AiWorld.h"

namespace {

// Builds a small map, runs the policy planner for one force and reads the chosen kind and target
// back from that force's records. The policy tests set up forces, borders and friendships first,
// because a pass decides from the world as it stands. Other tests ask the planner or the
// development figure directly, without a pass.
class HoushinPlannerTest : public AiMapWorldTest {
protected:
    // Forces 0 and 1 whose cities border each other.
    void TwoNeighbours()
    {
        MakeForce(0);
        MakeForce(1);
        // The two regions start five columns apart in the same row, which makes them touch; forces
        // alone, without this shaping, are not neighbours.
        ShapeRegion(0, 0, 3);
        ShapeRegion(1, 5, 3);
    }
    static void RunPolicyPass(CForceData* force)
    {
        // There is no host task, so the steps are run by hand. Each pass gets a new planner, and a
        // second pass builds on what the first left in the records.
        CHoushinPlanner planner(static_cast<CTask*>(nullptr), force);
        planner.RunSteps();
    }
    // One side's friendship toward the other.
    static void Friendship(CForceData* from, CForceData* toward, int value)
    {
        // Friendship is directed: a test that needs both sides alike has to call this twice.
        from->SetFriendshipByIndex(toward->GetIndex(), value);
    }
};

TEST_F(HoushinPlannerTest, ACorpsDelegatedToDomesticWorkGetsKindOneEveryTurn)
{
    CForceData* corps = MakeForce(1, MakeForce(0));
    corps->SetPolicy(1);
    for (int turn = 0; turn < 3; ++turn) {
        RunPolicyPass(corps);
        EXPECT_EQ(PolicyKind(corps), 1) << "turn " << turn;
        // Wiping the kind makes the next turn prove that it is written again, not merely left
        // over.
        SetPolicyKind(corps, 0);
    }
}

TEST_F(HoushinPlannerTest, ACorpsDelegatedToDefeatAnEnemyTargetsItAndKeepsTheWordUnchanged)
{
    CForceData* corps = MakeForce(1, MakeForce(0));
    CForceData* enemy = MakeForce(2);
    corps->SetPolicy(2);
    corps->SetTargetId(enemy->GetTypedId());
    RunPolicyPass(corps);
    EXPECT_EQ(PolicyKind(corps), 2);
    EXPECT_EQ(Word(corps).GetTargetForce(), enemy);
    const DWORD word = corps->GetSpareWord();
    RunPolicyPass(corps);
    // Comparing the whole word also catches a change outside the kind and the target.
    EXPECT_EQ(corps->GetSpareWord(), word);
}

TEST_F(HoushinPlannerTest, TheGeneralPolicyIsReviewedEveryTurnAndDomesticWorkOnlyAboveHalfDevelopment)
{
    CForceData* force = MakeForce(0);
    CHoushinPlanner planner(static_cast<CTask*>(nullptr), force);
    SetPolicyKind(force, 0);
    EXPECT_TRUE(planner.IsPolicyReviewDue(force));

    SetPolicyKind(force, 1);
    SetDevelopment(GetCityByIndex(0), 80, 0); // (80 + 80 + 0) / 3 = 53
    EXPECT_TRUE(planner.IsPolicyReviewDue(force));
    // Now (10 + 10 + 0) / 3 = 6, below half, so a review is left to chance.
    SetDevelopment(GetCityByIndex(0), 10, 0);
    int reviews = 0;
    for (int turn = 0; turn < 1000; ++turn)
        reviews += planner.IsPolicyReviewDue(force) ? 1 : 0;
    // 8 % of 1000 turns is 80; the bounds leave 30 either way, about three and a half standard
    // deviations, so a random run rarely falls outside.
    EXPECT_GE(reviews, 50) << "8 % of the turns";
    EXPECT_LE(reviews, 110) << "8 % of the turns";
}

TEST_F(HoushinPlannerTest, TwoCitiesAtOrderEightHundredWithFullValuesHaveDevelopment120)
{
    CForceData* force = MakeForce(0);
    CCityData* second = NewCity(1, force, 5, 5);
    SetDevelopment(GetCityByIndex(0), 100, 800);
    SetDevelopment(second, 100, 800);
    // The two full values alone give (100 + 100) / 3 = 66 per city, so adding up two cities would
    // exceed 120: the figure does not grow with the number of cities.
    EXPECT_EQ(GetCityDevelopment(force), 120);
}

TEST_F(HoushinPlannerTest, AForceWithoutABorderDefendsNothingAndTurnsInward)
{
    CForceData* force = MakeForce(0);
    MakeForce(1);
    RunPolicyPass(force);
    EXPECT_EQ(PolicyKind(force), CHoushinPlanner::kKindInterior);
}

TEST_F(HoushinPlannerTest, OfTwoMainForcesLeftTheOtherIsTargetedAtHostilityGradesZeroToTwo)
{
    TwoNeighbours();
    CForceData* force = GetForceByIndex(0);
    CForceData* other = GetForceByIndex(1);
    struct Case {
        int friendship, kind;
    } const cases[] = {{10, 2}, {30, 2}, {50, 2}, {70, 0}};
    for (const Case& c : cases) {
        // Kind 0 is reviewed on each turn, so chance cannot skip a case.
        SetPolicyKind(force, 0);
        Friendship(force, other, c.friendship);
        Friendship(other, force, c.friendship);
        RunPolicyPass(force);
        EXPECT_EQ(PolicyKind(force), c.kind) << "friendship " << c.friendship;
        if (c.kind == 2) {
            EXPECT_EQ(Word(force).GetTargetForce(), other);
        }
    }
}

TEST_F(HoushinPlannerTest, AmongSeveralHostileNeighboursTheWorstIsTargetedAndGradeFourLeavesThePolicy)
{
    TwoNeighbours();
    CForceData* force = GetForceByIndex(0);
    CForceData* first = GetForceByIndex(1);
    CForceData* second = MakeForce(2);
    ShapeRegion(2, 0, 6);
    Friendship(force, first, 10);
    Friendship(force, second, 10);
    Friendship(second, force, 95); // grade 4: sorted after the first whenever it is worse
    struct Case {
        // With a third force the limit is stricter: 50 gives kind 0 here but 2 between two forces.
        // The 6 of the last case is the kind set before the pass, left untouched.
        int firstTowardForce, kind;
    } const cases[] = {{10, 2}, {50, 0}, {70, 0}, {90, 6}};
    for (const Case& c : cases) {
        SetPolicyKind(force, 6); // reviewed: the facilities stand above half
        Friendship(first, force, c.firstTowardForce);
        RunPolicyPass(force);
        EXPECT_EQ(PolicyKind(force), c.kind) << "friendship toward the force " << c.firstTowardForce;
    }
}

TEST_F(HoushinPlannerTest, ANeighbourStillHoldingAHugeWorkValueKeysAboveTheOthersInsteadOfWrappingRound)
{
    TwoNeighbours();
    CForceData* force = GetForceByIndex(0);
    CForceData* counted = GetForceByIndex(1);
    CForceData* stale = MakeForce(2);
    CHoushinPlanner planner(static_cast<CTask*>(nullptr), force);
    counted->SetWorkValue(3); // facilities around the force
    const int countedKey = planner.GetHostileNeighbourKey(counted, force);
    // At the int maximum any further increase overflows; a wrapped negative key would sort this
    // neighbour below the counted one.
    for (int work : {273313744, std::numeric_limits<int>::max()}) {
        stale->SetWorkValue(work); // a troop sum another planner left
        EXPECT_GT(planner.GetHostileNeighbourKey(stale, force), countedKey) << work;
    }
}

} // namespace

// The stratagem planners: which units, officers, facilities and forces they
// aim at, where their envoys come from, and what a relief leaves at home.
#include <memory>

#include "ai/DasshuPlanner.h"
#include "ai/GekireiPlanner.h"
#include "ai/GihouPlanner.h"
#include "ai/KakuranPlanner.h"
#include "ai/KyuuenPlanner.h"
#include "ai/RyuugenPlanner.h"
#include "ai/ShutsujinPlanner.h"
#include "ai/YakiuchiPlanner.h"
#include "commands/KeiryakuChances.h"
#include "tests/ai/DefenceWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/support/FixedRolls.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/BuildingData.h"

namespace {

// Force 0 in city 0 (top left), force 1 its enemy in city 1 (bottom right).
class StratagemPlannersTest : public DefenceWorldTest {
protected:
    // The base world comes first because the lines after it use what it builds, home included.
    // Home gets 20,000 men so that a shortage of troops does not decide a test unless the test
    // lowers the number itself.
    void SetUp() override
    {
        DefenceWorldTest::SetUp();
        SetDay(540); // every stratagem is due for force 0
        home->SetTroops(20000, 0);
    }
    // Puts a new officer in the garrison of the given place with one base ability fixed. The base
    // value is written before RecalcAbilities, so the values derived from it are brought up to
    // date before a planner reads them.
    CPersonData* Officer(CChiikiBuildingData* at, int ability, int value)
    {
        CPersonData* person = NewPerson(m_next++, kPersonOfficer, &at->GetGarrison());
        person->SetBaseAbility(ability, value);
        person->RecalcAbilities();
        return person;
    }
    // One of the own field units, in city 0's region, fighting.
    CUnitData* OwnUnit(int index, int troops, int morale, int code)
    {
        // An own unit is given the enemy's city as its last argument, where the tests give home to
        // the enemy's units. Tests that need an idle, elated or differently ordered unit change
        // this one afterwards.
        CUnitData* unit = UnitOf(own, index, 2, 1, troops, far);
        unit->SetOrderCode(code, TRUE);
        unit->SetMorale(morale);
        unit->SetEngaged(TRUE);
        return unit;
    }
    // The policy names its target by the force's index, so the enemy has to exist before this is
    // called.
    void AimPolicyAtEnemy() { SetPolicyKind(own, CPolicyWord::kPolicyForce, enemy->GetIndex()); }

    // Stands in for the executors the planners would build. It logs each request in asked, and its
    // canRun sets whether the executor it hands out can run.
    CRecordingExecutors executors;

private:
    // Person numbers count up from 200, so officers made one after another in a test do not share
    // a record.
    int m_next = 200;
};

TEST_F(StratagemPlannersTest, UnitStratagemsIgnoreUnitsBelowFiveThousandAndUnitsDeceivedDisarrayedRoutedOrElated)
{
    // One unit is reused for the whole table, so troops and state are the two things that differ
    // between rows.
    CUnitData* unit = UnitOf(enemy, 10, 3, 1, 5000, home);
    const struct {
        int troops;
        int state;
        bool target;
    } cases[] = {{5000, 1, true}, {4999, 1, false}, {5000, 2, true}, {5000, 3, true}, {5000, 4, false},
        {5000, 5, false}, {5000, 6, true}, {5000, 7, false}, {5000, 8, false}};
    // The first two rows test the size bar: 5,000 men pass in state 1 and 4,999 do not. The rest
    // keep 5,000 men and change the state: 2, 3 and 6 stay targets, while 4, 5, 7 and 8 do not.
    for (const auto& c : cases) {
        unit->SetTroops(c.troops, c.troops);
        unit->SetState(c.state);
        EXPECT_EQ(CGihouPlanner::IsStratagemTarget(own, unit), c.target) << c.troops << " troops, state " << c.state;
    }
    // With 9,000 men this unit is well over the bar, so its owner is what rules it out.
    EXPECT_FALSE(CGihouPlanner::IsStratagemTarget(own, OwnUnit(11, 9000, 50, 38))) << "never an own unit";
}

TEST_F(StratagemPlannersTest, AnEnemyMarchingOnAnOwnCityThatAnOwnFieldUnitAttacksIsADisturbanceTargetNotAFalseReport)
{
    Officer(home, kAbilityIntelligence, 80);
    // The raider is the sole enemy field unit in this test, so Start answers for it alone: when it
    // is no target, the planner has nothing to aim at and does not start.
    CUnitData* raider = UnitOf(enemy, 10, 3, 1, 8000, home);
    {
        CGihouPlanner falseReport(host, own);
        ASSERT_TRUE(falseReport.Start());
        EXPECT_TRUE(falseReport.GetTargets().Contains(raider));
        EXPECT_FALSE(CKakuranPlanner(host, own).Start()) << "nobody fights it yet";
    }
    // Giving the raider's id as the order's object is what makes this unit its attacker. From here
    // the same raider leaves the false report's targets and enters the disturbance's.
    OwnUnit(11, 6000, 60, 38)->SetOrderObjectId(raider->GetIdWord());
    EXPECT_FALSE(CGihouPlanner(host, own).Start());
    CKakuranPlanner disturbance(host, own);
    ASSERT_TRUE(disturbance.Start());
    EXPECT_TRUE(disturbance.GetTargets().Contains(raider));
}

// The raider's force is linked with the actor's: no false report can reach
// it, yet the pair is weighed by the stratagem's chance, and the executor
// proper refuses it, which spends the officer and the target.
TEST_F(StratagemPlannersTest, AFalseReportOnALinkedForcesUnitIsChosenByItsChanceAndSpentWhenTheExecutorRefuses)
{
    CPersonData* actor = Officer(home, kAbilityIntelligence, 80);
    CUnitData* raider = UnitOf(enemy, 10, 3, 1, 8000, home);
    own->SetLinkedForce(enemy);
    // Takes the recorder away so that the planner builds the executor proper, whose refusal is
    // what is tested. The old pointer is kept and put back at the end.
    IPlannerExecutors* recording = SetPlannerExecutors(nullptr);
    // A failure here means the chosen abilities no longer give a likely enough pair. It says
    // nothing against the planner.
    ASSERT_GE(GetGihouChance(actor, raider, true), 15) << "fixture";
    CGihouPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    ASSERT_TRUE(planner.GetTargets().Contains(raider));
    std::unique_ptr<CTask> executor(planner.CreateExecutor());
    // The planner hands out an executor even though it will refuse. The refusal shows in
    // CheckCanRun, and officer and target are then both gone from the planner's lists, so this
    // pair is not picked again.
    ASSERT_NE(executor, nullptr);
    EXPECT_FALSE(executor->CheckCanRun());
    EXPECT_FALSE(planner.GetTargets().Contains(raider));
    EXPECT_FALSE(planner.GetActors().Contains(actor));
    SetPlannerExecutors(recording);
}

TEST_F(StratagemPlannersTest, EncouragementNeverTakesMoraleEightyOneAnElatedOrAnIdleUnit)
{
    Officer(home, kAbilityIntelligence, 80);
    // Morale 80 is the last value accepted and 81 the first refused. The elated unit has 40 and
    // the idle one 30, both far below the bar, so state and engagement alone keep them out.
    CUnitData* low = OwnUnit(10, 5000, 80, 38);
    CUnitData* high = OwnUnit(11, 5000, 81, 38);
    CUnitData* elated = OwnUnit(12, 5000, 40, 38);
    elated->SetState(8);
    CUnitData* idle = OwnUnit(13, 5000, 30, 38);
    idle->SetEngaged(FALSE);
    CGekireiPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    EXPECT_TRUE(planner.GetTargets().Contains(low));
    EXPECT_FALSE(planner.GetTargets().Contains(high));
    EXPECT_FALSE(planner.GetTargets().Contains(elated));
    EXPECT_FALSE(planner.GetTargets().Contains(idle));
}

TEST_F(StratagemPlannersTest, ReliefNeverTakesATransportAndMarchingUnitsOnlyWhileTheyFight)
{
    const struct {
        int code;
        bool engaged;
        int troops;
        int morale;
        bool target;
    } cases[] = {
        {38, false, 1000, 50, true},
        {51, true, 1000, 50, false},
        {39, false, 1000, 50, false},
        {39, true, 1000, 50, true},
        {52, true, 1000, 50, true},
        {38, false, 1000, 24, false},
    };
    int index = 10;
    // Order 38 is relieved without a fight, order 39 is refused idle and taken once engaged, and
    // 51 is refused although engaged. The last row repeats the first with morale 24 and fails on
    // that alone.
    for (const auto& c : cases) {
        CUnitData* unit = OwnUnit(index++, c.troops, c.morale, c.code);
        unit->SetEngaged(c.engaged ? TRUE : FALSE);
        // Makes sure each row has enough room for reinforcements, so that a refusal comes from the
        // order, the engagement or the morale.
        ASSERT_GE(unit->GetMaxTroops() - c.troops, CKyuuenPlanner::kLeastRoom) << "fixture";
        EXPECT_EQ(CKyuuenPlanner::IsReliefTarget(unit), c.target) << "order " << c.code << " morale " << c.morale;
    }
    CUnitData* full = OwnUnit(index, 1000, 50, 38);
    // Sets the troops to the maximum less 3,000 plus 1, which leaves room for 2,999, one man short
    // of the least a relief needs.
    full->SetTroops(full->GetMaxTroops() - CKyuuenPlanner::kLeastRoom + 1, full->GetMaxTroops());
    EXPECT_FALSE(CKyuuenPlanner::IsReliefTarget(full)) << "less than 3,000 of room";
}

// An enemy fort right of city 0 puts the city on the force's frontier; two
// enemy units below it attack it over open ground.
class KyuuenFrontierTest : public StratagemPlannersTest {
protected:
    void SetUp() override
    {
        StratagemPlannersTest::SetUp();
        // The fort changes who borders whom, so its region is drawn first and the map caches are
        // dropped after it. Otherwise the frontier could still be judged from the map as it was
        // before.
        CBuildingData* fort = NewBuilding(0, 7, enemy, far, 7, 1, 1000);
        ShapeRegion(fort->GetId(), 5, 0);
        InvalidateAllMapCaches();
        Officer(home, kAbilityLeadership, 80);
        relieved = OwnUnit(10, 1000, 50, 38);
    }
    CUnitData* relieved = nullptr;
};

TEST_F(KyuuenFrontierTest, AFrontierCityOfTwelveThousandNineHundredNinetyNineIsNoSourceAndThirteenThousandIs)
{
    ASSERT_TRUE(IsFrontierFacilityOf2(own, home)) << "fixture";
    home->SetTroops(12999, 0);
    EXPECT_FALSE(CKyuuenPlanner(host, own).Start());
    home->SetTroops(13000, 0);
    EXPECT_TRUE(CKyuuenPlanner(host, own).Start());
}

TEST_F(KyuuenFrontierTest, TwoAttackersOnAFrontierCityNeedNineteenThousandThere)
{
    // Both attackers raise what the city must keep to 16,000. At 19,000 men 3,000 can leave and an
    // executor is built; at 18,999 only 2,999 could, and none is.
    UnitOf(enemy, 20, 2, 4, 6000, home);
    UnitOf(enemy, 21, 3, 4, 6000, home);
    ASSERT_EQ(CKyuuenPlanner::CountAttackers(home), 2);
    for (int troops : {18999, 19000}) {
        home->SetTroops(troops, 0);
        CKyuuenPlanner planner(host, own);
        // Start succeeds with either garrison. The shortfall shows later, in CreateExecutor, which
        // returns null and empties the list of officers.
        ASSERT_TRUE(planner.Start());
        EXPECT_EQ(planner.GetReserve(home), 16000);
        CTask* executor = planner.CreateExecutor();
        EXPECT_EQ(executor != nullptr, troops >= 19000) << troops << " troops";
        if (executor) {
            EXPECT_EQ(executors.asked.back().command, 28);
            EXPECT_EQ(executors.asked.back().target, relieved);
        } else {
            EXPECT_TRUE(planner.GetActors().IsEmpty()) << "the city's officers are not asked again";
        }
        delete executor;
    }
}

TEST_F(StratagemPlannersTest, SeizureSkipsATargetForceWithoutFunds)
{
    Officer(home, kAbilityWar, 80);
    AimPolicyAtEnemy();
    // The policy already names the enemy, so its purse is what decides: at 0 the seizure does not
    // start, at 1,000 the enemy's city is a target.
    enemy->SetFunds(0);
    EXPECT_FALSE(CDasshuPlanner(host, own).Start());
    enemy->SetFunds(1000);
    CDasshuPlanner planner(host, own);
    ASSERT_TRUE(planner.Start());
    EXPECT_TRUE(planner.GetTargets().Contains(far));
}

TEST_F(StratagemPlannersTest, BurningAndSeizureNeverAimAtAFacilityUnderACommanderOfLeadershipNinetyOne)
{
    Officer(home, kAbilityWar, 80);
    AimPolicyAtEnemy();
    // Funds and durability are fixed before the loop so that the commander's leadership is the one
    // value that changes between the passes.
    enemy->SetFunds(1000);
    far->SetDurability(200);
    CPersonData* commander = far->GetGarrison().GetLeader();
    ASSERT_NE(commander, nullptr);
    for (int leadership : {90, 91}) {
        commander->SetBaseAbility(kAbilityLeadership, leadership);
        commander->RecalcAbilities();
        // Fresh planners are built in each pass, after the new leadership is in force, so nothing
        // gathered at 90 is carried over to 91.
        CYakiuchiPlanner burn(host, own);
        CDasshuPlanner seize(host, own);
        EXPECT_EQ(burn.Start() != 0, leadership <= 90) << leadership;
        EXPECT_EQ(seize.Start() != 0, leadership <= 90) << leadership;
    }
}

// The linked tool lets a marked force be the policy's target; burning and
// seizure still leave it alone.
TEST_F(StratagemPlannersTest, BurningAndSeizureLeaveAMarkedTargetForceAloneWhileTheLinkedToolLetsItThrough)
{
    Officer(home, kAbilityWar, 80);
    AimPolicyAtEnemy();
    enemy->SetFunds(1000);
    far->SetDurability(200);
    HardRulesScope rules;
    for (const bool marked : {false, true}) {
        enemy->SetForceMarked(marked);
        // The marked force still counts as hostile here, so it is the two planners themselves that
        // leave it out.
        ASSERT_TRUE(IsHostileForce(own, enemy)) << "fixture";
        EXPECT_EQ(CYakiuchiPlanner(host, own).Start() != 0, !marked) << "marked " << marked;
        EXPECT_EQ(CDasshuPlanner(host, own).Start() != 0, !marked) << "marked " << marked;
    }
}

// Force 2 holds city 2 left of the enemy's city: the enemy's only other
// neighbour.
TEST_F(StratagemPlannersTest, ARumourNeedsTwoOfficersInTheTargetAndANeighbourItLikesAboveNothing)
{
    CForceData* third = MakeForce(2);
    GetCityByIndex(2)->MoveToSquareXY(12, 14);
    ShapeRegion(2, 10, 13);
    InvalidateAllMapCaches();
    Officer(home, kAbilityIntelligence, 80);
    AimPolicyAtEnemy();
    // The two conditions are tested one at a time. A friendship of 30 is enough while the second
    // officer is missing; then the officer is there but friendship is 0; at 1 both hold and the
    // planner starts.
    enemy->SetFriendshipByIndex(third->GetIndex(), 30);
    EXPECT_FALSE(CRyuugenPlanner(host, own).Start()) << "the enemy has its ruler alone";
    Officer(far, kAbilityWar, 50);
    enemy->SetFriendshipByIndex(third->GetIndex(), 0);
    EXPECT_FALSE(CRyuugenPlanner(host, own).Start()) << "it likes its neighbour not at all";
    enemy->SetFriendshipByIndex(third->GetIndex(), 1);
    // A rumour whose executor cannot run is weighed by its chance too.
    for (const bool runs : {true, false}) {
        executors.canRun = runs;
        CRyuugenPlanner planner(host, own);
        ASSERT_TRUE(planner.Start());
        EXPECT_EQ(planner.GetFirstForce(), enemy);
        EXPECT_EQ(planner.GetSecondForce(), third);
        std::unique_ptr<CTask> executor(planner.CreateExecutor());
        ASSERT_NE(executor, nullptr) << "runs " << runs;
        EXPECT_EQ(executors.asked.back().command, 32);
        EXPECT_EQ(executors.asked.back().target, enemy);
        EXPECT_EQ(executors.asked.back().other, third);
    }
}

} // namespace

TEST_F(StratagemPlannersTest, LinkedDiscordAimsOnlyAtAnOfficerReachingOneBarAndTheToolMayForbidDiscordAndBurning)
{
    constexpr int kDiscord = 29;
    constexpr int kBurn = 30;
    // Each ability is one point under its bar: 59 of 60, 64 of 65, 59 of 60 and 64 of 65. The last
    // three are set after the helper has returned, so the abilities are recalculated once more.
    CPersonData* plain = Officer(home, kAbilityWar, 59);
    plain->SetBaseAbility(kAbilityIntelligence, 64);
    plain->SetBaseAbility(kAbilityPolitics, 59);
    plain->SetBaseAbility(kAbilityLeadership, 64);
    plain->RecalcAbilities();
    EXPECT_TRUE(IsLinkedToolTargetAllowed(kDiscord, plain)) << "unlinked the game's own targets";
    HardRulesScope rules;
    EXPECT_FALSE(IsLinkedToolTargetAllowed(kDiscord, plain)) << "below all four bars";
    const struct {
        int ability, value;
    } bars[] = {{kAbilityWar, 60}, {kAbilityIntelligence, 65}, {kAbilityPolitics, 60}, {kAbilityLeadership, 65}};
    for (const auto& bar : bars)
        EXPECT_TRUE(IsLinkedToolTargetAllowed(kDiscord, Officer(home, bar.ability, bar.value))) << bar.ability;
    // War 90 is far over its bar of 60, so the later refusal of this officer can only come from
    // the option that forbids discord.
    CPersonData* strong = Officer(home, kAbilityWar, 90);
    EXPECT_TRUE(IsLinkedToolTargetAllowed(kBurn, home));
    rules.Option(hard::kNoComputerDiscord).Option(hard::kNoComputerBurn);
    EXPECT_FALSE(IsLinkedToolTargetAllowed(kDiscord, strong));
    EXPECT_FALSE(IsLinkedToolTargetAllowed(kBurn, home));
}

TEST_F(StratagemPlannersTest, AtMeleeCoefficientTenAComputerNeighbourAtFriendshipZeroAlwaysStaysAndAtSixtyNever)
{
    ASSERT_EQ(far->GetForce(), enemy);
    own->SetFriendshipWith(enemy, 60);
    EXPECT_TRUE(KeepsAsMeleeCandidate(own, far)) << "unlinked every hostile city stays";
    HardRulesScope rules;
    rules.Number(hard::kMeleeChance, 10);
    const struct {
        int friendship;
        bool stays;
    } cases[] = {{0, true}, {53, true}, {60, false}, {100, false}};
    for (const auto& c : cases) {
        own->SetFriendshipWith(enemy, c.friendship);
        // The roll is held at 99 for each case, so the answer depends on the friendship alone: 0
        // and 53 stay, 60 and 100 do not.
        FixedRolls roll(99);
        EXPECT_EQ(KeepsAsMeleeCandidate(own, far), c.stays) << "friendship " << c.friendship;
    }
    // Friendship is still 100 from the last case, which was refused at this same roll. Handing the
    // force to the player is the only change, and it turns the answer around.
    enemy->SetPlayerControlled(true);
    FixedRolls roll(99);
    EXPECT_TRUE(KeepsAsMeleeCandidate(own, far)) << "the player's cities always stay";
}

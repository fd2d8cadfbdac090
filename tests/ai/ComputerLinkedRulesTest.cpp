// The computer player's rules that a linked companion tool changes, each
// against the game's own: rewards from the first turn, marked forces as
// targets, conscription in the domestic policy's list, the player's
// delegated corps kept from transport, and ganging up on the player.
#include <vector>

#include "ai/ComputerForceTask.h"
#include "ai/PersonnelPlanners.h"
#include "ai/ShutsujinPlanner.h"
#include "ai/YusouPlanner.h"
#include "tests/ai/DefenceWorld.h"
#include "tests/support/FixedRolls.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/JinkeiData.h"

namespace {

class ComputerLinkedRulesTest : public AiWorldTest { };

// Linked, the reward planner may act from the scenario's first day, on a
// roll that passes three times in four; unlinked it waits its start days.
TEST_F(ComputerLinkedRulesTest, RewardsComeFromTheFirstDayOnARollWhileLinked)
{
    CForceData* force = MakeForce(0);
    SetDay(0);
    const struct {
        bool linked;
        int roll;
        bool runs;
    } cases[] = {{false, 1, false}, {true, 1, true}, {true, 3, true}, {true, 0, false}};
    for (const auto& c : cases) {
        auto rules = HardRulesScope::While(c.linked);
        FixedRolls rolls(c.roll);
        CHoubiPlanner planner(host, force);
        EXPECT_EQ(planner.CheckCanRun() != 0, c.runs) << c.linked << " roll " << c.roll;
    }
}

// A marked force is a hostile target like any other while linked.
TEST_F(ComputerLinkedRulesTest, AMarkedForceIsHostileOnlyWhileLinked)
{
    CForceData* actor = MakeForce(0);
    CForceData* marked = MakeForce(1);
    actor->SetFriendshipWith(marked, 0);
    marked->SetForceMarked(true);
    for (bool linked : {false, true}) {
        auto rules = HardRulesScope::While(linked);
        EXPECT_EQ(IsHostileForce(actor, marked), linked);
    }
}

// The domestic policy (kind 1) conscripts where it trained with the option.
TEST_F(ComputerLinkedRulesTest, TheDomesticPolicyConscriptsInsteadOfTrainingWithTheOption)
{
    CForceData* force = MakeForce(0);
    SetPolicyKind(force, 1);
    CComputerForceTask task(host, force);
    for (bool option : {false, true}) {
        HardRulesScope rules;
        rules.Option(hard::kDomesticCorpsConscript, option);
        const int* list = nullptr;
        int length = 0;
        ASSERT_TRUE(task.GetPolicyList(list, length));
        ASSERT_GT(length, 5);
        EXPECT_EQ(list[5], option ? 4 : 5) << option;
        const std::vector<int> rest(list + 6, list + length);
        EXPECT_EQ(rest, (std::vector<int> {1, 2, 0, 3, 31, 23})) << option;
    }
}

// The player's delegated corps passes the game's gate for transport, yet
// the tool's option stops its transport planner at the start.
TEST_F(ComputerLinkedRulesTest, TheToolsOptionKeepsThePlayersDelegatedCorpsFromTransport)
{
    CForceData* player = MakeForce(0);
    player->SetPlayerControlled(true);
    CForceData* corps = MakeForce(1, player);
    HardRulesScope rules;
    rules.Option(hard::kNoDelegatedTransport);
    CYusouPlanner planner(host, corps);
    // A day on which the game's gate lets the corps through.
    int day = 450;
    while (day < 900 && planner.CheckCanRun() == 0)
        SetDay(++day);
    ASSERT_NE(planner.CheckCanRun(), 0) << "the game's gate never opens";
    EXPECT_EQ(planner.Start(), 0);
}

// Ganging up: another side's attack on a city of the player counts as a
// friend's attack for the sortie planner.
class GangingUpTest : public DefenceWorldTest { };

TEST_F(GangingUpTest, AnotherSidesAttackOnThePlayersCityCountsAsAFriendsOnlyWithTheOption)
{
    enemy->SetPlayerControlled(true);
    CForceData* third = MakeForce(2);
    CUnitData* attacker = NewFieldUnit(20, third, GetCityByIndex(2), 15, 12, 20000, 80,
        {NewPerson(320, kPersonOfficer, nullptr)}, 38);
    attacker->SetOrderObjectId(far->GetIdWord());
    ASSERT_TRUE(IsAttackingFacility(attacker, far));
    const struct {
        bool option;
        bool player;
        bool underway;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kComputerGangsUp, c.option);
        enemy->SetPlayerControlled(c.player);
        CShutsujinPlanner planner(host, own);
        EXPECT_EQ(planner.IsAlliedAttackUnderway(far, home), c.underway) << c.option << " " << c.player;
    }
}

// Barbarian formations: a unit of a group of two or more sent against the
// player may take formation 18 for 0, 16 for 2, on its chance, only with
// the option.
TEST_F(GangingUpTest, AGroupSentAgainstThePlayerTakesABarbarianFormationOnlyWithTheOption)
{
    enemy->SetPlayerControlled(true);
    CCityData* second = NewCity(2, own, 3, 1);
    const struct {
        bool option, player;
        int group, formation, roll, taken;
    } cases[] = {
        {false, true, 2, 0, 0, 0},
        {true, true, 2, 0, 0, 18},
        {true, true, 2, 0, 14, 18},
        {true, true, 2, 0, 15, 0},
        {true, true, 2, 2, 9, 16},
        {true, true, 2, 2, 10, 2},
        {true, true, 1, 0, 0, 0},
        {true, false, 2, 0, 0, 0},
        {true, true, 2, 1, 0, 1},
    };
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kBarbarianFormations, c.option);
        enemy->SetPlayerControlled(c.player);
        FixedRolls rolls(c.roll);
        CShutsujinPlanner planner(host, own);
        CChiikiBuildingList sources;
        sources.Add(home);
        if (c.group > 1)
            sources.Add(second);
        planner.SetPlanTarget(far, sources);
        CDeployPlan plan;
        plan.decided.formation = GetJinkeiByIndex(c.formation);
        planner.TakeBarbarianFormation(plan);
        EXPECT_EQ(plan.decided.formation->GetIndex(), c.taken)
            << c.option << c.player << " group " << c.group << " formation " << c.formation << " roll " << c.roll;
    }
}

// Which barbarian formation is a fixed bit of the unit: a unit led by a
// person of odd record index takes 19 for 0 and 17 for 2.
TEST_F(GangingUpTest, AUnitLedByAPersonOfOddIndexTakesTheOtherBarbarianFormation)
{
    enemy->SetPlayerControlled(true);
    CCityData* second = NewCity(2, own, 3, 1);
    const struct {
        int leader, formation, roll, taken;
    } cases[] = {
        {320, 0, 0, 18},
        {321, 0, 0, 19},
        {320, 2, 0, 16},
        {321, 2, 0, 17},
        {321, 0, 15, 0},
    };
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.Option(hard::kBarbarianFormations, true);
        FixedRolls rolls(c.roll);
        CShutsujinPlanner planner(host, own);
        CChiikiBuildingList sources;
        sources.Add(home);
        sources.Add(second);
        planner.SetPlanTarget(far, sources);
        CDeployPlan plan;
        plan.decided.officers.Add(NewPerson(c.leader, kPersonOfficer, nullptr));
        plan.decided.formation = GetJinkeiByIndex(c.formation);
        planner.TakeBarbarianFormation(plan);
        EXPECT_EQ(plan.decided.formation->GetIndex(), c.taken)
            << "leader " << c.leader << " formation " << c.formation << " roll " << c.roll;
    }
}

} // namespace

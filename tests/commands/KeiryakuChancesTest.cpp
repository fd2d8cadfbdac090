// The strategies' chances at their boundaries, the burn's durability loss
// and the generic forecast.
#include <gtest/gtest.h>

#include "commands/KeiryakuChances.h"
#include "tests/commands/CommandWorld.h"
#include "world/records/UnitData.h"

namespace {

class KeiryakuChancesTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        actor = officers[0];
        SetIntelligence(actor, 100);
        SetAbility(actor, kAbilityWar, 100);
        member = NewPerson(30, kPersonOfficer, nullptr);
        SetIntelligence(member, 40);
        SetAbility(member, kAbilityLeadership, 40);
        unit = NewFieldUnit(0, forceB, cityB, 14, 12, 2000, 60, {member});
        unit->SetFormationIndex(1);
    }

    CPersonData* actor = nullptr;
    CPersonData* member = nullptr;
    CUnitData* unit = nullptr;
};

} // namespace

TEST_F(KeiryakuChancesTest, EachStrategysChanceAtItsBoundaries)
{
    // INT 100 against 40: (100 - 40 + 10) x 3 / 4 = 52 before the caps.
    const struct Case {
        const char* what;
        int formation, state;
        bool estimate;
        int (*chance)(CPersonData*, CUnitData*, bool);
        int expected;
    } cases[] = {
        {"false report capped at 35", 1, 1, false, GetGihouChance, 35},
        {"false report halved after the cap", 7, 1, false, GetGihouChance, 17},
        {"false report on arrival in state 5", 1, 5, false, GetGihouChance, 35},
        {"false report on arrival in state 2", 1, 2, false, GetGihouChance, 0},
        {"false report estimated in state 2", 1, 2, true, GetGihouChance, 35},
        {"disturbance capped at 30", 1, 1, false, GetKakuranChance, 30},
        {"disturbance against formation 27", 27, 1, true, GetKakuranChance, 0},
        {"encouragement on arrival in state 8", 1, 8, false, GetGekireiChance, 0},
        {"encouragement estimated in state 8", 1, 8, true, GetGekireiChance, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit->SetFormationIndex(c.formation);
        unit->SetState(c.state);
        EXPECT_EQ(c.chance(actor, unit, c.estimate), c.expected);
    }
    unit->SetState(1);
    member->SetAssignedTacticIndex(22);
    EXPECT_EQ(GetGihouChance(actor, unit, false), 0) << "a member sees through it";
    EXPECT_EQ(GetKakuranChance(actor, unit, false), 0);
}

TEST_F(KeiryakuChancesTest, ABurnNeedsDurabilityAboveHundredAndNeverTakesItBelowTenOrRaisesIt)
{
    const struct {
        int durability, war, spread, chance, loss;
    } cases[] = {
        // No chance at 100: the loss it would take never happens.
        {100, 100, 4, 0, 17},
        // WAR 100 - 2 x 50 / 3 - 20 = 47; AbilityToEffect(100) / 7 + 2 + 4 - 3 = 17.
        {101, 100, 4, 47, 17},
        {15, 100, 4, 0, 5},
        {40, 1, 0, 0, 0},
    };
    cityB->GetGarrison().ChooseLeader(false);
    ASSERT_EQ(cityB->GetLeader(), rulerB) << "leadership 50 defends";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.durability);
        cityB->SetDurability(c.durability);
        SetAbility(actor, kAbilityWar, c.war);
        EXPECT_EQ(GetYakiuchiChance(actor, cityB), c.chance);
        EXPECT_EQ(GetYakiuchiDurabilityLoss(actor, cityB, c.spread), c.loss);
    }
}

TEST_F(KeiryakuChancesTest, ARumourBetweenTwoPlayersForcesNeverWorks)
{
    CForceData* forceC = NewForce(2, NewPerson(31, kPersonRuler, nullptr));
    forceC->SetPlayerControlled(true);
    EXPECT_EQ(GetRyuugenChance(actor, forceA, forceC), 0);
    SetIntelligence(rulerB, 60);
    // 100 - (60 + 60 without a strategist) / 2 = 40.
    EXPECT_EQ(GetRyuugenChance(actor, forceB, forceC), 40);
}

TEST_F(KeiryakuChancesTest, TheGenericForecastIsRightExactlyWhenTheRollIsBelowTheAccuracy)
{
    for (int accuracy : {60, 100}) {
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            const int roll = GameRnd(100, 0, seed * 977);
            const bool succeeds = roll < 45;
            const bool right = (ForecastFromChance(45, accuracy, seed * 977) == 1) == succeeds;
            EXPECT_EQ(right, roll < accuracy) << "seed " << seed * 977;
        }
    }
}

TEST_F(KeiryakuChancesTest, ARescueHasNoChanceOnArrivalAtTheTroopLimitButItsEstimateIgnoresTheTroops)
{
    SetAbility(actor, kAbilityLeadership, 100);
    const struct {
        const char* what;
        bool estimate;
        int troopsBelowLimit;
        int expected;
    } cases[] = {
        // (100 - 30) x 5 / 4.
        {"arrival below the limit", false, 1000, 87},
        {"arrival at the limit", false, 0, 0},
        {"estimate below the limit", true, 1000, 87},
        {"estimate at the limit", true, 0, 87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unit->SetTroops(unit->GetMaxTroops() - c.troopsBelowLimit, 60000);
        EXPECT_EQ(GetKyuuenChance(actor, unit, c.estimate), c.expected);
    }
}

TEST_F(KeiryakuChancesTest, DiscordWeighsRighteousnessAndBothIntelligencesUpToForty)
{
    const struct {
        int righteousness, targetIntelligence, actorIntelligence, expected;
    } cases[] = {
        {0, 50, 100, 40},
        {7, 50, 60, 10},
        {10, 80, 60, -35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        member->SetRighteousness(c.righteousness);
        SetIntelligence(member, c.targetIntelligence);
        SetIntelligence(actor, c.actorIntelligence);
        EXPECT_EQ(GetRikanChance(actor, member), c.expected);
    }
}

// The combat process: the combat factor and its 64-bit losses, the
// handicap, the order of the attackers, the task commands, the story hook,
// the siege step and a razed work, the opening bubble, the rout check and
// the exchange's minimum losses.
#include <gtest/gtest.h>

#include <vector>

#include "commands/UnitCommandExec.h"
#include "tests/commands/CommandWorld.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/JinkeiData.h"
#include "world/records/UnitData.h"

namespace {

// Fixture for the combat tests. They do not play a whole battle: a test builds the units, hands
// CKougekiExec a current attacker, ready losses or a combat state, and runs the one step it wants
// to see. The losses and the state set by hand must therefore fit the units' troops, since no
// earlier step has worked them out.
class CombatProcessTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        // The progress record comes from a global accessor and the handicap test leaves it at 50,
        // so it is put back to 0 before each test.
        GetGameProgress().SetHandicapPercent(0);
    }
    // A field unit of the corps beside the square, aiming at the target.
    CUnitData* Attacker(int index, CForceData* corps, int x, int y, int troops, int morale, CMapObjectData* target)
    {
        // Leaders take person numbers from 20 up, one for each unit number: units 0, 1 and 2 are
        // led by persons 20, 21 and 22. The aides of later tests use number 40 and so stay clear
        // of them.
        CPersonData* leader = NewPerson(20 + index, kPersonOfficer, nullptr, 80, 80);
        // The home city follows the corps: a unit of forceA belongs to cityA, a unit of another
        // corps to cityB.
        CUnitData* unit = NewFieldUnit(index, corps, corps == forceA ? cityA : cityB, x, y, troops, morale, {leader});
        unit->SetOrderObjectId(target->GetIdWord());
        unit->SetOrderSecondId(target->GetIdWord());
        return unit;
    }
};

// A story whose answer the test chooses: with stops set, the engagement is called off. The counter
// lets a test prove that the process really asked, and how often. A test declares the story before
// it builds the process and never hands it over.
class EngageStory : public RecordingTrialStory {
public:
    bool NotifyTrialUnitEngages(CMapObjectData*, CMapObjectData*) override
    {
        ++asked;
        return stops;
    }
    bool stops = true;
    int asked = 0;
};

TEST_F(CombatProcessTest, TheCombatFactorIs405ForEqualSidesStopsAtTheFloorAndNeverOverflows)
{
    struct Case {
        std::int64_t attack, defence, k;
    };
    // The expected values follow (attack - defence + 900) squared / 2000. Equal sides give 900 x
    // 900 / 2000 = 405, and 400 against 300 gives 1000 x 1000 / 2000 = 500. At 0 against 5000 the
    // sum is -4100, whose square would give 8405, so a negative sum has to end at the floor of 1
    // instead of being squared.
    const Case cases[] = {
        {300, 300, 405},
        {1, 1, 405},
        {400, 300, 500},
        // A much weaker attacker deals no more than the floor.
        {0, 900, 1},
        {0, 5000, 1},
        {0, 2000000000, 1},
        // Sides of half a million troops: the square passes 32 bits.
        {2000000, 0, (2000000LL + 900) * (2000000 + 900) / 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombatFactor(c.attack, c.defence), c.k) << c.attack << " against " << c.defence;
}

TEST_F(CombatProcessTest, TheHandicapWeighsOnlyTheComputersDamageToThePlayer)
{
    struct Case {
        bool playerDefends;
        bool playerAttacks;
    };
    // The player's side is cityA or forceA. The third case has the player on neither side, so both
    // losses must stay as they were.
    const Case cases[] = {{true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        CMapObjectData* defender = c.playerDefends ? static_cast<CMapObjectData*>(cityA) : cityB;
        CForceData* side = c.playerAttacks ? forceA : forceB;
        // The attacker here belongs to forceB, so the city is put under the same corps and no side
        // is the player's.
        if (!c.playerDefends && !c.playerAttacks)
            cityB->TransferToCorps(forceB, false);
        // The attacker stands on the next square to the east, close enough for the defender to
        // strike back; the attacker's own loss is needed for the second case.
        const POINT at = defender->GetSquarePosition();
        CUnitData* attacker = Attacker(0, side, at.x + 1, at.y, 20000, 60, defender);
        CKougekiExec process(host, defender);
        process.SetCurrentAttacker(attacker);
        GetGameProgress().SetHandicapPercent(0);
        // The same pair is weighed twice, with only the handicap changed in between. The
        // comparison works because computing losses takes no troops away and repeats its answer
        // for the same input.
        const CombatLosses plain = process.ComputeLosses(1, 1);
        GetGameProgress().SetHandicapPercent(50);
        const CombatLosses handicapped = process.ComputeLosses(1, 1);
        // With a loss of 0 the comparison at 150 percent would hold whatever the handicap did, so
        // both plain losses must be above 0 first.
        ASSERT_GT(plain.defender, 0);
        ASSERT_GT(plain.attacker, 0) << "the defender strikes back";
        // A handicap of 50 makes 150 percent, with the fraction dropped: a loss of 200 becomes
        // 300, a loss of 33 becomes 49. It applies to the player's loss alone, whether the player
        // defends or is struck back at while attacking.
        EXPECT_EQ(handicapped.defender, c.playerDefends ? plain.defender * 150 / 100 : plain.defender);
        EXPECT_EQ(handicapped.attacker, c.playerAttacks ? plain.attacker * 150 / 100 : plain.attacker);
    }
}

TEST_F(CombatProcessTest, SidesOfHalfAMillionTroopsLoseWithinTheirTroops)
{
    cityA->SetTroops(500000, 0);
    cityB->SetTroops(500000, 0);
    CKougekiExec process(host, cityA);
    // A city can stand as the attacker too, which gives both sides 500,000 troops without building
    // units.
    process.SetCurrentAttacker(cityB);
    const CombatLosses losses = process.ComputeLosses(1, 1);
    // A product that wrapped in 32 bits would show up as a negative loss or as one larger than the
    // side's troops.
    EXPECT_GE(losses.defender, 0);
    EXPECT_LE(losses.defender, 500000);
    EXPECT_LE(losses.attacker, 500000);
}

TEST_F(CombatProcessTest, AnEstimateGivesTheAttackersValuesWithoutAFight)
{
    CUnitData* attacker = Attacker(0, forceB, 3, 2, 5000, 60, cityA);
    // The kind starts at -1, so the 0 expected below proves that the estimate wrote it.
    int attack = 0, defence = 0, kind = -1, count = 0;
    CKougekiExec::EstimateCombatValues(attacker, cityA, attack, defence, kind, count);
    int expectedAttack = 0, expectedDefence = 0, expectedKind = 0;
    // The reference values are asked for directly, with 1 as the last argument, the same count
    // that the estimate is expected to report.
    GetCombatValues(attacker, cityA, expectedAttack, expectedDefence, expectedKind, 1);
    EXPECT_EQ(count, 1) << "nobody targets the attacker";
    EXPECT_EQ(attack, expectedAttack);
    EXPECT_EQ(defence, expectedDefence);
    EXPECT_EQ(kind, 0) << "the attacker reaches the city";
    EXPECT_EQ(attacker->GetTroopCount(), 5000);
    EXPECT_EQ(cityA->GetTroops(), 5000);
}

TEST_F(CombatProcessTest, AttackersFightInOrderOfMoraleEqualsKeepingTheirPlace)
{
    CUnitData* first = Attacker(0, forceB, 3, 2, 1000, 50, cityA);
    // The best morale is added in the middle and has to move to the front. The two units with
    // morale 50 show that equals are not swapped: the order 50, 70, 50 must become second, first,
    // third.
    CUnitData* second = Attacker(1, forceB, 2, 3, 1000, 70, cityA);
    CUnitData* third = Attacker(2, forceB, 3, 3, 1000, 50, cityA);
    CKougekiExec process(host, cityA);
    for (CUnitData* unit : {first, second, third})
        process.GetAttackers().Add(unit);
    // A new process begins in its sorting state. This one step sorts and moves on to kCombatNext,
    // but takes nobody off the list yet, so all three can be read back below.
    process.StepCombat();
    EXPECT_EQ(process.GetCombatState(), CKougekiExec::kCombatNext);
    std::vector<CGameData*> order;
    for (auto pos = process.GetAttackers().GetHeadPosition(); pos;)
        order.push_back(CGameDataList::GetNext(pos));
    EXPECT_EQ(order, (std::vector<CGameData*> {second, first, third}));
}

TEST_F(CombatProcessTest, TheTaskCommandsJumpOrEndTheProcess)
{
    // Only the current attacker is set and the attacker list stays empty; the command for the next
    // attacker then arrives at state 2, just like the command to end.
    const struct {
        int command, from, to;
    } cases[] = {
        {CKougekiExec::kCommandSkipToRout, CKougekiExec::kCombatValues, CKougekiExec::kCombatPlace},
        {CKougekiExec::kCommandNextAttacker, CKougekiExec::kCombatValues, 2},
        {CKougekiExec::kCommandEnd, CKougekiExec::kCombatValues, 2},
    };
    CUnitData* attacker = Attacker(0, forceB, 3, 2, 1000, 50, cityA);
    for (const auto& c : cases) {
        CKougekiExec process(host, cityA);
        process.SetCurrentAttacker(attacker);
        process.SetCombatState(c.from);
        // A command reaches the process through its user value. WaitDone obeys it and sets the
        // value back to 0, so that the same command is not obeyed again on the next wait.
        process.SetUserValue(c.command);
        process.WaitDone();
        EXPECT_EQ(process.GetCombatState(), c.to) << c.command;
        EXPECT_EQ(process.GetUserValue(), 0);
    }
}

TEST_F(CombatProcessTest, ATrueBattleHookEndsTheProcessBeforeTheFight)
{
    EngageStory story;
    CUnitData* attacker = Attacker(0, forceB, 3, 2, 1000, 50, cityA);
    CKougekiExec process(host, cityA);
    process.GetAttackers().Add(attacker);
    process.SetCombatState(CKougekiExec::kCombatNext);
    // True means that the process is over. The story is asked before any loss is taken, so the
    // attacker still has its 1000 troops.
    EXPECT_TRUE(process.StepCombat());
    EXPECT_EQ(story.asked, 1);
    EXPECT_EQ(attacker->GetTroopCount(), 1000);

    story.stops = false;
    // The first process has ended, so the second answer of the story needs a new one. This time
    // the step returns false and the opening of the engagement comes next.
    CKougekiExec goesOn(host, cityA);
    goesOn.GetAttackers().Add(attacker);
    goesOn.SetCombatState(CKougekiExec::kCombatNext);
    EXPECT_FALSE(goesOn.StepCombat());
    EXPECT_EQ(goesOn.GetCombatState(), CKougekiExec::kCombatOpen);
}

TEST_F(CombatProcessTest, BothSidesWipedOutLeaveTheAttackerOneSoldierAndTheDefenderLosesAtLeastOne)
{
    CUnitData* defender = Attacker(1, forceA, 9, 9, 800, 50, cityB);
    CUnitData* attacker = Attacker(0, forceB, 10, 9, 500, 50, defender);
    CKougekiExec process(host, defender);
    process.SetCurrentAttacker(attacker);
    // The attacker's loss comes first, then the defender's. Each equals that side's whole
    // strength, 500 and 800, so both would fall; the attacker is kept at one soldier so that
    // somebody is left to win.
    process.SetLosses({500, 800});
    process.SetCombatState(CKougekiExec::kCombatLosses);
    EXPECT_TRUE(process.StepCombat()) << "the defender fell";
    EXPECT_EQ(attacker->GetTroopCount(), 1);

    CUnitData* other = Attacker(2, forceA, 9, 11, 800, 50, cityB);
    CKougekiExec none(host, other);
    none.SetCurrentAttacker(attacker);
    // An exchange without losses still costs the defender one soldier, 800 - 1 = 799, and the
    // process goes on to the rout check because the defender stands.
    none.SetLosses({0, 0});
    none.SetCombatState(CKougekiExec::kCombatLosses);
    EXPECT_FALSE(none.StepCombat());
    EXPECT_EQ(other->GetTroopCount(), 799);
    EXPECT_EQ(none.GetCombatState(), CKougekiExec::kCombatRout);
}

TEST_F(CombatProcessTest, ASideWipedOutInTheExchangeIsDestroyedButItsOfficersFaceNoDeathRoll)
{
    FixedRolls rolls(0); // every death roll would hold
    // When the defender falls the process is finished, in state 2. When an attacker falls, the
    // defender may still have others to face, so the next one is looked for.
    const struct {
        bool defenderFalls;
        int state;
    } cases[] = {{true, 2}, {false, CKougekiExec::kCombatNext}};
    for (const auto& c : cases) {
        CUnitData* defender = Attacker(1, forceA, 9, 9, 800, 50, cityB);
        CUnitData* attacker = Attacker(0, forceB, 10, 9, 500, 50, defender);
        CUnitData* falling = c.defenderFalls ? defender : attacker;
        CPersonData* aide = NewPerson(40, kPersonOfficer, nullptr);
        // Membership is written on both sides, as the person's unit and in the unit's list of
        // members, so that the aide counts as an officer of the falling unit.
        aide->SetUnit(falling);
        falling->AddMember(aide, false);
        CKougekiExec process(host, defender);
        process.SetCurrentAttacker(attacker);
        process.SetLosses(c.defenderFalls ? CombatLosses {0, 800} : CombatLosses {500, 1});
        process.SetCombatState(CKougekiExec::kCombatLosses);
        process.StepCombat();
        EXPECT_EQ(process.GetCombatState(), c.state) << "the defender falls: " << c.defenderFalls;
        EXPECT_FALSE(IsGameObjectValid(falling)) << c.defenderFalls;
        // The person record outlives the unit, so the aide can still be asked after the unit has
        // become invalid. With rolls fixed at 0, a death roll made by mistake would kill the aide
        // and show here.
        EXPECT_NE(aide->GetStatus(), kPersonDead) << c.defenderFalls;
    }
}

TEST_F(CombatProcessTest, AnEmptiedGarrisonThatReachesItsDefenderFallsThoughTheDefenderCannotReachIt)
{
    // The fort stands high above the unit: its arrows reach the unit, the
    // unit's weapons do not reach the fort.
    CBuildingData* fort = NewBuilding(3, 7, forceA, cityA, 10, 10, 300);
    ShapeSquare(10, 10, 3, 3, -1);
    CUnitData* defender = Attacker(1, forceB, 10, 13, 2000, 50, cityA);
    // Both directions are checked first, because the test means nothing unless the reach is
    // one-sided.
    ASSERT_TRUE(CanStrike(fort, defender));
    ASSERT_FALSE(CanStrike(defender, fort));
    CKougekiExec process(host, defender);
    process.SetCurrentAttacker(fort);
    // The fort is the attacker here, and 300 is its whole garrison. Unlike a field unit it is not
    // destroyed: it passes to the defender's corps, and the process turns to the next attacker.
    process.SetLosses({300, 1});
    process.SetCombatState(CKougekiExec::kCombatLosses);
    process.StepCombat();
    EXPECT_EQ(process.GetCombatState(), CKougekiExec::kCombatNext);
    EXPECT_EQ(fort->GetCorps(), forceB);
}

class SiegeTest : public CombatProcessTest {
protected:
    void SetUp() override
    {
        CombatProcessTest::SetUp();
        // Siege value 38: 3 x ((38 - 2) / 9) = 12 in the damage.
        for (int i : {0, 10}) {
            // Formations 0 and 10 get the same values, so a test that changes the formation to get
            // a ranged attack keeps the siege value of 38.
            const int values[11] = {0, 0, 0, 4, 10, 10, 38, 10, 4, 8, 0};
            GetJinkeiByIndex(i)->SetValues(values);
        }
    }
    // Leadership 100 (effect 100), 40,000 troops: (100 x 200 / 3000 + 12 + 1) / 3 = 6.
    static constexpr int kDamage = 6;
    // Always unit 0 of forceA, with 40,000 troops, so that a siege step against a facility costs
    // kDamage durability.
    CUnitData* Besieger(int x, int y, CMapObjectData* fort)
    {
        CUnitData* attacker = Attacker(0, forceA, x, y, 40000, 60, fort);
        attacker->GetLeader()->SetBaseAbility(kAbilityLeadership, 100);
        // The effective abilities are worked out from the base ones, so they have to be renewed
        // after the base changes, or the damage would not rest on leadership 100.
        attacker->GetLeader()->RecalcAbilities();
        return attacker;
    }
};

TEST_F(SiegeTest, ASiegeDamagesByTheLeadersSkillTheTroopsAndTheFormation)
{
    CBuildingData* fort = NewBuilding(3, 7, forceB, cityB, 10, 10, 500);
    CUnitData* attacker = Besieger(11, 10, fort);
    CKougekiExec process(host, fort);
    ASSERT_TRUE(CanStrike(attacker, fort));
    EXPECT_EQ(process.SiegeStep(attacker, fort), 0);
    // The facility starts at durability 100 and is left at 94. Each division drops its fraction:
    // 20,000 / 3000 gives 6, then 6 + 12 + 1 = 19, and 19 / 3 gives 6.
    EXPECT_EQ(fort->GetDurability(), 100 - kDamage);
}

TEST_F(SiegeTest, ARangedSiegeNeverBringsAFacilityBelowOne)
{
    CBuildingData* fort = NewBuilding(3, 7, forceB, cityB, 10, 10, 500);
    fort->SetDurability(3);
    // Six squares away, out of striking distance, so only a formation that shoots can do damage.
    CUnitData* attacker = Besieger(10, 4, fort);
    CKougekiExec process(host, fort);
    ASSERT_FALSE(CanStrike(attacker, fort));
    EXPECT_EQ(process.SiegeStep(attacker, fort), 0) << "formation 0 does not shoot";
    EXPECT_EQ(fort->GetDurability(), 3);
    attacker->SetFormationIndex(10);
    EXPECT_EQ(process.SiegeStep(attacker, fort), 0);
    // The damage of 6 is more than the 3 that are left, but shooting stops at 1: bringing a work
    // down takes a besieger who can strike it.
    EXPECT_EQ(fort->GetDurability(), 1);
}

TEST_F(SiegeTest, StoneMenShootBackAtTheirBesiegerAndOneTheyWipeOutLosesNoOfficerToDeath)
{
    FixedRolls rolls(0); // every chance holds, a death roll too
    // A siege step answers 0 when the siege goes on, 1 when the work has fallen and 2 when the
    // besieger itself was wiped out.
    const struct {
        int troops;
        int result;
    } cases[] = {{4000, 0}, {50, 2}};
    for (const auto& c : cases) {
        CBuildingData* stones = NewBuilding(3, 16, forceB, cityB, 10, 10, 500);
        CUnitData* attacker = Attacker(0, forceA, 11, 10, c.troops, 60, stones);
        CPersonData* aide = NewPerson(40, kPersonOfficer, nullptr);
        aide->SetUnit(attacker);
        attacker->AddMember(aide, false);
        CKougekiExec process(host, stones);
        ASSERT_TRUE(CanStrike(attacker, stones));
        // The skill is read before the step, since the unit may no longer exist afterwards.
        int skill = 0;
        attacker->GetBestMemberByProficiency(&skill, 6);
        // The stones cost (1000 - skill) / 10 troops, at least 1: a skill of 400 would lose 60.
        // The loss must be above 50 for the small unit to fall, and with a skill of 0 it is 100,
        // which the unit of 4000 survives.
        ASSERT_GT(std::max(1, (1000 - skill) / 10), 50);
        EXPECT_EQ(process.SiegeStep(attacker, stones), c.result) << c.troops;
        if (c.result == 0)
            EXPECT_EQ(attacker->GetTroopCount(), c.troops - std::max(1, (1000 - skill) / 10));
        else
            EXPECT_FALSE(IsGameObjectValid(attacker));
        EXPECT_NE(aide->GetStatus(), kPersonDead) << c.troops;
    }
}

TEST_F(SiegeTest, AWorkBroughtToNothingIsRazedAndToldOnce)
{
    CBuildingData* fort = NewBuilding(3, 7, forceB, cityB, 10, 10, 500);
    // Durability equal to the damage: 6 - 6 is exactly 0, the edge at which a work falls.
    fort->SetDurability(kDamage);
    CUnitData* attacker = Besieger(11, 10, fort);
    CKougekiExec process(host, fort);
    ASSERT_TRUE(CanStrike(attacker, fort));
    EXPECT_EQ(process.SiegeStep(attacker, fort), 1);
    EXPECT_EQ(display.Count(9914), 1) << "the player's besieger is told once";
    EXPECT_TRUE(fort->IsVacant());
}

TEST_F(SiegeTest, TheBesiegersAreRewardedOnlyAfterTheWorkIsRazed)
{
    FixedRolls rolls(0); // every ability roll holds and is told
    CBuildingData* fort = NewBuilding(3, 7, forceB, cityB, 10, 10, 500);
    // At durability 1 an ordinary besieger is enough: the formation's share alone gives (12 + 1) /
    // 3 = 4.
    fort->SetDurability(1);
    CUnitData* attacker = Attacker(0, forceA, 11, 10, 4000, 60, fort);
    CKougekiExec process(host, fort);
    ASSERT_TRUE(CanStrike(attacker, fort));
    ASSERT_EQ(process.SiegeStep(attacker, fort), 1);
    std::vector<DWORD> told;
    // Other messages are left out, so the list keeps only the order of the fall and the two
    // ability notices.
    for (const DisplayRecord& record : display.records)
        if (record.number == 9914 || record.number == 7233)
            told.push_back(record.number);
    // The fall is told, then the capture's ability roll, then the reward's.
    EXPECT_EQ(told, (std::vector<DWORD> {9914, 7233, 7233}));
}

TEST_F(SiegeTest, LinkedWithoutTheFallOptionDurabilityAloneBringsDownOnlyAnObstacle)
{
    struct Case {
        const char* what;
        int kind; // -1: the city
        bool falls;
    };
    const Case cases[] = {{"a fort", 7, false}, {"a city", -1, false}, {"a palisade", 10, true}};
    for (const Case& c : cases) {
        // The scope lives for one round of the loop, so its rules are in force while the target is
        // built and besieged and end before the next case.
        HardRulesScope rules;
        CChiikiBuildingData* target = c.kind < 0 ? static_cast<CChiikiBuildingData*>(cityB)
                                                 : NewBuilding(3, c.kind, forceB, cityB, 10, 10, 500);
        // The damage would bring each target to exactly 0. The fort and the city are held at 1 and
        // the step answers 0; only the palisade goes down.
        target->SetDurability(kDamage);
        const POINT at = target->GetSquarePosition();
        CUnitData* attacker = Besieger(at.x - 1, at.y, target);
        CKougekiExec process(host, target);
        ASSERT_TRUE(CanStrike(attacker, target)) << c.what;
        EXPECT_EQ(process.SiegeStep(attacker, target), c.falls ? 1 : 0) << c.what;
        EXPECT_EQ(target->GetDurability(), c.falls ? 0 : 1) << c.what;
    }
}

TEST_F(CombatProcessTest, AFrontRowLeaderOfACalmOrCautiousMindOpensWithTheMeasuredBubble)
{
    const struct {
        int personality;
        DWORD bubble;
    } cases[] = {{0, 10403}, {1, 10403}, {2, 10441}, {3, 10441}};
    for (const auto& c : cases) {
        // Two neighbouring cases expect the same bubble, so without clearing, the one from the
        // round before would satisfy the check.
        display.Clear();
        CUnitData* defender = Attacker(1, forceA, 9, 9, 1000, 50, cityB);
        CUnitData* attacker = Attacker(0, forceB, 10, 9, 1000, 50, defender);
        CPersonData* leader = attacker->GetLeader();
        // Position 0 has to lie in the front row, which is asserted below before the opening is
        // tried.
        leader->SetFormationPosition(0);
        leader->SetPersonality(c.personality);
        ASSERT_EQ(leader->GetFormationRow(), 0);
        ASSERT_TRUE(CanStrike(attacker, defender));
        CKougekiExec process(host, defender);
        process.OpenEngagement(attacker, defender);
        EXPECT_TRUE(display.Has(c.bubble)) << c.personality;
    }
}

TEST_F(CombatProcessTest, AUnitOutnumberedSevenfoldWithLowMoraleIsRouted)
{
    const struct {
        int morale;
        int state;
    } cases[] = {{39, CUnitData::kStateRouted}, {40, CUnitData::kStateNormal}};
    for (const auto& c : cases) {
        // The target has 1000 troops against 8100, well over seven to one, so morale alone
        // decides: 39 is routed and 40 holds.
        CUnitData* target = Attacker(5, forceB, 10, 10, 1000, c.morale, cityA);
        Attacker(0, forceA, 11, 10, 8100, 60, target);
        CKougekiExec::CheckRout(GetUnitByIndex(0), target);
        EXPECT_EQ(target->GetState(), c.state) << c.morale;
    }
}

} // namespace

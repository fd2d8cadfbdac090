// The support tactics, stratagems, traps and the duel over the two small
// field units of the tactics' test world, with scripted rolls: a table of
// cases per family.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/commands/HeihouFixture.h"
#include "commands/tactics/HeihouJournal.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

// Each test starts with both forces' friendship at 0, the two officers in formation position 0 and
// intelligence at 100 against 10. Tests whose cases change the units call Fight at the top of the
// loop, and make the settings of the case after it.
class HeihouFamiliesTest : public HeihouTest {
protected:
    void SetUp() override
    {
        // The base runs first, since the forces and officers used by the next lines come from it.
        HeihouTest::SetUp();
        forceA->SetFriendshipWith(forceB, 0);
        forceB->SetFriendshipWith(forceA, 0);
        Prepare();
    }
    // The units made anew, both officers in their front rows; the actor
    // outwits the enemy for certain (no roll for it).
    void Fight(CForceData* attackerSide, CForceData* defenderSide)
    {
        // Prepare has to follow MakeUnits, as it writes to the officers of the units just made.
        MakeUnits(attackerSide, defenderSide);
        Prepare();
    }
    void Prepare()
    {
        own[0]->SetFormationPosition(0);
        foe->SetFormationPosition(0);
        own[0]->SetAbility(kAbilityIntelligence, 100);
        foe->SetAbility(kAbilityIntelligence, 10);
    }
    // A second enemy officer in the defender's front row.
    CPersonData* AddFoe(int index, int war)
    {
        // The new officer stands in formation position 1, because Prepare put foe, the unit's
        // leader, in position 0.
        CPersonData* person = NewPerson(index, kPersonOfficer, nullptr, 60, war);
        person->SetAbility(kAbilityWar, war);
        person->SetFormationPosition(1);
        // The link is made from both ends: the officer points to his unit and the unit lists him.
        person->SetUnit(defender);
        defender->AddMember(person, false);
        return person;
    }
    // A support tactic has no enemy, so the acting unit stands in both the attacker's and the
    // defender's place.
    HeihouContext Support() const { return HeihouContext {attacker, attacker, 0, 0}; }
};

// --- support tactics --------------------------------------------------------------------------

TEST_F(HeihouFamiliesTest, EncouragementFiresOnlyBelowMoraleEightyAndRaisesMorale)
{
    own[0]->SetAssignedTacticIndex(28);
    // 79 and 80 lie on either side of the limit, so a comparison that let 80 through would fail
    // here.
    for (int morale : {79, 80, 95}) {
        attacker->SetMorale(morale);
        // With no draws listed, every roll gives the second argument. In these tests 0 lets a
        // chance succeed and 99 lets it fail.
        ScriptedRolls rolls({}, 0);
        CHeihouKobuExec encourage(host, own[0], Support(), 0);
        ASSERT_EQ(encourage.CanFire(), morale < 80) << morale;
        if (morale < 80) {
            encourage.Execute();
            // Only morale 79 gets this far, so the accepted results run from 85 to 109.
            EXPECT_GE(attacker->GetMorale(), morale + 6);
            EXPECT_LE(attacker->GetMorale(), morale + 30);
        }
    }
}

TEST_F(HeihouFamiliesTest, TreatmentCuresAtLeastAThousandWithinTheRoomAndNeverANegativeAmount)
{
    own[0]->SetAssignedTacticIndex(29);
    const int limit = own[0]->GetMaxTroops();
    // The largest room in the table is 2000, so a limit above 3000 keeps the troop count set below
    // well above zero.
    ASSERT_GT(limit, 3000);
    struct Case {
        int room, wounded, cured;
    };
    // Cured: at least 1000 (or all the wounded), never beyond the room.
    for (const Case& c : {Case {2000, 1500, 1000}, Case {2000, 500, 500}, Case {300, 1500, 300}, Case {-500, 1500, 0},
             Case {0, 1500, 0}}) {
        // Room is what the unit lacks to the officer's limit. A room of -500 puts it 500 over that
        // limit, where a plain subtraction would give a negative cure.
        attacker->SetTroops(limit - c.room, CUnitData::kMaxTroops);
        // AddWounded adds to what is there, so the wounded left by the case before are taken off
        // first. Otherwise the cured number worked out below would be wrong.
        attacker->SubWounded(attacker->GetWounded());
        attacker->AddWounded(c.wounded, 50000);
        own[0]->SetHealth(2, false);
        CHeihouChiryouExec treat(host, own[0], Support(), 0);
        ScriptedRolls rolls({}, 0);
        // The tactic fires even with no room or a negative one, so the limit on the cure has to be
        // kept by Execute itself.
        ASSERT_TRUE(treat.CanFire());
        treat.Execute();
        const int cured = c.wounded - attacker->GetWounded();
        // 1000 is a lower bound, and the tactic may cure more of the 1500. The other rows are
        // exact: with room 300 and 1500 wounded, 300 are cured and 1200 stay wounded.
        if (c.cured == 1000)
            EXPECT_GE(cured, 1000) << c.room;
        else
            EXPECT_EQ(cured, c.cured) << c.room << " " << c.wounded;
        EXPECT_EQ(attacker->GetTroopCount(), limit - c.room + cured) << "troops back from the wounded";
        EXPECT_EQ(own[0]->GetHealth(), 0) << "officers healed";
    }
}

// --- stratagems -----------------------------------------------------------------------------

TEST_F(HeihouFamiliesTest, TheStratagemGradeFollowsTheGuardTheFormationAndTheEnemysState)
{
    struct Case {
        int tactic;
        bool guard; // the defender has an officer able to use 22
        int formation, state;
        std::initializer_list<int> draws;
        int grade;
    };
    // Grade 10 lets the stratagem through and grade 0 stops it. In formation 7 the draw decides: 0
    // gives grade 0 and 99 gives grade 10, though nobody there is able to use 22.
    const Case cases[] = {
        {23, true, 0, 1, {}, 0}, // guarded
        {23, true, 12, 1, {}, 10}, // a protected formation cannot be guarded
        {25, true, 0, 1, {}, 10}, // heart attack ignores the guard
        {23, false, 0, 8, {}, 0}, // elated
        {23, false, 7, 1, {0}, 0}, // formation 7: half the chance
        {23, false, 7, 1, {99}, 10},
    };
    for (const Case& c : cases) {
        foe->SetLearnedHeihou(22, c.guard);
        defender->SetFormationIndex(c.formation);
        defender->SetState(c.state);
        std::unique_ptr<CHeihouExec> made(MakeHeihouLeaf(c.tactic, host, own[0], Context(), 0));
        // The factory returns the base type, which is cast down to reach RollStratagemGrade. This
        // holds only while the table keeps to tactics that are stratagems, as 23 and 25 are. The
        // unique_ptr still owns the object.
        auto* stratagem = static_cast<CHeihouStratagemExec*>(made.get());
        ScriptedRolls rolls(c.draws, 0);
        EXPECT_EQ(stratagem->RollStratagemGrade(), c.grade) << c.tactic << " " << c.guard << " " << c.formation;
        // The draw 0 equals the fallback, so the grade alone could not tell whether the formation
        // 7 roll was made. The emptied list does.
        EXPECT_TRUE(rolls.draws.empty());
    }
}

TEST_F(HeihouFamiliesTest, HeartAttackDisordersAGuardedUnitOnlyInAProtectedFormationAndIllusionSparesIt)
{
    struct Case {
        int tactic;
        bool guard;
        int formation;
        int state; // afterwards
    };
    // State 1 means nothing happened; 25 leaves state 5 and 26 leaves state 6. Formation 12 works
    // in opposite ways: it cancels the guard against 25, so the guarded unit falls to 5, but it
    // keeps even an unguarded unit at 1 against 26.
    for (const Case& c : {Case {25, true, 12, 5}, Case {25, true, 0, 1}, Case {25, false, 0, 5},
             Case {26, false, 12, 1}, Case {26, false, 0, 6}, Case {26, true, 0, 1}}) {
        // Execute changes the defender's state, so each case needs new units to start from.
        Fight(forceA, forceB);
        foe->SetLearnedHeihou(22, c.guard);
        defender->SetFormationIndex(c.formation);
        std::unique_ptr<CHeihouExec> made(MakeHeihouLeaf(c.tactic, host, own[0], Context(), 0));
        ScriptedRolls rolls({}, 0);
        made->Execute();
        EXPECT_EQ(defender->GetState(), c.state) << c.tactic << " " << c.guard << " " << c.formation;
        EXPECT_EQ(made->HasDisorder(), c.state != 1) << "a disordered field defender asks for a follow-up";
    }
}

TEST_F(HeihouFamiliesTest, IllusionTeachesSeeingThroughOnlyWhereTheTargetCanSeeThrough)
{
    for (bool guard : {false, true}) {
        Fight(forceA, forceB);
        foe->SetLearnedHeihou(22, guard);
        own[0]->SetLearnedHeihou(22, false);
        // The proficiency of 1000 is far above the required 100, and the ASSERT below confirms
        // that the actor could learn 22. Whether he does then depends on the target alone.
        GetHeihouByIndex(22)->SetRequiredProficiency(100);
        own[0]->SetHeihouProficiency(GetHeihouByIndex(22)->GetGroup(), 1000);
        ASSERT_TRUE(own[0]->CanLearnHeihou(GetHeihouByIndex(22)));
        std::unique_ptr<CHeihouExec> made(MakeHeihouLeaf(26, host, own[0], Context(), 0));
        ScriptedRolls rolls({}, 0);
        made->Execute();
        EXPECT_EQ(own[0]->HasLearnedHeihou(22), guard) << (guard ? "a guarded target" : "an unguarded target");
    }
}

TEST_F(HeihouFamiliesTest, IllusionAndSorceryStrikeEveryEnemyAroundAndTheFightsDefenderLast)
{
    for (int tactic : {26, 30}) {
        Fight(forceA, forceB);
        // The second enemy unit also starts with 5000 troops, so any loss shows as a count below
        // 5000.
        CUnitData* other = NewFieldUnit(2, forceB, cityB, 8, 9, 5000, 60, {NewPerson(21, kPersonOfficer, nullptr)});
        std::unique_ptr<CHeihouExec> made(MakeHeihouLeaf(tactic, host, own[0], Context(), 0));
        ScriptedRolls rolls({}, 0);
        made->Execute();
        // Execute goes from target to target, and its context must end on the fight's own
        // defender, so that whatever reads the context afterwards finds the right unit.
        EXPECT_EQ(made->GetContext().defender, defender) << tactic << ": struck last";
        EXPECT_LT(other->GetTroopCount(), 5000) << tactic;
        EXPECT_LT(defender->GetTroopCount(), 5000) << tactic;
    }
}

TEST_F(HeihouFamiliesTest, ATacticOfPowerThirtyThreeNeitherCrashesNorDividesByZero)
{
    for (int tactic : {25, 26, 27, 28, 29, 30, 35}) {
        Fight(forceA, forceB);
        // The wounded give the treatment tactic, 29, an amount to work on. With none it would have
        // nothing to cure.
        attacker->AddWounded(2000, 50000);
        // Terrain kind 2 is ground on which trap 35 can fire.
        ShapeSquare(9, 8, 0, 2, -1);
        GetHeihouByIndex(tactic)->SetValue(0, 33);
        const bool support = tactic == 28 || tactic == 29;
        std::unique_ptr<CHeihouExec> made(
            MakeHeihouLeaf(tactic, host, own[0], support ? Support() : Context(), 0));
        ScriptedRolls rolls({}, 0);
        // Execute is called without asking CanFire, so the power of 33 reaches the arithmetic of
        // every tactic in the list.
        made->Execute();
        EXPECT_GE(attacker->GetMorale(), 1) << tactic;
        EXPECT_GE(defender->GetTroopCount(), 0) << tactic;
    }
}

// --- traps ----------------------------------------------------------------------------------

TEST_F(HeihouFamiliesTest, EachTrapFiresOnItsOwnGround)
{
    own[0]->SetAssignedTacticIndex(24);
    struct Case {
        int terrainKind, rockHeight;
        int fires; // the one trap that fires, -1 none
    };
    // Kinds 2 and 3 share trap 35. Kind 6 allows no trap by itself, but the same ground allows
    // trap 38 once the square at 11, 10 has height 5.
    for (const Case& c : {Case {0, 0, 36}, Case {2, 0, 35}, Case {3, 0, 35}, Case {10, 0, 37}, Case {6, 0, -1},
             Case {6, 5, 38}}) {
        // The defender's square has height 2, so the rock of height 5 stands above it, while a
        // height of 0 lies below it.
        ShapeSquare(9, 8, 2, c.terrainKind, -1);
        ShapeSquare(11, 10, c.rockHeight, c.rockHeight ? 1 : 0, -1);
        defender->MoveToSquareXY(9, 8);
        // All four traps are tried on each ground, so a trap that fires where another belongs
        // fails as surely as one that stays silent on its own.
        for (int trap = 35; trap <= 38; ++trap) {
            std::unique_ptr<CHeihouExec> made(MakeHeihouLeaf(trap, host, own[0], Context(), 0));
            ScriptedRolls rolls({}, 0);
            EXPECT_EQ(made->CanFire(), trap == c.fires) << "terrain " << c.terrainKind << " trap " << trap;
        }
    }
}

TEST_F(HeihouFamiliesTest, ATrapIsSeenThroughByAnOfficerAbleToUse21UnlessTheFormationIsProtected)
{
    struct Case {
        bool seer;
        int formation, grade;
    };
    // The protected formation cancels seeing through, as it cancels the guard against tactic 23:
    // the same seer brings the grade to 0 in formation 0 but leaves it at 10 in formation 12.
    for (const Case& c : {Case {true, 0, 0}, Case {true, 12, 10}, Case {false, 0, 10}}) {
        foe->SetLearnedHeihou(21, c.seer);
        defender->SetFormationIndex(c.formation);
        CHeihouKakanExec trap(host, own[0], Context(), 0);
        ScriptedRolls rolls({}, 0);
        EXPECT_EQ(trap.RollTrapGrade(), c.grade) << c.seer << " " << c.formation;
    }
}

TEST_F(HeihouFamiliesTest, AFullTrapDealsAtLeastFiveHundredAndAWeakOneNeverWipesOut)
{
    struct Case {
        int troops;
        bool seenThrough; // the defender's best in the group sees through in part: grade 3
        int left; // troops afterwards; -1: at most troops - 500
    };
    // The full trap takes at least 500, so 50000 troops end at 49500 or fewer, and 300 are wiped
    // out. The weakened trap against 100 troops stops at the last man and leaves 1.
    for (const Case& c : {Case {50000, false, -1}, Case {300, false, 0}, Case {100, true, 1}}) {
        Fight(forceA, forceB);
        // A proficiency of 1000 in group 8 weakens the trap to grade 3; 0 leaves it at full
        // strength.
        foe->SetHeihouProficiency(8, c.seenThrough ? 1000 : 0);
        defender->SetTroops(c.troops, CUnitData::kMaxTroops);
        ShapeSquare(9, 8, 0, 0, -1);
        CHeihouKakanExec trap(host, own[0], Context(), 0);
        ScriptedRolls rolls({}, 99); // no confusion
        trap.Execute();
        // A destroyed unit counts as 0 here, and its own troop count is not read.
        if (c.left < 0)
            EXPECT_LE(defender->GetTroopCount(), c.troops - 500) << c.troops;
        else
            EXPECT_EQ(trap.IsDefenderDestroyed() ? 0 : defender->GetTroopCount(), c.left) << c.troops;
        EXPECT_EQ(attacker->GetTroopCount(), 5000) << "the attacker loses nothing";
    }
}

TEST_F(HeihouFamiliesTest, AGarrisonNeverTrapsAGarrisonAndFiresWithoutARoll)
{
    CUnitData* garrison = &cityA->GetGarrison();
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    garrison->SetFormationIndex(0);
    CUnitData* other = &cityB->GetGarrison();
    other->SetFlag(CUnitData::kFlagGarrison, TRUE);
    ShapeSquare(9, 8, 0, 0, -1);
    struct Case {
        CUnitData* target;
        bool fires;
    };
    for (const Case& c : {Case {defender, true}, Case {other, false}}) {
        // The city's ruler acts for the garrison, which takes the attacker's place in the context.
        CHeihouKakanExec trap(host, rulerA, HeihouContext {garrison, c.target, 0, 0}, 0);
        // A 99 would fail a chance, so firing in spite of it, together with a count of 0, shows
        // that the garrison does not depend on luck.
        ScriptedRolls rolls({}, 99);
        EXPECT_EQ(trap.CanFire(), c.fires);
        EXPECT_EQ(rolls.count, 0) << "no roll for a garrison";
    }
}

TEST_F(HeihouFamiliesTest, ATrapThatConfusesTheDefenderBringsAFollowUp)
{
    AddMembers(2);
    own[0]->SetAssignedTacticIndex(24);
    // The second officer holds the charge, which can follow only if the trap leaves the defender
    // confused.
    own[1]->SetAssignedTacticIndex(0);
    own[0]->SetPersonality(3);
    own[1]->SetPersonality(3); // no duel
    ShapeSquare(9, 8, 0, 0, -1); // forest: the fire trap
    host->SetKey(kHeihouCombatKey);
    ScriptedRolls rolls({}, 0);
    RunAsChild(new CHeihouSequence(host, attacker, defender, 10, 20));
    EXPECT_EQ(defender->GetState(), CUnitData::kStateConfused);
    // The cooldown is the trace of the follow-up: the second officer has one only if his tactic
    // was used.
    EXPECT_EQ(own[1]->GetTacticCooldown(), 6) << "the follow-up charge fired";
    EXPECT_EQ(host->GetUserValue(), kHeihouReportFought);
}

// --- the duel -------------------------------------------------------------------------------

TEST_F(HeihouFamiliesTest, AChallengerDaresByHisPersonalityAndOnlyAFieldChampionWithinReachIsChallenged)
{
    struct Case {
        int personality, war, championWar;
        bool garrison, far, water;
        bool dares;
    };
    // The out of reach and water rows use equal war of 60, which a reckless challenger accepts, so
    // only the defender's place can explain the refusal.
    const Case cases[] = {
        {3, 63, 60, false, false, false, true}, // cautious: 3 above
        {3, 62, 60, false, false, false, false},
        {0, 60, 66, false, false, false, true}, // reckless: up to 6 stronger
        {0, 60, 67, false, false, false, false},
        {0, 60, 60, false, true, false, false}, // out of reach
        {0, 60, 60, false, false, true, false}, // on water
    };
    for (const Case& c : cases) {
        // New units also undo the move to a far square made by an earlier case.
        Fight(forceA, forceB);
        own[0]->SetPersonality(c.personality);
        own[0]->SetAbility(kAbilityWar, c.war);
        foe->SetAbility(kAbilityWar, c.championWar);
        if (c.far)
            defender->MoveToSquareXY(15, 8);
        if (c.water) {
            ShapeSquare(9, 8, 0, 10, -1);
            defender->MoveToSquareXY(9, 8);
        }
        CHeihouIkkiExec duel(host, own[0], Context(), 0);
        ScriptedRolls rolls({}, 0);
        EXPECT_EQ(duel.CanFire(), c.dares) << c.personality << " " << c.war << " " << c.championWar;
    }
    // A garrison defender sends no champion.
    CUnitData* garrison = &cityB->GetGarrison();
    // The defender is a garrison here, so the duel has to be refused whatever the abilities left
    // by the last case.
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    CHeihouIkkiExec duel(host, own[0], HeihouContext {attacker, garrison, 0, 0}, 0);
    ScriptedRolls rolls({}, 0);
    EXPECT_FALSE(duel.CanFire());
}

TEST_F(HeihouFamiliesTest, OnlyPersonsThreeFourAndNineChangeTheBlowLimits)
{
    // Personality is fixed at 0 for both fighters, so the rows differ only in person number, war
    // and draws.
    auto numbered = [this](int index, int number, int war) {
        CPersonData* p = NewPerson(index, kPersonOfficer, nullptr);
        p->SetPersonNumber(number);
        p->SetAbility(kAbilityWar, war);
        p->SetPersonality(0);
        return p;
    };
    const int e90 = AbilityToEffectHigh(90);
    const int e60 = AbilityToEffectHigh(60);
    struct Case {
        int striker, target, strikerWar, targetWar;
        std::initializer_list<int> draws; // miss, base, critical, double (only the rolls made)
        int result, damage;
    };
    // The expected damage is 20 plus a third of the difference in effect, but at least 5. The rows
    // then cap it at 22, or at 33 for striker 3. A base draw of 0 adds nothing.
    const int strong = std::max(5, (e90 - e60) / 3 + 20);
    // Rows with equal draws show the exceptions. A miss draw of 30 fails against target 9 but hits
    // target 5. A double draw of 14 gives striker 4 result 2 and twice the damage, while striker 5
    // gets a single hit.
    const Case cases[] = {
        {5, 5, 60, 60, {0}, 0, 0}, // a miss
        {5, 5, 60, 60, {99, 0, 99, 99}, 1, 20}, // a hit of the base 20
        {5, 9, 60, 90, {30}, 0, 0}, // 9 dodges a weaker striker at 40
        {5, 5, 60, 90, {30, 0, 99}, 1, std::min(22, std::max(5, (e60 - e90) / 3 + 20))},
        {3, 5, 90, 60, {0, 99, 99}, 1, std::min(33, strong)}, // 3 hits harder (no miss roll: far stronger)
        {5, 5, 90, 60, {0, 99, 99}, 1, std::min(22, strong)},
        {4, 5, 90, 60, {0, 99, 14}, 2, 2 * std::min(22, strong)}, // 4 doubles at up to 24
        {5, 5, 90, 60, {0, 99, 14}, 1, std::min(22, strong)},
    };
    for (const Case& c : cases) {
        CPersonData* s = numbered(40, c.striker, c.strikerWar);
        CPersonData* t = numbered(41, c.target, c.targetWar);
        ScriptedRolls rolls(c.draws, 99);
        // No row expects -1, so a blow that failed to set its result would be noticed.
        int result = -1;
        const int damage = CHeihouIkkiExec::DuelBlow(s, t, 100, 100, result);
        SCOPED_TRACE(std::to_string(c.striker) + " on " + std::to_string(c.target));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(damage, c.damage);
        // This catches a listed roll that was not made. A roll beyond the list would quietly take
        // the fallback of 99.
        EXPECT_TRUE(rolls.draws.empty()) << "the rolls made";
    }
}

TEST_F(HeihouFamiliesTest, AWinnerOfARoundCanNeitherDieNorBeCapturedAndDeathsNeedTheOptionAndAnOrdinaryOfficer)
{
    // The fighter is a plain member and not the leader, since the leader is refused on both
    // counts, as the last two checks show.
    CPersonData* fighter = AddFoe(34, 60);
    CHeihouIkkiExec duel(host, own[0], Context(), 0);
    struct Case {
        const char* what;
        WORD options;
        int mode;
        DWORD word;
        int status;
        int bestBase;
        bool dies, captured;
    };
    // Each row changes one thing from the ordinary case. Most changes rule out death alone; mode 9
    // and the round winner's mark rule out capture as well.
    const Case cases[] = {
        {"ordinary", 0x10, 0, 60, kPersonOfficer, 60, true, true},
        {"option off", 0, 0, 60, kPersonOfficer, 60, false, true},
        {"mode 2", 0x10, 2, 60, kPersonOfficer, 60, false, true},
        {"mode 9", 0x10, 9, 60, kPersonOfficer, 60, false, false},
        {"round winner", 0x10, 0, 60 | CHeihouIkkiExec::kRoundWinner, kPersonOfficer, 60, false, false},
        {"ruler", 0x10, 0, 60, kPersonRuler, 60, false, true},
        {"ability 80", 0x10, 0, 60, kPersonOfficer, 80, false, true},
    };
    // The lambda captures nothing, so the mode it reads has to be static. The loop then changes
    // the mode without setting the source again.
    static int mode = 0;
    SetGameModeSource([] { return mode; });
    for (const Case& c : cases) {
        GetGameProgress().SetVXOptions(c.options);
        mode = c.mode;
        // The spare word carries the round winner's mark as a bit joined to the value 60.
        fighter->SetSpareWord(c.word);
        fighter->SetStatusValue(c.status);
        fighter->SetBaseAbility(kAbilityLeadership, c.bestBase);
        ScriptedRolls rolls({}, 0);
        EXPECT_EQ(duel.MayDieInDuel(fighter), c.dies) << c.what;
        EXPECT_EQ(duel.MayBeCapturedInDuel(fighter), c.captured) << c.what;
    }
    // The source is taken away again so that later tests do not read this test's mode.
    SetGameModeSource(nullptr);
    ScriptedRolls rolls({}, 0);
    fighter->SetStatusValue(kPersonOfficer);
    fighter->SetSpareWord(60);
    fighter->SetBaseAbility(kAbilityLeadership, 60);
    GetGameProgress().SetVXOptions(0x10);
    EXPECT_FALSE(duel.MayDieInDuel(foe)) << "the unit's leader";
    EXPECT_FALSE(duel.MayBeCapturedInDuel(foe)) << "the unit's leader";
}

// Each side's members roll to join in member order, the duellist among
// them: his roll is drawn in his place, yet he leads his team whatever it
// gave. Here both duellists' rolls fail and the champion's comrade's holds.
TEST_F(HeihouFamiliesTest, EveryMemberRollsToJoinTheDuelTheDuellistTooWhoLeadsHisTeamWhateverHisRoll)
{
    CPersonData* comrade = AddFoe(34, 50);
    CHeihouIkkiExec duel(host, own[0], Context(), 0);
    // The first 99 is the challenger's roll, the second the champion's and the 0 the comrade's.
    // Every later roll, the blows included, gets 99.
    ScriptedRolls rolls({99, 99, 0}, 99);
    duel.Execute();
    EXPECT_EQ(duel.GetParticipants().GetHead(), own[0]);
    EXPECT_EQ(duel.GetParticipants().GetCount(), 1);
    ASSERT_EQ(duel.GetDefendingTeam().GetCount(), 2) << "the comrade's roll is the third";
    EXPECT_EQ(duel.GetDefendingTeam().GetHead(), foe);
    EXPECT_TRUE(duel.GetDefendingTeam().Contains(comrade));
}

// The challenger is 20 stronger: he never misses and strikes critically with
// every blow; the champion misses every blow. He beats the champion, then
// the defender's leader in the second round, and the duel ends.
TEST_F(HeihouFamiliesTest, ADuelWithAPlayerKillsItsLoserAndOneBetweenComputersKillsNobody)
{
    for (bool players : {true, false}) {
        // The side's control is set before the units are made. It is the only thing that differs
        // between the two rounds.
        forceA->SetPlayerControlled(players);
        Fight(forceA, forceB);
        GetGameProgress().SetVXOptions(0x10);
        own[0]->SetAbility(kAbilityWar, 80);
        foe->SetAbility(kAbilityWar, 50);
        CPersonData* champion = AddFoe(34, 60);
        champion->SetFormationPosition(2);
        // The view is declared before the root task, which points to its document, and so outlives
        // it.
        ScopedMainMapView view(journal);
        CHostTask root(&view.document);
        CHeihouIkkiExec duel(&root, own[0], Context(), 0);
        ScriptedRolls rolls({}, 0);
        ASSERT_TRUE(duel.CanFire());
        // The officer with war 60 is chosen over the leader with 50, although he stands further
        // back, in position 2.
        EXPECT_EQ(duel.GetChampion(), champion);
        duel.Execute();
        SCOPED_TRACE(players ? "with the player" : "between computers");
        // The option for deaths is on in both rounds, so only the player's part in the duel
        // decides whether the champion dies.
        EXPECT_EQ(champion->GetStatus() == kPersonDead, players);
        EXPECT_FALSE(foe->GetStatus() == kPersonDead) << "the unit's leader lives";
        EXPECT_EQ(foe->GetHealth(), 7) << "the beaten leader is wounded";
        EXPECT_LT(defender->GetMorale(), 60);
        EXPECT_GT(attacker->GetMorale(), 60);
        for (CPersonData* person : {own[0], foe, champion})
            EXPECT_EQ(person->GetSpareWord(), 0u) << "every work word is cleared";
        EXPECT_EQ(view.map.Count("duel"), players ? 1 : 0) << "the script goes to the view only when shown";
        EXPECT_FALSE(duel.IsDefenderDestroyed());
    }
}

TEST_F(HeihouFamiliesTest, TheDuelScriptsHeaderAndEntriesMatchTheirListForAFixedSeed)
{
    own[0]->SetAbility(kAbilityWar, 80);
    own[0]->SetFaceNumber(110);
    foe->SetFaceNumber(120);
    ScopedMainMapView view(journal);
    CHostTask root(&view.document);
    // No rolls are scripted here: the game's own generator runs, and seeding it just before the
    // duel makes the script repeatable.
    game_srand(20261215);
    CHeihouIkkiExec duel(&root, own[0], Context(), 0);
    duel.Execute();
    ASSERT_EQ(view.map.duels.size(), 1u);
    std::vector<std::string> entries;
    // Only the lines that begin with header or entry, and the ready line, are kept, so a change in
    // the blows does not disturb this comparison. Calling rfind from position 0 tests for a
    // prefix.
    for (const std::string& line : DescribeDuelScript(*view.map.duels[0]))
        if (line.rfind("header", 0) == 0 || line.rfind("entry", 0) == 0 || line == "ready")
            entries.push_back(line);
    ASSERT_FALSE(entries.empty());
    // Cut-ins, the player's side 0, the terrain class of the defender's
    // square, the season, the flag's phase, each side's colour and state
    // title; then the two fighters (face, name, war, sex, health, stamina).
    const std::vector<std::string> expected = {
        "header 1 0 0 0 1 0 -1 0 -1",
        "entry 0 110  80 0 0 100",
        "entry 1 120  60 0 0 100",
        "ready",
    };
    EXPECT_EQ(entries, expected);
}

// A watcher of the game (the road) reads the duels from the tactics'
// journal: each script as the view gets it, and headless alike.
TEST_F(HeihouFamiliesTest, ADuelFoughtWhileAJournalIsSetWritesItsScriptIntoTheJournal)
{
    HeihouJournal tactics;
    // The call returns the journal set before. It is put back ahead of the final checks, as a
    // failed ASSERT leaves the test at once and this journal lives on the stack.
    HeihouJournal* previous = SetHeihouJournal(&tactics);
    std::vector<std::string> shown;
    // The round with a view comes first and fills the expected lines; the second round has no view
    // to read them from.
    for (int withView = 1; withView >= 0; --withView) {
        Fight(forceA, forceB);
        own[0]->SetAbility(kAbilityWar, 80);
        std::unique_ptr<ScopedMainMapView> view(withView ? new ScopedMainMapView(journal) : nullptr);
        CHostTask root(view ? &view->document : nullptr);
        // The same seed before each duel, on new units, makes both fights run alike, so the two
        // scripts can be compared line by line.
        game_srand(20261215);
        CHeihouIkkiExec duel(&root, own[0], Context(), 0);
        duel.Execute();
        if (view) {
            ASSERT_EQ(view->map.duels.size(), 1u);
            shown = DescribeDuelScript(*view->map.duels[0]);
        }
    }
    SetHeihouJournal(previous);
    ASSERT_EQ(tactics.duelScripts.size(), 2u);
    EXPECT_EQ(tactics.duelScripts[0], shown);
    EXPECT_EQ(tactics.duelScripts[1], shown) << "the same duel without a view";
}

TEST_F(HeihouFamiliesTest, WithoutAViewTheScriptIsFreedAndTheWorldChangesAsWithOne)
{
    std::vector<int> morale[2];
    for (int withView = 0; withView < 2; ++withView) {
        Fight(forceA, forceB);
        own[0]->SetAbility(kAbilityWar, 80);
        std::unique_ptr<ScopedMainMapView> view(withView ? new ScopedMainMapView(journal) : nullptr);
        CHostTask root(view ? &view->document : nullptr);
        CHeihouIkkiExec duel(&root, own[0], Context(), 0);
        ScriptedRolls rolls({}, 0);
        duel.Execute();
        // Each round keeps the attacker's morale, the defender's morale and the beaten officer's
        // health, three values a duel changes.
        morale[withView] = {attacker->GetMorale(), defender->GetMorale(), foe->GetHealth()};
    }
    EXPECT_EQ(morale[0], morale[1]);
}

TEST_F(HeihouFamiliesTest, ALosingUnitWithoutMoraleIsHiddenAndDestroyed)
{
    own[0]->SetAbility(kAbilityWar, 80);
    foe->SetAbility(kAbilityWar, 60);
    // The morale is already 0 when the duel starts, so losing it is enough to destroy the unit. In
    // the duel with a player above, a defender with morale left survives its defeat.
    defender->SetMorale(0);
    ScopedMainMapView view(journal);
    CHostTask root(&view.document);
    CHeihouIkkiExec duel(&root, own[0], Context(), 0);
    ScriptedRolls rolls({}, 0);
    duel.Execute();
    EXPECT_TRUE(duel.IsDefenderDestroyed());
    // The map must be told to hide the unit exactly once.
    EXPECT_EQ(view.map.Count("hide 1"), 1);
}

} // namespace

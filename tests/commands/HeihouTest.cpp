// Battle tactics: the firing factors, the reports through the task keys, the
// exchange of losses with its mends, the relation bonus, learning, the
// factories and the trap choice, the tactic sequences and the combat
// tactics, over two small field units with scripted rolls.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "commands/tactics/HeihouJournal.h"
#include "tests/commands/HeihouFixture.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/store/GameConfig.h"

namespace {

// A tactic whose Execute only sets the outcome flags it is given.
class COutcomeTactic : public CHeihouExec {
public:
    // The arguments are kept apart from the base's outcome flags, which stay untouched until
    // Execute runs.
    COutcomeTactic(CTask* parent, CPersonData* actor, const HeihouContext& context, bool defender, bool attacker,
        bool disorder)
        : CHeihouExec(parent, actor, 0, context, 0)
    {
        m_defenderOut = defender;
        m_attackerOut = attacker;
        m_disorderOut = disorder;
    }
    bool CanFire() override { return true; }
    // No troops are moved, so whatever is reported afterwards follows from these three flags
    // alone.
    void Execute() override
    {
        m_defenderDestroyed = m_defenderOut;
        m_attackerDestroyed = m_attackerOut;
        m_disorder = m_disorderOut;
    }

private:
    bool m_defenderOut = false;
    bool m_attackerOut = false;
    bool m_disorderOut = false;
};

TEST_F(HeihouTest, TheMemberFactorFallsWithTheAttackersMembers)
{
    // Indexed by the number of members: one officer gives 20, three give 10, and from five to six
    // the factor stays at 8.
    const int expected[7] = {0, 20, 14, 10, 9, 8, 8};
    attacker->ClearMembers();
    for (int n = 0; n <= 6; ++n) {
        if (n > 0) {
            // The fixture has five own officers, so the sixth member is a new person.
            CPersonData* person = n <= 5 ? own[n - 1] : NewPerson(30, kPersonOfficer, nullptr);
            person->SetUnit(attacker);
            attacker->AddMember(person, false);
        }
        // The tactic is made after the member has joined, so the factor is read from a unit of
        // exactly n officers.
        CHeihouFunsenExec charge(host, own[0], Context(), 0);
        EXPECT_EQ(charge.GetMemberFactor(), expected[n]) << n << " members";
    }
}

TEST_F(HeihouTest, ALoneFrontRowOfficerInAFavouredFormationChargesAt125AndAMiddleRowOneOfFiveAt20)
{
    // Formation 1 favours this charge. 125 is above 100, so a roll cannot fail it; without the
    // favour it is halved to 62, as the next test uses.
    attacker->SetFormationIndex(1);
    CHeihouFunsenExec lone(host, own[0], Context(), 0);
    EXPECT_EQ(lone.GetFiringChance(2), 125);
    // Five members in all, with own[2] at position 5, the middle row. The larger unit, the row and
    // the unfavoured formation 6 together bring the chance down to 20.
    AddMembers(5);
    attacker->SetFormationIndex(6);
    CHeihouFunsenExec middle(host, own[2], Context(), 0);
    ASSERT_EQ(own[2]->GetFormationRow(), 1);
    EXPECT_EQ(middle.GetFiringChance(1), 20);
}

TEST_F(HeihouTest, FollowUpsFireWithoutARollAndShipTacticsNeverRoll)
{
    own[0]->SetAssignedTacticIndex(0);
    attacker->SetFormationIndex(6); // not favoured: the chance is 62
    {
        // With no scripted values each roll gives 99, which fails against 62. The follow-up
        // therefore passes because of its last argument, not by luck.
        ScriptedRolls rolls({}, 99);
        CHeihouFunsenExec followUp(host, own[0], Context(), 1);
        EXPECT_TRUE(followUp.CanFire());
        CHeihouFunsenExec plain(host, own[0], Context(), 0);
        EXPECT_FALSE(plain.CanFire()) << "a failed roll";
        // Both tactics were asked, yet one roll was drawn: the plain one's.
        EXPECT_EQ(rolls.count, 1);
    }
    // Terrain kind 10 is water. Both squares are shaped before the units are placed on them, so
    // attacker and defender stand on water when the ram is judged.
    ShapeSquare(8, 8, 0, 10, -1);
    ShapeSquare(9, 8, 0, 10, -1);
    attacker->MoveToSquareXY(8, 8);
    defender->MoveToSquareXY(9, 8);
    attacker->SetWaterFormationIndex(21);
    // The rolls would fail again, so a ram that drew one could be refused; the count of 0 shows it
    // is not even asked.
    ScriptedRolls rolls({}, 99);
    CHeihouKyoushuuExec ram(host, own[0], Context(), 0);
    EXPECT_TRUE(ram.CanFire());
    EXPECT_EQ(rolls.count, 0);
}

TEST_F(HeihouTest, ATacticReportsItsOutcomeToTheSequenceAndTheCombatProcess)
{
    // The three flags the tactic sets, then the value expected at the sequence and at the combat
    // process above it.
    struct Case {
        bool defenderOut, attackerOut, disorder;
        int sequence, combat;
    };
    // The defender's destruction wins over the attacker's: with both flags set the combat process
    // still gets 1003. Disorder alone sends 1001 to the sequence and nothing to the combat
    // process.
    const Case cases[] = {
        {true, false, false, 1002, 1003},
        {true, true, false, 1002, 1003},
        {false, true, false, 1002, 1002},
        {false, false, false, 1002, 1001},
        {false, false, true, 1001, 0},
    };
    for (const Case& c : cases) {
        host->SetKey(kHeihouCombatKey);
        // The host serves all five cases. Without this reset the disorder case, which expects 0,
        // would still find the 1001 of the case before it.
        host->SetUserValue(0);
        // Stays -1 if control does not come back to the sequence after the tactic.
        int seen = -1;
        auto* sequence = new CProbeTask(journal, "sequence", host);
        sequence->SetKey(kHeihouSequenceKey);
        auto* tactic = new COutcomeTactic(sequence, own[0], Context(), c.defenderOut, c.attackerOut, c.disorder);
        // The probe plays the sequence in two steps. The first hands control to the tactic; the
        // second, once the tactic has ended, reads the value left for it and hands control to the
        // parent. The flag lives in the lambda, hence mutable.
        sequence->onStep = [&, started = false](CProbeTask& self) mutable {
            if (!started) {
                self.SetNext(tactic, TRUE);
                started = true;
                return;
            }
            seen = self.GetUserValue();
            self.SetNext(self.GetParent(), FALSE);
        };
        RunAsChild(sequence);
        EXPECT_EQ(seen, c.sequence) << c.defenderOut << c.attackerOut << c.disorder;
        EXPECT_EQ(host->GetUserValue(), c.combat) << c.defenderOut << c.attackerOut << c.disorder;
    }
}

TEST_F(HeihouTest, TheExchangeKeepsTheAttackerAliveAndAWeakTacticNeverWipesOutTheDefender)
{
    // Troops before, losses asked for, the effect grade, and troops left. A leftD of 0 means the
    // defender is destroyed.
    struct Case {
        int troopsA, troopsD;
        std::int64_t lossA, lossD;
        int grade;
        int leftA, leftD;
    };
    const Case cases[] = {
        {1000, 100, 0, 500, 3, 1000, 1}, // grade 3 never wipes out the defender
        {1000, 1, 0, 0, 1, 1000, 1}, // ... even where the minimum loss would
        {1000, 100, 0, 0, 10, 1000, 99}, // a grade above 0 takes at least one
        {1000, 100, 0, 0, 0, 1000, 100},
        {100, 100, 100, 100, 10, 1, 0}, // both would go: the attacker keeps one soldier
    };
    for (const Case& c : cases) {
        // New units for each case, since a destroyed defender or a lone surviving attacker must
        // not carry over.
        MakeUnits(forceA, forceB);
        attacker->SetTroops(c.troopsA, CUnitData::kMaxTroops);
        defender->SetTroops(c.troopsD, CUnitData::kMaxTroops);
        CHeihouFunsenExec tactic(host, own[0], Context(), 0);
        // In the last case both sides lose 100 of 100. The defender goes and the attacker's loss
        // is held to 99, so the two are not destroyed together.
        tactic.ApplyExchange(attacker, defender, c.lossA, c.lossD, c.grade, false);
        EXPECT_EQ(attacker->GetTroopCount(), c.leftA) << c.lossA << "/" << c.lossD << " grade " << c.grade;
        EXPECT_EQ(tactic.IsDefenderDestroyed(), c.leftD == 0);
        EXPECT_FALSE(tactic.IsAttackerDestroyed());
        // The count is compared for a surviving defender; destruction is already checked through
        // the flag above.
        if (c.leftD > 0) {
            EXPECT_EQ(defender->GetTroopCount(), c.leftD);
        }
    }
}

TEST_F(HeihouTest, TheHandicapRaisesOnlyThePlayerSidesLoss)
{
    // The losses asked for below are 100 and 200. At 50 percent the player's side loses 150 or 300
    // instead.
    GetGameProgress().SetHandicapPercent(50);
    struct Case {
        CForceData* attackerSide;
        CForceData* defenderSide;
        int leftA, leftD;
    };
    // forceA is the player's. As attacker it keeps 1000 - 150 = 850, as defender 1000 - 300 = 700.
    // Between two units of forceB both losses stay as asked, leaving 900 and 800.
    for (const Case& c : {Case {forceA, forceB, 850, 800}, Case {forceB, forceA, 900, 700},
             Case {forceB, forceB, 900, 800}}) {
        MakeUnits(c.attackerSide, c.defenderSide);
        attacker->SetTroops(1000, CUnitData::kMaxTroops);
        defender->SetTroops(1000, CUnitData::kMaxTroops);
        CHeihouFunsenExec tactic(host, own[0], Context(), 0);
        tactic.ApplyExchange(attacker, defender, 100, 200, 10, false);
        EXPECT_EQ(attacker->GetTroopCount(), c.leftA);
        EXPECT_EQ(defender->GetTroopCount(), c.leftD);
    }
}

TEST_F(HeihouTest, ALossToAFacilityRaisesTheOrderValueByATwentiethUpTo65535)
{
    // A city defends through its garrison unit, while the troops are set on the city itself.
    CUnitData* garrison = &cityB->GetGarrison();
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    struct Case {
        int troops, loss, before, after;
    };
    // 2000 / 20 = 100 raises 10 to 110. 499999 / 20 = 24999 would raise 65000 to 89999, so the
    // value stops at 65535. Both losses leave troops in the city, which is why it is not
    // destroyed.
    for (const Case& c : {Case {5000, 2000, 10, 110}, Case {500000, 499999, 65000, 65535}}) {
        cityB->SetTroops(c.troops, 0);
        attacker->SetOrderValue(c.before);
        CHeihouFunsenExec tactic(host, own[0], HeihouContext {attacker, garrison, 0, 0}, 0);
        tactic.ApplyExchange(attacker, garrison, 0, c.loss, 10, false);
        EXPECT_EQ(attacker->GetOrderValue(), c.after) << c.troops;
        EXPECT_FALSE(tactic.IsDefenderDestroyed());
    }
}

TEST_F(HeihouTest, HalfAMillionTroopsUnderTheLargestHandicapStayWithinRange)
{
    // The player's city is attacked: the handicap multiplies its loss.
    GetGameProgress().SetHandicapPercent(65535);
    CUnitData* garrison = &cityA->GetGarrison();
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    // 500000 times 65535 is 32767500000, far past a 32-bit integer, so the raised loss has to be
    // worked out in a wider type before it is cut to the troops present.
    cityA->SetTroops(500000, 0);
    // The attacker is put on forceB, so the handicap falls on the city's loss and not on the
    // attacker's.
    MakeUnits(forceB, forceB);
    CHeihouFunsenExec tactic(host, own[0], HeihouContext {attacker, garrison, 0, 0}, 0);
    tactic.ApplyExchange(attacker, garrison, 0, 500000, 3, false);
    EXPECT_EQ(cityA->GetTroops(), 1) << "grade 3 leaves one soldier whatever the handicap";
}

TEST_F(HeihouTest, TheStandardLogLinesNameTheDefendersBestAndAreWrittenOnlyWithAPlayerForce)
{
    struct Case {
        bool player;
        int report; // 0 skill, 1 failure, 2 damage
        DWORD number; // 0: nothing written
    };
    // With forceA attacking, the three reports write 10063, 10026 and 10064. With forceB on both
    // sides nothing may be written.
    for (const Case& c : {Case {true, 0, 10063}, Case {true, 1, 10026}, Case {true, 2, 10064}, Case {false, 0, 0},
             Case {false, 1, 0}, Case {false, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.report) + (c.player ? " player" : " computer"));
        MakeUnits(c.player ? forceA : forceB, forceB);
        CPersonData* wise = NewPerson(33, kPersonOfficer, nullptr, 60, 60);
        wise->SetAbility(kAbilityIntelligence, 95);
        wise->SetUnit(defender);
        defender->AddMember(wise, false);
        // The two officers are best at different things: foe in group 3, the shooting tactic's
        // group, and wise in intelligence. A log that used the wrong measure would name the wrong
        // one.
        foe->SetHeihouProficiency(3, 500);
        defender->SetTroops(300, CUnitData::kMaxTroops);
        // The display belongs to the fixture, so lines of the previous case would otherwise be
        // found again.
        display.Clear();
        CHeihouKishaExec shot(host, own[0], Context(), 0);
        if (c.report == 0)
            shot.ReportSkillLog();
        else if (c.report == 1)
            shot.ReportFailureLog();
        else
            shot.ReportDamageLog(defender, 10, 1000);
        if (!c.number) {
            EXPECT_TRUE(display.records.empty());
            continue;
        }
        const DisplayRecord* line = display.Find(c.number);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->kind, "log");
        // The damage log was asked for 1000 against 300 troops, so its number shows the cut. The
        // other two logs are checked by the officer they name.
        if (c.report == 2) {
            ASSERT_FALSE(line->numbers.empty());
            EXPECT_EQ(line->numbers[0], 300) << "no more than the defender's troops";
        } else {
            ASSERT_FALSE(line->objects.empty());
            EXPECT_EQ(line->objects[0], c.report == 0 ? static_cast<CGameData*>(foe) : wise)
                << "the best in the tactic's group; the wisest";
        }
    }
    CHeihouKishaExec shot(host, own[0], Context(), 0);
    display.Clear();
    shot.ReportDamageLog(defender, 3, 1000);
    EXPECT_TRUE(display.records.empty()) << "a partial grade logs no damage";
}

TEST_F(HeihouTest, TheRelationBonusTakesTheFirstRowKinAndPersonNine)
{
    auto numbered = [this](int index, int number) {
        // The index is the row in the person table and the number is set apart from it, so the
        // cases can pick table entries freely while the persons stay in rows 40 and 41.
        CPersonData* p = NewPerson(index, kPersonOfficer, nullptr);
        p->SetPersonNumber(number);
        return p;
    };
    struct Case {
        int a, b, historyMode, parentA, parentB, bonus;
    };
    // Two numbers, the history mode, two parent indexes, the bonus. Pair 2 and 9 shows that parts
    // add up: 45 + 10 = 55. Under mode 1 the table's 45 for 36 and 2 disappears, but the 10 for
    // number 9 remains.
    const Case cases[] = {
        {36, 2, 0, -1, -1, 45},
        {2, 36, 0, -1, -1, 45}, // unordered
        {2, 14, 0, -1, -1, 30},
        {2, 9, 0, -1, -1, 55}, // row 45 and + 10 for number 9
        {40, 41, 0, 5, 5, 20}, // siblings
        {34, 35, 0, 5, 5, 0}, // the unrelated pair
        {40, 41, 0, -1, -1, 0},
        {36, 2, 1, -1, -1, 0}, // fictional mode
        {40, 9, 1, -1, -1, 10},
    };
    for (const Case& c : cases) {
        GetGameProgress().SetHistoryMode(c.historyMode);
        CPersonData* a = numbered(40, c.a);
        CPersonData* b = numbered(41, c.b);
        // Equal parent indexes make siblings, worth 20, except for 34 and 35; -1 stands for no
        // parent.
        a->SetParentIndex(c.parentA);
        b->SetParentIndex(c.parentB);
        EXPECT_EQ(HeihouRelationBonus(a, b), c.bonus) << c.a << " " << c.b << " mode " << c.historyMode;
    }
    CPersonData* parent = numbered(42, 100);
    CPersonData* child = numbered(43, 101);
    // The parent is named by row 42, not by his person number 100. Parent and child get the same
    // 20 as siblings.
    child->SetParentIndex(42);
    GetGameProgress().SetHistoryMode(0);
    EXPECT_EQ(HeihouRelationBonus(parent, child), 20);
}

// Linked, the tool's pairs name officers by their row in the person table,
// while the game's own relation table names them by person number.
TEST_F(HeihouTest, LinkedTheToolsPairsNameOfficersByTheirRowNotTheirNumber)
{
    GetGameProgress().SetHistoryMode(0);
    CPersonData* a = NewPerson(40, kPersonOfficer, nullptr);
    CPersonData* b = NewPerson(41, kPersonOfficer, nullptr);
    // Numbers 36 and 2 earn 45 from the game's own table when unlinked. The second case below
    // expects 0 for them, so while linked that table gives nothing.
    a->SetPersonNumber(36);
    b->SetPersonNumber(2);
    const struct {
        gamelink::HardPair pair;
        int bonus;
    } cases[] = {{{40, 41, 33}, 33}, {{36, 2, 33}, 0}};
    for (const auto& c : cases) {
        // The scope lives for one pass, so each pair is tried with the rules of its own record.
        HardRulesScope rules;
        rules.record.pairs[0] = c.pair;
        rules.Apply();
        EXPECT_EQ(HeihouRelationBonus(a, b), c.bonus) << c.pair.a << " " << c.pair.b;
    }
}

TEST_F(HeihouTest, LearningCountsTheTrapsAsTacticTwentyFour)
{
    // The trap's own record, 36, and record 24 get different groups, so the group that gains
    // proficiency tells which record was used.
    GetHeihouByIndex(24)->SetGroup(6);
    GetHeihouByIndex(36)->SetGroup(8);
    CHeihouKakanExec trap(host, own[0], Context(), 0);
    // LearnFromHeihou is called without Execute, so the learner has to be entered as a participant
    // by hand.
    trap.GetParticipants().Add(own[0]);
    ScriptedRolls rolls({}, 99);
    trap.LearnFromHeihou();
    // The gain of 3 lands in group 6, that of record 24, although the rolls are all 99; group 8
    // stays at 0.
    EXPECT_EQ(own[0]->GetHeihouProficiency(6), 3);
    EXPECT_EQ(own[0]->GetHeihouProficiency(8), 0);
}

TEST_F(HeihouTest, TheFactoriesMakeTheTableOfTactics)
{
    CHeihouSequence sequence(host, attacker, defender, 0, 0);
    // The person factory: combat, stratagem and support tactics and traps.
    ShapeSquare(9, 8, 0, 0, -1); // forest: fire trap
    defender->MoveToSquareXY(9, 8);
    // 41 is one past the last record and must yield no tactic, like the numbers without a factory
    // entry.
    for (int n = 0; n <= 41; ++n) {
        own[0]->SetAssignedTacticIndex(n);
        std::unique_ptr<CHeihouExec> made(sequence.CreatePersonHeihou(own[0]));
        // Numbers 0 to 11, 23 and 25 to 30 come back as themselves. 24 stands for the traps and
        // becomes 36 on the terrain shaped above. The rest give null, written as -1.
        const int expected = n <= 11 || n == 23 || (n >= 25 && n <= 30) ? n : n == 24 ? 36 : -1;
        EXPECT_EQ(made ? made->GetTacticNumber() : -1, expected) << n;
    }
    // The trap by the defender's terrain, and the rock trap by a higher rock.
    struct Trap {
        int terrainKind, rockHeight, expected;
    };
    // Without a rock, kinds 2 and 3 give trap 35, 0 gives 36, 10 gives 37 and 6 none. The defender
    // stands at height 2, so a rock of height 5 is higher and wins with 38 even over kind 0, which
    // has a trap of its own.
    for (const Trap& t : {Trap {0, 0, 36}, Trap {2, 0, 35}, Trap {3, 0, 35}, Trap {10, 0, 37}, Trap {6, 0, -1},
             Trap {6, 5, 38}, Trap {0, 5, 38}}) {
        ShapeSquare(9, 8, 2, t.terrainKind, -1);
        // Reshaped in every pass, also to height 0, so that a rock from an earlier pass does not
        // remain.
        ShapeSquare(11, 10, t.rockHeight, t.rockHeight ? 1 : 0, -1);
        EXPECT_EQ(ChooseTrapHeihou(defender), t.expected) << t.terrainKind << " " << t.rockHeight;
    }
}

TEST_F(HeihouTest, TheFacilityFactoryTakesTheFacilitysTacticsAndTheFormationFactoryTheShips)
{
    CUnitData* garrison = &cityA->GetGarrison();
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    CHeihouSequence fromCity(host, garrison, defender, 0, 0);
    EXPECT_EQ(fromCity.CreateFacilityHeihou(rulerA), nullptr) << "no tactic flag";
    // The flags pile up. 28 alone is taken; once 10 is set it comes earlier in the list and wins;
    // adding 27 changes nothing. Setting 28 first shows that the order of setting does not matter.
    for (int n : {28, 10, 27}) {
        cityA->SetHeihou(n, true);
        std::unique_ptr<CHeihouExec> made(fromCity.CreateFacilityHeihou(rulerA));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTacticNumber(), n == 28 ? 28 : 10) << "the list order 9, 10, 11, 23 ... wins";
    }
    struct Type {
        int kind, expected;
    };
    // Fixed-building kinds of the facility types 1, 2, 4, 5, 6.
    for (const Type& t : {Type {1, -1}, Type {2, 11}, Type {7, 9}, Type {8, 10}, Type {9, 9}}) {
        // The kind decides the tactic here, with no flag set: kind 1 has none, while 7 and 9 share
        // tactic 9.
        CBuildingData* building = NewBuilding(5, t.kind, forceA, cityA, 4, 4);
        CUnitData* unit = &building->GetGarrison();
        unit->SetFlag(CUnitData::kFlagGarrison, TRUE);
        CHeihouSequence fromBuilding(host, unit, defender, 0, 0);
        std::unique_ptr<CHeihouExec> made(fromBuilding.CreateFacilityHeihou(rulerA));
        EXPECT_EQ(made ? made->GetTacticNumber() : -1, t.expected) << "kind " << t.kind;
    }
    // Formations 20-23 on water: 23 rams only against water within reach 1.
    ShapeSquare(8, 8, 0, 10, -1);
    attacker->MoveToSquareXY(8, 8);
    struct Ship {
        int formation, defenderX, defenderTerrain, expected;
    };
    // 20, 21 and 22 have one tactic each whatever the distance tried here. 23 gives 34 against
    // water next to it, but falls back to 32 when the defender is on land or seven squares away at
    // x 15. 24 has none.
    for (const Ship& s : {Ship {20, 9, 10, 31}, Ship {21, 9, 10, 33}, Ship {22, 9, 10, 32}, Ship {23, 9, 10, 34},
             Ship {23, 9, 2, 32}, Ship {23, 15, 10, 32}, Ship {24, 9, 10, -1}}) {
        ShapeSquare(s.defenderX, 8, 0, s.defenderTerrain, -1);
        defender->MoveToSquareXY(s.defenderX, 8);
        attacker->SetWaterFormationIndex(s.formation);
        CHeihouSequence sequence(host, attacker, defender, 0, 0);
        std::unique_ptr<CHeihouExec> made(sequence.CreateFormationHeihou(own[0]));
        EXPECT_EQ(made ? made->GetTacticNumber() : -1, s.expected) << s.formation << " at " << s.defenderX;
    }
}

TEST_F(HeihouTest, AGarrisonWithoutALeaderOrWithARestingLeaderFiresNothing)
{
    CUnitData* garrison = &cityA->GetGarrison();
    garrison->SetFlag(CUnitData::kFlagGarrison, TRUE);
    // The resting leader is tried first, because clearing the members for the other case leaves no
    // leader to rest.
    for (bool withLeader : {true, false}) {
        if (!withLeader)
            garrison->ClearMembers();
        else {
            garrison->ResetLeaderFlag();
            ASSERT_NE(garrison->GetLeader(), nullptr);
            garrison->GetLeader()->SetTacticCooldown(2);
        }
        // Rolls of 0 would let a chance succeed, so the empty queue comes from the leader's state
        // and not from a failed roll.
        ScriptedRolls rolls({}, 0);
        CHeihouSequence sequence(host, garrison, defender, 0, 0);
        sequence.Step();
        // State 2 is the end: the sequence stops in its first step with nobody queued.
        EXPECT_EQ(sequence.GetState(), 2) << withLeader;
        EXPECT_TRUE(sequence.GetQueue().IsEmpty());
    }
}

TEST_F(HeihouTest, AFieldUnitWithNobodyReadyGoesToTheDuelThenTheOfficersAndEnds)
{
    // The one member is resting, so the queue stays empty. The duel (1003) and officer (1004)
    // states are still passed through before 2, without a roll.
    own[0]->SetTacticCooldown(1);
    ScriptedRolls rolls({}, 0);
    CHeihouSequence sequence(host, attacker, defender, 0, 0);
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        sequence.Step();
        states.push_back(sequence.GetState());
    }
    EXPECT_EQ(states, (std::vector<int> {1003, 1004, 2}));
    EXPECT_EQ(rolls.count, 0);
}

TEST_F(HeihouTest, TheOfficerQueueHoldsFiveFrontRowFirstInMemberOrder)
{
    AddMembers(5);
    CPersonData* sixth = NewPerson(31, kPersonOfficer, nullptr);
    // The sixth joins last but stands in the front row, so he must overtake own[2] in the queue.
    // That pushes own[4], the last rear officer, past the limit of five.
    sixth->SetFormationPosition(1);
    sixth->SetUnit(attacker);
    attacker->AddMember(sixth, false);
    // own[0] still heads the queue; his caution just passes the challenge on to own[1].
    own[0]->SetPersonality(3); // cautious: no duel
    ScriptedRolls rolls({}, 0);
    CHeihouSequence sequence(host, attacker, defender, 0, 0);
    sequence.Step();
    std::vector<CGameData*> queue;
    for (auto pos = sequence.GetQueue().GetHeadPosition(); pos;)
        queue.push_back(CPersonList::GetNext(pos));
    // Rows: own 0, 1 and the sixth front; own 2 middle; own 3, 4 rear.
    EXPECT_EQ(queue, (std::vector<CGameData*> {own[0], own[1], sixth, own[2], own[3]}));
    EXPECT_EQ(sequence.GetDuelChallenger(), own[1]) << "the first front-row officer of the highest war";
}

TEST_F(HeihouTest, AFollowUpNeverTakesTheLastActorAndChoosesByWaterAndReach)
{
    AddMembers(3);
    struct Case {
        int defenderX;
        bool water;
        int state;
        CPersonData* picked;
    };
    // own[1] holds tactic 2 and own[2] tactic 7. At distance 1 both qualify and the roll of 0
    // takes the first. At distance 8 tactic 2 is out of range, so own[2] is left. On water the
    // state is 1002 instead of 1004.
    const Case cases[] = {
        {9, false, 1004, own[1]}, // near: melee tactics; the roll picks the first
        {16, false, 1004, own[2]}, // far: ranged tactics only
        {9, true, 1002, own[1]}, // on water: the formation tactic of anyone healthy
    };
    for (const Case& c : cases) {
        // Back to land before the units are placed; the water case changes the square later, once
        // the sequence is under way.
        ShapeSquare(8, 8, 0, 2, -1);
        attacker->MoveToSquareXY(8, 8);
        defender->MoveToSquareXY(c.defenderX, 8);
        for (int i = 0; i < 3; ++i) {
            own[i]->SetPersonality(3); // nobody challenges to a duel
            own[i]->SetAssignedTacticIndex(i == 0 ? 40 : i == 1 ? 2 : 7);
        }
        ScriptedRolls rolls({}, 0);
        CHeihouSequence sequence(host, attacker, defender, 0, 0);
        sequence.Step(); // 1000: everybody queued
        sequence.Step(); // 1003: no duel
        ASSERT_EQ(sequence.GetState(), 1004);
        // The queue is cut down to own[0] so that the next step makes him the last actor without
        // firing anything.
        sequence.GetQueue().RemoveAll();
        sequence.GetQueue().Add(own[0]);
        sequence.Step(); // own 0's tactic (40) makes no task
        ASSERT_EQ(sequence.GetLastActor(), own[0]);
        // With tactic 1 he would qualify by range and come first in member order, so being the
        // last actor is what keeps him out.
        own[0]->SetAssignedTacticIndex(1); // he could follow up himself
        if (c.water) {
            ShapeSquare(8, 8, 0, 10, -1);
            attacker->MoveToSquareXY(8, 8);
        }
        // A tactic asked for a follow-up.
        sequence.SetUserValue(kHeihouReportFollowUp);
        // This step takes the report, resets it to 0 and queues a single officer for the
        // follow-up.
        sequence.Step();
        EXPECT_EQ(sequence.GetUserValue(), 0) << "the report is taken once";
        EXPECT_EQ(sequence.GetState(), c.state) << c.defenderX << c.water;
        ASSERT_EQ(sequence.GetQueue().GetCount(), 1);
        EXPECT_EQ(sequence.GetQueue().GetHead(), c.picked);
        EXPECT_EQ(sequence.GetFollowUpFlag(), 1);
    }
}

// The follow-up predicates: rested and healthy, then the assigned tactic's
// range (6-11 far, 0-11 near).
TEST_F(HeihouTest, AFollowUpNeedsARestedHealthyOfficerWithATacticOfItsRange)
{
    CPersonData* p = own[0];
    const struct {
        int cooldown, health, tactic;
        bool rested, far, near;
    } cases[] = {
        {0, 0, 7, true, true, true},
        {0, 0, 2, true, false, true},
        {0, 0, 12, true, false, false},
        {1, 0, 7, false, false, false},
        {0, 1, 7, false, false, false},
        {-1, -1, 6, true, true, true},
    };
    for (const auto& c : cases) {
        p->SetTacticCooldown(c.cooldown);
        p->SetHealth(c.health);
        p->SetAssignedTacticIndex(c.tactic);
        // The predicates take a list block, as a list search would hand them, so the officer is
        // wrapped in one that belongs to no list.
        CListBlock block;
        block.element = p;
        EXPECT_EQ(IsRestedAndHealthy(&block) > 0, c.rested) << c.cooldown << " " << c.health << " " << c.tactic;
        EXPECT_EQ(CanFollowUpFar(&block) > 0, c.far) << c.cooldown << " " << c.health << " " << c.tactic;
        EXPECT_EQ(CanFollowUpNear(&block) > 0, c.near) << c.cooldown << " " << c.health << " " << c.tactic;
    }
}

TEST_F(HeihouTest, AReadTacticDealsATenthAndAChargeAgainstFormationElevenOneAndAHalfTimes)
{
    CHeihouFunsenExec tactic(host, own[0], Context(100, 200), 0);
    // The participants feed the damage, and no Execute has run to gather them.
    tactic.GetParticipants().Add(own[0]);
    // v = max(70, effect(war 60) + 45) x (0 / 2 + 1000) x 10 / 1000.
    const std::int64_t v = std::max(70, AbilityToEffect(60) + 45) * 1000LL * 10 / 1000;
    struct Case {
        int grade;
        std::int64_t damage;
    };
    // The grade counts in tenths. If the maximum were at its floor of 70, v would be 700 and the
    // three damages (200 + 700) / 10 = 90, 900 and 900 x 15 / 10 = 1350.
    for (const Case& c : {Case {1, (200 + v) / 10}, Case {10, 200 + v}, Case {15, (200 + v) * 15 / 10}})
        EXPECT_EQ(tactic.CalcCombatDamage(false, c.grade), c.damage) << c.grade;
    // The flag doubles v but not the loss of 200 from the context: with v at 700 this is 1600, not
    // 1800.
    EXPECT_EQ(tactic.CalcCombatDamage(true, 10), 200 + 2 * v);
    // Against formation 11 the grade is fixed at 15, so no roll is drawn.
    defender->SetFormationIndex(11);
    ScriptedRolls rolls({}, 0);
    EXPECT_EQ(tactic.RollEffectGrade(), 15);
    EXPECT_EQ(rolls.count, 0);
}

TEST_F(HeihouTest, NoShooterAboveThreeHundredWoundsNobody)
{
    AddMembers(2);
    foe->SetFormationPosition(4); // the middle row: exposed
    ScriptedRolls rolls({}, 0);
    // The two sides of the limit: exactly 300 is not enough, 301 is. The foe is exposed and the
    // rolls are 0 in both passes, so the shooter's proficiency makes the difference.
    for (int proficiency : {300, 301}) {
        own[0]->SetHeihouProficiency(3, proficiency);
        CHeihouKishaExec shot(host, own[0], Context(), 0);
        shot.GetParticipants().Add(own[0]);
        int level = 0;
        CPersonData* victim = shot.PickWoundedOfficer(10, level);
        EXPECT_EQ(victim != nullptr, proficiency > 300) << proficiency;
    }
}

TEST_F(HeihouTest, TheCriticalRollTakesTheLastJoinersProficiency)
{
    AddMembers(2);
    // own[0] leads the charge with a critical chance of 1, own[1] brings 10. Adding him second
    // makes his proficiency the one that counts.
    own[1]->SetHeihouProficiency(0, 900);
    for (bool joined : {false, true}) {
        CHeihouFunsenExec charge(host, own[0], Context(), 0);
        charge.GetParticipants().Add(own[0]);
        if (joined)
            charge.GetParticipants().Add(own[1]);
        // A roll of 5 lies between the two chances: it fails against 1 and succeeds against 10.
        ScriptedRolls rolls({5});
        EXPECT_EQ(charge.RollCritical(), joined) << "chance " << (joined ? 10 : 1);
    }
}

TEST_F(HeihouTest, OnlyChargesAndRamsRescueAndOnlyAtGradeTen)
{
    // Held by the defender but belonging to forceA, the attacker's side. The same captive serves
    // all the cases, so picking him must not remove him from the defender.
    CPersonData* captive = NewPerson(32, kPersonCaptive, defender);
    captive->SetHomeCorps(forceA);
    struct Case {
        int tactic, grade;
        bool rescued;
    };
    // 0 and 5 are the ends of the charge range, 33 and 34 the rams; grade 15 rescues as well as
    // 10. The last four fail: a charge at grade 1, then 6, 11 and 31 despite their grade of 10.
    for (const Case& c : {Case {0, 10, true}, Case {5, 15, true}, Case {33, 10, true}, Case {34, 10, true},
             Case {0, 1, false}, Case {6, 10, false}, Case {11, 10, false}, Case {31, 10, false}}) {
        std::unique_ptr<CHeihouExec> tactic(MakeHeihouLeaf(c.tactic, host, own[0], Context(), 0));
        ScriptedRolls rolls({}, 0);
        EXPECT_EQ(tactic->PickRescuedCaptive(c.grade), c.rescued ? captive : nullptr) << c.tactic << " " << c.grade;
    }
}

TEST_F(HeihouTest, ACriticalTacticOfAPlayerOfficerOffersGuidanceAndAComputerOfficersDoesNot)
{
    RecordingGuidanceNotices notices;
    for (bool players : {true, false}) {
        // The sides are swapped so that the acting officer belongs once to the player and once to
        // the computer; the home corps are set to match.
        MakeUnits(players ? forceA : forceB, players ? forceB : forceA);
        own[0]->SetHomeCorps(players ? forceA : forceB);
        foe->SetHomeCorps(players ? forceB : forceA);
        notices.notices.clear();
        CHeihouFuntouExec charge(host, own[0], Context(10, 20), 0);
        ScriptedRolls rolls({}, 0); // the critical chance of 1 holds
        charge.Execute();
        using Notices = std::vector<std::pair<CGameData*, int>>;
        // The computer's pass expects an empty list, although the same rolls make its charge
        // critical too.
        const Notices expected = players ? Notices {{own[0], 1 + 4}} : Notices {};
        EXPECT_EQ(notices.notices, expected) << players;
        EXPECT_FALSE(charge.IsDefenderDestroyed());
        // Checked in both passes, so a missing notice cannot come from a charge that did nothing.
        EXPECT_LT(defender->GetTroopCount(), 5000) << "the tactic fought the exchange";
    }
}

TEST_F(HeihouTest, ASequenceRunsItsFirstOfficersChargeAndEndsWithTheExchangeFought)
{
    AddMembers(3);
    attacker->SetFormationIndex(1); // favoured: the charge is certain
    for (int i = 0; i < 3; ++i)
        own[i]->SetAssignedTacticIndex(1);
    // The sequence's result reaches the host through this key, as if the host were the combat
    // process.
    host->SetKey(kHeihouCombatKey);
    ScriptedRolls rolls({}, 0);
    RunAsChild(new CHeihouSequence(host, attacker, defender, 10, 20));
    EXPECT_EQ(host->GetChild(), nullptr) << "the sequence ended";
    EXPECT_EQ(host->GetUserValue(), kHeihouReportFought);
    // 6 is the cooldown the fixture gives to each tactic record, so it shows that own[0] paid for
    // firing.
    EXPECT_EQ(own[0]->GetTacticCooldown(), 6) << "the first officer fired";
    EXPECT_LT(defender->GetTroopCount(), 5000);
}

// A watcher's journal tells an exchange whose sides may use tactics but ran
// no sequence from one that ran one or both.
TEST_F(HeihouTest, TheJournalCountsEachExchangeOnceWhateverItsSequences)
{
    // The journal is local, so the previous one has to be put back before the test ends; otherwise
    // the global pointer would outlive it.
    HeihouJournal tactics;
    HeihouJournal* previous = SetHeihouJournal(&tactics);
    ScriptedRolls rolls({}, 99);
    NoteHeihouFight(); // both sides asked, both sequences run
    NoteHeihouSequenceAsked();
    NoteHeihouSequenceAsked();
    // Once in each direction, as in an exchange where both sides use tactics. Both belong to the
    // first fight noted, since no other has been noted yet.
    for (int side = 0; side < 2; ++side) {
        CHeihouSequence sequence(host, side ? defender : attacker, side ? attacker : defender, 0, 0);
        sequence.Step(); // it chooses its officers; it makes no tactic yet
    }
    NoteHeihouFight(); // asked, nothing ran
    NoteHeihouSequenceAsked();
    NoteHeihouFight(); // the rules let neither side use tactics
    SetHeihouJournal(previous);
    EXPECT_EQ(tactics.fights, 3);
    // Two requests in the first fight count as one fight asked, and its two sequences as one fight
    // with a sequence; the sequence total alone counts both.
    EXPECT_EQ(tactics.fightsAsked, 2);
    EXPECT_EQ(tactics.fightsWithSequence, 1);
    EXPECT_EQ(tactics.sequences, 2);
}

TEST_F(HeihouTest, TheBattleSceneIsQueuedOnlyForAFightShownToThePlayerWithThePresentationOn)
{
    struct Case {
        bool shown, option, scene;
    };
    // The fight is shown when forceA attacks. Either condition missing is enough to drop the
    // scene.
    for (const Case& c : {Case {true, true, true}, Case {true, false, false}, Case {false, true, false}}) {
        MakeUnits(c.shown ? forceA : forceB, forceB);
        GetGameConfig().SetEditionFlag(16, c.option ? TRUE : FALSE);
        // A new view for each case, so its call counts start from zero.
        ScopedMainMapView view(journal);
        CHostTask root(&view.document);
        CHeihouFuntouExec charge(&root, own[0], Context(10, 20), 0);
        ScriptedRolls rolls({}, 99);
        charge.Execute();
        EXPECT_EQ(view.map.Count("zoom in"), c.scene ? 1 : 0) << c.shown << c.option;
        EXPECT_EQ(view.map.Count("notify 18"), c.scene ? 1 : 0);
        EXPECT_EQ(view.map.Count("notify 19"), c.scene ? 1 : 0);
        // The charge itself runs in all three cases; the scene is an addition to it and not a
        // condition for it.
        EXPECT_EQ(view.map.Count("damage"), 1) << "the damage figure in any case";
    }
}

} // namespace

// The tool's second tactic: an officer who fired a tactic of groups 6 to 8
// and whose war and a half reaches his intelligence fires another of his
// tactics in the same action; otherwise, and unlinked, the action ends.
TEST_F(HeihouTest, TheSecondTacticFollowsAFiredTacticOfGroupsSixToEightOnlyWithTheOption)
{
    constexpr int kFired = 1;
    constexpr int kSecond = 0;
    // Certain firing matters here: each case must fire tactic 1 once, so that the count of tactic
    // 0 depends on the option, the group and the abilities alone.
    attacker->SetFormationIndex(1); // favoured: the charge is certain
    own[0]->SetAssignedTacticIndex(kFired);
    own[0]->SetLearnedHeihou(kFired, true);
    // The second tactic is looked for among those he has learned, while the assigned one stays
    // tactic 1.
    own[0]->SetLearnedHeihou(kSecond, true);
    const struct {
        bool linked, option;
        int group, war, intelligence;
        // War 60 and a half is 90: intelligence 90 is reached, 91 is not. Group 5 lies just below
        // the range. The first two rows would qualify by group and ability, but lack the link or
        // the option.
        bool second;
    } cases[] = {
        {false, false, 6, 60, 60, false},
        {true, false, 6, 60, 60, false},
        {true, true, 6, 60, 90, true},
        {true, true, 8, 60, 90, true},
        {true, true, 6, 60, 91, false},
        {true, true, 5, 60, 60, false},
    };
    for (const auto& c : cases) {
        // Unlinked, this gives an empty result, so there is no option to set.
        auto rules = HardRulesScope::While(c.linked);
        if (rules)
            rules->Option(hard::kSecondTactic, c.option);
        // The fixture put tactic 1 in group 0; the group under test is written over it while the
        // tactic stays the same charge.
        GetHeihouByIndex(kFired)->SetGroup(c.group);
        own[0]->SetAbility(kAbilityWar, c.war);
        own[0]->SetAbility(kAbilityIntelligence, c.intelligence);
        // The sequence of the previous case left a cooldown of 6. Without this reset own[0] would
        // not be ready and nothing would fire.
        own[0]->SetTacticCooldown(0);
        defender->SetTroops(5000, CUnitData::kMaxTroops);
        HeihouJournal tactics;
        HeihouJournal* previous = SetHeihouJournal(&tactics);
        ScriptedRolls rolls({}, 0);
        RunAsChild(new CHeihouSequence(host, attacker, defender, 10, 20));
        SetHeihouJournal(previous);
        EXPECT_EQ(host->GetChild(), nullptr) << "the sequence ended";
        // The assigned tactic fires once in every case, so a second action is not tactic 1
        // repeated.
        EXPECT_EQ(tactics.fired[kFired], 1);
        EXPECT_EQ(tactics.fired[kSecond], c.second ? 1 : 0)
            << c.linked << c.option << " group " << c.group << " intelligence " << c.intelligence;
    }
}

// The interception planner while a companion tool is linked, each rule
// against the game's own: threats seen near, weaker sources, the reach by
// formation, enemies left to their pursuers, the least relief, the turn's
// threat levels that keep agents away, and the relay city.
#include <optional>

#include "ai/GeigekiPlanner.h"
#include "ai/ProgramComputerPlayer.h"
#include "game/turn/HardTurnPass.h"
#include "tests/ai/InterceptionWorld.h"
#include "tests/support/HardRulesScope.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"

namespace {

constexpr int kKindGate = 2;

// The interception planner's world, linked or not as each case says.
class GeigekiLinkedTest : public InterceptionWorldTest {
protected:
    // Whether the interception from home meets the unit, its only candidate.
    bool Meets(CUnitData* unit)
    {
        CGeigekiPlanner p(host, own);
        CUnitList candidates;
        candidates.Add(unit);
        return p.ChooseInterceptTarget(home, candidates) == unit;
    }
};

// The centre distance halves the differences of the square rectangles'
// edge sums by a shift, which rounds down: the order of the two objects
// can change it, and it is not the distance of their centre squares.
TEST_F(GeigekiLinkedTest, TheCentreDistanceHalvesTheEdgeSumDifferencesOfTheSquareRectanglesRoundingDown)
{
    CUnitData* a = Attacker(10, 2, 2, 5000, home);
    CUnitData* b = Attacker(11, 4, 4, 5000, home);
    const struct {
        RECT first, second;
        int distance, reversed;
    } cases[] = {
        {{50, 50, 60, 60}, {55, 55, 60, 60}, 1, 0}, // both centres on square (11, 11)
        {{0, 0, 5, 5}, {150, 200, 160, 210}, 51, 50}, // (-31, -41) one way, (30, 40) the other
    };
    for (const auto& c : cases) {
        a->SetMapRect(c.first);
        b->SetMapRect(c.second);
        EXPECT_EQ(CGeigekiPlanner::CentreDistance(a, b), c.distance) << c.second.left;
        EXPECT_EQ(CGeigekiPlanner::CentreDistance(b, a), c.reversed) << c.second.left;
    }
}

// A player unit marching past a gate toward another city threatens the
// gate while linked; a computer unit there does not, nor anyone unlinked.
TEST_F(GeigekiLinkedTest, APlayerUnitPassingNearAGateIsItsAttackerOnlyWhileLinked)
{
    CBuildingData* gate = NewBuilding(0, kKindGate, own, home, 6, 6, 5000);
    ShapeRegion(gate->GetId(), 4, 5);
    CUnitData* marcher = Attacker(10, 10, 9, 5000, far);
    marcher->SetOrderCode(39, FALSE);
    marcher->SetOrderObjectId(far->GetTypedId());
    ASSERT_LE(CGeigekiPlanner::CentreDistance(marcher, gate), 30);
    const struct {
        bool linked;
        bool player;
        bool attacker;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        enemy->SetFlagWord(c.player ? (enemy->GetFlagWord() | CForceData::kFlagPlayer)
                                    : (enemy->GetFlagWord() & ~CForceData::kFlagPlayer));
        EXPECT_EQ(CGeigekiPlanner::IsAttackerOf(marcher, gate), c.attacker) << c.linked << " " << c.player;
    }
}

// Linked, a threatened facility intercepts from 12,288 troops; the idle
// list still asks 20,000.
TEST_F(GeigekiLinkedTest, AThreatenedSourceSendsFromTwelveThousandTwoHundredEightyEightTroopsWhileLinked)
{
    Attacker(10, 5, 1, 5000, home)->SetFormationIndex(10);
    const struct {
        bool linked;
        int troops;
        bool sends;
    } cases[] = {{false, 15000, false}, {true, 15000, true}, {true, 12288, true}, {true, 12287, false}};
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        home->SetTroops(c.troops, 0);
        CGeigekiPlanner p(host, own);
        p.CollectThreats();
        ASSERT_TRUE(p.GetThreatened().Contains(home));
        EXPECT_EQ(p.TryInterceptFromThreatened(), c.sends) << c.linked << " " << c.troops;
    }
}

// The reach by formation: 8 days for formation 0, 17 for formation 10;
// unlinked every unit arriving below the command's 20 days.
TEST_F(GeigekiLinkedTest, TheReachDependsOnTheEnemysFormationWhileLinked)
{
    CUnitData* attacker = Attacker(10, 5, 1, 9000, home);
    const struct {
        bool linked;
        int formation;
        int days;
        bool met;
    } cases[] = {
        {true, 0, 8, true},
        {true, 0, 9, false},
        {true, 10, 17, true},
        {true, 10, 18, false},
        {false, 0, 9, true},
        {false, 0, 19, true},
        {false, 10, 20, false},
    };
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        attacker->SetFormationIndex(c.formation);
        // The order days make up the rest of the arrival.
        attacker->SetTravelDays(c.days - attacker->GetTravelTimeTo(home));
        EXPECT_EQ(Meets(attacker), c.met)
            << c.linked << " formation " << c.formation << " in " << c.days;
    }
}

// A small unit of a formation without a fixed reach is met only as near as
// its strength allows.
TEST_F(GeigekiLinkedTest, AWeakUnitsReachShrinksWithItsTroops)
{
    HardRulesScope rules;
    CUnitData* unit = Attacker(10, 6, 1, 4096, home);
    const struct {
        int formation;
        int troops;
        int wounded;
        int reach;
    } cases[] = {{4, 8192, 0, 17}, {4, 4096, 0, 8}, {4, 4096, 4096, 17}, {0, 4096, 0, 8}, {10, 100, 0, 17}};
    for (const auto& c : cases) {
        unit->SetFormationIndex(c.formation);
        unit->SetTroops(c.troops, CUnitData::kMaxTroops);
        unit->SetWounded(c.wounded, 100000);
        EXPECT_EQ(CGeigekiPlanner::GetLinkedReach(unit), c.reach) << c.formation << " " << c.troops << " " << c.wounded;
    }
}

// An enemy whose pursuers of the actor's corps already match its troops is
// left to them while linked, even as the only candidate.
TEST_F(GeigekiLinkedTest, AnEnemyMatchedByItsPursuersIsNeverChosenWhileLinked)
{
    CUnitData* quarry = Attacker(10, 5, 1, 10000, home);
    quarry->SetFormationIndex(10);
    CUnitData* pursuer = NewFieldUnit(20, own, home, 4, 3, 10000, 80, {NewPerson(320, kPersonOfficer, nullptr)}, 38);
    pursuer->SetOrderObjectId(quarry->GetIdWord());
    const struct {
        bool linked;
        int pursuing;
        bool chosen;
    } cases[] = {{true, 10000, false}, {true, 9999, true}, {false, 10000, true}};
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        pursuer->SetTroops(c.pursuing, CUnitData::kMaxTroops);
        EXPECT_EQ(Meets(quarry), c.chosen) << c.linked << " " << c.pursuing;
    }
}

// A city keeps 10,000 and sends relief only from 3,000 spare troops while
// linked; unlinked it sends whatever it spares.
TEST_F(GeigekiLinkedTest, ASourceWithTwoThousandNineHundredNinetyNineSpareTroopsSendsNoReliefWhileLinked)
{
    const struct {
        bool linked;
        int troops;
        std::optional<int> sent;
    } cases[] = {{false, 12999, 2999}, {true, 12999, std::nullopt}, {true, 13000, 3000}};
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        home->SetTroops(c.troops, 0);
        CGeigekiPlanner p(host, own);
        CDeployPlan plan;
        const bool sent = p.ChooseReinforceOfficers(plan, home);
        ASSERT_EQ(sent, c.sent.has_value()) << c.linked << " " << c.troops;
        if (sent) {
            EXPECT_EQ(plan.decided.troops, *c.sent) << c.linked << " " << c.troops;
        }
    }
}

// A lesser officer leads the relief: the first not outstanding in anything,
// else the one whose best ability is lowest; among five or more the first
// wise one from the lowest precedence up.
TEST_F(GeigekiLinkedTest, TheReliefLeaderIsALesserOfficer)
{
    auto person = [this](int index, int leadership, int war, int intelligence) {
        CPersonData* p = NewPerson(index, kPersonOfficer, nullptr, leadership, war);
        p->SetAbility(kAbilityIntelligence, intelligence);
        p->SetAbility(kAbilityPolitics, 10);
        return p;
    };
    CPersonData* strong = person(400, 90, 90, 90);
    CPersonData* plain = person(401, 70, 40, 40);
    CPersonData* weak = person(402, 40, 40, 40);
    CPersonData* wise = person(403, 40, 40, 70);
    CPersonData* wiser = person(404, 40, 40, 80);
    CPersonData* shrewd = person(405, 40, 40, 63);
    CPersonData* dull = person(406, 40, 40, 30);
    CPersonData* fair = person(407, 40, 40, 50);
    const struct {
        const char* name;
        std::vector<CPersonData*> byPrecedence;
        CPersonData* leader;
    } cases[] = {
        {"one not capable", {strong, weak, plain}, weak},
        {"all capable", {strong, plain}, plain},
        {"five, the last wise one", {strong, wiser, weak, wise, plain}, wise},
        {"five, none wise", {plain, shrewd, weak, dull, fair}, shrewd},
    };
    for (const auto& c : cases) {
        CPersonList available;
        for (CPersonData* p : c.byPrecedence)
            available.Add(p);
        EXPECT_EQ(CGeigekiPlanner::ChooseLinkedReinforceLeader(available), c.leader) << c.name;
    }
}

// The turn's pass measures the threat levels: the troops threatening a
// facility in 1024s; an agent is sent nowhere at a level of 10 or more while
// linked.
TEST_F(GeigekiLinkedTest, AgentsKeepAwayFromAPlaceThreatenedByTenThousandTwoHundredFortyTroops)
{
    CProgramComputerPlayer player;
    IComputerPlayer* before = SetComputerPlayer(&player);
    CPersonData* target = GetPersonByIndex(200);
    ASSERT_EQ(target->GetBase(), home);
    CUnitData* attacker = Attacker(10, 5, 1, 0, home);
    const struct {
        bool linked;
        int troops;
        int level;
        bool allowed;
    } cases[] = {{true, 10240, 10, false}, {true, 10239, 9, true}, {false, 10240, 0, true}};
    for (const auto& c : cases) {
        const auto rules = HardRulesScope::While(c.linked);
        attacker->SetTroops(c.troops, CUnitData::kMaxTroops);
        CGeigekiPlanner::ForgetLinkedTables();
        RunHardTurnPass();
        EXPECT_EQ(CGeigekiPlanner::GetThreatLevel(home), c.level) << c.troops;
        for (int command : {23, 24, 29, 30, 31})
            EXPECT_EQ(IsLinkedToolTargetAllowed(command, target), c.allowed) << command << " " << c.troops;
        EXPECT_TRUE(IsLinkedToolTargetAllowed(22, target)) << c.troops;
    }
    SetComputerPlayer(before);
}

// The threat levels and relay marks belong to the game measured: a game
// begun or loaded after it (the world cleared) starts without them.
TEST_F(GeigekiLinkedTest, ANewGameStartsWithoutTheThreatLevelsTheGameBeforeItMeasured)
{
    CProgramComputerPlayer player;
    IComputerPlayer* before = SetComputerPlayer(&player);
    Attacker(10, 5, 1, 10240, home);
    HardRulesScope rules;
    for (bool cleared : { false, true }) {
        CGeigekiPlanner::ForgetLinkedTables();
        RunHardTurnPass();
        ASSERT_EQ(CGeigekiPlanner::GetThreatLevel(home), 10);
        if (cleared) {
            // The same city in the world read after the clear: only the
            // clear may forget the levels.
            ClearWorld();
            home = NewCity(0, nullptr, 0, 0);
            ASSERT_TRUE(IsGameObjectValid(home));
        }
        EXPECT_EQ(CGeigekiPlanner::GetThreatLevel(home), cleared ? 0 : 10) << cleared;
    }
    SetComputerPlayer(before);
}

// A corps the player delegated sends relief to another of his corps only
// while it is still listed in the turn's order, and never under the tool's
// option.
TEST_F(GeigekiLinkedTest, APlayersDelegatedCorpsSendsReliefOnlyWhileListedInTheTurnAndWithoutTheOption)
{
    own->SetPlayerControlled(true);
    CForceData* acting = MakeForce(3, own);
    CForceData* helping = MakeForce(4, own);
    CCityData* helper = GetCityByIndex(4);
    ShapeRegion(helper->GetId(), 8, 1);
    helper->SetTroops(30000, 0);
    home->SetTroops(15000, 0);
    Attacker(10, 5, 1, 20000, home);
    const struct {
        bool option, listed, sends;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        HardRulesScope rules;
        rules.record.attackRelations[0][0] = helper->GetIndex();
        rules.Option(hard::kNoDelegatedTransport, c.option);
        CGameProgress& progress = GetGameProgress();
        progress.ClearForceTurnOrder();
        progress.AddForceToTurnOrder(acting);
        if (c.listed)
            progress.AddForceToTurnOrder(helping);
        CGeigekiPlanner p(host, acting);
        p.CollectThreats();
        ASSERT_TRUE(p.GetOverrun().Contains(home));
        EXPECT_EQ(p.TryReinforce(), c.sends) << c.option << " " << c.listed;
        EXPECT_EQ(p.GetSource(), c.sends ? helper : nullptr) << c.option << " " << c.listed;
    }
    GetGameProgress().ClearForceTurnOrder();
}

// An overrun city that finds no source makes a linked city of its own main
// force the relay, with the relief it needs, only with the tool's relay
// option.
TEST_F(GeigekiLinkedTest, AnOverrunCityWithoutSourceMakesItsLinkedCityTheRelayOnlyWithTheOption)
{
    CCityData* relay = NewCity(2, own, 12, 2, 5000);
    ShapeRegion(relay->GetId(), 12, 1);
    NewPerson(210, kPersonOfficer, &relay->GetGarrison());
    home->SetTroops(15000, 0);
    Attacker(10, 5, 1, 20000, home);
    for (bool option : {false, true}) {
        HardRulesScope rules;
        rules.record.attackRelations[0][0] = 2;
        rules.Option(hard::kComputerRelay, option);
        CGeigekiPlanner::ForgetLinkedTables();
        CGeigekiPlanner p(host, own);
        p.CollectThreats();
        ASSERT_TRUE(p.GetOverrun().Contains(home));
        EXPECT_FALSE(p.TryReinforce());
        // 15,000 defend against 20,000: 5,000 needed; the relay's 5,000
        // count as 10,000, and 5,000 more for the way.
        EXPECT_EQ(p.GetAttackerTroops(relay), option ? 20000 : 0) << option;
        EXPECT_EQ(CGeigekiPlanner::GetRelayMark(home), 0);
    }
}

} // namespace

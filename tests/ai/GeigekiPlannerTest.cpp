// The interception planner: which facilities send, whom they meet, with how
// many troops, which facilities count as overrun, and what its route marks
// leave behind.
#include <optional>

#include "ai/GeigekiPlanner.h"
#include "tests/ai/InterceptionWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/TimeLimit.h"
#include "world/records/BuildingData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {

constexpr int kKindPort = 1;
constexpr int kKindGate = 2;
constexpr int kKindFort = 7;

class GeigekiPlannerTest : public InterceptionWorldTest { };

// A facility sends, or waits as an idle candidate, from 20,000 troops and
// two persons on.
TEST_F(GeigekiPlannerTest, AFacilityOfNineteenThousandNineHundredNinetyNineTroopsNeverSendsNorWaitsIdle)
{
    const struct {
        int troops;
        int officers; // besides the ruler
        bool sends;
    } cases[] = {{20000, 1, true}, {19999, 1, false}, {20000, 0, false}};
    GetPersonByIndex(201)->RemoveFromUnit();
    for (const auto& c : cases) {
        home->SetTroops(c.troops, 0);
        if (c.officers == 0)
            GetPersonByIndex(200)->RemoveFromUnit();
        ASSERT_EQ(home->CountPersonsHere(), 1 + c.officers);
        {
            CGeigekiPlanner quiet(host, own);
            quiet.CollectThreats();
            EXPECT_EQ(quiet.GetIdle().Contains(home), c.sends) << c.troops << " troops, " << c.officers;
        }
        CUnitData* attacker = Attacker(10, 5, 1, 5000, home);
        CGeigekiPlanner p(host, own);
        p.CollectThreats();
        ASSERT_TRUE(p.GetThreatened().Contains(home));
        EXPECT_EQ(p.TryInterceptFromThreatened(), c.sends) << c.troops << " troops, " << c.officers;
        attacker->Clear();
    }
}

// The reach of type 58 is 20 days: the arrival counts the unit's order days.
TEST_F(GeigekiPlannerTest, AUnitArrivingInExactlyTheReachDaysIsNotInterceptedOneADayEarlierIs)
{
    CUnitData* attacker = Attacker(10, 8, 1, 5000, home);
    const int travel = attacker->GetTravelTimeTo(home);
    ASSERT_LT(travel, 19);
    for (const auto& [days, met] : {std::pair {20, false}, std::pair {19, true}}) {
        attacker->SetTravelDays(days - travel);
        CGeigekiPlanner p(host, own);
        CUnitList candidates;
        candidates.Add(attacker);
        EXPECT_EQ(p.ChooseInterceptTarget(home, candidates) == attacker, met) << "arriving in " << days;
    }
}

// The source keeps 8,000 and 4,000 for each unit assaulting it within 8
// days (at most 20,000 more); a unit leaves with 8,000 to 25,000.
TEST_F(GeigekiPlannerTest, TheSourceKeepsEightThousandAndFourThousandPerNearAssaulterAndSendsEightToTwentyFiveThousand)
{
    const struct {
        int troops;
        int assaulters;
        std::optional<int> sent;
    } cases[] = {
        {38000, 0, 25000},
        {38000, 3, 18000}, // 20,000 kept
        {38000, 5, 10000}, // 28,000 kept
        {38000, 6, 10000},
        {16000, 0, 8000},
        {15999, 0, std::nullopt},
        {35999, 5, std::nullopt},
    };
    CUnitData* target = Attacker(9, 9, 4, 5000, far); // met on its way elsewhere
    for (const auto& c : cases) {
        for (int i = 10; i < 20; ++i)
            GetUnitByIndex(i)->Clear();
        for (int i = 0; i < c.assaulters; ++i)
            ASSERT_LT(Attacker(10 + i, 2, 1, 1000, home)->GetTravelTimeTo(home), 8);
        home->SetTroops(c.troops, 0);
        CGeigekiPlanner p(host, own);
        CDeployPlan plan;
        const bool sent = p.ChooseInterceptOfficers(plan, home, target, true);
        EXPECT_EQ(sent, c.sent.has_value()) << c.troops << " troops, " << c.assaulters << " assaulters";
        if (sent && c.sent) {
            EXPECT_EQ(plan.decided.troops, *c.sent) << c.troops << " troops, " << c.assaulters << " assaulters";
        }
    }
}

// Gates and cities are overrun, ports only for a force whose first tactic is
// 樓船 (13), forts never; a city short by 1 ranks above a gate short by
// 499,999.
TEST_F(GeigekiPlannerTest, OnlyCitiesGatesAndWithTowerShipsPortsAreOverrunAndACityRanksFirst)
{
    CBuildingData* gate = NewBuilding(0, kKindGate, own, home, 2, 6, 1);
    CBuildingData* port = NewBuilding(1, kKindPort, own, home, 2, 10, 1);
    CBuildingData* fort = NewBuilding(2, kKindFort, own, home, 8, 10, 1);
    ASSERT_EQ(gate->GetFacilityType(), 2);
    ASSERT_EQ(port->GetFacilityType(), 1);
    ASSERT_GT(fort->GetFacilityType(), 2);
    home->SetTroops(20000, 0);
    Attacker(10, 5, 1, 20001, home);
    for (int i = 0; i < 8; ++i)
        Attacker(11 + i, 4 + i % 4, 6 + i / 4, 60000, gate);
    Attacker(19, 3, 8, 20000, gate);
    Attacker(20, 4, 10, 5000, port);
    Attacker(21, 10, 10, 5000, fort);
    for (bool towerShips : {false, true}) {
        own->SetHeihou(13, towerShips);
        own->SetHeihou(14, true);
        CGeigekiPlanner p(host, own);
        p.CollectThreats();
        ASSERT_EQ(p.GetAttackerTroops(gate), 500000);
        EXPECT_EQ(p.GetOverrun().GetCount(), towerShips ? 3 : 2) << "tower ships " << towerShips;
        EXPECT_EQ(p.GetOverrun().GetHead(), home);
        EXPECT_EQ(p.GetOverrun().GetAtIndex(1), gate);
        EXPECT_EQ(p.GetOverrun().Contains(port), towerShips);
        EXPECT_FALSE(p.GetOverrun().Contains(fort));
    }
}

TEST_F(GeigekiPlannerTest, OnBeginnerUnitsOffAFieldOrderAreIgnored)
{
    CUnitData* attacker = Attacker(10, 5, 1, 5000, home);
    const struct {
        int difficulty;
        bool onField;
        bool seen;
    } cases[] = {{1, false, true}, {0, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        GetGameProgress().SetDifficulty(c.difficulty);
        attacker->SetFlags(c.onField, CUnitData::kFlagOnField);
        CGeigekiPlanner p(host, own);
        p.CollectThreats();
        EXPECT_EQ(p.GetThreatened().Contains(home), c.seen) << "difficulty " << c.difficulty << ", " << c.onField;
    }
}

// A candidate of the idle interception works the land of the source (or of
// a facility around it) for a hostile force and is seen.
TEST_F(GeigekiPlannerTest, AWorkingEnemyNearIsHostileSeenAndWorkingTheSourcesRegion)
{
    CChiikiBuildingList around;
    around.Add(home);
    const struct {
        bool ownForce;
        int x, y;
        int difficulty;
        bool onField;
        bool near;
    } cases[] = {
        {false, 2, 1, 1, false, true},
        {false, 10, 8, 1, false, false},
        {true, 2, 1, 1, false, false},
        {false, 2, 1, 0, false, false},
        {false, 2, 1, 0, true, true},
    };
    for (const auto& c : cases) {
        CUnitData* worker = UnitOf(c.ownForce ? own : enemy, 10, 6, 6, 5000, home);
        worker->SetOrderRecord(CShuuiOrderRecord(41, GetSquareAtXY(c.x, c.y)));
        worker->SetFlags(c.onField, CUnitData::kFlagOnField);
        GetGameProgress().SetDifficulty(c.difficulty);
        EXPECT_EQ(CGeigekiPlanner::IsWorkingEnemyNear(worker, home, around), c.near)
            << c.ownForce << " at " << c.x << "," << c.y << " difficulty " << c.difficulty << " " << c.onField;
        worker->Clear();
    }
}

// An enemy unit goes for an own unit standing in an own fort: the route
// mark names the fort while the planner runs and is gone after it; a second
// id that an order set stays.
TEST_F(GeigekiPlannerTest, TheRouteMarksAreTakenBackAndAnIdAnOrderSetStays)
{
    CBuildingData* fort = NewBuilding(0, kKindFort, own, home, 10, 1, 5000);
    ShapeRegion(fort->GetId(), 8, 0);
    CUnitData* guard = NewFieldUnit(12, own, home, 10, 1, 5000, 80, {NewPerson(312, kPersonOfficer, nullptr)}, 39);
    CUnitData* marcher = Attacker(10, 18, 1, 5000, home);
    marcher->SetOrderObjectId(guard->GetIdWord());
    CUnitData* ordered = Attacker(11, 18, 2, 5000, home);
    const DWORD set = far->GetTypedId();
    ordered->SetOrderSecondId(set);
    {
        CGeigekiPlanner p(host, own);
        p.MarkRoutes();
        EXPECT_EQ(marcher->GetOrderSecondId(), fort->GetTypedId());
        EXPECT_EQ(ordered->GetOrderSecondId(), set);
    }
    EXPECT_EQ(marcher->GetOrderSecondId(), 0xFFFFFFFFu);
    EXPECT_EQ(ordered->GetOrderSecondId(), set);
}

// A route is kept for the later planners of the phase only while the unit's
// destination stays: a new destination is searched again.
TEST_F(GeigekiPlannerTest, AKeptRouteIsSearchedAgainOnceTheUnitsDestinationChanges)
{
    CBuildingData* fort = NewBuilding(0, kKindFort, own, home, 10, 1, 5000);
    ShapeRegion(fort->GetId(), 8, 0);
    CUnitData* guard = NewFieldUnit(12, own, home, 10, 1, 5000, 80, {NewPerson(312, kPersonOfficer, nullptr)}, 39);
    CUnitData* marcher = Attacker(10, 18, 1, 5000, home);
    marcher->SetOrderObjectId(guard->GetIdWord());
    {
        CGeigekiPlanner p(host, own);
        p.MarkRoutes();
        ASSERT_EQ(marcher->GetOrderSecondId(), fort->GetTypedId());
    }
    // The square below the marcher: a step that meets no facility.
    marcher->SetOrderObjectId(
        MakeTypedGameDataId(kGameDataSquare, marcher->GetSquare()->GetIndex() + GetMapWidth()));
    CGeigekiPlanner p(host, own);
    p.MarkRoutes();
    EXPECT_EQ(marcher->GetOrderSecondId(), 0xFFFFFFFFu);
}

// The whole run: a city of 40,000 meets the attacker two days away with a
// full plan.
TEST_F(GeigekiPlannerTest, AThreatenedCitySendsAUnitAgainstItsAttacker)
{
    CUnitData* attacker = Attacker(10, 6, 1, 5000, home);
    CRecordingExecutors recorded;
    RunWithinSeconds(20, "the interception", [&] {
        host->Give(new CGeigekiPlanner(host, own));
        host->RunToEnd();
    });
    ASSERT_FALSE(recorded.plans.empty());
    const CHoushinKetteiData& plan = recorded.plans.front();
    EXPECT_EQ(plan.target, attacker);
    EXPECT_GE(plan.troops, 8000);
    EXPECT_LE(plan.troops, 25000);
    EXPECT_NE(plan.formation, nullptr);
    EXPECT_EQ(attacker->GetOrderSecondId(), 0xFFFFFFFFu);
}

} // namespace

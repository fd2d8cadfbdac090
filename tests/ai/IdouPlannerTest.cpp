// The officer-move planner: the quotas and troop figures it writes into the
// facilities' planning words, and the officers it moves between facilities
// above and below their quota.
#include <memory>

#include "ai/ComputerForceTask.h"
#include "ai/IdouPlanner.h"
#include "tests/ai/AiWorld.h"
#include "tests/support/HardRulesScope.h"
#include "tests/ai/RecordingExecutors.h"
#include "world/records/BuildingData.h"

namespace {

constexpr int kKindPort = 1;
constexpr int kKindGate = 2;
constexpr int kKindFort = 7;

// Force 0's city 0 borders force 1's city 1; force 0's port lies below city
// 1 and its fort to the right of it; its gate stands apart.
class IdouPlannerTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        own = MakeForce(0);
        other = MakeForce(1);
        home = GetCityByIndex(0);
        port = NewBuilding(0, kKindPort, own, home, 6, 4, 4000);
        fort = NewBuilding(1, kKindFort, own, home, 11, 1, 4000);
        gate = NewBuilding(2, kKindGate, own, home, 1, 7, 4000);
        ShapeRegion(0, 0, 0);
        ShapeRegion(1, 5, 0);
        ShapeRegion(port->GetId(), 5, 3);
        ShapeRegion(fort->GetId(), 10, 0);
        ShapeRegion(gate->GetId(), 0, 6);
    }
    static void SetQuota(CChiikiBuildingData* facility, int quota)
    {
        CPolicyWord word = Word(facility);
        word.SetLevel(quota);
        facility->SetSpareWord(word.GetWord());
    }
    // Officers 200 + first.. at the facility.
    void Officers(CChiikiBuildingData* facility, int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            NewPerson(200 + i, kPersonOfficer, &facility->GetGarrison());
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CCityData* home = nullptr;
    CBuildingData* port = nullptr;
    CBuildingData* fort = nullptr;
    CBuildingData* gate = nullptr;
};

TEST_F(IdouPlannerTest, ABorderCityShouldHoldFortyThousandAPortThreeThousandAFortAndAnInlandGateNone)
{
    CIdouPlanner p(host, own);
    const struct {
        CChiikiBuildingData* facility;
        int figure;
    } cases[] = {{home, 40000}, {port, 3000}, {fort, 0}, {gate, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(p.GetTroopFigureFor(c.facility), c.figure) << c.facility->GetId();
    p.UpdateFacilityQuotas();
    EXPECT_EQ(Word(home).GetTroopsNeeded(), 40000);
    EXPECT_EQ(Word(fort).GetTroopsNeeded(), 0);
}

// The force's turn measures the quotas at its start; with a linked tool the
// move planner measures them as it starts instead.
TEST_F(IdouPlannerTest, WithALinkedToolTheMovePlannerMeasuresTheQuotasAsItStarts)
{
    for (bool linked : {false, true}) {
        auto rules = HardRulesScope::While(linked);
        home->SetSpareWord(0);
        struct CStartPasses : CComputerForceTask {
            using CComputerForceTask::CComputerForceTask;
            using CComputerForceTask::RunStartPasses;
        } turn(host, own);
        turn.RunStartPasses();
        EXPECT_EQ(Word(home).GetTroopsNeeded(), linked ? 0 : 40000) << linked;
        CIdouPlanner(host, own).Start();
        EXPECT_EQ(Word(home).GetTroopsNeeded(), 40000) << linked;
    }
}

// Four persons in the corps, 40,000 soldiers: each facility's share of the
// persons by its soldiers, at least its weight (1 for a city, 2 for a city
// with a merchant, 0 for a garrison without troops).
TEST_F(IdouPlannerTest, QuotasShareTheCorpsPersonsBySoldiersAndKeepTheFacilitysWeight)
{
    Officers(home, 0, 3);
    home->SetRecruitPool(0);
    home->SetTroops(20000, 0);
    port->SetTroops(0, 0);
    fort->SetTroops(0, 0);
    gate->SetTroops(20000, 0);
    CIdouPlanner p(host, own);
    p.UpdateFacilityQuotas();
    EXPECT_EQ(Word(home).GetLevel(), 2);
    EXPECT_EQ(Word(gate).GetLevel(), 2);
    EXPECT_EQ(Word(fort).GetLevel(), 0) << "no troops, no weight";
    home->SetTroops(0, 0);
    p.UpdateFacilityQuotas();
    EXPECT_EQ(Word(gate).GetLevel(), 4) << "all the soldiers";
    EXPECT_EQ(Word(home).GetLevel(), 1) << "a city";
    home->SetCityFlags(0x1, true);
    p.UpdateFacilityQuotas();
    EXPECT_EQ(Word(home).GetLevel(), 2) << "a city with a merchant";
}

// Two cities with one recruit each: their recruits are summed before they
// are halved, so the corps counts 4 + 5 + 2 / 2 = 10 soldiers, not 9.
TEST_F(IdouPlannerTest, TheCorpsSoldiersHalveTheSumOfTheRecruitsNotEachCitysShare)
{
    CCityData* second = NewCity(2, nullptr, 5, 8);
    own->AddCity(second);
    ShapeRegion(2, 5, 8);
    for (CBuildingData* facility : {port, fort, gate})
        facility->SetTroops(0, 0);
    home->SetRecruitPool(1);
    home->SetTroops(4, 0);
    second->SetRecruitPool(1);
    second->SetTroops(5, 0);
    Officers(home, 0, 9 - own->CountCorpsPersons());
    ASSERT_EQ(own->CountCorpsPersons(), 9);
    CIdouPlanner p(host, own);
    p.UpdateFacilityQuotas();
    EXPECT_EQ(Word(home).GetLevel(), 4 * 9 / 10);
    EXPECT_EQ(Word(second).GetLevel(), 5 * 9 / 10);
}

TEST_F(IdouPlannerTest, AQuotaMetExactlyIsNeitherSurplusNorDeficit)
{
    const struct {
        int persons; // at the gate, quota 3
        bool surplus;
        bool deficit;
    } cases[] = {{3, false, false}, {4, true, false}, {2, false, true}};
    SetQuota(home, 0);
    SetQuota(port, 5); // always short
    SetQuota(fort, 0);
    Officers(fort, 0, 2); // always above
    for (const auto& c : cases) {
        for (int i = 10; i < 20; ++i)
            GetPersonByIndex(200 + i)->Clear();
        Officers(gate, 10, c.persons);
        SetQuota(gate, 3);
        CIdouPlanner p(host, own);
        ASSERT_TRUE(p.Start()) << c.persons;
        EXPECT_EQ(p.GetSurplusFacilities().Contains(gate), c.surplus) << c.persons;
        EXPECT_EQ(p.GetDeficitFacilities().Contains(gate), c.deficit) << c.persons;
    }
}

TEST_F(IdouPlannerTest, AtMostTenOfficersMoveInOneTry)
{
    SetQuota(home, 0);
    Officers(home, 0, 15); // and the ruler: 16 above a quota of 0
    SetQuota(fort, 15);
    SetQuota(port, 0);
    SetQuota(gate, 0);
    CRecordingExecutors recorded;
    CIdouPlanner p(host, own);
    ASSERT_TRUE(p.Start());
    std::unique_ptr<CTask> made(p.CreateExecutor());
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(recorded.asked.size(), 1u);
    EXPECT_EQ(recorded.asked[0].command, 22);
    EXPECT_EQ(recorded.asked[0].target, fort);
    EXPECT_EQ(recorded.asked[0].persons, 10);
    EXPECT_TRUE(p.GetSurplusFacilities().Contains(home)) << "six more above its quota";
}

TEST_F(IdouPlannerTest, AnOfficerQuotaAboveTheByteIsStoredAsTheLargestItHolds)
{
    const struct {
        int quota;
        int stored;
    } cases[] = {{300, 255}, {255, 255}, {3, 3}, {-1, 0}};
    for (const auto& c : cases) {
        CPolicyWord word(0);
        word.SetLevel(c.quota);
        EXPECT_EQ(word.GetLevel(), c.stored) << c.quota;
    }
}

} // namespace

// The transport planner: which facilities give troops, how many go at a
// time, and when a small garrison marches out whole.
#include "ai/YusouPlanner.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/TimeLimit.h"
#include "world/records/BuildingData.h"

namespace {

constexpr int kKindFort = 7;

// Force 0's city 0 borders force 1's city 1 and should hold 40,000 (it has
// 41,000); behind it force 0 holds a fort and the lone city 2, each with an
// officer and morale 80.
class YusouPlannerTest : public AiMapWorldTest {
protected:
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        SetDay(440); // the transport's period is due
        own = MakeForce(0);
        other = MakeForce(1);
        own->SetFriendshipWith(other, 10);
        front = GetCityByIndex(0);
        rear = NewCity(2, own, 2, 13);
        fort = NewBuilding(0, kKindFort, own, front, 2, 7, 0);
        ShapeRegion(0, 0, 0);
        ShapeRegion(1, 5, 0);
        ShapeRegion(fort->GetId(), 0, 6);
        ShapeRegion(2, 0, 12);
        front->SetTroops(41000, 0);
        SetFigure(front, 40000);
        for (CChiikiBuildingData* source : {static_cast<CChiikiBuildingData*>(rear), static_cast<CChiikiBuildingData*>(fort)}) {
            source->GetGarrison().SetMorale(80);
            source->SetTroops(0, 0);
            SetFigure(source, 0);
        }
        NewPerson(200, kPersonOfficer, &fort->GetGarrison());
        NewPerson(201, kPersonOfficer, &rear->GetGarrison());
    }
    static void SetFigure(CChiikiBuildingData* facility, int troops)
    {
        CPolicyWord word = Word(facility);
        word.SetTroopsNeeded(troops);
        facility->SetSpareWord(word.GetWord());
    }
    // The planner's run: the transports asked for (command, troops).
    std::vector<std::pair<int, int>> Run()
    {
        CRecordingExecutors recorded;
        RunWithinSeconds(20, "the transport", [&] {
            host->Give(new CYusouPlanner(host, own));
            host->RunToEnd();
        });
        std::vector<std::pair<int, int>> sent;
        for (size_t i = 0; i < recorded.plans.size(); ++i) {
            EXPECT_EQ(recorded.plans[i].target, front);
            sent.emplace_back(recorded.asked[i].command, recorded.plans[i].troops);
        }
        return sent;
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CCityData* front = nullptr;
    CCityData* rear = nullptr;
    CBuildingData* fort = nullptr;
};

TEST_F(YusouPlannerTest, TheFrontCityTakesAndTheRearGives)
{
    fort->SetTroops(25000, 0);
    CYusouPlanner p(host, own);
    ASSERT_TRUE(p.Start());
    EXPECT_TRUE(p.GetTargets().Contains(front));
    EXPECT_TRUE(p.GetSources().Contains(fort));
    EXPECT_EQ(p.GetBalance(front), 1000);
    EXPECT_EQ(p.GetBalance(fort), 25000);
}

// A transport carries at most 10,000; a garrison of 6,000 that would leave
// whole marches out as a sortie.
TEST_F(YusouPlannerTest, ATransportNeverCarriesMoreThanTenThousand)
{
    const struct {
        int troops;
        int command;
        int sent;
    } cases[] = {{25000, 51, 10000}, {10000, 9, 10000}, {6000, 9, 6000}};
    for (const auto& c : cases) {
        fort->SetTroops(c.troops, 0);
        const auto sent = Run();
        ASSERT_FALSE(sent.empty()) << c.troops;
        EXPECT_EQ(sent.front(), std::make_pair(c.command, c.sent)) << c.troops;
        for (const auto& one : sent)
            EXPECT_LE(one.second, 10000);
    }
}

TEST_F(YusouPlannerTest, ACitySourceNeedsABalanceOfTenThousand)
{
    for (const auto& [troops, gives] : {std::pair {9999, false}, std::pair {10000, true}}) {
        rear->SetTroops(troops, 0);
        EXPECT_EQ(!Run().empty(), gives) << troops;
    }
}

} // namespace

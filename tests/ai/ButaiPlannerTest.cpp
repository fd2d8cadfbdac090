// The unit planner: what a threatened city needs, which own field units it
// calls back, and how far the recalls go.
#include <vector>

#include "ai/ButaiPlanner.h"
#include "tests/ai/DefenceWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/TimeLimit.h"

namespace {

// The place is city 0 with 20,000 troops.
class ButaiPlannerTest : public DefenceWorldTest {
protected:
    void SetUp() override
    {
        DefenceWorldTest::SetUp();
        place = home;
        place->SetTroops(20000, 0);
    }
    CUnitData* Attacker(int index, CForceData* force, int x, int y, int troops, CMapObjectData* object)
    {
        return UnitOf(force, index, x, y, troops, object);
    }
    std::vector<CUnitData*> Run()
    {
        CRecordingExecutors recorded;
        RunWithinSeconds(20, "the unit planner", [&] {
            host->Give(new CButaiPlanner(host, own));
            host->RunToEnd();
        });
        std::vector<CUnitData*> recalled;
        for (const auto& order : recorded.orders) {
            EXPECT_EQ(order.order, 39);
            EXPECT_EQ(order.target, place);
            recalled.push_back(order.unit);
        }
        return recalled;
    }

    CCityData* place = nullptr;
};

TEST_F(ButaiPlannerTest, EachAssaultingUnitWithinFiveDaysAddsFourThousandToSixThousandUpToTwentySixThousand)
{
    const struct {
        int near;
        int needed;
    } cases[] = {{1, 10000}, {2, 14000}, {5, 26000}, {6, 26000}};
    for (const auto& c : cases) {
        for (int i = 10; i <= 20; ++i)
            GetUnitByIndex(i)->Clear();
        for (int i = 0; i < c.near; ++i)
            Attacker(10 + i, enemy, 2, 1, 5000, place);
        // Far beyond five days: assaulting, but not counted.
        CUnitData* late = Attacker(20, enemy, 4, 1, 5000, place);
        ASSERT_GE(late->GetTravelTimeTo(place), 5);
        ASSERT_LT(GetUnitByIndex(10)->GetTravelTimeTo(place), 5);
        CButaiPlanner p(host, own);
        p.AssessThreat(place);
        EXPECT_EQ(p.GetNeeded(), c.needed) << c.near << " near attackers";
        EXPECT_EQ(p.GetAssaultTroops(), 5000 * (c.near + 1));
    }
}

// A city short of troops calls its near units; one already ordered to it,
// or ten days away or more, never is one.
TEST_F(ButaiPlannerTest, AUnitOrderedToThePlaceOrTenDaysAwayIsNeverANearUnit)
{
    place->SetTroops(1000, 0);
    Attacker(10, enemy, 2, 1, 30000, place);
    CUnitData* near = Attacker(20, own, 2, 2, 5000, far);
    CUnitData* coming = Attacker(21, own, 2, 0, 5000, place);
    coming->SetOrderCode(39, TRUE);
    coming->SetOrderObjectId(place->GetIdWord());
    CUnitData* distant = Attacker(22, own, 6, 1, 5000, far);
    ASSERT_LT(near->GetTravelTimeTo(place), 10);
    ASSERT_LT(coming->GetTravelTimeTo(place), 10);
    ASSERT_GE(distant->GetTravelTimeTo(place), 10);
    CButaiPlanner p(host, own);
    p.AssessThreat(place);
    EXPECT_TRUE(p.GetNearUnits().Contains(near));
    EXPECT_FALSE(p.GetNearUnits().Contains(coming));
    EXPECT_FALSE(p.GetNearUnits().Contains(distant));
}

// The place holds 20,000 against two attackers of 30,000 (half of the
// assault: 30,000), enough for the need of 14,000: home units of 6,000 go
// back until the tally from 20,000 has reached 30,000, two of them.
TEST_F(ButaiPlannerTest, HomeUnitsAreRecalledOnlyUntilHalfTheAssaultTroops)
{
    Attacker(10, enemy, 2, 1, 30000, place);
    Attacker(11, enemy, 2, 2, 30000, place);
    std::vector<CUnitData*> home;
    for (int i = 0; i < 4; ++i)
        home.push_back(Attacker(20 + i, own, 8 + i, 8, 6000, far));
    const std::vector<CUnitData*> recalled = Run();
    ASSERT_EQ(recalled.size(), 2u);
    for (CUnitData* unit : recalled) {
        EXPECT_TRUE(unit->GetFlagWord() & CUnitData::kFlagTurnedBack);
        EXPECT_EQ(unit->GetOrderCode(), -1) << "the old order is cancelled";
    }
    EXPECT_EQ(recalled[0], home[0]) << "nearest first";
}

TEST_F(ButaiPlannerTest, NoUnitIsCalledBackToAPlaceThatNobodyAssaults)
{
    Attacker(20, own, 8, 8, 6000, far);
    EXPECT_TRUE(Run().empty()) << "not assaulted";
}

} // namespace

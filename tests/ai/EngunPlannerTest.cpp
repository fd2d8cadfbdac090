// The reinforcement planner: when a linked force helps, which facilities
// send, and how many units go.
#include <memory>

#include "ai/EngunPlanner.h"
#include "tests/ai/AiWorld.h"
#include "tests/ai/RecordingExecutors.h"
#include "tests/ai/TimeLimit.h"
#include "world/records/BuildingData.h"
#include "world/records/HeihouData.h"

namespace {

constexpr int kKindFort = 7;

// Force 0 (linked with force 2) holds city 0 and a fort next to force 1's
// city 1, the link's target; each of its facilities has 30,000 troops,
// morale 90 and three officers.
class EngunPlannerTest : public AiMapWorldTest {
protected:
    // The link needs three things to agree: the linked force, the id of its target and a low
    // friendship toward the target's owner. The tests start from this working state and change one
    // part of it.
    void SetUp() override
    {
        AiMapWorldTest::SetUp();
        own = MakeForce(0);
        other = MakeForce(1);
        ally = MakeForce(2);
        own->SetFriendshipWith(other, 10);
        own->SetLinkedForce(ally);
        target = GetCityByIndex(1);
        own->SetLinkTargetId(target->GetTypedId());
        home = GetCityByIndex(0);
        fort = NewBuilding(0, kKindFort, own, home, 6, 4, 30000);
        // The casts give both list entries one pointer type; a braced list of a city pointer and a
        // building pointer would not compile here.
        for (CChiikiBuildingData* facility : {static_cast<CChiikiBuildingData*>(home), static_cast<CChiikiBuildingData*>(fort)}) {
            // Both values lie well above the sending limits of 10,000 troops and morale 70, so
            // lowering one of them in a test is enough to rule a facility out.
            facility->SetTroops(30000, 0);
            facility->GetGarrison().SetMorale(90);
        }
        for (int i = 0; i < 3; ++i) {
            NewPerson(200 + i, kPersonOfficer, &home->GetGarrison(), 80, 80);
            NewPerson(210 + i, kPersonOfficer, &fort->GetGarrison(), 80, 80);
        }
        for (int i = 0; i < kHeihouCount; ++i) {
            CHeihouData* tactic = GetHeihouByIndex(i);
            // The index is set after the clear, so it holds whatever Clear leaves in the record.
            tactic->Clear();
            tactic->SetIndex(i);
        }
        ShapeRegion(0, 0, 0);
        ShapeRegion(1, 5, 0);
        ShapeRegion(2, 15, 10);
        ShapeRegion(fort->GetId(), 5, 3);
        target->SetTroops(40000, 0);
    }

    CForceData* own = nullptr;
    CForceData* other = nullptr;
    CForceData* ally = nullptr;
    CCityData* home = nullptr;
    CCityData* target = nullptr;
    CBuildingData* fort = nullptr;
};

TEST_F(EngunPlannerTest, NothingWithoutALinkedForceOrWhenTheLinksTargetHasTurnedFriendly)
{
    const struct {
        const char* what;
        bool linked;
        int friendship;
        bool starts;
    } cases[] = {
        {"linked, a hostile target", true, 10, true},
        {"no linked force", false, 10, false},
        {"the target's force turned friendly", true, 80, false},
    };
    // Each row writes both the link and the friendship, so the third row gets back the link that
    // the second removed and fails to start on friendship alone.
    for (const auto& c : cases) {
        own->SetLinkedForce(c.linked ? ally : nullptr);
        own->SetFriendshipWith(other, c.friendship);
        CEngunPlanner p(host, own);
        EXPECT_EQ(p.Start() != 0, c.starts) << c.what;
    }
}

TEST_F(EngunPlannerTest, AFacilityOfMoraleSixtyNineOrNineThousandNineHundredNinetyNineTroopsNeverSends)
{
    const struct {
        int troops;
        int morale;
        bool source;
    } cases[] = {{10000, 70, true}, {9999, 70, false}, {10000, 69, false}};
    for (const auto& c : cases) {
        // Only the fort changes. Home keeps 30,000 troops at morale 90, which lets Start succeed
        // in every row and shows that facilities are judged separately.
        fort->SetTroops(c.troops, 0);
        fort->GetGarrison().SetMorale(c.morale);
        CEngunPlanner p(host, own);
        ASSERT_TRUE(p.Start());
        CChiikiBuildingList sources;
        p.CollectSources(sources);
        EXPECT_EQ(sources.Contains(fort), c.source) << c.troops << " troops, morale " << c.morale;
        EXPECT_TRUE(sources.Contains(home));
    }
}

// Two facilities could send several units against a target of 40,000: the
// run sends two, each a full plan against the link's target.
TEST_F(EngunPlannerTest, NeverMoreThanTwoUnitsGo)
{
    // The recorder is never passed to the planner, so it has to exist before the run for the plans
    // to reach it.
    CRecordingExecutors recorded;
    // A planner that went on sending units would never let RunToEnd return, hence the time limit
    // around the whole run.
    RunWithinSeconds(20, "the reinforcement", [&] {
        host->Give(new CEngunPlanner(host, own));
        host->RunToEnd();
    });
    // This has to stop the test on a mismatch: with no plans recorded, the loop below would pass
    // without checking anything.
    ASSERT_EQ(recorded.plans.size(), 2u);
    for (const CHoushinKetteiData& plan : recorded.plans) {
        EXPECT_EQ(plan.target, target);
        EXPECT_GE(plan.troops, 10000);
        EXPECT_NE(plan.formation, nullptr);
    }
}

} // namespace

// A player officer's search order reaches the encounters: the arrival's
// executor runs the place's group, whose first encounter that holds plays,
// stores the answer's effect and sends the search party home.
#include <gtest/gtest.h>

#include "Event/ObjectEvent.h"
#include "commands/CommandEvents.h"
#include "commands/PersonCommandExec.h"
#include "commands/TansakuExec.h"
#include "tests/event/EncounterWorld.h"
#include "world/records/OrderRecord.h"
#include "world/records/UnitData.h"

namespace {

class EncounterSearchTest : public EncounterWorldTest {
protected:
    void SetUp() override
    {
        EncounterWorldTest::SetUp();
        InstallCommandEvents();
    }
    void TearDown() override
    {
        SetCommandEvents(nullptr);
        EncounterWorldTest::TearDown();
    }
    // The searcher is sent to the place and has arrived there.
    CUnitData* DispatchAndArrive(CChiikiBuildingData* place)
    {
        searcher->SetFlags(CPersonData::kFlagActed, false);
        CTansakuExec search(host, searcher, place);
        EXPECT_EQ(search.CanRun(), 1);
        search.ApplyEffect();
        CUnitData* agent = searcher->GetUnitData();
        if (!agent || !agent->IsAgent())
            return nullptr;
        agent->SetTravelDays(0);
        return agent;
    }
};

} // namespace

TEST_F(EncounterSearchTest, ASearchInTheOwnCityMeetsTheDisasterAndTheAnswerIsStored)
{
    // Without wits no encounter that rolls on intelligence holds, so the
    // relief of a disaster is the first of the list to hold.
    SetIntelligence(searcher, 0);
    const QueuedRolls rolls({}, 0);
    dialogs.choices = {1};
    CUnitData* agent = DispatchAndArrive(cityA);
    ASSERT_NE(agent, nullptr);
    RunAsChild(GetPersonExecutorMaker(23)(host, agent, kExecSequence));
    EXPECT_TRUE(display.Has(7922));
    EXPECT_EQ(forceA->GetProvisions(), 10000 - 120 * 6);
    EXPECT_EQ(forceA->GetBasePrestige(), 62);
    EXPECT_TRUE(IsGoingHome(searcher, agent));
}

TEST_F(EncounterSearchTest, AChoiceLeftWithoutAnAnswerStillSendsThePartyHome)
{
    SetIntelligence(searcher, 0);
    const QueuedRolls rolls({}, 0);
    dialogs.choices = {-1};
    CUnitData* agent = DispatchAndArrive(cityA);
    ASSERT_NE(agent, nullptr);
    RunAsChild(GetPersonExecutorMaker(23)(host, agent, kExecSequence));
    EXPECT_TRUE(display.Has(7922));
    EXPECT_EQ(forceA->GetProvisions(), 10000);
    EXPECT_EQ(forceA->GetBasePrestige(), 60);
    EXPECT_TRUE(IsGoingHome(searcher, agent));
}

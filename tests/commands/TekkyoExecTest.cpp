// Dismantling a facility: which facilities may be dismantled, and what is
// left afterwards: the garrison scattered, its soldiers pooled in the owning
// city, its captives free, the player's chronicle entry, an empty slot.
#include <gtest/gtest.h>

#include "commands/TekkyoExec.h"
#include "tests/commands/CommandWorld.h"
#include "tests/game/AppShellFixture.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/BuildingData.h"
#include "world/records/ChronicleLog.h"

namespace {

// Fixture for dismantling. The chronicle is emptied before each test, because the tests judge by
// whether a ruler has an entry at all.
class TekkyoExecTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        host = new CProbeTask(journal, "host", nullptr);
        GetChronicleLog().ClearAll();
    }
};

// The number given to NewBuilding is the kind, which is not the facility type the rule speaks of:
// kind 6 is type 3, kind 10 is type 7 and kind 16 is type 10.
TEST_F(TekkyoExecTest, OnlyACalmUnengagedFacilityOfType3To10MayBeDismantled)
{
    const struct {
        const char* name;
        int kind;
        int state;
        bool engaged;
        int canRun;
    } cases[] = {
        {"pass (type 2)", 2, CUnitData::kStateNormal, false, 0},
        {"camp (type 3)", 6, CUnitData::kStateNormal, false, 1},
        {"palisade (type 7)", 10, CUnitData::kStateNormal, false, 1},
        {"stone men (type 10)", 16, CUnitData::kStateNormal, false, 1},
        {"confused garrison", 6, CUnitData::kStateConfused, false, 0},
        {"engaged garrison", 6, CUnitData::kStateNormal, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBuildingData* facility = NewBuilding(3, c.kind, forceA, cityA, 6, 6);
        // State and engagement are set in every round, so the building in slot 3 carries nothing
        // over from the case before.
        facility->SetGarrisonState(c.state);
        facility->GetGarrison().SetEngaged(c.engaged ? TRUE : FALSE);
        EXPECT_EQ(CTekkyoExec(host, officers[0], facility).CanRun(), c.canRun);
    }
    EXPECT_EQ(CTekkyoExec(host, officers[0], nullptr).CanRun(), 0) << "no facility";
}

// The same dismantling is run for the player and for a computer corps. What happens to the world
// must be equal in both; messages and chronicle entry must appear for the player only.
TEST_F(TekkyoExecTest, DismantlingScattersTheGarrisonPoolsItsSoldiersFreesItsCaptivesAndEmptiesTheSlot)
{
    const struct {
        const char* name;
        bool player;
    } cases[] = {{"the player's corps", true}, {"a computer corps", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing the display and the chronicle, the player's messages and entry would
        // still be there in the computer's round and fail its checks.
        display.Clear();
        GetChronicleLog().ClearAll();
        CForceData* corps = c.player ? forceA : forceB;
        CCityData* city = c.player ? cityA : cityB;
        CPersonData* person = c.player ? officers[0] : rulerB;
        CBuildingData* facility = NewBuilding(3, 10, corps, city, 6, 6, 1000);
        facility->SetWounded(200, 0);
        CPersonData* guard = NewPerson(20, kPersonOfficer, &facility->GetGarrison());
        CPersonData* captive = NewPerson(21, kPersonCaptive, &facility->GetGarrison());
        city->SetRecruitPool(50);

        CTekkyoExec exec(host, person, facility);
        ASSERT_EQ(exec.CanRun(), 1);
        exec.Perform();

        // The pool keeps what it had, and the wounded count in full beside the healthy: 50 + 1000
        // + 200 = 1250.
        EXPECT_EQ(city->GetRecruitPool(), 50 + 1000 + 200) << "troops and wounded pooled";
        EXPECT_FALSE(facility->GetGarrison().HasMembers());
        EXPECT_NE(guard->GetUnitData(), &facility->GetGarrison()) << "the guard left";
        EXPECT_NE(captive->GetStatus(), kPersonCaptive) << "the captive is free";
        EXPECT_EQ(facility->GetGarrison().GetCaptiveCount(), 0);
        EXPECT_TRUE(facility->IsVacant());
        EXPECT_EQ(facility->GetDurability(), 0);
        EXPECT_FALSE(facility->IsUnderConstruction());
        EXPECT_EQ(display.Has(5588), c.player) << "the executing officer speaks to the player only";
        // An ASSERT, since the lookup of the sound below uses the message found without checking
        // it.
        ASSERT_EQ(display.Has(5591), c.player) << "the narration is the player's only";
        if (c.player) {
            EXPECT_EQ(display.Find(5591)->sound, 26);
        }

        CPersonData* ruler = corps->GetRuler();
        // Stops the test before an entry is read from a slot that does not exist.
        ASSERT_EQ(!GetChronicleLog().IsSlotEmpty(ruler), c.player) << "a chronicle entry for a player only";
        if (c.player) {
            ChronicleEntry entry;
            GetChronicleLog().GetEntry(entry, GetChronicleLog().FindSlot(ruler), 0);
            EXPECT_EQ(entry.kind, 4);
            // The entry must carry the id of the facility even though its slot has been emptied by
            // now.
            EXPECT_EQ(entry.values[0], facility->GetId());
            EXPECT_EQ(entry.values[1], 7) << "the palisade's facility type";
        }
    }
}

TEST_F(TekkyoExecTest, TheNarrationNamesTheFacilityWithItsKindAsItStoodBeforeItWasRemoved)
{
    // The narration prints the facility's name with its kind.
    CScopedMessageBank bank("5591 \\x02\\x29\\x32\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    CBuildingData* facility = NewBuilding(3, 10, forceA, cityA, 6, 6, 1000);
    // Copied into a string before the dismantling, as the expected text is the name the facility
    // had while it stood.
    const std::string standing(facility->GetNameWithKind());
    // If both names were equal, the final check could not tell whether the kind was lost from the
    // narration.
    ASSERT_NE(standing, std::string(facility->GetName())) << "the kind adds to the name";
    CRecordingDialogs dialogs;
    CQueuedDisplayScope immediate(0);

    InstallDisplayRequests();
    CTekkyoExec(host, officers[0], facility).Perform();
    // Withdrawn before the ASSERTs, so a failing one cannot leave the display requests installed
    // for later tests.
    WithdrawDisplayRequests();

    ASSERT_TRUE(facility->IsVacant());
    ASSERT_FALSE(dialogs.calls.empty());
    // The narration is the last call recorded. The 26 in it is the sound number also expected for
    // message 5591 in the test above.
    EXPECT_EQ(dialogs.calls.back(), "narration " + standing + " 26 27");
}

} // namespace

// The officer action front-ends at a clicked facility: what 召來 offers or
// why it refuses, and the executor it builds from the dialog's choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/PersonCommandExec.h"
#include "commands/entries/OfficerActionEntries.h"
#include "commands/entries/OrderDialogs.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/CommandWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/store/WorldStore.h"

namespace {

// Answers the summon dialog with 執行 and every candidate.
class RecordingSummonDialog : public IOrderDialogs {
public:
    RecordingSummonDialog() { m_previous = SetOrderDialogs(this); }
    ~RecordingSummonDialog() override { SetOrderDialogs(m_previous); }
    int OrderYobiyose(const CPersonList& candidates, CChiikiBuildingData* to, YobiyoseChoice& choice) override
    {
        destination = to;
        choice.persons.CopyFrom(candidates);
        return kOrderDialogConfirmed;
    }
    CChiikiBuildingData* destination = nullptr;

private:
    IOrderDialogs* m_previous = nullptr;
};

class OfficerActionEntriesTest : public CommandWorldTest {
protected:
    void SetUp() override
    {
        CommandWorldTest::SetUp();
        // Force A's second city with an officer and a strategist.
        cityC = NewCity(2, forceA, 6, 6);
        officerC = NewPerson(5, kPersonOfficer, &cityC->GetGarrison());
        strategistC = NewPerson(6, kPersonStrategist, &cityC->GetGarrison());
        for (CCityData* city : {cityA, cityC})
            city->GetGarrison().SetState(1);
    }
    CCityData* cityC = nullptr;
    CPersonData* officerC = nullptr;
    CPersonData* strategistC = nullptr;
};

} // namespace

TEST_F(OfficerActionEntriesTest, SummonOffersTheOfficersOfTheOtherFacilitiesAtPeaceOrNamesItsRefusal)
{
    CScopedMessageBank bank("6059 only\n6060 unrest\n6062 nobody\n6064 summon\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        CCityData* destination;
        int can;
        std::string refusal;
        std::vector<CPersonData*> candidates;
    };
    const Case cases[] = {
        {"to city A: city C's officer and strategist, the leader stands there", [] {}, cityA, 1,
            "summon", {officerC, strategistC}},
        {"to city C: the leader first, though a ruler", [] {}, cityC, 1, "summon",
            {rulerA, officers[0], officers[1], officers[2]}},
        {"an officer who acted stays", [&] { officers[1]->SetFlags(CPersonData::kFlagActed, true); }, cityC, 1,
            "summon", {rulerA, officers[0], officers[2]}},
        {"a trial story does not refuse",
            [] { GetWorldHeader().scenarioKind = WorldHeader::kKindTrialStory; }, cityC, 1, "summon",
            {rulerA, officers[0], officers[2]}},
        {"every other garrison not at peace", [&] { cityA->GetGarrison().SetState(6); }, cityC, 0, "unrest", {}},
        {"the only facility of the force", [&] { cityA->SetCorps(forceB); }, cityC, 0, "only", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldHeader header = GetWorldHeader();
        c.arrange();
        CYobiyoseEntry entry(host, forceA, c.destination);
        EXPECT_EQ(entry.CheckCanRun(), c.can);
        CString text;
        entry.GetRefusalText(text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.refusal);
        std::vector<CPersonData*> offered;
        for (CGameDataList::Position pos = entry.GetCandidates().GetHeadPosition(); pos;)
            offered.push_back(static_cast<CPersonData*>(CGameDataList::GetNext(pos)));
        EXPECT_EQ(offered, c.candidates);
        GetWorldHeader() = header;
    }
}

TEST_F(OfficerActionEntriesTest, SummonBuildsItsExecutorWithTheChosenAndTheDestination)
{
    RecordingSummonDialog dialog;
    CYobiyoseEntry entry(host, forceA, cityA);
    ASSERT_EQ(entry.CheckCanRun(), 1);
    CTask* executor = entry.CreateExecutor();
    auto* summon = dynamic_cast<CYobiyoseExec*>(executor);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->GetTarget(), cityA);
    EXPECT_EQ(dialog.destination, cityA);
    delete executor;
}

// A facility whose corps has no commander counts as a corps's, not as the
// ruler's: only the acting corps' own facilities are summoned from.
TEST_F(OfficerActionEntriesTest, SummonToAFacilityOfACorpsWithoutCommanderKeepsToTheActingCorps)
{
    CForceData* ledCorps = NewForce(5, NewPerson(7, kPersonCommander, nullptr), forceA);
    cityC->SetCorps(ledCorps);
    CForceData* leaderless = NewForce(6, nullptr, forceA);
    CCityData* destination = NewCity(3, leaderless, 9, 9);
    CYobiyoseEntry entry(host, forceA, destination);
    ASSERT_EQ(entry.CheckCanRun(), 1);
    EXPECT_FALSE(entry.GetCandidates().Contains(officerC)) << "city C is another corps's";
    EXPECT_TRUE(entry.GetCandidates().Contains(officers[0]));
}

TEST_F(OfficerActionEntriesTest, TheCommandMenuAsksTheSummonAtTheClickedFacility)
{
    CScopedMessageBank bank("6059 only\n6064 summon\n");
    ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
    const struct {
        CCityData* clicked;
        BOOL enabled;
        std::string hint;
    } cases[] = {{cityC, TRUE, "summon"}, {nullptr, FALSE, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        CPlayerTurnTask probe(host, forceA, c.clicked);
        CString hint;
        BOOL enabled = !c.enabled;
        probe.IsCommandAvailable(hint, enabled, CPlayerTurnTask::kFirstCommandId + CYobiyoseEntry::kCommandIndex);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(hint)), c.hint);
    }
}

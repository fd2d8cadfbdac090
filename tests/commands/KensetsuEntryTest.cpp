// The construction front-end: when it may run, its three stages with the
// steps back, and the executor it builds from the plan.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/DeployExec.h"
#include "commands/entries/KensetsuEntry.h"
#include "commands/turn/PlayerTurnTask.h"
#include "tests/commands/RecordingStages.h"
#include "tests/game/TurnWorld.h"
#include "tests/support/CommandFixtureWorld.h"
#include "tests/support/ScopedMessageBank.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

// Gives the works kind a construction cost.
void SetCost(int kind, int cost)
{
    // SetValues replaces all six values together, so the other five are read back and passed in
    // unchanged.
    CFixedBuildingData* k = GetFixedBuildingByIndex(kind);
    k->SetValues(k->GetKindValue2(), cost, k->GetMaxDurability(), k->GetKindValue5(), k->GetKindValue8(),
        k->GetKindValue9());
}

constexpr int kOk = kOrderDialogConfirmed;
constexpr int kCancel = kOrderDialogCancelled;

// Drives the construction entry without real dialogs: RecordingStages supplies the queued answers
// and notes which stage was shown, while CHostTask plays the parent that steps the entry and
// receives its result. Tests either ask the entry for its refusal directly or hand it to Run,
// which catches the executor before it starts. Some tests call TearDown and SetUp themselves to
// get a fresh world per case; the fixture's own members live on through that.
class KensetsuEntryTest : public CommandFixtureWorld {
protected:
    void SetUp() override
    {
        CommandFixtureWorld::SetUp();
        ASSERT_TRUE(bank.IsInstalled()) << bank.GetError();
        player->SetFunds(100000);
        // The price of the cheapest works sets the funds limit, which the refusal cases probe with
        // 299 and 300.
        SetCost(CKensetsuEntry::kCheapestKind, 300);
        // The site and the relay that the stages will choose; the finished plan must contain these
        // same squares.
        stages.siteAnswer = GetSquareAtXY(11, 6);
        stages.relay = GetSquareAtXY(8, 8);
    }
    // Runs the check before fetching the text and hands its answer back through can. An entry that
    // may run yields the word "build" instead of a refusal.
    static std::string Refusal(CCommandEntry& entry, int& can)
    {
        can = entry.CheckCanRun();
        CString text;
        entry.GetRefusalText(text);
        return static_cast<LPCSTR>(text);
    }
    // Steps the entry until the root has it back; its executor, when one
    // was made, is looked at before it runs.
    void Run(CKensetsuEntry* entry)
    {
        root.Give(entry);
        // The limit of 200 steps keeps an entry that never finishes from hanging the test;
        // root.ended then stays false and the test fails.
        for (int n = 0; n < 200 && !root.ended; ++n) {
            root.RunStep();
            // The order of these conditions matters: the entry is only asked for its stage while
            // the root still holds it as its child, since the pointer may no longer be valid
            // afterwards.
            if (madeExecutor || root.GetChild() != entry || entry->GetStage() != 0)
                continue;
            if (auto* exec = dynamic_cast<CKensetsuExec*>(entry->GetNext())) {
                madeExecutor = true;
                // The plan is copied now because the executor may be gone by the time the test
                // looks at it.
                executorPlan = exec->GetPlan();
                executorPerson = exec->GetExecutingPerson();
            }
        }
    }

    // Each message number gets a word of its own, so comparing the text shows which check refused.
    CScopedMessageBank bank {"5887 no-troops\n5889 no-funds\n5936 no-site\n5937 build\n5970 no-officers\n"
                             "5999 confused\n"};
    RecordingStages stages;
    CHostTask root;
    // SetUp does not clear this, so once an executor has been seen it stays true for the rest of
    // the test.
    bool madeExecutor = false;
    CHoushinKetteiData executorPlan;
    CPersonData* executorPerson = nullptr;
};

} // namespace

// Most refusal cases break more than one condition at once, and the expected word shows which
// check comes first. With troops and funds both at 0, for example, the answer is "no-troops".
TEST_F(KensetsuEntryTest, ItRefusesInTheOrderOfItsChecksAndAnEngagedGarrisonMayBuild)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int can;
        std::string refusal;
    };
    const Case cases[] = {
        {"an engaged garrison", [this] { city->GetGarrison().SetFlags(TRUE, CUnitData::kFlagAttacked); }, 1, "build"},
        {"confused, before anything else",
            [this] {
                city->SetGarrisonState(6);
                city->SetTroops(0, 0);
            },
            0, "confused"},
        {"no free slot, before the officers",
            [this] {
                // Marks every free slot as under construction, and then both officers as having
                // acted, so that "no-site" has to win over "no-officers".
                CChiikiBuildingList free;
                free.FillWhere(&CChiikiBuildingList::IsFreeSlot);
                for (CGameDataList::Position pos = free.GetHeadPosition(); pos;)
                    DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos))->SetUnderConstruction(true);
                ruler->SetFlags(CPersonData::kFlagActed, true);
                officer->SetFlags(CPersonData::kFlagActed, true);
            },
            0, "no-site"},
        {"nobody left to act, before no troops",
            [this] {
                ruler->SetFlags(CPersonData::kFlagActed, true);
                officer->SetFlags(CPersonData::kFlagActed, true);
                city->SetTroops(0, 0);
            },
            0, "no-officers"},
        {"no troops, before the funds",
            [this] {
                city->SetTroops(0, 0);
                player->SetFunds(0);
            },
            0, "no-troops"},
        {"funds below the cheapest works", [this] { player->SetFunds(299); }, 0, "no-funds"},
        {"funds just enough", [this] { player->SetFunds(300); }, 1, "build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrangements damage the world, so each case gets a new one. The framework's own
        // SetUp and TearDown around the test body keep the calls paired.
        TearDown();
        SetUp();
        c.arrange();
        CKensetsuEntry entry(&root, player, city);
        int can = -1;
        // Must stay ahead of the next check, because this call is what fills can; the -1 above is
        // neither of the two valid answers.
        EXPECT_EQ(Refusal(entry, can), c.refusal);
        EXPECT_EQ(can, c.can);
    }
}

TEST_F(KensetsuEntryTest, TheCommandMenuMakesTheConstructionFrontEndOnTheClickedFacility)
{
    CPlayerTurnTask probe(&root, player, city);
    std::unique_ptr<CCommandEntry> entry(probe.CreateCommandEntry(CKensetsuEntry::kCommandIndex));
    // The cast gives null when the menu made another kind of entry, so the type is checked before
    // the facility is read.
    auto* kensetsu = dynamic_cast<CKensetsuEntry*>(entry.get());
    ASSERT_NE(kensetsu, nullptr);
    EXPECT_EQ(kensetsu->GetFacility(), city);
    EXPECT_TRUE(kensetsu->CheckCanRun());
}

TEST_F(KensetsuEntryTest, AConstructionConfirmedAtEveryStageBuildsItsExecutorFromThePlan)
{
    stages.answers = {kOk, kOk, kOk};
    Run(new CKensetsuEntry(&root, player, city));
    // The site stage is entered with kind 6 and "none", as no site has been picked yet.
    EXPECT_EQ(stages.stages, (std::vector<std::string> {"works make-up", "site 6 none", "works policy"}));
    ASSERT_TRUE(madeExecutor);
    EXPECT_EQ(executorPerson, player->GetLeader()) << "the leader of the acting corps";
    EXPECT_EQ(executorPlan.buildingKind, 6);
    EXPECT_EQ(executorPlan.troops, 800);
    EXPECT_EQ(executorPlan.site, GetSquareAtXY(11, 6));
    EXPECT_EQ(executorPlan.relay, GetSquareAtXY(8, 8));
    EXPECT_TRUE(executorPlan.retreatAllowed) << "the policy's words";
    EXPECT_TRUE(root.ended);
    EXPECT_EQ(root.GetLastChildResult(), 1) << "1 once the executor has ended";
}

// The answers are used up one per stage shown. In the third case two confirmations lead to the
// policy, then three cancels go back to the site, back to the party and out: five answers, five
// stages, result 0.
TEST_F(KensetsuEntryTest, EachCancelStepsBackOneStage)
{
    // Kept as text because the world is rebuilt for each case; a pointer to the square taken here
    // would not outlast that.
    const std::string site = IdOf(GetSquareAtXY(11, 6));
    struct Case {
        const char* name;
        int kind;
        std::deque<int> dialogs;
        std::vector<std::string> stages;
        int result;
    };
    const Case cases[] = {
        {"cancel at the party ends the command", 6, {kCancel}, {"works make-up"}, 0},
        {"cancel at the site forgets it and goes back to the party", 6, {kOk, kCancel, kCancel},
            {"works make-up", "site 6 none", "works make-up"}, 0},
        {"cancel at the policy goes back to the site, kept", 6, {kOk, kOk, kCancel, kCancel, kCancel},
            {"works make-up", "site 6 none", "works policy", "site 6 " + site, "works make-up"}, 0},
        {"a kind that is no works goes back to the party without a site", 5, {kOk, kCancel},
            {"works make-up", "works make-up"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The recorder survives TearDown and SetUp, so the stages of the case before must be
        // dropped by hand.
        stages.stages.clear();
        stages.worksKind = c.kind;
        stages.answers = c.dialogs;
        Run(new CKensetsuEntry(&root, player, city));
        EXPECT_EQ(stages.stages, c.stages);
        EXPECT_TRUE(root.ended);
        EXPECT_EQ(root.GetLastChildResult(), c.result);
        EXPECT_FALSE(madeExecutor);
    }
}

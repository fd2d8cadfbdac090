// The construction's first order dialog on the command fixture world: the
// plan that 執行 writes, the works offered by the party's tactics and the
// force's funds, a new party's effect on soldiers and kind, and what keeps
// 工作物 and 執行 off.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "orders/person/OrderKensetsuDlg.h"
#include "panels/formation/ShutsujinJinkei.h"
#include "tests/orders/OrderDlgWorld.h"
#include "tests/orders/SortieFixture.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Gives the works kinds linear prices, so that a funds figure cuts the offered list at a known
// kind: kind 6 costs 100, kind 10 costs 500 and kind 16 costs 1100. Tests build parties with
// Officers and read the dialog's offer through Offered.
class OrderKensetsuDlgTest : public OrderDlgWorld {
protected:
    void SetUp() override
    {
        OrderDlgWorld::SetUp();
        // Every works kind costs 100 x (its index - 5).
        for (int kind = 6; kind <= 16; ++kind) {
            CFixedBuildingData* k = GetFixedBuildingByIndex(kind);
            // SetValues writes the whole group at once, so the other values are read back and
            // passed in unchanged; only the cost differs.
            k->SetValues(k->GetKindValue2(), 100 * (kind - 5), k->GetMaxDurability(), k->GetKindValue5(),
                k->GetKindValue8(), k->GetKindValue9());
        }
        // Far above the dearest kind's 1100, so funds limit the offer only in tests that lower
        // them.
        player->SetFunds(100000);
    }
    // Officers of the city with the tactics learned.
    CPersonList& Officers(std::vector<std::vector<int>> tactics)
    {
        // A std::list keeps its elements in place, so a reference returned earlier stays valid
        // when a test asks for a second party.
        CPersonList& list = m_lists.emplace_back();
        // One inner vector makes one officer: {{}} is a single officer without tactics, {{}, {20}}
        // is two, the second knowing tactic 20.
        for (const std::vector<int>& learned : tactics) {
            // m_made runs on across calls, so parties of one test never share a person: a first
            // party of two takes 20 and 21, the next begins at 22.
            CPersonData* person = NewPerson(20 + m_made++, kPersonOfficer, &city->GetGarrison());
            for (int tactic : learned)
                person->SetLearnedHeihou(tactic, true);
            list.Add(person);
        }
        return list;
    }
    static std::vector<int> Offered(const COrderKensetsuDlg& dialog)
    {
        CFixedBuildingList kinds;
        dialog.FillBuildable(kinds);
        std::vector<int> out;
        for (CGameDataList::Position pos = kinds.GetHeadPosition(); pos;)
            out.push_back(CGameDataList::GetNext(pos)->GetIndex());
        // Sorted so that the comparison with the ascending lists in the cases does not depend on
        // the order FillBuildable uses.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::list<CPersonList> m_lists;
    int m_made = 0;
};

} // namespace

TEST_F(OrderKensetsuDlgTest, TheWorksOfferedFollowTheTacticsLearnedAndTheForcesFunds)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> party;
        int funds;
        std::vector<int> offered;
        int costOfKind10;
    };
    // A cost equal to the funds is still affordable: halved, kind 12 costs 350 and is offered for
    // 350, while kind 13 at 400 is not. At two thirds, kind 10 costs 333 and fits, but kind 11
    // costs 400. Kind 16 depends on tactic 20 and not on money alone.
    const Case cases[] = {
        {"no tactic: no 石兵", {{}}, 100000, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 500},
        {"tactic 20 offers 石兵", {{}, {20}}, 100000, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 500},
        {"two with tactic 19 halve the cost", {{19}, {19}}, 350, {6, 7, 8, 9, 10, 11, 12}, 250},
        {"one with tactic 19: two thirds, rounded down", {{19}}, 350, {6, 7, 8, 9, 10}, 333},
        {"funds below every cost", {{}}, 99, {}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetFunds(c.funds);
        CPersonList& party = Officers(c.party);
        COrderKensetsuDlg dialog(city, party, CHoushinKetteiData());
        ASSERT_TRUE(dialog.CreateDefault());
        dialog.SetChosen(party);
        // The works button's state is read below, so the preview is refreshed for the party just
        // chosen.
        dialog.RefreshPreview();
        EXPECT_EQ(Offered(dialog), c.offered);
        EXPECT_EQ(GetConstructionCost(party, 10), c.costOfKind10);
        EXPECT_EQ(dialog.IsControlEnabled(COrderKensetsuDlg::kWorksButton), !c.offered.empty());
        if (c.offered.empty())
        {
            // No modal loop runs here, so the tick is given by hand before the pointer is moved.
            dialog.OnTick();
            EXPECT_EQ(HoverExplanation(dialog, COrderKensetsuDlg::kWorksButton), COrderKensetsuDlg::kNothingBuildable);
        }
    }
}

TEST_F(OrderKensetsuDlgTest, ANewPartyResetsTheSoldiersAndDropsAKindItCannotBuild)
{
    CPersonList& special = Officers({{20}});
    CPersonList& plain = Officers({{}, {}});
    CPersonList candidates;
    // The candidates hold both parties, so either one can be chosen in the same dialog.
    candidates.AddFrom(special);
    candidates.AddFrom(plain);
    COrderKensetsuDlg dialog(city, candidates, CHoushinKetteiData());
    ASSERT_TRUE(dialog.CreateDefault());
    dialog.SetChosen(special);
    // Set to 1 so that the return to the maximum is visible; the later check that the number
    // exceeds 1 rules out a maximum that would hide it.
    dialog.SetSoldiers(1);
    dialog.SetWorksKind(16);
    dialog.SetChosen(special);
    EXPECT_EQ(dialog.GetWorksKind(), 16) << "the same party keeps its kind";
    EXPECT_EQ(dialog.GetSoldiers(), dialog.GetSoldierMaximum()) << "soldiers back at the maximum";
    EXPECT_GT(dialog.GetSoldiers(), 1);
    dialog.SetChosen(plain);
    EXPECT_EQ(dialog.GetWorksKind(), -1) << "石兵 needs tactic 20";
    dialog.SetWorksKind(15);
    // Kind 15 costs 1000, so 999 is one short. The party is the same as before, which shows that
    // the kind is tested again even when the officers do not change.
    player->SetFunds(999);
    dialog.SetChosen(plain);
    EXPECT_EQ(dialog.GetWorksKind(), -1) << "a kind the force cannot pay for";
}

TEST_F(OrderKensetsuDlgTest, WithoutCandidatesNothingCanBeChosenAndExecuteExplains8037)
{
    CPersonList none;
    COrderKensetsuDlg dialog(city, none, CHoushinKetteiData());
    ASSERT_TRUE(dialog.CreateDefault());
    EXPECT_FALSE(dialog.IsControlEnabled(COrderKensetsuDlg::kOfficersButton));
    // Funds would cover the works here; the button is off because there is no party to build them.
    EXPECT_FALSE(dialog.IsControlEnabled(COrderKensetsuDlg::kWorksButton));
    EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId));
    dialog.OnTick();
    EXPECT_EQ(HoverExplanation(dialog, kOrderExecuteId), COrderKensetsuDlg::kNoOfficers);
}

TEST_F(OrderKensetsuDlgTest, ALoneCandidateIsChosenAtOnceWithSoldiersAtTheMaximum)
{
    CPersonList& one = Officers({{}});
    COrderKensetsuDlg dialog(city, one, CHoushinKetteiData());
    ASSERT_TRUE(dialog.CreateDefault());
    // SetChosen is not called in this test: the lone officer is already chosen when CreateDefault
    // returns.
    EXPECT_EQ(dialog.GetChosen().GetCount(), 1);
    EXPECT_EQ(dialog.GetSoldiers(), dialog.GetSoldierMaximum());
    EXPECT_GT(dialog.GetSoldiers(), 0);
    EXPECT_FALSE(dialog.IsControlEnabled(COrderKensetsuDlg::kOfficersButton));
    // Officers and soldiers are set, so the missing works kind is what holds the button back, and
    // the explanation 8171 belongs to that case.
    EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId)) << "no kind yet";
    dialog.OnTick();
    EXPECT_EQ(HoverExplanation(dialog, kOrderExecuteId), 8171);
}

namespace {

// Adds nothing of its own; the city, the officers and Open used below are inherited.
class KensetsuDemoTest : public SortieDemoFixture { };

} // namespace

TEST_F(KensetsuDemoTest, ExecuteWritesFormations12And24TheRolesTheOwnTacticsAndTheKindAndGivesTheMarksBack)
{
    // Each officer gets a different tactic, so a plan that mixed up the officers would show a
    // wrong one.
    for (int i = 0; i < 3; ++i)
        Officer(i)->SetAssignedTacticIndex(i);
    // Declared outside the block because the plan is copied out before the dialog is destroyed,
    // and the marks are checked only once the dialog is gone.
    CHoushinKetteiData plan;
    {
        COrderKensetsuDlg dialog(city, officers, CHoushinKetteiData());
        ASSERT_TRUE(Open(dialog));
        dialog.SetChosen(officers);
        dialog.SetWorksKind(7);
        dialog.RefreshPreview();
        // The command is sent directly and not by a click, so the button's state is asserted
        // separately.
        ASSERT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
        dialog.OnCommand(kOrderExecuteId, 0);
        plan = dialog.GetPlan();
    }
    EXPECT_EQ(plan.formation, GetJinkeiByIndex(12));
    EXPECT_EQ(plan.secondFormation, GetJinkeiByIndex(24));
    EXPECT_EQ(plan.buildingKind, 7);
    EXPECT_GT(plan.troops, 0);
    ASSERT_EQ(plan.officers.GetCount(), 3);
    const int roles[] = {4, 3, 5};
    for (int i = 0; i < 3; ++i) {
        // The expected tactic is looked up from the officer at this place in the plan, so the
        // check pairs the two lists whatever order the plan keeps.
        auto* officer = DowncastGameObject<CPersonData>(plan.officers.GetAtIndex(i));
        EXPECT_EQ(plan.positions[i], roles[i]) << i;
        // Without this, a missing tactic could equal a failed lookup and pass as a match.
        ASSERT_NE(plan.tactics[i], nullptr) << i;
        EXPECT_EQ(plan.tactics[i], GetHeihouByIndex(officer->GetAssignedTacticIndex())) << "his own tactic, " << i;
    }
    // The expected work values are 100, 102 and 104; a mark left behind by the dialog would show
    // as a different number.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Officer(i)->GetWorkValue(), 100 + 2 * i) << "the mark word given back, " << i;
}

TEST_F(OrderKensetsuDlgTest, TheSoldiersPadKeepsItsOwnTitleWithOneSoldiersRowShowingTheNumberEntered)
{
    CPersonList& one = Officers({{}});
    COrderKensetsuDlg dialog(city, one, CHoushinKetteiData());
    ASSERT_TRUE(dialog.CreateDefault());
    // A number other than the minimum of 1, so the request's initial value can be seen to come
    // from the dialog.
    dialog.SetSoldiers(7);
    const NumberRequest request = dialog.MakeSoldiersRequest();
    EXPECT_EQ(request.title, nullptr) << "the pad's own title";
    EXPECT_EQ(request.minimum, 1);
    EXPECT_EQ(request.maximum, dialog.GetSoldierMaximum());
    EXPECT_EQ(request.initial, 7);
    ASSERT_NE(request.rows[0].label, nullptr);
    EXPECT_STREQ(request.rows[0].label, "士兵");
    // An empty function could not be called on the next line, so the test stops here if it is
    // missing.
    ASSERT_TRUE(request.rows[0].function);
    // The row passes the entered number through unchanged, 25 giving 25.
    EXPECT_EQ(request.rows[0].function(25), 25);
    EXPECT_EQ(request.rows[1].label, nullptr) << "one row only";
    EXPECT_EQ(request.rows[2].label, nullptr);
}

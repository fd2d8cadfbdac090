// The transport's two dialogs on the demo scenario: the leader and troops of
// a transport from a facility and the plan they write, the policy that a
// facility may always confirm while an unchanged unit may not, and the
// estimate plate that the three policy dialogs share.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "orders/person/OrderYusouDlg.h"
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"
#include "orders/unit/OrderYusouHoushinKetteiDlg.h"
#include "tests/orders/ModalAnswers.h"
#include "tests/orders/SortieFixture.h"
#include "ui/dialog/TextBtn.h"
#include "world/records/JinkeiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// Officer(i) counts within the fixture's list, not in the person records: Officer(1) is person 2
// and Officer(2) is person 4. All three are based in the city that sends the transport.
class TransportDlgTest : public SortieDemoFixture {
protected:
    // Refills one list on every call and returns a reference to it, so a result from an earlier
    // call shows the latest officer. Without the RemoveAll a second call would leave two
    // candidates, and nobody would lead at once.
    const CPersonList& OnlyOfficer(int i)
    {
        m_single.RemoveAll();
        m_single.Add(Officer(i));
        return m_single;
    }
    CPersonList m_single;
};

// The explanation 執行 gives in its present state.
int ExecuteHint(COrderDlg& dialog)
{
    // Gives -1 if the control's picture is not a text button, which no expected explanation number
    // equals.
    auto* button = DynamicDowncast<CVornTextBtn>(dialog.GetControlPicture(kOrderExecuteId));
    return button ? button->GetExplanationId() : -1;
}

} // namespace

TEST_F(TransportDlgTest, ALoneCandidateLeadsAtOnceWithTroopsUpToHisLimitAndTheFacilitys)
{
    const int limit = Officer(0)->GetMaxTroops();
    // The limit has to be above 100 so that in the second round the facility's 100 men, not the
    // leader's limit, are the bound.
    ASSERT_GT(limit, 100);
    for (int facilityTroops : {100000, 100, 0}) {
        SCOPED_TRACE(facilityTroops);
        city->SetTroops(facilityTroops, 0);
        // The smaller of the two bounds wins: with 100 men in the city the result is 100 whatever
        // the leader could take, and with none it is 0.
        const int expected = std::min(limit, facilityTroops);
        // An empty plan stands for a new transport, so leader and troops come from the dialog's
        // own defaults and not from an earlier choice.
        COrderYusouDlg dialog(city, OnlyOfficer(0), CHoushinKetteiData());
        ASSERT_TRUE(Open(dialog));
        EXPECT_EQ(dialog.GetLeader(), Officer(0));
        EXPECT_EQ(dialog.GetTroops(), expected);
        EXPECT_EQ(dialog.GetTroopMaximum(), expected);
        EXPECT_FALSE(dialog.IsControlEnabled(COrderYusouDlg::kLeaderButton)) << "one candidate";
        EXPECT_EQ(dialog.IsControlEnabled(kOrderExecuteId), expected > 0) << "no troops keep 執行 off";
        if (expected == 0) {
            // No modal loop runs here, so the tick is given by hand before the explanation is
            // read. With no troops there is nothing to confirm, and the round ends without looking
            // at a plan.
            dialog.OnTick();
            EXPECT_EQ(ExecuteHint(dialog), 8157);
            continue;
        }
        // The plan is read only after this command, which writes the leader, the troops, both
        // formations and the leader's cell into it.
        dialog.OnCommand(kOrderExecuteId, 0);
        const CHoushinKetteiData& plan = dialog.GetPlan();
        ASSERT_EQ(plan.officers.GetCount(), 1);
        EXPECT_EQ(plan.officers.GetHead(), Officer(0));
        EXPECT_EQ(plan.troops, expected);
        EXPECT_EQ(plan.formation, GetJinkeiByIndex(12));
        EXPECT_EQ(plan.secondFormation, GetJinkeiByIndex(24));
        EXPECT_EQ(plan.positions[0], COrderYusouDlg::kCentreCell);
    }
}

TEST_F(TransportDlgTest, AReopenedPlanBringsLeaderAndTroopsBackBoundedByTheFacilityUntilAnotherLeaderIsChosen)
{
    city->SetTroops(100000, 0);
    CHoushinKetteiData plan;
    plan.officers.Add(Officer(1));
    // 77 is well below what the city has, so it can only come back from the plan and not from a
    // bound.
    plan.troops = 77;
    plan.target = GetCityByIndex(1);
    COrderYusouDlg dialog(city, officers, plan);
    ASSERT_TRUE(Open(dialog));
    EXPECT_EQ(dialog.GetLeader(), Officer(1));
    EXPECT_EQ(dialog.GetTroops(), 77);
    // For the leader brought back by the plan the bound is the city's 100000 alone. Once SetLeader
    // puts in another, his own limit counts as well and the smaller of the two applies.
    EXPECT_EQ(dialog.GetTroopMaximum(), 100000);
    EXPECT_TRUE(dialog.IsControlEnabled(COrderYusouDlg::kLeaderButton));
    dialog.SetLeader(Officer(2));
    EXPECT_EQ(dialog.GetTroopMaximum(), std::min(Officer(2)->GetMaxTroops(), 100000));
    dialog.OnCommand(kOrderExecuteId, 0);
    // The new leader replaces the one from the plan instead of being added to him.
    EXPECT_EQ(dialog.GetPlan().officers.GetHead(), Officer(2)) << "the leader alone";
    EXPECT_EQ(dialog.GetPlan().officers.GetCount(), 1);
}

TEST_F(TransportDlgTest, FromAFacilityThePolicyMayAlwaysConfirm)
{
    // A plan without a unit is what makes this the facility's layout, where confirming does not
    // depend on a change.
    CHoushinKetteiData plan;
    plan.officers.Add(Officer(0));
    plan.target = GetCityByIndex(1);
    plan.retreatAllowed = TRUE;
    COrderYusouHoushinKetteiDlg dialog(plan);
    ASSERT_TRUE(Open(dialog));
    EXPECT_FALSE(dialog.IsUnitLayout());
    EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    dialog.OnCommand(COrderYusouHoushinKetteiDlg::kForbidToggle, 0);
    EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    EXPECT_TRUE(dialog.GetToggle(COrderYusouHoushinKetteiDlg::kForbidToggle).m_on);
    dialog.OnCommand(kOrderExecuteId, 0);
    // The toggle reaches the result plan on confirming: retreat was allowed when the dialog opened
    // and is forbidden afterwards.
    EXPECT_FALSE(dialog.GetResultPlan().retreatAllowed);
}

// The transport's policy and the works unit's, which shares its change test.
TEST_F(TransportDlgTest, AUnitWhoseDestinationRetreatAndRelayStayCannotConfirm)
{
    for (bool works : {false, true}) {
        SCOPED_TRACE(works ? "works unit" : "transport unit");
        CUnitData* unit = &city->GetGarrison();
        CMapObjectData* target = GetCityByIndex(1);
        // The unit is brought into line with the plan: the same destination, and no stop square
        // just as the plan names no relay. Both are set in each round, because the end of the
        // previous one changes them.
        unit->SetOrderObjectId(target->GetTypedId());
        unit->SetStopSquare(nullptr);
        CHoushinKetteiData plan;
        plan.unit = unit;
        plan.target = target;
        plan.retreatAllowed = TRUE;
        // Held through the transport dialog's type, from which the works dialog derives, so the
        // same steps run on both.
        std::unique_ptr<COrderYusouHoushinKetteiDlg> made(
            works ? new COrderKensetsuHoushinKetteiDlg(plan) : new COrderYusouHoushinKetteiDlg(plan));
        COrderYusouHoushinKetteiDlg& dialog = *made;
        ASSERT_TRUE(Open(dialog));
        EXPECT_TRUE(dialog.IsUnitLayout());
        if (works) {
            EXPECT_EQ(dialog.GetShownText(COrderKensetsuHoushinKetteiDlg::kOrderValue), "進軍");
        }
        EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId));
        dialog.OnTick();
        EXPECT_EQ(ExecuteHint(dialog), 5878) << "nothing would change";
        dialog.OnCommand(COrderYusouHoushinKetteiDlg::kForbidToggle, 0);
        EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId)) << "retreat changed";
        // Choosing the first state again must switch 執行 off: what counts is the difference from
        // the unit, not that a toggle was pressed.
        dialog.OnCommand(COrderYusouHoushinKetteiDlg::kAllowToggle, 0);
        EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId)) << "back as it was";
        // The unit is changed here and not the dialog, so the comparison has to look at the unit's
        // present state. HasChanged is asked directly, as no command has refreshed the button.
        unit->SetStopSquare(GetSquareAtXY(3, 3));
        EXPECT_TRUE(dialog.HasChanged()) << "the relay square differs";
        unit->SetOrderObjectId(0);
        // The stop square is cleared again, so that the destination is the only thing left that
        // differs.
        unit->SetStopSquare(nullptr);
        EXPECT_TRUE(dialog.HasChanged()) << "the destination differs";
    }
}

TEST_F(TransportDlgTest, AUnitOrASquareAsDestinationGivesNoEstimateAndNoName)
{
    // One target is a garrison, which is a unit and no facility, the other is null. The casts give
    // both the same type, as the list in the loop needs.
    for (CMapObjectData* target :
        {static_cast<CMapObjectData*>(&GetCityByIndex(1)->GetGarrison()), static_cast<CMapObjectData*>(nullptr)}) {
        CHoushinKetteiData plan;
        plan.officers.Add(Officer(0));
        plan.target = target;
        COrderYusouHoushinKetteiDlg dialog(plan);
        ASSERT_TRUE(Open(dialog));
        // -1 means that there is no estimate; the text is then empty instead of showing a number.
        EXPECT_EQ(dialog.GetArrivalEstimate(), -1);
        EXPECT_TRUE(dialog.GetEstimateText().IsEmpty());
        EXPECT_EQ(dialog.GetShownText(COrderYusouHoushinKetteiDlg::kDestinationValue), "");
    }
}

TEST_F(TransportDlgTest, TheChooserOffersTheBestRankedFirstAndThePadRunsFromOneToTheNewLeadersMaximum)
{
    city->SetTroops(100000, 0);
    COrderYusouDlg dialog(city, officers, CHoushinKetteiData());
    ASSERT_TRUE(Open(dialog));
    ASSERT_EQ(dialog.GetLeader(), nullptr) << "three candidates: nobody leads yet";
    // The answers are set up before the commands, because OnCommand does not return until the list
    // or the pad that it opens has been closed.
    ModalAnswers answers;
    CGameDataList offered;
    answers.List([&](CVornListDlg& list) {
        list.GetRows(offered, 4);
        // Rows count from 0, so this picks the second one. Taking the top row would not show
        // whether the choice or merely the best candidate became leader.
        list.ToggleRow(1);
        list.UpdateRowStates();
        Send(list, CVornListDlg::kOkButton);
    });
    int minimum = -1, maximum = -1, initial = -1;
    // The range and the starting value are read before any key is pressed. Clear comes before the
    // digit, so that 7 replaces the starting value instead of being added to its digits.
    answers.Pad([&](CCalcDlg& pad) {
        minimum = pad.GetMinimum();
        maximum = pad.GetMaximum();
        initial = pad.GetValue();
        Send(pad, CCalcDlg::kClear);
        Send(pad, CCalcDlg::kDigit0 + 7);
        Send(pad, CCalcDlg::kOK);
    });
    dialog.OnCommand(COrderYusouDlg::kLeaderButton, 0);
    ASSERT_EQ(offered.GetCount(), 3);
    std::vector<int> keys;
    for (CGameDataList::Position pos = offered.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        // Parameter 84 ranks first and parameter 27 decides between equals, as long as it stays
        // below 1024: 3 and 50 give 3122, ahead of 2 and 90 with 2138.
        keys.push_back(person->GetParam(84) * 1024 + person->GetParam(27));
    }
    // Read backwards the keys must never fall, so in display order they never rise; equal keys may
    // stand in either order.
    EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "best ranked first";
    CPersonData* second = DowncastGameObject<CPersonData>(offered.GetAtIndex(1));
    ASSERT_EQ(dialog.GetLeader(), second);
    const int limit = std::min(second->GetMaxTroops(), 100000);
    EXPECT_EQ(dialog.GetTroops(), limit) << "a new leader brings his limit";
    dialog.OnCommand(COrderYusouDlg::kTroopsButton, 0);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, limit);
    EXPECT_EQ(initial, limit);
    EXPECT_EQ(dialog.GetTroops(), 7);
    // The figure after the stroke is what the city has, not the leader's maximum that bounded the
    // pad.
    EXPECT_EQ(dialog.GetShownText(COrderYusouDlg::kTroopsValue), "7/100000");
}

TEST_F(TransportDlgTest, AFacilityDestinationShowsItsNameAndTheDaysToArrive)
{
    // Declared before the dialog and so destroyed after it: the route search stays installed for
    // as long as the dialog can ask for an estimate.
    ScopedUnitRouteSearch routes;
    CHoushinKetteiData plan;
    plan.officers.Add(Officer(0));
    CCityData* destination = GetCityByIndex(3); // another city of the force
    ASSERT_TRUE(IsGameObjectValid(destination));
    plan.target = destination;
    COrderYusouHoushinKetteiDlg dialog(plan);
    ASSERT_TRUE(Open(dialog));
    const int days = dialog.GetArrivalEstimate();
    EXPECT_GT(days, 0);
    CString expected;
    // The days take at least three places, so 5 is shown with two blanks before it. The expected
    // text is built from the dialog's own number, which ties the two together.
    expected.Format("到達預定　%3d日　", days);
    EXPECT_EQ(dialog.GetEstimateText(), expected);
    EXPECT_EQ(dialog.GetShownText(COrderYusouHoushinKetteiDlg::kDestinationValue),
        static_cast<LPCSTR>(destination->GetFullName()));
}

// The sortie's, the transport's and the construction's policy dialogs show
// the arrival estimate on a value plate with an ended line (kind 69).
TEST_F(TransportDlgTest, EachPolicyDialogShowsTheArrivalEstimateOnAnEndedValuePlate)
{
    ScopedUnitRouteSearch routes;
    CHoushinKetteiData plan;
    plan.officers.Add(Officer(0));
    plan.target = GetCityByIndex(3);
    struct Case {
        const char* what;
        // Makes the dialog only when its case runs, so just one of the three is open at a time.
        // They share COrderDlg as their common type, which is all that Open needs.
        std::function<std::unique_ptr<COrderDlg>()> make;
        int id;
    };
    const Case cases[] = {
        {"sortie", [&] { return std::make_unique<COrderShutsujinHoushinKetteiDlg>(plan); },
            COrderShutsujinHoushinKetteiDlg::kEstimate},
        {"transport", [&] { return std::make_unique<COrderYusouHoushinKetteiDlg>(plan); },
            COrderYusouHoushinKetteiDlg::kEstimate},
        {"construction", [&] { return std::make_unique<COrderKensetsuHoushinKetteiDlg>(plan); },
            COrderKensetsuHoushinKetteiDlg::kArrival},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<COrderDlg> dialog = c.make();
        ASSERT_TRUE(Open(*dialog));
        const DialogControl* entry = dialog->FindControlEntry(c.id);
        ASSERT_NE(entry, nullptr);
        // The kind is read from the dialog's control entry and the line style from the picture
        // made for it, so both the entry and what is drawn from it are checked.
        EXPECT_EQ(GetControlKind(*entry), 69);
        auto* plate = DynamicDowncast<CVornBasePlateText>(dialog->GetControlPicture(c.id));
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->GetLineStyle(), CVornBasePlateText::kEndedLine);
    }
}

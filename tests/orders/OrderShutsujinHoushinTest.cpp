// The sortie policy dialog on the demo scenario: a new sortie and its delay,
// a unit re-ordered with and without a change, the command name by the
// target's force, and the arrival estimate with a relay square.
#include <gtest/gtest.h>

#include "map/ground/MapGrid.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"
#include "tests/orders/SortieFixture.h"
#include "world/records/EnumTexts.h"
#include "world/records/MapGeometry.h"
#include "world/records/OrderRecord.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitRouteSearch.h"
#include "world/store/WorldStore.h"

namespace {

// NewSortie gives a plan with one officer and a target. The tests that open the dialog start from
// it and add a unit or a relay square where the case needs one.
class SortiePolicyTest : public SortieDemoFixture {
protected:
    ScopedUnitRouteSearch routes;
    // A new sortie of the first officer on a city of another force.
    CHoushinKetteiData NewSortie(CMapObjectData* target)
    {
        CHoushinKetteiData plan;
        plan.officers.Add(Officer(0));
        plan.target = target;
        return plan;
    }
    CMapObjectData* EnemyCity() const { return GetCityByIndex(1); }
};

TEST_F(SortiePolicyTest, ANewSortieMayConfirmAtOnceAndTakesADelayOfZeroToNineDays)
{
    COrderShutsujinHoushinKetteiDlg dialog(NewSortie(EnemyCity()));
    ASSERT_TRUE(Open(dialog));
    EXPECT_FALSE(dialog.IsUnitLayout());
    EXPECT_TRUE(dialog.IsControlShown(COrderShutsujinHoushinKetteiDlg::kDelayButton));
    EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    // Each pair is the delay asked for and the delay stored: 12 is cut to 9, -3 is raised to 0 and
    // 4 passes unchanged. The pair with 4 has to stay last, because the preview text and the
    // result plan below are both read with that value in place.
    const int asked[][2] = {{12, 9}, {-3, 0}, {4, 4}};
    for (const auto& a : asked) {
        dialog.ApplyDelay(a[0]);
        EXPECT_EQ(dialog.GetWorkingPlan().departureDelay, a[1]) << a[0];
    }
    dialog.RefreshPreview();
    EXPECT_EQ(dialog.GetValueText(COrderShutsujinHoushinKetteiDlg::kDelayValue), CString("4日後"));
    // Up to here the delay was read from the working plan. Executing is what the test relies on to
    // bring it into the result plan.
    dialog.OnCommand(kOrderExecuteId, 0);
    EXPECT_EQ(dialog.GetResultPlan().departureDelay, 4) << "word 29";
}

TEST_F(SortiePolicyTest, ReorderingAUnitWithoutAChangeKeepsExecuteOffAndEachToggleChangeTurnsItOnOrBackOff)
{
    CUnitData* unit = GetUnitByIndex(0);
    ASSERT_TRUE(IsGameObjectValid(unit));
    // The unit already holds an attack order on the same city, and the plan below also takes the
    // unit's own stop square as relay. The dialog therefore opens with nothing changed, which is
    // why the execute button has to start disabled.
    unit->SetOrderRecord(CKougekiOrderRecord(EnemyCity()));
    CHoushinKetteiData plan = NewSortie(EnemyCity());
    plan.unit = unit;
    plan.relay = unit->GetStopSquare();
    ASSERT_EQ(plan.GetMarchCode(), 38);
    COrderShutsujinHoushinKetteiDlg dialog(plan);
    ASSERT_TRUE(Open(dialog));
    EXPECT_TRUE(dialog.IsUnitLayout());
    EXPECT_FALSE(dialog.IsControlShown(COrderShutsujinHoushinKetteiDlg::kDelayButton));
    EXPECT_FALSE(dialog.IsControlEnabled(kOrderExecuteId));
    dialog.OnTick();
    EXPECT_EQ(dialog.GetExecuteButton().GetExplanationId(), 5878);
    // The steps run on one dialog, so each starts from the state the last one left. Toggle 1000 is
    // a change and enables the button, and pressing it again keeps it on instead of flipping it.
    // 1001 goes back to the unit's order and disables the button. 1005 is no change at that point,
    // 1004 is one, and 1005 undoes it.
    const struct {
        int toggle;
        BOOL enabled;
    } steps[] = {{1000, TRUE}, {1000, TRUE}, {1001, FALSE}, {1005, FALSE}, {1004, TRUE}, {1005, FALSE}};
    for (const auto& s : steps) {
        dialog.OnCommand(static_cast<WPARAM>(s.toggle), 0);
        EXPECT_EQ(dialog.IsControlEnabled(kOrderExecuteId), s.enabled) << s.toggle;
        EXPECT_TRUE(dialog.GetToggle(s.toggle).m_on) << s.toggle;
    }
}

TEST_F(SortiePolicyTest, ATargetOfTheOfficersOwnForceIsAnAdvanceAnyOtherAnAttack)
{
    const struct {
        CMapObjectData* target;
        int code;
    } cases[] = {{GetCityByIndex(3), 39}, {EnemyCity(), 38}};
    for (const auto& c : cases) {
        COrderShutsujinHoushinKetteiDlg dialog(NewSortie(c.target));
        ASSERT_TRUE(Open(dialog));
        EXPECT_EQ(dialog.GetValueText(COrderShutsujinHoushinKetteiDlg::kCommandValue), CString(GetCommandName(c.code)));
        // The cast is valid because both targets in the table come from GetCityByIndex.
        EXPECT_EQ(dialog.GetValueText(COrderShutsujinHoushinKetteiDlg::kTargetValue),
            static_cast<CChiikiBuildingData*>(c.target)->GetFullName());
    }
}

TEST_F(SortiePolicyTest, WithARelaySquareTheEstimateCoversBothLegs)
{
    CHoushinKetteiData plan = NewSortie(EnemyCity());
    COrderShutsujinHoushinKetteiDlg direct(plan);
    // The estimate is read from a dialog that was never opened, so it must depend on the plan
    // given to the constructor alone. The search below uses this for its short-lived dialogs.
    const int straight = direct.GetArrivalEstimate();
    ASSERT_GT(straight, 0);
    // A relay square off to the side of the march: the estimate grows.
    const POINT from = city->GetSquarePosition();
    const POINT to = EnemyCity()->GetSquarePosition();
    CSquareData* relay = nullptr;
    // Starting from the direct march means that only a strictly longer detour is accepted. If no
    // sampled square lengthens the march, relay stays null and the assertion after the loops
    // reports both positions.
    int longest = straight;
    for (int y = 0; y < GetMapHeight(); y += 3)
        for (int x = 0; x < GetMapWidth(); x += 3)
            if (CSquareData* square = GetMapSquare(x, y); square && !square->GetBuildingAt() && !square->IsWater()) {
                plan.relay = square;
                const int days = COrderShutsujinHoushinKetteiDlg(plan).GetArrivalEstimate();
                if (days > longest) {
                    longest = days;
                    relay = square;
                }
            }
    ASSERT_NE(relay, nullptr) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    // The loop leaves plan.relay on the last square it tried, which need not be the longest
    // detour, so the chosen square is put back before the dialog is opened.
    plan.relay = relay;
    COrderShutsujinHoushinKetteiDlg detour(plan);
    ASSERT_TRUE(Open(detour));
    CString expected;
    expected.Format("到達預定　%3d日　", longest);
    EXPECT_EQ(detour.GetEstimateText(), expected);
}

// The last squares of a path that lie wholly inside the target facility are
// not walked; the walk back stops at the first square clear of it.
TEST_F(SortiePolicyTest, SquaresInsideTheTargetFacilityAtThePathsEndDoNotCount)
{
    CMapObjectData* target = EnemyCity();
    const RECT facility = target->GetMapRect();
    ASSERT_FALSE(IsMapRectEmpty(facility));
    CSquareData* inside[2] = {};
    CSquareData* clear = nullptr;
    int found = 0;
    for (int y = 0; y < GetMapHeight(); ++y)
        for (int x = 0; x < GetMapWidth(); ++x) {
            CSquareData* square = GetMapSquare(x, y);
            if (!square)
                continue;
            // Each square is tested as a 5 by 5 area round its centre. One that straddles the
            // facility's edge meets it without lying within it, so it is taken neither as an
            // inside square nor as the clear one.
            const RECT area = RectAroundPoint(square->GetCenterMapPointValue(), SIZE {5, 5});
            const bool meets = DoMapRectsMeet(area, facility);
            const bool within = area.left >= facility.left && area.right <= facility.right && area.top >= facility.top
                && area.bottom <= facility.bottom;
            if (within && found < 2)
                inside[found++] = square;
            else if (!meets && !clear)
                clear = square;
        }
    ASSERT_EQ(found, 2);
    ASSERT_NE(clear, nullptr);
    CSquareList path;
    // The path starts inside, leaves, and ends on two inside squares, so four entries must become
    // two. inside[0] stands at both ends on purpose: removing by value instead of by position from
    // the tail would also take the head.
    path.Add(inside[0]);
    path.Add(clear);
    path.Add(inside[1]);
    path.Add(inside[0]);
    RemoveSquaresInsideFacility(path, target);
    ASSERT_EQ(path.GetCount(), 2);
    EXPECT_EQ(path.GetHead(), inside[0]) << "before the clear square: kept";
    EXPECT_EQ(path.GetTail(), clear);
}

} // namespace

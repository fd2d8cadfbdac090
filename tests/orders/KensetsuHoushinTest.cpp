// The policy of a construction on the demo scenario: what the order, target
// and estimate rows show, and that 執行 may always confirm (a works unit's
// change test is the transport's, tested with it).
#include <gtest/gtest.h>

#include "map/ground/MapGrid.h"
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"
#include "tests/orders/SortieFixture.h"
#include "world/records/EnumTexts.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

namespace {

class KensetsuPolicyTest : public SortieDemoFixture {
protected:
    ScopedUnitRouteSearch routes;
};

} // namespace

TEST_F(KensetsuPolicyTest, AConstructionMayAlwaysConfirmAndShowsTheWorksTheRegionAndTheDays)
{
    // A land square of a region some squares away from the city.
    CSquareData* site = nullptr;
    for (int x = 9; x >= 5 && !site; --x)
        if (CSquareData* square = GetMapSquare(x, 6); square && !square->IsWater() && !square->GetBuildingAt()
            && IsGameObjectValid(square->GetChiikiBuilding()))
            site = square;
    ASSERT_NE(site, nullptr);
    CHoushinKetteiData plan;
    plan.officers.Add(Officer(0));
    plan.buildingKind = 6;
    plan.site = site;
    plan.retreatAllowed = TRUE;
    COrderKensetsuHoushinKetteiDlg dialog(plan);
    ASSERT_TRUE(Open(dialog));
    EXPECT_FALSE(dialog.IsUnitLayout());
    EXPECT_EQ(dialog.GetShownText(COrderKensetsuHoushinKetteiDlg::kOrderValue), std::string("建設") + GetCommandName(40));
    EXPECT_EQ(dialog.GetShownText(COrderKensetsuHoushinKetteiDlg::kTargetValue),
        static_cast<LPCSTR>(site->GetChiikiBuilding()->GetFullName()));
    const int days = dialog.GetArrivalEstimate();
    EXPECT_GT(days, 0);
    CString expected;
    expected.Format("到達預定　%3d日　", days);
    EXPECT_EQ(dialog.GetEstimateText(), expected);
    EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    dialog.OnCommand(COrderKensetsuHoushinKetteiDlg::kForbidToggle, 0);
    EXPECT_TRUE(dialog.IsControlEnabled(kOrderExecuteId));
    dialog.OnCommand(kOrderExecuteId, 0);
    EXPECT_FALSE(dialog.GetResultPlan().retreatAllowed);
    EXPECT_EQ(dialog.GetResultPlan().site, site);
}

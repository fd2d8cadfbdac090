// The policy of a construction on the demo scenario: what the order, target
// and estimate rows show, and that 執行 may always confirm (a works unit's
// change test is the transport's, tested with it).
#include <gtest/gtest.h>

#include "map/ground/MapGrid.h"
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"
#include "tests/orders/SortieFixture.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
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
    // Through a relay square: the site itself as relay adds nothing, a
    // square some way off adds the detour.
    plan.relay = site;
    EXPECT_EQ(COrderKensetsuHoushinKetteiDlg(plan).GetArrivalEstimate(), days);
    POINT at {};
    site->GetXY(at);
    plan.relay = nullptr;
    for (int x = at.x - 6; x >= 0 && !plan.relay; --x)
        if (CSquareData* square = GetMapSquare(x, at.y); square && !square->IsWater() && !square->GetBuildingAt())
            plan.relay = square;
    ASSERT_NE(plan.relay, nullptr);
    EXPECT_GT(COrderKensetsuHoushinKetteiDlg(plan).GetArrivalEstimate(), days);
}

// A works unit sent on to a city walks up to the city's centre: the squares
// of its path that lie inside the city count, as they do not for a march.
TEST_F(KensetsuPolicyTest, AWorksUnitsEstimateToACityCountsThePathsSquaresInsideTheCity)
{
    CUnitData* unit = GetUnitByIndex(0);
    ASSERT_TRUE(IsGameObjectValid(unit));
    const int land = GetJinkeiValueD(GetJinkeiByIndex(COrderKensetsuHoushinKetteiDlg::kLandFormation));
    const int water = GetJinkeiValueD(GetJinkeiByIndex(COrderKensetsuHoushinKetteiDlg::kWaterFormation));
    const auto squareIndex = [](POINT at) {
        MapPointToSquare(at);
        return at.y * GetMapWidth() + at.x;
    };
    // A city whose rectangle holds squares at the end of the path to it.
    CCityData* target = nullptr;
    for (int i = 0; i < kCityCount && !target; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city) || !city->GetSquare() || !IsGameObjectValid(city->GetSquare()->GetChiikiBuilding()))
            continue;
        CSquareList path;
        GetUnitRouteSearch()->FindSquareRoute(
            squareIndex(unit->GetMapPosition()), squareIndex(city->GetMapPosition()), path);
        if (path.GetCount() < 3)
            continue;
        path.RemoveHead();
        path.RemoveTail();
        const int whole = GetRouteTravelTime(path, land, water);
        RemoveSquaresInsideFacility(path, city);
        if (GetRouteTravelTime(path, land, water) < whole)
            target = city;
    }
    ASSERT_NE(target, nullptr);
    CHoushinKetteiData plan;
    plan.unit = unit;
    plan.target = target;
    plan.site = target->GetSquare();
    COrderKensetsuHoushinKetteiDlg dialog(plan);
    EXPECT_EQ(dialog.GetArrivalEstimate(),
        GetRouteTravelTimeBetweenPoints(unit->GetMapPosition(), target->GetMapPosition(), land, water));
}

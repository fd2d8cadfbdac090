/*
 * Fills the last dialog of a construction order from the working plan. The constructor picks one
 * of two static layouts by whether the plan has a valid unit, and SetupChoices then writes the
 * texts. GetSite supplies the square both for the target's name and for GetArrivalEstimate.
 * SetValueText finds its drawables through GetControlPicture, so a new value row needs its id
 * there too; ids not handled here fall through to the transport policy dialog.
 */
#include "orders/unit/OrderKensetsuHoushinKetteiDlg.h"

#include <vector>

#include "orders/base/OrderUnitDlg.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/JinkeiData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderKensetsuHoushinKetteiDlg, COrderYusouHoushinKetteiDlg)

namespace {

constexpr DWORD kDialogNumber = 263;

// The two layouts differ in width: a construction's (first) and a unit's.
struct Shape {
    LONG arrivalX;
    LONG separatorWidth;
    RECT rect;
};
// The separator spans the whole dialog: 720 - 304 = 416 for a construction and 680 - 344 = 336 for
// a unit. A change of the rectangle's width needs the same change there.
constexpr Shape kShapes[2] = {{256, 416, {304, 304, 720, 464}}, {200, 336, {344, 304, 680, 464}}};

OrderDialogLayout& Layout(bool unit)
{
    static auto make = [](const Shape& shape) {
        return std::vector<DialogControl> {
            MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 48, 96, 32, "命令"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 88, 96, 32, "目標"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 128, 96, 32, "自主撤退"),
            MakeGameControl(kKindOrderValuePlate + 1, kOrderStillFlags, 1104, shape.arrivalX, 0, 136, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1105, 104, 48, 80, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1106, 104, 88, 160, 32),
            MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1000, 104, 128, 80, 32),
            MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1001, 192, 128, 80, 32),
            MakeGameControl(
                kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, shape.separatorWidth, COrderDlgSeparator::kHeight),
        };
    };
    // The layouts below store pointers into these vectors, so the vectors are static, are built
    // first and must not be resized afterwards.
    static std::vector<DialogControl> controls[2] = {make(kShapes[0]), make(kShapes[1])};
    static OrderDialogLayout layouts[2] = {
        {kDialogNumber, "COrderKensetsuHoushinKetteiDlg", 0x80000000, 0, 0, static_cast<DWORD>(controls[0].size()),
            controls[0].data(), kShapes[0].rect},
        {kDialogNumber, "COrderKensetsuHoushinKetteiDlg", 0x80000000, 0, 0, static_cast<DWORD>(controls[1].size()),
            controls[1].data(), kShapes[1].rect},
    };
    return layouts[unit ? 1 : 0];
}

} // namespace

// The layout is chosen from the plan argument by a free function, because it is needed before the
// base class, and so the dialog itself, is constructed.
COrderKensetsuHoushinKetteiDlg::COrderKensetsuHoushinKetteiDlg(const CHoushinKetteiData& plan)
    : COrderYusouHoushinKetteiDlg(&Layout(IsGameObjectValid(plan.unit)), plan)
{
}

COrderKensetsuHoushinKetteiDlg::~COrderKensetsuHoushinKetteiDlg()
{
    // The plates are members of this class and are destroyed right after this body, so the window
    // that shows them has to be closed here.
    CloseBeforeMembersGo();
}

CDIB* COrderKensetsuHoushinKetteiDlg::GetControlPicture(int id)
{
    // The transport's ids 1103 and 1104 name other rows here.
    switch (id) {
    case 1101:
    case 1102:
    case 1103:
        return &m_rowCaptions[id - 1101];
    case kArrival:
        return &m_arrival;
    case kOrderValue:
    case kTargetValue:
        return &m_values[id - kOrderValue];
    default:
        return COrderYusouHoushinKetteiDlg::GetControlPicture(id);
    }
}

CSquareData* COrderKensetsuHoushinKetteiDlg::GetSite() const
{
    // A site set in the plan wins; the target object's square is used only without one, and the
    // result can be null.
    return m_working.site ? m_working.site : GetObjectSquare(m_working.target);
}

// Finds a start and an end point and asks for the travel time over the plan's relay square with
// the mobility of the land and water formations. Any missing piece gives -1.
int COrderKensetsuHoushinKetteiDlg::GetArrivalEstimate() const
{
    CSquareData* site = GetSite();
    CJinkeiData* land = GetJinkeiByIndex(kLandFormation);
    CJinkeiData* water = GetJinkeiByIndex(kWaterFormation);
    if (!site || !IsGameObjectValid(site->GetChiikiBuilding()) || !IsGameObjectValid(land)
        || !IsGameObjectValid(water))
        return -1;
    POINT from {};
    // A unit already on the map starts from its own position. Otherwise the party starts where the
    // plan's first officer is, and without a valid officer who has a map position there is no
    // estimate.
    if (IsGameObjectValid(m_working.unit)) {
        from = m_working.unit->GetMapPosition();
    } else {
        auto* first = m_working.officers.IsEmpty() ? nullptr
                                                   : DowncastGameObject<CPersonData>(m_working.officers.GetHead());
        if (!IsGameObjectValid(first) || !first->GetMapPosition(from))
            return -1;
    }
    // A valid target's own position takes precedence over the centre of the site, even when the
    // plan has a site.
    const POINT to = IsGameObjectValid(m_working.target) ? m_working.target->GetMapPosition()
                                                         : site->GetCenterMapPointValue();
    // The squares inside a facility at the end count: the works party walks them.
    return GetRouteTravelTimeThrough(from, m_working.relay, to, GetJinkeiValueD(land), GetJinkeiValueD(water));
}

void COrderKensetsuHoushinKetteiDlg::SetupChoices()
{
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_titlePlate.Create(FormatOrderGiverTitle(m_working), GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    // The advance is the default text; it is replaced by the construction's name unless the unit
    // layout is in use.
    CString order = "進軍";
    if (!IsUnitLayout())
        order.Format("建設%s", static_cast<LPCSTR>(m_working.GetConstructionName()));
    SetValueText(kOrderValue, order);
    CSquareData* site = GetSite();
    CChiikiBuildingData* region = site ? site->GetChiikiBuilding() : nullptr;
    // A site outside any valid region leaves the target plate empty; GetArrivalEstimate returns -1
    // in the same case.
    SetValueText(kTargetValue, IsGameObjectValid(region) ? static_cast<LPCSTR>(region->GetFullName()) : "");
    // The formatted estimate is kept in m_estimateText as well as shown on the plate.
    m_estimateText = FormatArrivalEstimate(GetArrivalEstimate());
    SetValueText(kArrival, m_estimateText);
    m_toggles[0].SetCaption("許可");
    m_toggles[1].SetCaption("不許可");
}

/*
 * Shows a transport plan for a last check and lets the player set its retreat word before it is
 * handed back. Two copies of the plan carry the work: the toggles change only the working copy,
 * and OnOK copies it over the result, so leaving any other way keeps the plan as it came in. A
 * click passes through OnCommand to the working plan, and UpdatePreview then sets both toggles and
 * the execute button from that plan. Whether the plan has a valid unit picks one of two layouts
 * that differ in position and width.
 */
#include "orders/unit/OrderYusouHoushinKetteiDlg.h"

#include <vector>

#include "framework/draw/VisualObject.h"
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/JinkeiData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderYusouHoushinKetteiDlg, CPersonnelDlg)

namespace {

constexpr DWORD kDialogNumber = 264;
constexpr int kAllowHint = 8445;
constexpr int kForbidHint = 8446;
constexpr int kCancelHint = 8172;
constexpr int kUnchanged = 5878;

// The two layouts differ in width: a facility's (first) and a unit's.
struct Shape {
    LONG estimateX;
    LONG destinationWidth;
    LONG separatorWidth;
    RECT rect;
};
// In each shape the separator spans the whole rectangle: 720 - 304 = 416 for a facility and 680 -
// 344 = 336 for a unit. The destination plate starts at 104, so it ends at 104 + 160 = 264 or 104
// + 128 = 232. Change the rectangle and these widths together.
constexpr Shape kShapes[2] = {{256, 160, 416, {304, 320, 720, 448}}, {184, 128, 336, {344, 320, 680, 448}}};

OrderDialogLayout& Layout(bool unit)
{
    static auto make = [](const Shape& shape) {
        return std::vector<DialogControl> {
            MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 48, 96, 32, "目標"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 88, 96, 32, "自主撤退"),
            MakeGameControl(kKindOrderValuePlate + 1, kOrderStillFlags, 1103, shape.estimateX, 0, 136, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1104, 104, 48, shape.destinationWidth, 32),
            MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1000, 104, 88, 80, 32),
            MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1001, 192, 88, 80, 32),
            MakeGameControl(
                kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, shape.separatorWidth, COrderDlgSeparator::kHeight),
        };
    };
    // The layouts below keep raw pointers into these vectors, so the vectors are static, are built
    // first and must not be resized afterwards.
    static std::vector<DialogControl> controls[2] = {make(kShapes[0]), make(kShapes[1])};
    static OrderDialogLayout layouts[2] = {
        {kDialogNumber, "COrderYusouHoushinKetteiDlg", 0x80000000, 0, 0, static_cast<DWORD>(controls[0].size()),
            controls[0].data(), kShapes[0].rect},
        {kDialogNumber, "COrderYusouHoushinKetteiDlg", 0x80000000, 0, 0, static_cast<DWORD>(controls[1].size()),
            controls[1].data(), kShapes[1].rect},
    };
    // The layout is a shared static object, so a change made through this reference reaches every
    // later dialog of the same shape.
    return layouts[unit ? 1 : 0];
}

} // namespace

// The layout has to be known before the base class is built, so the test reads the plan passed in
// and not a member.
COrderYusouHoushinKetteiDlg::COrderYusouHoushinKetteiDlg(const CHoushinKetteiData& plan)
    : COrderYusouHoushinKetteiDlg(&Layout(IsGameObjectValid(plan.unit)), plan)
{
}

COrderYusouHoushinKetteiDlg::COrderYusouHoushinKetteiDlg(OrderDialogLayout* layout, const CHoushinKetteiData& plan)
    : CPersonnelDlg(layout, 0, kCommandIndex, kExplanation)
{
    // The result starts as the incoming plan too, so GetResultPlan gives sensible data even when
    // the player cancels.
    m_result.CopyAll(plan);
    m_working.CopyAll(plan);
}

COrderYusouHoushinKetteiDlg::~COrderYusouHoushinKetteiDlg()
{
    // The controls draw from pictures that are members of this class, and members are destroyed
    // after this body. The window therefore has to go here, while they still exist.
    CloseBeforeMembersGo();
}

bool COrderYusouHoushinKetteiDlg::IsUnitLayout() const
{
    return IsGameObjectValid(m_result.unit);
}

CDIB* COrderYusouHoushinKetteiDlg::GetControlPicture(int id)
{
    switch (id) {
    case kAllowToggle:
    case kForbidToggle:
        // The ids run on from kAllowToggle, so 1000 gives toggle 0 and 1001 gives toggle 1.
        // UpdatePreview and SetupChoices rely on the same order.
        return &m_toggles[id - kAllowToggle];
    case kTitle:
        return &m_titlePlate;
    case 1101:
    case 1102:
        return &m_captions[id - 1101];
    case kEstimate:
        return &m_estimate;
    case kDestinationValue:
        return &m_destination;
    case 2600:
        return &m_separator;
    default:
        return CPersonnelDlg::GetControlPicture(id);
    }
}

int COrderYusouHoushinKetteiDlg::GetArrivalEstimate() const
{
    CJinkeiData* land = GetJinkeiByIndex(kLandFormation);
    CJinkeiData* water = GetJinkeiByIndex(kWaterFormation);
    // Tested before the calculation because both the target and the two formation records are read
    // for it; a target that is no facility gives -1 as well.
    if (!IsGameObjectValid(m_working.target) || !m_working.target->IsFacility() || !IsGameObjectValid(land)
        || !IsGameObjectValid(water))
        return -1;
    return GetPlanArrivalDays(m_working, GetJinkeiValueD(land), GetJinkeiValueD(water));
}

void COrderYusouHoushinKetteiDlg::SetupChoices()
{
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_titlePlate.Create(FormatOrderGiverTitle(m_working), GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    auto* destination = DowncastGameObject<CChiikiBuildingData>(m_working.target);
    SetValueText(kDestinationValue, destination ? static_cast<LPCSTR>(destination->GetFullName()) : "");
    // The estimate is written here and not in UpdatePreview, because the toggles change only the
    // retreat word and leave the destination alone.
    m_estimateText = FormatArrivalEstimate(GetArrivalEstimate());
    SetValueText(kEstimate, m_estimateText);
    m_toggles[0].SetCaption("許可");
    m_toggles[1].SetCaption("不許可");
}

BOOL COrderYusouHoushinKetteiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id != kAllowToggle && id != kForbidToggle)
        return CPersonnelDlg::OnCommand(wParam, lParam);
    const BOOL allowed = id == kAllowToggle ? TRUE : FALSE;
    // Only the value 1 counts as allowed. With a stored 0, a click on the forbid toggle compares
    // false with false and ends here, while a click on the allow toggle goes on and stores TRUE.
    if ((m_working.retreatAllowed == 1) == (allowed == TRUE))
        return TRUE; // already down
    PreviewRefresher refresh(this);
    m_working.retreatAllowed = allowed;
    return TRUE;
}

// Destination and relay are compared with what the unit is doing now, but the retreat word with
// the plan as it was passed in. Without a valid unit there is no standing order to compare, so the
// answer is true.
bool COrderYusouHoushinKetteiDlg::HasChanged() const
{
    auto* unit = DowncastGameObject<CUnitData>(m_result.unit);
    if (!unit)
        return true;
    // A missing target takes the id 0xFFFFFFFF, so it can still be compared with the unit's order
    // object id.
    const DWORD target = IsGameObjectValid(m_working.target) ? m_working.target->GetTypedId() : 0xFFFFFFFFu;
    return unit->GetOrderObjectId() != target || m_working.retreatAllowed != m_result.retreatAllowed
        || unit->GetStopSquare() != m_working.relay;
}

void COrderYusouHoushinKetteiDlg::UpdatePreview(bool)
{
    for (int i = 0; i < 2; ++i) {
        // Exactly one toggle is down. With the word at 1, i = 0 gives true == true and is on, and
        // i = 1 gives true == false and is off; any other word turns this round.
        m_toggles[i].m_on = (m_working.retreatAllowed == 1) == (i == 0) ? TRUE : FALSE;
        if (CVisualObject* object = GetControlObject(kAllowToggle + i))
            object->Invalidate();
    }
    EnableControl(kOrderExecuteId, HasChanged());
}

void COrderYusouHoushinKetteiDlg::OnTick()
{
    m_toggles[0].SetHintMessage(kAllowHint);
    m_toggles[1].SetHintMessage(kForbidHint);
    // Tells the player why the execute button is disabled when nothing differs, by the same test
    // that UpdatePreview uses to disable it.
    SetButtonExplanations(kOrderExecuteId, kExplanation, HasChanged() ? kExplanation : kUnchanged);
    SetButtonExplanations(kOrderCancelId, kCancelHint, kCancelHint);
}

void COrderYusouHoushinKetteiDlg::OnOK()
{
    // Copied before the base handler runs, so that the result is complete by the time the dialog
    // closes.
    m_result.CopyAll(m_working);
    CPersonnelDlg::OnOK();
}

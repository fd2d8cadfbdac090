/*
 * Edits the marching policies and departure delay of a plan and shows what the plan amounts to.
 * The constructor copies the plan twice: the buttons change m_working, while m_result keeps the
 * plan as given, serves HasChanged as the baseline and is overwritten only in OnOK. SetupChoices
 * fills the texts that the policies and the delay do not affect, and UpdatePreview refreshes those
 * that follow the player's input. The free functions work from a plan alone and need no dialog.
 */
#include "orders/unit/OrderShutsujinHoushinKetteiDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "orders/base/OrderUnitDlg.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/search/UnitMapping.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderShutsujinHoushinKetteiDlg, COrderPersonDlg)

namespace {

constexpr DWORD kDialogNumber = 262;
constexpr RECT kSortieRect {304, 224, 720, 544};
// 40 pixels lower in height than the sortie rectangle (280 against 320), taken evenly from top and
// bottom. That is the height of the delay button, whose row begins at y 288 and is not shown for a
// unit.
constexpr RECT kUnitRect {304, 244, 720, 524};

// The eight toggle hints are consecutive, 8443 to 8450, in the order of the control ids 1000 to
// 1007.
constexpr int kFirstToggleHint = 8443;
constexpr int kDelayHint = 8451;
constexpr int kCancelHint = 8172;
constexpr int kUnchanged = 5878;

const char* const kCaptions[6] = {"命令", "目標", "敵接近時", "自主撤退", "追擊", "事後命令"};
// Two captions for each policy, the one for TRUE first, in the order of PolicyWord and of the row
// captions from the third on.
const char* const kToggleCaptions[8] = {"攻擊", "無視", "許可", "不許可", "許可", "不許可", "攻擊", "撤退"};

DialogControl* Controls()
{
    // Static because both layouts keep a pointer to this one table. The delay row is therefore in
    // it for units as well, and SetupChoices hides it.
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 48, 96, 32, kCaptions[0]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 88, 96, 32, kCaptions[1]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 128, 96, 32, kCaptions[2]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1104, 0, 168, 96, 32, kCaptions[3]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1105, 0, 208, 96, 32, kCaptions[4]),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1106, 0, 248, 96, 32, kCaptions[5]),
        MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1107, 272, 92, 48, 24, "勢力"),
        MakeGameControl(kKindOrderValuePlate + 1, kOrderStillFlags, 1108, 256, 0, 136, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1109, 104, 48, 48, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1110, 104, 88, 160, 32),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1111, 328, 92, 80, 24),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1000, 104, 128, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1001, 192, 128, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1002, 104, 168, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1003, 192, 168, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1004, 104, 208, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1005, 192, 208, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1006, 104, 248, 80, 32),
        MakeGameControl(kKindOrderToggleButton, kOrderButtonFlags, 1007, 192, 248, 80, 32),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1008, 0, 288, 104, 40, "出征時期"),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1112, 104, 288, 64, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 416, COrderDlgSeparator::kHeight),
    };
    return controls;
}
// Must match the number of entries in Controls(): a row added to or taken from the table has to
// change this too.
constexpr DWORD kControlCount = 23;

OrderDialogLayout& Layout(bool unit)
{
    static OrderDialogLayout sortie {
        kDialogNumber, "COrderShutsujinHoushinKetteiDlg", 0x80000000, 0, 0, kControlCount, Controls(), kSortieRect};
    static OrderDialogLayout field {
        kDialogNumber, "COrderShutsujinHoushinKetteiDlg", 0x80000000, 0, 0, kControlCount, Controls(), kUnitRect};
    return unit ? field : sortie;
}

} // namespace

int GetPlanArrivalDays(const CHoushinKetteiData& plan, int land, int water)
{
    // A target or unit that is no longer valid is treated as absent. If the plan has both a target
    // and a site, the target wins.
    CMapObjectData* target = IsGameObjectValid(plan.target) ? plan.target : nullptr;
    CMapObjectData* origin = IsGameObjectValid(plan.unit) ? static_cast<CMapObjectData*>(plan.unit)
                                                          : COrderPersonDlg::GetListBase(plan.officers);
    if ((!target && !plan.site) || !IsGameObjectValid(origin))
        return -1;
    if (target && !plan.relay)
        return GetRouteTravelTimeBetweenObjects(origin, target, land, water);
    CSquareData* start = GetObjectSquare(origin);
    CSquareData* goal = target ? GetObjectSquare(target) : plan.site;
    if (!start || !goal)
        return -1;
    CChiikiBuildingData* avoided = goal->GetBuildingAt();
    CSquareList path;
    // A target without a relay square has already returned above, so only a plan for a site gets
    // here.
    if (!plan.relay) {
        // A site: the square path between the two squares, its ends left out.
        CUnitSquareAvoidMapping(origin, avoided, start, goal).SearchList(path);
        path.Remove(start);
        path.Remove(goal);
        return GetRouteTravelTime(path, land, water);
    }
    CSquareList onward;
    CUnitSquareAvoidMapping(origin, avoided, start, plan.relay).SearchList(path);
    CUnitSquareAvoidMapping(origin, avoided, plan.relay, goal).SearchList(onward);
    path.Remove(start);
    // The relay square ends the first leg and begins the second, but is removed from the first
    // only, so that joining the legs does not count it twice. If the searches list both ends, S a
    // R and R b G join as a R b.
    path.Remove(plan.relay);
    onward.Remove(goal);
    path.AddFrom(onward);
    RemoveSquaresInsideFacility(path, target);
    return GetRouteTravelTime(path, land, water);
}

CString FormatOrderGiverTitle(const CHoushinKetteiData& plan)
{
    CString title;
    if (auto* unit = DowncastGameObject<CUnitData>(plan.unit)) {
        // The cast is needed because Format takes variable arguments, through which a CString
        // object must not be passed for %s.
        title.Format("命令部隊　%s", static_cast<LPCSTR>(unit->GetName()));
    } else {
        CChiikiBuildingData* base = COrderPersonDlg::GetListBase(plan.officers);
        title.Format("命令設施　%s　", base ? static_cast<LPCSTR>(base->GetFullName()) : "");
    }
    return title;
}

CString FormatArrivalEstimate(int days)
{
    CString estimate;
    // The number is padded to three places, so 7 days gives two leading blanks; -1 from
    // GetPlanArrivalDays leaves the text empty.
    if (days >= 0)
        estimate.Format("到達預定　%3d日　", days);
    return estimate;
}

// The layout is chosen from the parameter, not from m_result, because the base class is
// constructed before the members exist.
COrderShutsujinHoushinKetteiDlg::COrderShutsujinHoushinKetteiDlg(const CHoushinKetteiData& plan)
    : COrderPersonDlg(&Layout(IsGameObjectValid(plan.unit)), 0, kCommandIndex, kExplanation)
{
    m_result.CopyAll(plan);
    m_working.CopyAll(plan);
}

COrderShutsujinHoushinKetteiDlg::~COrderShutsujinHoushinKetteiDlg()
{
    // Both steps stand in the destructor's body because the members are destroyed only after it,
    // and GetControlPicture hands out the addresses of picture members.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

bool COrderShutsujinHoushinKetteiDlg::IsUnitLayout() const
{
    return IsGameObjectValid(m_result.unit);
}

// Maps a control id to the member that draws it, by offset within each run of ids: 1003 gives
// m_toggles[3], 1110 gives m_values[1]. The pictures stay owned by the dialog, and ids not handled
// here go to the base class.
CDIB* COrderShutsujinHoushinKetteiDlg::GetControlPicture(int id)
{
    if (id >= kFirstToggle && id < kFirstToggle + 8)
        return &m_toggles[id - kFirstToggle];
    if (id >= 1101 && id <= 1106)
        return &m_captions[id - 1101];
    if (id >= kCommandValue && id <= kDelayValue)
        return &m_values[id - kCommandValue];
    switch (id) {
    case kDelayButton:
        return &m_delayButton;
    case kTitle:
        return &m_titlePlate;
    case 1107:
        return &m_forceHead;
    case kEstimate:
        return &m_estimate;
    case 2600:
        return &m_separator;
    default:
        return COrderPersonDlg::GetControlPicture(id);
    }
}

// Takes only the ids 1109 to 1112, since id - 1109 indexes two arrays of four without a range
// check. The text is also kept as a string for GetValueText, and the control is redrawn if it
// exists.
void COrderShutsujinHoushinKetteiDlg::SetValue(int id, const CString& text)
{
    const DialogControl* entry = FindControlEntry(id);
    if (!entry)
        return;
    m_valueTexts[id - kCommandValue] = text;
    m_values[id - kCommandValue].Create(text, GetControlWidth(*entry), GetControlHeight(*entry), 7, kAlignTextCentre,
        CVornBasePlateText::kPlainLine);
    if (CVisualObject* object = GetControlObject(id))
        object->Invalidate();
}

int COrderShutsujinHoushinKetteiDlg::GetArrivalEstimate() const
{
    // The first formation supplies the land speed and the second the water speed.
    return GetPlanArrivalDays(
        m_working, GetJinkeiValueD(m_working.formation), GetJinkeiValueD(m_working.secondFormation));
}

void COrderShutsujinHoushinKetteiDlg::SetupChoices()
{
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_titlePlate.Create(FormatOrderGiverTitle(m_working), GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    // Computing this once is enough: neither the policies nor the delay enter GetPlanArrivalDays.
    m_estimateText = FormatArrivalEstimate(GetArrivalEstimate());
    m_estimate.ChangeText(m_estimateText, kAlignTextCentre);
    if (CVisualObject* object = GetControlObject(kEstimate))
        object->Invalidate();
    SetValue(kCommandValue, GetCommandName(m_working.GetMarchCode()));
    SetValue(kTargetValue, m_working.GetTargetText());
    CForceData* force = IsGameObjectValid(m_working.target) ? m_working.target->GetForce() : nullptr;
    // The plate stays blank when there is no valid target or the target has no valid force.
    SetValue(kForceValue, IsGameObjectValid(force) ? CString(force->GetName()) : CString());
    if (IsUnitLayout()) {
        HideControl(kDelayButton);
        HideControl(kDelayValue);
    }
    for (int i = 0; i < 8; ++i)
        m_toggles[i].SetCaption(kToggleCaptions[i]);
}

// Returns a pointer into m_working, so writing through it edits the copy. The pair must be 0 to 3;
// it is not checked.
BOOL* COrderShutsujinHoushinKetteiDlg::PolicyWord(int pair)
{
    BOOL* const words[4] = {&m_working.attackOnApproach, &m_working.retreatAllowed, &m_working.pursuitAllowed,
        &m_working.fieldOrderKind};
    return words[pair];
}

BOOL COrderShutsujinHoushinKetteiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id >= kFirstToggle && id < kFirstToggle + 8) {
        // Even offsets mean TRUE, odd ones FALSE. Id 1005 has offset 5, hence pair 2 and FALSE,
        // which forbids pursuit.
        const int pair = (id - kFirstToggle) / 2;
        const BOOL value = (id - kFirstToggle) % 2 == 0 ? TRUE : FALSE;
        BOOL* word = PolicyWord(pair);
        // Only the value 1 counts as on. Clicking the button that is already down leaves the plan
        // alone and skips the refresh.
        if ((*word == 1) == (value == TRUE))
            return TRUE; // already down
        // Named so that it lives to the end of the block and is destroyed only after the word has
        // been written.
        PreviewRefresher refresh(this);
        *word = value;
        return TRUE;
    }
    if (id == kDelayButton) {
        PreviewRefresher refresh(this);
        NumberRequest request;
        request.minimum = 0;
        request.maximum = kMaxDelay;
        request.initial = m_working.departureDelay;
        request.title = "出征時期";
        int days = m_working.departureDelay;
        // When AskNumber returns false the plan keeps its delay.
        if (AskNumber(request, days))
            ApplyDelay(days);
        return TRUE;
    }
    return COrderPersonDlg::OnCommand(wParam, lParam);
}

void COrderShutsujinHoushinKetteiDlg::ApplyDelay(int days)
{
    // Keeps the delay within 0 to 9 whatever the caller passes: 12 becomes 9, -1 becomes 0.
    m_working.departureDelay = std::clamp(days, 0, kMaxDelay);
}

// Weighs the working plan against two things: the order the unit carries now (target, command,
// stop square) and the policies the dialog was opened with. The first difference found decides.
// The delay is not compared, as a unit has no delay row.
bool COrderShutsujinHoushinKetteiDlg::HasChanged() const
{
    auto* unit = DowncastGameObject<CUnitData>(m_result.unit);
    if (!unit)
        return true;
    // All bits set stands for no valid target, so a unit whose order has no object must report the
    // same value to count as unchanged.
    const DWORD target = IsGameObjectValid(m_working.target) ? m_working.target->GetTypedId() : 0xFFFFFFFFu;
    // The order's object is the target it was given (an attack's aim stays
    // none until it meets the enemy).
    if (unit->GetOrderObjectId() != target)
        return true;
    CString order;
    // The command is compared by its displayed name, so two march codes with the same name count
    // as no change.
    unit->GetParamText(20, order);
    if (order != GetCommandName(m_working.GetMarchCode()))
        return true;
    return m_working.attackOnApproach != m_result.attackOnApproach || m_working.retreatAllowed != m_result.retreatAllowed
        || m_working.pursuitAllowed != m_result.pursuitAllowed || m_working.fieldOrderKind != m_result.fieldOrderKind
        || unit->GetStopSquare() != m_result.relay;
}

void COrderShutsujinHoushinKetteiDlg::UpdatePreview(bool)
{
    for (int i = 0; i < 8; ++i) {
        // Exactly one button of each pair comes out down. With the word at 1 the even button gives
        // true == true and the odd one true == false; with it at 0 the results swap.
        const bool on = (*PolicyWord(i / 2) == 1) == (i % 2 == 0);
        m_toggles[i].m_on = on ? TRUE : FALSE;
        if (CVisualObject* object = GetControlObject(kFirstToggle + i))
            object->Invalidate();
    }
    CString delay;
    delay.Format("%d日後", m_working.departureDelay);
    SetValue(kDelayValue, delay);
    // Evaluated on each refresh, so switching a policy back to its first value disables the button
    // again if nothing else differs.
    EnableControl(kOrderExecuteId, HasChanged());
}

void COrderShutsujinHoushinKetteiDlg::OnTick()
{
    for (int i = 0; i < 8; ++i)
        m_toggles[i].SetHintMessage(kFirstToggleHint + i);
    m_delayButton.SetExplanationId(kDelayHint, TRUE);
    m_delayButton.SetExplanationId(kDelayHint, FALSE);
    m_execute.SetExplanationId(kExplanation, TRUE);
    // Of the two execute hints only the one passed with FALSE varies: it explains that nothing has
    // changed when HasChanged is false.
    m_execute.SetExplanationId(HasChanged() ? kExplanation : kUnchanged, FALSE);
    m_cancel.SetExplanationId(kCancelHint, TRUE);
    m_cancel.SetExplanationId(kCancelHint, FALSE);
}

void COrderShutsujinHoushinKetteiDlg::OnOK()
{
    // Copied before the base handler runs, so that the result is complete by the time the dialog
    // closes. Until this point GetResultPlan returns the plan as it was passed in, which is also
    // what a caller reads after a cancel.
    m_result.CopyAll(m_working);
    COrderPersonDlg::OnOK();
}

/*
 * Runs the order dialog in which a party of officers leaves a facility with some of its soldiers
 * to build a chosen work. The constructor copies the candidates and the plan, and a plan that
 * already has officers becomes the starting choice. The buttons then change m_chosen, m_soldiers
 * and m_kind, which depend on each other: a new party resets the soldiers and may drop the work.
 * UpdatePreview shows this state and decides whether the order can be executed, while OnTick picks
 * the matching explanations. The plan is written back only in OnOK.
 */
#include "orders/person/OrderKensetsuDlg.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "commands/CommandExec.h"
#include "orders/person/OrderShutsujinDlg.h"
#include "panels/formation/ShutsujinJinkei.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderKensetsuDlg, CPersonnelDlg)

namespace {

constexpr DWORD kDialogNumber = 211;
constexpr int kOfficersHint = 8168;
constexpr int kSoldiersHint = 8169;
constexpr int kWorksHint = 8170;
constexpr int kNoWorksKind = 8171;
constexpr int kExecuteHint = 8193;
constexpr int kCancelHint = 8172;
constexpr int kNoSoldiers = 8157;
constexpr int kWorksPrompt = 8164;
constexpr int kCheaperTactic = 19;
constexpr int kSpecialTactic = 20;
// The table's columns: the name, two unused.
constexpr int kTableColumns = 3;
constexpr int kNameWidth = 80;
constexpr int kSecondBoundary = 352;
// The roles of the party's places, leader first.
constexpr int kRoles[COrderKensetsuDlg::kMaxOfficers] = {4, 3, 5, 6, 8};
// The formation parameters of the hidden rows: against units, against
// garrisons, against walls, defence, mobility.
constexpr int kFirstFormationParam = 3;
constexpr int kFormationParams = 5;

OrderDialogLayout& Layout()
{
    // The layout below stores the address of this vector's data, so the vector is static and must
    // not grow once it has been built.
    static std::vector<DialogControl> controls = [] {
        std::vector<DialogControl> c = {
            MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 280, 96, 32, "資金"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1102, 0, 320, 96, 32, "士氣"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1103, 0, 392, 96, 32, "對部隊"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1104, 0, 432, 96, 32, "對守兵"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1105, 0, 472, 96, 32, "對城壁"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1106, 0, 512, 96, 32, "守備力"),
            MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1107, 0, 552, 96, 32, "機動力"),
            MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1108, 192, 56, 48, 24, "大將"),
            MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1109, 464, 56, 48, 24, "爵位"),
            MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1110, 464, 88, 48, 24, "指揮"),
            MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1111, 104, 360, 48, 24, "陸上"),
            MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1112, 160, 360, 48, 24, "水上"),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1113, 520, 56, 80, 24),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1114, 520, 88, 56, 24),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1115, 104, 200, 120, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1116, 104, 240, 80, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1117, 104, 280, 120, 32),
            MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1118, 104, 320, 40, 32),
        };
        // Two values per row, five rows: even numbers go in the left column, odd ones in the
        // right. For i = 5 the plate lies at x 168 and y 392 + 40 * 2 = 472, level with caption
        // 1105.
        for (int i = 0; i < 2 * kFormationParams; ++i)
            c.push_back(MakeGameControl(kKindOrderValuePlate, kOrderStillFlags,
                static_cast<DWORD>(COrderKensetsuDlg::kFirstFormationValue + i), i % 2 == 0 ? 112 : 168,
                392 + 40 * (i / 2), 40, 32));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1000, 0, 48, 104, 40, "執行武將"));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1001, 0, 200, 104, 40, "士兵"));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1002, 0, 240, 104, 40, "工作物"));
        c.push_back(MakeGameControl(kKindParamTable, kOrderStillFlags, 2560, 104, 48, 504, 144));
        c.push_back(MakeGameControl(kKindCardItem, kOrderStillFlags, 2200, 248, 56, 0, 0));
        c.push_back(MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 608, COrderDlgSeparator::kHeight));
        return c;
    }();
    static OrderDialogLayout layout {kDialogNumber, "COrderKensetsuDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(controls.size()), controls.data(), {208, 208, 816, 560}};
    return layout;
}

// 3 both tactics 19 and 20, 2 only 19, 1 only 20, 0 neither.
int ConstructionKey(const CPersonData* person)
{
    // Weighting tactic 19 with 2 ranks an officer who has only 19 above one who has only 20, and
    // one with both above either.
    return (person->CanUseHeihouIndex(kCheaperTactic) ? 2 : 0) + (person->CanUseHeihouIndex(kSpecialTactic) ? 1 : 0);
}

CPersonData* Leader(const CGameDataList& persons)
{
    // The list must already be in rank order, since the leader is simply its first entry.
    return persons.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(persons.GetHead());
}

} // namespace

COrderKensetsuDlg::COrderKensetsuDlg(
    CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
    , m_facility(facility)
{
    // The candidates and the plan are copied, so sorting the list or changing the choice here
    // leaves the caller's objects as they were.
    m_candidates.CopyFrom(candidates);
    m_plan.CopyMain(plan);
    m_scopedList.Assign(m_candidates);
    // Each candidate carries the tactic he has set while the dialog is open.
    for (CPersonData* person : PersonsOf(m_candidates))
        person->SetWorkValue(MarkWordOfTactic(GetHeihouByIndex(person->GetAssignedTacticIndex())));
    // Must come after the loop above, because for the officers of the plan the tactics stored in
    // the plan replace the ones just set.
    TakeOverPlan();
}

COrderKensetsuDlg::~COrderKensetsuDlg()
{
    CloseBeforeMembersGo();
}

void COrderKensetsuDlg::TakeOverPlan()
{
    // With no officers in the plan the dialog starts without a choice, and SetupChoices may still
    // select a lone candidate.
    if (m_plan.officers.IsEmpty())
        return;
    m_chosen.CopyFrom(m_plan.officers);
    SortByRank(m_chosen);
    CPersonData* leader = Leader(m_chosen);
    // The party can take no more than its leader may command and no more than the garrison holds:
    // a limit of 5000 and a garrison of 3200 give 3200.
    m_soldierMaximum = leader ? std::min(leader->GetMaxTroops(), GarrisonTroops()) : 0;
    // Taken over without clamping. If the garrison has shrunk below this number, UpdatePreview
    // keeps the execute button disabled until the soldiers or the party are chosen again.
    m_soldiers = m_plan.troops;
    m_kind = m_plan.buildingKind;
    int i = 0;
    // Goes through the plan's own list and not m_chosen, because m_plan.tactics follows the plan's
    // order and m_chosen has just been sorted by rank. Officers beyond the placed ones keep the
    // tactic set in the constructor.
    for (CPersonData* person : PersonsOf(m_plan.officers))
        if (i < CHoushinKetteiData::kPlacedOfficers)
            person->SetWorkValue(MarkWordOfTactic(m_plan.tactics[i++]));
}

int COrderKensetsuDlg::GarrisonTroops() const
{
    return IsGameObjectValid(m_facility) ? m_facility->GetTroops() : 0;
}

int COrderKensetsuDlg::ForceFunds() const
{
    return GetFacilityForceFunds(m_facility);
}

void COrderKensetsuDlg::FillBuildable(CFixedBuildingList& kinds) const
{
    // The output list is emptied first, so a caller that passes a used list gets only the current
    // result, and an empty one when there is no party.
    kinds.RemoveAll();
    if (m_chosen.IsEmpty())
        return;
    CFixedBuildingList all;
    // INT_MAX keeps this call from limiting the list by amount; the test against the funds is made
    // below with the cost for this particular party.
    all.FillBuildable(&m_chosen, INT_MAX);
    const int funds = ForceFunds();
    std::vector<CFixedBuildingData*> affordable;
    for (CGameDataList::Position pos = all.GetHeadPosition(); pos;)
        if (auto* kind = DowncastGameObject<CFixedBuildingData>(CGameDataList::GetNext(pos)))
            if (GetConstructionCost(m_chosen, kind->GetIndex()) <= funds)
                affordable.push_back(kind);
    // The sort is ascending by parameter 0, and being stable it leaves works with equal values in
    // the order of the full list.
    std::stable_sort(affordable.begin(), affordable.end(),
        [](CFixedBuildingData* a, CFixedBuildingData* b) { return a->GetParam(0) < b->GetParam(0); });
    for (CFixedBuildingData* kind : affordable)
        kinds.Add(kind);
}

bool COrderKensetsuDlg::HasBuildable() const
{
    // The list is built anew on each call and not cached, so the answer always fits the current
    // party and funds. UpdatePreview and OnTick both call this, which makes the cost of
    // FillBuildable matter.
    CFixedBuildingList kinds;
    FillBuildable(kinds);
    return !kinds.IsEmpty();
}

void COrderKensetsuDlg::SetChosen(const CGameDataList& officers)
{
    // The old party is cleared before the argument is read, so m_chosen itself must never be
    // passed in; OnCommand hands over a separate copy.
    m_chosen.RemoveAll();
    for (CPersonData* person : PersonsOf(officers))
        if (m_chosen.GetCount() < kMaxOfficers)
            m_chosen.Add(person);
    SortByRank(m_chosen);
    CPersonData* leader = Leader(m_chosen);
    // Each change of party puts the soldiers back to the new maximum, discarding a number entered
    // earlier; without a leader both become 0.
    m_soldiers = m_soldierMaximum = leader ? std::min(leader->GetMaxTroops(), GarrisonTroops()) : 0;
    if (m_kind < 0)
        return;
    CFixedBuildingList kinds;
    FillBuildable(kinds);
    // What can be built and what it costs both depend on the party, so a work chosen earlier may
    // no longer be possible. An empty party has an empty list and therefore always loses its work.
    if (!kinds.Contains(GetFixedBuildingByIndex(m_kind)))
        m_kind = -1;
}

void COrderKensetsuDlg::SetSoldiers(int soldiers)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a maximum of 0 the result is 1, which exceeds the maximum, so the order
    // still cannot be executed.
    m_soldiers = std::clamp(soldiers, 1, std::max(1, m_soldierMaximum));
}

NumberRequest COrderKensetsuDlg::MakeSoldiersRequest() const
{
    NumberRequest request;
    request.minimum = 1;
    request.maximum = m_soldierMaximum;
    request.initial = m_soldiers;
    request.rows[0] = {"士兵", m_soldiers, [](int entered) { return entered; }};
    return request;
}

CDIB* COrderKensetsuDlg::GetControlPicture(int id)
{
    switch (id) {
    case kOfficersButton:
    case kSoldiersButton:
    case kWorksButton:
        // The three button ids must stay consecutive, since the distance from the first one is the
        // index into the array.
        return &m_buttons[id - kOfficersButton];
    case kTitle:
        return &m_titlePlate;
    case kTable:
        return &m_table;
    case kCard:
        return &m_card;
    case 2600:
        return &m_separator;
    default:
        if (id >= 1101 && id <= 1107)
            return &m_captions[id - 1101];
        if (id >= 1108 && id <= 1112)
            return &m_heads[id - 1108];
        if (id >= kTitleValue && id < kFirstFormationValue + 2 * kFormationParams)
            return &m_values[id - kTitleValue];
        return CPersonnelDlg::GetControlPicture(id);
    }
}

int COrderKensetsuDlg::CreateControls()
{
    // The base call comes first because the controls have to exist before they can be hidden.
    const int result = CPersonnelDlg::CreateControls();
    for (int id : {1103, 1104, 1105, 1106, 1107, 1111, 1112})
        HideControl(id);
    for (int i = 0; i < 2 * kFormationParams; ++i)
        HideControl(kFirstFormationValue + i);
    return result;
}

void COrderKensetsuDlg::SetupChoices()
{
    CString title;
    title.Format("執行設施　%s", IsGameObjectValid(m_facility) ? static_cast<LPCSTR>(m_facility->GetFullName()) : "");
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_titlePlate.Create(title, GetOrderTitleTabWidth(title.GetLength()), GetControlHeight(*entry), -1, 1);
    // Without a leader only the garrison limits the number. SetChosen further down replaces this
    // maximum if it selects the lone candidate.
    if (m_chosen.IsEmpty())
        m_soldierMaximum = GarrisonTroops();
    CString morale;
    morale.Format("%3d", IsGameObjectValid(m_facility) ? m_facility->GetMorale() : 0);
    SetValueText(kMoraleValue, morale);
    CJinkeiData* formations[2] = {GetJinkeiByIndex(kLandFormation), GetJinkeiByIndex(kWaterFormation)};
    // The remainder selects the formation and the quotient the parameter, matching the two columns
    // of the layout. For i = 5 this is the water formation and parameter 3 + 2 = 5. A formation
    // that is not found leaves its plate empty.
    for (int i = 0; i < 2 * kFormationParams; ++i) {
        CString value;
        if (CJinkeiData* formation = formations[i % 2])
            value.Format("%3d", formation->GetParam(kFirstFormationParam + i / 2));
        SetValueText(kFirstFormationValue + i, value);
    }
    // The table's shape is fixed here once; UpdatePreview afterwards only clears and refills the
    // cells.
    m_table.SetLayout(kMaxOfficers, kTableColumns);
    m_table.SetColumnBoundary(0, kNameWidth);
    m_table.SetColumnBoundary(1, kSecondBoundary);
    m_table.SetHeader(0, "武將");
    m_table.ClearCells();
    // A lone candidate is chosen at once, as the officers button stays disabled for fewer than
    // two. The test for an empty party keeps the soldiers and work of a plan that was taken over
    // from being reset.
    if (m_chosen.IsEmpty() && m_candidates.GetCount() == 1)
        SetChosen(m_candidates);
    EnableControl(kOfficersButton, m_candidates.GetCount() >= 2);
}

BOOL COrderKensetsuDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    switch (id) {
    case kOfficersButton: {
        if (m_candidates.IsEmpty())
            return TRUE;
        PreviewRefresher refresh(this);
        // The sorted vector is separate from the list, so the list can be emptied and refilled
        // from it. Officers who know tactics 19 and 20 come first, and equal ones keep their
        // previous order.
        std::vector<CPersonData*> sorted = PersonsOf(m_candidates);
        std::stable_sort(sorted.begin(), sorted.end(),
            [](CPersonData* a, CPersonData* b) { return ConstructionKey(a) > ConstructionKey(b); });
        m_candidates.RemoveAll();
        for (CPersonData* person : sorted)
            m_candidates.Add(person);
        // The selection works on a copy, so a choice that is not confirmed leaves the party, the
        // soldiers and the work untouched.
        CPersonList chosen;
        chosen.CopyFrom(m_chosen);
        if (SelectPersons(chosen, m_candidates, kMaxOfficers, kNoOfficers, &kPersonPageBuild,
                CVornListDlg::kApplyMarkList))
            SetChosen(chosen);
        return TRUE;
    }
    case kSoldiersButton: {
        PreviewRefresher refresh(this);
        int soldiers = m_soldiers;
        // Only a confirmed entry reaches SetSoldiers, which clamps it once more to the allowed
        // range.
        if (AskNumber(MakeSoldiersRequest(), soldiers))
            SetSoldiers(soldiers);
        return TRUE;
    }
    case kWorksButton: {
        PreviewRefresher refresh(this);
        CFixedBuildingList kinds;
        FillBuildable(kinds);
        CFixedBuildingData* chosen = nullptr;
        // The selection is not opened for an empty list, and m_kind keeps its old value unless a
        // work was really picked.
        if (!kinds.IsEmpty() && SelectFixedBuilding(chosen, kinds, kWorksPrompt) && chosen)
            m_kind = chosen->GetIndex();
        return TRUE;
    }
    default:
        return CPersonnelDlg::OnCommand(wParam, lParam);
    }
}

void COrderKensetsuDlg::UpdatePreview(bool)
{
    m_table.ClearCells();
    int row = 0;
    for (CPersonData* person : PersonsOf(m_chosen))
        if (row < kMaxOfficers)
            m_table.SetCell(0, row++, person->GetFullName());
    CPersonData* leader = Leader(m_chosen);
    m_card.SetGameObject(leader);
    CString title;
    CString limit;
    // Without a leader the title and limit stay empty, which blanks both plates.
    if (leader) {
        CShakuiData* shakui = leader->GetShakuiData();
        title = IsGameObjectValid(shakui) ? shakui->GetName() : "無";
        limit.Format("%5d", leader->GetMaxTroops());
    }
    SetValueText(kTitleValue, title);
    SetValueText(kLimitValue, limit);
    CString soldiers;
    // The figure after the slash is the whole garrison, not the party's maximum. With 1500
    // soldiers out of 3200 the text is "1500/3200"; with none chosen the first part stays blank.
    if (m_soldiers <= 0)
        soldiers.Format("   /%d", GarrisonTroops());
    else
        soldiers.Format("%d/%d", m_soldiers, GarrisonTroops());
    SetValueText(kSoldiersValue, soldiers);
    CFixedBuildingData* kind = m_kind >= 0 ? GetFixedBuildingByIndex(m_kind) : nullptr;
    SetValueText(kWorksValue, kind ? kind->GetName() : "");
    CString funds;
    // The cost depends on both the party and the work, so it is shown only when both are known;
    // otherwise only the funds appear.
    if (leader && kind)
        funds.Format("%d/%d", GetConstructionCost(m_chosen, m_kind), ForceFunds());
    else
        funds.Format("    /%d", ForceFunds());
    SetValueText(kFundsValue, funds);
    EnableControl(kSoldiersButton, leader != nullptr);
    EnableControl(kWorksButton, HasBuildable());
    // The upper bound is tested here as well because soldiers taken over from a plan do not pass
    // through SetSoldiers.
    EnableControl(kOrderExecuteId,
        leader && m_soldiers > 0 && m_soldiers <= m_soldierMaximum && m_kind >= 0);
}

void COrderKensetsuDlg::OnTick()
{
    const bool chosen = !m_chosen.IsEmpty();
    SetButtonExplanations(kOfficersButton, kOfficersHint, chosen ? kExplanation : kNoOfficers);
    SetButtonExplanations(kSoldiersButton, kSoldiersHint, chosen ? kExplanation : kNoOfficers);
    // The party is tested first, so the list of works is not built on every tick while nobody is
    // chosen.
    SetButtonExplanations(kWorksButton, kWorksHint, chosen && !HasBuildable() ? kNothingBuildable : kNoOfficers);
    int refused = kExplanation;
    // The first thing missing decides the text, in the order officers, soldiers, work.
    if (!chosen)
        refused = kNoOfficers;
    else if (m_soldiers <= 0)
        refused = kNoSoldiers;
    else if (m_kind < 0)
        refused = kNoWorksKind;
    SetButtonExplanations(kOrderExecuteId, kExecuteHint, refused);
    SetButtonExplanations(kOrderCancelId, kCancelHint, kExplanation);
}

void COrderKensetsuDlg::OnOK()
{
    m_plan.officers.RemoveAll();
    // The plan takes the party in rank order, and the loop below fills positions and tactics in
    // that same order, so index i means the same officer in all three.
    m_plan.officers.CopyFrom(m_chosen);
    m_plan.troops = m_soldiers;
    m_plan.buildingKind = m_kind;
    int i = 0;
    for (CPersonData* person : PersonsOf(m_chosen)) {
        if (i >= CHoushinKetteiData::kPlacedOfficers)
            break;
        m_plan.positions[i] = kRoles[i];
        // The tactic comes from the officer and not from the old plan, whose entries may belong to
        // a different party or order.
        m_plan.tactics[i] = GetMarkedTactic(person);
        ++i;
    }
    m_plan.formation = GetJinkeiByIndex(kLandFormation);
    m_plan.secondFormation = GetJinkeiByIndex(kWaterFormation);
    // Called last, so that the plan is complete before the base class finishes the dialog.
    CPersonnelDlg::OnOK();
}

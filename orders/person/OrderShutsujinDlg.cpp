/*
 * Lets the player compose a unit that leaves a facility: officers and their places on a board, a
 * land formation, a ship formation, tactics and soldiers. A choice runs from OnCommand through a
 * Choose method, which asks, to an Apply method, which changes the state; UpdatePreview derives
 * the figures and button states from it. The slots tie formation positions to officers: dragging
 * swaps officers between slots, and LayOutBoard redraws the markers from them. Tactics wait in the
 * officers' work values. OnOK gathers everything in m_plan, the same structure from which
 * RestoreFromPlan fills the dialog.
 */
#include "orders/person/OrderShutsujinDlg.h"

#include <algorithm>
#include <vector>

#include "framework/draw/VisualObject.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "panels/list/VornListDlg.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderShutsujinDlg, COrderPersonDlg)

namespace {

constexpr DWORD kDialogNumber = 210;
constexpr RECT kRect {136, 100, 888, 668};
constexpr int kKindSmallText = kKindTextStyle2;
constexpr int kKindText = kKindTextStyle2 + 1;

// Top left corner of the first board cell, relative to the dialog; GetCellRect adds the frame
// origin.
constexpr LONG kCellLeft = 291;
constexpr LONG kCellTop = 89;
// The depths must keep this order: background, cells, resting markers, the marker being dragged,
// tip. A depth of -1 is used to hide an object.
constexpr LONG kBackgroundDepth = 1;
constexpr LONG kBoardDepth = 2;
constexpr LONG kMarkerDepth = 10;
constexpr LONG kDraggedDepth = 64;
constexpr LONG kTipDepth = 100;
constexpr POINT kTipOffset {8, 8};
constexpr int kSlideFrames = 3;

// Index of the formation taken first when none is set yet, provided the chosen officers can use
// it.
constexpr int kLandFormation = 6;
// Index of a formation that FillFormationLists strikes from both the land and the ship list.
constexpr int kNeverOffered = 27;

// Messages.
constexpr int kOfficersTitle = 8168;
constexpr int kTroopsHint = 8169;
constexpr int kCancelHint = 8172;
constexpr int kFormationHint = 8190;
constexpr int kExecuteHint = 8192;
constexpr int kNoOfficers = 8037;
constexpr int kNoTroops = 8157;
constexpr int kShortOfFunds = 8343;
constexpr int kNoOtherFormation = 8415;
constexpr int kShipHint = 8416;
constexpr int kShipTitle = 8417;
constexpr int kFormationTitle = 8266;
constexpr int kTacticTitle = 8265;

constexpr int kShortColour = 2;
constexpr int kValueColour = 7;

const char* const kCaptions[8] = {"大將", "資金", "士氣", "對部隊", "對守兵", "對城壁", "守備力", "機動力"};
constexpr LONG kCaptionRows[8] = {88, 248, 288, 368, 408, 448, 488, 528};
constexpr LONG kProjectedRows[5] = {368, 408, 448, 488, 528};

OrderDialogLayout& Layout()
{
    // Built once by the lambda and then left alone: the layout below points into the vector's
    // storage, so adding a control later could move the storage and leave that pointer dangling.
    static std::vector<DialogControl> controls = [] {
        std::vector<DialogControl> c;
        c.push_back(MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32, "執行設施"));
        for (int i = 0; i < 8; ++i)
            c.push_back(MakeGameControl(
                kKindOrderCaptionPlate, kOrderStillFlags, static_cast<DWORD>(1101 + i), 0, kCaptionRows[i], 96, 32, kCaptions[i]));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1000, 0, 48, 104, 40, "執行武將"));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1001, 0, 128, 104, 40, "陣形"));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1002, 0, 168, 104, 40, "船"));
        c.push_back(MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1003, 0, 208, 104, 40, "士兵"));
        const int valueRows[6][3] = {
            {88, 80, 1109}, {128, 48, 1110}, {168, 48, 1111}, {208, 120, 1112}, {248, 120, 1113}, {288, 40, 1114}};
        for (const auto& v : valueRows)
            c.push_back(MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, static_cast<DWORD>(v[2]), 104, v[0], v[1], 32));
        // Two columns of projected figures, land at 1115 to 1119 and water at 1120 to 1124.
        // UpdatePreview relies on the water ids lying exactly 5 above the land ids of the same
        // row.
        for (int i = 0; i < 5; ++i) {
            c.push_back(MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, static_cast<DWORD>(1115 + i), 104, kProjectedRows[i], 40, 32));
            c.push_back(MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, static_cast<DWORD>(1120 + i), 160, kProjectedRows[i], 40, 32));
        }
        c.push_back(MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1125, 104, 336, 48, 24, "陸上"));
        c.push_back(MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1126, 160, 336, 48, 24, "水上"));
        c.push_back(MakeGameControl(kKindSmallText, kOrderStillFlags, 1127, 248, 66, 48, 24, "布陣"));
        c.push_back(MakeGameControl(kKindSmallText, kOrderStillFlags, 1128, 248, 455, 80, 24, "陸上視野"));
        c.push_back(MakeGameControl(kKindSmallText, kOrderStillFlags, 1129, 509, 455, 80, 24, "水上視野"));
        c.push_back(MakeGameControl(
            kKindText, kOrderStillFlags, 1130, 304, 66, 432, 24, "可拖曳武將以變更配置，雙擊滑鼠可變更兵法。"));
        c.push_back(MakeGameControl(kKindText, kOrderStillFlags, 1131, 304, 365, 432, 56,
            "兵法發動率：排在越前方的列隊該值越高。\n狙擊對象  ：位於前鋒及中鋒的武將有可能遭狙擊。\n"
            "單挑對戰  ：發生於敵我的前鋒。"));
        c.push_back(MakeGameControl(kKindPlate, kOrderStillFlags, 2059, 333, 454, 144, 144));
        c.push_back(MakeGameControl(kKindPlate, kOrderStillFlags, 2060, 591, 454, 144, 144));
        // Cells are numbered row by row: the column is n % kBoardColumns and the row n /
        // kBoardColumns. GetCellRect repeats this arithmetic, so both must change together.
        for (int n = 0; n < kBoardCells; ++n)
            c.push_back(MakeGameControl(kKindBoardCell, kOrderStillFlags, static_cast<DWORD>(2050 + n),
                kCellLeft + (n % kBoardColumns) * CShutsujinJinkeiBase::kWidth,
                kCellTop + (n / kBoardColumns) * CShutsujinJinkeiBase::kHeight, CShutsujinJinkeiBase::kWidth,
                CShutsujinJinkeiBase::kHeight));
        // Created at the corner only; LayOutBoard moves each marker to the position of its slot.
        for (int i = 0; i < COrderShutsujinDlg::kMaxOfficers; ++i)
            c.push_back(MakeGameControl(kKindBoardMarker, kOrderStillFlags, static_cast<DWORD>(2530 + i), 0, 0,
                CShutsujinJinkeiKoma::kWidth, CShutsujinJinkeiKoma::kHeight));
        c.push_back(MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 752, COrderDlgSeparator::kHeight));
        return c;
    }();
    static OrderDialogLayout layout {kDialogNumber, "COrderShutsujinDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(controls.size()), controls.data(), kRect};
    return layout;
}

CPersonData* PersonAt(const CGameDataList& list, int i)
{
    return DowncastGameObject<CPersonData>(list.GetAtIndex(i));
}

// Filter handed to GetUsableHeihouList: 1 for a tactic that counts on the field, 0 for others and
// for an element that is no tactic.
int IsBattleTactic(CListBlock* block)
{
    const auto* tactic = GetListElement<CHeihouData>(block);
    return tactic && tactic->IsCommonFieldTactic() ? 1 : 0;
}

// Pads to a width of three, so 45 becomes " 45"; longer numbers are not cut.
CString Number3(int value)
{
    CString text;
    text.Format("%3d", value);
    return text;
}

} // namespace

// Largest rank key first; equal keys keep their order.
void SortByRank(CPersonList& persons)
{
    // The pointers are collected first because the list is emptied and rebuilt below. Entries that
    // are not persons are left out and so vanish from the list.
    std::vector<CPersonData*> sorted;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            sorted.push_back(person);
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const CPersonData* a, const CPersonData* b) { return a->GetRankKey() > b->GetRankKey(); });
    persons.RemoveAll();
    for (CPersonData* person : sorted)
        persons.Add(person);
}

// Asks for a number from 1 to maximum, starting at the present value of troops. False means that
// the caller should ignore troops.
bool AskSoldiers(COrderDlg& dialog, int maximum, int& troops)
{
    NumberRequest request;
    request.minimum = 1;
    request.maximum = maximum;
    request.initial = troops;
    request.title = "士兵";
    return dialog.AskNumber(request, troops) != 0;
}

// Yields 0 without a valid facility or force, so any formation cost above 0 then counts as
// unaffordable in both UpdatePreview and OnTick.
int GetFacilityForceFunds(CChiikiBuildingData* facility)
{
    if (!IsGameObjectValid(facility))
        return 0;
    CForceData* force = facility->GetForce();
    return IsGameObjectValid(force) ? force->GetFunds() : 0;
}

COrderShutsujinDlg::COrderShutsujinDlg(
    CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan)
    : COrderPersonDlg(&Layout(), 0, kCommandIndex, kExplanation)
    , m_facility(facility)
    , m_plan(plan)
{
    m_candidates.CopyFrom(candidates);
    m_scopedList.Assign(m_candidates);
    // Each candidate starts with his own set tactic, when he can use it.
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos))) {
            const int own = person->GetAssignedTacticIndex();
            person->SetWorkValue(
                person->CanUseHeihouIndex(own) ? MarkWordOfTactic(GetHeihouByIndex(own)) : MarkWordOfTactic(nullptr));
        }
    // Must follow the loop above: for officers placed by the plan, the plan's tactic replaces the
    // one just marked.
    RestoreFromPlan();
}

COrderShutsujinDlg::~COrderShutsujinDlg()
{
    // The window goes while the drawables it shows, which are members, still exist. The object
    // list is emptied next, also before members such as m_tip are destroyed.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

void COrderShutsujinDlg::RestoreFromPlan()
{
    // A plan without officers means a fresh order: the formations, troops and slots keep their
    // initial values.
    if (m_plan.officers.IsEmpty())
        return;
    m_chosen.CopyFrom(m_plan.officers);
    m_formation = m_plan.formation;
    m_ship = m_plan.secondFormation;
    m_troops = m_plan.troops;
    CPersonData* first = PersonAt(m_plan.officers, 0);
    CChiikiBuildingData* base = first ? first->GetBase() : nullptr;
    // The limit is the smaller of what the first officer can lead and what his base holds: 5000
    // against 3200 gives 3200. Without an officer or a base it is 0.
    m_troopMaximum = first ? std::min(first->GetMaxTroops(), base ? base->GetTroops() : 0) : 0;
    for (int i = 0; i < kMaxOfficers; ++i) {
        // Slot i belongs to member i of the formation; without a valid formation it has no
        // position on the board.
        m_slots[i] = {nullptr, IsGameObjectValid(m_formation) ? m_formation->GetMemberPosition(i) : kBoardNoPosition};
        // Only the first kPlacedOfficers officers of a plan have a position and a tactic, so the
        // search must not run past them.
        const int placed = std::min(m_plan.officers.GetCount(), CHoushinKetteiData::kPlacedOfficers);
        // Matching goes by position and not by list order, so officers return to the cells where
        // the player had put them.
        for (int j = 0; j < placed; ++j)
            if (m_plan.positions[j] == m_slots[i].position) {
                m_slots[i].officer = PersonAt(m_plan.officers, j);
                if (m_slots[i].officer)
                    m_slots[i].officer->SetWorkValue(MarkWordOfTactic(m_plan.tactics[j]));
                break;
            }
    }
}

// Empties all slots and takes their positions from m_formation, so a new formation has to be
// assigned before the call. The callers put the officers back afterwards.
void COrderShutsujinDlg::ClearSlots()
{
    for (int i = 0; i < kMaxOfficers; ++i)
        m_slots[i] = {nullptr, IsGameObjectValid(m_formation) ? m_formation->GetMemberPosition(i) : kBoardNoPosition};
}

void COrderShutsujinDlg::SortChosen()
{
    SortByRank(m_chosen);
}

void COrderShutsujinDlg::SetChosen(const CGameDataList& officers)
{
    // Replaces the whole selection. Entries that are not persons are skipped without using up one
    // of the kMaxOfficers places.
    m_chosen.RemoveAll();
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos && m_chosen.GetCount() < kMaxOfficers;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            m_chosen.Add(person);
}

// --- controls -------------------------------------------------------------------------

CDIB* COrderShutsujinDlg::GetControlPicture(int id)
{
    // Each id range is continuous and its offset is the index into the member array, so a control
    // added to the layout needs an array element and a range here. Ids not listed go to the base
    // class.
    if (id >= kOfficersButton && id <= kTroopsButton)
        return &m_buttons[id - kOfficersButton];
    if (id == kFacilityTitle)
        return &m_titlePlate;
    if (id >= 1101 && id <= 1108)
        return &m_captions[id - 1101];
    if (id >= kCommanderValue && id <= 1124)
        return &m_values[id - kCommanderValue];
    if (id == 1125 || id == 1126)
        return &m_columnHeads[id - 1125];
    if (id >= 1127 && id <= 1131)
        return &m_texts[id - 1127];
    if (id == kLandVision || id == kWaterVision)
        return &m_visions[id - kLandVision];
    if (id >= kFirstCell && id < kFirstCell + kBoardCells)
        return &m_cells[id - kFirstCell];
    if (id >= kFirstMarker && id < kFirstMarker + kMaxOfficers)
        return &m_markers[id - kFirstMarker];
    if (id == 2600)
        return &m_separator;
    return COrderPersonDlg::GetControlPicture(id);
}

BOOL COrderShutsujinDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    // A missing entry gives -1, which matches neither board kind and falls through to the base
    // class.
    const int kind = entry ? GetControlKind(*entry) : -1;
    if (kind == kKindBoardMarker) {
        if (auto* marker = DynamicDowncast<CShutsujinJinkeiKoma>(drawable))
            marker->Clear();
        return TRUE;
    }
    if (kind == kKindBoardCell) {
        if (auto* cell = DynamicDowncast<CShutsujinJinkeiBase>(drawable))
            cell->Init();
        return TRUE;
    }
    return COrderPersonDlg::PrepareControl(drawable, entry);
}

// The id must be that of a value plate, from kCommanderValue to 1124: it indexes m_valueTexts and
// m_values without a further check.
void COrderShutsujinDlg::SetValue(int id, const CString& text, int colour)
{
    const DialogControl* entry = FindControlEntry(id);
    if (!entry)
        return;
    // The plates draw in colour 7: another colour goes into the text itself.
    CString shown;
    // For colour 2 the text is preceded by the escape sequence ESC[2m.
    if (colour != kValueColour)
        shown.Format("\x1b[%dm", colour);
    shown += text;
    m_valueTexts[id - kCommanderValue] = shown;
    m_values[id - kCommanderValue].Create(shown, GetControlWidth(*entry), GetControlHeight(*entry), colour,
        kAlignTextCentre, CVornBasePlateText::kPlainLine);
    // Rebuilding the plate changes only the picture; the object on screen has to be marked for
    // redrawing as well.
    if (CVisualObject* object = GetControlObject(id))
        object->Invalidate();
}

void COrderShutsujinDlg::SetupChoices()
{
    CString title;
    title.Format("執行設施　%s", IsGameObjectValid(m_facility) ? static_cast<LPCSTR>(m_facility->GetFullName()) : "");
    if (const DialogControl* entry = FindControlEntry(kFacilityTitle))
        m_titlePlate.Create(title, GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    SetValue(kMoraleValue, Number3(IsGameObjectValid(m_facility) ? m_facility->GetMorale() : 0));
    for (CVornPlateCtrl& plate : m_visions)
        plate.Set(144, 144, CVornPlateCtrl::kPicture, 0x80000000u, kNoPicture);
    for (CShutsujinJinkeiBase& cell : m_cells)
        cell.Clear();
    // A sole candidate is taken without asking, unless a restored plan has already brought
    // officers. ApplyOfficerChoice then picks formations, fills the slots and sets the troops.
    if (m_chosen.IsEmpty() && m_candidates.GetCount() == 1) {
        m_chosen.CopyFrom(m_candidates);
        ApplyOfficerChoice();
    }
    // Needed even after the branch above was skipped: RestoreFromPlan sets the officers directly
    // and leaves both lists unfilled.
    FillFormationLists();
    const RECT& origin = GetFrameOrigin();
    for (int n = 0; n < kBoardCells; ++n)
        if (CVisualObject* object = GetControlObject(kFirstCell + n))
            object->SetZ(kBoardDepth);
    for (int id : {kLandVision, kWaterVision})
        if (CVisualObject* object = GetControlObject(id))
            object->SetZ(kBoardDepth);
    for (int i = 0; i < kMaxOfficers; ++i)
        if (CVisualObject* object = GetControlObject(kFirstMarker + i))
            object->SetZ(kMarkerDepth);
    LayOutBoard();
    // Created only once; a further call finds the pointer set and keeps the picture.
    if (!m_background)
        m_background = AddVisualObject(NewPictureDrawable(kBoardBackground), origin.left + kBoardBackgroundAt.x,
            origin.top + kBoardBackgroundAt.y, kBackgroundDepth, 0);
    m_tip.SetText("");
    // The tip exists from the start but at depth -1, hidden until ShowTip raises it.
    m_tipObject = AddVisualObject(&m_tip, 0, 0, -1, 0);
    // With fewer than two candidates there is no choice to make.
    EnableControl(kOfficersButton, m_candidates.GetCount() >= 2);
}

// --- choices ----------------------------------------------------------------------------

void COrderShutsujinDlg::FillFormationLists()
{
    // Both lists depend on the chosen officers, so they are rebuilt whenever the selection
    // changes. With nobody chosen they stay empty.
    m_landList.RemoveAll();
    m_shipList.RemoveAll();
    if (m_chosen.IsEmpty())
        return;
    m_landList.FillUsableFirstGroup(m_chosen);
    m_shipList.FillUsableSecondGroup(m_chosen);
    CJinkeiData* never = GetJinkeiByIndex(kNeverOffered);
    m_landList.Remove(never);
    m_shipList.Remove(never);
}

void COrderShutsujinDlg::ApplyOfficerChoice()
{
    // Sorting comes first: index 0 is taken as the commander, and the slots below are filled in
    // list order.
    SortChosen();
    FillFormationLists();
    bool changed = false;
    // With no usable land formation, the current one and its slots are kept as they are.
    if (!m_landList.IsEmpty()) {
        CJinkeiData* next = m_formation;
        if (!next) {
            // First choice of a formation: the preferred one if the officers can use it, otherwise
            // the head of the list. A formation already set is replaced only when it is no longer
            // in the list.
            CJinkeiData* preferred = GetJinkeiByIndex(kLandFormation);
            next = m_landList.Contains(preferred) ? preferred : DowncastGameObject<CJinkeiData>(m_landList.GetHead());
        } else if (!m_landList.Contains(next)) {
            next = DowncastGameObject<CJinkeiData>(m_landList.GetHead());
        }
        changed = next != m_formation;
        m_formation = next;
        // The positions belong to the formation, so the slots are rebuilt as soon as it changes
        // and before officers are put in.
        if (changed)
            ClearSlots();
    }
    // Unlike the land formation, the ship goes back to the head of the list at each officer
    // choice, even if the former one is still usable.
    if (!m_shipList.IsEmpty())
        m_ship = DowncastGameObject<CJinkeiData>(m_shipList.GetHead());
    if (changed) {
        // New formation: officers are dealt out by rank, the first into slot 0, and any earlier
        // arrangement is lost.
        for (int i = 0; i < kMaxOfficers; ++i)
            m_slots[i].officer = PersonAt(m_chosen, i);
    } else {
        // Same formation: officers who stay keep their slots, those who left are taken out, and
        // newcomers get the first free slot. With A, B, C placed and A, C, D now chosen, B goes
        // and D takes slot 1.
        for (Slot& slot : m_slots)
            if (slot.officer && !m_chosen.Contains(slot.officer))
                slot.officer = nullptr;
        for (CGameDataList::Position pos = m_chosen.GetHeadPosition(); pos;) {
            auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            // Already placed; without this check he would be put into a second slot.
            if (!person || SlotOfOfficer(person) >= 0)
                continue;
            for (Slot& slot : m_slots)
                if (!slot.officer) {
                    slot.officer = person;
                    break;
                }
        }
    }
    // A new selection may have another commander and so another limit; the number of soldiers set
    // before is replaced by the new maximum.
    ResetTroops();
    LayOutBoard();
}

void COrderShutsujinDlg::ApplyFormationChoice(CJinkeiData* formation)
{
    // Assigned before ClearSlots, which reads the positions from it. The officers are then dealt
    // out again by rank, which discards swaps made by dragging.
    m_formation = formation;
    ClearSlots();
    for (int i = 0; i < kMaxOfficers; ++i)
        m_slots[i].officer = PersonAt(m_chosen, i);
    LayOutBoard();
}

void COrderShutsujinDlg::ApplyShipChoice(CJinkeiData* ship)
{
    // The board shows only the land formation, so a new ship needs no new layout, just another
    // water vision picture.
    m_ship = ship;
    m_visions[1].m_picture
        = IsGameObjectValid(ship) ? kFirstVisionPicture + static_cast<PictureId>(ship->GetDisplayKind(0)) : kNoPicture;
    if (CVisualObject* object = GetControlObject(kWaterVision))
        object->Invalidate();
}

void COrderShutsujinDlg::ApplyTroopsChoice(int troops)
{
    // Keeps the number from 1 up to the maximum: with a maximum of 3200, 5000 becomes 3200 and 0
    // becomes 1. The inner max is there because std::clamp is undefined when its upper bound lies
    // below the lower one.
    m_troops = std::clamp(troops, 1, std::max(1, m_troopMaximum));
}

void COrderShutsujinDlg::ResetTroops()
{
    CPersonData* commander = PersonAt(m_chosen, 0);
    const int facilityTroops = IsGameObjectValid(m_facility) ? m_facility->GetTroops() : 0;
    // Sets both the limit and the present number to the smaller of what the commander can lead and
    // what the facility holds: 5000 and 3200 give 3200 for both. Without a commander both are 0.
    m_troops = m_troopMaximum = commander ? std::min(commander->GetMaxTroops(), facilityTroops) : 0;
}

int COrderShutsujinDlg::GetFormationCost() const
{
    // The land and the ship formation are paid for together; this sum is what the funds are
    // compared with.
    return SumJinkeiValues(m_formation, m_ship);
}

void COrderShutsujinDlg::ChooseOfficers()
{
    SortByRank(m_candidates);
    // The selection works on a copy, so m_chosen and the slots stay untouched when the player
    // cancels.
    CPersonList chosen;
    chosen.CopyFrom(m_chosen);
    if (SelectPersons(chosen, m_candidates, std::min(kMaxOfficers, m_candidates.GetCount()), kOfficersTitle,
            &kPersonPageSortie, CVornListDlg::kApplyMarkList)) {
        SetChosen(chosen);
        ApplyOfficerChoice();
    }
}

void COrderShutsujinDlg::ChooseFormation()
{
    m_landList.SortByParam(0, 1);
    CJinkeiData* chosen = nullptr;
    // Reapplying a formation deals the officers out anew, so nothing is applied unless the player
    // really picked one.
    if (SelectFormation(chosen, m_landList, kFormationTitle) && chosen)
        ApplyFormationChoice(chosen);
}

void COrderShutsujinDlg::ChooseShip()
{
    m_shipList.SortByParam(0, 1);
    CJinkeiData* chosen = nullptr;
    if (SelectShip(chosen, m_shipList, kShipTitle) && chosen)
        ApplyShipChoice(chosen);
}

void COrderShutsujinDlg::ChooseTroops()
{
    int troops = m_troops;
    if (AskSoldiers(*this, m_troopMaximum, troops))
        ApplyTroopsChoice(troops);
}

BOOL COrderShutsujinDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    // The four choice buttons have consecutive ids, so this test leaves only the troops button for
    // the default case below.
    if (id < kOfficersButton || id > kTroopsButton)
        return COrderPersonDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    // The choice may move or remove the officer the tip describes.
    HideTip();
    switch (id) {
    case kOfficersButton:
        ChooseOfficers();
        break;
    case kFormationButton:
        ChooseFormation();
        break;
    case kShipButton:
        ChooseShip();
        break;
    default:
        ChooseTroops();
        break;
    }
    return TRUE;
}

// --- preview --------------------------------------------------------------------------------

void COrderShutsujinDlg::UpdatePreview(bool)
{
    // Index 0 must be the officer of highest rank before the commander is read from it.
    // ApplyFormationChoice also relies on this order when it fills the slots.
    SortChosen();
    CPersonData* commander = PersonAt(m_chosen, 0);
    const bool chosen = commander != nullptr;
    SetValue(kCommanderValue, commander ? commander->GetFullName() : "");
    SetValue(kFormationValue, IsGameObjectValid(m_formation) ? m_formation->GetName() : "");
    SetValue(kShipValue, IsGameObjectValid(m_ship) ? m_ship->GetName() : "");
    const int facilityTroops = IsGameObjectValid(m_facility) ? m_facility->GetTroops() : 0;
    CString text;
    // Without officers only the stock is shown, as in "    /8000"; with them the number sent comes
    // first, as in "3200/8000". If officers are chosen but no troops can be sent, the text stays
    // empty.
    if (!chosen)
        text.Format("    /%d", facilityTroops);
    else if (m_troops > 0 && m_troopMaximum > 0)
        text.Format("%d/%d", m_troops, facilityTroops);
    SetValue(kTroopsValue, text);
    const int funds = GetFacilityForceFunds(m_facility);
    const int cost = GetFormationCost();
    // Built like the troops text: a cost of 500 with funds of 300 gives "500/300", which the next
    // line draws in the colour for a shortage.
    if (chosen && IsGameObjectValid(m_formation))
        text.Format("%d/%d", cost, funds);
    else
        text.Format("    /%d", funds);
    SetValue(kFundsValue, text, funds < cost ? kShortColour : kValueColour);
    const int leadership = commander ? commander->GetParam(27) : 0;
    const int morale = IsGameObjectValid(m_facility) ? m_facility->GetMorale() : 0;
    // The unit's base strength, from which three of the five figures below are derived for each
    // formation. Without a commander it is 0.
    const int power = commander ? CalcUnitPower(leadership, m_troops, 10, morale, 1) : 0;
    CJinkeiData* const columns[2] = {m_formation, m_ship};
    for (int c = 0; c < 2; ++c) {
        // An invalid formation is treated as none, and its column is left blank instead of showing
        // zeros.
        CJinkeiData* f = IsGameObjectValid(columns[c]) ? columns[c] : nullptr;
        const int values[5] = {ApplyJinkeiRate(power, f), ApplyJinkeiSecondRate(power, f),
            CalcJinkeiUnitValue(f, m_troops, leadership), ApplyJinkeiDefenceRate(power, f), GetJinkeiValueD(f)};
        // Column 0 is land and column 1 water: row 2 of the water column is kFirstProjected + 7.
        for (int row = 0; row < 5; ++row)
            SetValue(kFirstProjected + 5 * c + row, f ? Number3(values[row]) : CString());
    }
    // A list with a single formation leaves nothing to choose, so its button is enabled only from
    // two entries on.
    EnableControl(kFormationButton, chosen && m_landList.GetCount() > 1);
    EnableControl(kShipButton, chosen && m_shipList.GetCount() > 1);
    EnableControl(kTroopsButton, chosen);
    // Both formations are required, the ship too, along with at least one soldier and funds
    // covering the cost; funds equal to the cost are enough.
    EnableControl(kOrderExecuteId,
        chosen && IsGameObjectValid(m_formation) && IsGameObjectValid(m_ship) && m_troops > 0 && funds >= cost);
}

void COrderShutsujinDlg::OnTick()
{
    const bool chosen = !m_chosen.IsEmpty();
    // The same comparison as in UpdatePreview, so that the reason given for a disabled execute
    // button agrees with why it is disabled.
    const bool short_ = GetFormationCost() > GetFacilityForceFunds(m_facility);
    const int idle = chosen ? kExplanation : kNoOfficers;
    // The first reason that applies is given: no officers, then a lack of funds, then the lack of
    // another formation.
    auto listReason = [&](const CJinkeiList& list) {
        return !chosen ? kNoOfficers : short_ ? kShortOfFunds : list.GetCount() <= 1 ? kNoOtherFormation : kExplanation;
    };
    // Each button gets two messages, one for when it is enabled and one for when it is disabled.
    auto explain = [](CVornTextBtn& button, int enabled, int disabled) {
        button.SetExplanationId(enabled, TRUE);
        button.SetExplanationId(disabled, FALSE);
    };
    explain(m_buttons[0], kOfficersTitle, idle);
    explain(m_buttons[3], kTroopsHint, idle);
    explain(m_buttons[1], kFormationHint, listReason(m_landList));
    explain(m_buttons[2], kShipHint, listReason(m_shipList));
    explain(m_cancel, kCancelHint, kExplanation);
    // The order of the tests matters: without officers there are no troops either, and the missing
    // officers are the cause to name.
    explain(m_execute, kExecuteHint,
        !chosen ? kNoOfficers : m_troops <= 0 ? kNoTroops : short_ ? kShortOfFunds : kExplanation);
}

void COrderShutsujinDlg::OnOK()
{
    // Clears what an earlier round left behind, so that positions and tactics of officers no
    // longer chosen do not survive.
    m_plan.Reset(false);
    m_plan.formation = m_formation;
    m_plan.secondFormation = m_ship;
    m_plan.troops = m_troops;
    m_plan.buildingKind = -1;
    // The officers go in before the loop, whose two calls address the plan's entries by officer.
    m_plan.officers.CopyFrom(m_chosen);
    for (const Slot& slot : m_slots)
        if (slot.officer) {
            m_plan.SetOfficerPosition(slot.officer, slot.position);
            // The tactic is read from the officer's work value, where the constructor,
            // RestoreFromPlan or a double click has put it.
            m_plan.SetOfficerTactic(slot.officer, GetMarkedTactic(slot.officer));
        }
    // Called last, when the plan is complete.
    COrderPersonDlg::OnOK();
}

// --- the board --------------------------------------------------------------------------------

RECT COrderShutsujinDlg::GetCellRect(int position) const
{
    // The position must lie from 0 to kBoardCells - 1. The result includes the frame origin, so it
    // can be compared directly with the x and y of visual objects; position kBoardColumns + 1 is
    // the second cell of the second row.
    const RECT& origin = GetFrameOrigin();
    const LONG left = origin.left + kCellLeft + (position % kBoardColumns) * CShutsujinJinkeiBase::kWidth;
    const LONG top = origin.top + kCellTop + (position / kBoardColumns) * CShutsujinJinkeiBase::kHeight;
    return {left, top, left + CShutsujinJinkeiBase::kWidth, top + CShutsujinJinkeiBase::kHeight};
}

POINT COrderShutsujinDlg::GetCellAnchor(int position) const
{
    // A slot without a place on the board gets a fixed point near the frame's corner in place of a
    // cell.
    if (position < 0 || position >= kBoardCells) {
        const RECT& origin = GetFrameOrigin();
        return {origin.left + kMarkerInset.x, origin.top + kMarkerInset.y};
    }
    const RECT cell = GetCellRect(position);
    // Centres the marker: half of the size difference is left on each side.
    return {cell.left + (CShutsujinJinkeiBase::kWidth - CShutsujinJinkeiKoma::kWidth) / 2,
        cell.top + (CShutsujinJinkeiBase::kHeight - CShutsujinJinkeiKoma::kHeight) / 2};
}

int COrderShutsujinDlg::SlotOfOfficer(const CPersonData* officer) const
{
    // The test for null keeps a missing officer from matching an empty slot; he gets -1 like one
    // who is not placed.
    for (int i = 0; i < kMaxOfficers; ++i)
        if (officer && m_slots[i].officer == officer)
            return i;
    return -1;
}

void COrderShutsujinDlg::ResetCellStates()
{
    // Without a formation there are no members to mark, and the cells are left as they are.
    if (!IsGameObjectValid(m_formation))
        return;
    // First all plain, then the members: this also wipes a drop target mark left by the previous
    // mouse move.
    for (CShutsujinJinkeiBase& cell : m_cells)
        cell.SetState(CShutsujinJinkeiBase::kPlain);
    for (int i = 0; i < kMaxOfficers; ++i) {
        const int position = m_formation->GetMemberPosition(i);
        if (position >= 0 && position < kBoardCells)
            m_cells[position].SetState(CShutsujinJinkeiBase::kMember);
    }
}

void COrderShutsujinDlg::LayOutBoard()
{
    // The board is rebuilt in many small steps; the lock encloses them all and must be released on
    // the way out.
    LockUpdate();
    // Cells and vision pictures are emptied first, so nothing of the old formation remains when
    // the new one is missing or invalid.
    for (CShutsujinJinkeiBase& cell : m_cells)
        cell.Clear();
    for (CVornPlateCtrl& plate : m_visions)
        plate.m_picture = kNoPicture;
    if (IsGameObjectValid(m_formation)) {
        m_visions[0].m_picture = kFirstVisionPicture + static_cast<PictureId>(m_formation->GetDisplayKind(0));
        for (int n = 0; n < kBoardCells; ++n) {
            m_cells[n].BuildPicture(m_formation->GetIndex(), n);
            m_cells[n].SetState(CShutsujinJinkeiBase::kPlain);
        }
        ResetCellStates();
    }
    if (IsGameObjectValid(m_ship))
        m_visions[1].m_picture = kFirstVisionPicture + static_cast<PictureId>(m_ship->GetDisplayKind(0));
    CPersonData* commander = PersonAt(m_chosen, 0);
    // Marker i shows slot i and sits on that slot's position. Code that moves officers therefore
    // changes only the slots and then calls this method.
    for (int i = 0; i < kMaxOfficers; ++i) {
        CShutsujinJinkeiKoma& marker = m_markers[i];
        marker.Reset();
        marker.SetFormation(IsGameObjectValid(m_formation) ? m_formation : nullptr);
        // The second argument marks the commander; the test for an officer keeps an empty slot
        // from matching a missing commander, as both are null.
        marker.SetOfficer(m_slots[i].officer, m_slots[i].officer && m_slots[i].officer == commander);
        if (CVisualObject* object = GetControlObject(kFirstMarker + i)) {
            const POINT at = GetCellAnchor(m_slots[i].position);
            object->SetPos(at.x, at.y);
            // An empty marker rests over the officers button: hidden, it
            // takes none of its clicks.
            object->SetZ(m_slots[i].officer ? kMarkerDepth : -1);
        }
    }
    InvalidateAll();
    UnlockUpdate();
}

int COrderShutsujinDlg::MarkerAt(POINT at) const
{
    // Finds the topmost marker with a valid officer under the point, or -1. At equal depth the
    // lower index wins, since only a greater depth replaces a hit.
    int found = -1;
    LONG depth = 0;
    for (int i = 0; i < kMaxOfficers; ++i) {
        const CShutsujinJinkeiKoma& marker = m_markers[i];
        CVisualObject* object = const_cast<COrderShutsujinDlg*>(this)->GetControlObject(kFirstMarker + i);
        if (!object || !IsGameObjectValid(marker.GetOfficer()))
            continue;
        // The hit test takes coordinates relative to the marker: a point at x 310 over a marker at
        // x 300 is tested as 10.
        if (!marker.HitTest(at.x - object->m_x, at.y - object->m_y))
            continue;
        if (found < 0 || object->m_z > depth) {
            found = i;
            depth = object->m_z;
        }
    }
    return found;
}

void COrderShutsujinDlg::HideTip()
{
    // Called on nearly every mouse action, so it returns early when there is nothing to hide.
    if (!m_tipShown)
        return;
    m_tipShown = false;
    if (m_tipObject) {
        LockUpdate();
        // Marked for redrawing before it is hidden, so the area it covered gets repainted.
        m_tipObject->Invalidate();
        m_tipObject->SetZ(-1);
        UnlockUpdate();
    }
}

void COrderShutsujinDlg::ShowTip(const CPersonData* officer, POINT at)
{
    CHeihouList tactics;
    // The same filter as in OnLButtonDblClk, so the number shown is the number of tactics offered
    // there.
    const int count = const_cast<CPersonData*>(officer)->GetUsableHeihouList(tactics, IsBattleTactic);
    CString text;
    text.Format("武力%d、智力%d、兵法數%d", const_cast<CPersonData*>(officer)->GetParam(28),
        const_cast<CPersonData*>(officer)->GetParam(29), count);
    m_tip.SetText(text);
    m_tipShown = true;
    ++m_tipShows;
    if (m_tipObject) {
        LockUpdate();
        // Invalidated once at the old place and once more after the move, so both areas are
        // redrawn.
        m_tipObject->Invalidate();
        m_tipObject->SetPos(at.x + kTipOffset.x, at.y + kTipOffset.y);
        m_tipObject->SetZ(kTipDepth);
        m_tipObject->Invalidate();
        UnlockUpdate();
    }
}

int COrderShutsujinDlg::DraggedMarker() const
{
    // One marker at most is dragged, because OnLButtonDown clears all the flags before it sets
    // one. -1 means no drag is going on.
    for (int i = 0; i < kMaxOfficers; ++i)
        if (m_markers[i].m_dragging)
            return i;
    return -1;
}

void COrderShutsujinDlg::OnLButtonDown(UINT, POINT point)
{
    HideTip();
    const int i = MarkerAt(point);
    if (i < 0)
        return;
    // Ends a drag whose button release never arrived, which would otherwise leave two markers
    // dragging.
    for (CShutsujinJinkeiKoma& marker : m_markers)
        marker.m_dragging = false;
    CShutsujinJinkeiKoma& marker = m_markers[i];
    CVisualObject* object = GetControlObject(kFirstMarker + i);
    if (!object)
        return;
    // Where inside the marker it was gripped: a click at (310, 220) on a marker at (300, 200)
    // gives (10, 20). OnMouseMove subtracts this, so the marker does not jump under the pointer.
    marker.m_grab = {point.x - object->m_x, point.y - object->m_y};
    marker.m_dragging = true;
    // OnLButtonUp puts this depth back after the marker has been lifted above the others.
    marker.m_savedDepth = object->m_z;
    LockUpdate();
    object->SetZ(kDraggedDepth);
    const int slot = SlotOfOfficer(marker.GetOfficer());
    if (slot >= 0 && m_slots[slot].position < kBoardCells)
        m_cells[m_slots[slot].position].SetState(CShutsujinJinkeiBase::kDropTarget);
    InvalidateAll();
    UnlockUpdate();
}

void COrderShutsujinDlg::OnMouseMove(UINT flags, POINT point)
{
    const int before = m_hoveredMarker;
    // Found anew on each move; the previous value is kept in before to tell entering a marker from
    // staying on it.
    m_hoveredMarker = -1;
    bool changed = false;
    for (int i = 0; i < kMaxOfficers; ++i) {
        CShutsujinJinkeiKoma& marker = m_markers[i];
        const bool was = marker.m_hovered;
        marker.m_hovered = false;
        CVisualObject* object = GetControlObject(kFirstMarker + i);
        if (!object)
            continue;
        if (marker.m_dragging) {
            LockUpdate();
            object->Invalidate();
            object->SetPos(point.x - marker.m_grab.x, point.y - marker.m_grab.y);
            if (IsGameObjectValid(m_formation)) {
                // Removes the highlight of the cell that was the target at the previous move.
                ResetCellStates();
                const RECT mine {object->m_x, object->m_y, object->m_x + CShutsujinJinkeiKoma::kWidth,
                    object->m_y + CShutsujinJinkeiKoma::kHeight};
                int best = -1;
                LONG bestArea = 0;
                // Only the cells of the formation's members can be a target. Of those the marker
                // overlaps, the one with the largest common area wins.
                for (int s = 0; s < kMaxOfficers; ++s) {
                    const int position = m_formation->GetMemberPosition(s);
                    if (position < 0 || position >= kBoardCells)
                        continue;
                    const RECT cell = GetCellRect(position);
                    // Width of the overlap: a marker from 300 to 360 and a cell from 340 to 420
                    // share 360 - 340 = 20. It is zero or negative when they do not meet, hence
                    // the test of both sides before multiplying.
                    const LONG w = std::min(mine.right, cell.right) - std::max(mine.left, cell.left);
                    const LONG h = std::min(mine.bottom, cell.bottom) - std::max(mine.top, cell.top);
                    if (w > 0 && h > 0 && w * h > bestArea) {
                        best = position;
                        bestArea = w * h;
                    }
                }
                const int slot = SlotOfOfficer(marker.GetOfficer());
                // Away from all member cells the target is the officer's own position, so that
                // letting go there returns him to his cell.
                marker.m_targetPosition = best >= 0 ? best : slot >= 0 ? m_slots[slot].position : kBoardNoPosition;
                if (best >= 0)
                    m_cells[best].SetState(CShutsujinJinkeiBase::kDropTarget);
            }
            InvalidateAll();
            UnlockUpdate();
            // While one marker is dragged the others get no hover state and no tip is shown.
            return;
        }
        if (IsGameObjectValid(marker.GetOfficer()) && marker.HitTest(point.x - object->m_x, point.y - object->m_y)) {
            marker.m_hovered = true;
            if (m_hoveredMarker < 0)
                m_hoveredMarker = i;
        }
        changed = changed || was != marker.m_hovered;
    }
    const int under = MarkerAt(point);
    const bool held = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    // The tip appears when the pointer enters a marker with no button held. Moving on within the
    // same marker runs neither branch, so the tip stays where it first appeared.
    if (!held && under >= 0 && m_markers[under].m_hovered && under != before)
        ShowTip(m_markers[under].GetOfficer(), point);
    else if (held || under < 0 || under != before)
        HideTip();
    // Redraws only when some marker gained or lost its hover state, not on each mouse move.
    if (changed) {
        LockUpdate();
        InvalidateAll();
        UnlockUpdate();
    }
}

void COrderShutsujinDlg::SlideMarkers(int dragged, POINT to, int other, POINT otherTo)
{
    CVisualObject* object = GetControlObject(kFirstMarker + dragged);
    // An index of -1 means that the target slot is empty and only the dragged marker moves.
    CVisualObject* second = other >= 0 ? GetControlObject(kFirstMarker + other) : nullptr;
    if (!object)
        return;
    const POINT start {object->m_x, object->m_y};
    const POINT otherStart = second ? POINT {second->m_x, second->m_y} : POINT {0, 0};
    const LONG otherDepth = second ? second->m_z : 0;
    // One step below the dragged marker, so that the displaced one passes underneath it.
    if (second)
        second->SetZ(object->m_z - 1);
    for (int frame = 0; frame < kSlideFrames; ++frame) {
        LockUpdate();
        object->Invalidate();
        // Frames 0, 1 and 2 cover none, one third and two thirds of the way: from 100 to 400 the
        // marker stands at 100, 200 and 300. The last step is left to LayOutBoard, which
        // OnLButtonUp calls afterwards. Multiplying before dividing avoids losing the fraction,
        // which would be 0 in integers.
        object->SetPos(start.x + (to.x - start.x) * frame / kSlideFrames, start.y + (to.y - start.y) * frame / kSlideFrames);
        object->Invalidate();
        if (second) {
            second->Invalidate();
            second->SetPos(otherStart.x + (otherTo.x - otherStart.x) * frame / kSlideFrames,
                otherStart.y + (otherTo.y - otherStart.y) * frame / kSlideFrames);
            second->Invalidate();
        }
        UnlockUpdate();
    }
    if (second)
        second->SetZ(otherDepth);
}

void COrderShutsujinDlg::OnLButtonUp(UINT, POINT)
{
    const int i = DraggedMarker();
    if (i < 0)
        return;
    HideTip();
    CShutsujinJinkeiKoma& marker = m_markers[i];
    ResetCellStates();
    for (CShutsujinJinkeiKoma& each : m_markers)
        each.m_dragging = false;
    // Read before LayOutBoard resets the markers and hands them out again by slot.
    CPersonData* officer = marker.GetOfficer();
    const int source = SlotOfOfficer(officer);
    const int target = marker.m_targetPosition;
    int destination = 0;
    // Looks up the slot that owns the target position.
    for (int s = 0; s < kMaxOfficers; ++s)
        if (m_slots[s].position == target) {
            destination = s;
            break;
        }
    // A swap needs a placed officer and a target on the board other than his own cell; otherwise
    // LayOutBoard below simply brings the marker home.
    if (source >= 0 && target != kBoardNoPosition && target != m_slots[source].position) {
        const POINT to = GetCellAnchor(m_slots[destination].position);
        if (m_slots[destination].officer)
            SlideMarkers(i, to, destination, GetCellAnchor(m_slots[source].position));
        else
            SlideMarkers(i, to, -1, {});
        // Only the officers change places, while the positions stay with the slots. With an empty
        // destination this is a plain move.
        std::swap(m_slots[source].officer, m_slots[destination].officer);
    }
    if (CVisualObject* object = GetControlObject(kFirstMarker + i))
        object->SetZ(marker.m_savedDepth);
    LayOutBoard();
    // The officer may now be shown by another marker: if A from slot 0 was dropped on C in slot 2,
    // marker 2 shows A and marker 0 shows C. The hover state follows A to marker 2, which lies
    // under the pointer.
    const int now = SlotOfOfficer(officer);
    if (now >= 0)
        m_markers[now].m_hovered = true;
    m_hoveredMarker = now;
}

void COrderShutsujinDlg::OnLButtonDblClk(UINT, POINT point)
{
    const int i = MarkerAt(point);
    if (i < 0)
        return;
    CPersonData* officer = m_markers[i].GetOfficer();
    if (!IsGameObjectValid(officer))
        return;
    CHeihouList tactics;
    // Without a usable field tactic there is nothing to offer, so the double click has no effect.
    if (officer->GetUsableHeihouList(tactics, IsBattleTactic) <= 0)
        return;
    HideTip();
    tactics.SortByParam(0, 1);
    CHeihouData* chosen = nullptr;
    // The choice is stored only in the officer's work value, from which OnOK takes it; a cancelled
    // selection leaves the former tactic.
    if (SelectTactic(chosen, tactics, kTacticTitle))
        officer->SetWorkValue(MarkWordOfTactic(chosen));
    LockUpdate();
    InvalidateAll();
    UnlockUpdate();
}

BOOL COrderShutsujinDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Computed for all messages, but a pointer position only for the mouse messages handled below.
    const POINT point {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        break;
    // The dragging state is read before the move is handled. In that case the message ends here
    // with result 0 and the base class does not see it.
    case WM_MOUSEMOVE: {
        // A dragged marker takes the whole move.
        const bool dragging = DraggedMarker() >= 0;
        OnMouseMove(flags, point);
        if (dragging) {
            *result = 0;
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        break;
    // Windows sends down, up, double click, up. The last release finds no dragged marker, so
    // OnLButtonUp returns at once.
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        break;
    default:
        break;
    }
    // Apart from a drag move, the mouse messages handled above also go on to the base class.
    return COrderPersonDlg::OnWndMsg(message, wParam, lParam, result);
}

/*
 * Edits a transport plan: one leader and a number of troops taken from m_facility. The constructor
 * copies the candidates and the plan and restores an earlier choice; SetupChoices sets the first
 * troop limit and may fill in a sole candidate. The two choice buttons arrive through OnCommand,
 * which changes m_leader, m_troops and m_troopMaximum, and UpdatePreview shows these and enables
 * the buttons to match. The plan itself is rewritten only in OnOK, just before the base dialog's
 * handling.
 */
#include "orders/person/OrderYusouDlg.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "orders/person/OrderShutsujinDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderYusouDlg, CPersonnelDlg)

namespace {

constexpr DWORD kDialogNumber = 212;
constexpr int kLeaderHint = 8168;
constexpr int kTroopsHint = 8169;
constexpr int kCancelHint = 8172;
constexpr int kNoLeader = 8037;
constexpr int kNoTroops = 8157;
// The leader chooser's order: parameter 84 x 1024 + parameter 27, largest first.
constexpr int kRankParam = 84;
constexpr int kSecondRankParam = 27;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, 1100, 0, 0, 256, 32),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1000, 0, 48, 104, 40, "執行武將"),
        MakeGameControl(kKindCardItem, kOrderStillFlags, 2200, 104, 48, 0, 0),
        MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1107, 312, 48, 48, 24, "爵位"),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1111, 368, 48, 80, 24),
        MakeGameControl(kKindParamPlateText, kOrderStillFlags, 1108, 312, 80, 48, 24, "指揮"),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1112, 368, 80, 56, 24),
        MakeGameControl(kKindPartsButton, kOrderButtonFlags, 1001, 0, 176, 104, 40, "士兵"),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1113, 104, 176, 120, 32),
        MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, 1101, 0, 216, 96, 32, "士氣"),
        MakeGameControl(kKindOrderValuePlate, kOrderStillFlags, 1114, 104, 216, 40, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, 2600, 0, 40, 448, COrderDlgSeparator::kHeight),
    };
    static OrderDialogLayout layout {kDialogNumber, "COrderYusouDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {288, 256, 736, 512}};
    return layout;
}

int RankKey(CPersonData* person)
{
    // With parameter 84 at 3 and parameter 27 at 90 the key is 3162; with 2 and 100 it is 2148.
    // Parameter 27 only breaks ties while it stays below 1024. The person must not be null.
    return person->GetParam(kRankParam) * 1024 + person->GetParam(kSecondRankParam);
}

// Largest key first; equal keys keep their order.
void SortByRankKey(CPersonList& persons)
{
    // The list is copied to a vector, sorted there and refilled. Entries that are not persons are
    // dropped on the way, so RankKey gets no null.
    std::vector<CPersonData*> sorted;
    for (CGameDataList::Position pos = persons.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            sorted.push_back(person);
    std::stable_sort(
        sorted.begin(), sorted.end(), [](CPersonData* a, CPersonData* b) { return RankKey(a) > RankKey(b); });
    persons.RemoveAll();
    for (CPersonData* person : sorted)
        persons.Add(person);
}

} // namespace

COrderYusouDlg::COrderYusouDlg(
    CChiikiBuildingData* facility, const CGameDataList& candidates, const CHoushinKetteiData& plan)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
    , m_facility(facility)
{
    // Both copies must be made before RestoreFromPlan, which reads m_plan and not the argument.
    m_candidates.CopyFrom(candidates);
    m_plan.CopyMain(plan);
    RestoreFromPlan();
}

COrderYusouDlg::~COrderYusouDlg()
{
    CloseBeforeMembersGo();
}

void COrderYusouDlg::RestoreFromPlan()
{
    // An empty plan leaves leader and troops as they are. Otherwise the first officer is the
    // leader, and the stored number is kept instead of being reset to the maximum.
    if (m_plan.officers.IsEmpty())
        return;
    m_leader = DowncastGameObject<CPersonData>(m_plan.officers.GetHead());
    m_troops = m_plan.troops;
}

int COrderYusouDlg::FacilityTroops() const
{
    return IsGameObjectValid(m_facility) ? m_facility->GetTroops() : 0;
}

void COrderYusouDlg::SetLeader(CPersonData* leader)
{
    m_leader = leader;
    ResetTroops();
}

void COrderYusouDlg::ResetTroops()
{
    // Number and maximum start out equal. A leader with a limit of 8000 at a facility with 5000
    // troops gets 5000 for both; without a leader both are 0.
    m_troops = m_troopMaximum = m_leader ? std::min(m_leader->GetMaxTroops(), FacilityTroops()) : 0;
}

void COrderYusouDlg::ChooseLeader()
{
    if (m_candidates.IsEmpty())
        return;
    SortByRankKey(m_candidates);
    // Starts as null, so a cancelled choice changes nothing. Picking the same leader again still
    // goes through SetLeader and puts the troops back to the maximum.
    CPersonData* chosen = nullptr;
    if (SelectPerson(chosen, m_candidates, kNoLeader, &kPersonPageTransport) && chosen)
        SetLeader(chosen);
}

void COrderYusouDlg::ChooseTroops()
{
    int troops = m_troops;
    // Works on a copy, so m_troops changes only when the number is accepted. The inner max keeps
    // the upper bound at 1 or more, because std::clamp requires the low bound not to exceed the
    // high one.
    if (AskSoldiers(*this, m_troopMaximum, troops))
        m_troops = std::clamp(troops, 1, std::max(1, m_troopMaximum));
}

bool COrderYusouDlg::MayExecute() const
{
    // The upper test also covers a restored plan: 6000 stored troops are refused if the facility
    // now has 5000.
    return m_leader && m_troops > 0 && m_troops <= m_troopMaximum;
}

CDIB* COrderYusouDlg::GetControlPicture(int id)
{
    switch (id) {
    case kLeaderButton:
    case kTroopsButton:
        return &m_buttons[id - kLeaderButton];
    case kTitle:
        return &m_titlePlate;
    case 1101:
        return &m_moraleCaption;
    case 1107:
    case 1108:
        return &m_heads[id - 1107];
    case kCard:
        return &m_card;
    case 2600:
        return &m_separator;
    default:
        // The value plates are one array indexed by distance from kTitleValue, so their ids must
        // stay consecutive and in the array's order.
        if (id >= kTitleValue && id <= kMoraleValue)
            return &m_values[id - kTitleValue];
        return CPersonnelDlg::GetControlPicture(id);
    }
}

void COrderYusouDlg::SetupChoices()
{
    CString title;
    title.Format("執行設施　%s", IsGameObjectValid(m_facility) ? static_cast<LPCSTR>(m_facility->GetFullName()) : "");
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_titlePlate.Create(title, GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    // Until another leader is chosen the facility's troops bound the number.
    m_troopMaximum = FacilityTroops();
    CString morale;
    morale.Format("%3d", IsGameObjectValid(m_facility) ? m_facility->GetMorale() : 0);
    SetValueText(kMoraleValue, morale);
    // Must follow the line that sets m_troopMaximum to the facility's troops, since SetLeader
    // narrows that to the leader's own limit. A leader restored from the plan is left alone, and
    // so is his number.
    if (!m_leader && m_candidates.GetCount() == 1)
        SetLeader(DowncastGameObject<CPersonData>(m_candidates.GetHead()));
    // With one candidate or none there is nothing to choose between.
    EnableControl(kLeaderButton, m_candidates.GetCount() >= 2);
}

BOOL COrderYusouDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    // The low word of wParam is the control's id. Other commands go to the base dialog before the
    // refresher is created.
    if (id != kLeaderButton && id != kTroopsButton)
        return CPersonnelDlg::OnCommand(wParam, lParam);
    // Declared before the choice and alive until the handler returns, so its scope spans the whole
    // change.
    PreviewRefresher refresh(this);
    if (id == kLeaderButton)
        ChooseLeader();
    else
        ChooseTroops();
    return TRUE;
}

void COrderYusouDlg::UpdatePreview(bool)
{
    m_card.SetGameObject(m_leader);
    CString title;
    CString limit;
    if (m_leader) {
        CShakuiData* shakui = m_leader->GetShakuiData();
        // A leader without a valid title record shows 無; with no leader the plate stays empty.
        title = IsGameObjectValid(shakui) ? shakui->GetName() : "無";
        limit.Format("%5d", m_leader->GetMaxTroops());
    }
    SetValueText(kTitleValue, title);
    SetValueText(kLimitValue, limit);
    CString troops;
    // Zero troops leave the left side blank, as in "   /5000". The right side is the facility's
    // stock, not the leader's limit, which has its own plate.
    if (m_troops <= 0)
        troops.Format("   /%d", FacilityTroops());
    else
        troops.Format("%d/%d", m_troops, FacilityTroops());
    SetValueText(kTroopsValue, troops);
    EnableControl(kTroopsButton, m_leader != nullptr);
    EnableControl(kOrderExecuteId, MayExecute());
}

void COrderYusouDlg::OnTick()
{
    SetButtonExplanations(kLeaderButton, kLeaderHint, kExplanation);
    SetButtonExplanations(kTroopsButton, kTroopsHint, m_leader ? kExplanation : kNoLeader);
    // The leader is tested first, so with both missing the player is told to choose a leader; the
    // troops message appears once one is set.
    int refused = kExplanation;
    if (!m_leader)
        refused = kNoLeader;
    else if (m_troops <= 0)
        refused = kNoTroops;
    SetButtonExplanations(kOrderExecuteId, kExplanation, refused);
    SetButtonExplanations(kOrderCancelId, kCancelHint, kExplanation);
}

void COrderYusouDlg::OnOK()
{
    // Emptied first, so the plan ends up with the chosen leader alone and no officer from an
    // earlier version of the order.
    m_plan.officers.RemoveAll();
    if (m_leader)
        m_plan.officers.Add(m_leader);
    m_plan.troops = m_troops;
    m_plan.formation = GetJinkeiByIndex(kLandFormation);
    m_plan.SetOfficerPosition(m_leader, kCentreCell);
    m_plan.secondFormation = GetJinkeiByIndex(kWaterFormation);
    // Called last, so the plan is complete when the base dialog handles the confirmation.
    CPersonnelDlg::OnOK();
}

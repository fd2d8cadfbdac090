/*
 * Collects a destination facility and a group of officers for a move, and shows the travel time
 * between them. The target button sets m_target, while the officers' button and paging go through
 * the base class, which works on m_chosen. UpdatePreview rebuilds the texts from both and enables
 * 執行 once both are present. On OK, MovesRulerIntoLastStand decides whether the player must confirm
 * first, and then m_target is copied to m_resultTarget.
 */
#include "orders/person/OrderIdouDlg.h"

#include <iterator>

#include "game/display/DisplayRequests.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderIdouDlg, CPagedPersonsDlg)

namespace {

constexpr int kOfficersPrompt = 8037;
constexpr int kTargetPrompt = 8180;
constexpr int kQuestionStyle = 170;
constexpr int kSeparatorId = 2600;
constexpr int kOfficersPerPage = 5;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, COrderIdouDlg::kTitle, 0, 0, 256, 32),
        MakeGameControl(kKindOrderValuePlate + 1, kPersonnelPlateFlags, COrderIdouDlg::kTravelText, 256, 0, 152, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, kSeparatorId, 0, 40, 416, COrderDlgSeparator::kHeight),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COrderIdouDlg::kTargetButton, 0, 48, 104, 40, "目標設施"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderIdouDlg::kTargetText, 104, 48, 144, 32),
        MakeGameControl(
            kKindPartsButton, kPersonnelButtonFlags, COrderIdouDlg::kOfficersButton, 0, 88, 104, 40, "執行武將"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, COrderIdouDlg::kTableId, 104, 88, 296, 144),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, COrderIdouDlg::kCardId, 192, 96, 0, 0),
        MakeGameControl(kKindOrderPictureButton, kPersonnelButtonFlags, COrderIdouDlg::kPreviousButton, 104, 240, 0, 0),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderIdouDlg::kPageText, 160, 244, 56, 24),
        MakeGameControl(kKindOrderPictureButton + 1, kPersonnelButtonFlags, COrderIdouDlg::kNextButton, 220, 240, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1104, 288, 244, 48, 24, "武將"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, COrderIdouDlg::kCountText, 344, 244, 56, 24),
    };
    static OrderDialogLayout layout {223, "COrderIdouDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 248, 720, 520}};
    return layout;
}

CForceData* CorpsOf(CGameData* record)
{
    // Turns an invalid corps into null, so callers can compare corps by pointer and need just a
    // null test.
    CForceData* corps = record ? record->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps : nullptr;
}

} // namespace

int COrderIdouDlg::KeyTargetFacility(CListBlock* block)
{
    auto* facility = GetListElement<CChiikiBuildingData>(block);
    if (!facility)
        return 0;
    const int corps = CorpsOf(facility) ? facility->GetParam(25) * 1048576 : 0;
    const int city = DowncastGameObject<CCityData>(facility) ? facility->GetParam(27) * 1024 : 0;
    // Packs three sort levels into one number: parameter 25 for a facility with a corps, parameter
    // 27 for a city, then the lower index first. With 3, 2 and index 10 the key is 3145728 + 2048
    // - 10 + 250 = 3148016. The 250 keeps the last part positive for indexes below 250. Parameter
    // 25 must stay under 2048, or the product overflows an int.
    return corps + city - facility->GetIndex() + 250;
}

int COrderIdouDlg::KeyMovingOfficer(CListBlock* block)
{
    auto* person = GetListElement<CPersonData>(block);
    if (!person)
        return 0;
    // The levels stay apart as long as the four abilities add up to less than 1024 and parameter
    // 83 is below 1023. For example, 1, 5 and abilities of 80, 70, 60 and 50 give 1048576 + 5120 +
    // 260 = 1053956.
    return person->GetParam(22) * 1048576 + person->GetParam(83) * 1024 + person->GetParam(27) + person->GetParam(28)
        + person->GetParam(29) + person->GetParam(30);
}

COrderIdouDlg::COrderIdouDlg(const CChiikiBuildingList& facilities, const CPersonList& persons)
    : CPagedPersonsDlg(&Layout(), kCommandIndex, kExplanation, persons,
        {kPageText, 1104, kCountText, kOfficersButton, kPreviousButton, kOfficersPerPage})
{
    m_facilities.CopyFrom(facilities);
}

COrderIdouDlg::~COrderIdouDlg()
{
    // The title, plates, target button and separator are members whose addresses GetControlPicture
    // gives out, so this has to happen before they are destroyed.
    CloseBeforeMembersGo();
}

BOOL COrderIdouDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(LOWORD(wParam)) != kTargetButton)
        return CPagedPersonsDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    m_facilities.SortByKey(KeyTargetFacility, 0);
    // The selection works on a local of the more general map object type. m_target changes only
    // when the selection succeeds and the result really is a facility, so otherwise the earlier
    // target is kept.
    CMapObjectData* target = m_target;
    if (SelectFacilityTarget(this, target, m_facilities, kTargetPrompt, &kFacilityPageMove, 0, nullptr))
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(target))
            m_target = facility;
    return TRUE;
}

bool COrderIdouDlg::MovesRulerIntoLastStand() const
{
    bool ruler = false;
    for (CGameDataList::Position pos = m_chosen.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            ruler = ruler || person->GetStatus() == kPersonRuler;
    CForceData* corps = CorpsOf(m_target);
    // The ruler test comes first, and a ruler can be found only in a non-empty list, so GetHead is
    // not reached with nobody chosen. A move within the same corps never needs the question.
    if (!ruler || !corps || CorpsOf(m_chosen.GetHead()) == corps)
        return false;
    CListRefTest ofCorps(corps);
    CCityList cities;
    // The target already belongs to this corps, so if it is a city and the corps has just one, it
    // must be that city.
    if (cities.FillWhereWithArgs(&CCityList::IsOfCorps, &ofCorps) == 1 && DowncastGameObject<CCityData>(m_target))
        return true;
    CPersonList members;
    members.FillWhereWithArgs(&CPersonList::IsOfCorps, &ofCorps);
    for (CGameDataList::Position pos = members.GetHeadPosition(); pos;) {
        auto* person = static_cast<CPersonData*>(CGameDataList::GetNext(pos));
        // One serving member based elsewhere is enough to show that this is not the last stand.
        // Members who are not serving are ignored, and a corps with no serving members falls
        // through to true.
        if (person->IsServing() && person->GetBase() != m_target)
            return false;
    }
    return true;
}

void COrderIdouDlg::OnOK()
{
    if (MovesRulerIntoLastStand()) {
        CForceData* corps = CorpsOf(m_target);
        // The check above returns true only for a target with a valid corps, so corps is not null
        // here. Answering no returns before m_resultTarget is written and before the base class
        // OnOK runs.
        if (!GameAskYesNo(GetMessageText(kQuestion, 2, corps->GetLeader(), corps), kQuestionStyle))
            return;
    }
    m_resultTarget = m_target;
    CPagedPersonsDlg::OnOK();
}

CDIB* COrderIdouDlg::GetControlPicture(int id)
{
    switch (id) {
    case kTitle:
        return &m_title;
    case kTravelText:
        return &m_travelText;
    case kTargetText:
        return &m_targetText;
    case kTargetButton:
        return &m_targetButton;
    case kSeparatorId:
        return &m_separator;
    default:
        return CPagedPersonsDlg::GetControlPicture(id);
    }
}

bool COrderIdouDlg::ChoosePersons()
{
    // Sorts the candidates themselves, so their order stays changed after the list closes. Unlike
    // the reward dialog, no check function is passed, as this dialog has no cost to cover.
    m_candidates.SortByKey(KeyMovingOfficer, 0);
    return SelectPersons(m_chosen, m_candidates, m_candidates.GetCount(), kOfficersPrompt, &kPersonPageMove,
        CVornListDlg::kApplyMarkList);
}

void COrderIdouDlg::FillRow(int row, CPersonData* person)
{
    SetRowCell(0, row, person->GetFullName());
}

void COrderIdouDlg::SetupChoices()
{
    CChiikiBuildingData* base = GetListBase(m_candidates);
    CString title;
    // The cast gives both arms of the conditional the plain character pointer that %s needs;
    // without a valid base the name is left empty.
    title.Format("命令設施　%s　", IsGameObjectValid(base) ? static_cast<LPCSTR>(base->GetFullName()) : "");
    m_titleText = static_cast<LPCSTR>(title);
    // The plate grows with its text: 8 for each char plus 32 in all, so a title of 20 chars is 192
    // wide. GetLength counts chars, not characters, so a double-byte character adds 16.
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_title.Create(title, 8 * title.GetLength() + 32, GetControlHeight(*entry), -1, 1);
    // UpdatePreview disables the target button when there are fewer than two facilities, so a
    // single one has to be set here or the player could never reach 執行.
    if (m_facilities.GetCount() == 1)
        m_target = DowncastGameObject<CChiikiBuildingData>(m_facilities.GetHead());
    SetupChooser();
    // One separator makes two columns, and the second has no heading. It begins at 104 + 80 = 184,
    // which leaves room for the card at 192.
    SetupTable(2, {80}, {"武將"});
}

void COrderIdouDlg::UpdatePreview(bool)
{
    CChiikiBuildingData* base = GetListBase(m_candidates);
    CChiikiBuildingData* target = IsGameObjectValid(m_target) ? m_target : nullptr;
    CString travel("到達預定　　日");
    // The walk is measured from the candidates' base, not from the chosen officers, so the days
    // can be shown before anyone is picked. The number is padded to three places, and without a
    // base or a target the text keeps a blank in its place.
    if (IsGameObjectValid(base) && target)
        travel.Format("到達預定　%3d日　", GetTravelDays(base->GetMapPosition(), target->GetMapPosition()));
    SetValueText(kTravelText, travel);
    SetValueText(kTargetText, target ? static_cast<LPCSTR>(target->GetFullName()) : "");
    ShowChosenPage();
    EnableControl(kTargetButton, m_facilities.GetCount() >= 2);
    EnableControl(kOfficersButton, m_candidates.GetCount() >= 2);
    // Both halves of the order are required: at least one officer and a target that is still
    // valid.
    EnableControl(kOrderExecuteId, !m_chosen.IsEmpty() && target);
}

void COrderIdouDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8177, kExplanation);
    SetButtonExplanations(kOfficersButton, 8168, kExplanation);
    // Names one missing thing at a time, the target before the officers, and falls back to the
    // general explanation when both are set.
    const int why = !m_target ? kTargetPrompt : m_chosen.IsEmpty() ? kOfficersPrompt : kExplanation;
    SetButtonExplanations(kOrderExecuteId, 8216, why);
    SetButtonExplanations(kOrderCancelId, 8172, 8172);
}

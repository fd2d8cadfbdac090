#include "orders/person/OrderHoubiDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderHoubiDlg, CPersonnelDlg)

namespace {

constexpr int kPrompt = 8038;
constexpr int kLoyaltyParam = 81;
constexpr int kTableId = 2560;
constexpr int kNameWidth = 80;
constexpr int kLoyaltyWidth = 144;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 0, 104, 40, "對象武將"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, kTableId, 104, 0, 360, 244),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, 2200, 256, 8, 0, 0),
        MakeGameControl(kKindOrderPictureButton, kPersonnelButtonFlags, 1001, 104, 248, 0, 0),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1100, 160, 254, 56, 24),
        MakeGameControl(kKindOrderPictureButton + 1, kPersonnelButtonFlags, 1002, 218, 248, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1101, 288, 254, 48, 24, "武將"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1102, 344, 254, 56, 24),
        MakeGameControl(kKindOrderCaptionPlate, kPersonnelPlateFlags, 1103, 0, 304, 96, 32, "資金"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1104, 104, 304, 112, 32),
    };
    static OrderDialogLayout layout {217, "COrderHoubiDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {280, 216, 744, 552}};
    return layout;
}

int FundsOf(CGameData* person)
{
    auto* officer = DowncastGameObject<CPersonData>(person);
    CForceData* force = officer ? officer->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force->GetFunds() : -1;
}

} // namespace

int COrderHoubiDlg::CanAffordReward(const CGameDataList& selection)
{
    if (selection.IsEmpty())
        return 1;
    const int funds = FundsOf(selection.GetHead());
    return funds >= 0 && funds < kCostPerOfficer * selection.GetCount() ? 0 : 1;
}

COrderHoubiDlg::COrderHoubiDlg(const CPersonList& candidates)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
{
    m_candidates.CopyFrom(candidates);
}

COrderHoubiDlg::~COrderHoubiDlg()
{
    CloseBeforeMembersGo();
}

BOOL COrderHoubiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    PreviewRefresher refresh(this);
    switch (static_cast<int>(LOWORD(wParam))) {
    case kChooseButton:
        m_candidates.SortByParam(kLoyaltyParam, 1);
        if (SelectPersons(m_chosen, m_candidates, m_candidates.GetCount(), kPrompt, &kPersonPageReward,
                CVornListDlg::kApplyMarkList, CanAffordReward))
            m_page = 0;
        return TRUE;
    case kPreviousPage:
        --m_page;
        return TRUE;
    case kNextPage:
        ++m_page;
        return TRUE;
    default:
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

void COrderHoubiDlg::OnOK()
{
    m_result.AddFrom(m_chosen);
    COrderDlg::OnOK();
}

CDIB* COrderHoubiDlg::GetControlPicture(int id)
{
    switch (id) {
    case kChooseButton:
        return &m_chooseButton;
    case kPreviousPage:
    case kNextPage:
        return &m_pageButtons[id - kPreviousPage];
    case kPageText:
        return &m_values[0];
    case 1101:
        return &m_officersLabel;
    case kCountText:
        return &m_values[1];
    case 1103:
        return &m_fundsCaption;
    case kCostText:
        return &m_values[2];
    case 2200:
        return &m_card;
    case kTableId:
        return &m_table;
    default:
        return COrderDlg::GetControlPicture(id);
    }
}

void COrderHoubiDlg::SetupChoices()
{
    EnableControl(kChooseButton, !m_candidates.IsEmpty());
    if (m_candidates.GetCount() == 1) {
        m_chosen.CopyFrom(m_candidates);
        EnableControl(kChooseButton, FALSE);
    }
    m_table.SetLayout(kRowsPerPage, 3);
    m_table.SetColumnBoundary(0, kNameWidth);
    m_table.SetColumnBoundary(1, kNameWidth + kLoyaltyWidth);
    m_table.SetHeader(0, "武將");
    m_table.SetHeader(1, "忠誠");
    m_table.SetColumnAlign(1, CVornParamTable::kCentred);
    m_table.SetHeaderShown(2, FALSE);
}

void COrderHoubiDlg::UpdatePreview(bool)
{
    m_table.ClearCells();
    m_rows.clear();
    const int count = m_chosen.GetCount();
    CString page, chosen, cost;
    if (count > 0) {
        m_chosen.SortByKey(CPersonList::KeyServiceLoyalty, 0);
        m_card.SetGameObject(m_chosen.GetHead());
        page.Format("%d/%d", m_page + 1, (count + kRowsPerPage - 1) / kRowsPerPage);
        cost.Format("%d/%d", count * kCostPerOfficer, FundsOf(m_chosen.GetHead()));
        EnableControl(kPreviousPage, m_page > 0);
        EnableControl(kNextPage, count > (m_page + 1) * kRowsPerPage);
        for (int i = m_page * kRowsPerPage; i < count && static_cast<int>(m_rows.size()) < kRowsPerPage; ++i) {
            auto* person = DowncastGameObject<CPersonData>(m_chosen.GetAtIndex(i));
            if (!person)
                continue;
            const int row = static_cast<int>(m_rows.size());
            m_table.SetCell(0, row, person->GetFullName());
            CString loyalty;
            person->GetParamText(kLoyaltyParam, loyalty);
            m_table.SetCell(1, row, loyalty);
            m_rows.push_back(person);
        }
        chosen.Format("%d名", count);
    } else {
        EnableControl(kPreviousPage, FALSE);
        EnableControl(kNextPage, FALSE);
        if (!m_candidates.IsEmpty())
            cost.Format("   /%d", FundsOf(m_candidates.GetHead()));
        m_card.SetGameObject(nullptr);
    }
    SetValueText(kPageText, page);
    SetValueText(kCountText, chosen);
    SetValueText(kCostText, cost);
    EnableControl(kOrderExecuteId, count > 0);
}

void COrderHoubiDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8174, kExplanation);
    SetButtonExplanations(kOrderExecuteId, -1, m_chosen.IsEmpty() ? kPrompt : 8202);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

/*
 * Gives the dialogs derived from it one way to choose a party of officers and show it.
 * SetupOfficers comes first, since it lays out the table that ShowChosen later fills;
 * ChooseOfficers changes the choice, and ShowChosen then brings table, card and button in line
 * with it. They share the candidate and chosen lists, and the ranking passed in by the leaf
 * decides the sort orders, the list page and the ability shown.
 */
#include "orders/person/OrderOfficersDlg.h"

#include <algorithm>

#include "panels/list/ListSelection.h"
#include "panels/list/VornListDlg.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderOfficersDlg, CPersonnelDlg)

namespace {

constexpr int kNameWidth = 80;
constexpr int kAbilityWidth = 144;
constexpr int kTableColumns = 3;

} // namespace

// The ranking is held by reference, so the leaf's object must outlive the dialog; the candidate
// list is copied.
COrderOfficersDlg::COrderOfficersDlg(OrderDialogLayout* layout, int commandIndex, int explanation,
    const OfficerRanking& ranking, const CPersonList& candidates)
    : CPersonnelDlg(layout, 0, commandIndex, explanation)
    , m_ranking(ranking)
{
    m_candidates.CopyFrom(candidates);
}

COrderOfficersDlg::~COrderOfficersDlg()
{
    // Must run in the body, while the table, card and buttons that GetControlPicture hands out by
    // address still exist.
    CloseBeforeMembersGo();
}

CPersonData* COrderOfficersDlg::First(const CGameDataList& list)
{
    auto* person = list.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(list.GetHead());
    return IsGameObjectValid(person) ? person : nullptr;
}

CForceData* COrderOfficersDlg::CorpsOf(const CGameDataList& list)
{
    CPersonData* first = First(list);
    CForceData* corps = first ? first->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps : nullptr;
}

CDIB* COrderOfficersDlg::GetControlPicture(int id)
{
    switch (id) {
    case kChooseButton:
        return &m_chooseButton;
    case kCard:
        return &m_card;
    case kTable:
        return &m_table;
    case kSeparator:
        return &m_separator;
    default:
        return COrderDlg::GetControlPicture(id);
    }
}

void COrderOfficersDlg::SetupOfficers(CVornCaptionPlateText& title)
{
    CChiikiBuildingData* base = GetListBase(m_candidates);
    CString text;
    text.Format("命令設施　%s　", base ? static_cast<LPCSTR>(base->GetFullName()) : "");
    if (const DialogControl* entry = FindControlEntry(kTitleCaption))
        title.Create(text, GetOrderTitleTabWidth(text.GetLength()), GetControlHeight(*entry), -1, 1);
    // ShowChosen turns the choose button off for a lone candidate, so he has to be chosen here.
    if (m_candidates.GetCount() == 1)
        m_chosen.CopyFrom(m_candidates);
    m_table.SetLayout(kMaxOfficers, kTableColumns);
    m_table.SetColumnBoundary(0, kNameWidth);
    m_table.SetColumnBoundary(1, kAbilityWidth);
    m_table.SetColumnAlign(0, CVornParamTable::kLeft);
    m_table.SetColumnAlign(1, CVornParamTable::kLeft);
    m_table.SetColumnAlign(2, CVornParamTable::kCentred);
    m_table.SetHeader(0, "武將");
    m_table.SetHeader(1, m_ranking.abilityName);
    m_table.SetHeaderShown(2, FALSE);
    m_table.ClearCells();
}

bool COrderOfficersDlg::ChooseOfficers(RowCheck check)
{
    m_candidates.SortByParam(m_ranking.param, 0);
    // The limit follows the candidates: three of them give a limit of 3, eight give 5. Without
    // confirmation the ranking sort is skipped and false comes back.
    if (!SelectPersons(m_chosen, m_candidates, std::min(kMaxOfficers, m_candidates.GetCount()), kPrompt,
            m_ranking.page, CVornListDlg::kApplyMarkList, check))
        return false;
    m_chosen.SortByKey(m_ranking.order, 0);
    return true;
}

void COrderOfficersDlg::ShowChosen()
{
    m_table.ClearCells();
    int row = 0;
    // The row advances only after a valid person is written, so a skipped entry leaves no gap in
    // the table.
    for (CGameDataList::Position pos = m_chosen.GetHeadPosition(); pos && row < kMaxOfficers;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(person))
            continue;
        m_table.SetCell(0, row, person->GetFullName());
        m_table.SetCell(1, row, FormatAbility(person, m_ranking.ability));
        ++row;
    }
    m_card.SetGameObject(First(m_chosen));
    EnableControl(kChooseButton, m_candidates.GetCount() > 1);
}

/*
 * Lets the player mark several persons to call to one destination and lists them with their travel
 * time. ChoosePersons orders m_candidates and has the selection written to m_chosen; UpdatePreview
 * shows a page of it, and FillRow works out each row from the person's base and m_destination.
 * SetupChoices writes the destination into the title once. This class supplies the title and
 * separator pictures and leaves the rest to CPagedPersonsDlg.
 */
#include "orders/person/OrderYobiyoseDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderYobiyoseDlg, CPagedPersonsDlg)

namespace {

constexpr int kPrompt = 8037;
constexpr int kGroupParam = 18;
constexpr int kOrderParam = 14;
constexpr int kSeparatorId = 2600;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, COrderYobiyoseDlg::kTitle, 0, 0, 256, 32),
        MakeGameControl(kKindOrderSeparator, kOrderStillFlags, kSeparatorId, 0, 40, 592, COrderDlgSeparator::kHeight),
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 48, 104, 40, "執行武將"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, COrderYobiyoseDlg::kTableId, 104, 48, 488, 244),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, 2200, 384, 56, 0, 0),
        MakeGameControl(kKindOrderPictureButton, kPersonnelButtonFlags, 1001, 104, 296, 0, 0),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1101, 160, 302, 56, 24),
        MakeGameControl(kKindOrderPictureButton + 1, kPersonnelButtonFlags, 1002, 218, 296, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1102, 288, 302, 48, 24, "武將"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1103, 344, 302, 56, 24),
    };
    // The edges give 808 - 216 = 592, which is both the separator's width and the table's right
    // edge, 104 + 488.
    static OrderDialogLayout layout {222, "COrderYobiyoseDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {216, 222, 808, 546}};
    return layout;
}

} // namespace

int GetSummonCandidateSortKey(CPersonData* person)
{
    // Parameter 18 decides first: 1 with parameter 14 at 5 gives 1048581, while 0 with parameter
    // 14 at 900 gives 900. This holds while parameter 14 stays from 0 to 1048575. A null person
    // gets 0.
    return person ? (person->GetParam(kGroupParam) << 20) + person->GetParam(kOrderParam) : 0;
}

COrderYobiyoseDlg::COrderYobiyoseDlg(const CPersonList& candidates, CChiikiBuildingData* destination)
    : CPagedPersonsDlg(&Layout(), kCommandIndex, kExplanation, candidates, {kPageText, 1102, kCountText})
    , m_destination(destination)
{
}

COrderYobiyoseDlg::~COrderYobiyoseDlg()
{
    CloseBeforeMembersGo();
}

CDIB* COrderYobiyoseDlg::GetControlPicture(int id)
{
    if (id == kTitle)
        return &m_title;
    if (id == kSeparatorId)
        return &m_separator;
    return CPagedPersonsDlg::GetControlPicture(id);
}

bool COrderYobiyoseDlg::ChoosePersons()
{
    m_candidates.SortByKey(RecordSortKey<CPersonData, GetSummonCandidateSortKey>, 0);
    return SelectPersons(m_chosen, m_candidates, m_candidates.GetCount(), kPrompt, &kPersonPageSummon,
        CVornListDlg::kApplyMarkList);
}

void COrderYobiyoseDlg::FillRow(int row, CPersonData* person)
{
    SetRowCell(0, row, person->GetFullName());
    CChiikiBuildingData* base = person->GetBase();
    CString where, days;
    // Without a valid base both cells stay empty; with a base but no valid destination only the
    // days do. The empty strings are still written, so a row keeps nothing from the person it
    // showed before.
    if (IsGameObjectValid(base)) {
        // The name with its kind, without the owning city that the full name
        // adds: a city would show its own name twice, and the column holds
        // no more than the name.
        where = base->GetNameWithKind();
        if (IsGameObjectValid(m_destination))
            days.Format("%d日", GetTravelDays(base->GetMapPosition(), m_destination->GetMapPosition()));
    }
    SetRowCell(1, row, where);
    SetRowCell(2, row, days);
}

void COrderYobiyoseDlg::SetupChoices()
{
    CString title;
    // The cast gives both branches one pointer type and passes %s a plain string. Text from
    // GetFullName is used before the statement ends, so a temporary lasts long enough.
    title.Format("命令設施　%s　",
        IsGameObjectValid(m_destination) ? static_cast<LPCSTR>(m_destination->GetFullName()) : "");
    // Kept apart from the picture, so GetTitleText works even if the layout has no title entry.
    m_titleText = static_cast<LPCSTR>(title);
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_title.Create(title, GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
    SetupChooser();
    SetupTable(4, {80, 176, 272}, {"武將", "所在", "到達預定"});
}

void COrderYobiyoseDlg::UpdatePreview(bool)
{
    // No sort here, unlike the candidates in ChoosePersons: the rows keep the order m_chosen
    // already has.
    ShowChosenPage();
}

void COrderYobiyoseDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8168, kExplanation);
    // The third argument changes with the selection: 8037 while nobody is chosen, 6064 afterwards.
    SetButtonExplanations(kOrderExecuteId, 8216, m_chosen.IsEmpty() ? kPrompt : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

/*
 * Lets the player mark several persons and shows them in a paged table. ChoosePersons orders
 * m_candidates and has the selection written to m_chosen; UpdatePreview sorts m_chosen and shows
 * its current page, for which FillRow supplies the cells of one row. The chooser, the table and
 * the paging come from CPagedPersonsDlg, which shares both lists with this class.
 */
#include "orders/person/OrderTsuihouDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderTsuihouDlg, CPagedPersonsDlg)

namespace {

constexpr int kPrompt = 8038;
constexpr int kStatusParam = 21;
constexpr int kForceParam = 15;
constexpr int kLoyaltyParam = 81;
constexpr int kCandidateGroupParam = 22;
constexpr int kFirstAbilityParam = 27; // 27..30 the four abilities

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 0, 104, 40, "對象武將"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, COrderTsuihouDlg::kTableId, 104, 0, 504, 244),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, 2200, 400, 8, 0, 0),
        MakeGameControl(kKindOrderPictureButton, kPersonnelButtonFlags, 1001, 104, 248, 0, 0),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1100, 160, 254, 56, 24),
        MakeGameControl(kKindOrderPictureButton + 1, kPersonnelButtonFlags, 1002, 218, 248, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1101, 288, 254, 48, 24, "武將"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1102, 344, 254, 56, 24),
    };
    static OrderDialogLayout layout {221, "COrderTsuihouDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {208, 238, 816, 530}};
    return layout;
}

} // namespace

int GetBanishListSortKey(CPersonData* person)
{
    // KeyServiceLoyalty takes a list block, so the person is wrapped in a local one that lives
    // only for this call.
    CListBlock block {person};
    return CPersonList::KeyServiceLoyalty(&block);
}

int GetBanishCandidateSortKey(CPersonData* person)
{
    if (!person)
        return 0;
    int abilities = 0;
    for (int param = kFirstAbilityParam; param < kFirstAbilityParam + 4; ++param)
        abilities += person->GetParam(param);
    // Parameter 22 outweighs the abilities, whose sum is subtracted so that an ascending sort puts
    // the strongest first. With parameter 22 at 1, a sum of 300 gives 1048576 - 300 + 1024 =
    // 1049300 and a sum of 200 gives 1049400; with it at 0, a sum of 300 gives 724.
    return (person->GetParam(kCandidateGroupParam) << 20) - abilities + 1024;
}

COrderTsuihouDlg::COrderTsuihouDlg(const CPersonList& candidates, CForceData*)
    : CPagedPersonsDlg(&Layout(), kCommandIndex, kExplanation, candidates, {kPageText, 1101, kCountText})
{
}

COrderTsuihouDlg::~COrderTsuihouDlg()
{
    CloseBeforeMembersGo();
}

bool COrderTsuihouDlg::ChoosePersons()
{
    m_candidates.SortByKey(RecordSortKey<CPersonData, GetBanishCandidateSortKey>, 1);
    // The limit passed is the whole candidate count, so the number marked is bounded only by the
    // list itself.
    return SelectPersons(m_chosen, m_candidates, m_candidates.GetCount(), kPrompt, &kPersonPageExile,
        CVornListDlg::kApplyMarkList);
}

void COrderTsuihouDlg::FillRow(int row, CPersonData* person)
{
    SetRowCell(0, row, person->GetFullName());
    int column = 1;
    // These fill columns 1 to 3 in this order, which has to match the headings in SetupChoices:
    // status, force, loyalty.
    for (int param : {kStatusParam, kForceParam, kLoyaltyParam}) {
        CString text;
        person->GetParamText(param, text);
        SetRowCell(column++, row, text);
    }
}

void COrderTsuihouDlg::SetupChoices()
{
    SetupChooser();
    SetupTable(5, {80, 144, 224, 288}, {"武將", "身分", "勢力", "忠誠"});
}

void COrderTsuihouDlg::UpdatePreview(bool)
{
    // Those the force holds dearest first: serving, then the most loyal.
    m_chosen.SortByKey(RecordSortKey<CPersonData, GetBanishListSortKey>, 0);
    ShowChosenPage();
}

void COrderTsuihouDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8174, kExplanation);
    SetButtonExplanations(kOrderExecuteId, 8207, kPrompt);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

/*
 * Lets the player pick officers to reward and shows what that costs their force. ChoosePersons
 * fills m_chosen from the candidates, with CanAffordReward judging the selection by the funds of
 * its first person's force. UpdatePreview then sorts the chosen, shows the current page through
 * FillRow and writes the cost line. Paging and the chooser button come from the base class, which
 * also supplies the pictures of the controls not handled here.
 */
#include "orders/person/OrderHoubiDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderHoubiDlg, CPagedPersonsDlg)

namespace {

constexpr int kPrompt = 8038;
constexpr int kLoyaltyParam = 81;
// Where the loyalty column begins and ends: it ends before the card, which
// lies over the empty third column.
constexpr int kLoyaltyStart = 80;
constexpr int kLoyaltyEnd = 144;

OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 0, 104, 40, "對象武將"),
        MakeGameControl(kKindParamTable, kPersonnelPlateFlags, COrderHoubiDlg::kTableId, 104, 0, 360, 244),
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
    // Returns -1 when there is no officer or no valid force, which keeps that case apart from a
    // force whose funds are 0.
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
    // With funds of 250, three officers cost 300 and the answer is 0, a refusal; two cost 200 and
    // pass with 1. Funds exactly equal to the cost pass as well.
    return funds >= 0 && funds < kCostPerOfficer * selection.GetCount() ? 0 : 1;
}

COrderHoubiDlg::COrderHoubiDlg(const CPersonList& candidates)
    : CPagedPersonsDlg(&Layout(), kCommandIndex, kExplanation, candidates, {kPageText, 1101, kCountText})
{
}

COrderHoubiDlg::~COrderHoubiDlg()
{
    // Must run before m_fundsCaption and m_costText are destroyed, since GetControlPicture hands
    // out their addresses.
    CloseBeforeMembersGo();
}

bool COrderHoubiDlg::ChoosePersons()
{
    m_candidates.SortByParam(kLoyaltyParam, 1);
    // The limit equals the number of candidates, so the funds check is what really bounds the
    // selection.
    return SelectPersons(m_chosen, m_candidates, m_candidates.GetCount(), kPrompt, &kPersonPageReward,
        CVornListDlg::kApplyMarkList, CanAffordReward);
}

void COrderHoubiDlg::FillRow(int row, CPersonData* person)
{
    SetRowCell(0, row, person->GetFullName());
    CString loyalty;
    person->GetParamText(kLoyaltyParam, loyalty);
    SetRowCell(1, row, loyalty);
}

CDIB* COrderHoubiDlg::GetControlPicture(int id)
{
    switch (id) {
    case 1103:
        return &m_fundsCaption;
    case kCostText:
        return &m_costText;
    default:
        return CPagedPersonsDlg::GetControlPicture(id);
    }
}

void COrderHoubiDlg::SetupChoices()
{
    SetupChooser();
    // Two separators make three columns, and the third gets no heading. The table starts at 104,
    // so the loyalty column ends at 104 + 144 = 248, 8 short of the card at 256; widening the
    // column means moving the card.
    SetupTable(3, {kLoyaltyStart, kLoyaltyEnd}, {"武將", "忠誠"});
}

void COrderHoubiDlg::UpdatePreview(bool)
{
    // Sorting has to come before ShowChosenPage, because the order of m_chosen decides who falls
    // on which page.
    m_chosen.SortByKey(CPersonList::KeyServiceLoyalty, 0);
    ShowChosenPage();
    CString cost;
    // Three chosen officers and funds of 1200 give "300/1200". With nobody chosen the cost is left
    // blank and the funds are read from the first candidate instead; with no candidates either,
    // the text stays empty.
    if (!m_chosen.IsEmpty())
        cost.Format("%d/%d", m_chosen.GetCount() * kCostPerOfficer, FundsOf(m_chosen.GetHead()));
    else if (!m_candidates.IsEmpty())
        cost.Format("   /%d", FundsOf(m_candidates.GetHead()));
    SetValueText(kCostText, cost);
}

void COrderHoubiDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8174, kExplanation);
    SetButtonExplanations(kOrderExecuteId, -1, m_chosen.IsEmpty() ? kPrompt : 8202);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

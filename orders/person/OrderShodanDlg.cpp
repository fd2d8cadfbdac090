/*
 * Runs the choice of one person from a candidate list and shows his values before the order is
 * given. The constructor copies the candidates; SetupChoices settles the choice at once when there
 * is a single one, otherwise OnCommand lets the player pick into m_choice. UpdatePreview reads
 * m_choice and fills the plates, the card and the state of the execute button. Only OnOK moves
 * m_choice to m_result, so the result stays null after a cancel.
 */
#include "orders/person/OrderShodanDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(COrderShodanDlg, CPersonnelDlg)

namespace {

constexpr int kPrompt = 8038;
constexpr int kLoyaltyParam = 81;
constexpr DWORD kPlate = kPersonnelPlateFlags;
constexpr DWORD kButton = kPersonnelButtonFlags;

OrderDialogLayout& Layout()
{
    // Static because the layout below keeps a pointer to this array for as long as the program
    // runs.
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kButton, 1000, 0, 0, 104, 40, "對象武將"),
        MakeGameControl(kKindCardItem, kPlate, 2200, 104, 0, 0, 0),
        MakeGameControl(kKindParamPlateText, kPlate, 1100, 312, 0, 48, 24, "統率"),
        MakeGameControl(kKindOrderValuePlate, kPlate, 1105, 368, 0, 40, 24),
        MakeGameControl(kKindParamPlateText, kPlate, 1101, 312, 32, 48, 24, "武力"),
        MakeGameControl(kKindOrderValuePlate, kPlate, 1106, 368, 32, 40, 24),
        MakeGameControl(kKindParamPlateText, kPlate, 1102, 312, 64, 48, 24, "智力"),
        MakeGameControl(kKindOrderValuePlate, kPlate, 1107, 368, 64, 40, 24),
        MakeGameControl(kKindParamPlateText, kPlate, 1103, 312, 96, 48, 24, "政治"),
        MakeGameControl(kKindOrderValuePlate, kPlate, 1108, 368, 96, 40, 24),
        MakeGameControl(kKindParamPlateText, kPlate, 1104, 416, 0, 48, 24, "忠誠"),
        MakeGameControl(kKindOrderValuePlate, kPlate, 1109, 472, 0, 40, 24),
    };
    static OrderDialogLayout layout {220, "COrderShodanDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {252, 320, 772, 448}};
    return layout;
}

} // namespace

COrderShodanDlg::COrderShodanDlg(const CPersonList& candidates, CForceData*)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
{
    m_candidates.CopyFrom(candidates);
}

COrderShodanDlg::~COrderShodanDlg()
{
    // Has to happen in this body: the plates, card and button handed out by GetControlPicture are
    // members and are destroyed right after it.
    CloseBeforeMembersGo();
}

BOOL COrderShodanDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(LOWORD(wParam)) != kChooseButton)
        return COrderDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    m_candidates.SortByParam(kLoyaltyParam, 0);
    SelectPerson(m_choice, m_candidates, kPrompt, &kPersonPageExecute);
    return TRUE;
}

void COrderShodanDlg::OnOK()
{
    m_result = m_choice;
    GetGameProgress().SetTutorialFlag(kTutorialFlag, TRUE);
    COrderDlg::OnOK();
}

CDIB* COrderShodanDlg::GetControlPicture(int id)
{
    if (id == kChooseButton)
        return &m_chooseButton;
    if (id == 2200)
        return &m_card;
    // The ids run without gaps, so the offset is the array index: 1103 gives m_labels[3], and 1108
    // below gives m_values[3].
    if (id >= 1100 && id <= 1104)
        return &m_labels[id - 1100];
    if (id >= kFirstValue && id <= kLoyaltyValue)
        return &m_values[id - kFirstValue];
    return COrderDlg::GetControlPicture(id);
}

void COrderShodanDlg::SetupChoices()
{
    // With one candidate there is nothing to pick, so he is taken at once and the button stays
    // disabled.
    EnableControl(kChooseButton, m_candidates.GetCount() > 1);
    if (m_candidates.GetCount() == 1)
        m_choice = DowncastGameObject<CPersonData>(m_candidates.GetHead());
}

void COrderShodanDlg::UpdatePreview(bool)
{
    // An invalid choice counts as none, which blanks the loyalty and disables the execute button.
    CPersonData* chosen = IsGameObjectValid(m_choice) ? m_choice : nullptr;
    for (int ability = 0; ability < 4; ++ability)
        SetValueText(kFirstValue + ability, FormatAbility(chosen, ability));
    CString loyalty;
    if (chosen) {
        CString value;
        chosen->GetParamText(kLoyaltyParam, value);
        // Padded to three characters, so "95" becomes " 95".
        loyalty.Format("%3s", static_cast<LPCSTR>(value));
    }
    SetValueText(kLoyaltyValue, loyalty);
    m_card.SetGameObject(chosen);
    EnableControl(kOrderExecuteId, chosen != nullptr);
}

void COrderShodanDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8174, kExplanation);
    SetButtonExplanations(kOrderExecuteId, 8206, kPrompt);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

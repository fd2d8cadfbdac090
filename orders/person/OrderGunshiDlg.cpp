/*
 * Lets the player replace a force's strategist, showing the chosen officer beside the one in
 * office. Creation first works out both people from the candidates, then builds the controls. From
 * there m_choice drives everything: the choose button replaces it through a list, UpdatePreview
 * turns it into card, intelligence text and 執行 state, and OnOK copies it to m_result. m_strategist
 * is set once by Preselect and afterwards serves for comparison.
 */
#include "orders/person/OrderGunshiDlg.h"

#include <iterator>

#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COrderGunshiDlg, CPersonnelDlg)

namespace {

constexpr int kPrompt = 8050;
constexpr int kIntelligenceParam = 29;

OrderDialogLayout& Layout()
{
    // Both objects are static because the layout holds a pointer to the array and the dialog
    // receives the layout's address; locals would be gone once the function returns.
    static DialogControl controls[] = {
        MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, 1000, 0, 0, 104, 40, "對象武將"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, 2200, 104, 0, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1100, 312, 0, 48, 24, "智力"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1102, 368, 0, 40, 24),
        MakeGameControl(kKindOrderCaptionPlate, kPersonnelPlateFlags, 1104, 0, 128, 96, 32, "在任軍師"),
        MakeGameControl(kKindCardItem, kPersonnelPlateFlags, 2201, 104, 128, 0, 0),
        MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, 1101, 312, 128, 48, 24, "智力"),
        MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, 1103, 368, 128, 40, 24),
    };
    static OrderDialogLayout layout {215, "COrderGunshiDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {304, 256, 720, 512}};
    return layout;
}

} // namespace

COrderGunshiDlg::COrderGunshiDlg(const CPersonList& candidates)
    : CPersonnelDlg(&Layout(), 0, kCommandIndex, kExplanation)
{
    m_candidates.CopyFrom(candidates);
}

COrderGunshiDlg::~COrderGunshiDlg()
{
    // Called in this body because the button, plates and cards handed out by GetControlPicture are
    // members, and members are destroyed before the base destructor runs.
    CloseBeforeMembersGo();
}

int COrderGunshiDlg::CreateControls()
{
    Preselect();
    return CPersonnelDlg::CreateControls();
}

void COrderGunshiDlg::Preselect()
{
    // The first candidate's force stands for the whole list. With no candidates, no valid force or
    // no valid strategist, m_strategist ends up null and the office counts as vacant.
    auto* first = m_candidates.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_candidates.GetHead());
    CForceData* force = first ? first->GetForce() : nullptr;
    CPersonData* strategist = IsGameObjectValid(force) ? force->GetStrategist() : nullptr;
    m_strategist = IsGameObjectValid(strategist) ? strategist : nullptr;
    CPersonList others;
    for (CGameDataList::Position pos = m_candidates.GetHeadPosition(); pos;) {
        CGameData* candidate = CGameDataList::GetNext(pos);
        // He must be left out here: his intelligence equals his own, so the tie rule below could
        // preselect the man already in office.
        if (candidate != m_strategist)
            others.Add(candidate);
    }
    others.SortByParam(kIntelligenceParam, 0);
    for (CGameDataList::Position pos = others.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!person)
            continue;
        // Ties count as at least as intelligent.
        if (!m_strategist
            || person->GetAbility(kAbilityIntelligence) >= m_strategist->GetAbility(kAbilityIntelligence)) {
            // With 85 in office and others of 90, 85 and 70, the 90 is taken. If the best other
            // has 80, nobody passes, m_choice stays null and 執行 is disabled until the player
            // chooses.
            m_choice = person;
            return;
        }
    }
}

BOOL COrderGunshiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<int>(LOWORD(wParam)) != kChooseButton)
        return COrderDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    // The strategist in office is offered too.
    CPersonList offered;
    // Sorting a copy leaves the order of m_candidates as the constructor received it.
    offered.CopyFrom(m_candidates);
    offered.SortByParam(kIntelligenceParam, 0);
    SelectPerson(m_choice, offered, kPrompt, &kPersonPageStrategist);
    return TRUE;
}

void COrderGunshiDlg::OnOK()
{
    // m_choice may change many times while the dialog is open; m_result is written here alone, so
    // it stays null if OnOK never runs.
    m_result = m_choice;
    COrderDlg::OnOK();
}

CDIB* COrderGunshiDlg::GetControlPicture(int id)
{
    switch (id) {
    case kChooseButton:
        return &m_chooseButton;
    case 1100:
    case 1101:
        return &m_labels[id - 1100];
    case kChosenIntelligence:
    case kStrategistIntelligence:
        // The ids 1102 and 1103 become indexes 0 and 1, chosen officer first, matching the labels
        // 1100 and 1101.
        return &m_values[id - kChosenIntelligence];
    case 1104:
        return &m_caption;
    case 2200:
        return &m_chosenCard;
    case 2201:
        return &m_strategistCard;
    default:
        return COrderDlg::GetControlPicture(id);
    }
}

void COrderGunshiDlg::UpdatePreview(bool)
{
    CPersonData* chosen = IsGameObjectValid(m_choice) ? m_choice : nullptr;
    SetValueText(kChosenIntelligence, FormatAbility(chosen, kAbilityIntelligence));
    SetValueText(kStrategistIntelligence, FormatAbility(m_strategist, kAbilityIntelligence));
    m_chosenCard.SetGameObject(chosen);
    m_strategistCard.SetGameObject(m_strategist);
    EnableControl(kOrderExecuteId, chosen != nullptr);
}

void COrderGunshiDlg::OnTick()
{
    SetButtonExplanations(kChooseButton, 8174, 8200);
    SetButtonExplanations(kOrderExecuteId, 8201, kPrompt);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

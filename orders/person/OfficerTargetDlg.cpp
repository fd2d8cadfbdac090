/*
 * Lets the player pair one officer with one target and keeps that working pair apart from the
 * result. The buttons change the pair in OnCommand, which refreshes the preview and then lets the
 * strategist comment; OnOK alone copies the pair into the members read after closing. Derived
 * dialogs supply the target chooser and the executor behind the forecast. The officer list is a
 * private copy that also provides the base for the title and the day counts.
 */
#include "orders/person/OfficerTargetDlg.h"

#include <memory>

#include "commands/CommandExec.h"
#include "orders/base/SeveralOfficers.h"
#include "panels/list/ListSelection.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(COfficerTargetDlg, CPersonnelDlg)

namespace {

constexpr int kSeparatorId = 2600;

} // namespace

COfficerTargetDlg::COfficerTargetDlg(OrderDialogLayout* layout, int commandIndex, int explanation,
    const CPersonList& officers, const OfficerTargetTexts& texts)
    : CPersonnelDlg(layout, 0, commandIndex, explanation)
    , m_texts(texts)
{
    // Sorting reorders this copy, so the caller's list keeps its order.
    m_officers.CopyFrom(officers);
}

COfficerTargetDlg::~COfficerTargetDlg()
{
    // Has to happen in this destructor: once it ends, the buttons, texts and card are destroyed
    // and virtual calls no longer reach this class.
    CloseBeforeMembersGo();
}

BOOL COfficerTargetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    if (id != kTargetButton && id != kOfficerButton)
        return COrderDlg::OnCommand(wParam, lParam);
    PreviewRefresher refresh(this);
    // The choosers work on local copies, so leaving one without a choice returns with the pair
    // unchanged.
    CGameData* target = m_target;
    CPersonData* officer = m_officer;
    if (id == kTargetButton) {
        if (!ChooseTarget(target))
            return TRUE;
    } else {
        SortOfficers();
        if (!ChooseOrderOfficers(
                GetCommandIndex(), officer, m_officers, kOfficerPrompt, m_texts.officerPage, m_chosenOfficers))
            return TRUE;
    }
    // Compared before the members are overwritten. Choosing the same record again refreshes the
    // preview but brings no new comment.
    const bool changed = target != m_target || officer != m_officer;
    m_target = target;
    m_officer = officer;
    // The preview comes first, so the new pair is already in the dialog when the strategist speaks
    // of it.
    RefreshPreview();
    if (changed && IsGameObjectValid(m_officer) && IsGameObjectValid(m_target))
        ShowStrategistVerdict(m_officer, m_target);
    return TRUE;
}

void COfficerTargetDlg::OnOK()
{
    // The results are set before the base handler ends the dialog, so they are complete when the
    // caller reads them.
    m_resultOfficer = m_officer;
    m_resultTarget = m_target;
    HandOverOfficerChoice(m_chosenOfficers, m_resultOfficer, m_resultOfficers);
    COrderDlg::OnOK();
}

void COfficerTargetDlg::OnDialogShown()
{
    CPersonnelDlg::OnDialogShown();
    CPersonData* officer = GetOpeningAdviceOfficer();
    if (IsGameObjectValid(officer) && IsGameObjectValid(m_target))
        ShowStrategistVerdict(officer, m_target);
}

CDIB* COfficerTargetDlg::GetControlPicture(int id)
{
    switch (id) {
    case kTargetButton:
    case kOfficerButton:
        // The id is the index: 1000 gives 0 and 1001 gives 1, so the two button ids must stay
        // consecutive.
        return &m_buttons[id - kTargetButton];
    case kTitle:
        return &m_title;
    case kArrivalText:
        return &m_arrivalText;
    case kCardId:
        return &m_card;
    case kSeparatorId:
        return &m_separator;
    default:
        return CPersonnelDlg::GetControlPicture(id);
    }
}

void COfficerTargetDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, m_texts.targetButton, GetDefaultExplanation());
    SetButtonExplanations(kOfficerButton, 8168, GetDefaultExplanation());
    // The target is tested first, so with neither chosen the explanation asks for the target.
    const int why = !m_target ? m_texts.noTarget : !m_officer ? m_texts.noOfficer : m_texts.otherwise;
    SetButtonExplanations(kOrderExecuteId, m_texts.execute, why);
    SetButtonExplanations(kOrderCancelId, 8172, 8172);
}

void COfficerTargetDlg::ShowStrategistVerdict(CPersonData* officer, CGameData* target)
{
    // Building an executor refills the program's list of executing persons:
    // the advice leaves it as it was.
    CPersonList executing;
    executing.CopyFrom(GetExecutingPersons());
    {
        // The inner block destroys the executor before the saved list is put back, so nothing it
        // does while ending can alter the restored list.
        std::unique_ptr<CCommandExec> executor(MakeAdviceExecutor(officer, target));
        if (executor)
            executor->ShowForecast();
    }
    GetExecutingPersons().CopyFrom(executing);
}

void COfficerTargetDlg::SetupTitle()
{
    CChiikiBuildingData* base = GetListBase(m_officers);
    CString title;
    title.Format("命令設施　%s　", IsGameObjectValid(base) ? static_cast<LPCSTR>(base->GetFullName()) : "");
    m_titleText = static_cast<LPCSTR>(title);
    // A layout without a title control still gets its title text; only the picture is skipped.
    if (const DialogControl* entry = FindControlEntry(kTitle))
        m_title.Create(title, GetControlWidth(*entry), GetControlHeight(*entry), -1, 1);
}

void COfficerTargetDlg::ShowArrival(int days)
{
    CString text("到達預定　　日");
    // A count of 0 is shown as a number; only negative values keep the blank text.
    if (days >= 0)
        text.Format("到達預定　%3d日　", days);
    SetValueText(kArrivalText, text);
}

int COfficerTargetDlg::DaysToPlace(CGameData* place, bool arrival) const
{
    CChiikiBuildingData* base = GetListBase(m_officers);
    auto* to = DowncastGameObject<CMapObjectData>(place);
    if (!IsGameObjectValid(base) || !IsGameObjectValid(to))
        return -1;
    const POINT from = base->GetMapPosition();
    return arrival ? GetArrivalDays(from, to->GetMapPosition()) : GetTravelDays(from, to->GetMapPosition());
}

void COfficerTargetDlg::PresetFirstOfEach(const CGameDataList& targets)
{
    SetupTitle();
    // With several targets none is preset and the player has to choose; the officer is preset in
    // either case.
    if (targets.GetCount() == 1)
        m_target = targets.GetHead();
    m_officer = SortOfficers();
    EnableControl(kTargetButton, targets.GetCount() > 1);
    EnableControl(kOfficerButton, m_officers.GetCount() > 1);
}

CPersonData* COfficerTargetDlg::SortOfficers()
{
    m_officers.SortByParam(m_texts.officerOrder, 0);
    // The head is read after sorting, so it is the first by the dialog's parameter; an empty list
    // gives null.
    return m_officers.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(m_officers.GetHead());
}

void COfficerTargetDlg::ShowPair()
{
    // An invalid officer is passed as null, so the card does not keep a record that is no longer
    // valid.
    m_card.SetGameObject(IsGameObjectValid(m_officer) ? m_officer : nullptr);
    EnableControl(kOrderExecuteId, IsGameObjectValid(m_officer) && IsGameObjectValid(m_target));
}

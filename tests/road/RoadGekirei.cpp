#include "tests/road/RoadGekirei.h"

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/person/KeiryakuMapDialogs.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kEncourageCommand = CPlayerTurnTask::kFirstCommandId + COrderGekireiDlg::kCommandIndex;

} // namespace

bool CRoadGekireiClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kEncourageCommand);
    auto* dialog = DynamicDowncast<COrderGekireiDlg>(active);
    if (!dialog || !(dialog->GetModalFlags() & CDialog::kContinueModal))
        return false;
    auto* unit = DowncastGameObject<CUnitData>(dialog->GetTarget());
    if (!unit) {
        // Several units in reach: the order is called off and the run notes it.
        m_dialogs.push_back("encourage without a preset unit, 中止");
        m_result.given = m_given = true;
        ClickControl(m_backend, *dialog, kOrderCancelId);
        return true;
    }
    m_result.unit = unit->GetId();
    m_result.moraleChosen = unit->GetMorale();
    auto* view = DynamicDowncast<CMainmapView>(FindMainMapView());
    m_result.marksWhileOpen = view ? view->CountCandidates() : -1;
    // An own unit is marked in the own place.
    m_result.ownMarksWhileOpen = view ? view->CountCandidates(0) : -1;
    m_result.officer = dialog->GetOfficer() ? dialog->GetOfficer()->GetIndex() : -1;
    m_dialogs.push_back("encourage of unit " + std::to_string(m_result.unit) + ", 執行");
    m_result.given = m_given = true;
    ClickControl(m_backend, *dialog, kOrderExecuteId);
    return true;
}

void CRoadGekireiClicks::NoteArrival()
{
    if (!m_result.given || m_result.unit < 0 || m_result.moraleAfter >= 0)
        return;
    // The agent walks as a unit led by the officer; it is gone once he is
    // back in a facility or on his way home.
    CPersonData* officer = m_result.officer >= 0 ? GetPersonByIndex(m_result.officer) : nullptr;
    CUnitData* walking = officer ? officer->GetUnitData() : nullptr;
    if (walking && walking->IsAgent() && walking->GetOrderCode() == COrderGekireiDlg::kCommandIndex)
        return;
    CMapObjectData* unit = GetMapObjectById(m_result.unit);
    m_result.moraleAfter = IsGameObjectValid(unit) ? unit->GetMorale() : -1;
}

void CRoadGekireiClicks::NoteMarksAfter(CMainmapView* view)
{
    if (m_result.given && m_result.marksAfter < 0 && view)
        m_result.marksAfter = view->CountCandidates();
}

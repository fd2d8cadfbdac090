#include "tests/road/RoadGekirei.h"

#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "orders/person/KeiryakuMapDialogs.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kEncourageCommand = CPlayerTurnTask::kFirstCommandId + COrderGekireiDlg::kCommandIndex;
// Clicks on the target button without a target before the order is given up.
constexpr int kRepeatsAllowed = 3;
constexpr int kEveryRow = 4; // GetRows: every row in display order
constexpr int kRowsOnAPage = 15;

} // namespace

bool CRoadGekireiClicks::Poll()
{
    if (!m_started || m_given)
        return false;
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    if (auto* menu = DynamicDowncast<CCommandMenuDlg>(active))
        return ClickMenuCommand(*menu, kEncourageCommand);
    // Several units in reach: the target is chosen in the unit list, the
    // map pick left for it.
    if (auto* pick = DynamicDowncast<CSelectMapObjectDlg>(CWnd::FromHandle(::GetFocus()))) {
        if (!pick->IsClosing())
            Click(*pick, CSelectMapObjectDlg::kListButtonId);
        return true;
    }
    if (auto* list = DynamicDowncast<CVornListDlg>(active))
        return AnswerTargetList(*list);
    auto* dialog = DynamicDowncast<COrderGekireiDlg>(active);
    if (!dialog || !(dialog->GetModalFlags() & CDialog::kContinueModal))
        return false;
    auto* view = DynamicDowncast<CMainmapView>(FindMainMapView());
    if (m_result.marksWhileOpen < 0) {
        // As the dialog opens, before any pick of a target.
        m_result.marksWhileOpen = view ? view->CountCandidates() : -1;
        // An own unit is marked in the own place.
        m_result.ownMarksWhileOpen = view ? view->CountCandidates(0) : -1;
    }
    auto* unit = DowncastGameObject<CUnitData>(dialog->GetTarget());
    if (!unit) {
        if (GetRepeats() > kRepeatsAllowed) {
            // No field unit to choose: the order is called off and the run notes it.
            m_dialogs.push_back("encourage without a unit to choose, 中止");
            m_result.given = m_given = true;
            ClickControl(m_backend, *dialog, kOrderCancelId);
            return true;
        }
        Click(*dialog, COrderGekireiDlg::kTargetButton);
        return true;
    }
    m_result.unit = unit->GetId();
    m_result.marksWithTarget = view ? view->CountCandidates() : -1;
    m_result.moraleChosen = unit->GetMorale();
    m_result.officer = dialog->GetOfficer() ? dialog->GetOfficer()->GetIndex() : -1;
    m_dialogs.push_back("encourage of unit " + std::to_string(m_result.unit) + ", 執行");
    m_result.given = m_given = true;
    ClickControl(m_backend, *dialog, kOrderExecuteId);
    return true;
}

bool CRoadGekireiClicks::AnswerTargetList(CVornListDlg& list)
{
    if (list.GetPage(0) != &kUnitPageEncourage || !IsOpen(list))
        return false;
    if (!IsDue(&list, CGameListDlg::kFirstRow))
        return true;
    // His field unit: not the builder on his works order, whose own officer
    // encourages it anyway.
    CGameDataList rows;
    list.GetRows(rows, kEveryRow);
    int row = 0;
    for (CGameDataList::Position pos = rows.GetHeadPosition(); pos && row < kRowsOnAPage; ++row) {
        auto* unit = DowncastGameObject<CUnitData>(CGameDataList::GetNext(pos));
        if (!unit || unit->HasKousakuOrder())
            continue;
        m_dialogs.push_back("list " + std::string(list.GetTitle() ? list.GetTitle() : "") + " 激勵, row "
            + std::to_string(row));
        ClickControl(m_backend, list, CGameListDlg::kFirstRow + row);
        if (!list.IsSinglePick())
            ClickControl(m_backend, list, CVornListDlg::kOkButton);
        return true;
    }
    ClickControl(m_backend, list, CVornListDlg::kCancelButton);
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

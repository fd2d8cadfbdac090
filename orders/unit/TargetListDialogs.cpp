/*
 * Runs a target request in the list dialog of its kind and turns the dialog's end code into the
 * runner's three answers: confirmed, cancelled or back to the map. The candidates are first
 * filtered into a list of the type that kind expects. InstallTargetListDialogs must run before the
 * pickers can reach this runner.
 */
#include "orders/unit/TargetListDialogs.h"

#include <memory>

#include "panels/list/ListKinds.h"
#include "panels/list/VornListDlg.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"

namespace {

constexpr int kConfirmed = 1;
constexpr int kCancelled = 2;
constexpr int kSelectedRows = 1; // GetRows: the rows with the selected flag

// The record list the kind's dialog accepts; null for a kind no picker opens.
std::unique_ptr<CGameDataList> NewKindList(int kind)
{
    switch (kind) {
    case kTargetListFacilities:
    case kTargetListAreas:
        return std::make_unique<CChiikiBuildingList>();
    case kTargetListUnits:
        return std::make_unique<CUnitList>();
    case kTargetListMapObjects:
        return std::make_unique<CMapObjectList>();
    default:
        return nullptr;
    }
}

} // namespace

int CListDialogTargetRunner::RunTargetList(const TargetListRequest& request, CGameData*& chosen)
{
    chosen = nullptr;
    // The typed list owns only the list itself, and it is declared before the dialog so that it
    // outlives it.
    std::unique_ptr<CGameDataList> rows = NewKindList(request.kind);
    if (!rows || !request.rows)
        return kCancelled;
    for (auto pos = request.rows->GetHeadPosition(); pos;) {
        CGameData* row = CGameDataList::GetNext(pos);
        // Invalid rows are dropped before the filter runs, so the filter sees only valid records.
        if (IsGameObjectValid(row) && (!request.filter || request.filter(row)))
            rows->Add(row);
    }
    if (rows->IsEmpty())
        return kTargetListMapButton; // nothing to list: the choice stays on the map
    std::unique_ptr<CVornListDlg> dlg(CreateListDlg(
        request.kind, rows.get(), 1, request.message, static_cast<const ListPage*>(request.extra)));
    if (!dlg)
        return kCancelled;
    dlg->SetMapButton(true);
    std::unique_ptr<CGameDataList> preselection = NewKindList(request.kind);
    int options = static_cast<int>(request.options) | CVornListDlg::kApplySingleChoice;
    // The mark option is set only when there is something to mark; otherwise the dialog gets an
    // empty list without that option.
    if (IsGameObjectValid(request.preselected)) {
        preselection->Add(request.preselected);
        options |= CVornListDlg::kApplyMarkList;
    }
    dlg->ApplyOptions(options, preselection.get());
    const int code = dlg->DoModal();
    if (code == CVornListDlg::kEndMap)
        return kTargetListMapButton;
    if (code != kConfirmed)
        return kCancelled;
    CGameDataList selected;
    dlg->GetRows(selected, kSelectedRows);
    // Confirming with no row selected leaves null here and is answered as a cancel, so a confirmed
    // answer always carries a row.
    chosen = selected.IsEmpty() ? nullptr : selected.GetHead();
    return chosen ? kConfirmed : kCancelled;
}

void InstallTargetListDialogs()
{
    // Static, because SetTargetListRunner keeps only the pointer.
    static CListDialogTargetRunner runner;
    SetTargetListRunner(&runner);
}

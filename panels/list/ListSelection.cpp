/*
 * Runs a modal list dialog and copies the player's choice into the caller's variables. The
 * functions for a single typed record pass through SelectTyped to SelectFromList, and the plural
 * ones go straight to SelectSeveral; both get their dialog from MakeChooser. The options, row
 * check and minimum are set between building the dialog and DoModal, because the dialog works out
 * its controls from them when it opens. The results are read from the dialog object after DoModal
 * has returned, so the object must live until both GetRows calls are done.
 */
#include "panels/list/ListSelection.h"

#include <cstring>
#include <memory>

#include "panels/list/ListKinds.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/UnitData.h"

namespace {

// CVornListDlg::OnOK ends the dialog with this value. OnCancel ends it with 2, so a test for any
// non-zero result would take a cancel for a choice.
constexpr int kConfirmed = 1;
constexpr int kSelectedRows = 1; // GetRows: the rows with the selected flag
constexpr int kAllRows = 4; // GetRows: every row in display order

// The kind's dialog when the list is not empty and of the kind's class; null otherwise.
std::unique_ptr<CVornListDlg> MakeChooser(
    int kind, const CGameDataList& list, int maxSelect, int prompt, const ListPage* extraPage)
{
    const ListKindInfo* info = GetListKindInfo(kind);
    // The info is tested first because the name comparison reads it. The class name must match
    // exactly, so a list class derived from the kind's own is refused too.
    if (!info || list.IsEmpty() || std::strcmp(list.GetRuntimeClass()->m_lpszClassName, info->listClass) != 0)
        return nullptr;
    return std::unique_ptr<CVornListDlg>(CreateListDlg(kind, &list, maxSelect, prompt, extraPage));
}

template <class Record>
bool SelectTyped(int kind, Record*& record, CGameDataList& list, int prompt, const ListPage* extraPage, int options,
    RowCheck check)
{
    // A reference to a Record pointer cannot bind to a CGameData pointer reference, so a local
    // base pointer carries the record in and the choice out. The caller's pointer stays untouched
    // on failure.
    CGameData* chosen = record;
    if (!SelectFromList(kind, chosen, list, prompt, extraPage, options, check))
        return false;
    record = DowncastGameObject<Record>(chosen);
    return true;
}

} // namespace

bool SelectFromList(int kind, CGameData*& record, CGameDataList& list, int prompt, const ListPage* extraPage,
    int options, RowCheck check)
{
    std::unique_ptr<CVornListDlg> dlg = MakeChooser(kind, list, 1, prompt, extraPage);
    if (!dlg)
        return false;
    // The list takes its element class from the source list. A null or invalid record is left out,
    // and ApplyOptions marks nothing for an empty preselection.
    CGameDataList preselection(list.GetElementClass());
    if (IsGameObjectValid(record))
        preselection.Add(record);
    dlg->ApplyOptions(options, &preselection);
    dlg->SetRowCheck(check);
    if (dlg->DoModal() != kConfirmed)
        return false;
    CGameDataList selected(list.GetElementClass());
    dlg->GetRows(selected, kSelectedRows);
    // Confirming with no selected row still answers true and sets record to null, so a caller has
    // to check the pointer as well as the result.
    record = selected.IsEmpty() ? nullptr : selected.GetHead();
    // The same list the dialog was built from is refilled here, which is why this waits until the
    // dialog has ended with a confirmation.
    dlg->GetRows(list, kAllRows);
    return true;
}

bool SelectSeveral(int kind, CGameDataList& chosen, CGameDataList& candidates, int maxSelect, int prompt,
    const ListPage* extraPage, int options, RowCheck check, int minSelect)
{
    // A chosen list without an element class accepts candidates of whatever class. With one, the
    // candidates need a class too, the same or a derived one, since their records end up in the
    // chosen list.
    const CRuntimeClass* wanted = chosen.GetElementClass();
    const CRuntimeClass* given = candidates.GetElementClass();
    if (wanted && (!given || !given->IsDerivedFrom(wanted)))
        return false;
    std::unique_ptr<CVornListDlg> dlg = MakeChooser(kind, candidates, maxSelect, prompt, extraPage);
    if (!dlg)
        return false;
    // The chosen list is both input and output: its records are the preselection here and are
    // replaced by the selected rows after a confirmation. A cancelled dialog leaves it as it came.
    dlg->ApplyOptions(options, &chosen);
    dlg->SetRowCheck(check);
    dlg->SetMinSelect(minSelect);
    if (dlg->DoModal() != kConfirmed)
        return false;
    dlg->GetRows(chosen, kSelectedRows);
    dlg->GetRows(candidates, kAllRows);
    return true;
}

bool SelectRegion(CChiikiBuildingData*& record, CChiikiBuildingList& list, int prompt, const ListPage* extraPage,
    int options, RowCheck check)
{
    return SelectTyped(kListArea, record, list, prompt, extraPage, options, check);
}

bool SelectCity(
    CCityData*& record, CCityList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListCity, record, list, prompt, extraPage, options, check);
}

// Shares its record and list classes with SelectForce; the kind alone makes it a different dialog.
bool SelectCorps(
    CForceData*& record, CForceList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListCorps, record, list, prompt, extraPage, options, check);
}

bool SelectFixedBuilding(CFixedBuildingData*& record, CFixedBuildingList& list, int prompt, const ListPage* extraPage,
    int options, RowCheck check)
{
    return SelectTyped(kListFixedBuilding, record, list, prompt, extraPage, options, check);
}

bool SelectForce(
    CForceData*& record, CForceList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListForce, record, list, prompt, extraPage, options, check);
}

bool SelectTactic(
    CHeihouData*& record, CHeihouList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListTactic, record, list, prompt, extraPage, options, check);
}

bool SelectItem(CItemData*& record, CItemList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListItem, record, list, prompt, extraPage, options, check);
}

bool SelectPerson(
    CPersonData*& record, CPersonList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListPerson, record, list, prompt, extraPage, options, check);
}

bool SelectTitle(
    CShakuiData*& record, CShakuiList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListPeerage, record, list, prompt, extraPage, options, check);
}

bool SelectUnit(CUnitData*& record, CUnitList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListUnit, record, list, prompt, extraPage, options, check);
}

bool SelectFormation(
    CJinkeiData*& record, CJinkeiList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListFormation, record, list, prompt, extraPage, options, check);
}

bool SelectMapObject(
    CMapObjectData*& record, CMapObjectList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListMapObject, record, list, prompt, extraPage, options, check);
}

// Uses the same record and list classes as SelectFormation, so the compiler cannot catch a mix-up
// of the two; the kind constant decides which dialog opens.
bool SelectShip(
    CJinkeiData*& record, CJinkeiList& list, int prompt, const ListPage* extraPage, int options, RowCheck check)
{
    return SelectTyped(kListShip, record, list, prompt, extraPage, options, check);
}

bool SelectCities(CCityList& chosen, CCityList& candidates, int maxSelect, int prompt, const ListPage* extraPage,
    int options, RowCheck check, int minSelect)
{
    return SelectSeveral(kListCity, chosen, candidates, maxSelect, prompt, extraPage, options, check, minSelect);
}

bool SelectForces(CForceList& chosen, CForceList& candidates, int maxSelect, int prompt, const ListPage* extraPage,
    int options, RowCheck check, int minSelect)
{
    return SelectSeveral(kListForce, chosen, candidates, maxSelect, prompt, extraPage, options, check, minSelect);
}

bool SelectPersons(CPersonList& chosen, CPersonList& candidates, int maxSelect, int prompt, const ListPage* extraPage,
    int options, RowCheck check, int minSelect)
{
    return SelectSeveral(kListPerson, chosen, candidates, maxSelect, prompt, extraPage, options, check, minSelect);
}

// The in-game editor of the turn's function menus, and the force's own lists
// of titles, tactics, formations and ships.
//
// Persons, facilities and obstacles are edited on copies that reach the
// world only when the player confirms the list; cities and corps are edited
// in place and put back from their copies when the list is cancelled.
#include "commands/turn/PlayerTurnTask.h"

#include <deque>
#include <functional>
#include <memory>

#include "panels/edit/EditBuildingDlg.h"
#include "panels/edit/EditCityDlg.h"
#include "panels/edit/EditCorpsDlg.h"
#include "panels/edit/EditPersonDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "world/lists/ForceList.h"
#include "world/lists/ListRows.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/BuildingData.h"
#include "world/records/HeihouData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

using Editor = CPlayerTurnTask::Editor;

// The progress object's list subject while the scope lasts; the one before
// comes back however the scope ends.
class ListSubjectScope {
public:
    explicit ListSubjectScope(CForceData* force)
        : m_before(GetGameProgress().GetListSubject())
    {
        GetGameProgress().SetListSubject(force);
    }
    ~ListSubjectScope() { GetGameProgress().SetListSubject(m_before); }
    ListSubjectScope(const ListSubjectScope&) = delete;
    ListSubjectScope& operator=(const ListSubjectScope&) = delete;

private:
    CForceData* m_before;
};

constexpr int kAllPersonsStatus = 63;

struct EditorListInfo {
    int listKind;
    int title;
};

EditorListInfo ListOf(Editor kind)
{
    switch (kind) {
    case Editor::Persons:
        return {kListPerson, 8483};
    case Editor::Cities:
        return {kListCity, 8502};
    case Editor::Corps:
        return {kListForce, 8519};
    case Editor::Facilities:
        return {kListFacility, 8507};
    case Editor::Obstacles:
        return {kListFacility, 8512};
    }
    return {kListPerson, 8483};
}

} // namespace

// The list dialogs take only lists of their own kind's class.
static std::unique_ptr<CGameDataList> MakeEditorList(CPlayerTurnTask::Editor kind)
{
    switch (kind) {
    case Editor::Persons:
        return std::make_unique<CPersonList>();
    case Editor::Cities:
        return std::make_unique<CCityList>();
    case Editor::Corps:
        return std::make_unique<CForceList>();
    case Editor::Facilities:
    case Editor::Obstacles:
        return std::make_unique<CChiikiBuildingList>();
    }
    return std::make_unique<CPersonList>();
}

namespace {

// The working copies of one editor, of the record type T, in the listed order.
template <class T> class CEditCopies {
public:
    explicit CEditCopies(Editor kind)
        : m_list(MakeEditorList(kind))
    {
    }
    void Take(const CGameDataList& records)
    {
        for (int i = 0; i < records.GetCount(); ++i) {
            m_copies.emplace_back().CopyFrom(*static_cast<T*>(records.GetAtIndex(i)));
            m_list->Add(&m_copies.back());
        }
    }
    // Every copy back into the live record it was taken from.
    void WriteBack(const CGameDataList& records)
    {
        for (int i = 0; i < records.GetCount() && i < static_cast<int>(m_copies.size()); ++i)
            static_cast<T*>(records.GetAtIndex(i))->CopyFrom(m_copies[static_cast<size_t>(i)]);
    }
    CGameDataList& List() { return *m_list; }

private:
    std::deque<T> m_copies; // stable addresses for the list
    std::unique_ptr<CGameDataList> m_list;
};

bool IsEditableFacility(CBuildingData* b, bool obstacles)
{
    if (!IsGameObjectValid(b) || b->IsVacant() || b->IsUnderConstruction())
        return false;
    const int type = b->GetFacilityType();
    if (obstacles)
        return type >= 7 && type <= 11;
    return type >= 1 && type <= 6 && !b->IsUnowned();
}

// The record each editor shows first after the last edit: kept across the
// editor's uses while the program runs.
CGameData* g_lastEdited[5] = {};

} // namespace

static void FillEditorRecords(CPlayerTurnTask::Editor kind, CGameDataList& records)
{
    records.RemoveAll();
    switch (kind) {
    case Editor::Persons: {
        CPersonList persons;
        CListTest status(kAllPersonsStatus, 1);
        persons.FillWhereWithArgs(&CPersonList::IsStatusIn, &status);
        CListSorter(persons, CompareByName).SortInto(persons, FALSE);
        for (int i = 0; i < persons.GetCount(); ++i)
            records.Add(persons.GetAtIndex(i));
        return;
    }
    case Editor::Cities:
        for (int i = 0; i < kCityCount; ++i)
            if (CCityData* city = GetCityByIndex(i); IsGameObjectValid(city) && IsGameObjectValid(city->GetForce()))
                records.Add(city);
        return;
    case Editor::Corps: {
        CForceList forces;
        forces.FillWhere(&CForceList::IsMainForce);
        CListSorter(forces, CompareForcesByRulerName).SortInto(forces, FALSE);
        for (int i = 0; i < forces.GetCount(); ++i)
            if (auto* force = static_cast<CForceData*>(forces.GetAtIndex(i)); !force->IsForceMarked())
                records.Add(force);
        return;
    }
    case Editor::Facilities:
    case Editor::Obstacles:
        for (int i = 0; i < kBuildingCount; ++i)
            if (CBuildingData* b = GetBuildingByIndex(i); IsEditableFacility(b, kind == Editor::Obstacles))
                records.Add(b);
        return;
    }
}

void CPlayerTurnTask::RunEditor(Editor kind)
{
    std::unique_ptr<CGameDataList> list = MakeEditorList(kind);
    CGameDataList& records = *list;
    FillEditorRecords(kind, records);
    if (records.GetCount() <= 0)
        return;
    CGameData*& last = g_lastEdited[static_cast<int>(kind)];
    switch (kind) {
    case Editor::Persons: {
        CEditCopies<CPersonData> copies(kind);
        copies.Take(records);
        EditOnCopies(kind, records, copies.List(), last, [&](bool keep) {
            if (keep)
                copies.WriteBack(records);
        });
        return;
    }
    case Editor::Facilities:
    case Editor::Obstacles: {
        CEditCopies<CBuildingData> copies(kind);
        copies.Take(records);
        EditOnCopies(kind, records, copies.List(), last, [&](bool keep) {
            if (keep)
                copies.WriteBack(records);
            // Redrawn from what the records now hold.
            for (int i = 0; i < records.GetCount(); ++i)
                RefreshObject(static_cast<CBuildingData*>(records.GetAtIndex(i)));
        });
        return;
    }
    case Editor::Cities: {
        CEditCopies<CCityData> backups(kind);
        backups.Take(records);
        EditInPlace(kind, records, backups.List(), last, [&](bool keep) {
            if (!keep)
                backups.WriteBack(records);
            for (int i = 0; i < records.GetCount(); ++i)
                RefreshObject(static_cast<CCityData*>(records.GetAtIndex(i)));
            // The cities' changes reach the forces' rulers and commanders.
            UpdateAllForceRulers();
        });
        return;
    }
    case Editor::Corps: {
        // The editor changes every corps of a force: all forces are backed up.
        CForceList all;
        for (int i = 0; i < kForceCount; ++i)
            all.Add(GetForceByIndex(i));
        CEditCopies<CForceData> backups(kind);
        backups.Take(all);
        EditInPlace(kind, records, backups.List(), last, [&](bool keep) {
            if (!keep)
                backups.WriteBack(all);
        });
        return;
    }
    }
}

void CPlayerTurnTask::EditOnCopies(Editor kind, const CGameDataList& records, CGameDataList& copies,
    CGameData*& last, const std::function<void(bool)>& finish)
{
    // The list shows the copies: the one of the record edited last is preselected.
    CGameData* chosen = nullptr;
    for (int i = 0; i < records.GetCount(); ++i)
        if (records.GetAtIndex(i) == last)
            chosen = copies.GetAtIndex(i);
    for (;;) {
        const int result = RunEditorList(kind, copies, chosen);
        // A list that could not be shown (a negative end) counts as cancelled.
        if (result == 1 || result == 2 || result < 0) {
            finish(result == 1);
            return;
        }
        if (!chosen)
            continue;
        CGameData* shown = RunEditorDialog(kind, chosen, copies, nullptr);
        if (shown)
            chosen = shown;
        for (int i = 0; i < copies.GetCount(); ++i)
            if (copies.GetAtIndex(i) == chosen)
                last = records.GetAtIndex(i);
    }
}

void CPlayerTurnTask::EditInPlace(Editor kind, CGameDataList& records, const CGameDataList& backups,
    CGameData*& last, const std::function<void(bool)>& finish)
{
    CGameData* chosen = last;
    for (;;) {
        const int result = RunEditorList(kind, records, chosen);
        if (result == 1 || result == 2 || result < 0) {
            finish(result == 1);
            if (result == 1)
                SelectObject(GetForce());
            return;
        }
        if (!chosen)
            continue;
        if (CGameData* shown = RunEditorDialog(kind, chosen, records, &backups))
            chosen = shown;
        last = chosen;
    }
}

int CPlayerTurnTask::RunEditorList(Editor kind, CGameDataList& list, CGameData*& chosen)
{
    const EditorListInfo info = ListOf(kind);
    std::unique_ptr<CVornListDlg> dialog(kind == Editor::Obstacles
            ? new CShougaibutsuListDlg(&list, 1, info.title, 0, nullptr)
            : CreateListDlg(info.listKind, &list, 1, info.title, kind == Editor::Persons ? &kPersonPageEdit : nullptr));
    if (!dialog)
        return 2;
    // A picked row ends the list with that row; 決定 and 取消 end it with 1 and 2.
    dialog->ApplyOptions(CVornListDlg::kApplyPickReturnsRow, nullptr);
    if (chosen) {
        CGameDataList marked;
        marked.Add(chosen);
        dialog->MarkRows(marked, 1, false);
    }
    const int result = static_cast<int>(dialog->DoModal());
    if (result == 1 || result == 2)
        return result;
    // The picked row is the list's current one: the record marked from the
    // last edit may still be selected beside it.
    CGameDataList rows;
    chosen = dialog->GetRows(rows, 0) > 0 ? rows.GetAtIndex(0) : nullptr;
    return result;
}

CGameData* CPlayerTurnTask::RunEditorDialog(
    Editor kind, CGameData* record, CGameDataList& list, const CGameDataList* backups)
{
    switch (kind) {
    case Editor::Persons: {
        CEditPersonDlg editor(record, &list, FALSE);
        editor.DoModal();
        return editor.GetEditedPerson();
    }
    case Editor::Cities: {
        CEditCityDlg editor(record, &list, backups);
        editor.DoModal();
        return editor.GetEditedCity();
    }
    case Editor::Corps: {
        CEditCorpsDlg editor(record, &list, backups);
        editor.DoModal();
        return editor.GetCurrentRecord();
    }
    case Editor::Facilities:
    case Editor::Obstacles: {
        CChiikiEditBuildingDlg editor(record, &list, kind == Editor::Obstacles);
        editor.DoModal();
        return editor.GetEditedBuilding();
    }
    }
    return nullptr;
}

// --- the force's own lists -----------------------------------------------------------------

static void FillForceList(int listKind, CForceData* force, CGameDataList& list)
{
    list.RemoveAll();
    if (!IsGameObjectValid(force))
        return;
    CPersonList persons;
    CListRefTest test(force->GetMainForce());
    persons.FillWhereWithArgs(&CPersonList::IsInSameForceAs, &test);
    switch (listKind) {
    case kListPeerage: {
        CShakuiList titles;
        titles.FillAvailableToForce(force->GetMainForce(), nullptr, false);
        for (int i = 0; i < titles.GetCount(); ++i)
            list.Add(titles.GetAtIndex(i));
        return;
    }
    case kListTactic:
        for (int n = 0; n < kHeihouCount; ++n)
            if (force->HasHeihou(n))
                list.Add(GetHeihouByIndex(n));
        return;
    case kListFormation:
    case kListShip: {
        CJinkeiList formations;
        if (listKind == kListFormation)
            formations.FillUsableFirstGroup(persons);
        else
            formations.FillUsableSecondGroup(persons);
        for (int i = 0; i < formations.GetCount(); ++i)
            list.Add(formations.GetAtIndex(i));
        return;
    }
    default:
        return;
    }
}

void CPlayerTurnTask::ShowForceList(int listKind, CForceData* force, int title)
{
    std::unique_ptr<CGameDataList> typed;
    if (listKind == kListPeerage)
        typed = std::make_unique<CShakuiList>();
    else if (listKind == kListTactic)
        typed = std::make_unique<CHeihouList>();
    else
        typed = std::make_unique<CJinkeiList>();
    CGameDataList& list = *typed;
    FillForceList(listKind, force, list);
    if (list.GetCount() <= 0)
        return;
    // The title list names the holders of the listed force, not of the
    // force whose turn it is.
    const ListSubjectScope subject(listKind == kListPeerage ? force : GetGameProgress().GetListSubject());
    CGameData* none = nullptr;
    RunForceListDlg(listKind, none, list, title);
}

void CPlayerTurnTask::RunForceListDlg(int listKind, CGameData*& record, CGameDataList& list, int title)
{
    SelectFromList(listKind, record, list, title);
}

// The turn's functions that give no command: the function menus of the main
// panel, the object menu of a right click, saving and loading, the
// settings and help, the lists with their information panels, and ending
// the game.
#include "commands/turn/PlayerTurnTask.h"

#include "game/app/CompanionLink.h"
#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "game/app/VornDoc.h"
#include "platform/win32/WindowApi.h"
#include "game/display/DisplayRequests.h"
#include "game/task/ModeTask.h"
#include "map/panel/VornMainDlg.h"
#include "map/view/MainmapView.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "startup/SaveLoadDlg.h"
#include "ui/dialog/AboutDlg.h"
#include "ui/dialog/ChronologicalDlg.h"
#include "ui/dialog/FunctionMenuDlg.h"
#include "ui/dialog/HelpDlg.h"
#include "ui/dialog/KankyouDlg.h"
#include "ui/dialog/LogDlg.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/dialog/SelectDlg.h"
#include "ui/dialog/SetVXEnvDlg.h"
#include "ui/message/MessageText.h"
#include "world/lists/ForceList.h"
#include "world/lists/ListRows.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/lists/ReferenceLists.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/KanshakuData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kQuestionStyle = 170;
// The main button's menus: tutorial and trial story, with and without the editor.
constexpr int kScriptedGameMenu = 5;
constexpr int kEditorMenu = 1;
constexpr int kPlainMenu = 6;
constexpr int kListMenu = 0;
constexpr int kHelpMenu = 2;
constexpr int kEditorOnlyMenu = 4;
// The edition option that offers the in-game editor.
constexpr WORD kEditorOption = 4;
constexpr int kTrialStoryMenu = 13;
constexpr int kNoObjectMenu = 14;
// Index of the title record that case 11020 removes from its list before showing it.
constexpr int kNoKanshaku = 8;
// The browse loops' list flags and the related-list buttons of the panels.
constexpr int kBrowseOptions = 100;
// Panel buttons from 1000 up count from 0 once this is subtracted, so button 1002 becomes related
// list 2. The small codes 0 and 6 turn negative and are compared with the raw button instead.
constexpr int kFirstRelated = 1000;
// Tested before the related lists are numbered, since 2200 - 1000 = 1200 would match none of them.
constexpr int kLeaderCard = 2200;
constexpr int kUnitMembersButton = 0;
constexpr int kEmptyItemsButton = 6;
constexpr int kAllPersonsStatus = 63;
// Written by HandOver to each force it takes away from a player.
constexpr int kNoPlayerNumber = 15;

bool IsGame(int kind)
{
    return GetWorldHeader().scenarioKind == kind;
}

bool IsScriptedGame()
{
    return IsGame(WorldHeader::kKindTutorial) || IsGame(WorldHeader::kKindTrialStory);
}

// The load question names the slot as the screen numbers it, from 1.
CString SlotQuestion(int slot)
{
    // Slots count from 0 in the code, so slot 0 is asked about as 1; the other four values stay
    // unused.
    const LONG numbers[5] = {slot + 1, 0, 0, 0, 0};
    return GetMessageTextWithValues(nullptr, numbers, 8027);
}

// The tutorial, editor and plain menus all take the default point, because they open from the same
// main button.
POINT MenuAnchor(int menu)
{
    switch (menu) {
    case kListMenu:
        return POINT {842, 47};
    case kHelpMenu:
        return POINT {957, 90};
    case kEditorOnlyMenu:
        return POINT {900, 170};
    default:
        return POINT {929, 47};
    }
}

// The owner cases of an object's menu, in the order they are tested: no
// valid owner 0, the owner's main force marked 3, fewer than two corps 1,
// else 2.
int OwnerCase(CForceData* owner)
{
    if (!IsGameObjectValid(owner))
        return 0;
    // The mark is tested before the corps count, so a marked main force gives 3 even with a single
    // corps. Unmarked, one corps gives 1 and two give 2.
    if (owner->GetMainForce()->IsForceMarked())
        return 3;
    return owner->GetMainForce()->CountCorpsRecords() < 2 ? 1 : 2;
}

void SortByName(CGameDataList& list, ListCompare compare)
{
    CListSorter sorter(list, compare);
    sorter.SortInto(list, FALSE);
}

struct BrowseKindInfo {
    int listKind;
    int title;
    InfoPanelKind panel;
};

BrowseKindInfo InfoOf(CPlayerTurnTask::Browse kind)
{
    using B = CPlayerTurnTask::Browse;
    switch (kind) {
    case B::Persons:
        return {kListPerson, 8159, InfoPanelKind::Person};
    case B::Items:
        return {kListItem, 8165, InfoPanelKind::Item};
    case B::Units:
        return {kListUnit, 8162, InfoPanelKind::Unit};
    case B::Facilities:
        return {kListFacility, 8323, InfoPanelKind::Facility};
    case B::Cities:
        return {kListCity, 8160, InfoPanelKind::City};
    case B::Corps:
        return {kListCorps, 8163, InfoPanelKind::Corps};
    case B::Forces:
        return {kListForce, 8161, InfoPanelKind::Force};
    }
    // Reached only by a value outside the enumeration, which is then treated like Persons.
    return {kListPerson, 8159, InfoPanelKind::Person};
}

void FillPersonsAt(CPersonList& list, CGameData* place)
{
    list.FillAtLocation(place, false);
}

void FillPersonsOfCorps(CPersonList& list, CForceData* corps)
{
    CListRefTest test(corps);
    list.FillWhereWithArgs(&CPersonList::IsOfCorps, &test);
}

void FillPersonsOfForce(CPersonList& list, CForceData* force)
{
    // The test is built on the main force, so passing one of its corps yields the persons of the
    // whole force.
    CListRefTest test(force->GetMainForce());
    list.FillWhereWithArgs(&CPersonList::IsInSameForceAs, &test);
}

void FillUnitsInFieldAt(CUnitList& list, CGameData* place)
{
    // Two passes: the first keeps the units based at the place, the second keeps those of them
    // that are on a field order. Units that merely sit at their base therefore don't appear.
    CUnitList based;
    CListRefTest test(place);
    based.FillWhereWithArgs(&CUnitList::IsBasedAt, &test);
    list.FilterFrom(based, &CUnitList::IsOnFieldOrder);
}

} // namespace

// --- the object menu ---------------------------------------------------------------------

int CPlayerTurnTask::GetObjectMenuIndex(CGameData* object)
{
    if (!IsGameObjectValid(object))
        return IsGame(WorldHeader::kKindTrialStory) ? kTrialStoryMenu : kNoObjectMenu;
    if (auto* city = DowncastGameObject<CCityData>(object))
        return OwnerCase(city->GetForce());
    if (auto* unit = DowncastGameObject<CUnitData>(object)) {
        // Indexed by OwnerCase, so a unit whose main force is marked (case 3) gets menu 12.
        static constexpr int kUnitMenus[] = {9, 10, 11, 12};
        return kUnitMenus[OwnerCase(unit->GetForce())];
    }
    auto* facility = DowncastGameObject<CChiikiBuildingData>(object);
    if (!facility)
        return kNoMenu;
    const int type = facility->GetFacilityType();
    // A facility of type 3 owned by an unmarked force with two corps has case 2 and gets menu 4 +
    // 2 = 6.
    if (type >= 1 && type <= 6)
        return 4 + OwnerCase(facility->GetForce());
    // These types get one menu whoever owns them, so the owner isn't looked at.
    return type >= 7 && type <= 10 ? 8 : kNoMenu;
}

// --- availability ------------------------------------------------------------------------

void CPlayerTurnTask::CheckFunctionAvailable(CString& hint, BOOL& enabled, int id)
{
    // The menus' own rules: save and load in a scripted game, the unit and
    // item lists with nothing to show.
    DWORD message = 0;
    // Both outputs are written only on a refusal; in every other case the caller's values stay as
    // they were. The refusal also supplies the message number for the hint.
    if ((id == 11003 || id == 11004 || id == 11024 || id == 11027) && FindMenuRefusal(id, false, &message)) {
        enabled = FALSE;
        hint = GetMessageText(message);
    }
}

// --- the handlers ------------------------------------------------------------------------

void CPlayerTurnTask::OpenFunctionMenu(int menu)
{
    ClearObjectTooltip();
    // The dialog's result doubles as a function id and goes back through OnCommand, which is how
    // one menu can lead to another. Results outside the function range are dropped.
    const int result = RunFunctionMenuDlg(menu);
    if (result >= static_cast<int>(kFirstFunctionId) && result <= static_cast<int>(kLastFunctionId))
        OnCommand(static_cast<UINT>(result));
}

void CPlayerTurnTask::SetRankingShown(BOOL shown)
{
    if (CMainmapView* view = GetMapView())
        view->ShowForceRanking(shown);
}

// Dispatches one function id. The selected object is resolved once into its possible kinds, and
// the cases check those pointers before using them, because the selection may be empty or of
// another kind. Ids not handled here go on to RunViewDialog.
void CPlayerTurnTask::RunFunction(UINT id)
{
    CMapObjectData* object = m_selected;
    auto* city = DowncastGameObject<CCityData>(object);
    auto* facility = DowncastGameObject<CChiikiBuildingData>(object);
    auto* unit = DowncastGameObject<CUnitData>(object);
    CForceData* owner = object ? object->GetForce() : nullptr;
    CForceData* corps = object ? DowncastGameObject<CForceData>(object->GetCorps()) : nullptr;
    switch (id) {
    case 11000:
        // A tutorial or trial story takes its own menu even when the editor option is set; the
        // option is looked at only in other games.
        OpenFunctionMenu(IsScriptedGame()                                   ? kScriptedGameMenu
                : (GetGameProgress().GetVXOptions() & kEditorOption) != 0 ? kEditorMenu
                                                                          : kPlainMenu);
        return;
    case 11001:
        OpenFunctionMenu(kListMenu);
        return;
    case 11002:
        OpenFunctionMenu(kHelpMenu);
        return;
    case 11011:
        OpenFunctionMenu(kEditorOnlyMenu);
        return;
    case 11003:
        SaveGame();
        return;
    case 11004:
        LoadGame();
        return;
    case 11006:
        AskReturnToTitle();
        return;
    case 11007:
        ConfirmEndGame();
        return;
    case kCommandEndTurn:
        EndTurn();
        return;
    case 11009:
        // 11009 and 11010 are opposites: the prompt and the force ranking take turns. Each hides
        // the one before it shows the other, so they aren't up together.
        SetRankingShown(FALSE);
        ShowPrompt(TRUE);
        return;
    case 11010:
        ShowPrompt(FALSE);
        SetRankingShown(TRUE);
        return;
    case 11021: {
        CPersonList persons;
        CListTest status(kAllPersonsStatus, 1);
        persons.FillWhereWithArgs(&CPersonList::IsStatusIn, &status);
        SortByName(persons, CompareByName);
        // The list lives on this stack frame and is passed by reference; that works because
        // BrowseRecords returns only when the player has finished browsing.
        BrowseRecords(Browse::Persons, persons);
        return;
    }
    case 11022: {
        CCityList cities;
        cities.FillAll();
        BrowseRecords(Browse::Cities, cities);
        return;
    }
    case 11023: {
        CForceList forces;
        // Forces and corps share one record type, so this filter is what separates the force list
        // from the corps list of 11025, which takes every record.
        forces.FillWhere(&CForceList::IsMainForce);
        SortByName(forces, CompareForcesByRulerName);
        BrowseRecords(Browse::Forces, forces);
        return;
    }
    case 11024: {
        CUnitList units;
        units.FillWhere(&CUnitList::IsOnFieldOrder);
        SortByName(units, CompareUnitsByLeaderName);
        BrowseRecords(Browse::Units, units);
        return;
    }
    case 11025: {
        CForceList forces;
        forces.FillAll();
        SortByName(forces, CompareForcesByLeaderName);
        BrowseRecords(Browse::Corps, forces);
        return;
    }
    case 11026: {
        CChiikiBuildingList facilities;
        facilities.FillAll();
        BrowseRecords(Browse::Facilities, facilities);
        return;
    }
    case 11027: {
        CItemList items;
        items.FillWhere(&CItemList::IsHeldByActive);
        BrowseRecords(Browse::Items, items);
        return;
    }
    case 11050:
    case 11051:
    case 11052:
    case 11053: {
        // The table order follows the ids: 11052 picks entry 2, kListFormation, with title 8435 +
        // 2 = 8437.
        static constexpr int kForceLists[] = {kListPeerage, kListTactic, kListFormation, kListShip};
        // These lists belong to a force, so without a selected object that has a valid owner the
        // command does nothing.
        if (!IsGameObjectValid(owner))
            return;
        ShowForceList(kForceLists[id - 11050], owner->GetMainForce(), static_cast<int>(8435 + (id - 11050)));
        return;
    }
    case 11060:
    case 11061:
    case 11062:
    case 11063:
    case 11064: {
        // Must stay in the order of the ids 11060 to 11064; 11063 picks entry 3, the facilities.
        static constexpr Editor kEditors[] = {
            Editor::Persons, Editor::Cities, Editor::Corps, Editor::Facilities, Editor::Obstacles};
        RunEditor(kEditors[id - 11060]);
        return;
    }
    case 11037:
        // The help file of the other platform has no viewer here.
        return;
    case 11040:
    case 11042:
    case 11044:
    case 11046:
    case 11048: {
        // The panel loop of one record: a list of that record alone.
        CVornDataList one;
        // The two arrays run in parallel, and the even ids step through them: 11044 gives (11044 -
        // 11040) / 2 = 2, the unit. The odd ids between them list the persons of the same object.
        // Adding a kind means changing both arrays and the ids together.
        const Browse kinds[] = {Browse::Cities, Browse::Facilities, Browse::Units, Browse::Forces, Browse::Corps};
        CGameData* records[] = {city, facility, unit, owner ? owner->GetMainForce() : nullptr, corps};
        const int i = static_cast<int>(id - 11040) / 2;
        if (!IsGameObjectValid(records[i]))
            return;
        one.Add(records[i]);
        // The same panel reopens after each related list, until BrowseRelated answers false
        // because the panel was closed or the button leads nowhere.
        for (CGameData* shown = records[i];;) {
            const InfoPanelResult result = RunInfoPanel(InfoOf(kinds[i]).panel, shown, one);
            if (result.lastRecord)
                shown = result.lastRecord;
            if (!BrowseRelated(kinds[i], shown, result.button))
                return;
        }
    }
    case 11041:
    case 11043:
    case 11045:
    case 11047:
    case 11049: {
        // When the selection doesn't fit the id no branch fills the list, and BrowseRecords
        // returns at once on an empty one, so nothing opens.
        CPersonList persons;
        if (id == 11041 && city)
            FillPersonsAt(persons, city);
        else if (id == 11043 && facility)
            FillPersonsAt(persons, facility);
        else if (id == 11045 && unit)
            persons.FillInUnit(unit, false);
        else if (id == 11047 && IsGameObjectValid(owner))
            FillPersonsOfForce(persons, owner);
        else if (id == 11049 && IsGameObjectValid(corps))
            FillPersonsOfCorps(persons, corps);
        BrowseRecords(Browse::Persons, persons);
        return;
    }
    default:
        RunViewDialog(id);
        return;
    }
}

// Runs the dialogs that need nothing from the selected object. Those that hide the prompt show it
// again once the modal dialog has returned; the titles, log and chronology leave it alone. Unknown
// ids are ignored.
void CPlayerTurnTask::RunViewDialog(UINT id)
{
    switch (id) {
    case 11005: {
        ShowPrompt(FALSE);
        CKankyouDlg dialog;
        dialog.DoModal();
        ShowPrompt(TRUE);
        return;
    }
    case 11012: {
        ShowPrompt(FALSE);
        CSetVXEnvDlg dialog;
        dialog.DoModal();
        ShowPrompt(TRUE);
        return;
    }
    case 11020: {
        CKanshakuList titles;
        titles.FillAll();
        titles.Remove(GetKanshakuByIndex(kNoKanshaku));
        // No title is preselected, and the player's choice is discarded: this list is for reading
        // only.
        CGameData* none = nullptr;
        SelectFromList(kListOffice, none, titles, 8382);
        return;
    }
    case 11028: {
        CLogDlg dialog;
        dialog.DoModal();
        return;
    }
    case 11029: {
        CChronologicalDlg dialog(GetForce()->GetRuler());
        dialog.DoModal();
        return;
    }
    case 11035: {
        ShowPrompt(FALSE);
        CHelpTutorialDlg dialog(-1); // its list of categories
        dialog.DoModal();
        ShowPrompt(TRUE);
        return;
    }
    case 11036: {
        ShowPrompt(FALSE);
        CHelpWordDlg dialog(-1); // its list of categories
        dialog.DoModal();
        ShowPrompt(TRUE);
        return;
    }
    case 11038: {
        ShowPrompt(FALSE);
        CAboutDlg dialog;
        dialog.DoModal();
        ShowPrompt(TRUE);
        return;
    }
    default:
        return;
    }
}

// --- saving, loading, leaving ------------------------------------------------------------

void CPlayerTurnTask::SaveGame()
{
    CString note;
    const int slot = RunSaveLoadDlg(CSaveLoadDlg::kSave, note);
    // A result that is no save slot ends the command before anything is written.
    if (!IsSaveSlot(slot))
        return;
    // The modified flag is cleared only after a successful save. LoadGame, AskReturnToTitle and
    // ConfirmEndGame choose their questions by it, so clearing it after a failed save would hide
    // unsaved progress from the player.
    if (SaveGameToSlot(slot, note) && GetDocument())
        GetDocument()->SetModifiedFlag(FALSE);
}

// Loads a slot over the running game. The steps are ordered so that backing out costs nothing:
// slot choice, then the question about unsaved changes, then the load itself. After that the
// outcome decides whether play goes on unchanged, returns to the title or enters the loaded world.
void CPlayerTurnTask::LoadGame()
{
    CString unused;
    const int slot = RunSaveLoadDlg(CSaveLoadDlg::kLoad, unused);
    if (!IsSaveSlot(slot))
        return;
    CGameDoc* doc = GetDocument();
    // Asked only when there are changes to lose; an unmodified game is replaced without a
    // question.
    if (doc && doc->IsModified()
        && !GameAskYesNo(SlotQuestion(slot), kQuestionStyle))
        return;
    const LoadResult result = LoadSlot(slot);
    // The companion hears of the result before it is acted on, and gets 0 for a refused load as
    // well as for a lost one.
    if (ICompanionLink* link = GetCompanionLink())
        link->ReportLoadResult(result == LoadResult::Loaded ? 1 : 0);
    switch (result) {
    case LoadResult::Loaded:
        break;
    case LoadResult::Refused:
        return; // nothing was cleared: the game goes on
    case LoadResult::Lost:
        // Nothing is left to play: the player is told, then the start-up menu.
        ShowPrompt(FALSE);
        ShowMessageBox(GetMessageText(kLoadLost));
        m_state = kStateToTitle;
        return;
    }
    // The world now equals the saved slot, so there is nothing unsaved yet.
    if (doc)
        doc->SetModifiedFlag(FALSE);
    SetRankingShown(FALSE);
    // The main map view stays shown across the load: every display record,
    // the season and the panel are rebuilt from the loaded world.
    m_selected = nullptr;
    // The selection is emptied before this call, because it pointed to an object chosen in the
    // world that the load has replaced.
    OnGameLoaded(nullptr);
    ShowPrompt(FALSE);
    m_state = kStateToLoadedGame;
}

CPlayerTurnTask::LoadResult CPlayerTurnTask::LoadSlot(int slot)
{
    // This flag tells the two kinds of failure apart: if the load failed before the world was
    // cleared the old game can continue, if after, there is no game left.
    bool cleared = false;
    if (LoadGameFromSlot(slot, &cleared))
        return LoadResult::Loaded;
    return cleared ? LoadResult::Lost : LoadResult::Refused;
}

// On yes the prompt stays hidden and the state change takes the turn to the title; on no the
// prompt returns and play goes on.
void CPlayerTurnTask::AskReturnToTitle()
{
    ShowPrompt(FALSE);
    CGameDoc* doc = GetDocument();
    // The whole chain of conditions belongs to the choice: 8024 is asked only in an ordinary game
    // with a modified document, 8298 in all other cases.
    const DWORD question = IsScriptedGame() || !doc || !doc->IsModified() ? 8298 : 8024;
    if (GameAskYesNo(GetMessageText(question), kQuestionStyle))
        m_state = kStateToTitle;
    else
        ShowPrompt(TRUE);
}

// Builds a choice whose lines depend on who is playing, then carries out the chosen action.
// Quitting and a confirmed handover leave the prompt hidden; every other way out falls through to
// the last line, which shows it again.
void CPlayerTurnTask::ConfirmEndGame()
{
    // A scripted game ends at once, with no choice and no question.
    if (IsScriptedGame()) {
        PostExitCommand();
        return;
    }
    ShowPrompt(FALSE);
    CForceData* force = GetForce();
    CPersonData* ruler = force->GetRuler();
    enum Action { kQuit, kHandOver, kHandOverAll, kCancel };
    // Each text line has its action at the same index, so lines may be left out without upsetting
    // the choice. If this force isn't the player's but others are, the lines are quit, hand over
    // all and cancel, and choice 1 means kHandOverAll. Always add to both vectors together.
    std::vector<CString> lines;
    std::vector<Action> actions;
    lines.push_back(GetMessageText(8028));
    actions.push_back(kQuit);
    if (force->IsPlayerForce()) {
        lines.push_back(GetMessageText(8029, 1, ruler));
        actions.push_back(kHandOver);
    }
    bool othersPlayed = false;
    // Looks for a valid main force other than this one that a player controls; the offer to hand
    // over all forces makes sense only then.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* other = GetForceByIndex(i); IsGameObjectValid(other) && other->IsMainForce()
            && other != force->GetMainForce() && other->IsPlayerCorps())
            othersPlayed = true;
    if (othersPlayed) {
        lines.push_back(GetMessageText(8030));
        actions.push_back(kHandOverAll);
    }
    lines.push_back("中止");
    actions.push_back(kCancel);
    const int choice = RunEndGameChoice(lines);
    // The dialog may be cancelled, so an index outside the lines counts as kCancel.
    const Action action = choice >= 0 && choice < static_cast<int>(actions.size()) ? actions[choice] : kCancel;
    CGameDoc* doc = GetDocument();
    const bool modified = doc && doc->IsModified();
    switch (action) {
    case kQuit:
        PostExitCommand();
        return;
    case kHandOver:
        // The document's modified state only selects the wording. A refusal leaves the switch and
        // restores the prompt.
        if (GameAskYesNo(GetMessageText(modified ? 8033 : 8034, 1, ruler), kQuestionStyle)) {
            HandOver(false);
            return;
        }
        break;
    case kHandOverAll:
        if (GameAskYesNo(GetMessageText(modified ? 8035 : 8036, 1, ruler), kQuestionStyle)) {
            HandOver(true);
            return;
        }
        break;
    case kCancel:
        break;
    }
    ShowPrompt(TRUE);
}

// Takes player control from this force's main force, or from every main force under a player when
// allForces is set, then drops the selection and sets the turn's state to 0. Forces that no player
// controls are skipped and keep their player number.
void CPlayerTurnTask::HandOver(bool allForces)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce() || !force->IsPlayerCorps())
            continue;
        // Compared with the main force because the loop has already passed over corps records.
        if (!allForces && force != GetForce()->GetMainForce())
            continue;
        force->SetPlayerControlled(false);
        force->SetPlayerNumber(kNoPlayerNumber);
    }
    if (CVornMainDlg* panel = GetPanel())
        panel->SetPromptText("");
    SelectObject(nullptr);
    m_state = 0;
}

// --- the browse loops --------------------------------------------------------------------

void CPlayerTurnTask::BrowseRecords(Browse kind, CGameDataList& list)
{
    if (list.GetCount() <= 0)
        return;
    const BrowseKindInfo info = InfoOf(kind);
    // The list's remembered view is reset once here and not between rounds, so a new browse starts
    // fresh while a return from a panel doesn't reset it.
    if (const ListKindInfo* listInfo = GetListKindInfo(info.listKind); listInfo && listInfo->state)
        *listInfo->state = CVornListDlg::ViewState {};
    // Null at first, so nothing is preselected; later rounds hand the list the record that the
    // panel showed last.
    for (CGameData* record = nullptr;;) {
        if (!ChooseRecord(info.listKind, record, list, info.title) || !record)
            return;
        // Reopens the panel after a related list has been browsed; a false answer from
        // BrowseRelated leads back to the list.
        for (;;) {
            const InfoPanelResult result = RunInfoPanel(info.panel, record, list);
            // Paging in the panel moves on: the record shown last is the one used.
            if (result.lastRecord)
                record = result.lastRecord;
            if (!BrowseRelated(kind, record, result.button))
                break;
        }
    }
}

// Opens the list behind a panel button. True means the button was dealt with and the caller should
// show the panel again, even if the list was empty; false means the panel is finished. A negative
// button or an invalid record counts as finished.
bool CPlayerTurnTask::BrowseRelated(Browse kind, CGameData* record, int button)
{
    if (button < 0 || !IsGameObjectValid(record))
        return false;
    const int related = button - kFirstRelated;
    auto* force = DowncastGameObject<CForceData>(record);
    switch (kind) {
    case Browse::Persons: {
        if (related != 0)
            return false;
        CItemList items;
        CListRefTest test(record);
        items.FillWhereWithArgs(&CItemList::IsAtPlace, &test);
        BrowseRecords(Browse::Items, items);
        return true;
    }
    case Browse::Units: {
        if (button != kUnitMembersButton)
            return false;
        CPersonList persons;
        persons.FillInUnit(DowncastGameObject<CUnitData>(record), false);
        BrowseRecords(Browse::Persons, persons);
        return true;
    }
    case Browse::Facilities:
    case Browse::Cities: {
        // The city panel has one more button in front, for its facilities, which shifts the others
        // by one: the units are button 1001 for a city but 1000 for a facility, and the persons
        // 1002 and 1001.
        const int offset = kind == Browse::Cities ? 1 : 0;
        if (kind == Browse::Cities && related == 0) {
            CChiikiBuildingList facilities;
            CListRefTest test(record);
            facilities.FillWhereWithArgs(&CChiikiBuildingList::IsOfCity, &test);
            BrowseRecords(Browse::Facilities, facilities);
            return true;
        }
        if (related == offset) {
            CUnitList units;
            FillUnitsInFieldAt(units, record);
            BrowseRecords(Browse::Units, units);
            return true;
        }
        if (related == offset + 1) {
            CPersonList persons;
            FillPersonsAt(persons, record);
            BrowseRecords(Browse::Persons, persons);
            return true;
        }
        return false;
    }
    case Browse::Corps:
    case Browse::Forces: {
        if (!force)
            return false;
        // Shows a single person, the ruler for a force and the leader for a corps, with the same
        // reopening loop as elsewhere, so that person's items can be browsed from here. Afterwards
        // the force or corps panel comes back.
        if (button == kLeaderCard) {
            CPersonList leader;
            if (CPersonData* person = kind == Browse::Forces ? force->GetRuler() : force->GetLeader())
                leader.Add(person);
            for (CGameData* shown = leader.GetAtIndex(0); shown;) {
                const InfoPanelResult result = RunInfoPanel(InfoPanelKind::Person, shown, leader);
                if (result.lastRecord)
                    shown = result.lastRecord;
                if (!BrowseRelated(Browse::Persons, shown, result.button))
                    break;
            }
            return true;
        }
        if (kind == Browse::Forces && button == kEmptyItemsButton)
            return true; // an item browse over an empty list shows nothing
        // The corps panel's buttons start at the cities; the force panel's at its corps.
        const int list = kind == Browse::Forces ? related : related + 1;
        // A force is widened to its main force while a corps stands for itself; the tests chosen
        // below must match this difference.
        CForceData* subject = kind == Browse::Forces ? force->GetMainForce() : force;
        CListRefTest test(subject);
        switch (list) {
        case 0: {
            CForceList corpsList;
            corpsList.FillWhereWithArgs(&CForceList::IsSameMainForceAs, &test);
            BrowseRecords(Browse::Corps, corpsList);
            return true;
        }
        case 1: {
            CCityList cities;
            cities.FillWhereWithArgs(
                kind == Browse::Forces ? &CCityList::IsOwnedBy : &CCityList::IsOfCorps, &test);
            BrowseRecords(Browse::Cities, cities);
            return true;
        }
        case 2: {
            CChiikiBuildingList facilities;
            facilities.FillWhereWithArgs(
                kind == Browse::Forces ? &CChiikiBuildingList::IsOwnedBy : &CChiikiBuildingList::IsOfCorps, &test);
            BrowseRecords(Browse::Facilities, facilities);
            return true;
        }
        case 3: {
            CUnitList owned;
            // Ownership is tested first and the field order second, so a force's unit list follows
            // the same rule as the full unit list of 11024.
            owned.FillWhereWithArgs(kind == Browse::Forces ? &CUnitList::IsOfForce : &CUnitList::IsOfCorps, &test);
            CUnitList units;
            units.FilterFrom(owned, &CUnitList::IsOnFieldOrder);
            BrowseRecords(Browse::Units, units);
            return true;
        }
        case 4: {
            CPersonList persons;
            if (kind == Browse::Forces)
                FillPersonsOfForce(persons, subject);
            else
                FillPersonsOfCorps(persons, subject);
            BrowseRecords(Browse::Persons, persons);
            return true;
        }
        default:
            return false;
        }
    }
    case Browse::Items:
        return false;
    }
    return false;
}

// --- the dialogs -------------------------------------------------------------------------

int CPlayerTurnTask::RunFunctionMenuDlg(int menu)
{
    // The menu number sets both the position and the content of the dialog.
    CFunctionMenuDlg dialog(MenuAnchor(menu), menu);
    return static_cast<int>(dialog.DoModal());
}

int CPlayerTurnTask::RunObjectMenuDlg(POINT point, int menu, CGameData* object)
{
    CRButtonMenuDlg dialog(point, menu, object);
    return static_cast<int>(dialog.DoModal());
}

int CPlayerTurnTask::RunSaveLoadDlg(int mode, CString& note)
{
    CSaveLoadDlg screen(mode);
    // The modal result is ignored; slot and note are read from the dialog object afterwards, which
    // therefore has to outlive DoModal.
    screen.DoModal();
    note = screen.GetNote();
    return screen.GetResult();
}

int CPlayerTurnTask::RunEndGameChoice(const std::vector<CString>& lines)
{
    CSelectDlg dialog(lines, nullptr);
    // With cancelling allowed the result may match no line, which ConfirmEndGame maps to kCancel.
    dialog.SetCancelAllowed(TRUE);
    return static_cast<int>(dialog.DoModal());
}

// The record goes in as the preselection and comes back as the choice, since it is passed by
// reference.
bool CPlayerTurnTask::ChooseRecord(int listKind, CGameData*& record, CGameDataList& list, int title)
{
    return SelectFromList(listKind, record, list, title, nullptr, kBrowseOptions);
}

InfoPanelResult CPlayerTurnTask::RunInfoPanel(InfoPanelKind kind, CGameData* record, const CGameDataList& list)
{
    return ShowInfoPanel(kind, record, &list);
}

void CPlayerTurnTask::PostExitCommand()
{
    // Posted rather than sent, so the frame handles the exit from its message queue after the
    // present handler has moved on. Without a main frame nothing happens.
    if (CMainFrame* frame = GetMainFrame())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, CMainFrame::kExitCommand, 0);
}

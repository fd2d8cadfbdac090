/*
 * Runs a player force's turn as a state machine. The first step opens the turn and then rests in
 * the waiting state, where clicks, command ids and the end of the turn arrive as calls rather than
 * steps. A chosen command becomes a child task, and the step after it ends puts the display back
 * and waits again; ending the turn or leaving the game merely sets a state that the next step acts
 * on. The clicked object is shared state: the menus store it and the command entries are built
 * from it, so the pick has to come before the command.
 */
#include "commands/turn/PlayerTurnTask.h"

#include "commands/entries/CommandEntry.h"
#include "commands/entries/CityEntries.h"
#include "commands/entries/DiplomacyEntries.h"
#include "commands/entries/KeiryakuEntries.h"
#include "commands/entries/KensetsuEntry.h"
#include "commands/entries/OfficerActionEntries.h"
#include "commands/entries/PersonnelEntries.h"
#include "commands/entries/SortieEntries.h"
#include "commands/entries/UnitOrderEntries.h"
#include "commands/turn/CommandMenu.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayRequests.h"
#include "game/guidance/GuidanceCheck.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "game/turn/ValueReports.h"
#include "map/panel/VornMainDlg.h"
#include "map/panel/VornMainDlgLayout.h"
#include "map/view/MainmapView.h"
#include "ui/dialog/MapObjectMenu.h"
#include "ui/message/MessageText.h"
#include "world/lists/GameDataList.h"
#include "world/lists/MapLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

// The turn's narration: sound 1, the music left as it is.
constexpr int kNarrationSound = 1;
constexpr int kNarrationMusic = 27;
// The sound of the game's questions.
constexpr int kQuestionStyle = 170;
// The first days of a scenario: the opening chronicle is written in them.
constexpr int kOpeningDays = 10;
// With this index the opening chronicle writes entry 0; any other index goes into entry 1 as its
// argument.
constexpr int kNoKanshaku = 8;
// While the command menu is open the prompt line moves out of its way.
constexpr int kPromptShift = 280;
// The panel's control that stays disabled while the command menu is open.
constexpr int kMenuLockedControl = CVornMainDlg::kBordersButton;
// Every kind of map object under the point.
constexpr int kAllPickKinds = kPickOwnFacilities | kPickOwnUnits | kPickCorpsFacilities | kPickCorpsUnits
    | kPickOtherFacilities | kPickOtherUnits;
// The commands without a player front-end: the policy decision, the recall
// and the building kinds that the construction front-end passes on.
constexpr int kLastEntryIndex = 52;
// The object menu's result when it was closed without a choice.
constexpr int kObjectMenuClosed = 2;

bool IsGame(int kind)
{
    return GetWorldHeader().scenarioKind == kind;
}

// Takes x from the low word and y from the high word. The cast to SHORT keeps the sign, so a point
// left of or above the origin stays negative: 0xFFFE0005 gives x 5, y -2, where a plain mask would
// give y 65534.
POINT UnpackPoint(DWORD packed)
{
    return POINT {static_cast<LONG>(static_cast<SHORT>(packed & 0xFFFF)),
        static_cast<LONG>(static_cast<SHORT>(packed >> 16))};
}

} // namespace

// Global, so that it outlives the turn task. CentreView stores the square it centred on and does
// nothing while one is stored; Step clears it on the way to a loaded game or the title.
POINT TurnViewAnchor = kNoTurnViewAnchor;

// A resumed turn still gets its music, view, narration and prompt, but StartTurn leaves out what
// belongs to a fresh turn: briefing, chronicle, guidance, advice and historical scene.
CPlayerTurnTask::CPlayerTurnTask(CTask* parent, CForceData* force, BOOL resumed)
    : CForceTurnTask(parent, force)
    , m_resumed(resumed ? TRUE : FALSE)
{
}

// Starts with the object already chosen, so commands can be created or asked about for it without
// a pick on the map.
CPlayerTurnTask::CPlayerTurnTask(CTask* parent, CForceData* force, CMapObjectData* selected)
    : CForceTurnTask(parent, force)
    , m_selected(selected)
{
}

// The conditional covers the whole conjunction: 1 needs both the base's consent and a force that
// is a player corps.
int CPlayerTurnTask::CanRun()
{
    return CForceTurnTask::CanRun() && GetForce()->IsPlayerCorps() ? 1 : 0;
}

CMainmapView* CPlayerTurnTask::GetMapView() const
{
    return DynamicDowncast<CMainmapView>(GetMainmapView());
}

// Null without a map view or when the view's panel is another dialog, so callers test the result
// before each use.
CVornMainDlg* CPlayerTurnTask::GetPanel() const
{
    CMainmapView* view = GetMapView();
    return view ? dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog()) : nullptr;
}

// --- the step ---------------------------------------------------------------------------

void CPlayerTurnTask::Step()
{
    // A state without a case of its own falls to the default and starts the turn. The handlers set
    // the state themselves, which is what stops StartTurn from running again on the next step.
    switch (m_state) {
    case kStateWaiting:
        return; // the frame loop rests between steps; input comes as calls
    case kStateAfterCommand:
        // The command may have cost the force its right to go on. Then the turn passes to the
        // parent (state 2) while some player force is left, and goes to the closing otherwise; the
        // next step carries out either one.
        if (CheckCanRun()) {
            // Any child result other than kTaskResultDone counts as not done: the panel and prompt
            // come back, but the document is not marked as changed.
            AfterCommand(GetLastChildResult() == kTaskResultDone);
            m_state = kStateWaiting;
        } else {
            m_state = CountPlayerForces() > 0 ? 2 : kStateToClosing;
        }
        return;
    case kStateToLoadedGame:
        // Without this reset the next game with a single player force would find a square already
        // stored and not centre on its base.
        TurnViewAnchor = kNoTurnViewAnchor;
        LeaveTo(CGameFlowTask::kModeLoadedGame);
        return;
    case kStateToTitle:
        TurnViewAnchor = kNoTurnViewAnchor;
        LeaveTo(CGameFlowTask::kModeStartupMenu);
        return;
    case kStateToClosing:
        LeaveTo(CGameFlowTask::kModeLogo);
        return;
    // The three states end the turn alike by making the parent task next. EndTurn enters here with
    // 0, the check after a command with 2.
    case 0:
    case 1:
    case 2:
        m_state = 2;
        SetNext(GetParent(), FALSE);
        return;
    default:
        StartTurn();
        return;
    }
}

// Makes the root task next instead of the parent, so the flow of turns is left altogether. The
// mode is requested before control moves there.
void CPlayerTurnTask::LeaveTo(int gameMode)
{
    RequestGameMode(gameMode);
    SetNext(FindRoot(), FALSE);
}

void CPlayerTurnTask::StartTurn()
{
    CForceData* force = GetForce();
    PlayTurnMusic(force);
    SelectObject(force);
    CentreView();
    if (force->IsPlayerCorps()) {
        // The day count selects the fresh turn's talk. On day 0 the briefing comes before the
        // narration and no advice follows; from day 1 there is no briefing and the strategist's
        // advice comes after the narration. Tutorials and trial stories get neither.
        const int days = GetGameProgress().GetDaysSinceStart();
        if (!m_resumed) {
            if (IsGame(WorldHeader::kKindTutorial)) {
                // A true result abandons the turn for the title, so the return skips the narration
                // and the prompt; the next step does the leaving.
                if (RunTutorialOpening()) {
                    m_state = kStateToTitle;
                    return;
                }
            } else if (!IsGame(WorldHeader::kKindTrialStory) && days < 1) {
                GiveOpeningBriefing();
            }
            AddOpeningChronicle();
            RunGuidancePasses(force);
            RefreshForceDisplay();
        }
        GetDisplayRequests().ShowNarration(
            DisplayText(kTurnNarration, {force->GetRuler()}), kNarrationSound, kNarrationMusic);
        if (!m_resumed) {
            if (IsGame(WorldHeader::kKindTutorial))
                ShowTutorialPrompt();
            else if (!IsGame(WorldHeader::kKindTrialStory) && days >= 1)
                GiveStrategistAdvice();
            RunHistoricalScene();
        }
    }
    // A tutorial's reminder or a trial story's goal is the turn's prompt:
    // the plain prompt would replace it before the player could read it.
    m_turnPrompt.Empty();
    // Read back from the panel before ShowPrompt overwrites it. ShowPrompt then restores this text
    // after each command of the turn; while it is empty, the standard message is used.
    if (IsGame(WorldHeader::kKindTutorial) || IsGame(WorldHeader::kKindTrialStory))
        if (CVornMainDlg* panel = GetPanel())
            m_turnPrompt = panel->GetPromptText();
    ShowPrompt(TRUE);
    m_state = kStateWaiting;
}

// A game with several player forces centres on each at its turn; one with a
// single player force only at its first turn after a start, a load or a
// return to the title, and leaves the view where the player put it after.
void CPlayerTurnTask::CentreView()
{
    CPersonData* ruler = GetForce()->GetRuler();
    // A force without a valid ruler or base leaves the view where it is and the anchor unset, so a
    // later turn can still centre.
    CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    if (!IsGameObjectValid(base))
        return;
    const CSquarePos square(base->GetSquarePosition());
    // The anchor is not written on this path. If it is still unset once a single player force
    // remains, that force's next turn centres one more time.
    if (CountPlayerForces() > 1) {
        CenterOnSquare(square, TRUE);
        return;
    }
    if (TurnViewAnchor.x != kNoTurnViewAnchor.x || TurnViewAnchor.y != kNoTurnViewAnchor.y)
        return;
    TurnViewAnchor = square;
    CenterOnSquare(square, TRUE);
}

void CPlayerTurnTask::AddOpeningChronicle()
{
    CForceData* force = GetForce();
    CPersonData* ruler = force->GetRuler();
    // Days 0 to 9 qualify, so day 10 is too late. Several turns may fall within those days; the
    // test for an empty slot keeps a later one from adding the entries again.
    if (GetGameProgress().GetDaysSinceStart() >= kOpeningDays || !IsGameObjectValid(ruler)
        || !GetChronicleLog().IsSlotEmpty(ruler))
        return;
    if (CCityData* city = ruler->GetCity(); IsGameObjectValid(city)) {
        const int kanshaku = force->GetKanshakuIndex();
        // For example, index 3 writes entry 1 with 3 as its last argument, while index 8 writes
        // entry 0 with 0 there.
        if (kanshaku == kNoKanshaku)
            AddChronicleEntryIfPlayer(0, force, force, city->GetId(), 0);
        else
            AddChronicleEntryIfPlayer(1, force, force, city->GetId(), kanshaku);
    }
    if (CPersonData* strategist = force->GetStrategist(); IsGameObjectValid(strategist))
        AddChronicleEntryIfPlayer(2, force, force, GetPersonIndexOf(strategist));
}

void CPlayerTurnTask::RefreshForceDisplay()
{
    // Gathers the facilities that pass the corps test for this force and refreshes each one before
    // the panel's list.
    CChiikiBuildingList facilities;
    CListRefTest test(GetForce());
    facilities.FillWhereWithArgs(CChiikiBuildingList::IsOfCorps, &test);
    // GetNext moves pos on before the cast is tested, so an element that fails the cast is skipped
    // without stalling the loop.
    for (auto pos = facilities.GetHeadPosition(); pos;)
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(CChiikiBuildingList::GetNext(pos)))
            RefreshObject(facility);
    if (CVornMainDlg* panel = GetPanel())
        panel->RefreshList();
}

// --- after a command -------------------------------------------------------------------

void CPlayerTurnTask::AfterCommand(BOOL done)
{
    // Only a finished command changes the selection and marks the document. The panel work below
    // runs in both cases, because it undoes what RunCommandMenu did before the command: the object
    // panel slid away, the cursor marker shown and the prompt blanked.
    if (done) {
        SelectObject(GetForce());
        RedrawAll();
        if (CGameDoc* doc = GetDocument())
            doc->SetModifiedFlag(TRUE);
    }
    if (CVornMainDlg* panel = GetPanel()) {
        panel->SlideObjectPanel(TRUE, TRUE);
        panel->ShowCursorMarker(FALSE, POINT {0, 0});
    }
    ShowPrompt(TRUE);
}

void CPlayerTurnTask::ShowPrompt(BOOL on)
{
    // Switching the prompt off sets an empty text and leaves m_turnPrompt alone, so switching it
    // on again brings back the same prompt.
    if (CVornMainDlg* panel = GetPanel())
        panel->SetPromptText(on ? (m_turnPrompt.IsEmpty() ? GetMessageText(kPromptMessage) : m_turnPrompt.GetString()) : "");
}

void CPlayerTurnTask::ClearObjectTooltip()
{
    if (CVornMainDlg* panel = GetPanel())
        panel->ClearMapObjectTip();
}

// --- input -----------------------------------------------------------------------------

void CPlayerTurnTask::OnNotify(UINT code, DWORD point, UINT)
{
    // Both clicks carry the point packed in one DWORD; notifications with other codes are ignored.
    if (code == CVornDoc::kNotifyLeftClick)
        RunCommandMenu(point);
    else if (code == CVornDoc::kNotifyRightClick)
        RunObjectMenu(point);
}

int CPlayerTurnTask::OnCommand(UINT code)
{
    // Function ids run at once and leave the turn waiting. Other ids are taken as commands: by the
    // menu's numbering 10012 is command index 12. The result 0 tells the caller that nothing took
    // the id.
    if (code >= kFirstFunctionId && code <= kLastFunctionId) {
        RunFunction(code);
        return 1;
    }
    CCommandEntry* entry = CreateCommandEntry(static_cast<int>(code) - kFirstCommandId);
    if (!entry)
        return 0;
    // The entry runs as a child task. Setting the state with it makes the first step after the
    // child ends go through AfterCommand.
    SetNext(entry, TRUE);
    m_state = kStateAfterCommand;
    return 1;
}

void CPlayerTurnTask::EndTurn()
{
    // Outside the waiting state a command or a change of mode is under way, and overwriting
    // m_state would lose it.
    if (m_state != kStateWaiting)
        return;
    CForceData* force = GetForce();
    if (!GameAskYesNo(GetMessageText(kEndTurnQuestion, 1, force), kQuestionStyle))
        return;
    if (CVornMainDlg* panel = GetPanel())
        panel->SetPromptText("");
    SelectObject(nullptr);
    ShowPrompt(FALSE);
    if (CGameDoc* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
    // The turn is not left here: the next step sees 0 and hands over to the parent.
    m_state = 0;
}

// --- the commands ----------------------------------------------------------------------

CCommandEntry* CPlayerTurnTask::CreateCommandEntry(int commandIndex)
{
    // Null means that no entry exists for the index; OnCommand then reports the id as not taken
    // and IsCommandAvailable disables it. An entry that is returned must be passed to SetNext or,
    // after a mere question, deleted.
    if (commandIndex < 0 || commandIndex > kLastEntryIndex)
        return nullptr;
    // The city commands are tried first, so the switch sees only the indices declined there.
    if (CCommandEntry* city = CreateCityCommandEntry(this, GetForce(), commandIndex, m_selected))
        return city;
    switch (commandIndex) {
    case CGunshiEntry::kCommandIndex:
        return new CGunshiEntry(this, GetForce());
    case CHoubiEntry::kCommandIndex:
        return new CHoubiEntry(this, GetForce());
    case CJuyoEntry::kCommandIndex:
        return new CJuyoEntry(this, GetForce());
    case CShodanEntry::kCommandIndex:
        return new CShodanEntry(this, GetForce());
    case CBosshuuEntry::kCommandIndex:
        return new CBosshuuEntry(this, GetForce());
    case CTsuihouEntry::kCommandIndex:
        return new CTsuihouEntry(this, GetForce());
    // The facility commands take the selection through a cast, so an entry may get null when a
    // unit is selected.
    case CYobiyoseEntry::kCommandIndex:
        return new CYobiyoseEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CShutsujinEntry::kCommandIndex:
        return new CShutsujinEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CKensetsuEntry::kCommandIndex:
        return new CKensetsuEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CYusouEntry::kCommandIndex:
        return new CYusouEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CIdouEntry::kCommandIndex:
        return new CIdouEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CTansakuEntry::kCommandIndex:
        return new CTansakuEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CTouyouEntry::kCommandIndex:
        return new CTouyouEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CShakuiEntry::kCommandIndex:
        return new CShakuiEntry(this, GetForce());
    case CIninEntry::kCommandIndex:
        return new CIninEntry(this, GetForce());
    // These eight share one factory, which needs the index to tell them apart.
    case CGihouEntry::kCommandIndex:
    case CKakuranEntry::kCommandIndex:
    case CGekireiEntry::kCommandIndex:
    case CKyuuenEntry::kCommandIndex:
    case CRikanEntry::kCommandIndex:
    case CYakiuchiEntry::kCommandIndex:
    case CDasshuEntry::kCommandIndex:
    case CRyuugenEntry::kCommandIndex:
        return CreateKeiryakuEntry(
            this, GetForce(), commandIndex, DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CZouteiEntry::kCommandIndex:
        return new CZouteiEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CYouseiEntry::kCommandIndex:
        return new CYouseiEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CHenkanEntry::kCommandIndex:
        return new CHenkanEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    case CKankokuEntry::kCommandIndex:
        return new CKankokuEntry(this, GetForce(), DowncastGameObject<CChiikiBuildingData>(m_selected));
    // The orders of a unit on the map: the clicked unit, or the one the
    // clicked object holds.
    case CKougekiEntry::kCommandIndex:
        return new CKougekiEntry(this, GetForce(), SelectedUnit());
    case CShingunEntry::kCommandIndex:
        return new CShingunEntry(this, GetForce(), SelectedUnit());
    case CUnitYusouEntry::kCommandIndex:
        return new CUnitYusouEntry(this, GetForce(), SelectedUnit());
    case CKousakuShingunEntry::kCommandIndex:
        return new CKousakuShingunEntry(this, GetForce(), SelectedUnit());
    default:
        // A command without a front-end of its own yet is shown disabled.
        return nullptr;
    }
}

CUnitData* CPlayerTurnTask::SelectedUnit() const
{
    // Goes through the object's own GetUnit instead of casting the selection, which lets a
    // facility supply the unit it holds. Null when nothing is selected or no unit results.
    return m_selected ? DowncastGameObject<CUnitData>(m_selected->GetUnit()) : nullptr;
}

void CPlayerTurnTask::IsCommandAvailable(CString& hint, BOOL& enabled, int id)
{
    const int index = id - kFirstCommandId;
    // Ids that are not commands, such as the functions, have their own check and need no entry.
    if (!IsCommandTypeNumber(index)) {
        CheckFunctionAvailable(hint, enabled, id);
        return;
    }
    CCommandEntry* entry = CreateCommandEntry(index);
    if (!entry) {
        // A command without a front-end cannot be given and explains nothing.
        enabled = FALSE;
        hint = "";
        return;
    }
    // The entry is built just to be asked and is never made the next task, so nothing is carried
    // out. The hint has to be fetched before the delete.
    enabled = entry->CheckCanRun() ? TRUE : FALSE;
    entry->GetRefusalText(hint);
    delete entry;
}

// --- the command menu ------------------------------------------------------------------

void CPlayerTurnTask::RunCommandMenu(DWORD packedPoint)
{
    CVornMainDlg* panel = GetPanel();
    // No menu opens while a task switch is pending or the panel has no force. A missing panel does
    // not prevent the menu; the panel steps are then skipped.
    if (IsSwitchPending() || (panel && !panel->GetPanelForce()))
        return;
    POINT point = UnpackPoint(packedPoint);
    bool chosen = false;
    // Each pass opens one menu. A click outside it supplies the next point, so the player can go
    // from object to object; the loop ends when nothing suitable lies there, the menu is closed or
    // an entry is chosen.
    for (;;) {
        m_selected = PickMapObject(point);
        if (!m_selected)
            break;
        const int menu = GetCommandMenuIndex(m_selected);
        if (menu < 0)
            break;
        // A clicked unit leaves CurrentCommandFacility at the facility that was set before.
        if (auto* facility = DowncastGameObject<CChiikiBuildingData>(m_selected))
            CurrentCommandFacility = facility;
        ClearObjectTooltip();
        if (panel) {
            panel->SlideObjectPanel(FALSE, TRUE);
            panel->EnableControl(kMenuLockedControl, FALSE);
            panel->ShowCursorMarker(TRUE, m_selected->GetSquarePosition());
            ShowPrompt(FALSE);
            panel->MovePromptPanel(mainpanel::kPromptAt.x + kPromptShift, mainpanel::kPromptAt.y);
        }
        CCommandMenuDlg menuDlg(point, menu, GetForce(), m_selected);
        const int result = static_cast<int>(menuDlg.DoModal());
        // Taken while the dialog still exists, since it is destroyed at the end of this pass and
        // the next pass picks at this point.
        point = menuDlg.GetClickOutsidePoint();
        if (panel) {
            // Undone before the result is looked at, so that every way out of the loop leaves the
            // button enabled and the prompt panel in its place.
            panel->EnableControl(kMenuLockedControl, TRUE);
            panel->MovePromptPanel(mainpanel::kPromptAt.x, mainpanel::kPromptAt.y);
        }
        if (result == CCommandMenuDlg::kClosed)
            break;
        if (result == CCommandMenuDlg::kClickedOutside)
            continue;
        OnCommand(static_cast<UINT>(result));
        // Keeps the block below from bringing the panel back while a command is about to run;
        // AfterCommand does that when the command ends.
        chosen = true;
        break;
    }
    if (IsGameObjectValid(GetForce()) && panel && !chosen) {
        panel->SlideObjectPanel(TRUE, TRUE);
        ShowPrompt(TRUE);
        panel->ShowCursorMarker(FALSE, POINT {0, 0});
    }
}

void CPlayerTurnTask::RunObjectMenu(DWORD packedPoint)
{
    CVornMainDlg* panel = GetPanel();
    if (IsSwitchPending() || (panel && !panel->GetPanelForce()))
        return;
    const POINT point = UnpackPoint(packedPoint);
    // The menu for no object is the starting value and stays in force when the point holds nothing
    // or there is no map view.
    int menu = GetObjectMenuIndex(nullptr);
    CGameData* object = nullptr;
    if (CMainmapView* view = GetMapView()) {
        CVornDataList found;
        view->CollectObjectsAtPoint(found, point, kAllPickKinds);
        if (found.GetCount() > 0) {
            // Unlike the left click, this offers everything found, including vacant facilities and
            // unfinished ones. Choosing none ends the call before the prompt has been touched.
            m_selected = ChooseMapObjectByMenu(found, point);
            if (!m_selected)
                return;
            object = m_selected;
            menu = GetObjectMenuIndex(object);
        }
    }
    if (menu == kNoMenu)
        return;
    ClearObjectTooltip();
    ShowPrompt(FALSE);
    const int result = RunObjectMenuDlg(point, menu, object);
    // Closing the menu restores the prompt here; any other result is an id and takes the same path
    // as a command menu choice.
    if (result == kObjectMenuClosed)
        ShowPrompt(TRUE);
    else
        OnCommand(static_cast<UINT>(result));
}

CMapObjectData* CPlayerTurnTask::PickMapObject(POINT point)
{
    CMainmapView* view = GetMapView();
    if (!view)
        return nullptr;
    CVornDataList found;
    view->CollectObjectsAtPoint(found, point, kAllPickKinds);
    CVornDataList kept;
    // Filtered before the choice, so that objects without a command menu are not offered to the
    // player.
    for (auto pos = found.GetHeadPosition(); pos;)
        if (CGameData* object = CVornDataList::GetNext(pos); IsCommandMenuObject(object))
            kept.Add(object);
    return ChooseMapObjectByMenu(kept, point);
}

bool CPlayerTurnTask::IsCommandMenuObject(CGameData* object)
{
    // The type range must match GetCommandMenuIndex, which has menus for types 0 to 6. Ownership
    // is not tested, so the menu also opens on another force's objects, where the entries' own
    // checks decide what can be given.
    if (auto* facility = DowncastGameObject<CChiikiBuildingData>(object)) {
        const int type = facility->GetFacilityType();
        return !facility->IsVacant() && !facility->IsUnderConstruction() && type >= 0 && type <= 6;
    }
    auto* unit = DowncastGameObject<CUnitData>(object);
    return unit && unit->TestFlags(CUnitData::kFlagOnField);
}

int CPlayerTurnTask::GetCommandMenuIndex(CGameData* object)
{
    // Type 2 gives kPostMenu and type 5 gives kFortMenu; type 7 gives -1, which makes
    // RunCommandMenu stop without opening a menu.
    if (auto* facility = DowncastGameObject<CChiikiBuildingData>(object)) {
        const int type = facility->GetFacilityType();
        if (type == 0)
            return kCityMenu;
        if (type >= 1 && type <= 2)
            return kPostMenu;
        if (type >= 3 && type <= 6)
            return kFortMenu;
        return -1;
    }
    auto* unit = DowncastGameObject<CUnitData>(object);
    if (!unit)
        return -1;
    // The order decides for a unit that has both flags: it gets the transport menu, not the works
    // menu.
    if (unit->TestFlags(CUnitData::kFlagSentOutB))
        return kTransportUnitMenu;
    if (unit->TestFlags(CUnitData::kFlagSentOutA))
        return kWorksUnitMenu;
    return kUnitMenu;
}

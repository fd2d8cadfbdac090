/*
 * Runs everything before a game begins, from the title picture to a started or loaded game, as a
 * state machine that handles one state per step. A state typically opens one screen through
 * m_screens, and the number that screen returns picks the next state; an unexpected number asks
 * the program to close. Bonuses, the officer registry and the edit choice are kept in members, so
 * going back and forth between screens does not lose them until a scenario is chosen anew. Paths
 * that start a game prepare the world first and then call Finish, which reports the finished mode
 * and hands control to the parent task.
 */
#include "startup/StartupTask.h"

#include <memory>
#include <vector>

#include "framework/draw/PictureArchive.h"
#include "framework/view/GameDoc.h"
#include "game/app/CompanionLink.h"
#include "game/app/GameAccessors.h"
#include "game/app/MainFrame.h"
#include "game/display/DisplayRequests.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "platform/win32/WindowApi.h"
#include "startup/BGMDlg.h"
#include "startup/GalleryDlg.h"
#include "startup/NewOfficerSheetDlg.h"
#include "startup/SaveLoadDlg.h"
#include "startup/SceneViews.h"
#include "startup/StartupMainDlg.h"
#include "startup/StartupView.h"
#include "startup/TitleView.h"
#include "startup/TrialStoryDlg.h"
#include "startup/TutorialDlg.h"
#include "ui/dialog/AlternateLookPictures.h"
#include "ui/dialog/DialogSound.h"
#include "ui/message/MessageText.h"
#include "world/lists/ListRows.h"
#include "world/lists/PersonList.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/TourokuPersonData.h"
#include "world/rules/WorldRules.h"
#include "world/store/GameConfig.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

// True when one of the art numbers 3 to 17 is unlocked; the loop covers 4 to 17 and the last line
// covers 3. The main menu asks again on each opening, so a fresh unlock counts at once.
bool IsAnyGalleryArtUnlocked()
{
    const CGameConfig& config = GetGameConfig();
    for (int n = 4; n <= 17; ++n)
        if (config.IsArtUnlocked(n))
            return true;
    return config.IsArtUnlocked(3);
}

// --- the title ------------------------------------------------------------------------------------

void CTitleTask::Step()
{
    // The first step falls into the default case, shows the view and parks in 1002. The task then
    // idles until a click sets state 2, and the step after that returns to the parent.
    switch (m_state) {
    case 2:
        SetNext(GetParent(), FALSE);
        break;
    case 1002:
    case 1003:
        break;
    default:
        if (CMainFrame* frame = GetMainFrame())
            frame->SwitchView(RUNTIME_CLASS(CTitleView));
        GetDialogSound().StopMusic(CStartupTask::kMusicFade, 0);
        m_state = 1002;
        break;
    }
}

// Only the state changes here; the hand-back waits for the next Step. Notifications with other
// codes leave the title waiting.
void CTitleTask::OnNotify(UINT code, DWORD, UINT)
{
    if (code != kSceneClickNotification)
        return;
    GetDialogSound().PlayEffect(0, kClickEffect, FALSE);
    m_state = 2;
}

// --- the controller -------------------------------------------------------------------------------

namespace {

// A file the player chose that cannot be read is told as a narration, and
// nothing of it is loaded: a scenario, tutorial or stage file (its choice
// screen reopens), or a save (the main menu follows).
constexpr DWORD kNewGameFileUnreadable = 7565;
constexpr DWORD kSaveUnreadable = 7563;
constexpr int kNarrationPicture = 170;
constexpr int kNarrationStyle = 27;

void TellUnreadable(DWORD message)
{
    ShowNarration(GetMessageText(message), kNarrationPicture, kNarrationStyle);
}

// The story numbers of each chapter's stage screen.
constexpr int kStoryRanges[5][2] = {{0, 7}, {8, 15}, {16, 23}, {24, 27}, {28, 31}};

// One unsigned comparison checks both ends, inclusive. A value below low wraps to a huge number:
// Within(-1, 0, 7) compares 4294967295 with 7 and fails, while Within(7, 0, 7) compares 7 with 7
// and passes. It needs low <= high.
bool Within(int value, int low, int high)
{
    return static_cast<unsigned>(value - low) <= static_cast<unsigned>(high - low);
}

void StopMusic()
{
    GetDialogSound().StopMusic(CStartupTask::kMusicFade, 0);
}

} // namespace

// A re-entered controller starts at the main menu and so skips the title. Passing null for screens
// selects the program's own set; another set can be supplied in its place.
CStartupTask::CStartupTask(CTask* parent, BOOL reentered, IStartupScreens* screens)
    : CSubTask(parent)
    , m_screens(screens ? *screens : GetProgramStartupScreens())
    , m_state(reentered ? kStateMainMenu : kTaskStateFirst)
{
}

void CStartupTask::Step()
{
    // Reported before anything else, so the companion hears of a state chosen in the previous step
    // before that state's screen opens and holds up this step.
    ReportMode();
    if (IsTaskStateFinished(m_state)) {
        SetNext(GetParent(), FALSE);
        return;
    }
    // 1008 and 1023 lie inside the numeric range but have no case in RunState, so they are
    // excluded here. Otherwise they would reach its default branch and be taken for a story
    // chapter.
    const bool listed = Within(m_state, kStateTitle, kStateConfirmation) && m_state != 1008 && m_state != 1023;
    if (!listed) {
        // 1023 has no screen of its own: like every unknown state it restarts at the title.
        m_state = kStateTitle;
        return;
    }
    RunState();
}

void CStartupTask::RunState()
{
    switch (m_state) {
    case kStateTitle: Title(); break;
    case kStateMainMenu: MainMenu(); break;
    case kStateLoad: Load(); break;
    case kStateTutorial: Tutorial(); break;
    case kStateGallery: Gallery(false); break;
    case kStateMusicRoom: Gallery(true); break;
    // The registered officers are reloaded only on entry from the main menu. Later returns use
    // kStateNewOfficerMenu directly, which keeps changes that have not been saved yet.
    case kStateRegistry:
        LoadStartupPictures();
        m_registry.ReloadRegisteredOfficers();
        m_state = kStateNewOfficerMenu;
        NewOfficerMenu();
        break;
    case kStateNewOfficerMenu: NewOfficerMenu(); break;
    case kStateOfficerEditor: OfficerEditor(); break;
    case kStateTrialStories: TrialStories(); break;
    case kStateFaceChoice: FaceChoice(); break;
    case kStateNewOfficer: NewOfficer(); break;
    case kStateScenario: Scenario(); break;
    case kStateForceMenu: ForceMenu(); break;
    case kStateNewForce: NewForce(); break;
    case kStateEnvironment: Environment(); break;
    case kStateHandicaps: Handicaps(); break;
    case kStateConfirmation: Confirmation(); break;
    // The remaining states are the story stages. The difference becomes the index into
    // kStoryRanges, so it has to stay within 0 to 4, which is the range TrialStories sets.
    default: StoryStage(m_state - kStateFirstStoryStage); break;
    }
}

void CStartupTask::ReportMode()
{
    // The companion tool follows the controller's mode: it pauses from the
    // scenario choice until the new game starts, and writes its tables into
    // that game when it hears the finished mode.
    if (m_state == m_reportedState)
        return;
    // Remembered even when there is no link, so a companion that connects later hears nothing
    // until the state changes again.
    m_reportedState = m_state;
    if (ICompanionLink* link = GetCompanionLink())
        link->ReportStartupMode(m_state);
}

// Call this only once the world is completely set up, because the companion acts on the finished
// mode as soon as it is reported.
void CStartupTask::Finish()
{
    m_state = 0;
    // The controller takes no further step once it hands back to the root,
    // so the finished mode is told here.
    ReportMode();
    SetNext(GetParent(), FALSE);
}

// The exit command is posted, not carried out here, and the state is left alone. If the program
// stays open, the next step therefore opens the current state's screen again.
void CStartupTask::RequestExit()
{
    if (CMainFrame* frame = GetMainFrame())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, CMainFrame::kExitCommand, 0);
}

void CStartupTask::LoadStartupPictures()
{
    if (m_startupPictures)
        return;
    m_startupPictures = 1;
    PrepareAlternateLookPictures();
}

void CStartupTask::LoadGalleryPictures()
{
    if (m_galleryPictures)
        return;
    m_galleryPictures = 1;
    LoadPictureArchive("G_BGGAL.r7", CStartupView::kGalleryPalette, CStartupView::kGalleryFirstSheet);
}

void CStartupTask::Title()
{
    // With the tutorial return flag set, no title is shown. The state moves on at once in either
    // case, so the controller continues at the main menu when the title task hands back.
    if (!(GetGameProgress().GetTutorialFlags() & kTutorialReturnFlag))
        SetNext(new CTitleTask(this), TRUE);
    m_state = kStateMainMenu;
    NewGameFromScenario(0);
}

void CStartupTask::MainMenu()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SwitchView(RUNTIME_CLASS(CStartupView));
    GetDialogSound().PlayMusic(kMenuMusic, TRUE);
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(FALSE);
    // Coming back from a tutorial skips the menu and goes straight to the tutorial screen.
    // Tutorial clears the flag, otherwise its way back to the main menu would bounce here forever.
    if (GetGameProgress().GetTutorialFlags() & kTutorialReturnFlag) {
        m_state = kStateTutorial;
        return;
    }
    // Indexed by the menu's result, so the order must match the menu's entries: result 1 leads to
    // loading a save, result 4 to the officer registry.
    static constexpr int kNext[] = {kStateScenario, kStateLoad, kStateTutorial, kStateTrialStories, kStateRegistry,
        kStateOfficerEditor, kStateGallery, kStateMusicRoom};
    const int result = m_screens.RunMainMenu(IsAnyGalleryArtUnlocked());
    if (Within(result, 0, 7))
        m_state = kNext[result];
    else
        RequestExit();
}

void CStartupTask::Load()
{
    const int result = m_screens.RunLoad();
    if (IsSaveSlot(result)) {
        const bool loaded = LoadGameFromSlot(result);
        // The companion is told of failure as well as success, before the player sees the
        // narration.
        if (ICompanionLink* link = GetCompanionLink())
            link->ReportLoadResult(loaded ? 1 : 0);
        if (!loaded) {
            TellUnreadable(kSaveUnreadable);
            m_state = kStateMainMenu;
            return;
        }
        RequestGameMode(CGameFlowTask::kModeLoadedGame);
        StopMusic();
        Finish();
        return;
    }
    // The first number after the valid slots means going back; anything else that is not a slot
    // asks to quit.
    if (result == kSaveSlotCount)
        m_state = kStateMainMenu;
    else
        RequestExit();
}

void CStartupTask::Tutorial()
{
    LoadStartupPictures();
    GetGameProgress().SetTutorialFlag(kTutorialReturnFlag, FALSE);
    const int result = m_screens.RunTutorial();
    if (Within(result, 0, 5)) {
        if (!NewGameFromTutorial(result)) {
            TellUnreadable(kNewGameFileUnreadable);
            return; // the tutorial menu reopens
        }
        TutorialSetup();
        StopMusic();
        Finish();
    } else if (result == 6) {
        m_state = kStateMainMenu;
    } else {
        RequestExit();
    }
}

void CStartupTask::Gallery(bool musicRoom)
{
    LoadGalleryPictures();
    const int result = musicRoom ? m_screens.RunMusicRoom() : m_screens.RunGallery();
    // The two rooms number their way back differently: 23 in the music room, 8 in the gallery.
    if (result == (musicRoom ? 23 : 8))
        m_state = kStateMainMenu;
    else
        RequestExit();
}

void CStartupTask::NewOfficerMenu()
{
    SortPersonsByName();
    const int result = m_screens.RunNewOfficerMenu();
    m_registry.state = kStateNewOfficerMenu;
    // Making or editing an officer goes on in the sheet's and the face
    // choice's own states, so that closing either asks to quit and, when the
    // player stays, opens it again.
    if (result == 0 || result == 1) {
        // If either call returns false, the state stays as it is and the menu opens again in the
        // next step.
        if (result == 0 ? m_registry.StartNewOfficer() : m_registry.ChooseOfficerToEdit())
            m_state = kStateNewOfficer;
        return;
    }
    // The registry handles some results itself and may move its own state, which was set to this
    // menu just above. The controller then follows that state.
    if (m_registry.RunMenuResult(result)) {
        m_state = m_registry.state;
        return;
    }
    if (result == 6) {
        SaveRegisteredPersonsFile();
        m_registry.changed = 0;
        m_state = kStateMainMenu;
        return;
    }
    const bool leave = result == 7;
    // Unsaved changes are confirmed both for going back and for quitting. On a no, the menu
    // reopens with the changes still in memory.
    if (m_registry.changed && !GetRuleDialogs().AskYesNo(DisplayText(7509)))
        return;
    if (leave)
        m_state = kStateMainMenu;
    else
        RequestExit();
}

void CStartupTask::FaceChoice()
{
    // The face belongs to the sheet's working record, which the sheet
    // reopened in mode 2 goes on with.
    CTourokuPersonData& officer = GetNewOfficerWorkingRecord();
    const int result = m_screens.RunFaceChoice(!officer.IsFemale());
    // Results 0 to 99 choose a face, so 12 stores kNewOfficerFirstFace + 12. Result 100 keeps the
    // present face, and both lead back to the sheet.
    if (Within(result, 0, 100)) {
        if (result < 100)
            officer.SetFaceNumber(kNewOfficerFirstFace + result);
        m_registry.dialogMode = 2;
        m_state = kStateNewOfficer;
    } else {
        RequestExit();
    }
}

void CStartupTask::NewOfficer()
{
    const int result = m_screens.RunNewOfficerSheet(m_registry.officerNumber, m_registry.dialogMode);
    switch (result) {
    case 0:
        m_registry.changed = 1;
        m_state = kStateNewOfficerMenu;
        break;
    case 1:
        m_state = kStateNewOfficerMenu;
        break;
    case 2:
        m_registry.dialogMode = 2;
        m_state = kStateFaceChoice;
        break;
    default:
        // If the player decides not to quit, the sheet reopens on the working record and the
        // entries made so far are kept.
        m_registry.dialogMode = 2;
        RequestExit();
        break;
    }
}

void CStartupTask::TrialStories()
{
    LoadStartupPictures();
    const int result = m_screens.RunTrialStories();
    if (Within(result, 0, 4))
        m_state = kStateFirstStoryStage + result;
    else if (result == 5)
        m_state = kStateMainMenu;
    else
        RequestExit();
}

void CStartupTask::StoryStage(int chapter)
{
    const int result = m_screens.RunTrialStoryStage(chapter);
    // Story numbers run on across chapters, so each stage screen may only return its own: chapter
    // 1 accepts 8 to 15. Result 32 lies beyond them all and means going back.
    if (Within(result, kStoryRanges[chapter][0], kStoryRanges[chapter][1])) {
        if (!NewGameFromStory(result)) {
            TellUnreadable(kNewGameFileUnreadable);
            return; // the stage screen reopens
        }
        StorySetup();
        StopMusic();
        Finish();
    } else if (result == 32) {
        m_state = kStateTrialStories;
    } else {
        RequestExit();
    }
}

void CStartupTask::Scenario()
{
    LoadStartupPictures();
    // Entering the scenario choice, even by going back from the force menu, discards the bonuses
    // and the edit choice made for an earlier scenario.
    for (int& value : m_handicaps)
        value = 0;
    m_applyEdits = 0;
    GetGameProgress().SetHandicapPercent(0);
    const int result = m_screens.RunScenarioChoice();
    if (result == 30)
        m_state = kStateMainMenu;
    else if (!Within(result, 0, 29))
        RequestExit();
    else if (NewGameFromScenario(result))
        m_state = kStateForceMenu;
    else
        TellUnreadable(kNewGameFileUnreadable); // the scenario screen reopens
}

void CStartupTask::ForceMenu()
{
    // The screen works on a local copy, which is stored only when the player goes on with 5.
    // Leaving any other way keeps the earlier choice.
    int applyEdits = m_applyEdits;
    const int result = m_screens.RunForceMenu(applyEdits);
    switch (result) {
    case 1:
        m_state = kStateNewForce;
        break;
    case 5:
        m_applyEdits = applyEdits ? 1 : 0;
        m_state = kStateEnvironment;
        break;
    case 6:
        m_state = kStateScenario;
        break;
    default:
        RequestExit();
        break;
    }
}

void CStartupTask::NewForce()
{
    const int result = m_screens.RunNewForce();
    if (result == 24 || result == 25)
        m_state = kStateForceMenu;
    else
        RequestExit();
}

void CStartupTask::Environment()
{
    const int result = m_screens.RunEnvironment();
    if (result == 0)
        m_state = kStateHandicaps;
    else if (result == 1)
        m_state = kStateForceMenu;
    else
        RequestExit();
}

void CStartupTask::Handicaps()
{
    // Five bonuses live in this controller and the sixth in the progress object. The screen gets
    // copies of all six, and only result 0 writes them back, so going back drops the changes.
    int values[kHandicapCount];
    for (int i = 0; i < kHandicapCount; ++i)
        values[i] = m_handicaps[i];
    int sixth = GetGameProgress().GetHandicapPercent();
    const int result = m_screens.RunExpertSettings(values, sixth);
    if (result == 0) {
        for (int i = 0; i < kHandicapCount; ++i)
            m_handicaps[i] = values[i];
        GetGameProgress().SetHandicapPercent(static_cast<WORD>(sixth));
        m_state = kStateConfirmation;
    } else if (result == 1) {
        m_state = kStateEnvironment;
    } else {
        RequestExit();
    }
}

void CStartupTask::Confirmation()
{
    const int result = m_screens.RunConfirmation();
    if (result == 0)
        StartNewGame();
    else if (result == 1)
        m_state = kStateHandicaps;
    else
        RequestExit();
}

void CStartupTask::StartNewGame()
{
    // Only five bonuses are passed, because the sixth already sits in the progress object.
    NewGameSetup(m_handicaps[0], m_handicaps[1], m_handicaps[2], m_handicaps[3], m_handicaps[4], m_applyEdits != 0);
    if (CMainFrame* frame = GetMainFrame())
        frame->SwitchView(GetMovieViewClass());
    StopMusic();
    const int movie = GetWorldHeader().scenarioNumber + kFirstScenarioMovie;
    // Scenarios whose number reaches kMovieLimit after the offset have no piece of their own, so
    // nothing is played or unlocked for them.
    if (movie < kMovieLimit)
        GetGameConfig().PlayMusicAndUnlock(movie, FALSE);
    Finish();
}

// --- the officer editor ---------------------------------------------------------------------------

void CStartupTask::OfficerEditor()
{
    LoadStartupPictures();
    // Set before any work, so that each return below, failed or finished, ends at the main menu.
    m_state = kStateMainMenu;
    if (!NewGameFromScenario(kEditorScenario)) {
        TellUnreadable(kNewGameFileUnreadable);
        return;
    }
    LoadPersonEditData();
    CPersonList persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (CPersonData* person = GetPersonByIndex(i); IsGameObjectValid(person) && person->MatchStatus(511, 1))
            persons.Add(person);
    if (persons.GetCount() == 0)
        return;
    CListSorter(persons, CompareByName).SortInto(persons, FALSE);
    // The working copies: nothing reaches the persons before the list is accepted.
    std::vector<std::unique_ptr<CPersonData>> copies;
    CPersonList copyList;
    for (int i = 0; i < persons.GetCount(); ++i) {
        auto* person = static_cast<CPersonData*>(persons.GetAtIndex(i));
        copies.push_back(std::make_unique<CPersonData>());
        copies.back()->CopyFrom(*person);
        // The list holds plain pointers to records owned by the vector. Those records stay in
        // place while the vector grows, and both live until this method returns.
        copyList.Add(copies.back().get());
    }
    // Edit flags are kept outside the working copies and change while the player edits, so their
    // starting values are saved here for a cancel.
    int editFlags[kPersonCount];
    for (int n = 0; n < kPersonCount; ++n)
        editFlags[n] = GetPersonEditFlag(n);
    m_screens.ResetOfficerEditorList();
    int preselect = -1;
    for (;;) {
        int edited = 0;
        for (int n = 0; n < kPersonCount; ++n)
            edited += GetPersonEditFlag(n) ? 1 : 0;
        int chosen = -1;
        const int result = m_screens.RunOfficerEditorList(copyList, preselect, edited, chosen);
        // Accepting writes each copy back by its person index, since the sorted list's positions
        // do not match the persons' numbers, and then saves the edit data.
        if (result == 1) {
            for (const auto& copy : copies)
                if (CPersonData* person = GetPersonByIndex(copy->GetPersonIndex()))
                    person->CopyFrom(*copy);
            SavePersonEditData();
            return;
        }
        // The persons were never touched, so cancelling needs only the flags put back; the copies
        // vanish with the method.
        if (result == 2) {
            for (int n = 0; n < kPersonCount; ++n)
                SetPersonEditFlag(n, editFlags[n]);
            return;
        }
        // Restores the copies from the snapshot and clears the flags, then shows the list again.
        // It is still provisional: a later cancel brings back the flags saved at the start.
        if (result == 7515) {
            for (const auto& copy : copies)
                if (CPersonData* original = FindSnapshotPersonByIndex(copy->GetPersonIndex()))
                    copy->CopyFrom(*original);
            for (int n = 0; n < kPersonCount; ++n)
                SetPersonEditFlag(n, 0);
            continue;
        }
        if (chosen < 0)
            continue;
        // The editor gets the whole list as well as the chosen entry, and its return value decides
        // which entry is preselected when the list reopens.
        preselect = m_screens.RunPersonEditor(chosen, copyList);
    }
}

// The start-up controller: the scene task of game modes 2 (title first) and
// 3 (re-entered at the main menu) by which every game starts. Each state
// opens one modal screen inside one step and picks the next state from its
// result; once a new game, a tutorial, a trial story or a save has been
// loaded the controller ends (a save has asked for mode 5, everything else
// leaves the root's mode 4). The screens come through IStartupScreens, so
// that the state walk can be driven by scripted results.
#pragma once

#include "game/task/Task.h"
#include "startup/NewOfficerRegistry.h"

// The screens the controller opens, each answering its result.
class IStartupScreens {
public:
    virtual ~IStartupScreens() = default;
    virtual int RunMainMenu(BOOL galleryEnabled) = 0;
    virtual int RunLoad() = 0;
    virtual int RunTutorial() = 0;
    virtual int RunTrialStories() = 0;
    // chapter 0..4: the stage screen of that chapter.
    virtual int RunTrialStoryStage(int chapter) = 0;
    virtual int RunGallery() = 0;
    virtual int RunMusicRoom() = 0;
    virtual int RunNewOfficerMenu() = 0;
    virtual int RunFaceChoice(bool male) = 0;
    virtual int RunNewOfficerSheet(int officerNumber, int mode) = 0;
    virtual int RunScenarioChoice() = 0;
    // applyEdits in: the check box's state; out: as the player left it.
    virtual int RunForceMenu(int& applyEdits) = 0;
    virtual int RunNewForce() = 0;
    virtual int RunEnvironment() = 0;
    // The five bonuses and the sixth, read back when the answer is 0.
    virtual int RunExpertSettings(int values[5], int& sixth) = 0;
    virtual int RunConfirmation() = 0;
    // Before the officer editor's first pass: its list forgets where it
    // stood when the editor was last left.
    virtual void ResetOfficerEditorList() = 0;
    // The officer editor's list over the working copies: its end code, and
    // the chosen copy's index (or -1) for any other end than 1, 2 and 7515.
    // preselect: the person to preselect (-1 none); editedCount: the reset
    // button's state.
    virtual int RunOfficerEditorList(class CPersonList& copies, int preselect, int editedCount, int& chosen) = 0;
    // The person editor on the chosen copy; answers the person to preselect next.
    virtual int RunPersonEditor(int chosen, class CPersonList& copies) = 0;
};

// The program's screens (the default).
IStartupScreens& GetProgramStartupScreens();

// True when any gallery picture 4..17, or else 3, is unlocked (2 does not count).
bool IsAnyGalleryArtUnlocked();

// The title until the player clicks.
class CTitleTask : public CSubTask {
public:
    static constexpr int kClickEffect = 157;
    explicit CTitleTask(CTask* parent)
        : CSubTask(parent)
    {
    }
    void Step() override;
    void OnNotify(UINT code, DWORD point, UINT flags) override;
    int GetState() const { return m_state; }

private:
    int m_state = kTaskStateFirst;
};

class CStartupTask : public CSubTask {
public:
    enum State {
        kStateTitle = 1002,
        kStateMainMenu = 1003,
        kStateLoad = 1004,
        kStateTutorial = 1005,
        kStateGallery = 1006,
        kStateMusicRoom = 1007,
        kStateRegistry = 1009,
        kStateNewOfficerMenu = 1010,
        kStateOfficerEditor = 1011,
        kStateTrialStories = 1012,
        kStateFirstStoryStage = 1013,
        kStateLastStoryStage = 1017,
        kStateFaceChoice = 1018,
        kStateNewOfficer = 1019,
        kStateScenario = 1020,
        kStateForceMenu = 1021,
        kStateNewForce = 1022,
        kStateEnvironment = 1024,
        kStateHandicaps = 1025,
        kStateConfirmation = 1026,
    };
    // Bit 3 of the progress object's tutorial flag word: a tutorial ended
    // and the tutorial menu comes first.
    static constexpr WORD kTutorialReturnFlag = 8;
    static constexpr int kMusicFade = 30;
    static constexpr int kMenuMusic = 1;
    static constexpr int kFirstScenarioMovie = 18;
    static constexpr int kMovieLimit = 38;
    static constexpr int kEditorScenario = 19;
    static constexpr int kHandicapCount = 5;

    // screens: null for the program's own.
    CStartupTask(CTask* parent, BOOL reentered, IStartupScreens* screens = nullptr);
    void Step() override;

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    const int* GetHandicaps() const { return m_handicaps; }
    int GetApplyEdits() const { return m_applyEdits; }
    CNewOfficerRegistry& GetRegistry() { return m_registry; }
    bool AreStartupPicturesLoaded() const { return m_startupPictures != 0; }

private:
    void RunState();
    void Title();
    void MainMenu();
    void Load();
    void Tutorial();
    void Gallery(bool musicRoom);
    void NewOfficerMenu();
    void OfficerEditor();
    void TrialStories();
    void StoryStage(int chapter);
    void FaceChoice();
    void NewOfficer();
    void Scenario();
    void ForceMenu();
    void NewForce();
    void Environment();
    void Handicaps();
    void Confirmation();
    void StartNewGame();
    // Tells the companion tool the current mode when it changed.
    void ReportMode();
    // Hands control back to the root: the prepared game follows.
    void Finish();
    // The framework's exit command to the main window; the state stays, so
    // that declining the quit reopens the screen.
    void RequestExit();
    void LoadStartupPictures();
    void LoadGalleryPictures();

    IStartupScreens& m_screens;
    int m_state;
    int m_reportedState = -1; // the mode the companion tool was last told
    int m_startupPictures = 0;
    int m_galleryPictures = 0;
    CNewOfficerRegistry m_registry;
    int m_handicaps[kHandicapCount] = {};
    int m_applyEdits = 0;
};

// The player's command turn of one force or corps: it opens the turn (music,
// selection, view, guidance, the turn's narration), then waits. A left click
// on the map opens the command menu on the clicked city, facility or unit; a
// chosen command becomes that command's front-end, which runs as this task's
// child; the main panel's end-of-turn button ends the turn after its question.
#pragma once

#include <functional>
#include <vector>

#include "game/turn/ForceTurnTask.h"
#include "panels/info/InfoPanels.h"

class CChiikiBuildingData;
class CCommandEntry;
class CGameDataList;
class CGameData;
class CMainmapView;
class CMapObjectData;
class CPersonData;
class CUnitData;
class CVornMainDlg;

// Where a game with one player force centred its view on that force's
// ruler; kNoTurnViewAnchor until the first player turn after a start, a
// load or a return to the title.
constexpr POINT kNoTurnViewAnchor {-1, -1};
extern POINT TurnViewAnchor;

class CPlayerTurnTask : public CForceTurnTask {
public:
    enum : int {
        kStateStart = kTaskStateFirst,
        kStateWaiting = 1001,
        kStateAfterCommand = 1002,
        kStateToLoadedGame = 1003,
        kStateToTitle = 1004,
        kStateToClosing = 1005,
    };
    // Function ids the turn handles itself.
    static constexpr UINT kCommandEndTurn = 11008;
    static constexpr UINT kFirstFunctionId = 11000;
    static constexpr UINT kLastFunctionId = 11064;
    static constexpr int kFirstCommandId = 10000;
    // Messages: the turn's narration, the prompt line, the end-of-turn question.
    static constexpr DWORD kTurnNarration = 5992;
    static constexpr DWORD kPromptMessage = 5993;
    static constexpr DWORD kEndTurnQuestion = 6082;
    // A load that failed after the game in play was cleared.
    static constexpr DWORD kLoadLost = 7563;
    // The object menu for no object or an object no menu serves.
    static constexpr int kNoMenu = 15;

    // The turn of a force; resumed: it goes on from a game saved in the
    // middle of this command phase (no briefings, advice or guidance again).
    CPlayerTurnTask(CTask* parent, CForceData* force, BOOL resumed);
    // A probe of the command menu: never run, only asked about commands.
    CPlayerTurnTask(CTask* parent, CForceData* force, CMapObjectData* selected);

    void Step() override;
    int GetResult() override { return 1; }
    int OnCommand(UINT code) override;
    void OnNotify(UINT code, DWORD point, UINT flags) override;
    // The force is valid and its own player flag is set.
    int CanRun() override;
    void FormatRefusal(CString&, int) override { }

    // The front-end of the command index on the selected object; null for
    // an index without one. The caller owns it.
    virtual CCommandEntry* CreateCommandEntry(int commandIndex);
    // The command menu's question about an entry: with a front-end, its
    // start test and refusal text (or explanation); a function id goes to
    // CheckFunctionAvailable. The caller presets enabled to 1.
    void IsCommandAvailable(CString& hint, BOOL& enabled, int id);
    void CheckFunctionAvailable(CString& hint, BOOL& enabled, int id);

    // The prompt line of the main panel: message 5993, or empty.
    void ShowPrompt(BOOL on);
    void ClearObjectTooltip();
    // After a front-end: done (its command was carried out) shows the force
    // again, redraws the map and marks the game modified.
    void AfterCommand(BOOL done);
    // The question of the end-of-turn button; yes ends the turn at the next step.
    void EndTurn();

    // The command menu: the clicked point (packed x | y << 16, map view
    // coordinates), the object under it, the menu it opens.
    void RunCommandMenu(DWORD packedPoint);
    // The object under the point that a menu may open on (the player
    // chooses among several); null when there is none.
    virtual CMapObjectData* PickMapObject(POINT point);
    // The map objects the menu may open on: a city or facility of type
    // 0..6 that is neither vacant nor under construction, a unit with flag
    // bit 3.
    static bool IsCommandMenuObject(CGameData* object);
    // 0..5 by what the object is; -1 for an object no menu serves.
    static int GetCommandMenuIndex(CGameData* object);

    // The object menu of the right click: the clicked point (packed as for
    // the command menu); the chosen entry goes to OnCommand.
    void RunObjectMenu(DWORD packedPoint);
    // 0..14 by the object and its owner, 15 for an object no menu serves.
    static int GetObjectMenuIndex(CGameData* object);
    // The functions' own handlers (11000..11064); each returns when its
    // dialogs have closed.
    void RunFunction(UINT id);
    void SaveGame();
    void LoadGame();
    void ConfirmEndGame();
    void AskReturnToTitle();

    // The browse loops of the lists and panels.
    enum class Browse { Persons, Items, Units, Facilities, Cities, Corps, Forces };
    void BrowseRecords(Browse kind, CGameDataList& list);
    // The in-game editor of a record family: its list, then the record's
    // editor, until the list is confirmed (1) or cancelled (2).
    enum class Editor { Persons, Cities, Corps, Facilities, Obstacles };
    // A slot's load: loaded, refused with the game in play untouched, or
    // failed after the world was cleared.
    enum class LoadResult { Loaded, Refused, Lost };
    void RunEditor(Editor kind);
    // The view-only list of a force's titles, tactics, formations or ships.
    void ShowForceList(int listKind, CForceData* force, int title);

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    CMapObjectData* GetSelectedObject() const { return m_selected; }
    void SetSelectedObject(CMapObjectData* object) { m_selected = object; }
    BOOL IsResumed() const { return m_resumed; }

protected:
    // The turn's briefings, advice and scripted scenes. The tutorial
    // opening answers whether the turn must leave for the start-up screens.
    virtual bool RunTutorialOpening();
    // The first turn's briefing: the strategist, else the ruler of a force
    // of one person, else the most insightful of the others speaks.
    virtual void GiveOpeningBriefing();
    // The prompt line by tutorial and step; tutorial 0 moves on a step.
    virtual void ShowTutorialPrompt();
    // Later turns: attacks on the force's facilities, then at the
    // strategist's chance supplies and ageing officers.
    virtual void GiveStrategistAdvice();
    virtual void RunHistoricalScene();
    bool IsHistoricalSceneDue() const;
    CPersonData* FindBriefingSpeaker() const;
    // Centres the main map on the object, kept four squares inside the
    // map's top and left edges. The process's two-argument form stays
    // visible beside it.
    using CProcess::CenterOnObject;
    void CenterOnObject(CGameData* object);

    CMainmapView* GetMapView() const;
    CVornMainDlg* GetPanel() const;

    // The dialogs the functions open, one seam each so that a test can
    // answer them: a function menu, the object menu, the save/load screen
    // (mode 0 save, 1 load; the slot, anything outside 0..39 a cancel, and
    // the note for a save), the end-of-game choice (the line chosen, -1
    // none), a list choice (true with the record chosen) and an
    // information panel.
    virtual int RunFunctionMenuDlg(int menu);
    virtual int RunObjectMenuDlg(POINT point, int menu, CGameData* object);
    virtual int RunSaveLoadDlg(int mode, CString& note);
    virtual int RunEndGameChoice(const std::vector<CString>& lines);
    virtual bool ChooseRecord(int listKind, CGameData*& record, CGameDataList& list, int title);
    virtual InfoPanelResult RunInfoPanel(InfoPanelKind kind, CGameData* record, const CGameDataList& list);
    // The functions that only show a dialog: settings, help, about, the
    // message log, the chronicle and the view-only lists.
    virtual void RunViewDialog(UINT id);
    // The application's exit command, posted to the main window.
    virtual void PostExitCommand();
    virtual LoadResult LoadSlot(int slot);
    // The editor's list: 1 confirmed, 2 cancelled, anything else a record
    // picked (chosen: in the record to preselect, out the record picked).
    virtual int RunEditorList(Editor kind, CGameDataList& list, CGameData*& chosen);
    // The record's editor over the list; answers the record shown last.
    virtual CGameData* RunEditorDialog(Editor kind, CGameData* record, CGameDataList& list, const CGameDataList* backups);
    virtual void RunForceListDlg(int listKind, CGameData*& record, CGameDataList& list, int title);


private:
    void StartTurn();
    void CentreView();
    void AddOpeningChronicle();
    void RefreshForceDisplay();
    void LeaveTo(int gameMode);
    // The selected unit, or the unit the selected object holds; null none.
    CUnitData* SelectedUnit() const;
    void OpenFunctionMenu(int menu);
    // Reports each enemy force attacking a facility once; true when any was.
    bool ReportAttacks(CPersonData* strategist);
    void RemarkOnAttack(CChiikiBuildingData* facility, CUnitData* unit, CPersonData* strategist);
    // The advice's later parts; each true when the strategist spoke.
    bool PointOutOpportunity(CPersonData* strategist);
    bool PointOutTalentOrTreasure(CPersonData* strategist);
    void SetRankingShown(BOOL shown);
    void HandOver(bool allForces);
    // Opens the list a panel's button asks for about the record; false
    // when the button leads back to the list.
    bool BrowseRelated(Browse kind, CGameData* record, int button);
    // The two editing styles: on copies written back on confirm, or in
    // place with backups written back on cancel; finish(confirmed) ends either.
    void EditOnCopies(Editor kind, const CGameDataList& records, CGameDataList& copies, CGameData*& last,
        const std::function<void(bool)>& finish);
    void EditInPlace(Editor kind, CGameDataList& records, const CGameDataList& backups, CGameData*& last,
        const std::function<void(bool)>& finish);

    int m_state = kStateStart;
    CMapObjectData* m_selected = nullptr;
    BOOL m_resumed = FALSE;
    // The prompt line of the turn when a tutorial or a trial story set one;
    // empty: the plain prompt.
    CString m_turnPrompt;
};

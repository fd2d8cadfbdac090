// How the game shows things. Game logic never opens a message dialog or
// touches the map view itself: it calls these, which choose between
//   - queued: a record appended to the main map view's animation queue,
//     played one after another from the view's tick; and
//   - immediate: a modal dialog at once (or the map view or sound changed at once).
// A request is queued only while the queued-display flag is on and the
// document's current view is the main map view. The execution phase turns
// the flag on for its whole run, so that what the units do plays as one
// sequence on the map; in the command phase and on the start-up screens
// messages come as dialogs.
//
// The data and program paths of the same family are GetDataFolderText,
// GetDataPath, GetProgramFolder and GetProgramPath (framework/file/AppFolders.h).
#pragma once

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CGameData;
class CPersonData;
class CString;
struct DisplayText;
class CUnitList;
class CVOWindow;
class CVornDataList;

// The text of a numbered message with its records and values, copied out of
// the message engine's buffer (empty for an empty text); a text composed
// when it was prepared comes back as it was composed.
CString ComposeDisplayText(const DisplayText& text);

// Music track 27 leaves the music as it is.
constexpr int kKeepMusic = 27;

// --- the queued-display flag: 0 at program start, only ever 0 or 1
// Stores value when it is 0 or 1; answers the previous value.
int SetQueuedDisplay(int value);
int GetQueuedDisplay();

// Sets the flag for as long as it lives, or until Restore.
class CQueuedDisplayScope {
public:
    explicit CQueuedDisplayScope(int value)
        : m_previous(SetQueuedDisplay(value))
    {
    }
    ~CQueuedDisplayScope() { Restore(); }
    CQueuedDisplayScope(const CQueuedDisplayScope&) = delete;
    CQueuedDisplayScope& operator=(const CQueuedDisplayScope&) = delete;
    void Restore()
    {
        if (m_active)
            SetQueuedDisplay(m_previous);
        m_active = false;
    }

private:
    int m_previous;
    bool m_active = true;
};

// The main map view: the application's document's view 0xE900 when it is of
// the main map view's class; null otherwise.
CVOWindow* FindMainMapView();

// --- message boxes, through the application's message box
int ShowMessageBox(LPCSTR text);
// True on yes.
bool AskYesNo(LPCSTR text);
// The style goes to the application's message box with the question.
bool GameAskYesNo(LPCSTR text, int style);

// --- queued or at once
void ShowNarration(LPCSTR text, int sound, int music);
// The dialog's end code at once; 0 when queued.
int ShowOfficerMessage(LPCSTR text, CPersonData* officer, int sound, int namePlate, int showForce);
void ShowSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName);
void ShowStillNarration(int picture, int kind, LPCSTR text, int sound, int music);
// A movie (the first-time flag unlocks it in the music room).
void PlayMusicQueued(int movie, BOOL firstTime);
void CenterMapOnSquare(CSquarePos square, BOOL refresh);
// A unit (record kind 3) or facility; invalid objects are skipped.
void HideObjectDisplay(CGameData* object);
void RefreshObjectDisplay(CGameData* object);
void RebuildMainPanelMap();
void MarkMapPoint(CSquarePos square);
// The music and effects are remembered and stopped with a 30-step fade /
// brought back.
void SuspendSound();
void ResumeSound();

// --- one form only
// A log line at the positioned object whenever a main map view exists
// (whatever the flag), coloured by the colouring object's force when that
// is a player force; nothing for an invalid positioned object. 1 when added.
int AddMapLog(LPCSTR text, int level, CGameData* positioned, CGameData* colouring);
// AddMapLog only while the flag is on; else 0.
int AddMapLogIfQueued(LPCSTR text, int level, CGameData* positioned, CGameData* colouring);
void QueueMissionList(CUnitList& units);
void QueueMapMessage(LPCSTR text, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7);
// Queued only, and only for a non-empty list.
void QueueTacticEffect(CGameData* object, CVornDataList& targets, int effect);
// Queued only, and only when both objects are valid.
void QueueUnitEncounter(CGameData* unit, CGameData* other);

// --- two texts, the caller prepares both
// Queued: the bubble (text 2) over the anchor; otherwise the speech (text 1).
void ShowMapMessageOrSpeech(
    LPCSTR speech, CPersonData* speaker, LPCSTR bubble, CGameData* anchor, int a5, int a6, int a7, int a8, int a9);
// Queued: the log line (text 2); otherwise the officer's speech (text 1).
void ShowLogOrSpeech(LPCSTR speech, CPersonData* officer, LPCSTR log, int level, CGameData* positioned,
    CGameData* colouring, int sound, int namePlate, int flag);
// Queued: the log line (text 2); otherwise the narration (text 1).
void ShowLogOrNarration(
    LPCSTR narration, LPCSTR log, int level, CGameData* positioned, CGameData* colouring, int sound, int music);

// --- narrations over a picture: kind 0 a portrait, 1 a face, 2 a listed
// event still, 3 still 172 + picture
void ShowPortraitNarration(int picture, LPCSTR text, int sound, int music);
void ShowFaceNarration(int picture, LPCSTR text, int sound, int music);
void ShowListedPictureNarration(int picture, LPCSTR text, int sound, int music);
void ShowStillPictureNarration(int picture, LPCSTR text, int sound, int music);

// --- the same through the application object
void GameShowNarration(LPCSTR text, int sound, int music);
int GameShowOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce);
int GameAddMapLog(LPCSTR text, int level, CGameData* positioned, CGameData* colouring);
void GameQueueMissionList(CUnitList& units);

// The main map view's special display around a city capture's narration.
void PrepareCityCaptureDisplay();
void EndCityCaptureDisplay();
// Queued only: the marker record of a player's ruler who fell.
void QueueRulerMarkerRecord(CPersonData* ruler);

// Installs the display requests as the answer of the layers below: the
// world's display requests (texts composed by the message engine), the
// yes/no question of the world's rule dialogs, and the officer speech of the
// pre-ending dialog. Calling it again changes nothing.
void InstallDisplayRequests();
void WithdrawDisplayRequests();

// What the world's rules ask to be shown: narrations, officers' speech, map
// log lines, speech bubbles over the map and the few map-view requests that
// go with them. The rules never make texts themselves (the text engine lives
// above them): each request names its message by number with the records and
// values to fill in, and the application shell, which installs itself here,
// composes the texts and decides between the queued form (a record of the
// main map view's animation queue) and the immediate one (a modal dialog).
//
// Without an installed answer every request does nothing and the
// AddMapLog pair answers 0.
//
// Sounds and music tracks are the shell's numbers (27: leave the music).
#pragma once

#include <initializer_list>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CGameData;
class CPersonData;
class CSquareData;

// A numbered message with the records and values the text engine fills in.
// Number 0 names no text.
struct DisplayText {
    static constexpr int kMaxObjects = 6;
    static constexpr int kMaxValues = 5;

    DWORD number = 0;
    int count = 0;
    CGameData* objects[kMaxObjects] = {};
    // The value groups of the text engine: numbers and texts (text values
    // point at texts that live for the whole run, such as the grade names).
    bool hasNumbers = false;
    LONG numbers[kMaxValues] = {};
    bool hasTexts = false;
    const char* texts[kMaxValues] = {};
    // The text as it was composed when prepared (IDisplayRequests::PrepareText):
    // it shows so, whatever has become of the records since.
    bool isComposed = false;
    CString composed;

    DisplayText() = default;
    // Null records are kept in their place: the text engine skips them.
    DisplayText(DWORD messageNumber, std::initializer_list<CGameData*> records);
    explicit DisplayText(DWORD messageNumber)
        : number(messageNumber)
    {
    }
    DisplayText& WithNumbers(std::initializer_list<LONG> values);
    DisplayText& WithText(int slot, const char* text);
    bool IsEmpty() const { return number == 0; }
};

class IDisplayRequests {
public:
    virtual ~IDisplayRequests() = default;

    // --- queued or immediate
    virtual void ShowNarration(const DisplayText& text, int sound, int music) = 0;
    // pictureKind: 0 and 1 a face of that face kind, 2 an event still, 3
    // still 172 + picture.
    virtual void ShowStillNarration(int picture, int pictureKind, const DisplayText& text, int sound, int music) = 0;
    virtual void ShowOfficerMessage(
        const DisplayText& text, CPersonData* officer, int sound, int namePlate, int showForce)
        = 0;
    // Queued: the log line (text 2) at the positioned object, coloured by
    // the colouring object's force; otherwise the narration (text 1).
    virtual void ShowLogOrNarration(const DisplayText& narration, const DisplayText& log, int level,
        CGameData* positioned, CGameData* colouring, int sound, int music)
        = 0;
    // Queued: the log line; otherwise the officer's speech.
    virtual void ShowLogOrSpeech(const DisplayText& speech, CPersonData* officer, const DisplayText& log, int level,
        CGameData* positioned, CGameData* colouring, int sound, int namePlate, int flag)
        = 0;
    // Queued: the bubble (text 2) over the anchor; otherwise the speech.
    virtual void ShowMapMessageOrSpeech(const DisplayText& speech, CPersonData* speaker, const DisplayText& bubble,
        CGameData* anchor, int a5, int a6, int a7, int a8, int a9)
        = 0;
    // Queued only: a speech bubble over the anchor.
    virtual void QueueMapMessage(
        const DisplayText& bubble, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7)
        = 0;
    // A log line at the positioned object (whatever the queued-display
    // flag) / only while queued display is on; 0 when nothing was added.
    virtual int AddMapLog(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) = 0;
    virtual int AddMapLogIfQueued(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) = 0;
    // The music track plays after the messages queued before it, or at once
    // when nothing is queued.
    virtual void PlayMusicQueued(int track) = 0;
    // The text composed now, from the records as they are, for a request
    // made after they change. An answer that composes nothing gives the
    // text back as it is.
    virtual DisplayText PrepareText(const DisplayText& text) { return text; }

    // --- map view
    virtual void CenterMapOnSquare(CSquareData* square, int refresh) = 0;
    virtual void MarkMapPoint(CSquareData* square) = 0;
    // Queued only, both objects valid: the two units met.
    virtual void QueueUnitEncounter(CGameData* unit, CGameData* other) = 0;
    // The main map view's special display around a city capture narration.
    virtual void PrepareCityCaptureDisplay() = 0;
    virtual void EndCityCaptureDisplay() = 0;
    // Queues the marker record (kind 13) of a fallen player ruler.
    virtual void QueueRulerMarkerRecord(CPersonData* ruler) = 0;
};

// Installs the answer (null withdraws it).
void SetDisplayRequests(IDisplayRequests* requests);
// The installed answer, or one that does nothing; never null.
IDisplayRequests& GetDisplayRequests();

// --- the rules' common forms --------------------------------------------------
// A narration over a person's large face (face kind 1).
void ShowFaceNarration(int faceNumber, const DisplayText& text, int sound, int music);
// A narration over one of the event stills (kind 2).
void ShowListedPictureNarration(int still, const DisplayText& text, int sound, int music);
// A tactic learned: a person of the player's corps gets narration 7232 and
// the queued log line 9997; anyone else only log line 9998 (level 2). The
// log stands at the person's square and takes his force's colour.
void ReportPersonEvent(CPersonData* person, CGameData* second);

/*
 * Routes display requests from the rules to whichever answer is installed, falling back on a
 * silent one. The free functions look the answer up through GetDisplayRequests at the time of the
 * call, so installing or withdrawing one affects the next request. DisplayText values are built up
 * by a constructor and chained With calls, which drop whatever exceeds their fixed arrays. The
 * installed pointer is shared by the whole program and is used here without any locking.
 */
#include "world/records/DisplayRequests.h"

#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"

namespace {
// Stands in when nothing is installed, so callers need no null test. PrepareText is not
// overridden, so the base version hands the text back unchanged.
class CSilentDisplay : public IDisplayRequests {
public:
    void ShowNarration(const DisplayText&, int, int) override { }
    void ShowStillNarration(int, int, const DisplayText&, int, int) override { }
    void ShowOfficerMessage(const DisplayText&, CPersonData*, int, int, int) override { }
    void ShowLogOrNarration(const DisplayText&, const DisplayText&, int, CGameData*, CGameData*, int, int) override { }
    void ShowLogOrSpeech(
        const DisplayText&, CPersonData*, const DisplayText&, int, CGameData*, CGameData*, int, int, int) override
    {
    }
    void ShowMapMessageOrSpeech(
        const DisplayText&, CPersonData*, const DisplayText&, CGameData*, int, int, int, int, int) override
    {
    }
    void QueueMapMessage(const DisplayText&, CPersonData*, CGameData*, int, int, int) override { }
    int AddMapLog(const DisplayText&, int, CGameData*, CGameData*) override { return 0; }
    int AddMapLogIfQueued(const DisplayText&, int, CGameData*, CGameData*) override { return 0; }
    void PlayMusicQueued(int) override { }
    void CenterMapOnSquare(CSquareData*, int) override { }
    void MarkMapPoint(CSquareData*) override { }
    void QueueUnitEncounter(CGameData*, CGameData*) override { }
    void PrepareCityCaptureDisplay() override { }
    void EndCityCaptureDisplay() override { }
    void QueueRulerMarkerRecord(CPersonData*) override { }
};

CSilentDisplay g_silent;
// Not owned: nothing here deletes it, so the installer must keep the object alive until it
// installs another or withdraws it with null.
IDisplayRequests* g_requests = nullptr;

// Face kind 1 is the large face; kind 2 the event stills.
constexpr int kLargeFace = 1;
constexpr int kEventStill = 2;
} // namespace

DisplayText::DisplayText(DWORD messageNumber, std::initializer_list<CGameData*> records)
    : number(messageNumber)
{
    for (CGameData* record : records) {
        // Records past the sixth are dropped: of seven given, the first six are kept and count
        // ends at 6. A null record uses up a place like any other.
        if (count == kMaxObjects)
            break;
        objects[count++] = record;
    }
}

DisplayText& DisplayText::WithNumbers(std::initializer_list<LONG> values)
{
    // Set even for an empty list. Values fill from slot 0; slots beyond the given ones keep what
    // they held.
    hasNumbers = true;
    int i = 0;
    for (LONG value : values) {
        if (i == kMaxValues)
            break;
        numbers[i++] = value;
    }
    return *this;
}

DisplayText& DisplayText::WithText(int slot, const char* text)
{
    if (slot >= 0 && slot < kMaxValues) {
        hasTexts = true;
        // Only the pointer is stored, so the characters must outlive this text and its copies. A
        // slot outside 0 to 4 changes nothing, not even hasTexts.
        texts[slot] = text;
    }
    return *this;
}

void SetDisplayRequests(IDisplayRequests* requests)
{
    g_requests = requests;
}

IDisplayRequests& GetDisplayRequests()
{
    return g_requests ? *g_requests : g_silent;
}

void ShowFaceNarration(int faceNumber, const DisplayText& text, int sound, int music)
{
    GetDisplayRequests().ShowStillNarration(faceNumber, kLargeFace, text, sound, music);
}

void ShowListedPictureNarration(int still, const DisplayText& text, int sound, int music)
{
    GetDisplayRequests().ShowStillNarration(still, kEventStill, text, sound, music);
}

void ReportPersonEvent(CPersonData* person, CGameData* second)
{
    // Tested before the person's square, corps and force are asked for.
    if (!IsGameObjectValid(person))
        return;
    IDisplayRequests& display = GetDisplayRequests();
    CGameData* place = person->GetSquare();
    if (person->IsPlayerCorps()) {
        display.ShowNarration(DisplayText(7232, {person, second}), 5, 27);
        display.AddMapLogIfQueued(DisplayText(9997, {person, second}), 1, place, person->GetForce());
        // Leaving here keeps the player's corps from getting the line for others as well.
        return;
    }
    display.AddMapLogIfQueued(DisplayText(9998, {person, second}), 2, place, person->GetForce());
}

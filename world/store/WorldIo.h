// Clearing the world, filling it from a scenario, tutorial, story-stage or
// save file, and writing it back as a save.
//
// A scenario body is the 17 scenario chunks joined; a save body is the 14
// save chunks joined (the writer cuts one continuous stream into chunks of
// fixed sizes, so groups run across chunk borders). Every body is checked
// before any of it reaches the world: the bytes its kind or stamp needs and
// a map size the map can hold. A body refused there leaves the world as it
// was; a body that fails while its records are read leaves the world
// cleared. A world is never left half loaded.
#pragma once

#include <cstddef>

#include "platform/win32/Types.h"

class ByteCursor;

// --- sizes ---------------------------------------------------------------------
constexpr int kScenarioHeadSize = 82;
constexpr int kScenarioHeadReserveSize = 1024; // behind the head for kinds other than 0, 1 and 2
constexpr int kScenarioBodySize = 719566;
constexpr int kSaveHeadSize = 112;
constexpr int kSaveWorkSize = 1024;
constexpr int kSaveWorldSize = 82; // 78 without edition options and handicap
constexpr int kTurnOrderBytes = 50;
// The face number written when the acting force has no ruler.
constexpr int kNoRulerFaceNumber = 686;

// True for the kinds whose head is followed by the 1024 reserved bytes.
constexpr bool ScenarioHeadHasReserve(int kind)
{
    return kind != 0 && kind != 1 && kind != 2;
}
// The bytes a scenario body of that kind is parsed from.
constexpr size_t ScenarioBodyBytes(int kind)
{
    return kScenarioBodySize + (ScenarioHeadHasReserve(kind) ? kScenarioHeadReserveSize : 0);
}
// The bytes a save body of that stamp is parsed from (its padding aside).
size_t SaveBodyBytes(DWORD stamp);

// --- clearing --------------------------------------------------------------------
// The header, the progress object, a 1 x 1 map, the biography store, every
// record of the cleared tables, the guidance trainees and the user item
// texts. Stratagems, formations, registered persons, generated biographies
// and the person snapshot are left for the next body to overwrite.
void ClearWorld();
// Counts the worlds cleared since the program started: state a game keeps
// outside the world's records (the linked tool's block tables) notes the
// count it was filled in and starts afresh when the world has been cleared
// since, for a new game, a loaded one or a scenario read.
unsigned GetWorldGeneration();

// --- scenarios -----------------------------------------------------------------------
// Reads a scenario body: false (nothing read) for a null body, one shorter
// than its kind needs or with a map size the map cannot hold; false with the
// world cleared when a record cannot be read.
bool ParseScenarioBody(ByteCursor& cursor);
bool LoadScenarioFile(const char* path);
bool LoadScenarioByNumber(int n);
bool LoadTutorialFile(const char* path);
bool LoadStoryFile(const char* path);
// Only the head chunk of scenario or story-stage file n into buffer (for the
// scenario list); false for a null buffer, a missing file or chunk.
bool ReadScenarioHeadChunk(BYTE* buffer, size_t capacity, int n);
bool ReadStoryHeadChunk(BYTE* buffer, size_t capacity, int n);

// What the application runs after a world was read: the passes for a new
// game and for a loaded game. Nothing runs without them installed.
class IPostLoadPasses {
public:
    virtual ~IPostLoadPasses() = default;
    virtual void AfterNewGame() = 0;
    virtual void AfterLoadedGame() = 0;
};
void SetPostLoadPasses(IPostLoadPasses* passes);

// Each clears the world, reads the file and runs the passes for a new game;
// false (the world cleared, no passes) when the file cannot be read.
bool NewGameFromScenario(int n);
bool NewGameFromTutorial(int n);
bool NewGameFromStory(int n);

// --- saves -------------------------------------------------------------------------
// What the save and load screen shows of a slot (the save head).
struct SaveSummary {
    DWORD formatStamp;
    DWORD scenarioStamp;
    DWORD dayCount;
    WORD startDayCount;
    WORD faceNumber;
    WORD year;
    BYTE scenarioNumber;
    BYTE scenarioKind;
    BYTE difficulty;
    BYTE historyMode;
    BYTE playerForceCount;
    BYTE month;
    BYTE day;
    BYTE hour;
    BYTE minute;
    BYTE colorIndex;
    BYTE surnameGroup;
    char title[41]; // the first 37 stored bytes, then zeros
    // The stored 10 and 32 bytes, each with a terminator behind them.
    char rulerName[11];
    char scenarioName[33];
};
// The save slots are 0..39: a slot outside them (the save screen's -1 or
// 40, cancel) names no file, and the calls below answer false for it.
constexpr int kSaveSlotCount = 40;
constexpr bool IsSaveSlot(int slot)
{
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kSaveSlotCount);
}
// false for a null summary, a slot outside 0..39, a missing file or head
// chunk, or a head shorter than 112 bytes; the summary is zeroed first in
// every case.
bool ReadSaveSummary(SaveSummary* summary, int slot);

// Reads the save's scenario, then the save over it, and runs the passes for
// a loaded game. false when the slot's head, the scenario or the save
// cannot be read: when either file is missing, or short of what its head
// announces, the world in play is left untouched; only a record refused
// after the world was cleared leaves it cleared, and sets *cleared.
bool LoadGameFromSlot(int slot, bool* cleared = nullptr);
// Reads the save file over the world. false when the file cannot be opened,
// lacks a chunk its stamp requires or its body cannot be read (see
// ParseSaveBody).
bool LoadSaveFile(const char* path);

// The head sets the progress object's data version, which every record
// reader behind it consults.
void ReadSaveHead(ByteCursor& cursor);
// The turn-order bytes go to turnOrder (kTurnOrderBytes).
void ReadSaveWorld(ByteCursor& cursor, BYTE* turnOrder);
// Reads a save body: false (nothing read) for a null body, one shorter than
// its stamp needs or with a map size the map cannot hold; false with the
// world cleared when a record cannot be read.
bool ParseSaveBody(ByteCursor& cursor);

// title: at most 40 bytes are kept.
void WriteSaveHead(ByteCursor& cursor, const char* title);
void WriteSaveWorld(ByteCursor& cursor);
// Writes the whole kSaveBodySize-byte body, zero padded. false when buffer
// is null or the body did not fit.
bool BuildSaveBody(BYTE* buffer, size_t capacity, const char* title);
// false when nothing usable was written; a save already there stays intact.
bool SaveGameFile(const char* path, const char* title);
// false, writing nothing, for a slot outside 0..39.
bool SaveGameToSlot(int slot, const char* title);
// One of five auto-save files, each for ten days, with an empty title.
bool AutoSave();

/*
 * Moves the whole world between the store's tables and the scenario and save bodies. Loading reads
 * a file into memory, checks its size and map dimensions, then hands one cursor to the head reader
 * and to each record table in stream order; saving runs the same order backwards into one buffer.
 * The bodies carry no field markers, so each reader, writer and size sum must agree to the byte. A
 * save holds only the changing state, so its scenario is parsed first and the save laid over it. A
 * parse that fails midway clears the world, never leaving it half filled.
 */
#include "world/store/WorldIo.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/Clock.h"
#include "world/lists/TypedLists.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/ChikeiData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SaveStamps.h"
#include "world/records/SakuryakuData.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/RiffFile.h"
#include "world/store/SaveFormat.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldStore.h"

namespace {

// Save-form record sizes.
constexpr size_t kBuildingSaveSize = 48;
constexpr size_t kCitySaveSize = 66; // 62 without the maxima
constexpr size_t kForceSaveSize = 92;
constexpr size_t kItemSaveSize = 10;
constexpr size_t kPersonSaveSize = 112;
constexpr size_t kUnitSaveSize = 44; // 42 without the stop square
constexpr size_t kRegisteredBlockSize = 178;
constexpr size_t kTraineeSaveSize = 176;
constexpr size_t kChronicleSaveSize = 20856;
constexpr int kFirstRegisteredPerson = 700;
constexpr int kRegisteredPersonsInPlay = 100;
constexpr int kDescriptionSize = 416;

// Not owned: the installed object must outlive every load. Null means that no passes run.
IPostLoadPasses* g_passes = nullptr;

// Low byte first: the bytes 0x34 0x12 give 0x1234. It reads without moving a cursor, so a body can
// be judged before it is parsed.
WORD PeekU16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}
DWORD PeekU32(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift, because a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16
        | static_cast<DWORD>(p[3]) << 24;
}

// The stored sizes are words: their product can pass the range of an int.
bool IsMapSizeAcceptable(int width, int height)
{
    // Two full words, 65535 x 65535, make 4294836225, so the product is taken in 64 bits. Zero
    // sizes are refused as well.
    return width >= 1 && height >= 1 && static_cast<std::int64_t>(width) * height <= kMaxMapSquares;
}

// What a scenario body must hold before any of it is read.
bool IsScenarioBodyReadable(const BYTE* body, size_t size)
{
    // The peeks below reach byte 31 of the head, so the head's length has to be known first.
    if (!body || size < static_cast<size_t>(kScenarioHeadSize))
        return false;
    // The kind word follows the 4-byte stamp, 16 bytes of event flags and the 2-byte number, hence
    // offset 22. A word of 0x0912 gives kind 9. The kind is needed here because the length of the
    // body depends on it.
    const int kind = (PeekU16(body + 22) >> 8) & 0xF;
    return size >= ScenarioBodyBytes(kind) && IsMapSizeAcceptable(PeekU16(body + 28), PeekU16(body + 30));
}

// What a save body must hold before any of it is read.
bool IsSaveBodyReadable(const BYTE* body, size_t size)
{
    // The stamp can be read only once the head is known to be there, and the stamp then decides
    // how long the rest must be.
    if (!body || size < static_cast<size_t>(kSaveHeadSize))
        return false;
    const DWORD stamp = PeekU32(body);
    if (size < SaveBodyBytes(stamp))
        return false;
    const BYTE* world = body + kSaveHeadSize + (SaveStamp::HasWorkChunk(stamp) ? kSaveWorkSize : 0);
    // In the world part the map size comes after 16 bytes of event flags, the marked day and a
    // reserved word: 20 bytes. The current form puts two more words, options and handicap, before
    // those, which makes 24. A change to the fields in ReadSaveWorld has to be repeated here.
    const BYTE* mapSize = world + (SaveStamp::IsCurrentWorldForm(stamp) ? 24 : 20);
    return IsMapSizeAcceptable(PeekU16(mapSize), PeekU16(mapSize + 2));
}

// Copies at most width - 1 bytes of text, then zeros to the width.
void CopyTextField(char* field, size_t width, const char* text)
{
    // The zeros go in first, so null text leaves an empty field and the last byte always ends the
    // string: a 416-byte field holds at most 415 bytes of text.
    std::memset(field, 0, width);
    if (text)
        std::strncpy(field, text, width - 1);
}

// Writes the first n bytes of text, zero padded (no terminator is kept).
void WriteTextBytes(ByteCursor& cursor, const char* text, size_t n)
{
    char field[64] = {};
    if (text && n <= sizeof(field))
        std::memcpy(field, text, strnlen(text, n));
    WriteBytes(cursor, field, static_cast<int>(n));
}

// Counts main forces under a player; the validity test comes first because the table also has
// unused slots. The result goes into the save head for the slot summary.
int CountPlayerForces()
{
    int count = 0;
    for (int i = 0; i < kForceCount; ++i) {
        const CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && force->IsPlayerCorps())
            ++count;
    }
    return count;
}

// Takes the head fields in file order into the world header and the game progress, and sets the
// map size before any record is read. The offsets peeked in IsScenarioBodyReadable mirror this
// order.
void ReadScenarioHead(ByteCursor& cursor)
{
    WorldHeader& header = GetWorldHeader();
    CGameProgress& progress = GetGameProgress();
    header.formatStamp = ReadUInt32(cursor);
    for (int w = 0; w < 4; ++w)
        progress.SetEventFlagWord(w, ReadUInt32(cursor));
    header.scenarioNumber = ReadUInt16(cursor);
    // One word holds two values: 0x0912 gives a header byte of 0x12 and kind 9. The top four bits
    // are dropped.
    const WORD kindWord = ReadUInt16(cursor);
    header.headerByte = static_cast<BYTE>(kindWord & 0xFF);
    header.scenarioKind = (kindWord >> 8) & 0xF;
    header.startDayCount = ReadUInt16(cursor);
    progress.SetDayCount(header.startDayCount);
    header.coalitionCounter = ReadUInt16(cursor);
    const int width = ReadUInt16(cursor);
    const int height = ReadUInt16(cursor);
    SetMapSize(width, height);
    ReadBytes(cursor, header.forceBytes, kForceCount);

    // Names and descriptions lie in pairs in the message texts, and kind 2 has its own run from
    // 60. Scenario 3 of kind 2 takes message 2 * 3 + 60 = 66 as its name and 67 as its
    // description. With no text service both stay empty.
    const DWORD base = header.scenarioKind == 2 ? 60 : 0;
    const DWORD n = static_cast<DWORD>(header.scenarioNumber);
    CString name;
    CString description;
    if (IRecordTextService* texts = GetRecordTextService()) {
        name = texts->GetMessageText(2 * n + base);
        description = texts->GetMessageText(2 * n + base + 1);
    }
    header.SetScenarioName(name);
    CopyTextField(header.description, kDescriptionSize, description);
    // Only some kinds have this reserve; not skipping it would shift every record that follows.
    if (ScenarioHeadHasReserve(header.scenarioKind))
        cursor.Skip(kScenarioHeadReserveSize);
}

// Hands the slots 0..count - 1 to read in order. The count is the number of records in the stream,
// which may be smaller than the table; it must not be larger, since the slot pointer is passed on
// untested.
template <class T, class Read> void ReadTable(int count, T* (*get)(int), Read read)
{
    for (int i = 0; i < count; ++i)
        read(get(i), i);
}

// The cursor only points into body, so the parse has to finish before this function returns.
bool LoadScenarioBodyFile(const char* path)
{
    StoreBytes body;
    CScenarioDataFile file;
    if (!path || !file.ReadAll(path, body))
        return false;
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    return ParseScenarioBody(cursor);
}

void RunNewGamePasses()
{
    if (g_passes)
        g_passes->AfterNewGame();
}

} // namespace

// Adds up the length of a save body for the format named by its stamp. Older forms lack 4 bytes of
// the world part, 4 per city and 2 per unit, and end before the trainees, biographies and
// chronicle. IsSaveBodyReadable uses the sum as a lower bound and BuildSaveBody as an exact one,
// so a new field has to be counted here too.
size_t SaveBodyBytes(DWORD stamp)
{
    const bool current = SaveStamp::IsCurrentWorldForm(stamp);
    // Persons and units are stored in equal numbers, so one count serves both tables, here and in
    // ParseSaveBody.
    const size_t people = static_cast<size_t>(SaveStamp::PersonAndUnitRecordCount(stamp));
    size_t n = kSaveHeadSize;
    n += SaveStamp::HasWorkChunk(stamp) ? kSaveWorkSize : 0;
    n += current ? kSaveWorldSize : kSaveWorldSize - 4;
    n += kBuildingCount * kBuildingSaveSize;
    n += kCityCount * (SaveStamp::CityHasMaxima(stamp) ? kCitySaveSize : kCitySaveSize - 4);
    n += kForceCount * kForceSaveSize;
    n += kItemCount * kItemSaveSize;
    n += people * kPersonSaveSize;
    n += people * (current ? kUnitSaveSize : kUnitSaveSize - 2);
    n += kRegisteredPersonsInPlay * kRegisteredBlockSize;
    n += static_cast<size_t>(kUserItemCount * kUserItemBlockSize);
    if (current)
        n += kTraineeCount * kTraineeSaveSize + kGeneratedBiographyCount * CPersonData::kBiographySize
            + kChronicleSaveSize;
    return n;
}

// --- clearing ------------------------------------------------------------------------

namespace {
// Goes up with each clear. One failed load can clear more than once, so compare a remembered value
// for equality and do not count loads by the difference.
unsigned g_worldGeneration = 0;
}

unsigned GetWorldGeneration()
{
    return g_worldGeneration;
}

void ClearWorld()
{
    // The counter rises before the tables are emptied. Laying a save over the world with
    // LoadSaveFile does not raise it unless the parse fails midway.
    ++g_worldGeneration;
    GetWorldHeader().Clear();
    GetGameProgress().Reset();
    // 1 x 1 is the smallest size IsMapSizeAcceptable lets through, so even a cleared world has a
    // map that is not empty.
    SetMapSize(1, 1);
    GetBiographyStore().Reset();
    ClearRecordTables();
    ResetTrainees();
    ClearUserItemTexts();
}

// --- scenarios -----------------------------------------------------------------------

bool ParseScenarioBody(ByteCursor& cursor)
{
    // A body refused here leaves the world untouched; a failure further down clears it. Both
    // return false.
    if (cursor.IsNull() || !IsScenarioBodyReadable(cursor.Position(), cursor.Remaining()))
        return false;
    bool ok = true;
    ReadScenarioHead(cursor);
    ReadTable(kAreaCount, GetAreaByIndex, [&](CAreaData* r, int i) { r->LoadFromScenario(&cursor, i); });
    ReadTable(kChikeiCount, GetChikeiByIndex, [&](CChikeiData* r, int i) { r->LoadFromScenario(&cursor, i); });
    ReadTable(kFixedBuildingCount, GetFixedBuildingByIndex,
        [&](CFixedBuildingData* r, int i) { r->LoadFromScenario(&cursor, i); });
    ReadTable(kHeihouCount, GetHeihouByIndex, [&](CHeihouData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kKanshakuCount, GetKanshakuByIndex, [&](CKanshakuData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kShakuiCount, GetShakuiByIndex, [&](CShakuiData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kSakuryakuCount, GetSakuryakuByIndex, [&](CSakuryakuData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kKokugouCount, GetKokugouByIndex, [&](CKokugouData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kJinkeiCount, GetJinkeiByIndex, [&](CJinkeiData* r, int i) { r->ReadScenario(cursor, i); });
    ReadTable(kSquareCount, GetSquareByIndex, [&](CSquareData* r, int i) { r->LoadFromScenario(&cursor, i); });
    ReadTable(kBuildingCount, GetBuildingByIndex, [&](CBuildingData* r, int i) { r->LoadFromStream(&cursor, i); });
    ReadTable(kCityCount, GetCityByIndex, [&](CCityData* r, int i) { r->LoadFromStream(&cursor, i); });
    // The call stands left of && so that it runs even after an earlier failure; otherwise a record
    // would stay unread and the cursor would fall out of step.
    ReadTable(kForceCount, GetForceByIndex, [&](CForceData* r, int i) { ok = r->LoadFromScenario(cursor, i) && ok; });
    ReadTable(kItemCount, GetItemByIndex, [&](CItemData* r, int i) { r->ReadScenario(cursor, i); });
    // Units and persons 800..849 are made during play; a scenario has none.
    ReadTable(kFirstNewPerson, GetUnitByIndex, [&](CUnitData* r, int i) { r->LoadFromScenario(&cursor, i); });
    ReadTable(
        kFirstNewPerson, GetPersonByIndex, [&](CPersonData* r, int i) { ok = r->LoadFromScenario(cursor, i) && ok; });
    // Tables whose readers return nothing are covered by this one overrun test, and all of them by
    // the clearing, since records have been overwritten by now.
    if (!ok || cursor.Overrun()) {
        ClearWorld();
        return false;
    }
    return true;
}

bool LoadScenarioFile(const char* path)
{
    return LoadScenarioBodyFile(path);
}

bool LoadScenarioByNumber(int n)
{
    return LoadScenarioFile(ScenarioFileName(n));
}

bool LoadTutorialFile(const char* path)
{
    return LoadScenarioFile(path);
}

bool LoadStoryFile(const char* path)
{
    return LoadScenarioFile(path);
}

// Copies only the head into the caller's buffer, so a scenario can be listed without touching the
// world.
bool ReadScenarioHeadChunk(BYTE* buffer, size_t capacity, int n)
{
    CScenarioDataFile file;
    return buffer && file.ReadHead(ScenarioFileName(n), buffer, capacity);
}

bool ReadStoryHeadChunk(BYTE* buffer, size_t capacity, int n)
{
    CScenarioDataFile file;
    return buffer && file.ReadHead(StoryFileName(n), buffer, capacity);
}

void SetPostLoadPasses(IPostLoadPasses* passes)
{
    g_passes = passes;
}

// Unlike LoadGameFromSlot, this clears the world before it opens the file: when the scenario
// cannot be read, the game in play is gone and an empty world remains.
bool NewGameFromScenario(int n)
{
    ClearWorld();
    if (!LoadScenarioByNumber(n)) {
        ClearWorld();
        return false;
    }
    // These two files come after the parse, which itself reads persons 700..799 and the whole item
    // table. Their results are not tested, so a new game starts even when they cannot be read.
    // Tutorials and stories do not load them.
    LoadRegisteredPersonsFile();
    LoadUserItemsFile();
    // The passes run last, when scenario, registered persons and user items are all in place.
    RunNewGamePasses();
    return true;
}

bool NewGameFromTutorial(int n)
{
    ClearWorld();
    if (!LoadTutorialFile(TutorialFileName(n))) {
        ClearWorld();
        return false;
    }
    RunNewGamePasses();
    return true;
}

bool NewGameFromStory(int n)
{
    ClearWorld();
    if (!LoadStoryFile(StoryFileName(n))) {
        ClearWorld();
        return false;
    }
    RunNewGamePasses();
    return true;
}

// --- saves -------------------------------------------------------------------------

bool ReadSaveSummary(SaveSummary* summary, int slot)
{
    if (!summary)
        return false;
    // Zeroed before the first test that can fail, so a refused slot leaves an empty summary and
    // not the values of the slot asked before.
    std::memset(summary, 0, sizeof(*summary));
    if (!IsSaveSlot(slot))
        return false;
    // Room for a head longer than its 112 bytes: only the 112 are used.
    std::vector<BYTE> head(4096);
    CSaveDataFile file;
    if (!file.OpenForRead(SaveFileName(slot)))
        return false;
    const int n = file.ReadChunk(ChunkId::kHead, nullptr, head.data(), head.size());
    file.Close();
    // A chunk shorter than the 112 bytes read below is refused, so no field is taken from beyond
    // the data.
    if (n < kSaveHeadSize)
        return false;
    ByteCursor cursor(static_cast<const void*>(head.data()), static_cast<size_t>(n));
    summary->formatStamp = ReadUInt32(cursor);
    summary->scenarioStamp = ReadUInt32(cursor);
    summary->dayCount = ReadUInt32(cursor);
    summary->startDayCount = ReadUInt16(cursor);
    summary->faceNumber = ReadUInt16(cursor);
    summary->year = ReadUInt16(cursor);
    summary->scenarioNumber = ReadByte(cursor);
    summary->scenarioKind = ReadByte(cursor);
    summary->difficulty = ReadByte(cursor);
    summary->historyMode = ReadByte(cursor);
    summary->playerForceCount = ReadByte(cursor);
    summary->month = ReadByte(cursor);
    summary->day = ReadByte(cursor);
    summary->hour = ReadByte(cursor);
    summary->minute = ReadByte(cursor);
    summary->colorIndex = ReadByte(cursor);
    summary->surnameGroup = ReadByte(cursor);
    // The title field is 41 bytes in the file: 37 are kept and the next 4 skipped, which brings
    // the cursor to the ruler's name at byte 70.
    ReadBytes(cursor, summary->title, 37);
    cursor.Skip(4);
    ReadBytes(cursor, summary->rulerName, 10);
    ReadBytes(cursor, summary->scenarioName, 32);
    return true;
}

// Restores a slot in two layers, first its scenario and then the save. False with *cleared unset
// means that the old game is still in play; *cleared set to true means that the world is now empty
// and the caller cannot go on with it.
bool LoadGameFromSlot(int slot, bool* cleared)
{
    if (cleared)
        *cleared = false;
    SaveSummary summary;
    if (!ReadSaveSummary(&summary, slot))
        return false;
    // Both files are read whole and their bounds checked before the world
    // is cleared: a slot refused here loses nothing of the game in play.
    StoreBytes scenario;
    CScenarioDataFile scenarioFile;
    if (!scenarioFile.ReadAll(ScenarioFileName(summary.scenarioNumber), scenario)
        || !IsScenarioBodyReadable(scenario.data(), scenario.size()))
        return false;
    StoreBytes save;
    size_t at = 0;
    CSaveDataFile saveFile;
    // The offset is compared with the size before it is subtracted: the sizes are unsigned, so a
    // larger offset would wrap to a huge length.
    if (!saveFile.ReadJoined(SaveFileName(slot), save, at) || at > save.size()
        || !IsSaveBodyReadable(save.data() + at, save.size() - at))
        return false;
    ClearWorld();
    // The save's scenario supplies what a save does not carry.
    ByteCursor scenarioCursor(static_cast<const void*>(scenario.data()), scenario.size());
    ByteCursor saveCursor(static_cast<const void*>(save.data() + at), save.size() - at);
    // The order matters: the scenario parse writes the same persons, cities and forces that the
    // save then brings up to date. Reversed, the scenario would overwrite the saved state.
    if (!ParseScenarioBody(scenarioCursor) || !ParseSaveBody(saveCursor)) {
        ClearWorld();
        if (cleared)
            *cleared = true;
        return false;
    }
    if (g_passes)
        g_passes->AfterLoadedGame();
    return true;
}

// Lays a save over the world as it stands, without clearing it, loading the save's scenario or
// running the passes. The caller must have loaded that scenario first.
bool LoadSaveFile(const char* path)
{
    StoreBytes bytes;
    size_t at = 0;
    CSaveDataFile file;
    if (!path || !file.ReadJoined(path, bytes, at))
        return false;
    ByteCursor cursor(static_cast<const void*>(bytes.data() + at), bytes.size() - at);
    return ParseSaveBody(cursor);
}

// Must run before ReadSaveWorld: it stores the save's stamp as the data version, by which the
// later readers choose their layout.
void ReadSaveHead(ByteCursor& cursor)
{
    WorldHeader& header = GetWorldHeader();
    CGameProgress& progress = GetGameProgress();
    progress.SetDataVersion(ReadUInt32(cursor));
    header.formatStamp = ReadUInt32(cursor);
    // The top bit is masked off, so the count can never turn negative as an int.
    progress.SetDayCount(static_cast<int>(ReadUInt32(cursor) & 0x7FFFFFFF));
    header.startDayCount = ReadUInt16(cursor);
    cursor.Skip(4); // face number and year
    header.scenarioNumber = ReadByte(cursor);
    header.scenarioKind = ReadByte(cursor) & 0xF;
    progress.SetDifficulty(ReadByte(cursor));
    progress.SetHistoryMode(ReadByte(cursor));
    cursor.Skip(7 + 41 + 10); // the screen's bytes, the title and the ruler's name
    // The stored name may fill all 32 bytes without a terminator; the 33rd byte stays zero and
    // ends it.
    char name[33] = {};
    ReadBytes(cursor, name, 32);
    header.SetScenarioName(name);
}

// Reads the world part and returns the turn order as raw indices, because the forces they name
// have not been loaded yet.
void ReadSaveWorld(ByteCursor& cursor, BYTE* turnOrder)
{
    CGameProgress& progress = GetGameProgress();
    for (int w = 0; w < 4; ++w)
        progress.SetEventFlagWord(w, ReadUInt32(cursor));
    // Older saves have neither word. Reading them anyway would take the marked day for the options
    // and shift everything after it.
    if (SaveStamp::IsCurrentWorldForm(progress.GetDataVersion())) {
        progress.SetVXOptions(ReadUInt16(cursor));
        progress.SetHandicapPercent(ReadUInt16(cursor));
    }
    const WORD marked = ReadUInt16(cursor);
    // 0xFFFF stands for no marked day and becomes -1; WriteSaveWorld turns any negative day back
    // into 0xFFFF.
    progress.SetMarkedDay(marked == 0xFFFF ? -1 : marked);
    progress.SetReservedValueB(ReadUInt16(cursor));
    const int width = ReadUInt16(cursor);
    const int height = ReadUInt16(cursor);
    SetMapSize(width, height);
    progress.SetMonthlyDivisor(ReadByte(cursor));
    progress.SetReservedValueA(ReadByte(cursor));
    progress.SetCityCount(ReadByte(cursor));
    GetWorldHeader().coalitionCounter = ReadByte(cursor);
    ReadBytes(cursor, turnOrder, kTurnOrderBytes);
}

// Reads a save of any accepted form over the loaded scenario. The stamp decides the layout, and
// the tables must be read in the order BuildSaveBody writes them. A body refused at the start
// changes nothing; a later failure clears the world, scenario included.
bool ParseSaveBody(ByteCursor& cursor)
{
    if (cursor.IsNull() || !IsSaveBodyReadable(cursor.Position(), cursor.Remaining()))
        return false;
    bool ok = true;
    ReadSaveHead(cursor);
    const DWORD v = GetGameProgress().GetDataVersion();
    if (SaveStamp::HasWorkChunk(v))
        cursor.Skip(kSaveWorkSize);
    BYTE turnOrder[kTurnOrderBytes];
    ReadSaveWorld(cursor, turnOrder);
    ReadTable(kBuildingCount, GetBuildingByIndex, [&](CBuildingData* r, int i) { r->LoadState(cursor, i); });
    ReadTable(kCityCount, GetCityByIndex, [&](CCityData* r, int i) { r->LoadState(cursor, i); });
    ReadTable(kForceCount, GetForceByIndex, [&](CForceData* r, int i) { ok = r->LoadState(cursor, i) && ok; });
    ReadTable(kItemCount, GetItemByIndex, [&](CItemData* r, int) { r->ReadSave(cursor); });
    const int people = SaveStamp::PersonAndUnitRecordCount(v);
    // The registered persons in play get their names from their block below.
    const auto namesFollow = [](int i) {
        // True for 700..799 only.
        return i >= kFirstRegisteredPerson && i < kFirstRegisteredPerson + kRegisteredPersonsInPlay;
    };
    ReadTable(people, GetPersonByIndex,
        [&](CPersonData* r, int i) { ok = r->LoadState(cursor, i, namesFollow(i)) && ok; });
    // An older unit record is 42 bytes, not 44. Expecting the stop square there would move the
    // cursor 2 bytes too far with each unit.
    const bool stopSquare = CurrentSaveBodyCarries(SaveField::UnitStopSquare);
    ReadTable(people, GetUnitByIndex, [&](CUnitData* r, int i) { r->LoadState(cursor, i, stopSquare); });
    for (int i = kFirstRegisteredPerson; i < kFirstRegisteredPerson + kRegisteredPersonsInPlay; ++i)
        ok = GetPersonByIndex(i)->LoadRegisteredBlock(cursor) && ok;
    ReadUserItems(cursor);
    if (SaveStamp::IsCurrentWorldForm(v)) {
        ok = ReadTrainees(cursor) && ok;
        ok = ReadGeneratedBiographies(cursor) && ok;
        ok = GetChronicleLog().LoadState(cursor) && ok;
    } else {
        // Saves from before the edition options: the options of that
        // edition's rules, and the flag word marks the upgrade.
        CGameProgress& progress = GetGameProgress();
        // ReadSaveWorld found no options word in such a save, so without these lines the options
        // would keep whatever value they had before.
        progress.SetVXOption(1 | 2 | 4, TRUE);
        progress.SetVXOption(16, FALSE);
        GetGameConfig().SetEditionFlag(16, TRUE);
    }
    if (!ok || cursor.Overrun()) {
        ClearWorld();
        return false;
    }
    // Only now are the forces loaded, so only now can validity be tested. Bytes that name no valid
    // force, such as the 0xFF filler, drop out and the rest keep their order.
    CForceList order;
    for (BYTE index : turnOrder) {
        CForceData* force = GetForceByIndex(index);
        if (IsGameObjectValid(force))
            order.Add(force);
    }
    GetGameProgress().SetForceTurnOrder(order);
    return true;
}

// Writes the 112-byte head that both ReadSaveHead and ReadSaveSummary read. The fields must keep
// their order and widths, because a slot list reads nothing but this chunk.
void WriteSaveHead(ByteCursor& cursor, const char* title)
{
    const WorldHeader& header = GetWorldHeader();
    const CGameProgress& progress = GetGameProgress();
    CForceData* force = progress.GetActingForce();
    if (!IsGameObjectValid(force))
        force = nullptr;
    const CPersonData* ruler = force ? force->GetRuler() : nullptr;
    const SYSTEMTIME now = GetClock().LocalTime();

    // Two stamps follow each other: the save's own format, which steers loading, and then the one
    // taken from the scenario.
    WriteUInt32(cursor, kSaveFormatStamp);
    WriteUInt32(cursor, header.formatStamp);
    WriteUInt32(cursor, static_cast<DWORD>(progress.GetDayCount()));
    WriteUInt16(cursor, static_cast<DWORD>(header.startDayCount));
    WriteUInt16(cursor, ruler ? static_cast<DWORD>(ruler->GetFaceNumber()) : kNoRulerFaceNumber);
    WriteUInt16(cursor, now.wYear);
    WriteByte(cursor, static_cast<DWORD>(header.scenarioNumber));
    WriteByte(cursor, static_cast<DWORD>(header.scenarioKind));
    WriteByte(cursor, static_cast<DWORD>(progress.GetDifficulty()));
    WriteByte(cursor, static_cast<DWORD>(progress.GetHistoryMode()));
    WriteByte(cursor, static_cast<DWORD>(CountPlayerForces()));
    WriteByte(cursor, now.wMonth);
    WriteByte(cursor, now.wDay);
    WriteByte(cursor, now.wHour);
    WriteByte(cursor, now.wMinute);
    // The colour belongs to the force but depends on the ruler: an acting force without one stores
    // 0xFF here and in the next byte.
    WriteByte(cursor, ruler ? static_cast<DWORD>(force->GetColor()) : 0xFFu);
    WriteByte(cursor, ruler ? static_cast<DWORD>(ruler->GetSurnameGroup()) & 0xFF : 0xFFu);
    // 40 bytes of title and a zero make up the 41 that ReadSaveHead skips.
    WriteTextBytes(cursor, title, 40);
    WriteByte(cursor, 0);
    const CString rulerName = force ? force->GetRulerName() : CString();
    WriteTextBytes(cursor, rulerName, 10);
    WriteTextBytes(cursor, header.name, 32);
}

// Writes the current form only, so options and handicap are always included. The 24 bytes before
// the map width are those IsSaveBodyReadable steps over.
void WriteSaveWorld(ByteCursor& cursor)
{
    const CGameProgress& progress = GetGameProgress();
    for (int w = 0; w < 4; ++w)
        WriteUInt32(cursor, progress.GetEventFlagWord(w));
    WriteUInt16(cursor, progress.GetVXOptions());
    WriteUInt16(cursor, progress.GetHandicapPercent());
    WriteUInt16(cursor, progress.GetMarkedDay() < 0 ? 0xFFFFu : static_cast<DWORD>(progress.GetMarkedDay()));
    WriteUInt16(cursor, static_cast<DWORD>(progress.GetReservedValueB()));
    WriteUInt16(cursor, static_cast<DWORD>(GetMapWidth()));
    WriteUInt16(cursor, static_cast<DWORD>(GetMapHeight()));
    WriteByte(cursor, static_cast<DWORD>(progress.GetMonthlyDivisor()));
    WriteByte(cursor, static_cast<DWORD>(progress.GetReservedValueA()));
    WriteByte(cursor, static_cast<DWORD>(progress.GetCityCount()));
    WriteByte(cursor, static_cast<DWORD>(GetWorldHeader().coalitionCounter));
    BYTE order[kTurnOrderBytes];
    // 0xFF marks an unused place. An entry that is no force or has an index out of range leaves
    // its place at 0xFF and does not move the others up.
    std::memset(order, 0xFF, sizeof(order));
    const CForceList& list = progress.GetTurnOrder();
    for (int n = 0; n < list.GetCount() && n < kTurnOrderBytes; ++n) {
        const CForceData* force = DynamicDowncast<CForceData>(list.GetAtIndex(n));
        const int index = force ? force->GetIndex() : -1;
        if (index >= 0 && index < kForceCount)
            order[n] = static_cast<BYTE>(index);
    }
    WriteBytes(cursor, order, kTurnOrderBytes);
}

// Fills the caller's buffer with a whole save in the current form. The order of the loops is the
// file format: it has to match ParseSaveBody, with persons before units, although a scenario has
// them the other way round.
bool BuildSaveBody(BYTE* buffer, size_t capacity, const char* title)
{
    if (!buffer || capacity < static_cast<size_t>(kSaveBodySize))
        return false;
    // Zeroing the buffer is what gives the skipped work area its content.
    std::memset(buffer, 0, kSaveBodySize);
    ByteCursor cursor(static_cast<void*>(buffer), static_cast<size_t>(kSaveBodySize));
    WriteSaveHead(cursor, title);
    cursor.Skip(kSaveWorkSize); // the work area stays zero
    WriteSaveWorld(cursor);
    for (int i = 0; i < kBuildingCount; ++i)
        GetBuildingByIndex(i)->SaveState(cursor);
    for (int i = 0; i < kCityCount; ++i)
        GetCityByIndex(i)->SaveState(cursor);
    for (int i = 0; i < kForceCount; ++i)
        GetForceByIndex(i)->SaveState(cursor);
    for (int i = 0; i < kItemCount; ++i)
        GetItemByIndex(i)->WriteSave(cursor);
    for (int i = 0; i < kPersonCount; ++i)
        GetPersonByIndex(i)->SaveState(cursor);
    for (int i = 0; i < kUnitCount; ++i)
        GetUnitByIndex(i)->SaveState(cursor);
    // Persons 700..799 are written twice: their state with the others above, and here a block with
    // what the state lacks, such as their names.
    for (int i = kFirstRegisteredPerson; i < kFirstRegisteredPerson + kRegisteredPersonsInPlay; ++i)
        GetPersonByIndex(i)->SaveRegisteredBlock(cursor);
    for (int i = kFirstUserItem; i < kFirstUserItem + kUserItemCount; ++i)
        GetItemByIndex(i)->WriteUserItemBlock(cursor);
    WriteTrainees(cursor);
    WriteGeneratedBiographies(cursor);
    GetChronicleLog().SaveState(cursor);
    // The offset must equal the computed size exactly, so a record that writes a byte too many or
    // too few makes the save fail here instead of producing a file that loads shifted.
    return !cursor.Overrun() && cursor.Offset() == SaveBodyBytes(kSaveFormatStamp);
}

bool SaveGameFile(const char* path, const char* title)
{
    // Not zero filled here: BuildSaveBody fills every byte.
    const std::unique_ptr<BYTE[]> body(new BYTE[kSaveBodySize]);
    // The body is complete before the file is touched, so a failed build leaves an existing save
    // as it was.
    if (!path || !BuildSaveBody(body.get(), kSaveBodySize, title))
        return false;
    CSaveDataFile file;
    return file.WriteAll(path, body.get());
}

bool SaveGameToSlot(int slot, const char* title)
{
    // The range test comes before a file name is made from the slot.
    if (!IsSaveSlot(slot))
        return false;
    return SaveGameFile(SaveFileName(slot), title);
}

// Takes its own file name instead of a slot number, and reports failure as a manual save does.
bool AutoSave()
{
    return SaveGameFile(AutoSaveFileName(), "");
}

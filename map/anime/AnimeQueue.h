// The animation queue: while the execution phase runs (and whenever queued
// display is on) every message, move, attack, effect, notification and log
// line that game logic decides becomes a record appended to the main map
// view's queue; the view's tick later plays the queue record by record, in
// story order. Records come from one bump arena that is reset as a whole
// once the queue has been played out, so a record costs an addition and a
// comparison to make, and disposing of it only runs its destructor.
#pragma once

#include <cstddef>

#include "platform/mfc/Collections.h"
#include "platform/win32/Types.h"

class CAnimeData;
class CGameData;
class CGameDataList;
class CIkkiScript;
class CMapObjectData;
class CMapVOManager;
class CPersonData;
class CSquareData;
class CUnitData;
class CUnitList;
class CVornMapDisplayTable;

// --- the record arena ---------------------------------------------------------
constexpr size_t kAnimeArenaSize = 3350416;
// Every allocation starts at this alignment: records have virtual tables.
constexpr size_t kAnimeRecordAlign = alignof(std::max_align_t);
static_assert(kAnimeArenaSize % kAnimeRecordAlign == 0);

// The fill pointer, advanced by the size rounded up to the alignment; null
// (the fill pointer unchanged) when that would pass the end of the arena.
void* AllocAnimeRecord(size_t size);
// Sets the fill pointer back to the start. Only when no record exists: at
// the game's initialisation and when the map view has played its queue out.
void ResetAnimeArena();
// Bytes handed out since the last reset.
size_t GetAnimeArenaUsed();

// --- what a record's Execute answers -------------------------------------------
enum AnimeResult : int {
    kAnimeNextRecord = 0, // take the next record in the same tick
    kAnimeRunUnitStep = 1, // stop, and let the units walk for ten ticks
    kAnimeNextTick = 2, // stop until the next tick
    kAnimeTakeSubList = 3, // the following records up to the battle's end marker are the record's
};

// The notification that closes a battle's sub-list.
bool IsZoomInEndMarker(const CAnimeData* record);

// The list of records in playing order, head first. It owns its records:
// whatever it still holds is disposed of with it.
class CAnimeQueue : public CPtrList {
public:
    CAnimeQueue() = default;
    ~CAnimeQueue() override;

    // Appends a record at the tail; a null record appends nothing and
    // answers null.
    POSITION Append(CAnimeData* record);
    // The head record taken out of the list, null when empty.
    CAnimeData* RemoveHeadRecord();
    // Removes and disposes of every record, head first.
    void DisposeAll();
    // Moves records from the head to the tail of the target until the
    // predicate holds for the record just moved (true), or this list ran
    // empty first (false).
    bool MoveUntil(CAnimeQueue& target, bool (*predicate)(const CAnimeData*));

    // --- builders: each makes its records in the arena and appends them;
    // those that answer give the position of the last record appended, or
    // null when none could be made. Texts are copied; records keep ids, never
    // pointers to world records.

    // Messages and texts.
    POSITION AppendMessage(
        LPCSTR text, LPCSTR speakerName, int picture, int sound, int music, int namePlate, LPCSTR secondName);
    POSITION AppendNarration(LPCSTR text, int sound, int music);
    POSITION AppendStillNarration(LPCSTR text, int picture, int pictureKind, int sound, int music);
    POSITION AppendSpeechByName(LPCSTR speakerName, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName);
    POSITION AppendOfficerSpeech(CPersonData* person, LPCSTR text, int sound, int namePlate, BOOL withForceName);
    POSITION AppendMapMessage(LPCSTR text, CPersonData* speaker, CGameData* anchor, int colour, int delay, int style);
    POSITION AppendLog(LPCSTR text, int level, CSquareData* square, CGameData* force);
    POSITION AppendMissions(CUnitList& units);

    // Units, facilities and their map state.
    POSITION AppendUnitState(CUnitData* unit);
    POSITION AppendBuildingRefresh(CGameData* facility);
    POSITION AppendBuildingState(CGameData* facility);
    POSITION AppendHideUnit(CGameData* unit, CGameData* cause);
    POSITION AppendHideBuilding(CGameData* facility, CGameData* cause);
    // The target in fifths of a square.
    POSITION AppendMove(int x, int y, CUnitData* unit);
    void AppendMapSnapshot();
    POSITION AppendEncounter(CGameData* unit, CGameData* other);

    // Attacks and actions.
    POSITION AppendAttack(CGameData* attacker, CGameData* target, int kind);
    POSITION AppendDestroy(CGameData* attacker, CGameData* target, int kind);
    POSITION AppendWork(CGameData* unit, CGameData* target, int kind);
    // The record owns the script from here on, also when it cannot be made.
    POSITION AppendDuel(CGameData* first, CGameData* second, CIkkiScript* script);
    POSITION AppendZoomIn(CGameData* attacker, CGameData* defender, int battle, int value1, int value2, BOOL flag1,
        BOOL flag2, BOOL flag3, BOOL flag4);
    POSITION AppendBattleMarker17();
    POSITION AppendBattleMarker18();
    POSITION AppendBattleEnd();

    // Effects.
    POSITION AppendSubjectTacticEffect(CGameData* subject, CGameData* second);
    POSITION AppendTacticEffects(CGameData* subject, CGameDataList& objects, int tactic);
    POSITION AppendEffectForEach(CGameData* subject, CGameDataList& objects, int effect);
    POSITION AppendDisasterEffect(CGameData* subject, CGameData* second, int effect);
    POSITION AppendDamage(CGameData* subject, CGameData* second, const int values[6]);
    POSITION AppendDemo(CGameData* facility, int demonstration);
    POSITION AppendPointMark(int x, int y);

    // Notifications.
    POSITION AppendNotify(int code, DWORD value);
    POSITION AppendExecutionBanner();
    POSITION AppendMarker2();
    POSITION AppendUnitStep();
    POSITION AppendMarker4();
    POSITION AppendMarker5();
    POSITION AppendYield();
    // Only the low 16 bits of each coordinate are kept.
    POSITION AppendCenterOn(int x, int y);
    POSITION AppendMovie(int movie);
    POSITION AppendMusic(int music);
    // 1 silences the sound, 0 brings it back.
    POSITION AppendSoundHold(int silence);
    POSITION AppendOverviewRebuild();
    POSITION AppendChronicle(CPersonData* person);
};

// Plays records for one tick: takes the head record and executes it while
// the queue is not empty and the records answer kAnimeNextRecord. A record
// that wants a sub-list gets the following records up to the battle's end
// marker (or none are played when the marker is missing). Every record is
// disposed of right after it played. Answers the code that stopped it, 0
// when the queue ran empty.
int RunAnimeQueue(CAnimeQueue& queue, CVornMapDisplayTable& table, CMapVOManager& manager);

/*
 * Keeps the map's pictures and sounds in step with the display records and plays the queued
 * animation over them. Each tick first animates the objects and the sound, then, unless held,
 * either asks the queue for its next record or moves the walking units one phase on. The phase is
 * shared state: unit positions, the panel's gauge and the marching sound all follow it. Pictures
 * are made by an object manager that asks its services for the rectangle, list, season and
 * highlight, so the same loop fills the live view or a snapshot's own list. A record's old
 * pictures have to go before new ones are made from its changed state.
 */
#include "map/view/VornMapView.h"

#include <algorithm>
#include <vector>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/PictureArchive.h"
#include "map/anime/AnimeData.h"
#include "map/display/FacilityPictureSets.h"
#include "map/view/MainmapPanel.h"
#include "map/ground/MapGrid.h"
#include "map/display/MapSoundOutput.h"
#include "map/display/MapSoundQueue.h"
#include "map/display/UnitEffects.h"
#include "map/display/UnitLayout.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/Clock.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/MapGeometry.h"
#include "world/records/MapObjectData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNCREATE(CVornMapView, CVornView)

namespace {

// Held at file scope because its setter and getter are static: one hold applies to every view of
// this class.
BOOL g_holdFlag = FALSE;
// Set only while the overlay lambda in DrawObjects runs, so a figure's Draw can ask which of its
// two passes it is in.
BOOL g_overlayPass = FALSE;

// The settings bit that shows the territory borders.
constexpr DWORD kBordersShownFlag = 0x100;
// Objects of this depth and deeper come after the units' overlay pass.
constexpr LONG kOverlayPassDepth = 40000;
constexpr DWORD kTrackedFade = 6;
// Flags of the map pictures the dimmed snapshot draws.
constexpr DWORD kSnapshotOwnerBits = 0xC0000000u;

// --- the sheets ---------------------------------------------------------------------

struct SheetRun {
    // Both ends are inclusive; a run of one sheet has first equal to last.
    int first, last;
    int palette; // of the first sheet
    int columns, rows; // 0: the whole sheet is one picture
    int sheetsPerPalette; // 0: one palette for the run
};

// Unit figures (8 frames in a row, one palette per figure kind), effects,
// facilities, the main panel's pictures and the local map's.
constexpr SheetRun kSheetRuns[] = {
    {5000, 5039, 0, 8, 1, 0},
    {5040, 5079, 1, 8, 1, 0},
    {5080, 5119, 2, 8, 1, 0},
    {5120, 5159, 3, 8, 1, 0},
    {5160, 5199, 4, 8, 1, 0},
    {5200, 5231, 5, 8, 1, 0},
    {5232, 5271, 6, 8, 1, 0},
    {5272, 5311, 7, 8, 1, 0},
    {5312, 5335, 8, 8, 1, 0},
    {5336, 5359, 9, 8, 1, 0},
    {5360, 5383, 10, 8, 1, 0},
    {5384, 5407, 11, 8, 1, 0},
    {5408, 5431, 12, 8, 1, 0},
    {5432, 5455, 13, 8, 1, 0},
    {5456, 5479, 14, 8, 1, 0},
    {5480, 5503, 15, 8, 1, 0},
    {5504, 5527, 16, 8, 1, 0},
    {5528, 5551, 17, 8, 1, 0},
    {5552, 5575, 18, 8, 1, 0},
    {5576, 5607, 19, 8, 1, 0},
    {5608, 5608, 20, 16, 1, 0},
    {5609, 5609, 20, 4, 1, 0},
    {5610, 5610, 20, 0, 0, 0},
    {5611, 5612, 21, 8, 1, 0},
    {5613, 5613, 22, 8, 1, 0},
    {5614, 5614, 23, 8, 1, 0},
    {5615, 5615, 24, 8, 1, 0},
    {5616, 5617, 25, 8, 1, 0},
    {5618, 5621, 26, 8, 1, 0},
    {5622, 5624, 27, 8, 1, 0},
    {5625, 5625, 28, 4, 1, 0},
    {5626, 5628, 29, 8, 1, 0},
    {5629, 5630, 30, 8, 1, 0},
    {5631, 5632, 31, 8, 1, 0},
    {5633, 5634, 32, 4, 1, 0},
    {5635, 5637, 33, 4, 1, 0},
    {5638, 5638, 34, 8, 1, 0},
    {5639, 5639, 35, 4, 1, 0},
    {5640, 5642, 36, 8, 1, 0},
    {5643, 5645, 37, 8, 1, 0},
    {5646, 5649, 38, 8, 1, 0},
    {5650, 5661, 39, 0, 0, 0},
    {5662, 5662, 40, 0, 0, 0},
    {5663, 5673, 41, 0, 0, 0},
    {5674, 5684, 42, 0, 0, 0},
    {5685, 5695, 43, 0, 0, 0},
    {5696, 5737, 44, 0, 0, 0},
    {5738, 5842, 45, 0, 0, 0},
    {5843, 5946, 46, 0, 0, 0},
    {5947, 5974, 53, 0, 0, 4},
    {5975, 5992, 60, 0, 0, 0},
    {5993, 5995, 67, 0, 0, 0},
    {5996, 5996, 68, 0, 0, 0},
    {5997, 5997, 69, 0, 0, 0},
    {5998, 6006, 70, 0, 0, 0},
    {6007, 6025, 71, 0, 0, 0},
    {6026, 6033, 66, 0, 0, 0},
    {6034, 6035, 72, 0, 0, 0},
    {6036, 6037, 73, 0, 0, 0},
    {6038, 6038, 74, 0, 0, 0},
    {6039, 6042, 61, 0, 0, 0},
    {6043, 6047, 62, 0, 0, 0},
    {6048, 6050, 63, 0, 0, 0},
    {6051, 6056, 75, 0, 0, 0},
    {6057, 6060, 76, 0, 0, 0},
    {6061, 6062, 64, 0, 0, 0},
    {6063, 6063, 77, 0, 0, 0},
    {6064, 6069, 65, 0, 0, 0},
    {6070, 6070, 78, 0, 0, 0},
    {6071, 6071, 79, 0, 0, 0},
    {6072, 6072, 80, 0, 0, 0},
    {6073, 6074, 81, 3, 1, 0},
    {6075, 6076, 82, 0, 0, 0},
    // 6077..6140 alternate below.
    {6141, 6141, 85, 3, 1, 0},
    {6142, 6142, 86, 0, 0, 0},
    {6143, 6143, 87, 3, 1, 0},
    {6144, 6144, 88, 0, 0, 0},
};
// Sheets 5000 to 6144 inclusive make 1,145 entries. The figure only sizes the reservation, so the
// vector would still grow if runs were added without changing it.
constexpr int kMapViewSheetCount = 1145;

// The numbers match the starts of runs in kSheetRuns: G_Effect.r7 has palette 21 and sheet 5611,
// as the run from 5611 does. Renumbering one table means renumbering the other. A -1 is handed to
// the loader as it stands.
struct Archive {
    const char* name;
    int palette;
    int pictures;
};
constexpr Archive kArchives[] = {
    {"G_UnitS.r7", 0, 5000},
    {"G_Effect.r7", 21, 5611},
    {"G_LBuild.r7", -1, 5663},
    {"G_LBAdd.r7", -1, 5947},
    {"G_Main.r7", 60, 5975},
    {"G_LocalM.r7", 81, 6073},
    {"P_LBuild.r7", 41, -1},
    {"P_BAdd.r7", 53, -1},
};

PictureId SheetId(int sheet, int columns, int rows)
{
    // Zero columns select the plain sheet number as the id. The casts need sheets below 65536 and
    // columns and rows below 256, which all the runs keep.
    return columns > 0 ? PictureGridId(static_cast<WORD>(sheet), static_cast<BYTE>(columns), static_cast<BYTE>(rows))
                       : static_cast<PictureId>(sheet);
}

// Moves one volume step and stops exactly on the target, so callers may test for equality with 0.
// From 0 to 100 it goes 8, 16 and so on to 96, then 100: thirteen steps, about two seconds at one
// step per 160 ms.
int MoveToward(int value, int target)
{
    if (value < target)
        return std::min(value + CVornMapView::kVolumeStep, target);
    if (value > target)
        return std::max(value - CVornMapView::kVolumeStep, target);
    return value;
}

// The display record a sound key names, or null.
CVornMapData* RecordOfKey(int key)
{
    // The kind is in the upper 16 bits and the index in the lower: 0x170005 gives kind 23, index
    // 5. The mask after the shift removes the sign bits of a negative key, so -1 becomes kind
    // 0xFFFF, matches neither table and ends as null.
    const int kind = (key >> 16) & 0xFFFF, index = key & 0xFFFF;
    CVornMapDisplayTable& table = GetMapDisplayTable();
    if (kind == kDisplayKindBuilding && index < kDisplayBuildingCount)
        return table.GetBuildingSlot(index);
    if (kind == kDisplayKindUnit && index < kDisplayUnitCount)
        return table.GetUnitSlot(index);
    return nullptr;
}

// The services a snapshot's pictures are built through: the given rectangle
// and list, nothing highlighted, summer always, no sound.
class CSnapshotServices : public CMapVOManager {
public:
    // The list is only pointed to and must outlive this object; the rectangle is copied.
    CSnapshotServices(CMotionVOList* list, const RECT& rect)
        : m_list(list)
        , m_rect(rect)
    {
    }
    void GetViewRect(RECT& rect) override { rect = m_rect; }
    CMotionVOList* GetObjectList() override { return m_list; }
    CVornMapData* GetHighlighted() override { return nullptr; }
    // The same value the view's own GetSeason gives for months 7 to 9.
    int GetSeason() override { return 2; }
    BOOL QueueEffect(int, POINT, int, int, int) override { return FALSE; }
    void CancelEffects(int) override { }

private:
    CMotionVOList* m_list;
    RECT m_rect;
};

} // namespace

CVornMapView::CVornMapView()
    : m_manager(*this)
{
    // The settings bit means shown while the member means hidden, hence the inversion.
    m_bordersHidden = (GetGameConfig().GetFlagData() & kBordersShownFlag) ? FALSE : TRUE;
    // Installing this view returns whatever was installed before; both pointers are kept so the
    // destructor can put them back.
    m_previousPhase = SetMapMovePhase(this);
    m_previousTables = SetMapLayoutTables(this);
}

CVornMapView::~CVornMapView()
{
    m_queue.DisposeAll();
    m_objectList.RemoveAll(TRUE);
    if (GetMainMapView() == this)
        SetMainMapView(nullptr);
    // Put back what was installed before, unless another view took over.
    IMapMovePhase* phase = SetMapMovePhase(m_previousPhase);
    // The setter returns what it replaced. If that was not this view, a later one had taken over,
    // and it is installed again.
    if (phase != this)
        SetMapMovePhase(phase);
    IMapLayoutTables* tables = SetMapLayoutTables(m_previousTables);
    if (tables != this)
        SetMapLayoutTables(tables);
}

void CVornMapView::OnDestroy()
{
    // The comparison keeps the destruction of an old view from clearing a newer main view. The
    // destructor makes the same check, for a view that goes without this message.
    if (GetMainMapView() == this)
        SetMainMapView(nullptr);
    CVornView::OnDestroy();
}

// --- pictures ---------------------------------------------------------------------------

bool CVornMapView::RegisterPictures()
{
    std::vector<PictureSheetEntry> entries;
    entries.reserve(kMapViewSheetCount);
    auto add = [&](const SheetRun& run) {
        for (int sheet = run.first; sheet <= run.last; ++sheet) {
            // With four sheets per palette, the run from 5947 starts at palette 53; sheet 5951
            // gets 53 + 4 / 4 = 54 and the last, 5974, gets 53 + 27 / 4 = 59. The next run then
            // begins at 60.
            const int palette
                = run.sheetsPerPalette ? run.palette + (sheet - run.first) / run.sheetsPerPalette : run.palette;
            entries.push_back({SheetId(sheet, run.columns, run.rows), palette});
        }
    };
    for (const SheetRun& run : kSheetRuns) {
        // The paired sheets are put in just before run 6141 so that the entries stay in ascending
        // order. They depend on that run being in the table: without it, 6077 to 6140 would not be
        // registered at all.
        if (run.first == 6141)
            // The local map's pictures in pairs: three states in a row, then
            // a plain picture.
            for (int sheet = 6077; sheet <= 6140; ++sheet)
                add(sheet % 2 ? SheetRun {sheet, sheet, 83, 3, 1, 0} : SheetRun {sheet, sheet, 84, 0, 0, 0});
        add(run);
    }
    CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    return registry->RegisterPictureSheets(static_cast<int>(entries.size()), entries.data(), false);
}

bool CVornMapView::LoadArchives()
{
    // A failed archive does not end the loop; the rest are still loaded and only the result turns
    // false.
    bool all = true;
    for (const Archive& archive : kArchives)
        if (!LoadPictureArchive(archive.name, archive.palette, archive.pictures))
            all = false;
    return all;
}

// --- objects -------------------------------------------------------------------------------

void CVornMapView::ClearObjects(BOOL all)
{
    if (all) {
        m_objectList.RemoveAll(TRUE);
        return;
    }
    CObList gone;
    // The objects to drop are gathered in a list of their own first, so the object list is not
    // changed while it is being searched.
    m_objectList.SelectByFlags(gone, kMapVOSurvivesRebuild | kMapVOSurvivesClear, 3);
    m_objectList.RemoveObjectsOf(gone, TRUE);
}

BOOL CVornMapView::HasObjectsWithFlags(DWORD mask)
{
    // One matching bit on one object is enough, so a mask of two flags asks for either of them. An
    // empty list answers FALSE.
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;)
        if (static_cast<CVisualObject*>(m_objectList.GetNext(pos))->m_dwFlags & mask)
            return TRUE;
    return FALSE;
}

void CVornMapView::CreateAllObjectPictures(CMapVOManager& services)
{
    // Every slot of both tables is offered, buildings before units. Where the pictures land
    // depends wholly on the services passed in.
    CVornMapDisplayTable& table = GetMapDisplayTable();
    for (int i = 0; i < kDisplayBuildingCount; ++i)
        services.CreateObjects(table.GetBuildingSlot(i), TRUE);
    for (int i = 0; i < kDisplayUnitCount; ++i)
        services.CreateObjects(table.GetUnitSlot(i), TRUE);
}

int CVornMapView::RebuildObjects()
{
    // Clearing comes first, or the pictures would be made a second time beside the old ones. The
    // highlight is dropped before the making because the manager can ask for it meanwhile. The key
    // -1 names no single record and stands for all tracked effects.
    ClearObjects(FALSE);
    m_highlighted = nullptr;
    CreateAllObjectPictures(m_manager);
    RefreshTrackedEffects(-1);
    return 1;
}

void CVornMapView::BuildObjectPictures(CMotionVOList* list, const RECT& rect)
{
    // The services last only for this call; the pictures stay in the caller's list, which the
    // caller has to empty.
    CSnapshotServices services(list, rect);
    CreateAllObjectPictures(services);
}

void CVornMapView::OnLeave(int reset)
{
    // With reset the view also makes itself the main map view; without it, it gives that place up
    // if it holds it. The objects go in both cases, and the highlight with them, since it points
    // at a record whose pictures are gone.
    if (reset)
        ResetPlayback();
    ClearObjects(TRUE);
    m_highlighted = nullptr;
    if (reset)
        SetMainMapView(this);
    else if (GetMainMapView() == this)
        SetMainMapView(nullptr);
}

void CVornMapView::RefreshUnit(CUnitData* unit)
{
    if (!unit || unit->GetIndex() < 0 || unit->GetIndex() >= kDisplayUnitCount)
        return;
    CVornMapUnitData* record = GetMapDisplayTable().GetUnitSlot(unit->GetIndex());
    // Removal and re-creation share one update lock. The old pictures go before the record takes
    // its new state; an invalid unit, or one whose state can't be captured, leaves a cleared
    // record without pictures.
    LockUpdate();
    m_manager.RemoveObjects(record, nullptr);
    MapUnitSnapshot snapshot;
    if (unit->IsValid() && CaptureUnitSnapshot(unit, snapshot)) {
        record->Apply(snapshot);
        m_manager.CreateObjects(record, TRUE);
    } else {
        record->Clear();
    }
    UnlockUpdate();
}

void CVornMapView::AddUnitPictures(CUnitData* unit)
{
    // Unlike RefreshUnit, this removes nothing beforehand and takes no update lock. When the
    // capture fails, the record and its pictures stay as they were.
    if (!unit || unit->GetIndex() < 0 || unit->GetIndex() >= kDisplayUnitCount)
        return;
    CVornMapUnitData* record = GetMapDisplayTable().GetUnitSlot(unit->GetIndex());
    MapUnitSnapshot snapshot;
    if (!CaptureUnitSnapshot(unit, snapshot))
        return;
    record->Apply(snapshot);
    m_manager.CreateObjects(record, TRUE);
}

void CVornMapView::RemoveUnit(CUnitData* unit, CGameData* other)
{
    if (unit && unit->GetIndex() >= 0 && unit->GetIndex() < kDisplayUnitCount)
        RemoveRecordPictures(GetMapDisplayTable().GetUnitSlot(unit->GetIndex()), other);
}

void CVornMapView::RemoveFacility(CChiikiBuildingData* facility, CGameData* other)
{
    // No range check is needed here: a lookup that finds no record gives null, which
    // RemoveRecordPictures ignores.
    RemoveRecordPictures(GetDisplayRecord(GetMapDisplayTable(), GetAnimeObjectId(facility)), other);
}

void CVornMapView::RemoveRecordPictures(CVornMapData* record, CGameData* other)
{
    if (!record)
        return;
    CVornMapData* cause = GetDisplayRecord(GetMapDisplayTable(), GetAnimeObjectId(other));
    LockUpdate();
    m_manager.RemoveObjects(record, cause);
    // The key is read before Clear, so that the delayed sounds are called off under the id the
    // record had while it was shown.
    const int key = static_cast<int>(record->GetTypedId());
    record->Clear();
    CancelEffects(key);
    UnlockUpdate();
}

void CVornMapView::SetBordersHidden(BOOL hidden)
{
    m_bordersHidden = hidden ? TRUE : FALSE;
    // The setting is written in the opposite sense to the member, and the constructor of the next
    // view reads it back.
    GetGameConfig().SetFlagDataBits(kBordersShownFlag, !m_bordersHidden);
}

// --- the services ----------------------------------------------------------------------------

int CVornMapView::GetSeason()
{
    if (IMainmapPanel* panel = GetMainPanelDialog()) {
        // The month is in bits 8 to 15 of the panel's date, the day in the low byte. Month 7 gives
        // (7 - 1) / 3 = 2. A month outside 1 to 12 falls through to the game's own season.
        const int month = static_cast<int>((panel->GetPanelDate() >> 8) & 0xFF);
        if (month >= 1 && month <= 12)
            return (month - 1) / 3;
    }
    return GetGameProgress().GetSeason();
}

BOOL CVornMapView::QueueEffect(int effect, POINT point, int key1, int key2, int delay)
{
    return GetMapSoundQueue().Add(effect, point, key1, key2, delay) ? TRUE : FALSE;
}

void CVornMapView::CancelEffects(int key)
{
    GetMapSoundQueue().RemoveByKey(key);
}

// --- playback --------------------------------------------------------------------------------

void CVornMapView::SetHoldFlag(BOOL value)
{
    // One hold for the queue and the figures that stand still meanwhile.
    g_holdFlag = value ? TRUE : FALSE;
}

BOOL CVornMapView::GetHoldFlag()
{
    return g_holdFlag;
}

void CVornMapView::StartPlayback()
{
    // Phase 0 makes the next tick ask the queue for a record, and releasing the hold lets it do
    // so.
    m_playing = TRUE;
    m_phase = 0;
    SetHoldFlag(FALSE);
    if (IMainmapPanel* panel = GetMainPanelDialog())
        panel->SetPeriodGauge(0, 1);
    ResetSoundLevels();
    // ResetSoundLevels changes only the members, so the output is set to 0 as well; otherwise the
    // fade would start from a level that is not the one being heard.
    GetMapSoundOutput().SetGroupVolumeB(0);
    CVornMapDisplayTable& table = GetMapDisplayTable();
    for (int i = 0; i < kDisplayUnitCount; ++i) {
        CVornMapUnitData* record = table.GetUnitSlot(i);
        const int effect = record->GetLoopingEffect();
        // -1 means the unit has no looping effect. The others start here under the unit's id, by
        // which they can be placed again later.
        if (effect != -1)
            PlayTrackedEffect(effect, record->GetPixelPos(), static_cast<int>(record->GetTypedId()));
    }
}

void CVornMapView::ResetPlayback()
{
    GetMapDisplayTable().RefreshAll();
    m_playbackStart = timeGetTime();
    GetMapSoundOutput().StopAllEffects();
    ResetSoundLevels();
}

void CVornMapView::ResetSoundLevels()
{
    // The refresh flag makes the next UpdateBattleSound count the fighting units and take a fade
    // step at once, whatever its two timers say.
    m_soundRefresh = TRUE;
    m_ambientVolume = m_ambientTarget = 0;
    m_groupVolume = m_groupTarget = 0;
}

void CVornMapView::RunBaseTick(DWORD lateFrames)
{
    // During playback, or with an object selected, no tick is skipped.
    if (m_playing || m_objectSelected) {
        CVornView::OnTick(lateFrames);
        return;
    }
    const DWORD now = timeGetTime();
    // When idle, a tick gets through after the set number of skips or after a second at the
    // latest. The unsigned subtraction stays right when the clock wraps round.
    if (now - m_lastBaseTick >= 1000 || m_skippedTicks >= m_ticksToSkip) {
        CVornView::OnTick(lateFrames);
        // A redraw of 230 ms gives 230 / 50 = 4, so four ticks are skipped and the fifth runs;
        // below 50 ms none is skipped. The flag set next has one later redraw timed for the
        // following calculation.
        m_ticksToSkip = static_cast<int>(m_lastDrawDuration / 50);
        m_measureDraw = TRUE;
        m_lastBaseTick = now;
        m_skippedTicks = 0;
    } else {
        ++m_skippedTicks;
    }
}

void CVornMapView::OnTick(DWORD lateFrames)
{
    RunBaseTick(lateFrames);
    // The animation, the delayed sounds and the battle sound come before the hold test, so they go
    // on while the queue is held.
    GetMapSoundQueue().Tick(static_cast<int>(m_frameInterval ? m_frameInterval : kFrameInterval));
    if (m_playing)
        UpdateBattleSound();
    if (GetHoldFlag() || !m_playing || HasObjectsWithFlags(kMapVOBlocking))
        return;
    CVornMapDisplayTable& table = GetMapDisplayTable();
    // A unit step takes phase 1 in the tick that starts it and phases 2 to 10 in the nine that
    // follow. The eleventh tick arrives here, commits the moves and, with the phase back at 0, can
    // play the next record at once.
    if (m_phase >= kPhaseCount) {
        m_manager.EndMove();
        table.CommitUnitMoves();
        m_phase = 0;
    }
    if (m_phase == 0) {
        if (m_queue.IsEmpty()) {
            // The queue is empty, but objects that are still waiting or trailing keep playback
            // going, and this is tested again every tick.
            if (HasObjectsWithFlags(kMapVOWaiting | kMapVOTrailing))
                return;
            m_playing = FALSE;
            SetHoldFlag(FALSE);
            m_manager.ClearAll();
            StopAllTrackedEffects();
            // The arena is reset only here, after the queue has run empty and the manager has been
            // cleared.
            ResetAnimeArena();
            return;
        }
        // Any other answer leaves the phase at 0: nothing walks in this tick, and the next one
        // asks the queue again.
        if (RunAnimeQueue(m_queue, table, m_manager) == kAnimeRunUnitStep)
            m_phase = 1;
    } else {
        ++m_phase;
    }
    if (m_phase <= 0)
        return;
    // All the moving units of a tick are handled inside one update lock.
    LockUpdate();
    UpdateDayProgress();
    m_manager.Tick();
    for (int i = 0; i < kDisplayUnitCount; ++i) {
        CVornMapUnitData* record = table.GetUnitSlot(i);
        if (!record->IsMoving())
            continue;
        const int key = static_cast<int>(record->GetTypedId());
        // The first phase starts the sound chosen by the unit's first figure; later phases only
        // move it along, so it is not started anew ten times a step.
        if (m_phase == 1) {
            const int effect = GetUnitEffect(record->m_figureKinds[0], 0);
            if (effect != -1)
                PlayTrackedEffect(effect, record->GetPixelPos(), key);
        } else {
            RefreshTrackedEffects(key);
        }
    }
    UnlockUpdate();
}

void CVornMapView::UpdateDayProgress()
{
    IMainmapPanel* panel = GetMainPanelDialog();
    if (!panel)
        return;
    const int day = static_cast<int>(panel->GetPanelDate() & 0xFF);
    // The gauge covers ten days with ten phases each. Day 15 at phase 3 gives 4 * 10 + 3 = 43 of
    // 100; day 10 at phase 10 gives the full 100.
    panel->SetPeriodGauge(((day - 1) % 10) * 10 + m_phase, 100);
}

void CVornMapView::UpdateBattleSound()
{
    IMapSoundOutput& sound = GetMapSoundOutput();
    const DWORD now = timeGetTime();
    // The count of fighting units runs once a second, apart from the faster fade below; it sets
    // only the targets, which the fade then approaches.
    if (m_soundRefresh || now - m_lastBattleCheck >= kBattleCheckInterval) {
        m_lastBattleCheck = now;
        int engaged = 0;
        CVornMapDisplayTable& table = GetMapDisplayTable();
        for (int i = 0; i < kDisplayUnitCount; ++i) {
            CVornMapUnitData* record = table.GetUnitSlot(i);
            // Only busy units in view count, so scrolling away from a fight lets its sound fade.
            if (!m_manager.IsRecordInView(record, TRUE) || !record->TestFlags(kDisplayBusy))
                continue;
            ++engaged;
            // The hit belongs to no record, hence key -1, and is tried at each count for each such
            // unit.
            if (record->m_figureKinds[0] == 10 && disp_rnd(15) == 0)
                sound.PlayEffectAt(kEngineHitEffect + disp_rnd(2), record->GetPixelPos(), -1, FALSE);
        }
        // The two targets are opposites: as the battle sound rises, the other group sinks, and the
        // reverse.
        m_ambientTarget = engaged ? 100 : 0;
        m_groupTarget = engaged ? 0 : 100;
    }
    if (m_soundRefresh || now - m_lastFadeStep >= kFadeStepInterval) {
        m_lastFadeStep = now;
        const int ambient = MoveToward(m_ambientVolume, m_ambientTarget);
        if (ambient != m_ambientVolume) {
            const int before = m_ambientVolume;
            // The volume goes out before the effect starts, so a new battle sound begins at the
            // first step, 8, and not at an older level. The effect starts only on leaving 0 and
            // stops only on reaching it.
            m_ambientVolume = ambient;
            sound.SetAmbientVolume(ambient);
            if (ambient == 0)
                sound.StopAmbientEffect(kTrackedFade);
            else if (before == 0)
                sound.PlayAmbientEffect(kBattleAmbientEffect + disp_rnd(3), TRUE);
        }
        const int group = MoveToward(m_groupVolume, m_groupTarget);
        if (group != m_groupVolume) {
            m_groupVolume = group;
            sound.SetGroupVolumeB(group);
        }
        // The phase is still that of the previous tick, because OnTick calls this before moving it
        // on. At phase 10 and between steps the marching sound sinks; in phases 1 to 9 it rises.
        const int march = MoveToward(m_marchVolume, m_phase >= 1 && m_phase <= 9 ? 100 : 0);
        if (march != m_marchVolume) {
            m_marchVolume = march;
            sound.SetGroupVolumeA(march);
        }
    }
    // Cleared last, since both timed blocks above read it.
    m_soundRefresh = FALSE;
}

// --- positional sound ------------------------------------------------------------------------

int CVornMapView::PlayTrackedEffect(int effect, POINT point, int key)
{
    // The TRUE marks the difference from the one-off hits of UpdateBattleSound; the key is what
    // RefreshTrackedEffects later names.
    GetMapSoundOutput().PlayEffectAt(effect, point, key, TRUE);
    return 1;
}

void CVornMapView::RefreshTrackedEffects(int key)
{
    GetMapSoundOutput().UpdatePositionalEffects(key);
}

void CVornMapView::StopAllTrackedEffects()
{
    IMapSoundOutput& sound = GetMapSoundOutput();
    sound.StopEffectsByKey(-1, kTrackedFade);
    sound.StopAmbientEffect(kTrackedFade);
}

bool CVornMapView::GetKeyPosition(POINT& point, int key)
{
    point = POINT {(m_rcView.left + m_rcView.right) / 2, (m_rcView.top + m_rcView.bottom) / 2};
    CVornMapData* record = RecordOfKey(key);
    // The point already holds the view's centre here, so a caller has a usable position even when
    // the answer is false.
    if (!record || !record->TestFlags(kDisplayShown))
        return false;
    point = record->GetPixelPos();
    return true;
}

bool CVornMapView::GetVisibleArea(RECT& area)
{
    area = m_rcView;
    return true;
}

HWND CVornMapView::GetMainDialogWindow()
{
    IMainmapPanel* panel = GetMainPanelDialog();
    return panel ? panel->GetPanelWindow() : nullptr;
}

// --- geometry --------------------------------------------------------------------------------

void CVornMapView::GetPhasePoint(POINT& point, POINT from, POINT to) const
{
    // The step is the playback phase out of ten, the same count that drives the gauge and the
    // commit of the moves.
    point = InterpolatePoint(from, to, m_phase, kPhaseCount);
}

void CVornMapView::MapPointToLiftedPixel(POINT& point, POINT mapPoint) const
{
    // A map point is in map units, five to a square: the world's projection
    // of points, not the square grid's.
    point = mapPoint;
    MapPointToMapPicture(point);
    // The lift is looked up at the unraised pixel. A point with a negative coordinate is left
    // unraised.
    if (point.x >= 0 && point.y >= 0)
        point.y -= GetElevationLift(point.x, point.y) + 20;
}

void CVornMapView::GetObjectRect(RECT& rect, CGameData* object, SIZE size) const
{
    const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
    CVornMapData* record = GetDisplayRecord(GetMapDisplayTable(), GetAnimeObjectId(object));
    // A shown record's position is preferred, as it is where the object is being displayed; the
    // object's own map position serves only when there is none.
    if (record && record->TestFlags(kDisplayShown)) {
        const POINT at = record->GetPixelPos();
        rect.left = at.x - w / 2;
        rect.right = rect.left + w;
        // Heights up to 129 are centred; taller rectangles keep their bottom 64 pixels below the
        // position and grow upward. With y at 500, a height of 100 spans 450 to 550 and one of 200
        // spans 364 to 564.
        if (h / 2 <= 64) {
            rect.top = at.y - h / 2;
            rect.bottom = at.y + h / 2;
        } else {
            rect.top = at.y + 64 - h;
            rect.bottom = at.y + 64;
        }
        return;
    }
    POINT at {0, 0};
    // An object that is not a map object keeps the point 0, 0, so its rectangle lies around the
    // map's origin.
    if (auto* mapObject = DowncastGameObject<CMapObjectData>(object))
        MapPointToLiftedPixel(at, mapObject->GetMapPosition());
    rect = RECT {at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h};
}

void CVornMapView::RefreshPanelCity(int city)
{
    // Without a panel, or with a city outside 0 to 49, nothing happens.
    if (IMainmapPanel* panel = GetMainPanelDialog())
        if (city >= 0 && city < 50)
            panel->RefreshCity(city);
}

// --- the seams of the display records -------------------------------------------------------------

bool CVornMapView::GetUnitFlagAnchor(int& x, int& y, int& depth, int kind, int direction, int alternate)
{
    // The leading colons call the free function; without them the method would call itself without
    // end.
    return ::GetUnitFlagAnchor(x, y, depth, kind, direction, alternate) != FALSE;
}

bool CVornMapView::GetFacilityPartDepths(int set, int& smallest, int& largest)
{
    const FacilityPictureSet* pictures = GetFacilityPictureSet(set);
    // On false neither output is written, so callers must not read them.
    if (!pictures || pictures->count == 0)
        return false;
    smallest = pictures->minDepth;
    largest = pictures->maxDepth;
    return true;
}

// --- drawing ---------------------------------------------------------------------------------------

void CVornMapView::DrawObjects(int x, int y, const RECT& area, POINT origin)
{
    // Ensures the overlay pass runs exactly once per call, wherever in the list it falls due.
    bool overlayDone = false;
    auto overlay = [&] {
        overlayDone = true;
        g_overlayPass = TRUE;
        try {
            for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
                auto* o = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
                if ((o->m_dwFlags & kMapVOBody) && o->m_nKey == kDisplayKindUnit)
                    o->Draw(x, y, area, origin);
            }
        } catch (...) {
            // The flag is file-wide, so it is cleared before the exception travels on; left set,
            // it would make later normal drawing look like the overlay pass.
            g_overlayPass = FALSE;
            throw;
        }
        g_overlayPass = FALSE;
    };
    for (POSITION pos = m_objectList.GetHeadPosition(); pos;) {
        auto* o = static_cast<CVisualObject*>(m_objectList.GetNext(pos));
        // This relies on the list being in depth order. With depths 100, 39999 and 40000, the
        // overlay comes between the second and the third.
        if (!overlayDone && o->m_z >= kOverlayPassDepth)
            overlay();
        o->Draw(x, y, area, origin);
    }
    // Reached when no object is 40,000 deep or more.
    if (!overlayDone)
        overlay();
}

BOOL CVornMapView::IsOverlayPass()
{
    return g_overlayPass;
}

void CVornMapView::DrawRect(int x, int y, const RECT& clip)
{
    if (!m_measureDraw) {
        CVornView::DrawRect(x, y, clip);
        return;
    }
    // Cleared before drawing, so only the first rectangle after a base tick that ran while idle is
    // timed.
    m_measureDraw = FALSE;
    const DWORD start = timeGetTime();
    CVornView::DrawRect(x, y, clip);
    m_lastDrawDuration = timeGetTime() - start;
}

// --- snapshots ---------------------------------------------------------------------------------------

CMemDIB* RenderMapSnapshot(CVornMapView* view, const RECT& rect, int force)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A missing view or an empty or reversed rectangle gives null before anything is made.
    if (!view || width <= 0 || height <= 0)
        return nullptr;
    CMotionVOList list;
    view->BuildObjectPictures(&list, rect);
    auto* picture = new CMemDIB;
    if (!picture->Create(16, width, height, nullptr, true)) {
        // The bitmap has not been handed out yet, so it is deleted directly, and the pictures made
        // for it go too.
        delete picture;
        list.RemoveAll(TRUE);
        return nullptr;
    }
    picture->Fill(0);
    // Objects draw into the global back buffer, so the new bitmap takes its place for the passes
    // and the old one is kept to be put back.
    CMemDIB* previous = GetBackBuffer();
    SetBackBuffer(picture);
    // The clip is in the bitmap's own coordinates, starting at 0, 0; the origin is the map pixel
    // of its top left corner.
    const RECT clip {0, 0, width, height};
    const POINT origin {rect.left, rect.top};
    auto drawPass = [&](auto wanted) {
        // Catching here makes sure the back buffer is put back and the list emptied. The bitmap is
        // still returned, with whatever was drawn by then.
        try {
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                auto* o = static_cast<CVisualObject*>(list.GetNext(pos));
                if (wanted(*o))
                    o->Draw(0, 0, clip, origin);
            }
        } catch (...) {
            // A drawing failure ends the pass.
        }
    };
    if (force == -1) {
        drawPass([](const CVisualObject&) { return true; });
    } else {
        // The order matters: everything is drawn, then dimmed, and only then the chosen force's
        // objects are drawn again at full strength. An index no owner has leaves the whole picture
        // dimmed.
        drawPass([](const CVisualObject& o) {
            return !(o.m_dwFlags & kMapVOSurvivesClear)
                && (!(o.m_dwFlags & kSnapshotOwnerBits) || (o.m_dwFlags & kMapVOBody));
        });
        picture->BlendFillRect(0, 0, width, height, 0, 96);
        drawPass([force](const CVisualObject& o) {
            // The key is tested first because the owner pointer is read as a display record only
            // for buildings and units.
            if (o.m_nKey != kDisplayKindBuilding && o.m_nKey != kDisplayKindUnit)
                return false;
            const auto* record = static_cast<const CVornMapData*>(o.m_pOwner);
            CGameData* object = record ? record->GetWorldObject() : nullptr;
            // A record may have no object or one no longer valid; both count as having no owner
            // and stay dimmed.
            CForceData* owner = IsGameObjectValid(object) ? object->GetForce() : nullptr;
            return owner && owner->GetIndex() == force;
        });
    }
    SetBackBuffer(previous);
    list.RemoveAll(TRUE);
    // This reference is the caller's, who has to release it.
    picture->AddRef();
    return picture;
}

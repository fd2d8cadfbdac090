// The base of the main map view: a full-screen scene view that shows the map
// pictures of every city, facility and unit, owns the animation queue of the
// execution phase and plays it record by record on its 100 ms tick, keeps
// the positional sound of marching and fighting units in step with the map,
// and answers the services the map's object manager and the animation
// records ask of it. Terrain, scrolling, layers and the mouse belong to the
// main map view built on it.
//
// The tick, while the queue plays: a record answering "next record" lets the
// next one play in the same tick, "unit step" starts a cycle of ten ticks in
// which the moving units walk (their moves are committed at the next tick
// after the tenth), "next tick" waits a tick. A global hold flag, or any
// object flagged as blocking, holds the queue but not the animation of the
// objects; objects still waiting or walking their trail keep playback from
// ending. While idle, the tick is thinned out in proportion to how long the
// last redraw took, so that a slow machine keeps its input responsive.
#pragma once

#include "framework/media/SoundServices.h"
#include "map/anime/AnimeQueue.h"
#include "map/display/MapDisplayData.h"
#include "map/motion/MapVOManager.h"
#include "ui/dialog/VornView.h"

class CMemDIB;
class IMainmapPanel;

// The flag of objects that, like those with kMapVOSurvivesClear, outlive
// ClearObjects(false): the territory border segments.
constexpr DWORD kMapVOSurvivesRebuild = 0x10000000;
constexpr int kBattleAmbientEffect = 159; // 159..161
constexpr int kEngineHitEffect = 62; // 62..63

class CVornMapView : public CVornView, public IMainMapView, public IMapMovePhase, public IMapLayoutTables {
    DECLARE_DYNCREATE(CVornMapView)
public:
    // Volumes move this much toward their targets per fade step.
    static constexpr int kVolumeStep = 8;
    static constexpr DWORD kFadeStepInterval = 160;
    static constexpr DWORD kBattleCheckInterval = 1000;
    static constexpr int kPhaseCount = 10;

    CVornMapView();
    ~CVornMapView() override;

    // --- the scene view's operations
    CVisualObjectList* GetObjectList() override { return &m_objectList; }
    // ClearObjects(false), every map picture made again, the tracked
    // effects placed again; answers 1.
    virtual int RebuildObjects();
    // The view's sheets: the 1,145 of units, effects and facilities, not
    // resident; false on the first that fails.
    bool RegisterPictures() override;
    // The eight archives, all of them in order; true when all loaded.
    bool LoadArchives() override;
    // With reset, playback starts over; the objects all go and nothing is
    // highlighted.
    void OnLeave(int reset) override;
    void OnTick(DWORD lateFrames) override;
    // The map pictures of the rectangle into the list, through services that
    // answer the rectangle and the list (a snapshot's pictures).
    virtual void BuildObjectPictures(CMotionVOList* list, const RECT& rect);
    // The main in-game panel, or null (none here).
    virtual IMainmapPanel* GetMainPanelDialog() { return nullptr; }

    // --- the services of the object manager (answered for the manager)
    void GetServicesViewRect(RECT& rect) const { rect = m_rcView; }
    CVornMapData* GetHighlighted() const { return m_highlighted; }
    // 0..3: the panel's month when there is a panel, else the game date's.
    int GetSeason();
    BOOL QueueEffect(int effect, POINT point, int key1, int key2, int delay);
    void CancelEffects(int key);

    CMapVOManager& GetVOManager() { return m_manager; }
    CAnimeQueue& GetAnimeQueue() { return m_queue; }

    // --- playback
    void StartPlayback();
    void ResetPlayback();
    void ResetSoundLevels();
    BOOL IsIdle() const { return !m_playing; }
    BOOL IsPlaying() const { return m_playing; }
    int GetPhase() const { return m_phase; }
    static void SetHoldFlag(BOOL value);
    static BOOL GetHoldFlag();
    // True while the units' overlay pass draws (unit figures draw themselves
    // differently in it).
    static BOOL IsOverlayPass();

    // --- objects
    // all: every object goes; else those without the two survival flags.
    void ClearObjects(BOOL all);
    BOOL HasObjectsWithFlags(DWORD mask);
    void CreateAllObjectPictures(CMapVOManager& services);
    void RefreshUnit(CUnitData* unit);
    void AddUnitPictures(CUnitData* unit);
    void RemoveUnit(CUnitData* unit, CGameData* other);
    void RemoveFacility(CChiikiBuildingData* facility, CGameData* other);
    void SetBordersHidden(BOOL hidden);
    BOOL IsBordersHidden() const { return m_bordersHidden; }

    // --- positional sound
    int PlayTrackedEffect(int effect, POINT point, int key);
    void RefreshTrackedEffects(int key);
    void StopAllTrackedEffects();
    // The sound manager's source of positions: the view's centre, or for a
    // key of kind 22 or 23 whose record is shown its display position (true).
    bool GetKeyPosition(POINT& point, int key) override;
    bool GetVisibleArea(RECT& area) override;
    HWND GetMainDialogWindow() override;

    // --- geometry
    void GetPhasePoint(POINT& point, POINT from, POINT to) const;
    // The map pixel of a map point (five map units to a square), raised by
    // the ground there and 20 pixels more when it lies at or past the origin.
    void MapPointToLiftedPixel(POINT& point, POINT mapPoint) const;
    void GetObjectRect(RECT& rect, CGameData* object, SIZE size) const;
    void RefreshPanelCity(int city);

    // --- seams of the display records
    int GetMovePhase() const override { return m_phase; }
    bool GetUnitFlagAnchor(int& x, int& y, int& depth, int kind, int direction, int alternate) override;
    bool GetFacilityPartDepths(int set, int& smallest, int& largest) override;

    // The last draw's duration (ms) that the idle tick goes by.
    DWORD GetLastDrawDuration() const { return m_lastDrawDuration; }
    int GetTicksToSkip() const { return m_ticksToSkip; }

protected:
    // Draws every object in depth order; the units' overlay pass (objects
    // with flag 0x400 and key 23 again) runs before the first object of depth
    // 40,000 or more, or after the last.
    void DrawObjects(int x, int y, const RECT& area, POINT origin) override;
    void DrawRect(int x, int y, const RECT& clip) override;
    void OnDestroy() override;

    void UpdateDayProgress();
    void UpdateBattleSound();
    // The base view's tick (the objects' animation), thinned while idle.
    void RunBaseTick(DWORD lateFrames);
    // Inside one update lock: the record's pictures go (a unit's leave as
    // driven off by the other object), the record is cleared and its
    // delayed sounds are called off.
    void RemoveRecordPictures(CVornMapData* record, CGameData* other);

    // The services the embedded manager answers through its view.
    class CServices : public CMapVOManager {
    public:
        explicit CServices(CVornMapView& view)
            : m_view(view)
        {
        }
        void GetViewRect(RECT& rect) override { m_view.GetServicesViewRect(rect); }
        CMotionVOList* GetObjectList() override { return m_view.GetMotionList(); }
        CVornMapData* GetHighlighted() override { return m_view.GetHighlighted(); }
        int GetSeason() override { return m_view.GetSeason(); }
        BOOL QueueEffect(int effect, POINT point, int key1, int key2, int delay) override
        {
            return m_view.QueueEffect(effect, point, key1, key2, delay);
        }
        void CancelEffects(int key) override { m_view.CancelEffects(key); }

    private:
        CVornMapView& m_view;
    };

    CServices m_manager;
    CAnimeQueue m_queue;
    CVornMapData* m_highlighted = nullptr;
    BOOL m_bordersHidden = FALSE;
    BOOL m_objectSelected = FALSE;
    DWORD m_lastBaseTick = 0;
    int m_skippedTicks = 0;
    int m_ticksToSkip = 0;
    BOOL m_measureDraw = FALSE;
    DWORD m_lastDrawDuration = 0;
    BOOL m_playing = FALSE;
    int m_phase = 0;
    DWORD m_playbackStart = 0;
    // Sound state.
    BOOL m_soundRefresh = TRUE;
    DWORD m_lastBattleCheck = 0;
    DWORD m_lastFadeStep = 0;
    int m_ambientVolume = 0;
    int m_ambientTarget = 0;
    int m_groupVolume = 0;
    int m_groupTarget = 0;
    int m_marchVolume = 0;

private:
    IMapMovePhase* m_previousPhase = nullptr;
    IMapLayoutTables* m_previousTables = nullptr;
};

// A new memory bitmap of the map pictures of a rectangle (map pixels): with
// force -1 every picture; otherwise the others dimmed and the facilities and
// units of that force (its index) drawn again over them. Null when nothing
// can be drawn; the caller owns the bitmap.
CMemDIB* RenderMapSnapshot(CVornMapView* view, const RECT& rect, int force);

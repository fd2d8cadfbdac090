// The game screen during play: the scrolling isometric map of the whole
// world with its terrain, the map pictures of facilities and units, the
// overlay layers that command dialogs and the game flow switch on and off,
// the main in-game panel as a child, scrolling by the pointer at the screen
// edge, by keyboard bookmarks and by commands, and mouse clicks handed to
// the current task as notifications 2001 (left) and 2003 (right).
//
// The terrain is composed into the view's own back buffer (shown as the
// key-24 picture at the view's origin): in full after a jump, and after a
// scroll only the strips that came into view, the rest moved over from the
// last picture.
#pragma once

#include <array>
#include <vector>

#include "map/ground/MainmapGround.h"
#include "map/ground/MainmapPicker.h"
#include "map/anime/MapStoryView.h"
#include "map/view/VornMapView.h"
#include "ui/SquarePos.h"
#include "world/lists/MapLists.h"

class CDIB;
class CForceData;
class CSquareData;
class CSquareList;
class CVornDataList;

// Keys and depths of the view's layers.
constexpr LONG kMapKeyTerrain = 24;
constexpr LONG kMapKeySquareMarks = 25;
constexpr LONG kMapKeyRegionHover = 26;
constexpr LONG kMapKeyPointerPictures = 32;
constexpr LONG kMapKeyAnimatedMarks = 33;
constexpr LONG kMapKeyRelayPoint = 34;
constexpr LONG kMapKeySquarePictures = 35;
constexpr LONG kMapKeyBorder = 41;
constexpr LONG kSquareMarkDepth = 5000;
constexpr LONG kAnimatedMarkDepth = 8000;
constexpr LONG kRelayPointDepth = 30000; // + the map pixel y
constexpr LONG kPointerPictureDepth = 100000;
constexpr LONG kCandidateMarkDepth = 120000;
constexpr LONG kBorderDepth = 2000;

class CMainmapView : public CVornMapView, public IMapStoryView, public IMapObjectTip {
    DECLARE_DYNCREATE(CMainmapView)
public:
    static constexpr LONG kViewWidth = 1024;
    static constexpr LONG kViewHeight = 768;
    static constexpr int kBackBufferHeight = 888;
    static constexpr int kScrollStepPixels = 160;
    static constexpr DWORD kEdgeRepeatDelay = 300;
    static constexpr int kRegionCount = 187;
    static constexpr int kNoRegion = 250;
    static constexpr int kUnmarked = 6;
    static constexpr int kBookmarkCount = 10;
    // Cursors: the hint set 12000..12007 and the scrolling set 12008..12015
    // by scroll direction; -1 the arrow.
    static constexpr int kHintCursors = 12000;
    static constexpr int kScrollCursors = 12008;
    static constexpr int kArrowCursor = -1;
    // The key flags of mouse messages the unit-command dialogs post.
    static constexpr UINT kPostedKeyFlags = 12345;

    CMainmapView();
    ~CMainmapView() override;

    // --- the scene view's operations
    // Rebuilds the whole scene for the current view rectangle; answers 1.
    virtual int RedrawScene();
    int RefreshScene() override { return RedrawScene(); }
    bool RegisterPictures() override;
    bool LoadArchives() override;
    // 1: play begins (scroll limits, centring on the start square, the
    // panel); 0: the panel and the view's buffers go.
    void OnLeave(int reset) override;
    void OnTick(DWORD lateFrames) override;
    void BuildObjectPictures(CMotionVOList* list, const RECT& rect) override;
    IMainmapPanel* GetMainPanelDialog() override { return m_panel; }
    void OnViewRectChanged() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // --- the ground and what lies under the pointer
    CMainmapGround& GetGround() { return m_ground; }
    bool LoadSeasonPalette(int season) { return m_ground.LoadSeasonPalette(season); }
    CSquareData* GetSquareAtViewPoint(POINT point) const { return m_picker.GetSquareAtViewPoint(point); }
    int CollectObjectsAtPoint(CVornDataList& list, POINT point, int filter) const
    {
        return m_picker.CollectObjectsAtPoint(list, point, filter);
    }
    void UpdateHoverObject(POINT point) const { m_picker.UpdateHoverObject(point); }
    void ShowObjectTip(int x, int y, CVornMapData* record, int kind) override;

    // --- mouse and keys
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    // false: the key goes to the default handling.
    bool OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnDestroy() override;

    // --- scrolling and centring
    BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) override;
    BOOL CenterOnSquare(CSquarePos square, BOOL remember, BOOL refresh);
    // Directions 0 up, 1 right, 2 down, 3 left, 4 up-right, 5 down-right,
    // 6 down-left, 7 up-left; true when the view moved.
    BOOL ScrollStep(int direction);
    void RestoreLastCenter();
    void CenterOnSecondPoint();
    POINT GetLastCenter() const { return m_lastCenter; }
    POINT GetSecondPoint() const { return m_secondPoint; }
    void SetSecondPoint(POINT point) { m_secondPoint = point; }
    POINT GetViewCenter() const;
    void SetScrollLimits();
    const RECT& GetScrollLimits() const { return m_scrollLimits; }
    int GetScrollMode() const { return m_scrollMode; }
    void SetScrollMode(int mode);
    void ToggleScrollMode();
    BOOL SetEdgeScrollEnabled(BOOL on);
    BOOL IsEdgeScrollEnabled() const { return m_edgeScroll; }
    void ResetCursor();
    // The cursor of the edge under a view point: a cursor id of the set
    // (kHintCursors or kScrollCursors), or the arrow.
    int GetEdgeScrollCursor(POINT point, int set) const;
    BOOL UpdateEdgeScrollCursor(POINT point, int set);
    int GetCursor() const { return m_cursor; }
    BOOL IsEdgeCursorShown() const { return m_cursor != kArrowCursor; }
    POINT GetBookmark(int n) const { return m_bookmarks[static_cast<size_t>(n)]; }
    // Whether the map tick runs (the base view's tick, the panel's refresh).
    void SetMapTickOn(BOOL on) { m_mapTickOn = on; }

    // --- the panel and the scene
    void CreateMainPanel();
    void DestroyMainPanel();
    IMapStoryPanel* GetMainPanel() override;
    void RefreshMainPanel(BOOL clearFirst) override;
    void ShowForceRanking(BOOL on);
    void RedrawAll();
    void UpdateDateDisplay();
    // Season 0..3, or 4 for the current one.
    void ChangeSeason(int season, BOOL animate);
    void OnMonthStart();
    void OnGameLoaded();
    void ShowSquareInfo(CSquarePos square);
    BOOL ShowPointMarker(POINT square, int passes) override;
    BOOL HitOverviewMap(POINT point);
    BOOL ClickOverviewMap(POINT point);
    void SelectObject(CForceData* force);
    // A city's or facility's pictures made again from the world (a unit's
    // go the way of RefreshUnit); a record whose object is gone is cleared.
    void RefreshObject(CGameData* object);
    void SetHighlighted(CVornMapData* record);
    void SetFullRedraw() { m_fullRedraw = TRUE; }
    const RECT& GetLastDrawnRect() const { return m_lastDrawn; }
    CMemDIB* GetTerrainBuffer() const { return m_terrain; }

    // --- layers
    void SetSquareMarks(CSquareList& squares, int kind);
    void ClearSquareMarks();
    int GetSquareMark(CSquarePos square) const;
    void SetSquareMark(CSquarePos square, int kind);
    void AddAnimatedMarks(CSquareList& squares);
    void ClearAnimatedMarks();
    // The relay flag stands on any square, a facility's or an empty one.
    CVisualObject* SetRelayPoint(CSquarePos square);
    CSquarePos GetRelayPoint() const { return m_relaySquare; }
    void ClearRelayPoint();
    void EnableRegionHover();
    void DisableRegionHover();
    void UpdateRegionHover(POINT point);
    int GetHoveredRegion() const { return m_hoveredRegion; }
    void SetPictureSet(int index);
    void SetPointerPicturesBright(BOOL on);
    void HidePointerPictures();
    void SetPictureSquare(CGameData* object);
    void ClearSquarePictures();
    void MarkCandidates(CMapObjectList& objects, BOOL facilitiesWithUnits, BOOL dimTheRest);
    // Adds the objects of each list given (null: none) to the candidate list
    // of that place: own, other, third, fourth.
    void AddCandidates(
        CVornDataList* own, CVornDataList* other, CVornDataList* third = nullptr, CVornDataList* fourth = nullptr);
    void ClearTargetMarks();
    void ClearCandidatesAndRedraw();
    // The objects marked as candidates in one place (0 own .. 3 fourth), or
    // in all four for any other place.
    int CountCandidates(int place = -1) const;
    // The candidate list of one place (0 own .. 3 fourth; any other place
    // reads as the fourth).
    const CMapObjectList& GetCandidates(int place) const { return m_candidates[place >= 0 && place < 4 ? place : 3]; }
    // The territory borders: hidden (a change only), forced on, back.
    void SetBordersHidden(BOOL hidden);
    void ForceBorders();
    void UnforceBorders();
    void RedrawBorders();
    void MarkUnitsForAnimation(CVornDataList& objects, BOOL redraw);

    // --- picture helpers
    // Still and motion pictures added through the object manager (dropped,
    // and false, when it refuses them).
    BOOL AddStillPicture(CDIB* drawable, LONG x, LONG y, LONG depth, DWORD flags, LONG key, void* owner);
    BOOL AddMotionPicture(CDIB* drawable, LONG x, LONG y, LONG depth, int rows, int columns, DWORD interval, LONG loops,
        DWORD flags, LONG key, void* owner);
    // The mark picture of kind 0..5 for the corner lift bits, counted once
    // for the caller; null when it cannot be made.
    static CDIB* NewMarkSprite(int kind, int liftBits);
    // The region of a square (0..186), or kNoRegion.
    static int GetSquareRegion(const CSquareData* square);

protected:
    void BuildRegionLists();
    void ResetMarkGrid();
    // The drawing of each layer: its key's objects go, then the layer is
    // drawn for the view rectangle.
    void DrawSquareMarks();
    void DrawRegionHover();
    void DrawAnimatedMarks();
    void DrawRelayPoint();
    void DrawPointerPictures();
    void DrawSquarePictures();
    void DrawCandidateMarks();
    // The border segments of the squares whose lifted centre lies in the
    // clip; squares that already have theirs are left out.
    void DrawBorders(const RECT& clip);
    void RemoveKey(LONG key);
    void AddTerrainPicture();
    // The terrain of the view rectangle into the back buffer: in full, or
    // the strips a scroll from the last drawn rectangle exposed.
    void ComposeTerrain(bool full);
    bool MayScroll(int direction) const;

    CMainmapGround m_ground;
    CMainmapPicker m_picker;
    IMainmapPanel* m_panel = nullptr;
    RECT m_mapRect {0, 0, 0, 0}; // the map picture in map pixels
    RECT m_scrollLimits {-480, -358, 480, 378};
    DWORD m_repeatStart = 0;
    int m_repeatCount = 0;
    BOOL m_edgeScroll = TRUE;
    std::vector<CSquarePos> m_markedSquares;
    std::vector<CSquarePos> m_animatedSquares;
    CSquarePos m_relaySquare {-1, -1};
    CMapObjectList m_candidates[4];
    std::vector<int> m_markGrid;
    BOOL m_cursorReset = FALSE;
    BOOL m_mapTickOn = TRUE;
    BOOL m_pointerPictures = FALSE;
    BOOL m_pointerBright = FALSE;
    int m_pictureSet = -1;
    CSquarePos m_pictureSquare {-1, -1};
    BOOL m_bordersForced = FALSE;
    BOOL m_regionHover = FALSE;
    int m_hoveredRegion = kNoRegion;
    std::vector<std::vector<CSquarePos>> m_regionSquares;
    int m_scrollMode = 1;
    POINT m_lastCenter {-1, -1};
    POINT m_secondPoint {-1, -1};
    std::array<POINT, kBookmarkCount> m_bookmarks {};
    RECT m_lastDrawn {0, 0, 0, 0};
    BOOL m_fullRedraw = TRUE;
    int m_cursor = kArrowCursor;
    POINT m_pointer {512, 384};
    // The terrain back buffer and the drawable that shows it (key 24).
    CMemDIB* m_terrain = nullptr;
    CDIB* m_terrainSprite = nullptr;
    CMemDIB* m_strips = nullptr;
};

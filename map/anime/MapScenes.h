// The scenes that the map hands the story over to, and the scene objects it
// shows but does not make itself: the battle (zoom-in) scene, the duel, the
// slide shows, the change of season, the rising and sinking numbers, the
// pictures of the dynamic effects, the markers the object manager puts on
// units and facilities (formation spread, waves, state badges, the stand
// marker), and the small overview map of the main panel. (A ruler's
// chronicle opens through the rule dialogs,
// world/records/RuleDialogs.h.)
// They are built with the scenes' own code and reach the map through this
// interface, which the program installs at start. Uninstalled, the
// stand-ins show nothing, so that a queue plays through without them.
#pragma once

#include "platform/win32/Types.h"

class CIkkiScript;
class CMainmapView;
class CMapMotionVO;
class CMapUnitMotionVO;
class CMapVOManager;
class CMotionVO;
class CSquareData;
class CVornDlg;
class CVornMapData;
class CVornMapUnitData;
struct SlideList;
struct ZoomInParams;

// The small overview map that the main panel shows beside the force ranking:
// the land around a focus square at 800 x 400 pixels with the territories,
// the city and facility marks and the unit marks as three layers that can
// be switched on and off. The panel owns it and deletes it.
class IPanelSmallMap {
public:
    virtual ~IPanelSmallMap() = default;
    virtual void SetShown(BOOL on) = 0;
    // The territory overlay, the city and facility marks, the unit marks.
    virtual void SetLayerShown(BOOL on) = 0;
    virtual void SetCitiesShown(BOOL on) = 0;
    virtual void SetUnitsShown(BOOL on) = 0;
    // The square at the centre of the main map (ignored when not valid).
    virtual void SetFocusSquare(CSquareData* square) = 0;
    // After the world changed; 0x7FFFFFFF keeps the largest selection.
    virtual void Refresh(int maximumSelection) = 0;
    // A point of the owner's dialog lies on the shown map's picture.
    virtual BOOL HitTest(POINT point) = 0;
    // The pointer moved over the owner's dialog; true when the map redrew.
    virtual BOOL OnMouseMove(POINT point, BOOL buttonHeld) = 0;
};

// The small map's stand-in: never shown, on no point, never redrawn.
class CPanelSmallMapStandIn : public IPanelSmallMap {
public:
    void SetShown(BOOL) override { }
    void SetLayerShown(BOOL) override { }
    void SetCitiesShown(BOOL) override { }
    void SetUnitsShown(BOOL) override { }
    void SetFocusSquare(CSquareData*) override { }
    void Refresh(int) override { }
    BOOL HitTest(POINT) override { return FALSE; }
    BOOL OnMouseMove(POINT, BOOL) override { return FALSE; }
};

class IMapScenes {
public:
    virtual ~IMapScenes() = default;
    // The battle scene, modal, over the block and the sub-list it holds.
    virtual void RunZoomInScene(ZoomInParams& params) = 0;
    // The duel scene, modal; a script that is not enabled shows nothing.
    virtual void RunDuelScene(CIkkiScript& script) = 0;
    // The slide-show scene, modal, with a music number (-1 none); answers
    // its result field.
    virtual int RunSlideShowScene(const SlideList& slides, int music) = 0;
    // A number rising (positive) or sinking (negative) at a point: the text
    // in number style 0..2, at the depth, after delay ms. Null when it
    // cannot be made; the caller adds it to its list.
    virtual CMotionVO* CreateUpDownNumber(LPCSTR text, int style, POINT point, LONG depth, int delay, int value) = 0;
    // The change of season over the main map, modal: while it runs it loads
    // the season's palette and shows the new date, so that the map shows
    // the season when it ends.
    virtual void RunSeasonChangeScene(CMainmapView& view, int season) = 0;

    // Dynamic effect n's palette record into the palette slot and its
    // pictures into consecutive ids from the first; false when a read fails.
    virtual BOOL LoadDynamicEffect(int effect, DWORD firstPicture, int paletteSlot) = 0;
    // The sound of dynamic effect n, -1 for none.
    virtual int GetDynamicEffectSound(int effect) = 0;

    // The markers of the object manager, each a map motion object from the
    // motion pool set up for its record, or null when it cannot be made;
    // the manager adds it. A unit's formation spread and its waves:
    virtual CMapMotionVO* CreateFormationSpread(CVornMapUnitData& record) = 0;
    virtual CMapMotionVO* CreateWaves(CVornMapUnitData& record) = 0;
    // The badge of a state picture 0..4 (null for -1), and where it stands
    // from a record's lifted position.
    virtual CMapMotionVO* CreateStateBadge(int statePicture) = 0;
    virtual POINT GetBadgeOffset(const CVornMapData& record) = 0;
    // A short marker at the figure's centre, started at once.
    virtual void StartStandMarker(CMapVOManager& manager, CMapUnitMotionVO& figure, int value) = 0;
    // The main panel's small map, its objects in the window's list at
    // (x, y) from depth upwards, centred on the focus square; the caller
    // deletes it. Null when it cannot be made.
    virtual IPanelSmallMap* CreateMainScreenSmallMap(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
        BOOL largeFrame, BOOL shown, BOOL unitsShown, BOOL layerShown, BOOL citiesShown)
        = 0;
};

// The scenes of the program when nothing else is installed: each shows
// nothing and answers 0 or null; the change of season still changes the
// map's season and date.
class CMapSceneStandIns : public IMapScenes {
public:
    void RunZoomInScene(ZoomInParams&) override { }
    void RunDuelScene(CIkkiScript&) override { }
    int RunSlideShowScene(const SlideList&, int) override { return 0; }
    CMotionVO* CreateUpDownNumber(LPCSTR, int, POINT, LONG, int, int) override { return nullptr; }
    void RunSeasonChangeScene(CMainmapView& view, int season) override;
    BOOL LoadDynamicEffect(int, DWORD, int) override { return FALSE; }
    int GetDynamicEffectSound(int) override { return -1; }
    CMapMotionVO* CreateFormationSpread(CVornMapUnitData&) override { return nullptr; }
    CMapMotionVO* CreateWaves(CVornMapUnitData&) override { return nullptr; }
    CMapMotionVO* CreateStateBadge(int) override { return nullptr; }
    POINT GetBadgeOffset(const CVornMapData&) override { return POINT {0, 0}; }
    void StartStandMarker(CMapVOManager&, CMapUnitMotionVO&, int) override { }
    IPanelSmallMap* CreateMainScreenSmallMap(
        CVornDlg&, int, int, LONG, CSquareData*, BOOL, BOOL, BOOL, BOOL, BOOL) override
    {
        return new CPanelSmallMapStandIn;
    }
};

// Installs the scenes (null: the stand-ins); answers the ones replaced.
IMapScenes* SetMapScenes(IMapScenes* scenes);
// The installed scenes, or the stand-ins; never null.
IMapScenes& GetMapScenes();

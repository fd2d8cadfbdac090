// The main in-game panel as the main map view sees it: the view creates it
// when play begins, keeps it for as long as it shows the map, and drives its
// date, progress gauge, force, overview map, region display and tips. The
// panel itself is built with its own dialog; until it installs its maker,
// the view runs without a panel and every forwarding call does nothing.
#pragma once

#include "map/ground/MainmapPicker.h"
#include "map/anime/MapStoryView.h"

class CChiikiBuildingData;
class CForceData;
class CMainmapView;

class IMainmapPanel : public IMapStoryPanel, public IMapObjectTip {
public:
    // The panel's window (a movie disables it while it plays).
    virtual HWND GetPanelWindow() = 0;
    // The packed date year << 16 | month << 8 | day the panel shows.
    virtual DWORD GetPanelDate() = 0;
    // The progress of the ten days: value of maximum.
    virtual void SetPeriodGauge(int value, int maximum) = 0;
    virtual void SetPanelForce(CForceData* force) = 0;
    virtual void RebuildOverviewMap(BOOL clearFirst) = 0;
    virtual void SetRankingMode(BOOL on) = 0;
    // The region of the square under the pointer (a region facility or null).
    virtual void ShowRegion(CChiikiBuildingData* facility) = 0;
    // Answers the previous state.
    virtual BOOL ShowInfoBox(BOOL show) = 0;
    // A blinking marker on the overview map at a square.
    virtual BOOL MarkOverviewPoint(POINT square, int passes) = 0;
    // A view point on the overview map: the hit test, and the click that
    // centres the main map (true when the point hit it).
    virtual BOOL HitOverviewMap(POINT point) = 0;
    virtual BOOL ClickOverviewMap(POINT point) = 0;
    // The panel's own refresh, once per tick of the view.
    virtual void Refresh() = 0;
    // The hidden input of a game without a player force: its two armed
    // flags, and switching it (off also clears both flags).
    virtual void GetArmedFlags(bool& quit, bool& takeOver) = 0;
    virtual void SetHiddenInput(BOOL on) = 0;
    // Destroys the panel's window and the panel itself.
    virtual void Destroy() = 0;
};

// Makes the panel as a child of the view; null when it cannot.
using MainmapPanelMaker = IMainmapPanel* (*)(CMainmapView& view);
// Installs the maker (null: no panel) and answers the one replaced.
MainmapPanelMaker SetMainmapPanelMaker(MainmapPanelMaker maker);
MainmapPanelMaker GetMainmapPanelMaker();

// The main map view and its main panel as the animation records drive them.
// The main map view answers IMapStoryView besides the sound's IMainMapView
// and installs itself through SetMainMapView while the map scene is shown;
// its panel answers IMapStoryPanel. Without a view or a panel the records
// that need them do nothing.
#pragma once

#include "platform/win32/Types.h"

struct AnimeMissionEntry;

class IMapStoryPanel {
public:
    virtual ~IMapStoryPanel() = default;
    // A progress log line at the square (x, y), in a force colour or -1.
    virtual void AddLogLine(LPCSTR text, POINT square, int colour) = 0;
    // The panel's mission lines: count entries (0..5).
    virtual void ShowMissions(int count, const AnimeMissionEntry* entries) = 0;
    // The packed date year << 16 | month << 8 | day.
    virtual void SetDate(DWORD date, BOOL redraw) = 0;
    // Answers the previous flag.
    virtual BOOL SetExecutionMode(BOOL on, BOOL animated) = 0;
    // The city's mark on the overview map (city 0..49).
    virtual void RefreshCity(int city) = 0;
};

class IMapStoryView {
public:
    virtual ~IMapStoryView() = default;
    virtual IMapStoryPanel* GetMainPanel() = 0;
    // Centres the view on a map pixel.
    virtual BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) = 0;
    // The panel's overview map, rebuilt.
    virtual void RefreshMainPanel(BOOL clearFirst) = 0;
    // The blinking marker on the overview map at a square; false without panel.
    virtual BOOL ShowPointMarker(POINT square, int passes) = 0;
};

// The installed main map view (GetMainMapView) when it answers the records.
IMapStoryView* GetMapStoryView();
// Its main panel, or null.
IMapStoryPanel* GetMainPanel();

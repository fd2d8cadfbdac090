// The main map view as its main panel drives it: the window that gets the
// mouse input the panel does not use, the part of the map it shows, centring,
// the cursor, the territory borders, the highlighted map object and the hold
// of the animation queue. The view gives the panel its answer when it makes
// the panel; a panel made without one (tests, a panel on its own) does
// nothing where it would drive the view.
#pragma once

#include "platform/win32/Types.h"
#include "ui/SquarePos.h"

class CSquareData;
class CVornMapData;

class IPanelMapView {
public:
    virtual ~IPanelMapView() = default;
    // Where the panel forwards the mouse input it does not use.
    virtual HWND GetViewWindow() = 0;
    // The map pixels the view shows.
    virtual RECT GetViewRect() = 0;
    // Centres on a map pixel or on a square's centre; true when it moved.
    virtual BOOL CenterOnPoint(POINT point, BOOL remember, BOOL refresh) = 0;
    virtual BOOL CenterOnSquare(CSquarePos square, BOOL remember, BOOL refresh) = 0;
    // The square under a point of the view, null off the map.
    virtual CSquareData* GetSquareAtViewPoint(POINT point) = 0;
    // The arrow cursor again, with edge scrolling held off until the pointer
    // comes back to the map.
    virtual void ResetCursor() = 0;
    // The territory borders' hidden flag: 0 shown, 1 hidden.
    virtual int GetBordersHidden() = 0;
    virtual void SetBordersHidden(BOOL hidden) = 0;
    // The map object the tip shows is highlighted on the map (null: none).
    virtual void SetHighlighted(CVornMapData* record) = 0;
    // The hold of the animation queue: while set nothing is played.
    virtual void SetQueueHold(BOOL hold) = 0;
    virtual BOOL IsQueueHeld() = 0;
};

// What the main map has ready from the start besides its display table and
// back buffer (MapDisplayData.h, the view): the list of effect points the
// view keeps, and the offset of a map object's information panel above it.
// The season change's slides are a fixed list (SlideShow.h).
#pragma once

#include "platform/win32/Types.h"

// One point of the view's effect list: where and what, three words.
struct MapEffectPoint {
    LONG x = 0;
    LONG y = 0;
    LONG value = 0;
    void Reset() { *this = MapEffectPoint {}; }
};

class CMapEffectPointList {
public:
    static constexpr int kCapacity = 64;

    CMapEffectPointList() { Reset(); }
    // Every point reset, none in use.
    void Reset();
    int GetCapacity() const { return kCapacity; }
    int GetCount() const { return m_count; }
    const MapEffectPoint& GetPoint(int index) const;

private:
    MapEffectPoint m_points[kCapacity];
    int m_count = 0;
};

// The program's one list, made before the game starts.
CMapEffectPointList& GetMapEffectPoints();

// The information panel of a map object stands this far from its object.
constexpr POINT kInfoPanelAnchor {0, -44};

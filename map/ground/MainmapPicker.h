// What lies under a point of the main map view: the square (its raised
// diamond included) and the map objects whose pictures take part in hit
// tests. The main map view embeds one, giving it its object list and keeping
// its origin (the view's scroll position in map pixels) up to date.
#pragma once

#include "platform/mfc/Collections.h"
#include "platform/win32/Types.h"

class CSquareData;
class CVisualObjectList;
class CVornDataList;
class CVornMapData;

// The flag of map pictures that take part in hit tests.
constexpr DWORD kMapHitTestFlag = 0x200000;
// The key of a candidate mark over a map object (owner: the game object).
constexpr LONG kMapKeyCandidateMark = 36;
// The kind passed to the tip when no map object is under the point.
constexpr int kNoObjectTipKind = 24;

// Filter bits of CollectObjectsAtPoint: facilities and units of the acting
// force's own holdings, of its other corps, and of anyone else.
enum : int {
    kPickOwnFacilities = 0x01,
    kPickOwnUnits = 0x02,
    kPickCorpsFacilities = 0x04,
    kPickCorpsUnits = 0x08,
    kPickOtherFacilities = 0x10,
    kPickOtherUnits = 0x20,
};

// The main panel's tip of the map object under the pointer; the view passes
// its panel's while it has one.
class IMapObjectTip {
public:
    virtual ~IMapObjectTip() = default;
    // kind 22 or 23 with the display record, or 24 with none.
    virtual void ShowObjectTip(int x, int y, CVornMapData* record, int kind) = 0;
};

class CMainmapPicker {
public:
    CMainmapPicker() = default;

    void SetObjectList(CVisualObjectList* list) { m_list = list; }
    void SetOrigin(POINT origin) { m_origin = origin; }
    POINT GetOrigin() const { return m_origin; }
    void SetObjectTip(IMapObjectTip* tip) { m_tip = tip; }

    // The square under the view point, null off the map.
    CSquareData* GetSquareAtViewPoint(POINT point) const;
    // Adds the map objects under the point that pass the filter: facilities
    // at the head, units at the tail, none twice. Answers the list's count.
    int CollectObjectsAtPoint(CVornDataList& list, POINT point, int filter) const;
    // Hands the map object under the point to the main panel's tip.
    void UpdateHoverObject(POINT point) const;

private:
    // The hit-test objects under the probe around the point, front first.
    void SelectObjectsAt(POINT point, CObList& result) const;

    CVisualObjectList* m_list = nullptr;
    POINT m_origin {0, 0};
    IMapObjectTip* m_tip = nullptr;
};

// The small map of who holds each city, on the scenario and confirmation
// screens: the map picture (and its inset of city 45) with one marker per
// city in its owner's colour.
#pragma once

#include "framework/draw/Sprite.h"
#include "platform/win32/Types.h"

class CVisualObject;
class CVornDlg;

constexpr int kOwnerMapCities = 50;
// An owner of 50 or more (or below 0) has no colour: no marker.
constexpr int kNoOwnerColour = 255;
constexpr int kInsetCity = 45;

class CityOwnerMap {
public:
    static constexpr PictureId kMapPicture = 3739;
    static constexpr PictureId kInsetPicture = 3740;
    static constexpr PictureId kFirstMarker = 3758;

    CityOwnerMap() = default;
    CityOwnerMap(const CityOwnerMap&) = delete;
    CityOwnerMap& operator=(const CityOwnerMap&) = delete;

    // Places the map pictures and the markers into the dialog's list; false
    // without a dialog or owners.
    bool Create(CVornDlg* dialog, const int* owners, LONG x, LONG y, LONG depth, BOOL inset);
    // Redraws the markers inside an update lock.
    void Update(const int* owners);

    BOOL IsInsetShown() const { return m_inset; }
    // Whether city c's marker shows, and its colour (-1 hidden).
    int GetShownColour(int c) const { return m_shown[c]; }
    // Where city c's marker stands on the screen.
    POINT GetMarkerPoint(int c) const;

private:
    CVornDlg* m_dialog = nullptr;
    LONG m_x = 0;
    LONG m_y = 0;
    LONG m_depth = 0;
    BOOL m_inset = FALSE;
    CSprite m_map;
    CSprite m_insetMap;
    CSprite m_markers[kOwnerMapCities];
    bool m_markerReady[kOwnerMapCities] = {};
    CVisualObject* m_objects[kOwnerMapCities] = {};
    int m_shown[kOwnerMapCities] = {};
};

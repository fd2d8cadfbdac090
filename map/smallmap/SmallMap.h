// The small overview map: a picture of the whole land drawn into a dialog's
// visual-object list, with a marker per city, selection rings, a name tag
// under the pointer and, on the main screen, facility and unit markers and
// the frame of the part of the land in view.
//
// Mode 0 lists cities and mode 1 forces: the map then shares its owner's
// row table, pointing at a marker makes that row current and a click selects
// or deselects it. Mode 2 (the main panel) has no rows; its owner moves the
// frame when the main map scrolls.
//
// The map keeps no world records: every rebuild reads the cities,
// facilities, forces and units again. Its objects belong to the owner's
// list and go with the owner's dialog; the map itself never deletes them
// except where it rebuilds them.
#pragma once

#include <climits>

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/VisualObject.h"
#include "map/anime/MapScenes.h"

class CChiikiBuildingData;
class CForceData;
class CPhasedSprite;
class CSquareData;
class CVornDlg;
class ListRowTable;

// A city or facility marker. Kinds 0 and 1 are the list maps' city markers
// (four cells, the state's shown), 2 the main screen's city marker, 3 a
// facility marker.
class CSmallMapBuildingVO : public CVisualObject {
public:
    static constexpr int kUnset = 4;

    // The picture of a marker kind in colour c (null when it is not
    // registered).
    static CPhasedSprite* MakeSprite(int kind, int colour);

    // False (nothing set up) when the sprite cannot be made.
    bool Setup(int kind, int state, int colour, LONG x, LONG y, LONG depth, bool shown);
    void SetState(int state);
    // Only a shown list-map marker below state 3 can be hit.
    BOOL HitTest(int x, int y) const override;

    int GetKind() const { return m_kind; }
    int GetState() const { return m_state; }

private:
    int m_kind = kUnset;
    int m_state = kUnset;
};

// A unit marker of the main screen, linked to the next one of the map.
class CSmallMapUnitVO : public CVisualObject {
public:
    CSmallMapUnitVO* m_next = nullptr;
};

class SmallMap : public IPanelSmallMap {
public:
    static constexpr int kCities = 50;
    static constexpr int kMarkers = 250;
    static constexpr int kInsetCity = 45;
    static constexpr int kNoPosition = INT_MAX;
    static constexpr int kUnchanged = INT_MAX;
    static constexpr int kNoColourOwner = 50; // colour index of no owner
    static constexpr int kAllCitiesAlike = 51; // colour index of mode 0
    static constexpr PictureId kRingPicture = 1155;
    static constexpr PictureId kPlacementBackground = 1167;

    SmallMap() = default;
    ~SmallMap() override = default;
    SmallMap(const SmallMap&) = delete;
    SmallMap& operator=(const SmallMap&) = delete;

    // Nothing without a window or with a mode outside 0..2.
    void Create(int mode, CVornDlg* window, ListRowTable* rows, int maximumSelection, int x, int y, LONG depth,
        bool shown, bool unitsShown, bool layerShown, bool citiesShown);
    void CreateForMainScreen(CVornDlg* window, int x, int y, LONG depth, CSquareData* focus, bool largeFrame,
        bool shown, bool unitsShown, bool layerShown, bool citiesShown);

    // IPanelSmallMap.
    void SetShown(BOOL on) override;
    void SetLayerShown(BOOL on) override;
    void SetCitiesShown(BOOL on) override;
    void SetUnitsShown(BOOL on) override;
    void SetFocusSquare(CSquareData* square) override;
    void Refresh(int maximumSelection) override;
    // The point lies on the shown map's background.
    BOOL HitTest(POINT point) override;
    BOOL OnMouseMove(POINT point, BOOL buttonHeld) override;

    // The row under the point (-1 none); hovered gets the city or facility
    // map id (modes 0, 2) or force index (mode 1) under it, -1 none.
    int HitTest(int x, int y, int* hovered);
    // True when the current row changed.
    bool OnMouseMove(int x, int y, bool buttonHeld);
    // press: a button press, else its release. 1 when a release picked a row
    // of a single-pick map, else 0.
    int OnClick(int x, int y, bool press);
    // x = kNoPosition when n has none.
    void GetPosition(int n, int* x, int* y);

    bool IsInsetCityShown() const;
    bool IsPlacementTemplate() const { return m_placementTemplate; }
    int GetMode() const { return m_mode; }
    int GetCurrentRow() const { return m_currentRow; }
    int GetHovered() const { return m_hovered; }
    // Null when none.
    CSmallMapBuildingVO* GetMarker(int n) const { return n >= 0 && n < kMarkers ? m_markers[n] : nullptr; }
    CVisualObject* GetRing(int city) const { return city >= 0 && city < kCities ? m_rings[city] : nullptr; }
    CVisualObject* GetViewFrame() const { return m_frame; }
    CVisualObject* GetHoverLabel() const { return m_hoverLabel; }
    CSmallMapUnitVO* GetFirstUnitMarker() const { return m_units; }
    CVisualObject* GetBackground() const { return m_background; }

    // Where the square at column x, row y lies from the map's corner.
    static POINT SquareToSmallMap(int x, int y);

protected:
    // The kind's six values.
    virtual PictureId GetBackgroundPicture() const = 0;
    virtual PictureId GetLayerPicture() const = 0;
    virtual PictureId GetSecondLayerPicture() const = 0;
    // Without the inset check; x = kNoPosition when n has none.
    virtual void GetKindPosition(int n, int* x, int* y) = 0;
    virtual int GetKindMarkerKind() const = 0;
    // 0 none.
    virtual PictureId GetInsetPicture() const { return 0; }

    int m_mode = 3;
    // The city's table entry; none for a city record that is not valid or
    // whose square is not on the map.
    void GetTablePosition(const int (*table)[2], int n, int* x, int* y);

private:
    void BuildPalette();
    void Build();
    void CreateRings();
    void ShowRings();
    void CreateMarkers();
    void RemoveMarkers();
    void CreateUnitMarkers();
    void RemoveUnitMarkers();
    void CreateViewFrame();
    void CreateHoverLabel();
    void ShowHoverLabel(int x, int y);
    void UpdateStates(bool pressed);
    void ApplyVisibility();
    void SetFlag(bool& flag, bool on, bool withShown);

    CVisualObject* AddObject(CDIB* drawable, LONG x, LONG y, LONG depth, bool shown);
    void RemoveObject(CVisualObject*& object);
    // A city's colour index by its owner (50 none; 51 for every city in
    // mode 0 and for a city without a valid record).
    int CityColour(int city) const;
    // The city whose force is the row record's.
    bool CityOfForce(int city, const CForceData* force) const;
    // The row whose record is the record (-1 none).
    int RowOf(const void* record) const;
    int RowOfCity(int city) const;
    bool IsRowDisabled(int row) const;
    void Lock();
    void Unlock();

    int m_x = 0;
    int m_y = 0;
    LONG m_z = 0;
    int m_markerKind = 4;
    bool m_shown = false;
    bool m_layerShown = false;
    bool m_citiesShown = false;
    bool m_unitsShown = false;
    bool m_placementTemplate = false;
    int m_maximumSelection = 1;
    ListRowTable* m_rows = nullptr;
    CVornDlg* m_window = nullptr;
    CSquareData* m_focus = nullptr;
    bool m_largeFrame = true;
    int m_currentRow = -1;
    int m_hovered = -1;
    CVisualObject* m_background = nullptr;
    CVisualObject* m_inset = nullptr;
    CVisualObject* m_layer = nullptr;
    CVisualObject* m_secondLayer = nullptr;
    CVisualObject* m_rings[kCities] = {};
    CSmallMapBuildingVO* m_markers[kMarkers] = {};
    CSmallMapUnitVO* m_units = nullptr;
    CVisualObject* m_frame = nullptr;
    CVisualObject* m_hoverLabel = nullptr;
    BITMAPINFO* m_layerPalette = nullptr;
};

// The land as the overview shows it: the city and force lists and the main
// screen.
class OverviewSmallMap : public SmallMap {
protected:
    PictureId GetBackgroundPicture() const override { return 1163; }
    PictureId GetLayerPicture() const override { return 1161; }
    PictureId GetSecondLayerPicture() const override { return 1162; }
    void GetKindPosition(int n, int* x, int* y) override;
    int GetKindMarkerKind() const override { return 0; }
};

// The placement template of the lists' alternate look: its own land with
// the inset.
class PlacementSmallMap : public SmallMap {
protected:
    PictureId GetBackgroundPicture() const override { return kPlacementBackground; }
    PictureId GetLayerPicture() const override { return 1165; }
    PictureId GetSecondLayerPicture() const override { return 1166; }
    void GetKindPosition(int n, int* x, int* y) override;
    int GetKindMarkerKind() const override { return 1; }
    PictureId GetInsetPicture() const override { return 1164; }
};

// The main panel's small map: an OverviewSmallMap in mode 2 made by
// SmallMap::CreateForMainScreen; the caller deletes it.
IPanelSmallMap* CreateSmallMapForMainScreen(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
    BOOL largeFrame, BOOL shown, BOOL unitsShown, BOOL layerShown, BOOL citiesShown);

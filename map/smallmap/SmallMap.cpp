/*
 * Draws a small map into a dialog window's object list and turns pointer positions into rows of a
 * list or names for a hover label. Mode 0 ties list rows to cities, mode 1 ties them to forces and
 * so to the cities each force holds, and mode 2 has no rows and shows facilities, units and a view
 * frame instead. Create stores the settings, colours the layer palette and builds the objects;
 * after that the setters, Refresh and the pointer methods alter those objects between Lock and
 * Unlock. Row flags in the shared list table are the source for marker states and rings, so code
 * that changes the flags has to run UpdateStates and ShowRings afterwards.
 */
#include "map/smallmap/SmallMap.h"

#include <algorithm>

#include "framework/draw/BlendMode.h"
#include "framework/draw/ForceColourPalette.h"
#include "framework/draw/MemDIB.h"
#include "framework/draw/Sprite.h"
#include "framework/draw/TextEngine.h"
#include "ui/dialog/BitmapSprites.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/ListRows.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HardRuleValues.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

namespace {

// Depths above the map's base.
enum : LONG {
    kInsetDepth = 1,
    kLayerDepth = 2,
    kSecondLayerDepth = 3,
    kRingDepth = 4,
    kCityDepth = 5,
    kFacilityDepth = 6,
    kUnitDepth = 7,
    kFrameDepth = 8,
    kLabelDepth = 9,
};

// Offset from the map's own corner, not from the window's.
constexpr POINT kInsetAt {496, 320};
constexpr SIZE kSmallFrame {64, 48};
constexpr SIZE kLargeFrame {170, 128};
constexpr int kLabelHeight = 20;
constexpr DWORD kLabelFill = 0x8080E1F5u;
constexpr DWORD kFrameColour = 0xFFFFFF;
constexpr BYTE kLayerOpacity = 0x48;
constexpr BYTE kOpaque = 0xFF; // the transfer takes every opacity above 128 as 128
constexpr int kFirstFacility = 50;
constexpr int kUnitRecords = 850;
// Marker states run from 0 to 3: selectable, current, pressed and off. They double as frame
// numbers of the four-phase sprites, so the order matters.
constexpr int kMarkerOff = 3;

// The overview's place of each city.
constexpr int kTableA[SmallMap::kCities][2] = {
    {696, 185}, {652, 167}, {614, 120}, {610, 168}, {566, 190}, {538, 148}, {546, 102}, {490, 122}, {608, 231},
    {512, 175}, {472, 189}, {539, 240}, {517, 214}, {421, 188}, {432, 217}, {452, 157}, {390, 128}, {422, 98},
    {346, 86}, {354, 38}, {410, 36}, {472, 247}, {422, 270}, {504, 289}, {542, 320}, {488, 331}, {384, 291},
    {401, 162}, {349, 185}, {359, 211}, {296, 235}, {394, 234}, {295, 292}, {247, 258}, {281, 318}, {221, 282},
    {318, 154}, {248, 197}, {298, 128}, {232, 159}, {160, 159}, {170, 196}, {114, 216}, {66, 190}, {158, 264},
    {656, 271}, {666, 140}, {316, 67}, {408, 361}, {60, 227}};
// The placement template's.
constexpr int kTableB[SmallMap::kCities][2] = {
    {490, 33}, {386, 55}, {308, 52}, {374, 89}, {371, 117}, {305, 137}, {252, 95}, {258, 141}, {457, 117},
    {332, 160}, {320, 193}, {424, 189}, {387, 181}, {298, 217}, {352, 245}, {270, 190}, {193, 208}, {138, 177},
    {68, 193}, {34, 157}, {47, 108}, {398, 251}, {383, 301}, {446, 282}, {487, 262}, {507, 318}, {375, 351},
    {265, 227}, {282, 254}, {265, 281}, {277, 318}, {319, 302}, {304, 387}, {242, 364}, {319, 426}, {245, 416},
    {211, 251}, {192, 307}, {160, 245}, {105, 296}, {69, 334}, {119, 353}, {81, 417}, {29, 399}, {188, 449},
    {559, 426}, {397, 18}, {23, 200}, {437, 426}, {56, 470}};

// A shown object keeps its depth; a hidden one holds it complemented.
LONG DepthFor(LONG depth, bool shown)
{
    // The complement keeps the depth recoverable: 5 becomes -6, and complementing -6 gives 5
    // again. It also maps 0 to -1, so the sign alone tells shown from hidden, provided depths are
    // not negative.
    return shown ? depth : ~depth;
}

bool IsShown(const CVisualObject* object)
{
    return object && object->m_z >= 0;
}

// Shown and hit by its picture alone: a marker's own test (list-map kinds
// below state 3) decides later whether the hit picks a row.
bool IsVisibleAndHit(const CVisualObject* object, int x, int y)
{
    return IsShown(object) && object->CVisualObject::HitTest(x, y);
}

void ShowObject(CVisualObject* object, bool show)
{
    // Null objects are accepted, so callers can pass empty marker, ring or layer slots. An object
    // already in the wanted state is left alone and causes no redraw.
    if (!object || IsShown(object) == show)
        return;
    // The area is invalidated while the object still counts as shown; when showing, the same call
    // comes after the change for the same reason.
    if (!show)
        object->Invalidate();
    SetVisualObjectShown(object, show);
    if (show)
        object->Invalidate();
}

// The colour index of a record's force, 50 without a valid one.
int ForceColour(const CForceData* force)
{
    if (!IsGameObjectValid(force))
        return SmallMap::kNoColourOwner;
    // Callers add the result to picture numbers and palette positions, so a colour outside the
    // range must not get through.
    const int colour = force->GetColor();
    return colour >= 0 && colour < kForceColourCount ? colour : SmallMap::kNoColourOwner;
}

void Centre(CVisualObject* object, LONG x, LONG y)
{
    // The size comes from the sprite, so the sprite has to be set first. A 64 by 48 picture
    // centred on (481, 160) gets its corner at (449, 136); without a sprite the corner is the
    // point itself.
    const CDIB* drawable = object->GetSprite();
    const LONG w = drawable ? drawable->GetWidth() : 0, h = drawable ? drawable->GetHeight() : 0;
    object->m_x = x - w / 2;
    object->m_y = y - h / 2;
}

// A city record that is not valid or whose square does not lie on the map
// (the unused records of a small world) has no place on the small map.
bool IsOffTheMap(CChiikiBuildingData* city)
{
    // Each step guards the next: the record must be valid before its square is asked for, and the
    // square before its coordinates are read.
    if (!IsGameObjectValid(city))
        return true;
    CSquareData* square = city->GetSquare();
    if (!IsGameObjectValid(square))
        return true;
    int x = 0, y = 0;
    square->GetXYValues(x, y);
    return x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight();
}

} // namespace

// --- markers -------------------------------------------------------------------------------------

CPhasedSprite* CSmallMapBuildingVO::MakeSprite(int kind, int colour)
{
    // Each kind has its own run of pictures, indexed by colour: colour 7 gives picture 1110 for
    // kinds 0 and 1, 1057 for kind 2 and 1006 for kind 3. Kinds 0 and 1 have four phases, one for
    // each marker state.
    switch (kind) {
    case 0:
    case 1:
        return CreatePhasedSprite(static_cast<PictureId>(1103 + colour), 4);
    case 2:
        return CreatePhasedSprite(static_cast<PictureId>(1050 + colour), 1);
    case 3:
        return CreatePhasedSprite(static_cast<PictureId>(999 + colour), 1);
    default:
        return nullptr;
    }
}

// Returns false when no sprite could be made; the marker is then not in any list yet, and the
// caller deletes it. The sprite is set before Centre, which reads its size, and m_kind before
// SetState, which picks the frame by it.
bool CSmallMapBuildingVO::Setup(int kind, int state, int colour, LONG x, LONG y, LONG depth, bool shown)
{
    m_kind = kind;
    CPhasedSprite* sprite = MakeSprite(kind, colour);
    if (!sprite)
        return false;
    SetSprite(sprite);
    Centre(this, x, y);
    m_z = DepthFor(depth, shown);
    SetState(state);
    SetBlendMode(BLEND_PALETTE_ALPHA);
    return true;
}

void CSmallMapBuildingVO::SetState(int state)
{
    // UpdateStates passes a state to the city markers on each change, so this test limits
    // redrawing to the markers that really differ.
    if (state == m_state)
        return;
    m_state = state;
    // Kinds 2 and 3 were made with a single phase, so they stay on frame 0 whatever the state.
    SetFrame(m_kind == 0 || m_kind == 1 ? state : 0);
    Invalidate();
}

BOOL CSmallMapBuildingVO::HitTest(int x, int y) const
{
    // Narrower than the picture test: hidden markers, kinds 2 and 3 and markers in the off state
    // refuse the hit. SmallMap::HitTest relies on this to show a name for a marker that cannot be
    // picked.
    if (m_z < 0 || (m_kind != 0 && m_kind != 1) || m_state >= kMarkerOff)
        return FALSE;
    return CVisualObject::HitTest(x, y);
}

// --- positions -----------------------------------------------------------------------------------

POINT SmallMap::SquareToSmallMap(int x, int y)
{
    // Turns the square grid by 45 degrees and doubles the width: square (100, 60) lands on 2 * 40
    // + 401 = 481 across and 160 down. The result is relative to the map's corner, so callers add
    // m_x and m_y.
    return POINT {2 * (x - y) + 401, x + y};
}

// With the placement template, option flag 0 decides; otherwise the city counts as shown when its
// record is valid. m_placementTemplate must therefore be set before anything asks for positions or
// palettes.
bool SmallMap::IsInsetCityShown() const
{
    if (m_placementTemplate)
        return GetGameConfig().IsOptionFlagSet(0);
    return IsGameObjectValid(GetCityByIndex(kInsetCity));
}

// Callers test x against kNoPosition to learn that there is no place; y is then 0 and means
// nothing. The inset city is filtered here so that the map kinds need not do it.
void SmallMap::GetPosition(int n, int* x, int* y)
{
    *x = kNoPosition;
    *y = 0;
    if (n == kInsetCity && !IsInsetCityShown())
        return;
    GetKindPosition(n, x, y);
}

void SmallMap::GetTablePosition(const int (*table)[2], int n, int* x, int* y)
{
    *x = kNoPosition;
    *y = 0;
    // The range is tested first, as n indexes both the records and the table.
    if (n < 0 || n >= kCities || IsOffTheMap(GetCityByIndex(n)))
        return;
    *x = table[n][0];
    *y = table[n][1];
}

void OverviewSmallMap::GetKindPosition(int n, int* x, int* y)
{
    // Modes 0 and 1 place cities by the fixed table. Mode 2 derives the place from the building's
    // square, which also works for facility ids beyond the cities.
    if (m_mode != 2) {
        GetTablePosition(kTableA, n, x, y);
        return;
    }
    *x = kNoPosition;
    *y = 0;
    if (n < 0 || n >= kMarkers)
        return;
    CChiikiBuildingData* building = GetRegionalBuildingByMapId(n);
    // The test against the map's bounds applies to cities; for a facility a valid square is
    // enough.
    if (!building || (n < kCities && IsOffTheMap(building)))
        return;
    CSquareData* square = building->GetSquare();
    if (!IsGameObjectValid(square))
        return;
    int sx = 0, sy = 0;
    square->GetXYValues(sx, sy);
    const POINT p = SquareToSmallMap(sx, sy);
    *x = p.x;
    *y = p.y;
}

void PlacementSmallMap::GetKindPosition(int n, int* x, int* y)
{
    // The table ends at kCities, so higher ids get no position on this map.
    GetTablePosition(kTableB, n, x, y);
}

// --- creation ------------------------------------------------------------------------------------

void SmallMap::Create(int mode, CVornDlg* window, ListRowTable* rows, int maximumSelection, int x, int y,
    LONG depth, bool shown, bool unitsShown, bool layerShown, bool citiesShown)
{
    if (!window || mode < 0 || mode > 2)
        return;
    m_mode = mode;
    m_window = window;
    // Mode 2 drops the table even if one is passed. The null pointer is what makes OnClick and the
    // row part of OnMouseMove do nothing there.
    m_rows = mode == 2 ? nullptr : rows;
    m_maximumSelection = maximumSelection;
    m_x = x;
    m_y = y;
    m_z = depth;
    m_shown = shown;
    m_unitsShown = unitsShown;
    m_layerShown = layerShown;
    m_citiesShown = citiesShown;
    m_markerKind = mode == 2 ? 2 : GetKindMarkerKind();
    // Set before BuildPalette and Build, since both ask IsInsetCityShown, which branches on it.
    m_placementTemplate = GetBackgroundPicture() == kPlacementBackground;
    CFrameBuffer* registry = GetFrameBuffer();
    // Stays null without a frame buffer, and BuildPalette then returns at once.
    m_layerPalette = registry ? registry->GetPicturePalette(GetLayerPicture()) : nullptr;
    Lock();
    BuildPalette();
    // UpdateStates compares each row with this during Build; -1 matches no row, so no marker
    // starts out as current.
    m_currentRow = -1;
    CreateHoverLabel();
    Build();
    Unlock();
}

void SmallMap::CreateForMainScreen(CVornDlg* window, int x, int y, LONG depth, CSquareData* focus, bool largeFrame,
    bool shown, bool unitsShown, bool layerShown, bool citiesShown)
{
    // The focus and frame size must be stored before Create runs, because Build ends in
    // CreateViewFrame, which reads both.
    m_focus = focus;
    m_largeFrame = largeFrame;
    Create(2, window, nullptr, 1, x, y, depth, shown, unitsShown, layerShown, citiesShown);
}

// Recolours the layer without touching its pixels: a pixel of city i holds the value i + 1, so
// changing palette entry i + 1 recolours that city's whole area. City 12, for example, is drawn
// through entry 13. HitTest reads the same pixel values back to find the city.
void SmallMap::BuildPalette()
{
    if (!m_layerPalette)
        return;
    RGBQUAD* entries = DibColours(m_layerPalette);
    const RGBQUAD* colours = GetForceColourPalette();
    const bool inset = IsInsetCityShown();
    for (int i = 0; i < kCities; ++i) {
        if (i == kInsetCity && !inset)
            continue;
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city))
            entries[i + 1] = colours[ForceColour(city->GetForce()) + 1];
    }
    entries[0].rgbReserved = 0;
    for (int i = 1; i < 256; ++i)
        entries[i].rgbReserved = kLayerOpacity;
    entries[64].rgbReserved = entries[65].rgbReserved = entries[66].rgbReserved = kOpaque;
    // Pixels of the inset city stay in the picture when it is not shown; opacity 0 makes them
    // vanish.
    if (!inset)
        entries[kInsetCity + 1].rgbReserved = 0;
    if (!m_placementTemplate)
        return;
    // Flags 1 to 4 blank the areas of cities 46 to 49, which are entries 47 to 50. This must
    // follow the general opacity pass, which would make the entries visible again.
    CGameConfig& options = GetGameConfig();
    if (!options.IsOptionFlagSet(1))
        entries[47].rgbReserved = entries[65].rgbReserved = 0;
    if (!options.IsOptionFlagSet(2))
        entries[48].rgbReserved = entries[66].rgbReserved = 0;
    if (!options.IsOptionFlagSet(3))
        entries[49].rgbReserved = 0;
    if (!options.IsOptionFlagSet(4))
        entries[50].rgbReserved = 0;
}

// The new object goes into the window's list, and the returned pointer is for later changes. The
// sprite gets one more reference per object, so several objects can share one sprite.
CVisualObject* SmallMap::AddObject(CDIB* drawable, LONG x, LONG y, LONG depth, bool shown)
{
    auto* object = new CVisualObject;
    if (drawable) {
        drawable->AddRef();
        object->SetSprite(drawable);
    }
    object->m_x = x;
    object->m_y = y;
    object->m_z = DepthFor(depth, shown);
    m_window->GetObjectList()->Add(object);
    return object;
}

// Takes the pointer by reference and clears it, so that later null tests see the object as gone.
// Calling it on an empty slot is harmless.
void SmallMap::RemoveObject(CVisualObject*& object)
{
    if (object && m_window)
        m_window->GetObjectList()->Remove(object, TRUE);
    object = nullptr;
}

void SmallMap::Build()
{
    m_background = nullptr;
    if (CSprite* sprite = NewPictureSprite(GetBackgroundPicture()))
        m_background = AddObject(sprite, m_x, m_y, m_z, m_shown);
    // Without a background nothing else is built, and HitTest then reports no hit.
    if (!m_background)
        return;
    if (GetInsetPicture() && IsInsetCityShown())
        if (CSprite* sprite = NewPictureSprite(GetInsetPicture()))
            m_inset = AddObject(sprite, m_x + kInsetAt.x, m_y + kInsetAt.y, m_z + kInsetDepth, m_shown);
    const bool layers = m_shown && m_layerShown;
    if (CSprite* sprite = NewPictureSprite(GetLayerPicture())) {
        m_layer = AddObject(sprite, m_x, m_y, m_z + kLayerDepth, layers);
        m_layer->SetBlendMode(BLEND_PALETTE_ALPHA);
    }
    // Rings, markers, units and the frame all depend on the layer. Refresh tests m_layer for the
    // same reason before it rebuilds them.
    if (!m_layer)
        return;
    if (CSprite* sprite = NewPictureSprite(GetSecondLayerPicture())) {
        m_secondLayer = AddObject(sprite, m_x, m_y, m_z + kSecondLayerDepth, layers);
        m_secondLayer->SetBlendMode(BLEND_PALETTE_ALPHA);
    }
    if (m_mode != 2)
        CreateRings();
    CreateMarkers();
    if (m_mode == 2) {
        CreateUnitMarkers();
        CreateViewFrame();
    }
}

// Makes one hidden ring for each city that has a position, all sharing a single sprite. ShowRings
// then reveals those that belong to selected rows, so selecting a row needs no new objects.
void SmallMap::CreateRings()
{
    CSprite* ring = NewPictureSprite(kRingPicture);
    if (!ring)
        return;
    ring->m_blendMode = BLEND_PALETTE_ALPHA;
    ring->AddRef(); // held while the rings are made
    for (int city = 0; city < kCities; ++city) {
        int px = 0, py = 0;
        GetPosition(city, &px, &py);
        if (px == kNoPosition)
            continue;
        m_rings[city] = AddObject(ring, 0, 0, m_z + kRingDepth, false);
        // Centred after being added, because Centre reads the size from the object's sprite.
        Centre(m_rings[city], m_x + px, m_y + py);
    }
    // Drops the local hold; each ring made above has its own reference and keeps the sprite alive.
    CSprite::Release(ring);
    ShowRings();
}

bool SmallMap::CityOfForce(int city, const CForceData* force) const
{
    CCityData* record = GetCityByIndex(city);
    // The null test on force matters: without it a city with no force would match a null argument.
    return force && IsGameObjectValid(record) && record->GetForce() == force;
}

void SmallMap::ShowRings()
{
    if (m_mode != 0 && m_mode != 1)
        return;
    // Hides everything first and then shows what the rows call for, so rings of deselected rows
    // need no tracking. Leaving after this loop is also how rings disappear when the map or its
    // cities are hidden.
    for (CVisualObject* ring : m_rings)
        ShowObject(ring, false);
    if (!m_shown || !m_citiesShown || !m_rows)
        return;
    for (int r = 0; r < m_rows->Count(); ++r) {
        if (!(m_rows->GetFlags(r) & kRowSelected))
            continue;
        CGameData* record = m_rows->GetRecord(r);
        if (m_mode == 0) {
            ShowObject(GetRing(record->GetIndex()), true);
            continue;
        }
        // A row is a force here, so one selected row can light several rings.
        for (int city = 0; city < kCities; ++city)
            if (CityOfForce(city, static_cast<const CForceData*>(record)))
                ShowObject(m_rings[city], true);
    }
}

int SmallMap::CityColour(int city) const
{
    CCityData* record = GetCityByIndex(city);
    // In mode 0 the markers do not tell the owners apart; in the other modes an invalid record
    // also falls back to the common look.
    if (m_mode == 0 || !IsGameObjectValid(record))
        return kAllCitiesAlike;
    return ForceColour(record->GetForce());
}

// City markers start in the off state and get their real one from UpdateStates, which without
// rows, as in mode 2, leaves them off. Cities without a position keep an empty slot in m_markers,
// so users of the array have to test for null.
void SmallMap::CreateMarkers()
{
    const bool shown = m_shown && m_citiesShown;
    for (int city = 0; city < kCities; ++city) {
        int px = 0, py = 0;
        GetPosition(city, &px, &py);
        if (px == kNoPosition)
            continue;
        auto* marker = new CSmallMapBuildingVO;
        if (!marker->Setup(m_markerKind, kMarkerOff, CityColour(city), m_x + px, m_y + py, m_z + kCityDepth,
                shown)) {
            delete marker;
            continue;
        }
        m_window->GetObjectList()->Add(marker);
        m_markers[city] = marker;
    }
    UpdateStates(false);
    if (m_mode != 2)
        return;
    // Facilities use the same array, with their map id as index. Vacant sites and those still
    // being built are left out, so a finished facility appears with the next Refresh.
    for (int id = kFirstFacility; id < kMarkers; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!facility || facility->IsVacant() || facility->IsUnderConstruction())
            continue;
        int px = 0, py = 0;
        GetPosition(id, &px, &py);
        if (px == kNoPosition)
            continue;
        auto* marker = new CSmallMapBuildingVO;
        if (!marker->Setup(3, kMarkerOff, ForceColour(facility->GetForce()), m_x + px, m_y + py,
                m_z + kFacilityDepth, shown)) {
            delete marker;
            break; // as a failed allocation: the other facilities too
        }
        m_window->GetObjectList()->Add(marker);
        m_markers[id] = marker;
    }
}

void SmallMap::RemoveMarkers()
{
    for (CSmallMapBuildingVO*& marker : m_markers) {
        // RemoveObject needs a reference to a base class pointer, which the array slot is not. It
        // therefore clears this copy, and the slot has to be cleared separately.
        CVisualObject* object = marker;
        RemoveObject(object);
        marker = nullptr;
    }
}

// Takes in units that are in the field and that the player may see, and chains them through m_next
// from m_units. A new marker goes to the front, so the chain runs from the last record to the
// first.
void SmallMap::CreateUnitMarkers()
{
    const bool shown = m_shown && m_unitsShown;
    for (int i = 0; i < kUnitRecords; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || !unit->IsOnFieldOrder() || !HardIsSeenByPlayer(unit))
            continue;
        CForceData* force = unit->GetForce();
        CSquareData* square = unit->GetSquare();
        if (!IsGameObjectValid(force) || !IsGameObjectValid(square))
            continue;
        const int colour = ForceColour(force);
        auto* marker = new CSmallMapUnitVO;
        // The unit pictures cover real force colours alone, so the value for no owner must not be
        // added to the base number.
        if (colour < kNoColourOwner)
            if (CSprite* sprite = NewPictureSprite(static_cast<PictureId>(1170 + colour))) {
                sprite->AddRef();
                marker->SetSprite(sprite);
            }
        int sx = 0, sy = 0;
        square->GetXYValues(sx, sy);
        const POINT p = SquareToSmallMap(sx, sy);
        Centre(marker, m_x + p.x, m_y + p.y);
        marker->m_z = DepthFor(m_z + kUnitDepth, shown);
        m_window->GetObjectList()->Add(marker);
        marker->m_next = m_units;
        m_units = marker;
    }
}

void SmallMap::RemoveUnitMarkers()
{
    while (m_units) {
        // Read before Remove, since the marker must not be touched once the list has disposed of
        // it.
        CSmallMapUnitVO* next = m_units->m_next;
        m_window->GetObjectList()->Remove(m_units, TRUE);
        m_units = next;
    }
}

// Replaces the frame rather than moving it, so it serves for creation, a new focus and a change of
// visibility alike. With no valid focus it returns before the removal and an existing frame stays.
void SmallMap::CreateViewFrame()
{
    if (m_mode != 2 || !IsGameObjectValid(m_focus))
        return;
    RemoveObject(m_frame);
    const SIZE size = m_largeFrame ? kLargeFrame : kSmallFrame;
    CMemDIB* bitmap = nullptr;
    CSprite* sprite = NewBitmapSprite(size.cx, size.cy, &bitmap);
    if (!sprite)
        return;
    bitmap->FrameRect16(0, 0, size.cx, size.cy, kFrameColour);
    int sx = 0, sy = 0;
    m_focus->GetXYValues(sx, sy);
    const POINT p = SquareToSmallMap(sx, sy);
    m_frame = AddObject(sprite, 0, 0, m_z + kFrameDepth, m_shown);
    // Keeps the frame, which lies above the markers, from taking pointer hits meant for what is
    // below it.
    m_frame->m_bHitTest = 0;
    Centre(m_frame, m_x + p.x, m_y + p.y);
}

// Puts a hidden 20 by 20 placeholder in the list. ShowHoverLabel later swaps in a bitmap of the
// right width, so the object itself lasts as long as the map.
void SmallMap::CreateHoverLabel()
{
    CMemDIB* bitmap = nullptr;
    CSprite* sprite = NewBitmapSprite(kLabelHeight, kLabelHeight, &bitmap);
    if (!sprite)
        return;
    m_hoverLabel = AddObject(sprite, m_x, m_y, m_z + kLabelDepth, false);
    m_hoverLabel->m_bHitTest = 0;
}

void SmallMap::ShowHoverLabel(int x, int y)
{
    if (!m_hoverLabel)
        return;
    CString name;
    // m_hovered is a force index in mode 1 and a building's map id in the other modes. If it leads
    // to no record it is reset to -1, which hides the label below.
    if (m_mode == 1) {
        CForceData* force = GetForceByIndex(m_hovered);
        if (IsGameObjectValid(force))
            name = force->GetName();
        else
            m_hovered = -1;
    } else if (CChiikiBuildingData* building = GetRegionalBuildingByMapId(m_hovered))
        name = building->GetName();
    else
        m_hovered = -1;
    if (m_hovered < 0) {
        ShowObject(m_hoverLabel, false);
        return;
    }
    // The width follows the text: a measured line width of 10 gives 8 * 10 + 4 = 84 pixels.
    const int width = 8 * TextMaxLineWidth(name, TRUE) + 4;
    CMemDIB* bitmap = nullptr;
    CSprite* sprite = NewBitmapSprite(width, kLabelHeight, &bitmap);
    if (!sprite)
        return;
    bitmap->FillRect16(0, 0, width, kLabelHeight, kLabelFill);
    bitmap->FrameRect16(0, 0, width, kLabelHeight, 0);
    CVornText text;
    text.SetText(name, width, kLabelHeight, 0, 1, kAlignTextCentre);
    text.RenderTo(0, 0, RECT {0, 0, width, kLabelHeight}, bitmap);
    // Hidden before the swap so that the old label's area is invalidated at its old size and
    // place.
    ShowObject(m_hoverLabel, false);
    // The detached sprite's reference passes to this code and is given up here; the new sprite
    // gets its own in exchange.
    CSprite::Release(m_hoverLabel->DetachSprite());
    sprite->AddRef();
    m_hoverLabel->SetSprite(sprite);
    m_hoverLabel->m_x = x + 4;
    m_hoverLabel->m_y = y + 24;
    ShowObject(m_hoverLabel, true);
    m_hoverLabel->Invalidate();
}

// --- rows and states -----------------------------------------------------------------------------

int SmallMap::RowOf(const void* record) const
{
    // Finds a row by record identity, for lists of forces. Returns -1 without a table, for a null
    // record and when the record is not listed.
    if (!m_rows || !record)
        return -1;
    for (int r = 0; r < m_rows->Count(); ++r)
        if (m_rows->GetRecord(r) == record)
            return r;
    return -1;
}

// Compares record indexes, so it is meaningful when the rows are cities. Mode 2 has no table and
// always gets -1.
int SmallMap::RowOfCity(int city) const
{
    if (!m_rows)
        return -1;
    for (int r = 0; r < m_rows->Count(); ++r)
        if (m_rows->GetRecord(r)->GetIndex() == city)
            return r;
    return -1;
}

// Does not check the row number, so callers test for -1 first.
bool SmallMap::IsRowDisabled(int row) const
{
    return m_rows && (m_rows->GetFlags(row) & kRowDisabled) != 0;
}

// Derives all city states afresh from the row flags. Cities that no row covers stay off; a
// disabled row gives 3, the current row 2 while pressed and 1 otherwise, and the remaining rows 0.
// Disabled wins over current, so a disabled row does not light up under the pointer.
void SmallMap::UpdateStates(bool pressed)
{
    int states[kCities];
    const bool inset = IsInsetCityShown();
    std::fill(std::begin(states), std::end(states), kMarkerOff);
    if (m_rows && m_mode != 2)
        for (int r = 0; r < m_rows->Count(); ++r) {
            const DWORD flags = m_rows->GetFlags(r);
            const int s = (flags & kRowDisabled) ? kMarkerOff : r == m_currentRow ? (pressed ? 2 : 1) : 0;
            CGameData* record = m_rows->GetRecord(r);
            if (m_mode == 0) {
                const int city = record->GetIndex();
                if (city >= 0 && city < kCities)
                    states[city] = s;
                continue;
            }
            // In mode 1 the force's state is given to all of its cities, so they light up
            // together.
            for (int city = 0; city < kCities; ++city)
                if (CityOfForce(city, static_cast<const CForceData*>(record)))
                    states[city] = s;
        }
    for (int city = 0; city < kCities; ++city)
        if (m_markers[city] && (city != kInsetCity || inset))
            m_markers[city]->SetState(states[city]);
}

// --- visibility ----------------------------------------------------------------------------------

void SmallMap::SetFlag(bool& flag, bool on, bool withShown)
{
    // Compares what is visible before and after, not the bare flag. Turning the layer on while the
    // map is hidden stores the flag but yields false both times, so nothing is redrawn until
    // SetShown brings the map back.
    const bool before = withShown ? m_shown && flag : flag;
    flag = on;
    const bool after = withShown ? m_shown && flag : flag;
    if (before != after && m_window)
        ApplyVisibility();
}

void SmallMap::SetShown(BOOL on)
{
    // Passes false because the flag is m_shown itself and needs no combining.
    SetFlag(m_shown, on != FALSE, false);
}

void SmallMap::SetLayerShown(BOOL on)
{
    SetFlag(m_layerShown, on != FALSE, true);
}

void SmallMap::SetCitiesShown(BOOL on)
{
    SetFlag(m_citiesShown, on != FALSE, true);
}

void SmallMap::SetUnitsShown(BOOL on)
{
    SetFlag(m_unitsShown, on != FALSE, true);
}

// Brings the objects in line with the four flags; a part is visible when both m_shown and its own
// flag are set. ShowObject skips those already right, so it can run after a change to any one
// flag.
void SmallMap::ApplyVisibility()
{
    Lock();
    if (IsShown(m_background) != m_shown) {
        ShowObject(m_background, m_shown);
        ShowObject(m_inset, m_shown);
    }
    // The label is not restored here; it returns when OnMouseMove next finds a different place
    // under the pointer.
    ShowObject(m_hoverLabel, false);
    ShowObject(m_layer, m_shown && m_layerShown);
    ShowObject(m_secondLayer, m_shown && m_layerShown);
    if (m_mode != 2)
        ShowRings();
    UpdateStates(false);
    for (CSmallMapBuildingVO* marker : m_markers)
        ShowObject(marker, m_shown && m_citiesShown);
    if (m_mode == 2) {
        for (CSmallMapUnitVO* unit = m_units; unit; unit = unit->m_next)
            ShowObject(unit, m_shown && m_unitsShown);
        // The frame has no flag of its own and is rebuilt with the depth that m_shown calls for.
        CreateViewFrame();
    }
    Unlock();
}

void SmallMap::SetFocusSquare(CSquareData* square)
{
    if (m_mode != 2 || !IsGameObjectValid(square))
        return;
    m_focus = square;
    Lock();
    CreateViewFrame();
    Unlock();
}

// Call after world data or row flags have changed. The palette is rebuilt first and the layers
// invalidated, as a palette change alone does not mark them for redrawing. Mode 2 makes its
// markers anew because owners, facilities and units may differ; the other modes keep theirs and
// update rings and states.
void SmallMap::Refresh(int maximumSelection)
{
    if (!m_window)
        return;
    Lock();
    BuildPalette();
    if (m_layer)
        m_layer->Invalidate();
    if (m_secondLayer)
        m_secondLayer->Invalidate();
    if (m_mode == 2) {
        if (m_layer) {
            RemoveMarkers();
            CreateMarkers();
            RemoveUnitMarkers();
            CreateUnitMarkers();
            CreateViewFrame();
        }
    } else {
        // kUnchanged lets a caller refresh the picture without altering the selection limit.
        if (maximumSelection != kUnchanged)
            m_maximumSelection = maximumSelection;
        ShowRings();
        UpdateStates(false);
    }
    Unlock();
}

// --- the pointer ---------------------------------------------------------------------------------

BOOL SmallMap::HitTest(POINT point)
{
    if (!IsShown(m_background))
        return FALSE;
    RECT r;
    m_background->GetRect(&r);
    // The right and bottom edges count as inside, so the pixel lookup in the other HitTest checks
    // the layer's bounds itself.
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

// Gives two answers: the return value is a row that can be picked or -1, while hovered names the
// place under the pointer even when its row is missing or disabled. Markers are tried before the
// coloured areas.
int SmallMap::HitTest(int x, int y, int* hovered)
{
    *hovered = -1;
    if (!m_background || !HitTest(POINT {x, y}))
        return -1;
    for (int city = 0; city < kCities; ++city) {
        CSmallMapBuildingVO* marker = m_markers[city];
        if (!IsVisibleAndHit(marker, x, y))
            continue;
        int row = -1;
        if (m_mode == 1) {
            CCityData* record = GetCityByIndex(city);
            CForceData* force = IsGameObjectValid(record) ? record->GetForce() : nullptr;
            if (IsGameObjectValid(force)) {
                *hovered = force->GetMainForceIndex();
                row = RowOf(force);
            }
        } else {
            *hovered = city;
            row = RowOfCity(city);
        }
        // A marker that is hit settles the matter even if it cannot be picked; the search does not
        // fall through to the area beneath it.
        if (row < 0 || IsRowDisabled(row) || !marker->HitTest(x, y))
            return -1;
        return row;
    }
    if (m_mode == 2) {
        for (int id = kFirstFacility; id < kMarkers; ++id)
            if (IsVisibleAndHit(m_markers[id], x, y)) {
                *hovered = id;
                break;
            }
        return -1;
    }
    if (m_mode != 1 || !m_shown || !m_layerShown || !m_layer)
        return -1;
    // Mode 1 also accepts a hit on a force's land. The pixel is read from the layer picture and
    // not from the screen, so markers and opacity have no influence; a value of 13 means city 12,
    // and its force gives the row.
    CPictureSurface* layer = GetFrameBuffer() ? GetFrameBuffer()->GetPictureSurface(GetLayerPicture()) : nullptr;
    const int lx = x - m_layer->m_x, ly = y - m_layer->m_y;
    if (!layer || layer->BitCount() != 8 || lx < 0 || ly < 0 || lx >= layer->m_width || ly >= layer->m_height)
        return -1;
    const int v = *layer->PixelAddress(lx, ly);
    // Value 0 and values above kCities belong to no city, and the inset city's area must not react
    // while it is hidden.
    if (v < 1 || v > kCities || (v == kInsetCity + 1 && !IsInsetCityShown()))
        return -1;
    CCityData* record = GetCityByIndex(v - 1);
    CForceData* force = IsGameObjectValid(record) ? record->GetForce() : nullptr;
    if (!IsGameObjectValid(force))
        return -1;
    *hovered = force->GetMainForceIndex();
    const int row = RowOf(force);
    return row >= 0 && !IsRowDisabled(row) ? row : -1;
}

BOOL SmallMap::OnMouseMove(POINT point, BOOL buttonHeld)
{
    return OnMouseMove(point.x, point.y, buttonHeld != FALSE) ? TRUE : FALSE;
}

// Returns true when the current row has changed, not when just the label has. In mode 2 it still
// updates the label but returns false for lack of rows.
bool SmallMap::OnMouseMove(int x, int y, bool buttonHeld)
{
    if (!m_shown || !m_window)
        return false;
    int hovered = -1;
    const int row = HitTest(x, y, &hovered);
    // The label is rebuilt when the place changes, so it stays put while the pointer moves within
    // one place.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Lock();
        if (m_hovered < 0)
            ShowObject(m_hoverLabel, false);
        else
            ShowHoverLabel(x, y);
        Unlock();
    }
    if (!m_rows || row == m_currentRow)
        return false;
    m_currentRow = row;
    m_rows->SetFlags(row, kRowCurrent, kRowFlagsSet);
    Lock();
    UpdateStates(buttonHeld);
    Unlock();
    return true;
}

// A press just shows the pressed look; the release toggles the selection. The result is 1 solely
// when a release selects a row under a limit of one, which lets the caller treat the choice as
// complete.
int SmallMap::OnClick(int x, int y, bool press)
{
    if (!m_shown || !m_rows || !m_window)
        return 0;
    int hovered = -1;
    const int row = HitTest(x, y, &hovered);
    if (row < 0)
        return 0;
    int result = 0;
    if (!press) {
        if (m_rows->GetFlags(row) & kRowSelected) {
            m_rows->SetFlags(row, kRowSelected, kRowFlagsClear);
            // A selection has been given up, so the rows that were blocked at the limit become
            // available again.
            for (int r = 0; r < m_rows->Count(); ++r)
                m_rows->SetFlags(r, kRowDisabled, kRowFlagsClear);
        } else {
            // At the limit the click is dropped before the current row or any state changes.
            if (m_rows->GetCounter(1) >= m_maximumSelection)
                return 0;
            m_rows->SetFlags(row, kRowSelected, kRowFlagsSet);
            if (m_maximumSelection == 1)
                result = 1;
            else if (m_rows->GetCounter(1) >= m_maximumSelection)
                for (int r = 0; r < m_rows->Count(); ++r)
                    if (!(m_rows->GetFlags(r) & kRowSelected))
                        m_rows->SetFlags(r, kRowDisabled, kRowFlagsSet);
        }
    }
    m_currentRow = row;
    m_rows->SetFlags(row, kRowCurrent, kRowFlagsSet);
    Lock();
    UpdateStates(press);
    ShowRings();
    Unlock();
    return result;
}

// Brackets a group of changes so that the window can treat them as one update. Each call needs its
// Unlock on the same path, so avoid returning early between the two.
void SmallMap::Lock()
{
    if (m_window)
        m_window->LockUpdate();
}

void SmallMap::Unlock()
{
    if (m_window)
        m_window->UnlockUpdate();
}

IPanelSmallMap* CreateSmallMapForMainScreen(CVornDlg& window, int x, int y, LONG depth, CSquareData* focus,
    BOOL largeFrame, BOOL shown, BOOL unitsShown, BOOL layerShown, BOOL citiesShown)
{
    // The map is allocated here and handed to the caller through its interface, while the objects
    // it creates sit in the window's list.
    auto* map = new OverviewSmallMap;
    map->CreateForMainScreen(&window, x, y, depth, focus, largeFrame != FALSE, shown != FALSE, unitsShown != FALSE,
        layerShown != FALSE, citiesShown != FALSE);
    return map;
}

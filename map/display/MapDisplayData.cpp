/*
 * Keeps the main map's own copy of the facilities and units, so that drawing need not read the
 * world records for position, strength, names and figures. A capture function reads a world record
 * into a snapshot; Apply stores the snapshot in a display record, and Compare tells as a bit mask
 * what would change, without storing anything. The table holds one slot per facility and per unit
 * and refreshes them in one pass. A unit also has a target position: while it differs from the
 * current one, positions are interpolated by the shared move phase, until the move is committed.
 * Three replaceable interfaces supply the phase, unit tests and layout tables, and the code has a
 * fallback for each being null.
 */
#include "map/display/MapDisplayData.h"

#include <cstring>

#include "map/ground/MapGrid.h"
#include "ui/message/BoundedText.h"
#include "world/lists/TypedLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CVornMapData, CObject)
IMPLEMENT_DYNAMIC(CVornMapBuildingData, CVornMapData)
IMPLEMENT_DYNAMIC(CVornMapUnitData, CVornMapData)

namespace {

// None of the three is owned or deleted here, so an installed object must stay alive until it is
// replaced. Without them units stand at their start position, the emblem is -1 and unit anchors
// and part depths are not available.
IMapMovePhase* g_movePhase = nullptr;
IUnitDisplayTests* g_unitTests = nullptr;
IMapLayoutTables* g_layoutTables = nullptr;

// The field size is deduced from the array, so it cannot disagree with the field; a null text is
// stored as an empty one.
template <size_t N> void CopyText(char (&field)[N], const char* text)
{
    CopyBoundedText(field, N, text ? text : "");
}

// The comparison ends at the terminator or after N characters, so leftover bytes behind a shorter
// text do not count as a difference.
template <size_t N> bool SameText(const char (&a)[N], const char (&b)[N])
{
    return std::strncmp(a, b, N) == 0;
}

void CaptureLeader(CMapObjectData& object, MapDisplayCommon& s)
{
    const CPersonData* leader = object.GetLeader();
    CopyText(s.familyName, leader ? leader->GetFamilyName() : "");
    CopyText(s.givenName, leader ? leader->GetGivenName() : "");
}

int ColourOf(const CGameData& record)
{
    const CForceData* force = record.GetForce();
    // 50 is the colour of a record without a valid force.
    return force && force->IsValid() ? force->GetColor() : 50;
}

// Builds the complete flag set that Apply stores over the old one, so candidate and dimmed marks
// set through SetFlags do not survive a refresh.
DWORD DisplayFlagsOf(CMapObjectData& object)
{
    // Under the tool's fog an enemy unit out of sight is not drawn.
    DWORD flags = object.GetKind() != kGameDataUnit || HardIsSeenByPlayer(&object) ? DWORD {kDisplayShown} : DWORD {0};
    if (object.IsEngaged())
        flags |= kDisplayBusy;
    if (object.IsPlayerForce())
        flags |= kDisplayPlayerForce;
    return flags;
}

POINT ProjectedMapPoint(LONG x, LONG y)
{
    POINT p {x, y};
    MapPointToMapPicture(p);
    return p;
}

} // namespace

// Hands back the previous source so that a caller can put it back later; the two setters below
// work the same way.
IMapMovePhase* SetMapMovePhase(IMapMovePhase* source)
{
    IMapMovePhase* old = g_movePhase;
    g_movePhase = source;
    return old;
}

IUnitDisplayTests* SetUnitDisplayTests(IUnitDisplayTests* tests)
{
    IUnitDisplayTests* old = g_unitTests;
    g_unitTests = tests;
    return old;
}

IMapLayoutTables* SetMapLayoutTables(IMapLayoutTables* tables)
{
    IMapLayoutTables* old = g_layoutTables;
    g_layoutTables = tables;
    return old;
}

// Packs the display kind into the high word and the index within that kind into the low word. Unit
// ids are counted from the first unit, so the result agrees with GetTypedId of the unit's record,
// which stores the unit index.
DWORD GetDisplayTypedId(int mapObjectId)
{
    if (mapObjectId < kDisplayBuildingCount)
        return (static_cast<DWORD>(kDisplayKindBuilding) << 16) | (static_cast<DWORD>(mapObjectId) & 0xFFFF);
    return (static_cast<DWORD>(kDisplayKindUnit) << 16)
        | (static_cast<DWORD>(mapObjectId - kDisplayBuildingCount) & 0xFFFF);
}

int GetElevationLift(int px, int py)
{
    const CSquarePos s = MapPixelToSquare(px, py);
    const CSquareData* square = GetMapSquare(s.x, s.y);
    if (!square || !square->IsValid())
        return 0;
    // Height 1 is the ground level with no lift; height 3 lifts by 20 pixels. A point off the map
    // or on an invalid square is not lifted.
    return (square->GetHeight() - 1) * 10;
}

// Lifting means a smaller y. The height is looked up at the unlifted point, so pass a ground
// position and lift it only once.
POINT RaiseByGround(POINT point)
{
    return POINT {point.x, point.y - GetElevationLift(point.x, point.y)};
}

POINT InterpolatePoint(POINT from, POINT to, int k, int n)
{
    if (k < 0)
        return from;
    // Returning here also keeps the division below to a positive n, since k is at least 0 by now.
    if (k >= n)
        return to;
    // Multiplying before dividing keeps the fraction: from 100 to 130 at step 3 of 10 gives 109.
    return POINT {from.x + (to.x - from.x) * k / n, from.y + (to.y - from.y) * k / n};
}

int GetDisplayLayer(int value)
{
    switch (value) {
    case 16:
    case 17:
        return 0;
    case 18:
        return 1;
    case 19:
        return 2;
    default:
        return -1;
    }
}

// --- facility pictures -------------------------------------------------------------

int GetBuildingDamageLevel(int index, int durability)
{
    const CFixedBuildingData* kind = GetFixedBuildingByIndex(index);
    // Without a record the maximum is 0, so all thresholds are 0 and any durability from 0 up gets
    // the highest level.
    const int max = kind ? kind->GetMaxDurability() : 0;
    const int type = kind ? kind->GetFacilityType() : CFixedBuildingData::FacilityTypeOfKind(index);
    // These types skip the 40 % step. The number of levels must fit the room that kFrameBase
    // leaves for the kind, or the frame would run into the next kind's pictures.
    const bool threeLevels = type == 1 || type == 3 || type == 5 || type == 7;
    if (durability < max * 20 / 100)
        return 0;
    if (threeLevels)
        return durability < max * 60 / 100 ? 1 : 2;
    if (durability < max * 40 / 100)
        return 1;
    // With a maximum of 500 the four levels begin at 0, 100, 200 and 300; a three-level type has
    // its steps at 100 and 300.
    return durability < max * 60 / 100 ? 2 : 3;
}

namespace {
// First frame of each kind. The gap to the next entry is the kind's frame count: 15 for kind 0
// (three variants of five), 4 for kind 1 (construction and three levels). The last kind starts at
// 86 and takes five, which makes 91 in all.
constexpr int kFrameBase[17] = {0, 15, 19, 24, 29, 34, 39, 43, 48, 53, 58, 62, 66, 71, 76, 81, 86};

int CityVariant(int cityValueC)
{
    return cityValueC == 1 ? 2 : cityValueC == 2 ? 0 : 1;
}
} // namespace

int GetBuildingFrame(int index, BOOL underConstruction, int durability, int cityValueC)
{
    if (index < 0 || index > 16)
        return -1;
    // Construction is settled before the variant, so kind 0 has the same construction frame
    // whatever its city value.
    if (underConstruction)
        return kFrameBase[index];
    // The 1 steps over the construction frame. Kind 0 at level 3 with city value 1 gives 0 + 3 + 1
    // + 10 = 14, the last frame before kind 1.
    int frame = kFrameBase[index] + GetBuildingDamageLevel(index, durability) + 1;
    if (index == 0)
        frame += 5 * CityVariant(cityValueC);
    return frame;
}

int GetBuildingSmallFrame(int index, int cityValueC)
{
    if (index < 0 || index > 16)
        return -1;
    // Kind 0 takes the small frames 0 to 2 for its variants, so the others move up by two: kind 1
    // is 3 and kind 16 is 18.
    return index == 0 ? CityVariant(cityValueC) : index + 2;
}

int GetSizeClass(int a, int b)
{
    const int m = a > b ? a : b;
    // The larger value alone decides: 300 is still class 0, 301 to 600 is class 1, 601 and more
    // class 2.
    return m < 301 ? 0 : m < 601 ? 1 : 2;
}

// --- snapshots ---------------------------------------------------------------------

int GetFormationFigureKind(int formation)
{
    static constexpr int kKinds[28]
        = {0, 0, 0, 0, 0, 0, 0, 0, 14, 12, 13, 10, 0, 0, 0, 4, 7, 6, 1, 2, 16, 17, 18, 19, 16, 16, 17, 0};
    // Land and water formations share this table; a formation outside it counts as kind 0, which
    // may still be recoloured in GetUnitFigureKinds.
    return formation >= 0 && formation < 28 ? kKinds[formation] : 0;
}

// Group 0 gets the unit's main figure and groups 1 to 4 depend on it; -1 marks a group without a
// figure.
void GetUnitFigureKinds(CUnitData& unit, int kinds[5])
{
    if (unit.IsOnWaterSquare()) {
        // Without the unit tests a unit on water is not taken for a ship and gets figure 16.
        const bool ship = g_unitTests && g_unitTests->IsShipUnit(unit);
        kinds[0] = ship ? GetFormationFigureKind(unit.GetWaterFormationIndex()) : 16;
        for (int g = 1; g < 5; ++g)
            kinds[g] = -1;
    } else {
        kinds[0] = GetFormationFigureKind(unit.GetFormationIndex());
        const bool single = g_unitTests && g_unitTests->IsSingleFigure(unit);
        // A single-figure unit keeps its special figure in group 0 and has plain ones around it.
        for (int g = 1; g < 5; ++g)
            kinds[g] = single ? 0 : kinds[0];
    }
    // Runs last so that it covers both branches. Only the plain figure 0 has a variant for these
    // colours; special figures and empty groups stay as they are.
    const CForceData* force = unit.GetForce();
    if (force && force->IsValid() && IsEmblemVariantColor(force->GetColor()))
        for (int g = 0; g < 5; ++g)
            if (kinds[g] == 0)
                kinds[g] = 3;
}

int CaptureBuildingSnapshot(CChiikiBuildingData* facility, MapBuildingSnapshot& s)
{
    // The fixed building is tested here because it is dereferenced below. On a return of 0 the
    // snapshot is untouched.
    if (!facility || !facility->IsValid() || !facility->GetFixedBuilding() || !facility->GetFixedBuilding()->IsValid())
        return 0;
    CUnitData& garrison = facility->GetGarrison();
    // A reused snapshot would otherwise keep the city values of an earlier facility, as they are
    // written only for cities.
    s = MapBuildingSnapshot {};
    s.object = facility->GetId();
    const POINT square = facility->GetSquarePosition();
    const POINT centre = MapSquareCenterToPixel(square.x, square.y);
    s.x = centre.x;
    s.y = centre.y;
    // The number the player may see, which need not be the real one.
    s.troops = HardTroopsShownToPlayer(facility);
    s.percentage = facility->GetMorale();
    s.colour = ColourOf(*facility);
    s.emblem = g_unitTests ? g_unitTests->GetLeaderMapValue(garrison) : -1;
    s.durability = static_cast<WORD>(facility->GetDurability());
    s.maxDurability = static_cast<WORD>(facility->GetMaxDurability());
    if (auto* city = DynamicDowncast<CCityData>(facility)) {
        s.cityValueA = city->GetAgriculture();
        s.cityValueB = city->GetCommerce();
        s.cityValueC = city->GetReservedValue();
    }
    s.underConstruction = facility->IsUnderConstruction() ? TRUE : FALSE;
    s.flags = DisplayFlagsOf(*facility);
    s.fixedBuilding = facility->GetFixedBuilding()->GetIndex();
    CopyText(s.facilityName, facility->GetName());
    CaptureLeader(*facility, s);
    // The state is that of the garrison unit, while the strength and morale are asked of the
    // facility.
    s.state = garrison.GetState();
    s.value = facility->GetParam(34);
    CPersonList persons;
    s.officers = facility->GetMembers(persons);
    CString label;
    facility->GetParamText(24, label);
    CopyText(s.label, label);
    facility->GetSquareRect(s.rect);
    return 1;
}

int CaptureUnitSnapshot(CUnitData* unit, MapUnitSnapshot& s)
{
    // A garrison is shown through its facility's record and never gets a unit record of its own.
    if (!unit || !unit->IsValid() || unit->IsGarrison())
        return 0;
    s = MapUnitSnapshot {};
    // Units are numbered by their index, unlike facilities, which store their id; GetWorldObject
    // relies on this.
    s.object = unit->GetIndex();
    const RECT& r = unit->GetMapRect();
    // The centre on the map picture: x is the mean of two opposite projected corners, y the mean
    // of the other two.
    s.x = (ProjectedMapPoint(r.left, r.bottom).x + ProjectedMapPoint(r.right, r.top).x) / 2;
    s.y = (ProjectedMapPoint(r.left, r.top).y + ProjectedMapPoint(r.right, r.bottom).y) / 2;
    // Measured in map units before projection; a rectangle 20 wide gives 16.
    s.width = static_cast<int>(r.right - r.left) - 4;
    s.troops = HardTroopsShownToPlayer(unit);
    s.percentage = unit->GetMorale();
    s.colour = ColourOf(*unit);
    s.emblem = g_unitTests ? g_unitTests->GetLeaderMapValue(*unit) : -1;
    s.facing = unit->GetFacing();
    s.formation = unit->GetFormationIndex();
    if (g_unitTests && g_unitTests->IsLinkedUnit(*unit))
        s.unitFlags |= 0x01;
    if (unit->TestFlags(0x100000))
        s.unitFlags |= 0x02;
    if (unit->TestFlags(0x200000))
        s.unitFlags |= 0x04;
    // Bit 0x10 only refines bit 0x08, telling that the order's target is a city; GetLoopingEffect
    // picks its effect by it.
    if (unit->TestFlags(0x80000)) {
        s.unitFlags |= 0x08;
        const CChiikiBuildingData* target = unit->GetOrderObjectFacility();
        if (target && target->IsValid() && target->IsCityFacility())
            s.unitFlags |= 0x10;
    }
    s.flags = DisplayFlagsOf(*unit);
    // Any mark other than 1 counts as 0, and the whole unit shares the one result.
    const int mark = g_unitTests && g_unitTests->GetStandMark(*unit) == 1 ? 1 : 0;
    for (int& m : s.groupMarks)
        m = mark;
    GetUnitFigureKinds(*unit, s.figureKinds);
    CaptureLeader(*unit, s);
    s.state = unit->GetState();
    s.value = unit->GetParam(29);
    CString text;
    unit->GetParamText(33, text);
    CopyText(s.label, text);
    text.Empty();
    unit->GetParamText(26, text);
    CopyText(s.caption, text);
    return 1;
}

// --- the base record -----------------------------------------------------------

void CVornMapData::Clear()
{
    // Object 0 also passes the range test of a facility record, so a cleared record is known by
    // its missing shown flag and not by its number.
    m_object = 0;
    m_x = m_y = 0;
    m_troops = m_percentage = m_colour = m_emblem = 0;
    m_flags = 0;
    std::memset(m_familyName, 0, sizeof m_familyName);
    std::memset(m_givenName, 0, sizeof m_givenName);
    m_state = 5;
    m_value = 0;
    std::memset(m_label, 0, sizeof m_label);
}

POINT CVornMapData::GetPos() const
{
    return POINT {m_x, m_y};
}

POINT CVornMapData::GetPixelPos() const
{
    return RaiseByGround(POINT {m_x, m_y});
}

// Appends to the text, so the caller must pass an empty one to get the name alone.
void CVornMapData::GetNameText(CString& text) const
{
    text += m_familyName;
    text += m_givenName;
}

int CVornMapData::GetAnchor(POINT& point, int& depth, int) const
{
    // The position call is virtual, so the anchor of a moving unit moves along with it.
    point = GetPixelPos();
    depth = 0;
    return 1;
}

DWORD CVornMapData::GetTypedId() const
{
    // Masking keeps a negative or large number from spilling into the kind in the high word.
    return (static_cast<DWORD>(GetKind()) << 16) | (static_cast<DWORD>(m_object) & 0xFFFF);
}

void CVornMapData::Set(int object, int x, int y, int troops, int percentage, int colour, int emblem, DWORD flags,
    const char* familyName, const char* givenName, int state, int value, const char* label)
{
    m_object = object;
    m_x = x;
    m_y = y;
    m_troops = troops;
    m_percentage = percentage;
    m_colour = colour;
    m_emblem = emblem;
    m_flags = flags;
    CopyText(m_familyName, familyName);
    CopyText(m_givenName, givenName);
    m_state = state;
    m_value = value;
    CopyText(m_label, label);
}

void CVornMapData::ApplyCommon(const MapDisplayCommon& s)
{
    Set(s.object, s.x, s.y, s.troops, s.percentage, s.colour, s.emblem, s.flags, s.familyName, s.givenName, s.state,
        s.value, s.label);
}

DWORD CVornMapData::SetFlags(DWORD bits, BOOL on)
{
    if (on)
        m_flags |= bits;
    else
        m_flags &= ~bits;
    return m_flags;
}

int CVornMapData::GetEffectiveState() const
{
    // A busy record in state 1 counts as state 2; the stored state is left alone, and Compare
    // works on the stored one.
    return m_state == 1 && (m_flags & kDisplayBusy) ? 2 : m_state;
}

int CVornMapData::GetStatePicture() const
{
    // The table starts at state -1, hence the shift by one: state 3 reads entry 4 and gets picture
    // 0, state 7 gets picture 4.
    static constexpr int kPictures[10] = {-1, -1, -1, -1, 0, 1, 2, 3, 4, 0};
    // States outside the table have no picture.
    return m_state >= -1 && m_state <= 8 ? kPictures[m_state + 1] : -1;
}

int CVornMapData::GetPhase() const
{
    // Adding the object number keeps records with equal percentages from sharing the same phase.
    return m_percentage + GetGameProgress().GetMonth() + m_object;
}

POINT CVornMapData::GetAnchorPoint(int argument) const
{
    POINT p {0, 0};
    int depth = 0;
    // A record that has no anchor falls back to its lifted position, so the pole and flag points
    // below can always be computed.
    return GetAnchor(p, depth, argument) ? p : GetPixelPos();
}

POINT CVornMapData::GetPolePoint() const
{
    const POINT p = GetAnchorPoint(0);
    return POINT {p.x + 31, p.y + 8};
}

POINT CVornMapData::GetFlagCentre() const
{
    const POINT p = GetAnchorPoint(0);
    return POINT {p.x + 34, p.y + 26};
}

// --- building records -----------------------------------------------------------

void CVornMapBuildingData::Clear()
{
    CVornMapData::Clear();
    m_buildingFlags = 0;
    m_durability = m_maxDurability = 0;
    m_cityValueA = m_cityValueB = m_cityValueC = 0;
    // Makes GetFrame return -1, so a cleared record has no picture.
    m_fixedBuilding = -1;
    std::memset(m_facilityName, 0, sizeof m_facilityName);
    m_rect = RECT {0, 0, 0, 0};
    m_officers = 0;
}

CGameData* CVornMapBuildingData::GetWorldObject() const
{
    if (m_object < 0 || m_object >= kDisplayBuildingCount)
        return nullptr;
    // A record of another type gives null as well, so callers have one case to test.
    return DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(m_object));
}

void CVornMapBuildingData::GetNameText(CString& text) const
{
    text += m_facilityName;
}

void CVornMapBuildingData::Update(CChiikiBuildingData* facility)
{
    MapBuildingSnapshot s;
    // If the capture fails the old contents stay; a caller that wants the slot emptied must call
    // Clear, as RefreshAll does.
    if (CaptureBuildingSnapshot(facility, s))
        Apply(s);
}

void CVornMapBuildingData::Apply(const MapBuildingSnapshot& s)
{
    ApplyCommon(s);
    m_buildingFlags = s.underConstruction ? 1 : 0;
    m_durability = s.durability;
    m_maxDurability = s.maxDurability;
    m_cityValueA = s.cityValueA;
    m_cityValueB = s.cityValueB;
    m_cityValueC = s.cityValueC;
    m_fixedBuilding = s.fixedBuilding;
    CopyText(m_facilityName, s.facilityName);
    m_rect = s.rect;
    m_officers = s.officers;
}

// Each bit stands for one group of fields and several can be set together; 0 means that none of
// the compared fields differ. The label, the value, the officer count and the first two city
// values are not compared.
DWORD CVornMapBuildingData::Compare(const MapBuildingSnapshot& s) const
{
    DWORD mask = 0;
    // The frame is worked out for the snapshot as well, so a loss of durability matters to the
    // picture only when it crosses a level. With four levels and a maximum of 500, a drop from 310
    // to 290 sets both 0x01 and 0x10; a drop from 400 to 390 sets 0x10 alone.
    const int frame = GetBuildingFrame(s.fixedBuilding, s.underConstruction, s.durability, s.cityValueC);
    if (s.object != m_object || frame != GetFrame() || s.fixedBuilding != m_fixedBuilding
        || std::memcmp(&s.rect, &m_rect, sizeof m_rect) != 0)
        mask |= 0x01;
    if (s.x != m_x || s.y != m_y)
        mask |= 0x02;
    if (s.troops != m_troops)
        mask |= 0x04;
    if (s.percentage != m_percentage)
        mask |= 0x08;
    if (s.durability != m_durability || s.maxDurability != m_maxDurability)
        mask |= 0x10;
    if (s.colour != m_colour || s.emblem != m_emblem)
        mask |= 0x20;
    // Of the display flags only the busy bit is compared; candidate and dimmed marks would
    // otherwise report a change each time.
    if ((s.flags ^ m_flags) & kDisplayBusy)
        mask |= 0x40;
    if ((s.underConstruction ? 1u : 0u) != (m_buildingFlags & 1))
        mask |= 0x80;
    if (!SameText(s.facilityName, m_facilityName) || !SameText(s.familyName, m_familyName)
        || !SameText(s.givenName, m_givenName))
        mask |= 0x100;
    if (s.state != m_state)
        mask |= 0x200;
    return mask;
}

int CVornMapBuildingData::GetFrame() const
{
    return GetBuildingFrame(m_fixedBuilding, (m_buildingFlags & 1) ? TRUE : FALSE, m_durability, m_cityValueC);
}

int CVornMapBuildingData::GetMaxPartDepth() const
{
    int smallest = 0, largest = 0;
    if (!g_layoutTables || !g_layoutTables->GetFacilityPartDepths(GetFrame(), smallest, largest))
        return 0;
    // Never below 0, the depth of the facility itself; an unknown frame or missing layout tables
    // also give 0. The smallest depth below is limited the other way.
    return largest > 0 ? largest : 0;
}

int CVornMapBuildingData::GetMinPartDepth() const
{
    int smallest = 0, largest = 0;
    if (!g_layoutTables || !g_layoutTables->GetFacilityPartDepths(GetFrame(), smallest, largest))
        return 0;
    return smallest < 0 ? smallest : 0;
}

int CVornMapBuildingData::GetDamageLevel() const
{
    return GetBuildingDamageLevel(m_fixedBuilding, m_durability);
}

int CVornMapBuildingData::GetSizeClass() const
{
    // The scope operator is needed because the member hides the free function of the same name.
    return ::GetSizeClass(m_cityValueA, m_cityValueB);
}

void CVornMapBuildingData::GetKindText(CString& text) const
{
    GetNameText(text);
    int word = -1;
    switch (m_fixedBuilding) {
    case 1:
        word = 1;
        break;
    case 6:
        word = 3;
        break;
    case 7:
        word = 4;
        break;
    case 8:
        word = 5;
        break;
    case 9:
        word = 6;
        break;
    case 10:
    case 11:
        word = 7;
        break;
    case 12:
    case 13:
        word = 8;
        break;
    case 14:
    case 15:
        word = 9;
        break;
    case 16:
        word = 10;
        break;
    // Kinds 0 and 2 to 5 come here and keep the bare name, with no type word after it.
    default:
        break;
    }
    if (word >= 0)
        text += GetFacilityTypeName(word);
}

int CVornMapBuildingData::GetEffectKind() const
{
    return m_fixedBuilding >= 10 && m_fixedBuilding <= 16 ? 22 : 21;
}

BOOL CVornMapBuildingData::IsWardCity() const
{
    // The cast holds because GetWorldObject returns either null or a facility of this class.
    auto* facility = static_cast<CChiikiBuildingData*>(GetWorldObject());
    return facility && facility->IsValid() ? facility->HoldsEmperor() : FALSE;
}

BOOL CVornMapBuildingData::IsMerchantCity() const
{
    auto* city = DynamicDowncast<CCityData>(GetWorldObject());
    return city && city->IsValid() && (city->GetCityFlags() & 1) ? TRUE : FALSE;
}

int CVornMapBuildingData::GetTrainingKind() const
{
    // The position in this list is the result and the entry is the city's index: city 42 gives
    // kind 3, a city not listed gives -1.
    static constexpr int kTrainingCities[9] = {3, 20, 0, 42, 25, 36, 14, 8, 17};
    auto* facility = static_cast<CChiikiBuildingData*>(GetWorldObject());
    if (!facility || !facility->IsValid() || !facility->IsCity())
        return -1;
    for (int kind = 0; kind < 9; ++kind)
        if (kTrainingCities[kind] == facility->GetIndex())
            return kind;
    return -1;
}

// --- unit records ------------------------------------------------------------

void CVornMapUnitData::Clear()
{
    CVornMapData::Clear();
    m_unitFlags = 0;
    m_width = m_facing = m_formation = 0;
    // Kind -1 also makes GetAnchor fail for the cleared record.
    for (int g = 0; g < 5; ++g)
        m_groupMarks[g] = m_figureKinds[g] = -1;
    std::memset(m_caption, 0, sizeof m_caption);
    m_targetX = m_targetY = 0;
}

// A move exists only as a difference between position and target, so no separate flag has to be
// kept. A hidden or busy unit does not move even if the two differ.
bool CVornMapUnitData::IsMoving() const
{
    return (m_flags & kDisplayShown) && !(m_flags & kDisplayBusy) && (m_x != m_targetX || m_y != m_targetY);
}

POINT CVornMapUnitData::GetPos() const
{
    if (!IsMoving() || !g_movePhase)
        return CVornMapData::GetPos();
    // The phase counts in tenths of the way: at phase 4 a unit going from x 100 to 150 stands at
    // 120.
    return InterpolatePoint(POINT {m_x, m_y}, POINT {m_targetX, m_targetY}, g_movePhase->GetMovePhase(), 10);
}

POINT CVornMapUnitData::GetPixelPos() const
{
    if (!IsMoving() || !g_movePhase)
        return CVornMapData::GetPixelPos();
    // Both ends are lifted first and the way between them is interpolated. Lifting the
    // interpolated point instead would make the unit jump where the ground height changes between
    // squares.
    return InterpolatePoint(RaiseByGround(POINT {m_x, m_y}), GetTargetPixelPos(), g_movePhase->GetMovePhase(), 10);
}

CGameData* CVornMapUnitData::GetWorldObject() const
{
    return GetUnitByIndex(m_object);
}

void CVornMapUnitData::GetNameText(CString& text) const
{
    CVornMapData::GetNameText(text);
    // A unit is named after its leader, with this suffix for a troop.
    text += "隊";
}

int CVornMapUnitData::GetAnchor(POINT& point, int& depth, int argument) const
{
    // Fills point and depth with the plain position first, so they hold usable values even when 0
    // is returned below.
    CVornMapData::GetAnchor(point, depth, argument);
    const int kind = m_figureKinds[0];
    if (kind < 0 || kind >= 20 || m_facing < 0 || m_facing > 7 || !g_layoutTables)
        return 0;
    // Works on copies, so the point changes only when the table has an anchor for this figure and
    // facing.
    int x = point.x, y = point.y;
    if (!g_layoutTables->GetUnitFlagAnchor(x, y, depth, kind, m_facing, argument))
        return 0;
    point = POINT {x, y};
    return 1;
}

void CVornMapUnitData::Update(CUnitData* unit)
{
    MapUnitSnapshot s;
    if (CaptureUnitSnapshot(unit, s))
        Apply(s);
}

void CVornMapUnitData::Apply(const MapUnitSnapshot& s)
{
    ApplyCommon(s);
    m_width = s.width;
    m_facing = s.facing;
    m_formation = s.formation;
    m_unitFlags = s.unitFlags;
    std::memcpy(m_groupMarks, s.groupMarks, sizeof m_groupMarks);
    std::memcpy(m_figureKinds, s.figureKinds, sizeof m_figureKinds);
    CopyText(m_caption, s.caption);
    // A new snapshot ends any move under way: with target and position equal, the unit stands
    // still.
    m_targetX = m_x;
    m_targetY = m_y;
}

// Works like the facility comparison, but with its own bit meanings, so the two masks must not be
// mixed. Unit flags 0x02, 0x04 and 0x10 are not compared.
DWORD CVornMapUnitData::Compare(const MapUnitSnapshot& s) const
{
    DWORD mask = 0;
    // Growth and loss of width are reported apart: growth here together with a change of object,
    // loss as 0x04.
    if (s.object != m_object || s.width > m_width)
        mask |= 0x01;
    if (s.x != m_x || s.y != m_y)
        mask |= 0x02;
    if (s.width < m_width)
        mask |= 0x04;
    if (s.troops != m_troops)
        mask |= 0x08;
    if (s.percentage != m_percentage)
        mask |= 0x10;
    if (s.colour != m_colour || s.emblem != m_emblem)
        mask |= 0x20;
    if (s.facing != m_facing)
        mask |= 0x40;
    if (s.formation != m_formation)
        mask |= 0x80;
    if ((s.flags ^ m_flags) & kDisplayBusy)
        mask |= 0x100;
    if ((s.unitFlags ^ m_unitFlags) & 0x01)
        mask |= 0x200;
    if ((s.unitFlags ^ m_unitFlags) & 0x08)
        mask |= 0x4000;
    if (std::memcmp(s.groupMarks, m_groupMarks, sizeof m_groupMarks) != 0)
        mask |= 0x400;
    if (std::memcmp(s.figureKinds, m_figureKinds, sizeof m_figureKinds) != 0)
        mask |= 0x800;
    if (!SameText(s.familyName, m_familyName) || !SameText(s.givenName, m_givenName))
        mask |= 0x1000;
    if (s.state != m_state)
        mask |= 0x2000;
    return mask;
}

// Returns 1 if at least one group or the width differed, 0 if the record already held these
// values.
int CVornMapUnitData::SetFigureGroups(const int kinds[5], int width)
{
    int changed = 0;
    for (int g = 0; g < 5; ++g)
        if (m_figureKinds[g] != kinds[g]) {
            m_figureKinds[g] = kinds[g];
            changed = 1;
        }
    if (m_width != width) {
        m_width = width;
        changed = 1;
    }
    return changed;
}

int CVornMapUnitData::FaceToward(POINT point)
{
    // Seen from the stored position, not from the interpolated one of a unit on the move.
    m_facing = GetFacing(POINT {m_x, m_y}, point);
    return m_facing;
}

int CVornMapUnitData::GetLoopingEffect() const
{
    // The effective state is used, so a busy unit in state 1 counts as state 2 and has no looping
    // effect.
    if (!(m_unitFlags & 0x08) || GetEffectiveState() != 1)
        return -1;
    return (m_unitFlags & 0x10) ? 22 : 21;
}

void CVornMapUnitData::SetGroupMark(int value, int group)
{
    // Group -1 addresses the whole unit; other numbers outside 0 to 4 are ignored.
    if (group == -1) {
        for (int& m : m_groupMarks)
            m = value;
    } else if (group >= 0 && group < 5) {
        m_groupMarks[group] = value;
    }
}

POINT CVornMapUnitData::GetTargetPixelPos() const
{
    return RaiseByGround(POINT {m_targetX, m_targetY});
}

// --- the table ---------------------------------------------------------------

CVornMapData* CVornMapDisplayTable::GetSlotByMapId(int mapObjectId)
{
    // The same split of ids as in GetDisplayTypedId. The id must lie within the two arrays.
    if (mapObjectId < kDisplayBuildingCount)
        return &m_buildings[mapObjectId];
    return &m_units[mapObjectId - kDisplayBuildingCount];
}

void CVornMapDisplayTable::RefreshAll()
{
    for (int id = 0; id < kDisplayBuildingCount; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        // Slots without a facility are cleared here, because Update alone would leave their old
        // contents in place.
        if (facility && facility->GetFixedBuilding() && facility->GetFixedBuilding()->IsValid())
            m_buildings[id].Update(facility);
        else
            m_buildings[id].Clear();
    }
    for (int i = 0; i < kDisplayUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        // Beyond what the capture asks for, the unit must be out on a field order; otherwise its
        // slot is emptied and it vanishes from the map.
        if (unit && unit->IsValid() && !unit->IsGarrison() && unit->IsOnFieldOrder())
            m_units[i].Update(unit);
        else
            m_units[i].Clear();
    }
}

// Ends the move phase by making each target the current position. Call it once the movement has
// been shown, since IsMoving is false for every unit afterwards.
void CVornMapDisplayTable::CommitUnitMoves()
{
    for (CVornMapUnitData& unit : m_units) {
        unit.m_x = unit.m_targetX;
        unit.m_y = unit.m_targetY;
    }
}

// Takes back the two marks set while choosing a move; the shown, busy and player bits stay.
void CVornMapDisplayTable::ClearMoveFlags()
{
    for (CVornMapBuildingData& building : m_buildings)
        building.SetFlags(kDisplayCandidate | kDisplayDimmed, FALSE);
    for (CVornMapUnitData& unit : m_units)
        unit.SetFlags(kDisplayCandidate | kDisplayDimmed, FALSE);
}

CVornMapDisplayTable& GetMapDisplayTable()
{
    // Built on the first call and shared by all callers from then on; it is empty of world data
    // until RefreshAll runs.
    static CVornMapDisplayTable table;
    return table;
}

/*
 * Describes one square of the map: its place, its terrain, its walls and marks, and the facility
 * its region belongs to. The place is not stored but worked out from the record index and the map
 * width, so distances, neighbours and rectangles all rest on a correct index. The region facility
 * is kept as a map object id and looked up on each use. LoadFromScenario and WriteToScenario must
 * keep the same field order.
 */
#include "world/records/SquareData.h"

#include <cstdlib>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/EnumTexts.h"
#include "world/records/MapGeometry.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSquareData, CGameData)

CChiikiBuildingData* CSquareData::GetChiikiBuilding() const
{
    // Ids from kMapObjectFirstCity up to, but not including, kMapObjectFirstUnit are accepted;
    // this also turns away the -1 of a square without a facility. The downcast gives null for a
    // record of another class.
    if (m_regionFacility < kMapObjectFirstCity || m_regionFacility >= kMapObjectFirstUnit)
        return nullptr;
    return DynamicDowncast<CChiikiBuildingData>(GetMapRecordById(m_regionFacility));
}

CChiikiBuildingData* CSquareData::GetBuildingAt() const
{
    CChiikiBuildingData* facility = GetChiikiBuilding();
    // The region facility belongs to a whole area, so a square can have one without being built
    // on; the rectangle test below decides that.
    if (!IsGameObjectValid(facility) || facility->IsVacant())
        return nullptr;
    RECT r;
    facility->GetSquareRect(r);
    const POINT p = GetPosition();
    // Right and bottom are exclusive: a facility with left 10 and right 12 covers columns 10 and
    // 11.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom ? facility : nullptr;
}

bool CSquareData::IsOpenSquare() const
{
    return !IsWater() && !IsWalledIn() && !GetBuildingAt();
}

CCityData* CSquareData::GetRegionCity() const
{
    CChiikiBuildingData* facility = GetChiikiBuilding();
    return IsGameObjectValid(facility) ? facility->GetOwningCity() : nullptr;
}

int TerrainKindToClass(int terrainKind)
{
    switch (terrainKind) {
    case 0:
        return kTerrainForest;
    case 2:
    case 4:
    case 7:
        return kTerrainEarth;
    case 6:
        return kTerrainMarsh;
    case 10:
    case 15:
    case 16:
        return kTerrainWater;
    case 11:
        return kTerrainBridge;
    case 1:
    case 13:
    case 14:
        return kTerrainRock;
    case 9:
    case 12:
        return kTerrainShallows;
    // Kinds not listed, such as 3, 5 and 8, count as grass, and so does the -1 of a square loaded
    // without terrain.
    default:
        return kTerrainGrass;
    }
}

void CSquareData::GetXY(POINT& point) const
{
    point = GetPosition();
}

void CSquareData::GetXYValues(int& x, int& y) const
{
    const POINT p = GetPosition();
    x = p.x;
    y = p.y;
}

POINT CSquareData::GetPosition() const
{
    const int width = GetMapWidth();
    const int index = GetIndex();
    // Squares are numbered row by row: on a map 200 wide, index 405 is column 5 of row 2. The
    // width must not be zero.
    return POINT {index % width, index / width};
}

void CSquareData::GetCenterMapPoint(POINT& point) const
{
    point = GetCenterMapPointValue();
}

POINT CSquareData::GetCenterMapPointValue() const
{
    POINT p = GetPosition();
    SquareToMapPoint(p);
    return p;
}

void CSquareData::GetMapRect(RECT& rect) const
{
    const POINT p = GetPosition();
    // A square is 5 map points wide and high: square (3, 2) covers 15..20 across and 10..15 down,
    // and neighbours share their edge values.
    rect = RECT {p.x * 5, p.y * 5, p.x * 5 + 5, p.y * 5 + 5};
}

int CSquareData::GetDistanceTo(const CSquareData* other) const
{
    // Callers must test for -1 before comparing, since it is smaller than any real distance.
    if (!IsGameObjectValid(other))
        return -1;
    return GetMapDistance(GetPosition(), other->GetPosition());
}

int CSquareData::GetMapDistanceTo(const CSquareData* other) const
{
    if (!IsGameObjectValid(other))
        return -1;
    // Measured between the centres in map points, whereas GetDistanceTo measures in squares, so
    // the two results must not be mixed.
    return GetMapDistance(GetCenterMapPointValue(), other->GetCenterMapPointValue());
}

bool CSquareData::IsAdjacentTo(const CSquareData* other) const
{
    if (!IsGameObjectValid(other) || other == this)
        return false;
    const POINT a = GetPosition();
    const POINT b = other->GetPosition();
    const int dx = std::abs(a.x - b.x);
    const int dy = std::abs(a.y - b.y);
    // Diagonal neighbours count too. The last test rules out a different object that stands for
    // the same position.
    return dx <= 1 && dy <= 1 && (dx != 0 || dy != 0);
}

CSquareData* CSquareData::GetNeighbour(int direction, int n) const
{
    POINT p = GetPosition();
    // The step changes p, and a step that would leave the map gives null, so callers at the edge
    // have to expect it.
    if (!StepInsideMap(p, direction, n))
        return nullptr;
    return GetSquareAtXY(p.x, p.y);
}

bool CSquareData::IsNotHigherThan(const CSquareData* other) const
{
    // Equal heights count as not higher; an invalid other square gives false, not true.
    return IsGameObjectValid(other) && m_height <= other->m_height;
}

bool CSquareData::HasWall(int direction) const
{
    // Walls start at bit 1, so direction 0 is mask 0x0002 and direction 7 is mask 0x0100; bit 0 is
    // no wall direction.
    return direction >= 0 && direction <= 7 && (m_flags & (1u << (direction + 1))) != 0;
}

int CSquareData::GetFlagBits(DWORD mask) const
{
    return get_bit_data<WORD>(m_flags, mask);
}

bool CSquareData::HasLowMark(int n) const
{
    return n >= 0 && n <= 3 && (m_marks & (1u << n)) != 0;
}

bool CSquareData::HasHighMark(int n) const
{
    // The high marks use the upper half of the byte: n = 2 tests 0x40 here and 0x04 in HasLowMark.
    return n >= 0 && n <= 3 && (m_marks & (1u << (n + 4))) != 0;
}

BOOL CSquareData::IsValid() const
{
    return GetKind() == kGameDataSquare && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE;
}

void CSquareData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataSquare);
    m_terrain = m_height = m_valueA = m_slope = m_spare = m_connection = 0;
    // Zero could be taken for an id, so "no facility" is -1.
    m_regionFacility = -1;
    m_valueB = m_valueC = 0;
    m_flags = 0;
    m_marks = 0;
}

int CSquareData::GetParam(int paramId)
{
    switch (paramId) {
    case 0:
        return GetIndex();
    case 1:
        return m_terrain;
    case 2:
        return GetTerrainClass();
    case 3:
        return m_height;
    case 4:
        return m_valueA;
    case 5:
        return m_slope;
    case 6:
        return m_connection;
    case 7:
        return m_regionFacility;
    case 8:
        return m_valueB;
    case 9:
        return m_valueC;
    case 10:
        return GetFlagBits(kWallMask);
    case 11:
        return HasAnyWall() ? 1 : 0;
    case 12:
        return m_flags;
    default:
        return 0;
    }
}

BOOL CSquareData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    switch (paramId) {
    case 0: {
        const POINT p = GetPosition();
        // Column and row, padded to three digits: column 7 of row 12 reads "007,012".
        text.Format("%03d,%03d", static_cast<int>(p.x), static_cast<int>(p.y));
        break;
    }
    case 2:
        text = GetTerrainName(GetTerrainClass());
        break;
    case 11:
        text = GetMarkName(GetParam(11));
        break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
        // Shown as raw 32-bit hex, so a missing value of -1 reads 0xffffffff.
        text.Format("0x%08x", static_cast<unsigned>(GetParam(paramId)));
        break;
    default:
        break;
    }
    return text.GetLength();
}

namespace {
int ByteOrNone(BYTE b, int none)
{
    // A byte of 255 marks a missing value; the caller chooses what stands for it.
    return b == 255 ? none : b;
}
} // namespace

void CSquareData::LoadFromScenario(ByteCursor* cursor, int index)
{
    if (!cursor)
        return;
    SetKind(kGameDataSquare);
    SetIndex(index);
    // Read past to keep the cursor in step; the index passed in decides where the square lies.
    ReadUInt16(*cursor); // the stored record number
    m_flags = ReadUInt16(*cursor);
    const WORD region = ReadUInt16(*cursor);
    m_regionFacility = region == 0xFFFF ? -1 : region;
    // This byte and the next keep 255 as an ordinary number, unlike the ones read through
    // ByteOrNone.
    m_valueA = ReadByte(*cursor);
    m_connection = ReadByte(*cursor);
    m_height = ByteOrNone(ReadByte(*cursor), -1);
    m_terrain = ByteOrNone(ReadByte(*cursor), -1);
    m_slope = ByteOrNone(ReadByte(*cursor), -1);
    m_valueB = ByteOrNone(ReadByte(*cursor), -1);
    // Here a missing value becomes 0 and not -1, so a loaded 255 is written back as 0.
    m_valueC = ByteOrNone(ReadByte(*cursor), 0);
    m_marks = ReadByte(*cursor);
    // Not part of the form, so it is reset rather than left over from an earlier load.
    m_spare = 0;
}

void CSquareData::WriteToScenario(ByteCursor* cursor) const
{
    if (!cursor)
        return;
    WriteUInt16(*cursor, static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(*cursor, m_flags);
    // The mask turns -1 into 0xFFFF, which loading reads back as "no facility"; the byte masks
    // below turn -1 into 0xFF in the same way.
    WriteUInt16(*cursor, static_cast<DWORD>(m_regionFacility) & 0xFFFF);
    WriteByte(*cursor, static_cast<DWORD>(m_valueA) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_connection) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_height) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_terrain) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_slope) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_valueB) & 0xFF);
    WriteByte(*cursor, static_cast<DWORD>(m_valueC) & 0xFF);
    WriteByte(*cursor, m_marks);
}

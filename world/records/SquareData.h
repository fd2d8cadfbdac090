// A square of the world map: terrain, height, slopes, walls, the facility
// region it belongs to, and the marks the map drawing and the planners read.
// Squares come only from the scenario and are not part of a save.
#pragma once

#include "platform/win32/Types.h"
#include "world/records/GameData.h"

class ByteCursor;
class CChiikiBuildingData;
class CCityData;

// Terrain classes, from the terrain kind.
enum TerrainClass : int {
    kTerrainForest = 0,
    kTerrainEarth = 1,
    kTerrainGrass = 2,
    kTerrainMarsh = 3,
    kTerrainWater = 4,
    kTerrainBridge = 5,
    kTerrainRock = 6,
    kTerrainShallows = 7,
};
// Kinds outside the table (-1 included) are grass.
int TerrainKindToClass(int terrainKind);

class CSquareData : public CGameData {
    DECLARE_DYNAMIC(CSquareData)
public:
    static constexpr int kFormSize = 14;
    static constexpr WORD kFlagFacilityMark = 0x800;
    static constexpr DWORD kWallMask = 0x1FE;

    CSquareData() = default;

    int GetTerrainKind() const { return m_terrain; }
    int GetHeight() const { return m_height; }
    int GetValueA() const { return m_valueA; }
    int GetSlopeMask() const { return m_slope; }
    int GetConnectionMask() const { return m_connection; }
    int GetRegionFacilityId() const { return m_regionFacility; }
    int GetValueB() const { return m_valueB; }
    int GetValueC() const { return m_valueC; }
    WORD GetFlags() const { return m_flags; }
    void SetFlags(WORD flags) { m_flags = flags; }
    BYTE GetMarkByte() const { return m_marks; }

    int GetTerrainClass() const { return TerrainKindToClass(m_terrain); }
    bool IsWater() const { return GetTerrainClass() == kTerrainWater; }

    // --- the facility region
    // The city or building record of the region facility id 0..249 (valid
    // or not); null for any other id.
    CChiikiBuildingData* GetChiikiBuilding() const;
    // The region facility when it is valid, not vacant and covers this
    // square with its own rectangle; else null.
    CChiikiBuildingData* GetBuildingAt() const;
    // Not water, not walled in and no facility standing here.
    bool IsOpenSquare() const;
    // The owning city of a valid region facility; null without one.
    CCityData* GetRegionCity() const;

    // x = index mod map width, y = index / map width.
    void GetXY(POINT& point) const;
    void GetXYValues(int& x, int& y) const;
    POINT GetPosition() const;
    void GetCenterMapPoint(POINT& point) const;
    POINT GetCenterMapPointValue() const;
    void GetMapRect(RECT& rect) const;

    // -1 when the other square is not valid.
    int GetDistanceTo(const CSquareData* other) const;
    int GetMapDistanceTo(const CSquareData* other) const;
    // One of the eight squares around this one.
    bool IsAdjacentTo(const CSquareData* other) const;
    // The square n steps in direction d, null when that leaves the map.
    CSquareData* GetNeighbour(int direction, int n) const;
    bool IsNotHigherThan(const CSquareData* other) const;

    bool HasWall(int direction) const;
    bool IsWalledIn() const { return GetFlagBits(kWallMask) == 255; }
    bool HasAnyWall() const { return GetFlagBits(kWallMask) != 0; }
    int GetFlagBits(DWORD mask) const;
    bool HasMark12() const { return (m_flags & 0x1000) != 0; }
    bool HasMark13() const { return (m_flags & 0x2000) != 0; }
    bool HasLowMark(int n) const;
    bool HasHighMark(int n) const;

    BOOL IsValid() const override;
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;

    // The 14-byte scenario form; nothing with a null cursor. The index comes
    // from the caller; the stored record number is skipped.
    void LoadFromScenario(ByteCursor* cursor, int index);
    void WriteToScenario(ByteCursor* cursor) const;

private:
    int m_terrain = 0;
    int m_height = 0;
    int m_valueA = 0;
    int m_slope = 0;
    int m_spare = 0;
    int m_connection = 0;
    int m_regionFacility = -1;
    int m_valueB = 0;
    int m_valueC = 0;
    WORD m_flags = 0;
    BYTE m_marks = 0;
};

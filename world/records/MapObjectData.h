// The base of every record that stands on the map: cities and regional
// facilities, and units. It holds the rectangle the object covers, in map
// units (right and bottom exclusive), and the interface through which the
// map view, the commands, the lists and the unit rules treat a facility and
// a unit alike. A facility hands its unit-side operations (troops, morale,
// members, engagement, formation, leader, square) to its own garrison unit.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/records/GameData.h"
#include "world/records/MapGeometry.h"

class ByteCursor;
class CGameDataList;
class CMapObjectList;
class CPersonData;
class CJinkeiData;
class CSquareData;
class CSquareList;
class CUnitData;

class CMapObjectData : public CGameData {
    DECLARE_DYNAMIC(CMapObjectData)
public:
    // Kind 3, 4 or 5, an index, and not dormant.
    BOOL IsValid() const override;
    // Also empties the rectangle.
    void Clear() override;
    // The corps' main force when the corps is valid.
    CForceData* GetForce() const override;

    // --- the map-object interface
    virtual int GetKindName(CString& text);
    virtual int GetDurability() { return 0; }
    virtual int GetAttackPower() { return 0; }
    virtual int GetStrengthValue() { return 0; }
    virtual int GetDefencePower() { return 0; }
    virtual void AddCaptive(CPersonData*) { }
    // The object's unit: a unit itself, a facility its garrison.
    virtual CUnitData* GetUnit() { return nullptr; }
    virtual void LoadState(ByteCursor&, int) { }
    virtual void SaveState(ByteCursor&) { }
    virtual void SyncSquare() { }
    virtual void RefreshMapPictures();
    virtual int GetMembers(CGameDataList&) { return 0; }
    virtual int GetTroops() { return 0; }
    virtual int GetMorale() { return 0; }
    virtual int GetPower(int) { return 0; }
    virtual int GetFightingPower(int) { return 0; }
    virtual BOOL IsEngaged() { return FALSE; }
    virtual void SetEngaged(BOOL) { }
    virtual BOOL IsAttacking() { return FALSE; }
    virtual void SetAttacking(BOOL) { }
    virtual BOOL IsAttacked() { return FALSE; }
    virtual void SetAttacked(BOOL) { }
    virtual BOOL IsWithinReach(CMapObjectData*, int) { return FALSE; }
    virtual CJinkeiData* GetFormation() { return nullptr; }
    virtual int CountMembersOfClass(int) { return 0; }
    virtual BOOL IsOnWaterSquare() { return FALSE; }
    virtual CSquareData* GetSquare() { return nullptr; }
    virtual CPersonData* GetLeader() { return nullptr; }
    virtual void OnTroopsChanged() { }

    // --- kind tests (no validity test)
    bool IsUnit() const { return GetKind() == kGameDataUnit; }
    bool IsFacility() const { return GetKind() == kGameDataBuilding || GetKind() == kGameDataCity; }
    bool IsCity() const { return GetKind() == kGameDataCity; }
    // A valid facility record of type 0..6 (holding a garrison of its own),
    // or of type 7..10 (an obstacle that follows its owning city).
    bool IsGarrisonFacilityObject() const;
    bool IsCityFacilityObject() const;

    // --- position
    const RECT& GetMapRect() const { return m_rect; }
    void SetMapRect(const RECT& rect) { m_rect = rect; }
    void GetCenterPoint(POINT& point) const { point = GetMapPosition(); }
    POINT GetMapPosition() const { return GetRectCenter(m_rect); }
    void GetCenterSquare(POINT& point) const { point = GetSquarePosition(); }
    POINT GetSquarePosition() const
    {
        POINT p = GetMapPosition();
        MapPointToSquare(p);
        return p;
    }
    void GetSquareRect(RECT& rect) const;
    void GetSquareRectCopy(RECT& rect) const { GetSquareRect(rect); }
    // Empties the list, then every covered square row by row; the count.
    int GetCoveredSquares(CSquareList& squares) const;
    void MoveCenterTo(POINT point);
    void MoveCenterToXY(int x, int y) { MoveCenterTo(POINT {x, y}); }
    // MoveCenterTo without the square sync: the rectangle alone, which is
    // answered too (so that a caller goes on from it without reading back
    // what was just stored piecewise). Inline: the loaders place every
    // record, and a call returning the rectangle goes through the stack.
    RECT PlaceCenterAt(POINT point)
    {
        RECT rect = m_rect;
        if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) {
            rect = RECT {point.x, point.y, point.x, point.y};
        } else {
            const LONG w = rect.right - rect.left;
            const LONG h = rect.bottom - rect.top;
            const RECT target {point.x, point.y, point.x + w % 2, point.y + h % 2};
            const LONG dx = (target.right - rect.right - rect.left + target.left) / 2;
            const LONG dy = (target.bottom - rect.bottom - rect.top + target.top) / 2;
            rect.left += dx;
            rect.right += dx;
            rect.top += dy;
            rect.bottom += dy;
        }
        m_rect = rect;
        return rect;
    }
    void MoveToSquareXY(int x, int y);
    void MoveToSquarePos(POINT square) { MoveToSquareXY(square.x, square.y); }
    // Nothing when the square is not valid.
    void MoveToSquare(const CSquareData* square);

    // --- map view notifications
    void RemoveMapPictures();
    // Hands the object, a list holding only this unit and the code to the
    // map view.
    void PostUnitEvent(CMapObjectData* object, int code);
    // An engaged object whose fight has ended (a unit no longer reaching its
    // targets, a facility no longer reaching its target) is engaged no more.
    void EndEngagementIfFree();

protected:
    CMapObjectData() = default;

private:
    RECT m_rect {};
};

// The force colours whose map flag takes the second emblem picture set.
bool IsEmblemVariantColor(int colorIndex);

// The main map view installs itself here to rebuild, take away and announce
// the map pictures of the objects.
class IMapObjectView {
public:
    virtual ~IMapObjectView() = default;
    // isUnit picks the unit path (kind 3) or the facility path.
    virtual void RefreshObjectPictures(CMapObjectData* object, bool isUnit) = 0;
    virtual void RemoveObjectPictures(CMapObjectData* object, bool isUnit) = 0;
    virtual void NotifyUnitList(CMapObjectData* object, CMapObjectList& units, int code) = 0;
};
void SetMapObjectView(IMapObjectView* view);

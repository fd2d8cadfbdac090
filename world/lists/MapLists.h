// The lists of what makes up the map: areas, fixed-building kinds, squares,
// map objects (cities, buildings and units in one id space), regional
// buildings and the two kinds of regional building apart. Each list class
// carries the predicates and keys that callers pass to the generic fills,
// filters and sorts, and its own queries.
#pragma once

#include "world/lists/GameDataList.h"

class CMapObjectData;
class CSquareData;

class CAreaList : public CVornDataList {
    DECLARE_DYNAMIC(CAreaList)
public:
    CAreaList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 15; }
};

class CSquareList : public CVornDataList {
    DECLARE_DYNAMIC(CSquareList)
public:
    CSquareList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 40000; }

    // --- predicates and keys
    // Square flag bit 12 (13, 0) clear, or the square's regional building
    // is not valid or not vacant.
    static int IsOpenBit12(CListBlock* block);
    static int IsOpenBit13(CListBlock* block);
    static int IsOpenBit0(CListBlock* block);
    // CListRefTest (square): distance low..high from the reference, rock
    // terrain and higher than the reference.
    static int IsHighGroundInRange(CListBlock* block);
    // CListPointTest: the whole-map unit route from the point's square to
    // this one, both ends left out, takes low..high time at land and water
    // speed 10.
    static int IsRouteTimeBetween(CListBlock* block);
    static int KeyIndex(CListBlock* block);

    // --- queries (each answers the count)
    // Every square 0..39999 not in the list; the list is left sorted by
    // index.
    int FillComplementOf(CSquareList& list);
    // The squares of the object's rectangle, row by row.
    int FillSquaresOf(CMapObjectData* object, bool append);
    int FillSquaresOfAll(const CGameDataList& objects, bool append);
    // The squares a facility of fixed-building kind 0..16 covers when
    // centred on the square; squares off the map are left out.
    int FillFootprint(int kind, const CSquareData* square, bool append);
};

// Map-object ids 0..1099: 0-49 cities, 50-249 buildings, 250-1099 units.
class CMapObjectList : public CVornDataList {
    DECLARE_DYNAMIC(CMapObjectList)
public:
    CMapObjectList();
    explicit CMapObjectList(const CRuntimeClass* elementClass)
        : CVornDataList(elementClass)
    {
    }
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 1100; }

    // --- predicates and keys
    // CListRectTest: the object's rectangle is not empty and meets it.
    static int IsInRect(CListBlock* block);
    // CListPointTest: travel days from the point to the object.
    static int IsTravelDaysBetween(CListBlock* block);
    // CListRefTest (unit): a working own facility (not a city facility) of
    // the force of the unit's corps that the unit does not garrison.
    static int IsOwnFacilityNotHeldBy(CListBlock* block);
    // CListRefTest (unit): where the unit may march, and what it may
    // attack.
    static int IsMoveTargetFor(CListBlock* block);
    static int IsAttackTargetFor(CListBlock* block);
    // CListRefTest (map object): the distance from the reference to the
    // square of the object's unit; -1 without one.
    static int KeyDistanceToUnitSquare(CListBlock* block);
    static int KeyArea(CListBlock* block);
    static int KeyMorale(CListBlock* block);

    // --- queries
    // The objects named by the orders of the units on the field and of the
    // garrisons of working garrison facilities, each once.
    int FillOrderTargets();
    // The units engaged with the target unit or facility (the field units
    // themselves, a garrison as its facility); 0 for anything else.
    int FillUnitsTargeting(CMapObjectData* target);
    // Both fills above at once, in one walk of the map objects: onFirst the
    // units engaged with first, onSecond those engaged with second.
    static void FillUnitsTargetingEach(
        CMapObjectData* first, CMapObjectList& onFirst, CMapObjectData* second, CMapObjectList& onSecond);
};

// The terrain list has a class record only; it is never constructed.
class CChikeiList : public CVornDataList {
    DECLARE_DYNAMIC(CChikeiList)
private:
    CChikeiList() = delete;
};

class CFixedBuildingList : public CVornDataList {
    DECLARE_DYNAMIC(CFixedBuildingList)
public:
    CFixedBuildingList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 17; }

    // CListTest (low the special flag, high the level): kinds 6..16 whose
    // required level is at most the level; kind 16 only with the flag.
    static int IsBuildable(CListBlock* block);
    static int IsKind6To9(CListBlock* block);
    static int IsOddWallKind(CListBlock* block);
    static int IsEvenWallKind(CListBlock* block);
    static int KeyRequiredLevel(CListBlock* block);

    // The kinds buildable at the level; the special flag is set when some
    // person of the list (which may be null) has learned tactic 20.
    int FillBuildable(const CGameDataList* persons, int level);
};

// Regional buildings by map id 0..249, checked to be regional buildings.
class CChiikiBuildingList : public CMapObjectList {
    DECLARE_DYNAMIC(CChiikiBuildingList)
public:
    CChiikiBuildingList();
    explicit CChiikiBuildingList(const CRuntimeClass* elementClass)
        : CMapObjectList(elementClass)
    {
    }
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 250; }

    // --- predicates and keys; working means neither vacant nor under
    // construction
    static int IsWorking(CListBlock* block);
    static int IsOccupied(CListBlock* block);
    static int IsUnowned(CListBlock* block);
    static int IsGarrisonFacility(CListBlock* block);
    static int IsCitySideFacility(CListBlock* block);
    // Vacant, and neither map object 45 nor 184.
    static int IsFreeSlot(CListBlock* block);
    static int IsTroopsBetween(CListBlock* block);
    // CListRefTest with a force.
    static int IsOwnedBy(CListBlock* block);
    static int IsWorkingOwnedBy(CListBlock* block);
    static int IsWorkingNotOwnedBy(CListBlock* block);
    static int IsWorkingOfOtherForce(CListBlock* block);
    static int IsOpenToForce(CListBlock* block);
    static int IsHostileGarrisonFacility(CListBlock* block);
    // CListRefTest with a corps.
    static int IsOfCorps(CListBlock* block);
    static int IsWorkingOfCorps(CListBlock* block);
    static int IsStandingOfCorps(CListBlock* block);
    // CListRefTest with a city.
    static int IsOfCity(CListBlock* block);
    static int IsWorkingOfCity(CListBlock* block);
    // CListRefTest with an area.
    static int IsInArea(CListBlock* block);
    // CListRefTest with a map object; high grows its rectangle.
    static int IsWorkingNearRect(CListBlock* block);
    // CListRefTest with a facility: the working facilities of other,
    // unmarked, unallied forces in its city or the cities around it.
    static int IsHostileNear(CListBlock* block);
    // The same, their corps having funds.
    static int IsHostileNearFunded(CListBlock* block);
    static int KeyDurability(CListBlock* block);
    static int KeyMaxDurability(CListBlock* block);
    static int KeyTroops(CListBlock* block);
    static int KeyMorale(CListBlock* block);

    // --- queries
    // For each city of the list, its working facilities owned by its force,
    // less the base of that force's ruler.
    int FillForceFacilitiesOfCities(const CGameDataList& cities);
    // The facilities open to the object's force.
    int FillOpenToForce(CGameData* object);
};

class CBuildingList : public CChiikiBuildingList {
    DECLARE_DYNAMIC(CBuildingList)
public:
    CBuildingList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 200; }

    // CListRefTest with a force: the building's force is the reference.
    static int IsOfForce(CListBlock* block);
    // CListRefTest with a city: working, not a city facility, of the city.
    static int IsWorkingOfCity(CListBlock* block);
};

class CCityList : public CChiikiBuildingList {
    DECLARE_DYNAMIC(CCityList)
public:
    CCityList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 50; }

    static int IsOwnedBy(CListBlock* block);
    static int IsOfCorps(CListBlock* block);
    static int IsInArea(CListBlock* block);
    static int HasNoForce(CListBlock* block);
    static int IsIndexBelow45(CListBlock* block);
    static int IsNotMarked(CListBlock* block);
    // Value block (days).
    static int KeyFundsIncome(CListBlock* block);
    static int KeyProvisionsIncome(CListBlock* block);
    static int KeyPopularSupport(CListBlock* block);
    static int KeyCommerce(CListBlock* block);
    static int KeyMaxCommerce(CListBlock* block);
    static int KeyAgriculture(CListBlock* block);
    static int KeyMaxAgriculture(CListBlock* block);

    // The sums of the four city totals (members, soldiers, funds and
    // provisions balances) over the cities of the list.
    void SumTerritoryTotals(int& a, int& b, int& c, int& d) const;
};

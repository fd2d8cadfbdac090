/*
 * Binds each list class to the record class it holds and to the lookup that turns an index into a
 * record. The constructors hand the record's runtime class up to the base list, and the GetElement
 * overrides supply the records, so the shared list code can work on a family without knowing its
 * table. Building and city lists sit below the regional building list, which with the unit list
 * sits below the map object list. What an index means differs by class: some lookups take a table
 * index, others a map object id.
 */
#include "world/lists/TypedLists.h"

#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

// The second argument must name the real base list, since runtime type checks climb this chain.
IMPLEMENT_DYNAMIC(CAreaList, CVornDataList)
IMPLEMENT_DYNAMIC(CSquareList, CVornDataList)
IMPLEMENT_DYNAMIC(CMapObjectList, CVornDataList)
IMPLEMENT_DYNAMIC(CForceList, CVornDataList)
IMPLEMENT_DYNAMIC(CChikeiList, CVornDataList)

CAreaList::CAreaList()
    : CVornDataList(RUNTIME_CLASS(CAreaData))
{
}
CGameData* CAreaList::GetElement(int index)
{
    return GetAreaByIndex(index);
}

CSquareList::CSquareList()
    : CVornDataList(RUNTIME_CLASS(CSquareData))
{
}
CGameData* CSquareList::GetElement(int index)
{
    return GetSquareByIndex(index);
}

CMapObjectList::CMapObjectList()
    : CVornDataList(RUNTIME_CLASS(CMapObjectData))
{
}
// The index here is a map object id, not a position in a table of one record kind.
CGameData* CMapObjectList::GetElement(int index)
{
    return GetMapObjectById(index);
}

CForceList::CForceList()
    : CVornDataList(RUNTIME_CLASS(CForceData))
{
}
CGameData* CForceList::GetElement(int index)
{
    return GetForceByIndex(index);
}

// The element class is held in a static member here instead of being passed by a constructor in
// this group.
IMPLEMENT_DYNAMIC(CPersonList, CVornDataList)

const CRuntimeClass* const CPersonList::kElementClass = RUNTIME_CLASS(CPersonData);
CGameData* CPersonList::GetElement(int index)
{
    return GetPersonByIndex(index);
}

// The parents differ in this group: a city list also counts as a regional building list and as a
// map object list in runtime type checks.
IMPLEMENT_DYNAMIC(CFixedBuildingList, CVornDataList)
IMPLEMENT_DYNAMIC(CChiikiBuildingList, CMapObjectList)
IMPLEMENT_DYNAMIC(CBuildingList, CChiikiBuildingList)
IMPLEMENT_DYNAMIC(CCityList, CChiikiBuildingList)
IMPLEMENT_DYNAMIC(CUnitList, CMapObjectList)
IMPLEMENT_DYNAMIC(CHeihouList, CVornDataList)
IMPLEMENT_DYNAMIC(CItemList, CVornDataList)
IMPLEMENT_DYNAMIC(CJinkeiList, CVornDataList)
IMPLEMENT_DYNAMIC(CKanshakuList, CVornDataList)
IMPLEMENT_DYNAMIC(CKokugouList, CVornDataList)
IMPLEMENT_DYNAMIC(CShakuiList, CVornDataList)

CFixedBuildingList::CFixedBuildingList()
    : CVornDataList(RUNTIME_CLASS(CFixedBuildingData))
{
}
CGameData* CFixedBuildingList::GetElement(int index)
{
    return GetFixedBuildingByIndex(index);
}

// Passes its own element class through the map object list, so the inherited part works with
// regional buildings rather than with map objects of every kind.
CChiikiBuildingList::CChiikiBuildingList()
    : CMapObjectList(RUNTIME_CLASS(CChiikiBuildingData))
{
}
// Takes a map object id, as the parent list does, but through the lookup for regional buildings.
CGameData* CChiikiBuildingList::GetElement(int index)
{
    return GetRegionalBuildingByMapId(index);
}

CBuildingList::CBuildingList()
    : CChiikiBuildingList(RUNTIME_CLASS(CBuildingData))
{
}
// Unlike its parent, this list is indexed by the building table's own index, so an id that suits
// the regional list must not be used here.
CGameData* CBuildingList::GetElement(int index)
{
    return GetBuildingByIndex(index);
}

CCityList::CCityList()
    : CChiikiBuildingList(RUNTIME_CLASS(CCityData))
{
}
// Uses a city index, again not the map object id that the parent expects.
CGameData* CCityList::GetElement(int index)
{
    return GetCityByIndex(index);
}

// Units draw from the whole map-object space; the element class keeps only units.
CUnitList::CUnitList()
    : CMapObjectList(RUNTIME_CLASS(CUnitData))
{
}
// Same lookup as the parent list, so the result can be a record that is not a unit; code calling
// this directly must check the type.
CGameData* CUnitList::GetElement(int index)
{
    return GetMapObjectById(index);
}

CHeihouList::CHeihouList()
    : CVornDataList(RUNTIME_CLASS(CHeihouData))
{
}
CGameData* CHeihouList::GetElement(int index)
{
    return GetHeihouByIndex(index);
}

CItemList::CItemList()
    : CVornDataList(RUNTIME_CLASS(CItemData))
{
}
CGameData* CItemList::GetElement(int index)
{
    return GetItemByIndex(index);
}

CJinkeiList::CJinkeiList()
    : CVornDataList(RUNTIME_CLASS(CJinkeiData))
{
}
CGameData* CJinkeiList::GetElement(int index)
{
    return GetJinkeiByIndex(index);
}

CKanshakuList::CKanshakuList()
    : CVornDataList(RUNTIME_CLASS(CKanshakuData))
{
}
CGameData* CKanshakuList::GetElement(int index)
{
    return GetKanshakuByIndex(index);
}

CKokugouList::CKokugouList()
    : CVornDataList(RUNTIME_CLASS(CKokugouData))
{
}
CGameData* CKokugouList::GetElement(int index)
{
    return GetKokugouByIndex(index);
}

CShakuiList::CShakuiList()
    : CVornDataList(RUNTIME_CLASS(CShakuiData))
{
}
CGameData* CShakuiList::GetElement(int index)
{
    return GetShakuiByIndex(index);
}

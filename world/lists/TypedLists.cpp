#include "world/lists/TypedLists.h"

#include "world/records/AreaData.h"
#include "world/records/ForceData.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/store/PersonTable.h"
#include "world/store/WorldStore.h"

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

IMPLEMENT_DYNAMIC(CPersonList, CVornDataList)

CPersonList::CPersonList()
    : CVornDataList(RUNTIME_CLASS(CPersonData))
{
}
CGameData* CPersonList::GetElement(int index)
{
    return GetPersonByIndex(index);
}

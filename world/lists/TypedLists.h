// One list class per record family: each knows its element class and the
// world table it draws from, so filling it needs nothing but a test.
#pragma once

#include "world/lists/GameDataList.h"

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
};

class CForceList : public CVornDataList {
    DECLARE_DYNAMIC(CForceList)
public:
    CForceList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 50; }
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
};

class CBuildingList : public CChiikiBuildingList {
    DECLARE_DYNAMIC(CBuildingList)
public:
    CBuildingList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 200; }
};

class CCityList : public CChiikiBuildingList {
    DECLARE_DYNAMIC(CCityList)
public:
    CCityList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 50; }
};

class CPersonList : public CVornDataList {
    DECLARE_DYNAMIC(CPersonList)
public:
    CPersonList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 850; }
};

// Draws from the whole map-object space and keeps only units.
class CUnitList : public CMapObjectList {
    DECLARE_DYNAMIC(CUnitList)
public:
    CUnitList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 1100; }
};

class CHeihouList : public CVornDataList {
    DECLARE_DYNAMIC(CHeihouList)
public:
    CHeihouList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 41; }
};

class CItemList : public CVornDataList {
    DECLARE_DYNAMIC(CItemList)
public:
    CItemList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 120; }
};

class CJinkeiList : public CVornDataList {
    DECLARE_DYNAMIC(CJinkeiList)
public:
    CJinkeiList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 28; }
};

class CKanshakuList : public CVornDataList {
    DECLARE_DYNAMIC(CKanshakuList)
public:
    CKanshakuList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 9; }
};

class CKokugouList : public CVornDataList {
    DECLARE_DYNAMIC(CKokugouList)
public:
    CKokugouList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 20; }
};

class CShakuiList : public CVornDataList {
    DECLARE_DYNAMIC(CShakuiList)
public:
    CShakuiList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 77; }
};

// Lists of the reference tables and of items: tactics, items, formations,
// ranks, state titles and official titles.
#pragma once

#include "world/lists/GameDataList.h"

class CForceData;

class CHeihouList : public CVornDataList {
    DECLARE_DYNAMIC(CHeihouList)
public:
    CHeihouList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 41; }

    static int IsCommonFieldTactic(CListBlock* block);
    // CListTest (low the group).
    static int IsOfGroup(CListBlock* block);
    static int KeyValueE(CListBlock* block);
};

class CItemList : public CVornDataList {
    DECLARE_DYNAMIC(CItemList)
public:
    CItemList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 120; }

    // State 1: lying at a place.
    static int IsLying(CListBlock* block);
    // CListRefTest with a city or facility.
    static int IsAtPlace(CListBlock* block);
    static int IsLyingAt(CListBlock* block);
    static int IsHeldByActive(CListBlock* block);
    static int KeyWorthInGold(CListBlock* block);
    static int KeyWorth(CListBlock* block);

    // The items lying at the place that the predicate accepts.
    int FillLyingAtWithArgs(CGameData* place, ListPredicate predicate, CListBlock* block, bool append);
    int FillLyingAt(CGameData* place, ListPredicate predicate, bool append);
    int FillLyingAtEach(const CGameDataList& facilities, ListPredicate predicate, bool append);
};

class CJinkeiList : public CVornDataList {
    DECLARE_DYNAMIC(CJinkeiList)
public:
    CJinkeiList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 28; }

    static int IsValueKBetween(CListBlock* block);
    static int KeyValueD(CListBlock* block);
    static int KeyValueF(CListBlock* block);

    // The formations first..last that need no tactic or one that some
    // person of the list can use; nothing for an empty person list.
    int FillUsable(const CGameDataList& persons, int first, int last);
    int FillUsableFirstGroup(const CGameDataList& persons) { return FillUsable(persons, 0, 11); }
    int FillUsableSecondGroup(const CGameDataList& persons) { return FillUsable(persons, 20, 23); }
    // The tactic formation n needs, -1 none.
    static int GetRequiredHeihouIndex(int n);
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

    // State titles 0..3 and 10..18.
    static int IsSelectable(CListBlock* block);
    // Not 4..8 and held by no valid force.
    static int IsUnclaimed(CListBlock* block);
};

class CShakuiList : public CVornDataList {
    DECLARE_DYNAMIC(CShakuiList)
public:
    CShakuiList();
    CGameData* GetElement(int index) override;
    int GetCapacity() override { return 77; }

    // CListTest: a required rank (not -1) in low..high.
    static int IsRequiredRankBetween(CListBlock* block);

    // The titles whose required rank lies between the force's rank and 8,
    // filtered by the predicate.
    int FillAvailableToForceWithArgs(CForceData* force, ListPredicate predicate, CListBlock* block, bool append);
    int FillAvailableToForce(CForceData* force, ListPredicate predicate, bool append);
};

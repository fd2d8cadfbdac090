// Adjacency tables: which regional buildings, cities, corps or forces border
// each other. Regional buildings border when the squares of their regions
// touch (through no wall, on passable ground); cities, corps and forces
// border when any of their regional buildings do. The answer for all items
// of a kind is computed once into a table shared by every object of the
// class and kept until the world changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Object.h"
#include "world/lists/TypedLists.h"

class CSquareData;

// The table shared by every object of one class. Row r lists the items
// bordering item r in the order found, ended by the first cell outside the
// item range.
struct AroundTable {
    int stale = 0;
    int references = 0;
    bool built = false;
    int rows = 0;
    int columns = 0;
    std::vector<int> cells;

    void Free();
};

class CGameDataAround : public CObject {
    DECLARE_DYNAMIC(CGameDataAround)
public:
    ~CGameDataAround() override;
    CGameDataAround(const CGameDataAround&) = delete;
    CGameDataAround& operator=(const CGameDataAround&) = delete;

    // Fills the list (a typed list of the items) with the items bordering
    // the item; 0 for an item outside the table. The table is built on the
    // first query and again after it was marked stale or when asked.
    int GetAround(CGameDataList& list, int item, bool rebuild = false);

    int GetItemCount() const { return m_itemCount; }

protected:
    CGameDataAround(AroundTable& shared, std::unique_ptr<CGameDataList> workList, int fineCount, int itemCount);

    // The fine item of an index; one that is not valid is skipped.
    virtual CGameData* GetFineItem(int index) = 0;
    // The item a fine item belongs to, -1 for none.
    virtual int GetItemOf(CGameData* fine) = 0;
    // The fine items neighbouring fine item i.
    virtual int ListFineNeighbours(CGameDataList& list, int fineIndex) = 0;

    CGameDataList& WorkList() { return *m_work; }

private:
    int BuildTable(std::vector<int>& cells);
    void AddNeighbour(std::vector<int>& cells, int a, int b, int& longest) const;
    void Build();

    AroundTable& m_shared;
    std::unique_ptr<CGameDataList> m_work;
    int m_fineCount;
    int m_itemCount;
};

// Regional buildings (map ids 0..249) from the squares of their regions.
class CChiikiBuildingAround : public CGameDataAround {
    DECLARE_DYNAMIC(CChiikiBuildingAround)
public:
    CChiikiBuildingAround();

    // The shared table of the class: take or drop n references (the last
    // drop frees it), and mark it stale (or free it at once).
    static void AddReferences(int n);
    static void DropReferences(int n);
    static void MarkStale(bool freeNow = false);

    // A square a region reaches over: not walled in, and water only in the
    // region of a port (facility type 1).
    static bool IsRegionSquarePassable(const CSquareData* square);

protected:
    CGameData* GetFineItem(int index) override;
    int GetItemOf(CGameData* fine) override;
    int ListFineNeighbours(CGameDataList& list, int fineIndex) override;
};

// The items derived from the regional buildings' own table.
class CFacilityItemAround : public CGameDataAround {
    DECLARE_DYNAMIC(CFacilityItemAround)
protected:
    CFacilityItemAround(AroundTable& shared, int itemCount);
    CGameData* GetFineItem(int index) override;
    int ListFineNeighbours(CGameDataList& list, int fineIndex) override;

private:
    CChiikiBuildingAround m_facilities;
};

// Cities 0..49: a building counts for the city it belongs to.
class CCityAround : public CFacilityItemAround {
    DECLARE_DYNAMIC(CCityAround)
public:
    CCityAround();
    static void AddReferences(int n);
    static void DropReferences(int n);
    static void MarkStale(bool freeNow = false);

protected:
    int GetItemOf(CGameData* fine) override;
};

// Corps slots 0..49: a building counts for its corps.
class CCorpsAround : public CFacilityItemAround {
    DECLARE_DYNAMIC(CCorpsAround)
public:
    CCorpsAround();
    static void AddReferences(int n);
    static void DropReferences(int n);
    static void MarkStale(bool freeNow = false);

protected:
    int GetItemOf(CGameData* fine) override;
};

// Forces 0..49: a building counts for its force's main force.
class CForceAround : public CFacilityItemAround {
    DECLARE_DYNAMIC(CForceAround)
public:
    CForceAround();
    static void AddReferences(int n);
    static void DropReferences(int n);
    static void MarkStale(bool freeNow = false);

protected:
    int GetItemOf(CGameData* fine) override;
};

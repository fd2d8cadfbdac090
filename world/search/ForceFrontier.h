// The frontier cache: for a force and a regional building (map id 0..249),
// whether the building is the force's own, whether it borders another side,
// and whether it stands at a contested front. One table per force, rebuilt
// on the first query after the force was marked dirty.
//
// Also the hand-over of items between two persons: which items the keeper
// holds on to and which go.
#pragma once

#include "platform/mfc/Object.h"
#include "world/lists/TypedLists.h"

class CChiikiBuildingData;
class CForceData;
class CItemData;
class CPersonData;

// The flag word of a building for a force.
enum FrontierFlag : DWORD {
    kFrontierOwn = 0x01, // its owner's main force is the force's
    kFrontierBorder = 0x02, // own and next to another side's, or another side's next to an own one
    kFrontierMark = 0x10, // the front mark
};

// A handle on the shared cache: it holds a reference while it lives (the
// first reference allocates the cache, the last frees it).
class CForceFrontier : public CObject {
    DECLARE_DYNAMIC(CForceFrontier)
public:
    CForceFrontier();
    ~CForceFrontier() override;
    CForceFrontier(const CForceFrontier&) = delete;
    CForceFrontier& operator=(const CForceFrontier&) = delete;

    // 0 when either is not valid or out of range; otherwise the building's
    // word, the force's table rebuilt first when dirty or when asked.
    DWORD GetBuildingFlags(const CForceData* force, const CGameData* building, bool rebuild = false);
    bool IsBorderBuilding(const CForceData* force, const CGameData* building);
    bool HasFrontierMark(const CForceData* force, const CGameData* building);
    // The valid regional buildings whose word has any (mode 0) or all
    // (mode 1) bits of the mask; any other mode lists nothing.
    int ListBuildings(CChiikiBuildingList& list, const CForceData* force, DWORD mask, int mode, bool rebuild = false);

    // The cache's references, taken and dropped n at a time.
    static void AddReferences(int n);
    static void DropReferences(int n);
    static void MarkAllFrontiersDirty();
    // The table of the force's main force.
    static void MarkForceFrontierDirty(const CForceData* force);
};

// The fixed ties of items to persons (by person number).
bool IsItemTiedToPerson(const CItemData* item, const CPersonData* person);

// The items of the list that pass from the keeper to the other person: of
// each item class the keeper holds on to the most valuable (and to any item
// tied to him); items tied to the other always go; items 79..81 never take
// part. Answers the count.
int SelectItemsToHandOver(CItemList& list, const CGameDataList& items, const CPersonData* keeper,
    const CPersonData* other);

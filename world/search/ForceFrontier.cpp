#include "world/search/ForceFrontier.h"

#include <array>
#include <climits>
#include <iterator>
#include <memory>

#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/search/GameDataAround.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CForceFrontier, CObject)

namespace {

constexpr int kBuildings = kMapObjectFirstUnit; // map ids 0..249

struct ForceRecord {
    int dirty = 1;
    std::array<DWORD, kBuildings> words {};
};

struct FrontierCache {
    int references = 0;
    std::unique_ptr<std::array<ForceRecord, kForceCount>> records;
};

FrontierCache g_cache;

void TakeReferences(int n)
{
    g_cache.references += n;
    if (g_cache.references > 0 && !g_cache.records)
        g_cache.records = std::make_unique<std::array<ForceRecord, kForceCount>>();
}

void ReleaseReferences(int n)
{
    g_cache.references -= n;
    if (g_cache.references <= 0) {
        g_cache.references = 0;
        g_cache.records.reset();
    }
}

int MainIndexOf(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetMainForceIndex() : -1;
}

// Step 3 for a city or a pass: a slot of its city or a neighbour city that
// is not force-marked and is vacant, or owned by another side, or is an
// unowned city, puts the front mark on it. A vacant slot counts in the
// force's own city too, though it answers its city's corps and so carries
// the own bit.
bool HasContestedSlotNear(CChiikiBuildingData& building, const std::array<DWORD, kBuildings>& words)
{
    CCityData* city = building.GetOwningCity();
    if (!city)
        return false;
    CCityList cities;
    city->GetNeighbourCities(cities);
    cities.Add(city);
    for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;) {
        CCityData* c = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
        if (!c)
            continue;
        CChiikiBuildingList slots;
        c->GetAllFacilitySlots(slots);
        for (CGameDataList::Position at = slots.GetHeadPosition(); at;) {
            CChiikiBuildingData* slot = DynamicDowncast<CChiikiBuildingData>(CGameDataList::GetNext(at));
            if (!slot || slot->IsForceMarked())
                continue;
            const int id = slot->GetId();
            const bool own = id >= 0 && id < kBuildings && (words[id] & kFrontierOwn);
            if (slot->IsVacant() || (!slot->IsUnowned() && !own) || (slot->IsCity() && slot->IsUnowned()))
                return true;
        }
    }
    return false;
}

void BuildForceFlags(int f, std::array<DWORD, kBuildings>& words)
{
    words.fill(0);
    for (int i = 0; i < kBuildings; ++i) {
        const CChiikiBuildingData* building = GetRegionalBuildingByMapId(i);
        if (building && MainIndexOf(building->GetForce()) == f)
            words[i] = kFrontierOwn;
    }
    CChiikiBuildingAround around;
    CChiikiBuildingList neighbours;
    for (int i = 0; i < kBuildings; ++i) {
        CChiikiBuildingData* building = GetRegionalBuildingByMapId(i);
        if (!building || !(words[i] & kFrontierOwn))
            continue;
        around.GetAround(neighbours, i);
        bool foreign = false;
        bool unmarked = false;
        for (CGameDataList::Position pos = neighbours.GetHeadPosition(); pos;) {
            CGameData* n = CGameDataList::GetNext(pos);
            const int id = n ? n->GetId() : -1;
            if (id < 0 || id >= kBuildings || (words[id] & kFrontierOwn))
                continue;
            words[id] |= kFrontierBorder | kFrontierMark;
            foreign = true;
            unmarked = unmarked || !n->IsForceMarked();
        }
        if (foreign)
            words[i] |= kFrontierBorder | (unmarked ? DWORD {kFrontierMark} : DWORD {0});
        const int type = building->GetFacilityType();
        if ((type == kFacilityCity || type == kFacilityPass) && HasContestedSlotNear(*building, words))
            words[i] |= kFrontierMark;
    }
}

// The word of the building for the force; false when either is out of
// range.
bool LookUp(const CForceData* force, const CGameData* building, bool rebuild, DWORD& word)
{
    word = 0;
    if (!IsGameObjectValid(force) || !IsGameObjectValid(building) || !g_cache.records)
        return false;
    const int f = force->GetMainForceIndex();
    const int id = building->GetId();
    if (f < 0 || f >= kForceCount || id < 0 || id >= kBuildings)
        return false;
    ForceRecord& record = (*g_cache.records)[static_cast<size_t>(f)];
    if (record.dirty || rebuild) {
        BuildForceFlags(f, record.words);
        record.dirty = 0;
    }
    word = record.words[static_cast<size_t>(id)];
    return true;
}

} // namespace

CForceFrontier::CForceFrontier()
{
    TakeReferences(1);
}

CForceFrontier::~CForceFrontier()
{
    ReleaseReferences(1);
}

void CForceFrontier::AddReferences(int n)
{
    TakeReferences(n);
}

void CForceFrontier::DropReferences(int n)
{
    ReleaseReferences(n);
}

void CForceFrontier::MarkAllFrontiersDirty()
{
    if (g_cache.records)
        for (ForceRecord& record : *g_cache.records)
            record.dirty = 1;
}

void CForceFrontier::MarkForceFrontierDirty(const CForceData* force)
{
    const int f = MainIndexOf(force);
    if (g_cache.records && f >= 0 && f < kForceCount)
        (*g_cache.records)[static_cast<size_t>(f)].dirty = 1;
}

DWORD CForceFrontier::GetBuildingFlags(const CForceData* force, const CGameData* building, bool rebuild)
{
    DWORD word = 0;
    LookUp(force, building, rebuild, word);
    return word;
}

bool CForceFrontier::IsBorderBuilding(const CForceData* force, const CGameData* building)
{
    return (GetBuildingFlags(force, building) & kFrontierBorder) != 0;
}

bool CForceFrontier::HasFrontierMark(const CForceData* force, const CGameData* building)
{
    return (GetBuildingFlags(force, building) & kFrontierMark) != 0;
}

int CForceFrontier::ListBuildings(CChiikiBuildingList& list, const CForceData* force, DWORD mask, int mode, bool rebuild)
{
    list.RemoveAll();
    if (mode != 0 && mode != 1)
        return 0;
    bool first = true;
    for (int i = 0; i < kBuildings; ++i) {
        CChiikiBuildingData* building = GetRegionalBuildingByMapId(i);
        if (!building)
            continue;
        DWORD word = 0;
        if (!LookUp(force, building, rebuild && first, word))
            return list.GetCount();
        first = false;
        if (mode == 0 ? (word & mask) != 0 : (word & mask) == mask)
            list.Add(building);
    }
    return list.GetCount();
}

// --- item hand-over ----------------------------------------------------------------------

namespace {

struct ItemTie {
    int item;
    int person;
};

// Item index and person number pairs, read in order.
const ItemTie kItemPersonTies[] = {{0, 3}, {0, 2}, {1, 36}, {3, 60}, {4, 205}, {5, 45}, {7, 60}, {8, 60}, {8, 313},
    {8, 9}, {9, 3}, {10, 2}, {11, 1}, {12, 161}, {13, 36}, {14, 62}, {14, 63}, {14, 64}, {15, 155}, {16, 13},
    {17, 37}, {18, 19}, {19, 136}, {20, 205}, {31, 45}, {40, 60}, {62, 492}, {63, 61}, {64, 505}, {65, 204},
    {66, 308}, {67, 48}, {68, 173}, {69, 324}, {70, 270}, {71, 50}, {72, 232}, {82, 45}};

bool IsOutOfHandOver(int index)
{
    return index >= 79 && index <= 81;
}

} // namespace

bool IsItemTiedToPerson(const CItemData* item, const CPersonData* person)
{
    if (!item || !person)
        return false;
    for (const ItemTie& tie : kItemPersonTies)
        if (tie.item == item->GetIndex() && tie.person == person->GetPersonNumber())
            return true;
    return false;
}

int SelectItemsToHandOver(
    CItemList& list, const CGameDataList& items, const CPersonData* keeper, const CPersonData* other)
{
    list.RemoveAll();
    if (!IsGameObjectValid(keeper) || !IsGameObjectValid(other) || items.IsEmpty())
        return 0;
    struct Slot {
        int value = -1;
        CItemData* item = nullptr;
    };
    Slot slots[5];
    for (CGameDataList::Position pos = items.GetHeadPosition(); pos;) {
        CItemData* item = DynamicDowncast<CItemData>(CGameDataList::GetNext(pos));
        if (!item || IsOutOfHandOver(item->GetIndex()))
            continue;
        const int cls = item->GetItemClass();
        const bool classed = cls >= 0 && cls <= 3;
        Slot& s = slots[classed ? cls : 4];
        const int value = classed ? item->GetBonus() : item->GetWorthInGold();
        if (IsItemTiedToPerson(item, keeper)) {
            s = Slot {INT_MAX, item};
        } else if (IsItemTiedToPerson(item, other) || value <= s.value) {
            list.Add(item);
        } else {
            if (s.item)
                list.Add(s.item);
            s = Slot {value, item};
        }
    }
    return list.GetCount();
}

#include "world/search/GameDataAround.h"

#include <algorithm>

#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CGameDataAround, CObject)
IMPLEMENT_DYNAMIC(CChiikiBuildingAround, CGameDataAround)
IMPLEMENT_DYNAMIC(CFacilityItemAround, CGameDataAround)
IMPLEMENT_DYNAMIC(CCityAround, CFacilityItemAround)
IMPLEMENT_DYNAMIC(CCorpsAround, CFacilityItemAround)
IMPLEMENT_DYNAMIC(CForceAround, CFacilityItemAround)

namespace {

constexpr int kFacilityItems = kMapObjectFirstUnit; // map ids 0..249

AroundTable g_facilityTable;
AroundTable g_cityTable;
AroundTable g_corpsTable;
AroundTable g_forceTable;

void AddTableReferences(AroundTable& table, int n)
{
    table.references += n;
}

void DropTableReferences(AroundTable& table, int n)
{
    table.references -= n;
    if (table.references <= 0) {
        table.references = 0;
        table.Free();
    }
}

void MarkTableStale(AroundTable& table, bool freeNow)
{
    if (freeNow)
        table.Free();
    else
        table.stale = 1;
}

} // namespace

void AroundTable::Free()
{
    built = false;
    rows = 0;
    columns = 0;
    cells.clear();
    cells.shrink_to_fit();
}

// --- the base ----------------------------------------------------------------------

CGameDataAround::CGameDataAround(
    AroundTable& shared, std::unique_ptr<CGameDataList> workList, int fineCount, int itemCount)
    : m_shared(shared)
    , m_work(std::move(workList))
    , m_fineCount(fineCount)
    , m_itemCount(itemCount)
{
    AddTableReferences(m_shared, 1);
}

CGameDataAround::~CGameDataAround()
{
    DropTableReferences(m_shared, 1);
}

void CGameDataAround::AddNeighbour(std::vector<int>& cells, int a, int b, int& longest) const
{
    if (a < 0 || a >= m_itemCount || b < 0 || b >= m_itemCount || a == b)
        return;
    int* row = cells.data() + static_cast<size_t>(a) * m_itemCount;
    for (int column = 0; column < m_itemCount; ++column) {
        if (row[column] == b)
            return;
        if (row[column] < 0 || row[column] >= m_itemCount) {
            row[column] = b;
            longest = std::max(longest, column + 1);
            return;
        }
    }
}

int CGameDataAround::BuildTable(std::vector<int>& cells)
{
    std::fill(cells.begin(), cells.end(), -1);
    int longest = 0;
    for (int i = 0; i < m_fineCount; ++i) {
        CGameData* fine = GetFineItem(i);
        if (!IsGameObjectValid(fine))
            continue;
        const int item = GetItemOf(fine);
        if (item < 0 || item >= m_itemCount)
            continue;
        ListFineNeighbours(*m_work, i);
        for (CGameDataList::Position pos = m_work->GetHeadPosition(); pos;) {
            CGameData* neighbour = CGameDataList::GetNext(pos);
            if (IsGameObjectValid(neighbour))
                AddNeighbour(cells, item, GetItemOf(neighbour), longest);
        }
    }
    return longest;
}

void CGameDataAround::Build()
{
    std::vector<int> scratch(static_cast<size_t>(m_itemCount) * m_itemCount, -1);
    const int columns = std::clamp(BuildTable(scratch), 0, m_itemCount);
    m_shared.Free();
    m_shared.rows = m_itemCount;
    m_shared.columns = columns;
    m_shared.cells.assign(static_cast<size_t>(m_itemCount) * columns, -1);
    for (int r = 0; r < m_itemCount; ++r)
        std::copy_n(scratch.begin() + static_cast<std::ptrdiff_t>(r) * m_itemCount, columns,
            m_shared.cells.begin() + static_cast<std::ptrdiff_t>(r) * columns);
    m_shared.built = true;
}

int CGameDataAround::GetAround(CGameDataList& list, int item, bool rebuild)
{
    if (!m_shared.built || rebuild || m_shared.stale)
        Build();
    m_shared.stale = 0;
    list.RemoveAll();
    if (item < 0 || item >= m_shared.rows)
        return 0;
    if (m_shared.columns == 0)
        return 0;
    return list.FillFromIntIds(m_shared.cells.data() + static_cast<size_t>(item) * m_shared.columns,
        m_shared.columns);
}

// --- regional buildings ------------------------------------------------------------------

CChiikiBuildingAround::CChiikiBuildingAround()
    : CGameDataAround(g_facilityTable, std::make_unique<CSquareList>(), GetMapWidth() * GetMapHeight(),
          kFacilityItems)
{
}

void CChiikiBuildingAround::AddReferences(int n)
{
    AddTableReferences(g_facilityTable, n);
}

void CChiikiBuildingAround::DropReferences(int n)
{
    DropTableReferences(g_facilityTable, n);
}

void CChiikiBuildingAround::MarkStale(bool freeNow)
{
    MarkTableStale(g_facilityTable, freeNow);
}

bool CChiikiBuildingAround::IsRegionSquarePassable(const CSquareData* square)
{
    if (!IsGameObjectValid(square) || square->IsWalledIn())
        return false;
    if (!square->IsWater())
        return true;
    const CChiikiBuildingData* region = square->GetChiikiBuilding();
    return region && region->GetFacilityType() == kFacilityPort;
}

CGameData* CChiikiBuildingAround::GetFineItem(int index)
{
    return GetSquareByIndex(index);
}

int CChiikiBuildingAround::GetItemOf(CGameData* fine)
{
    const CSquareData* square = DynamicDowncast<CSquareData>(fine);
    return square ? square->GetRegionFacilityId() : -1;
}

int CChiikiBuildingAround::ListFineNeighbours(CGameDataList& list, int i)
{
    list.RemoveAll();
    const CSquareData* square = GetSquareByIndex(i);
    if (!IsRegionSquarePassable(square))
        return 0;
    const int width = GetMapWidth();
    const int count = width * GetMapHeight();
    const int x = i % width;
    auto add = [&list](int index) {
        CSquareData* neighbour = GetSquareByIndex(index);
        if (IsRegionSquarePassable(neighbour))
            list.Add(neighbour);
    };
    if (x + 1 < width && !square->HasWall(2))
        add(i + 1);
    if (i + width < count && !square->HasWall(4))
        add(i + width);
    if (x > 0 && !square->HasWall(6))
        add(i - 1);
    if (i - width >= 0 && !square->HasWall(0))
        add(i - width);
    return list.GetCount();
}

// --- items made of regional buildings ------------------------------------------------------

CFacilityItemAround::CFacilityItemAround(AroundTable& shared, int itemCount)
    : CGameDataAround(shared, std::make_unique<CChiikiBuildingList>(), kFacilityItems, itemCount)
{
}

CGameData* CFacilityItemAround::GetFineItem(int index)
{
    return GetRegionalBuildingByMapId(index);
}

int CFacilityItemAround::ListFineNeighbours(CGameDataList& list, int fineIndex)
{
    return m_facilities.GetAround(list, fineIndex);
}

CCityAround::CCityAround()
    : CFacilityItemAround(g_cityTable, kCityCount)
{
}

void CCityAround::AddReferences(int n)
{
    AddTableReferences(g_cityTable, n);
}

void CCityAround::DropReferences(int n)
{
    DropTableReferences(g_cityTable, n);
}

void CCityAround::MarkStale(bool freeNow)
{
    MarkTableStale(g_cityTable, freeNow);
}

int CCityAround::GetItemOf(CGameData* fine)
{
    const CChiikiBuildingData* facility = DynamicDowncast<CChiikiBuildingData>(fine);
    const CCityData* city = facility ? facility->GetOwningCity() : nullptr;
    return city ? city->GetIndex() : -1;
}

CCorpsAround::CCorpsAround()
    : CFacilityItemAround(g_corpsTable, kForceCount)
{
}

void CCorpsAround::AddReferences(int n)
{
    AddTableReferences(g_corpsTable, n);
}

void CCorpsAround::DropReferences(int n)
{
    DropTableReferences(g_corpsTable, n);
}

void CCorpsAround::MarkStale(bool freeNow)
{
    MarkTableStale(g_corpsTable, freeNow);
}

int CCorpsAround::GetItemOf(CGameData* fine)
{
    const CForceData* corps = fine ? fine->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps->GetIndex() : -1;
}

CForceAround::CForceAround()
    : CFacilityItemAround(g_forceTable, kForceCount)
{
}

void CForceAround::AddReferences(int n)
{
    AddTableReferences(g_forceTable, n);
}

void CForceAround::DropReferences(int n)
{
    DropTableReferences(g_forceTable, n);
}

void CForceAround::MarkStale(bool freeNow)
{
    MarkTableStale(g_forceTable, freeNow);
}

int CForceAround::GetItemOf(CGameData* fine)
{
    const CForceData* force = fine ? fine->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force->GetMainForceIndex() : -1;
}

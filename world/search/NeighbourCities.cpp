/*
 * Keeps a row of city indexes for each city in one static table shared by all callers. The first
 * read or write after the table was marked stale fills all rows at once; marking only clears the
 * flag, so the work falls on the next call. Rows set by hand last until that next derivation.
 */
#include "world/search/NeighbourCities.h"

#include <algorithm>
#include <vector>

#include "world/records/CityData.h"
#include "world/records/MapGeometry.h"
#include "world/search/GameDataAround.h"
#include "world/store/WorldStore.h"

namespace {

int g_table[kCityCount][kNeighbourCitiesPerCity];
bool g_derived = false;

void Derive()
{
    CCityAround around;
    CCityList list;
    for (int city = 0; city < kCityCount; ++city) {
        // Emptied before the validity test, so an invalid city keeps a row of -1 and a short row
        // ends in -1.
        std::fill(std::begin(g_table[city]), std::end(g_table[city]), -1);
        const CCityData* self = GetCityByIndex(city);
        if (!IsGameObjectValid(self))
            continue;
        around.GetAround(list, city);
        struct Candidate {
            int index;
            int distance;
        };
        std::vector<Candidate> candidates;
        for (CGameDataList::Position pos = list.GetHeadPosition(); pos;) {
            const CCityData* other = DowncastGameObject<CCityData>(CGameDataList::GetNext(pos));
            if (other)
                candidates.push_back({other->GetIndex(), GetMapDistance(self->GetMapPosition(), other->GetMapPosition())});
        }
        // Equal distances stay in the order GetAround listed them: 30, 20, 20 becomes second,
        // third, first.
        std::stable_sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        const int n = std::min<int>(static_cast<int>(candidates.size()), kNeighbourCitiesPerCity);
        for (int i = 0; i < n; ++i)
            g_table[city][i] = candidates[static_cast<size_t>(i)].index;
    }
    g_derived = true;
}

} // namespace

void GetNeighbourCityIndexes(int city, int (&out)[kNeighbourCitiesPerCity])
{
    std::fill(std::begin(out), std::end(out), -1);
    if (city < 0 || city >= kCityCount)
        return;
    if (!g_derived)
        Derive();
    std::copy(std::begin(g_table[city]), std::end(g_table[city]), std::begin(out));
}

void SetNeighbourCityIndexes(int city, const int* indexes, int count)
{
    if (city < 0 || city >= kCityCount)
        return;
    // Deriving after the write would overwrite the new row, so the whole table is filled first.
    if (!g_derived)
        Derive();
    std::fill(std::begin(g_table[city]), std::end(g_table[city]), -1);
    for (int i = 0; i < count && i < kNeighbourCitiesPerCity && indexes; ++i)
        g_table[city][i] = indexes[i];
}

void MarkNeighbourCitiesStale()
{
    g_derived = false;
}

/*
 * Rates each valid facility's region against the average in two passes over the map ids, one to
 * sum and one to write.
 */
#include "ai/RegionShares.h"

#include <cstdint>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/PolicyWord.h"
#include "world/store/WorldStore.h"

void UpdateRegionShares()
{
    std::int64_t total = 0;
    int count = 0;
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        const CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (IsGameObjectValid(facility)) {
            total += facility->GetRegionSize();
            ++count;
        }
    }
    // Without a valid facility the average would divide by zero.
    if (count == 0)
        return;
    const std::int64_t average = total / count;
    for (int id = 0; id < kMapObjectFirstUnit; ++id) {
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
        if (!IsGameObjectValid(facility))
            continue;
        // With an average of 40, a region of 30 rates 75, and one of 60 gives 150, stored as 100.
        const std::int64_t share = average > 0 ? facility->GetRegionSize() * 100LL / average : 0;
        CPolicyWord word(facility->GetSpareWord());
        word.SetRating(static_cast<int>(share > 100 ? 100 : share < 0 ? 0 : share));
        facility->SetSpareWord(word.GetWord());
    }
}

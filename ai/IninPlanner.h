// The delegation planner 委任 (12): a main force of seven cities or more
// hands whole areas to corps under their governors, one more corps for every
// seven cities (at most seven); a force that has shrunk below seven cities
// takes its corps back, one per try.
#pragma once

#include <vector>

#include "ai/Planner.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"

struct CIninData;

// One entry per city index: bit 0 assigned, bit 1 taken, and the leader
// whose corps the city goes to.
struct IninCityEntry {
    enum : DWORD { kAssigned = 0x1, kTaken = 0x2 };
    DWORD flags = 0;
    CPersonData* leader = nullptr;
};

// What an area holds of the actor: its cities where its persons stand, how
// many of them stand in frontier cities, its governors, and its rulers and
// viceroys.
struct IninAreaStats {
    std::vector<int> cities;
    int frontier = 0;
    std::vector<CPersonData*> governors;
    int rulersAndViceroys = 0;
};

class CIninPlanner : public CTypedPlanner<12> {
public:
    static constexpr int kCityEntries = 50;
    static constexpr int kAreas = 15;

    using CTypedPlanner::CTypedPlanner;

    // Tries: one per corps to abolish, then one per corps to found.
    int Start() override;
    CTask* CreateExecutor() override;

    // The corps a force of that many cities wants: one per seven, plus
    // one, at most seven.
    static int GetWantedCorps(int cities);

    void GatherAreaStats(IninAreaStats (&areas)[kAreas]) const;
    // Fills the city table: the actor's cities stay with their corps, the
    // cities of areas that do not qualify stay with the ruler, and the best
    // frontier areas go to their best governors while fewer than c corps
    // exist (k already); answers that count.
    int PlanCorps(int k, int c);
    // The next leader's cities, marked taken; true when another leader's
    // entries remain.
    bool TakeNextCityGroup(CCityList& group);
    // The funds and provisions a new corps of the cities takes with it: its
    // share of the officers and of the soldiers (of the cities, when the
    // force has no soldiers).
    void ComputeCorpsSupplies(CIninData& decision) const;

    const CForceList& GetCorpsList() const { return m_corps; }
    const IninCityEntry& GetCityEntry(int index) const { return m_cities[index]; }

private:
    CForceList m_corps;
    IninCityEntry m_cities[kCityEntries];
};

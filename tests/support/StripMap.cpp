/*
 * Builds a small two-force scenario and loads it into the world store through the scenario parser.
 * MakeScenario gives a builder that a test may alter before it hands it to Load. Load writes the
 * builder out as bytes, parses them, runs the post-load passes and then sets the values the tests
 * count on.
 */
#include "tests/support/StripMap.h"

#include "world/records/ByteCursor.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/search/MapCaches.h"
#include "world/store/PostLoadPasses.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

namespace stripmap {

namespace {

constexpr int kNone = 0xFFFF;

// The region's map id at square (x, y); none past the last city. City 0's
// region runs along both edges past the fort, so that it borders city 1.
int RegionAt(int x, int y)
{
    if (x <= 5)
        return 0;
    // In the fort's columns only the inner rows are its own: (7, 2) gives 50, but (7, 0) and (7,
    // 4) give 0.
    if (x <= 9)
        return y == 0 || y == kHeight - 1 ? 0 : kFortId;
    if (x <= 17)
        return 1;
    return x <= 23 ? 2 : kNone;
}

} // namespace

ScenarioBuilder MakeScenario()
{
    ScenarioBuilder b;
    b.mapWidth = kWidth;
    b.mapHeight = kHeight;
    b.forces = {
        {0, 0, 0, 50000, 100000, 0, kNone, 300, kNone, 4},
        {1, 1, 1, 50000, 100000, 0, kNone, 300, kNone, 7},
    };
    b.cities = {
        {0, 10, 0, 0, 2, 2, 100000, 5000, 60000, 700, 400, 900, 500, 800, 1000},
        {1, 11, 0, 1, 15, 2, 100000, 5000, 50000, 700, 400, 900, 500, 800, 1000},
        {2, 12, 0, 1, 20, 2, 100000, 5000, 5000, 700, 400, 900, 500, 800, 1000},
    };
    // Buildings are numbered from map id 50, so number 0 is kFortId and number 1 is kPalisadeId.
    b.buildings = {
        {0, 7, 0, 0, 8, 2, 20000, 100},
        {1, 10, 1, 1, 11, 2, 0, 100},
    };
    // Rulers 0 and 1, officers 2..6 in city 0, 7..9 in the fort, 10 in
    // city 2.
    b.persons.clear();
    const int homes[11] = {0, 1, 0, 0, 0, 0, 0, kFortId, kFortId, kFortId, 2};
    for (int i = 0; i < 11; ++i) {
        const int status = i < 2 ? 0 : 3;
        b.persons.push_back({i, 10 + i, 100 + i, status, homes[i], 60 + i, 50 + 3 * i, 40 + i, 40, 160, 1});
        // Persons 1 and 10 live in cities 1 and 2 and so count for force 1; the others count for
        // force 0.
        b.persons.back().loyaltyForce = homes[i] == 0 || homes[i] == kFortId ? 0 : 1;
        b.persons.back().loyalty = 100;
        // Runs through 100, 150, 200 and 250, so that neighbouring persons differ.
        b.persons.back().proficiency = 100 + 50 * (i % 4);
    }
    b.units.clear();
    b.items.clear();
    for (int i = 0; i < 17; ++i) {
        ScenarioFixedKind k {};
        k.maxDurability = 500;
        k.width = i == 0 ? 3 : 1;
        k.height = i == 0 ? 3 : 1;
        k.tactic = kNone;
        b.fixedKinds.push_back(k);
    }
    for (int i = 0; i < 41; ++i) {
        ScenarioTactic t {};
        t.valuesEToL[0] = 10 + i % 7; // the rating
        t.formationFlags = 0x0FFFFFFFu;
        b.tactics.push_back(t);
    }
    for (int i = 0; i < 28; ++i) {
        ScenarioFormation f {};
        for (int v = 0; v < 8; ++v)
            f.valuesEFGHDIJK[v] = 1 + (i + v) % 7;
        for (int m = 0; m < 5; ++m)
            f.members[m] = static_cast<BYTE>(m);
        b.formations.push_back(f);
    }
    // Squares go in row by row, so (x, y) ends up at index y * kWidth + x.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            ScenarioSquare q;
            q.region = RegionAt(x, y);
            q.terrain = x >= kWaterFirstX && x <= kWaterLastX ? 10 : 3;
            b.squares.push_back(q);
        }
    return b;
}

bool Load(const ScenarioBuilder& builder)
{
    // The old world goes first, so after a refused body the store no longer holds what it held
    // before.
    ClearWorld();
    // The cursor is built on this buffer's bytes, so the buffer has to stay alive until parsing is
    // done.
    const std::vector<BYTE> body = builder.Body();
    ByteCursor cursor(static_cast<const void*>(body.data()), body.size());
    if (!ParseScenarioBody(cursor))
        return false;
    PostLoadPasses(true);
    // The start day is read from the world header, so this has to follow the parse.
    GetGameProgress().SetDayCount(GetWorldHeader().startDayCount + 200);
    for (int id = 0; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id))
            facility->GetGarrison().SetMorale(100);
    GetForceByIndex(0)->SetFriendshipWith(GetForceByIndex(1), 10);
    // Comes last, so that no cache outlives the changes made above.
    InvalidateAllMapCaches();
    return true;
}

} // namespace stripmap

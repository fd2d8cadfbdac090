#include "tools/demodata/DemoWorld.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Event/TrialStory.h"
#include "tests/support/TrialStageBuilder.h"
#include "platform/win32/FileSystem.h"
#include "tools/demodata/SourceFiles.h"
#include "world/store/FileNames.h"

namespace demodata {

namespace {

// Terrain kinds.
enum Terrain {
    kForest = 0,
    kRockHill = 1,
    kYellowEarth = 2,
    kGrass = 3,
    kRedSoil = 4,
    kPasture = 5,
    kMarsh = 6,
    kSand = 7,
    kMeadow = 8,
    kShallows = 9,
    kRiver = 10,
    kBridge = 11,
    kShallowWater = 12,
    kCliff = 13,
    kRocks = 14,
    kLake = 15,
    kSea = 16,
};
// Textures per terrain kind.
constexpr int kVariantCount[17] = {3, 3, 3, 3, 3, 3, 2, 3, 3, 4, 4, 1, 1, 3, 3, 4, 4};

constexpr int N = kDemoMapSize;
// A square's flag that opens it to the large works (陣, 砦 and the like).
constexpr int kLargeWorksSquare = 0x1;

bool IsWater(int terrain)
{
    return terrain == kRiver || terrain == kShallows || terrain == kShallowWater || terrain == kLake || terrain == kSea;
}

// A fixed scramble of the square's position: variants look random but the
// map is the same on every run.
int Scramble(int x, int y)
{
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<int>(h >> 16);
}

// The river row for each column: it bends once on each side of the bridge.
int RiverRow(int x)
{
    return x < 8 ? 9 : x < 16 ? 8 : 9;
}

struct CityPlace {
    int x, y, force, area;
};
// Cities 0..7 (map-object ids 0..7); force -1 is a city no one holds.
// Force 3 holds the court's city 7 beside its own: force 2's strong city 5
// has a hostile city within reach.
constexpr CityPlace kCities[kDemoCityCount] = {
    {4, 4, 0, 0},
    {12, 3, 1, 0},
    {20, 4, 1, 1},
    {4, 13, 0, 2},
    {12, 13, 2, 2},
    {19, 14, 2, 3},
    {6, 20, 3, 4},
    {16, 20, 3, 4},
};

void Paint(std::vector<ScenarioSquare>& map, int x, int y, int terrain, int height = 1)
{
    if (x < 0 || y < 0 || x >= N || y >= N)
        return;
    ScenarioSquare& q = map[static_cast<size_t>(y * N + x)];
    q.terrain = terrain;
    q.height = height;
}

ScenarioSquare& At(std::vector<ScenarioSquare>& map, int x, int y)
{
    return map[static_cast<size_t>(y * N + x)];
}

std::vector<ScenarioSquare> MakeMap()
{
    std::vector<ScenarioSquare> map(static_cast<size_t>(N * N));
    // Ground: grass, with pasture in the north, red soil and yellow earth in
    // the south and meadows along the river.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int terrain = kGrass;
            if (y < 3)
                terrain = kPasture;
            else if (y > 16 && x < 12)
                terrain = kRedSoil;
            else if (y > 16)
                terrain = kYellowEarth;
            else if (std::abs(y - RiverRow(x)) == 1)
                terrain = kMeadow;
            Paint(map, x, y, terrain);
        }
    // Hills in the west: forest on the slopes, bare rock on the tops.
    for (int y = 14; y <= 19; ++y)
        for (int x = 8; x <= 10; ++x) {
            const int d = std::abs(x - 9) + std::abs(y - 16);
            Paint(map, x, y, d == 0 ? kCliff : d == 1 ? kRockHill : d == 2 ? kRocks : kForest, 4 - (d > 2 ? 2 : d));
        }
    for (int y = 0; y <= 2; ++y)
        for (int x = 15; x <= 18; ++x)
            Paint(map, x, y, kForest, 2);
    Paint(map, 16, 1, kForest, 3);
    Paint(map, 1, 16, kForest);
    Paint(map, 2, 16, kForest);
    Paint(map, 2, 17, kForest);
    // The river from the west edge to the sea, with marsh and shallows.
    for (int x = 0; x < N; ++x)
        Paint(map, x, RiverRow(x), kRiver);
    Paint(map, 8, 9, kRiver); // the bends
    Paint(map, 16, 8, kRiver);
    Paint(map, 3, 10, kMarsh);
    Paint(map, 4, 10, kMarsh);
    Paint(map, 19, 10, kMarsh);
    Paint(map, 6, 9, kShallows);
    Paint(map, kBridgeX, kBridgeY, kBridge);
    ScenarioSquare& bridge = At(map, kBridgeX, kBridgeY);
    bridge.flags |= 0x200;
    bridge.bridgeType = 1;
    // The sea along the east edge, a sandy shore and a lake in the south.
    for (int y = 0; y < N; ++y) {
        Paint(map, N - 1, y, kSea);
        if (At(map, N - 2, y).terrain != kRiver)
            Paint(map, N - 2, y, kSand);
    }
    for (int y = 17; y <= 19; ++y)
        for (int x = 19; x <= 21; ++x)
            Paint(map, x, y, (x == 20 && y == 18) ? kLake : kShallowWater);
    Paint(map, 20, 18, kLake);

    // Variants, then the corners that lean on a higher neighbour.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            ScenarioSquare& q = At(map, x, y);
            q.variant = Scramble(x, y) % kVariantCount[q.terrain];
        }
    auto heightAt = [&](int x, int y) { return x < 0 || y < 0 || x >= N || y >= N ? 0 : At(map, x, y).height; };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            ScenarioSquare& q = At(map, x, y);
            // Corners: top meets (x-1, y-1), (x-1, y), (x, y-1); bottom the
            // opposite three; left (x-1, y+1), (x-1, y), (x, y+1); right the
            // opposite three.
            const struct {
                int bit, dx[3], dy[3];
            } corners[] = {
                {1, {-1, -1, 0}, {-1, 0, -1}},
                {2, {1, 1, 0}, {1, 0, 1}},
                {4, {-1, -1, 0}, {1, 0, 1}},
                {8, {1, 1, 0}, {-1, 0, -1}},
            };
            q.cornerLifts = 0;
            for (const auto& c : corners)
                for (int k = 0; k < 3; ++k)
                    if (heightAt(x + c.dx[k], y + c.dy[k]) > q.height)
                        q.cornerLifts |= c.bit;
        }
    // A square blends its texture over a neighbour of another kind when it
    // ranks above it: land over water, and otherwise the lower kind number.
    const struct {
        int bit, dx, dy;
    } neighbours[] = {{0x10, 1, 0}, {0x20, -1, 0}, {0x40, 0, 1}, {0x80, 0, -1}, {0x01, -1, -1}, {0x02, 1, -1},
        {0x04, 1, 1}, {0x08, -1, 1}};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            ScenarioSquare& q = At(map, x, y);
            for (const auto& n : neighbours) {
                const int nx = x + n.dx, ny = y + n.dy;
                if (nx < 0 || ny < 0 || nx >= N || ny >= N)
                    continue;
                const int other = At(map, nx, ny).terrain;
                if (other == q.terrain || q.terrain == kBridge || other == kBridge)
                    continue;
                const bool above = IsWater(other) != IsWater(q.terrain) ? IsWater(other) : q.terrain < other;
                if (above)
                    q.blendBits |= n.bit;
            }
        }
    // Regions: every land square belongs to its nearest city; water belongs
    // to no region.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            ScenarioSquare& q = At(map, x, y);
            if (IsWater(q.terrain)) {
                q.flags |= 0x400;
                q.region = 0xFFFF;
                continue;
            }
            int best = 0, bestDistance = 1 << 30;
            for (int c = 0; c < kDemoCityCount; ++c) {
                const int dx = x - kCities[c].x, dy = y - kCities[c].y;
                if (dx * dx + dy * dy < bestDistance) {
                    bestDistance = dx * dx + dy * dy;
                    best = c;
                }
            }
            q.region = best;
        }
    // The vacant works slots' regions, each open to large works.
    const struct {
        int slot, x, y;
    } sites[] = {{kDemoFreeSlot, kDemoFreeSiteX, kDemoFreeSiteY}, {kDemoBuilderSlot, kDemoBuilderSiteX, kDemoBuilderSiteY}};
    for (const auto& site : sites)
        for (int y = site.y - 1; y <= site.y + 1; ++y)
            for (int x = site.x - 1; x <= site.x + 1; ++x) {
                At(map, x, y).region = site.slot;
                At(map, x, y).flags |= kLargeWorksSquare;
            }
    // Borders on the four edges (0 towards y - 1, 1 towards x + 1, 2 towards
    // y + 1, 3 towards x - 1): the first kind where the region changes, the
    // second where the area changes as well.
    auto areaOf = [&](int region) {
        if (region == kDemoFreeSlot)
            return kCities[3].area;
        if (region == kDemoBuilderSlot)
            return kCities[0].area;
        return region < kDemoCityCount ? kCities[region].area : -1;
    };
    const int edgeDx[4] = {0, 1, 0, -1}, edgeDy[4] = {-1, 0, 1, 0};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            ScenarioSquare& q = At(map, x, y);
            if (q.region == 0xFFFF)
                continue;
            for (int e = 0; e < 4; ++e) {
                const int nx = x + edgeDx[e], ny = y + edgeDy[e];
                const int other = nx < 0 || ny < 0 || nx >= N || ny >= N ? 0xFFFF : At(map, nx, ny).region;
                if (other == 0xFFFF || other == q.region)
                    continue;
                q.marks |= 1 << e;
                if (areaOf(other) != areaOf(q.region))
                    q.marks |= 0x10 << e;
            }
        }
    return map;
}

// The tactics of the officers of ranks 5-9, by rank and force: support
// tactics for those who stay behind the lines, combat tactics for the field.
constexpr int kOfficerTactics[5][kDemoForceCount] = {
    {28, 29, 28, 29}, // rank 5
    {9, 10, 11, 9}, // rank 6: facility leaders shoot volleys
    {0, 3, 1, 23}, // rank 7: charges; force 3's field leader confuses instead
    {29, 0, 28, 29}, // rank 8: the field units of forces 2 and 3 encourage and treat; force 1's
                     // charges, so that its fights with the player's units play battle scenes
    {6, 7, 8, 6}, // rank 9: mounted shots (force 1's is the raider)
};

void AddReferenceTables(ScenarioBuilder& b)
{
    for (int i = 0; i < 15; ++i)
        b.areas.push_back({10 + i, i % 5});
    // Terrains: a march cost and a defence bonus.
    constexpr int march[17] = {3, 4, 2, 1, 2, 1, 4, 2, 1, 3, 6, 1, 5, 6, 5, 8, 9};
    constexpr int defence[17] = {20, 30, 0, 0, 5, 0, -10, -5, 0, -20, -30, -10, -20, 40, 25, -30, -30};
    for (int i = 0; i < 17; ++i)
        b.terrains.push_back({march[i], defence[i] & 0xFFFF});
    // Facility kinds: durability, footprint and the share of wounded a
    // garrison returns each month.
    const struct {
        int durability, width, height, level, value9;
    } kinds[17] = {
        {2000, 3, 3, 0, 5},
        {800, 2, 2, 1, 2},
        {1500, 1, 2, 2, 1},
        {1500, 2, 1, 2, 1},
        {1800, 1, 2, 3, 1},
        {1800, 2, 1, 3, 1},
        {600, 2, 2, 1, 1},
        {1000, 2, 2, 2, 2},
        {500, 1, 1, 1, 0},
        {2500, 3, 3, 4, 3},
        {300, 1, 3, 1, 0},
        {300, 3, 1, 1, 0},
        {200, 1, 2, 1, 0},
        {200, 2, 1, 1, 0},
        {400, 1, 3, 2, 0},
        {400, 3, 1, 2, 0},
        {700, 1, 1, 3, 0},
    };
    for (int i = 0; i < 17; ++i) {
        ScenarioFixedKind k {};
        k.nameNumber = i;
        k.value2 = 10 * i;
        k.requiredLevel = kinds[i].level;
        k.maxDurability = kinds[i].durability;
        k.value5 = 5;
        k.width = kinds[i].width;
        k.height = kinds[i].height;
        k.value8 = 1;
        k.value9 = kinds[i].value9;
        k.tactic = 0xFFFF;
        std::memset(k.tactics, 0, sizeof k.tactics);
        b.fixedKinds.push_back(k);
    }
    // Tactics by group: 0-3 foot, 4-7 horse, 8-9 horse archers, 10-14
    // crossbows, 15-18 water, 19-22 siege, 23-27 wisdom, 28-31 schemes,
    // 32-34 stratagems of the field, 35-40 stratagems of state.
    constexpr int groupOf[41] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7,
        7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    for (int i = 0; i < 41; ++i) {
        ScenarioTactic t {};
        t.valueA = 10 + i % 7;
        t.valueB = 1 + i % 3;
        t.valueC = i % 4;
        t.group = groupOf[i];
        t.requiredProficiency = 20 + 15 * (i % 5);
        t.targetKind = i % 4;
        t.valueD = 5 + i % 6;
        for (int v = 0; v < 8; ++v)
            t.valuesEToL[v] = (i + v) % 9 + 1;
        t.valuesEToL[6] = 2 + i % 3; // cooldown
        t.flagValue = i < 31 ? 1 : 0;
        t.formationFlags = 0x0FFFFFFFu >> (i % 5);
        b.tactics.push_back(t);
    }
    for (int i = 0; i < 9; ++i)
        b.ranks.push_back({static_cast<DWORD>(60000 - 6000 * i), i, 0, 10 - i, 9 - i});
    for (int i = 0; i < 77; ++i) {
        ScenarioTitle t {};
        t.maxTroops = static_cast<DWORD>(i == 76 ? 5000 : 20000 - 180 * i);
        t.firstWord = i;
        t.requiredRank = i == 76 ? 0xFFFF : i / 12 + 2;
        t.grade = 30 - i * 30 / 77;
        t.bonusAbilities = i < 72 ? 1 << (i / 18) : 0;
        t.bonusAmount = i < 72 ? 5 - i / 18 : 0;
        b.titles.push_back(t);
    }
    for (int i = 0; i < 7; ++i)
        b.stratagems.push_back({{30 + 5 * i, 2 + i % 3, 1, 10 * i}});
    for (int i = 0; i < 20; ++i)
        b.stateTitles.push_back({i, 0, 0xFFFF, i % 15, (i + 7) % 15});
    for (int i = 0; i < 28; ++i) {
        ScenarioFormation f {};
        f.valueA = 100 + (i * 7) % 40 - 20;
        f.valueB = 100 + (i * 11) % 40 - 20;
        f.valueC = 100 + (i * 13) % 30 - 15;
        for (int v = 0; v < 8; ++v)
            f.valuesEFGHDIJK[v] = (i + 3 * v) % 10;
        f.effect = i % 5;
        for (int m = 0; m < 5; ++m)
            f.members[m] = static_cast<BYTE>((i + m) % 9);
        b.formations.push_back(f);
    }
}

} // namespace

ScenarioBuilder MakeDemoScenario()
{
    ScenarioBuilder b;
    b.formatStamp = 0x20030401;
    b.eventFlags[0] = b.eventFlags[1] = b.eventFlags[2] = b.eventFlags[3] = 0;
    b.scenarioNumber = 0;
    b.headerByte = 0; // the map number of the land-region cache "D_Land00.r7"
    b.kind = 0;
    b.startDayCount = 60 * 360; // day 1 of month 1 of year 190
    b.coalitionCounter = 0;
    b.mapWidth = N;
    b.mapHeight = N;
    std::memset(b.forceBytes, 0xFF, sizeof b.forceBytes);
    for (int f = 0; f < kDemoForceCount; ++f)
        b.forceBytes[f] = static_cast<BYTE>(f);
    b.squares = MakeMap();
    AddReferenceTables(b);

    // Forces: 0 is the player's, with funds enough for the most a gift may
    // hold some turns on; rulers are persons 0, 10, 20 and 30.
    b.forces.clear();
    const struct {
        int funds, provisions, prestige, rank, color;
    } forces[kDemoForceCount]
        = {{13000, 40000, 300, 4, 0}, {6000, 30000, 260, 5, 1}, {7000, 35000, 280, 5, 2}, {3000, 15000, 150, 6, 3}};
    for (int f = 0; f < kDemoForceCount; ++f)
        b.forces.push_back({f, f, 10 * f, forces[f].funds, forces[f].provisions, f == 0 ? 0x1u : 0u, 0xFFFF,
            forces[f].prestige, forces[f].rank, forces[f].color});
    // The player's force and its sworn friend: a gift of the most funds from
    // the player's best diplomat is then sure to be welcomed.
    for (const auto& [from, to] : {std::pair {0, kDemoFriendForce}, std::pair {kDemoFriendForce, 0}}) {
        b.forces[from].friendships.assign(kDemoForceCount, 50);
        b.forces[from].friendships[to] = 100;
    }

    // The city records beyond the demo's own are unused: no city at all.
    b.cities.clear();
    b.emptyCitiesUnused = true;
    for (int c = 0; c < kDemoCityCount; ++c) {
        const CityPlace& p = kCities[c];
        const int troops = c == kDemoSortieCity ? kDemoSortieCityTroops : 8000 + 1000 * (c % 3);
        ScenarioCity city {c, c, p.area, p.force < 0 ? 0xFFFF : p.force, p.x, p.y, 60000 + 9000 * (c % 4),
            1500 + 300 * c, troops, 60 + 5 * (c % 5), 400 + 50 * c, 900, 500 + 40 * c, 1000, 1200 + 100 * (c % 3)};
        city.secondNameId = c;
        b.cities.push_back(city);
    }

    // Facilities of several kinds, each near its city.
    b.buildings.clear();
    const struct {
        int kind, city, x, y, troops;
    } facilities[] = {
        {1, 2, 21, 10, 1500},
        {2, 1, 12, 6, 2500},
        {3, 3, 7, 12, 2000},
        {6, 4, 15, 16, 1200},
        {7, 0, 2, 7, 1800},
        {8, 5, 18, 11, 600},
        {9, 6, 9, 21, 3000},
        {10, 4, 14, 11, 2500},
        {12, 3, 5, 16, 200},
        {14, 7, 13, 21, 400},
        {16, 7, 12, 18, 0},
        {1, 0, 6, 10, 1000},
    };
    int index = 0;
    for (const auto& f : facilities) {
        const int owner = kCities[f.city].force;
        ScenarioBuilding building {index, f.kind, owner < 0 ? 0xFFFF : owner, f.city, f.x, f.y, f.troops, 1000};
        building.nameId = index;
        building.secondNameId = index;
        b.buildings.push_back(building);
        ++index;
    }
    // The vacant works slots: no kind, no corps and no place on the map (a
    // click there would pick the slot); building moves them to the site.
    b.buildings.push_back({kDemoFreeSlot - 50, 0xFFFF, 0xFFFF, 3, 0xFFFF, 0xFFFF, 0, 0});
    b.buildings.push_back({kDemoBuilderSlot - 50, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0, 0});

    // Persons 0..39: ten to a force (ruler first), placed in its cities,
    // facilities and field units; then free persons and the ward.
    b.persons.clear();
    const int forceCity[kDemoForceCount][2] = {{0, 3}, {1, 2}, {4, 5}, {6, kWardCity}};
    const int forceFacility[kDemoForceCount] = {50 + 4, 50 + 1, 50 + 3, 50 + 6};
    for (int i = 0; i < 40; ++i) {
        const int force = i / 10, rank = i % 10;
        int place = forceCity[force][rank % 2];
        int status = rank == 0 ? 0 : rank == 1 ? 2 : 3;
        if (rank >= 7 && rank <= 8)
            place = 250 + force; // the force's field unit
        else if (rank == 6)
            place = forceFacility[force];
        if (force == 1 && rank == 5)
            place = kDemoAgentUnitId; // walking to another facility of his corps
        if (force == 1 && (rank == 9 || rank == 8))
            place = kDemoRaiderUnitId; // rank 8 charges beside the raider (tactic 0)
        if (force == 0 && rank == 5)
            place = kDemoBuilderUnitId; // encourages the builders (tactic 28)
        if (force == 3 && rank == 9) {
            status = 5; // a free person waiting in a city
            place = kWardCity;
        }
        ScenarioPerson p {i, i, 100 + i, status, place, 40 + (i * 37) % 60, 40 + (i * 53) % 60, 40 + (i * 29) % 60,
            40 + (i * 41) % 60, 15 + (i * 7) % 28, i % 12};
        p.nameId = i;
        p.loyaltyForce = status <= 3 ? force : -1;
        p.loyalty = rank == 0 ? 100 : 70 + (i * 3) % 30;
        p.title = rank == 0 ? 0xFFFF : (i * 5) % 76;
        p.serviceYear = p.birthYear + 20;
        p.proficiency = 20 + (i * 13) % 60;
        p.flags = i == 4 || i == 17 || i == 33 ? 0x1u : 0u; // a few women
        // The officers from rank 5 on are healthy and have learned the
        // tactic they are assigned (and one more), so that the fights of the
        // field units and garrisons fire tactics and the field units
        // encourage and treat their troops.
        if (rank >= 5 && status <= 3) {
            const int assigned = kOfficerTactics[rank - 5][force];
            p.health = 0;
            p.assignedTactic = assigned;
            p.learnedTactics = {assigned, kOfficerTactics[(rank - 4) % 5][force]};
        }
        // The player's strategist, healthy and of the keenest insight, and
        // a diplomat in the ruler's city of the highest politics; the rest of
        // their abilities are what their health let them use before.
        if (i == kDemoStrategist || i == kDemoDiplomat) {
            const auto usable = [&p](int ability) { return ability * (10 - p.health) / 10; };
            p.leadership = usable(p.leadership);
            p.war = usable(p.war);
            p.intelligence = i == kDemoStrategist ? 100 : usable(p.intelligence);
            p.politics = i == kDemoDiplomat ? 100 : usable(p.politics);
            p.health = 0;
        }
        b.persons.push_back(p);
    }
    // The ward: person number 563, kept in the neutral city.
    ScenarioPerson ward {40, kWardPersonNumber, 140, 9, kWardCity, 30, 20, 70, 75, 45, 12};
    ward.nameId = 40;
    b.persons.push_back(ward);
    ScenarioPerson free {41, 41, 141, 5, 5, 55, 70, 50, 45, 40, 13};
    free.nameId = 41;
    free.flags = 0x1;
    b.persons.push_back(free);

    // A field unit per force, led from the force's first city.
    b.units.clear();
    const struct {
        int x, y;
    } unitAt[kDemoForceCount] = {{7, 6}, {15, 5}, {13, 15}, {8, 18}};
    for (int f = 0; f < kDemoForceCount; ++f) {
        ScenarioUnit u {f, f, 4000 + 500 * f, 70 + 5 * f, 1, f % 8, unitAt[f].x, unitAt[f].y};
        u.base = forceCity[f][0];
        // The field units of forces 2 and 3 march on each other, so that
        // the run fights in the open field: unit against unit, with duels.
        if (f == kDemoFieldFightForces[0] || f == kDemoFieldFightForces[1]) {
            const int enemy = f == kDemoFieldFightForces[0] ? kDemoFieldFightForces[1] : kDemoFieldFightForces[0];
            u.flags = 0x8;
            u.orderCode = 38;
            u.orderObject = (3u << 16) | static_cast<DWORD>(enemy);
            // Strong enough to fight over several turns, both officers in
            // the front row of formation 0 (so that either may challenge to
            // a duel), and force 3's unit short of troops by its wounded (so
            // that its officer treats them).
            u.formation = 0;
            u.troops = 13000;
            if (f == kDemoFieldFightForces[1])
                u.wounded = 8000;
        }
        b.units.push_back(u);
    }
    // A computer officer on the way from his city to a facility of his corps,
    // so that every run walks an agent and lands it.
    ScenarioUnit agent {kDemoAgentUnitId - 250, 1, 0, 0, 1, 0, 19, 5};
    agent.base = 2;
    agent.flags = 0x2;
    agent.orderCode = 22;
    agent.orderObject = (4u << 16) | 1u; // the second facility
    b.units.push_back(agent);
    // A computer army marching on another computer force's palisade, so
    // that every execution phase marches, engages and fights.
    ScenarioUnit raider {kDemoRaiderUnitId - 250, 1, 4000, 70, 1, 2, 17, 12};
    raider.base = 2;
    raider.flags = 0x8;
    raider.orderCode = 38;
    raider.orderObject = (4u << 16) | static_cast<DWORD>(kDemoRaidedFacility - 50);
    b.units.push_back(raider);

    // The player's builder beside the second works slot: few troops, so that
    // each day adds the least to the works and the building lasts.
    ScenarioUnit builder {kDemoBuilderUnitId - 250, 0, 500, 70, 1, 0, kDemoBuilderSiteX + 2, kDemoBuilderSiteY + 1};
    builder.base = 0;
    builder.flags = 0x8;
    builder.orderCode = 40;
    builder.orderObject = (9u << 16) | static_cast<DWORD>(kDemoBuilderSiteY * N + kDemoBuilderSiteX);
    b.units.push_back(builder);

    // Items: some held by persons, some waiting in cities.
    b.items.clear();
    constexpr int itemKind[24] = {0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 11, 12, 12, 11, 0};
    for (int i = 0; i < 24; ++i) {
        ScenarioItem item {i, itemKind[i], 20 + 5 * (i % 10), 1 + i % 5, (i * 3) % kDemoCityCount};
        if (i % 3 == 0)
            item.holder = (i * 7) % 40;
        b.items.push_back(item);
    }
    return b;
}

bool WriteDemoScenario(const std::string& dataFolder, std::string& error)
{
    const std::string path = dataFolder + "/D_Sce001.R7";
    if (MakeDemoScenario().Write(path))
        return true;
    error = "cannot write " + path;
    return false;
}

namespace {

// Whether the game opens the stage from a folder of its own rather than by
// bare name.
bool IsEditionStage(int stage)
{
    return TrialStageFileName(stage) != StoryFileName(stage);
}

} // namespace

bool WriteDemoTrialStages(const std::string& programFolder, std::string& error)
{
    const std::string edition = programFolder + "/" + kEditionStageFolder;
    if (!MakeFolders(edition, error))
        return false;
    for (int stage = 0; stage < kTrialStageCount; ++stage) {
        const std::string folder = IsEditionStage(stage) ? edition : programFolder;
        if (IsTrialStageBuilt(stage) && !WriteTrialStage(MakeTrialStage(stage, MakeDemoScenario()), folder)) {
            error = "cannot write trial stage " + std::to_string(stage) + " into " + folder;
            return false;
        }
    }
    return true;
}

bool InstallEditionTrialStages(const std::string& programFolder, std::string& error)
{
    for (int stage = 0; stage < kTrialStageCount; ++stage) {
        if (!IsTrialStageBuilt(stage) || !IsEditionStage(stage))
            continue;
        const std::string from = programFolder + "/" + kEditionStageFolder + "/" + TrialStageFileName(stage);
        const std::filesystem::path to = MapWindowsPath(StoryFileName(stage));
        if (!to.has_parent_path() || !MakeFolders(to.parent_path().string(), error)) {
            error = "no edition scenario folder for " + from + (error.empty() ? "" : ": " + error);
            return false;
        }
        std::error_code failed;
        if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, failed)) {
            error = "cannot copy " + from + " to " + to.string() + ": " + failed.message();
            return false;
        }
    }
    return true;
}

} // namespace demodata

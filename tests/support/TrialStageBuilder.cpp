/*
 * Turns a row of the stage tables into a complete scenario and can write it to a story file.
 * MakeTrialStage takes a base scenario, keeps its map and its other tables, and replaces the
 * forces, cities, buildings and persons. It goes through the forces in table order, and that order
 * decides both the person indexes and the squares the places stand on. Once the places are known,
 * the map's regions are dealt out among them. Stages from 16 on come from the two lookup functions
 * of the stage table header.
 */
#include "tests/support/TrialStageBuilder.h"

#include <cstring>
#include <vector>

#include "tests/support/TrialStageTable.h"

#include "world/store/FileNames.h"

namespace {

using namespace trialstages;

constexpr int kTrialStoryKind = 9;
constexpr int kFirstBuildingId = 50;
constexpr int kNone = 0xFFFF;
constexpr int kNarrator = 670;
// The guide of each stage group: stages 0-7, 8-15, 16-23, 24-27, 28-31.
constexpr int kGroupGuides[5] = {496, 498, 500, 667, 666};

int GroupOf(int stage)
{
    // The first three groups have eight stages each and the last two have four: stage 23 gives 2,
    // stage 26 gives 3 and stage 30 gives 4.
    return stage < 24 ? stage / 8 : (stage < 28 ? 3 : 4);
}

// Persons numbered 679, 681, 683 and 685 are the nameless men of the
// numbered officers before them; a stage may have several of each.
const Stage kStages[16] = {
    {193, 4, 1,
        {{{11, 20000, {60, 44, 43, 7}}, {12, 10000, {}}}, {{10, 10000, {67}}}, {{1, 30000, {36, 2, 1, 9, 174}}}},
        {79, 91}},
    {194, 1, 1,
        {{{11, 20000, {60, 44, 43}}}, {{12, 10000, {32}}, {21, 10000, {}}}, {{10, 30000, {3, 104, 14, 268, 328}}},
            {{22, 30000, {63, 91, 161, 19, 153}}}},
        {121, 84}},
    {194, 1, 1,
        {{{9, 20000, {60, 44, 43, 12, 13}}}, {{10, 40000, {3, 104, 328, 322, 14, 268, 369, 269}}},
            {{20, 5000, {526}}}},
        {91, 89}},
    {198, 1, 1,
        {{{11, 20000, {60, 43, 44, 12}}, {9, 10000, {}}}, {{10, 10000, {3}}},
            {{79, 10000, {678, 679, 679}}, {85, 10000, {679, 679}}}, {{12, 30000, {36, 2, 174, 1, 105}}}},
        {}},
    {197, 1, 1,
        {{{27, 20000, {60, 292, 187, 44, 43}}},
            {{13, 20000, {160, 13}}, {29, 30000, {74, 87, 290, 40, 250}}, {137, 30000, {179, 311, 17, 41, 23}}}},
        {135}},
    {200, 6, 1,
        {{{8, 30000, {60, 44, 2, 35}}},
            {{3, 20000, {5, 177, 79, 10, 11}}, {4, 10000, {}},
                {54, 40000, {63, 19, 161, 212, 90, 153, 91, 22, 64, 379}}},
            {{2, 10000, {36}}}},
        {61, 64}, 2},
    {200, 7, 1,
        {{{9, 30000, {60, 12, 44, 34, 177}}},
            {{5, 80000, {5, 107, 100, 33, 158, 350, 112, 35, 186}}, {98, 10000, {}},
                {69, 70000, {96, 464, 562, 449, 25}}, {67, 30000, {678, 679}}},
            {{6, 10000, {36}}}},
        {65}},
    {199, 10, 1,
        {{{13, 30000, {60, 44, 43, 160}}},
            {{28, 20000, {74, 7}}, {31, 10000, {}}, {102, 30000, {680, 681, 681, 681, 681}}}},
        {}},
    {208, 10, 1,
        {{{26, 30000, {64, 45, 91, 19}}},
            {{134, 200000,
                 {60, 14, 166, 78, 42, 51, 37, 25, 195, 106, 263, 76, 97, 98, 167, 168, 12, 44, 262, 111}},
                {30, 20000, {}}, {29, 20000, {}}},
            {{149, 30000, {36, 2, 18, 20}}}},
        {133}, 2},
    {209, 4, 1,
        {{{21, 30000, {64, 22, 91}}},
            {{23, 20000, {60, 78}}, {119, 10000, {}}, {85, 30000, {42, 167}}, {122, 40000, {14, 166}}}},
        {121}},
    {209, 3, 1,
        {{{26, 30000, {64, 538, 91, 30}}},
            {{30, 20000, {36}}, {146, 30000, {1, 45, 298, 159, 162}}, {149, 30000, {120, 31, 109, 18, 334}},
                {142, 10000, {}}}},
        {141}},
    {214, 3, 1,
        {{{26, 30000, {64, 538, 17, 9, 123, 30}}},
            {{29, 20000, {60}}, {138, 30000, {61, 111}}, {131, 40000, {682, 683, 683}}}},
        {166}},
    {219, 4, 1,
        {{{22, 30000, {64, 30, 117}}},
            {{37, 120000, {36, 45, 23, 4, 9, 1, 113, 15, 2, 121, 18}}, {31, 30000, {163, 429}},
                {131, 50000, {682, 683, 683, 683, 683}}}},
        {137}},
    {220, 3, 1, {{{30, 30000, {64, 117}}}, {{13, 20000, {61}}, {31, 20000, {}}}, {{36, 60000, {36, 45, 4, 23, 9}}}},
        {}, 2},
    {221, 3, 1,
        {{{26, 30000, {64, 117, 567, 568}}}, {{34, 20000, {36, 45}}},
            {{129, 250000,
                 {60, 42, 12, 97, 21, 25, 14, 37, 166, 167, 7, 24, 77, 206, 106, 98, 49, 47, 380, 168}},
                {134, 10000, {}}, {122, 10000, {}}, {28, 10000, {}}}},
        {}},
    {222, 1, 1,
        {{{30, 30000, {64, 117}}, {173, 30000, {684, 685}}},
            {{37, 30000, {36, 109, 45}}, {39, 20000, {427, 136}}, {145, 10000, {23}}, {38, 10000, {}}}},
        {}},
};

int DayCount(int year, int month, int day)
{
    // Counts months of 30 days, with day 0 at year 130, month 1, day 1. Stage 0 starts in 193,
    // month 4, day 1: (2316 + 4) * 30 + 1 - 46831 = 22770.
    return (year * 12 + month) * 30 + day - 46831;
}

// Land squares for the places, clear of the rows a river may take.
struct Square {
    int x, y;
};
// Sets places three squares apart, row by row. On a map 24 wide there are eight to a row: place 0
// stands at (1, 1), place 8 at (1, 4), and place 16 would be at row 7 but moves to row 12. The
// width must be at least 3, or there would be no columns to divide by.
Square PlaceSquare(int n, int width, int height)
{
    const int columns = width / 3;
    const int x = 1 + 3 * (n % columns);
    int y = 1 + 3 * (n / columns);
    if (y >= 7)
        y += 5;
    // On a small map the square is held to the last column and row, where several places may then
    // share it.
    return {x < width ? x : width - 1, y < height ? y : height - 1};
}

const Stage* FindStage(int stage)
{
    // The table here holds stages 0 to 15; a null from both lookups below means that the stage is
    // not built.
    if (stage >= 0 && stage < 16)
        return &kStages[stage];
    if (const Stage* s = ThirdGroupStage(stage))
        return s;
    return FourthGroupStage(stage);
}

} // namespace

bool IsTrialStageBuilt(int stage)
{
    // Worth asking before MakeTrialStage, which does not report an unknown stage.
    return FindStage(stage) != nullptr;
}

ScenarioBuilder MakeTrialStage(int stage, ScenarioBuilder base)
{
    const Stage* found = FindStage(stage);
    // An unknown stage hands the base back unchanged, with its own kind and number.
    if (!found)
        return base;
    const Stage& s = *found;
    ScenarioBuilder b = std::move(base);
    b.kind = kTrialStoryKind;
    b.scenarioNumber = stage;
    b.startDayCount = DayCount(s.year, s.month, s.day);
    b.eventFlags[0] = b.eventFlags[1] = b.eventFlags[2] = b.eventFlags[3] = 0;
    // Only a base without squares may be resized, since existing squares are indexed by the map's
    // width. If either side is under 24, both become 24, and the square changes made for the old
    // size are dropped.
    if (b.squares.empty() && (b.mapWidth < 24 || b.mapHeight < 24)) {
        b.mapWidth = 24;
        b.mapHeight = 24;
        b.squareChanges.clear();
    }
    // Each byte starts as 0xFF; the force loop then puts f at position f for the forces the stage
    // has.
    std::memset(b.forceBytes, 0xFF, sizeof b.forceBytes);
    b.forces.clear();
    b.cities.clear();
    b.emptyCitiesUnused = true;
    b.buildings.clear();
    b.persons.clear();
    b.units.clear();
    b.items.clear();

    struct Placed {
        int mapId, x, y;
    };
    std::vector<Placed> placed;
    auto addPerson = [&](int number, int status, int where, int force) {
        // A person's index is the position in the list, which is what the force records use to
        // name their leader.
        const int index = static_cast<int>(b.persons.size());
        // The figures are worked out from the person's number, so the same person has the same
        // ones in each stage. The first four stay within 40 to 99: number 64 starts with 40 + 2368
        // % 60 = 68.
        ScenarioPerson p {index, number, number, status, where, 40 + (number * 37) % 60, 40 + (number * 53) % 60,
            40 + (number * 29) % 60, 40 + (number * 41) % 60, 30 + number % 20, number % 12};
        p.nameId = number % 40;
        p.loyaltyForce = force;
        // A force of -1 marks a person who belongs to no force and has no loyalty.
        p.loyalty = force >= 0 ? 100 : 0;
        p.serviceYear = p.birthYear + 20;
        b.persons.push_back(p);
        return index;
    };
    auto addPlace = [&](int mapId, int corps, int troops, int ownerCity) {
        // The count of places so far picks the square, so changing the order of the calls moves
        // places on the map.
        const Square square = PlaceSquare(static_cast<int>(placed.size()), b.mapWidth, b.mapHeight);
        placed.push_back({mapId, square.x, square.y});
        // Map ids below 50 are cities, the rest are buildings counted from 50: map id 79 becomes
        // building 29 with name 29 % 12 = 5.
        if (mapId < kFirstBuildingId) {
            ScenarioCity city {mapId, mapId, mapId % 15, corps, square.x, square.y, 60000, 1500, troops, 70, 400,
                900, 500, 1000, 1200};
            city.secondNameId = mapId;
            b.cities.push_back(city);
        } else {
            ScenarioBuilding building {mapId - kFirstBuildingId, 1, corps, ownerCity, square.x, square.y, troops, 1000};
            building.nameId = (mapId - kFirstBuildingId) % 12;
            building.secondNameId = building.nameId;
            b.buildings.push_back(building);
        }
    };
    // A facility belongs to its force's first city, or the stage's first.
    auto cityOf = [&](const Force& force) {
        // In stage 3 the force with places 79 and 85 has no city, so its buildings go to city 11,
        // the first place of force 0. The first place of a stage's first force therefore has to be
        // a city.
        for (const Place& place : force)
            if (place.mapId < kFirstBuildingId)
                return place.mapId;
        return s.forces[0][0].mapId;
    };

    for (int f = 0; f < static_cast<int>(s.forces.size()); ++f) {
        const Force& force = s.forces[f];
        b.forceBytes[f] = static_cast<BYTE>(f);
        // Taken before the force's persons are added, so it is the index the first of them will
        // get. A force needs at least one person, or this would name someone added later.
        const int leader = static_cast<int>(b.persons.size());
        std::vector<int> friendships(s.forces.size(), 0);
        friendships[f] = 100;
        // The alliance is entered from both sides: with ally 2, force 0 has 100 towards force 2
        // and force 2 has 100 towards force 0. Other pairs of different forces stay at 0.
        if (s.ally >= 0 && (f == 0 || f == s.ally))
            friendships[f == 0 ? s.ally : 0] = 100;
        b.forces.push_back({f, f, leader, 10000, 50000, f == 0 ? 0x1u : 0u, kNone, 200, 4, f, friendships});
        for (const Place& place : force) {
            addPlace(place.mapId, f, place.troops, cityOf(force));
            for (int number : place.persons) {
                // True only while none of the force's persons has been added. The ruler is thus
                // the first person listed, even when the force's first place has nobody in it.
                const bool ruler = b.persons.size() == static_cast<size_t>(leader);
                addPerson(number, ruler ? 0 : 3, place.mapId, f);
            }
        }
    }
    // Vacant places come after those of the forces and take the next free positions, with no corps
    // and no troops.
    for (int mapId : s.vacant)
        addPlace(mapId, kNone, 0, s.forces[0][0].mapId);
    // The narrator and the group's guide stand in no place and serve no force. Added last, they
    // leave the leaders' indexes as they are.
    addPerson(kNarrator, 9, kNone, -1);
    addPerson(kGroupGuides[GroupOf(stage)], 9, kNone, -1);

    // Each region square belongs to the nearest place.
    for (int i = 0; i < static_cast<int>(b.squares.size()); ++i) {
        ScenarioSquare& square = b.squares[i];
        // Squares without a region stay that way; only those that had one in the base are dealt
        // out again.
        if (square.region == kNone)
            continue;
        const int x = i % b.mapWidth, y = i / b.mapWidth;
        int best = -1, bestDistance = 0;
        for (const Placed& p : placed) {
            // Squared distances are enough for comparing. On a tie the place added first wins, as
            // the test is strict: with nine places on a map 24 wide, square (3, 3) is 5 from both
            // (4, 1) and (1, 4) and goes to (4, 1).
            const int d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (best < 0 || d < bestDistance)
                best = p.mapId, bestDistance = d;
        }
        square.region = best;
    }
    return b;
}

bool WriteTrialStage(const ScenarioBuilder& stage, const std::string& folder)
{
    // The name follows the scenario's own number, so a base that came back unchanged is written
    // under the number it already had.
    return stage.Write(folder + "/" + StoryFileName(stage.scenarioNumber));
}

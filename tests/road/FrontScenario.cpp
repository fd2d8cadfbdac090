#include "tests/road/FrontScenario.h"

#include "tools/demodata/DemoWorld.h"

namespace {

// The two computer forces at war: their friendship, each towards the other.
constexpr int kForces[2] = {2, 3};
constexpr int kEnemyFriendship = 0;
// Provisions enough to feed the front's units through the run: a hungry
// unit loses morale and troops every day.
constexpr int kForceProvisions = 400000;

// Where a unit of the front stands, and its base.
struct Place {
    int x, y, base;
};
// Each pair: force 2's unit and, on the next square, force 3's, both on
// the border of the two forces' lands in the south, each on its own side
// (one beside force 3's empty facility, which draws a pair off once its
// enemy is gone).
constexpr Place kPairs[][2] = {
    {{17, 16, 5}, {17, 17, 7}},
    {{14, 16, 4}, {14, 17, 7}},
    {{18, 17, 5}, {18, 18, 7}},
    {{12, 17, 4}, {12, 18, 7}},
    {{16, 16, 5}, {16, 17, 7}},
    {{13, 17, 4}, {13, 18, 7}},
    {{15, 15, 4}, {15, 16, 7}},
    {{11, 18, 4}, {11, 19, 6}},
};
// The cities whose lands the pairs stand on: a field unit on its own
// city's marked land loses no morale by the day, so that the pairs hold
// through the run; elsewhere a unit's morale drains in a few turns and the
// unit dissolves.
constexpr int kFrontCities[] = {4, 5, 6, 7};
constexpr WORD kRegionMarkFlag = 0x4000;

// Unit records after the demo's, person records after the demo's 42.
constexpr int kFirstUnit = 8;
constexpr int kFirstPerson = 42;
constexpr int kDemoPersons = 40; // whose face and name numbers the front's officers borrow

// Each unit: as many troops as a unit holds, wounded for the treatment to
// cure, high morale, formation 0 (members in positions 0-4: the first three
// in the front row, the last two in the second), in the field and engaged,
// on an attack order against the unit facing it.
constexpr int kTroops = 60000;
constexpr int kWounded = 20000;
constexpr int kMorale = 90;
constexpr int kFormation = 0;
constexpr DWORD kFieldEngaged = 0x8 | 0x4;
constexpr int kAttackOrder = 38;
constexpr DWORD kUnitObject = 3u << 16;

// The officers of a unit, in the order the formation places them: three
// duellists in the front row (the first the leader), of the highest war and
// reckless, so that each dares the enemy's champion, who is no stronger;
// behind them one who encourages (28), so that the unit's morale holds up
// under lost duels, and one who treats (29). The duellists treat too: a
// treatment fires only for a wounded leader or a unit short of troops
// beside its wounded, and heals the officers of the force's units around,
// so that the wounded of the duels come back to the front row; else they
// stay idle, ready to duel.
constexpr int kOfficers = 5;
constexpr int kFrontRow = 3;
constexpr int kEncourager = 3;
constexpr int kDuellistWar = 100;
constexpr int kReckless = 0;
constexpr int kEncouragement = 28;
constexpr int kTreatment = 29;
constexpr DWORD kUnitLeaderFlag = 0x4;

// An officer of the front: a person number of his own (700 on, which no
// event names), the face and name of a demo person.
ScenarioPerson Officer(int index, int force, int unitId, int rank)
{
    const int borrowed = index % kDemoPersons;
    const bool duellist = rank < kFrontRow;
    ScenarioPerson p {index, 700 + index, 100 + borrowed, 3, unitId, rank == 0 ? 100 : 60,
        duellist ? kDuellistWar - rank : 40, rank == kOfficers - 1 ? 30 : 60, 50, 20, index % 12};
    p.nameId = borrowed;
    p.loyaltyForce = force;
    p.loyalty = 100;
    p.title = 0;
    p.serviceYear = p.birthYear + 20;
    p.proficiency = 90;
    p.health = 0;
    p.personality = kReckless;
    if (rank == 0)
        p.flags = kUnitLeaderFlag;
    p.assignedTactic = rank == kEncourager ? kEncouragement : kTreatment;
    p.learnedTactics = {p.assignedTactic};
    return p;
}

} // namespace

ScenarioBuilder MakeFrontScenario()
{
    ScenarioBuilder b = demodata::MakeDemoScenario();
    for (int side = 0; side < 2; ++side) {
        ScenarioForce& force = b.forces[static_cast<size_t>(kForces[side])];
        if (force.friendships.empty())
            force.friendships.assign(demodata::kDemoForceCount, 50);
        force.friendships[static_cast<size_t>(kForces[1 - side])] = kEnemyFriendship;
        force.provisions = kForceProvisions;
    }
    for (ScenarioSquare& square : b.squares)
        for (int city : kFrontCities)
            if (square.region == city)
                square.flags |= kRegionMarkFlag;
    int person = kFirstPerson;
    int pair = 0;
    for (const auto& places : kPairs) {
        for (int side = 0; side < 2; ++side) {
            const int index = kFirstUnit + 2 * pair + side;
            const int enemy = kFirstUnit + 2 * pair + 1 - side;
            const Place& at = places[side];
            ScenarioUnit unit {index, kForces[side], kTroops, kMorale, 1, kFormation, at.x, at.y};
            unit.base = at.base;
            unit.flags = kFieldEngaged;
            unit.wounded = kWounded;
            unit.orderCode = kAttackOrder;
            unit.orderObject = kUnitObject | static_cast<DWORD>(enemy);
            b.units.push_back(unit);
            for (int rank = 0; rank < kOfficers; ++rank)
                b.persons.push_back(Officer(person++, kForces[side], 250 + index, rank));
        }
        ++pair;
    }
    return b;
}

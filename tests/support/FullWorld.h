// A consistent world of full size, for the tests and benchmarks that need
// every table in use: 50 force records (38 main forces with their rulers and
// 12 corps with their commanders), 50 cities and 137 buildings (as many as
// the scenario reader keeps alive; slots 137..199 stay empty) on a 120 x 80
// map, 850 persons (serving, captive, free, hidden, standby and a
// few dead) and 100 field units.
//
// The world is a scenario made by the scenario builder and read through the
// game's own scenario reader and the passes of a new game. What a scenario
// cannot carry is added afterwards with the world's own operations: the
// forces the captives come from, the wounded in the garrisons, the
// friendships, and the 50 persons of the slots made during play
// (800..849), who serve in the cities.
//
// The grown world (for the benchmarks; the tests' world stays as above) has
// the same records on a 200 x 200 map, each city's cell stretched to 20 x 40,
// and 300 field units on orders: four more for each force record (units
// 100..299), each led by one of the record's officers.
//
// The calendar stands at day 1 of month 1 of the start year; nothing in it
// is a player's force.
#pragma once

#include "tests/support/ScenarioBuilder.h"

namespace fullworld {

constexpr int kStartYear = 230;
constexpr int kMainForces = 38; // forces 0..37; corps 38..49 belong to forces 0..11
constexpr int kMapWidth = 120;
constexpr int kMapHeight = 80;
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 16;
constexpr int kLiveBuildings = 137;
constexpr int kFieldUnits = 100; // units 0..99: two for each force record
constexpr int kGrownMapSize = 200;
constexpr int kGrownFieldUnits = 300;
// Person index ranges of the scenario.
constexpr int kFirstCaptive = 550;
constexpr int kFirstFree = 600;
constexpr int kFirstStandby = 690;
constexpr int kFirstHidden = 770;
constexpr int kFirstDead = 790;
constexpr int kScenarioPersons = 800;
// The ward (person number 563), a person of no force, and his city.
constexpr int kWardPerson = 563;
constexpr int kWardCity = 20;

// The scenario as the builder writes it.
ScenarioBuilder MakeScenario(bool grown = false);

// Clears the world, reads the scenario through the game's reader, runs the
// passes of a new game and adds the rest (see above); the map caches are
// marked stale. The store's reference links must be installed. false when
// the body was refused.
bool Load(bool grown = false);

} // namespace fullworld

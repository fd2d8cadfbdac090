// A strip of land for the deploy planners' tests, written by the scenario
// builder and read through the game's own loader: a row of regions 30
// squares long and 5 high, from west to east
//
//   x 0..5    force 0's city 0 (60,000 troops, its ruler and five officers)
//   x 6..9    force 0's fort (map id 50, 20,000 troops, three officers) in
//             rows 1..3; rows 0 and 4 are city 0's, which so borders city 1
//   x 10..17  force 1's city 1 (50,000 troops); its squares 12 and 13 are
//             water, and force 1's palisade (map id 51) stands at (11, 2)
//   x 18..23  force 1's city 2 (5,000 troops)
//   x 24..29  no region
//
// Every facility has morale 100, the two forces are enemies (friendship
// 10), and every tactic is a battle tactic of group 0. Nothing is a player's.
#pragma once

#include "tests/support/ScenarioBuilder.h"

namespace stripmap {

constexpr int kWidth = 30;
constexpr int kHeight = 5;
constexpr int kFortId = 50;
constexpr int kPalisadeId = 51;
constexpr int kWaterFirstX = 12;
constexpr int kWaterLastX = 13;

ScenarioBuilder MakeScenario();

// Clears the world and reads the strip (the store's reference links must be
// installed); the calendar stands 200 days after the scenario's start and
// the map caches are fresh. false when the body was refused.
bool Load(const ScenarioBuilder& builder);

} // namespace stripmap

// The six tutorial worlds ("D_Ttrl00.R7" .. "D_Ttrl05.R7"): the demo world
// in the tutorial game mode, its persons, cities and facilities renumbered
// so that each tutorial finds the ones it watches, its own ruler leading the
// player's force.
#pragma once

#include <string>

#include "tests/support/ScenarioBuilder.h"

namespace demodata {

constexpr int kTutorialCount = 6;

ScenarioBuilder MakeTutorialScenario(int tutorial);

// Writes the six tutorial files into the data folder.
bool WriteTutorialScenarios(const std::string& dataFolder, std::string& error);

} // namespace demodata

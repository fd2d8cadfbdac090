// The worlds of the trial stages: each stage's forces holding their
// cities and facilities by map id, the persons its story names at their
// places, on a base world whose map and reference tables it keeps. The demo
// data writes them as the stage files; the story tests load them in memory.
#pragma once

#include <string>

#include "tests/support/ScenarioBuilder.h"

// Whether stage n (0..31) has a world to build.
bool IsTrialStageBuilt(int stage);

// Stage n over the base: game mode 9, the stage number, its start
// date, forces, cities, facilities and persons; the base's map squares take
// the nearest place as their region. The base itself for another n.
ScenarioBuilder MakeTrialStage(int stage, ScenarioBuilder base = ScenarioBuilder());

// The game's file name of stage n without its folder: "D_Trst%02d.R7" with
// n + 1.
std::string TrialStageFileName(int stage);

// Writes the stage under that name into the folder. false when it could not
// be written.
bool WriteTrialStage(const ScenarioBuilder& stage, const std::string& folder);

// The demo scenario: a small original world on a square map, written as
// scenario 0 ("D_Sce001.R7") through the scenario builder.
#pragma once

#include <string>

#include "tests/support/ScenarioBuilder.h"

namespace demodata {

constexpr int kDemoMapSize = 24;
constexpr int kDemoCityCount = 8;
constexpr int kDemoForceCount = 4;
// The ward (person number 563) lives in city 7, which force 3 holds.
constexpr int kWardPersonNumber = 563;
constexpr int kWardCity = 7;
// The map-object id of force 1's agent unit, on a move order when the game
// starts.
constexpr int kDemoAgentUnitId = 254;
// The map-object id of force 1's army on a standing attack order against
// force 2's palisade, a short march away: a long siege that goes on in every
// execution phase.
constexpr int kDemoRaiderUnitId = 255;
constexpr int kDemoRaidedFacility = 57;
// Force 2's city that holds troops enough to send a sortie (a city keeps
// 10,000 back and sends no fewer than 10,000, and only against a city whose
// defence, the units based there included, it outnumbers by a quarter), with
// force 3's city 7 a short march to the south-west.
constexpr int kDemoSortieCity = 5;
constexpr int kDemoSortieCityTroops = 35000;
// The forces whose field units (map-object ids 250 + force) stand on attack
// orders against each other when the game starts.
constexpr int kDemoFieldFightForces[2] = {2, 3};
// Two vacant works slots of the player's force, each with a region of 3 x 3
// squares open to large works (square flag bit 0) and nothing else: the
// first in the land of his second city (3), whose officers and troops no
// other order of the road uses, free for the player to build on; the second
// beside the ruler's city, where his builder (map-object id 256, one officer
// who encourages, few troops) stands on a standing order to build a 陣
// (order 40) that lasts the whole game, deployed and out of battle in every
// execution phase.
constexpr int kDemoFreeSlot = 62;
constexpr int kDemoFreeSiteX = 2, kDemoFreeSiteY = 11;
constexpr int kDemoBuilderSlot = 63;
constexpr int kDemoBuilderSiteX = 5, kDemoBuilderSiteY = 7;
constexpr int kDemoBuilderUnitId = 256;
// The force whose friendship with the player's force (and his with it) is
// 100; the player's strategist (person 1, in city 3) and the diplomat of the
// ruler's city 0 (person 4), healthy, with intelligence and politics 100.
constexpr int kDemoFriendForce = 3;
constexpr int kDemoStrategist = 1;
constexpr int kDemoDiplomat = 4;
// The bridge carries the road over the river at this square.
constexpr int kBridgeX = 12, kBridgeY = 8;

ScenarioBuilder MakeDemoScenario();

// Writes the scenario file into the data folder.
bool WriteDemoScenario(const std::string& dataFolder, std::string& error);

// The program folder's subfolder holding the trial stages the game opens
// from the edition's scenario folder under the documents folder.
constexpr const char* kEditionStageFolder = "Scedata";

// Writes the trial stages that have worlds, on the demo map, into the
// program folder: the game opens most by bare name in the folder it runs
// in; the edition's own go into its "Scedata" subfolder.
bool WriteDemoTrialStages(const std::string& programFolder, std::string& error);

// Copies the edition's trial stages from the program folder's "Scedata"
// subfolder to where the game opens them (the edition's scenario folder,
// made when missing). false with the reason.
bool InstallEditionTrialStages(const std::string& programFolder, std::string& error);

} // namespace demodata

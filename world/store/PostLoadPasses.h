// The passes that make a freshly read world whole: items and persons put into
// their holders and units, cities and units into their corps, prestige and
// marks of the forces, garrison morale and formations, region sizes and the
// name order of the persons. A new game then applies the choices of the
// start-up screens (registered persons, user items, handicap, options); a
// tutorial or story stage prepares its own player force.
#pragma once

class CItemData;
class CTourokuPersonData;

// Every load: the passes in their order; newGame adds the steps of a new
// game (garrison morale, leaders, formations, the regional marks).
void PostLoadPasses(bool newGame);
// Installs the passes so that every scenario and save the world store reads
// runs them (null in SetPostLoadPasses takes them away again).
void InstallPostLoadPasses();

// The steps of PostLoadPasses, in their order.
void SetHistoricalEventFlags();
void PlaceItems();
void PlacePersons();
void SetupCities();
void SetupForces(bool newGame);
void LinkStateTitleAreas();
void SetCityGarrisonMorale();
void SetBuildingGarrisonMorale();
void SetupUnitFormations();
void CountFacilitySquares();

// A new game from a scenario, after the start-up screens: funds, provisions,
// a bonus to the cities' values, troops and morale for the computer's side,
// and whether the persons' edit data is applied again.
void NewGameSetup(int funds, int provisions, int cityBonus, int troops, int morale, bool applyEdits);
void PrepareRegisteredPersons();
void PlaceUserItems();
void RulerCityBonus();
void CheckSpecialForce();
void MarkedForcesSetup();
void ApplyHandicap(int funds, int provisions, int cityBonus, int troops, int morale);
void AssignCityTactics();
// City 45's special force leaves the game (unless the settings keep it and
// the call is not forced).
void DissolveSpecialForce(bool forced);

void TutorialSetup();
void StorySetup();
void SetupTutorialForce();
void SetupStoryForce();
void TutorialStorySettings();
// The registered record becomes a standby copy of the famous person 664
// (the second: 665), modelled on person 4 (45).
void RegisterFamousPerson(CTourokuPersonData& record, bool second);

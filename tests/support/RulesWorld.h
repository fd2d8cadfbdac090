// A small world in the store for tests of the world's rules: a 20 x 16
// map, every formation and fixed-building kind alive, helpers that make
// forces, cities, buildings, persons and units the way a loaded world holds
// them, a display that records the rules' requests, scripted dialogs, and
// the checks of the world's invariants.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/MapRecordFixtures.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/RecordingDisplay.h"

class CBuildingData;
class CChiikiBuildingData;
class CCityData;
class CForceData;
class CPersonData;
class CUnitData;

// Every person of status 0..6 stands in exactly one list of one valid unit,
// the list his status names, and his unit link names that unit; persons of
// any other status stand in none.
::testing::AssertionResult PersonsStandInOneList();
// Every valid force's city and unit lists hold exactly the valid cities and
// units whose corps it is.
::testing::AssertionResult ForceListsMatchCorps();

class RulesWorldTest : public MapRecordTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A main force (main null) or a corps led by the person.
    CForceData* NewForce(int index, CPersonData* leader, CForceData* main = nullptr);
    // A city with its garrison at square (x, y), joining the corps' list.
    CCityData* NewCity(int index, CForceData* corps, int x, int y, int troops = 5000);
    // A building of the fixed-building kind, owned by the city.
    CBuildingData* NewBuilding(
        int index, int kind, CForceData* corps, CCityData* owner, int x, int y, int troops = 1000);
    // A person of the status in the unit's list for that status (none
    // without unit).
    CPersonData* NewPerson(int index, int status, CUnitData* unit, int leadership = 50, int war = 50);
    // A field unit on an order, joining the corps' list; members join by
    // AddMember in the order given, the first one leading.
    CUnitData* NewFieldUnit(int index, CForceData* corps, CChiikiBuildingData* base, int x, int y, int troops,
        int morale, std::initializer_list<CPersonData*> members, int code = 38);

    // The square's height, terrain kind and region facility (-1 none).
    static void ShapeSquare(int x, int y, int height, int terrain, int region, WORD flags = 0);

    ScopedForcePersonTables m_tables;
    RecordingDisplay display;
    ScriptedRuleDialogs dialogs;
};

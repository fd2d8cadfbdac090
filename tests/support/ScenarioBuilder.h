// Builds small worlds and writes them as full-size scenario files (all 17
// chunks, every table at its full count) with the game's chunk writer.
//
// The default world: a 4 x 3 map, two forces (0 and 1) and a corps of force
// 0 (force 2), three cities, two buildings, six persons, two units and three
// items. Tests change the members before Body() or Write(); every slot the
// builder does not fill is written as an empty record (references "none").
// A fuller world (the demo data's) also fills the squares one by one and the
// reference tables; while those lists are empty the default pattern and empty
// reference records are written.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Types.h"
#include "tests/support/RiffFixtures.h"

struct ScenarioForce {
    int index;
    int mainIndex; // its own index for a main force
    int leader; // person index
    int funds;
    int provisions;
    DWORD flags;
    int stateTitle; // 0xFFFF none
    int prestige;
    int rank;
    int color;
    // Towards forces 0..49 in order; 50 for each force not given.
    std::vector<int> friendships {};
};

// One map square in file order (index y x width + x).
struct ScenarioSquare {
    int terrain = 3; // terrain kind 0..16
    int height = 1; // elevation
    int cornerLifts = 0; // slope mask: 1 top, 2 bottom, 4 left, 8 right
    int blendBits = 0; // connection mask towards the eight neighbours
    int variant = 0; // value A
    int valueB = 255; // 255 none
    int bridgeType = 0; // value C
    int flags = 0; // 0x200 bridge, 0x400 no region, walls in bits 1..8
    int region = 0xFFFF; // map-object id of the region's city or facility
    int marks = 0; // border byte
};

// The reference tables, in the order of their scenario forms.
struct ScenarioTwoValues {
    int first, second; // areas and terrains
};
struct ScenarioFixedKind {
    int nameNumber, value2, requiredLevel, maxDurability, value5, width, height, value8, value9;
    int tactic; // 0xFFFF none
    BYTE tactics[6];
};
struct ScenarioTactic {
    int valueA, valueB, valueC, group, requiredProficiency, targetKind, valueD;
    int valuesEToL[8]; // L-1 (the seventh) is the cooldown
    int flagValue;
    DWORD formationFlags;
};
struct ScenarioRank {
    DWORD maxTroops;
    int firstWord, secondWord, loyaltyValue, rankValue;
};
struct ScenarioTitle {
    DWORD maxTroops;
    int firstWord, secondWord, requiredRank, grade, bonusAbilities, bonusAmount;
};
struct ScenarioStratagem {
    int values[4];
};
struct ScenarioStateTitle {
    int firstWord, secondWord, person, firstArea, secondArea;
};
struct ScenarioFormation {
    int valueA, valueB, valueC;
    int valuesEFGHDIJK[8];
    int effect;
    BYTE members[5];
};

struct ScenarioCity {
    int index;
    int nameId;
    int area;
    int corps; // force index
    int x, y; // square
    int civilians;
    int recruits;
    int troops;
    int support;
    int commerce, maxCommerce;
    int agriculture, maxAgriculture;
    int maxDurability;
    int secondNameId = 0;
};

struct ScenarioBuilding {
    int index;
    int kind; // fixed building kind
    int corps;
    int owningCity;
    int x, y;
    int troops;
    int state;
    int nameId = 0;
    int secondNameId = 0;
};

struct ScenarioPerson {
    int index;
    int personNumber;
    int faceNumber;
    int status; // 0 ruler .. 9
    int unitMapId; // 0xFFFF none
    int leadership, war, intelligence, politics;
    int birthYear;
    int surnameGroup;
    int nameId = 0; // family, given, courtesy and fourth name ids all take it
    int loyaltyForce = -1;
    int loyalty = 0;
    int title = 0xFFFF; // official title
    int serviceYear = 0; // stored form (year - 130)
    DWORD flags = 0;
    int proficiency = 0; // every tactic group
    int appearanceYear = -1; // stored form (year - 130); -1: the birth year + 16
    int compatibility = 0; // 0..149
    int righteousness = 0; // 0..15
    int ambition = 0; // 0..15
    int personality = 0; // 0..3
    int lifespan = 5;
    int health = 3;
    int familyId = 0xFFFF; // none
    int parent = 0xFFFF; // person index, none
    int otherLoyalty = 0; // toward every force but loyaltyForce
    int assignedTactic = 0xFFFF; // tactic number, none
    std::vector<int> learnedTactics {}; // tactic numbers 0..40
};

struct ScenarioUnit {
    int index;
    int corps;
    int troops;
    int morale;
    int state;
    int formation;
    int x, y;
    int base = 0xFFFF; // map-object id
    DWORD flags = 0; // 0x8 in the field
    int wounded = 0;
    int orderCode = 0xFFFF; // none
    DWORD orderObject = 0; // typed id of the order's object
};

// A square that differs from the default one (height 1, terrain x mod 3,
// no walls, no region), for worlds that give no full square list.
struct ScenarioSquareChange {
    int x, y;
    WORD flags; // walls in bits 1..8
    int region; // region facility map id, 0xFFFF none
    int height;
    int terrain; // 10 is water, 1 rock
};

struct ScenarioItem {
    int index;
    int kind;
    int worth;
    int bonus;
    int location; // map object id
    int holder = 0xFFFF; // person index
};

class ScenarioBuilder {
public:
    ScenarioBuilder();

    // Head.
    DWORD formatStamp = 0x20030401;
    DWORD eventFlags[4] = {0x11, 0, 0x80000000, 7};
    int scenarioNumber = 3;
    int headerByte = 5;
    int kind = 0;
    int startDayCount = 1234;
    int coalitionCounter = 0;
    int mapWidth = 4;
    int mapHeight = 3;
    BYTE forceBytes[50];

    std::vector<ScenarioForce> forces;
    std::vector<ScenarioCity> cities;
    // Every city slot that cities does not fill is written marked unused (it
    // loads as no valid city) rather than as an empty but valid record.
    bool emptyCitiesUnused = false;
    std::vector<ScenarioBuilding> buildings;
    std::vector<ScenarioPerson> persons;
    std::vector<ScenarioUnit> units;
    std::vector<ScenarioItem> items;
    std::vector<ScenarioSquareChange> squareChanges; // over the default squares

    std::vector<ScenarioSquare> squares; // width x height when given (then squareChanges is ignored)
    std::vector<ScenarioTwoValues> areas;
    std::vector<ScenarioTwoValues> terrains;
    std::vector<ScenarioFixedKind> fixedKinds;
    std::vector<ScenarioTactic> tactics;
    std::vector<ScenarioRank> ranks;
    std::vector<ScenarioTitle> titles;
    std::vector<ScenarioStratagem> stratagems;
    std::vector<ScenarioStateTitle> stateTitles;
    std::vector<ScenarioFormation> formations;

    // The 17 chunk contents in file order.
    std::vector<RiffFixtureChunk> Chunks() const;
    // The chunks joined: 719,566 bytes (720,590 for kinds other than 0-2).
    std::vector<BYTE> Body() const;
    // A "R7SC" file of the chunks. false when it could not be written.
    bool Write(const std::string& path) const;
};

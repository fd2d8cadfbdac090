// Builds small worlds and writes them as full-size scenario files (all 17
// chunks, every table at its full count) with the game's chunk writer.
//
// The default world: a 4 x 3 map, two forces (0 and 1) and a corps of force
// 0 (force 2), three cities, two buildings, six persons, two units and three
// items. Tests change the members before Body() or Write(); every slot the
// builder does not fill is written as an empty record (references "none").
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
};

struct ScenarioBuilding {
    int index;
    int kind; // fixed building kind
    int corps;
    int owningCity;
    int x, y;
    int troops;
    int state;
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
};

struct ScenarioUnit {
    int index;
    int corps;
    int troops;
    int morale;
    int state;
    int formation;
    int x, y;
};

// A square that differs from the default one (height 1, terrain x mod 3,
// no walls, no region).
struct ScenarioSquare {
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
    std::vector<ScenarioBuilding> buildings;
    std::vector<ScenarioPerson> persons;
    std::vector<ScenarioUnit> units;
    std::vector<ScenarioItem> items;
    std::vector<ScenarioSquare> squares;

    // The 17 chunk contents in file order.
    std::vector<RiffFixtureChunk> Chunks() const;
    // The chunks joined: 719,566 bytes (720,590 for kinds other than 0-2).
    std::vector<BYTE> Body() const;
    // A "R7SC" file of the chunks. false when it could not be written.
    bool Write(const std::string& path) const;
};

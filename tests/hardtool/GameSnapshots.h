// The game a tool test lists: its officers and cities as the game's
// snapshots give them.
#pragma once

#include <string>
#include <vector>

#include "platform/gamelink/GameSnapshot.h"

namespace toolgame {

// 800 officers: officer i has war i % 100; officers 5 and 700 are named
// 劉備; officer 3 alone has leadership 75; officer 1 has status 12, officer 2
// status -1; officer 0 has learned tactics 0, 15 and 30 and mastered row 8.
inline std::vector<gamelink::PersonSnapshot> Persons()
{
    std::vector<gamelink::PersonSnapshot> persons(gamelink::kSnapshotPersons);
    for (int i = 0; i < gamelink::kSnapshotPersons; ++i) {
        gamelink::SetSnapshotName(persons[i].name, ("P" + std::to_string(i)).c_str());
        persons[i].status = 3;
        persons[i].abilities[1] = static_cast<uint8_t>(i % 100);
    }
    gamelink::SetSnapshotName(persons[5].name, "\xBC\x42\xB3\xC6");
    gamelink::SetSnapshotName(persons[700].name, "\xBC\x42\xB3\xC6");
    persons[3].abilities[0] = 75;
    persons[1].status = 12;
    persons[2].status = -1;
    persons[0].learned = 1u << 0 | 1u << 15 | 1u << 30;
    persons[0].mastered = 1u << 8;
    persons[0].proficiency[8] = 900;
    return persons;
}

// 50 cities: city 0 長安 with tactic flags 10, 24 and 39, durability 1250,
// commerce 999 and a merchant; the others 成都 with none of the flags.
inline std::vector<gamelink::CitySnapshot> Cities()
{
    std::vector<gamelink::CitySnapshot> cities(gamelink::kHardCities);
    for (int i = 0; i < gamelink::kHardCities; ++i) {
        gamelink::SetSnapshotName(cities[i].name, i == 0 ? "\xAA\xF8\xA6\x77" : "\xA6\xA8\xB3\xA3");
        cities[i].maxDurability = 800;
        cities[i].maxCommerce = 600;
        cities[i].maxAgriculture = 700;
    }
    cities[0].tacticFlags = uint64_t { 1 } << 10 | uint64_t { 1 } << 24 | uint64_t { 1 } << 39;
    cities[0].maxDurability = 1250;
    cities[0].maxCommerce = 999;
    cities[0].flags = 1;
    return cities;
}

} // namespace toolgame

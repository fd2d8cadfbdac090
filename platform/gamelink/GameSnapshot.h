// Read-only copies of the game's persons, cities, tactics and formations
// that the tool's table dialogs list. A snapshot is one body: the table, the
// number of records and the records, each of a fixed size. A reader takes a
// snapshot only when the count is the table's own and the body holds exactly
// that many records; anything else is a failed read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gamelink/HardRecord.h"

namespace gamelink {

enum class SnapshotTable : uint8_t { Persons = 1, Cities = 2, Tactics = 3, Formations = 4 };

constexpr int kSnapshotPersons = kHardOfficers;
constexpr int kTacticGroups = 9;
constexpr int kPersonNameBytes = 10; // family and given name joined, zero-ended
constexpr int kObjectNameBytes = 8; // a city, tactic or formation name, zero-ended

struct PersonSnapshot {
    char name[kPersonNameBytes] = {};
    int8_t status = 0; // the game's status; outside 0..10 the tool shows "无效"
    uint8_t abilities[4] = {}; // leadership, war, intelligence, politics
    int16_t proficiency[kTacticGroups] = {};
    uint16_t mastered = 0; // bit g: tactic group g mastered
    uint32_t learned = 0; // bit n: tactic n (0..30) learned
};

struct CitySnapshot {
    char name[kObjectNameBytes] = {};
    uint64_t tacticFlags = 0; // bit n: the city's facility tactic n (0..40)
    uint32_t maxDurability = 0, maxCommerce = 0, maxAgriculture = 0;
    uint32_t flags = 0; // bit 0: a merchant resides in the city
};

struct TacticSnapshot {
    char name[kObjectNameBytes] = {};
    uint8_t power = 0, interval = 0;
    uint16_t proficiency = 0; // needed to learn it
};

struct FormationSnapshot {
    char name[kObjectNameBytes] = {};
    // Against units, garrisons and walls, defence, mobility: the order of the
    // formation table's packed word.
    uint8_t strengths[5] = {};
    uint8_t sightDistance = 0, sightAngle = 0;
    uint16_t cost = 0;
};

// The number of records each table's snapshot holds.
int SnapshotCount(SnapshotTable table);

std::vector<uint8_t> EncodeSnapshot(const std::vector<PersonSnapshot>& records);
std::vector<uint8_t> EncodeSnapshot(const std::vector<CitySnapshot>& records);
std::vector<uint8_t> EncodeSnapshot(const std::vector<TacticSnapshot>& records);
std::vector<uint8_t> EncodeSnapshot(const std::vector<FormationSnapshot>& records);

// false (and nothing in `out`) for another table, a count that is not the
// table's or a body of any other size.
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<PersonSnapshot>& out);
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<CitySnapshot>& out);
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<TacticSnapshot>& out);
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<FormationSnapshot>& out);

// Copies a zero-ended text into a name field, cut to leave room for the zero.
template <size_t N>
void SetSnapshotName(char (&field)[N], const char* text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < N; ++i)
        field[i] = text[i];
    for (; i < N; ++i)
        field[i] = 0;
}

} // namespace gamelink

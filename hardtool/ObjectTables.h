// The tool's tables of the game's 50 cities, first 39 tactics and first 27
// formations, each with its text file and its marks: read from the file
// (bit 0; the city table: synchronisation on) and holding values taken from
// the game that the engine has not written back yet (bit 1). A table's
// dialog takes the game's values only while both marks are clear.
#pragma once

#include <cstdint>

#include "hardtool/ToolTextFile.h"
#include "platform/gamelink/GameSnapshot.h"
#include "platform/gamelink/HardRecord.h"

using TableState = int;
constexpr TableState kTableFromFile = 1;
constexpr TableState kTableTaken = 2;

constexpr char kCityFileName[] = "VornVXHardCity.txt";
constexpr char kTacticFileName[] = "VornVXHardSkill.txt";
constexpr char kFormationFileName[] = "VornVXHardArray.txt";
constexpr int kCityFileLines = 250;
constexpr int kTacticFileLines = gamelink::kHardTactics;
constexpr int kFormationFileLines = 2 * gamelink::kHardFormations;

// The bytes of a city entry.
enum CityByte { kCityTacticByte, kCitySoldiers, kCityDurability, kCityOrder, kCityCommerce, kCityAgriculture };
constexpr uint8_t kCityRocks = 0x10, kCityPlatform = 0x20, kCityMerchant = 0x80;

struct CityTable {
    uint8_t entries[gamelink::kHardCities][gamelink::kCityRowBytes] = {};
    uint8_t relations[gamelink::kHardCities][gamelink::kHardRelations] = {};
    uint8_t attackDays[gamelink::kHardCities] = {};
    bool synchronised = false;
    bool taken = false;

    CityTable() { SetDefaults(); }
    // The attack relations and days of the game's map, every entry at the
    // city dialog's starting values; both marks clear.
    void SetDefaults();
    bool InUse() const { return synchronised || taken; }
    bool operator==(const CityTable&) const = default;
};

struct TacticTable {
    gamelink::HardTacticRow rows[gamelink::kHardTactics] = {};
    TableState state = 0;
    bool operator==(const TacticTable& o) const;
};

struct FormationTable {
    gamelink::HardFormationRow rows[gamelink::kHardFormations] = {};
    TableState state = 0;

    FormationTable() { SetDefaults(); }
    // Every formation's range as the game plays it; the other fields 0.
    void SetDefaults();
    int Range(int formation) const { return rows[formation].rangeAndSight & 0xF; }
    bool operator==(const FormationTable& o) const;
};

// The formation ranges the game plays with while no formation table is in use.
extern const uint8_t kDefaultFormationRanges[gamelink::kHardFormations];

// The city dialog's reading of the game's tactic flags: 0..2 for the first
// of flags 9..11, 3..10 for the first of 23..30, else 11 ("无").
int CityTacticFromFlags(uint64_t flags);
// Takes a game city's values into a table entry: its tactic, falling rocks
// (flag 39), archery platform (flag 40), merchant (flag word bit 0) and the
// maxima in hundreds; maximum soldiers and public order are the tool's own.
void TakeCityValues(const gamelink::CitySnapshot& city, uint8_t (&entry)[gamelink::kCityRowBytes]);

// The files. A value outside what the table's dialog accepts is clamped into
// its limits as it is read; the format stays.
TableReadResult ReadCityFile(LPCSTR name, CityTable& table);
TableReadResult ReadTacticFile(LPCSTR name, TacticTable& table);
TableReadResult ReadFormationFile(LPCSTR name, FormationTable& table);
// Each answers the message to show, empty when written.
CString WriteCityFile(LPCSTR name, const CityTable& table);
CString WriteTacticFile(LPCSTR name, const TacticTable& table);
CString WriteFormationFile(LPCSTR name, const FormationTable& table);

// What the tool hands the game: the settings record (its options and
// numbers, the officer table, the city attack relations and, at an attach
// that writes no city or formation table, the default city maxima and
// formation kinds) and the tables record (city, tactic and formation rows,
// whose maxima and ranges the game also holds by city and formation). Both
// travel as fixed-size little-endian bodies; the game takes a record only
// when every value lies within the limits the tool's dialogs allow and every
// index within its table.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gamelink/LinkFrame.h"

namespace gamelink {

constexpr int kHardOptionCount = 40;
constexpr int kHardNumberCount = 26;
constexpr int kHardOfficers = 800;
constexpr int kHardPairs = 116;
constexpr int kHardCities = 50;
constexpr int kHardRelations = 8;
constexpr int kHardTactics = 39;
constexpr int kHardFormations = 27;
constexpr int kNoCity = 50; // an attack-relation byte that names no city

struct NumberLimit {
    int minValue;
    int maxValue;
};

// The limits of the 26 numbers, in the order of the settings (the growth
// split points first, then the settings file's lines 12..28).
inline constexpr NumberLimit kHardNumberLimits[kHardNumberCount] = {
    { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 }, { 1, 123 },
    { -3000, 3000 }, { 5, 10 }, { 0, 10 }, { 1, 10 }, { 0, 10 }, { 0, 10 }, { 0, 10 },
    { 8, 20 }, { 8, 20 }, { 8, 20 }, { 8, 20 }, { 8, 20 }, { 30, 150 }, { 20, 120 }, { 10, 90 }, { 0, 50 }, { 0, 10 },
};
// The option "修正地域所属都市": the region owners the game corrects.
constexpr int kOptionRegionOwners = 37;
constexpr int kSplitTriples = 3; // numbers 0..8: funds, provisions, conscripts
constexpr uint32_t kLevelWordMask = 0x3FFFF; // nine rows of two bits
constexpr int kMaxPairIntimacy = 60;
constexpr int kMinProficiencyCap = 1200;
constexpr int kMaxProficiencyCap = 3000;

struct HardPair {
    uint16_t a = 0, b = 0, intimacy = 0;
};

struct HardSettingsRecord {
    uint8_t options[kHardOptionCount] = {};
    int32_t numbers[kHardNumberCount] = {};
    uint32_t officerLevels[kHardOfficers] = {};
    HardPair pairs[kHardPairs] = {};
    uint16_t proficiencyCap = 1500;
    uint8_t attackRelations[kHardCities][kHardRelations] = {};
    uint8_t attackDays[kHardCities] = {};
    uint8_t present = 0; // the parts below that the record carries
    uint8_t citySoldiers[kHardCities] = {}; // maximum soldiers, in units of 10000
    uint8_t cityOrder[kHardCities] = {}; // maximum public order, in hundreds
    uint8_t formationKinds[kHardFormations] = {};
};

// The part bits of a settings record: a part not named leaves the game with
// the values it holds.
constexpr uint8_t kCityMaximaPresent = 1; // citySoldiers and cityOrder
constexpr uint8_t kFormationKindsPresent = 2;

// The table bits of a tables record: only the tables named are taken.
constexpr uint8_t kCityTablePresent = 1;
constexpr uint8_t kTacticTablePresent = 2;
constexpr uint8_t kFormationTablePresent = 4;

struct HardTacticRow {
    uint8_t power = 0, interval = 0;
    uint16_t proficiency = 0;
};

struct HardFormationRow {
    uint32_t strengths = 0; // five 6-bit fields: units, garrisons, walls, defence, mobility
    uint16_t rangeAndSight = 0; // range bits 0-3, sight distance 4-7, sight angle 8-11
    uint16_t cost = 0;
};

// A city row: byte 0 tactic (bits 0-3, 11 none), falling rocks (bit 4),
// archery platform (bit 5), merchant (bit 7); then maximum soldiers,
// durability, public order, commerce and agriculture.
constexpr int kCityRowBytes = 6;
constexpr int kNoCityTactic = 11;

// The limits the tool's table dialogs give each value.
// City row bytes 1..5: soldiers, durability, public order, commerce, agriculture.
inline constexpr NumberLimit kCityRowLimits[kCityRowBytes - 1] = { { 10, 50 }, { 6, 15 }, { 4, 10 }, { 4, 10 }, { 4, 10 } };
inline constexpr NumberLimit kAttackDayLimits { 20, 100 };
// A formation's five 6-bit strength fields, lowest first.
inline constexpr NumberLimit kFormationStrengthLimits[5] = { { 5, 50 }, { 5, 50 }, { 5, 60 }, { 5, 30 }, { 5, 50 } };
// Range, sight distance and sight angle, four bits each, lowest first.
inline constexpr NumberLimit kFormationSightLimits[3] = { { 1, 5 }, { 0, 10 }, { 1, 8 } };
constexpr int kMaxTacticPower = 30, kMaxTacticInterval = 30, kMaxTacticProficiency = 2500, kMaxFormationCost = 10000;

struct HardTablesRecord {
    uint8_t present = 0;
    uint8_t cities[kHardCities][kCityRowBytes] = {};
    HardTacticRow tactics[kHardTactics] = {};
    HardFormationRow formations[kHardFormations] = {};
};

std::vector<uint8_t> EncodeSettingsRecord(const HardSettingsRecord& record);
// false when the body is not exactly a record's size.
bool DecodeSettingsRecord(const std::vector<uint8_t>& body, HardSettingsRecord& out);
std::vector<uint8_t> EncodeTablesRecord(const HardTablesRecord& record);
bool DecodeTablesRecord(const std::vector<uint8_t>& body, HardTablesRecord& out);
size_t SettingsRecordSize();
size_t TablesRecordSize();

// The first fault of a record (its code and the byte offset of the value in
// the body), or a refusal with kRefusedNone when every value is acceptable.
Refusal CheckSettingsRecord(const HardSettingsRecord& record);
Refusal CheckTablesRecord(const HardTablesRecord& record);

// The body offsets where the record's parts begin, for telling a refused
// field's part.
struct SettingsRecordLayout {
    static constexpr uint32_t options = 0;
    static constexpr uint32_t numbers = options + kHardOptionCount;
    static constexpr uint32_t officerLevels = numbers + 4 * kHardNumberCount;
    static constexpr uint32_t pairs = officerLevels + 4 * kHardOfficers;
    static constexpr uint32_t proficiencyCap = pairs + 6 * kHardPairs;
    static constexpr uint32_t attackRelations = proficiencyCap + 2;
    static constexpr uint32_t attackDays = attackRelations + kHardCities * kHardRelations;
    static constexpr uint32_t present = attackDays + kHardCities;
    static constexpr uint32_t citySoldiers = present + 1;
    static constexpr uint32_t cityOrder = citySoldiers + kHardCities;
    static constexpr uint32_t formationKinds = cityOrder + kHardCities;
    static constexpr uint32_t size = formationKinds + kHardFormations;
};

struct TablesRecordLayout {
    static constexpr uint32_t present = 0;
    static constexpr uint32_t cities = 1;
    static constexpr uint32_t tactics = cities + kHardCities * kCityRowBytes;
    static constexpr uint32_t formations = tactics + 4 * kHardTactics;
    static constexpr uint32_t size = formations + 8 * kHardFormations;
};

} // namespace gamelink

/*
 * Keeps the city, tactic and formation tables and moves them between memory and text files of one
 * number per line. Each number packs several byte or bit fields: the readers unpack a line, clamp
 * every field and store it at once, while the writers pack the fields as they stand. A reader and
 * its writer share one layout and line order, so a change to either must be made in both. Defaults
 * fill the city and formation tables, and TakeCityValues copies part of a game snapshot into a
 * city entry.
 */
#include "hardtool/ObjectTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace gamelink;

namespace {

// The attack relations of the game's map (the rest of each row names no
// city) and the attack days, by city.
struct DefaultRelations {
    uint8_t cities[kHardRelations];
    // Must equal the number of cities listed in the row. The unfilled places of the array are 0,
    // which is a valid city number, so too high a count would add attacks on city 0.
    uint8_t count;
    uint8_t days;
};
constexpr DefaultRelations kDefaultRelations[kHardCities] = {
    { { 1, 8, 46, 45 }, 4, 53 }, { { 0, 2, 3, 46 }, 4, 52 }, { { 1, 5, 6, 46, 3 }, 5, 43 },
    { { 1, 5, 4, 2 }, 4, 52 }, { { 3, 5, 9, 8 }, 4, 38 }, { { 2, 3, 4, 6, 7, 9 }, 6, 40 }, { { 2, 5, 7 }, 3, 40 },
    { { 5, 6, 15 }, 3, 46 }, { { 4, 11, 45, 0 }, 4, 53 }, { { 5, 4, 10, 15 }, 4, 34 },
    { { 9, 12, 13, 15, 14 }, 5, 31 }, { { 8, 12, 21, 45 }, 4, 30 }, { { 11, 10, 21, 14 }, 4, 37 },
    { { 15, 27, 28, 14, 10, 31 }, 6, 44 }, { { 10, 13, 21, 12 }, 4, 37 }, { { 10, 13, 27, 16, 9, 7 }, 6, 45 },
    { { 15, 27, 17, 18, 36, 28 }, 6, 52 }, { { 16, 18, 19, 20 }, 4, 56 }, { { 17, 19, 38, 47, 16, 20 }, 6, 58 },
    { { 20, 47, 17, 18 }, 4, 54 }, { { 19, 17, 18 }, 3, 56 }, { { 14, 22, 12, 11, 31, 23 }, 6, 49 },
    { { 21, 31, 26, 23 }, 4, 42 }, { { 24, 25, 21, 22, 26, 45 }, 6, 52 }, { { 23, 25, 45 }, 3, 28 },
    { { 23, 24, 48 }, 3, 36 }, { { 22, 34, 48, 23, 30 }, 5, 52 }, { { 13, 15, 16, 28 }, 4, 32 },
    { { 13, 27, 36, 31, 29, 16 }, 6, 46 }, { { 28, 30, 37, 31 }, 4, 48 }, { { 29, 37, 32, 33, 31, 26 }, 6, 54 },
    { { 22, 21, 28, 13, 29, 30 }, 6, 55 }, { { 33, 34, 35, 30 }, 4, 52 }, { { 32, 34, 35, 30 }, 4, 52 },
    { { 32, 33, 35, 26, 48 }, 5, 52 }, { { 32, 33, 34, 44 }, 4, 38 }, { { 28, 16, 38 }, 3, 49 },
    { { 30, 39, 41, 29, 40 }, 5, 48 }, { { 39, 18, 16, 36 }, 4, 49 }, { { 38, 40, 37, 41 }, 4, 41 },
    { { 39, 41, 43, 37 }, 4, 55 }, { { 40, 37, 42, 39 }, 4, 42 }, { { 43, 41, 49, 44 }, 4, 43 },
    { { 40, 42, 49 }, 3, 54 }, { { 35, 42 }, 2, 42 }, { { 8, 0, 11, 23, 24 }, 5, 56 }, { { 0, 1, 2 }, 3, 40 },
    { { 19, 18 }, 2, 29 }, { { 25, 26, 34 }, 3, 35 }, { { 42, 43 }, 2, 32 },
};

// The city dialog's starting values: tactic 0, no marks, soldiers 50,
// durability, commerce and agriculture 7, public order 10.
constexpr uint8_t kStartingCityEntry[kCityRowBytes] = { 0, 50, 7, 10, 7, 7 };

constexpr int kFirstCityTactics = 9; // flags 9..11 give tactics 0..2
constexpr int kSecondCityTactics = 23; // flags 23..30 give tactics 3..10
constexpr int kRocksFlag = 39, kPlatformFlag = 40;

// The comparison runs in 64 bits, so a value above the int range stays large and ends at the
// maximum instead of turning negative and ending at the minimum.
uint32_t Clamp(uint32_t value, const NumberLimit& limit)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(value, limit.minValue, limit.maxValue));
}

// Byte 0 of a city entry as the dialog can show it: a known tactic and bit 6 clear.
uint8_t CleanCityTacticByte(uint32_t byte)
{
    // The low four bits can hold up to 15, so numbers past the last tactic fall back to
    // kNoCityTactic. With that at 11, byte 0xFF becomes 0xBB: tactic 11 and the three marks, bit 6
    // dropped.
    const uint32_t tactic = std::min<uint32_t>(byte & 0x0F, kNoCityTactic);
    return static_cast<uint8_t>((byte & (kCityRocks | kCityPlatform | kCityMerchant)) | tactic);
}

// Clamps three four-bit fields, the range being the lowest, each by its own limits. Bits 12 to 15
// come out as 0.
uint16_t CleanRangeAndSight(uint32_t word)
{
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= Clamp(word >> (4 * k) & 0xF, kFormationSightLimits[k]) << (4 * k);
    return static_cast<uint16_t>(out);
}

// Clamps five six-bit strengths, the first in the lowest bits. Bits 30 and 31 come out as 0.
uint32_t CleanStrengths(uint32_t word)
{
    uint32_t out = 0;
    for (int k = 0; k < 5; ++k)
        out |= Clamp(word >> (6 * k) & 0x3F, kFormationStrengthLimits[k]) << (6 * k);
    return out;
}

} // namespace

// Stays external although const only because the header declares it extern first; without that
// include the definition would be local to this source.
const uint8_t kDefaultFormationRanges[kHardFormations]
    = { 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 1, 2, 2, 1 };

void CityTable::SetDefaults()
{
    for (int c = 0; c < kHardCities; ++c) {
        std::memcpy(entries[c], kStartingCityEntry, sizeof kStartingCityEntry);
        // All places are emptied first, then the listed cities are laid over the front. City 44
        // thus gets 35 and 42, followed by kNoCity to the end.
        std::memset(relations[c], kNoCity, kHardRelations);
        std::memcpy(relations[c], kDefaultRelations[c].cities, kDefaultRelations[c].count);
        attackDays[c] = kDefaultRelations[c].days;
    }
    synchronised = false;
    taken = false;
}

// Rows are compared as raw bytes, so the row type must have no padding; padding bytes could make
// equal rows differ.
bool TacticTable::operator==(const TacticTable& o) const
{
    return state == o.state && std::memcmp(rows, o.rows, sizeof rows) == 0;
}

void FormationTable::SetDefaults()
{
    // The range sits in the low four bits of the middle field, so storing it alone leaves the
    // fields above it at 0.
    for (int f = 0; f < kHardFormations; ++f)
        rows[f] = { 0, kDefaultFormationRanges[f], 0 };
    state = 0;
}

bool FormationTable::operator==(const FormationTable& o) const
{
    return state == o.state && std::memcmp(rows, o.rows, sizeof rows) == 0;
}

// The lowest flag wins when several are set, and the first group goes before the second: flags 10
// and 23 together give 1, flag 25 alone gives 5.
int CityTacticFromFlags(uint64_t flags)
{
    for (int k = 0; k < 3; ++k)
        if (flags >> (kFirstCityTactics + k) & 1)
            return k;
    for (int k = 0; k < 8; ++k)
        if (flags >> (kSecondCityTactics + k) & 1)
            return 3 + k;
    return kNoCityTactic;
}

void TakeCityValues(const CitySnapshot& city, uint8_t (&entry)[kCityRowBytes])
{
    uint8_t tactic = static_cast<uint8_t>(CityTacticFromFlags(city.tacticFlags));
    if (city.tacticFlags >> kRocksFlag & 1)
        tactic |= kCityRocks;
    if (city.tacticFlags >> kPlatformFlag & 1)
        tactic |= kCityPlatform;
    if (city.flags & 1)
        tactic |= kCityMerchant;
    entry[kCityTacticByte] = tactic;
    // Hundreds are rounded down, so 750 gives 7. The cap at 255 keeps a large maximum from
    // wrapping in the byte: 30000 would otherwise become 44.
    entry[kCityDurability] = static_cast<uint8_t>(std::min<uint32_t>(city.maxDurability / 100, 255));
    entry[kCityCommerce] = static_cast<uint8_t>(std::min<uint32_t>(city.maxCommerce / 100, 255));
    entry[kCityAgriculture] = static_cast<uint8_t>(std::min<uint32_t>(city.maxAgriculture / 100, 255));
}

TableReadResult ReadCityFile(LPCSTR name, CityTable& table)
{
    return ReadNumberLines(name, kCityFileLines, [&table](int line, int value) {
        const uint32_t v = static_cast<uint32_t>(value);
        if (line <= 2 * kHardCities) {
            uint8_t* entry = table.entries[(line - 1) / 2];
            if (line % 2 == 1) {
                entry[kCityTacticByte] = CleanCityTacticByte(v);
                // The limits start at the soldiers, since the tactic byte has none, hence k - 1.
                for (int k = kCitySoldiers; k <= kCityOrder; ++k)
                    entry[k] = static_cast<uint8_t>(Clamp(v >> (8 * k) & 0xFF, kCityRowLimits[k - 1]));
            } else {
                entry[kCityCommerce] = static_cast<uint8_t>(Clamp(v & 0xFF, kCityRowLimits[kCityCommerce - 1]));
                entry[kCityAgriculture] = static_cast<uint8_t>(Clamp(v >> 8 & 0xFF, kCityRowLimits[kCityAgriculture - 1]));
            }
            // The mark is set once the last entry line is stored and doesn't wait for the
            // relations and days that follow.
            if (line == 2 * kHardCities)
                table.synchronised = true;
            return;
        }
        const int at = line - 2 * kHardCities - 1;
        const int city = at / 3;
        if (at % 3 == 2) {
            table.attackDays[city] = static_cast<uint8_t>(Clamp(v & 0xFF, kAttackDayLimits));
            return;
        }
        for (int k = 0; k < 4; ++k)
            table.relations[city][4 * (at % 3) + k] = static_cast<uint8_t>(std::min<uint32_t>(v >> (8 * k) & 0xFF, kNoCity));
    });
}

TableReadResult ReadTacticFile(LPCSTR name, TacticTable& table)
{
    const TableReadResult result = ReadNumberLines(name, kTacticFileLines, [&table](int line, int value) {
        const uint32_t v = static_cast<uint32_t>(value);
        table.rows[line - 1] = { static_cast<uint8_t>(std::min<uint32_t>(v & 0xFF, kMaxTacticPower)),
            static_cast<uint8_t>(std::min<uint32_t>(v >> 8 & 0xFF, kMaxTacticInterval)),
            static_cast<uint16_t>(std::min<uint32_t>(v >> 16, kMaxTacticProficiency)) };
    });
    // Only a complete read sets the mark, and the other bit is kept. Lines handed over before a
    // read stops have already changed their rows.
    if (result.kind == TableReadResult::Complete)
        table.state |= kTableFromFile;
    return result;
}

TableReadResult ReadFormationFile(LPCSTR name, FormationTable& table)
{
    const TableReadResult result = ReadNumberLines(name, kFormationFileLines, [&table](int line, int value) {
        const uint32_t v = static_cast<uint32_t>(value);
        HardFormationRow& row = table.rows[(line - 1) / 2];
        if (line % 2 == 1) {
            row.strengths = CleanStrengths(v);
        } else {
            row.rangeAndSight = CleanRangeAndSight(v & 0xFFFF);
            row.cost = static_cast<uint16_t>(std::min<uint32_t>(v >> 16, kMaxFormationCost));
        }
    });
    if (result.kind == TableReadResult::Complete)
        table.state |= kTableFromFile;
    return result;
}

namespace {

// Joins up to four bytes, the first lowest; more would shift past the 32 bits. Bytes 0, 50, 7, 10
// give 168243712. A last byte of 128 or more in a group of four makes the number negative, and the
// reader's cast to uint32_t brings the same bits back.
int Word(const uint8_t* bytes, int count)
{
    uint32_t v = 0;
    for (int k = 0; k < count; ++k)
        v |= static_cast<uint32_t>(bytes[k]) << (8 * k);
    return static_cast<int>(v);
}

} // namespace

// All entries go first, two lines per city, then relations and days, three per city, which makes
// the 250 lines ReadCityFile expects. The marks are not written.
CString WriteCityFile(LPCSTR name, const CityTable& table)
{
    std::vector<int> lines;
    for (const auto& entry : table.entries) {
        lines.push_back(Word(entry, 4));
        lines.push_back(Word(entry + 4, 2));
    }
    for (int c = 0; c < kHardCities; ++c) {
        lines.push_back(Word(table.relations[c], 4));
        lines.push_back(Word(table.relations[c] + 4, 4));
        lines.push_back(table.attackDays[c]);
    }
    return TableWriteMessage(WriteNumberLines(name, lines), "打开都市配置文件失败!", "写入都市配置文件失败!(%d, %d)");
}

CString WriteTacticFile(LPCSTR name, const TacticTable& table)
{
    std::vector<int> lines;
    // Power 10, interval 9 and proficiency 100 are written as 6555914, that is 10 + 9 * 256 + 100
    // * 65536.
    for (const HardTacticRow& row : table.rows)
        lines.push_back(static_cast<int>(row.power | row.interval << 8 | static_cast<uint32_t>(row.proficiency) << 16));
    return TableWriteMessage(WriteNumberLines(name, lines), "打开兵法配置文件失败!", "写入兵法配置文件失败!(%d, %d)");
}

CString WriteFormationFile(LPCSTR name, const FormationTable& table)
{
    std::vector<int> lines;
    // The strengths line must come before the range and cost line, because ReadFormationFile tells
    // them apart only by odd and even line numbers.
    for (const HardFormationRow& row : table.rows) {
        lines.push_back(static_cast<int>(row.strengths));
        lines.push_back(static_cast<int>(row.rangeAndSight | static_cast<uint32_t>(row.cost) << 16));
    }
    return TableWriteMessage(WriteNumberLines(name, lines), "打开阵型配置文件失败!", "写入阵型配置文件失败!(%d, %d)");
}
